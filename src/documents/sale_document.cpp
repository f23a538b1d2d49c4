/*
 * Works out the figures of a sale document: line keys, tax, totals, payment kinds and invoice
 * amounts. Most of it is plain arithmetic on values the caller passes in, apart from a few
 * settings read on the spot. The functions that take a cursor read or write the sale's header and
 * its item rows, and those that walk the rows leave the cursor moved. Line amounts are rounded one
 * by one and then added, and the payment functions share one table that ties each kind to its
 * header field.
 */
#include "documents/sale_document.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>

#include "core/globals.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "platform/text/cp950.h"
#include "ui/forms/number_put.h"

namespace hd::cashier {

Decimals Decimals::inForce() {
    return {settings::quantityDecimals(), settings::priceDecimals(), settings::amountDecimals(),
            settings::invoicePriceDecimals()};
}

// ---------------------------------------------------------------- line keys

core::Outcome lineKeysFull() {
    return core::Outcome::info("本單明細已達 " + std::to_string(kMaxLineKey) + " 筆上限,無法再新增明細");
}

// Walks all the item rows, so the cursor does not stay where it was. The header's `imaxno` counts
// along with the rows' `pkno`, so the key of a deleted last line is not given out again: with
// `imaxno` 7 and rows up to 5, the new `pkno` is 8 and the new `line_no` 6.
std::optional<LineKey> nextLineKey(db::Cursor& outp, db::Cursor& items) {
    Decimal lineNo;
    long long pkno = outp.integer("imaxno");
    for (bool more = items.goTop(); more && !items.eof(); more = items.skip()) {
        lineNo = std::max(lineNo, items.num("line_no"));
        pkno = std::max(pkno, items.integer("pkno"));
    }
    if (pkno >= kMaxLineKey) return std::nullopt;
    return LineKey{lineNo + Decimal(1), pkno + 1};
}

std::optional<LineKey> appendLine(db::Cursor& outp, db::Cursor& items) {
    const std::optional<LineKey> key = nextLineKey(outp, items);
    // The key is found before a row is added, so a full document gets no blank row and keeps its
    // `imaxno`.
    if (!key || !items.appendBlank()) return std::nullopt;
    items.replace("line_no", key->line_no);
    items.replace("pkno", static_cast<int64_t>(key->pkno));
    outp.replace("imaxno", static_cast<int64_t>(key->pkno));
    return key;
}

// ---------------------------------------------------------------- tax kinds

int taxmarkOf(std::string_view kindText) {
    const std::string_view t = cp950::trim(kindText);
    if (t == kTriplicate) return 1;
    if (t == kDuplicate) return 2;
    // Any other text, a blank one too, counts as 3, whereas zeroRated() wants the exact kind; the
    // two differ on a blank.
    return 3;
}

std::string taxKindText(int taxmark) {
    switch (taxmark) {
        case 1:
            return kTriplicate;
        case 2:
            return kDuplicate;
        case 3:
            return kZeroRated;
    }
    return {};
}

std::string taxKindOfSetting(std::string_view setting2205) {
    if (setting2205 == "0") return kTriplicate;
    if (setting2205 == "1") return kDuplicate;
    if (setting2205 == "2") return kZeroRated;
    return {};
}

bool zeroRated(std::string_view kindText) {
    return cp950::trim(kindText) == kZeroRated;
}

Decimal defaultTaxRate() {
    return settings::cashierTaxRate();
}

// ---------------------------------------------------------------- amounts

Decimal lineAmount(const Decimal& qty, const Decimal& price, int amountDecimals) {
    return (qty * price).round(amountDecimals);
}

Decimal addedTax(int taxmark, const Decimal& amount, const Decimal& taxrate, int amountDecimals) {
    if (taxmark != 1) return Decimal();
    // The rate is a percentage: 1000 at rate 5 gives 50. Rounding comes once, after both
    // multiplications.
    return (amount * taxrate * *Decimal::parse("0.01")).round(amountDecimals);
}

core::Outcome putTotals(db::Cursor& outp, const std::optional<Decimal>& amount, const std::optional<Decimal>& tax) {
    // All three values are gathered and the refusal is asked for before write(), so a refused
    // figure leaves the header unwritten. The total is missing as soon as amount or tax is.
    ui::NumberPut put;
    put.to(outp, "amount", "小計金額", amount)
        .to(outp, "tax", "稅金", tax)
        .to(outp, "tamount", "總計金額",
            amount && tax ? Decimal::computed([&] { return *amount + *tax; }) : std::nullopt);
    if (const core::Outcome& no = put.refusal()) return no;
    put.write();
    return {};
}

LineSums sumLines(const std::vector<LineValues>& lines, const Decimals& d) {
    LineSums s;
    for (const LineValues& l : lines) {
        ++s.count;
        s.minutes += (l.tradeqty * l.tunitqty).round(d.qty);
        // Rounded per line, so the sum agrees with the line amounts: two lines of 10.4 at 0
        // decimals make 20, not 21.
        s.amount += lineAmount(l.tradeqty, l.saleprice, d.amount);
    }
    return s;
}

std::vector<LineValues> linesOf(db::Cursor& items) {
    std::vector<LineValues> out;
    for (bool more = items.goTop(); more && !items.eof(); more = items.skip())
        out.push_back({items.num("tradeqty"), items.num("saleprice"), items.num("tunitqty")});
    return out;
}

std::string hoursText(const Decimal& minutes) {
    return "(" + (minutes / Decimal(60)).round(2).toString(2) + ")";
}

Decimal lineDiscrate(const Decimal& saleprice, const Decimal& saleprice2) {
    // Without a reference price the rate is 0, which also avoids the division. Otherwise it is the
    // share still paid: 80 against 100 gives 80.
    if (saleprice2.isZero()) return Decimal();
    return (saleprice / saleprice2 * Decimal(100)).round(2);
}

// ---------------------------------------------------------------- payments

Decimal paidTotal(const Payments& p) {
    // `prepay` is no part of this sum, though muamt() does subtract it; the discount counts as
    // paid.
    return p.cashpay + p.crdpay + p.othpay3 + p.billpay + p.pcardpay + p.debtamt + p.othpay1 + p.othpay2 +
           p.discount;
}

bool paymentCovers(const Payments& p, const Decimal& tamount) {
    return paidTotal(p) >= tamount;
}

Decimal retcash(const Payments& p, const Decimal& tamount) {
    // Negative while the payment falls short: 900 paid on 1000 gives -100.
    return paidTotal(p) - tamount;
}

Decimal moneypay(const Payments& p, const Decimal& tamount) {
    return tamount - p.debtamt - p.discount;
}

Decimal muamt(const Payments& p, const Decimal& tamount) {
    // Takes off every kind but `cashpay`, so it is the part left for cash: 1000 with 300 by card
    // gives 700, whatever cash was entered.
    return tamount - p.discount - p.billpay - p.pcardpay - p.crdpay - p.prepay - p.othpay1 - p.othpay2 -
           p.othpay3 - p.debtamt;
}

namespace {

// Each kind, in the order of kPayBoxes: its header field, its amount among the payments, its
// caption (none for the other payments, which have names of their own).
struct KindRow {
    const char* field;
    Decimal Payments::*amount;
    const char* label;
};
constexpr KindRow kKinds[] = {
    {"cashpay", &Payments::cashpay, "收現金額"}, {"crdpay", &Payments::crdpay, "刷卡金額"},
    {"billpay", &Payments::billpay, "禮券金額"}, {"pcardpay", &Payments::pcardpay, "預付卡額"},
    {"debtamt", &Payments::debtamt, "簽帳金額"}, {"discount", &Payments::discount, "現金折讓"},
    {"othpay1", &Payments::othpay1, nullptr},    {"othpay2", &Payments::othpay2, nullptr},
    {"othpay3", &Payments::othpay3, nullptr},
};
// Checks the number of rows, not their order; two swapped rows would still compile and put amounts
// under the wrong field.
static_assert(std::size(kKinds) == kPayBoxes.size());

const KindRow& rowOf(PayBox b) {
    // Indexes by the enumerator's value, so the values of PayBox must run from 0 in the order of
    // the table.
    return kKinds[static_cast<size_t>(b)];
}

}  // namespace

const char* payField(PayBox b) {
    return rowOf(b).field;
}

Decimal amountOf(const Payments& p, PayBox b) {
    return p.*rowOf(b).amount;
}

Payments paymentsOf(db::Cursor& outp) {
    Payments p;
    for (PayBox b : kPayBoxes) p.*rowOf(b).amount = outp.num(payField(b));
    p.prepay = outp.num("prepay");
    return p;
}

bool bringsMoney(PayBox b, bool prepayOn, bool pointsOn) {
    switch (b) {
        case PayBox::Discount:
        case PayBox::Prepaid:
            return false;
        case PayBox::Other2:
            // Once the prepaid or points function is on, this box writes off a balance and no
            // longer counts as money received.
            return !prepayOn;
        case PayBox::Other3:
            return !pointsOn;
        default:
            return true;
    }
}

std::string payLabel(PayBox b, bool prepayOn, bool pointsOn) {
    if (const char* label = rowOf(b).label) return label;
    if (b == PayBox::Other2 && prepayOn) return "沖銷預收";
    if (b == PayBox::Other3 && pointsOn) return "點數折讓";
    const int n = b == PayBox::Other1 ? 1 : b == PayBox::Other2 ? 2 : 3;
    const std::string name = settings::otherPaymentName(n);
    return name.empty() ? "其它" + std::to_string(n) : name;
}

Kinds keptAfterChange(const Payments& p, const Decimal& change, bool prepayOn, bool pointsOn) {
    Kinds k;
    for (size_t i = 0; i < kPayBoxes.size(); ++i) k[i] = amountOf(p, kPayBoxes[i]);
    // A negative change, from a payment that falls short, takes nothing off.
    Decimal owed = std::max(change, Decimal());
    for (size_t i = 0; i < kPayBoxes.size() && owed > Decimal(); ++i) {
        // Skipping amounts of 0 or less matters: std::min would pick a negative one and raise what
        // is still owed.
        if (!bringsMoney(kPayBoxes[i], prepayOn, pointsOn) || k[i] <= Decimal()) continue;
        // Change eats up the kinds in box order: cash 1000 and card 500 with 1200 change leave
        // cash 0 and card 300.
        const Decimal out = std::min(k[i], owed);
        k[i] -= out;
        owed -= out;
    }
    return k;
}

// ---------------------------------------------------------------- invoice amounts

Decimal notInvoiced(const Decimal& tamount, const Decimal& othpay2, bool prepaymentOffInvoice) {
    if (!prepaymentOffInvoice || othpay2 <= Decimal()) return Decimal();
    // Held between 0 and the total: a write-off of 800 on a total of 500 takes 500 off, so
    // taxamount() ends at 0 and not below.
    return std::min(othpay2, std::max(tamount, Decimal()));
}

Decimal taxamount(const Decimal& tamount, const Decimal& othpay2, bool prepaymentOffInvoice) {
    return tamount - notInvoiced(tamount, othpay2, prepaymentOffInvoice);
}

Decimal tax2price(const Decimal& saleprice, const Decimal& taxrate, bool buyerNumber, int taxDecimals) {
    if (!buyerNumber) return saleprice;
    // Takes the tax out of a price that includes it: 105 at rate 5 gives 100. Without a buyer
    // number the price goes back unrounded.
    return (saleprice / (Decimal(1) + taxrate / Decimal(100))).round(taxDecimals);
}

EinvoiceAmounts einvoiceAmounts(const EinvoiceInput& in, int amountDecimals) {
    // Negated once here, so the cases below add it.
    const Decimal e = -in.offInvoice;
    EinvoiceAmounts a;
    switch (in.taxmark) {
        case 1:
            a.tax3 = in.tax;
            a.saleamo = in.amount;
            break;
        case 2:
            if (in.buyerNumber) {
                a.tax3 = in.tamount - in.lineTotal;
                // The part off the invoice includes tax while the line total here does not, so it
                // is divided down first: 1000 with 105 off at rate 5 gives 900.
                a.saleamo =
                    (in.lineTotal + e / (Decimal(1) + in.taxrate / Decimal(100))).round(amountDecimals);
            } else {
                // With no buyer number the tax stays inside the sale amount, and `tax3` is left as
                // it was initialised.
                a.saleamo = (in.lineTotal + e).round(amountDecimals);
            }
            break;
        default:
            a.zeroamo = (in.lineTotal + e).round(amountDecimals);
            break;
    }
    return a;
}

std::string appendInvoiceNumber(std::string_view rem, std::string_view number) {
    // The slash is put in even when `rem` is empty, so the result then begins with one.
    return std::string(rem) + "/" + std::string(number);
}

std::string invoicePageList(const std::vector<std::string>& numbers) {
    std::string out;
    // Each number is followed by a slash, the last one too: A and B give "A/B/", and no numbers
    // give an empty text.
    for (const std::string& n : numbers) out += n + "/";
    return out;
}

}  // namespace hd::cashier
