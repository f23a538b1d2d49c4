/*
 * Runs a window for a document of one header row and its lines, where a grid and an entry panel
 * work on the same line cursor. Each line carries a key, pkno, drawn from the header's counter
 * imaxno, while line_no is its place and is rewritten as lines change. The panel keeps the key of
 * its line in panelKey_, 0 for a new one, and postLine() finds the line by it. Because the cursor
 * can stand elsewhere than the grid's current row, line commands call syncCursor() first. While
 * numbering_ is set, numberCurrent() does nothing. Derived windows call makePanel(), makeLineBar()
 * and watchGrid() to set up their parts.
 */
#include "inventory/document_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "core/globals.h"
#include "core/msgbox.h"
#include "inventory/purchase.h"
#include "platform/text/cp950.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/show_outcome.h"
#include "ui/grids/detail_bar.h"
#include "ui/grids/xbrowse.h"
#include "ui/style.h"

namespace hd::inventory {

DocumentWindow::DocumentWindow(const QString& formSet, const QString& caption, const QString& title,
                               const QString& headerAlias, const QString& lineAlias, QWidget* parent)
    : MasterWindow(formSet, caption, title, headerAlias, "tradeno", true, parent),
      headerAlias_(headerAlias.toStdString()),
      lineAlias_(lineAlias.toStdString()) {
    connect(this, &StdForms::modeChanged, this, [this](int m) {
        // The panel is tested because a mode change can come before makePanel() has run.
        if (m == 2 && panel && panelOpen()) closePanel();
    });
    fun->addPicture("linebtn", "明細", [this] { openPanel(); });
    bodyLayout_ = new QVBoxLayout(body());
    bodyLayout_->setContentsMargins(0, 0, 0, 0);
    bodyLayout_->setSpacing(4);
    head_ = new QGridLayout;
    head_->setHorizontalSpacing(8);
    head_->setVerticalSpacing(1);
    bodyLayout_->addLayout(head_);
}

QHBoxLayout* DocumentWindow::labelled(const QString& caption, QWidget* box) {
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    QLabel* l = captionLabel(body(), caption);
    l->setFixedWidth(80);
    row->addWidget(l);
    row->addWidget(box, 1);
    track(box, caption);
    return row;
}

void DocumentWindow::replaceCommand(const char* button, std::function<void()> act) {
    // Drops the bar's own handling of the click; otherwise it would run beside the new action.
    bar->button(button)->disconnect(bar);
    connect(bar->button(button), &QPushButton::clicked, this, [this, act = std::move(act)] {
        // Text still being typed has to reach the data before the action reads it.
        commitPendingInput();
        act();
    });
}

db::Cursor& DocumentWindow::header() {
    return session().at(headerAlias_);
}
db::Cursor& DocumentWindow::lines() {
    return session().at(lineAlias_);
}

void DocumentWindow::watchGrid(std::vector<int> panelColumns, int goodsColumn, int qtyColumn) {
    goodsColumn_ = goodsColumn;
    qtyColumn_ = qtyColumn;
    // The cell typed into, not the current one: Enter writes once the grid went on to the next cell.
    connect(grid->grid()->cellDelegate(), &ui::CellDelegate::cellWritten, this,
            [this](const QModelIndex& cell) { cellEdited(cell); });
    grid->grid()->viewport()->installEventFilter(this);
    // The cell editors come and go: each takes the double-click filter as it takes the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Installing the same filter again on an editor that already has it is harmless: Qt moves
        // it and does not call it twice.
        if (now && now != grid->grid() && grid->grid()->isAncestorOf(now)) now->installEventFilter(this);
    });
    connect(grid->grid()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, panelColumns](const QModelIndex& now, const QModelIndex& was) {
                if (!now.isValid()) return;
                // The row gets its key before the panel loads it. With a pkno of 0 the panel would
                // take the line for a new one and postLine() would append it again.
                numberCurrent();
                const bool onPanelColumn =
                    std::find(panelColumns.begin(), panelColumns.end(), now.column()) != panelColumns.end();
                // A change of row loads the panel from whatever column; within a row the new
                // column must be one of panelColumns. With columns 1 and 3, going from 1 to 2 in
                // the same row loads nothing, going on to 3 does.
                if (panelOpen() && acceptsInput() &&
                    (now.row() != was.row() || now.column() != was.column()) &&
                    (now.row() != was.row() || onPanelColumn))
                    loadIntoPanel(now.row());
            });
}

QGridLayout* DocumentWindow::makePanel(QVBoxLayout* into) {
    auto* frame = new QFrame(body());
    frame->setObjectName("linepanel");
    frame->setStyleSheet(ui::css("QFrame#linepanel{background:#e8f0f4;border:1px solid @panelFrame;}"));
    panel = frame;
    panelGoods = new HookedBox(frame, "panelgoods");
    panelGoods->when = [this] { return acceptsInput(); };
    track(panelGoods, "貨品代號");
    panelPic = ui::touchButton(frame, "panelpic", "查", 52, 40);
    panelOk = ui::touchButton(frame, "panelok", "確定", 90, 44);
    panelCancel = ui::touchButton(frame, "panelcancel", "取消", 90, 44);
    into->addWidget(frame);
    frame->hide();
    // At most ten places typed; a picker may put a longer number.
    connect(panelGoods, &QLineEdit::textEdited, this, [this](const QString& t) {
        const std::string s = t.toStdString();
        if (cp950::width(s) > 10) panelGoods->setText(QString::fromStdString(cp950::cut(s, 10)));
        // Qt sends textEdited for typing and not for setText(), so a picked code keeps its flag
        // until the user types, and then the check on leaving applies again.
        panelPicked_ = false;
    });
    panelGoods->beforeLeave = [this] { return resolvePanelGoods(); };
    panelGoods->onDoubleClick = [this] {
        if (!acceptsInput() || !pickGoods) return;
        const QString got = pickGoods(panelGoods->text());
        panelGoods->setText(QString::fromStdString(bare(got)));
        panelPicked_ = !blank(got);  // taken once without the check
        showPanelGoods(bare(got));
    };
    connect(panelPic, &QPushButton::clicked, this, [this] { panelSearch(); });
    connect(panelOk, &QPushButton::clicked, this, [this] { panelConfirm(); });
    connect(panelCancel, &QPushButton::clicked, this, [this] { panelClear(); });
    auto* pl = new QGridLayout(frame);
    pl->setContentsMargins(6, 4, 6, 4);
    pl->setHorizontalSpacing(6);
    return pl;
}

QLabel* DocumentWindow::panelLabel(const QString& name) {
    auto* l = new QLabel(panel);
    l->setObjectName(name);
    l->setMinimumHeight(40);
    l->setStyleSheet(ui::fieldStyle(16, 2));
    return l;
}

void DocumentWindow::makeLineBar() {
    lineBar = new ui::DetailBar(Form1(), grid,
                                {[this] { deleteLine(); }, [this] { copyLine(); }, [this] { insertLine(); },
                                 [this] { closePanel(); }});
    // The cast needs Form1's layout to be a QVBoxLayout, and index 2 counts the items already in
    // it, so this must run after they are placed.
    static_cast<QVBoxLayout*>(Form1()->layout())->insertWidget(2, lineBar);
    lineBar->hide();
}

void DocumentWindow::toBrowsing() {
    pnewflag = false;
    setMode(2);
    for (QWidget* w : nav->findChildren<QWidget*>()) w->setEnabled(true);
    bar->browseState();
    bar->onoffpor({"ALL"});
}

void DocumentWindow::searchAction() {
    ui::CallerVar v{"cTradeno", QString(10, ' ')};
    if (searchDialog) searchDialog(v);
    session().select(headerAlias_);
    const QString answer = v.value.toString();
    // An answer starting with NOSHOW leaves the header where it stands. Any other is looked up in
    // the re-read view, and one that matches no document shows the first.
    if (!answer.startsWith("NOSHOW")) {
        db::Cursor& h = header();
        h.requery();
        if (!h.locateEqual({{"tradeno", db::Value(bare(answer))}})) h.goTop();
        lines().requery();
    }
    lines().goTop();
    refreshForm();
}

void DocumentWindow::printAction() {
    if (printWindow)
        printWindow(QString::fromStdString(bare(QString::fromStdString(header().str("tradeno")))));
    session().select(headerAlias_);
}

void DocumentWindow::deleteShown(const std::function<core::Outcome(const std::string&)>& remove) {
    db::Cursor& h = header();
    if (pcondflag != 2 || h.eof() || h.recCount() == 0) return;
    if (!core::askNoFirst("確定刪除本筆資料")) return;
    const std::string no(cp950::rtrim(h.str("tradeno")));
    std::string following;
    // The neighbour is read before the delete, and after `no`, because skip() moves the cursor.
    // With A1, A2 and A3 on file, deleting A2 shows A3; deleting A3 finds no follower and shows
    // the last one left, A2.
    if (h.skip(1) && !h.eof()) following = std::string(cp950::rtrim(h.str("tradeno")));
    const core::Outcome failure = remove(no);
    h.requery();
    // An empty outcome means the delete went through.
    if (failure) {
        ui::showOutcome(failure);
        h.goBottom();
    } else if (following.empty() || !h.locateEqual({{"tradeno", db::Value(following)}})) {
        h.goBottom();
        bar->onoffpor({"T1", "B1", "N0", "E0"});
    } else {
        bar->onoffpor({"ALL"});
    }
    lines().requery();
    lines().goTop();
    session().select(headerAlias_);
    refreshForm();
}

// ---------------------------------------------------------------- lines

int64_t DocumentWindow::takeLineKey() {
    // The counter lives in the header row, so an imaxno of 7 gives key 8 and is stored as 8.
    // Nothing here lowers it, so a deleted line's key is not given out again.
    const int64_t k = header().integer("imaxno") + 1;
    header().replace("imaxno", db::Value(k));
    return k;
}

void DocumentWindow::syncCursor() {
    const int row = grid->grid()->currentIndex().row();
    // currentIndex() gives row -1 when no cell is current; the cursor then stays where it is.
    if (row >= 0) grid->model()->goRow(row);
}

void DocumentWindow::numberCurrent() {
    // The writes and the reload below can bring the grid back here, so the flag stops a second
    // pass.
    if (numbering_ || !acceptsInput()) return;
    const int row = grid->grid()->currentIndex().row();
    if (row < 0 || !grid->model()->goRow(row) || lines().eof()) return;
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

void DocumentWindow::checkGoodsCell(int row) {
    if (!grid->model()->goRow(row) || lines().eof()) return;
    const std::string g(cp950::rtrim(lines().str("goodno")));
    // A blank code passes without a lookup. The last argument is false here, whereas the panel
    // passes byBarcode(). An unknown code is reported and then emptied in the line.
    if (!cp950::trim(g).empty() && goodsForCode(session().db(), g, false).empty()) {
        const bool en = core::globals().english();
        ui::stopBox(en ? "Numbers are not file" : "此資料不在檔內", en);
        lines().replace("goodno", db::Value(std::string()));
    }
    grid->model()->reloadRow(row);
}

void DocumentWindow::cellDoubleClicked(int row, int column) {
    if (!acceptsInput() || row < 0) return;
    // An editor left open could write its old text over the picked value when it closes.
    grid->grid()->discardOpenEditor();
    if (!grid->model()->goRow(row) || lines().eof()) return;
    db::Cursor& l = lines();
    if (column == goodsColumn_ && pickGoods) {
        const QString got = pickGoods(QString::fromStdString(l.str("goodno")));
        session().select(headerAlias_);
        l.replace("goodno", db::Value(bare(got)));
    } else if (column == qtyColumn_ && pickPhrase) {
        // The cell holds a number: a phrase that reads as one becomes the quantity.
        const QString got = pickPhrase();
        session().select(headerAlias_);
        // The phrase 12 sets the quantity to 12. One that is no number changes nothing, though the
        // row is still reloaded and cellPicked() still runs.
        if (auto n = Decimal::parse(std::string(cp950::trim(got.toStdString())))) {
            // A quantity its field or the document cannot hold stays out of the line.
            if (!ui::NumberPut()
                     .check(l, "tradeqty", grid->model()->columns()[static_cast<size_t>(column)].header, *n)
                     .fits())
                return;
            if (grid->model()->accept && !grid->model()->accept(row, "tradeqty", db::Value(*n))) return;
            // The accept hook may have moved the cursor, so the row is taken again before the
            // write.
            grid->model()->goRow(row);
            l.replace("tradeqty", db::Value(*n));
        }
    } else {
        return;
    }
    grid->model()->reloadRow(row);
    cellPicked(column);
}

bool DocumentWindow::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonDblClick && grid) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && (w == grid->grid()->viewport() || grid->grid()->isAncestorOf(w))) {
            // A click inside an open editor carries a position relative to that editor, so the
            // current cell is used; only a click on the viewport can be turned into a cell by its
            // position.
            QModelIndex i = grid->grid()->currentIndex();
            if (w == grid->grid()->viewport())
                i = grid->grid()->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint());
            if (i.isValid() && (i.column() == goodsColumn_ || i.column() == qtyColumn_)) {
                cellDoubleClicked(i.row(), i.column());
                // Returning true keeps the grid and the editor from handling the double click as
                // well.
                return true;
            }
        }
    }
    return MasterWindow::eventFilter(o, e);
}

// ---------------------------------------------------------------- the entry panel

bool DocumentWindow::panelOpen() const {
    // isHidden() looks at the panel's own state; isVisible() would also be false while the window
    // itself is not shown.
    return panel && !panel->isHidden();
}

void DocumentWindow::openPanel() {
    if (!acceptsInput()) {
        core::msgbox("W本功能須於修改功能下才能執行!");
        return;
    }
    panelClear();
    panel->show();
    lineBar->show();
    pics->hide();  // the line bar stands in place of the toolbar, save and undo with it
    panelGoods->setFocus();
}

void DocumentWindow::closePanel() {
    panelClear();
    panel->hide();
    lineBar->hide();
    pics->show();
}

void DocumentWindow::panelClear() {
    // No line and key 0, so that the next postLine() appends.
    showLine(nullptr, 0);
}

void DocumentWindow::panelSearch() {
    if (!acceptsInput() || !pickGoods) return;
    const QString got = pickGoods(QString(10, ' '));
    session().select(headerAlias_);
    // A search that ends without a choice leaves the typed text in the box.
    if (!blank(got)) {
        panelGoods->setText(QString::fromStdString(bare(got)));
        // When checkPicturePick is set, the picked code is looked up on leaving like a typed one.
        panelPicked_ = !checkPicturePick;
    }
    showPanelGoods(bare(got));
    panelGoods->setFocus();
}

bool DocumentWindow::resolvePanelGoods() {
    const std::string code(cp950::rtrim(panelGoods->text().toStdString()));
    if (cp950::trim(code).empty() || panelPicked_) return true;
    const std::string g = goodsForCode(session().db(), code, byBarcode());
    if (g.empty()) {
        core::msgbox("S 資料不存在,請重新輸入");
        return false;
    }
    // When the lookup gives another number than the one typed, such as for a barcode, the box
    // takes the number found. setText() sends no textEdited, so this does not clear panelPicked_.
    if (g != code) panelGoods->setText(QString::fromStdString(g));
    panelPicked_ = true;  // looked up: the next leave takes it as it stands
    return true;
}

void DocumentWindow::loadIntoPanel(int row) {
    if (!grid->model()->goRow(row) || lines().eof()) return;
    // The key is handed over, not the row, so the line is found again even if its place has
    // changed.
    showLine(&lines(), lines().integer("pkno"));
    grid->grid()->discardOpenEditor();
    panelGoods->setFocus();
}

void DocumentWindow::postLine(const std::function<void(db::Cursor&)>& put) {
    // A cell still being edited is written first; the reload further down would otherwise lose it.
    grid->commitToData();
    db::Cursor& l = lines();
    // A new line past the document's last line number is refused before anything is written.
    if (panelKey_ == 0 && !ui::roomForLine(l)) return;
    numbering_ = true;
    long long written = 0;
    if (panelKey_ == 0) {
        l.appendBlank();
        l.replace("pkno", db::Value(takeLineKey()));
        put(l);
        written = l.recno();
    } else if (l.locate([&](db::Cursor& c) { return c.integer("pkno") == panelKey_; })) {
        put(l);
        // The record number is kept because the scan below moves the cursor away from the written
        // line.
        written = l.recno();
    }
    // The lines in their order 1 .. n; every line has its key.
    int64_t n = 0;
    l.scan([&](db::Cursor& r) {
        // Lines numbered 1, 2, 4 after a deletion become 1, 2, 3.
        r.replace("line_no", db::Value(Decimal(++n)));
        if (r.integer("pkno") == 0) r.replace("pkno", db::Value(takeLineKey()));
        return true;
    });
    numbering_ = false;
    linesChanged();
    grid->model()->reload();
    if (written != 0 && l.goRecord(written))
        grid->grid()->followCursor();
    else
        syncCursor();
    panelClear();
    panelGoods->setFocus();
}

void DocumentWindow::deleteLine() {
    if (!acceptsInput()) return;
    syncCursor();
    grid->deleteLine();
    panelClear();
    linesChanged();
}

void DocumentWindow::copyLine() {
    if (!acceptsInput()) return;
    db::Cursor& l = lines();
    syncCursor();
    // Tested after syncCursor(), so the check is made on the line to be copied.
    if (!lineCopyFits()) return;
    numbering_ = true;
    // The copy stands last, one line number on; it takes a key of its own.
    if (grid->copyLine() && l.goBottom() && !l.eof()) l.replace("pkno", db::Value(takeLineKey()));
    numbering_ = false;
    grid->model()->reload();
    grid->grid()->followCursor();
    linesChanged();
    if (!l.eof()) showLine(&l, l.integer("pkno"));
}

void DocumentWindow::insertLine() {
    if (!acceptsInput() || lines().recCount() == 0) return;
    syncCursor();
    if (!grid->insertLine()) return;
    numberCurrent();
    db::Cursor& l = lines();
    // The inserted line has its key from numberCurrent(). The panel opens empty but under that
    // key, so confirming fills this line and appends no other.
    if (!l.eof()) showLine(nullptr, l.integer("pkno"));
}

}  // namespace hd::inventory
