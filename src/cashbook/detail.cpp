/*
 * Gathers voucher lines and daily front-desk income for one period into a work table the caller
 * already owns. The vouchers are first only counted, while the sales are summed in memory by day.
 * If both come out empty, the function leaves before touching the work table. Otherwise the day
 * sums go through a temporary table, so that a single INSERT can merge and sort both kinds. The
 * same WHERE text and parameters serve the count and the insert, which keeps the two in step.
 */
#include "cashbook/detail.h"

#include <map>

#include "core/globals.h"
#include "core/named/advanced.h"
#include "core/tables.h"
#include "platform/text/cp950.h"
#include "platform/text/decimal.h"

namespace hd::cashbook {

namespace {

// A key made only of blanks becomes empty here, and the member test below relies on that to mean
// every member.
std::string bare(std::string_view s) {
    return std::string(cp950::rtrim(s));
}

}  // namespace

// Built once and handed out by reference. The INSERT in loadPeriodDetail names these columns, so a
// renamed one must change there too; fldname is not filled there.
const std::vector<std::string>& detailFields() {
    static const std::vector<std::string> f = {"datadate D",      "tradeno C(10)", "itemno C(10)",
                                               "itemname C(30)",  "rem C(50)",     "tpricea N(14,4)",
                                               "tpriceb N(14,4)", "fldname M"};
    return f;
}

// Read afresh at each call, so a load that calls it works with the settings as they stand then.
FrontDesk FrontDesk::fromSettings() {
    namespace named = settings::named;
    FrontDesk d;
    d.on = settings::on(named::cashBookCountsDesk);
    d.account = settings::text(settings::named::cashBookDeskAccount);
    d.cash = settings::on(named::cashBookDeskCash);
    d.bill = settings::on(named::cashBookDeskVouchers);
    d.card = settings::on(named::cashBookDeskCards);
    d.other1 = settings::on(named::cashBookDeskOther1);
    d.other2 = settings::on(named::cashBookDeskOther2);
    d.other3 = settings::on(named::cashBookDeskOther3);
    return d;
}

long long loadPeriodDetail(db::DataSession& s, const std::string& workAlias, const DetailCriteria& c,
                           const FrontDesk& desk, const core::Tell& tell) {
    db::Database& db = s.db();
    const std::string fromItem = bare(c.fromItem), toItem = bare(c.toItem), member = bare(c.ctmno);
    // This fragment is reused in the final INSERT. Its question marks must stay in the order of
    // `params`: accounts, dates, then the member if one is given.
    db::Sql lines(
        R"( FROM "CASHI"
           WHERE "_del" = 0 AND "itemno" >= ? AND "itemno" <= ? AND "datadate" >= ? AND "datadate" <= ?)");
    db::SqlParams params = {fromItem, toItem, c.from.toIso(), c.to.toIso()};
    if (!member.empty()) {
        lines += R"( AND "ctmno" = ?)";
        params.push_back(member);
    }
    long long found = 0;
    db.query(db::Sql("SELECT COUNT(*)") + lines, params, [&](const db::RowReader& r) {
        found = r.int64(0);
        return false;
    });

    // The front desk's income by day, summed exactly: void sales never count.
    std::map<std::string, Decimal> days;
    // Both ends count. With accounts 1000 to 4999, a desk account of 4100 is in range; with 5100
    // the sales are not queried at all.
    const bool deskInRange =
        desk.on && cp950::compare(fromItem, desk.account) <= 0 && cp950::compare(desk.account, toItem) <= 0;
    if (deskInRange) {
        // A sale whose outmark is NULL is left out as well, since in SQL NULL <> 1 is not true.
        db::Sql sales(
            R"(SELECT "tradedate", "cashpay", "retcash", "billpay", "crdpay", "othpay1", "othpay2", "othpay3"
               FROM "OUTP"
               WHERE "_del" = 0 AND "outmark" <> 1 AND "tradedate" >= ? AND "tradedate" <= ?)");
        db::SqlParams p = {c.from.toIso(), c.to.toIso()};
        if (!member.empty()) {
            sales += R"( AND "ctmno" = ?)";
            p.push_back(member);
        }
        db.query(sales, p, [&](const db::RowReader& r) {
            // Each amount turns into a four-place decimal before it is added, so binary fractions
            // do not pile up over many sales.
            auto pay = [&](int i) { return Decimal::fromDouble(r.real(i), 4); };
            Decimal amount;
            // Change given back is taken off only along with cash: 1000 paid and 200 returned
            // counts as 800.
            if (desk.cash) amount += pay(1) - pay(2);
            if (desk.bill) amount += pay(3);
            if (desk.card) amount += pay(4);
            if (desk.other1) amount += pay(5);
            if (desk.other2) amount += pay(6);
            if (desk.other3) amount += pay(7);
            // The entry arises even when the amount is zero, so a day with sales keeps its row.
            // ISO dates as keys keep the map in date order.
            days[r.text(0)] += amount;
            return true;
        });
    }
    if (found == 0 && days.empty()) return 0;

    // The day rows in a work table of their own, then both kinds into the list in one statement:
    // by date, the day's voucher lines (by number) before its front-desk row.
    const std::string dayPath = core::tempfile('F');
    // The alias is read from the shared global straight after tempfile, before a later step can
    // change it.
    const std::string dayAlias = core::globals()._xalias;
    db::Cursor* d = core::createdbf(s, dayPath, {"datadate D", "tpricea N(14,4)"}, tell);
    if (!d) return 0;
    for (const auto& [iso, amount] : days) {
        d->appendBlank();
        if (auto day = Date::fromIso(iso)) d->replace("datadate", db::Value(*day));
        // Rounded once per day, after summing: 10.004 + 10.004 gives 20.01, where rounding each
        // sale first would give 20.00.
        d->replace("tpricea", db::Value(amount.round(2)));
    }
    const db::Sql work = s.ident(workAlias);
    s.execute(db::Sql("DELETE FROM ") + work);
    db::SqlParams all = params;
    // These two follow the criteria because their question marks stand in the second SELECT, after
    // those of `lines`.
    all.push_back(desk.account);
    all.push_back(std::string(kFrontDeskRemark));
    // Column k puts vouchers (0) before the desk row (1) within a date, and o settles equal
    // numbers by record order. An account missing from COSTI gets an empty name.
    s.execute(
        db::Sql("INSERT INTO ") + work +
            R"( ("datadate", "tradeno", "itemno", "itemname", "rem", "tpricea", "tpriceb")
               SELECT d, t, i, n, r, a, b
               FROM (SELECT "datadate" AS d, "tradeno" AS t, "itemno" AS i,
                       COALESCE((SELECT "COSTI"."itemname" FROM "COSTI" WHERE "COSTI"."_del" = 0
                       AND "COSTI"."itemno" = "CASHI"."itemno" ORDER BY "COSTI"."_recno" LIMIT 1),
                       '') AS n, "rem" AS r, "tpricea" AS a, "tpriceb" AS b, 0 AS k, "_recno" AS o)" +
            lines + R"( UNION ALL SELECT "datadate", '', ?, '', ?, "tpricea", 0, 1, "_recno" FROM )" +
            s.ident(dayAlias) + ") u ORDER BY d, k, t, o",
        all);
    core::erasetemp(s, dayAlias);
    // The rows were written by SQL behind the cursor, so it must query again before it is placed
    // on the first one.
    s.at(workAlias).requery();
    s.at(workAlias).goTop();
    return found + static_cast<long long>(days.size());
}

}  // namespace hd::cashbook
