#include "members/member_import.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unordered_set>

#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/basic.h"
#include "core/tables.h"
#include "core/task.h"
#include "platform/text/cp950.h"
#include "platform/text/csv_cell.h"
#include "platform/text/import_file.h"
#include "platform/text/trimmed.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/small_classes.h"
#include "ui/forms/show_outcome.h"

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

namespace {

// The work table of a run: dropped when the run ends, however it ends.
struct WorkTable {
    db::Database& d;
    std::string name;
    WorkTable(db::Database& db, std::vector<db::FieldDef> fields) : d(db), name(core::tempfile('C')) {
        d.createWorkTable(name, std::move(fields));
    }
    ~WorkTable() {
        try {
            d.dropWorkTable(name);
        } catch (const std::exception&) {
        }
    }
};

constexpr size_t kBatch = 64;  // rows a statement writes into the work table

// Rows into the work table, kBatch to a statement.
class WorkRows {
public:
    WorkRows(db::Database& d, const db::TableDef& w, db::Sql wName) : d_(d), w_(w), wName_(std::move(wName)) {
        for (size_t i = 0; i < w.fields.size(); ++i) {
            if (i) fieldList_ += ", ";
            fieldList_ += db::Sql::fieldName(w, w.fields[i].name);
        }
        fullBatch_ = insertSql(kBatch);
    }

    // The file's line and the values of the columns, each as its field stores it
    // (Database::fieldValue, without a look-up by name).
    void add(long long line, const std::vector<db::Value>& values) {
        batch_.emplace_back(static_cast<int64_t>(line));
        for (size_t i = 0; i < values.size(); ++i) {
            const db::FieldDef& f = w_.fields[i + 1];
            batch_.push_back(db::Database::toSql(values[i].fitted(f), f.type()));
        }
        if (++inBatch_ == kBatch) flush();
    }

    void flush() {
        if (inBatch_ == 0) return;
        d_.execute(inBatch_ == kBatch ? fullBatch_ : insertSql(inBatch_), batch_);
        batch_.clear();
        inBatch_ = 0;
    }

private:
    db::Sql insertSql(size_t rows) const {
        db::Sql one("(?");
        for (size_t i = 1; i < w_.fields.size(); ++i) one += ", ?";
        one += ")";
        db::Sql sql = db::Sql("INSERT INTO ") + wName_ + " (" + fieldList_ + ") VALUES " + one;
        for (size_t r = 1; r < rows; ++r) sql += db::Sql(", ") + one;
        return sql;
    }

    db::Database& d_;
    const db::TableDef& w_;
    const db::Sql wName_;
    db::Sql fieldList_{""};
    db::Sql fullBatch_{""};
    db::SqlParams batch_;
    size_t inBatch_ = 0;
};

// How far the reading is, in bytes of the file's size; a cancel stops it (core::TaskCancelled).
struct ReadProgress {
    core::TaskControl* task = nullptr;
    const importfile::TextLines* file = nullptr;
    std::uintmax_t size = 0;
    long long records = 0;
    void step() {
        if (!task || ++records % 256) return;
        if (task->cancelled()) throw core::TaskCancelled();
        task->progress(static_cast<long long>(file->bytesRead()), static_cast<long long>(size));
    }
};

// The rows of the file, checked and converted, into the work table; rows without a number and
// repeated numbers are counted in `skipped`. The refusal, or none.
core::Outcome readIntoWork(importfile::CsvReader& csv, WorkRows& rows, char dateFormat, long long& skipped,
                           ReadProgress& progress) {
    const auto& cols = columns();
    try {
        importfile::CsvRecord rec;
        // The first line is the heading, whatever it says; but it is a line of comma-separated
        // headings, or the file is no member list.
        if (csv.next(rec) && rec.fields.size() < 2)
            return core::Outcome::info(importfile::message(
                {importfile::Refusal::Kind::Content, rec.line, "不是會員匯入檔的標題列(欄位以逗號分隔)"}));
        std::unordered_set<std::string> seen;  // of one number only the first row counts
        std::vector<db::Value> values(cols.size());
        while (csv.next(rec)) {
            progress.step();
            for (size_t i = 0; i < cols.size(); ++i) values[i] = convert(cols[i], rec.at(i + 1), dateFormat);
            const std::string no = values[0].text();
            if (no.empty() || seen.count(no)) {
                ++skipped;
                continue;
            }
            if (std::string why = importfile::keyRefusal(no); !why.empty())
                return core::Outcome::info(
                    importfile::message({importfile::Refusal::Kind::Content, rec.line, "會員代號" + why}));
            seen.insert(no);
            rows.add(rec.line, values);
        }
        if (csv.refusal()) return core::Outcome::info(importfile::message(*csv.refusal()));
        rows.flush();
    } catch (const core::TaskCancelled&) {
        throw;
    } catch (const std::exception& e) {
        // The work table could not be written.
        return core::Outcome::info(std::string("存檔不成功,請重存! ") + e.what());
    }
    return {};
}

// Work rows a statement of the store writes into the member table: a statement of a fraction of
// a second, so that the bar counts on and a cancel is heard between them.
constexpr size_t kStoreBatch = 500;

// The test whether a number is on file and the writes run under the save's write lock: two
// stations importing one file at once store each member once. Sets `out.ok` when stored; the
// error said, or empty. The bar counts the work rows stored, a batch at a time; a cancel between
// batches rolls the whole store back (core::TaskCancelled).
std::string storeMembers(db::Database& d, const db::TableDef& w, const db::Sql& wName, ImportMode mode,
                         ImportOutcome& out, core::TaskControl* task) {
    const db::TableDef& ctm = *d.catalogue().table("CTM");
    const auto& cols = columns();
    const db::Sql ctmName = db::Sql::tableName(d.catalogue(), "CTM");
    const db::Sql onFile = db::Sql("EXISTS (SELECT 1 FROM ") + ctmName +
                           R"( c WHERE c."_del" = 0 AND c."ctmno" = w."ctmno"))";
    db::Sql ctmFields(""), wFields("");
    for (size_t i = 0; i < cols.size(); ++i) {
        if (i) {
            ctmFields += ", ";
            wFields += ", ";
        }
        ctmFields += db::Sql::fieldName(ctm, cols[i].field);
        wFields += db::Sql("w.") + db::Sql::fieldName(w, cols[i].field);
    }
    try {
        core::HeldLock lock(d);
        if (!lock.begin()) return {};
        // The work rows by their record numbers, in the order of their member numbers.
        std::vector<int64_t> rows;
        d.query(db::Sql(R"(SELECT w."_recno" FROM )") + wName + R"( w WHERE w."_del" = 0 ORDER BY w."ctmno")", {},
                [&](const db::RowReader& r) {
                    rows.push_back(r.int64(0));
                    return true;
                });
        d.query(db::Sql("SELECT COUNT(*) FROM ") + wName + " w WHERE " + onFile, {}, [&](const db::RowReader& r) {
            out.existing = r.int64(0);
            return false;
        });
        const bool update = mode == ImportMode::Replace && out.existing > 0;
        const long long total = static_cast<long long>(rows.size()) * (update ? 2 : 1);
        long long done = 0;
        auto step = [&](size_t n) {
            done += static_cast<long long>(n);
            if (!task) return;
            if (task->cancelled()) throw core::TaskCancelled();
            task->progress(done, total);
        };
        if (task) task->progress(0, total);
        // A batch of the rows, in their order: " AND w._recno IN (…)" and its values.
        auto batch = [&](size_t from, db::SqlParams& p) {
            db::Sql in(R"( AND w."_recno" IN (?)");
            const size_t to = std::min(rows.size(), from + kStoreBatch);
            p.emplace_back(rows[from]);
            for (size_t k = from + 1; k < to; ++k) {
                in += ", ?";
                p.emplace_back(rows[k]);
            }
            return in + ")";
        };
        if (update) {
            db::Sql set("");
            for (size_t i = 1; i < cols.size(); ++i) {
                if (i > 1) set += ", ";
                set +=
                    db::Sql::fieldName(ctm, cols[i].field) + " = w." + db::Sql::fieldName(w, cols[i].field);
            }
            for (size_t at = 0; at < rows.size(); at += kStoreBatch) {
                db::SqlParams p;
                const db::Sql in = batch(at, p);
                out.changed += d.execute(db::Sql("UPDATE ") + ctmName + " SET " + set + " FROM " + wName +
                                             " w WHERE " + ctmName + R"(."_del" = 0 AND )" + ctmName +
                                             R"(."ctmno" = w."ctmno")" + in,
                                         p);
                step(std::min(kStoreBatch, rows.size() - at));
            }
        }
        // New members in ascending order of their numbers: each batch is the next stretch of them.
        for (size_t at = 0; at < rows.size(); at += kStoreBatch) {
            db::SqlParams p;
            const db::Sql in = batch(at, p);
            out.added += d.execute(db::Sql("INSERT INTO ") + ctmName + " (" + ctmFields + ") SELECT " + wFields +
                                       " FROM " + wName + " w WHERE NOT " + onFile + in + R"( ORDER BY w."ctmno")",
                                   p);
            step(std::min(kStoreBatch, rows.size() - at));
        }
        lock.unlockdb();
        out.ok = true;
    } catch (const core::TaskCancelled&) {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

}  // namespace

core::Outcome importCancelled() {
    return core::Outcome::info("匯入已取消,未存入任何會員資料");
}

namespace {

core::Outcome importSummary(const ImportOutcome& out, ImportMode mode) {
    return core::Outcome::info("匯入完成:新增" + std::to_string(out.added) + "筆,已存在" +
                               std::to_string(out.existing) + "筆" +
                               (mode == ImportMode::Replace ? "(已更新)" : "(未變更)") + ",略過" +
                               std::to_string(out.skipped) + "筆");
}

}  // namespace

ImportOutcome importMembers(db::DataSession& s, const std::string& path, ImportMode mode, char dateFormat) {
    return importMembers(s.db(), path, mode, dateFormat, nullptr);
}

ImportOutcome importMembers(db::Database& d, const std::string& path, ImportMode mode, char dateFormat,
                            core::TaskControl* task) {
    ImportOutcome out;
    const std::string p = trimmed(path);
    importfile::TextLines file;
    if (p.empty() || !file.open(p, importfile::kMemberFileCap)) {
        const bool missing = p.empty() || file.refusal()->kind == importfile::Refusal::Kind::Missing;
        out.said =
            core::Outcome::info(missing ? "會員匯入檔案不存在,請檢查" : importfile::message(*file.refusal()));
        return out;
    }
    // A value longer than its column is cut: no field is kept longer than the widest column reads.
    size_t widest = 0;
    for (const Column& c : columns()) widest = std::max(widest, static_cast<size_t>(c.width));
    importfile::CsvReader csv(file, widest);
    const db::TableDef& ctm = *d.catalogue().table("CTM");

    // The rows of the file go to a work table in batches: memory stays the same whatever the
    // file's length, and the data file is not locked while the file is read.
    std::vector<db::FieldDef> fields{{"impline", db::I()}};
    for (const Column& c : columns()) fields.push_back(*ctm.field(c.field));
    WorkTable work(d, fields);
    const db::TableDef& w = *d.tableDef(work.name);
    const db::Sql wName = db::DataSession(d).ident(work.name);
    WorkRows rows(d, w, wName);
    std::error_code ec;
    ReadProgress progress{task, &file, std::filesystem::file_size(p, ec)};
    if (task) {
        task->say("讀取會員匯入檔…");
        task->progress(0, static_cast<long long>(progress.size));
    }
    if (core::Outcome refusal = readIntoWork(csv, rows, dateFormat, out.skipped, progress)) {
        out.said = std::move(refusal);
        out.skipped = 0;
        return out;
    }
    if (task) task->say("存入會員資料…");
    const std::string error = storeMembers(d, w, wName, mode, out, task);
    if (!out.ok) {
        out.added = out.changed = out.existing = 0;
        out.said = core::Outcome::info(error.empty() ? "存檔不成功,請重存!" : "存檔不成功,請重存! " + error);
        return out;
    }
    out.said = importSummary(out, mode);
    return out;
}

bool writeImportSample(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    std::vector<std::string> cells;
    for (const auto& h : importHeadings()) cells.push_back(csv::cell(h));
    const std::string line = csv::row(cells);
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
    const char dateFormat = settings::dateFormChar();
    const std::string file = path->text().toStdString();
    const ImportMode mode = ignoreMode->isChecked() ? ImportMode::Ignore : ImportMode::Replace;
    // Read and stored on a connection of its own, the window painting and its Cancel button live.
    core::Task task("會員資料匯入");
    ImportOutcome o;
    const bool done =
        core::onCompanion(task, session().db(), [&](db::Database& reader, core::TaskControl& t) {
            o = importMembers(reader, file, mode, dateFormat, &t);
        });
    // A cancel after the save was made leaves what it stored, and says so.
    if (!done && !o.ok) {
        ui::showOutcome(importCancelled());
        return;
    }
    ui::showOutcome(o.said);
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
