#pragma once
// The frame of the cashier's small touch windows, each a form set in mode 3 of touch buttons over
// one box (the keypads of this folder, and the small windows of the ordering screen and the tiles
// built the same way): a box held to a limit, the caller's session, the frame and the title; and
// the box and keys the keypads are built of.
#include <QString>
#include <functional>

#include "cashier/keypad_rules.h"
#include "ui/forms/number_put.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace hd::db {
class DataSession;
}  // namespace hd::db

namespace hd::ui {
class StdForms;
}  // namespace hd::ui

namespace hd::cashier {

// A box of the cashier's keypads and windows held to `limit`: a keyboard types only the form the
// limit allows (digits, a point and a sign as it has them, entryForm); a number with more whole
// digits than the caller's field holds is refused where it is typed, by key, paste or scan, with
// `caption` (empty: the label beside the box) and the field's limit at `shown` decimals (-1: the
// limit's own) (ui::holdNumber); the box then becomes what `refused` makes it (empty: as it was).
// A text limit (a card number) takes no more than its places.
void holdEntry(QLineEdit* box, const EntryLimit& limit, const QString& caption, int shown = -1,
               std::function<void()> refused = {});
// The room such a box gives, as the shape of the caller's field.
ui::NumberShape entryShape(const EntryLimit& limit, int shown = -1);

// The data session of the window `parent` belongs to, which a keypad works in; nullptr for none.
db::DataSession* callerSessionOf(QWidget* parent);

// The frame of the cashier's small windows: no close box, mode 3 so that their boxes take input,
// centred, without a title bar unless `titleBar`; the grid they lay their parts on. The title that
// stands inside such a window.
QGridLayout* keypadFrame(ui::StdForms& w, const QString& caption, bool titleBar = false);
QLabel* keypadTitle(QWidget* parent, const QString& text);

// ---------------------------------------------------------------- the keypads' parts

// A keypad's box: large, right-aligned, held to `limit` when there is one.
QLineEdit* padBox(QWidget* parent, const EntryLimit* limit, const char* name = "text1");
// A touch key of `w` that runs `act`.
QPushButton* padKey(ui::StdForms& w, const QString& name, const QString& caption, std::function<void()> act,
                    int width = 96, int height = 64);
// The key of `w` with `caption`; nullptr for none.
QPushButton* findKey(const ui::StdForms& w, const QString& caption);
// The box takes the focus with the caret at the end (or at `b`'s caret).
void showBox(QLineEdit* box, const KeypadBox& b);
// What the box holds: its text, caret and whether the whole text is selected.
KeypadBox boxOf(const QLineEdit* box);
// A key's result into a number box: shown when its number fits the room; otherwise the box is as
// it opened and the refusal names it.
void enterNumber(QLineEdit* box, const KeypadBox& next, const KeypadBox& opening, const QString& caption,
                 const ui::NumberShape& room);
// The digit keys 7 8 9 / 4 5 6 / 1 2 3 / 0 and the erase key in rows from `row` of `lay`.
void digitGrid(ui::StdForms& w, QGridLayout* lay, int row, const QString& backCaption,
               const std::function<void(char)>& digit, const std::function<void()>& back);

}  // namespace hd::cashier
