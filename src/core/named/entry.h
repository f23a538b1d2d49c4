#pragma once
// Named settings: one entry for each stretch of the flag strings that the program reads, under a
// name, with its kind, and the one reader of each kind. The tables of entries are kept by string
// group (basic.h: strings 1, 2, 3, 9, 0 and a to j; advanced.h: strings 4 to 8); the settings
// windows' descriptor rows take their places from the same entries (settings::at, settings_engine.h).
//
//   inline constexpr std::array kBasic = std::to_array<Entry>({
//       // Decimals of amounts: 0 to 4 places (a stored digit beyond reads 4).
//       {.name = "amountDecimals", .string = "", .pos = 252, .kind = Kind::Digit, .max = 4},
//       // … the string's other entries, each with what its place means
//   });
//   inline constexpr Digit amountDecimals = pick<Kind::Digit>(kBasic, "amountDecimals");  // its name
//
// and a rule reads it by that name through its kind's reader:
//
//   if (settings::on(named::auditLog)) logChange();                       // the flags in force
//   const int places = settings::digit(named::quantityDecimals, edited);  // a set of flags being edited
//
// The rules, one for each kind, whatever the site (a blank is what string 1 and places 401 on of
// strings 2 to 9 and 0 hold until a settings window writes them):
//   Switch  on when its place holds `on` ('1': a ticked check box, the second button of a pair);
//           a blank, '0' or any other character is off. A switch with an `off` character is on
//           unless its place holds that one (a blank is then on).
//   Digit   the digit in its place, held to min..max when max > min; a blank or non-digit reads
//           `fallback`.
//   Number  the whole number its places begin with (blanks before it and a sign allowed), held to
//           min..max when max > min; a stretch without a number reads `fallback`.
//   Decimal the number its places begin with, one decimal point allowed (blanks before it and a
//           sign allowed, "5.5%" is 5.5); 0 without one.
//   Text    the text by settingText's rule: its characters (the stretch's code page 950 bytes
//           decoded), without the blanks around it, empty while it holds only the '0' fill of a
//           new site.
//   Choice  the option of an option group: the digit stored (option n stores n - 1); a blank or
//           non-digit reads `fallback` (0, the first option, as the window opens it, unless the
//           setting's readers take such a place as another option); a digit beyond `max` reads as
//           it stands (the window keeps it too).
//
// Every read of a switch, digit, number or choice goes through its kind's reader. Where one place
// is read by two rules (the menu's module switches, the pick tile's rights check), each rule is an
// entry of its own at that place whose `reading` names the entry of the setting it reads.
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/flags.h"
#include "platform/text/decimal.h"
#include "platform/text/setting_text.h"

namespace hd::settings::named {

enum class Kind { Switch, Digit, Number, Text, Choice, Decimal };

struct Entry {
    const char* name = "";    // the name the code reads it by
    const char* string = "";  // flag string: "" string 1, "2" … "9", "0", "a" … "j"
    int pos = 0;              // first place (from 1)
    int len = 1;              // places
    Kind kind = Kind::Switch;
    int min = 0, max = 0;  // Digit, Number: the range when max > min; Choice: the last option
    int fallback = 0;      // Digit, Number: what a blank or a non-digit reads
    char on = '1';         // Switch: the character that switches it on
    char off = 0;          // Switch: when set, on unless the place holds this character
    const char* reading = "";  // another rule over the place of the entry of this name
};

// An entry known to be of kind K: the readers below take only their own kind.
template <Kind K>
struct Typed {
    Entry e;
    constexpr operator const Entry&() const { return e; }
};
using Switch = Typed<Kind::Switch>;
using Digit = Typed<Kind::Digit>;
using Number = Typed<Kind::Number>;
using Text = Typed<Kind::Text>;
using Choice = Typed<Kind::Choice>;
using DecimalNumber = Typed<Kind::Decimal>;

// The entry `name` of a table as kind K: an unknown name or another kind does not compile.
template <Kind K, size_t N>
consteval Typed<K> pick(const std::array<Entry, N>& table, std::string_view name) {
    for (const Entry& e : table) {
        if (std::string_view(e.name) != name) continue;
        if (e.kind != K) throw "the entry is of another kind";
        return {e};
    }
    throw "no entry of that name";
}

// The whole number a text begins with (blanks before it and a sign allowed), 0 without one.
int leadingNumber(std::string_view text);
// The number a text begins with, with one decimal point (blanks before it and a sign allowed), 0
// without one: "5.5%" is 5.5, "+5" is 5, "x5" is 0.
Decimal leadingDecimal(std::string_view text);

}  // namespace hd::settings::named

namespace hd::settings {

// The flag strings in force (core::globals().flags).
const core::Flags& flagsInForce();

namespace named {
// The places of an entry as they are stored: for the readers below and the settings windows alone.
inline std::string stretchOf(const Entry& e, const core::Flags& f) {
    return f.getNmark(e.string, e.pos, e.len);
}
}  // namespace named

// A text setting with every place it holds, blanks and a new site's fill included: for a text whose
// every place counts (a one-place head character, the pole display's welcome text, a print group).
// Its characters are read as text() reads them (settingChars: its code page 950 bytes decoded).
inline std::string storedText(const named::Text& t, const core::Flags& f = flagsInForce()) {
    return settingChars(named::stretchOf(t, f));
}

inline bool on(const named::Switch& s, const core::Flags& f = flagsInForce()) {
    const std::string c = named::stretchOf(s, f);
    if (s.e.off) return c.empty() || c[0] != s.e.off;
    return !c.empty() && c[0] == s.e.on;
}

inline int digit(const named::Digit& d, const core::Flags& f = flagsInForce()) {
    const std::string c = named::stretchOf(d, f);
    const int n = !c.empty() && c[0] >= '0' && c[0] <= '9' ? c[0] - '0' : d.e.fallback;
    return d.e.max > d.e.min ? std::clamp(n, d.e.min, d.e.max) : n;
}

inline int number(const named::Number& n, const core::Flags& f = flagsInForce()) {
    const std::string s = named::stretchOf(n, f);
    const std::string_view t = cp950::ltrim(s);
    const size_t sign = !t.empty() && (t[0] == '-' || t[0] == '+') ? 1 : 0;
    if (t.size() <= sign || t[sign] < '0' || t[sign] > '9') return n.e.fallback;
    const int v = named::leadingNumber(t);
    return n.e.max > n.e.min ? std::clamp(v, n.e.min, n.e.max) : v;
}

inline std::string text(const named::Text& t, const core::Flags& f = flagsInForce()) {
    return settingText(named::stretchOf(t, f));
}

inline int choice(const named::Choice& c, const core::Flags& f = flagsInForce()) {
    const std::string s = named::stretchOf(c, f);
    return !s.empty() && s[0] >= '0' && s[0] <= '9' ? s[0] - '0' : c.e.fallback;
}
inline Decimal decimalNumber(const named::DecimalNumber& d, const core::Flags& f = flagsInForce()) {
    return named::leadingDecimal(named::stretchOf(d, f));
}

// The option as the digit the settings store for it ('0' the first option); a blank for a place
// read as none of the options (a fallback below 0).
inline char optionChar(const named::Choice& c, const core::Flags& f = flagsInForce()) {
    const int n = choice(c, f);
    return n >= 0 ? char('0' + n) : ' ';
}

}  // namespace hd::settings
