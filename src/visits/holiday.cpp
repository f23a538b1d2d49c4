/*
 * Runs the window that keeps months and their day rows, edited in a list or through an unbound
 * entry panel. The constructor opens both cursors and builds the controls; initFormSet then loads
 * the data and the running key. The toolbar hooks call searchAction and prepareSave, while the
 * detail bar and panel buttons call the row operations, which do nothing outside input modes. Most
 * steps share the day cursor, so methods put it back on the list's row with syncCursor before
 * acting. New line keys come from takeKey, except in the weekend fill, and keying_ keeps
 * keyCurrentRow quiet while another method writes rows.
 */
#include "visits/holiday.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/dateform.h"
#include "core/globals.h"
#include "core/init.h"
#include "core/msgbox.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/dialogs/calendar.h"
#include "ui/forms/cmdmenu.h"
#include "ui/forms/fpointer.h"
#include "ui/forms/function_bar.h"
#include "ui/forms/keyboard_button.h"
#include "ui/grids/detail_bar.h"
#include "ui/grids/xbrowse.h"
#include "ui/style.h"
#include "visits/holiday_calendar.h"
#include "visits/window_parts.h"

namespace hd::visits {

namespace {

// Asked again at each use instead of being stored, so month keys follow the date setting in force
// at that moment.
bool taiwanYears() {
    return core::dateForm().roc;
}

// The month field and the search's field: keys of HOLIDAY, picked in seekhold.
ui::KeyLookupOptions monthKeyOptions() {
    ui::KeyLookupOptions o;
    o.pshowform = "seekhold";
    o.pshowselect = "holiday";
    o.pshowkey = "hmonth";
    o.pshoworder = "holidayn";
    return o;
}

QLabel* caption(QWidget* parent, const QString& text) {
    QLabel* l = ui::touchLabel(parent, {}, text, 17);
    return l;
}

ui::STextBox* panelBox(QWidget* parent, const char* name, int places) {
    auto* b = new ui::STextBox(parent, name);
    b->setMaxLength(places);
    ui::setPixelFont(b, 17);
    b->setMinimumHeight(40);
    return b;
}

}  // namespace

Holiday::Holiday(QWidget* parent) : StdForms("holiday", parent) {
    setWindowTitle("公休日期建立系統");
    pxytype = 5;
    peoffile = "holiday";
    // The load step: the session rules and today's date.
    core::Init2();
    // The day cursor is buffered by table, since one edit of a month can add, change and delete
    // several day rows; the month is a single record and takes row buffering. The month is
    // selected last so that it is the current work area.
    db::Cursor& m = session().use("HOLIDAY_V", "holiday_v");
    m.setBuffering(db::Buffering::Row);
    session().use("HOLITEM_V", "holitem_v").setBuffering(db::Buffering::Table);
    session().select("holiday_v");

    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(10, 6, 10, 6);
    lay->setSpacing(6);
    const auto bars =
        ui::TouchBar::maintenance(Form1(), "holiday_v", "hmonth", "holiday", "公休日期建立系統");
    bar = bars.bar;
    nav = bars.nav;
    pics = bars.record;
    functions = bars.functions;
    bar->potom = bar->pviewdbf = true;
    bar->pitemtables = {"holitem_v"};
    bar->pkillmark = false;
    nav->potom = nav->pviewdbf = true;
    nav->pitemtables = {"holitem_v"};
    functions->addPicture("ilinebtn", "明細", [this] { detailClick(); });

    auto* top = new QHBoxLayout;
    QLabel* title = ui::touchLabel(Form1(), "title", "公休日期建立", 26);
    title->setStyleSheet(ui::headingStyle(0));
    top->addWidget(title);
    top->addStretch(1);
    top->addWidget(functions);
    lay->addLayout(top);

    auto* tools = new QHBoxLayout;
    tools->addWidget(pics, 1);
    weekendBtn = rowButton(
        Form1(), tools, "weekendbtn", "週休複製", [this] { weekendFill(); }, 120, 60);
    lay->addLayout(tools);
    // The order of these calls is the order on the screen. buildDayGrid also puts the detail bar
    // into the tools row, and buildEntryPanel ends with bar and nav, which were created above but
    // have no place in the layout until then.
    buildMonthField(lay);
    buildDayGrid(lay, tools);
    buildEntryPanel(lay);
    bindDialogsAndBar();
    // Off until modeChanged reports mode 1 or 3.
    weekendBtn->setEnabled(false);
    resize(1016, 728);
}

void Holiday::buildMonthField(QVBoxLayout* lay) {
    auto* head = new QHBoxLayout;
    hmonth = new ui::FGetKey(Form1(), "fgetkey1", "月    份");
    // Assigns only the lookup options the field inherits; its name, label and text box stay as
    // constructed.
    static_cast<ui::KeyLookupOptions&>(*hmonth) = monthKeyOptions();
    hmonth->pmainkey = true;
    hmonth->label1->setStyleSheet("font-size:17px;");
    hmonth->text1->setStyleSheet("font-size:17px;");
    hmonth->text1->setMinimumHeight(40);
    hmonth->bind("holiday_v.hmonth");
    // An empty month is offered as today's month when the field gets the focus during input. Text
    // already there is kept and only selected, so typing replaces it.
    hmonth->text1->onFocus = [this] {
        if (acceptsInput() && hmonth->text().trimmed().isEmpty())
            hmonth->text1->typeText(q(monthKey(core::globals()._xtoday, taiwanYears())));
        hmonth->text1->selectAll();
    };
    head->addWidget(hmonth);
    head->addStretch(1);
    lay->addLayout(head);
}

void Holiday::buildDayGrid(QVBoxLayout* lay, QHBoxLayout* tools) {
    grid = new ui::XBrowse(Form1(), "xbrowse1");
    grid->pbrowselect = "holitem_v";
    grid->pbrowmark = "11110";
    grid->pkeepnumbers = true;
    grid->setButtonsVisible(false);
    grid->bind({{"項次", "line_no", 70},
                {"公休日期", "holdate", 150},
                {"說    明", "holdnote", 330},
                {"備    註", "holdrem", 300},
                {"序", "pkno", 80, {}, true}});
    lay->addWidget(grid, 1);
    detailBar = new ui::DetailBar(
        Form1(), grid,
        {[this] { deleteRow(); }, [this] { copyRow(); }, [this] { insertRow(); }, [this] { closePanel(); }});
    tools->addWidget(detailBar, 1);
    detailBar->hide();
    grid->grid()->installEventFilter(this);
    // Fires for moves between columns as well as rows. A row is given its key only when the
    // current cell lands in the first column, and the keyboard's target label is renewed only if
    // the list was its last input.
    connect(grid->grid()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now, const QModelIndex&) {
                if (now.isValid() && now.column() == 0) keyCurrentRow();
                if (gridTarget_) keyboardOnGrid();
            });
    connect(grid->grid(), &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        if (i.isValid()) cellClicked(i.row());
    });
}

void Holiday::buildEntryPanel(QVBoxLayout* lay) {
    panel = new QFrame(Form1());
    panel->setObjectName("inputpanel");
    panel->setStyleSheet(ui::css("QFrame#inputpanel{border:1px solid @panelFrame;border-radius:6px;background:@panelGround;}"));
    auto* pl = new QHBoxLayout(panel);
    pl->setContentsMargins(8, 6, 8, 6);
    pl->addWidget(caption(panel, "公休日期"));
    panelDate = panelBox(panel, "paneldate", 10);
    panelDate->setMaximumWidth(140);
    pl->addWidget(panelDate);
    datePic = rowButton(
        panel, pl, "datepic", "曆", [this] { dateClick(); }, 48, 40);
    pl->addWidget(caption(panel, "說    明"));
    panelNote = panelBox(panel, "panelnote", 40);
    panelNote->penablephrase = true;
    pl->addWidget(panelNote, 2);
    pl->addWidget(caption(panel, "備    註"));
    panelRem = panelBox(panel, "panelrem", 40);
    pl->addWidget(panelRem, 2);
    pl->addWidget(caption(panel, "序"));
    panelKey = ui::touchLabel(panel, "panelkey", "0", 17);
    panelKey->setMinimumWidth(50);
    panelKey->setStyleSheet(ui::fieldStyle(0));
    pl->addWidget(panelKey);
    panelOk = rowButton(
        panel, pl, "panelok", "確定", [this] { panelConfirm(); }, 80, 48);
    panelClear = rowButton(
        panel, pl, "panelclear", "清除", [this] { panelEmpty(); }, 80, 48);
    ui::trackKeyboardInput(*this, panelDate, "公休日期");
    ui::trackKeyboardInput(*this, panelNote, "說    明");
    panelDate->installEventFilter(this);
    panelNote->installEventFilter(this);
    lay->addWidget(panel);
    panel->hide();
    lay->addWidget(bar);
    lay->addWidget(nav);
}

void Holiday::bindDialogsAndBar() {
    searchDialog = [this](ui::CallerVar& v) {
        Holdfmt d(session(), v, this);
        d.run();
    };
    bar->seekprg = [this] { searchAction(); };
    bar->afterNew = [this] { hmonth->text1->setFocus(); };
    bar->beforeSave = [this] { return prepareSave(); };
    // After a failed save the cursors stay where they are, so the user can go on with the same
    // row.
    bar->afterSave = [this](bool ok) {
        if (!ok) return;
        days().goTop();
        refreshForm();
    };
    // Mode 2 must not leave the panel standing in the toolbar's place, so it is closed there.
    connect(this, &StdForms::modeChanged, this, [this](int mode) {
        if (mode == 2 && panelOpen()) closePanel();
        weekendBtn->setEnabled(mode == 1 || mode == 3);
    });
}

Holiday::~Holiday() = default;

db::Cursor& Holiday::months() {
    return session().at("holiday_v");
}
db::Cursor& Holiday::days() {
    return session().at("holitem_v");
}

// Loads the window's data: the running key starts at the highest key of all undeleted day rows,
// whatever their month. MAX over no rows is null and leaves 0, so the first key is then 1. The
// month is positioned before the days are requeried, the same order as in searchAction.
void Holiday::initFormSet() {
    puserright = "1111111111";
    pimaxno = 0;
    session().db().query(R"(SELECT MAX("pkno") FROM "HOLITEM" WHERE "_del" = 0)", {},
                         [this](const db::RowReader& r) {
                             if (!r.isNull(0)) pimaxno = r.int64(0);
                             return false;
                         });
    months().goTop();
    days().requery();
    days().goTop();
    refreshForm();
}

void Holiday::touch(const QString& picture) {
    if (pics->picture(picture))
        pics->touch(picture);
    else
        functions->touch(picture);
}

// Taken from the field, not from the month cursor, and padded to six places. A blank field
// therefore gives six spaces, not an empty string, which is why weekendFill trims before testing
// it.
std::string Holiday::shownMonth() {
    return cp950::pad(hmonth->text().toStdString(), 6);
}

// The keyboard edits the list's first two columns only: from the others it edits nothing.
void Holiday::keyboardOnGrid() {
    const QModelIndex i = grid->grid()->currentIndex();
    if (i.isValid() && i.column() >= 2) {
        pobjname.clear();
        return;
    }
    // With no current cell the label falls back to that of the first column.
    pobjname = ui::objectPath(grid->grid());
    pobjlabel = i.isValid() && i.column() == 1 ? "公休日期" : "項次";
    ui::inputValue(grid->grid(), &pdatatype);
}

// Remembers whether the list or a panel field had the focus last. Focus moving to some other
// control leaves gridTarget_ as it was. The event is only observed and goes on to the base class.
bool Holiday::eventFilter(QObject* o, QEvent* e) {
    if (grid && o == grid->grid() && e->type() == QEvent::FocusIn) {
        gridTarget_ = true;
        keyboardOnGrid();
    } else if (e->type() == QEvent::FocusIn && o && (o == panelDate || o == panelNote)) {
        gridTarget_ = false;
    }
    return StdForms::eventFilter(o, e);
}

// ---------------------------------------------------------------- line keys

long long Holiday::highestKey() {
    long long high = 0;
    const long long keep = days().eof() ? 0 : days().recno();
    days().scan([&](db::Cursor& r) {
        high = std::max(high, static_cast<long long>(r.integer("pkno")));
        return true;
    });
    if (keep != 0) days().goRecord(keep);
    return high;
}

// Both counters are raised at once, so the next call cannot give the same key even before a row
// carries this one. With a month counter of 8, a running key of 120 and a highest row key of 9,
// the key is 121. Without a month record only pimaxno is raised.
long long Holiday::takeKey() {
    const long long key = nextDayKey(counterValue(months().str("imaxno")), pimaxno, highestKey());
    pimaxno = key;
    if (!months().eof()) months().replace("imaxno", db::Value(counterText(key)));
    return key;
}

// Gives the current row a key if its own is 0; a row that has one keeps it, so repeated calls are
// harmless. keying_ stops re-entry while this or another method is writing rows.
void Holiday::keyCurrentRow() {
    if (keying_ || !acceptsInput()) return;
    const int row = grid->grid()->currentIndex().row();
    if (row < 0 || !grid->model()->goRow(row) || days().eof() || days().integer("pkno") != 0) return;
    keying_ = true;
    const long long key = takeKey();
    // The row is sought again because takeKey has scanned the same cursor in between.
    grid->model()->goRow(row);
    days().replace("pkno", db::Value(static_cast<int64_t>(key)));
    grid->model()->reloadRow(row);
    keying_ = false;
}

// ---------------------------------------------------------------- the panel

bool Holiday::panelOpen() const {
    return !panel->isHidden();
}

// Fills the panel and sets panelKey_, which decides what OK does: 0 adds a row, another value
// changes the row with that key. An empty date is shown as blank text.
void Holiday::showPanel(const Date& d, const QString& note, const QString& rem, long long key) {
    panelDate->setText(q(d.isEmpty() ? std::string() : core::globals().showDate(d)));
    panelNote->setText(note);
    panelRem->setText(rem);
    panelKey_ = key;
    panelKey->setText(QString::number(key));
}

void Holiday::detailClick() {
    if (!acceptsInput()) {
        core::msgbox("W本功能須於修改功能下才能執行!");
        return;
    }
    // Key 0 with today's date: OK will add a new row, not change the one current in the list.
    showPanel(core::globals()._xtoday, {}, {}, 0);
    openPanel();
    panelDate->setFocus();
}

void Holiday::openPanel() {
    // The toolbar goes before the detail bar comes, so the window never needs room for both.
    pics->hide();
    weekendBtn->hide();
    detailBar->show();
    panel->show();
}

void Holiday::closePanel() {
    showPanel({}, {}, {}, 0);
    panel->hide();
    detailBar->hide();
    pics->show();
    weekendBtn->show();
    weekendBtn->setEnabled(acceptsInput());
}

void Holiday::panelEmpty() {
    showPanel({}, {}, {}, 0);
}

void Holiday::cellClicked(int row) {
    if (!acceptsInput()) return;
    if (!panelOpen()) openPanel();
    // The current column is kept when the row changes; with no current cell it is -1, raised here
    // to 0 so that the index is valid.
    const QModelIndex at = grid->model()->index(row, std::max(0, grid->grid()->currentIndex().column()));
    if (at.isValid() && grid->grid()->currentIndex().row() != row) grid->grid()->setCurrentIndex(at);
    if (grid->model()->goRow(row)) loadRow();
}

void Holiday::loadRow() {
    db::Cursor& d = days();
    if (d.eof()) return;
    showPanel(d.date("holdate"), q(std::string(cp950::rtrim(d.str("holdnote")))),
              q(std::string(cp950::rtrim(d.str("holdrem")))), d.integer("pkno"));
}

// Text that does not parse opens the calendar with an empty date, and an empty date coming back
// blanks the field. datePicker, when set, takes the calendar's place.
void Holiday::dateClick() {
    if (!acceptsInput()) return;
    const Date was = core::globals().parseDate(panelDate->text().trimmed().toStdString()).value_or(Date());
    const Date d = datePicker ? datePicker(was) : ui::Calendar::pick(was, this, &session());
    panelDate->setText(q(d.isEmpty() ? std::string() : core::globals().showDate(d)));
    panelDate->setFocus();
}

// Writes the panel into the day cursor, as a new row or into the one whose key is panelKey_.
// Clearing the panel afterwards sets the key back to 0, so a second OK adds a row and does not
// overwrite the last one.
void Holiday::panelConfirm() {
    if (!acceptsInput()) return;
    grid->commitToData();
    const Date d = core::globals().parseDate(panelDate->text().trimmed().toStdString()).value_or(Date());
    const std::string note = panelNote->text().toStdString(), rem = panelRem->text().toStdString();
    db::Cursor& l = days();
    long long written = 0;
    keying_ = true;
    if (panelKey_ == 0) {
        // Taken before appendBlank, so that the key scan is over when the new row becomes the
        // current record. The same number also serves as the line number.
        const long long key = takeKey();
        l.appendBlank();
        l.replace("hmonth", db::Value(shownMonth()));
        l.replace("line_no", db::Value(Decimal(key)));
        l.replace("pkno", db::Value(static_cast<int64_t>(key)));
        l.replace("holdate", db::Value(d));
        l.replace("holdnote", db::Value(note));
        l.replace("holdrem", db::Value(rem));
        written = l.recno();
    } else if (l.locate([&](db::Cursor& c) { return c.integer("pkno") == panelKey_; })) {
        l.replace("holdate", db::Value(d));
        l.replace("holdnote", db::Value(note));
        l.replace("holdrem", db::Value(rem));
        written = l.recno();
    }
    keying_ = false;
    grid->model()->reload();
    if (written != 0 && l.goRecord(written))
        grid->grid()->followCursor();
    else
        syncCursor();
    panelEmpty();
    panelDate->setFocus();
}

// ---------------------------------------------------------------- row operations

void Holiday::goRow(int row) {
    grid->model()->goRow(row);
    grid->grid()->followCursor();
}

// Moves the data cursor to the row the list shows as current, since scans and goTop move the
// cursor on their own. Without a current row the cursor stays put.
void Holiday::syncCursor() {
    const int row = grid->grid()->currentIndex().row();
    if (row >= 0) grid->model()->goRow(row);
}

void Holiday::deleteRow() {
    if (!acceptsInput()) return;
    syncCursor();
    if (days().eof()) return;
    grid->deleteLine();
    // The panel may still hold the deleted row's key, which OK could no longer find; clearing it
    // makes the next OK an addition.
    panelEmpty();
}

void Holiday::copyRow() {
    if (!acceptsInput()) return;
    syncCursor();
    db::Cursor& l = days();
    if (l.eof()) return;
    keying_ = true;
    // The key is taken while the cursor stands on the source row; highestKey returns there, so
    // copyLine copies the right one.
    const long long key = takeKey();
    grid->copyLine();
    // The copy stands last and takes a key of its own.
    if (l.goBottom() && !l.eof()) l.replace("pkno", db::Value(static_cast<int64_t>(key)));
    keying_ = false;
    grid->model()->reload();
    grid->grid()->followCursor();
    loadRow();
}

void Holiday::insertRow() {
    if (!acceptsInput()) return;
    syncCursor();
    if (days().eof()) return;  // no current row: nothing to insert after
    grid->insertLine();
    // Does nothing if the row already got its key when it became current. The cursor is then set
    // on the list's row before the month is written.
    keyCurrentRow();
    syncCursor();
    if (!days().eof()) {
        days().replace("hmonth", db::Value(shownMonth()));
        loadRow();
    }
}

// ---------------------------------------------------------------- the weekend fill

void Holiday::weekendFill() {
    if (!acceptsInput()) return;
    grid->commitToData();
    const std::string m = shownMonth();
    if (cp950::trim(m).empty()) {
        core::msgbox("S請輸入月份");
        return;
    }
    db::Cursor& l = days();
    // Only the first row is looked at: if it has no date, the rows are replaced without a
    // question.
    if (l.goTop() && !l.eof() && !l.date("holdate").isEmpty() &&
        !core::askNoFirst("此單已有資料,是否刪除重新抓入"))
        return;
    // Worked out before anything is deleted, so a key that names no month leaves the existing rows
    // alone.
    const std::vector<HolidayDay> fill = weekendDays(m, taiwanYears());
    if (fill.empty()) {
        core::msgbox("S無資料");
        return;
    }
    keying_ = true;
    l.scan([](db::Cursor& r) {
        r.deleteRow();
        return true;
    });
    for (const HolidayDay& d : fill) {
        l.appendBlank();
        l.replace("hmonth", db::Value(m));
        l.replace("line_no", db::Value(Decimal(d.pkno)));
        l.replace("pkno", db::Value(static_cast<int64_t>(d.pkno)));
        l.replace("holdate", db::Value(d.holdate));
        l.replace("holdnote", db::Value(d.holdnote));
    }
    months().replace("imaxno", db::Value(counterText(static_cast<long long>(fill.size()))));
    keying_ = false;
    l.goTop();
    grid->model()->reload();
    grid->grid()->followCursor();
    refreshForm();
}

// ---------------------------------------------------------------- search, save

void Holiday::searchAction() {
    ui::CallerVar cHmonth{"cHmonth", QString()};
    if (searchDialog) searchDialog(cHmonth);
    session().select("holiday_v");
    const std::string answer = cHmonth.value.toString().toStdString();
    // "NOSHOW" keeps the current month and its days. For other answers the months are read anew;
    // an empty answer or a month not found lands on the first one.
    if (answer.substr(0, 6) != "NOSHOW") {
        db::Cursor& m = months();
        m.requery();
        const std::string key(cp950::rtrim(cp950::cut(answer, 6)));
        if (key.empty() || !m.locateEqual({{"hmonth", db::Value(key)}})) m.goTop();
        days().requery();
        days().goTop();
    }
    refreshForm();
}

// Brings the day rows into order before the save: empty rows go, the rest get the month record's
// key and a line key. It returns true in every case, so it never holds a save back.
bool Holiday::prepareSave() {
    grid->commitToData();
    const db::Value month = months().value("hmonth");
    db::Cursor& l = days();
    keying_ = true;
    l.scan([&](db::Cursor& r) {
        // A row with nothing in it is no day; the others belong to the month shown.
        if (r.date("holdate").isEmpty() && cp950::trim(r.str("holdnote")).empty() &&
            cp950::trim(r.str("holdrem")).empty()) {
            r.deleteRow();
            return true;
        }
        if (!(r.value("hmonth") == month)) r.replace("hmonth", month);
        return true;
    });
    // Rows without a key are only noted during the scan and numbered afterwards, because takeKey
    // scans the same cursor and would disturb a scan in progress.
    std::vector<long long> keyless;
    l.scan([&](db::Cursor& r) {
        if (r.integer("pkno") == 0) keyless.push_back(r.recno());
        return true;
    });
    for (long long rec : keyless) {
        const long long key = takeKey();
        if (l.goRecord(rec)) l.replace("pkno", db::Value(static_cast<int64_t>(key)));
    }
    keying_ = false;
    l.goTop();
    session().select("holiday_v");
    return true;
}

// ---------------------------------------------------------------- seekhold, holdfmt

QString seekhold(db::DataSession& callerSession, const QString& start, QWidget* parent,
                 ui::CallerVar* cHmonth) {
    ui::SeekPicker p("seekhold", callerSession, "HOLIDAY_SV",
                     {{"月    份", "hmonth", 160},
                      {.header = "最後序號",
                       .field = {},
                       .width = 140,
                       .expr = [](db::Cursor& c) { return QString::number(counterValue(c.str("imaxno"))); },
                       .align = Qt::AlignRight | Qt::AlignVCenter}},
                     parent);
    p.setWindowTitle("公休日期資料選擇視窗");
    p.setTouchLayout(true);
    p.quitAnswer = ui::PickerForm::QuitAnswer::Empty;
    p.resize(560, 560);
    const QString chosen = p.open(start).toString();
    // A blank month chosen must differ from an empty answer, which searchAction takes as a wish
    // for the first month; hence the word "NOSHOW".
    if (p.pshowmark && cHmonth) cHmonth->value = chosen.trimmed().isEmpty() ? QString("NOSHOW") : chosen;
    return chosen;
}

Holdfmt::Holdfmt(db::DataSession& callerSession, ui::CallerVar& cHmonth, QWidget* parent)
    : ui::SearchDialog("holdfmt", callerSession, cHmonth, parent) {
    setWindowTitle("公休日期設定查詢");
    ui::KeyLookupOptions o = monthKeyOptions();
    // The picker holds cHmonth by reference and writes to it directly, so the caller's variable
    // must outlive the dialog. searchAction keeps it on its stack while the dialog runs.
    o.picker = [this, &cHmonth](const ui::PickCall& c) {
        return seekhold(session(), c.value, this, &cHmonth);
    };
    month = useKeyField("日    期", o);
    // OK goes through only if the month field passes its own check.
    beforeOk = [this](ui::SearchDialog&) { return month->check(); };
}

}  // namespace hd::visits
