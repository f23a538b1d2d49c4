#pragma once
// The redemption keypad `getusepoint` over the open sale's buffered OUTP_V row in the caller's
// session: the points the sale redeems, converted into a discount that the payment window books as
// other payment 3. It saves nothing; the cashier's save moves the member's balance.
#include <string>

#include "cashier/points.h"
#include "ui/forms/stdforms.h"

class QLineEdit;
class QPushButton;

namespace hd::cashier {

class GetUsePoint : public ui::StdForms {
    Q_OBJECT
public:
    // `cOut_ctmno`: the sale's member, whose balance is read once, as the window opens.
    GetUsePoint(const std::string& cOut_ctmno, QWidget* parent = nullptr,
                db::DataSession* callerSession = nullptr);

    QLineEdit* pointsBox() const { return points_; }
    QLineEdit* discountBox() const { return discount_; }
    QLineEdit* balanceBox() const { return balance_; }
    QPushButton* key(const QString& caption) const;
    Decimal answer() const { return answer_; }  // the discount confirmed

    void digit(char d);  // to the box that last had the focus
    void clearKey();
    void confirmKey();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void recalc();
    QLineEdit* target() const;

    PointSettings settings_;
    Decimal balanceValue_;
    QLineEdit *points_ = nullptr, *discount_ = nullptr, *balance_ = nullptr;
    QLineEdit* last_ = nullptr;
    Decimal answer_;
};
inline constexpr const char* kPointsAboveBalance = "扣點點數大於可用點數,請重新輸入!";
inline constexpr const char* kDiscountAbovePoints = "點數折扣大於扣點點數可折抵金額,請重新輸入!";

}  // namespace hd::cashier
