#pragma once
// The one rule for a text setting that is used as a code, a name, a printer, a folder or an
// address: its characters without the blanks around them, and nothing at all when it holds only
// the fill of a string no settings window has written yet: two or more '0' from its first place
// on, then blanks at most (a new site's strings 2 to 9 and 0 are '0' in places 1 to 400, and a
// settings window that saves such a box untouched writes it back as it was). A single '0' stays:
// it is a value there (a head character, a code of one place).
//
//   settingText("0000000000") == ""      settingText("A001      ") == "A001"
//   settingText("0000      ") == ""      settingText("0         ") == "0"
#include <string_view>

#include "platform/text/cp950.h"

namespace hd {

inline std::string_view settingText(std::string_view stretch) {
    const std::string_view kept = cp950::rtrim(stretch);
    if (kept.size() >= 2 && kept.find_first_not_of('0') == std::string_view::npos) return {};
    return cp950::trim(stretch);
}

}  // namespace hd
