#pragma once
// The voucher window `cash` (收支資料建立): vouchers with their lines in the line grid, the line
// panel with its line bar, the quick touch entry, the search dialog and the voucher print. The
// windows it opens work in its session, on its buffers.
#include <QPushButton>
#include <functional>

#include "core/outcome.h"
#include "platform/text/dates.h"
#include "ui/forms/stdforms.h"
#include "ui/grids/showgrid.h"

class QLabel;

namespace hd::ui {
class CmdMenu;
class DetailBar;
class FPointer;
class TouchBar;
class FunctionBar;
class FGetKey;
class GetKey;
class STextBox;
class XBrowse;
}  // namespace hd::ui

namespace hd::cashbook {

class CellActions;
class ShownValue;

class Cash : public ui::StdForms {
    Q_OBJECT
public:
    explicit Cash(QWidget* parent = nullptr);

    db::Cursor& vouchers();
    db::Cursor& lines();

    ui::CmdMenu* bar = nullptr;
    ui::FPointer* nav = nullptr;
    ui::TouchBar* pics = nullptr;
    QWidget* toolbar = nullptr;  // the record pictures with the line panel's and the quick entry's
    QPushButton *linePic = nullptr, *quickPic = nullptr;
    // A touch on a picture of the toolbar, as a finger presses it.
    void touch(const QString& name);
    ui::FunctionBar* fun = nullptr;
    ui::FGetKey* tradeno = nullptr;
    ui::GetKey* datadate = nullptr;
    QPushButton* datePic = nullptr;
    ShownValue *tpricea = nullptr, *tpriceb = nullptr;
    ui::XBrowse* grid = nullptr;
    CellActions* cells = nullptr;

    // The line panel and its line bar.
    QWidget* panel = nullptr;
    ui::FGetKey *panelItem = nullptr, *panelMember = nullptr;
    ShownValue *panelItemName = nullptr, *panelMemberName = nullptr, *panelKey = nullptr, *panelNo = nullptr;
    ui::STextBox *panelRem = nullptr, *panelIncome = nullptr, *panelExpense = nullptr;
    QPushButton *itemPic = nullptr, *memberPic = nullptr, *panelOk = nullptr, *panelClear = nullptr;
    ui::DetailBar* lineBar = nullptr;
    int64_t panelPkno = 0;  // 序: the key of the line in the panel, 0 for a new line
    int panelLineNo = 0;    // its line number

    bool panelOpen() const;
    void openPanel();   // the line-panel picture
    void closePanel();  // the line bar's close
    void confirmPanel();
    void clearPanel();
    void loadLine(int row);  // a line of the grid into the panel
    void removeLineClick();
    void insertLineClick();
    void copyLineClick();
    void quickEntry();  // the quick-entry picture
    void dateClick();

    // Seams: the real windows unless set.
    std::function<void(ui::CallerVar& lcTradeno)> searchDialog;  // cashsfmt
    std::function<void()> quickWindow;                           // cashquick
    std::function<void(const QString& lcTradeno)> printWindow;   // pcashfmt
    std::function<Date(const Date&)> datePicker;                 // calendar
    std::function<QString(const QString& picker)> pickAll;       // seekcosti / seekctm with blanks

protected:
    void initFormSet() override;

private:
    void buildToolbar(QVBoxLayout* lay);
    void buildHeader(QVBoxLayout* lay);
    void buildLineGrid(QVBoxLayout* lay);
    void buildLinePanel(QVBoxLayout* lay);
    void trackInputsAndBindBar(QVBoxLayout* lay);
    void searchStep();
    void printStep();
    bool beforeSave();
    core::Reply inSave();
    void afterEdit();
    void goLine(long long recno);
    void showTotals();
    void panelSearch(ui::FGetKey* box, const QString& picker);
    int gridRow() const;
    std::string editedFrom_;  // the voucher as stored when the edit began
    bool numbering_ = false;
    int panelLoadedRow_ = -1;
};

}  // namespace hd::cashbook
