/*
 * Works out and checks the payments of one open sale, held as fields of a cursor row.
 * PaymentSettings is read from the global settings once, when the desk is built, and PaymentRule
 * is rebuilt from it whenever the change or the final check is needed. Entries pass through the
 * desk's setters, which write the row and then refresh `retcash`, so the row itself is the shared
 * state and no totals are cached. `open` should run before entries, because its prefill overwrites
 * other 2; `confirm` or `cancel` ends the work by filling the answer.
 */
#include "cashier/payment.h"

#include "cashier/reads.h"
#include "core/data_errors.h"
#include "core/globals.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "platform/text/cp950.h"

namespace hd::cashier {

// The names are stored by position in kPayBoxes, and `beyondDue` reads them back by the same
// index, so both loops must follow that order.
PaymentRule PaymentRule::of(const PaymentSettings& s) {
    PaymentRule r;
    r.prepayOn = s.prepayOn;
    r.pointsOn = s.pointsOn;
    for (size_t i = 0; i < kPayBoxes.size(); ++i) r.names[i] = s.label(kPayBoxes[i]);
    return r;
}

bool PaymentRule::bringsMoney(PayBox b) const {
    return cashier::bringsMoney(b, prepayOn, pointsOn);
}

// Due 1000 with discount 100 and cash 1000: rest is 100, left is 900, change is 100. With cash 500
// the result is -400, so a negative change means the sale is still underpaid.
Decimal PaymentRule::change(const Payments& p, const Decimal& due) const {
    Decimal money, rest;
    for (PayBox b : kPayBoxes) (bringsMoney(b) ? money : rest) += amountOf(p, b);
    // What the allowances and balances leave for money to pay; never less than nothing.
    const Decimal left = rest < due ? due - rest : Decimal();
    return money - left;
}

core::Outcome PaymentRule::beyondDue(const Payments& p, const Decimal& due, int amountDecimals) const {
    Decimal rest;
    std::string kinds;
    for (size_t i = 0; i < kPayBoxes.size(); ++i) {
        const Decimal a = amountOf(p, kPayBoxes[i]);
        if (bringsMoney(kPayBoxes[i]) || a.isZero()) continue;
        rest += a;
        kinds += (kinds.empty() ? "" : "、") + names[i];
    }
    // Discount 300 and prepaid card 900 against 1000 due give 1200, refused with both names
    // joined. The test for empty kinds matters when the due is negative: a rest of 0 would exceed
    // it with nothing to name.
    if (rest <= due || kinds.empty()) return {};
    return noChangeFrom(kinds, rest.toString(amountDecimals), due.toString(amountDecimals));
}

core::Outcome noChangeFrom(const std::string& kinds, const std::string& amount, const std::string& due) {
    return core::Outcome::info(kinds + "(" + amount + ")超過應收總計(" + due +
                               "),折讓及會員儲值之付款不找零,請修正!");
}

PaymentSettings PaymentSettings::inForce() {
    core::Globals& g = core::globals();
    PaymentSettings s;
    // Each other payment by its name, the window's own caption while the name is not set.
    s.other1 = payLabel(PayBox::Other1, false, false);
    s.other2 = payLabel(PayBox::Other2, false, false);
    s.other3 = payLabel(PayBox::Other3, false, false);
    s.other2Tile = s.other2Box = s.other2;
    s.other3Tile = s.other3Box = s.other3;
    s.prepayOn = settings::prepayWizard();
    if (s.prepayOn) {
        s.other2Box = "沖銷預收";
        s.other2Tile = "預收";
    }
    s.prepayPrefill = settings::optionChar(settings::named::prepayPrefill);
    s.pointsOn = settings::pointsWizard();
    if (s.pointsOn) {
        s.other3Tile = "扣點";
        s.other3Box = "點數折讓";
    }
    s.pointsTyped = settings::pointsDiscountTyped();
    s.pointsByWindow = settings::choice(settings::named::pointsRedeemed) == 1;
    // The preset is consulted only when the by-kind switch is on; otherwise the window opens with
    // printing chosen.
    s.printInvoice = settings::on(settings::named::invoicePresetByKind, g.flags)
                         ? settings::on(settings::named::printInvoicePreset, g.flags)
                         : true;
    s.einvoices = settings::einvoiceWizard();
    s.keepPrepayOffInvoice =
        s.prepayOn && settings::prepayOffInvoice() && s.einvoices && settings::einvoiceFormat();
    return s;
}

std::string PaymentSettings::label(PayBox b) const {
    return payLabel(b, prepayOn, pointsOn);
}

PaymentDesk::PaymentDesk(db::Cursor& outp, db::Database& db, const Decimals& dec)
    : outp_(outp), db_(db), dec_(dec), settings_(PaymentSettings::inForce()) {}

Decimal PaymentDesk::amount(PayBox b) {
    return outp_.num(payField(b));
}

Decimal PaymentDesk::due() {
    return outp_.num("tamount");
}

Decimal PaymentDesk::paid() {
    Decimal sum;
    for (PayBox b : kPayBoxes) sum += amount(b);
    return sum;
}

PaymentRule PaymentDesk::rule() const {
    return PaymentRule::of(settings_);
}

Decimal PaymentDesk::change() {
    return rule().change(paymentsOf(outp_), due());
}

void PaymentDesk::recompute() {
    outp_.replace("retcash", change());
}

bool PaymentDesk::memberOnFile() {
    const std::string ctmno = outp_.str("ctmno");
    // A blank member number answers false without reading the table.
    return !cp950::trim(ctmno).empty() &&
           readFirst(db_, "CTM", db::Sql(R"("ctmno" = ?)"), {keyText(ctmno, 10)}, R"("ctmno")").has_value();
}

void PaymentDesk::open() {
    if (settings_.prepayOn && (settings_.prepayPrefill == '1' || settings_.prepayPrefill == '2')) {
        const std::string ctmno = outp_.str("ctmno");
        const std::optional<Record> m =
            cp950::trim(ctmno).empty()
                ? std::nullopt
                : readFirst(db_, "CTM", db::Sql(R"("ctmno" = ?)"), {keyText(ctmno, 10)}, R"("ctmno")");
        Decimal writeOff;  // no member on file: nothing to write off
        if (m && settings_.prepayPrefill == '1') {
            // The write-off is kept between 0 and the due: a balance of 500 against 300 due gives
            // 300, and a balance of -50 gives 0.
            Decimal balance = m->num("prepay");
            if (balance < Decimal()) balance = Decimal();
            writeOff = balance > due() ? due() : balance;
        } else if (m) {
            writeOff = due();
        }
        // Written even when it is 0, so an amount left in other 2 from an earlier opening does not
        // survive without a member.
        outp_.replace("othpay2", writeOff);
    }
    recompute();
}

core::Outcome PaymentDesk::amountRefusal(PayBox b, const Decimal& v) {
    const db::FieldDef& f = *outp_.def().field("retcash");
    // Swaps the box's present amount for `v` before testing: due 300, cash 100 replaced by 500
    // tests 200. This equals the change while allowances and balances stay within the due, and
    // exceeds it beyond that.
    if ((paid() - amount(b) + v - due()).fits(f.width(), f.decimals())) return {};
    return core::tooLargeMessage("找零金額", f.width(), f.decimals());
}

void PaymentDesk::setAmount(PayBox b, const Decimal& v) {
    // A refusal leaves the row untouched and is not reported here; a caller that wants the message
    // must ask `amountRefusal` itself.
    if (amountRefusal(b, v)) return;
    outp_.replace(payField(b), v);
    // Points recorded by the points window go with the discount they bought.
    if (b == PayBox::Other3) outp_.replace("usepoint", Decimal());
    recompute();
}

// Kept apart from `setAmount`, which would zero the `usepoint` belonging to this discount.
void PaymentDesk::setPointsDiscount(const Decimal& discount) {
    if (amountRefusal(PayBox::Other3, discount)) return;
    outp_.replace("othpay3", discount);
    recompute();
}

// Stores the number alone; `cardtype` is written when `confirm` succeeds.
void PaymentDesk::setCard(const std::string& crdno, int) {
    outp_.replace("crdno", crdno);
}

void PaymentDesk::exactCash() {
    for (PayBox b : kPayBoxes) outp_.replace(payField(b), Decimal());
    outp_.replace("usepoint", Decimal());
    outp_.replace("cashpay", due());
    outp_.replace("crdno", std::string());
    recompute();
}

void PaymentDesk::clearAll() {
    for (PayBox b : kPayBoxes) outp_.replace(payField(b), Decimal());
    outp_.replace("usepoint", Decimal());
    outp_.replace("crdno", std::string());
    // Set directly, since recomputing with no payments would show minus the total due.
    outp_.replace("retcash", Decimal());
}

void PaymentDesk::cancel(PaymentAnswer& a) {
    for (PayBox b : {PayBox::Cash, PayBox::Discount, PayBox::Card, PayBox::Other3, PayBox::Voucher,
                     PayBox::Prepaid, PayBox::OnAccount})
        outp_.replace(payField(b), Decimal());
    outp_.replace("usepoint", Decimal());
    outp_.replace("retcash", Decimal());
    a.lPaymark = false;
}

core::Outcome PaymentDesk::confirm(Choices& c, int cardKind, PaymentAnswer& a) {
    recompute();
    const Payments p = paymentsOf(outp_);
    // Every refusal returns before `a`, `c` or `cardtype` is written, so the cashier can correct
    // the amounts and confirm again.
    if (paid() < due()) return kPaidTooLittle;
    if (settings_.prepayOn && !amount(PayBox::Other2).isZero() && !memberOnFile())
        return kWriteOffWithoutMember;
    const bool writeOffAlone = settings_.keepPrepayOffInvoice && amount(PayBox::Other2) > Decimal();
    // With 1000 due, a write-off of 600 and cash of 400 is refused here although the sum is right.
    if (writeOffAlone && paid() - amount(PayBox::Other2) > Decimal()) return kPrepayAlone;
    if (core::Outcome no = rule().beyondDue(p, due(), dec_.amount)) return no;
    // `c` is the caller's own object, so it sees the choice turned off too.
    if (writeOffAlone) c.printInvoice = false;  // paid wholly by the write-off: no invoice
    outp_.replace("cardtype", Decimal(cardKind));
    a.lPaymark = true;
    a.lSermark = false;
    a.cPrtype = c.printInvoice ? "列印" : "不列印";
    a.lCustinmark = c.enter;
    a.lReceiptmark = c.receipt;
    return {};
}

}  // namespace hd::cashier
