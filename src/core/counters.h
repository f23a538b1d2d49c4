#pragma once
// Document-number counters. Type '0' peeks at the next number, '1' takes it under the counter
// table's lock (stored at once, outside the document's own save), '2' gives the last one back.
// A counter that would pass its digit width gives no number and says why: it never wraps to zero
// nor runs into the next period's numbers.
//
// A counter says nothing itself: many numbers are taken inside the document's own write
// transaction, and a box up there would hold every other station on the lock. What it has to say
// comes back with the number, and the caller shows it once its transaction is let go.
#include <string>

#include "core/outcome.h"
#include "platform/text/dates.h"

namespace hd::core {

// The number a counter gave, "" when it gave none; `said` is why (a full counter, a counter table
// that cannot be opened or lacks the field).
struct [[nodiscard]] Counted {
    std::string number;
    Outcome said;
    explicit operator bool() const { return !number.empty(); }
    // For a caller that holds no write transaction: says `said` through `tell` (when there is
    // anything to say) and gives the number.
    std::string told(const Tell& tell) const {
        if (said && tell) tell(said);
        return number;
    }
};

// What a counter at its limit says: no number past `limit` is given from `field`.
Outcome counterFull(const std::string& field, long long limit);

// Head letter and 5 digits from a one-row counter table (SEQNO, HKSEQNO).
Counted getbotno(const std::string& table, const std::string& field, const std::string& head, char type,
                 const std::string& previous = "");
// `many` consecutive numbers of that counter taken under one lock (all or none: a counter without
// that many left gives none and says so); the first comes back, the counter keeps the last.
Counted getbotnoRun(const std::string& table, const std::string& field, const std::string& head,
                    long long many);
// The same counter as getbotno, for the cash book.
Counted getbotno2(const std::string& table, const std::string& field, const std::string& head, char type,
                  const std::string& previous = "");
// A 2-character head and 7 digits.
Counted getbotnom(const std::string& table, const std::string& field, const std::string& head, char type,
                  const std::string& previous = "");
// A 2-character head and 7 digits, skipping numbers that `docTable`.`docField` already holds
// (probes n, n+1, n+3, n+6, …); past 9999999 it starts again at 0000000 and goes on probing.
Counted getbotnom2(const std::string& table, const std::string& field, const std::string& head, char type,
                   const std::string& previous, const std::string& docTable, const std::string& docField);
// A period prefix and a serial of `digits` from a table with one row per period (OSEQNO, ISEQNO).
Counted getbotn(const std::string& table, const std::string& field, const std::string& head, char type,
                const std::string& previous, const std::string& period, int digits, char style);

// The period prefix of a document date: mode '2' the day (yyyymmdd), mode '3' the month (yymm).
// With Taiwan years (`rocYears`) the year is the ROC year: padded to four digits in the day
// prefix, its last two digits in the month prefix.
std::string periodPrefix(const Date& d, char mode, bool rocYears);

}  // namespace hd::core
