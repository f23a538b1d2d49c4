#pragma once
// The discount keypad `disadd`: an amount or a rate, of one line or of the whole sale.
#include <QString>

#include "cashier/keypad_rules.h"
#include "ui/forms/stdforms.h"

class QLineEdit;
class QPushButton;

namespace hd::cashier {

inline constexpr const char* kDiscountKinds[4] = {"單品折讓", "單品折扣%", "全單折讓", "全單折扣%"};

class DiscountPad : public ui::StdForms {
    Q_OBJECT
public:
    explicit DiscountPad(QWidget* parent = nullptr, db::DataSession* callerSession = nullptr);
    QLineEdit* box() const { return box_; }
    QPushButton* key(const QString& caption) const;
    const DiscountAnswer& answer() const { return answer_; }

    void digit(char d);
    void backspaceKey();
    void kindKey(int kind);  // 1 … 4
    void cancelClick();

private:
    QLineEdit* box_ = nullptr;
    DiscountAnswer answer_;
};

}  // namespace hd::cashier
