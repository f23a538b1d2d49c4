#pragma once
// The holiday calendar `holiday` ("公休日期建立系統"): months (HOLIDAY_V) with their days (HOLITEM_V)
// in the day list, the input panel that adds and changes days, the detail bar of row operations in
// the toolbar's place while the panel is open, and the weekend fill 週休複製. With it the month
// picker `seekhold`, the month search `holdfmt` and the layout-adjust window `scr_holiday`.
#include <QString>
#include <functional>

#include "platform/text/dates.h"
#include "ui/forms/stdforms.h"
#include "ui/forms/touchbar.h"
#include "ui/grids/showgrid.h"

class QLabel;
class QPushButton;
class QHBoxLayout;
class QVBoxLayout;

namespace hd::ui {
class FGetKey;
class STextBox;
class XBrowse;
}  // namespace hd::ui

namespace hd::visits {

class Holiday : public ui::StdForms {
    Q_OBJECT
public:
    explicit Holiday(QWidget* parent = nullptr);
    ~Holiday() override;

    db::Cursor& months();  // holiday_v
    db::Cursor& days();    // holitem_v

    long long pimaxno = 0;  // the running line key

    ui::CmdMenu* bar = nullptr;
    ui::FPointer* nav = nullptr;
    ui::TouchBar* pics = nullptr;          // the toolbar
    ui::FunctionBar* functions = nullptr;  // title, keyboard, teaching, help, adjust
    ui::FGetKey* hmonth = nullptr;         // 月    份
    ui::XBrowse* grid = nullptr;           // the day list
    QPushButton* weekendBtn = nullptr;     // 週休複製
    QWidget* detailBar = nullptr;
    // The input panel: its fields are not bound; OK and Clear move values in and out.
    QWidget* panel = nullptr;
    ui::STextBox *panelDate = nullptr, *panelNote = nullptr, *panelRem = nullptr;
    QLabel* panelKey = nullptr;
    QPushButton *datePic = nullptr, *panelOk = nullptr, *panelClear = nullptr;

    // The search's answer (cHmonth) and the windows it opens, replaceable by tests.
    std::function<void(ui::CallerVar& cHmonth)> searchDialog;
    std::function<Date(const Date&)> datePicker;

    // A touch on a picture of the toolbar ("inewbtn" …) or of the function bar.
    void touch(const QString& picture);

    bool panelOpen() const;
    long long panelNumber() const { return panelKey_; }
    void detailClick();   // 明細
    void panelConfirm();  // the panel's OK
    void panelEmpty();    // the panel's Clear
    void closePanel();    // 關閉明細
    void deleteRow();     // 刪除一行
    void copyRow();       // 複製一行
    void insertRow();     // 插入一行
    void weekendFill();   // 週休複製
    void searchAction();  // 查詢
    void dateClick();     // the panel's calendar picture
    // A click on a cell of the day list in modes 1 and 3: the panel opens and takes the row.
    void cellClicked(int row);

protected:
    void initFormSet() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildMonthField(QVBoxLayout* lay);
    void buildDayGrid(QVBoxLayout* lay, QHBoxLayout* tools);
    void buildEntryPanel(QVBoxLayout* lay);
    void bindDialogsAndBar();
    long long takeKey();     // the next line key of the shown month, both counters raised
    long long highestKey();  // of the month's rows in the buffer
    void keyCurrentRow();    // a row without a key takes one as it becomes current
    void openPanel();
    void showPanel(const Date& d, const QString& note, const QString& rem, long long key);
    void loadRow();  // the current day row into the panel
    void goRow(int row);
    void syncCursor();
    bool prepareSave();
    std::string shownMonth();
    void keyboardOnGrid();
    long long panelKey_ = 0;
    bool gridTarget_ = false;  // the list had the focus last of the keyboard's inputs
    bool keying_ = false;
};

// The month picker over HOLIDAY_SV from `start` on: the month chosen, also into `cHmonth` ("NOSHOW"
// for a blank month); "" when closed, `cHmonth` left as it was.
QString seekhold(db::DataSession& callerSession, const QString& start, QWidget* parent = nullptr,
                 ui::CallerVar* cHmonth = nullptr);

// The month search `holdfmt`: OK hands the month typed or picked to `cHmonth`.
class Holdfmt : public ui::SearchDialog {
    Q_OBJECT
public:
    Holdfmt(db::DataSession& callerSession, ui::CallerVar& cHmonth, QWidget* parent = nullptr);
    ui::FGetKey* month = nullptr;
};

}  // namespace hd::visits
