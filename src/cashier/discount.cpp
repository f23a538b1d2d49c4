#include "cashier/discount.h"

#include "cashier/reads.h"
#include "cashier/sale_desk.h"
#include "cashier/sale_save.h"
#include "platform/device/pole_display.h"
#include "platform/text/cp950.h"
#include "platform/text/trimmed.h"

namespace hd::cashier {

DiscountOutcome discountLine(const DiscountCase& c) {
    DiscountOutcome out;
    const bool lineKind = c.kind == 1 || c.kind == 2;
    const bool percent = c.kind == 2 || c.kind == 4;
    if (c.kind < 1 || c.kind > 4 || c.number.isZero()) return out;  // nothing asked
    if (lineKind && !c.hasLine) {
        out.refusal = core::Outcome::info("請先選擇要折扣的明細");
        return out;
    }
    if (lineKind && c.lineIsDiscount) {
        out.refusal = core::Outcome::info("折扣明細不可再做單品折扣,請選擇商品明細");
        return out;
    }
    if (percent && (c.number < Decimal() || c.number > Decimal(100))) {
        out.refusal = core::Outcome::info("折扣百分比須介於 0 至 100 之間");
        return out;
    }
    if (!percent && c.number < Decimal()) {
        out.refusal = core::Outcome::info("折讓金額不可小於 0");
        return out;
    }
    DiscountLine l;
    l.tradeqty = 1;
    if (!percent) {
        l.rem = lineKind ? "(單品折讓)" : "全單折讓";
        l.saleprice = -c.number;
    } else {
        // A line's unit price to the price decimals, the sale's amount to the amount decimals.
        l.rem = std::string(lineKind ? "單品折扣(" : "全單折扣(") + c.number.toString(c.dec.price) + "%)";
        const Decimal off = (lineKind ? c.P : c.A) * (Decimal(1) - c.number / 100);
        l.saleprice = -off.round(lineKind ? c.dec.price : c.dec.amount);
        if (lineKind) l.tradeqty = c.Q;
    }
    // Never more than is left: of the line after the discounts already taken, or of the sale.
    const Decimal left = lineKind ? c.left.value_or(lineAmount(c.Q, c.P, c.dec.amount)) : c.A;
    if (lineAmount(l.tradeqty, -l.saleprice, c.dec.amount) > left) {
        out.refusal = core::Outcome::info(lineKind ? "單品折讓金額不可大於該筆明細剩餘金額"
                                                   : "全單折讓金額不可大於銷貨金額");
        return out;
    }
    out.line = l;
    return out;
}

std::vector<Decimal> linesLeft(std::vector<SpreadLine> lines) {
    spreadDiscounts(lines);
    std::vector<Decimal> left;
    for (const SpreadLine& l : lines) left.push_back(l.discount ? Decimal() : l.amount - l.disprice);
    return left;
}

core::Outcome leftRefusal(const std::vector<SpreadLine>& lines) {
    Decimal sale;
    for (const SpreadLine& l : lines) sale += l.amount;
    if (sale < Decimal()) return kLeftBelowZero;
    for (size_t k = 0; k < lines.size(); ++k) {
        if (!lines[k].discount || lines[k].amount.isZero()) continue;
        // What the goods lines above the discount have left when it comes to them: the spread of the
        // discounts above it, exact in total whatever its rounding per line.
        std::vector<SpreadLine> above(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(k));
        Decimal T;
        bool goods = false;
        for (const Decimal& net : linesLeft(above)) T += net;
        for (const SpreadLine& a : above) goods = goods || !a.discount;
        if (!goods || T + lines[k].amount < Decimal()) return kLeftBelowZero;
    }
    return {};
}

namespace {

// The open sale's lines as the spread sees them, each with its key.
struct KeyedLine {
    long long pkno = 0;
    SpreadLine line;
};
std::vector<KeyedLine> keyedLines(SaleDesk& d) {
    const std::string code = discountGoods();
    std::vector<KeyedLine> out;
    d.items().scan([&](db::Cursor& c) {
        out.push_back({c.integer("pkno"),
                       {!code.empty() && trimmed(c.str("goodno")) == code,
                        lineAmount(c.num("tradeqty"), c.num("saleprice"), d.dec.amount), Decimal()}});
        return true;
    });
    return out;
}

std::vector<SpreadLine> spreadOf(const std::vector<KeyedLine>& lines) {
    std::vector<SpreadLine> out;
    for (const KeyedLine& l : lines) out.push_back(l.line);
    return out;
}

}  // namespace

core::Outcome SaleDesk::leftRefusalAfter(long long pk, bool gone, const Decimal& qty, const Decimal& price) {
    const long long keep = currentPkno();
    std::vector<KeyedLine> lines = keyedLines(*this);
    goLine(keep);
    std::erase_if(lines, [&](KeyedLine& l) {
        if (l.pkno != pk) return false;
        l.line.amount = lineAmount(qty, price, dec.amount);
        return gone;
    });
    return leftRefusal(spreadOf(lines));
}

void SaleDesk::giveDiscount(const std::function<DiscountAnswer()>& keypad) {
    if (changeRefused()) return;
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
    // What the discounts already on the sale leave of each line.
    const std::vector<KeyedLine> now = keyedLines(*this);
    const std::vector<Decimal> left = linesLeft(spreadOf(now));
    for (size_t i = 0; i < now.size(); ++i)
        if (now[i].pkno == pk) c.left = left[i];
    goLine(pk);
    if (before.count == 0) {
        say(kNoLinesToDiscount);
        return;
    }
    // Without the discount goods its lines would be left out by the save while their amount stays.
    const std::string code = discountGoods();
    if (code.empty()) {
        say(kNoDiscountGoods);
        return;
    }
    const DiscountAnswer a = keypad ? keypad() : DiscountAnswer{};
    c.kind = a.nPtype;
    c.number = a.nPrice;
    c.A = before.amount;
    const DiscountOutcome o = discountLine(c);
    if (o.refusal) {
        say(o.refusal);
        goLine(pk);
        return;
    }
    if (!o.line) {
        goLine(pk);
        return;
    }
    // The whole sale with the new line passes the one check of what is left.
    std::vector<SpreadLine> after = spreadOf(now);
    after.push_back({true, lineAmount(o.line->tradeqty, o.line->saleprice, dec.amount), Decimal()});
    if (const core::Outcome no = leftRefusal(after)) {
        say(no);
        goLine(pk);
        return;
    }
    db::Cursor& l = items();
    const std::optional<LineKey> key = appendLine(outp(), l);
    if (!key) {
        say(lineKeysFull());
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
