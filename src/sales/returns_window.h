#pragma once
// The returns window `backoutp` (退貨明細瀏覽視窗) over the returns work table of its caller, and
// the refund split `backpay` of a whole-ticket return.
#include <QPushButton>
#include <functional>

#include "platform/text/dates.h"
#include "sales/returns.h"
#include "ui/forms/stdforms.h"

class QVBoxLayout;

namespace hd::ui {
class ListGrid;
class OpKey;
class Spin;
class STextBox;
}  // namespace hd::ui

namespace hd::sales {

// 退貨退款方式輸入視窗: the seven refund amounts of a whole-ticket return; 確定 writes them back
// into `refund`, closing any other way leaves it as it was. With the sale given: other 2 is named
// 沖銷預收 when it wrote off the prepaid balance (it goes back there), other 3 點數折讓 and not
// typed into when it was the points discount, and what goes back without money (the allowances, on
// account) is said under the boxes.
class Backpay : public ui::StdForms {
    Q_OBJECT
public:
    Backpay(Refund& refund, QWidget* parent = nullptr, db::DataSession* callerSession = nullptr,
            const SaleForReturn* sale = nullptr);
    ui::STextBox* total = nullptr;
    ui::STextBox* amounts[7] = {};  // cash, card, voucher, prepaid card, other 1 to 3
    ui::OpKey* cardType = nullptr;
    // The card-number keypad: the number and its kind, or nullopt when cancelled.
    std::function<std::optional<std::pair<QString, int>>()> cardKeypad;
    void okClick();
    void cardClick();

private:
    Refund& refund_;
};

class Backoutp : public ui::StdForms {
    Q_OBJECT
public:
    // `salesno` the cashier's operator; `work` the alias of the returns work table in the caller's
    // session; `lcBadtno` the caller's variable that 退貨重開 fills.
    Backoutp(const QString& salesno, const QString& work, QString& lcBadtno, db::DataSession& callerSession,
             QWidget* parent = nullptr);

    ui::STextBox *staff = nullptr, *goods = nullptr, *returnDate = nullptr, *currentSale = nullptr;
    ui::Spin* days = nullptr;
    ui::ListGrid* grid = nullptr;

    // Seams (the real windows unless set).
    std::function<QString()> pickGoods;                                    // seekgood: a goods number or ""
    std::function<Date(const Date&)> pickDate;                             // calendar
    std::function<bool(Refund&)> refundSplit;                              // backpay: true when confirmed
    std::function<std::optional<Decimal>(const Decimal&)> quantityKeypad;  // nullopt: cancelled
    Now now = systemNow;

    void goodsEntered();  // leaving 品項代號
    void goodsSeekClick();
    void dateClick();
    void dateLoadClick();  // 查詢銷貨
    void cellTapped(int row, int column);
    void singleClick();            // 單筆退貨
    void wholeClick(bool reopen);  // 全單退貨, 退貨重開
    void exitClick();              // 結束

private:
    void buildReturnGrid(QVBoxLayout* lay);
    void buildActionsAndBindings(QVBoxLayout* lay, QPushButton* goodsSeek, QPushButton* cal,
                                 QPushButton* query, QPushButton* qtyFocus);
    void reload();
    void save(const std::string& wholeSale, const Refund& refund, bool reopen);
    SaleForReturn splitting_;  // the sale whose refund split is open
    std::string work_;
    QString& lcBadtno_;
    Date businessDate_;
    std::string stno_;
};

}  // namespace hd::sales
