#pragma once
// The advanced settings window `advmark` ("進階系統參數設定"): the module switches and options of
// flag strings 4 to 8 on 27 pages, and two pages of the goods tiles' and ordering screens' own
// places in every string, with the numbering of the modules' documents over the counters
// of SEQNO and HKSEQNO, on the settings engine. Its table is in advmark_table.cpp; this file holds
// what acts across its controls and reaches out of the window.
#include "settings/setting_tables.h"
#include "settings/settings_form.h"

namespace hd::settings {

// The points formula a missing prg/set_point starts from: the checkout hands it `values.nOut_amt`
// (the sale's amount) and `values.nUse_point` (the points it uses); its last value is the points the
// sale earns (nNew_point).
QString pointsFormulaTemplate();

class Advmark : public SettingsForm {
    Q_OBJECT
public:
    // `args` as the window table passes them: the menu's column and row (the per-window rights,
    // only with exactly these two), and a page 1 to 27 to open on.
    explicit Advmark(QWidget* parent = nullptr, db::DataSession* callerSession = nullptr,
                     const QVariantList& args = {});

    // The page buttons.
    void printerClick(const QString& box);  // "...": the printer choice into the name box
    void ticketLayoutClick();               // the ticket layout rpticktot
    void proofLayoutsClick();               // the three e-invoice proofs, one after another
    void pointsFormulaClick();              // the site script set_point, made from the template on Yes
    void moreClick();                       // the provider link settings setunimark

protected:
    void initFormSet() override;

private:
    void wire();
    QVariantList args_;
};

}  // namespace hd::settings
