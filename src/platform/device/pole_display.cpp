/*
 * Turns item, totals and welcome values into fixed-width texts, wraps them in a form feed frame in
 * code page 950 and sends that over the serial port. The window-level functions choose texts by
 * model and hand them to `senddisp` or `senddisp2`, which check port, switch and model before
 * `transmit` opens, writes and closes the port. Padding comes before conversion, so widths are
 * settled while the text is still in its source encoding.
 */
#include "platform/device/pole_display.h"

#include "platform/device/text_forms.h"
#include "platform/text/cp950.h"

namespace hd::device {

namespace {

constexpr std::string_view kFormFeed = "\x0c";
constexpr std::string_view kWideBlank = "\u3000";

// The name cut to `width` bytes and filled with full-width blanks (a last odd byte with a blank).
std::string fillWide(std::string_view text, int width) {
    std::string out = cp950::cut(text, width);
    int w = cp950::width(out);
    // Each full-width blank counts two bytes, so a name cut to 27 bytes in a field of 30 gets one
    // of them and then a single blank for the odd byte.
    for (; w + 2 <= width; w += 2) out += kWideBlank;
    if (w < width) out += ' ';
    return out;
}

// One totals line of 30 bytes. With a label of 6 bytes the room is 24: "1234" is 8 bytes wide in
// full-width form, so (24 - 8) / 2 = 8 full-width blanks go before it.
std::string totalsLine(std::string_view label, std::string_view amount) {
    constexpr int kLine = 30;
    const std::string wide = fullWidth(amount);
    const int labelWidth = cp950::width(label);
    const int room = kLine - labelWidth;
    std::string line(label);
    if (cp950::width(wide) <= room) {
        for (int n = (room - cp950::width(wide)) / 2; n > 0; --n) line += kWideBlank;
        line += wide;
    } else {
        // Thirteen characters would need 26 bytes full-width, more than the 24 left, so the figure
        // stays in single-byte digits and is aligned in the same room.
        line += alignRight(cp950::trim(amount), room);
    }
    return cp950::pad(cp950::trim(line), kLine);
}

}  // namespace

namespace pole {

Texts wd304Item(std::string_view name, std::string_view quantity, std::string_view amount,
                std::string_view total) {
    Texts t;
    t.first = fillWide(fullWidth(cp950::rtrim(name)), 30) +
              fullWidth("X" + alignRight(quantity, 5) + "  " + alignRight(amount, 7));
    // The label takes 6 bytes and twelve full-width characters take 24, which fills the 30-byte
    // segment exactly.
    t.second = "小計：" + fullWidth(alignRight(total, 12));
    return t;
}

Texts wd304Welcome() {
    return {};
}

Texts wd2030Item(std::string_view amount, std::string_view total) {
    return {"PRICE:" + alignRight(amount, 14), "TOTAL:" + alignRight(total, 14)};
}

Texts wd2030Totals(std::string_view total, std::string_view paid, std::string_view change) {
    Texts t;
    t.first = "TOTAL:" + alignRight(total, 14);
    std::string ca = "CA:" + alignRight(paid, 7);
    std::string ch = "CH:" + alignRight(change, 7);
    if (cp950::width(ca) + cp950::width(ch) > 20) {
        // Long figures share the line rather than lose digits: paid at its label, change at the end.
        ca = "CA:" + std::string(cp950::trim(paid));
        // A paid figure of 8 digits makes the first part 11 bytes; 20 - 11 - 3 for "CH:" leaves 6
        // bytes for the change, so the line still ends at byte 20.
        ch = "CH:" + alignRight(cp950::trim(change), 20 - cp950::width(ca) - 3);
    }
    t.second = ca + ch;
    return t;
}

Texts wd2030Welcome() {
    return {std::string(20, ' '), std::string(20, ' ')};
}

std::string wd304Frame(std::string_view first, std::string_view second, std::string_view welcome) {
    std::string frame(kFormFeed);
    const std::string_view text = cp950::trim(first);
    // The welcome text goes ahead of the three segments, which are still sent, blank where their
    // texts are blank. This is how the empty texts of `wd304Welcome` bring it up.
    if (text.empty()) frame += cp950::toCp950(cp950::trim(welcome));
    // Two segments of 30 bytes; a character that would straddle them starts the second.
    const std::string head = cp950::cut(text, 30);
    frame += cp950::toCp950(cp950::pad(head, 30));
    // `head` must be an unpadded prefix of `text`, because its size in source bytes, not its
    // display width, marks where the second segment starts.
    frame += cp950::toCp950(cp950::pad(text.substr(head.size()), 30));
    frame += cp950::toCp950(cp950::pad(cp950::trim(second), 30));
    return frame;
}

std::string wd304TotalsFrame(std::string_view total, std::string_view paid, std::string_view change) {
    std::string frame(kFormFeed);
    frame += cp950::toCp950(totalsLine("合計：", total));
    frame += cp950::toCp950(totalsLine("收款：", paid));
    frame += cp950::toCp950(totalsLine("找零：", change));
    return frame;
}

std::string wd2030Frame(std::string_view line1, std::string_view line2) {
    std::string frame(kFormFeed);
    frame += cp950::toCp950(cp950::pad(line1, 20));
    frame += cp950::toCp950(cp950::pad(line2, 20));
    return frame;
}

std::string priceDisplayFrame(std::string_view figure, char lamp) {
    // The hex escape ends before "Q" because that is no hex digit; the same holds for "s" below. A
    // letter from a to f there would be read as part of the escape.
    std::string frame = "\x1bQA";
    frame += figure;
    frame += '\r';
    frame += "\x1bs";
    frame += lamp;
    return frame;
}

}  // namespace pole

SendResult senddisp(SerialPort& zdmscom, std::string_view text1, std::string_view text2, int port,
                    const PoleSettings& settings) {
    // Port 0 stops only callers that pass it directly; the window-level functions convert the
    // setting through `windowPort` first.
    if (port == 0 || !settings.connected) return SendResult::notSent();
    std::string frame;
    switch (settings.model) {
        case PoleModel::WD304:
            frame = pole::wd304Frame(text1, text2, settings.welcome);
            break;
        case PoleModel::WD2030:
            frame = pole::wd2030Frame(text1, text2);
            break;
        case PoleModel::None:
            return SendResult::notSent();
    }
    return transmit(zdmscom, port, frame, FlowControl::None);
}

SendResult senddisp2(SerialPort& zdmscom, std::string_view total, std::string_view paid,
                     std::string_view change, int port, const PoleSettings& settings) {
    if (port == 0 || !settings.connected || settings.model != PoleModel::WD304) return SendResult::notSent();
    return transmit(zdmscom, port, pole::wd304TotalsFrame(total, paid, change), FlowControl::None);
}

SendResult poleWelcome(SerialPort& zdmscom, const PoleSettings& settings) {
    // A station without a display also takes the WD-304 branch here; `senddisp` then returns not
    // sent for that model, so no separate check is needed.
    const pole::Texts t = settings.model == PoleModel::WD2030 ? pole::wd2030Welcome() : pole::wd304Welcome();
    return senddisp(zdmscom, t.first, t.second, windowPort(settings.port), settings);
}

SendResult poleItem(SerialPort& zdmscom, const PoleSettings& settings, std::string_view name,
                    std::string_view quantity, std::string_view amount, std::string_view total) {
    const pole::Texts t = settings.model == PoleModel::WD2030
                              ? pole::wd2030Item(amount, total)
                              : pole::wd304Item(name, quantity, amount, total);
    return senddisp(zdmscom, t.first, t.second, windowPort(settings.port), settings);
}

SendResult poleTotals(SerialPort& zdmscom, const PoleSettings& settings, std::string_view total,
                      std::string_view paid, std::string_view change) {
    const int port = windowPort(settings.port);
    if (settings.model == PoleModel::WD2030) {
        const pole::Texts t = pole::wd2030Totals(total, paid, change);
        return senddisp(zdmscom, t.first, t.second, port, settings);
    }
    // Reached for the WD-304 and for no display at all; `senddisp2` sends nothing unless the model
    // is the WD-304.
    return senddisp2(zdmscom, total, paid, change, port, settings);
}

}  // namespace hd::device
