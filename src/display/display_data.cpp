/*
 * Reads what the cashier hands over through the SCR2 tables and turns it into the fixed-width
 * texts the customer display paints. Each refresh reads the totals row, drops the marked lines and
 * reads the remaining ones; listLine and amountText then shape the values through fitNumber. A
 * read that fails gives empty values or no lines instead of an exception, so a busy file never
 * stops the display. The account check at the end is separate: it reads USERMARK in the data file
 * and reports its outcome to the sign-in guard.
 */
#include "display/display_data.h"

#include "core/accounts.h"
#include "core/free_tables.h"
#include "core/handover.h"
#include "core/lookup.h"
#include "core/signin_guard.h"
#include "platform/text/cp950.h"

namespace hd::display {

namespace {

// Both names must be in the free catalogue: the table and the field found are dereferenced without
// a test.
const db::FieldDef& field(const char* table, const char* name) {
    return *core::freeCatalogue().table(table)->field(name);
}

}  // namespace

DisplayRow readDisplayRow(db::Database& free) {
    DisplayRow row;
    try {
        free.query(
            R"(SELECT "scr_line1", "scr_line2", "scr_line3", "itemcount", "tamount", "cashpay", "retcash",
                   "vipno", "mobtel", "enddate", "ctmname", "attention", "prepay", "photopath", "isticket",
                   "ticktime", "autoexit", "wqty1", "wqty2", "wqty3", "wunit"
               FROM "SCR2_DATA"
               WHERE "_del" = 0
               ORDER BY "_recno" LIMIT 1)",
            {}, [&](const db::RowReader& r) {
                // The index is the column's position in the SELECT list and the name picks the
                // definition fromSql converts by, so a column added in the middle shifts every
                // index after it.
                auto v = [&](int i, const char* f) {
                    return db::Database::fromSql(r.value(i), field("SCR2_DATA", f));
                };
                row.scr_line1 = v(0, "scr_line1").text();
                row.scr_line2 = v(1, "scr_line2").text();
                row.scr_line3 = v(2, "scr_line3").text();
                row.itemcount = v(3, "itemcount").integer();
                row.tamount = v(4, "tamount").number();
                row.cashpay = v(5, "cashpay").number();
                row.retcash = v(6, "retcash").number();
                row.vipno = v(7, "vipno").text();
                row.mobtel = v(8, "mobtel").text();
                row.enddate = v(9, "enddate").date();
                row.ctmname = v(10, "ctmname").text();
                row.attention = v(11, "attention").text();
                row.prepay = v(12, "prepay").number();
                row.photopath = v(13, "photopath").text();
                row.isticket = v(14, "isticket").integer();
                row.ticktime = v(15, "ticktime").integer();
                row.autoexit = v(16, "autoexit").integer();
                row.wqty1 = v(17, "wqty1").number();
                row.wqty2 = v(18, "wqty2").number();
                row.wqty3 = v(19, "wqty3").number();
                row.wunit = v(20, "wunit").text();
                return false;
            });
    } catch (const db::DbError&) {
        return DisplayRow{};  // unreadable for now: empty values, and the display keeps running
    }
    // With no row the callback never runs and the defaults are returned, as after an error;
    // autoexit is then 0, which does not tell the display to stop.
    return row;
}

std::string weightText(const Decimal& value, const std::string& unit) {
    return value.toString() + std::string(cp950::trim(unit));
}

std::vector<DisplayLine> readDisplayLines(db::Database& free) {
    std::vector<DisplayLine> lines;
    try {
        free.query(
            R"(SELECT "goodname2", "tradeqty", "saleprice"
               FROM "SCR2_DATAI"
               WHERE "_del" = 0 AND "delmark" <> 1
               ORDER BY "_recno")",
            {}, [&](const db::RowReader& r) {
                lines.push_back(
                    {db::Database::fromSql(r.value(0), field("SCR2_DATAI", "goodname2")).text(),
                     db::Database::fromSql(r.value(1), field("SCR2_DATAI", "tradeqty")).number(),
                     db::Database::fromSql(r.value(2), field("SCR2_DATAI", "saleprice")).number()});
                return true;
            });
    } catch (const db::DbError&) {
        // An error halfway leaves some lines already collected; they are dropped so that part of a
        // sale is not shown as the whole.
        lines.clear();
    }
    return lines;
}

bool purgeMarkedLines(db::Database& free) {
    bool any = false;
    try {
        // Only take the write lock when there is something to drop.
        any = core::anyRow(free, R"(SELECT 1 FROM "SCR2_DATAI" WHERE "delmark" = 1 LIMIT 1)");
    } catch (const db::DbError&) {
        return false;
    }
    // True also when there was nothing to delete; false means marked lines may still be in the
    // table.
    return !any || core::handoverWrite(free, R"(DELETE FROM "SCR2_DATAI" WHERE "delmark" = 1)");
}

std::vector<DisplayLine> lastLines(std::vector<DisplayLine> lines, int most) {
    if (most < 0) return {};
    // The size test keeps end() - most inside the vector. With 12 lines and most 5 the first 7 go;
    // with 3 lines all stay.
    if (most > 0 && lines.size() > static_cast<size_t>(most)) lines.erase(lines.begin(), lines.end() - most);
    return lines;
}

std::string fitNumber(const Decimal& value, int width, int decimals) {
    // Each pass rounds the original value, not the last result. 12.34 in 4 places with 2 decimals
    // is 5 characters long, so the pass with 1 decimal gives "12.3"; 12345 fits at no pass and
    // becomes "****". A minus sign takes a place too.
    for (int d = decimals; d >= 0; --d) {
        std::string s = value.round(d).toString(d);
        if (static_cast<int>(s.size()) <= width)
            return std::string(static_cast<size_t>(width) - s.size(), ' ') + s;
    }
    return std::string(static_cast<size_t>(width), '*');
}

std::string listLine(const DisplayLine& line, int qtyDecimals) {
    const std::string name = cp950::pad(cp950::trim(line.goodname2), 14);
    const std::string qty =
        line.tradeqty.isZero() ? std::string(4, ' ') : fitNumber(line.tradeqty, 4, qtyDecimals);
    // Multiplied from the full quantity, not the rounded one shown. Quantity 2 at 35 without
    // decimals gives "   2", a blank and "      70"; a price of 0 blanks only the amount.
    const Decimal amount = line.tradeqty * line.saleprice;
    const std::string amt = amount.isZero() ? std::string(8, ' ') : fitNumber(amount, 8, qtyDecimals);
    return name + qty + " " + amt;
}

std::string amountText(const Decimal& value, int amountDecimals) {
    return fitNumber(value, 14, amountDecimals);
}

AccountCheck backOfficeAccount(db::Database& data, const std::string& account, std::string& password,
                               int* waitSeconds) {
    const std::string code = cp950::fit(account, 10);
    // Tested before the data file is touched. This return skips the wipe further down, so the
    // password is wiped here.
    if (const int wait = core::signInWait(code)) {
        core::wipe(password);
        if (waitSeconds) *waitSeconds = wait;
        return AccountCheck::Slowed;
    }
    AccountCheck out = AccountCheck::NoMatch;
    try {
        // A blank account runs no query, stays NoMatch and is counted as a failed attempt.
        if (!cp950::trim(code).empty()) {
            data.query(
                R"(SELECT "logid", "smark"
                   FROM "USERMARK"
                   WHERE "_del" = 0 AND "logno" = ?
                   ORDER BY "_recno" LIMIT 1)",
                {code}, [&](const db::RowReader& r) {
                    // The password is checked before smark, so only someone who knows it learns
                    // that the account lacks back-office rights.
                    if (!core::verifyPassword(password, r.text(0)))
                        out = AccountCheck::NoMatch;
                    else
                        out = r.int64(1) == 1 ? AccountCheck::Ok : AccountCheck::NotBackOffice;
                    return false;
                });
        }
    } catch (const db::DbError&) {
        out = AccountCheck::Unreadable;
    }
    core::wipe(password);
    // NotBackOffice goes to the guard as a success because the password was right. Unreadable
    // counts as neither, since nothing was compared.
    if (out == AccountCheck::NoMatch)
        core::signInFailed(code, "後台帳號確認", "帳號或密碼不符");
    else if (out != AccountCheck::Unreadable)
        core::signInSucceeded(code);
    return out;
}

}  // namespace hd::display
