/*
 * Edits the shift master in one cursor while a second one feeds the list beside it. `possch` holds
 * the record on the form and `possch_bv` the list: `listClicked` carries a tap from the list to
 * the form, and `reloadList` brings the list back in step after a save, a delete or a search. New
 * shifts get their number from `nextShiftNumber` during the save. The search window hands its
 * result back through a string of the caller, blank meaning nothing chosen.
 */
#include "staff/possch.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "core/msgbox.h"
#include "core/tables.h"
#include "platform/db/text_match.h"
#include "platform/text/cp950.h"
#include "staff/pickers.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/adjust.h"
#include "ui/forms/cmdmenu.h"
#include "ui/forms/fpointer.h"
#include "ui/forms/function_bar.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/touchbar.h"
#include "ui/grids/listgrid.h"
#include "ui/grids/showgrid.h"
#include "ui/style.h"

namespace hd::staff {

// Reads the leading digits, adds one and fills to six places: "000041" gives "000042", empty text
// gives "000001", and "12A" counts as 12 and gives "000013". After "999999" there is no next
// number and the answer is empty.
std::optional<std::string> shiftNumberAfter(const std::string& greatest) {
    long long n = 0;
    std::string_view s = cp950::ltrim(greatest);
    for (char c : s) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
        // Stopping inside the loop keeps `n` from overflowing, however long the row of digits is.
        if (n > 999999) return std::nullopt;
    }
    if (++n > 999999) return std::nullopt;
    // Six digits and the closing zero fit, because larger numbers have been turned away above.
    char out[8];
    std::snprintf(out, sizeof out, "%06lld", n);
    return std::string(out);
}

// MAX compares text, which agrees with number order as long as the stored numbers are filled to
// six digits, as `shiftNumberAfter` makes them.
std::optional<std::string> nextShiftNumber(db::Database& data) {
    std::string greatest;
    data.query(R"(SELECT MAX("schno") FROM "POSSCH" WHERE "_del" = 0)", {},
                        [&](const db::RowReader& r) {
                            // Without live shifts MAX still yields a row, holding NULL; `greatest`
                            // then stays empty and numbering starts at "000001".
                            if (!r.isNull(0)) greatest = r.text(0);
                            return false;
                        });
    return shiftNumberAfter(greatest);
}

namespace {
QLabel* caption(QWidget* parent, const char* text) {
    auto* l = new QLabel(text, parent);
    ui::setPixelFont(l, 20);
    return l;
}
}  // namespace

Possch::Possch(QWidget* parent) : StdForms("possch", parent) {
    setWindowTitle("班別資料建立系統");
    ui::registerAdjustWindow({"scr_possch", ui::AdjustWindow::Template::Maintenance, "調整處理視窗"});
    pxytype = 5;
    peoffile = "possch";
    pgetkey = "Form1.schname";
    session().use("POSSCH", "possch").setBuffering(db::Buffering::Row);
    // The list has its own cursor, so moving through it does not move the record on the form.
    session().use("POSSCH_BV", "possch_bv");
    // Opening the list's cursor must not leave it selected; `listClicked` and `reloadList` end by
    // selecting `possch` for the same reason.
    session().select("possch");

    auto* lay = new QGridLayout(Form1());
    lay->setContentsMargins(16, 12, 16, 12);

    auto field = [&](int row, const char* label, const char* name, const char* source) {
        lay->addWidget(caption(Form1(), label), row, 0);
        auto* b = new ui::STextBox(Form1(), name);
        b->bind(source);
        ui::setPixelFont(b, 20);
        lay->addWidget(b, row, 1);
        return b;
    };
    schno = field(1, "班別代號", "schno", "possch.schno");
    schno->when = [] { return false; };  // given at the first save, never typed
    schname = field(2, "班別名稱", "schname", "possch.schname");
    nameSeek = ui::touchButton(Form1(), "nameseek", "選擇", 80, 48);
    nameSeek->setToolTip("班別選擇");
    lay->addWidget(nameSeek, 2, 2, Qt::AlignLeft);
    scbdate = field(3, "開始時間", "scbdate", "possch.scbdate");
    scedate = field(4, "結束時間", "scedate", "possch.scedate");
    ui::trackKeyboardInput(*this, schname, "班別名稱");
    ui::trackKeyboardInput(*this, scbdate, "開始時間");
    ui::trackKeyboardInput(*this, scedate, "結束時間");

    list = new ui::ListGrid(Form1(), "grid1");
    list->bind(session(), "possch_bv", {{"班別代號", "schno", 160}, {"班別名稱", "schname", 260}});
    list->setMinimumHeight(260);
    lay->addWidget(list, 5, 0, 1, 3);
    auto* pages = new QHBoxLayout;
    pgUp = ui::touchButton(Form1(), "pgupbtn", "上頁(&B)", 120, 56);
    pgDown = ui::touchButton(Form1(), "pgdnbtn", "下頁(&N)", 120, 56);
    pages->addWidget(pgUp);
    pages->addWidget(pgDown);
    pages->addStretch(1);
    lay->addLayout(pages, 6, 0, 1, 3);

    const auto bars =
        ui::TouchBar::maintenance(Form1(), "possch", "schno", "possch", "班別資料建立系統", {"班別資料建立"});
    bar = bars.bar;
    nav = bars.nav;
    pictures = bars.record;
    functions = bars.functions;
    lay->addWidget(bar, 9, 0, 1, 3);
    lay->addWidget(nav, 10, 0, 1, 3);
    lay->addWidget(pictures, 7, 0, 1, 3);
    lay->addWidget(functions, 0, 0, 1, 3);
    lay->setColumnStretch(1, 1);

    pickName = [this] { return seekpossch(session(), this); };
    searchDialog = [this] {
        // The window keeps a reference to this string, so it is declared first and outlives it. It
        // stays blank unless a shift is found.
        QString cSchno(10, ' ');
        Posschsfmt d(session(), cSchno, this);
        d.run();
        return cSchno;
    };
    connect(nameSeek, &QPushButton::clicked, this, &Possch::nameSeekClick);
    connect(pgUp, &QPushButton::clicked, this, [this] { list->pageUp(); });
    connect(pgDown, &QPushButton::clicked, this, [this] { list->pageDown(); });
    connect(list, &ui::ListGrid::cellClicked, this, [this](int row, int) { listClicked(row); });

    // The list is locked while a record is new or being edited, since a tap there would move
    // `possch` to another row.
    bar->afterNew = [this] { listEnabled(false); };
    bar->afterEdit = [this] {
        listEnabled(false);
        schname->setFocus();
        schname->setCursorPosition(static_cast<int>(schname->text().size()));
    };
    bar->afterUndo = [this] { listEnabled(true); };
    bar->afterDelete = [this] { reloadList(); };
    // `reloadList` also unlocks the list, so it is not called for a save that failed.
    bar->afterSave = [this](bool ok) {
        if (ok) reloadList();
    };
    // The number is worked out at the save, not when the new record is begun, so it follows the
    // greatest one stored by then and an abandoned record uses none up. When none is left the save
    // is refused with the reason.
    bar->inSave = [this] {
        if (!pnewflag) return core::Reply::yes();  // an edited shift keeps its number
        auto no = nextShiftNumber(session().db());
        if (!no) return core::Reply::no(core::Outcome::info("班別代號已到999999,無法再新增班別"));
        session().at("possch").replace("schno", db::Value(*no));
        return core::Reply::yes();
    };
    bar->seekprg = [this] { searchAction(); };
    // Mode 2 is the one in which `listClicked` accepts taps, so reaching it by any path unlocks
    // the list.
    connect(this, &StdForms::modeChanged, this, [this](int mode) {
        if (mode == 2) listEnabled(true);
    });
    resize(900, 740);
}

void Possch::listEnabled(bool on) {
    list->setEnabled(on);
    pgUp->setEnabled(on);
    pgDown->setEnabled(on);
}

// Does nothing while the form takes no input; otherwise a pick could change a record that is only
// being viewed.
void Possch::nameSeekClick() {
    if (!acceptsInput() || !pickName) return;
    const QString name = pickName();
    if (!name.trimmed().isEmpty()) schname->typeText(name);
    schname->setFocus();
}

// `setCurrent` goes first because the number is then read from the row it makes current in
// `possch_bv`. The shift is looked up by number, as a row's position in one cursor says nothing
// about the other.
void Possch::listClicked(int row) {
    if (pcondflag != 2) return;
    list->setCurrent(row);
    const std::string no = session().at("possch_bv").padded("schno");
    db::Cursor& c = session().at("possch");
    c.locate([&](db::Cursor& r) { return r.padded("schno") == no; });
    // The shift may be missing from `possch`, for instance when the two cursors were read at
    // different times; the form then shows the first record instead of standing past the end.
    if (c.eof()) c.goTop();
    session().select("possch");
    refreshForm();
}

// The number is noted before the requery and looked for afterwards, so the list stays on the
// form's shift even when rows were added, removed or reordered. If it is gone, the list goes to
// its top.
void Possch::reloadList() {
    const std::string keep = session().at("possch").padded("schno");
    db::Cursor& bv = session().at("possch_bv");
    bv.requery();
    if (!bv.locate([&](db::Cursor& c) { return c.padded("schno") == keep; })) bv.goTop();
    list->reload();
    // Record numbers count from 1 and grid rows from 0, so record 5 is row 4; an empty list gets
    // row 0.
    list->setCurrent(bv.eof() ? 0 : static_cast<int>(bv.recno()) - 1);
    listEnabled(true);
    session().select("possch");
}

void Possch::searchAction() {
    if (!searchDialog) return;
    const QString found = searchDialog();
    if (found.trimmed().isEmpty()) return;
    // The form moves first, because `reloadList` takes the shift to mark from the record the form
    // stands on.
    bar->goToKey(found.toStdString());
    reloadList();
}

// Works in the caller's session and keeps a reference to `cSchno`, which must outlive the window.
Posschsfmt::Posschsfmt(db::DataSession& callerSession, QString& cSchno, QWidget* parent)
    : StdForms("posschsfmt", parent, &callerSession), cSchno_(cSchno) {
    setWindowTitle("班別查詢視窗");
    pcondflag = 3;
    pxytype = 5;
    auto* lay = new QGridLayout(Form1());
    lay->setContentsMargins(18, 18, 18, 18);
    auto* title = new QLabel("班別查詢視窗", Form1());
    title->setStyleSheet(ui::headingStyle(24));
    lay->addWidget(title, 0, 0, 1, 3);
    lay->addWidget(caption(Form1(), "班別名稱"), 1, 0);
    name = new QLineEdit(Form1());
    name->setObjectName("schname");
    name->setReadOnly(true);  // filled only by the shift picker
    name->setMinimumHeight(48);
    ui::setPixelFont(name, 20);
    lay->addWidget(name, 1, 1);
    auto* seek = ui::touchButton(Form1(), "seekbtn", "選擇", 80, 48);
    lay->addWidget(seek, 1, 2);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* ok = ui::touchButton(Form1(), "okbtn", "確定", 120, 56);
    auto* cancel = ui::touchButton(Form1(), "cancelbtn", "取消", 120, 56);
    row->addWidget(ok);
    row->addWidget(cancel);
    lay->addLayout(row, 2, 0, 1, 3);
    pickName = [this] { return seekpossch(session(), this); };
    pickHit = [this] { return lookpossch(session(), this); };
    connect(seek, &QPushButton::clicked, this, &Posschsfmt::seekClick);
    connect(ok, &QPushButton::clicked, this, &Posschsfmt::okClick);
    connect(cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    resize(560, 220);
}

// A cancelled pick keeps the name chosen before.
void Posschsfmt::seekClick() {
    const QString n = pickName ? pickName() : QString();
    if (!n.trimmed().isEmpty()) name->setText(n);
}

// Without a name the window closes with `cSchno_` untouched, which `searchAction` sees as blank
// and ignores.
void Posschsfmt::okClick() {
    const std::string want = name->text().trimmed().toStdString();
    if (want.empty()) {
        done(QDialog::Accepted);
        return;
    }
    db::DataSession& s = session();
    // The first function runs the query and names its cursor. The other two store the answer: one
    // is handed a number, the other lets the user choose through `pickHit`, where cancelling
    // changes nothing.
    ui::searchHits(
        s,
        [&] {
            const std::string alias = core::tempfile('C');
            const db::TableDef& t = *s.db().catalogue().table("POSSCH");
            db::TextCondition c = db::beginsWith(db::Sql::fieldName(t, "schname"), want);
            // All four fields are needed: `lookpossch` shows the name and both times and answers
            // `schno`.
            s.query(db::Sql(R"(SELECT "schno", "schname", "scbdate", "scedate"
                               FROM "POSSCH"
                               WHERE "_del" = 0 AND )") +
                        c.sql + R"( ORDER BY "schname", "schno")",
                    c.params, alias);
            return alias;
        },
        "schno", [this](const QString& no) { cSchno_ = no; },
        [this] {
            const QString picked = pickHit ? pickHit() : QString();
            if (!picked.trimmed().isEmpty()) cSchno_ = picked;
        });
    // Closes as accepted even when no shift was found or chosen, so callers must judge by the
    // string, not by the dialog's result.
    done(QDialog::Accepted);
}

}  // namespace hd::staff
