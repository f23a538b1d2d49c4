/*
 * Works out what a sale or a return moved (payment kinds, prepayment, points, validity days) and
 * takes it back in part on a return or in full on a void. A document's moves come from its
 * SALEMOVE row, or from its header when it has none. Returns carry negative figures, so saleLeft
 * gets what remains by adding them to the sale. A return then goes through takeBackOf, which works
 * out its share, and applyTakeBack, which checks that share against the sale as it stands now,
 * moves the member's balances and writes the row. Receipts that renew a member use PREMOVE and
 * share the same date step, moveDaysBack. The functions that change member balances or dates throw
 * when no save or void is open.
 */
#include "documents/sale_moves.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "documents/balances.h"
#include "documents/sale_standing.h"
#include "platform/text/cp950.h"
#include "platform/text/trimmed.h"

namespace hd::cashier {

namespace {

// A document number as the tables compare it: without the blanks after it.
std::string key(std::string_view s) {
    return std::string(cp950::rtrim(s));
}

// Amounts come out of the table as floating point, so they are fixed to 4 decimals before any
// comparison or sum. Null counts as 0.
Decimal money(const db::RowReader& r, int i) {
    return r.isNull(i) ? Decimal() : Decimal::fromDouble(r.real(i), 4);
}

// Null and text that is no ISO date both give the empty date, which the date rules below read as
// "no date".
Date dateAt(const db::RowReader& r, int i) {
    return r.isNull(i) ? Date() : Date::fromIso(r.text(i)).value_or(Date());
}

// The smallest step at a number of decimals: 2 gives 0.01, 0 gives 1. takeBackOf hands out
// rounding differences in these steps.
Decimal unitOf(int decimals) {
    Decimal u(1);
    for (int i = 0; i < decimals; ++i) u = u / Decimal(10);
    return u;
}

// SALEMOVE keeps each kind under OUTP's field of it.
const char* kindField(size_t i) {
    // The SQL texts that read or write the nine kinds list their columns in the order of
    // kPayBoxes. A change to that order must be made in them as well.
    return payField(kPayBoxes[i]);
}

bool memberOnFile(db::Database& db, const std::string& ctmno) {
    // A sale without a member ends here, so a blank number can never match a row.
    if (trimmed(ctmno).empty()) return false;
    bool found = false;
    db.query(R"(SELECT 1 FROM "CTM" WHERE "_del" = 0 AND "ctmno" = ? LIMIT 1)", {key(ctmno)},
             [&](const db::RowReader&) {
                 found = true;
                 return false;
             });
    return found;
}

// The validity days a sale's lines added, their goods' days as they stand now (overtime lines add none).
Decimal daysOfLines(db::Database& db, const std::string& tradeno) {
    // Quantity times the goods' days, summed over the lines: 2 pieces of 30 days give 60. A line
    // whose goods record is deleted drops out through the join.
    Decimal days;
    db.query(
        R"(SELECT i."tradeqty", g."effdays", i."rem"
           FROM "OPITEM" i
           JOIN "GOODS" g ON g."goodno" = i."goodno" AND g."_del" = 0
           WHERE i."_del" = 0 AND i."tradeno" = ?
           ORDER BY i."_recno")",
        {key(tradeno)}, [&](const db::RowReader& r) {
            if (!overtimeLine(r.text(2)))
                days += Decimal::fromDouble(r.real(0), 3) * Decimal::fromDouble(r.real(1), 3);
            return true;
        });
    // Rounded once, after the sum: two lines of 7.5 days give 15.
    return days.round(0);
}

struct Header {
    std::string mtradeno, ctmno;
    Payments p;
    Decimal tamount, retcash, addpoint, usepoint, amount, tax;
    int outmark = 0, stmark = 0;
};

// The first live header row of the number, or nullopt. The columns are read by position, so the
// SELECT list and the indexes below must change together.
std::optional<Header> headerOf(db::Database& db, const std::string& tradeno) {
    std::optional<Header> h;
    db.query(
        R"(SELECT "mtradeno", "ctmno", "tamount", "cashpay", "crdpay", "billpay", "pcardpay", "debtamt",
               "discount", "othpay1", "othpay2", "othpay3", "retcash", "addpoint", "usepoint", "outmark",
               "stmark", "amount", "tax"
           FROM "OUTP"
           WHERE "_del" = 0 AND "tradeno" = ?
           ORDER BY "_recno" LIMIT 1)",
        {key(tradeno)}, [&](const db::RowReader& r) {
            Header x;
            x.mtradeno = trimmed(r.text(0));
            x.ctmno = trimmed(r.text(1));
            x.tamount = money(r, 2);
            x.p.cashpay = money(r, 3);
            x.p.crdpay = money(r, 4);
            x.p.billpay = money(r, 5);
            x.p.pcardpay = money(r, 6);
            x.p.debtamt = money(r, 7);
            x.p.discount = money(r, 8);
            x.p.othpay1 = money(r, 9);
            x.p.othpay2 = money(r, 10);
            x.p.othpay3 = money(r, 11);
            x.retcash = money(r, 12);
            x.addpoint = money(r, 13);
            x.usepoint = money(r, 14);
            x.outmark = static_cast<int>(r.int64(15));
            x.stmark = static_cast<int>(r.int64(16));
            x.amount = money(r, 17);
            x.tax = money(r, 18);
            h = x;
            return false;
        });
    return h;
}

// The document's row, when one was kept.
bool readRow(db::Database& db, const std::string& tradeno, SaleMoves& m) {
    // Fills the moves alone; `tradeno`, `found`, `recorded` and the totals are left to the caller.
    // Without a row `m` stays untouched, which lets movesOf go on to the header.
    bool found = false;
    db.query(
        R"(SELECT "_recno", "mtradeno", "ctmno", "cashpay", "crdpay", "billpay", "pcardpay", "debtamt",
               "discount", "othpay1", "othpay2", "othpay3", "prepaymk", "pointsmk", "prepay", "addpoint",
               "usepoint", "effdays", "stdate", "enddate", "stdate2", "enddate2", "backmk"
           FROM "SALEMOVE"
           WHERE "_del" = 0 AND "tradeno" = ?
           ORDER BY "_recno" LIMIT 1)",
        {key(tradeno)}, [&](const db::RowReader& r) {
            found = true;
            m.recno = r.int64(0);
            m.sale = trimmed(r.text(1));
            m.ctmno = trimmed(r.text(2));
            // Columns 3 to 11 are the nine kinds in the order of kPayBoxes.
            for (size_t i = 0; i < kPayBoxes.size(); ++i) m.kept[i] = money(r, static_cast<int>(3 + i));
            m.prepayKind = r.int64(12) == 1;
            m.pointsKind = r.int64(13) == 1;
            m.prepay = money(r, 14);
            m.addpoint = money(r, 15);
            m.usepoint = money(r, 16);
            m.days = money(r, 17);
            m.stdate = dateAt(r, 18);
            m.enddate = dateAt(r, 19);
            m.stdate2 = dateAt(r, 20);
            m.enddate2 = dateAt(r, 21);
            m.undone = r.int64(22) == 1;
            return false;
        });
    return found;
}

// `found` tells a member without dates from no member at all; both have empty dates.
struct Validity {
    bool found = false;
    Date st, end;
};

Validity validityOf(db::Database& db, const std::string& ctmno) {
    Validity v;
    if (trimmed(ctmno).empty()) return v;
    db.query(
        R"(SELECT "stdate", "enddate" FROM "CTM" WHERE "_del" = 0 AND "ctmno" = ? ORDER BY "_recno" LIMIT 1)",
        {key(ctmno)}, [&](const db::RowReader& r) {
            v = {true, dateAt(r, 0), dateAt(r, 1)};
            return false;
        });
    return v;
}

void writeValidity(db::Database& db, const std::string& ctmno, const Date& st, const Date& end) {
    db.execute(R"(UPDATE "CTM" SET "stdate" = ?, "enddate" = ? WHERE "_del" = 0 AND "ctmno" = ?)",
               {db.fieldValue("CTM", "stdate", db::Value(st)),
                db.fieldValue("CTM", "enddate", db::Value(end)), key(ctmno)});
}

// The dates that stood before the sale that began the member's run of validity on `start`: the
// latest sale of theirs that found the validity ended (or none) and started it again that day.
std::optional<Validity> beforeRunOf(db::Database& db, const std::string& ctmno, const Date& start) {
    // Rows are walked newest first. `effdays` > 0 leaves out returns, whose days are negative.
    std::optional<Validity> before;
    db.query(
        R"(SELECT "stdate", "enddate", "stdate2" FROM "SALEMOVE"
           WHERE "_del" = 0 AND "ctmno" = ? AND "effdays" > 0
           ORDER BY "_recno" DESC)",
        {key(ctmno)}, [&](const db::RowReader& r) {
            const Date end = dateAt(r, 1), st2 = dateAt(r, 2);
            // A row is passed over unless its new start is the one sought and the old end was
            // empty or lay before that start. An old end on the 10th with a new start on the 20th
            // began a run; an old end on the 25th was merely extended.
            if (st2 != start || (!end.isEmpty() && end >= st2)) return true;
            before = Validity{true, dateAt(r, 0), end};
            return false;
        });
    return before;
}

// The member's end date moved back by `days` of document `m`: to what it was before (`st`, `end`)
// when nothing moved it since `m`'s move left it at `after`, else by the days alone. Days alone that
// leave nothing of the run of validity the member's start date began (the end back on the start or
// before it: the sale that began the run was taken back before this one) give back the dates before
// that run. An end date that is empty (no end) stays so. `m` takes the dates before and after.
void moveDaysBack(db::Database& db, SaleMoves& m, const Decimal& days, bool exact, const Date& st,
                  const Date& end, const Date& after) {
    // With no days to move, the dates in `m` stay as the caller left them; the same holds below
    // when the member is not found.
    if (days.isZero()) return;
    const Validity v = validityOf(db, m.ctmno);
    if (!v.found) return;
    Date newSt = v.st, newEnd = v.end;
    // The kept dates may be put back only while the member's end is still the one the move left.
    // Had a later sale added 30 days, restoring them would wipe out those 30 days too.
    if (exact && !after.isEmpty() && v.end == after) {
        newSt = st;
        newEnd = end;
    } else if (!v.end.isEmpty()) {
        // Negative days push the end later, which is how voiding a return gives the member the
        // days again.
        newEnd = v.end.addDays(-static_cast<int>(days.round(0).toInt()));
        // Taking 30 days from a run that starts on day 1 and ends on day 31 leaves the end on the
        // start, so nothing of the run remains. When no sale is found that began it, the shortened
        // end stands.
        if (days > Decimal() && !v.st.isEmpty() && newEnd <= v.st)
            if (const std::optional<Validity> before = beforeRunOf(db, m.ctmno, v.st)) {
                newSt = before->st;
                newEnd = before->end;
            }
    }
    // Noted even when nothing changes, so that a later undo can compare the member's end with
    // `enddate2`.
    m.stdate = v.st;
    m.enddate = v.end;
    m.stdate2 = newSt;
    m.enddate2 = newEnd;
    if (newSt != v.st || newEnd != v.end) writeValidity(db, m.ctmno, newSt, newEnd);
}

// A kind its returns gave back more of than the sale holds now (the sale adjustment moved the
// sale's payments to another kind after a return) has nothing left, and what it went over comes off
// the other kinds, the largest first: what is left of the kinds adds up to what is left of the sale.
void netOverReturned(Kinds& kept) {
    // Cash −30, card 100 and voucher 50 give an excess of 30: cash becomes 0 and card 70, and the
    // sum stays 120.
    Decimal over;
    for (Decimal& k : kept)
        if (k < Decimal()) {
            over -= k;
            k = Decimal();
        }
    // One kind may not be enough. An excess of 50 against 40 and 30 empties the first, then takes
    // 10 from the second.
    while (over > Decimal()) {
        Decimal* largest = nullptr;
        // The strict comparison gives a tie to the kind that comes first in kPayBoxes.
        for (Decimal& k : kept)
            if (k > Decimal() && (!largest || k > *largest)) largest = &k;
        // With no positive kind left the rest of the excess is dropped; without this exit the loop
        // would not end.
        if (!largest) break;
        const Decimal out = std::min(*largest, over);
        *largest -= out;
        over -= out;
    }
}

}  // namespace

// The switches as they stand at the call. movesOf uses them just for a document without a row,
// since a row keeps its own marks.
LegacyRule LegacyRule::inForce() {
    return {settings::prepayWizard(), settings::pointsWizard(),
            settings::on(settings::named::validityByItem)};
}

// The totals come from the header in either case; the moves come from the row when there is one.
// `found` speaks of the header and `recorded` of the row, so one can be set without the other.
SaleMoves movesOf(db::Database& db, const std::string& tradeno, const LegacyRule& legacy) {
    SaleMoves m;
    m.tradeno = trimmed(tradeno);
    if (m.tradeno.empty()) return m;
    const std::optional<Header> h = headerOf(db, tradeno);
    if (h) {
        m.found = true;
        m.tamount = h->tamount;
        m.amount = h->amount;
        m.tax = h->tax;
    }
    if (readRow(db, tradeno, m)) {
        m.recorded = true;
        return m;
    }
    if (!h) return m;
    // Saved before the record existed: what its header says, as the switches stand now.
    m.sale = h->mtradeno;
    m.prepayKind = legacy.prepay;
    m.pointsKind = legacy.points;
    // Change counts for a sale alone: 120 in cash with 20 of change keeps 100. A return passes 0
    // and keeps its negative amounts as they are.
    m.kept =
        keptAfterChange(h->p, h->mtradeno.empty() ? h->retcash : Decimal(), legacy.prepay, legacy.points);
    // Without a member on file `ctmno` stays blank and prepayment, points and days stay 0, so no
    // later step has a balance to move.
    if (memberOnFile(db, h->ctmno)) {
        m.ctmno = h->ctmno;
        if (legacy.prepay) m.prepay = h->p.othpay2;
        if (legacy.points) {
            m.addpoint = h->addpoint;
            m.usepoint = h->usepoint;
        }
        // A return without a row gets no days: its header does not tell how many it took back.
        if (legacy.validity && h->mtradeno.empty()) m.days = daysOfLines(db, tradeno);
    }
    // Voided by an earlier version, which gave back its balances and points (not its days).
    m.undone = h->stmark == 1;
    return m;
}

void recordMoves(db::Database& db, const SaleMoves& m) {
    // Depth 0 means no save is open. The row must stand or fall with the balances it describes, so
    // writing it alone is refused.
    if (db.depth() == 0) throw std::logic_error("what a document moved is kept only inside its save");
    auto v = [&](const char* field, const db::Value& value) {
        return db.fieldValue("SALEMOVE", field, value);
    };
    db::SqlParams p = {v("tradeno", db::Value(m.tradeno)), v("mtradeno", db::Value(m.sale)),
                       v("ctmno", db::Value(m.ctmno))};
    // The parameters must follow the INSERT's column list: 3 keys, 9 kinds, then the 11 values
    // below, 23 in all.
    for (size_t i = 0; i < kPayBoxes.size(); ++i) p.push_back(v(kindField(i), db::Value(m.kept[i])));
    for (const db::SqlValue& x :
         {v("prepaymk", db::Value(int64_t{m.prepayKind ? 1 : 0})),
          v("pointsmk", db::Value(int64_t{m.pointsKind ? 1 : 0})), v("prepay", db::Value(m.prepay)),
          v("addpoint", db::Value(m.addpoint)), v("usepoint", db::Value(m.usepoint)),
          v("effdays", db::Value(m.days)), v("stdate", db::Value(m.stdate)),
          v("enddate", db::Value(m.enddate)), v("stdate2", db::Value(m.stdate2)),
          v("enddate2", db::Value(m.enddate2)), v("backmk", db::Value(int64_t{m.undone ? 1 : 0}))})
        p.push_back(x);
    db.execute(
        R"(INSERT INTO "SALEMOVE" ("tradeno", "mtradeno", "ctmno", "cashpay", "crdpay", "billpay", "pcardpay",
               "debtamt", "discount", "othpay1", "othpay2", "othpay3", "prepaymk", "pointsmk", "prepay",
               "addpoint", "usepoint", "effdays", "stdate", "enddate", "stdate2", "enddate2", "backmk")
           VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))",
        p);
}

// Tells which kinds can be handed back to the customer. Sales on account, the cash discount and
// the points discount brought no money in; other 3 is refundable when it was an ordinary payment
// on this sale.
bool refundKind(PayBox b, bool pointsKind) {
    switch (b) {
        case PayBox::OnAccount:
        case PayBox::Discount:
            return false;
        case PayBox::Other3:
            return !pointsKind;
        default:
            return true;
    }
}

// What is left in the kinds that are not refundable, a negative one counting as 0.
Decimal SaleLeft::withoutMoney() const {
    Decimal sum;
    for (PayBox b : kPayBoxes)
        if (!refundKind(b, sale.pointsKind)) sum += std::max(kindOf(kept, b), Decimal());
    return sum;
}

// Brings the remainder up to date after a return without reading the tables again. The figures in
// `back` are negative, so adding them lowers what is left. takeBackOf does not set `back`'s
// totals, so they must be filled in before this call.
void SaleLeft::take(const SaleMoves& back) {
    for (size_t i = 0; i < kept.size(); ++i) kept[i] += back.kept[i];
    total += back.tamount;
    amount += back.amount;
    tax += back.tax;
    prepay += back.prepay;
    addpoint += back.addpoint;
    usepoint += back.usepoint;
    days += back.days;
    // `enddate2` is filled by moveDaysBack, so the return must have been applied before it is
    // taken in here.
    if (!back.days.isZero()) lastEnd = back.enddate2;
}

// Returns whose numbers are in `leaving` are counted as if they had not been made. The numbers are
// compared without surrounding blanks.
SaleLeft saleLeft(db::Database& db, const std::string& tradeno, const std::set<std::string>& leaving,
                  const LegacyRule& legacy) {
    SaleLeft left;
    left.sale = movesOf(db, tradeno, legacy);
    const std::optional<Header> h = headerOf(db, tradeno);
    // `found` stays false for a missing header, for a document that is itself a return and for one
    // with `outmark` 1. takesAll, takeBackOf and applyTakeBack all rely on it.
    if (!left.sale.found || !h || !h->mtradeno.empty() || h->outmark == 1) return left;
    left.found = true;
    const SaleMoves& s = left.sale;
    left.kept = s.kept;
    left.total = s.tamount;
    left.amount = s.amount;
    left.tax = s.tax;
    // A sale already undone has given back its balances, so nothing of them is left to take; its
    // payment kinds and totals still count.
    if (!s.undone) {
        left.prepay = s.prepay;
        left.addpoint = s.addpoint;
        left.usepoint = s.usepoint;
        left.days = s.days;
    }
    // The same lines at the goods' present days, against which takeBackOf scales the days of a
    // partial return.
    if (s.days > Decimal()) left.daysNow = daysOfLines(db, tradeno);
    // The end date the latest move left, known only when the sale's own is.
    long long latest = s.recorded && !s.days.isZero() ? s.recno : -1;
    if (latest >= 0) left.lastEnd = s.enddate2;
    std::vector<std::string> returns;
    db.query(
        R"(SELECT "tradeno" FROM "OUTP"
           WHERE "_del" = 0 AND "outmark" <> 1 AND "mtradeno" = ?
           ORDER BY "_recno")",
        {key(tradeno)}, [&](const db::RowReader& r) {
            returns.push_back(trimmed(r.text(0)));
            return true;
        });
    for (const std::string& no : returns) {
        // Skipping the number here puts that return's share back into what is left.
        if (leaving.count(no)) continue;
        const SaleMoves r = movesOf(db, no, legacy);
        for (size_t i = 0; i < left.kept.size(); ++i) left.kept[i] += r.kept[i];
        left.total += r.tamount;
        left.amount += r.amount;
        left.tax += r.tax;
        // An undone return has already given its balances back to the member, so its negative
        // figures must not lower them again.
        if (r.undone) continue;
        left.prepay += r.prepay;
        left.addpoint += r.addpoint;
        left.usepoint += r.usepoint;
        left.days += r.days;
        // The record number gives the order of the moves: the row written last tells where the end
        // date was left.
        if (latest >= 0 && r.recorded && !r.days.isZero() && r.recno > latest) {
            latest = r.recno;
            left.lastEnd = r.enddate2;
        }
    }
    // Done after the last return, because a kind's final sum is not known before.
    netOverReturned(left.kept);
    return left;
}

// An amount equal to or above what is left counts as a full return. That way the last partial
// return takes the exact remainder and no rounding is left over.
bool takesAll(const SaleLeft& left, const TakeBack& t) {
    return left.found && (t.all || t.amount >= left.total);
}

// Changes nothing in the tables. `tradeno` and the totals of the result are not set here, and the
// caller must fill them in before the row is written.
SaleMoves takeBackOf(const SaleLeft& left, const TakeBack& t, const Decimals& dec) {
    SaleMoves back;
    const SaleMoves& s = left.sale;
    back.sale = s.tradeno;
    back.ctmno = s.ctmno;
    back.prepayKind = s.prepayKind;
    back.pointsKind = s.pointsKind;
    // The result then names the sale and the member but moves nothing.
    if (!left.found) return back;
    const bool all = takesAll(left, t);
    Kinds share{};
    for (size_t i = 0; i < share.size(); ++i) share[i] = std::max(left.kept[i], Decimal());
    Decimal prepay = std::max(left.prepay, Decimal()), addpoint = std::max(left.addpoint, Decimal()),
            usepoint = std::max(left.usepoint, Decimal()), days = std::max(left.days, Decimal());
    if (!all) {
        // In proportion to the part returned, each kind rounded, what the rounding left on the
        // largest kinds, so the kinds add up to the part and none goes past what is left of it.
        const Decimal f = left.total > Decimal() ? std::max(t.amount, Decimal()) / left.total : Decimal();
        Decimal whole, shared;
        for (size_t i = 0; i < share.size(); ++i) {
            whole += share[i];
            // Cash 33, card 33 and voucher 34 at 0.1 with no decimals give 3 each, 9 together,
            // while the part is 10. The missing 1 is `owed` below and goes to the voucher, the
            // largest.
            share[i] = std::min((share[i] * f).round(dec.amount), std::max(left.kept[i], Decimal()));
            shared += share[i];
        }
        Decimal owed = (whole * f).round(dec.amount) - shared;
        const Decimal unit = unitOf(dec.amount);
        std::vector<size_t> order(share.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        // The stable sort keeps equal kinds in the order of kPayBoxes, so the same return always
        // splits the same way.
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return left.kept[a] > left.kept[b]; });
        // Each pass moves at most one unit per kind, so the difference is spread. The limit ends
        // the loop when no kind can take or give any more.
        for (int pass = 0; pass < 64 && !owed.isZero(); ++pass)
            for (size_t i : order) {
                // A unit is added only where the kind still has room and removed only where the
                // share holds one, so no share passes what is left or falls below 0.
                if (owed > Decimal() && share[i] + unit <= left.kept[i]) {
                    share[i] += unit;
                    owed -= unit;
                } else if (owed < Decimal() && share[i] >= unit) {
                    share[i] -= unit;
                    owed += unit;
                }
                if (owed.isZero()) break;
            }
        // Points use the quantity decimals. The minimum stops rounding up from taking more than is
        // left.
        addpoint = std::min((addpoint * f).round(dec.qty), addpoint);
        usepoint = std::min((usepoint * f).round(dec.qty), usepoint);
        Decimal part = std::max(t.days, Decimal());
        // The returned lines' days are in today's terms and are scaled to what the sale really
        // added. If it added 60 and its lines now count 90, lines worth 45 today take back 45 × 60
        // / 90 = 30. When the lines count nothing today, the money fraction decides.
        if (s.days > Decimal()) part = left.daysNow > Decimal() ? part * s.days / left.daysNow : days * f;
        days = std::min(part.round(0), days);
    }
    // A split chosen by hand replaces the refundable kinds, on a full return as well; the account
    // and discount kinds keep the share worked out above. splitRefusal checks such a split.
    if (t.split)
        for (PayBox b : kPayBoxes)
            if (refundKind(b, s.pointsKind)) kindOf(share, b) = kindOf(*t.split, b);
    // The write-off goes back to the balance it came from, no more than the sale drew from it.
    prepay = s.prepayKind ? std::min(kindOf(share, PayBox::Other2), prepay) : Decimal();
    // From here on the figures are negative, the form in which a return's row is kept and saleLeft
    // adds it up.
    for (size_t i = 0; i < share.size(); ++i) back.kept[i] = -share[i];
    back.prepay = -prepay;
    back.addpoint = -addpoint;
    back.usepoint = -usepoint;
    back.days = -days;
    return back;
}

namespace {

// Labels follow the marks kept with the sale, not today's switches, so a message names the kind as
// it was when the sale was paid.
std::string kindLabel(PayBox b, const SaleMoves& s) {
    return payLabel(b, s.prepayKind, s.pointsKind);
}

}  // namespace

// Gives the first refusal in the order of kPayBoxes, or an empty outcome when the split can stand.
// Entries for kinds that are not refundable are ignored, as takeBackOf ignores them.
core::Outcome splitRefusal(const SaleLeft& left, const Kinds& split, int amountDecimals) {
    for (PayBox b : kPayBoxes) {
        if (!refundKind(b, left.sale.pointsKind)) continue;
        const Decimal v = kindOf(split, b), most = std::max(kindOf(left.kept, b), Decimal());
        if (v < Decimal()) return core::Outcome::info(kindLabel(b, left.sale) + "之退款不可小於0,請修正!");
        if (v > most)
            return core::Outcome::info(kindLabel(b, left.sale) + "之退款(" + v.toString(amountDecimals) +
                                       ")超過原銷貨以此方式收取而未退之金額(" +
                                       most.toString(amountDecimals) + "),請修正!");
    }
    // The kind may hold more than the sale drew from the member's balance, so the write-off has
    // this second limit.
    if (left.sale.prepayKind && kindOf(split, PayBox::Other2) > std::max(left.prepay, Decimal()))
        return core::Outcome::info("退款之沖銷預收金額不可大於原銷貨之沖銷預收金額");
    return {};
}

// `now` should be read inside the same save, or the checks compare against old figures. They all
// come before the first write, so a refusal leaves the tables as they were.
core::Outcome applyTakeBack(db::Database& db, SaleMoves& back, const SaleLeft& now, bool all) {
    if (db.depth() == 0) throw std::logic_error("a return takes back only inside its save");
    if (!now.found) return core::Outcome::info("此張銷貨已作廢,不可做退貨");
    // Another station's return meanwhile may have taken what this one was to give back.
    for (PayBox b : kPayBoxes)
        if (-kindOf(back.kept, b) > std::max(kindOf(now.kept, b), Decimal()))
            return core::Outcome::info(kindLabel(b, now.sale) +
                                       "之退款超過原銷貨未退之金額,可能已由其它機台退貨,請重新讀入");
    if (-back.prepay > std::max(now.prepay, Decimal()))
        return core::Outcome::info("退款之沖銷預收金額不可大於原銷貨之沖銷預收金額");
    members::movePrepay(db, back.ctmno, -back.prepay);
    // Points earned are taken away and points spent are given back: 10 earned and 4 spent stand as
    // −10 and −4 in `back`, which makes −6.
    const Decimal points = back.addpoint - back.usepoint;
    if (!points.isZero()) members::movePoints(db, back.ctmno, points);
    // The dates from before the sale may come back only when the whole rest is returned, the sale
    // has a row that holds them, and all its remaining days go with it.
    const bool exact = all && now.sale.recorded && -back.days >= now.days;
    // Must run before recordMoves, because it fills the four dates the row keeps.
    moveDaysBack(db, back, -back.days, exact, now.sale.stdate, now.sale.enddate, now.lastEnd);
    recordMoves(db, back);
    return {};
}

bool undoMoves(db::Database& db, const std::string& tradeno, const LegacyRule& legacy) {
    if (db.depth() == 0) throw std::logic_error("what a document moved is put back only inside its void");
    SaleMoves m = movesOf(db, tradeno, legacy);
    // A document already undone is left alone, so a second call does not move the balances twice.
    if (!m.found || m.undone) return false;
    // The sign covers both documents: a sale's positive figure goes back to the member, a return's
    // negative one is drawn again.
    if (!m.prepay.isZero()) members::movePrepay(db, m.ctmno, m.prepay);
    const Decimal points = m.usepoint - m.addpoint;
    if (!points.isZero()) members::movePoints(db, m.ctmno, points);
    // The end date back to what it was before the document, when nothing moved it since.
    SaleMoves dates = m;
    moveDaysBack(db, dates, m.days, m.recorded, m.stdate, m.enddate, m.enddate2);
    if (m.recorded) {
        // The mark alone changes. The kinds and dates stay in the row, where saleLeft and
        // beforeRunOf still read them.
        db.execute(R"(UPDATE "SALEMOVE" SET "backmk" = 1 WHERE "_del" = 0 AND "tradeno" = ?)",
                   {key(tradeno)});
    } else {
        // A document without a row gets one now, already marked, so the next movesOf finds it
        // undone whatever the switches then say.
        m.undone = true;
        m.stdate = dates.stdate;
        m.enddate = dates.enddate;
        m.stdate2 = dates.stdate2;
        m.enddate2 = dates.enddate2;
        recordMoves(db, m);
    }
    return true;
}

// Renews the member up to `end` and, when the end date really moved, keeps the step in PREMOVE so
// that undoRenewal can take it back.
void renewDates(db::Database& db, const std::string& cashino, const std::string& ctmno, const Date& from,
                const Date& end) {
    if (db.depth() == 0) throw std::logic_error("a receipt renews only inside its save");
    const Validity before = validityOf(db, ctmno);
    if (!before.found) return;
    // A validity paid for already stands: the end date moves only later.
    db.execute(
        R"(UPDATE "CTM"
           SET "stdate" = CASE WHEN "stdate" = '' THEN ? ELSE "stdate" END,
               "enddate" = CASE WHEN "enddate" > ? THEN "enddate" ELSE ? END
           WHERE "_del" = 0 AND "ctmno" = ?)",
        {from.toIso(), end.toIso(), end.toIso(), key(ctmno)});
    // Read again because the UPDATE itself decides whether the end moves.
    const Validity after = validityOf(db, ctmno);
    // Without a receipt number there is no key to find the step by, so the member is renewed but
    // no row is kept.
    if (trimmed(cashino).empty() || after.end.isEmpty() || after.end == before.end) return;
    // An end date that was empty moved from the day of the receipt.
    const Date base = before.end.isEmpty() ? from : before.end;
    // The days really gained: an end on the 10th moved to the 25th gives 15.
    const long long days = base.daysTo(after.end);
    if (days <= 0) return;
    auto v = [&](const char* field, const db::Value& value) { return db.fieldValue("PREMOVE", field, value); };
    db.execute(
        R"(INSERT INTO "PREMOVE" ("cashino", "ctmno", "effdays", "stdate", "enddate", "stdate2", "enddate2")
           VALUES (?, ?, ?, ?, ?, ?, ?))",
        {v("cashino", db::Value(key(cashino))), v("ctmno", db::Value(key(ctmno))),
         v("effdays", db::Value(Decimal(days))), v("stdate", db::Value(before.st)),
         v("enddate", db::Value(before.end)), v("stdate2", db::Value(after.st)),
         v("enddate2", db::Value(after.end))});
}

// Does nothing when the receipt has no row, that is, when it moved no end date.
void undoRenewal(db::Database& db, const std::string& cashino) {
    if (db.depth() == 0) throw std::logic_error("a receipt's renewal is put back only inside its void");
    std::optional<SaleMoves> m;
    db.query(
        R"(SELECT "ctmno", "effdays", "stdate", "enddate", "enddate2" FROM "PREMOVE"
           WHERE "_del" = 0 AND "cashino" = ?
           ORDER BY "_recno" LIMIT 1)",
        {key(cashino)}, [&](const db::RowReader& r) {
            SaleMoves x;
            x.ctmno = trimmed(r.text(0));
            x.days = money(r, 1);
            x.stdate = dateAt(r, 2);
            x.enddate = dateAt(r, 3);
            x.enddate2 = dateAt(r, 4);
            m = x;
            return false;
        });
    if (!m) return;
    SaleMoves dates = *m;
    // The old dates come back if the end is still the one the receipt set; otherwise just its days
    // come off. The dates noted in the copy are not kept.
    moveDaysBack(db, dates, m->days, true, m->stdate, m->enddate, m->enddate2);
}

// Brings a row's kinds into line with the header's payments after these were changed. A document
// without a row needs nothing, since movesOf reads its header each time.
void reviseKept(db::Database& db, const std::string& tradeno) {
    SaleMoves m;
    if (!readRow(db, tradeno, m)) return;
    const std::optional<Header> h = headerOf(db, tradeno);
    if (!h) return;
    // Uses the marks in the row, so a switch turned since the sale does not change how its
    // payments are read.
    const Kinds kept =
        keptAfterChange(h->p, h->mtradeno.empty() ? h->retcash : Decimal(), m.prepayKind, m.pointsKind);
    db::SqlParams p;
    // The order of kPayBoxes matches the SET list below, and the document number comes last for
    // the WHERE.
    for (size_t i = 0; i < kPayBoxes.size(); ++i)
        p.push_back(db.fieldValue("SALEMOVE", kindField(i), db::Value(kept[i])));
    p.push_back(key(tradeno));
    db.execute(
        R"(UPDATE "SALEMOVE"
           SET "cashpay" = ?, "crdpay" = ?, "billpay" = ?, "pcardpay" = ?, "debtamt" = ?, "discount" = ?,
               "othpay1" = ?, "othpay2" = ?, "othpay3" = ?
           WHERE "_del" = 0 AND "tradeno" = ?)",
        p);
}

}  // namespace hd::cashier
