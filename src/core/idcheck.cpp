/*
 * Checks identification numbers typed or scanned elsewhere and writes a price as code letters. The
 * two number checks share one entry point, which trims the input and picks the checksum by kind;
 * the carrier check looks at form alone, with no checksum. The price routine splits its code into
 * UTF-8 characters, then substitutes them into the formatted price. No state is kept between
 * calls.
 */
#include "core/idcheck.h"

#include <array>
#include <vector>

#include "platform/text/cp950.h"

namespace hd::core {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool allDigits(std::string_view s) {
    for (char c : s)
        if (!isDigit(c)) return false;
    return true;
}

bool businessNumberPasses(std::string_view n) {
    if (n.size() != 8 || !allDigits(n)) return false;
    static constexpr std::array<int, 8> kWeights = {1, 2, 1, 2, 1, 2, 4, 1};
    int total = 0;
    for (size_t i = 0; i < 8; ++i) {
        // Skipped here, so total holds the other seven digits. 12345675 gives 1+4+3+8+5+3+5 = 29,
        // and passes because 29 + 1 divides by 5.
        if (i == 6 && n[i] == '7') continue;  // 7 x 4 = 28 counts as 1 or as 0, below
        const int p = (n[i] - '0') * kWeights[i];
        total += p / 10 + p % 10;
    }
    if (n[6] == '7') return total % 5 == 0 || (total + 1) % 5 == 0;
    return total % 5 == 0;
}

bool identityNumberPasses(std::string_view n) {
    // The length test must come first: substr(1) throws on an empty view.
    if (n.size() != 10 || !allDigits(n.substr(1))) return false;
    // Values of the letters A to Z.
    static constexpr std::array<int, 26> kLetters = {10, 11, 12, 13, 14, 15, 16, 17, 34, 18, 19, 20, 21,
                                                     22, 35, 23, 24, 25, 26, 27, 28, 29, 32, 30, 31, 33};
    char letter = n[0];
    if (letter >= 'a' && letter <= 'z') letter = char(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z') return false;
    const int v = kLetters[size_t(letter - 'A')];
    // A is 10, so it adds 1 + 0 x 9 = 1. For A123456789 the next eight digits add 120 and the last
    // 9, and 130 passes.
    int total = v / 10 + (v % 10) * 9;
    for (size_t i = 1; i <= 8; ++i) total += (n[i] - '0') * int(9 - i);
    total += n[9] - '0';
    return total % 10 == 0;
}

// The text split into its UTF-8 characters.
std::vector<std::string> characters(std::string_view s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        // A byte that cannot start a character counts as one, so the loop still advances.
        size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
        if (i + len > s.size()) len = s.size() - i;
        out.emplace_back(s.substr(i, len));
        i += len;
    }
    return out;
}

void replaceAll(std::string& text, char from, const std::string& to) {
    std::string out;
    for (char c : text) {
        if (c == from)
            out += to;
        else
            out += c;
    }
    text = std::move(out);
}

}  // namespace

bool chkid(char kind, std::string_view number) {
    const std::string_view n = cp950::trim(number);
    if (kind == 'C') return businessNumberPasses(n);
    if (kind == 'P') return identityNumberPasses(n);
    return false;
}

int chkcarryid(std::string_view code) {
    const std::string_view c = cp950::trim(code);
    // Here 0 means valid, the reverse of chkid.
    if (c.size() != 8 || c[0] != '/') return 1;
    for (char ch : c.substr(1)) {
        const bool ok = isDigit(ch) || (ch >= 'A' && ch <= 'Z') || ch == '+' || ch == '-' || ch == '.';
        if (!ok) return 1;
    }
    return 0;
}

std::string ntop(const Decimal& cost, std::string_view code, char decimals) {
    const int d = isDigit(decimals) ? decimals - '0' : 0;
    std::string text = cost.toString(d);

    std::vector<std::string> letters = characters(code);
    // Exactly 13 entries keep letters[i] in range for every character of kOrder.
    letters.resize(13, " ");
    // With a code starting 123, the text 10 becomes 11, then 22, then 33.
    static constexpr std::string_view kOrder = "0123456789.+-";
    // Each replacement runs over what the previous ones left, so a code character that is itself
    // a later digit or sign is replaced again.
    for (size_t i = 0; i < kOrder.size(); ++i) replaceAll(text, kOrder[i], letters[i]);
    return text;
}

}  // namespace hd::core
