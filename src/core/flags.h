#pragma once
// The twenty flag strings and their readers. Nearly every setting of the system is a stretch of one
// of these strings, addressed by a position (from 1) and a length. The strings hold code page 950
// bytes, the one code page of the settings file, in memory as on file: a position is a byte, and a
// Chinese character takes two. Texts come in and go out as characters (UTF-8): setNmark encodes
// them, settingChars (platform/text/setting_text.h) decodes a stretch.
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

    // The bytes of `length` places from `position`, as stored. A range past the end gives what
    // exists, a position past the end (or below 1) an empty text; so does a suffix that names no
    // string.
    std::string getmark(int position, int length) const;
    std::string get2mark(int position, int length) const;
    std::string getNmark(std::string_view suffix, int position, int length) const;
    // A stretch used as a code, a name, a printer, a folder or an address, by the one rule of
    // platform/text/setting_text.h: its characters (its code page 950 bytes decoded) without the
    // blanks around them, and empty while it holds only the fill of a new site
    // ("0000000000" reads as not set).
    std::string textmark(std::string_view suffix, int position, int length) const;

    // Writes the characters `value` (UTF-8) in code page 950 at `position`, cut to `length` places
    // without splitting a character and padded with blanks; a character code page 950 cannot hold
    // is stored as '?'. The string keeps its length. Beyond the end the gap is filled with blanks
    // and the string grows to hold the value.
    void setNmark(std::string_view suffix, int position, int length, std::string_view value);
    // The same with bytes as stored (a stretch copied from another set of strings), cut or padded
    // with blanks to `length`.
    void setStoredNmark(std::string_view suffix, int position, int length, std::string_view stored);

    // The whole string, its bytes as they stand (an unknown suffix gives an empty text / is ignored).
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
