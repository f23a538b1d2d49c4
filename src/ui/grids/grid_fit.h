#pragma once
// Whole rows and whole texts in a grid, whatever room its window gives it. Every GridView (and so
// the list grid, the detail-line grid and the pick grids) has it from its constructor:
//   - the rows share the grid's height, as many as fit at the least row height (GridView's
//     kRowHeight unless set), so that no row shows in part;
//   - each column is at least as wide as its header and the texts of the rows on screen need; the
//     width the window gives a column is its wish. Where the wishes do not fit the grid, columns
//     wanting more than their texts need give way first, each by its share of what it can spare;
//     only what the texts need together beyond the grid's width scrolls sideways.
// The grid is fitted again on a resize and, once the event loop comes round, after a scroll or a
// change of its rows; one not on screen is fitted when it shows.
namespace hd::ui {

class GridView;

void installGridFit(GridView& grid);
// Fits the grid now (a grid not on screen waits until it shows).
void fitGrid(GridView& grid);
// The least height of a row; the rows drawn are at least this high.
void setLeastRowHeight(GridView& grid, int px);
// The rows that show whole at once.
int rowsShown(const GridView& grid);

}  // namespace hd::ui
