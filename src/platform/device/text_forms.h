#pragma once
// Text forms of device output. Widths count code page 950 bytes.
#include <string>
#include <string_view>

namespace hd::device {

// The double-byte (full-width) form of a text: blanks, digits, letters and signs become their
// two-byte forms; a sign that code page 950 has no full-width form for stays as it is.
std::string fullWidth(std::string_view utf8);

// `text` right-aligned in `width` places; a longer text is kept whole, so a figure never loses digits
// here.
std::string alignRight(std::string_view text, int width);

}  // namespace hd::device
