#pragma once
// The gross profit report `pprofit`: inventory's goods range report over the sales of a period,
// costed at the average or the standard cost. It works in its caller's session and hands its rows
// to a layout through the print bar.
#include <functional>

#include "inventory/range_report.h"
#include "platform/text/dates.h"

namespace hd::ui {
class OpKey;
class STextBox;
}  // namespace hd::ui

namespace hd::sales {

class Pprofit : public inventory::RangeReport {
    Q_OBJECT
public:
    explicit Pprofit(db::DataSession& callerSession, QWidget* parent = nullptr);
    ui::STextBox *from = nullptr, *to = nullptr;
    ui::OpKey* basis = nullptr;
    std::function<Date(const Date&)> pickDate;
    void runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) override;
};

}  // namespace hd::sales
