#pragma once
// The account window `costi` (科目資料建立): the accounts in a grid edited as a whole, the entry
// panel with its bar, and the save that lays the quick keys out again.
#include <QPushButton>
#include <functional>

#include "ui/forms/stdforms.h"

class QVBoxLayout;

namespace hd::ui {
class CmdMenu2;
class FunctionBar;
class FGetKey;
class STextBox;
class XBrowse;
}  // namespace hd::ui

namespace hd::cashbook {

class CellActions;
class ShownValue;

class Costi : public ui::StdForms {
    Q_OBJECT
public:
    explicit Costi(QWidget* parent = nullptr);

    db::Cursor& accounts();

    int64_t pimaxno = 0;  // the highest row number handed out
    ui::CmdMenu2* bar = nullptr;
    ui::FunctionBar* fun = nullptr;
    QWidget* toolbar = nullptr;
    ui::XBrowse* grid = nullptr;
    CellActions* cells = nullptr;
    QWidget* panel = nullptr;
    QWidget* panelBar = nullptr;
    ui::STextBox *panelCode = nullptr, *panelName = nullptr;
    ui::FGetKey* panelMember = nullptr;
    ShownValue *panelKey = nullptr, *panelMemberName = nullptr;
    QPushButton *memberPic = nullptr, *panelOk = nullptr, *panelClear = nullptr;
    int64_t panelPkno = 0;  // 序 of the panel

    QPushButton* tool(const QString& name) const;  // a picture of the toolbar or the panel's bar
    void touch(const QString& name);               // as a finger presses it

    void editClick();
    void saveClick();
    void undoClick();
    void openPanel();
    void closePanel();
    void panelConfirm();
    void clearPanel();
    void loadPanel(int row);
    void deleteRow();
    void copyRow();
    void insertRow();
    void move(const QString& how);  // "first", "pgup", "pgdn", "last"

    // The member search picture's picker ("" when nothing was chosen).
    std::function<QString()> pickMember;

protected:
    void initFormSet() override;

private:
    void buildButtonBars(QVBoxLayout* lay);
    void buildAccountGrid(QVBoxLayout* lay);
    void buildEntryPanel(QVBoxLayout* lay);
    void bindPanel();
    bool panelOpen() const;
    void refreshGrid(long long recno = 0);
    bool numbering_ = false;
};

}  // namespace hd::cashbook
