#pragma once
// The sale document: a header in OUTP, its lines in OPITEM and its ticket numbers in OPITEMT. The
// rules that hold between their columns live here, once, for every subsystem that builds, pays,
// saves, returns, voids, uploads or reports a sale: line keys, line amounts, tax and totals, the
// payment sums, the invoice amount and the e-invoice amounts, the page list of the invoice numbers.
//
// The functions are pure or work on the cursors they are handed (OUTP_V and OPITEM_V of a cashier's
// data session, or any cursor of the same tables); nothing here opens a window or a table.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/outcome.h"
#include "platform/db/cursor.h"
#include "platform/text/decimal.h"

namespace hd::cashier {

// ---------------------------------------------------------------- decimals

// The shown and rounded decimals: quantities 1/250, unit prices 1/251, amounts 1/252, e-invoice
// unit prices (tax decimals) 6/96. A position that holds no digit counts as 0.
struct Decimals {
    int qty = 0, price = 0, amount = 0, tax = 0;
    static Decimals inForce();
};

// ---------------------------------------------------------------- line keys

// `pkno` is written into the line key tag with five digits, so one sale holds at most this many
// line keys; a line past it is refused.
inline constexpr long long kMaxLineKey = 99999;
// The refusal of a line past the last key.
core::Outcome lineKeysFull();

struct LineKey {
    Decimal line_no;     // one past the highest line number of the sale
    long long pkno = 0;  // one past the header's `imaxno`, and past every key on the lines
};
// The key the next line of the sale takes, without taking it; nullopt when the sale has no key left.
// The line cursor is walked (its current row moves).
std::optional<LineKey> nextLineKey(db::Cursor& outp, db::Cursor& items);
// Appends a blank line with the next key and raises the header's `imaxno` to its `pkno`; the line
// cursor stands on the new line. The line's `tradeno` stays blank until the save numbers the sale.
// Nothing is appended when the sale has no key left (nullopt; the caller says lineKeysFull()).
std::optional<LineKey> appendLine(db::Cursor& outp, db::Cursor& items);

// ---------------------------------------------------------------- tax kinds

// The tax kind's text as the cashier's hidden box holds it, and `taxmark`: 1 "三聯" (tax added on
// top), 2 "二聯" (tax included), 3 "零稅" (zero-rated).
inline constexpr const char* kTriplicate = "三聯";
inline constexpr const char* kDuplicate = "二聯";
inline constexpr const char* kZeroRated = "零稅";
// "三聯" 1, "二聯" 2; "零稅" and any other text 3.
int taxmarkOf(std::string_view kindText);
// 1 "三聯", 2 "二聯", 3 "零稅"; "" for another number.
std::string taxKindText(int taxmark);
// A new sale's kind by 2/205: '0' "三聯", '1' "二聯", '2' "零稅"; "" for another value (the box then
// keeps what it held).
std::string taxKindOfSetting(std::string_view setting2205);
// A zero-rated sale's lines carry the e-invoice tax type "TZ"; a kind text of none of the three
// kinds is stored as taxmark 3 without it.
bool zeroRated(std::string_view kindText);
// The sale's tax rate in percent: the number in 2/206(4) when 3/90 is '!', else 5.
Decimal defaultTaxRate();

// ---------------------------------------------------------------- amounts

// Round(quantity × unit price, amount decimals): each line is rounded before lines are summed.
Decimal lineAmount(const Decimal& qty, const Decimal& price, int amountDecimals);
// Added tax: Round(amount × rate / 100, amount decimals) on a triplicate sale (taxmark 1), 0 otherwise.
Decimal addedTax(int taxmark, const Decimal& amount, const Decimal& taxrate, int amountDecimals);

// The sale's totals written together into the header's current row: `amount`, `tax` and the total
// due `tamount` = amount + tax, each checked against its field first. A value that does not fit, or a
// computation that overflowed (nullopt), refuses all three in its field's name ("小計金額", "稅金",
// "總計金額") and nothing is written. Every writer of a sale's totals comes here with its own tax.
core::Outcome putTotals(db::Cursor& outp, const std::optional<Decimal>& amount, const std::optional<Decimal>& tax);

// A line as the rules read it.
struct LineValues {
    Decimal tradeqty, saleprice, tunitqty;
};
// The sums of a sale's lines: the line count, the minutes (each line's quantity × unit minutes
// rounded to the quantity decimals) and `amount` (the rounded line amounts, discount lines included).
struct LineSums {
    int count = 0;
    Decimal minutes, amount;
};
LineSums sumLines(const std::vector<LineValues>& lines, const Decimals& d);
// Every line of a line cursor (walked; its current row moves).
std::vector<LineValues> linesOf(db::Cursor& items);
// "(" + minutes / 60 rounded to 2 decimals, written with 2 + ")": 90 minutes give "(1.50)".
std::string hoursText(const Decimal& minutes);

// `discrate` of a saved line: the price charged as a percentage of the list price, rounded to 2
// decimals; 0 when the list price is 0.
Decimal lineDiscrate(const Decimal& saleprice, const Decimal& saleprice2);

// ---------------------------------------------------------------- payments

// The header's payment columns.
struct Payments {
    Decimal cashpay, crdpay, othpay3, billpay, pcardpay, debtamt, othpay1, othpay2, discount, prepay;
};
Payments paymentsOf(db::Cursor& outp);
// Everything paid, the cash allowance included: what the payment window compares with `tamount`.
Decimal paidTotal(const Payments& p);
// The payment window takes a sale only when the payments and the allowance cover the total.
bool paymentCovers(const Payments& p, const Decimal& tamount);
// Change: what was paid beyond the total.
Decimal retcash(const Payments& p, const Decimal& tamount);
// `moneypay` = tamount − debtamt − discount.
Decimal moneypay(const Payments& p, const Decimal& tamount);
// `muamt`, the part left to cash: tamount less every payment but cash (the cashier leaves
// `prepay` at 0).
Decimal muamt(const Payments& p, const Decimal& tamount);

// The nine payment kinds, in the order of the payment window's table.
enum class PayBox { Cash, Card, Voucher, Prepaid, OnAccount, Discount, Other1, Other2, Other3 };
inline constexpr std::array<PayBox, 9> kPayBoxes = {PayBox::Cash,    PayBox::Card,      PayBox::Voucher,
                                                    PayBox::Prepaid, PayBox::OnAccount, PayBox::Discount,
                                                    PayBox::Other1,  PayBox::Other2,    PayBox::Other3};
// The header field of a kind: cashpay, crdpay, billpay, pcardpay, debtamt, discount, othpay1 … othpay3.
const char* payField(PayBox b);
Decimal amountOf(const Payments& p, PayBox b);
// What a kind brings. Cash, card, vouchers, on account and the other kinds bring money in; the cash
// discount and, under the points switch (5/83), other 3 (the points discount) are allowances; the
// prepaid card and, under the prepayment switch (5/120), other 2 (the write-off) draw on what the
// member holds.
bool bringsMoney(PayBox b, bool prepayOn, bool pointsOn);
// A kind's label in the payment window and the refunds: the six captions of their own; other 1 to 3
// by their names (2/220, 2/228, 2/236; "其它n" while unset), other 2 "沖銷預收" under the
// prepayment switch and other 3 "點數折讓" under the points switch.
std::string payLabel(PayBox b, bool prepayOn, bool pointsOn);

// What each kind of a sale kept once its change was paid, in the order of kPayBoxes. The change is
// paid in cash: it comes out of the cash first, then out of the other kinds that bring money in, in
// that order; nothing is taken below 0. A return (no change, negative amounts) keeps its own.
using Kinds = std::array<Decimal, 9>;
Kinds keptAfterChange(const Payments& p, const Decimal& change, bool prepayOn, bool pointsOn);
inline Decimal& kindOf(Kinds& k, PayBox b) {
    return k[static_cast<size_t>(b)];
}
inline const Decimal& kindOf(const Kinds& k, PayBox b) {
    return k[static_cast<size_t>(b)];
}

// ---------------------------------------------------------------- invoice amounts

// `taxamount`, the invoice amount: the total less the prepayment used (`othpay2`) when it is kept
// off the invoice (5/121 '1'), never below 0; else the total.
Decimal taxamount(const Decimal& tamount, const Decimal& othpay2, bool prepaymentOffInvoice);
// The part of the total kept off the invoice (tamount − taxamount).
Decimal notInvoiced(const Decimal& tamount, const Decimal& othpay2, bool prepaymentOffInvoice);

// An e-invoice line's unit price: net of tax (rounded to the tax decimals) when the sale carries a
// buyer number, else the price charged.
Decimal tax2price(const Decimal& saleprice, const Decimal& taxrate, bool buyerNumber, int taxDecimals);

// The e-invoice amounts of a sale. `lineTotal` is T, the sum over the lines of tax2price × tradeqty;
// `offInvoice` the part of the total kept off the invoice (so E = −offInvoice).
struct EinvoiceAmounts {
    Decimal tax3, saleamo, zeroamo;
    friend bool operator==(const EinvoiceAmounts&, const EinvoiceAmounts&) = default;
};
struct EinvoiceInput {
    int taxmark = 1;
    bool buyerNumber = false;  // `idno` is filled
    Decimal amount, tax, tamount, taxrate;
    Decimal lineTotal, offInvoice;
};
EinvoiceAmounts einvoiceAmounts(const EinvoiceInput& in, int amountDecimals);

// The invoice numbers of a sale in `rem`: the serial printer and the e-invoice append a slash and
// the number for each number taken; the triplicate path writes its page numbers, each followed by
// a slash.
std::string appendInvoiceNumber(std::string_view rem, std::string_view number);
std::string invoicePageList(const std::vector<std::string>& numbers);

}  // namespace hd::cashier
