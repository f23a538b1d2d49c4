#pragma once
// What the front desk's balance entries (the top-up `getpremoney` and the quick leave `srest2`) build
// alike: the window's caption and mode with a grid under its heading, captioned rows of fields with
// their pictures, and the read-only values they show.
#include <QGridLayout>
#include <QLabel>
#include <QString>
#include <initializer_list>
#include <tuple>

#include "ui/forms/stdforms.h"

namespace hd::members {

// A read-only value of the entry, named `name`.
QLabel* shown(QWidget* parent, const QString& name);
// A field's caption at the entries' size.
QLabel* entryCaption(ui::StdForms& w, const QString& text);
// The caption and mode of the window, a grid under the heading; answers the grid.
QGridLayout* entryGrid(ui::StdForms& w, const QString& title, const QString& heading);
// Captioned fields a row each from `row` on, with the picture beside a field that has one;
// answers the row after them.
using EntryRow = std::tuple<QString, QWidget*, QWidget*>;
int entryRows(ui::StdForms& w, QGridLayout* lay, int row, std::initializer_list<EntryRow> rows);

}  // namespace hd::members
