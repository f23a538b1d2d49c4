#pragma once
// The general settings window `setmark` ("系統參數設定處理"): flag strings 1 to 6, the folders, the
// four counters of SEQNO and the store row of COMPANY, over the settings engine. Its table is in
// setmark_table.cpp; this file holds what acts across its controls.
#include "settings/setting_tables.h"
#include "settings/settings_form.h"

namespace hd::settings {

class Setmark : public SettingsForm {
    Q_OBJECT
public:
    // Works in `callerSession` (the program's default session when none is given).
    explicit Setmark(QWidget* parent = nullptr, db::DataSession* callerSession = nullptr);

    // The page buttons.
    void stepDecimals(int place, int step);  // the decrease (-1) and increase (+1) pictures, wrapping
    void probeClick();                       // "偵測": checkrecp on the chosen port
    void printerClick(int namePlace);        // "...": the printer choice into the name box
    void layoutClick(int switchPlace);       // a layout picture
    void scriptClick(int printer);           // rptset1 … rptset4
    void groupClick(int printer);            // printgroup 1 … 4
    void addressClick();                     // getaddr, appended to the store address

private:
    void wire();
};

}  // namespace hd::settings
