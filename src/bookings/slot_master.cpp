/*
 * Shows the slot list of one family for editing as a grid with an entry panel, and answers the two
 * slot pickers. The constructor opens the list under `alias_` with table buffering; the grid, the
 * panel and the row commands change that one cursor until saveClick or undoClick passes the
 * outcome to `bar`. The grid's current row and the cursor's record are two positions: syncCursor
 * and followCursor bring one to the other. New rows take their `pkno` from `pimaxno`, and
 * `numbering_` keeps numberCurrent out while another command is still changing rows.
 */
#include "bookings/slot_master.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "bookings/window_kit.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/cmdmenu2.h"
#include "ui/forms/function_bar.h"
#include "ui/forms/keyboard_button.h"
#include "ui/grids/xbrowse.h"
#include "ui/style.h"

namespace hd::bookings {

namespace {

using Modes = ui::FunctionBar::Modes;
const Modes kEditing = &ui::FunctionBar::editing;
const Modes kBrowsing = &ui::FunctionBar::browsing;

// Cuts trailing blanks only, so a leading blank in a stored text still shows in the panel.
QString shown(db::Cursor& c, const char* field) {
    return QString::fromStdString(std::string(cp950::rtrim(c.str(field))));
}

}  // namespace

// The cursor and `pimaxno` come before the builders, since the grid and the command bar take
// `alias_` and numbering starts as soon as a row is added. The order of the build calls is also
// the order on screen, from top to bottom.
SlotMaster::SlotMaster(Family f, QWidget* parent) : StdForms("hktime", parent), family_(f) {
    // Both masters carry the venue master's form-set name: one site script serves both.
    setWindowTitle("時段建立系統");
    pxytype = 5;
    pgetkey = "Form1.xbrowse1.Grid1";
    const bool venue = f == Family::Venue;
    alias_ = venue ? "hktime_v" : "hktime1_v";
    // Held whole until Save, so Undo gives back the list as it was at Edit.
    db::Cursor& c = session().use(venue ? "HKTIME_V" : "HKTIME1_V", alias_);
    c.setBuffering(db::Buffering::Table);
    c.goTop();
    // Over an empty table MAX gives null, which becomes 0, so the first new row takes 1; with 12
    // as the highest number the next row takes 13. Rows marked `_del` do not count.
    session().db().query(db::Sql(R"(SELECT MAX("pkno") FROM )") +
                             db::Sql::tableName(session().db().catalogue(), familyDef(f).slotTable) +
                             R"( WHERE "_del" = 0)",
                         {}, [&](const db::RowReader& r) {
                             pimaxno = r.isNull(0) ? 0 : r.int64(0);
                             return false;
                         });

    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(10, 6, 10, 6);
    lay->setSpacing(6);
    buildPictureBars(lay, venue);
    buildSlotGrid(lay);
    buildEntryPanel(lay, venue);
    buildCommandBar(lay);
    resize(1000, 720);
}

void SlotMaster::buildPictureBars(QVBoxLayout* lay, bool venue) {
    fun = new ui::FunctionBar(*this, "hktime", "時段建立", Form1());
    fun->manual = "時段建立系統";
    fun->picture("adjbtn")->hide();
    if (!venue) {
        fun->picture("teachbtn")->hide();
        fun->picture("helpbtn")->hide();
    }
    // `bar` is still null here, as buildCommandBar runs last; the lambda reads it only when the
    // picture is pressed.
    fun->addPicture(
        "closebtn", ui::tr2("離開", "Quit"), [this] { bar->closeClick(); }, kBrowsing);
    lay->addWidget(fun);

    pics = pictureRow(*this, Form1(), "funbar2");
    pics->addPicture("topbtn", "首筆", [this] { goRow(0); });
    pics->addPicture(
        "editbtn", "修改", [this] { editClick(); }, kBrowsing);
    pics->addPicture(
        "savebtn", "存檔", [this] { saveClick(); }, kEditing);
    pics->addPicture(
        "abortbtn", "還原", [this] { undoClick(); }, kEditing);
    pics->addPicture("detailbtn", "明細", [this] { openPanel(); });
    lay->addWidget(pics);

    // Takes the place of `pics` while the entry panel is open; openPanel and closePanel swap the
    // two.
    detail = pictureRow(*this, Form1(), "funbar3");
    // Four-character captions need a wider picture than the bar's own.
    const std::pair<const char*, const char*> lineCommands[] = {{"dellinebtn", "刪除一行"},
                                                                {"closepanelbtn", "關閉明細"},
                                                                {"copylinebtn", "複製一行"},
                                                                {"insertlinebtn", "插入一行"}};
    // Paired with `lineCommands` by position: index 2 joins `copylinebtn` to copyRow. A caption
    // moved in one list must move in the other.
    const std::function<void()> lineActs[] = {[this] { deleteRow(); }, [this] { closePanel(); },
                                              [this] { copyRow(); }, [this] { insertRow(); }};
    for (size_t i = 0; i < 4; ++i)
        detail->addPicture(lineCommands[i].first, lineCommands[i].second, lineActs[i], kEditing)
            ->setFixedWidth(104);
    lay->addWidget(detail);
    detail->hide();
    // Moving in the list: the paging pictures of both bars (the main bar has its first row at its head).
    auto paging = [this](ui::FunctionBar* b, const QString& suffix, bool withFirst) {
        if (withFirst) b->addPicture("first" + suffix, "首筆", [this] { goRow(0); });
        // Paging goes to the grid as a key press, so a picture and the keyboard's page keys take
        // the same path.
        b->addPicture("pgup" + suffix, "上頁", [this] {
            QKeyEvent e(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
            QApplication::sendEvent(grid->grid(), &e);
        });
        b->addPicture("pgdn" + suffix, "下頁", [this] {
            QKeyEvent e(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
            QApplication::sendEvent(grid->grid(), &e);
        });
        // An empty list gives -1 here, which goRow never uses because it returns first when there
        // are no rows.
        b->addPicture("end" + suffix, "末筆", [this] { goRow(grid->model()->listRows() - 1); });
    };
    // The suffix keeps the names of the two bars apart, `pgupbtn` here and `pguplinebtn` in the
    // panel's bar, so touch can tell which one is meant.
    paging(pics, "btn", false);
    paging(detail, "linebtn", true);
}

void SlotMaster::buildSlotGrid(QVBoxLayout* lay) {
    grid = new ui::XBrowse(Form1(), "xbrowse1");
    grid->pbrowselect = QString::fromStdString(alias_);
    grid->pbrowmark = "11110";
    grid->bind({{"時段代號", "rtno", 150},
                {"時間(起)", "rbtime", 110},
                {"時間(迄)", "retime", 110},
                {"說明", "rem", 470},
                {"序", "pkno", 60, {}, true}});
    // Column 4, counted from zero, is `pkno`: bound like the others but kept from view, since the
    // user does not edit it.
    grid->grid()->setColumnHidden(4, true);
    lay->addWidget(grid, 1);
    ui::trackKeyboardInput(*this, grid->grid(), "時段代號");
    // The grid's own insert and copy number their rows; its delete keeps the numbers.
    QObject::disconnect(grid->button(1), nullptr, grid, nullptr);
    // With no signal and no slot named, each disconnect drops every connection from that button to
    // the grid. Otherwise one tap would run the grid's own handler as well as the one connected
    // below.
    QObject::disconnect(grid->button(3), nullptr, grid, nullptr);
    // The insert may already have made the new row current and so numbered it through
    // currentChanged. The numberCurrent call at the end then finds a `pkno` other than 0 and
    // changes nothing, so no number is spent twice.
    connect(grid->button(1), &QPushButton::clicked, this, [this] {
        if (!acceptsInput()) return;
        syncCursor();
        grid->insertLine();
        numberCurrent();
    });
    connect(grid->button(3), &QPushButton::clicked, this, [this] { copyRow(); });
    // Catches rows that reach the list without passing through these commands: a row with `pkno` 0
    // gets its number once it becomes current in edit mode.
    connect(grid->grid()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now, const QModelIndex&) {
                if (now.isValid()) numberCurrent();
            });
    // Only a tap on the code column loads the panel, and it replaces whatever was typed there.
    connect(grid->grid(), &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        if (i.isValid() && i.column() == 0 && panelOpen() && acceptsInput()) loadIntoPanel(i.row());
    });
}

void SlotMaster::buildEntryPanel(QVBoxLayout* lay, bool venue) {
    panel = new QFrame(Form1());
    panel->setObjectName("entrypanel");
    auto* pl = new QGridLayout(panel);
    pl->setContentsMargins(0, 0, 0, 0);
    // Puts the caption in `col` and the box in the column after it, so each call takes two
    // columns. The `when` test ties input to edit mode.
    auto box = [&](const char* name, const char* caption, int width, int row, int col) {
        auto* l = new QLabel(caption, panel);
        ui::setPixelFont(l, 17);
        pl->addWidget(l, row, col);
        auto* b = new ui::STextBox(panel, name);
        b->setMaxLength(width);
        b->when = [this] { return acceptsInput(); };
        ui::setPixelFont(b, 17);
        ui::trackKeyboardInput(*this, b, caption);
        pl->addWidget(b, row, col + 1);
        return b;
    };
    code = box("rtnobox", "時段代號", 10, 0, 0);
    auto* nl = new QLabel("序", panel);
    ui::setPixelFont(nl, 17);
    pl->addWidget(nl, 0, 2);
    number = new QLabel("0", panel);
    number->setObjectName("pknobox");
    number->setMinimumWidth(60);
    number->setStyleSheet(ui::fieldStyle(17));
    pl->addWidget(number, 0, 3);
    start = box("rbtimebox", "時間(起)", 5, 0, 4);
    end = box("retimebox", "時間(迄)", 5, 0, 6);
    rem = box("rembox", venue ? "說明" : "說    明", 100, 1, 0);
    // `box` has already put this field in a single cell; adding it again moves it to a place five
    // columns wide, columns 1 to 5, which leaves 6 and 7 for the buttons.
    pl->addWidget(rem, 1, 1, 1, 5);
    QPushButton* ok = ui::touchButton(panel, "panelok", "確定", 90, 48);
    QPushButton* clear = ui::touchButton(panel, "panelcancel", "取消", 90, 48);
    pl->addWidget(ok, 1, 6);
    pl->addWidget(clear, 1, 7);
    connect(ok, &QPushButton::clicked, this, [this] { panelConfirm(); });
    connect(clear, &QPushButton::clicked, this, [this] { panelClear(); });
    lay->addWidget(panel);
    panel->hide();
}

// The bar is never shown: it serves as the engine behind the pictures, which call its edit, save,
// abort and close clicks.
void SlotMaster::buildCommandBar(QVBoxLayout* lay) {
    bar = new ui::CmdMenu2(Form1());
    bar->ptablename = QString::fromStdString(alias_);
    bar->pdelkey = "rtno=space(10)";
    bar->hide();
    lay->addWidget(bar);
    // Leaving edit mode closes the panel whichever way it happens, so no half-typed entry stays on
    // screen in mode 2, the mode from which editing starts.
    connect(this, &StdForms::modeChanged, this, [this](int m) {
        if (m == 2 && panelOpen()) closePanel();
    });
}

void SlotMaster::initFormSet() {
    puserright = "1111111111";
    fun->sync();
    pics->sync();
}

db::Cursor& SlotMaster::list() {
    return session().at(alias_);
}

// Asks whether the panel itself was hidden, not whether it can be seen, so the answer also holds
// while the whole window is off screen.
bool SlotMaster::panelOpen() const {
    return !panel->isHidden();
}

// The first bar that has the picture and is not hidden within the window takes the press. While
// the panel is open `pics` is hidden, so a press on `editbtn` does nothing.
void SlotMaster::touch(const QString& picture) {
    for (ui::FunctionBar* b : {fun, pics, detail})
        if (b->picture(picture) && b->isVisibleTo(this)) return b->touch(picture);
}

// Moves the cursor first and lets the grid follow. Rows out of range are pulled to the nearest
// end: in a list of 10, row 99 becomes 9 and row -1 becomes 0.
void SlotMaster::goRow(int row) {
    const int rows = grid->model()->listRows();
    if (rows == 0) return;
    grid->model()->goListRow(std::clamp(row, 0, rows - 1));
    grid->grid()->followCursor();
}

// The opposite way to goRow: the cursor goes to the grid's current row. With no current row it
// stays where it is.
void SlotMaster::syncCursor() {
    const int row = grid->grid()->currentIndex().row();
    if (row >= 0) grid->model()->goRow(row);
}

// Gives the current row the next number if its `pkno` is still 0, and leaves a numbered row alone,
// so it may be called any number of times. Outside edit mode it does nothing, so browsing never
// changes the list.
void SlotMaster::numberCurrent() {
    if (numbering_ || !acceptsInput()) return;
    const int row = grid->grid()->currentIndex().row();
    db::Cursor& c = list();
    if (row < 0 || !grid->model()->goRow(row) || c.eof() || c.integer("pkno") != 0) return;
    // Writing and reloading the row can raise currentChanged, which would call this method again;
    // the flag stops that.
    numbering_ = true;
    c.replace("pkno", db::Value(static_cast<int64_t>(++pimaxno)));
    grid->model()->reloadRow(row);
    numbering_ = false;
}

void SlotMaster::editClick() {
    if (pcondflag != 2) return;
    bar->editClick();
    grid->enterGrid();  // an empty list gets its first row
    goRow(0);
    grid->focusColumn(1);
    // Called outright because currentChanged is silent when the first row was already the current
    // one.
    numberCurrent();
}

void SlotMaster::toBrowse() {
    fun->sync();
    pics->sync();
    Form1()->setFocus(Qt::OtherFocusReason);
}

// Text still open in a cell is committed first, or the save would miss it. If the save fails,
// toBrowse is not called and the pictures stay as they are for editing.
void SlotMaster::saveClick() {
    if (!acceptsInput()) return;
    grid->commitToData();
    list().goTop();
    if (bar->saveClick()) toBrowse();
}

void SlotMaster::undoClick() {
    if (!acceptsInput()) return;
    // The open cell editor is dropped before the abort, so that its text cannot be written into
    // the restored list afterwards.
    grid->grid()->discardOpenEditor();
    bar->abortClick();
    toBrowse();
}

void SlotMaster::showPanelRow(const QString& c, long long no, const QString& b, const QString& e,
                              const QString& r) {
    code->setText(c);
    start->setText(b);
    end->setText(e);
    rem->setText(r);
    for (ui::STextBox* x : {code, start, end, rem}) x->setModified(false);
    // Remembers which row the panel stands for: 0 means a row not yet in the list, any other value
    // the `pkno` of the row that panelConfirm will overwrite.
    panelNo_ = no;
    number->setText(QString::number(no));
}

void SlotMaster::panelClear() {
    showPanelRow({}, 0, {}, {}, {});
}

void SlotMaster::loadCurrent() {
    db::Cursor& c = list();
    if (c.eof()) return panelClear();
    showPanelRow(shown(c, "rtno"), c.integer("pkno"), shown(c, "rbtime"), shown(c, "retime"),
                 shown(c, "rem"));
}

void SlotMaster::loadIntoPanel(int row) {
    if (!grid->model()->goRow(row)) return;
    loadCurrent();
    code->setFocus();
}

// Opens empty with number 0, so the first confirm adds a row unless a code is tapped before.
void SlotMaster::openPanel() {
    if (!acceptsInput()) {
        core::msgbox("W本功能須於修改功能下才能執行!");
        return;
    }
    panelClear();
    panel->show();
    detail->show();
    pics->hide();
    // The other bars are synced on each change of mode, this one only here, when it comes into
    // view.
    detail->sync();
    code->setFocus();
}

void SlotMaster::closePanel() {
    panelClear();
    panel->hide();
    detail->hide();
    pics->show();
    // When the panel closes because edit mode ended, the grid does not take the focus; toBrowse
    // gives it to the form.
    if (acceptsInput()) grid->focusColumn(1);
}

// Adds or overwrites one row from the panel. With `panelNo_` 0 and `pimaxno` 12 a new row is
// appended and numbered 13; with `panelNo_` 7 the row whose `pkno` is 7 gets the four texts and
// keeps its number. A blank code is refused and the typed texts stay.
void SlotMaster::panelConfirm() {
    if (!acceptsInput()) return;
    if (cp950::trim(code->text().toStdString()).empty()) {
        core::msgbox("S時段代號不可為空白");
        return;
    }
    // A cell still open in the grid belongs to another row perhaps, so it is committed before the
    // cursor moves.
    grid->commitToData();
    db::Cursor& c = list();
    numbering_ = true;
    // Stays 0 when no row carries `panelNo_`; nothing is written then and the cursor is not
    // repositioned.
    long long stored = 0;
    auto write = [&] {
        c.replace("rtno", db::Value(code->text().toStdString()));
        c.replace("rbtime", db::Value(start->text().toStdString()));
        c.replace("retime", db::Value(end->text().toStdString()));
        c.replace("rem", db::Value(rem->text().toStdString()));
        stored = c.recno();
    };
    if (panelNo_ == 0) {
        c.appendBlank();
        write();
        c.replace("pkno", db::Value(static_cast<int64_t>(++pimaxno)));
    } else if (c.locate([&](db::Cursor& r) { return r.integer("pkno") == panelNo_; })) {
        write();
    }
    numbering_ = false;
    // The record number is what survives the reload, so the cursor returns to the stored row by it
    // and the grid follows.
    grid->model()->reload();
    if (stored != 0 && c.goRecord(stored)) grid->grid()->followCursor();
    panelClear();
    // The panel is now empty and back at number 0, ready for the next code, so several slots can
    // be entered in a row.
    code->setFocus();
}

void SlotMaster::deleteRow() {
    if (!acceptsInput()) return;
    syncCursor();
    // Deleting makes another row current; the flag keeps that change from numbering a row in the
    // middle of the delete. `pimaxno` is not lowered, so the number is not given out again in this
    // window.
    numbering_ = true;
    grid->deleteLine();
    numbering_ = false;
    panelClear();
}

// Copies the four texts but not `pkno`: a copy of row 7 with `pimaxno` 12 becomes row 13, so the
// two can still be told apart.
void SlotMaster::copyRow() {
    if (!acceptsInput()) return;
    syncCursor();
    db::Cursor& c = list();
    if (c.eof()) return;
    std::vector<db::Value> v;
    // Read before appendBlank, which moves the cursor to the new row. The loop below writes by
    // position, so both field lists must keep the same order.
    for (const char* f : {"rtno", "rbtime", "retime", "rem"}) v.push_back(c.value(f));
    numbering_ = true;
    c.appendBlank();
    int i = 0;
    for (const char* f : {"rtno", "rbtime", "retime", "rem"}) c.replace(f, v[static_cast<size_t>(i++)]);
    c.replace("pkno", db::Value(static_cast<int64_t>(++pimaxno)));
    const long long copy = c.recno();
    grid->model()->reload();
    c.goRecord(copy);
    grid->grid()->followCursor();
    numbering_ = false;
    // The panel now stands for the copy, so a confirm changes the copy and not the row it came
    // from.
    if (panelOpen()) loadCurrent();
}

void SlotMaster::insertRow() {
    if (!acceptsInput() || list().recCount() == 0) return;  // nothing to insert after
    syncCursor();
    // Numbering waits until the insert is complete, then runs once. The panel is loaded last so
    // that it holds the new number; a confirm then fills the inserted row instead of appending
    // another.
    numbering_ = true;
    grid->insertLine();
    numbering_ = false;
    numberCurrent();
    syncCursor();
    loadCurrent();
}

// ---------------------------------------------------------------- pickers

QString lookhktime(db::DataSession& callerSession, QWidget* parent) {
    ui::LookPicker p("lookhktime", callerSession,
                     {{"時段代號", "rtno", 150},
                      {"時間(起)", "rbtime", 110},
                      {"時間(迄)", "retime", 110},
                      {"說明", "rem", 360}},
                     nullptr, parent);
    p.setWindowTitle("時段選擇視窗");
    p.bothButtonSets();
    p.quitAnswer = ui::PickerForm::QuitAnswer::Empty;  // the cancel picture
    ui::ShowGrid* g = p.showGrid();
    g->command2Click = [&p] {  // the grid's own quit: twenty blanks
        p.pkeyvalue = QString(20, ' ');
        p.showGrid()->release(QDialog::Rejected);
    };
    g->column2DblClick = [] {};  // only the code picks
    // The tapped row is made current before choose, which answers from the current row.
    QObject::connect(g->grid(), &QAbstractItemView::clicked, &p, [&p](const QModelIndex& i) {
        if (!i.isValid() || i.column() != 0) return;
        p.showGrid()->setCurrentRow(i.row());
        p.choose();
    });
    p.resize(900, 600);
    return p.open().toString();
}

QString seekhktime1(db::DataSession& callerSession, const QString& start, QWidget* parent) {
    ui::SeekPicker p("seekhktime1", callerSession, "HKTIME1_SV",
                     {{"時段代號", "rtno", 160}, {"時段(起)", "rbtime", 120}, {"時段(迄)", "retime", 120}},
                     parent);
    p.setWindowTitle("時段選擇視窗");
    p.bothButtonSets();
    p.quitAnswer = ui::PickerForm::QuitAnswer::Empty;
    p.showGrid()->command2Click = [&p] { p.cancel(); };
    QObject::connect(p.showGrid()->grid(), &QAbstractItemView::clicked, &p, [&p](const QModelIndex& i) {
        // Columns 0 and 1, code and start time, pick the row; a tap on the end time in column 2
        // does not.
        if (!i.isValid() || i.column() > 1) return;
        p.showGrid()->setCurrentRow(i.row());
        p.choose();
    });
    p.resize(760, 600);
    return p.open(start).toString();
}

}  // namespace hd::bookings
