/*
 * Turns the goods line and order total of one press into bytes for the host's own pole display and
 * sends them. OrderPoleFormat::read takes model, width and layout from the settings;
 * orderPoleBytes lays out the text or price frame, and sendOrderPole calls it and then picks the
 * port by the same model, so the bytes and the port agree.
 */
#include "ordering/order_pole.h"

#include <algorithm>

#include "core/globals.h"
#include "core/handover.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "invoices/sale_data.h"
#include "platform/device/pole_display.h"
#include "platform/device/text_forms.h"
#include "platform/text/cp950.h"
#include "platform/text/trimmed.h"

namespace hd::ordering {

namespace {

// A number in `width` places, right-aligned, with the given decimals (fewer when it needs the room).
std::string number(const Decimal& n, int width, int decimals) {
    return cp950::padLeft(invoices::fitNumber(n, width, decimals), width);
}

// The text line as the display takes it: trimmed, then padded and cut to `width` places.
std::string line(std::string_view text, int width) {
    return cp950::pad(cp950::trim(text), std::max(0, width));
}

// A negative count is taken as 0; cast to size_t unchecked it would become a huge length.
std::string spaces(int n) {
    return std::string(static_cast<size_t>(std::max(0, n)), ' ');
}

}  // namespace

OrderPoleFormat OrderPoleFormat::read() {
    core::Globals& g = core::globals();
    OrderPoleFormat f;
    f.model = settings::optionChar(settings::named::orderPoleModel);
    const int w = settings::number(settings::named::orderPoleWidth);
    // Later layout arithmetic relies on a positive width, so 0 or less becomes 30.
    f.width = w > 0 ? w : 30;
    f.layout = settings::optionChar(settings::named::orderPoleLayout);
    f.total = settings::on(settings::named::poleShowsTotal, g.flags);
    return f;
}

// The text carries no line breaks: each row is padded to its full width so that the next one
// starts in the right column. Changing the length of one piece shifts all that follows it.
std::string orderPoleBytes(const OrderPoleFormat& f, const OrderPoleLine& l) {
    const int w = f.width;
    std::string text;
    if (f.model == '0') {
        const std::string qty = number(l.qty, 5, l.qtyDecimals);
        const std::string amount = number(l.amount, 7, l.amountDecimals);
        if (f.layout == '1' || f.layout == '2') {
            const std::string total = trimmed(number(l.total, 7, l.amountDecimals));
            text = line(device::fullWidth(trimmed(l.name)), f.layout == '2' ? 2 * w : w);
            // At width 30 this is 2 columns for the wide X, 5 for the quantity, a gap of 15 - 13 =
            // 2 and 7 for the amount; line() fills the rest. Widths up to 27 leave no gap.
            text += line(device::fullWidth("X") + qty + spaces(w / 2 - 13) + amount, w);
            // The total is padded before it is widened, so its places count double: at width 30,
            // 12 places become 24 columns, and the label's 6 make 30.
            text += line("小計：" + device::fullWidth(cp950::padLeft(total, std::max(0, w / 2 - 3))), w);
        } else {
            const std::string total = trimmed(number(l.total, 14, l.amountDecimals));
            // The 14 columns kept from the name are X (1), quantity (5), a blank (1) and amount
            // (7); at width 30 the name has 16.
            text = line(cp950::pad(trimmed(l.name), std::max(0, w - 14)) + "X" + qty + " " + amount, w);
            text += line("小計:" + cp950::padLeft(total, std::max(0, w - cp950::width("小計:"))), w);
        }
        return std::string(1, '\x0c') + cp950::toCp950(text);
    }
    if (f.model == '1') {
        const std::string amount = trimmed(number(l.amount, 7, l.amountDecimals));
        const std::string total = trimmed(number(l.total, 14, l.amountDecimals));
        // Layout '1' gives the total half a row: at width 30 it has 15 columns, 6 of them the
        // label.
        const int second = f.layout == '1' ? w / 2 : w;
        text = "PRICE:" + cp950::padLeft(amount, std::max(0, w - 6));
        text += "TOTAL:" + cp950::padLeft(total, std::max(0, second - 6));
        if (f.layout == '2') text += spaces(2 * w);
        return std::string(1, '\x0c') + cp950::toCp950(text);
    }
    // The second control's price display: the total or the line's price, with its lamp.
    return f.total ? device::pole::priceDisplayFrame(trimmed(l.total.toString(l.amountDecimals)), '2')
                   : device::pole::priceDisplayFrame(trimmed(l.saleprice.toString(l.priceDecimals)), '1');
}

device::SendResult sendOrderPole(const PolePorts& ports, const OrderPoleFormat& f,
                                 const OrderPoleLine& line) {
    const std::string bytes = orderPoleBytes(f, line);
    if (f.model == '0' || f.model == '1') {
        if (!ports.zdmscom || ports.port <= 0) return device::SendResult::notSent();
        return device::transmit(*ports.zdmscom, ports.port, bytes, device::FlowControl::None);
    }
    // This port is never opened here, so a closed one means nothing is sent; only a write that
    // fails is reported as a failure.
    if (!ports.zdmscom2 || !ports.zdmscom2->isOpen()) return device::SendResult::notSent();
    return ports.zdmscom2->write(bytes) ? device::SendResult::sent()
                                        : device::SendResult::failure(ports.zdmscom2->lastError());
}

}  // namespace hd::ordering
