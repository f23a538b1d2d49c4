#pragma once
// The phrase window `phrase` (片語建立): phrase titles (PHMST_V) with their lines (PHRASE_V) in the
// line grid, line numbers from the title's counter, and the line panel with its detail bar.
#include <functional>

#include "inventory/master_window.h"
#include "platform/text/dates.h"

class QLabel;
class QVBoxLayout;

namespace hd::ui {
class FGetKey;
class GetKey;
class STextBox;
class XBrowse;
}  // namespace hd::ui

namespace hd::inventory {

class Phrase : public MasterWindow {
    Q_OBJECT
public:
    explicit Phrase(QWidget* parent = nullptr);
    db::Cursor& titles();
    db::Cursor& lines();

    ui::FGetKey* phmstno = nullptr;
    ui::GetKey* datadate = nullptr;
    QPushButton* datePic = nullptr;
    ui::XBrowse* grid = nullptr;
    // The line panel: its text, its number, 確定 and 取消; the detail bar in place of the toolbar.
    QWidget* panel = nullptr;
    ui::STextBox* panelText = nullptr;
    QLabel* panelNo = nullptr;
    QPushButton *panelOk = nullptr, *panelCancel = nullptr;
    QWidget* detailBar = nullptr;

    bool panelOpen() const;
    int64_t panelNumber() const { return panelNo_; }

    void openPanel();     // the line-panel picture
    void panelConfirm();  // 確定
    void panelClear();    // 取消
    void closePanel();
    void deleteLine();
    void copyLine();
    void insertLine();
    // A click on a line while the panel is open loads it into the panel.
    void loadIntoPanel(int row);

private:
    void buildTitleRow(QWidget* b, QVBoxLayout* lay);
    void buildPhraseGrid(QWidget* b, QVBoxLayout* lay);
    void buildLinePanelAndBars(QWidget* b, QVBoxLayout* lay);
    void bindBar();
    void numberCurrent();  // the grid's current line takes the next number when it has none
    void numberUnnumbered();
    void showPanelLine(const QString& text, int64_t no);
    bool prepareSave();
    void syncCursor();  // the cursor on the grid's current line
    int64_t panelNo_ = 0;
    bool numbering_ = false;
};

}  // namespace hd::inventory
