#pragma once
// The list grid: the rows of one cursor of a data session shown for touch, read only. A tap on a
// cell reports it (cellClicked); the current row, when the list has one, carries the record mark.
// Its rows are the list's rows (a long list shows through the model's window, CursorModel).
// The pick lists (year list, manual list) and the keyboard's candidate grid are this grid.
//
//   auto* g = new ListGrid(box, "grid1");
//   g->bind(session(), "wordset8_tv",
//           {{.header = "", .field = "wdname1", .width = 90, .align = Qt::AlignCenter}});
//   g->setHeaderShown(false);
//   connect(g, &ListGrid::cellClicked, this,
//           [this, g](int row, int col) { pick(g->cellText(row, col)); });
#include "ui/grids/showgrid.h"

namespace hd::ui {

class ListGrid : public GridView {
    Q_OBJECT
public:
    explicit ListGrid(QWidget* parent, const QString& name = "grid1");

    void bind(db::DataSession& session, const std::string& alias, std::vector<GridColumn> columns);
    void setHeaderShown(bool on);
    void setMarkerShown(bool on);  // the row header with the record mark
    void setRowHeight(int px);
    void setTextPx(int px);

    int rowCount() const;
    QString cellText(int row, int column) const;
    // Counts and reads the rows again, after the cursor changed.
    void reload();

    // The current row: the cursor's row, marked; -1 for none.
    int currentRow() const;
    void setCurrent(int row);  // clamped to the rows; the cursor follows
    void first();
    void last();
    void pageUp();
    void pageDown();
    int rowsPerPage() const;

    // Scrolling alone, for lists without a current row.
    void scrollFirst();
    void scrollLast();
    void scrollPageUp();
    void scrollPageDown();

signals:
    void cellClicked(int row, int column);
};

}  // namespace hd::ui
