/*
 * Edits one level of the address tree at a time through a temporary work table. Picking a city or
 * district sets its number, parentNo() turns these into the parent, loadAddresses copies that
 * parent's children into the work table, and the grid edits them there. saveAddresses then writes
 * the ticked rows back to ADDR under a lock. The load and save functions take a session and an
 * alias and need no window. Both clicks must use the same parent, since new rows are filed under
 * the one current at the save.
 */
#include "members/addr_edit.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>
#include <initializer_list>
#include <optional>

#include "core/globals.h"
#include "core/msgbox.h"
#include "core/tables.h"
#include "members/address.h"
#include "platform/text/cp950.h"
#include "platform/text/trimmed.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/dialogs/ebook.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"
#include "ui/grids/xbrowse.h"
#include "ui/style.h"

namespace hd::members {

const std::vector<std::string>& addressWorkFields() {
    // The character widths here are those saveAddresses cuts name, areano and scoop to; change
    // them together.
    static const std::vector<std::string> f = {"serno C(6)", "fatherno C(6)", "name C(16)",   "areano C(5)",
                                               "type C(4)",  "scoop C(100)",  "tranmk N(1,0)"};
    return f;
}

long long loadAddresses(db::DataSession& s, const std::string& work, const std::string& parent) {
    const db::Sql w = s.ident(work);
    // Emptied first, so unsaved edits and ticks of the former list are gone after a load.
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
    // The rows were written by SQL behind the cursor, which has to read them again before its
    // count and position are right.
    c.requery();
    c.goTop();
    return c.recCount();
}

bool saveAddresses(db::DataSession& s, const std::string& work, const std::string& parent,
                   std::string* error) {
    struct Row {
        std::string serno, name, areano, scoop;
    };
    // Copied out before the lock is asked for, so that the transaction holds nothing but the
    // writes to ADDR.
    std::vector<Row> ticked;
    db::Cursor& w = s.at(work);
    w.scan([&](db::Cursor& c) {
        // cp950::fit cuts by the column's width in CP950 bytes, where a Chinese character takes
        // two: a name of 16 holds eight.
        if (c.num("tranmk").toInt() == 1)
            ticked.push_back({trimmed(c.str("serno")), cp950::fit(trimmed(c.str("name")), 16),
                              cp950::fit(trimmed(c.str("areano")), 5),
                              cp950::fit(trimmed(c.str("scoop")), 100)});
        return true;
    });
    const std::string p = trimmed(parent);
    // The level of new rows: below the parent's (its number's first digit).
    const int level = p.empty() ? 1 : std::min(3, (p[0] - '0') + 1);
    // For example a blank parent gives level 1, parent 100003 gives 2, and 200015 gives 3. A
    // parent of 300001 would give 4 and is held at 3, the lowest level there is.
    db::Database& d = s.db();
    try {
        core::HeldLock lock(d);
        // When the lock is refused nothing has been written yet, and the error text is just
        // "lock".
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
                    // MAX over no rows still returns one row, holding null; next then stays 0.
                    if (!r.isNull(0)) next = r.int64(0);
                    return false;
                });
        // Starts an empty level just below its first number: at level 2 next becomes 200000, and
        // the first new row gets 200001. With 200015 as the largest, next stays 200015 and the new
        // row gets 200016.
        if (next < level * 100000 + 1) next = level * 100000;
        for (const Row& r : ticked) {
            // A row typed into the list has no serno and skips the update. A loaded row that has
            // since been deleted from ADDR changes 0 rows and is added again under a new number.
            const int64_t changed =
                r.serno.empty() ? 0
                                : d.execute(
                                      R"(UPDATE "ADDR"
                                         SET "name" = ?, "areano" = ?, "scoop" = ?
                                         WHERE "_del" = 0 AND "serno" = ?)",
                                      {r.name, r.areano, r.scoop, r.serno});
            if (changed > 0) continue;
            // Advanced for inserts alone, so updated rows leave no gaps in the numbering.
            ++next;
            d.execute(
                R"(INSERT INTO "ADDR" ("serno", "fatherno", "name", "areano", "type", "scoop")
                   VALUES (?, ?, ?, ?, ?, ?))",
                {std::to_string(next), p, r.name, r.areano, std::string(level == 3 ? "1" : "0"), r.scoop});
        }
        // Reached only after every row is written; an exception above skips it, and the function
        // answers false with nothing stored.
        lock.unlockdb();
        return true;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

Addredit::Addredit(QWidget* parent, db::DataSession* callerSession)
    : StdForms("addredit", parent, callerSession) {
    setWindowTitle("地址建立系統");
    pcondflag = 3;
    const std::string path = core::tempfile('F');
    // Taken from the global straight after tempfile, before another temporary file can be named;
    // from here on the window uses its own copy.
    workAlias = core::globals()._xalias;
    core::createdbf(session(), path, addressWorkFields(), &ui::showOutcome);
    auto* lay = new QGridLayout(Form1());
    lay->setContentsMargins(14, 10, 14, 10);
    auto* title = new QLabel("地址建立系統", Form1());
    title->setStyleSheet(ui::headingStyle(26));
    lay->addWidget(title, 0, 0, 1, 4);
    // Both boxes share this: a caption in col and the box beside it. The event filter is what
    // brings their double-clicks to eventFilter.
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
    // The grid is pointed at the work table before bind names its columns.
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
    // btn is the member that keeps the button, or null where no member needs it.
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
        // connect copies the function object, so the handler outlives the local list bs.
        connect(p, &QPushButton::clicked, this, b.act);
        buttons->addWidget(p);
        if (b.btn) *b.btn = p;
    }
    lay->addLayout(buttons, row, 0, 1, 4);
    // Off until a load has brought rows in; loadClick turns it on.
    saveBtn->setEnabled(false);
    // Both hooks are plain members, so a caller can replace the pick list or the question without
    // opening a window.
    pickLevel = [this] { return seekcity1(session(), this); };
    askContinue = [] { return core::msgbox("Y存檔完成,是否繼續") == core::kYes; };
    resize(1000, 700);
}

// The temporary table belongs to this window, but the session may be the caller's and outlive it,
// so the table is removed here.
Addredit::~Addredit() {
    if (session().used(workAlias)) core::erasetemp(session(), workAlias);
}

void Addredit::initFormSet() {
    puserright = "1111111111";
}

// Returning true for a double-click on either box keeps it from the line edit, which would
// otherwise select a word. Other events go on to the base class.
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
    // The session can be shared with the caller, so the selected table is noted and put back after
    // the scratch list is closed, provided it is still open.
    const std::string before = s.selected();
    fillLevel(s, "addredit_level", parent);
    const QString answer = pick ? pick() : QString();
    s.close("addredit_level");
    if (!before.empty() && s.used(before)) s.select(before);
    // The two empty answers differ: nullopt leaves the box and its number as they were, while a
    // cancel returns blank strings that clear both.
    if (answer == ui::kNoShow) return std::nullopt;
    const std::string a = answer.toStdString();
    if (cp950::trim(a).empty()) return std::pair<std::string, std::string>{};
    // The answer is one fixed-width string: the name in the first 16 CP950 bytes, the number in
    // the six from position 17. A two-character name is thus four bytes and twelve blanks before
    // its number.
    return std::pair<std::string, std::string>{trimmed(cp950::left(a, 16)), trimmed(cp950::substr(a, 17, 6))};
}

}  // namespace

// The blank parent lists the cities. Focus moves on to the district only when a city was really
// chosen.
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
    // A cell still being edited is written out first, so it cannot land in the newly loaded rows.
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
    // Pending input must reach the work table before saveAddresses reads it, or the last cell
    // typed would be missed.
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
    // An empty hook counts as No, and the window closes. On Yes the list is emptied and saving
    // stays off until the next load.
    if (askContinue && askContinue()) {
        session().execute(db::Sql("DELETE FROM ") + session().ident(workAlias));
        session().at(workAlias).requery();
        grid->refreshFromData();
        return;
    }
    done(QDialog::Accepted);
}

}  // namespace hd::members
