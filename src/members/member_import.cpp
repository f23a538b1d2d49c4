#include "members/member_import.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "core/globals.h"
#include "core/msgbox.h"
#include "invoices/carriers.h"
#include "platform/text/cp950.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/small_classes.h"

namespace hd::members {

namespace {

enum class Conv { Text, Date, Sex, Married, Blood, Memo };

struct Column {
    const char* heading;
    int width;  // places read from the file
    Conv conv;
    const char* field;
};

// The file's columns by position, and the CTM field each fills.
const std::vector<Column>& columns() {
    static const std::vector<Column> c = {{"會員代號", 10, Conv::Text, "ctmno"},
                                          {"會員名稱", 50, Conv::Text, "ctmname"},
                                          {"建檔日期", 10, Conv::Date, "datadate"},
                                          {"出生日期", 10, Conv::Date, "birthdate"},
                                          {"最高學歷", 20, Conv::Text, "eundem"},
                                          {"地\u3000\u3000址", 60, Conv::Text, "addressc"},
                                          {"郵遞區號", 10, Conv::Text, "areano"},
                                          {"性\u3000\u3000別", 10, Conv::Sex, "sex"},
                                          {"已\u3000\u3000婚", 10, Conv::Married, "marrymk"},
                                          {"血\u3000\u3000型", 10, Conv::Blood, "blood"},
                                          {"電子郵件", 50, Conv::Text, "email"},
                                          {"聯絡電話", 20, Conv::Text, "tel1"},
                                          {"傳真電話", 20, Conv::Text, "fax1"},
                                          {"行動電話", 20, Conv::Text, "mobtel"},
                                          {"聯絡人", 30, Conv::Text, "attention"},
                                          {"發票抬頭", 80, Conv::Text, "ctmnamer"},
                                          {"發票統編", 10, Conv::Text, "ctmidno"},
                                          {"會員類別", 20, Conv::Text, "ctmkname"},
                                          {"身分證號", 10, Conv::Text, "idno"},
                                          {"有效起日", 10, Conv::Date, "stdate"},
                                          {"有效止日", 10, Conv::Date, "enddate"},
                                          {"識別卡號", 40, Conv::Text, "vipno"},
                                          {"通行密碼", 25, Conv::Text, "password"},
                                          {"業務代號", 10, Conv::Text, "salesno"},
                                          {"備\u3000\u3000註", 250, Conv::Memo, "rem"}};
    return c;
}

std::string trimmed(std::string_view s) {
    return std::string(cp950::trim(s));
}

db::Value convert(const Column& c, const std::string& raw, char dateFormat) {
    const std::string cut = cp950::cut(raw, c.width);
    // Code texts compare exactly, case counted, trailing blanks aside.
    const std::string code(cp950::rtrim(cut));
    switch (c.conv) {
        case Conv::Text:
        case Conv::Memo:
            return db::Value(trimmed(cut));
        case Conv::Date:
            return db::Value(importDate(cut, dateFormat));
        case Conv::Sex:
            return db::Value(code == "男" || code == "男生"   ? 1
                             : code == "女" || code == "女生" ? 2
                             : code == "公司"                 ? 3
                                                              : 0);
        case Conv::Married:
            return db::Value(code == "已婚" ? 1 : 0);
        case Conv::Blood:
            return db::Value(code == "A" ? 1 : code == "B" ? 2 : code == "AB" ? 3 : code == "O" ? 4 : 5);
    }
    return db::Value();
}

struct Member {
    int line = 0;  // the file's line, for a refusal
    std::vector<db::Value> values;
};

}  // namespace

const std::vector<std::string>& importHeadings() {
    static const std::vector<std::string> h = [] {
        std::vector<std::string> out;
        for (const Column& c : columns()) out.emplace_back(c.heading);
        return out;
    }();
    return h;
}

Date importDate(std::string_view text, char dateFormat) {
    const std::string t = trimmed(text);
    const char mark = dateFormat == '0' ? '.' : '/';
    std::vector<std::string> parts(1);
    for (char ch : t) {
        if (ch == '/' || ch == mark) {
            parts.emplace_back();
        } else if (ch >= '0' && ch <= '9') {
            parts.back() += ch;
        } else {
            return Date();
        }
    }
    if (parts.size() != 3) return Date();
    for (const auto& p : parts)
        if (p.empty() || p.size() > 4) return Date();
    const int a = std::stoi(parts[0]), b = std::stoi(parts[1]), c = std::stoi(parts[2]);
    int y = a, m = b, d = c;
    size_t yearAt = 0;
    if (dateFormat == '1') {
        m = a, d = b, y = c, yearAt = 2;
    } else if (dateFormat == '3') {
        d = a, m = b, y = c, yearAt = 2;
    }
    if (parts[yearAt].size() != 4) return Date();
    return Date::fromYmd(y, m, d).value_or(Date());
}

ImportOutcome importMembers(db::DataSession& s, const std::string& path, ImportMode mode, char dateFormat) {
    ImportOutcome out;
    const std::string p = trimmed(path);
    std::error_code ec;
    if (p.empty() || !std::filesystem::is_regular_file(p, ec)) {
        out.message = "S 會員匯入檔案不存在,請檢查";
        return out;
    }
    std::ifstream in(p, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        out.message = "S 會員匯入檔案無法讀取,請檢查";
        return out;
    }
    // The file is in the tables' code page; a file saved as UTF-8 (with or without its mark) by a
    // spreadsheet is read as such rather than turned into noise.
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
    const std::string text = cp950::isValidUtf8(bytes) ? bytes : cp950::fromCp950(bytes);
    auto records = invoices::csvRecords(text);

    // The first line is the heading, whatever it holds; of one number only the first row counts.
    std::map<std::string, Member> byNumber;  // ordered by number, in byte order
    const auto& cols = columns();
    for (size_t r = 1; r < records.size(); ++r) {
        const auto& rec = records[r];
        Member m;
        m.line = static_cast<int>(r) + 1;
        for (size_t i = 0; i < cols.size(); ++i)
            m.values.push_back(convert(cols[i], i < rec.size() ? rec[i] : std::string(), dateFormat));
        const std::string no = m.values[0].text();
        if (no.empty() || byNumber.count(cp950::toCp950(no))) {
            ++out.skipped;
            continue;
        }
        byNumber.emplace(cp950::toCp950(no), std::move(m));
    }

    const std::string before = s.selected();
    const std::string alias = "ctmimport_ctm";
    db::Cursor& c = s.use("CTM", alias);
    c.setOrder("ctmn");
    c.setBuffering(db::Buffering::Table);
    std::string refusal;
    int refusedLine = 0;
    for (auto& [key, m] : byNumber) {
        const std::string no = m.values[0].text();
        const bool found = c.seek(cp950::pad(no, 10), true);
        if (found && mode == ImportMode::Ignore) continue;
        bool ok = found || c.appendBlank();
        for (size_t i = found ? 1 : 0; ok && i < cols.size(); ++i) ok = c.replace(cols[i].field, m.values[i]);
        if (!ok) {
            refusal = c.lastError();
            refusedLine = m.line;
            break;
        }
        ++(found ? out.changed : out.added);
    }
    if (refusedLine == 0) {
        const auto results = s.saveTogether({&c}, true);
        out.ok = results.front().ok;
        if (!out.ok) refusal = results.front().error;
    }
    if (!out.ok) {
        c.revert(true);
        out.added = out.changed = 0;
        out.message = "S存檔不成功,請重存!";
        if (refusedLine > 0) out.message += "(第" + std::to_string(refusedLine) + "行)";
        if (!refusal.empty()) out.message += " " + refusal;
    } else {
        out.message = "S 匯入完成";
    }
    c.setBuffering(db::Buffering::None);
    s.close(alias);
    if (!before.empty() && s.used(before)) s.select(before);
    return out;
}

bool writeImportSample(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    std::string line;
    for (const auto& h : importHeadings()) line += (line.empty() ? "" : ",") + h;
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << cp950::toCp950(line) << "\r\n";
    f.close();
    return f.good();
}

// ---- the window

Ctmimport::Ctmimport(QWidget* parent, db::DataSession* callerSession)
    : StdForms("ctmimport", parent, callerSession) {
    setWindowTitle("會員資料匯入");
    pcondflag = 3;
    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(24, 16, 24, 16);
    auto caption = [this](const QString& t, int px = 20) {
        auto* l = new QLabel(t, Form1());
        ui::setPixelFont(l, px);
        return l;
    };
    lay->addWidget(caption("匯入檔案路徑及名稱"));
    lay->addLayout(
        ui::pathRow(Form1(), QString::fromStdString(core::globals()._xtemppath), 20, path, browseBtn));

    auto* modes = new QHBoxLayout;
    modes->addWidget(caption("資料匯入方式"));
    replaceMode = new QRadioButton("取代", Form1());
    ignoreMode = new QRadioButton("忽略", Form1());
    replaceMode->setObjectName("replace");
    ignoreMode->setObjectName("ignore");
    for (auto* b : {replaceMode, ignoreMode}) {
        ui::setPixelFont(b, 20);
        modes->addWidget(b);
    }
    auto* group = new QButtonGroup(this);
    group->addButton(replaceMode);
    group->addButton(ignoreMode);
    replaceMode->setChecked(true);
    modes->addStretch(1);
    lay->addLayout(modes);

    for (const char* note : {"匯入說明:", "1.資料檔案採用CSV格式匯入", "2.日期格式請輸入例:2017/4/1"})
        lay->addWidget(caption(note, 18));
    lay->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    importBtn = ui::touchButton(Form1(), "importbtn", "匯入資料", 150, 60);
    sampleBtn = ui::touchButton(Form1(), "samplebtn", "會員範例檔", 150, 60);
    exitBtn = ui::touchButton(Form1(), "exitbtn", "結束作業", 150, 60);
    for (auto* b : {importBtn, sampleBtn, exitBtn}) buttons->addWidget(b);
    lay->addLayout(buttons);
    connect(browseBtn, &QPushButton::clicked, this, &Ctmimport::browseClick);
    connect(importBtn, &QPushButton::clicked, this, &Ctmimport::importClick);
    connect(sampleBtn, &QPushButton::clicked, this, &Ctmimport::sampleClick);
    connect(exitBtn, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    resize(760, 440);
}

std::string Ctmimport::samplePath() const {
    return (core::globals().tempDir() / "ctm.csv").string();
}

void Ctmimport::browseClick() {
    // A cancelled dialog empties the box.
    path->setText(ui::chooseFile(this, "請選擇欲匯入之資料檔", QString(), "開啟"));
}

void Ctmimport::importClick() {
    const char dateFormat = core::globals().getmark(31, 1).c_str()[0];
    const ImportOutcome o =
        importMembers(session(), path->text().toStdString(),
                      ignoreMode->isChecked() ? ImportMode::Ignore : ImportMode::Replace, dateFormat);
    core::msgbox(o.message);
}

void Ctmimport::sampleClick() {
    const std::string p = samplePath();
    if (!writeImportSample(p)) {
        core::msgbox("S 範例檔無法寫入" + p);
        return;
    }
    core::msgbox("S 範例檔存放路徑" + p + " ");
}

}  // namespace hd::members
