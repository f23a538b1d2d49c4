#pragma once
// The slot masters `hktime` (venue slots, HKTIME_V) and `hktime1` (member slots, HKTIME1_V): one
// grid of every slot in code order, edited in place or through the entry panel, saved as a whole;
// and the slot pickers `lookhktime` (the caller's copy of the slots) and `seekhktime1`.
//
// The list is held in the window until Save, which drops the rows without a code and writes the
// rest in one transaction; Undo gives up every change since Edit. Line numbers `pkno` tell the
// rows apart: each new row takes the highest number handed out so far plus one.
#include <QLabel>

#include "bookings/bookings.h"
#include "ui/forms/stdforms.h"

class QVBoxLayout;

namespace hd::ui {
class CmdMenu2;
class FunctionBar;
class STextBox;
class XBrowse;
}  // namespace hd::ui

namespace hd::bookings {

class SlotMaster : public ui::StdForms {
    Q_OBJECT
public:
    SlotMaster(Family f, QWidget* parent = nullptr);

    db::Cursor& list();
    ui::CmdMenu2* bar = nullptr;
    ui::FunctionBar* fun = nullptr;     // title, keyboard, teaching, help, close
    ui::FunctionBar* pics = nullptr;    // first, edit, save, undo, entry panel, paging, last
    ui::FunctionBar* detail = nullptr;  // the entry panel's bar in place of `pics`
    ui::XBrowse* grid = nullptr;
    QWidget* panel = nullptr;
    ui::STextBox *code = nullptr, *start = nullptr, *end = nullptr, *rem = nullptr;
    QLabel* number = nullptr;
    long long pimaxno = 0;

    // A picture of a bar pressed as a finger would (the mode test first).
    void touch(const QString& picture);
    bool panelOpen() const;
    long long panelNumber() const { return panelNo_; }

    void editClick();
    void saveClick();
    void undoClick();
    void openPanel();
    void panelConfirm();
    void panelClear();
    void closePanel();
    void deleteRow();
    void copyRow();
    void insertRow();
    void loadIntoPanel(int row);
    void goRow(int row);

protected:
    void initFormSet() override;

private:
    void buildPictureBars(QVBoxLayout* lay, bool venue);
    void buildSlotGrid(QVBoxLayout* lay);
    void buildEntryPanel(QVBoxLayout* lay, bool venue);
    void buildCommandBar(QVBoxLayout* lay);
    void numberCurrent();
    void showPanelRow(const QString& c, long long no, const QString& b, const QString& e, const QString& r);
    void loadCurrent();
    void syncCursor();
    void toBrowse();
    Family family_;
    std::string alias_;
    long long panelNo_ = 0;
    bool numbering_ = false;
};

// `lookhktime`: the slots of the caller's selected cursor (rtno, rbtime, retime, rem). A tap on a
// code, OK and the grid's OK answer the code as stored; the cancel picture answers "", the
// grid's quit 20 blanks.
QString lookhktime(db::DataSession& callerSession, QWidget* parent = nullptr);
// `seekhktime1`: the member slots from the start code on (HKTIME1_SV, stored order). A tap on a
// code or a start time, OK and the grid's OK answer the code; both cancels answer "".
QString seekhktime1(db::DataSession& callerSession, const QString& start, QWidget* parent = nullptr);

}  // namespace hd::bookings
