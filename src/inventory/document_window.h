#pragma once
// The shape of a document window with goods lines (the purchase entry, the consignment windows):
// a header view with its line view in the line grid, the entry panel that posts one line at a
// time and the detail bar in the toolbar's place while it is open. Line keys come from the
// header's `imaxno`; line numbers order the lines. The window adds its own header fields, panel
// boxes, save and delete.
#include <QModelIndex>
#include <functional>

#include "core/outcome.h"
#include "inventory/box_hooks.h"
#include "inventory/master_window.h"

class QGridLayout;
class QLabel;
class QHBoxLayout;
class QVBoxLayout;

namespace hd::ui {
class DetailBar;
class XBrowse;
}  // namespace hd::ui

namespace hd::inventory {

class DocumentWindow : public MasterWindow {
    Q_OBJECT
public:
    db::Cursor& header();
    db::Cursor& lines();

    ui::XBrowse* grid = nullptr;
    QWidget* panel = nullptr;
    HookedBox* panelGoods = nullptr;
    QPushButton *panelPic = nullptr, *panelOk = nullptr, *panelCancel = nullptr;
    ui::DetailBar* lineBar = nullptr;

    // The windows it opens, replaceable by tests: the goods picker answers "" when cancelled.
    std::function<QString(const QString& start)> pickGoods;
    std::function<QString()> pickPhrase;
    std::function<void(ui::CallerVar& cTradeno)> searchDialog;
    std::function<void(const QString& cTradeno)> printWindow;

    // Search: cTradeno preset to 10 blanks; unless the dialog answers "NOSHOW…", the header is read
    // again and stands on that number (its first document when none has it).
    void searchAction();
    // Print: the number shown goes to the print window.
    void printAction();
    // Delete, after "Y確定刪除本筆資料": `remove` deletes the stored document of the number shown
    // and answers what a failure says (nothing for success). The header then stands on the
    // document that followed, the last one when none did or the delete failed.
    void deleteShown(const std::function<core::Outcome(const std::string& tradeno)>& remove);

    bool panelOpen() const;
    int64_t panelKey() const { return panelKey_; }
    void openPanel();
    void closePanel();
    void panelClear();
    // The panel's picture: the goods picker with blanks; a pick goes through the code check.
    void panelSearch();
    void loadIntoPanel(int row);
    // OK: the window's own check and line, then postLine().
    virtual void panelConfirm() = 0;
    void deleteLine();
    void copyLine();
    void insertLine();
    // A double click on a cell while adding or editing: the goods picker on a goods cell, a
    // phrase on a quantity cell (a phrase that reads as a number becomes the quantity).
    void cellDoubleClicked(int row, int column);

protected:
    DocumentWindow(const QString& formSet, const QString& caption, const QString& title,
                   const QString& headerAlias, const QString& lineAlias, QWidget* parent);

    // The body's column (header grid first, then the lines and the panel) and the header grid.
    QVBoxLayout* bodyLayout() const { return bodyLayout_; }
    QGridLayout* headGrid() const { return head_; }
    // A box under its caption's label, 80 wide, the keyboard's target when it takes the focus.
    QHBoxLayout* labelled(const QString& caption, QWidget* box);
    // A command of the record bar that the window does its own way (save, delete …): the typed
    // input is committed first.
    void replaceCommand(const char* button, std::function<void()> act);
    // The line grid's steps: a row made current gets its number and key; with the panel open a
    // move onto one of `panelColumns` loads the line into the panel; double clicks on the goods
    // and quantity columns.
    void watchGrid(std::vector<int> panelColumns, int goodsColumn, int qtyColumn);
    // A goods cell left: a number not on file is refused with "此資料不在檔內" and emptied.
    void checkGoodsCell(int row);
    // After a cell's typed value went into the line: the cell typed into.
    virtual void cellEdited(const QModelIndex& /*cell*/) {}
    // After a double click put a value into `column`.
    virtual void cellPicked(int /*column*/) {}
    bool eventFilter(QObject* o, QEvent* e) override;
    // The panel frame below the grid, holding the goods box, its pictures and their steps: at most
    // ten places typed, the code check on leaving, the picker on a double click. Answers the
    // frame's grid, where the window places them with its own boxes.
    QGridLayout* makePanel(QVBoxLayout* into);
    // A display of the panel (a name, a unit, the key).
    QLabel* panelLabel(const QString& name);
    // The detail bar above the body, hidden until the panel opens.
    void makeLineBar();
    // The panel shows `line` (nullptr: a blank line with `key`).
    virtual void showLine(db::Cursor* line, int64_t key) = 0;
    // The panel's goods name and unit for a code.
    virtual void showPanelGoods(const std::string& goodno) = 0;
    // After the lines changed (a total to follow them).
    virtual void linesChanged() {}
    // Whether a copy of the current line may be added (the document's totals hold it; said when not).
    virtual bool lineCopyFits() { return true; }
    // Whether the panel's code is looked up as a barcode first.
    virtual bool byBarcode() const = 0;

    // The panel's line written: `put` fills the line's own fields. A key of 0 appends a line with
    // a new key; another key rewrites that line (none when no line has it). Then lines 1..n, keys
    // for all, the written line current, the panel cleared.
    void postLine(const std::function<void(db::Cursor&)>& put);
    int64_t takeLineKey();
    void syncCursor();
    void numberCurrent();
    void toBrowsing();
    bool resolvePanelGoods();

    int64_t panelKey_ = 0;
    bool panelPicked_ = false;
    // Whether a code the panel's picture puts is checked like a typed one (else taken as picked).
    bool checkPicturePick = false;
    bool numbering_ = false;

private:
    std::string headerAlias_, lineAlias_;
    QVBoxLayout* bodyLayout_ = nullptr;
    QGridLayout* head_ = nullptr;
    int goodsColumn_ = -1, qtyColumn_ = -1;
};

}  // namespace hd::inventory
