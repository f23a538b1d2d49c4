#pragma once
// The detail-line grid: the lines of a document (or a result list) in Grid1 over the cursor named in
// pbrowselect, with the row buttons insert a line (Scmdbtn1), delete a line (Scmdbtn2) and copy a
// line (Scmdbtn3). Cells take input only in window modes 1 and 3, column by column as pbrowmark
// allows; the row buttons act only then, and keep the line numbers (line_no, else no) in sequence.
#include <QFrame>
#include <QPushButton>
#include <array>
#include <functional>
#include <vector>

#include "core/outcome.h"
#include "ui/grids/showgrid.h"

namespace hd::ui {

// The last line number a document's lines take: the largest whole number their numbering field
// (line_no, else no) holds, 999 for N(5,1); 0 when they have none.
long long lastLineNumber(const db::Cursor& lines);
// One line more is refused, naming that limit, once the lines hold as many ("本單明細已達 999 筆上限,
// 無法再新增明細"); nothing while one more fits. Every way of adding a line asks first (an entry
// panel's OK, copy, insert, the grid's own row below the last), so no line is ever half added.
core::Outcome noRoomForLine(db::Cursor& lines);
// The same in a window: says the refusal, and answers whether one line more fits.
bool roomForLine(db::Cursor& lines);

class XBrowse : public QFrame, public FrameworkControl {
    Q_OBJECT
public:
    explicit XBrowse(QWidget* parent, const QString& name = "xbrowse1");

    QString pbrowselect = "opitem_v";                // alias of the lines
    QString pbrowcolname = "Form1.xbrowse1.grid1.column1";  // the column the focus returns to
    QString pbrowmark = "1111111";                   // '0': that column is read-only in modes 1 and 3
    int pactiverow = 1;                              // active cell, within the visible rows
    int pactivecol = 1;                              // and columns
    long long pnowrecno = 0;                         // record number of the active row
    bool pkeepnumbers = false;  // the row buttons leave the line numbers as they are (a new line: 0)

    // Binds the grid to pbrowselect of the window's session with these columns.
    void bind(std::vector<GridColumn> columns);

    GridView* grid() const { return grid_; }
    CursorModel* model() const { return grid_->cursorModel(); }
    db::Cursor* cursor() const { return model()->cursor(); }
    QPushButton* button(int n) const;  // 1 insert, 2 delete, 3 copy
    void setButtonsVisible(bool on);

    bool takesInput() const;                // the window is in mode 1 or 3
    bool columnEditable(int column) const;  // from 0: mode and mask

    // The entry rule, run when the focus comes into the grid from outside it. A window that sets
    // onEnter replaces it (and may call enterGrid() itself).
    std::function<void()> onEnter;
    void enterGrid();

    // Insert and copy answer whether a line was added (none past the last line number, said).
    bool insertLine();
    void deleteLine();
    bool copyLine();

    // The cell at visible row `row` and column `column` (both from 1) becomes the active cell.
    void activateCell(int row, int column);
    // The focus into the grid at `column` (from 1) of the current row.
    void focusColumn(int column);

    void refreshFromData() override;
    void commitToData() override;

private:
    void lineOperation(const std::function<void(db::Cursor&)>& op);
    using Rows = std::vector<std::vector<db::Value>>;
    StdForms* form() const { return formSetOf(this); }
    db::DataSession* session() const;
    bool addRowBelow(QKeyEvent* e);
    void onCurrentChanged(const QModelIndex& now);
    int linePosition();  // of the current line from 1, counted from the first row
    Rows allRows();
    int lineField() const;  // the numbering field: line_no, else no; -1 when neither
    void renumber(Rows& rows) const;
    void rebuild(const Rows& rows);
    void afterRowOperation(int goToRow);
    int firstColumn() const;  // from pbrowcolname, from 1

    GridView* grid_;
    std::array<QPushButton*, 3> buttons_{};
    bool noEntry_ = false;  // focus moves of the grid's own that are no entry
};

}  // namespace hd::ui
