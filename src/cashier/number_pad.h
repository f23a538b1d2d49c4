#pragma once
// The amount, price, top-up and quantity keypads `priceadd`, `priceadd2`, `priceadd3` and `qtyadd`:
// the number confirmed. The keys edit the box through keypad_rules.h.
#include <QString>

#include "cashier/keypad_rules.h"
#include "ui/forms/stdforms.h"

class QLineEdit;
class QPushButton;

namespace hd::cashier {

enum class NumberPadKind { Priceadd, Priceadd2, Priceadd3, Qtyadd };

class NumberPad : public ui::StdForms {
    Q_OBJECT
public:
    // `start`: the quantity keypad opens with it rounded to a whole number, selected; the amount
    // keypads open empty. `top`/`left` place the top-up and quantity keypads (below 0: centred).
    NumberPad(NumberPadKind kind, const Decimal& start = {}, QWidget* parent = nullptr,
              db::DataSession* callerSession = nullptr, int top = -1, int left = -1);

    NumberPadKind kind() const { return kind_; }
    QLineEdit* box() const { return box_; }
    QPushButton* key(const QString& caption) const;  // "0" … "9", "倒退", "+500", "確定" …
    const NumberAnswer& answer() const { return answer_; }

    void digit(char d);
    void backspaceKey();
    void quickKey(int slot);  // 0 … 5 of the amount keypads
    void step(int by);        // "+1" / "-1" of the quantity keypad
    void okClick();           // also Enter in the box, as a scanner ends a code
    void cancelClick();

private:
    void showEntry(const KeypadBox& b);
    // A key's result: shown when its number fits the caller's field; otherwise refused with the
    // box's caption and limit, and the box is as it opened.
    void enter(const KeypadBox& next);
    KeypadBox current() const;

    NumberPadKind kind_;
    EntryLimit limit_;
    QString caption_;  // the box as the refusal names it
    int shown_ = -1;   // the site's decimals of what it holds
    KeypadBox opening_;
    QuickKeys quick_{};
    QLineEdit* box_ = nullptr;
    NumberAnswer answer_;
};

}  // namespace hd::cashier
