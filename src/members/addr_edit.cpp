#include "members/addr_edit.h"

#include <QEvent>
#include <QGridLayout>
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
#include "core/msgbox.h"
#include "core/tables.h"
#include "members/address.h"
#include "members/xbase_table.h"
#include "platform/text/cp950.h"
#include "platform/text/trimmed.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/small_classes.h"
#include "ui/dialogs/console_login.h"
#include "ui/dialogs/ebook.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"
#include "ui/grids/xbrowse.h"
#include "ui/maintenance/dbmaint.h"
#include "ui/style.h"

namespace hd::members {

namespace {

// An address source file and where the fields `names` stand in it. None when the path is blank,
// or with `message` set when there is no such file, it cannot be read whole (too large, cut short,
// damaged), or a field is missing (or, with `textOnly`, is not a text field).
struct Source {
    XbaseTable table;
    std::vector<int> at;
};
std::optional<Source> openSource(const std::string& path, std::initializer_list<const char*> names,
                                 bool textOnly, std::uintmax_t cap, core::Outcome& said) {
    const std::string p = trimmed(path);
    if (p.empty()) return std::nullopt;
    std::error_code ec;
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
        if (i < 0 || (textOnly && t->fields[i].type != 'C')) {
            said = core::Outcome::warning("所選擇的匯入檔格式不正確，請確認");
            return std::nullopt;
        }
        at.push_back(i);
    }
    return Source{std::move(*t), std::move(at)};
}

bool sixDigits(const std::string& s) {
    return s.size() == 6 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

const std::vector<std::string>& addressWorkFields() {
    static const std::vector<std::string> f = {"serno C(6)", "fatherno C(6)", "name C(16)",   "areano C(5)",
                                               "type C(4)",  "scoop C(100)",  "tranmk N(1,0)"};
    return f;
}

long long loadAddresses(db::DataSession& s, const std::string& work, const std::string& parent) {
    const db::Sql w = s.ident(work);
    s.execute(db::Sql("DELETE FROM ") + w);
    s.execute(
        db::Sql("INSERT INTO ") + w +
            R"( ("serno", "fatherno", "name", "areano", "type", "scoop", "tranmk")
               SELECT "serno", "fatherno", "name", "areano", "type", "scoop", 0
               FROM "ADDR"
               WHERE "_del" = 0 AND COALESCE("fatherno", '') = ?
               ORDER BY "serno", "_recno")",
        {trimmed(parent)});
    db::Cursor& c = s.at(work);
    c.requery();
    c.goTop();
    return c.recCount();
}

bool saveAddresses(db::DataSession& s, const std::string& work, const std::string& parent,
                   std::string* error) {
    struct Row {
        std::string serno, name, areano, scoop;
    };
    std::vector<Row> ticked;
    db::Cursor& w = s.at(work);
    w.scan([&](db::Cursor& c) {
        if (c.num("tranmk").toInt() == 1)
            ticked.push_back({trimmed(c.str("serno")), cp950::fit(trimmed(c.str("name")), 16),
                              cp950::fit(trimmed(c.str("areano")), 5),
                              cp950::fit(trimmed(c.str("scoop")), 100)});
        return true;
    });
    const std::string p = trimmed(parent);
    // The level of new rows: below the parent's (its number's first digit).
    const int level = p.empty() ? 1 : std::min(3, (p[0] - '0') + 1);
    db::Database& d = s.db();
    try {
        core::HeldLock lock(d);
        if (!lock.begin()) {
            if (error) *error = "lock";
            return false;
        }
        // The next number of the level, taken inside the transaction: two stations adding at once
        // never share one.
        long long next = 0;
        d.query(db::Sql(R"(SELECT MAX(CAST("serno" AS INTEGER))
                           FROM "ADDR"
                           WHERE "_del" = 0 AND "serno" >= ? AND "serno" <= ?)"),
                {std::to_string(level * 100000), std::to_string(level * 100000 + 99999)},
                [&](const db::RowReader& r) {
                    if (!r.isNull(0)) next = r.int64(0);
                    return false;
                });
        if (next < level * 100000 + 1) next = level * 100000;
        for (const Row& r : ticked) {
            const int64_t changed =
                r.serno.empty() ? 0
                                : d.execute(
                                      R"(UPDATE "ADDR"
                                         SET "name" = ?, "areano" = ?, "scoop" = ?
                                         WHERE "_del" = 0 AND "serno" = ?)",
                                      {r.name, r.areano, r.scoop, r.serno});
            if (changed > 0) continue;
            ++next;
            d.execute(
                R"(INSERT INTO "ADDR" ("serno", "fatherno", "name", "areano", "type", "scoop")
                   VALUES (?, ?, ?, ?, ?, ?))",
                {std::to_string(next), p, r.name, r.areano, std::string(level == 3 ? "1" : "0"), r.scoop});
        }
        lock.unlockdb();
        return true;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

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
        const std::string serno = trimmed(t->rows[r][at[0]]), father = trimmed(t->rows[r][at[1]]);
        std::string why;
        if (!sixDigits(serno))
            why = "序號「" + serno + "」不是6位數字";
        else if (!father.empty() && !sixDigits(father))
            why = "上層代號「" + father + "」不是6位數字";
        if (!why.empty()) {
            return core::Reply::no(
                core::Outcome::info("匯入檔案第" + std::to_string(t->recnos[r]) + "筆: " + why + ",未匯入任何資料"));
        }
    }
    if (ready && !ready(static_cast<long long>(t->rows.size()), ui::liveRows(s, "ADDR"))) return core::Reply::no({});
    const std::string alias = "addrtran_addr";
    try {
        s.useExclusive("ADDR", alias);
    } catch (const std::exception&) {
        return core::Reply::no(core::Outcome::warning("地址資料檔正由其他工作站使用中,無法匯入!"));
    }
    bool ok = false;
    try {
        db::Database& d = s.db();
        core::HeldLock lock(d);
        if (lock.begin()) {
            d.execute(R"(UPDATE "ADDR" SET "_del" = 1 WHERE "_del" = 0)");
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
    const auto src = openSource(raw, {"city", "area", "road", "zipcode", "zip3a", "scoop"}, false,
                                importfile::kMemberFileCap, said);
    if (!src) return core::Reply::no(said);
    const XbaseTable* t = &src->table;
    const std::vector<int>& at = src->at;
    auto get = [&](const std::vector<std::string>& r, int k) { return r[at[k]]; };
    XbaseTable o;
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
    int n = 100001;
    for (auto* r : cities) {
        const std::string no = std::to_string(n++), name = cp950::fit(get(*r, 0), 16);
        cityNo.emplace(name, no);
        o.rows.push_back({no, "", name, cp950::fit(get(*r, 4), 5), "0", "", cp950::fit(get(*r, 0), 6)});
    }
    // Districts: the first row of each city and area, by city, then area in code-page order.
    std::vector<const std::vector<std::string>*> districts;
    std::set<std::pair<std::string, std::string>> pairs;
    for (const auto& r : t->rows)
        if (pairs.insert({get(r, 0), get(r, 1)}).second) districts.push_back(&r);
    std::stable_sort(districts.begin(), districts.end(), [&](auto* a, auto* b) {
        const int c = cp950::compare(get(*a, 0), get(*b, 0));
        return c != 0 ? c < 0 : cp950::compare(get(*a, 1), get(*b, 1)) < 0;
    });
    std::map<std::pair<std::string, std::string>, std::string> districtNo;  // by (city field, name)
    n = 200001;
    for (auto* r : districts) {
        auto father = cityNo.find(get(*r, 0));
        if (father == cityNo.end()) {
            return core::Reply::no(core::Outcome::of(core::Outcome::Kind::TextWait, "錯誤"));
        }
        const std::string no = std::to_string(n++), city = cp950::fit(get(*r, 0), 6),
                          name = cp950::fit(get(*r, 1), 16);
        districtNo.emplace(std::pair{city, name}, no);
        o.rows.push_back({no, father->second, name, cp950::fit(get(*r, 4), 5), "0", "", city});
    }
    n = 300001;
    for (const auto& r : t->rows) {
        auto father = districtNo.find({get(r, 0), get(r, 1)});
        if (father == districtNo.end()) {
            return core::Reply::no(core::Outcome::of(core::Outcome::Kind::TextWait, "錯誤"));
        }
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
    const auto ready = ui::replacingWhole(session().db(), "檔案", "地址資料",
                                          [this] { return ui::backOfficeUserFor(this, signIn); });
    const core::Reply r = kind == Kind::Import
                              ? importAddressFile(session(), p, ready)
                              : convertPostalFile(p, (core::globals().workDir / "oaddr.dbf").string());
    ui::showOutcome(r.said);
    if (r) {
        imported = kind == Kind::Import;
        done(QDialog::Accepted);
    }
}

// ---- the window

Addredit::Addredit(QWidget* parent, db::DataSession* callerSession)
    : StdForms("addredit", parent, callerSession) {
    setWindowTitle("地址建立系統");
    pcondflag = 3;
    const std::string path = core::tempfile('F');
    workAlias = core::globals()._xalias;
    core::createdbf(session(), path, addressWorkFields(), &ui::showOutcome);
    auto* lay = new QGridLayout(Form1());
    lay->setContentsMargins(14, 10, 14, 10);
    auto* title = new QLabel("地址建立系統", Form1());
    title->setStyleSheet(ui::headingStyle(26));
    lay->addWidget(title, 0, 0, 1, 4);
    auto levelBox = [this, lay](const char* name, const char* cap, int col) {
        auto* l = new QLabel(cap, Form1());
        ui::setPixelFont(l, 20);
        lay->addWidget(l, 1, col);
        auto* b = new QLineEdit(Form1());
        b->setObjectName(name);
        b->setToolTip("按滑鼠二下可瀏覽資料");
        b->setMinimumHeight(44);
        ui::setPixelFont(b, 20);
        b->installEventFilter(this);
        lay->addWidget(b, 1, col + 1);
        ui::trackKeyboardInput(*this, b, cap);
        return b;
    };
    city = levelBox("city", "縣  市", 0);
    district = levelBox("district", "鄉鎮市區", 2);
    int row = 2;
    for (const char* note : {"代入資料說明：1.當[縣市][鄉鎮市區]空白,則代入[縣市]。",
                             "2.當[縣市]有輸入,而[鄉鎮市區]空白,則代入此[縣市]項下的[鄉鎮市區]。",
                             "3.當[縣市]及[鄉鎮市區]皆有輸入,則代入此[縣市]及[鄉鎮市區]項下的[路村街]。"})
        lay->addWidget(new QLabel(note, Form1()), row++, 0, 1, 4);
    grid = new ui::XBrowse(Form1(), "xbrowse1");
    grid->pbrowselect = QString::fromStdString(workAlias);
    grid->pbrowmark = "0011011";
    grid->pkeepnumbers = true;
    grid->bind({{"序號", "serno", 80},
                {"上層代號", "fatherno", 90},
                {"名稱", "name", 190},
                {"區域號碼", "areano", 100},
                {"更新", "tranmk", 70},
                {"備註", "scoop", 330}});
    grid->setMinimumHeight(300);
    lay->addWidget(grid, row++, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    struct B {
        QPushButton** btn;
        const char* name;
        const char* caption;
        std::function<void()> act;
    };
    const std::vector<B> bs = {
        {&loadBtn, "loadbtn", "代入資料", [this] { loadClick(); }},
        {&saveBtn, "savebtn", "存檔", [this] { saveClick(); }},
        {&convertBtn, "convertbtn", "地址轉檔", [this] { ui::openWindow("addrtran2", this, {}); }},
        {&importBtn, "importbtn", "匯入地址",
         [this] {
             // lnExitmark: after a successful import the work list is stale, so the window closes.
             if (ui::openWindow("addrtran", this, {}).toInt() == 1) done(QDialog::Accepted);
         }},
        {nullptr, "itop", "最前", [this] { grid->grid()->setCurrentListRow(0, 0); }},
        {nullptr, "iend", "最後",
         [this] { grid->grid()->setCurrentListRow(grid->model()->listRows() - 1, 0); }},
        {nullptr, "ikeyboard", "鍵盤", [this] { ui::keyboardButton(*this); }},
        {nullptr, "ihelp", "說明", [this] { ui::Ebook::help("全省地址維護處理", this, &session()); }},
        {&closeBtn, "closebtn", "離開", [this] { done(QDialog::Accepted); }},
    };
    for (const B& b : bs) {
        QPushButton* p = ui::touchButton(Form1(), b.name, b.caption, 100, 56);
        connect(p, &QPushButton::clicked, this, b.act);
        buttons->addWidget(p);
        if (b.btn) *b.btn = p;
    }
    lay->addLayout(buttons, row, 0, 1, 4);
    saveBtn->setEnabled(false);
    pickLevel = [this] { return seekcity1(session(), this); };
    askContinue = [] { return core::msgbox("Y存檔完成,是否繼續") == core::kYes; };
    resize(1000, 700);
}

Addredit::~Addredit() {
    if (session().used(workAlias)) core::erasetemp(session(), workAlias);
}

void Addredit::initFormSet() {
    puserright = "1111111111";
}

bool Addredit::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (o == city) pickCity();
        if (o == district) pickDistrict();
        if (o == city || o == district) return true;
    }
    return StdForms::eventFilter(o, e);
}

namespace {

// The level list over the rows under `parent`; the pick's name and number, "" on cancel,
// nullopt for NOSHOW.
std::optional<std::pair<std::string, std::string>> pickUnder(db::DataSession& s, const std::string& parent,
                                                             const std::function<QString()>& pick) {
    const std::string before = s.selected();
    fillLevel(s, "addredit_level", parent);
    const QString answer = pick ? pick() : QString();
    s.close("addredit_level");
    if (!before.empty() && s.used(before)) s.select(before);
    if (answer == ui::kNoShow) return std::nullopt;
    const std::string a = answer.toStdString();
    if (cp950::trim(a).empty()) return std::pair<std::string, std::string>{};
    return std::pair<std::string, std::string>{trimmed(cp950::left(a, 16)), trimmed(cp950::substr(a, 17, 6))};
}

}  // namespace

void Addredit::pickCity() {
    const auto r = pickUnder(session(), "", pickLevel);
    if (!r) return;
    city->setText(QString::fromStdString(r->first));
    cityNo = r->second;
    if (!cityNo.empty()) district->setFocus();
}

void Addredit::pickDistrict() {
    const auto r = pickUnder(session(), cityNo, pickLevel);
    if (!r) return;
    district->setText(QString::fromStdString(r->first));
    districtNo = r->second;
}

void Addredit::loadClick() {
    grid->commitToData();
    const long long n = loadAddresses(session(), workAlias, parentNo());
    grid->refreshFromData();
    if (n == 0) {
        core::msgbox("W無此期間資料");
        city->setFocus();
        return;
    }
    saveBtn->setEnabled(true);
}

void Addredit::saveClick() {
    commitPendingInput();
    grid->commitToData();
    std::string error;
    const bool ok = saveAddresses(session(), workAlias, parentNo(), &error);
    saveBtn->setEnabled(false);
    if (!ok) {
        core::msgbox("S存檔不成功,請重存!");
        grid->grid()->setCurrentListRow(0, 0);
        return;
    }
    if (askContinue && askContinue()) {
        session().execute(db::Sql("DELETE FROM ") + session().ident(workAlias));
        session().at(workAlias).requery();
        grid->refreshFromData();
        return;
    }
    done(QDialog::Accepted);
}

}  // namespace hd::members
