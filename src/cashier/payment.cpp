#include "cashier/payment.h"

#include "cashier/reads.h"
#include "core/data_errors.h"
#include "core/globals.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "platform/text/cp950.h"

namespace hd::cashier {

namespace {

// An other payment's name: the setting, unless it is not set, which leaves the window's own caption.
std::string otherName(int n, const char* fallback) {
    const std::string name = settings::otherPaymentName(n);
    return name.empty() ? fallback : name;
}

}  // namespace

const char* payField(PayBox b) {
    switch (b) {
        case PayBox::Cash:
            return "cashpay";
        case PayBox::Card:
            return "crdpay";
        case PayBox::Voucher:
            return "billpay";
        case PayBox::Prepaid:
            return "pcardpay";
        case PayBox::OnAccount:
            return "debtamt";
        case PayBox::Discount:
            return "discount";
        case PayBox::Other1:
            return "othpay1";
        case PayBox::Other2:
            return "othpay2";
        case PayBox::Other3:
            return "othpay3";
    }
    return "cashpay";
}

PaymentRule PaymentRule::of(const PaymentSettings& s) {
    PaymentRule r;
    r.prepayOn = s.prepayOn;
    r.pointsOn = s.pointsOn;
    for (size_t i = 0; i < kPayBoxes.size(); ++i) r.names[i] = s.label(kPayBoxes[i]);
    return r;
}

bool PaymentRule::bringsMoney(PayBox b) const {
    switch (b) {
        case PayBox::Discount:
        case PayBox::Prepaid:
            return false;
        case PayBox::Other2:
            return !prepayOn;
        case PayBox::Other3:
            return !pointsOn;
        default:
            return true;
    }
}

Decimal amountOf(const Payments& p, PayBox b) {
    switch (b) {
        case PayBox::Cash:
            return p.cashpay;
        case PayBox::Card:
            return p.crdpay;
        case PayBox::Voucher:
            return p.billpay;
        case PayBox::Prepaid:
            return p.pcardpay;
        case PayBox::OnAccount:
            return p.debtamt;
        case PayBox::Discount:
            return p.discount;
        case PayBox::Other1:
            return p.othpay1;
        case PayBox::Other2:
            return p.othpay2;
        case PayBox::Other3:
            return p.othpay3;
    }
    return {};
}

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
    s.other1 = otherName(1, "其它1");
    s.other2 = otherName(2, "其它2");
    s.other3 = otherName(3, "其它3");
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
    s.printInvoice = settings::on(settings::named::invoicePresetByKind, g.flags)
                         ? settings::on(settings::named::printInvoicePreset, g.flags)
                         : true;
    s.einvoices = settings::einvoiceWizard();
    s.keepPrepayOffInvoice =
        s.prepayOn && settings::prepayOffInvoice() && s.einvoices && settings::einvoiceFormat();
    return s;
}

std::string PaymentSettings::label(PayBox b) const {
    switch (b) {
        case PayBox::Cash:
            return "收現金額";
        case PayBox::Card:
            return "刷卡金額";
        case PayBox::Voucher:
            return "禮券金額";
        case PayBox::Prepaid:
            return "預付卡額";
        case PayBox::OnAccount:
            return "簽帳金額";
        case PayBox::Discount:
            return "現金折讓";
        case PayBox::Other1:
            return other1;
        case PayBox::Other2:
            return other2Box;
        case PayBox::Other3:
            return other3Box;
    }
    return {};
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
            Decimal balance = m->num("prepay");
            if (balance < Decimal()) balance = Decimal();
            writeOff = balance > due() ? due() : balance;
        } else if (m) {
            writeOff = due();
        }
        outp_.replace("othpay2", writeOff);
    }
    recompute();
}

core::Outcome PaymentDesk::amountRefusal(PayBox b, const Decimal& v) {
    const db::FieldDef& f = *outp_.def().field("retcash");
    if ((paid() - amount(b) + v - due()).fits(f.width(), f.decimals())) return {};
    return core::tooLargeMessage("找零金額", f.width(), f.decimals());
}

void PaymentDesk::setAmount(PayBox b, const Decimal& v) {
    if (amountRefusal(b, v)) return;
    outp_.replace(payField(b), v);
    // Points recorded by the points window go with the discount they bought.
    if (b == PayBox::Other3) outp_.replace("usepoint", Decimal());
    recompute();
}

void PaymentDesk::setPointsDiscount(const Decimal& discount) {
    if (amountRefusal(PayBox::Other3, discount)) return;
    outp_.replace("othpay3", discount);
    recompute();
}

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
    if (paid() < due()) return kPaidTooLittle;
    if (settings_.prepayOn && !amount(PayBox::Other2).isZero() && !memberOnFile())
        return kWriteOffWithoutMember;
    const bool writeOffAlone = settings_.keepPrepayOffInvoice && amount(PayBox::Other2) > Decimal();
    if (writeOffAlone && paid() - amount(PayBox::Other2) > Decimal()) return kPrepayAlone;
    if (core::Outcome no = rule().beyondDue(p, due(), dec_.amount)) return no;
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
