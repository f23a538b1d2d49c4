#pragma once
// The supplier print `psup` (廠商資料列印), opened by the supplier window in its session.
#include <QPushButton>

#include "inventory/range_report.h"

namespace hd::ui {
class GetKey;
class OpKey;
}  // namespace hd::ui

namespace hd::inventory {

// psup: a supplier-number range, an address text and the layout 一般 (rpsup) or 地址 (rpsup1).
class PSup : public RangeReport {
    Q_OBJECT
public:
    explicit PSup(db::DataSession& callerSession, QWidget* parent = nullptr);
    ui::GetKey* address = nullptr;
    ui::OpKey* layout = nullptr;
    QPushButton* addressPic = nullptr;
    void runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) override;
};

}  // namespace hd::inventory
