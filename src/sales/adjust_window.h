#pragma once
// The sale adjustment `outpadj` (銷貨後檯調整處理): one saved sale's header, loaded by number,
// corrected and written back.
#include <QPushButton>
#include <functional>
#include <optional>

#include "sales/adjust.h"
#include "ui/forms/stdforms.h"

namespace hd::ui {
class ChkBox;
class STextBox;
class TextGet;
}  // namespace hd::ui

namespace hd::sales {

class Outpadj : public ui::StdForms {
    Q_OBJECT
public:
    explicit Outpadj(QWidget* parent = nullptr);

    ui::STextBox *tradeno = nullptr, *tradedate = nullptr, *tradetime = nullptr, *recpno = nullptr,
                 *idno = nullptr, *tamount = nullptr, *cashpay = nullptr, *billpay = nullptr,
                 *crdpay = nullptr, *crdno = nullptr, *othpay[3] = {}, *retcash = nullptr,
                 *moneypay = nullptr;
    ui::ChkBox* outmark = nullptr;
    ui::TextGet* rem = nullptr;
    std::function<Date(const Date&)> pickDate;  // seam: the date picker
    Now now = systemNow;

    void searchClick();
    void confirmClick();
    void clearClick();
    void dateClick();

protected:
    void initFormSet() override;

private:
    void fill(const SaleAdjustment& a);
    std::optional<SaleAdjustment> loaded_;
};

}  // namespace hd::sales
