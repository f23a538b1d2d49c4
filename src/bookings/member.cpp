// Member bookings: the detail report, the 30-day overview and the weekly class generator.
#include "bookings/bookings.h"
#include "bookings/reads.h"
#include "core/globals.h"
#include "core/tables.h"
#include "platform/text/cp950.h"

namespace hd::bookings {

// The query narrows by date and fixes the order; the code ranges and the check-in choice are
// tested row by row, because their comparison rules are those of withinOver.
std::string buildDetailReport(db::DataSession& s, const DetailReport& r, const core::Tell& tell) {
    db::Database& db = s.db();
    const std::vector<Slot> allSlots = readSlots(db, "HKTIME1");
    NameLookup member(db, "CTM", "ctmno", "ctmname"), item(db, "GOODS", "goodno", "goodname");
    // Padding makes an empty bound ten blanks, no longer the open side that withinOver grants an
    // empty text. An empty upper bound therefore lets only blank codes through.
    const std::string gLo = bound10(r.goodsFrom), gHi = bound10(r.goodsTo), cLo = bound10(r.ctmFrom),
                      cHi = bound10(r.ctmTo), sLo = bound10(r.slotFrom), sHi = bound10(r.slotTo);
    std::string alias;
    db::Cursor* w = nullptr;
    db.query(
        R"(SELECT "datadate", "brtno", "chkmk", "ctmno", "goodno", "tradeno"
           FROM "RSALC1"
           WHERE "_del" = 0 AND "datadate" >= ? AND "datadate" <= ?
           ORDER BY "datadate", "ctmno")",
        {r.from.toIso(), r.to.toIso()}, [&](const db::RowReader& row) {
            const std::string brtno = row.text(1), ctmno = row.text(3), goodno = row.text(4);
            const long long chkmk = row.int64(2);
            // The stored code is padded to its field width and compared over the bound's 10
            // places. A 12-place item code thus agrees with a bound equal to its first 10 places.
            if (!withinOver(cp950::pad(goodno, 20), gLo, gHi) ||
                !withinOver(cp950::pad(ctmno, 10), cLo, cHi) || !withinOver(cp950::pad(brtno, 10), sLo, sHi))
                return true;
            if ((r.checkin == 1 && chkmk == 0) || (r.checkin == 2 && chkmk == 1)) return true;
            // Created on the first match, so `alias` stays empty when no booking qualifies, which
            // is what the caller tests.
            if (!w) {
                w = workTable(
                    s,
                    {"datadate D", "brtno C(10)", "chkmk I", "ctmname C(50)", "goodname C(98)",
                     "rbtime C(20)", "retime C(20)", "ctmno C(10)", "goodno C(20)", "tradeno C(10)"},
                    alias, tell);
                if (!w) return false;
            }
            w->appendBlank();
            w->replace("datadate", db::Value(Date::fromIso(row.text(0)).value_or(Date())));
            w->replace("brtno", db::Value(brtno));
            w->replace("chkmk", db::Value(static_cast<int64_t>(chkmk)));
            w->replace("ctmname", db::Value(member(ctmno)));
            w->replace("goodname", db::Value(item(goodno)));
            // A booking whose slot is no longer in HKTIME1 is still listed, with its times left
            // blank.
            if (const Slot* slot = findSlot(allSlots, brtno)) {
                w->replace("rbtime", db::Value(slot->rbtime));
                w->replace("retime", db::Value(slot->retime));
            }
            w->replace("ctmno", db::Value(ctmno));
            w->replace("goodno", db::Value(goodno));
            w->replace("tradeno", db::Value(row.text(5)));
            return true;
        });
    if (w) w->goTop();
    return alias;
}

std::vector<std::string> overviewFields() {
    std::vector<std::string> f = {"goodno C(20)", "brtno C(10)", "datadate D", "tradeno C(10)"};
    // fillOverview builds these column names from the day's distance, so the prefix and the count
    // of 30 must match it.
    for (int n = 1; n <= 30; ++n) f.push_back("sec" + std::to_string(n) + " C(4)");
    return f;
}

void fillOverview(db::DataSession& s, const std::string& alias, const Date& start,
                  const std::string& goodsFrom, const std::string& goodsTo, const std::string& slotFrom,
                  const std::string& slotTo) {
    db::Database& db = s.db();
    db::Cursor& t = s.at(alias);
    // Clears the rows of an earlier fill, so the same table can be refilled. This comes before the
    // date test, so an empty start date leaves the overview empty.
    t.scan([](db::Cursor& r) {
        r.deleteRow();
        return true;
    });
    if (start.isEmpty()) return;  // a window of no days: nothing to show
    // Both ends count: 29 days after the start is the 30th day, so a start on 1 December ends on
    // 30 December.
    const Date last = start.addDays(29);
    // Trimmed rather than padded, unlike the detail report: an empty bound leaves its side open,
    // and "A1" as the upper bound also takes in "A12".
    const std::string gLo(cp950::trim(goodsFrom)), gHi(cp950::trim(goodsTo)), sLo(cp950::trim(slotFrom)),
        sHi(cp950::trim(slotTo));
    const std::vector<Slot> allSlots = readSlots(db, "HKTIME1");
    NameLookup item(db, "GOODS", "goodno", "goodname");
    db.query(
        R"(SELECT "goodno", "brtno", "datadate", "tradeno"
           FROM "RSALC1"
           WHERE "_del" = 0 AND "datadate" >= ? AND "datadate" <= ?
           ORDER BY "goodno", "datadate", "tradeno")",
        {start.toIso(), last.toIso()}, [&](const db::RowReader& r) {
            const std::string goodno = r.text(0), brtno = r.text(1);
            // Bookings whose item is missing from GOODS are left out, since the label needs the
            // item's name.
            if (!item.has(goodno) || !withinOver(cp950::pad(goodno, 20), gLo, gHi) ||
                !withinOver(cp950::pad(brtno, 10), sLo, sHi))
                return true;
            const Date day = Date::fromIso(r.text(2)).value_or(Date());
            // The row's label and its one star: each booking stands on a row of its own.
            const Slot* slot = findSlot(allSlots, cp950::trim(brtno));
            // Gives for example "Yoga(09:00~10:00)", or "Yoga(~)" when the slot is not on file.
            const std::string label = std::string(cp950::trim(item(goodno))) + "(" +
                                      (slot ? std::string(cp950::trim(slot->rbtime)) : std::string()) + "~" +
                                      (slot ? std::string(cp950::trim(slot->retime)) : std::string()) + ")";
            t.appendBlank();
            // The goodno column carries the label here, not the item code, and is cut to the
            // field's 20 places.
            t.replace("goodno", db::Value(cp950::cut(label, 20)));
            t.replace("brtno", db::Value(brtno));
            t.replace("datadate", db::Value(day));
            t.replace("tradeno", db::Value(r.text(3)));
            // The start date gives sec1 and the date 29 days later sec30; the query's date limits
            // keep the column within that range.
            t.replace("sec" + std::to_string(start.daysTo(day) + 1), db::Value("★"));
            return true;
        });
    t.goTop();
}

// The tests run from general to specific, and the first that fails gives the message.
core::Outcome classPlanRefusal(const ClassPlan& p) {
    auto blank = [](const std::string& s) { return cp950::trim(s).empty(); };
    if (p.sessions == 0 || p.start.isEmpty())
        return core::Outcome::info("未設定堂數、課程及開始日期,無法產生明細!");
    bool anySlot = false, complete = false;
    // One line with slot, weekday and item is enough to pass; the other lines may be blank or
    // partly filled.
    for (const ClassLine& l : p.lines) {
        anySlot = anySlot || !blank(l.rtno);
        complete = complete || (!blank(l.rtno) && !blank(l.week) && !blank(l.goodno));
    }
    if (!anySlot) return core::Outcome::info("未設定時段,無法產生明細!");
    if (!complete) return core::Outcome::info("時段、星期設定有誤,請檢查!");
    return {};
}

// Walks day by day and emits a row for each line whose weekday matches. With lines for 一 and 三, a
// Monday start and 3 sessions, the rows fall on Monday, Wednesday and the next Monday, unless the
// end date comes first.
std::vector<ClassRow> classRows(const ClassPlan& p) {
    std::vector<ClassRow> out;
    if (p.start.isEmpty() || p.end.isEmpty()) return out;  // an empty end date comes before every date
    long long r = 1;
    for (Date d = p.start; r <= p.sessions && d <= p.end; d = d.addDays(1)) {
        const std::string wd = weekdayChar(d);
        for (const ClassLine& l : p.lines) {
            // Several lines can share a weekday, so the limit is tested inside the day too: with
            // one session left, only the first matching line gets a row.
            if (r > p.sessions) break;
            const bool active = !cp950::trim(l.rtno).empty() && !cp950::trim(l.week).empty();
            if (!active || !cp950::equalExact(l.week, wd)) continue;
            out.push_back({d, l.rtno, l.goodno});
            ++r;
        }
    }
    return out;
}

// saveClassRows copies the first ten fields to RSALC1 by name; goodname and rtime exist in the
// work table alone.
std::vector<std::string> classWorkFields() {
    return {"tradeno C(10)", "datadate D", "ctmno C(10)", "goodno C(20)", "brtno C(10)",     "ertno C(10)",
            "remark M",      "rtlist M",   "chkmk I",     "chkdate D",    "goodname C(100)", "rtime C(50)"};
}

core::Outcome saveClassRows(db::DataSession& s, const std::string& workAlias) {
    // Any numbering but serial is typed numbering, which a batch cannot give.
    if (!serialNumbers(Family::Member)) return core::Outcome::info("預約單號設定非流水號,無法產生預約單!");
    db::Database& db = s.db();
    db::Cursor& work = s.at(workAlias);
    // Held from before the first number is taken until the last row is written, so the numbers and
    // their bookings belong to one transaction.
    core::HeldLock lock(db);
    if (!lock.lockfdb()) return core::Outcome::info("存檔不成功!請重存!");
    // RSALC1 is opened in a session of its own, so the appends do not move cursors or selections
    // in the caller's session.
    db::DataSession own(db);
    db::Cursor& book = own.use("RSALC1", "rsalc1");
    bool written = true;
    core::Outcome counterSaid;
    const bool walked = work.scan([&](db::Cursor& w) {
        // The numbers of an earlier attempt that failed are replaced.
        core::Counted no = takeNumber(Family::Member);
        // The counter's own message is kept, to be shown together with the general failure text.
        if (!no) counterSaid = std::move(no.said);
        // The number goes into the work row first, because the copy below takes tradeno from there
        // like the other fields.
        written = no && w.replace("tradeno", db::Value(no.number)) && book.appendBlank();
        for (const char* f : {"tradeno", "datadate", "ctmno", "goodno", "brtno", "ertno", "remark", "rtlist",
                              "chkmk", "chkdate"})
            written = written && book.replace(f, w.value(f));
        // The first failure stops the walk, so no further numbers are taken.
        return written;
    });
    if (!walked || !written)
        return core::Outcome::both(counterSaid, core::Outcome::info("存檔不成功!請重存!"));
    // Reached only when every row was written; the failure return above leaves without this call.
    lock.unlockdb();
    return {};
}

}  // namespace hd::bookings
