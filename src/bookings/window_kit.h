#pragma once
// What the booking windows share: a row of the window's own pictures, row captions, date boxes
// with their calendar picture, pick windows reached by name and their answers put in a box, the
// picker button sets and the names beside codes.
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <map>
#include <string>

#include "platform/text/dates.h"
#include "ui/controls/controls.h"
#include "ui/forms/function_bar.h"
#include "ui/grids/showgrid.h"

namespace hd::ui {
class STextBox;
class PickerForm;
}  // namespace hd::ui

namespace hd::bookings {

// A row of the window's own pictures (no title, keyboard, teaching, help or adjust of its own):
// each picture acts, and shows enabled, only in the modes it names.
ui::FunctionBar* pictureRow(ui::StdForms& f, QWidget* parent, const QString& name);

// A picture button beside a box.
QPushButton* sidePicture(QWidget* parent, const QString& name, const QString& caption, int width = 60);

// A caption of a row, before its box, in the booking windows' type.
QLabel* rowCaption(QWidget* parent, const QString& text);

// A picked code goes into its box (without its trailing blanks), which takes the focus either way.
void putPick(ui::InputBox* box, const QString& answer);

// Opens the pick window registered under `name` for `field` with `value` (the window's answer,
// kNoShow when it is not built); a list window gets `listAlias` as the cursor to list.
QString pick(ui::StdForms& caller, const QString& name, QWidget* field, const QString& value,
             const QString& listAlias = {});

// The date a box shows (the empty date for an empty box); nullopt after the refusal was said.
std::optional<Date> boxDate(QLineEdit* box);
void showDate(QLineEdit* box, const Date& d);
// The calendar picture of a date box: the date picker with the box's date, its answer typed in.
void calendarInto(ui::StdForms& f, ui::InputBox* box);

// A column computed from the row: the name of its code in another table.
ui::GridColumn nameColumn(const QString& header, const char* codeField, const char* table, const char* key,
                          const char* field, int width);

// The slot list of the slot pictures: a copy of every slot of `table` in code order, listed in the
// slot picker `lookhktime` (or `lookhktime1`); "S查無資料" and "" when there is no slot. Answers
// the picked code as stored, or a blank text.
QString pickSlotFromList(ui::StdForms& caller, const char* table, const QString& picker, QWidget* field);

// What a box holds for a rule that tells a picked code (the whole stored code, blanks included)
// from a typed one (as typed): the last pick while the box still shows it, else the text.
class PickedCodes {
public:
    void remember(QLineEdit* box, const QString& picked);
    QString value(QLineEdit* box) const;

private:
    std::map<QLineEdit*, QString> picked_;
};

}  // namespace hd::bookings
