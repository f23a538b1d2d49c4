#pragma once
// The cashier's small touch windows, each a form set in mode 3 of touch buttons over one box,
// answering one struct: the amount, price, top-up and quantity keypads (`priceadd`, `priceadd2`,
// `priceadd3`, `qtyadd`), the discount keypad (`disadd`), the card-number and business-number
// keypads (`idnoadd`, `idnoadd3`), the remark keypad (`outpremark`) and the change display
// (`dispret`). The keys edit the box through keypad_rules.h. They open in their caller's data
// session and read or write no table, but the change display, which reads the saved sale.
//
// In the window table they answer as maps of the caller's variables (see registerKeypadWindows);
// code of the cashier opens them through the functions at the end of this header.
#include <QString>
#include <QVariant>
#include <functional>
#include <string>

#include "cashier/keypad_rules.h"
#include "ui/forms/number_put.h"
#include "ui/forms/stdforms.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace hd::cashier {

// A box of the cashier's keypads and windows held to `limit`: a keyboard types only the form the
// limit allows (digits, a point and a sign as it has them, entryForm); a number with more whole
// digits than the caller's field holds is refused where it is typed, by key, paste or scan, with
// `caption` (empty: the label beside the box) and the field's limit at `shown` decimals (-1: the
// limit's own) (ui::holdNumber); the box then becomes what `refused` makes it (empty: as it was).
// A text limit (a card number) takes no more than its places.
void holdEntry(QLineEdit* box, const EntryLimit& limit, const QString& caption, int shown = -1,
               std::function<void()> refused = {});
// The room such a box gives, as the shape of the caller's field.
ui::NumberShape entryShape(const EntryLimit& limit, int shown = -1);

// The data session of the window `parent` belongs to, which a keypad works in; nullptr for none.
db::DataSession* callerSessionOf(QWidget* parent);

// The frame of the cashier's small windows: no close box, mode 3 so that their boxes take input,
// centred, without a title bar unless `titleBar`; the grid they lay their parts on. The title that
// stands inside such a window.
QGridLayout* keypadFrame(ui::StdForms& w, const QString& caption, bool titleBar = false);
QLabel* keypadTitle(QWidget* parent, const QString& text);

// ---------------------------------------------------------------- the amount and quantity keypads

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

// ---------------------------------------------------------------- the discount keypad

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

// ---------------------------------------------------------------- card and business number

enum class IdPadKind { CardNumber, BusinessNumber };

struct IdAnswer {
    bool confirmed = false;
    std::string cIdno;  // the box's text as it stands (16 blanks when nothing was typed); "" after 取消
    int nCardtype = 0;  // the card kind chosen (1 VISA … 5 其它; 1 when none was pressed); 0 after 取消
    // The callers take an answer only when it holds something other than blanks.
    bool given() const;
};
inline constexpr const char* kCardKinds[5] = {"VISA", "MASTER", "JCB", "大萊", "其它"};

class IdPad : public ui::StdForms {
    Q_OBJECT
public:
    IdPad(IdPadKind kind, QWidget* parent = nullptr, db::DataSession* callerSession = nullptr);
    IdPadKind kind() const { return kind_; }
    QLineEdit* box() const { return box_; }
    QPushButton* key(const QString& caption) const;
    int popvalue = 1;  // the card kind chosen
    const IdAnswer& answer() const { return answer_; }

    void digit(char d);
    void backspaceKey();
    void clearKey();
    void okClick();
    void cancelClick();

private:
    IdPadKind kind_;
    EntryLimit limit_;
    QLineEdit* box_ = nullptr;
    IdAnswer answer_;
};

// ---------------------------------------------------------------- the remark keypad

struct RemarkAnswer {
    bool lRmark = true;    // false when closed by the delete image
    std::string lcRemark;  // the box's text without the blanks around it (the caller's after delete)
};
inline constexpr int kRemarkWidth = 50;  // OUTP.remark

class RemarkPad : public ui::StdForms {
    Q_OBJECT
public:
    RemarkPad(const std::string& lcRemark, QWidget* parent = nullptr,
              db::DataSession* callerSession = nullptr);
    QLineEdit* box() const { return box_; }
    QPushButton* key(const QString& name) const;  // "backspace", "keyboardimg", "okimg", "delimg"
    const RemarkAnswer& answer() const { return answer_; }

    void backspaceKey();
    void keyboardClick();
    void okClick();
    void deleteClick();

private:
    QLineEdit* box_ = nullptr;
    RemarkAnswer answer_;
};

// ---------------------------------------------------------------- the change display

class ChangeDisplay : public ui::StdForms {
    Q_OBJECT
public:
    // The change of the saved sale `tradeno` (OUTP); an empty box when none is stored. Closes
    // itself after `ms` milliseconds, or when its OK image is touched.
    ChangeDisplay(const std::string& tradeno, QWidget* parent = nullptr,
                  db::DataSession* callerSession = nullptr, int ms = 10000);
    QLineEdit* box() const { return box_; }
    QPushButton* okImage() const { return ok_; }
    QTimer* closeTimer() const { return timer_; }

private:
    QLineEdit* box_ = nullptr;
    QPushButton* ok_ = nullptr;
    QTimer* timer_ = nullptr;
};
// How long the change display stays; 10 seconds unless a test sets another.
int changeDisplayMs();
void setChangeDisplayMs(int ms);

// ---------------------------------------------------------------- opening them

// The window table's entries: priceadd, priceadd2, priceadd3 and qtyadd answer the number confirmed
// as text, "NOSHOW" after 取消 (the keypad seam tells a cancel from a typed number by it); disadd a
// map {nPtype, nPrice}; idnoadd and idnoadd3 {cIdno, nCardtype}; outpremark {lRmark, lcRemark} (its
// first argument the caller's lcRemark); dispret nothing (its argument the sale number).
void registerKeypadWindows();

// The cashier's own calls, by name through the window table, so a window put in the table under
// the name (a site's own, a test's) answers instead. An answer the table cannot give (nothing
// registered under the name) counts as a cancel.
NumberAnswer openAmountKeypad(QWidget* parent, NumberPadKind kind, const QVariantList& args = {});
DiscountAnswer openDiscountKeypad(QWidget* parent);
IdAnswer openIdKeypad(QWidget* parent, IdPadKind kind, const QVariantList& args = {});
RemarkAnswer openRemarkKeypad(QWidget* parent, const std::string& lcRemark);
void openChangeDisplay(QWidget* parent, const std::string& tradeno);

}  // namespace hd::cashier
