/*
 * Runs the window that maintains desks and their seats, with its search dialog and two pickers.
 * One desk row in hktable_v and its seat rows in hkitem_v are edited together: the bar's hooks add
 * seat rows on new and edit, and check and stamp them before a save. The grid, the seat panel and
 * the member name column all read the cursor's current row, so handlers first move it to the
 * grid's row. Searching fills a caller variable with a desk number, and the window then moves to
 * that desk and reloads the seats.
 */
#include "visits/hktable.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/globals.h"
#include "core/init.h"
#include "core/msgbox.h"
#include "core/tables.h"
#include "platform/db/text_match.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/forms/cmdmenu.h"
#include "ui/forms/fpointer.h"
#include "ui/forms/function_bar.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"
#include "ui/grids/detail_bar.h"
#include "ui/grids/xbrowse.h"
#include "ui/style.h"
#include "visits/desks.h"

namespace hd::visits {

namespace {

// The desk number fields: keys of HKTABLE, picked in seekhktable.
ui::KeyLookupOptions deskKeyOptions() {
    // Shared by the desk field of the window and the key field of Hktablefmt, which adds its own
    // picker to its copy.
    ui::KeyLookupOptions o;
    o.pshowform = "seekhktable";
    o.pshowselect = "hktable";
    o.pshowkey = "deskno";
    o.pshoworder = "hktablen";
    return o;
}

// Returns the name on the lowest-numbered undeleted CTM row, or an empty string when the number is
// blank or unknown. A blank number returns before the query, so an empty seat costs no database
// call.
std::string memberName(db::Database& db, const std::string& ctmno) {
    if (cp950::trim(ctmno).empty()) return {};
    std::string name;
    db.query(
        R"(SELECT "ctmname" FROM "CTM" WHERE "_del" = 0 AND "ctmno" = ? ORDER BY "_recno" LIMIT 1)",
        {std::string(cp950::rtrim(ctmno))}, [&](const db::RowReader& r) {
            name = r.text(0);
            return false;
        });
    return name;
}

// The flags are read on each call, and new desks, edited desks and the save check all take their
// seat count from here, so they agree on how many places a desk has.
int deskSeatCount() {
    return seatsPerDesk(core::globals().flags);
}

}  // namespace

Hktable::Hktable(QWidget* parent) : StdForms("hktable", parent) {
    setWindowTitle("桌位資料建立系統");
    pxytype = 5;
    peoffile = "hktable";
    core::Init2();
    // The desk is buffered by row and the seats by table, since one save covers a single desk row
    // but several seat rows. hktable_v is selected last because each use may leave its own cursor
    // selected.
    session().use("HKTABLE_V", "hktable_v").setBuffering(db::Buffering::Row);
    session().use("HKITEM_V", "hkitem_v").setBuffering(db::Buffering::Table);
    session().use("CTM", "ctm");
    session().select("hktable_v");

    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(10, 6, 10, 6);
    lay->setSpacing(6);
    const auto bars =
        ui::TouchBar::maintenance(Form1(), "hktable_v", "deskno", "hktable", "桌位資料建立系統");
    bar = bars.bar;
    nav = bars.nav;
    pics = bars.record;
    functions = bars.functions;
    bar->potom = bar->pviewdbf = true;
    bar->pitemtables = {"hkitem_v"};
    bar->pkillmark = false;
    nav->potom = nav->pviewdbf = true;
    nav->pitemtables = {"hkitem_v"};
    functions->addPicture("ilinebtn", "明細", [this] { detailClick(); });

    auto* top = new QHBoxLayout;
    QLabel* title = ui::touchLabel(Form1(), "title", "桌位資料建立", 26);
    title->setStyleSheet(ui::headingStyle(0));
    top->addWidget(title);
    top->addStretch(1);
    top->addWidget(functions);
    lay->addLayout(top);
    lay->addWidget(pics);
    // The builders run in screen order, and the order matters: the detail bar is given the grid,
    // and the bars made above are only placed in the layout once the panel is there. The hooks
    // come last, when everything they touch exists.
    buildDeskFields(lay);
    buildSeatGrid(lay);
    buildSeatPanelAndBars(lay);
    bindDialogsAndBar();
    resize(1016, 728);
}

void Hktable::buildDeskFields(QVBoxLayout* lay) {
    auto* head = new QHBoxLayout;
    deskno = new ui::FGetKey(Form1(), "fgetkey1", "桌位代號");
    // Copies the shared options over the whole options part of the control, so an option set on it
    // earlier would be lost; settings particular to this field follow the copy.
    static_cast<ui::KeyLookupOptions&>(*deskno) = deskKeyOptions();
    deskno->pmainkey = true;
    deskno->label1->setStyleSheet("font-size:17px;");
    deskno->text1->setStyleSheet("font-size:17px;");
    deskno->text1->setMinimumHeight(40);
    deskno->bind("hktable_v.deskno");
    head->addWidget(deskno);
    head->addWidget(ui::touchLabel(Form1(), "namecaption", "桌位名稱", 17));
    deskname = new ui::STextBox(Form1(), "deskname");
    deskname->setMaxLength(20);
    deskname->setMinimumHeight(40);
    ui::setPixelFont(deskname, 17);
    deskname->bind("hktable_v.deskname");
    head->addWidget(deskname, 1);
    ui::trackKeyboardInput(*this, deskname, "桌位名稱");
    lay->addLayout(head);
}

void Hktable::buildSeatGrid(QVBoxLayout* lay) {
    grid = new ui::XBrowse(Form1(), "xbrowse1");
    grid->pbrowselect = "hkitem_v";
    grid->pbrowmark = "00000";
    grid->pkeepnumbers = true;
    grid->setButtonsVisible(false);
    // The member name has no field of its own: its column is worked out from the row's ctmno
    // through memberName, so it follows the CTM table and is not stored with the seat.
    grid->bind({{"位置代號", "locatno", 120},
                {"會員代號", "ctmno", 150},
                {.header = "會員名稱",
                 .field = {},
                 .width = 260,
                 .expr = [this](db::Cursor& c) { return q(cp950::rtrim(memberName(session().db(), c.str("ctmno")))); }},
                {"入場批號", "midkey", 220},
                {"序", "pkno", 80, {}, true}});
    lay->addWidget(grid, 1);
    connect(grid->grid()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now, const QModelIndex&) {
                // Only arriving in the first column can number a line; moving along the other
                // columns just refreshes the panel. The handler asks panelOpen, so the panel must
                // have been built before a row becomes current.
                if (now.isValid() && now.column() == 0) keyCurrentRow();
                if (panelOpen()) showPanelRow();
            });
    // A click on the row that is already current raises no currentChanged, so clicks are handled
    // separately to open or refresh the panel.
    connect(grid->grid(), &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        if (i.isValid()) cellClicked(i.row());
    });
}

void Hktable::buildSeatPanelAndBars(QVBoxLayout* lay) {
    panel = new QFrame(Form1());
    panel->setObjectName("seatpanel");
    panel->setStyleSheet(ui::css("QFrame#seatpanel{border:1px solid @panelFrame;border-radius:6px;background:@panelGround;}"));
    auto* pl = new QGridLayout(panel);
    // Puts the caption at the given column and the value label in the next one, so fields on a row
    // step by two: pCtmno, given column 2, has its caption in 2 and its value in 3.
    const auto field = [this, pl](int row, int col, const QString& caption, const char* name) {
        pl->addWidget(ui::touchLabel(panel, {}, caption, 17), row, col);
        QLabel* l = ui::touchLabel(panel, name, {}, 17);
        l->setMinimumWidth(150);
        l->setStyleSheet(ui::fieldStyle(0));
        pl->addWidget(l, row, col + 1);
        return l;
    };
    pLocatno = field(0, 0, "位置代號", "plocatno");
    pCtmno = field(0, 2, "會員代號", "pctmno");
    pCtmname = field(0, 4, "會員名稱", "pctmname");
    pPkno = field(1, 0, "序", "ppkno");
    pMidkey = field(1, 2, "入場批號", "pmidkey");
    lay->addWidget(panel);
    panel->hide();
    // Only deleting and closing have actions here. The two callbacks between them are empty, and
    // the copy and insert buttons are hidden.
    auto* dbar =
        new ui::DetailBar(Form1(), grid, {[this] { deleteSeat(); }, {}, {}, [this] { closePanel(); }});
    dbar->button("copylinebtn")->hide();
    dbar->button("insertlinebtn")->hide();
    detailBar = dbar;
    lay->addWidget(detailBar);
    detailBar->hide();
    lay->addWidget(bar);
    lay->addWidget(nav);
}

void Hktable::bindDialogsAndBar() {
    searchDialog = [this](ui::CallerVar& v) {
        Hktablefmt d(session(), v, this);
        d.run();
    };
    bar->seekprg = [this] { searchAction(); };
    bar->afterNew = [this] { afterNew(); };
    bar->afterEdit = [this] { afterEdit(); };
    bar->beforeSave = [this] { return prepareSave(); };
    bar->afterSave = [this](bool ok) {
        // After a failed save the cursors and the screen stay as they are, so the user's entries
        // are not moved away from.
        if (!ok) return;
        seats().goTop();
        refreshForm();
    };
    connect(this, &StdForms::modeChanged, this, [this](int mode) {
        if (mode == 2 && panelOpen()) closePanel();
    });
}

Hktable::~Hktable() = default;

db::Cursor& Hktable::desks() {
    // The cursor is looked up by alias on every call, so no reference is held across a requery.
    return session().at("hktable_v");
}
db::Cursor& Hktable::seats() {
    return session().at("hkitem_v");
}

void Hktable::initFormSet() {
    puserright = "1111111111";
    // Cleared first because MAX over no rows gives null, which the reader skips. The counter then
    // stays 0 and the first line numbered by the grid gets 1; with a highest pkno of 41 it gets
    // 42.
    pimaxno = 0;
    session().db().query(R"(SELECT MAX("pkno") FROM "HKITEM" WHERE "_del" = 0)", {},
                         [this](const db::RowReader& r) {
                             if (!r.isNull(0)) pimaxno = r.int64(0);
                             return false;
                         });
    desks().goTop();
    seats().requery();
    seats().goTop();
    refreshForm();
}

void Hktable::touch(const QString& picture) {
    // The record pictures are tried first; a name they don't have goes to the function bar, where
    // the detail button is.
    if (pics->picture(picture))
        pics->touch(picture);
    else
        functions->touch(picture);
}

void Hktable::appendSeat(const std::string& locatno, long long pkno) {
    // The new row becomes current, so both replaces act on it. The desk number is left out on
    // purpose of order: prepareSave writes it to the seats, when the key is final.
    db::Cursor& l = seats();
    l.appendBlank();
    l.replace("locatno", db::Value(locatno));
    l.replace("pkno", db::Value(static_cast<int64_t>(pkno)));
}

void Hktable::afterNew() {
    // While keying_ is set keyCurrentRow does nothing, so rows becoming current during the appends
    // keep the numbers given here and pimaxno is not used up. It must be cleared again afterwards,
    // or lines added in the grid would stay unnumbered.
    keying_ = true;
    for (const SeatLine& s : newDeskSeats(deskSeatCount())) appendSeat(s.locatno, s.pkno);
    keying_ = false;
    seats().goTop();
    // The rows were added through the cursor, so the grid's model has to be reloaded to show them.
    grid->model()->reload();
    deskno->text1->setFocus();
}

void Hktable::afterEdit() {
    // Tops an existing desk up to the configured seat count. The places already present and the
    // desk's last number go to missingSeats, which returns the lines to add.
    std::vector<std::string> have;
    seats().scan([&](db::Cursor& c) {
        have.push_back(c.str("locatno"));
        return true;
    });
    long long k = desks().integer("imaxno");
    keying_ = true;
    for (const SeatLine& s : missingSeats(have, k, deskSeatCount())) {
        appendSeat(s.locatno, s.pkno);
        k = s.pkno;
    }
    keying_ = false;
    desks().replace("imaxno", db::Value(static_cast<int64_t>(k)));
    seats().goTop();
    grid->model()->reload();
}

// A line the grid itself added takes the window's running key as it becomes current.
void Hktable::keyCurrentRow() {
    // A line that already has a pkno is left alone, so coming back to it never renumbers it. The
    // counter lives in the window: with pimaxno at 41 two added lines get 42 and 43, before
    // anything is saved.
    if (keying_ || !acceptsInput()) return;
    const int row = grid->grid()->currentIndex().row();
    if (row < 0 || !grid->model()->goRow(row) || seats().eof() || seats().integer("pkno") != 0) return;
    keying_ = true;
    seats().replace("pkno", db::Value(static_cast<int64_t>(++pimaxno)));
    grid->model()->reloadRow(row);
    keying_ = false;
}

bool Hktable::prepareSave() {
    // Has to come first, so that a cell still being edited is in the cursor when the rows are
    // scanned.
    grid->commitToData();
    const std::string desk = deskno->text().toStdString();
    const db::Value key = desks().value("deskno");
    long long high = 0;
    std::vector<std::string> numbers;
    seats().scan([&](db::Cursor& c) {
        // Gives every scanned seat the desk's current key, which also covers rows just appended
        // and a desk number typed after them. Rows that already match are not written.
        if (!(c.value("deskno") == key)) c.replace("deskno", key);
        high = std::max(high, c.integer("pkno"));
        numbers.push_back(c.str("locatno"));
        return true;
    });
    // The check needs the place numbers gathered by the scan. A refusal is shown and stops before
    // imaxno is written; otherwise imaxno becomes the highest pkno found, or 0 without seats.
    if (const core::Outcome no = deskSaveRefusal(desk, numbers, deskSeatCount())) {
        ui::showOutcome(no);
        return false;
    }
    desks().replace("imaxno", db::Value(static_cast<int64_t>(high)));
    seats().goTop();
    session().select("hktable_v");
    return true;
}

// ---------------------------------------------------------------- the seat panel

bool Hktable::panelOpen() const {
    // isHidden tells whether the panel itself was hidden, whereas isVisible would also be false
    // whenever the window around it is not on screen.
    return !panel->isHidden();
}

void Hktable::showPanelRow() {
    const int row = grid->grid()->currentIndex().row();
    db::Cursor& l = seats();
    // goRow moves the seat cursor to the grid's row, and the labels below read from that cursor.
    // With no usable row the labels are emptied, so they don't keep showing the seat before.
    if (row < 0 || !grid->model()->goRow(row) || l.eof()) {
        for (QLabel* f : {pLocatno, pCtmno, pCtmname, pPkno, pMidkey}) f->clear();
        return;
    }
    pLocatno->setText(q(cp950::rtrim(l.str("locatno"))));
    pCtmno->setText(q(cp950::rtrim(l.str("ctmno"))));
    pCtmname->setText(q(cp950::rtrim(memberName(session().db(), l.str("ctmno")))));
    pPkno->setText(QString::number(l.integer("pkno")));
    pMidkey->setText(q(cp950::rtrim(l.str("midkey"))));
}

void Hktable::detailClick() {
    // The panel opens only while the form accepts input; it takes the place of the record
    // pictures, which closePanel brings back.
    if (!acceptsInput()) {
        core::msgbox("W本功能須於修改功能下才能執行!");
        return;
    }
    pics->hide();
    detailBar->show();
    panel->show();
    showPanelRow();
}

void Hktable::cellClicked(int) {
    // Tested here as well, so that a click while only viewing does nothing instead of raising the
    // message in detailClick.
    if (!acceptsInput()) return;
    if (!panelOpen()) detailClick();
    showPanelRow();
}

void Hktable::closePanel() {
    for (QLabel* f : {pLocatno, pCtmno, pCtmname, pPkno, pMidkey}) f->clear();
    panel->hide();
    detailBar->hide();
    pics->show();
}

void Hktable::deleteSeat() {
    if (!acceptsInput()) return;
    const int row = grid->grid()->currentIndex().row();
    if (row < 0 || !grid->model()->goRow(row) || seats().eof()) return;
    // Needs the goRow above, since it removes the cursor's current row.
    seats().deleteRow();
    grid->model()->reload();
    // The line before the removed one, or the first.
    const int to = std::max(0, row - 1);
    // Removing row 3 makes row 2 current; removing row 0 keeps 0, now the line that followed.
    // Removing the last remaining line leaves nothing to select.
    if (grid->model()->rowCount() > 0) {
        grid->grid()->setCurrentIndex(grid->model()->index(to, 0));
        grid->model()->goRow(to);
    }
    // Selecting a row above may have filled the panel through the grid's handler, so clearing
    // comes last and the panel is left blank.
    for (QLabel* f : {pLocatno, pCtmno, pCtmname, pPkno, pMidkey}) f->clear();
}

// ---------------------------------------------------------------- search

void Hktable::searchAction() {
    // Starts empty and stays so unless the dialog puts a desk number in it; an empty answer keeps
    // the current desk and only refreshes the form.
    ui::CallerVar cDeskno{"cDeskno", QString()};
    if (searchDialog) searchDialog(cDeskno);
    session().select("hktable_v");
    const std::string answer(cp950::trim(cDeskno.value.toString().toStdString()));
    if (!answer.empty()) {
        db::Cursor& d = desks();
        // The desks are reloaded before looking, so a desk added since the last load can be found.
        // If the number is not there the first desk is taken. The seats are requeried only after
        // the desk is settled, as in initFormSet.
        d.requery();
        if (!d.locateEqual({{"deskno", db::Value(answer)}})) d.goTop();
        seats().requery();
        seats().goTop();
    }
    refreshForm();
}

// ---------------------------------------------------------------- pickers and search

QString seekhktable(db::DataSession& callerSession, const QString& start, QWidget* parent) {
    ui::SeekPicker p("seekhktable", callerSession, "HKTABLE_SV",
                     {{"桌位代號", "deskno", 160}, {"桌位名稱", "deskname", 300}}, parent);
    p.setWindowTitle("桌位資料選擇視窗");
    p.setTouchLayout(true);
    // Quitting answers with an empty text, which a caller can tell from a desk number.
    p.quitAnswer = ui::PickerForm::QuitAnswer::Empty;
    p.resize(560, 560);
    return p.open(start).toString();
}

// The choice reaches the search through cDeskno; showHits ignores the returned text.
QString lookhktable(db::DataSession& s, ui::CallerVar* cDeskno, QWidget* parent) {
    ui::LookPicker p("lookhktable", s, {{"桌位代號", "deskno", 160}, {"桌位名稱", "deskname", 300}}, cDeskno,
                     parent);
    p.setWindowTitle("桌位資料選擇視窗");
    p.setTouchLayout(true);
    p.quitAnswer = ui::PickerForm::QuitAnswer::Empty;
    p.clearVarOnQuit = false;
    return p.open().toString();
}

Hktablefmt::Hktablefmt(db::DataSession& callerSession, ui::CallerVar& cDeskno, QWidget* parent)
    : ui::SearchDialog("hktablefmt", callerSession, cDeskno, parent) {
    setWindowTitle("桌位資料查詢");
    ui::KeyLookupOptions o = deskKeyOptions();
    // Opens the desk picker in the dialog's own session and with the dialog as its parent.
    o.picker = [this](const ui::PickCall& c) { return seekhktable(session(), c.value, this); };
    desk = useKeyField("桌位代號", o);
    addCriterion("deskname", "桌位名稱");
    // OK goes on only if the typed desk number passes the key field's check.
    beforeOk = [this](ui::SearchDialog&) { return desk->check(); };
    keyField = "deskno";
    selectHits = [this](ui::SearchDialog&) {
        const db::TableDef& t = *session().db().catalogue().table("HKTABLE");
        const db::TextCondition c =
            db::contains(db::Sql::fieldName(t, "deskname"), criterion("deskname").toStdString());
        const std::string alias = core::tempfile('C');
        db::Cursor& hits = session().query(
            db::Sql(R"(SELECT * FROM "HKTABLE" WHERE "_del" = 0 AND )") + c.sql + R"( ORDER BY "deskno")",
            c.params, alias);
        // With hits the cursor stays open and its alias is returned for the list to use. Without
        // hits it is closed here, and the empty string says that nothing was found.
        if (hits.recCount() > 0) return alias;
        session().close(alias);
        return std::string();
    };
    showHits = [](ui::SearchDialog& d, ui::CallerVar& v) { lookhktable(d.session(), &v, &d); };
}

void registerDeskWindows() {
    ui::registerWindow("hktable", "桌位建立", [](QWidget* parent, const QVariantList&) {
        // The window lives on the stack for the length of run, and its caller gets an empty value
        // back.
        Hktable w(parent);
        w.run();
        return QVariant();
    });
    ui::registerPickWindow("seekhktable", [](const ui::PickCall& c) {
        // Uses the session of the calling form if there is one, else the global session, which
        // must then exist.
        return seekhktable(c.caller ? c.caller->session() : *core::globals().session, c.value, c.caller);
    });
}

}  // namespace hd::visits
