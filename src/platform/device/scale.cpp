/*
 * Asks a scale for its weight over a serial port and turns the answer line into a decimal, with
 * zero standing for every kind of failed reading. `readWeightTries` repeats `readWeight`, which
 * collects a line and gives it to `parseWeightLine`.
 */
#include "platform/device/scale.h"

#include <string>

namespace hd::device {

Decimal parseWeightLine(std::string_view line) {
    // The status word comes first when the scale sends one; an unstable weight is no reading.
    std::string_view rest = line;
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    if (rest.size() >= 2 && (rest.substr(0, 2) == "US" || rest.substr(0, 2) == "us")) return Decimal();
    size_t at = rest.find_first_of("+-0123456789.");
    while (at != std::string_view::npos) {
        std::string number;
        size_t i = at;
        // In "ST,GS,+  1.250kg" the search stops at the plus sign, the blanks after it are skipped
        // and "+1.250" is parsed; the unit ends the number.
        if (rest[i] == '+' || rest[i] == '-') {
            number += rest[i++];
            while (i < rest.size() && rest[i] == ' ') ++i;  // "+  1.250": blanks after the sign
        }
        const size_t digits = i;
        while (i < rest.size() && ((rest[i] >= '0' && rest[i] <= '9') || rest[i] == '.')) number += rest[i++];
        if (i > digits) {
            const std::optional<Decimal> w = Decimal::parse(number);
            if (!w || w->sign() < 0) return Decimal();
            return *w;
        }
        // A sign with no number behind it is passed over: in "A-B 1.2" the search goes on from the
        // minus sign to "1.2".
        at = rest.find_first_of("+-0123456789.", at + 1);
    }
    return Decimal();
}

Decimal readWeight(SerialPort& scale, int port, std::chrono::milliseconds wait) {
    Transmission t(scale, port, FlowControl::None);
    if (!t.opened()) return Decimal();
    if (!scale.write("W\r")) return Decimal();
    using Clock = std::chrono::steady_clock;
    // One deadline covers the whole answer, so a scale that sends its line in pieces gets no extra
    // time for each piece.
    const Clock::time_point end = Clock::now() + wait;
    std::string got;
    for (;;) {
        const size_t eol = got.find_first_of("\r\n");
        if (eol != std::string::npos) {
            if (eol > 0) return parseWeightLine(std::string_view(got).substr(0, eol));
            got.erase(0, 1);  // a line end left from an earlier answer
            continue;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0 || !scale.waitForInput(left)) return Decimal();
        got += scale.input();
    }
}

Decimal readWeightTries(SerialPort& scale, int port, int tries, std::chrono::milliseconds wait) {
    // Each try opens the port and sends the request again, so three tries at 800 ms can hold the
    // caller for about 2.4 seconds.
    for (int i = 0; i < std::max(1, tries); ++i)
        if (const Decimal w = readWeight(scale, port, wait); !w.isZero()) return w;
    return Decimal();
}

}  // namespace hd::device
