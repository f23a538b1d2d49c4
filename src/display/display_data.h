#pragma once
// The customer display's side of the hand-over tables (core/handover.h): what it reads at each
// refresh, the lines it drops, and the fixed-width texts it shows them as. No window here.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/text/dates.h"
#include "platform/text/decimal.h"

namespace hd::display {

// The first row of SCR2_DATA as the display uses it; all empty and 0 when there is no row.
struct DisplayRow {
    std::string scr_line1, scr_line2, scr_line3;
    int64_t itemcount = 0;
    Decimal tamount, cashpay, retcash;
    std::string vipno, mobtel;
    Date enddate;
    std::string ctmname, attention;
    Decimal prepay;
    std::string photopath;
    int64_t isticket = 0, ticktime = 0;
    int64_t autoexit = 0;
    Decimal wqty1, wqty2, wqty3;  // gross, tare and net of the last press's weighing; 0 for none
    std::string wunit;
};
// Read by a query: nothing is held between refreshes.
DisplayRow readDisplayRow(db::Database& free);

// A weight as the weight band shows it: the number without trailing zeros and the unit, "2.5斤".
std::string weightText(const Decimal& value, const std::string& unit);
// Whether the row carries a weighing: any of the three weights is not 0.
inline bool hasWeighing(const DisplayRow& row) {
    return !row.wqty1.isZero() || !row.wqty2.isZero() || !row.wqty3.isZero();
}

struct DisplayLine {
    std::string goodname2;
    Decimal tradeqty, saleprice;
};
// The lines still on the sale (delmark 0), in table order, read afresh.
std::vector<DisplayLine> readDisplayLines(db::Database& free);
// Deletes the lines the cashier marked gone, in one statement; false when the other program holds
// the file past the attempt (they are tried again at the next refresh).
bool purgeMarkedLines(db::Database& free);

// The lines shown: with `most` above 0 the last `most` of them, with 0 all, below 0 none.
std::vector<DisplayLine> lastLines(std::vector<DisplayLine> lines, int most);

// `value` with `decimals` places, right-aligned in `width` places; a value that needs more room
// keeps fewer decimals, and one whose whole part does not fit shows `width` asterisks.
std::string fitNumber(const Decimal& value, int width, int decimals);
// A list line of 27 places: the name in 14 (a two-place character never split), the quantity in 4
// and quantity times price in 8 after a blank, both with the quantity decimals and blank when 0.
std::string listLine(const DisplayLine& line, int qtyDecimals);
// An amount as the amount picture shows it: 14 places, `amountDecimals` of them after the point.
std::string amountText(const Decimal& value, int amountDecimals);

// Whether `account` with `password` is a back-office account of the data file (USERMARK `smark`
// 1). `password` is wiped. A wrong one counts towards the account's wait at this station; while it
// waits (Slowed, `*waitSeconds` how long) nothing is checked (core/signin_guard.h).
enum class AccountCheck { Ok, NoMatch, NotBackOffice, Unreadable, Slowed };
AccountCheck backOfficeAccount(db::Database& data, const std::string& account, std::string& password,
                               int* waitSeconds = nullptr);

}  // namespace hd::display
