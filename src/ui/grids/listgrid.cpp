/*
 * Turns a GridView into a read-only touch list and moves its current row by way of the cursor
 * model. Row numbers here are places in the whole list, while Qt's indexes count rows of the
 * model, which for a long list holds just a window. The paging and end moves go through
 * setCurrent, which clamps them and takes the record mark along; the scroll methods work on the
 * view alone.
 */
#include "ui/grids/listgrid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>

#include "ui/grids/grid_fit.h"

namespace hd::ui {

ListGrid::ListGrid(QWidget* parent, const QString& name) : GridView(parent, name) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);  // nothing but the record mark shows the current row
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setStyleSheet("QScrollBar:vertical{width:28px;}");
    horizontalHeader()->setStretchLastSection(true);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        // The view reports a model row: with the window starting at list row 200, a tap on row 3
        // is sent on as 203.
        if (i.isValid()) emit cellClicked(cursorModel()->listRow(i.row()), i.column());
    });
}

void ListGrid::bind(db::DataSession& session, const std::string& alias, std::vector<GridColumn> columns) {
    cursorModel()->setSource(&session, alias);
    setColumns(std::move(columns));
    reload();
}

void ListGrid::setHeaderShown(bool on) {
    horizontalHeader()->setVisible(on);
}
void ListGrid::setMarkerShown(bool on) {
    verticalHeader()->setVisible(on);
}

void ListGrid::setRowHeight(int px) {
    setLeastRowHeight(*this, px);  // the least: the rows share the grid's height whole
}

void ListGrid::setTextPx(int px) {
    QFont f = font();
    f.setPixelSize(px);
    setFont(f);
    horizontalHeader()->setFont(f);
}

int ListGrid::rowCount() const {
    return cursorModel()->listRows();
}

QString ListGrid::cellText(int row, int column) const {
    if (row < 0 || row >= rowCount()) return {};
    return cursorModel()->text(row, column);
}

void ListGrid::reload() {
    cursorModel()->reload();
    followCursor();
}

int ListGrid::currentRow() const {
    return cursorModel()->currentRow();
}

void ListGrid::setCurrent(int row) {
    // An empty list leaves no range to clamp to: std::clamp from 0 to -1 is undefined.
    if (rowCount() == 0) return;
    row = std::clamp(row, 0, rowCount() - 1);
    // The row is brought into the window first, as a row outside it has no index to make current.
    const QModelIndex i = showListRow(row, QAbstractItemView::PositionAtCenter);
    setCurrentIndex(i);
    // Covers an index that was current already, for which Qt sends no change.
    cursorModel()->setCurrentRow(row);
}

int ListGrid::rowsPerPage() const {
    return rowsShown(*this);
}

void ListGrid::first() {
    setCurrent(0);
}
void ListGrid::last() {
    setCurrent(rowCount() - 1);
}
void ListGrid::pageUp() {
    // Without a current row (-1) paging counts from 0. From row 4 with ten rows a page this asks
    // for -6, which setCurrent turns into 0.
    setCurrent(std::max(0, currentRow()) - rowsPerPage());
}
void ListGrid::pageDown() {
    setCurrent(std::max(0, currentRow()) + rowsPerPage());
}

void ListGrid::scrollFirst() {
    scrollToTop();
}
void ListGrid::scrollLast() {
    scrollToBottom();
}
void ListGrid::scrollPageUp() {
    QScrollBar* b = verticalScrollBar();
    // QScrollBar holds the value within its range.
    b->setValue(b->value() - b->pageStep());
}
void ListGrid::scrollPageDown() {
    QScrollBar* b = verticalScrollBar();
    b->setValue(b->value() + b->pageStep());
}

}  // namespace hd::ui
