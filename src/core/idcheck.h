#pragma once
// Checks of numbers that come from outside: the business number, the national identification
// number and the e-invoice mobile barcode carrier; and the cost code that writes a price in letters.
#include <string>
#include <string_view>

#include "platform/text/decimal.h"

namespace hd::core {

// kind 'C': eight-digit business number; kind 'P': identification number (a letter of either case
// and nine digits). Any other kind fails. The number is trimmed of blanks first.
bool chkid(char kind, std::string_view number);

// 0 when the trimmed code is a mobile barcode carrier ('/' and seven of 0-9, A-Z, '+', '-', '.'),
// 1 otherwise.
int chkcarryid(std::string_view code);

// The cost with `decimals` ('0' to '9') places, each of "0123456789.+-" replaced by characters 1
// to 13 of `code` (filled with blanks or cut to 13 characters), one replacement after the other.
std::string ntop(const Decimal& cost, std::string_view code, char decimals);

}  // namespace hd::core
