/*
 * Brings the screen's boxes, the pole display and the customer display in step with an order that
 * has just changed. orderTotals recounts the sale and fills an OrderBoxes from its header and
 * lines; orderPole and orderCustomerDisplay take the total and quantity from those boxes, so it
 * has to run before them. The open sale in SaleDesk is the shared state: a scan walks its item
 * cursor, and the line that was current is then restored by its pkno. OrderSettings is a snapshot
 * of the flags that decides whether and how each display is written.
 */
#include "ordering/order_display.h"

#include "core/globals.h"
#include "core/handover.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "invoices/sale_data.h"
#include "platform/device/pole_display.h"
#include "platform/text/cp950.h"

namespace hd::ordering {

// orderTotals compares these words with the text stored in the sale lines (okind, and goodname2
// for the service charge), so they must be spelled exactly as the lines hold them in the language
// in force.
LineWords lineWords() {
    if (core::globals().english()) return {"Attach", "Service", "dis"};
    return {"附", "服務費", "折"};
}

// Builds a fresh copy at each call; a copy that a caller keeps does not follow later flag changes.
// Where two settings are joined by &&, both must hold before the feature is on.
OrderSettings OrderSettings::read() {
    const core::Globals& g = core::globals();
    OrderSettings o;
    o.remindLeft = settings::on(settings::named::remindLeft, g.flags) &&
                   settings::on(settings::named::remindLeftToo, g.flags);
    o.askQtyOnPicture = settings::on(settings::named::askQtyOnPicture, g.flags);
    o.deliveryPrice = settings::on(settings::named::deliveryPrice);
    o.tasteSets = settings::bookingWizard() && !settings::timedPriceWizard();
    o.scale = settings::on(settings::named::scaleModule, g.flags) &&
              settings::on(settings::named::weighAtPress, g.flags);
    o.scalePort = settings::scalePort(g.flags);
    o.scaleTries = settings::scaleTries(g.flags);
    o.scaleText = settings::on(settings::named::weightAsText, g.flags);
    o.scaleCatties = settings::on(settings::named::weightInCatties, g.flags);
    o.pairedPromotions = settings::on(settings::named::pairedPromotions, g.flags);
    o.discountShowsAmount = settings::on(settings::named::discountShowsAmount, g.flags);
    o.pole = settings::on(settings::named::poleDisplay, g.flags);
    o.poleKind = settings::optionChar(settings::named::poleKind, g.flags);
    // Inverse of the flag: poleShowsTotal on means that the price display shows the order total
    // instead of the unit price.
    o.poleUnitPrice = !settings::on(settings::named::poleShowsTotal, g.flags);
    o.customerDisplay = settings::on(settings::named::orderCustomerDisplay, g.flags) &&
                        settings::on(settings::named::orderCustomerDisplayToo, g.flags);
    o.memberPricing = settings::optionChar(settings::named::orderMemberPricing, g.flags);
    return o;
}

bool orderTotals(cashier::SaleDesk& desk, QuantityRule rule, const std::string& kindWord, OrderBoxes& boxes) {
    // The recount comes first because the amount, tax and total below are read from the header it
    // writes. When it answers false the boxes are still filled, with the header's former totals
    // beside sums taken from the present lines.
    const bool counted = desk.recount();
    const LineWords w = lineWords();
    const cashier::Decimals& dec = desk.dec;
    db::Cursor& l = desk.items();
    const long long current = desk.currentPkno();
    Decimal qty, kind, count, discounts;
    l.scan([&](db::Cursor& row) {
        const std::string okind(cp950::trim(row.str("okind")));
        const std::string name(cp950::trim(row.str("goodname2")));
        const Decimal q = row.num("tradeqty");
        count += Decimal(1);
        // Each line is rounded before it is added, so the kind total and the discount total are
        // sums of rounded amounts, not one rounded sum.
        const Decimal amount = cashier::lineAmount(q, row.num("saleprice"), dec.amount);
        if (okind == kindWord) kind += amount;
        if (okind == w.discount) discounts += amount;
        if (rule == QuantityRule::Items) {
            // Discounts and set components are told by their kind, but the service charge by its
            // name.
            if (okind != w.discount && okind != w.attach && name != w.service) qty += q.round(dec.qty);
        } else if (okind != w.discount && name != w.service && name.rfind('-', 0) != 0) {
            // Rounding is per line: two lines of 1.4 count as 1 + 1 = 2, not as 2.8 rounded to 3.
            qty += q.round(0);
        }
        return true;
    });
    // The scan has moved the item cursor; without this step orderPole, which reads the cursor
    // where it stands, would show another line.
    desk.goLine(current);
    db::Cursor& h = desk.outp();
    boxes.amount = h.num("amount");
    boxes.tax = h.num("tax");
    boxes.total = h.num("tamount");
    boxes.quantity = qty.round(dec.qty);
    boxes.kindTotal = kind;
    boxes.discounts = discounts;
    boxes.lines = count;
    return counted;
}

device::SendResult orderPole(cashier::SaleDesk& desk, const OrderSettings& s, PolePorts& ports,
                             const OrderBoxes& boxes) {
    if (!s.pole) return device::SendResult::notSent();
    const cashier::Decimals& dec = desk.dec;
    db::Cursor& l = desk.items();
    // With no current line the name is empty and the figures are 0, but the order total is still
    // sent.
    const bool line = desk.hasCurrentLine();
    const std::string name = line ? l.str("goodname2") : std::string();
    const Decimal qty = line ? l.num("tradeqty") : Decimal(0);
    const Decimal price = line ? l.num("saleprice") : Decimal(0);
    const Decimal amount = cashier::lineAmount(qty, price, dec.amount);
    const std::string total = invoices::fitNumber(boxes.total, 7, dec.amount);
    if (s.poleKind == '2') {
        // The price display the screen keeps open: only bytes go to it.
        if (!ports.zdmscom2 || !ports.zdmscom2->isOpen()) return device::SendResult::notSent();
        // The price display takes a single figure, marked '1' for the unit price and '2' for the
        // order total; name, quantity and line amount are not used for it.
        const std::string frame =
            s.poleUnitPrice
                ? device::pole::priceDisplayFrame(std::string(cp950::trim(price.toString(dec.price))), '1')
                : device::pole::priceDisplayFrame(std::string(cp950::trim(boxes.total.toString(dec.amount))),
                                                  '2');
        return ports.zdmscom2->write(frame) ? device::SendResult::sent()
                                            : device::SendResult::failure(ports.zdmscom2->lastError());
    }
    if (!ports.zdmscom) return device::SendResult::notSent();
    device::PoleSettings pole;
    pole.connected = true;
    pole.port = ports.port;
    // Kinds other than '1' and '2' fall to the WD304 model, so an unexpected setting is treated
    // like '0'.
    pole.model = s.poleKind == '1' ? device::PoleModel::WD2030 : device::PoleModel::WD304;
    return device::poleItem(*ports.zdmscom, pole, name, invoices::fitNumber(qty, 5, dec.qty),
                            invoices::fitNumber(amount, 7, dec.amount), total);
}

// Sends the whole order each time rather than the changed line, after one pass over the lines that
// also finds the current one.
void orderCustomerDisplay(cashier::SaleDesk& desk, const OrderSettings& s, const OrderBoxes& boxes) {
    if (!s.customerDisplay || !core::dualScreenOn()) return;
    db::Cursor& l = desk.items();
    const long long pk = desk.currentPkno();
    core::LineSync sync;
    l.scan([&](db::Cursor& row) {
        if (row.integer("pkno") == pk) {
            // The index is taken before this row is appended, so it is zero-based: the third line
            // scanned gets 2.
            sync.current = static_cast<int>(sync.lines.size());
            sync.line1 =
                std::string(cp950::trim(row.str("goodname2"))) + std::string(cp950::trim(row.str("rem")));
        }
        core::HandoverLine h;
        h.pkno = static_cast<int>(row.integer("pkno"));
        h.goodno = row.str("goodno");
        h.rem = row.str("rem");
        h.tradeqty = row.num("tradeqty");
        h.saleprice = row.num("saleprice");
        h.name = std::string(cp950::trim(row.str("goodname2")));
        sync.lines.push_back(std::move(h));
        return true;
    });
    // Puts the item cursor back on the line that was current before the scan.
    desk.goLine(pk);
    sync.itemcount = core::itemCount(boxes.quantity);
    sync.tamount = boxes.total;
    // A failed write is only noted on the desk; the press itself carries on.
    if (!core::syncLines(sync)) desk.noteFailure("客顯資料", "點餐明細無法寫入");
}

}  // namespace hd::ordering
