#pragma once
// What the cash book's line grids add to the framework's line grid: cells that act on F2 or a
// double click (a lookup cell's picker, a summary's phrase pick), cells whose typed value is
// tested or followed when it is written, and a display text beside a field.
#include <QLabel>
#include <QObject>
#include <functional>
#include <map>

#include "platform/text/decimal.h"
#include "ui/forms/stdforms.h"
#include "ui/grids/showgrid.h"

class QLineEdit;

namespace hd::ui {
class FGetKey;
class STextBox;
class XBrowse;
}  // namespace hd::ui

namespace hd::cashbook {

class CellActions : public QObject {
    Q_OBJECT
public:
    explicit CellActions(ui::XBrowse* grid);

    // F2 or a double click on a cell of `column` (from 0) while the window adds or edits: `act`
    // with the cell's row, the cursor standing on it and no cell editor open.
    void onPick(int column, std::function<void(int row)> act);
    // A typed value of `column` was written into the cursor (the cell left, Enter, or a button
    // that writes what is typed first): `written` with the row, the cursor on it; false when it
    // refused the value.
    void onTyped(int column, std::function<bool(int row)> written);
    // What F2 or a double click does on that cell.
    void pick(int row, int column);
    // Whether a typed value was refused since the last call: a save then stops.
    bool takeRefusal();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void written(const QModelIndex& from, const QModelIndex& to);
    ui::XBrowse* grid_;
    std::map<int, std::function<void(int)>> pick_;
    std::map<int, std::function<bool(int)>> typed_;
    bool inTyped_ = false, refused_ = false;
    int refusedColumn_ = -1;
};

// The picker of a lookup cell: opened with the cell's value, its answer (other than "NOSHOW")
// written into `field` of the cursor's current row.
void lookupCell(ui::XBrowse* grid, int row, const std::string& field, const QString& picker, int pshowrow = 5,
                int pshowcol = 5);
// The phrase pick of a summary cell: the phrase chooser with an empty text, row 5, column 20; the
// phrase appended to the trimmed text.
void phraseCell(ui::XBrowse* grid, int row, const std::string& field);
// The test of a typed key: a value not on file is refused with "此資料不在檔內" (cleared in touch
// mode) and the cell taken up again. True when no refused value stays in the cell.
bool testKeyCell(ui::XBrowse* grid, int row, int column, const std::string& field,
                 const std::function<bool(const std::string&)>& exists);

// An amount column of a line grid: shown with the amount mask (getpiccomma(14, amount decimals)),
// typed as a plain number.
ui::GridColumn amountColumn(const QString& header, const std::string& field, int width);

// The amount boxes of the line panels: a number with separators and two places, right-aligned.
void amountBox(ui::STextBox* box);
Decimal amountOf(const QString& text);

// What the cash book's windows share around their grids and entry panels.
// A typed text with the trailing blanks taken off, as the tables hold it.
std::string bare(const QString& text);
// A caption of the entry panels.
QLabel* caption(QWidget* parent, const QString& text);
// A stored value into a panel box (trailing blanks off), the box then unchanged by the user.
void putText(QLineEdit* box, const std::string& value);
// The panel boxes emptied, none of them changed by the user.
void clearBoxes(std::initializer_list<QLineEdit*> boxes);
// The cursor on the grid's current row, before a step that works on the cursor's row.
void followGrid(ui::XBrowse* grid);
// The grid's first, last ("first", "last": that row's cell of `column`) or next page of rows
// ("pgup", "pgdn": as the page keys move).
void pageGrid(ui::XBrowse* grid, const QString& how, int column);
// A search picture of a panel: the picker (through `pickAll` where it is set) opened on `box`,
// a chosen key typed into it; the box takes the focus again either way.
void pickIntoBox(ui::StdForms* window, ui::FGetKey* box, const QString& picker,
                 const std::function<QString(const QString&)>& pickAll);

// A display-only text (a name beside a code, a total), redrawn with the window's controls.
class ShownValue : public QLabel, public ui::FrameworkControl {
    Q_OBJECT
public:
    ShownValue(QWidget* parent, const QString& name, std::function<QString()> source = {},
               int minWidth = 120);
    // What the text is redrawn from; none: the text set stays.
    std::function<QString()> source;
    void refreshFromData() override;
};

}  // namespace hd::cashbook
