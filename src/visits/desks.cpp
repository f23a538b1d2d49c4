/*
 * Reads the seat lines into the counter's grid, ends or moves a guest's stay, and prepares the
 * seat lines of the desks master. A seat action carries the batch the counter showed, which is
 * compared with the seat again inside the write transaction, so an outdated picture changes
 * nothing. seatExit joins the steps: the batch is closed in the database first, then billed into
 * the sale cursors of the session, then the totals and the notice follow.
 */
#include "visits/desks.h"

#include <algorithm>
#include <map>
#include <set>

#include "core/msgbox.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "documents/sale_document.h"
#include "platform/text/cp950.h"
#include "platform/text/trimmed.h"
#include "visits/store.h"

namespace hd::visits {


int seatsPerDesk(const core::Flags& f) {
    return settings::number(settings::named::seatsPerDesk, f);
}

std::string seatNumber(int k) {
    return (k < 10 ? "0" : "") + std::to_string(k);
}

// One pass builds the rows: a new one starts when the desk number differs from the last row's, so
// the query must keep a desk's lines together by ordering on "deskno".
std::vector<DeskRow> deskGrid(db::Database& db) {
    const auto lines = store::select(db, "HKITEM", {"deskno", "locatno", "ctmno", "midkey"},
                                     R"(ORDER BY "deskno", "pkno", "_recno")", {});
    std::vector<DeskRow> grid;
    std::map<std::string, std::string> names;
    for (const auto& l : lines) {
        const std::string desk(cp950::rtrim(l[0].text()));
        if (grid.empty() || grid.back().deskno != desk) {
            DeskRow r;
            r.deskno = desk;
            r.cells.fill(kSeatClosed);
            grid.push_back(r);
        }
        const std::string seat = trimmed(l[1].text());
        int k = 0;
        // The text is compared with the ten valid numbers rather than parsed, so '1' or '11'
        // matches none and the line is skipped, though its desk still has a row.
        for (int i = 1; i <= 10; ++i)
            if (seat == seatNumber(i)) k = i;
        if (k == 0) continue;
        const std::string ctmno(cp950::rtrim(l[2].text()));
        grid.back().batches[k - 1] = std::string(cp950::rtrim(l[3].text()));
        if (trimmed(ctmno).empty()) {
            grid.back().cells[k - 1] = kSeatFree;
            continue;
        }
        // Each member is looked up once per grid. A member that is not found is remembered too,
        // with an empty name.
        auto it = names.find(ctmno);
        if (it == names.end()) {
            const auto m = store::first(db, "CTM", {"ctmname"},
                                        R"(AND "ctmno" = ? ORDER BY "_recno" LIMIT 1)", {store::key(ctmno)});
            it = names.emplace(ctmno, m ? cp950::cut(std::string(cp950::rtrim((*m)[0].text())), 30) : "")
                     .first;
        }
        grid.back().cells[k - 1] = it->second;
    }
    return grid;
}

// Should a seat have two lines, the one with the lowest record number answers.
Seated seatedOn(db::Database& db, const Seat& seat) {
    const auto r = store::first(db, "HKITEM", {"ctmno", "midkey"},
                                R"(AND "deskno" = ? AND "locatno" = ? ORDER BY "_recno" LIMIT 1)",
                                {store::key(seat.deskno), store::key(seat.locatno)});
    if (!r) return {};
    return {std::string(cp950::rtrim((*r)[0].text())), std::string(cp950::rtrim((*r)[1].text()))};
}

// Each line is rounded before it is added. With two places, two lines of 1 × 0.333 give 0.33 +
// 0.33 = 0.66, where rounding the sum would give 0.67. The tax is rounded once, on the total.
SaleTotals exitTotals(db::Cursor& lines, const Decimal& taxrate, const core::Flags& f) {
    const int places = settings::amountDecimals(f);
    SaleTotals t;
    lines.scan([&](db::Cursor& c) {
        t.amount += (c.num("tradeqty") * c.num("saleprice")).round(places);
        return true;
    });
    if (settings::choice(settings::named::taxKind, f) == 0)
        t.tax = (t.amount * taxrate / Decimal(100)).round(places);
    return t;
}

bool seatExit(db::DataSession& s, const Seat& seat, std::string_view shown, DeskVars& vars,
              const core::Flags& f, const core::Tell& tell) {
    db::Database& db = s.db();
    const std::string midkey(cp950::rtrim(shown));
    const std::string holder = billingOwner(db);
    const CloseResult closed = closebatch(db, midkey, vars.clock, seat, holder);
    tell(closed.said);
    // Nothing was written in this case, so it must return before lcFrontmk is set.
    if (closed.seatChanged) return false;
    vars.lcFrontmk = "1";  // the cashier takes the sale back whatever the exit did
    // Also the way out for a seat whose guest had already left: the seat is emptied, but there is
    // nothing to bill.
    if (!closed.ok) return true;
    const Bill bill = billExit(s, midkey, vars.billed, holder);
    if (bill.lcNowctm) vars.lcNowctm = std::string(cp950::rtrim(*bill.lcNowctm));
    tell(bill.said);
    db::Cursor* outp = s.cursor("outp_v");
    db::Cursor* items = s.cursor("opitem_v");
    if (outp && items && !outp->eof()) {
        // exitTotals scans to the end of the lines, so the current record is remembered and
        // restored afterwards; 0 stands for a cursor that was already at its end.
        const long long keep = items->eof() ? 0 : items->recno();
        const SaleTotals t = exitTotals(*items, outp->num("taxrate"), f);
        if (keep != 0) items->goRecord(keep);
        tell(cashier::putTotals(*outp, t.amount, t.tax));
        if (bill.lcNowctm) outp->replace("ctmno", db::Value(vars.lcNowctm));
    }
    // Comes last because it raises lOvermark when the bill has lines; the caller then finds the
    // flag set along with the finished totals.
    tell(exitnotice(bill, vars.lOvermark));
    return true;
}

SeatChange changeSeats(db::Database& db, const Seat& from, std::string_view fromShown, const Seat& to,
                       std::string_view toShown) {
    const auto outcome = store::inWrite(db, [&] {
        // Read under the lock: the guests the counter showed must still sit there.
        const Seated a = seatedOn(db, from), b = seatedOn(db, to);
        if (a.midkey != cp950::rtrim(fromShown) || b.midkey != cp950::rtrim(toShown)) return false;
        const auto put = [&](const Seat& seat, const Seated& who) {
            db.execute(
                R"(UPDATE "HKITEM"
                   SET "ctmno" = ?, "midkey" = ?
                   WHERE "_del" = 0 AND "deskno" = ? AND "locatno" = ?)",
                {store::bind(db, "HKITEM", "ctmno", db::Value(who.ctmno)),
                 store::bind(db, "HKITEM", "midkey", db::Value(who.midkey)), store::key(seat.deskno),
                 store::key(seat.locatno)});
        };
        // Both guests were read before either write, so the first update cannot lose the second
        // guest. Moving K1 to a free seat writes K1 there and the free seat's blanks to the old
        // one, which empties it.
        put(to, a);
        put(from, b);
        return true;
    });
    switch (outcome) {
        case store::Write::Committed:
            return SeatChange::Changed;
        // Refused comes from the body returning false, that is, one of the seats no longer holds
        // the batch shown.
        case store::Write::Refused:
            return SeatChange::Moved;
        default:
            return SeatChange::Failed;
    }
}

// ---------------------------------------------------------------- the desks master

std::vector<SeatLine> newDeskSeats(int n) {
    std::vector<SeatLine> out;
    for (int k = 1; k <= n; ++k) out.push_back({seatNumber(k), k});
    return out;
}

// With seats '01' and '03' present, imaxno 7 and n 4, the result is '02' with key 8 and '04' with
// key 9. Existing lines keep their keys, and a full desk gives an empty list.
std::vector<SeatLine> missingSeats(const std::vector<std::string>& locatnos, long long imaxno, int n) {
    std::set<std::string> have;
    for (const auto& l : locatnos) have.insert(trimmed(l));
    std::vector<SeatLine> out;
    for (int k = 1; k <= n; ++k)
        if (!have.count(seatNumber(k))) out.push_back({seatNumber(k), ++imaxno});
    return out;
}

core::Outcome deskSaveRefusal(const std::string& deskno, const std::vector<std::string>& locatnos, int n) {
    if (trimmed(deskno).empty()) return core::Outcome::info("桌位代號無法為空", "deskno");
    std::set<std::string> seen;
    // Seat numbers are compared without surrounding blanks, so '01' and '01 ' count as duplicates.
    // This test comes before the count, so a desk with both troubles is told about the duplicate.
    for (const auto& l : locatnos)
        if (!seen.insert(trimmed(l)).second) return core::Outcome::info("明細有重複，無法存檔", "locatno");
    if (static_cast<int>(locatnos.size()) > n)
        return core::Outcome::info("明細筆數超過設定人數，無法存檔", "locatno");
    return {};
}

}  // namespace hd::visits
