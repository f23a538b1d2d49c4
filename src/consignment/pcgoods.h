#pragma once
// The stored-goods report `pcgoods` (會員寄倉庫存) over member and goods ranges, through rpcgoods.
#include <QPushButton>
#include <functional>

#include "inventory/range_report.h"

namespace hd::ui {
class PChoiceW;
}  // namespace hd::ui

namespace hd::consignment {

// 會員寄倉庫存: the stored goods of a member range and a goods range.
class StoredGoodsReport : public inventory::RangeReport {
    Q_OBJECT
public:
    StoredGoodsReport(db::DataSession& callerSession, QWidget* parent = nullptr);
    ui::PChoiceW* goodsRange = nullptr;
    QPushButton *goodsFromPic = nullptr, *goodsToPic = nullptr;
    std::function<QString()> pickGoods;
    void runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) override;
};

}  // namespace hd::consignment
