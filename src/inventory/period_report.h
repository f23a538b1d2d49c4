#pragma once
// The purchase and payment reports by period, `pdayia` (期間進貨明細) and `pdaysis` (期間付款明細):
// a supplier range and a period over the print bar, in their opener's session.
#include <functional>

#include "inventory/range_report.h"
#include "platform/text/dates.h"

class QPushButton;

namespace hd::ui {
class OpKey;
class STextBox;
}  // namespace hd::ui

namespace hd::inventory {

// A supplier range and a period of two dates, each with its calendar picture.
class PeriodReport : public RangeReport {
    Q_OBJECT
public:
    ui::STextBox *dateFrom = nullptr, *dateTo = nullptr;
    QPushButton *dateFromPic = nullptr, *dateToPic = nullptr;
    std::function<Date(const Date&)> datePicker;
    Date from() const;
    Date to() const;

protected:
    PeriodReport(const QString& name, const QString& title, const QString& dateCaption,
                 db::DataSession& callerSession, QWidget* parent);
};

class PDayia : public PeriodReport {
    Q_OBJECT
public:
    explicit PDayia(db::DataSession& callerSession, QWidget* parent = nullptr);
    void runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) override;
};

class PDaysis : public PeriodReport {
    Q_OBJECT
public:
    explicit PDaysis(db::DataSession& callerSession, QWidget* parent = nullptr);
    ui::OpKey* way = nullptr;  // 查詢方式: 1 依日小計, 2 依廠商做小計, 3 一般
    void runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) override;
};

}  // namespace hd::inventory
