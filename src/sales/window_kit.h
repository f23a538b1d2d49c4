#pragma once
// Pieces the sales windows share: a date box with its calendar picture, and the four paging
// pictures of a list.
#include <QString>
#include <functional>

#include "platform/text/dates.h"

class QBoxLayout;
class QGridLayout;
class QWidget;

namespace hd::ui {
class ListGrid;
class STextBox;
class StdForms;
}  // namespace hd::ui

namespace hd::sales {

using DatePicker = std::function<Date(const Date&)>;

// A label, a date box showing `preset` and its calendar picture in `row` of `grid` from `column`
// on; the box is a target of the window's keyboard. `pick` is read when the picture is pressed, so
// a window's seam set later is used.
ui::STextBox* dateRow(ui::StdForms& w, QGridLayout* grid, int row, int column, const QString& caption,
                      const Date& preset, const QString& name, const DatePicker* pick);

// 最前, 上頁, 下頁, 最後 (itop, ipgup, ipgdn, iend) over `grid`, added to `into`.
void pagingPictures(QWidget* parent, ui::ListGrid* grid, QBoxLayout* into, int width, int height);

}  // namespace hd::sales
