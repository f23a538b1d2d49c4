#pragma once
// Document-number counters. Type '0' peeks at the next number, '1' takes it under the counter
// table's lock (stored at once, outside the document's own save), '2' gives the last one back.
// A counter that would pass its digit width says so and returns an empty text: it never wraps to
// zero nor runs into the next period's numbers.
#include <string>

#include "platform/text/dates.h"

namespace hd::core {

// Head letter and 5 digits from a one-row counter table (SEQNO, HKSEQNO).
std::string getbotno(const std::string& table, const std::string& field, const std::string& head, char type,
                     const std::string& previous = "");
// The same counter as getbotno, for the cash book.
std::string getbotno2(const std::string& table, const std::string& field, const std::string& head, char type,
                      const std::string& previous = "");
// A 2-character head and 7 digits.
std::string getbotnom(const std::string& table, const std::string& field, const std::string& head, char type,
                      const std::string& previous = "");
// A 2-character head and 7 digits, skipping numbers that `docTable`.`docField` already holds
// (probes n, n+1, n+3, n+6, …); past 9999999 it starts again at 0000000 and goes on probing.
std::string getbotnom2(const std::string& table, const std::string& field, const std::string& head, char type,
                       const std::string& previous, const std::string& docTable, const std::string& docField);
// A period prefix and a serial of `digits` from a table with one row per period (OSEQNO, ISEQNO).
std::string getbotn(const std::string& table, const std::string& field, const std::string& head, char type,
                    const std::string& previous, const std::string& period, int digits, char style);

// The period prefix of a document date: mode '2' the day (yyyymmdd), mode '3' the month (yymm).
// With Taiwan years (`rocYears`) the year is the ROC year: padded to four digits in the day
// prefix, its last two digits in the month prefix.
std::string periodPrefix(const Date& d, char mode, bool rocYears);

}  // namespace hd::core
