#pragma once
// What the back office's invoice windows share besides window_kit.h: the amount column of an
// invoice list, dates as shown and typed, the opening column of a window, and the company field of
// the allocation windows with the name that follows its code.
#include <QString>
#include <functional>
#include <optional>

#include "platform/db/session.h"
#include "platform/text/dates.h"
#include "ui/grids/listgrid.h"

class QLabel;
class QVBoxLayout;

namespace hd::ui {
class FGetKey;
class STextBox;
class StdForms;
}  // namespace hd::ui

namespace hd::invoices {

// A list column of the row's tax amount, with the site's amount decimals and thousands commas.
ui::GridColumn amountColumn(const char* header, int width);

// A date as the site shows dates; a box's date as typed: empty for an empty box, nullopt when it
// cannot be read.
QString shownDate(const Date& d);
std::optional<Date> typedDate(const ui::STextBox* box);

// The opening of the back-office windows here: the caption and mode, a column with the heading.
QVBoxLayout* backOfficeColumn(ui::StdForms& w, const QString& title, int spacing);

// The name of the company whose code the field holds; blank for none.
void showCompanyName(db::DataSession& s, ui::FGetKey* key, QLabel* name);

// The company of an allocation window: its key field (the caption stands in the window's grid)
// and the company's name beside it, which follows the typed code.
void companyField(ui::StdForms& w, ui::FGetKey*& key, QLabel*& name, int width);

// The company picker's answer into the field: a code chosen is typed and its name shown, a cancel
// empties the name and leaves the code.
void takeCompany(ui::StdForms& w, ui::FGetKey* key, QLabel* name, const std::function<QString()>& pick);

}  // namespace hd::invoices
