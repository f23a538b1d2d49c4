/*
 * Reads the MINDATA visits of a date range, measures each stay and writes the result into a
 * session work table. Both readers start from visits(), which applies the filters and settles the
 * two instants of a stay; one then sums per member, the other writes a line per visit. Names are
 * looked up through maps that live for a single read. The work table is emptied only once rows are
 * found, and the caller's `now` ends all open stays of a read at the same instant.
 */
#include "visits/inout_reports.h"

#include <map>

#include "platform/text/cp950.h"
#include "platform/text/trimmed.h"
#include "visits/store.h"

namespace hd::visits {

namespace {

struct Visit {
    std::string ctmno, goodno, schno, mtime;
    Date indate;      // the date the visit counts under
    Instant in, out;  // the stay: from the entry instant to the exit (or now)
    bool inside = false;
    Date outdate;
    std::string mltime;
    Decimal muqty;
};

// The rows of the date range that pass the text filters, in entry-date order (member order when
// `byMember`).
std::vector<Visit> visits(db::Database& db, const InOutFilter& f, const Instant& now, bool byMember) {
    std::vector<Visit> out;
    if (f.to.isEmpty()) return out;
    // An empty start becomes the empty string, which sorts before any ISO date, so the range is
    // open at its beginning.
    const db::SqlParams dates{f.from.isEmpty() ? std::string() : f.from.toIso(), f.to.toIso()};
    // The order here fixes the indexes below: r[3] is indate, r[5] outdate, r[8] indate2.
    const std::vector<const char*> fields{"ctmno",   "goodno", "schno", "indate", "mtime",
                                          "outdate", "mltime", "muqty", "indate2"};
    std::vector<store::Row> rows;
    if (byMember) {
        rows = store::select(db, "MINDATA", fields,
                             R"(AND "indate" >= ? AND "indate" <= ? AND "ctmno" >= ? AND "ctmno" <= ?
                                ORDER BY "ctmno", "indate", "_recno")",
                             {dates[0], dates[1], store::key(f.fromCtmno), store::key(f.toCtmno)});
    } else {
        rows = store::select(
            db, "MINDATA", fields,
            R"(AND "indate" >= ? AND "indate" <= ? ORDER BY "indate", "mtime", "_recno")", dates);
    }
    for (const auto& r : rows) {
        Visit v;
        v.ctmno = std::string(cp950::rtrim(r[0].text()));
        v.goodno = std::string(cp950::rtrim(r[1].text()));
        v.schno = r[2].text();
        // A blank filter lets every value pass; otherwise both sides are trimmed, so padding does
        // not decide a match.
        const auto filtered = [](const std::string& filter, const std::string& value) {
            return !trimmed(filter).empty() && trimmed(filter) != trimmed(value);
        };
        if (filtered(f.schno, v.schno) || filtered(f.goodno, v.goodno) || filtered(f.ctmno, v.ctmno))
            continue;
        v.mtime = r[4].text();
        v.indate = r[3].date();
        // An entry that gives no instant falls back to indate with a zero time, so the row is
        // still counted.
        v.in = entryInstant(r[3].date(), r[8].date(), r[4].text()).value_or(Instant{r[3].date(), 0});
        v.outdate = r[5].date();
        v.mltime = r[6].text();
        // A blank exit time alone marks the guest as inside, and the stay then ends at `now`. With
        // a time but no outdate, the exit is taken on indate.
        v.inside = trimmed(v.mltime).empty();
        v.out = v.inside ? now
                         : Instant::at(v.outdate.isEmpty() ? r[3].date() : v.outdate, v.mltime).value_or(now);
        v.muqty = r[7].number();
        out.push_back(v);
    }
    return out;
}

struct Person {
    std::string ctmname, addressc, tel1, mobtel, vipno;
};
// The lowest _recno wins if a number occurs twice. Misses are cached too, as an empty Person, so
// an unknown number is queried once per read and a blank one not at all.
Person person(db::Database& db, std::map<std::string, Person>& cache, const std::string& ctmno) {
    auto it = cache.find(ctmno);
    if (it != cache.end()) return it->second;
    Person p;
    if (!trimmed(ctmno).empty())
        if (auto r = store::first(db, "CTM", {"ctmname", "addressc", "tel1", "mobtel", "vipno"},
                                  R"(AND "ctmno" = ? ORDER BY "_recno" LIMIT 1)", {store::key(ctmno)}))
            p = {(*r)[0].text(), (*r)[1].text(), (*r)[2].text(), (*r)[3].text(), (*r)[4].text()};
    return cache.emplace(ctmno, p).first->second;
}

// The rows are deleted by SQL and not through the cursor, so it is requeried before the callers
// append to it.
db::Cursor& emptied(db::DataSession& s, const std::string& alias) {
    s.execute(db::Sql("DELETE FROM ") + s.ident(alias));
    db::Cursor& c = s.at(alias);
    c.requery();
    return c;
}

}  // namespace

long long roundedMinutes(const Instant& from, const Instant& to) {
    const long long seconds = to.serial() - from.serial();
    if (seconds <= 0) return 0;
    // Adding 30 before the integer division rounds to the nearest minute: 89 seconds give 119 / 60
    // = 1, 90 give 120 / 60 = 2.
    return (seconds + 30) / 60;
}

// Works on the seconds, so a short stay can show hours without minutes: 20 seconds are 0.01 hours
// here but 0 in roundedMinutes.
Decimal exactHours(const Instant& from, const Instant& to) {
    const long long seconds = to.serial() - from.serial();
    if (seconds <= 0) return Decimal();
    return (Decimal(seconds) / Decimal(3600)).round(2);
}

const std::vector<std::string>& totInOutFields() {
    static const std::vector<std::string> f = {"ctmno C(10)",    "ctmname C(50)",  "addressc C(60)",
                                               "tel1 C(20)",     "mobtel C(20)",   "times N(10,0)",
                                               "useqty N(10,0)", "useqty2 N(10,2)"};
    return f;
}

const std::vector<std::string>& dayInOutFields() {
    static const std::vector<std::string> f = {
        "indate D",     "mtime C(10)",    "ctmname C(50)",   "goodname C(100)", "outdate D",
        "mltime C(10)", "useqty N(10,0)", "useqty2 N(10,2)", "ctmno C(10)",     "vipno C(40)"};
    return f;
}

long long readTotInOut(db::DataSession& s, const std::string& alias, const InOutFilter& f,
                       const Instant& now) {
    const std::vector<Visit> rows = visits(s.db(), f, now, true);
    if (rows.empty()) return 0;
    struct Group {
        long long times = 0, minutes = 0;
    };
    std::map<std::string, Group> groups;  // member number order; blank first
    for (const Visit& v : rows) {
        Group& g = groups[v.ctmno];
        ++g.times;
        // Each visit is rounded before it is added: two stays of 90 seconds make 2 + 2 = 4
        // minutes, not the 3 of their joint 180 seconds.
        g.minutes += roundedMinutes(v.in, v.out);
    }
    db::Cursor& c = emptied(s, alias);
    std::map<std::string, Person> cache;
    for (const auto& [ctmno, g] : groups) {
        const Person p = person(s.db(), cache, ctmno);
        c.appendBlank();
        c.replace("ctmno", db::Value(ctmno));
        c.replace("ctmname", db::Value(p.ctmname));
        c.replace("addressc", db::Value(p.addressc));
        c.replace("tel1", db::Value(p.tel1));
        c.replace("mobtel", db::Value(p.mobtel));
        c.replace("times", db::Value(Decimal(g.times)));
        c.replace("useqty", db::Value(Decimal(g.minutes)));
        c.replace("useqty2", db::Value((Decimal(g.minutes) / Decimal(60)).round(2)));
    }
    c.goTop();
    return static_cast<long long>(groups.size());
}

long long readDayInOut(db::DataSession& s, const std::string& alias, const InOutFilter& f,
                       const Instant& now) {
    std::vector<Visit> rows = visits(s.db(), f, now, false);
    // Reaching the allowance is not overtime: with muqty 60, a stay of 60 minutes is dropped and
    // one of 61 kept. This runs before the empty test, so a read without overtime also leaves the
    // table as it was.
    if (f.overtimeOnly)
        std::erase_if(rows, [](const Visit& v) { return Decimal(roundedMinutes(v.in, v.out)) <= v.muqty; });
    if (rows.empty()) return 0;
    db::Cursor& c = emptied(s, alias);
    std::map<std::string, Person> cache;
    std::map<std::string, std::string> goods;
    for (const Visit& v : rows) {
        const Person p = person(s.db(), cache, v.ctmno);
        auto g = goods.find(v.goodno);
        if (g == goods.end()) {
            // A blank or unknown goods number is stored with an empty name, so it is not looked up
            // again for later rows.
            const auto facts = trimmed(v.goodno).empty() ? std::nullopt : goodsFacts(s.db(), v.goodno);
            g = goods.emplace(v.goodno, facts ? facts->goodname : "").first;
        }
        c.appendBlank();
        c.replace("indate", db::Value(v.indate));
        c.replace("mtime", db::Value(v.mtime));
        c.replace("ctmname", db::Value(p.ctmname));
        c.replace("goodname", db::Value(g->second));
        c.replace("outdate", db::Value(v.outdate));
        c.replace("mltime", db::Value(v.mltime));
        c.replace("useqty", db::Value(Decimal(roundedMinutes(v.in, v.out))));
        c.replace("useqty2", db::Value(exactHours(v.in, v.out)));
        c.replace("ctmno", db::Value(v.ctmno));
        c.replace("vipno", db::Value(p.vipno));
    }
    c.goTop();
    return static_cast<long long>(rows.size());
}

}  // namespace hd::visits
