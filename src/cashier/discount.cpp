#include "cashier/discount.h"

#include "cashier/sale_desk.h"
#include "cashier/sale_save.h"
#include "core/msgbox.h"
#include "platform/device/pole_display.h"
#include "platform/text/cp950.h"

namespace hd::cashier {

DiscountOutcome discountLine(const DiscountCase& c) {
    DiscountOutcome out;
    const bool lineKind = c.kind == 1 || c.kind == 2;
    const bool percent = c.kind == 2 || c.kind == 4;
    if (c.kind < 1 || c.kind > 4 || c.number.isZero()) return out;  // nothing asked
    if (lineKind && !c.hasLine) {
        out.refusal = "S 請先選擇要折扣的明細";
        return out;
    }
    if (lineKind && c.lineIsDiscount) {
        out.refusal = "S 折扣明細不可再做單品折扣,請選擇商品明細";
        return out;
    }
    if (percent && (c.number < Decimal() || c.number > Decimal(100))) {
        out.refusal = "S 折扣百分比須介於 0 至 100 之間";
        return out;
    }
    if (!percent && c.number < Decimal()) {
        out.refusal = "S 折讓金額不可小於 0";
        return out;
    }
    DiscountLine l;
    l.tradeqty = 1;
    if (!percent) {
        // An amount off the line or off the whole sale, never more than it.
        if (c.number > (lineKind ? lineAmount(c.Q, c.P, c.dec.amount) : c.A)) {
            out.refusal = lineKind ? "S 單品折讓金額不可大於該筆明細金額" : "S 全單折讓金額不可大於銷貨金額";
            return out;
        }
        l.rem = lineKind ? "(單品折讓)" : "全單折讓";
        l.saleprice = -c.number;
    } else {
        // A line's unit price to the price decimals, the sale's amount to the amount decimals.
        l.rem = std::string(lineKind ? "單品折扣(" : "全單折扣(") + c.number.toString(c.dec.price) + "%)";
        const Decimal off = (lineKind ? c.P : c.A) * (Decimal(1) - c.number / 100);
        l.saleprice = -off.round(lineKind ? c.dec.price : c.dec.amount);
        if (lineKind) l.tradeqty = c.Q;
    }
    out.line = l;
    return out;
}

void SaleDesk::giveDiscount(const std::function<DiscountAnswer()>& keypad) {
    // The current line as it stands when the discount is asked.
    DiscountCase c;
    c.dec = dec;
    c.hasLine = hasCurrentLine();
    const long long pk = currentPkno();
    if (c.hasLine) {
        c.P = items().num("saleprice");
        c.Q = items().num("tradeqty");
        c.lineIsDiscount = std::string(cp950::trim(items().str("okind"))) == "折";
    }
    const LineSums before = sumLines(linesOf(items()), dec);
    goLine(pk);
    if (before.count == 0) {
        core::msgbox(kNoLinesToDiscount);
        return;
    }
    // Without the discount goods its lines would be left out by the save while their amount stays.
    const std::string code = discountGoods();
    if (code.empty()) {
        core::msgbox(kNoDiscountGoods);
        return;
    }
    const DiscountAnswer a = keypad ? keypad() : DiscountAnswer{};
    c.kind = a.nPtype;
    c.number = a.nPrice;
    c.A = before.amount;
    const DiscountOutcome o = discountLine(c);
    if (!o.refusal.empty()) {
        core::msgbox(o.refusal);
        goLine(pk);
        return;
    }
    if (!o.line) {
        goLine(pk);
        return;
    }
    db::Cursor& l = items();
    const std::optional<LineKey> key = appendLine(outp(), l);
    if (!key) {
        core::msgbox(kLineKeysFull);
        goLine(pk);
        return;
    }
    l.replace("goodno", code);
    l.replace("rem", o.line->rem);
    l.replace("saleprice", o.line->saleprice);
    l.replace("tradeqty", o.line->tradeqty);
    l.replace("okind", "折");
    if (!recount()) {
        goLine(key->pkno);
        items().deleteRow();
        goLine(pk);
        recount();
        sayRefusal();
        return;
    }
    goLine(key->pkno);
    showLine();
    poleTotal();
    handoverRefresh(false);
}

void SaleDesk::poleTotal() {
    const device::PoleSettings& pole = devices.pole;
    if (!pole.connected) return;
    const std::string total = outp().num("tamount").toString(dec.amount);
    const std::string zero = Decimal().toString(dec.amount);
    device::SendResult r;
    if (pole.model == device::PoleModel::WD2030)
        r = device::senddisp(zdmscom, "TOTAL:" + cp950::padLeft(total, 14), std::string(20, ' '), pdispport,
                             pole);
    else
        r = device::senddisp2(zdmscom, total, zero, zero, pdispport, pole);
    if (r.failed()) noteFailure("客顯器", r.error);
}

}  // namespace hd::cashier
