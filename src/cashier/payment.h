#pragma once
// The payment window's work on the open sale, without its window: the payments are written into the
// buffered header row of the cashier's OUTP_V as they are entered (nothing is stored until the
// cashier saves), the change follows every entry, and confirm and cancel answer the cashier's
// variables. The window `payform` is thin over this.
#include <array>
#include <string>

#include "core/outcome.h"
#include "documents/sale_document.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"

namespace hd::cashier {

// The nine amount boxes are the sale document's payment kinds (PayBox, kPayBoxes, payField).

// The cashier's variables the window answers in, with the values checkout gives them.
struct PaymentAnswer {
    bool lPaymark = true;  // false: the cashier cancelled
    bool lSermark = true;  // false: the cashier confirmed
    std::string cPrtype = "列印";
    bool lCustinmark = false;
    bool lReceiptmark = true;
};

// The window's captions and switches from the settings, read at each opening.
struct PaymentSettings {
    std::string other1 = "其它1", other2 = "其它2", other3 = "其它3";  // box and button names
    std::string other2Tile, other3Tile;                                // the tiles' captions
    std::string other2Box, other3Box;                                  // the boxes' labels
    bool prepayOn = false;              // 5/120 '1': other 2 writes off the member's prepayment
    char prepayPrefill = '0';           // 5/122: '1' the balance, '2' the total due
    bool pointsOn = false;              // 5/83 '1': other 3 is the points discount
    bool pointsTyped = false;           // 5/115 '1': the points discount box takes typing
    bool pointsByWindow = false;        // 5/97 '1': the points window converts the points
    bool printInvoice = true;           // the invoice choice it opens with
    bool keepPrepayOffInvoice = false;  // 5/120, 5/121, 6/1 and 6/2 all '1'
    bool einvoices = false;             // 6/1 '1': the carrier icon shows
    static PaymentSettings inForce();
    // The label of a box in the window.
    std::string label(PayBox b) const;
};

// What each payment brings. Cash, card, vouchers, on account and the other kinds bring money in; the
// cash discount and, under the points switch, other 3 (the points discount) are allowances, and the
// prepaid card and, under the prepayment switch, other 2 (the write-off) draw on what the member holds.
// Those that bring no money cover at most what is due, and change comes only out of the money paid
// beyond what they leave to pay: a discount or a balance is never paid out in cash. The payment
// window's confirm and the save both ask this one rule.
struct PaymentRule {
    bool prepayOn = false;  // 5/120 '1'
    bool pointsOn = false;  // 5/83 '1'
    std::array<std::string, 9> names;  // the boxes' labels, in the order of kPayBoxes, as refusals name them
    static PaymentRule of(const PaymentSettings& s);

    bool bringsMoney(PayBox b) const;
    // The change: what money brought beyond what the allowances and balances leave to pay.
    Decimal change(const Payments& p, const Decimal& due) const;
    // More taken from allowances and balances than is due: the refusal naming them, with both amounts
    // at `amountDecimals`; nothing otherwise.
    core::Outcome beyondDue(const Payments& p, const Decimal& due, int amountDecimals) const;
};
class PaymentDesk {
public:
    PaymentDesk(db::Cursor& outp_v, db::Database& db, const Decimals& dec);

    db::Cursor& sale() { return outp_; }
    const PaymentSettings& settings() const { return settings_; }

    Decimal amount(PayBox b);
    Decimal due();     // tamount
    Decimal paid();    // every payment and the cash discount
    Decimal change();  // what the money brought in pays back (PaymentRule::change)
    // Writes the change into `retcash`.
    void recompute();

    // The opening: other 2 prefilled by 5/122 under the prepayment switch (a sale without a member on
    // file has nothing to write off and is not prefilled), the change recomputed.
    void open();

    // Why `v` may not go into box `b`: the change it would leave does not fit its field
    // ("找零金額超出範圍,最大 999,999,999.9999,請重新輸入!"); none when it may.
    core::Outcome amountRefusal(PayBox b, const Decimal& v);
    // An amount typed or from the keypad (nothing when amountRefusal refuses it). Other 3 set by
    // anything but the points window gives back the points it recorded: `usepoint` becomes 0.
    void setAmount(PayBox b, const Decimal& v);
    // The points window's answer: other 3 takes its discount; it has written `usepoint` itself.
    void setPointsDiscount(const Decimal& discount);
    void setCard(const std::string& crdno, int cardKind);

    // "現金": cash is the total due, every other payment 0 and the card number blank.
    void exactCash();
    // "歸零": every amount and the change 0, the card number blank; the card kind stays.
    void clearAll();
    // "取消": cash, discount, card, other 3, vouchers, prepaid card, on account and change 0; other 1,
    // other 2 and the card number stay. Answers lPaymark false.
    void cancel(PaymentAnswer& a);

    // "結帳": the checks, then the answer. Nothing when the window may close; else the refusal,
    // shown by the caller, and the window stays.
    struct Choices {
        bool printInvoice = true;  // "要印發票"
        bool enter = false;        // "確定入場"
        bool receipt = true;       // "列印收據"
    };
    core::Outcome confirm(Choices& c, int cardKind, PaymentAnswer& a);

private:
    bool memberOnFile();
    PaymentRule rule() const;
    db::Cursor& outp_;
    db::Database& db_;
    Decimals dec_;
    PaymentSettings settings_;
};

inline const core::Outcome kPaidTooLittle = core::Outcome::info("結帳金額小於應收總計");
// "<kinds>(<amount>)超過應收總計(<due>),…": allowances and balances paid beyond what is due.
core::Outcome noChangeFrom(const std::string& kinds, const std::string& amount, const std::string& due);
inline const core::Outcome kPrepayAlone = core::Outcome::info("電子發票開立排除沖銷預收時,不可有其它付款!");
inline const core::Outcome kPointsNotByWindow =
    core::Outcome::info("扣點方式不為結帳點數換算，故無法使用此功能");
// A prepaid write-off (other 2 under 5/120 '1') is taken from a member on file: refused otherwise,
// by the payment window's confirm and again by the save under its lock.
inline const core::Outcome kWriteOffWithoutMember =
    core::Outcome::info("沖銷預收須有會員資料,請選擇客戶代號後再結帳");

}  // namespace hd::cashier
