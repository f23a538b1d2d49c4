/*
 * Turns F2, double clicks and typed values in a line grid into callbacks registered per column,
 * and holds the helpers the windows use around such grids and their entry boxes. An event filter
 * on the grid, its viewport and each cell editor finds the cell and runs its pick action; the
 * model's change signal runs the test of a typed value. A refused value is remembered until
 * takeRefusal reads it, which lets a save stop. The cell helpers work on the cursor's current row,
 * so the cursor must be put on the right row before them.
 */
#include "cashbook/grid_cells.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QTimer>

#include "cashbook/vouchers.h"
#include "core/globals.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/keyfields.h"
#include "ui/grids/xbrowse.h"
#include "ui/style.h"

namespace hd::cashbook {

// Keys arrive at the grid but mouse events at its viewport, hence two filters. The object is a
// child of the grid and is deleted with it.
CellActions::CellActions(ui::XBrowse* grid) : QObject(grid), grid_(grid) {
    grid_->grid()->installEventFilter(this);
    grid_->grid()->viewport()->installEventFilter(this);
    // A cell's typed value reaches the cursor while its editor is still open, whichever way it is
    // written (the cell left, or a button writing pending input first).
    connect(grid_->model(), &QAbstractItemModel::dataChanged, this, &CellActions::written);
}

// One action per column: registering a column again replaces the earlier action.
void CellActions::onPick(int column, std::function<void(int)> act) {
    pick_[column] = std::move(act);
}

void CellActions::onTyped(int column, std::function<bool(int)> written) {
    typed_[column] = std::move(written);
}

// Reading resets the flag, so a second call answers false until another value is refused. Ask once
// per save and keep the answer.
bool CellActions::takeRefusal() {
    const bool r = refused_;
    refused_ = false;
    return r;
}

// Does nothing for a column without an action, while the grid takes no input, or for a negative
// row.
void CellActions::pick(int row, int column) {
    auto it = pick_.find(column);
    if (it == pick_.end() || !grid_->takesInput() || row < 0) return;
    // The open editor is written first; left open, it could later put its old text over the picked
    // value. Writing it can also run the typed test, which is why a refusal may be lifted further
    // down.
    grid_->grid()->commitOpenEditor();
    if (!grid_->model()->goRow(row)) return;
    it->second(row);
    // A picked value stands in place of a refused one.
    if (column == refusedColumn_) refused_ = false;
    grid_->model()->reloadRow(row);
}

// Runs only while a cell editor is open, so values set by code with no editor are not tested. The
// flag inTyped_ stops a callback that changes the model itself from coming back in here.
void CellActions::written(const QModelIndex& from, const QModelIndex& to) {
    QWidget* editor = grid_->grid()->cellEditor();
    if (inTyped_ || !editor) return;
    // The cell is found from the place of the editor and not from the current index, which may
    // already have moved on.
    const QModelIndex i = grid_->grid()->indexAt(editor->geometry().center());
    if (!i.isValid() || i.row() < from.row() || i.row() > to.row()) return;
    auto it = typed_.find(i.column());
    if (it == typed_.end() || !grid_->model()->goRow(i.row())) return;
    inTyped_ = true;
    // A later value of the same cell that passes puts it right again.
    const bool ok = it->second(i.row());
    if (!ok)
        refused_ = true, refusedColumn_ = i.column();
    else if (i.column() == refusedColumn_)
        refused_ = false;
    inTyped_ = false;
}

// Returning true swallows the event once a pick has been handled, so the grid does not act on it
// too; everything else passes through.
bool CellActions::eventFilter(QObject* o, QEvent* e) {
    QWidget* view = grid_->grid();
    QWidget* port = grid_->grid()->viewport();
    if (o == port && e->type() == QEvent::ChildAdded) {
        // A cell editor: its keys and double clicks are the cell's.
        if (auto* w = qobject_cast<QWidget*>(static_cast<QChildEvent*>(e)->child()))
            w->installEventFilter(this);
        return false;
    }
    auto* w = qobject_cast<QWidget*>(o);
    // Only a direct child of the viewport counts as an editor.
    const bool editor = w && w != view && w != port && w->parentWidget() == port;
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2 &&
        (o == view || editor)) {
        const QModelIndex i = grid_->grid()->currentIndex();
        // F2 on a pick column is swallowed even when the grid takes no input, because pick then
        // returns quietly; a double click is passed on in that case.
        if (i.isValid() && pick_.count(i.column())) {
            pick(i.row(), i.column());
            return true;
        }
    }
    if (e->type() == QEvent::MouseButtonDblClick && (o == port || editor)) {
        // A viewport position fits indexAt directly. An event on the editor carries the editor's
        // own coordinates, so the centre of its geometry, given in viewport terms, is used
        // instead.
        const QPoint at =
            o == port ? static_cast<QMouseEvent*>(e)->position().toPoint() : w->geometry().center();
        const QModelIndex i = grid_->grid()->indexAt(at);
        if (i.isValid() && pick_.count(i.column()) && grid_->takesInput()) {
            pick(i.row(), i.column());
            return true;
        }
    }
    return false;
}

// The cursor must already stand on `row`, since the starting value is read from it before the
// picker opens.
void lookupCell(ui::XBrowse* grid, int row, const std::string& field, const QString& picker, int pshowrow,
                int pshowcol) {
    db::Cursor* c = grid->cursor();
    if (!c || c->eof()) return;
    ui::PickCall call{ui::FrameworkControl::formSetOf(grid),
                      grid,
                      QString::fromStdString(c->padded(field)),
                      pshowrow,
                      pshowcol,
                      {}};
    const QString answer = ui::openPickWindow(picker, {}, call);
    if (answer == ui::kNoShow) return;
    // The row is sought again because the cursor may have moved while the picker was open. An
    // empty answer is written too and so clears the field.
    if (grid->model()->goRow(row))
        c->replace(field, db::Value(std::string(cp950::rtrim(answer.toStdString()))));
}

void phraseCell(ui::XBrowse* grid, int row, const std::string& field) {
    db::Cursor* c = grid->cursor();
    if (!c || c->eof()) return;
    ui::PickCall call{ui::FrameworkControl::formSetOf(grid), grid, QString(), 5, 20, {}};
    const QString answer = ui::openPickWindow("seekphra", {}, call);
    const std::string phrase(cp950::rtrim(answer.toStdString()));
    if (answer == ui::kNoShow || phrase.empty() || !grid->model()->goRow(row)) return;
    // No separator is put between the two: " Rent " with the phrase "May" becomes "RentMay".
    c->replace(field, db::Value(std::string(cp950::trim(c->str(field))) + phrase));
}

// A blank key passes without asking `exists`. Used as an onTyped callback, a false result is what
// CellActions keeps as a refusal.
bool testKeyCell(ui::XBrowse* grid, int row, int column, const std::string& field,
                 const std::function<bool(const std::string&)>& exists) {
    db::Cursor* c = grid->cursor();
    if (!c || c->eof()) return true;
    const std::string v(cp950::rtrim(c->str(field)));
    if (cp950::trim(v).empty() || exists(v)) return true;
    const bool en = core::globals().english();
    ui::stopBox(en ? "Numbers are not file" : "此資料不在檔內", en);
    // Outside touch mode the value stays in the cell and the result is false; a cleared cell gives
    // true, as nothing wrong remains.
    const bool cleared = core::globals()._xtouchmode == "!" && grid->model()->goRow(row);
    if (cleared) c->replace(field, db::Value(std::string()));
    grid->model()->reloadRow(row);
    // The cell is taken up again once the editor that wrote it has gone.
    QPointer<ui::XBrowse> g(grid);
    // A zero timer runs after control is back in the event loop. The index is made only then, and
    // the guarded pointer covers a grid deleted meanwhile.
    QTimer::singleShot(0, grid, [g, row, column] {
        if (!g) return;
        const QModelIndex i = g->model()->index(row, column);
        g->grid()->setFocus(Qt::OtherFocusReason);
        g->grid()->setCurrentIndex(i);
    });
    return cleared;
}

// Without a source, refreshFromData leaves the text as it was set by hand.
ShownValue::ShownValue(QWidget* parent, const QString& name, std::function<QString()> t, int minWidth)
    : QLabel(parent), source(std::move(t)) {
    setObjectName(name);
    setMinimumHeight(40);
    setMinimumWidth(minWidth);
    setStyleSheet(ui::fieldStyle(17));
}

void ShownValue::refreshFromData() {
    if (source) setText(source());
}

}  // namespace hd::cashbook

namespace hd::cashbook {

ui::GridColumn amountColumn(const QString& header, const std::string& field, int width) {
    ui::GridColumn c{header, field, width};
    // The decimals are read each time a value is shown, and the stored value is not rounded.
    c.shown = [](const db::Value& v) {
        return QString::fromStdString(amountText(v.number(), amountDecimals()));
    };
    return c;
}

void amountBox(ui::STextBox* box) {
    // Accepts an empty text, "-1,234.5" or "12.34", but not "1.234". The places of the commas are
    // not checked; amountOf drops them.
    box->setValidator(
        new QRegularExpressionValidator(QRegularExpression(R"(^-?[0-9,]{0,17}(\.[0-9]{0,2})?$)"), box));
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setMinimumWidth(150);
}

// "1,234.5" gives 1234.5. Empty or unreadable text gives zero, so a caller cannot tell it from a
// typed 0.
Decimal amountOf(const QString& text) {
    QString t = text.trimmed();
    t.remove(',');
    return Decimal::parse(t.toStdString()).value_or(Decimal()).round(2);
}

// Leading blanks are kept; only the trailing ones go.
std::string bare(const QString& text) {
    return std::string(cp950::rtrim(text.toStdString()));
}

QLabel* caption(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setStyleSheet("font-size:17px;");
    return l;
}

void putText(QLineEdit* box, const std::string& value) {
    box->setText(QString::fromStdString(std::string(cp950::rtrim(value))));
    box->setModified(false);
}

void clearBoxes(std::initializer_list<QLineEdit*> boxes) {
    for (QLineEdit* b : boxes) {
        b->clear();
        b->setModified(false);
    }
}

void followGrid(ui::XBrowse* grid) {
    // With no current row the index is -1 and the cursor stays where it is.
    if (const int row = grid->grid()->currentIndex().row(); row >= 0) grid->model()->goRow(row);
}

// An empty grid is left alone. `column` matters only for "first" and "last", and any word other
// than those and "pgup" pages down.
void pageGrid(ui::XBrowse* grid, const QString& how, int column) {
    const int rows = grid->model()->listRows();
    if (rows == 0) return;
    if (how == "first" || how == "last") {
        grid->grid()->setCurrentListRow(how == "first" ? 0 : rows - 1, column);
        return;
    }
    QKeyEvent e(QEvent::KeyPress, how == "pgup" ? Qt::Key_PageUp : Qt::Key_PageDown, Qt::NoModifier);
    // sendEvent delivers before it returns, so the event can live on the stack.
    QApplication::sendEvent(grid->grid(), &e);
}

void pickIntoBox(ui::StdForms* window, ui::FGetKey* box, const QString& picker,
                 const std::function<QString(const QString&)>& pickAll) {
    const QString answer =
        pickAll ? pickAll(picker)
                : ui::openPickWindow(picker, {}, ui::PickCall{window, box, QString(10, ' '), 0, 0, {}});
    // Both a cancelled pick and a blank answer keep what the box held.
    if (answer != ui::kNoShow && !cp950::trim(answer.toStdString()).empty())
        box->text1->typeText(QString::fromStdString(bare(answer)));
    box->text1->setFocus();
}

}  // namespace hd::cashbook
