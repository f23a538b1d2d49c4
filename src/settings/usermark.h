#pragma once
// The accounts window `usermark`: login accounts of the staff with their flags and front-desk rights,
// its rights window `funlistchk`, the account picker `seekusermark` and the account search
// `usermarksfmt`. The rights and passwords themselves are core's (core/rights.h, core/accounts.h).
#include "ui/forms/stdforms.h"

class QLabel;
class QPushButton;
class QGridLayout;

namespace hd::ui {
class CmdMenu;
class FPointer;
class STextBox;
class ChkBox;
class Spin;
class ShowGrid;
}  // namespace hd::ui

namespace hd::settings {

class Usermark : public ui::StdForms {
    Q_OBJECT
public:
    explicit Usermark(QWidget* parent = nullptr);
    // False (after its message) when the window cannot open: there is no staff member yet.
    bool canOpen();

    ui::CmdMenu* bar = nullptr;
    ui::FPointer* nav = nullptr;
    ui::STextBox* password = nullptr;  // typed only; what is stored is its hash
    ui::ChkBox* smark = nullptr;
    ui::ChkBox* costmk = nullptr;
    ui::Spin* prtno = nullptr;
    QLabel *logno = nullptr, *salesname = nullptr, *tel = nullptr, *machno = nullptr;
    QPushButton *staffPick = nullptr, *machPick = nullptr, *rightsBtn = nullptr;
    QPushButton *pgUp = nullptr, *pgDown = nullptr, *keyboardBtn = nullptr, *helpBtn = nullptr;
    ui::ShowGrid* list = nullptr;

    // Seams for the pickers (the real ones by default), so tests can answer them.
    std::function<QString()> pickStaff, pickStation;
    // The search dialog: answers the code the user chose, or "" (seam for tests).
    std::function<QString()> searchDialog;
    void searchAction();
    void keyboardClick();

    void pickStaffClick();
    void pickStationClick();
    void rightsClick();
    void reloadList();

protected:
    void initFormSet() override;

private:
    void buildAccountFields(QGridLayout* lay);
    void buildAccountList(QGridLayout* lay);
    void buildToolsAndBars(QGridLayout* lay);
    void bindPickersAndBar();
    void showNames();
    bool prepareSave();
};

// The account picker over USERMARK_SV: answers an account code (10 places), "" when cancelled.
QString seekusermark(db::DataSession& callerSession, QWidget* parent = nullptr);

// The account search dialog: one field filled only by the account picker; OK sets `cLogno`.
class Usermarksfmt : public ui::StdForms {
    Q_OBJECT
public:
    Usermarksfmt(db::DataSession& callerSession, QString& cLogno, QWidget* parent = nullptr);
    QLabel* code = nullptr;
    std::function<QString()> pick;
    void okClick();

private:
    QString& cLogno_;
};

// The rights window: 33 check boxes over the accounts window's current row, taking changes only in
// modes 1 and 3; save and undo of the accounts window keep or drop them.
class Funlistchk : public ui::StdForms {
    Q_OBJECT
public:
    Funlistchk(db::DataSession& accountsSession, int mode, QWidget* parent = nullptr);
};

}  // namespace hd::settings
