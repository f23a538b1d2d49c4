/*
 * Turns device text into full-width characters and pads figures to a column, counting width in
 * code page 950 bytes rather than characters.
 */
#include "platform/device/text_forms.h"

#include <array>

#include "platform/text/cp950.h"

namespace hd::device {

std::string fullWidth(std::string_view utf8) {
    // The wide form of each printable ASCII character, or the character itself where code page 950
    // has none.
    static const std::array<std::string, 95> wide = [] {
        std::array<std::string, 95> t;
        for (int c = 0x20; c <= 0x7E; ++c) {
            // 'A' (0x41) gives 0xFF01 + 0x20 = U+FF21; the blank lies outside that row and takes
            // U+3000.
            const char32_t cp = c == 0x20 ? U'\u3000' : char32_t(0xFF01 + (c - 0x21));
            std::string u8;
            u8 += char(0xE0 | (cp >> 12));
            u8 += char(0x80 | ((cp >> 6) & 0x3F));
            u8 += char(0x80 | (cp & 0x3F));
            const std::string bytes = cp950::toCp950(u8);
            t[size_t(c - 0x20)] = bytes.size() == 2 ? u8 : std::string(1, char(c));
        }
        return t;
    }();
    std::string out;
    out.reserve(utf8.size() * 3);
    for (char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        // The bytes of a multi-byte UTF-8 character are all above 0x7E, so Chinese text passes
        // through unchanged.
        if (c >= 0x20 && c <= 0x7E)
            out += wide[c - 0x20];
        else
            out += ch;
    }
    return out;
}

std::string alignRight(std::string_view text, int width) {
    const int w = cp950::width(text);
    // With width 5, "128" gets two blanks in front.
    if (w >= width) return std::string(text);
    return std::string(size_t(width - w), ' ') + std::string(text);
}

}  // namespace hd::device
