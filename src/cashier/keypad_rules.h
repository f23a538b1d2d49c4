#pragma once
// What the cashier's touch keypads do to their one box, without a window: the number a box holds,
// the digit, backspace, clear and quick-add keys, and the limits of the caller's field. Every keypad
// of the cashier (amount, price, top-up, quantity, discount, card and business number, the points
// keypad) edits its box through these rules, so no keypad takes more than its caller's field holds.
#include <array>
#include <string>
#include <string_view>

#include "platform/text/decimal.h"

namespace hd::cashier {

// The number at the start of a text: leading blanks skipped, an optional sign, digits with at most
// one decimal point. A text that does not begin with a number, an empty one, and a number too large
// to hold give 0. "12.5kg" gives 12.5, " -3" gives -3, "abc" and "" give 0.
Decimal numberAtStart(std::string_view text);

// What the box of a keypad may hold: a number of at most `digits` whole digits and `decimals`
// decimals (the caller's field: money N(14,4) holds 9 and 4, quantities N(13,3) 9 and 3), with a
// sign only where `sign` allows; or, for `text` keypads, a text of at most `digits` digits (a card
// number of 20, a business number of 10).
struct EntryLimit {
    int digits = 9;
    int decimals = 0;
    bool sign = false;
    bool text = false;
};
inline constexpr EntryLimit kMoneyEntry{9, 4, false, false};
inline constexpr EntryLimit kQuantityEntry{9, 3, true, false};
inline constexpr EntryLimit kCardNumberEntry{20, 0, false, true};
inline constexpr EntryLimit kBusinessNumberEntry{10, 0, false, true};

// Whether a text typed or pasted on a keyboard may stand in the box: digits, a point and a sign
// only as the limit allows, never more whole digits or decimals than the field holds.
bool entryAllowed(std::string_view text, const EntryLimit& limit);
// The same but for the whole digits, which may be any many: the form a keyboard may type, the
// room of the field being told apart (a number past it is refused with a word, not left out).
bool entryForm(std::string_view text, const EntryLimit& limit);
// The limit without a bound on the whole digits, for the keys to build what would be typed.
EntryLimit openEntry(EntryLimit limit);

// The box as the keys see it: its text, the caret (a character position) and whether the whole text
// is selected, so that the first digit typed replaces it.
struct KeypadBox {
    std::string text;
    int caret = 0;
    bool selected = false;
    friend bool operator==(const KeypadBox&, const KeypadBox&) = default;
};
KeypadBox boxWith(std::string text, bool selected = false);  // caret at the end

// A digit key of the amount, discount, card and number keypads: the text without the blanks
// around it, followed by the digit; the caret at the end. A digit that would pass the limit is
// not taken.
KeypadBox appendDigit(const KeypadBox& b, char digit, const EntryLimit& limit);
// A digit of the quantity keypad: typed at the caret as a keyboard would, over the selection.
KeypadBox typeDigit(const KeypadBox& b, char digit, const EntryLimit& limit);
// The erase key: the text without blanks, less its last character; the caret at the end.
KeypadBox backspace(const KeypadBox& b);
// A quick-add key: the box's number plus `amount`, rounded to a whole number (halves away from zero)
// and written without blanks. A sum the field cannot hold leaves the box as it was.
KeypadBox quickAdd(const KeypadBox& b, const Decimal& amount, const EntryLimit& limit);
// "+1" and "-1" of the quantity keypad: the number plus the step, rounded to a whole number; "0"
// when that is 0 or less.
KeypadBox stepQuantity(const KeypadBox& b, int step, const EntryLimit& limit);

// The six quick-add keys of the amount keypads: a slot's setting (five characters of string 2)
// whose number is above 0 shows "+" and its text without blanks and adds that number rounded to a
// whole number (times `multiplier`); any other setting keeps the slot's default caption and amount
// (+1000, +500, +100, +50, +10, +5), never multiplied.
struct QuickKey {
    std::string caption;
    Decimal amount;
    friend bool operator==(const QuickKey&, const QuickKey&) = default;
};
using QuickKeys = std::array<QuickKey, 6>;
QuickKeys quickKeys(const std::array<std::string, 6>& settings, const Decimal& multiplier = 1);
// The slots of `priceadd` and `priceadd2`: 2/268, 2/273 … 2/293; of `priceadd3`: 2/174 … 2/194
// and 2/169, their amounts times the number in 2/164(5) (1 when 0).
QuickKeys amountQuickKeys();
QuickKeys topUpQuickKeys();

// ---- what the keypads answer

struct NumberAnswer {
    bool confirmed = false;  // 確定; else 取消
    Decimal number;          // the number in the box at 確定
    // What the caller's variable takes: `nPrice` of the amount keypads (0 after 取消) and
    // `lnTradeqty` of the quantity keypad (the number, 0 when it is 0 or less; 1 after 取消).
    Decimal nPrice() const { return confirmed ? number : Decimal(); }
    Decimal lnTradeqty() const { return confirmed ? (number > Decimal() ? number : Decimal()) : Decimal(1); }
};

struct DiscountAnswer {
    int nPtype = 0;  // 1 單品折讓, 2 單品折扣%, 3 全單折讓, 4 全單折扣%; 0 after 取消
    Decimal nPrice;  // the number in the box; 0 after 取消
};
}  // namespace hd::cashier
