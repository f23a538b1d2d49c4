#pragma once
// The one rule for a text setting that is used as a code, a name, a printer, a folder or an
// address: the text its places hold (settingChars) without the blanks around it, and nothing at
// all when it holds only the fill of a string no settings window has written yet: two or more '0'
// from its first place on, then blanks at most (a new site's strings 2 to 9 and 0 are '0' in places
// 1 to 400, and a settings window that saves such a box untouched writes it back as it was). A
// single '0' stays: it is a value there (a head character, a code of one place).
//
//   settingText("0000000000") == ""      settingText("A001      ") == "A001"
//   settingText("0000      ") == ""      settingText("0         ") == "0"
//   settingText("\xB2\x7B\xAA\xF7    ") == "現金"   (the code page 950 bytes of 現金)
#include <string>
#include <string_view>

#include "platform/text/cp950.h"

namespace hd {

// The text a stretch of a flag string holds, blanks and all: its code page 950 bytes decoded, the
// one code page of the flag strings; a lead byte that the stretch's end cuts from its trail is a
// blank. Places stay as the stretch counts them (a byte a place), so every reader, the settings
// windows among them, shows the same characters.
inline std::string settingChars(std::string_view stretch) {
    return cp950::fromCp950Stretch(stretch);
}

// True when the stretch holds only a new site's fill (and blanks after it).
inline bool isSettingFill(std::string_view stretch) {
    const std::string_view kept = cp950::rtrim(stretch);
    return kept.size() >= 2 && kept.find_first_not_of('0') == std::string_view::npos;
}

inline std::string settingText(std::string_view stretch) {
    if (isSettingFill(stretch)) return {};
    return std::string(cp950::trim(settingChars(stretch)));
}

// What a box that edits a text setting shows of its stretch: its characters with their blanks, and
// nothing while it holds only a new site's fill, which its readers take as not set.
inline std::string shownSettingText(std::string_view stretch) {
    return isSettingFill(stretch) ? std::string() : settingChars(stretch);
}

}  // namespace hd
