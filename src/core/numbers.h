#pragma once
// Number masks, numbers with separators, amounts in capital numerals, accounting months and a few
// date texts. Pure functions: a setting they depend on comes in as an argument.
#include <string>
#include <string_view>

#include "platform/text/dates.h"
#include "platform/text/decimal.h"

namespace hd::core {

// Input mask with thousands separators, e.g. width 14, decimals 2: "999,999,999.99". At most 7
// decimals; a mask that would begin with ',' gets a '9' in front (so it may be one longer).
std::string getpiccomma(int width, int decimals);

// Input mask of nines without separators; decimals is '0' to '9', or a blank for none.
std::string getimk(int length, char decimals);

// The value rounded to `decimals` with thousands separators, right-aligned in
// width + (width - decimals - 2) / 3 places (cut on the left when longer).
std::string getcomma(const Decimal& value, int width, int decimals);

// Accounting month "YYYYMM" of a document dated `date` for a partner closing on `closingDay`
// (0 or 31: month end). A date format of ROC years (any but '1', '2', '3') writes the ROC year
// with four digits ("011302").
// An empty date gives an empty text.
std::string getdebtm(int closingDay, const Date& date, char dateFormat);

// The amount in capital numerals, rounded to a whole number (a half away from zero), e.g.
// 壹仟零伍拾圓整; an amount below zero begins with ＜負＞.
std::string capprice(const Decimal& amount);

// Days of the month given as texts ("2024", "02"); a month of 12 or above counts as December.
// The year is the common-era year under every date format.
int GetMmaxday(char dateFormat, std::string_view year, std::string_view month);

// The date as "JAN. 5 ,2024"; an empty date gives an empty text.
std::string capdate(const Date& date);

// Name of a goods point type (1 to 3); empty for any other value.
std::string getptypename(int pointType);

}  // namespace hd::core
