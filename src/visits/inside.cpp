// The visitors inside: who has not left, with the time inside so far.
#include "visits/inside.h"

#include <set>

#include "core/handover.h"
#include "core/named/advanced.h"
#include "platform/text/cp950.h"

namespace hd::visits {

// Chooses the entry dates to search by the first rule that applies: the overnight settings, then a
// number of days back, then the business date alone. With the overnight settings on, the later two
// are not reached, even if the cutoff cannot be used.
DateSpan insideDates(const core::Flags& f, const Instant& now, const Date& businessDate) {
    const Date today = now.date;
    if (settings::overnightWizard(f) && settings::overnightHours(f)) {
        const std::string cutoff(cp950::trim(settings::overnightCutoff(f)));
        // Both sides are five characters of HH:MM, so comparing them as text compares the times.
        const std::string c = now.time().substr(0, 5);
        if (cutoff.size() == 5 && timeofday::toMinutes(cutoff)) {
            const int after = settings::overnightNextDay(f);
            // With cutoff 05:00 at 02:30 on the 10th, this gives the 9th to the 10th. In the other
            // mode, cutoff 22:00 at 23:15 gives the 10th to the 11th.
            if (after == 1 && c <= cutoff) return {today.addDays(-1), today};
            if (after == 0 && c >= cutoff) return {today, today.addDays(1)};
        }
        return {today, today};
    }
    // Both ends count: 3 days on the 10th give the 7th to the 10th, four dates.
    if (settings::insideByDays(f)) return {today.addDays(-settings::insideDays(f)), today};
    return {businessDate, businessDate};
}

InsideList visitorsInside(db::DataSession& s, const DateSpan& dates, const Instant& now,
                          const std::string& alias) {
    const db::Catalogue& cat = s.db().catalogue();
    const db::TableDef& visits = *cat.table("MINDATA");
    db::Sql sql("SELECT ");
    for (size_t i = 0; i < visits.fields.size(); ++i) {
        if (i) sql += ", ";
        sql += db::Sql(R"("m".)") + db::Sql::fieldName(visits, visits.fields[i].name);
    }
    // Subqueries with LIMIT 1 keep one row per visit even if a key occurs twice in GOODS, CTM or
    // OUTP; a join would multiply the rows and the count.
    sql +=
        R"(, COALESCE((SELECT "g"."goodname" FROM "GOODS" AS "g" WHERE "g"."_del" = 0
                   AND "g"."goodno" = "m"."goodno" ORDER BY "g"."_recno" LIMIT 1), '') AS "goodname",
               COALESCE((SELECT "c"."ctmname" FROM "CTM" AS "c" WHERE "c"."_del" = 0
                   AND "c"."ctmno" = "m"."ctmno" AND "m"."ctmno" <> '' ORDER BY "c"."_recno" LIMIT 1),
                   '') AS "ctmname", 0 AS "usehour", 1 AS "qty",
               COALESCE((SELECT "o"."remark" FROM "OUTP" AS "o" WHERE "o"."_del" = 0
                   AND "o"."tradeno" = "m"."tradeno" AND "m"."tradeno" <> '' ORDER BY "o"."_recno" LIMIT 1),
                   '') AS "remark"
           FROM "MINDATA" AS "m"
           WHERE "m"."_del" = 0 AND "m"."outdate" = '' AND "m"."indate" >= ? AND "m"."indate" <= ?
           ORDER BY "m"."mtime", "m"."_recno")";
    db::Cursor& c = s.query(sql, {dates.from.toIso(), dates.to.toIso()}, alias,
                            {{"goodname", db::C(98)},
                             {"ctmname", db::C(50)},
                             {"usehour", db::N(10, 2)},
                             {"qty", db::N(8, 0)},
                             {"remark", db::C(50)}});
    InsideList list;
    std::set<std::string> groups;
    c.scan([&](db::Cursor& r) {
        ++list.rows;
        // A group is a distinct midkey after trimming, so rows with a blank one count together as
        // a single group.
        groups.insert(std::string(cp950::rtrim(r.str("midkey"))));
        long long minutes = 0;
        // Without a usable entry instant, or with one later than `now`, the minutes stay 0.
        if (auto in = entryInstant(r.date("indate"), r.date("indate2"), r.str("mtime"))) {
            const long long seconds = now.serial() - in->serial();
            if (seconds > 0) minutes = (Decimal(seconds) / Decimal(60)).round(0).toInt();
        }
        r.replace("useqty", Decimal(minutes));
        // Taken from the rounded minutes, not the seconds: 100 minutes show as 1.67 hours.
        r.replace("usehour", (Decimal(minutes) / Decimal(60)).round(2));
        return true;
    });
    list.groups = static_cast<long long>(groups.size());
    c.goTop();
    s.select(alias);
    return list;
}

}  // namespace hd::visits
