/*
 * Replaces the whole ADDR tree from an xbase file, and turns a raw postal file into such an import
 * file. Both jobs get their input from openSource(), which reads the table whole and finds the
 * wanted columns by name; later code addresses a column by its position in that list of names. The
 * import checks each row before it takes or changes ADDR, and the conversion builds its rows in
 * memory and writes them last, so a refused file leaves the target as it was. The window runs one
 * of the two by its kind and closes on OK only after success.
 */
#include "members/address_file_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>

#include "core/globals.h"
#include "core/tables.h"
#include "members/xbase_table.h"
#include "platform/text/cp950.h"
#include "platform/text/trimmed.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/small_classes.h"
#include "ui/dialogs/console_login.h"
#include "ui/forms/show_outcome.h"
#include "ui/maintenance/dbmaint.h"
#include "ui/style.h"

namespace hd::members {

namespace {

// An address source file and where the fields `names` stand in it. None when the path is blank,
// or with `message` set when there is no such file, it cannot be read whole (too large, cut short,
// damaged), or a field is missing (or, with `textOnly`, is not a text field).
struct Source {
    // at[k] is the column of the k-th wanted name, so the file may hold its columns in any order.
    // If "serno" is asked for first and stands second in the file, at[0] is 1.
    XbaseTable table;
    std::vector<int> at;
};
std::optional<Source> openSource(const std::string& path, std::initializer_list<const char*> names,
                                 bool textOnly, std::uintmax_t cap, core::Outcome& said) {
    const std::string p = trimmed(path);
    // `said` stays untouched here, so a blank path ends as a No with nothing to say.
    if (p.empty()) return std::nullopt;
    std::error_code ec;
    // The error_code form does not throw; a path that cannot be examined counts as not found.
    if (!std::filesystem::exists(p, ec)) {  // a device or a pipe is there, and refused as such
        said = core::Outcome::warning("找不到檔案");
        return std::nullopt;
    }
    std::string why;
    auto t = readXbase(p, &why, cap);
    if (!t) {
        said = core::Outcome::info("匯入檔案" + why + ",未匯入任何資料");
        return std::nullopt;
    }
    std::vector<int> at;
    for (const char* n : names) {
        const int i = t->fieldIndex(n);
        // 'C' is the xbase type of a character field. The import insists on it, while the
        // conversion takes the fields whatever their type.
        if (i < 0 || (textOnly && t->fields[i].type != 'C')) {
            said = core::Outcome::warning("所選擇的匯入檔格式不正確，請確認");
            return std::nullopt;
        }
        at.push_back(i);
    }
    // `at` holds indexes and no pointers, so it stays right when the table is moved.
    return Source{std::move(*t), std::move(at)};
}

bool sixDigits(const std::string& s) {
    // The test goes byte by byte, so full-width digits fail it.
    return s.size() == 6 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

core::Reply importAddressFile(db::DataSession& s, const std::string& path,
                              const std::function<bool(long long rows, long long onFile)>& ready) {
    core::Outcome said;
    const auto src = openSource(path, {"serno", "fatherno", "name", "areano", "type", "scoop"}, true,
                                importfile::kAddressFileCap, said);
    if (!src) return core::Reply::no(said);
    const XbaseTable* t = &src->table;
    const std::vector<int>& at = src->at;
    // Every row is checked before a row of ADDR goes: the numbers that link the tree are six digits
    // (a parent blank at the top), as the maintenance window numbers them.
    for (size_t r = 0; r < t->rows.size(); ++r) {
        // at[0] is serno and at[1] fatherno, by the order of the names given to openSource().
        const std::string serno = trimmed(t->rows[r][at[0]]), father = trimmed(t->rows[r][at[1]]);
        std::string why;
        if (!sixDigits(serno))
            why = "序號「" + serno + "」不是6位數字";
        else if (!father.empty() && !sixDigits(father))
            why = "上層代號「" + father + "」不是6位數字";
        if (!why.empty()) {
            // The row is named by its record number in the file and not by the loop index.
            return core::Reply::no(core::Outcome::info("匯入檔案第" + std::to_string(t->recnos[r]) +
                                                       "筆: " + why + ",未匯入任何資料"));
        }
    }
    // The question comes before ADDR is taken exclusively, so other workstations are not shut out
    // while the user makes up his mind.
    if (ready && !ready(static_cast<long long>(t->rows.size()), ui::liveRows(s, "ADDR")))
        return core::Reply::no({});
    const std::string alias = "addrtran_addr";
    try {
        // From here on the paths run through s.close(alias) below; an exception in the writing is
        // caught so that the close is still reached.
        s.useExclusive("ADDR", alias);
    } catch (const std::exception&) {
        return core::Reply::no(core::Outcome::warning("地址資料檔正由其他工作站使用中,無法匯入!"));
    }
    bool ok = false;
    try {
        db::Database& d = s.db();
        core::HeldLock lock(d);
        if (lock.begin()) {
            // The old rows are only marked. Readers such as fillLevel() pass over them by asking
            // for "_del" = 0.
            d.execute(R"(UPDATE "ADDR" SET "_del" = 1 WHERE "_del" = 0)");
            // One width for each column: serno, fatherno, name, areano, type, scoop. The names
            // given to openSource(), these widths and the columns of the INSERT have to keep the
            // same order and number, since one index runs over them.
            static const int widths[] = {6, 6, 16, 5, 4, 100};
            for (const auto& row : t->rows) {
                db::SqlParams v;
                for (size_t i = 0; i < at.size(); ++i) v.emplace_back(cp950::fit(row[at[i]], widths[i]));
                d.execute(
                    R"(INSERT INTO "ADDR" ("serno", "fatherno", "name", "areano", "type", "scoop")
                       VALUES (?, ?, ?, ?, ?, ?))",
                    v);
            }
            lock.unlockdb();
            // Set only after unlockdb() has returned, so an exception from the last insert or from
            // the unlocking still counts as not saved.
            ok = true;
        }
    } catch (const std::exception&) {
        ok = false;
    }
    s.close(alias);
    if (!ok) return core::Reply::no(core::Outcome::info("存檔不成功,請重存!"));
    return core::Reply::yes(core::Outcome::info("匯入資料成功。"));
}

core::Reply convertPostalFile(const std::string& raw, const std::string& out) {
    core::Outcome said;
    // The order fixes the numbers used with get() below: 0 city, 1 area, 2 road, 3 zipcode, 4
    // zip3a, 5 scoop.
    const auto src = openSource(raw, {"city", "area", "road", "zipcode", "zip3a", "scoop"}, false,
                                importfile::kMemberFileCap, said);
    if (!src) return core::Reply::no(said);
    const XbaseTable* t = &src->table;
    const std::vector<int>& at = src->at;
    auto get = [&](const std::vector<std::string>& r, int k) { return r[at[k]]; };
    XbaseTable o;
    // The seventh field, city, is extra: importAddressFile() looks up its six fields by name and
    // passes over it.
    o.fields = {{"serno", 'C', 6}, {"fatherno", 'C', 6}, {"name", 'C', 16}, {"areano", 'C', 5},
                {"type", 'C', 4},  {"scoop", 'C', 100},  {"city", 'C', 6}};
    // Cities: the first row of each, ordered by that row's postal code (file order among equals).
    std::vector<const std::vector<std::string>*> cities;
    std::set<std::string> seen;
    for (const auto& r : t->rows)
        if (seen.insert(get(r, 0)).second) cities.push_back(&r);
    std::stable_sort(cities.begin(), cities.end(),
                     [&](auto* a, auto* b) { return cp950::compare(get(*a, 3), get(*b, 3)) < 0; });
    std::map<std::string, std::string> cityNo;  // by the city row's name
    // Cities count from 100001, districts from 200001 and roads from 300001. Each serno thus has
    // the six digits the import demands, and the levels share no number while there are at most
    // 100000 cities and as many districts.
    int n = 100001;
    for (auto* r : cities) {
        const std::string no = std::to_string(n++), name = cp950::fit(get(*r, 0), 16);
        cityNo.emplace(name, no);
        // A city has a blank fatherno, which puts it at the top of the tree.
        o.rows.push_back({no, "", name, cp950::fit(get(*r, 4), 5), "0", "", cp950::fit(get(*r, 0), 6)});
    }
    // Districts: the first row of each city and area, by city, then area in code-page order.
    std::vector<const std::vector<std::string>*> districts;
    std::set<std::pair<std::string, std::string>> pairs;
    for (const auto& r : t->rows)
        if (pairs.insert({get(r, 0), get(r, 1)}).second) districts.push_back(&r);
    std::stable_sort(districts.begin(), districts.end(), [&](auto* a, auto* b) {
        const int c = cp950::compare(get(*a, 0), get(*b, 0));
        // The area decides only between rows of the same city.
        return c != 0 ? c < 0 : cp950::compare(get(*a, 1), get(*b, 1)) < 0;
    });
    std::map<std::pair<std::string, std::string>, std::string> districtNo;  // by (city field, name)
    n = 200001;
    for (auto* r : districts) {
        auto father = cityNo.find(get(*r, 0));
        if (father == cityNo.end()) {
            // Nothing has been written yet at this point, so stopping leaves `out` alone.
            return core::Reply::no(core::Outcome::of(core::Outcome::Kind::TextWait, "錯誤"));
        }
        const std::string no = std::to_string(n++), city = cp950::fit(get(*r, 0), 6),
                          name = cp950::fit(get(*r, 1), 16);
        districtNo.emplace(std::pair{city, name}, no);
        // The link to the level above: under a city numbered 100003 the district carries fatherno
        // 100003, and its roads in turn carry the number given to the district here.
        o.rows.push_back({no, father->second, name, cp950::fit(get(*r, 4), 5), "0", "", city});
    }
    n = 300001;
    // Each row of the raw file gives one road row, repeated ones included.
    for (const auto& r : t->rows) {
        auto father = districtNo.find({get(r, 0), get(r, 1)});
        if (father == districtNo.end()) {
            return core::Reply::no(core::Outcome::of(core::Outcome::Kind::TextWait, "錯誤"));
        }
        // U+3000 is the ideographic space. It is removed throughout the text, while trimmed()
        // takes other blanks off the ends only. Working on a QString removes whole characters and
        // never part of one.
        QString scoop = QString::fromStdString(get(r, 5));
        scoop.remove(QChar(0x3000));
        o.rows.push_back({std::to_string(n++), father->second, cp950::fit(get(r, 2), 16),
                          cp950::fit(get(r, 3), 5), "1", cp950::fit(scoop.trimmed().toStdString(), 100),
                          cp950::fit(get(r, 0), 6)});
    }
    if (!writeXbase(out, o)) return core::Reply::no(core::Outcome::warning("檔案無法寫入:" + out));
    return core::Reply::yes(core::Outcome::info("地址轉檔處理完成。"));
}

AddressFileWindow::AddressFileWindow(Kind k, QWidget* parent, db::DataSession* callerSession)
    : StdForms(k == Kind::Import ? "addrtran" : "addrtran2", parent, callerSession), kind(k) {
    const bool import = kind == Kind::Import;
    setWindowTitle(import ? "全省地址匯入系統" : "全省地址轉檔處理");
    pcondflag = 3;
    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(24, 16, 24, 16);
    auto* title = new QLabel(windowTitle(), Form1());
    title->setStyleSheet(ui::headingStyle(26));
    lay->addWidget(title);
    if (!import) lay->addWidget(new QLabel("*此處理可產生全省地址匯入所需的檔案", Form1()));
    auto* cap = new QLabel("全省地址資料檔", Form1());
    ui::setPixelFont(cap, 20);
    lay->addWidget(cap);
    // path and browseBtn are null until this call, so the connections to them come later. The box
    // starts with the file that the conversion writes, ready for the import.
    lay->addLayout(ui::pathRow(Form1(),
                               QString::fromStdString((core::globals().workDir / "oaddr.dbf").string()), 18,
                               path, browseBtn));
    lay->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    okBtn = ui::touchButton(Form1(), "iok", "確定", 130, 60);
    cancelBtn = ui::touchButton(Form1(), "icancel", "取消", 130, 60);
    buttons->addWidget(okBtn);
    buttons->addWidget(cancelBtn);
    lay->addLayout(buttons);
    connect(browseBtn, &QPushButton::clicked, this, [this, import] {
        path->setText(
            ui::chooseFile(this, import ? "請選擇欲匯入之資料檔" : "請選擇欲匯出之資料檔", "dbf", "開啟"));
    });
    connect(okBtn, &QPushButton::clicked, this, &AddressFileWindow::okClick);
    connect(cancelBtn, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    resize(760, 400);
}

void AddressFileWindow::okClick() {
    const std::string p = path->text().toStdString();
    // The whole tree goes: once the file has passed, the guard, the question with No ready and the
    // copy of the data file.
    std::string copied;
    // Only the import calls this; in a conversion `copied` stays empty. It is filled through the
    // pointer, so it has to be declared before and outlive the call.
    const auto ready = ui::replacingWhole(
        session().db(), "檔案", "地址資料", {"import-address", core::kKeptCopies},
        [this] { return ui::backOfficeUserFor(this, signIn); }, &copied);
    // The conversion writes oaddr.dbf in the work folder, whichever file the box names.
    core::Reply r = kind == Kind::Import
                        ? importAddressFile(session(), p, ready)
                        : convertPostalFile(p, (core::globals().workDir / "oaddr.dbf").string());
    // The copy is reported even when the import failed after it was made.
    if (!copied.empty()) r.said.message += "\n" + copied;
    ui::showOutcome(r.said);
    // After a No the window stays open and another path can be tried.
    if (r) {
        imported = kind == Kind::Import;
        done(QDialog::Accepted);
    }
}

}  // namespace hd::members
