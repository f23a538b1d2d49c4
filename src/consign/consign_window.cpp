/*
 * Builds and runs a window for one kind of goods document, its header fields above a grid of
 * lines, with captions, views and pickers taken from a DocKind. Input goes into two buffered
 * cursors, header and lines, and reaches the files through saveDocument; deleteDocument removes a
 * stored document. Lines are typed in the grid or in an entry panel, and both meet in the line's
 * pkno, a key drawn from a counter in the header. The panel remembers the pkno it is editing, with
 * 0 for a line not yet added. Grid events can fire while lines are being rewritten, so a flag
 * holds back automatic numbering meanwhile. Changes to header or lines are made only while
 * acceptsInput() holds.
 */
#include "consign/consign_window.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "consign/consign_print.h"
#include "consign/consign_search.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "inventory/purchase.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/grids/detail_bar.h"
#include "ui/grids/xbrowse.h"

namespace hd::consign {

using inventory::blank;
using inventory::captionLabel;
using inventory::HookedBox;
using inventory::HookedKey;
using inventory::ShownText;

namespace {

core::Globals& G() {
    return core::globals();
}

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

std::string bare(const std::string& s) {
    return std::string(cp950::rtrim(s));
}
std::string bare(const QString& s) {
    return inventory::bare(s);
}

// A field of a row of `table` found by its key; "" when there is none.
std::string fieldOf(db::Database& db, const char* table, const char* key, const char* field,
                    const std::string& value) {
    // A blank key returns "" without a query. Only trailing blanks are cut from the value that is
    // looked up, so leading ones count in the match.
    std::string out;
    if (cp950::trim(value).empty()) return out;
    const db::TableDef& t = *db.tableDef(table);
    // Names go into the text through the Sql helpers, while the value is bound to the question
    // mark. Rows marked deleted are passed over, and among duplicates the lowest record number
    // wins.
    db.query(db::Sql("SELECT ") + db::Sql::fieldName(t, field) + " FROM " +
                 db::Sql::tableName(db.catalogue(), table) + " WHERE \"_del\" = 0 AND " +
                 db::Sql::fieldName(t, key) + " = ? ORDER BY \"_recno\" LIMIT 1",
             {std::string(cp950::rtrim(value))}, [&](const db::RowReader& r) {
                 out = r.text(0);
                 return false;
             });
    return out;
}

// Text that does not parse gives a default Decimal instead of an error. The panel's validator lets
// a lone "-" or "." through, so such text can arrive here.
Decimal typedNumber(const QLineEdit* box) {
    return Decimal::parse(std::string(cp950::trim(box->text().toStdString()))).value_or(Decimal());
}

// The order must match the columns given to grid->bind, because the grid handlers compare model
// column numbers with these: kGoods is 1, kQty 3 and kRem 5.
enum Column { kLineNo, kGoods, kName, kQty, kUnit, kRem };

}  // namespace

// The kind is kept by reference, so the DocKind passed in must outlive the window.
DocWindow::DocWindow(const DocKind& k, QWidget* parent)
    : MasterWindow(k.formSet, k.caption, k.title, k.headerAlias, "tradeno", true, parent), kind_(k) {
    // The header is buffered by row and the lines by table, since a document has one header but
    // several lines that can change before a save.
    db::DataSession& s = session();
    db::Cursor& h = s.use(k.headerView, k.headerAlias);
    h.setBuffering(db::Buffering::Row);
    s.use(k.lineView, k.lineAlias).setBuffering(db::Buffering::Table);
    s.use("GOODS", "goods").setOrder("goodn");
    s.use("CTM", "ctm").setOrder("ctmn");
    s.use("CGOODS", "cgoods").setOrder("cgoodcn");
    // The header stays the selected alias. Methods that open a picker or another window select it
    // again afterwards.
    s.select(k.headerAlias);
    bar->potom = bar->pviewdbf = true;
    bar->pitemtables = {k.lineAlias};
    nav->potom = nav->pviewdbf = true;
    nav->pitemtables = {k.lineAlias};
    // Save and delete move the stored goods: they replace the bar's own.
    auto replaceButton = [this](const char* name, void (DocWindow::*act)()) {
        // Drops the bar's own handler, otherwise one click would run both actions. The pending
        // input is committed first, so that the action sees the text of a box that still has the
        // focus.
        bar->button(name)->disconnect(bar);
        connect(bar->button(name), &QPushButton::clicked, this, [this, act] {
            commitPendingInput();
            (this->*act)();
        });
    };
    replaceButton("savebtn", &DocWindow::saveAction);
    replaceButton("delbtn", &DocWindow::deleteAction);
    replaceButton("editbtn", &DocWindow::editAction);
    fun->addPicture("linebtn", "明細", [this] { openPanel(); });

    QWidget* b = body();
    auto* lay = new QVBoxLayout(b);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(4);
    auto* head = new QGridLayout;
    head->setHorizontalSpacing(8);
    head->setVerticalSpacing(2);
    lay->addLayout(head);
    const QString a = k.headerAlias;
    auto labelled = [this, b](const QString& caption, QWidget* box) {
        auto* row = new QHBoxLayout;
        row->setSpacing(4);
        QLabel* l = captionLabel(b, caption);
        l->setFixedWidth(80);
        row->addWidget(l);
        row->addWidget(box, 1);
        track(box, caption);
        return row;
    };

    tradeno = keyField(b, "fgetkey1", k.numberCaption, a + ".tradeno",
                       ui::keyLookup(k.pickerName, QString(k.header).toLower(), "tradeno", k.tag), true, 80);
    tradeno->text1->setMaxLength(10);
    // The number can be typed only for a new document, mode 1, and only when its numbering is not
    // automatic.
    tradeno->text1->when = [this] { return pcondflag == 1 && !Numbering::inForce(kind_).automatic; };
    head->addWidget(tradeno, 0, 0);
    datadate = new HookedBox(b, "datadate");
    datadate->bind(a + ".datadate");
    datePic = sidePicture(b, "datepic", "曆", [this] { dateClick(); });
    auto* dateRow = labelled(k.dateCaption, datadate);
    dateRow->addWidget(datePic);
    head->addLayout(dateRow, 0, 1);
    // Today's date is put in only when both the header field and the box are empty, so a date
    // already stored or being typed is not overwritten.
    datadate->onFocus = [this] {
        if (acceptsInput() && header().date("datadate").isEmpty() &&
            cp950::trim(datadate->text().toStdString()).empty()) {
            header().replace("datadate", db::Value(G()._xtoday));
            datadate->refreshFromData();
        }
        datadate->selectAll();
    };

    // Kept in a member, not a local, because ctmno is handed its address.
    memberKey_ = ui::keyLookup("seekctm", "ctm", "ctmno", "ctmn");
    ctmno = new HookedKey(b, "ctmno", &memberKey_, true);
    ctmno->bind(a + ".ctmno");
    ctmno->setMaxLength(10);
    memberPic = sidePicture(b, "memberpic", "查", [this] { memberClick(); });
    auto* memberRow = labelled("會員代號", ctmno);
    memberRow->addWidget(memberPic);
    head->addLayout(memberRow, 1, 0);
    // The member's name and phones are looked up from the header's ctmno, so they have to be
    // refreshed once a new number is in.
    ctmno->afterLeave = [this] { refreshForm(); };
    // The field name is captured as a bare pointer, so callers must pass string literals or other
    // text that lasts as long as the window.
    auto shown = [this, b](const char* field) {
        return new ShownText(b, field, [this, field] {
            return q(fieldOf(session().db(), "CTM", "ctmno", field, header().str("ctmno")));
        });
    };
    ctmname = shown("ctmname");
    tel1 = shown("tel1");
    mobtel = shown("mobtel");
    attention = shown("attention");
    auto shownRow = [b](const QString& caption, ShownText* t) {
        auto* row = new QHBoxLayout;
        QLabel* l = captionLabel(b, caption);
        l->setFixedWidth(80);
        row->addWidget(l);
        row->addWidget(t, 1);
        return row;
    };
    head->addLayout(shownRow("會員名稱", ctmname), 1, 1);
    head->addLayout(shownRow("電話", tel1), 2, 0);
    head->addLayout(shownRow("行動電話", mobtel), 2, 1);
    head->addLayout(shownRow("聯 絡 人", attention), 3, 0);
    remark = field(b, "remark", "備    註", a + ".remark", 80);
    remark->penablephrase = true;
    head->addWidget(remark, 3, 1);
    head->setColumnStretch(0, 1);
    head->setColumnStretch(1, 1);

    // The lines.
    grid = new ui::XBrowse(b, "xbrowse1");
    grid->pbrowselect = k.lineAlias;
    grid->pbrowmark = "110101";
    grid->setButtonsVisible(false);  // the line bar holds them
    // Name and unit are not stored in the line. They are looked up from its goods number, which is
    // why a row must be reloaded when that number changes.
    auto name = [this](db::Cursor& c) {
        return q(fieldOf(session().db(), "GOODS", "goodno", "goodname", c.str("goodno")));
    };
    auto unit = [this](db::Cursor& c) {
        return q(fieldOf(session().db(), "GOODS", "goodno", "unit", c.str("goodno")));
    };
    grid->bind({{"項次", "line_no", 64},
                {"貨品代號", "goodno", 180},
                {.header = "貨品名稱", .field = "", .width = 300, .expr = name},
                {.header = k.qtyCaption,
                 .field = "tradeqty",
                 .width = 120,
                 .shown = [this](const db::Value& v) { return q(v.number().toString(qtyDec())); }},
                {.header = "單位", .field = "", .width = 60, .expr = unit},
                {"備註", "rem", 220}});
    grid->setMinimumHeight(64);
    grid->grid()->setMinimumHeight(64);
    lay->addWidget(grid, 1);
    track(grid->grid(), k.qtyCaption);
    // Qt calls slots in the order they were connected, and the view connected its own when it took
    // the delegate. The cell's value is therefore already in the model when afterCellEdit runs.
    connect(grid->grid()->itemDelegate(), &QAbstractItemDelegate::commitData, this,
            [this] { afterCellEdit(); });
    connect(grid->grid()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now, const QModelIndex& was) {
                // The current index can become invalid, for instance when the model is reset;
                // there is no row to number then.
                if (!now.isValid()) return;
                // Numbering comes before loading: a line loaded with pkno 0 would be taken by
                // panelConfirm for a new one and appended a second time.
                numberCurrent();
                if (panelOpen() && acceptsInput() &&
                    (now.row() != was.row() || now.column() != was.column()) &&
                    (now.column() == kGoods || now.column() == kQty || now.column() == kRem))
                    loadIntoPanel(now.row());
            });

    // The entry panel.
    panel = new QFrame(b);
    panel->setObjectName("linepanel");
    panel->setStyleSheet("QFrame#linepanel{background:#e8f0f4;border:1px solid #9ab;}");
    auto* pl = new QGridLayout(panel);
    pl->setContentsMargins(6, 4, 6, 4);
    pl->setHorizontalSpacing(6);
    auto inputBox = [this](const QString& name, const QString& caption) {
        auto* box = new HookedBox(panel, name);
        box->when = [this] { return acceptsInput(); };
        track(box, caption);
        return box;
    };
    auto label = [this](const QString& name) {
        auto* l = new QLabel(panel);
        l->setObjectName(name);
        l->setMinimumHeight(40);
        l->setStyleSheet("font-size:16px;background:#ffffff;border:1px solid #9aa;padding:2px;");
        return l;
    };
    panelGoods = inputBox("panelgoods", "貨品代號");
    panelPic = ui::touchButton(panel, "panelpic", "查", 52, 40);
    auto* toGoods = ui::touchButton(panel, "panelnext", "...", 40, 40);
    panelName = label("panelname");
    panelUnit = label("panelunit");
    panelUnit->setFixedWidth(60);
    panelQty = inputBox("panelqty", k.qtyCaption);
    // Allows a sign, digits, one point and blanks around them: "-12.5" passes, "1e3" does not.
    panelQty->setValidator(
        new QRegularExpressionValidator(QRegularExpression("\\s*-?\\d*(\\.\\d*)?\\s*"), panelQty));
    panelQty->setMaxLength(14);
    panelRem = inputBox("panelrem", "備    註");
    panelRem->setMaxLength(14);
    panelNo = label("panelno");
    panelNo->setFixedWidth(56);
    panelOk = ui::touchButton(panel, "panelok", "確定", 90, 44);
    panelCancel = ui::touchButton(panel, "panelcancel", "清除", 90, 44);
    pl->addWidget(captionLabel(panel, "貨品代號"), 0, 0);
    pl->addWidget(panelGoods, 0, 1);
    pl->addWidget(panelPic, 0, 2);
    pl->addWidget(toGoods, 0, 3);
    pl->addWidget(captionLabel(panel, "貨品名稱"), 0, 4);
    pl->addWidget(panelName, 0, 5, 1, 3);
    pl->addWidget(captionLabel(panel, "單    位"), 0, 8);
    pl->addWidget(panelUnit, 0, 9);
    pl->addWidget(captionLabel(panel, k.qtyCaption), 1, 0);
    pl->addWidget(panelQty, 1, 1, 1, 3);
    pl->addWidget(captionLabel(panel, "備    註"), 1, 4);
    pl->addWidget(panelRem, 1, 5);
    pl->addWidget(captionLabel(panel, "序"), 1, 6);
    pl->addWidget(panelNo, 1, 7);
    pl->addWidget(panelOk, 1, 8);
    pl->addWidget(panelCancel, 1, 9);
    pl->setColumnStretch(5, 1);
    lay->addWidget(panel);
    panel->hide();
    // At most ten places typed; a picker may put a longer number.
    connect(panelGoods, &QLineEdit::textEdited, this, [this](const QString& t) {
        // textEdited fires for typing but not for setText, so the cut below does not call this
        // handler again and a picked number keeps its full length. The limit is measured in CP950
        // width, not in characters.
        const std::string s = t.toStdString();
        if (cp950::width(s) > 10) panelGoods->setText(q(cp950::cut(s, 10)));
        // Typing makes an earlier acceptance void, so the new code is checked when the box is
        // left.
        panelPicked_ = false;
    });
    panelGoods->beforeLeave = [this] { return resolvePanelGoods(); };
    // Reads the box again instead of reusing the typed code, since resolvePanelGoods may have put
    // another number there.
    panelGoods->afterLeave = [this] {
        const std::string g = bare(panelGoods->text());
        panelName->setText(q(fieldOf(session().db(), "GOODS", "goodno", "goodname", g)));
        panelUnit->setText(q(fieldOf(session().db(), "GOODS", "goodno", "unit", g)));
    };
    panelGoods->onDoubleClick = [this] {
        if (!acceptsInput() || !pickGoods) return;
        const QString got = pickGoods(panelGoods->text());
        panelGoods->setText(q(bare(got)));
        panelPicked_ = !blank(got);  // accepted once without the check
        // setText alone triggers no leave, so the name and unit are filled by a direct call.
        panelGoods->afterLeave();
    };
    connect(toGoods, &QPushButton::clicked, this, [this] { panelGoods->setFocus(); });
    connect(panelPic, &QPushButton::clicked, this, [this] { panelSearch(); });
    connect(panelOk, &QPushButton::clicked, this, [this] { panelConfirm(); });
    connect(panelCancel, &QPushButton::clicked, this, [this] { panelClear(); });

    lineBar = new ui::DetailBar(Form1(), grid,
                                {[this] { deleteLine(); }, [this] { copyLine(); }, [this] { insertLine(); },
                                 [this] { closePanel(); }});
    // The cast relies on Form1 having a QVBoxLayout as its layout.
    static_cast<QVBoxLayout*>(Form1()->layout())->insertWidget(2, lineBar);
    lineBar->hide();

    // A picker's kNoShow answer becomes an empty string, so callers need only test for blank.
    auto pick = [this](const char* name, const QString& start) {
        const QString got = ui::openPickWindow(name, {}, {this, nullptr, start, 0, 0, {}});
        return got == ui::kNoShow ? QString() : got;
    };
    pickGoods = [pick](const QString& start) { return pick("seekgood", start); };
    pickMember = [pick](const QString& start) { return pick("seekctm", start); };
    // The dialog gets the caller's variable by reference and leaves its answer there; searchAction
    // reads it afterwards.
    searchDialog = [this](ui::CallerVar& v) {
        DocSearch d(kind_, session(), v, this);
        d.run();
    };
    printWindow = [this](const QString& no) {
        DocPrint w(kind_, session(), no, this);
        w.run();
    };
    bar->seekprg = [this] { searchAction(); };
    bar->printprg = [this] { printAction(); };
    bar->afterNew = [this] { afterNew(); };
    bar->afterEdit = [this] {
        refreshForm();
        datadate->setFocus();
    };
    // The panel is closed because the line key it holds may belong to a line the undo has dropped.
    bar->afterUndo = [this] {
        if (panelOpen()) closePanel();
        lines().goTop();
        refreshForm();
    };
    // Mode 2 is browsing, where the panel could not write anything.
    connect(this, &StdForms::modeChanged, this, [this](int m) {
        if (m == 2 && panelOpen()) closePanel();
    });
    h.goTop();
    // The lines are queried once the header stands on a record, the same order deleteAction and
    // searchAction keep.
    s.at(k.lineAlias).requery();
    resize(1016, 740);
}

db::Cursor& DocWindow::header() {
    return session().at(kind_.headerAlias);
}
db::Cursor& DocWindow::lines() {
    return session().at(kind_.lineAlias);
}

// Only a single character from 0 to 4 is taken as the number of decimals: "2" gives 2, while "7",
// "" or "12" give 0.
int DocWindow::qtyDec() const {
    const std::string d = G().getmark(250, 1);
    return d.size() == 1 && d[0] >= '0' && d[0] <= '4' ? d[0] - '0' : 0;
}

// ---------------------------------------------------------------- header

void DocWindow::afterNew() {
    // A look at the number: the save takes its own, which another station may have made differ.
    header().replace("tradeno", db::Value(previewNumber(kind_)));
    refreshForm();
}

void DocWindow::memberClick() {
    const QString got = pickMember ? pickMember(QString(10, ' ')) : QString();
    session().select(kind_.headerAlias);
    if (!blank(got)) ctmno->typeText(q(bare(got)));  // a cancel keeps the box
    ctmno->setFocus();
}

// ---------------------------------------------------------------- commands

void DocWindow::toBrowsing() {
    pnewflag = false;
    setMode(2);
    for (QWidget* w : nav->findChildren<QWidget*>()) w->setEnabled(true);
    bar->browseState();
    bar->onoffpor({"ALL"});
}

// Adds a check for an empty file, then hands over to the bar's own edit, which the button no
// longer reaches by itself.
void DocWindow::editAction() {
    if (pcondflag != 2) return;
    if (header().recCount() == 0) {
        core::msgbox("S 無資料可修改，請點選新增功能");
        return;
    }
    bar->editAction();
}

void DocWindow::saveAction() {
    if (!acceptsInput()) return;
    // Stores a cell editor that is still open, so its value is part of the save.
    grid->commitToData();
    // Must be read before toBrowsing changes the mode; both the save and the closing question
    // depend on it.
    const bool isNew = pcondflag == 1;
    const DocResult r = saveDocument(session(), kind_, header(), lines(), isNew);
    session().select(kind_.headerAlias);
    if (r.outcome != DocResult::Saved) {
        // Everything typed stays, for another save.
        if (!r.message.empty()) core::msgbox(r.message);
        if (r.outcome == DocResult::Refused) tradeno->text1->setFocus();
        refreshForm();
        return;
    }
    toBrowsing();
    lines().goTop();
    refreshForm();
    if (isNew && core::msgbox("Y存檔完成,是否繼續") == core::kYes) bar->newAction();
}

void DocWindow::deleteAction() {
    db::Cursor& h = header();
    if (pcondflag != 2 || h.eof() || h.recCount() == 0) return;
    if (core::msgbox("Y確定刪除本筆資料") != core::kYes) return;
    const std::string no = bare(h.str("tradeno"));
    std::string following;
    // The next number is noted before the delete, while the cursor can still step to it. With A1,
    // A2 and A3 on file, deleting A2 leads to A3; deleting A3 finds nothing after it, and the last
    // remaining document is shown.
    if (h.skip(1) && !h.eof()) following = bare(h.str("tradeno"));
    const DocResult r = deleteDocument(session().db(), kind_, no);
    // The delete worked on the database directly, so the header view has to be read again before
    // it is positioned.
    h.requery();
    if (r.outcome != DocResult::Saved) {
        core::msgbox(r.message);
        h.goBottom();
    } else if (following.empty() || !h.locateEqual({{"tradeno", db::Value(following)}})) {
        h.goBottom();
        bar->onoffpor({"T1", "B1", "N0", "E0"});
    } else {
        bar->onoffpor({"ALL"});
    }
    lines().requery();
    lines().goTop();
    session().select(kind_.headerAlias);
    refreshForm();
}

void DocWindow::searchAction() {
    ui::CallerVar v{"cTradeno", QString(10, ' ')};
    if (searchDialog) searchDialog(v);
    session().select(kind_.headerAlias);
    const QString answer = v.value.toString();
    // An answer starting with NOSHOW means nothing was chosen, and the header keeps its place. Any
    // other answer is looked up, and a number that is not found, or a blank one, leads to the
    // first document.
    if (!answer.startsWith("NOSHOW")) {
        db::Cursor& h = header();
        h.requery();
        if (!h.locateEqual({{"tradeno", db::Value(bare(answer))}})) h.goTop();
        lines().requery();
    }
    lines().goTop();
    refreshForm();
}

void DocWindow::printAction() {
    if (printWindow) printWindow(tradeno->text());
    session().select(kind_.headerAlias);
}

// ---------------------------------------------------------------- lines

int64_t DocWindow::takeLineKey() {
    const int64_t k = header().integer("imaxno") + 1;
    header().replace("imaxno", db::Value(k));
    return k;
}

// Scans and locates move the cursor without the grid, so it is set back to the highlighted row
// before a command works on the current line.
void DocWindow::syncCursor() {
    const int row = grid->grid()->currentIndex().row();
    if (row >= 0) grid->model()->goRow(row);
}

// Gives the highlighted line its number and key if they are still zero, and leaves existing ones
// alone. The third row, index 2, gets line_no 3.
void DocWindow::numberCurrent() {
    if (numbering_ || !acceptsInput()) return;
    const int row = grid->grid()->currentIndex().row();
    if (row < 0 || !grid->model()->goRow(row) || lines().eof()) return;
    // Writing and reloading can raise grid events that lead back here; the flag stops such a
    // nested call from drawing a second key.
    numbering_ = true;
    db::Cursor& l = lines();
    bool changed = false;
    if (l.num("line_no").isZero()) {
        l.replace("line_no", db::Value(Decimal(row + 1)));
        changed = true;
    }
    if (l.integer("pkno") == 0) {
        l.replace("pkno", db::Value(takeLineKey()));
        changed = true;
    }
    if (changed) grid->model()->reloadRow(row);
    numbering_ = false;
}

void DocWindow::afterCellEdit() {
    const QModelIndex at = grid->grid()->currentIndex();
    if (!at.isValid() || !acceptsInput() || at.column() != kGoods) return;
    if (!grid->model()->goRow(at.row()) || lines().eof()) return;
    // A goods cell takes goods numbers on file only; no barcode here.
    const std::string g = bare(lines().str("goodno"));
    // A blank goods number is accepted. An unknown one is emptied after the message, while the
    // line itself stays.
    if (!cp950::trim(g).empty() && inventory::goodsForCode(session().db(), g, false).empty()) {
        ui::stopBox(G().english() ? "Numbers are not file" : "此資料不在檔內", G().english());
        lines().replace("goodno", db::Value(std::string()));
    }
    grid->model()->reloadRow(at.row());
}

bool DocWindow::panelOpen() const {
    // isHidden tells whether the panel itself was hidden, so it counts as open even while the
    // whole window is not on screen. isVisible would differ there.
    return !panel->isHidden();
}

void DocWindow::openPanel() {
    if (!acceptsInput()) {
        core::msgbox("W本功能須於修改功能下才能執行!");
        return;
    }
    panelClear();
    panel->show();
    lineBar->show();
    pics->hide();  // the line bar stands in place of the toolbar
    panelGoods->setFocus();
}

void DocWindow::closePanel() {
    panelClear();
    panel->hide();
    lineBar->hide();
    pics->show();
}

// Fills the panel and sets which line the next panelConfirm writes: the line with this pkno, or a
// new one when key is 0. The goods number counts as unchecked again.
void DocWindow::showPanelLine(const std::string& goodno, const Decimal& qty, const std::string& rem,
                              int64_t key) {
    panelGoods->setText(q(bare(goodno)));
    panelGoods->setModified(false);
    panelPicked_ = false;
    panelQty->setText(q(qty.toString(qtyDec())));
    panelRem->setText(q(bare(rem)));
    panelName->setText(q(fieldOf(session().db(), "GOODS", "goodno", "goodname", goodno)));
    panelUnit->setText(q(fieldOf(session().db(), "GOODS", "goodno", "unit", goodno)));
    panelKey_ = key;
    panelNo->setText(QString::number(key));
}

void DocWindow::panelClear() {
    showPanelLine({}, Decimal(), {}, 0);
}

void DocWindow::panelSearch() {
    if (!acceptsInput() || !pickGoods) return;
    const QString got = pickGoods(QString(10, ' '));
    session().select(kind_.headerAlias);
    // A code the picture puts goes through the check like a typed one.
    if (!blank(got)) panelGoods->setText(q(bare(got)));
    panelGoods->setFocus();
}

// Runs before the goods box is left, and false reports a code that was not found. A blank code
// passes here, because panelConfirm refuses it.
bool DocWindow::resolvePanelGoods() {
    const std::string code = bare(panelGoods->text());
    if (cp950::trim(code).empty() || panelPicked_) return true;
    const bool byBarcode = G().getNmark("5", 72, 1) == "1";
    const std::string g = inventory::goodsForCode(session().db(), code, byBarcode);
    if (g.empty()) {
        core::msgbox("S 資料不存在,請重新輸入");
        return false;
    }
    // With barcodes switched on, the code found can differ from the one typed: a barcode belonging
    // to goods A01 is replaced by A01.
    if (g != code) panelGoods->setText(q(g));
    panelPicked_ = true;  // looked up: the next leave takes it as it stands
    return true;
}

void DocWindow::loadIntoPanel(int row) {
    if (!grid->model()->goRow(row) || lines().eof()) return;
    db::Cursor& l = lines();
    showPanelLine(l.str("goodno"), l.num("tradeqty"), l.str("rem"), l.integer("pkno"));
    // The panel takes over the entry, so an editor the grid has opened on the cell is dropped and
    // cannot write over the line later.
    grid->grid()->discardOpenEditor();
    panelGoods->setFocus();
}

// Writes the panel to its line, then renumbers the whole document. Blank goods or a zero quantity
// are refused with the focus on the box concerned; a negative quantity passes.
void DocWindow::panelConfirm() {
    if (!acceptsInput()) return;
    const std::string goods(cp950::trim(panelGoods->text().toStdString()));
    if (goods.empty()) {
        core::msgbox("S 貨品代號不可為空白!");
        panelGoods->setFocus();
        return;
    }
    const Decimal qty = typedNumber(panelQty);
    if (qty.isZero()) {
        core::msgbox("S 數量不可為空白!");
        panelQty->setFocus();
        return;
    }
    // An open cell editor is stored first, before the cursor moves to another line.
    grid->commitToData();
    db::Cursor& l = lines();
    // Held until the renumbering is done, so that a grid event on the appended, still unnumbered
    // line does not draw a key of its own.
    numbering_ = true;
    long long written = 0;
    auto put = [&] {
        l.replace("goodno", db::Value(goods));
        l.replace("tradeqty", db::Value(qty));
        l.replace("rem", db::Value(bare(panelRem->text())));
        written = l.recno();
    };
    // An existing line is found by its key and not by its row, because rows may have moved since
    // it was loaded. If it is gone, written stays 0 and nothing is put.
    if (panelKey_ == 0) {
        l.appendBlank();
        l.replace("pkno", db::Value(takeLineKey()));
        put();
    } else if (l.locate([&](db::Cursor& c) { return c.integer("pkno") == panelKey_; })) {
        put();
    }
    int64_t n = 0;
    l.scan([&](db::Cursor& r) {
        r.replace("line_no", db::Value(Decimal(++n)));
        if (r.integer("pkno") == 0) r.replace("pkno", db::Value(takeLineKey()));
        return true;
    });
    numbering_ = false;
    grid->model()->reload();
    // The scan has moved the cursor, so it returns to the record just written and the grid
    // follows. With nothing written, the cursor goes back to the highlighted row instead.
    if (written != 0 && l.goRecord(written))
        grid->grid()->followCursor();
    else
        syncCursor();
    panelClear();
    panelGoods->setFocus();
}

void DocWindow::deleteLine() {
    if (!acceptsInput()) return;
    syncCursor();
    grid->deleteLine();
    // The panel may still hold the deleted line's key; clearing it makes the next entry a new
    // line.
    panelClear();
}

void DocWindow::copyLine() {
    if (!acceptsInput()) return;
    db::Cursor& l = lines();
    syncCursor();
    numbering_ = true;
    grid->copyLine();
    // The copy is the last line and needs a key of its own. If two lines shared one, panelConfirm
    // would find the first of them and could change the wrong line.
    if (l.goBottom() && !l.eof()) l.replace("pkno", db::Value(takeLineKey()));
    numbering_ = false;
    grid->model()->reload();
    grid->grid()->followCursor();
    // The panel now holds the copy's key, so confirming changes the copy and not its source.
    if (!l.eof()) showPanelLine(l.str("goodno"), l.num("tradeqty"), l.str("rem"), l.integer("pkno"));
}

void DocWindow::insertLine() {
    if (!acceptsInput() || lines().recCount() == 0) return;
    syncCursor();
    grid->insertLine();
    // The inserted line must have its key before the panel reads it. The panel is then shown empty
    // but with that key, so the next confirm fills this line instead of appending one at the end.
    numberCurrent();
    db::Cursor& l = lines();
    if (!l.eof()) showPanelLine({}, Decimal(), {}, l.integer("pkno"));
}

}  // namespace hd::consign
