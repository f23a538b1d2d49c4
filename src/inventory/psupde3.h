#pragma once
// The supplier statement `psupde3` (廠商對帳單): a supplier range and a month over the print bar, in
// its opener's session; F4 between suppliers ends a run.
#include <functional>

#include "inventory/range_report.h"

class QKeyEvent;

namespace hd::ui {
class GetKey;
}  // namespace hd::ui

namespace hd::inventory {

class PSupde3 : public RangeReport {
    Q_OBJECT
public:
    explicit PSupde3(db::DataSession& callerSession, QWidget* parent = nullptr);
    ui::GetKey* month = nullptr;
    // The keyboard check between suppliers: true when F4 asks the run to end.
    std::function<bool()> stopAsked;
    void runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) override;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool f4_ = false;
};

}  // namespace hd::inventory
