#pragma once
// The small text helpers every layer shares, one name for each: `trimmed` (a field's or a box's
// text without the blanks around it), `trimmedOf` (a line of a file or a device's answer without
// the white space of its own kind around it). The Qt side (`q`, `qTrimmed`) is in qtext.h.
//
//   trimmed("  A001 ") == "A001"       trimmed("\tA ") == "\tA"  (only blanks, as cp950::trim)
//   trimmedOf(" x\r\n", " \t\r\n") == "x"
#include <string>
#include <string_view>

#include "platform/text/cp950.h"

namespace hd {

inline std::string trimmed(std::string_view s) { return std::string(cp950::trim(s)); }

// A view into `s`: it lives as long as what `s` looks at.
inline std::string_view trimmedOf(std::string_view s, std::string_view around) {
    const size_t b = s.find_first_not_of(around);
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(around) - b + 1);
}

}  // namespace hd
