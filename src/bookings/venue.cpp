// Venue bookings: the clash test, the save of one booking, the batch, the searches and the status
// grid.
#include <map>
#include <set>

#include "bookings/bookings.h"
#include "bookings/reads.h"
#include "core/globals.h"
#include "core/tables.h"
#include "platform/db/text_match.h"
#include "platform/text/cp950.h"

namespace hd::bookings {

std::optional<StoredBooking> venueClash(db::Database& db, const Date& from, const Date& to,
                                        const std::function<bool(std::string_view)>& venue,
                                        const std::vector<std::string>& codes, long long own) {
    if (codes.empty()) return std::nullopt;  // an empty slot list never clashes
    std::optional<StoredBooking> hit;
    db.query(
        R"(SELECT "_recno", "tradeno", "goodno", "datadate", "rtlist"
           FROM "RSALC"
           WHERE "_del" = 0 AND "datadate" >= ? AND "datadate" <= ?
           ORDER BY "_recno")",
        {from.toIso(), to.toIso()}, [&](const db::RowReader& r) {
            StoredBooking b;
            b.recno = r.int64(0);
            if (b.recno == own) return true;
            b.goodno = r.text(2);
            if (!venue(cp950::pad(b.goodno, 20))) return true;
            b.rtlist = r.text(4);
            for (const std::string& code : codes)
                if (holdsSlot(b.rtlist, code)) {
                    b.tradeno = r.text(1);
                    b.datadate = Date::fromIso(r.text(3)).value_or(Date());
                    hit = b;
                    return false;
                }
            return true;
        });
    return hit;
}

VenuePrepared prepareVenueSave(db::Database& db, const VenueEntry& e) {
    VenuePrepared p;
    const SlotSpan span = slotSpan(readSlots(db, "HKTIME"), e.brtno, e.ertno, Bounds::Stored);
    // Another booking of the same venue and day; a new booking has no stored row of its own, so
    // none is left out (a previewed number another station took names someone else's booking).
    const auto clash = venueClash(
        db, e.datadate, e.datadate, [&](std::string_view g) { return cp950::equalExact(g, e.goodno); },
        span.codes, e.adding ? 0 : e.recno);
    if (clash) {
        p.refusal = kClash;
        return p;
    }
    p.tradeno = e.tradeno;
    if (e.adding && serialNumbers(Family::Venue)) {
        core::Counted no = takeNumber(Family::Venue);
        p.tradeno = no.number;
        if (!no) {
            p.refusal = no.said.boxText();  // shown after the lock is gone
            return p;
        }
    }
    p.rtlist = span.list;
    p.ok = true;
    return p;
}

namespace {

// The fields of one venue booking row, as a list of (field, value) written in that order.
void writeRow(db::Cursor& c, const std::vector<std::pair<const char*, db::Value>>& fields) {
    for (const auto& [f, v] : fields) c.replace(f, v);
}

}  // namespace

VenuePrepared saveVenueBooking(db::Database& db, const VenueEntry& e, const std::string& ctmno,
                               const std::string& remark) {
    core::HeldLock lock(db);
    if (!lock.lockfdb()) return {};
    VenuePrepared p = prepareVenueSave(db, e);
    if (!p.ok) return p;
    db::DataSession s(db);
    db::Cursor& c = s.use("RSALC", "rsalc");
    if (e.adding ? !c.appendBlank() : !c.goRecord(e.recno)) {
        p.ok = false;
        return p;
    }
    writeRow(c, {{"tradeno", p.tradeno},
                 {"datadate", e.datadate},
                 {"ctmno", ctmno},
                 {"goodno", e.goodno},
                 {"brtno", e.brtno},
                 {"ertno", e.ertno},
                 {"remark", remark},
                 {"rtlist", p.rtlist}});
    lock.unlockdb();
    return p;
}

BatchResult generateVenueBatch(db::Database& db, const VenueBatch& b) {
    BatchResult out;
    auto blank = [](const std::string& s) { return cp950::trim(s).empty(); };
    if (blank(b.ctmno)) {
        out.message = "S會員代號不可為空白";
        return out;
    }
    if (blank(b.goodno)) {
        out.message = "S品項代號不可為空白";
        return out;
    }
    if (b.from.isEmpty() || b.to.isEmpty() || blank(b.brtno) || blank(b.ertno)) {
        out.message = "S日期和時段不可為空白";
        return out;
    }
    if (!serialNumbers(Family::Venue)) {
        out.message = "S場地預約單號必須為流水號";
        return out;
    }
    // The check and the rows under one lock: what another station books meanwhile waits, and
    // either every day is booked or none.
    core::HeldLock lock(db);
    if (!lock.lockfdb()) return out;
    const SlotSpan span = slotSpan(readSlots(db, "HKTIME"), b.brtno, b.ertno, Bounds::AsTyped);
    if (venueClash(
            db, b.from, b.to, [&](std::string_view g) { return agreesOver(g, b.goodno); }, span.codes, 0)) {
        out.message = kClash;
        return out;
    }
    db::DataSession s(db);
    db::Cursor& c = s.use("RSALC", "rsalc");
    for (Date d = b.from; d <= b.to; d = d.addDays(1)) {
        const core::Counted taken = takeNumber(Family::Venue);
        if (!taken) {
            out.message = taken.said.boxText();  // the counter is full: nothing of the batch stays
            return out;
        }
        const std::string& no = taken.number;
        c.appendBlank();
        writeRow(c, {{"tradeno", no},
                     {"ctmno", b.ctmno},
                     {"goodno", b.goodno},
                     {"datadate", d},
                     {"brtno", b.brtno},
                     {"ertno", b.ertno},
                     {"rtlist", span.list}});
        out.numbers.push_back(no);
    }
    lock.unlockdb();
    out.ok = true;
    out.message = "S整批預約產生完畢";
    return out;
}

db::Cursor& selectBookings(db::DataSession& s, Family f, const BookingSearch& q, const std::string& alias) {
    const db::TableDef& t = *s.db().tableDef(familyDef(f).table);
    const db::TextCondition who = db::allOf({db::beginsWith(db::Sql::fieldName(t, "ctmno"), q.ctmno),
                                             db::beginsWith(db::Sql::fieldName(t, "goodno"), q.goodno)});
    db::SqlParams p = {q.from.toIso(), q.to.toIso()};
    p.insert(p.end(), who.params.begin(), who.params.end());
    return s.query(db::Sql("SELECT ") + db::Sql::fieldList(t) + " FROM " + s.ident(t.name) +
                       R"( WHERE "_del" = 0 AND "datadate" >= ? AND "datadate" <= ? AND )" + who.sql +
                       R"( ORDER BY "tradeno")",
                   p, alias);
}

StatusGrid buildStatusGrid(db::DataSession& s, const Date& from, const Date& to, const std::string& goodsFrom,
                           const std::string& goodsTo, int columns, const core::Tell& tell) {
    StatusGrid out;
    const std::vector<Slot> allSlots = readSlots(s.db(), "HKTIME");
    if (allSlots.empty()) {
        out.refusal = "S時段未建立，請先建立時段資料";
        return out;
    }
    const std::string lo = bound10(goodsFrom), hi = bound10(goodsTo);
    struct Venue {
        std::string goodno, goodname;
    };
    std::vector<Venue> venues;
    s.db().query(
        R"(SELECT "goodno", "goodname"
           FROM "GOODS"
           WHERE "_del" = 0 AND "placemk" = 1
           ORDER BY "goodno", "_recno")",
        {}, [&](const db::RowReader& r) {
            const std::string g = r.text(0);
            if (withinOver(cp950::pad(g, 20), lo, hi) && (venues.empty() || venues.back().goodno != g))
                venues.push_back({g, r.text(1)});
            return true;
        });
    std::set<std::string> isVenue;
    for (const Venue& v : venues) isVenue.insert(v.goodno);

    for (int n = 0; n < columns; ++n) {
        const bool has = n < static_cast<int>(allSlots.size());
        out.codes.push_back(has ? allSlots[static_cast<size_t>(n)].rtno : std::string());
        out.rems.push_back(has ? allSlots[static_cast<size_t>(n)].rem : std::string());
    }
    // The marked cells by day and venue; a cell is 1 however many bookings hold it.
    std::map<std::pair<std::string, std::string>, std::vector<bool>> marks;
    s.db().query(
        R"(SELECT "goodno", "datadate", "rtlist"
           FROM "RSALC"
           WHERE "_del" = 0 AND "datadate" >= ? AND "datadate" <= ?)",
        {from.toIso(), to.toIso()}, [&](const db::RowReader& r) {
            const std::string g = r.text(0), list = r.text(2);
            if (!isVenue.count(g) || cp950::trim(list).empty()) return true;
            auto& cells = marks[{r.text(1), g}];
            cells.resize(static_cast<size_t>(columns), false);
            for (int n = 0; n < columns; ++n)
                if (!out.codes[static_cast<size_t>(n)].empty() &&
                    holdsSlot(list, out.codes[static_cast<size_t>(n)]))
                    cells[static_cast<size_t>(n)] = true;
            return true;
        });

    std::vector<std::string> fields = {"goodno C(20)", "goodname C(98)", "placemk I", "datadate D"};
    for (int n = 1; n <= columns; ++n) fields.push_back("rtno" + std::to_string(n) + " I");
    db::Cursor* w = workTable(s, fields, out.alias, tell);
    if (!w) return out;
    for (Date d = from; d <= to; d = d.addDays(1)) {
        for (const Venue& v : venues) {
            w->appendBlank();
            w->replace("goodno", db::Value(v.goodno));
            w->replace("goodname", db::Value(v.goodname));
            w->replace("placemk", db::Value(1));
            w->replace("datadate", db::Value(d));
            auto it = marks.find({d.toIso(), v.goodno});
            if (it == marks.end()) continue;
            for (int n = 0; n < columns; ++n)
                if (it->second[static_cast<size_t>(n)])
                    w->replace("rtno" + std::to_string(n + 1), db::Value(1));
        }
    }
    w->goTop();
    return out;
}

}  // namespace hd::bookings
