/*
 * Edits phrase titles and their lines through two buffered cursors, phmst_v for titles and
 * phrase_v for lines. Lines are changed in the grid or through the line panel, and a line with
 * pkno 0 counts as unnumbered until it takes a number from takePhraseNumber. The panel knows its
 * line by that number, with 0 standing for a new line. While a method moves rows and gives numbers
 * itself, numbering_ keeps numberCurrent out. Before a save, prepareSave drops blank lines and
 * ties the others to the title.
 */
#include "inventory/phrase.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/globals.h"
#include "core/msgbox.h"
#include "inventory/masters.h"
#include "inventory/search_dialogs.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/controls/small_classes.h"
#include "ui/dialogs/calendar.h"
#include "ui/grids/detail_bar.h"
#include "ui/grids/xbrowse.h"
#include "ui/style.h"

namespace hd::inventory {

namespace {

// The title is the record's own key over PHMST; a double click and F2 open nothing.
ui::KeyLookupOptions titleKey() {
    ui::KeyLookupOptions o;
    o.pshowselect = "phmst";
    o.pshowkey = "phmstno";
    o.pshoworder = "phmstn";
    o.picker = [](const ui::PickCall&) { return ui::kNoShow; };
    return o;
}

}  // namespace

Phrase::Phrase(QWidget* parent)
    : MasterWindow("phrase", "片語資料建立系統", "片語資料建立", "phmst_v", "phmstno", false, parent, false) {
    fun->manual = "片語資料建立系統";
    db::Cursor& t = session().use("PHMST_V", "phmst_v");
    // Titles are buffered by row but lines as a whole table, since many lines can change before
    // one save.
    t.setBuffering(db::Buffering::Row);
    t.goTop();
    session().use("PHRASE_V", "phrase_v").setBuffering(db::Buffering::Table);
    session().select("phmst_v");
    bar->potom = bar->pviewdbf = true;
    bar->pitemtables = {"phrase_v"};
    nav->potom = nav->pviewdbf = true;
    nav->pitemtables = {"phrase_v"};
    // No search, print or adjust in this window.
    fun->picture("adjbtn")->hide();
    fun->addPicture("linebtn", "明細", [this] { openPanel(); });

    QWidget* b = body();
    auto* lay = new QVBoxLayout(b);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(6);
    buildTitleRow(b, lay);
    buildPhraseGrid(b, lay);
    buildLinePanelAndBars(b, lay);
    bindBar();
}

void Phrase::buildTitleRow(QWidget* b, QVBoxLayout* lay) {
    auto* head = new QHBoxLayout;
    phmstno = keyField(b, "fgetkey1", "標題", "phmst_v.phmstno", titleKey(), true, 60);
    head->addWidget(phmstno, 3);
    datadate = field(b, "datadate", "建檔日期", "phmst_v.datadate");
    // Fills an empty date on focus, but only while the form accepts input, so stepping through a
    // record in view mode writes nothing. The cursor is written directly, hence the refresh of the
    // box before its text is selected.
    datadate->text1->onFocus = [this] {
        if (acceptsInput() && titles().date("datadate").isEmpty()) {
            titles().replace("datadate", db::Value(core::globals()._xtoday));
            datadate->text1->refreshFromData();
        }
        datadate->text1->selectAll();
    };
    datePic = sidePicture(b, "datepic", "曆", [this] { dateClick(); });
    head->addWidget(datadate, 2);
    head->addWidget(datePic);
    head->addWidget(captionLabel(b, "(共用片語)為保留字", "note"));
    lay->addLayout(head);
}

void Phrase::buildPhraseGrid(QWidget* b, QVBoxLayout* lay) {
    grid = new ui::XBrowse(b, "xbrowse1");
    grid->pbrowselect = "phrase_v";
    grid->pbrowmark = "10";
    grid->bind({{"片　語　內　容", "phrasename", 620}, {"序", "pkno", 80, {}, true}});
    lay->addWidget(grid, 1);
    track(grid->grid(), "片語內容");  // the keyboard edits the current line's text
    // The grid's own copy numbers the copy; its insert and delete keep the numbers.
    QObject::disconnect(grid->button(3), nullptr, grid, nullptr);
    // The grid's own handler is disconnected above, so a press copies the line once, through
    // copyLine.
    connect(grid->button(3), &QPushButton::clicked, this, [this] { copyLine(); });
    // Moving onto an unnumbered line gives it a number; numberCurrent itself checks the mode and
    // numbering_.
    connect(grid->grid()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now, const QModelIndex&) {
                if (now.isValid()) numberCurrent();
            });
    // Only a click on the phrase text, column 0, loads the panel; the number column does not.
    connect(grid->grid(), &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        if (i.isValid() && i.column() == 0 && panelOpen()) loadIntoPanel(i.row());
    });
}

void Phrase::buildLinePanelAndBars(QWidget* b, QVBoxLayout* lay) {
    panel = new QFrame(b);
    panel->setObjectName("linepanel");
    auto* pl = new QHBoxLayout(panel);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(captionLabel(panel, "片語內容"));
    panelText = new ui::STextBox(panel, "paneltext");
    panelText->setMaxLength(60);
    panelText->when = [this] { return acceptsInput(); };
    track(panelText, "片語內容");
    pl->addWidget(panelText, 1);
    pl->addWidget(captionLabel(panel, "序"));
    panelNo = new QLabel("0", panel);
    panelNo->setObjectName("panelno");
    panelNo->setMinimumWidth(60);
    panelNo->setStyleSheet(ui::fieldStyle(17));
    pl->addWidget(panelNo);
    panelOk = ui::touchButton(panel, "panelok", "確定", 90, 48);
    panelCancel = ui::touchButton(panel, "panelcancel", "取消", 90, 48);
    pl->addWidget(panelOk);
    pl->addWidget(panelCancel);
    connect(panelOk, &QPushButton::clicked, this, [this] { panelConfirm(); });
    connect(panelCancel, &QPushButton::clicked, this, [this] { panelClear(); });
    lay->addWidget(panel);
    panel->hide();

    // The bar calls this window's methods rather than the grid's, so the line numbers and the
    // panel stay in step with each action.
    detailBar = new ui::DetailBar(Form1(), grid,
                                  {[this] { deleteLine(); }, [this] { copyLine(); }, [this] { insertLine(); },
                                   [this] { closePanel(); }});
    static_cast<QVBoxLayout*>(Form1()->layout())->insertWidget(2, detailBar);
    detailBar->hide();
    auto* help = new ui::FHelp(Form1());
    // Index 4 counts the detail bar put in at 2, hidden or not, so the two inserts must keep this
    // order.
    static_cast<QVBoxLayout*>(Form1()->layout())->insertWidget(4, help);
}

void Phrase::bindBar() {
    bar->afterNew = [this] {
        titles().replace("datadate", db::Value(core::globals()._xtoday));
        refreshForm();
        phmstno->text1->setFocus();
    };
    bar->afterEdit = [this] { datadate->text1->setFocus(); };
    bar->beforeSave = [this] { return prepareSave(); };
    bar->afterSave = [this](bool ok) {
        if (!ok) return;
        lines().goTop();
        refreshForm();
    };
    // Closing the panel also brings the toolbar back in place of the detail bar.
    connect(this, &StdForms::modeChanged, this, [this](int m) {
        if (m == 2 && panelOpen()) closePanel();
    });
}

db::Cursor& Phrase::titles() {
    return session().at("phmst_v");
}
db::Cursor& Phrase::lines() {
    return session().at("phrase_v");
}

// Asks whether the panel itself was hidden, so the answer holds even while the whole window is not
// on screen; isVisible would be false then.
bool Phrase::panelOpen() const {
    return !panel->isHidden();
}

// Moves the line cursor to the grid's current row and numbers that line only when its pkno is 0,
// so walking over numbered lines uses up no numbers. numbering_ is set around the write and the
// row reload so that a row change raised meanwhile cannot come back in here.
void Phrase::numberCurrent() {
    if (numbering_ || !acceptsInput()) return;
    const int row = grid->grid()->currentIndex().row();
    if (row < 0 || !grid->model()->goRow(row) || lines().eof()) return;
    if (lines().integer("pkno") != 0) return;
    numbering_ = true;
    lines().replace("pkno", db::Value(takePhraseNumber(titles())));
    grid->model()->reloadRow(row);
    numbering_ = false;
}

// Goes through the whole line cursor, so a caller must not count on its position afterwards;
// panelConfirm returns to its line by record number.
void Phrase::numberUnnumbered() {
    db::Cursor& l = lines();
    l.scan([&](db::Cursor& r) {
        if (r.integer("pkno") == 0) r.replace("pkno", db::Value(takePhraseNumber(titles())));
        return true;
    });
}

// Sets the label and panelNo_ together, so the number shown is the one panelConfirm looks for.
void Phrase::showPanelLine(const QString& text, int64_t no) {
    panelText->setText(text);
    panelText->setModified(false);
    panelNo_ = no;
    panelNo->setText(QString::number(no));
}

void Phrase::openPanel() {
    if (!acceptsInput()) {
        core::msgbox("W本功能須於修改功能下才能執行!");
        return;
    }
    // Number 0 makes the first 確定 add a line instead of changing one.
    showPanelLine({}, 0);
    panel->show();
    detailBar->show();
    pics->hide();  // the detail bar stands in place of the toolbar, save and undo with it
    panelText->setFocus();
}

void Phrase::closePanel() {
    showPanelLine({}, 0);
    panel->hide();
    detailBar->hide();
    pics->show();
}

// Leaves the panel open but lets go of the loaded line, which keeps its stored text; the next 確定
// adds a new one.
void Phrase::panelClear() {
    showPanelLine({}, 0);
}

void Phrase::loadIntoPanel(int row) {
    if (!grid->model()->goRow(row) || lines().eof()) return;
    showPanelLine(QString::fromStdString(std::string(cp950::rtrim(lines().str("phrasename")))),
                  lines().integer("pkno"));
}

void Phrase::panelConfirm() {
    if (!acceptsInput()) return;
    const std::string text = panelText->text().toStdString();
    if (cp950::trim(text).empty()) {
        core::msgbox("S 片語內容不可為空白");
        return;
    }
    // Text still in the grid's editor must reach the cursor before the reload below redraws the
    // grid from it.
    grid->commitToData();
    db::Cursor& l = lines();
    numbering_ = true;
    long long written = 0;
    // With panelNo_ 0 a line is added under the current title and takes a fresh number. With 3,
    // the line whose pkno is 3 gets the new text and keeps its number. When no line has that
    // number, written stays 0 and the cursor goes back to the grid's row.
    if (panelNo_ == 0) {
        l.appendBlank();
        l.replace("phmstno", titles().value("phmstno"));
        l.replace("phrasename", db::Value(text));
        l.replace("pkno", db::Value(takePhraseNumber(titles())));
        written = l.recno();
    } else if (l.locate([&](db::Cursor& c) { return c.integer("pkno") == panelNo_; })) {
        l.replace("phrasename", db::Value(text));
        written = l.recno();
    }
    numberUnnumbered();
    numbering_ = false;
    grid->model()->reload();
    if (written != 0 && l.goRecord(written))
        grid->grid()->followCursor();
    else
        syncCursor();
    showPanelLine({}, 0);
    panelText->setFocus();
}

// Scans and locates move the cursor without moving the grid, so the line actions call this first
// to work on the line shown as current. Without a current row the cursor stays where it is.
void Phrase::syncCursor() {
    const int row = grid->grid()->currentIndex().row();
    if (row >= 0) grid->model()->goRow(row);
}

void Phrase::deleteLine() {
    if (!acceptsInput()) return;
    syncCursor();
    grid->deleteLine();
    // The panel may hold the line just deleted, so its number is dropped along with the text.
    showPanelLine({}, 0);
}

void Phrase::copyLine() {
    if (!acceptsInput()) return;
    db::Cursor& l = lines();
    syncCursor();
    // The copy starts with the number of its source, and two lines with one pkno would make the
    // panel's locate stop at the first. numbering_ holds until the copy has its own.
    numbering_ = true;
    grid->copyLine();
    // The copy stands last; it takes a number of its own.
    if (l.goBottom() && !l.eof()) l.replace("pkno", db::Value(takePhraseNumber(titles())));
    numbering_ = false;
    grid->model()->reload();
    grid->grid()->followCursor();
    if (panelOpen() && !l.eof())
        showPanelLine(QString::fromStdString(std::string(cp950::rtrim(l.str("phrasename")))),
                      l.integer("pkno"));
}

void Phrase::insertLine() {
    if (!acceptsInput()) return;
    if (lines().recCount() == 0) return;  // nothing to insert after
    syncCursor();
    grid->insertLine();
    // Does nothing when the row change has already numbered the new line, since pkno is then no
    // longer 0.
    numberCurrent();
    db::Cursor& l = lines();
    // The panel takes the new line's number with empty text, so 確定 fills this line instead of
    // adding another.
    if (!l.eof()) showPanelLine({}, l.integer("pkno"));
}

bool Phrase::prepareSave() {
    grid->commitToData();
    db::Cursor& t = titles();
    const db::Value title = t.value("phmstno");
    db::Cursor& l = lines();
    l.scan([&](db::Cursor& r) {
        // A line of blanks only, such as an inserted one left unfilled, is deleted. The others
        // take the title's key where theirs differs, which carries them along when the title was
        // changed and leaves matching rows unwritten.
        if (cp950::trim(r.str("phrasename")).empty())
            r.deleteRow();
        else if (!(r.value("phmstno") == title))
            r.replace("phmstno", title);
        return true;
    });
    l.goTop();
    session().select("phmst_v");
    return true;
}

}  // namespace hd::inventory
