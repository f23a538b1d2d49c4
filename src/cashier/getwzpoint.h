#pragma once
// The points entry `getwzpoint` over the open sale's buffered OUTP_V row in the caller's session:
// the points this sale adds, typed when 5/84 is '0'. It saves nothing; the cashier's save moves the
// member's balance.
#include <string>

#include "cashier/points.h"
#include "ui/forms/stdforms.h"

class QLineEdit;
class QPushButton;

namespace hd::cashier {

inline constexpr const char* kAddPointsRefused = "新增點數須為 0 以上且不超過九位整數,請重新輸入!";

class GetWzPoint : public ui::StdForms {
    Q_OBJECT
public:
    GetWzPoint(const std::string& cOut_ctmno, const Decimal& nOut_amt, QWidget* parent = nullptr,
               db::DataSession* callerSession = nullptr);
    QLineEdit* pointsBox() const { return points_; }
    QPushButton* okButton() const { return ok_; }
    void okClick();

private:
    QLineEdit* points_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace hd::cashier
