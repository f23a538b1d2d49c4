/*
 * Turns the current sale line and the sale's total into text for a customer-facing pole display,
 * or into a single number for the eight-digit display. A layout is made first, from a type or from
 * settings; showOnPole then gathers the values from the desk, has poleFrame lay them out in
 * fixed-width rows and sends the result. The rows carry no line breaks, so every row must fill its
 * width exactly or the following ones shift.
 */
#include "tiles/tile_pole.h"

#include "cashier/cashier_rules.h"
#include "cashier/reads.h"
#include "cashier/sale_desk.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "invoices/sale_data.h"
#include "platform/device/price_display.h"
#include "platform/device/serial_port.h"
#include "platform/device/text_forms.h"
#include "platform/text/cp950.h"

namespace hd::tiles {

namespace {

// A negative count gives no blanks; cast directly to size_t it would ask for an enormous string.
std::string blanks(int n) {
    return std::string(static_cast<size_t>(std::max(0, n)), ' ');
}

// `head`, then `value` at the right end, `width` places in all.
std::string headAndValue(const std::string& head, const std::string& value, int width) {
    // For width 20, "TOTAL:" and "120" take 6 and 3 places, so 11 blanks go between them.
    return cp950::pad(head + blanks(width - cp950::width(head) - cp950::width(value)) + value, width);
}

}  // namespace

PoleLayout typeLayout(int type, bool total, bool lineAmount) {
    if (type == 0) return {'0', '1', 30};
    if (type == 1) return {'1', '0', 20};
    if (type == 2) return {'2', '0', 0, total, lineAmount};
    // Kind 'x' matches no case in poleFrame, and text '1' keeps it off the eight-digit display, so
    // nothing is written.
    return {'1', 'x', 0};
}

PoleLayout settingsLayout(const settings::named::Choice& textAt, const settings::named::Choice& kindAt,
                          const settings::named::Number& widthAt) {
    // A place read as none of the options is a kind that writes nothing.
    return {settings::optionChar(textAt), settings::optionChar(kindAt), settings::number(widthAt),
            settings::on(settings::named::poleShowsTotal)};
}

// Asterisks keep the column width when even the whole part is too long: 123456 in 5 places shows
// as "*****", not as a cut and misleading number.
std::string poleNumber(const Decimal& n, int width, int decimals) {
    const std::string s = invoices::fitNumber(n, width, decimals);
    if (static_cast<int>(s.size()) > width) return std::string(static_cast<size_t>(width), '*');
    return cp950::padLeft(s, width);
}

std::optional<std::string> poleFrame(const PoleLayout& layout, const std::string& name, const Decimal& qty,
                                     const Decimal& amount, const Decimal& total, int qtyDecimals,
                                     int amountDecimals) {
    const int w = layout.width == 0 ? 30 : layout.width;
    const std::string n(cp950::trim(name));
    const std::string q = poleNumber(qty, 5, qtyDecimals), a = poleNumber(amount, 7, amountDecimals);
    std::string frame = "\f";
    if (layout.text == '0') {
        if (layout.kind == '0') {
            // The fixed parts take 14 places: "X", 5 for the quantity, a blank and 7 for the
            // amount. At width 30 the name gets the other 16.
            const std::string first = cp950::pad(n, w - 14) + "X" + q + " " + a;
            const std::string second =
                headAndValue("小計:", std::string(cp950::trim(poleNumber(total, 14, amountDecimals))), w);
            return frame + cp950::pad(first, w) + cp950::pad(second, w);
        }
        if (layout.kind != '1' && layout.kind != '2') return std::nullopt;
        // Kind '1' gives the name one row and kind '2' two rows, so the frame is three or four
        // rows long.
        const int nameWidth = layout.kind == '1' ? w : 2 * w;
        // Full-width characters take two places, so a row holds w / 2 of them: at width 30, 1 + 5
        // + 2 blanks + 7 = 15 characters.
        const std::string first =
            cp950::pad(device::fullWidth(n), nameWidth) + device::fullWidth("X" + q + blanks(w / 2 - 13) + a);
        const std::string t(cp950::trim(poleNumber(total, 7, amountDecimals)));
        // The label is three full-width characters, hence the 3: at width 30 a total of "450" gets
        // 9 blanks before it, 15 characters in all.
        const std::string second =
            "小計：" + device::fullWidth(blanks(w / 2 - 3 - static_cast<int>(t.size())) + t);
        // Positions count from 1, so the quantity row starts at nameWidth + 1, right behind the
        // name.
        return frame + cp950::substr(first, 1, nameWidth) +
               cp950::pad(cp950::substr(first, nameWidth + 1, w), w) + cp950::pad(second, w);
    }
    const std::string first =
        headAndValue("PRICE:", std::string(cp950::trim(poleNumber(amount, 14, amountDecimals))), w);
    const std::string t(cp950::trim(poleNumber(total, 14, amountDecimals)));
    // The kinds differ in where the total goes: the next row, the next row at half width, or after
    // two blank rows.
    switch (layout.kind) {
        case '0':
            return frame + first + headAndValue("TOTAL:", t, w);
        case '1':
            return frame + first + headAndValue("TOTAL:", t, w / 2);
        case '2':
            return frame + first + blanks(2 * w) + headAndValue("TOTAL:", t, w);
        default:
            return std::nullopt;
    }
}

void showOnPole(TileHost& host, const PoleLayout& layout) {
    cashier::SaleDesk& d = host.desk();
    std::string name;
    Decimal qty, amount;
    // With no current line the name stays empty and the amounts 0, but the sale's total is still
    // shown.
    if (d.hasCurrentLine()) {
        if (const auto g = cashier::readGoods(d.db(), d.items().str("goodno"))) name = g->goodname;
        qty = d.items().num("tradeqty");
        amount = (qty * d.items().num("saleprice")).round(d.dec.amount);
    }
    // This branch returns before any frame is built. The total wins over the line amount when both
    // are asked for, and the unit price uses the price decimals where the others use the amount
    // decimals.
    if (layout.text == '2') {
        device::SerialPort* eight = host.priceDisplay();
        if (!eight) return;
        const std::string number =
            layout.total ? d.outp().num("tamount").round(d.dec.amount).toString(d.dec.amount)
            : layout.lineAmount
                ? amount.toString(d.dec.amount)
                : (d.hasCurrentLine() ? d.items().num("saleprice") : Decimal()).toString(d.dec.price);
        if (!device::showOnPriceDisplay(*eight, number, layout.total ? '2' : '1'))
            d.noteFailure("客顯器", eight->lastError());
        return;
    }
    const auto frame = poleFrame(layout, name, qty, amount, d.outp().num("tamount"), d.dec.qty, d.dec.amount);
    if (!frame) return;
    // The frame is converted to code page 950 only here, after its layout is finished in UTF-8.
    const device::SendResult r =
        device::transmit(d.zdmscom, d.pdispport, cp950::toCp950(*frame), device::FlowControl::None);
    if (r.failed()) d.noteFailure("客顯器", r.error);
}

}  // namespace hd::tiles
