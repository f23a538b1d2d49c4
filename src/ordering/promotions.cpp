/*
 * Reads promotion rows from five tables into one common row type and answers what is asked of
 * them: whether a row is in force at a date and time, whether its day rule admits the day, and
 * what price it gives. Both queries begin with the columns of kPeriodAndPrice and add eight more,
 * which rowOf picks up by position, so the queries and rowOf must be changed together. Date, time
 * and holiday come from the caller; nothing here reads the clock.
 */
#include "ordering/promotions.h"

#include <cstdio>

#include "platform/text/cp950.h"

namespace hd::ordering {

namespace {

Decimal money(const db::RowReader& r, int i) {
    return r.isNull(i) ? Decimal(0) : Decimal::fromDouble(r.real(i), 4);
}
long long whole(const db::RowReader& r, int i) {
    return r.isNull(i) ? 0 : r.int64(i);
}
Date dateOf(const db::RowReader& r, int i) {
    if (r.isNull(i)) return {};
    return Date::fromIso(r.text(i)).value_or(Date{});
}

// The columns every read takes, in this order: the window and days, the price, then gsize,
// tradeqty, tradeqty2, rnmno2, gpkno2, dstype, setamo, promno (constants where a table has none).
PromotionRow rowOf(const db::RowReader& r) {
    PromotionRow p;
    p.begdate = dateOf(r, 0);
    p.enddate = dateOf(r, 1);
    p.begin = timeOfDay(whole(r, 2), whole(r, 3));
    p.end = timeOfDay(whole(r, 4), whole(r, 5));
    for (int d = 0; d < 10; ++d) p.day[static_cast<size_t>(d)] = static_cast<int>(whole(r, 6 + d));
    p.promprice = money(r, 16);
    p.promdis = money(r, 17);
    p.gsize = std::string(cp950::trim(r.text(18)));
    p.tradeqty = money(r, 19);
    p.tradeqty2 = money(r, 20);
    p.rnmno2 = std::string(cp950::rtrim(r.text(21)));
    p.gpkno2 = whole(r, 22);
    p.dstype = static_cast<int>(whole(r, 23));
    p.setamo = money(r, 24);
    p.promno = std::string(cp950::rtrim(r.text(25)));
    return p;
}

}  // namespace

// The zero padding lets inWindow compare times as text: "09:05" sorts before "10:00", while "9:05"
// would sort after it.
std::string timeOfDay(long long hour, long long minute) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", hour, minute);
    return buf;
}

// Both ends count, so a period from 11:00 to 14:00 still holds at 14:00 and no longer at 14:01.
// hhmm must have the form timeOfDay gives.
bool inWindow(const PromotionRow& r, const Date& today, const std::string& hhmm) {
    return r.begdate <= today && today <= r.enddate && r.begin <= hhmm && hhmm <= r.end;
}

bool dayRuleApplies(const PromotionRow& r, Promotion kind, const Date& today, bool holiday) {
    const size_t examined = kind == Promotion::Timed ? 10 : 8;
    bool any = false;
    for (size_t d = 0; d < examined; ++d) any = any || r.day[d] != 0;
    if (!any) return true;
    // Monday is day1: dayOfWeek counts from Sunday = 1.
    const int monday1 = (today.dayOfWeek() + 5) % 7 + 1;
    // Sunday's dayOfWeek of 1 gives (1 + 5) % 7 + 1 = 7, which is day[6]; Monday's 2 gives 1,
    // which is day[0].
    bool on = r.day[static_cast<size_t>(monday1 - 1)] == 1;
    if (kind == Promotion::Timed && r.day[8] == 1 && holiday) on = true;
    // Checked last, so on a holiday day8 switches the row off even when the weekday or day9 has
    // switched it on.
    if (r.day[7] == 1 && holiday) on = false;
    return on;
}

// A fixed price wins over a percentage; without one, 120 at 90 gives 108. The result is empty when
// both are 0, so the caller can tell a missing promotion price from a real one.
std::optional<Decimal> promotionBase(const Decimal& saleprice2, const Decimal& promprice,
                                     const Decimal& promdis, int priceDecimals) {
    if (promprice != Decimal(0)) return promprice;
    if (promdis != Decimal(0)) return (saleprice2 * promdis / Decimal(100)).round(priceDecimals);
    return std::nullopt;
}

// Without a size the first row decides. With one, the first row of exactly that size decides, and
// a size that has no row gets the default pair, not the first row's price.
std::pair<Decimal, Decimal> sizedPrice(const std::vector<PromotionRow>& rows, const std::string& sizeNames) {
    if (rows.empty()) return {};
    const std::string_view size = cp950::trim(sizeNames);
    if (size.empty()) return {rows.front().promprice, rows.front().promdis};
    for (const PromotionRow& r : rows)
        if (r.gsize == size) return {r.promprice, r.promdis};
    return {};
}

// The columns every promotion row begins with: its period and its price.
constexpr db::SqlLiteral kPeriodAndPrice =
    R"(SELECT "begdate", "enddate", "beghour", "begmin", "endhour", "endmin", "day1", "day2", "day3",
           "day4", "day5", "day6", "day7", "day8", "day9", "day10", "promprice", "promdis", )";

std::vector<PromotionRow> readPromotions(db::Database& rn, Promotion kind, const std::string& tsmno,
                                         long long gpkno) {
    std::vector<PromotionRow> rows;
    const db::SqlParams p = {tsmno, static_cast<int64_t>(gpkno)};
    auto onRow = [&](const db::RowReader& r) {
        rows.push_back(rowOf(r));
        return true;
    };
    // The five kinds share the period and the price; each fills the remaining columns of the row
    // from its own table, with blanks and zeros where it has none.
    db::Sql sql(kPeriodAndPrice);
    switch (kind) {
        case Promotion::Timed:
            sql += R"("gsize", 0, 0, '', 0, 0, 0, '' FROM "PROMOTION1")";
            break;
        case Promotion::Quantity:
            sql += R"('', "tradeqty", "tradeqty2", "rnmno2", "gpkno2", 0, 0, '' FROM "PROMOTION2")";
            break;
        case Promotion::TimedSale:
            sql += R"("gsize", 0, 0, '', 0, 0, 0, '' FROM "PROMOTION3")";
            break;
        case Promotion::Threshold:
            sql += R"('', 0, 0, '', 0, "dstype", "setamo", '' FROM "PROMOTION4")";
            break;
        case Promotion::Combination:
            sql += R"('', "tradeqty", "tradeqty2", "rnmno2", "gpkno2", 0, 0, "promno" FROM "PROMOTION5")";
            break;
        default:
            return rows;
    }
    // Record order settles which row sizedPrice and firstActive meet first.
    sql += R"( WHERE "_del" = 0 AND "tsmno" = ? AND "gpkno" = ? ORDER BY "_recno")";
    rn.query(sql, p, onRow);
    return rows;
}

// Selects by promno alone, whatever tsmno or gpkno a row has, so all lines of one combination come
// back in line_no order.
std::vector<PromotionRow> readCombination(db::Database& rn, const std::string& promno) {
    std::vector<PromotionRow> rows;
    rn.query(
        db::Sql(kPeriodAndPrice) +
            R"('', "tradeqty", "tradeqty2", "rnmno2", "gpkno2", 0, 0, "promno"
               FROM "PROMOTION5"
               WHERE "_del" = 0 AND "promno" = ?
               ORDER BY "line_no", "_recno")",
        {promno}, [&](const db::RowReader& r) {
            rows.push_back(rowOf(r));
            return true;
        });
    return rows;
}

// Threshold rows count only with dstype 2. The day rule is not looked at here; dayRuleApplies
// answers that separately.
std::optional<PromotionRow> firstActive(const std::vector<PromotionRow>& rows, Promotion kind,
                                        const Date& today, const std::string& hhmm) {
    for (const PromotionRow& r : rows)
        if (inWindow(r, today, hhmm) && (kind != Promotion::Threshold || r.dstype == 2)) return r;
    return std::nullopt;
}

}  // namespace hd::ordering
