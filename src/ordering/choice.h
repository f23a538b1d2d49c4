#pragma once
// The choice strings that carry a customer's size, flavour, set-meal and taste choices from the
// choice buttons to the order line: fixed-width entries, tested by searching for an entry's text.
#include <string>
#include <vector>

#include "platform/text/decimal.h"

namespace hd::ordering {

// The size string: the size key right-aligned in 10, no comma (at most one size).
std::string sizeEntry(long long pkno);
// ",<group padded to 20><item key right-aligned in 10>"
std::string flavourEntry(std::string_view grntno, long long pkno);
// ",<group 20><item key 10><quantity right-aligned in 5>"
std::string setMealEntry(std::string_view grntno, long long pkno, int qty);
// ",<taste number padded to 10>"
std::string tasteEntry(std::string_view tasteno);

// Whether the flavour item (group, key) is in a flavour string.
bool flavourChosen(std::string_view omemo, std::string_view grntno, long long pkno);
// The chosen quantity of a set-meal item in a set-meal string, 0 when it is not chosen.
int setMealChosen(std::string_view pmemo, std::string_view grntno, long long pkno);
bool tasteChosen(std::string_view memo, std::string_view tasteno);
// The same over taste codes as an order line keeps them (the last entry's blanks gone); a blank
// code is never chosen.
bool codesHold(std::string_view codes, std::string_view tasteno);

// A names string: each name after a comma, with "(+" add price ")" when the add price is not 0;
// the leading comma goes once the text is longer than one character.
struct ChosenName {
    std::string name;
    Decimal addprice;
};
std::string namesText(const std::vector<ChosenName>& names);

}  // namespace hd::ordering
