#pragma once
// Grids over cursors, the pick grid and the picker windows.
//
// CursorModel shows the rows of one cursor of a data session, by alias, and reads them only as the
// view asks for them: a grid over a hundred thousand rows reads the rows it paints and no more.
// GridView is the touch-sized table view both grids use. ShowGrid is the pick grid: a grid with OK
// and quit buttons that turns a gesture on a row into the window's answer. PickerForm and its kinds
// (SeekPicker over a search view, LookPicker over the caller's selected cursor) and SearchDialog
// carry the answers back to the caller.
#include <QAbstractTableModel>
#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "ui/forms/stdforms.h"

class QLineEdit;
class QTimer;
class QFormLayout;
class QVBoxLayout;

namespace hd::ui {

class FGetKey;
struct KeyLookupOptions;

// One column of a grid: a field of the record source, or a computed text.
struct GridColumn {
    QString header;
    std::string field;                              // field of the record source
    int width = 140;                                // pixels
    std::function<QString(db::Cursor&)> expr = {};  // computed from the current row instead
    bool readOnly = false;                          // never takes input (computed columns neither)
    QString button = {};                            // a button in every row with this caption
    std::function<void(int row)> onButton = {};     // pressed: the row is current first
    Qt::Alignment align = {};                       // none: numbers right, the rest left
    // The field's value as the cell shows it (an amount mask); typing starts from the plain text.
    std::function<QString(const db::Value&)> shown = {};
};

// The caller's private variable that a list or a search dialog writes, under the name the caller
// gave it ("cCtmno", "cGoodno" …). The caller declares it, with its starting value, before it opens
// the window, and reads it afterwards.
struct CallerVar {
    QString name;
    QVariant value;
};

// The grid's text of a value of field `f`: texts as stored, numbers with the site's decimals of the
// field's kind (a quantity, a price or an amount, core/field_decimals.h; a rate its field's own),
// dates in the session's shown form (core/dateform.h).
QString shownText(const db::FieldDef& f, const db::Value& v);
// The text a cell's editor starts from: as shown, but a number with every place it holds past the
// site's (up to the field's), so that a cell typed into and left as it was keeps its value.
QString editText(const db::FieldDef& f, const db::Value& v);
// The value typed as `text` for field `f`; nullopt when it is no value of that type.
std::optional<db::Value> typedValue(const db::FieldDef& f, const QString& text);

// The rows of the cursor are the list's rows, from 0. A list of up to kWholeRows rows is the
// model's rows as they stand: row r of the model is row r of the list. A longer list is shown
// through a window: the model holds the rows the view has room for, from the list row top(), and
// the view (GridView) runs its scroll bar over the whole list and moves the window. What a list
// costs at show, at its last row and in memory then follows the screen, not the list. A row is
// reached from the nearest place known (the first row, the last, a row read before, a place the
// cursor counted, each found by an indexed query), never by counting the rows from the top. A row
// far from every place (the scroll bar dragged into a list of millions) is not waited for: the
// cursor counts places toward it a stretch at a time between the window's events, its cells stay
// empty meanwhile and fill once it is near; a list whose count is not known (a view with a
// condition) is counted the same way, its first rows shown at once.
class CursorModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kWholeRows = 1000;

    explicit CursorModel(QObject* parent = nullptr);

    // The record source: a cursor of `session` by alias, looked up each time it is used, so a
    // cursor opened again under the same alias is followed.
    void setSource(db::DataSession* session, const std::string& alias);
    const std::string& alias() const { return alias_; }
    db::DataSession* session() const { return session_; }
    db::Cursor* cursor() const;

    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn>& columns() const { return columns_; }
    // Asked per column whether a cell takes input now (no function: none does).
    std::function<bool(int column)> editable;
    // Asked, with the cursor on the cell's row, before a typed value goes in (a document's totals
    // that must hold it): false keeps the cell as it was, the refusal said by it.
    std::function<bool(int row, const std::string& field, const db::Value& v)> accept;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The list: its rows, whether it shows through a window, the list row of the model's row 0.
    int listRows() const { return count_; }
    bool windowed() const { return count_ > kWholeRows; }
    int top() const { return windowed() ? top_ : 0; }
    int listRow(int modelRow) const { return top() + modelRow; }
    // The model's row of a list row; -1 when the window does not hold it.
    int modelRow(int listRow) const;
    // The rows the view has room for: the rows of the window.
    void setWindowRows(int rows);
    // Moves the window so that list row `row` comes first, as far as the list goes.
    void setTop(int row);
    // The text a cell of any list row shows.
    QString text(int listRow, int column) const;

    // Counts the rows again and forgets what was read (after a requery or changes of the cursor).
    void reload();
    // Forgets what was read of one row of the model (after the cursor's current row changed).
    void reloadRow(int row);
    // Moves the cursor to row `row` of the model (from 0); false when the cursor refused to move or
    // has no such row.
    bool goRow(int row);
    // The cursor follows the current row to row `row` of the model: at once where it is near,
    // else once the count has come near it.
    void follow(int row);
    // Whether a place far off is being counted toward (its rows not read yet).
    bool counting() const { return target_ >= 0; }
    // Whether listRows() is the list's count (not yet: a view with a condition shows its first
    // rows while it is counted); `then` runs once it is (at once when it is).
    bool counted() const { return counted_; }
    void afterCount(std::function<void()> then);
    // The same for a row of the list.
    bool goListRow(int row);
    // The list row of the cursor's current row, -1 when it stands past its last row.
    int cursorListRow();
    // The list row drawn as current: highlighted (when a highlight colour is set) and marked in
    // the row header.
    void setCurrentRow(int listRow);
    int currentRow() const { return current_; }
    QColor highlight;           // invalid: no highlight
    QColor others = Qt::white;  // the other rows, with a highlight set

    // Rows read from the cursor since the source was set.
    long long rowsRead() const { return rowsRead_; }

signals:
    // The window moved: the model's rows now show other rows of the list.
    void windowMoved();
    // The list row drawn as current changed (-1: none), or the list was read again under it.
    void currentRowChanged(int listRow);

private:
    struct CachedRow {
        std::vector<QString> cells;
        std::vector<QString> edits;  // the texts typing starts from where they differ from the shown
    };
    // Where the cursor stood: its row by the number its table gives it, or past the end.
    struct Mark {
        bool eof = true;
        int64_t id = 0;
    };
    static constexpr int kBlock = 50;  // rows read at a time
    // A row further than this from every place known is counted toward between events, not read
    // at once; one count goes on for this long at a time.
    static constexpr long long kFarRows = 4 * db::Cursor::kPlaceRows;
    static constexpr int kCountSliceMs = 25;
    static constexpr int kReadHoldMs = 1000;  // after a failed read, how long the grid reads nothing
    const CachedRow* rowAt(int row) const;
    // Reads the block of rows from `first`; a read the data layer fails leaves the rows last read in
    // view (logged, not said: the press that met the failure says it).
    void readBlock(int first) const;
    void readRows(db::Cursor& c, int first) const;
    // Moves the cursor to list row `row` from the nearest place known.
    bool reach(db::Cursor& c, int row) const;
    // The rows from list row `row` to the nearest place known; the place.
    enum class From { First, Last, Read, Place };
    long long nearest(db::Cursor& c, int row, From& from, int& markRow) const;
    // Counts toward list row `row` (or the list's end, for its count) between events.
    void countToward(long long row) const;
    void countOn();
    void setCount(int n);
    QString cellOf(db::Cursor& c, int column, bool forEdit = false) const;
    // Whether typing into the column starts from another text than it shows (a mask, or a number
    // shown with fewer places than its field holds).
    bool editsApart(db::Cursor& c, int column) const;
    Mark mark(db::Cursor& c) const;
    void restore(db::Cursor& c, const Mark& m) const;
    void trimTo(int rows);
    void forget() const;
    int windowRows() const { return std::min(span_, count_); }
    void windowChanged();

    db::DataSession* session_ = nullptr;
    std::string alias_;
    std::vector<GridColumn> columns_;
    int count_ = 0;
    bool counted_ = false;  // count_ is the cursor's count, not a first guess
    int top_ = 0;
    int span_ = kBlock;
    int current_ = -1;
    mutable std::unordered_map<int, CachedRow> cache_;
    mutable std::unordered_map<int, CachedRow> lastRead_;  // what was read before the cache was last emptied
    mutable long long readsHeldUntil_ = 0;                 // ms since the epoch; 0: reads go ahead
    mutable std::map<int, int64_t> marks_;  // the rows read: list row -> the row's number in its table
    mutable long long rowsRead_ = 0;
    mutable long long target_ = -1;  // the list row counted toward; -1: none
    int follow_ = -1;                // the list row the cursor is to go to once it is near
    std::vector<std::function<void()>> afterCount_;
    QTimer* counter_ = nullptr;
};

// Draws button columns and remembers the editor it has open, so that the view can write it; says
// which cell each write of an editor went into (cellWritten), however the write came about (Enter,
// Tab, a click elsewhere), while the grid's current cell may have moved on already.
class CellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o,
                          const QModelIndex& i) const override;
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& i) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& i) const override;
    QWidget* openEditor() const { return editor_; }

signals:
    void cellWritten(const QModelIndex& cell) const;

private:
    mutable QPointer<QWidget> editor_;
};

// The table view of both grids, sized for fingers: rows 44 px, 16 px text, fixed row and header
// sizes, a row header that marks the current row, wide scroll bars. The cursor follows the current
// row; pressing a button column calls its function.
class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent, const QString& name = "Grid1");
    CursorModel* cursorModel() const { return model_; }
    void setColumns(std::vector<GridColumn> columns);
    // Writes what the open cell editor holds into the cursor and closes it.
    void commitOpenEditor();
    // Closes the open cell editor without writing it.
    void discardOpenEditor();
    // The editor of the cell being typed into; nullptr when none is open.
    QWidget* cellEditor() const { return delegate_->openEditor(); }
    // The cells' delegate: its cellWritten says which cell a typed value went into.
    CellDelegate* cellDelegate() const { return delegate_; }
    // The current row becomes the cursor's current row (none when it stands past its end); the
    // cursor is not moved meanwhile.
    void followCursor();
    // No row is drawn as current (the cursor stays where it is) until one is tapped or set.
    void clearCurrentRow();
    // The model's row shown at the top.
    int topRow() const;
    // Brings a row of the list on screen (moving the window of a long list) and answers its index
    // in the model, in the current column.
    QModelIndex showListRow(int row, ScrollHint hint = EnsureVisible);
    // The list row of the current index; -1 for none.
    int currentListRow() const;
    // Row `row` of the list (clamped to it) becomes the current row, on screen, in `column` (-1:
    // the current column); the cursor follows.
    void setCurrentListRow(int row, int column = -1);
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    // Keys first offered to the owner; true when it took the key.
    std::function<bool(QKeyEvent*)> keyHook;
    Qt::FocusReason lastFocusReason() const { return lastReason_; }
    static constexpr int kRowHeight = 44;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    // A long list: the scroll bar runs over the list's rows and moves the model's window; the keys
    // move over the list.
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void onCurrentChanged(const QModelIndex& now);
    void onWindowMoved();
    void barToWindow();
    bool placingBar_ = false;
    CursorModel* model_;
    CellDelegate* delegate_;
    bool following_ = false;
    Qt::FocusReason lastReason_ = Qt::OtherFocusReason;
};

// A list whose window acts on a chosen row (a reprint, a void) chooses by the row drawn as current:
// whichever way a row became current (a tap on any of its cells, a key, a paging button, the first
// row at the opening), that row is the chosen one and no other. `chosen` runs, with the cursor on
// that row, each time the row drawn changes or the list is read again under it, and with nullptr
// while none is drawn. The window shows and acts on what it was last given.
//
//   ui::followChosenRow(*list, this, [this](db::Cursor* row) {
//       chosenBox->setText(row ? QString::fromStdString(row->str("tradeno")) : QString());
//   });
void followChosenRow(GridView& grid, QObject* context, std::function<void(db::Cursor* row)> chosen);

// The pick grid: Grid1 over a cursor, Command1 (OK) and Command2 (quit). Its class behaviour, each
// step replaceable by the window through the handler of the same name:
//   column1DblClick — the window's answer pkeyvalue := column 1 of the row, pshowmark := true,
//                     the window closes; Enter on column 1 runs it too;
//   column2DblClick — column 1 of the same row becomes current, column1DblClick runs and the
//                     window closes whatever that handler did;
//   command1Click   — runs column1DblClick on the current row;
//   command2Click   — pkeyvalue := "NOSHOW", pshowmark := false, the window closes;
//   otherDblClick   — a double click on a later column: none by default; set, it runs with the
//                     row made current (lists that pick on any cell).
// With tapToPick a single tap on any cell of a row runs column1DblClick on that row (touch layout).
// The current row is drawn rgb(128,255,255), the others white; the cursor follows the current row.
class ShowGrid : public QFrame, public FrameworkControl {
    Q_OBJECT
public:
    explicit ShowGrid(QWidget* parent, const QString& name = "showgrid1");

    // Binds the grid to a cursor of the window's session (or of `session`) and its columns.
    void bind(const std::string& alias, std::vector<GridColumn> columns);
    void bind(db::DataSession& session, const std::string& alias, std::vector<GridColumn> columns);
    // Binds to the alias selected in the window's session at this moment.
    void bindSelected(std::vector<GridColumn> columns);

    GridView* grid() const { return grid_; }
    CursorModel* model() const { return grid_->cursorModel(); }
    db::Cursor* cursor() const { return model()->cursor(); }
    QPushButton* command1() const { return ok_; }
    QPushButton* command2() const { return quit_; }

    std::function<void()> column1DblClick, column2DblClick, command1Click, command2Click, otherDblClick;
    bool tapToPick = false;

    // The class steps, for handlers that run them.
    void pick();  // column 1 of the current row becomes the answer; the window closes
    void quit();  // "NOSHOW"; the window closes
    void release(int result = QDialog::Accepted);

    int currentRow() const;
    void setCurrentRow(int row);
    // The value of a cell as the pick answers it: texts with their trailing blanks to the field's width.
    // Moves the cursor to the row (its end when `row` is -1).
    QString cellValue(int row, int column);
    QString currentKey() { return cellValue(currentRow(), 0); }

    // Scrolling of the touch buttons.
    void pageUp();
    void pageDown();
    // The current row follows the cursor after it was moved elsewhere.
    void syncToCursor();

    void refreshFromData() override;

signals:
    void answered(const QVariant& key);

private:
    void onDoubleClicked(const QModelIndex& i);
    void onClicked(const QModelIndex& i);
    void runColumn1();
    void setShowMark(bool on);

    GridView* grid_;
    QPushButton* ok_;
    QPushButton* quit_;
};

// A picker window: a form set in its caller's data session whose list is a pick grid. Opened with
// (value, row, column) through open(), it answers pkeyvalue. A choice answers the current row's key
// (or what `resultOf` makes of the row) and writes it also into the caller's variable when one is
// given; quit answers according to `quitAnswer`.
class PickerForm : public StdForms {
    Q_OBJECT
public:
    enum class QuitAnswer {
        NoShow,  // "NOSHOW": the field keeps its value (the pick grid's own quit)
        Empty,   // "": the field is emptied (pickers of the touch layout)
        Blanks,  // blanks of the key's width (result lists)
    };

    PickerForm(const QString& name, db::DataSession& callerSession, QWidget* parent = nullptr);

    ShowGrid* showGrid() const { return grid_; }
    bool pshowmark = false;
    QuitAnswer quitAnswer = QuitAnswer::NoShow;
    // The caller's variable written by a choice (and emptied by quit when clearVarOnQuit).
    CallerVar* callerVar = nullptr;
    bool clearVarOnQuit = false;
    // The answer of a choice taken from the current row instead of column 1.
    std::function<QVariant(db::Cursor&)> resultOf;

    // The touch layout: a tap on a row chooses it; big buttons OK, quit, page up, page down, first
    // and last at the side (okbtn, quitbtn, pgupbtn, pgdnbtn, topbtn, endbtn).
    void setTouchLayout(bool on);
    bool touchLayout() const { return touch_; }
    QPushButton* sideButton(const QString& name) const;
    // Enter in the grid picks nothing: a tap or OK picks.
    void enterPicksNothing();
    // The side buttons' paging captions "最前", "上頁", "下頁", "最後".
    void pagingCaptions();
    // The touch layout that keeps the pick grid's own OK and quit buttons too, where a single tap
    // only makes a row current, with the paging captions.
    void bothButtonSets();

    // The call: the arguments as the caller passes them, then the window modally; returns pkeyvalue.
    QVariant open(const QVariant& value = QString(), int row = 0, int column = 0);
    // Only the arguments, for a caller that shows the window itself.
    void setArguments(const QVariant& value, int row = 0, int column = 0);

    void choose();  // the current row is the answer
    void cancel();  // the quit answer

    virtual void goFirst();
    virtual void goLast();

protected:
    // The window's own initialisation with its arguments (row and column are accepted and unused).
    virtual void initPicker(const QVariant& value, int row, int column);
    void initFormSet() override;
    QVBoxLayout* sideLayout() const { return side_; }
    // The width of the key for blank answers.
    int keyWidth();

private:
    ShowGrid* grid_;
    QWidget* sidePanel_;
    QVBoxLayout* side_;
    bool touch_ = false;
    QVariant argValue_ = QString();
    int argRow_ = 0, argCol_ = 0;
};

// A search-view picker (seek…): opens its search view in the caller's session when it is made,
// sets pkeyvalue to the value passed and requeries, so the list starts at that value; answers the
// chosen key. The view is closed again, and the caller's selected alias restored, on release.
class SeekPicker : public PickerForm {
    Q_OBJECT
public:
    SeekPicker(const QString& name, db::DataSession& callerSession, const std::string& view,
               std::vector<GridColumn> columns, QWidget* parent = nullptr);
    ~SeekPicker() override;

    db::Cursor& view();
    // Pickers over small tables list every row whatever they are given.
    bool useValue = true;

    void goFirst() override;
    void goLast() override;

protected:
    void initPicker(const QVariant& value, int row, int column) override;

private:
    std::string alias_;
    std::string callerSelected_;
};

// The seek picker of a touch window, opened at `start` under `title`: a tap on a row picks it,
// cancel answers "". `size`, where given, is the window's.
QString touchSeek(const QString& name, db::DataSession& s, const std::string& view, const QString& title,
                  std::vector<GridColumn> columns, const QString& start, QWidget* parent, QSize size = {});

// A result list (look…): lists the cursor selected in the session when it initialises; a choice
// answers the key and sets the caller's variable; quit answers blanks of the key's width and
// empties the variable.
class LookPicker : public PickerForm {
    Q_OBJECT
public:
    LookPicker(const QString& name, db::DataSession& callerSession, std::vector<GridColumn> columns,
               CallerVar* var = nullptr, QWidget* parent = nullptr);

protected:
    void initPicker(const QVariant& value, int row, int column) override;

private:
    std::vector<GridColumn> columns_;
};

// The hits step every search dialog takes: `select` opens the rows meeting its criteria in `s`
// and answers their alias ("" for none). One hit goes to `oneHit` as its `keyField` (to the
// field's width), several to `severalHits` while they are the selected alias (the result list),
// none to neither. The hits are closed after, and the alias selected before is selected again.
void searchHits(db::DataSession& s, const std::function<std::string()>& select, const std::string& keyField,
                const std::function<void(const QString& key)>& oneHit,
                const std::function<void()>& severalHits);

// A search dialog (…sfmt): answers only through the caller's variable. OK with a typed key puts
// that key there; otherwise `selectHits` selects the rows meeting the criteria into a cursor of the
// session: one hit puts its key (`keyField`) there, several open the result list over them (which
// sets it), none leave it as it was. Quit leaves the variable as the caller set it.
class SearchDialog : public StdForms {
    Q_OBJECT
public:
    SearchDialog(const QString& name, db::DataSession& callerSession, CallerVar& var,
                 QWidget* parent = nullptr);

    QLineEdit* keyBox() const { return key_; }
    // The one way to give the dialog a key field: a framework key field (fgetkey1) in place of the
    // plain key box, its caption in the criteria's label column and `beside` (a picture button)
    // to its right; its picker on a double click or F2 and its check when it is left. The dialog
    // reads the key from its box text1.
    FGetKey* useKeyField(const QString& caption, const KeyLookupOptions& options, QWidget* beside = nullptr);
    // A labelled criterion box named `name`, with `beside` (a picture button) to its right.
    QLineEdit* addCriterion(const QString& name, const QString& caption, QWidget* beside = nullptr);
    // A criterion box the window made (a text box with its phrase pick …), under `caption`.
    QLineEdit* addCriterion(QLineEdit* box, const QString& caption, QWidget* beside = nullptr);
    QString criterion(const QString& name) const;            // its text, trimmed
    QFormLayout* criteriaForm() const { return criteria_; }  // for rows of the window's own

    // Runs first on OK; false keeps the window open (it has said why): a key box's own test, which
    // a touch on OK would otherwise pass by, since the box keeps the focus.
    std::function<bool(SearchDialog&)> beforeOk;
    std::function<std::string(SearchDialog&)> selectHits;  // returns the alias of the hits
    std::string keyField;
    std::vector<GridColumn> listColumns;  // columns of the result list
    // Opens the result list over the selected hits; by default a LookPicker with listColumns.
    std::function<void(SearchDialog&, CallerVar&)> showHits;

    void ok();
    void quit();
    CallerVar& var() { return var_; }

private:
    CallerVar& var_;
    QLineEdit* key_;
    QFormLayout* criteria_;
};

}  // namespace hd::ui
