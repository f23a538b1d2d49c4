#pragma once
// The voucher print `pcashfmt` (收支單列印) of the voucher window: the open voucher and its lines,
// from the voucher window's session, in pages of ten lines through rpcashfmt, or through the
// site's udf_rpcashfmt when the site's column table lays the lines out.
#include <QPushButton>
#include <filesystem>

#include "ui/forms/stdforms.h"

namespace hd::ui {
class FGetKey;
class PrtSeter;
}  // namespace hd::ui

namespace hd::cashbook {

class Pcashfmt : public ui::StdForms {
    Q_OBJECT
public:
    Pcashfmt(db::DataSession& voucherSession, const QString& lcTradeno, QWidget* parent = nullptr);

    ui::FGetKey* number = nullptr;  // "收支單號", shown only
    ui::PrtSeter* prtseter = nullptr;
    QPushButton* picture(const QString& name) const;

    // The site's column table (rpt/rptset.csv of the working folder unless set).
    std::filesystem::path columnTable;
    // The layout the last run used.
    QString lastLayout;

    void runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg);

protected:
    void initFormSet() override;
};

}  // namespace hd::cashbook
