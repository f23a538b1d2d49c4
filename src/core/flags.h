#pragma once
// The twenty flag strings and their readers. Nearly every setting of the system is a stretch of one
// of these strings, addressed by a position (from 1) and a length. Positions and lengths count code
// page 950 places: a Chinese character takes two.
//
// Strings by suffix: "" is string 1 (`_xsysmark`), "2".."9" and "0" are `_xsysmark2` …
// `_xsysmark0`, "a".."j" (either case) are `_xsysmarka` … `_xsysmarkj`.
#include <array>
#include <string>
#include <string_view>

namespace hd::core {

class Flags {
public:
    static constexpr int kCount = 20;
    static constexpr int kWidth = 500;  // strings 1 to 9 and 0 after applyDefaults()

    // Every string at its default: what a start without stored strings sees.
    Flags();

    // Index 0..19 of the string a suffix names (blanks around it ignored), -1 for none.
    static int indexOf(std::string_view suffix);
    // Suffix and variable name of string `index`: "" / "_xsysmark", "2" / "_xsysmark2", …
    static std::string_view suffixOf(int index);
    static std::string nameOf(int index);

    // The text of `length` places from `position`. A range past the end gives what exists, a
    // position past the end (or below 1) an empty text; so does a suffix that names no string.
    std::string getmark(int position, int length) const;
    std::string get2mark(int position, int length) const;
    std::string getNmark(std::string_view suffix, int position, int length) const;
    // A stretch used as a code, a name, a printer, a folder or an address, by the one rule of
    // platform/text/setting_text.h: its characters (code page 950 bytes of an older site decoded)
    // without the blanks around them, and empty while it holds only the fill of a new site
    // ("0000000000" reads as not set).
    std::string textmark(std::string_view suffix, int position, int length) const;

    // Writes `value`, padded with blanks or cut to `length` places, at `position`; the string keeps
    // its length. Beyond the end the gap is filled with blanks and the string grows to hold the value.
    void setNmark(std::string_view suffix, int position, int length, std::string_view value);

    // The whole string, as it stands (an unknown suffix gives an empty text / is ignored).
    const std::string& text(std::string_view suffix) const;
    void setText(std::string_view suffix, std::string value);

    // The rule applied after the settings are restored. A string is empty when it holds only
    // blanks. String 1: empty becomes 500 blanks, otherwise padded or cut to 500. Strings 2 to 9
    // and 0: empty becomes 400 '0', then padded or cut to 500. Strings a to j: empty becomes 500 '0',
    // otherwise the stored length is kept.
    void applyDefaults();

    friend bool operator==(const Flags&, const Flags&) = default;

private:
    std::array<std::string, kCount> marks_;
};

}  // namespace hd::core
