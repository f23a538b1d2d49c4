#pragma once
// Pieces the sales windows share: a date box with its calendar picture, the four paging pictures
// of a list, the picture of an amount box, and how a report window shows its dates and hands its
// rows to a layout.
#include <QString>
#include <QVariantMap>
#include <functional>
#include <string>

#include "platform/text/dates.h"

class QBoxLayout;
class QGridLayout;
class QObject;
class QValidator;
class QWidget;

namespace hd::db {
class DataSession;
class Database;
}  // namespace hd::db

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

// A number of 14 places counting the point, with `decimals` places after it (the pictures of the
// amount and unit-price boxes).
QValidator* pictureValidator(int decimals, QObject* parent);

// A date as the site shows dates; empty for none.
QString shownDate(const Date& d);

// The layout's table selected at its first row, the page count asked for, the dispatch run; the
// caller's alias selected again.
void dispatch(db::DataSession& s, const std::string& rows, int lnPrint, const QString& layout, int lnBpageno,
              int lnEpageno, const QString& lcXr2exp_prg, QVariantMap vars);

// The totals a report gathered on the companion, once its rows are read.
void dropGroups(db::Database& reader, const std::string& groups);

}  // namespace hd::sales
