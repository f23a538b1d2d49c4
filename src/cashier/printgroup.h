#pragma once
// A receipt printer's print group `printgroup` (收據n列印組別選擇視窗), written into string 3, with
// its goods-kind picker `lookprintgroup` over the caller's list of kinds (kindno, selmk); in the
// caller's data session.
#include <QString>

#include "core/named/basic.h"
#include "ui/controls/setting_edits.h"
#include "ui/forms/stdforms.h"

class QLineEdit;

namespace hd::cashier {

class Printgroup : public ui::StdForms {
    Q_OBJECT
public:
    Printgroup(int printer, db::DataSession& caller, QWidget* parent = nullptr);
    QLineEdit* groupBox() const { return box_; }
    void pick();  // the goods kinds
    void ok();    // written into string 3 and the settings file saved

private:
    int printer_;
    QLineEdit* box_;
    ui::SettingEdits edits_;  // the group as stored, the fill of a new site too: its readers take it
};

// The print group setting of receipt printer 1 … 4.
const settings::named::Text& printGroupSetting(int printer);

// lookprintgroup over the caller's selected cursor of kinds: the chosen kinds in grid order, each
// trimmed and followed by a comma; blank when cancelled or closed by a tap on a kind's text.
QString lookprintgroup(db::DataSession& caller, QWidget* parent = nullptr);

}  // namespace hd::cashier
