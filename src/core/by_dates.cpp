/*
 * Sums a grouped query over a range of dates and leaves the result in a new work table. The range
 * is first turned into a list of ISO dates, then the caller's query runs once per date and its
 * rows are merged by key in memory. The work table is created only after that walk, so a cancelled
 * run still returns a table, holding the totals of the dates read until then.
 */
#include "core/by_dates.h"

#include <map>
#include <optional>

#include "core/dateform.h"
#include "core/globals.h"
#include "core/tables.h"
#include "core/task.h"

namespace hd::core {

namespace {

using db::Sql;

double numberOf(const db::SqlValue& v) {
    if (const auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(&v)) return *d;
    return 0.0;
}

// Two integers stay an integer, so counts keep their exactness; any other pair becomes a real: 2
// and 0.5 give 2.5, and 5 with a null gives 5.0, since numberOf takes a null as 0.
db::SqlValue added(const db::SqlValue& a, const db::SqlValue& b) {
    const auto* x = std::get_if<int64_t>(&a);
    const auto* y = std::get_if<int64_t>(&b);
    if (x && y) return *x + *y;
    return numberOf(a) + numberOf(b);
}

}  // namespace

std::vector<std::string> datesOf(db::Database& db, const std::string& table, const Date& from, const Date& to) {
    const Sql t = Sql::tableName(db.catalogue(), table);
    // The lowest and the highest alone, each one step along the index. The dates are bounded
    // below once (the first date given, else past the empty one): given two lower bounds the
    // engine may walk the index from the lesser and test every row before the other.
    const std::string fromIso = from.toIso();
    auto edge = [&](const Sql& pick) {
        std::optional<std::string> v;
        const Sql lower = fromIso.empty() ? Sql(R"("tradedate" > ?)") : Sql(R"("tradedate" >= ?)");
        db.query(Sql("SELECT ") + pick + " FROM " + t + R"( WHERE "_del" = 0 AND )" + lower +
                     R"( AND "tradedate" <= ?)",
                 {fromIso, to.toIso()}, [&](const db::RowReader& r) {
                     // MIN and MAX over no rows still give one row, holding a null; `v` then stays
                     // unset, which tells the caller the range is empty.
                     if (!r.isNull(0)) v = r.text(0);
                     return false;
                 });
        return v;
    };
    std::vector<std::string> out;
    // Before every date there is the empty one, which rows made without a date hold.
    bool empty = false;
    // With a `from` date given, '' >= ? is false and this finds nothing; only an open start lets
    // the empty date in.
    db.query(Sql(R"(SELECT 1 FROM )") + t + R"( WHERE "_del" = 0 AND "tradedate" = '' AND "tradedate" >= ? LIMIT 1)",
             {from.toIso()}, [&](const db::RowReader&) {
                 empty = true;
                 return false;
             });
    if (empty) out.emplace_back();
    const std::optional<std::string> lo = edge(Sql(R"(MIN("tradedate"))")), hi = edge(Sql(R"(MAX("tradedate"))"));
    // No dated rows: the list is empty or holds the empty date alone.
    if (!lo || !hi) return out;
    const std::optional<Date> first = Date::fromIso(*lo), last = Date::fromIso(*hi);
    if (first && last && !first->isEmpty() && !last->isEmpty() && !(*last < *first)) {
        // Both ends are included: 2024-02-27 to 2024-03-01 gives four days, the 29th among them.
        for (Date d = *first; !(*last < d); d = d.addDays(1)) out.push_back(d.toIso());
        return out;
    }
    // Dates the calendar does not know: the ones the rows hold, each read.
    db.query(Sql(R"(SELECT DISTINCT "tradedate" FROM )") + t +
                 R"( WHERE "_del" = 0 AND "tradedate" > '' AND "tradedate" >= ? AND "tradedate" <= ?
                     ORDER BY "tradedate")",
             {from.toIso(), to.toIso()}, [&](const db::RowReader& r) {
                 out.push_back(r.text(0));
                 return true;
             });
    return out;
}

std::string totalByDates(db::Database& db, const DateTotals& q, const Date& from, const Date& to, TaskControl* t,
                         long long* groups) {
    const std::vector<std::string> days = datesOf(db, q.table, from, to);
    std::map<std::vector<db::SqlValue>, std::vector<db::SqlValue>> sums;
    const DateForm shown = dateForm();
    const std::string counting = globals().english() ? "Counting… " : "統計中… ";
    const long long all = static_cast<long long>(days.size());
    for (long long done = 0; done < all; ++done) {
        const std::string& day = days[static_cast<size_t>(done)];
        if (t) {
            if (t->cancelled()) break;
            t->say(counting + shown.show(Date::fromIso(day).value_or(Date())));
            t->progress(done, all);
        }
        // The date goes in first because `perDay` binds it ahead of the caller's own parameters.
        db::SqlParams p{day};
        p.insert(p.end(), q.params.begin(), q.params.end());
        db.query(q.perDay, p, [&](const db::RowReader& r) {
            std::vector<db::SqlValue> key;
            for (size_t i = 0; i < q.keys; ++i) key.push_back(r.value(static_cast<int>(i)));
            // A new key starts with no totals and takes its first row's values as they are.
            // Starting from zeros would spoil a lowest: 9, 4, 6 must give 4, not 0.
            auto [it, fresh] = sums.try_emplace(std::move(key));
            std::vector<db::SqlValue>& total = it->second;
            for (size_t i = 0; i < q.lowest.size(); ++i) {
                db::SqlValue v = r.value(static_cast<int>(q.keys + i));
                if (fresh)
                    total.push_back(std::move(v));
                else if (!q.lowest[i])
                    total[i] = added(total[i], v);
                else if (numberOf(v) < numberOf(total[i]))
                    total[i] = std::move(v);
            }
            return true;
        });
    }
    // The loop reports dates done before each read, so it ends one short of full.
    if (t && all > 0) t->progress(all, all);
    const std::string name = tempfile('C');
    const db::TableDef& g = db.createWorkTable(name, q.groups);
    Sql cols(""), marks("");
    for (size_t i = 0; i < q.groups.size(); ++i) {
        if (i) {
            cols += ", ";
            marks += ", ";
        }
        cols += Sql::fieldName(g, q.groups[i].name);
        marks += "?";
    }
    const Sql insert = Sql("INSERT INTO ") + db::DataSession(db).ident(name) + " (" + cols + ") VALUES (" + marks + ")";
    for (auto& [key, totals] : sums) {
        // Values are bound by position, so `groups` must list the keys and then the totals, in the
        // query's column order.
        db::SqlParams row = key;
        row.insert(row.end(), totals.begin(), totals.end());
        db.execute(insert, row);
    }
    if (groups) *groups = static_cast<long long>(sums.size());
    return name;
}

}  // namespace hd::core
