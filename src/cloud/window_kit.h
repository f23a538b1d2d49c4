#pragma once
// What the two cloud wizards' windows share: a date range row with its calendar buttons, and the
// reading of a range.
#include <QString>
#include <functional>

#include "cloud/upload.h"

class QGridLayout;

namespace hd::ui {
class InputBox;
class PChoiceX;
class StdForms;
}  // namespace hd::ui

namespace hd::cloud {

using DatePicker = std::function<Date(const Date&)>;

// The range `name` captioned `caption` in `lay` at (row, col), its boxes preset to `from` and `to`,
// tracked by the keyboard button, with the calendar buttons "<name>_cal1" and "<name>_cal2" in the
// next column. `pick` (when set at the press) stands in for the calendar.
ui::PChoiceX* addDateRange(ui::StdForms& f, QGridLayout* lay, int row, int col, const QString& name,
                           const QString& caption, const QString& from, const QString& to,
                           const DatePicker* pick);

// The search pictures "<name>_seek1" and "<name>_seek2" beside the two boxes of a key range, in `lay`
// at (row, col): each opens the pick window `picker` with a blank start and puts a chosen key in its
// box.
void addKeySearch(ui::StdForms& f, QGridLayout* lay, int row, int col, ui::InputBox* from, ui::InputBox* to,
                  const QString& name, const QString& picker);

// The two dates of a range; false with the refusal shown (and the box focused). An empty box is an
// empty date when `emptyAllowed`.
bool readRange(ui::PChoiceX* r, DateRange& out, bool emptyAllowed = false);

}  // namespace hd::cloud
