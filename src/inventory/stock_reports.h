#pragma once
// The stock reports (貨品庫存明細): the goods stock list `pgqty` over GOODS.quantity and the stock
// per warehouse `pdgqty` over DGOODS, or counted again from the documents up to a date. Both work
// in their opener's session.
#include <functional>

#include "inventory/range_report.h"
#include "platform/text/dates.h"

class QPushButton;

namespace hd::ui {
class ChkBox;
class GetKey;
class OpKey;
class PChoiceW;
class STextBox;
}  // namespace hd::ui

namespace hd::inventory {

// The category box and the zero-stock option both reports have.
class StockReport : public RangeReport {
    Q_OBJECT
public:
    ui::GetKey* kind = nullptr;
    QPushButton* kindPic = nullptr;
    ui::OpKey* zeroStock = nullptr;  // 1 是, 2 否
    // The category list (replaceable by tests).
    std::function<QString()> pickKind;
    void kindClick();

protected:
    StockReport(const QString& name, db::DataSession& callerSession, QWidget* parent, int firstRow);
};

class PGqty : public StockReport {
    Q_OBJECT
public:
    explicit PGqty(db::DataSession& callerSession, QWidget* parent = nullptr);
    void runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) override;
};

class PDgqty : public StockReport {
    Q_OBJECT
public:
    explicit PDgqty(db::DataSession& callerSession, QWidget* parent = nullptr);
    ui::PChoiceW* stockRange = nullptr;
    QPushButton *stockFromPic = nullptr, *stockToPic = nullptr, *datePic = nullptr;
    ui::STextBox* enddate = nullptr;
    ui::ChkBox *recompute = nullptr, *noSubtotal = nullptr;
    std::function<QString()> pickStock;
    std::function<Date(const Date&)> datePicker;
    void runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) override;

private:
    Date endDate() const;
};

}  // namespace hd::inventory
