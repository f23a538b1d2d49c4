/*
 * Works out what still stands of a sale after a void or returns, and moves the tickets and visits
 * it sold to match. Standing is computed from the stored lines at the moment of the call, so the
 * void mark or the return's lines must be written before withdrawing. Each withdrawal leaves rows
 * in WITHDRAWN, which stay open while `backmk` is 0 and `takeno` is blank. Voiding the return
 * reads those rows to restore what was taken, and a reopened sale reads them to take the tickets
 * and visits over. The routines that withdraw, give back and take over refuse to run outside a
 * transaction.
 */
#include "documents/sale_standing.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <tuple>

#include "platform/db/claims.h"
#include "platform/text/cp950.h"

namespace hd::cashier {

namespace {

// Strips both ends. Map keys and comparisons in memory use this form, so goods numbers read from
// different tables meet under one key.
std::string trimmed(std::string_view s) {
    return std::string(cp950::trim(s));
}

// Strips the right end only and is the form bound into queries. Leading blanks stay significant
// there, unlike in `trimmed`.
std::string key(std::string_view s) {
    return std::string(cp950::rtrim(s));
}

// A null column counts as zero, and the double is brought to 3 decimals so that sums and
// comparisons of quantities do not carry binary remainders.
Decimal number(const db::RowReader& r, int i) {
    return r.isNull(i) ? Decimal() : Decimal::fromDouble(r.real(i), 3);
}

std::string joined(const std::vector<std::string>& items) {
    std::string s;
    for (const std::string& i : items) s += (s.empty() ? "" : "、") + i;
    return s;
}

std::string lines(const std::vector<std::string>& items) {
    std::string s;
    for (const std::string& l : items) s += (s.empty() ? "" : "\n") + l;
    return s;
}

void addOnce(std::vector<std::string>& to, const std::string& item) {
    if (std::find(to.begin(), to.end(), item) == to.end()) to.push_back(item);
}

// A line as a sale's standing counts it: its quantity and the minutes it pays for.
void count(SaleStanding& st, std::map<std::string, Decimal>& qty, const db::RowReader& r) {
    // Overtime lines are neither units nor paid minutes of the goods, so they are left out of both
    // totals.
    if (overtimeLine(r.text(3))) return;
    const std::string goodno = trimmed(r.text(0));
    const Decimal q = number(r, 1);
    qty[goodno] += q;
    // Minutes are rounded line by line and go to `minutesLeft` whichever map `qty` is. A sale line
    // of 2 at 60 minutes adds 120, and a return line of -1 at 60 then brings it down to 60.
    st.minutesLeft[goodno] += (q * number(r, 2)).round(0);
}

// The sale's reopened one is held under this claim while it is open.
std::string reopenClaim(const std::string& tradeno) {
    // Taking, dropping and testing the claim all build its name here. The number is trimmed so
    // that a padded one from the database and a typed one give the same claim.
    return "REOPEN:" + trimmed(tradeno);
}

// The allowance a visit had from `sale` before anything of it was withdrawn: kept with the first
// withdrawal; the visit's own until then.
Decimal fullAllowance(db::Database& db, long long recno, const std::string& sale, const Decimal& now) {
    // The oldest record wins, because `now` may already be reduced. A visit that had 120 minutes
    // and was cut to 60 passes 60 at its second withdrawal, while the first record still says 120.
    Decimal full = now;
    db.query(
        R"(SELECT "fullqty" FROM "WITHDRAWN"
           WHERE "_del" = 0 AND "mrecno" = ? AND "mtradeno" = ?
           ORDER BY "_recno" LIMIT 1)",
        {static_cast<int64_t>(recno), key(sale)}, [&](const db::RowReader& r) {
            full = number(r, 0);
            return false;
        });
    return full;
}

// One row of WITHDRAWN. A ticket's record has `ticketno` set and leaves `midkey` blank and
// `mrecno` 0; a visit's has `midkey` and `mrecno` set and `ticketno` blank. The readers below tell
// the two apart by the blank `ticketno`.
struct Record {
    std::string doc, sale, goodno, ticketno, midkey;
    long long mrecno = 0;
    Decimal minutes, full;
    std::string taker = {};  // the reopened sale that took it over
};

// Writes the record open: `backmk` 0 means not given back and a blank `takeno` means no reopened
// sale has it. `taker` is not written, since it is only set later through markTaken.
void keep(db::Database& db, const Record& r) {
    db.execute(
        R"(INSERT INTO "WITHDRAWN" ("tradeno", "mtradeno", "goodno", "ticketno", "midkey", "mrecno", "muqty",
               "fullqty", "backmk", "takeno")
           VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ''))",
        {db.fieldValue("WITHDRAWN", "tradeno", db::Value(r.doc)),
         db.fieldValue("WITHDRAWN", "mtradeno", db::Value(r.sale)),
         db.fieldValue("WITHDRAWN", "goodno", db::Value(r.goodno)),
         db.fieldValue("WITHDRAWN", "ticketno", db::Value(r.ticketno)),
         db.fieldValue("WITHDRAWN", "midkey", db::Value(r.midkey)), static_cast<int64_t>(r.mrecno),
         db.fieldValue("WITHDRAWN", "muqty", db::Value(r.minutes)),
         db.fieldValue("WITHDRAWN", "fullqty", db::Value(r.full))});
}

// Deals what a withdrawal takes of each goods to the documents that returned it, in their order:
// each takes up to what it returned; what is left over (rounding, or what an earlier return left
// standing) goes to the last of that goods.
class Dealer {
public:
    // The same list feeds two dealers, one counting units for tickets and one counting minutes for
    // visits. `first_` remembers the first document named, as the fallback for goods that no
    // document lists.
    Dealer(const std::string& sale, const std::vector<WithdrawBy>& by, bool minutes) : sale_(sale) {
        for (const WithdrawBy& b : by) {
            if (first_.empty()) first_ = b.doc;
            queue_[trimmed(b.goodno)].push_back({b.doc, minutes ? b.minutes : b.qty});
        }
    }
    // The documents `amount` of `goodno` goes under, with their shares (one share at least).
    std::vector<std::pair<std::string, Decimal>> deal(const std::string& goodno, Decimal amount) {
        std::vector<std::pair<std::string, Decimal>> out;
        auto it = queue_.find(goodno);
        if (it == queue_.end() || it->second.empty()) {
            // With no document listed for the goods, the whole amount goes under the first
            // document, or under the sale's own number when `by` is empty, as in a plain void.
            out.emplace_back(first_.empty() ? sale_ : first_, amount);
            return out;
        }
        auto& q = it->second;
        for (size_t i = 0; i < q.size() && amount > Decimal(); ++i) {
            const bool last = i + 1 == q.size();
            // The last document takes whatever remains, even above what it returned. With A having
            // returned 60 and B 30, an amount of 100 goes 60 to A and 40 to B.
            const Decimal share = last ? amount : std::min(amount, q[i].second);
            if (share <= Decimal()) continue;
            out.emplace_back(q[i].first, share);
            // The queue keeps what was dealt, so the next call for the same goods carries on where
            // this one stopped and does not charge the first document again.
            q[i].second -= share;
            amount -= share;
        }
        // An amount of zero never enters the loop. It still yields one share of zero, so a visit
        // without minutes gets a record and can be found again when the return is voided.
        if (out.empty()) out.emplace_back(q.back().first, amount);
        return out;
    }

private:
    std::string sale_, first_;
    std::map<std::string, std::vector<std::pair<std::string, Decimal>>> queue_;
};

// The sale whose lines made visit row `mrecno`: the one its first withdrawal was taken from, else
// the one paying it (`paying`).
std::string madeBy(db::Database& db, long long mrecno, const std::string& paying) {
    // A takeover rewrites the visit's `tradeno` to the new sale, so the paying sale alone does not
    // tell who made the row. The oldest visit record still names the sale it was first taken from.
    std::string sale = trimmed(paying);
    db.query(
        R"(SELECT "mtradeno" FROM "WITHDRAWN"
           WHERE "_del" = 0 AND "mrecno" = ? AND "midkey" <> ''
           ORDER BY "_recno" LIMIT 1)",
        {static_cast<int64_t>(mrecno)}, [&](const db::RowReader& r) {
            sale = trimmed(r.text(0));
            return false;
        });
    return sale;
}

}  // namespace

bool overtimeLine(const std::string& rem) {
    return trimmed(rem) == "超時";
}

// Goods the sale never had give zero. The figure is not clamped: returns above what was sold make
// it negative, which is why callers that use it as a budget take the larger of it and zero.
Decimal SaleStanding::leftOf(const std::string& goodno) const {
    const auto it = left.find(trimmed(goodno));
    return it == left.end() ? Decimal() : it->second;
}

// A blank answer means there is no reason to refuse, and an unknown sale gives it too. The void is
// tested first because it zeroes all that is left and would otherwise read as a return. Goods only
// partly returned also give the reason: 3 sold and 2 left is enough.
std::string SaleStanding::withdrawnWhy(const std::string& goodno) const {
    if (!found) return {};
    if (voided) return "銷售單" + tradeno + "已作廢";
    const auto s = sold.find(trimmed(goodno));
    if (s != sold.end() && leftOf(goodno) < s->second) return "銷售單" + tradeno + "已退貨";
    return {};
}

SaleStanding saleStanding(db::Database& db, const std::string& tradeno) {
    SaleStanding st;
    st.tradeno = trimmed(tradeno);
    // A blank number must stop here. Ordinary sales have a blank `mtradeno`, so the query for
    // returns would otherwise match them and subtract their lines.
    if (st.tradeno.empty()) return st;
    const std::string k = key(tradeno);
    db.query(
        R"(SELECT "outmark", "mtradeno"
           FROM "OUTP"
           WHERE "_del" = 0 AND "tradeno" = ?
           ORDER BY "_recno" LIMIT 1)",
        {k}, [&](const db::RowReader& r) {
            st.found = true;
            st.voided = r.int64(0) == 1;
            st.isReturn = !trimmed(r.text(1)).empty();
            return false;
        });
    // The lines as stored, also of a sale whose header is not on file.
    db.query(
        R"(SELECT "goodno", "tradeqty", "tunitqty", "rem"
           FROM "OPITEM"
           WHERE "_del" = 0 AND "tradeno" = ?
           ORDER BY "_recno")",
        {k}, [&](const db::RowReader& r) {
            count(st, st.sold, r);
            return true;
        });
    // What is left starts from what was sold; the minutes were already put in `minutesLeft` while
    // the sale's own lines were counted.
    st.left = st.sold;
    if (st.voided) {
        // A void leaves nothing, whatever returns exist, so they are not read. `sold` keeps its
        // figures, and unitsOfStay still relies on them.
        for (auto& [goodno, qty] : st.left) qty = Decimal();
        for (auto& [goodno, minutes] : st.minutesLeft) minutes = Decimal();
        return st;
    }
    // Return lines are stored negative: they take back from what was sold.
    db.query(
        R"(SELECT i."goodno", i."tradeqty", i."tunitqty", i."rem"
           FROM "OPITEM" i
           JOIN "OUTP" o ON o."tradeno" = i."tradeno" AND o."_del" = 0 AND o."outmark" <> 1
           WHERE i."_del" = 0 AND o."mtradeno" = ?
           ORDER BY i."_recno")",
        {k}, [&](const db::RowReader& r) {
            // Counting into `left` leaves `sold` as it was, while the negative minutes go into the
            // same `minutesLeft`. Returns that are void themselves are kept out by the join, so
            // voiding a return brings its units back without any stored balance.
            count(st, st.left, r);
            return true;
        });
    return st;
}

// Gives the quantity still returnable for each line, by `pkno` in stored order. `besides` is a
// return whose own lines must not count, such as one being rewritten; a blank one leaves out
// nothing. The sale's own void mark is not looked at here.
std::vector<std::pair<long long, Decimal>> linesLeft(db::Database& db, const std::string& tradeno,
                                                     const std::string& besides) {
    std::vector<std::pair<long long, Decimal>> out;
    std::vector<std::string> goods;
    const std::string k = key(tradeno);
    db.query(
        R"(SELECT "pkno", "goodno", "tradeqty"
           FROM "OPITEM"
           WHERE "_del" = 0 AND "tradeno" = ?
           ORDER BY "_recno")",
        {k}, [&](const db::RowReader& r) {
            out.emplace_back(r.int64(0), number(r, 2));
            goods.push_back(trimmed(r.text(1)));
            return true;
        });
    std::map<std::string, Decimal> back;  // returned, as a positive quantity
    db.query(
        R"(SELECT i."goodno", i."tradeqty"
           FROM "OPITEM" i
           JOIN "OUTP" o ON o."tradeno" = i."tradeno" AND o."_del" = 0 AND o."outmark" <> 1
           WHERE i."_del" = 0 AND o."mtradeno" = ? AND o."tradeno" <> ?
           ORDER BY i."_recno")",
        {k, key(besides)}, [&](const db::RowReader& r) {
            // Return quantities are stored negative, so subtracting them builds a positive total.
            back[trimmed(r.text(0))] -= number(r, 1);
            return true;
        });
    // Returns name goods and not a line, so they are taken off the last lines first. For two lines
    // of the same goods with 3 and 2, a return of 4 leaves 1 on the first and 0 on the second.
    for (size_t i = out.size(); i-- > 0;) {
        Decimal& taken = back[goods[i]];
        if (taken <= Decimal() || out[i].second <= Decimal()) continue;
        const Decimal off = std::min(taken, out[i].second);
        out[i].second -= off;
        taken -= off;
    }
    return out;
}

// The latest is the one with the highest `_recno`, void returns left out. The answer is blank when
// the document has no return in force.
std::string latestReturn(db::Database& db, const std::string& tradeno) {
    std::string no;
    db.query(
        R"(SELECT "tradeno" FROM "OUTP"
           WHERE "_del" = 0 AND "outmark" <> 1 AND "mtradeno" = ?
           ORDER BY "_recno" DESC LIMIT 1)",
        {key(tradeno)}, [&](const db::RowReader& r) {
            no = trimmed(r.text(0));
            return false;
        });
    return no;
}

// ---------------------------------------------------------------- withdrawing

std::string Withdrawn::notice() const {
    // One sentence for each kind of change, joined by line breaks; blank when nothing was
    // withdrawn, so the caller can test for that.
    std::vector<std::string> out;
    if (!unused.empty()) out.push_back("票券" + joined(unused) + "停止入場");
    for (const auto& [ticketno, spent] : partly)
        out.push_back("票券" + ticketno + "已入場" + std::to_string(spent) + "次,其餘次數停止入場");
    if (!visits.empty()) out.push_back("入場中之批次" + joined(visits) + "改為未付款,出場時計費");
    for (const auto& [midkey, minutes] : cut)
        out.push_back("入場中之批次" + midkey + "已付時數改為" + minutes.toString(0) + "分鐘,其餘出場時計費");
    for (const auto& [midkey, units] : part)
        out.push_back("入場中之批次" + midkey + "已付數量改為" + units.toString() + ",其餘出場時計費");
    return lines(out);
}

// Compares what the sale has left with the tickets and visits it still holds, and withdraws the
// excess. If the void mark or the return's lines are not written yet, what is left equals what was
// sold and nothing is withdrawn. `by` only decides which document each record is filed under, not
// how much is taken.
Withdrawn withdrawSold(db::Database& db, const std::string& tradeno, const std::vector<WithdrawBy>& by) {
    if (db.depth() == 0)
        throw std::logic_error("what a sale sold is withdrawn only inside its void or return");
    Withdrawn w;
    const SaleStanding st = saleStanding(db, tradeno);
    // A return sold nothing of its own, and without a header there is no standing to go by, so
    // both leave the tables untouched.
    if (!st.found || st.isReturn) return w;
    const std::string k = key(tradeno);
    Dealer units(st.tradeno, by, false), minutes(st.tradeno, by, true);

    // The tickets by goods, and the entries each has left: a multi-use ticket its remaining uses, a
    // single-use ticket one until it was used.
    struct Ticket {
        long long recno = 0;
        std::string ticketno;
        int remains = 0;
        bool used = false;
    };
    std::map<std::string, std::vector<Ticket>> tickets;
    db.query(
        R"(SELECT "_recno", "ticketno", "goodno", "remains", "usedate"
           FROM "TICKET"
           WHERE "_del" = 0 AND "tradeno" = ? AND "stopmk" <> 1
           ORDER BY "_recno")",
        {k}, [&](const db::RowReader& r) {
            tickets[trimmed(r.text(2))].push_back(
                {r.int64(0), trimmed(r.text(1)), static_cast<int>(r.int64(3)), !trimmed(r.text(4)).empty()});
            return true;
        });
    for (auto& [goodno, list] : tickets) {
        const Decimal left = std::max(st.leftOf(goodno), Decimal());
        // Only whole units keep a ticket: 2.5 left keeps 2. With 5 tickets in force and 3 units
        // left, 2 are picked to be stopped.
        const size_t kept = static_cast<size_t>(left.trunc(0).toInt());
        if (list.size() <= kept) continue;
        int ticktimes = 0;
        db.query(
            R"(SELECT "ticktimes" FROM "GOODS" WHERE "_del" = 0 AND "goodno" = ? ORDER BY "_recno" LIMIT 1)",
            {goodno}, [&](const db::RowReader& r) {
                ticktimes = static_cast<int>(r.int64(0));
                return false;
            });
        // A positive `ticktimes` marks a multi-use ticket, whose `remains` is the count to go by.
        // For other goods only the use date tells whether the single entry is gone.
        auto entriesLeft = [&](const Ticket& t) { return ticktimes > 0 ? t.remains : (t.used ? 0 : 1); };
        // The tickets with most entries left come first and are the ones stopped, so those already
        // used fill the units the customer keeps. The stable sort leaves equal tickets in stored
        // order, which makes the choice repeatable.
        std::stable_sort(list.begin(), list.end(),
                         [&](const Ticket& a, const Ticket& b) { return entriesLeft(a) > entriesLeft(b); });
        for (size_t i = 0; i < list.size() - kept; ++i) {
            const Ticket& t = list[i];
            if (entriesLeft(t) <= 0) continue;  // spent already: nothing left to stop
            db.execute(R"(UPDATE "TICKET" SET "stopmk" = 1 WHERE "_del" = 0 AND "_recno" = ?)",
                       {static_cast<int64_t>(t.recno)});
            // A ticket goes wholly under one document, the first that still has units of the goods
            // to account for. Minutes and full allowance stay zero because a ticket has neither.
            keep(db, {units.deal(goodno, Decimal(1)).front().first,
                      st.tradeno,
                      goodno,
                      t.ticketno,
                      {},
                      0,
                      {},
                      {}});
            // A used single-use ticket was skipped above, so a used one here is multi-use. With 10
            // entries and 7 remaining it reports 3 spent, and at least 1, since the use date shows
            // it was admitted.
            if (t.used)
                w.partly.emplace_back(t.ticketno, std::max(ticktimes - t.remains, 1));
            else
                w.unused.push_back(t.ticketno);
        }
    }

    // The visits the sale paid, by goods, in the order they entered. Those that left spent their
    // allowance and keep it first; then the earliest inside keep theirs, and the latest lose what
    // the minutes left no longer cover.
    struct Visit {
        long long recno = 0;
        std::string midkey;
        Decimal muqty;
        bool inside = false;
    };
    std::map<std::string, std::vector<Visit>> visits;
    db.query(
        R"(SELECT "_recno", "midkey", "goodno", "muqty", "mltime"
           FROM "MINDATA"
           WHERE "_del" = 0 AND "tradeno" = ?
           ORDER BY "_recno")",
        {k}, [&](const db::RowReader& r) {
            visits[trimmed(r.text(2))].push_back(
                {r.int64(0), trimmed(r.text(1)), number(r, 3), trimmed(r.text(4)).empty()});
            return true;
        });
    for (auto& [goodno, list] : visits) {
        // Visits that have left go to the front so that they draw on the budget first; their time
        // is spent and cannot be taken back. Stability keeps the order of entry within both
        // groups.
        std::stable_partition(list.begin(), list.end(), [](const Visit& v) { return !v.inside; });
        const bool anyLeft = st.leftOf(goodno) > Decimal();
        const auto m = st.minutesLeft.find(goodno);
        // Minutes count only while a unit of the goods is left. With 90 minutes left, one visit
        // gone with 60 and one inside with 60, the first uses 60 and the second is cut to 30.
        Decimal budget = anyLeft && m != st.minutesLeft.end() ? std::max(m->second, Decimal()) : Decimal();
        // Goods without unit minutes have no minutes to cut: their visits are paid in units.
        const std::map<long long, StayUnits> units =
            anyLeft && budget.isZero() ? stayUnits(db, st, goodno) : std::map<long long, StayUnits>{};
        for (const Visit& v : list) {
            // The budget is charged for visits that left as well, although their rows are never
            // changed below. Skipping the charge would hand their minutes to those still inside.
            Decimal kept = anyLeft ? std::min(v.muqty, budget) : Decimal();
            budget -= kept;
            // A row found here is judged by units, because its minutes cannot tell a paid visit
            // from an unpaid one.
            if (const auto u = units.find(v.recno); u != units.end()) {
                // A visit the units left still pay, in part or all, keeps its sale; the exit bills
                // the rest. One they no longer reach loses it.
                if (!v.inside || u->second.paid >= u->second.units) continue;
                // Nothing is written for a partly paid visit. It keeps its sale's number, and the
                // paid share can be worked out again from the standing through stayUnits.
                if (u->second.paid > Decimal()) {
                    w.part.emplace_back(v.midkey, u->second.paid);
                    continue;
                }
                kept = Decimal();
            } else if (!v.inside || (anyLeft && kept >= v.muqty)) {
                continue;
            }
            // Taken before this visit's row is changed, while `muqty` still shows the allowance it
            // had going in.
            const Decimal full = fullAllowance(db, v.recno, st.tradeno, v.muqty);
            const Decimal lost = v.muqty - kept;
            // The loss is split into one record per document, so voiding one of several returns
            // gives back that return's minutes and no others.
            for (const auto& [doc, share] : minutes.deal(goodno, lost))
                keep(db, {doc, st.tradeno, goodno, {}, v.midkey, v.recno, share, full});
            // Only the sale's number is cleared and `muqty` keeps its old value. giveBackWithdrawn
            // therefore counts the paid minutes of a visit with a blank `tradeno` as zero.
            if (kept <= Decimal()) {
                db.execute(R"(UPDATE "MINDATA" SET "tradeno" = '' WHERE "_del" = 0 AND "_recno" = ?)",
                           {static_cast<int64_t>(v.recno)});
                addOnce(w.visits, v.midkey);
            } else {
                // The visit stays with its sale and holds only the minutes still covered, so a
                // later return starts from this smaller figure.
                db.execute(
                    R"(UPDATE "MINDATA" SET "muqty" = ? WHERE "_del" = 0 AND "_recno" = ?)",
                    {db.fieldValue("MINDATA", "muqty", db::Value(kept)), static_cast<int64_t>(v.recno)});
                w.cut.emplace_back(v.midkey, kept);
            }
        }
    }
    return w;
}

// ---------------------------------------------------------------- giving back

std::string GivenBack::notice() const {
    std::vector<std::string> out;
    std::vector<std::string> numbers;
    for (const auto& [ticketno, entries] : tickets) numbers.push_back(ticketno);
    if (!numbers.empty()) out.push_back("票券" + joined(numbers) + "恢復入場");
    if (!visits.empty()) out.push_back("入場中之批次" + joined(visits) + "恢復由銷售單" + sale + "付款");
    if (!kept.empty()) out.push_back("批次" + joined(kept) + "已出場或已由其它銷售單付款,維持原狀");
    return lines(out);
}

// Restores what `doc` withdrew, as far as the sale's present standing allows. The return must be
// marked void first: while its lines still count, the sale has no free unit and its tickets stay
// stopped.
GivenBack giveBackWithdrawn(db::Database& db, const std::string& doc) {
    if (db.depth() == 0) throw std::logic_error("what a return withdrew is given back only inside its void");
    GivenBack g;
    // Still withdrawn, or taken over by a reopened sale voided since.
    std::vector<std::pair<long long, Record>> records;
    db.query(
        R"(SELECT w."_recno", w."mtradeno", w."goodno", w."ticketno", w."midkey", w."mrecno", w."muqty",
               w."fullqty", w."takeno"
           FROM "WITHDRAWN" w
           WHERE w."_del" = 0 AND w."tradeno" = ? AND w."backmk" = 0
               AND (w."takeno" = '' OR EXISTS (SELECT 1 FROM "OUTP" o
                   WHERE o."_del" = 0 AND o."tradeno" = w."takeno" AND o."outmark" = 1))
           ORDER BY w."_recno")",
        {key(doc)}, [&](const db::RowReader& r) {
            records.push_back(
                {r.int64(0),
                 {key(doc), trimmed(r.text(1)), trimmed(r.text(2)), trimmed(r.text(3)), trimmed(r.text(4)),
                  r.int64(5), number(r, 6), number(r, 7), trimmed(r.text(8))}});
            return true;
        });
    if (records.empty()) return g;
    // The records of one document are taken to belong to one sale, so the first one names it for
    // all.
    g.sale = records.front().second.sale;
    const SaleStanding st = saleStanding(db, g.sale);
    const std::string sale = key(g.sale);
    // The sale's member and date, for a ticket a voided reopened sale had taken over.
    db::SqlValue member = std::string(), dated = db.fieldValue("TICKET", "tradedate", db::Value(Date()));
    db.query(
        R"(SELECT "ctmno", "tradedate" FROM "OUTP" WHERE "_del" = 0 AND "tradeno" = ? ORDER BY "_recno" LIMIT 1)",
        {sale}, [&](const db::RowReader& r) {
            member = r.value(0);
            dated = r.value(1);
            return false;
        });

    // A ticket admits again while its sale keeps a unit of its goods for it.
    std::map<std::string, long long> inForce;
    // Counts the sale's tickets in force once per goods and hands out a reference into the map.
    // Raising it after each restored ticket keeps the count right without another query.
    auto ticketsInForce = [&](const std::string& goodno) -> long long& {
        auto it = inForce.find(goodno);
        if (it != inForce.end()) return it->second;
        long long n = 0;
        db.query(
            R"(SELECT COUNT(*) FROM "TICKET" WHERE "_del" = 0 AND "tradeno" = ? AND "goodno" = ? AND "stopmk" <> 1)",
            {sale, goodno}, [&](const db::RowReader& r) {
                n = r.int64(0);
                return false;
            });
        return inForce.emplace(goodno, n).first->second;
    };
    // The minutes each visit gets back, summed over this document's records.
    std::vector<long long> order;
    std::map<long long, std::pair<Record, Decimal>> visitBack;
    for (const auto& [recno, r] : records) {
        if (!r.ticketno.empty()) {
            // A ticket that was taken over carries the reopened sale's number, and it has to be
            // looked up under that one.
            const std::string holder = r.taker.empty() ? sale : key(r.taker);
            bool stopped = false;
            int remains = 0;
            db.query(
                R"(SELECT "stopmk", "remains" FROM "TICKET"
                   WHERE "_del" = 0 AND "ticketno" = ? AND "tradeno" = ?
                   ORDER BY "_recno" LIMIT 1)",
                {r.ticketno, holder}, [&](const db::RowReader& t) {
                    stopped = t.int64(0) == 1;
                    remains = static_cast<int>(t.int64(1));
                    return false;
                });
            long long& n = ticketsInForce(r.goodno);
            // A ticket that is not found, or already admits, is left alone. With 3 units left and
            // 2 tickets in force one more is restored; the next finds 3 against 3 and stays
            // stopped.
            if (!stopped || Decimal(n) >= st.leftOf(r.goodno).trunc(0)) continue;
            if (r.taker.empty())
                db.execute(
                    R"(UPDATE "TICKET" SET "stopmk" = 0 WHERE "_del" = 0 AND "ticketno" = ? AND "tradeno" = ?)",
                    {r.ticketno, sale});
            else
                db.execute(
                    R"(UPDATE "TICKET" SET "stopmk" = 0, "tradeno" = ?, "ctmno" = ?, "tradedate" = ?
                       WHERE "_del" = 0 AND "ticketno" = ? AND "tradeno" = ?)",
                    {sale, member, dated, r.ticketno, holder});
            ++n;
            g.tickets.emplace_back(r.ticketno, remains);
            continue;
        }
        auto it = visitBack.find(r.mrecno);
        if (it == visitBack.end()) {
            // Remembers the order in which visits first appear, so the messages and updates follow
            // the records and not the map's numeric order.
            order.push_back(r.mrecno);
            visitBack.emplace(r.mrecno, std::make_pair(r, r.minutes));
        } else {
            it->second.second += r.minutes;
        }
    }
    // The first record of each visit stands for its identity and full allowance, which later
    // records of the same visit repeat; only the minutes differ and were summed.
    for (long long mrecno : order) {
        const auto& [r, back] = visitBack.at(mrecno);
        bool here = false;
        std::string paidBy;
        Decimal muqty;
        db.query(
            R"(SELECT "tradeno", "muqty" FROM "MINDATA"
               WHERE "_del" = 0 AND "_recno" = ? AND "midkey" = ? AND "mltime" = '' AND "billkey" = '')",
            {static_cast<int64_t>(mrecno), key(r.midkey)}, [&](const db::RowReader& m) {
                here = true;
                paidBy = trimmed(m.text(0));
                muqty = number(m, 1);
                return false;
            });
        // Left, billed, or paid by another sale since: as it is.
        if (!here || (!paidBy.empty() && paidBy != g.sale)) {
            addOnce(g.kept, r.midkey);
            continue;
        }
        // A visit with a blank `tradeno` has no paid minutes, whatever its `muqty` still shows.
        // Counting that old figure would credit the same time twice.
        const Decimal paid = paidBy.empty() ? Decimal() : muqty;
        // The result is held to the allowance the visit first had, but never goes below what is
        // paid now. With a full 120, 90 paid and 60 coming back it becomes 120, not 150.
        const Decimal now = std::min(paid + back, std::max(r.full, paid));
        db.execute(R"(UPDATE "MINDATA" SET "tradeno" = ?, "muqty" = ? WHERE "_del" = 0 AND "_recno" = ?)",
                   {db.fieldValue("MINDATA", "tradeno", db::Value(g.sale)),
                    db.fieldValue("MINDATA", "muqty", db::Value(now)), static_cast<int64_t>(mrecno)});
        addOnce(g.visits, r.midkey);
    }
    // All the records read are closed, also those whose ticket or visit could not be restored. A
    // second call for the same document finds nothing and changes nothing.
    for (const auto& [recno, r] : records)
        db.execute(R"(UPDATE "WITHDRAWN" SET "backmk" = 1 WHERE "_del" = 0 AND "_recno" = ?)",
                   {static_cast<int64_t>(recno)});
    return g;
}

// ---------------------------------------------------------------- taking over

std::string TakenOver::notice() const {
    std::vector<std::string> out;
    if (!tickets.empty()) out.push_back("票券" + joined(tickets) + "改由銷售單" + sale + "銷售,恢復入場");
    if (!visits.empty()) out.push_back("入場中之批次" + joined(visits) + "改由銷售單" + sale + "付款");
    return lines(out);
}

namespace {

// The records still withdrawn from `reopened` by its returns in force, in the order they were kept.
std::vector<std::pair<long long, Record>> stillWithdrawn(db::Database& db, const std::string& reopened) {
    // The join keeps only records filed under a return in force. Those filed under the sale's own
    // number by its void do not match, since a sale has no `mtradeno`, and records with a taker
    // are left out too.
    std::vector<std::pair<long long, Record>> out;
    db.query(
        R"(SELECT w."_recno", w."tradeno", w."goodno", w."ticketno", w."midkey", w."mrecno", w."muqty", w."fullqty"
           FROM "WITHDRAWN" w
           JOIN "OUTP" o ON o."tradeno" = w."tradeno" AND o."_del" = 0 AND o."outmark" <> 1 AND o."mtradeno" = ?
           WHERE w."_del" = 0 AND w."mtradeno" = ? AND w."backmk" = 0 AND w."takeno" = ''
           ORDER BY w."_recno")",
        {key(reopened), key(reopened)}, [&](const db::RowReader& r) {
            out.push_back({r.int64(0),
                           {trimmed(r.text(1)), trimmed(reopened), trimmed(r.text(2)), trimmed(r.text(3)),
                            trimmed(r.text(4)), r.int64(5), number(r, 6), number(r, 7)}});
            return true;
        });
    return out;
}

void markTaken(db::Database& db, long long recno, const std::string& sale) {
    db.execute(R"(UPDATE "WITHDRAWN" SET "takeno" = ? WHERE "_del" = 0 AND "_recno" = ?)",
               {db.fieldValue("WITHDRAWN", "takeno", db::Value(sale)), static_cast<int64_t>(recno)});
}

}  // namespace

std::vector<std::pair<std::string, std::string>> withdrawnTickets(db::Database& db,
                                                                  const std::string& reopened) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [recno, r] : stillWithdrawn(db, reopened)) {
        if (r.ticketno.empty()) continue;
        // An open record alone is not enough: the ticket must still be stopped and still carry the
        // reopened sale's number, as it may have changed since it was withdrawn.
        bool stopped = false;
        db.query(
            R"(SELECT "stopmk" FROM "TICKET" WHERE "_del" = 0 AND "ticketno" = ? AND "tradeno" = ?
               ORDER BY "_recno" LIMIT 1)",
            {r.ticketno, key(reopened)}, [&](const db::RowReader& t) {
                stopped = t.int64(0) == 1;
                return false;
            });
        if (stopped) out.emplace_back(r.ticketno, r.goodno);
    }
    return out;
}

// Moves withdrawn tickets and visits of `reopened` to the new `sale`. `listed` names the exact
// tickets to move; without it, `tickets` limits them per goods. `minutes` is what the new sale
// pays for per goods, and the result reports what was used of it, so the caller can see what
// remains.
TakenOver takeOverWithdrawn(db::Database& db, const std::string& reopened, const std::string& sale,
                            const std::string& ctmno, const Date& date,
                            const std::map<std::string, Decimal>& minutes,
                            const std::map<std::string, long long>& tickets, bool entering,
                            const std::vector<std::string>* listed) {
    if (db.depth() == 0) throw std::logic_error("a reopened sale takes over only inside its save");
    TakenOver t;
    t.sale = trimmed(sale);
    if (trimmed(reopened).empty()) return t;
    const std::vector<std::pair<long long, Record>> records = stillWithdrawn(db, reopened);
    const std::string from = key(reopened);

    // The tickets: still stopped and still of the returned sale; those that spent entries first, so
    // what was used is what the new sale pays for.
    std::set<std::string> handed;
    if (listed)
        for (const std::string& no : *listed) handed.insert(trimmed(no));
    struct Stopped {
        long long recno;
        const Record* r;
        bool used;
        long long remains;
    };
    std::vector<Stopped> stopped;
    for (const auto& [recno, r] : records) {
        if (r.ticketno.empty()) continue;
        db.query(
            R"(SELECT "usedate", "remains" FROM "TICKET"
               WHERE "_del" = 0 AND "ticketno" = ? AND "tradeno" = ? AND "stopmk" = 1
               ORDER BY "_recno" LIMIT 1)",
            {r.ticketno, from}, [&](const db::RowReader& row) {
                stopped.push_back({recno, &r, !trimmed(row.text(0)).empty(), row.int64(1)});
                return false;
            });
    }
    std::stable_sort(stopped.begin(), stopped.end(), [](const Stopped& a, const Stopped& b) {
        // Used tickets come before unused ones, and among equals the one with fewest entries left.
        // Three tickets with 10 left unused, 7 left used and 3 left used are taken in the order 3,
        // 7, 10.
        return a.used != b.used ? a.used : a.remains < b.remains;
    });
    for (const Stopped& c : stopped) {
        const long long recno = c.recno;
        // Points into `records`, which must stay unchanged until the tickets are done, or the
        // pointer would dangle.
        const Record& r = *c.r;
        if (listed) {
            if (!handed.count(r.ticketno)) continue;
        } else {
            // Goods the new sale does not contain take over nothing, and the rest stop at the
            // number of units it sells.
            const auto units = tickets.find(r.goodno);
            if (units == tickets.end() || t.ticketsOf[r.goodno] >= units->second) continue;
        }
        // The conditions are repeated in the update, and the row count tells whether it took
        // effect. A second record of the same ticket then changes no row and is not counted twice.
        const int64_t n = db.execute(
            R"(UPDATE "TICKET" SET "stopmk" = 0, "tradeno" = ?, "tradedate" = ?, "ctmno" = ?
               WHERE "_del" = 0 AND "ticketno" = ? AND "tradeno" = ? AND "stopmk" = 1)",
            {db.fieldValue("TICKET", "tradeno", db::Value(sale)),
             db.fieldValue("TICKET", "tradedate", db::Value(date)),
             db.fieldValue("TICKET", "ctmno", db::Value(ctmno)), r.ticketno, from});
        if (n == 0) continue;
        // The sale's OPITEMT row is added here only when the tickets were picked by count; with
        // `listed` none is inserted.
        if (!listed)
            db.execute(R"(INSERT INTO "OPITEMT" ("tradeno", "ticketno", "goodno") VALUES (?, ?, ?))",
                       {db.fieldValue("OPITEMT", "tradeno", db::Value(sale)),
                        db.fieldValue("OPITEMT", "ticketno", db::Value(r.ticketno)),
                        db.fieldValue("OPITEMT", "goodno", db::Value(r.goodno))});
        markTaken(db, recno, sale);
        ++t.ticketsOf[r.goodno];
        t.tickets.push_back(r.ticketno);
    }

    // The visits: still inside and unpaid, by goods in the order they entered.
    struct Visit {
        long long mrecno = 0;
        std::string midkey;
        Decimal full;
        std::vector<long long> records;
    };
    std::map<std::string, std::vector<Visit>> visits;
    for (const auto& [recno, r] : records) {
        if (r.ticketno.empty() && !r.midkey.empty()) {
            std::vector<Visit>& list = visits[r.goodno];
            auto it =
                std::find_if(list.begin(), list.end(), [&](const Visit& v) { return v.mrecno == r.mrecno; });
            // A visit whose loss was dealt to several returns has several records. They are
            // gathered under one entry so that it is paid once and all its records are closed
            // together.
            if (it == list.end()) it = list.insert(list.end(), {r.mrecno, r.midkey, r.full, {}});
            it->records.push_back(recno);
        }
    }
    for (auto& [goodno, list] : visits) {
        const auto m = minutes.find(goodno);
        // Goods missing from the new sale leave their visits unpaid and their records open.
        if (m == minutes.end()) continue;
        // Records come in the order of withdrawal, which need not be the order of entry. Sorting
        // by visit row gives the minutes to those who entered first.
        std::sort(list.begin(), list.end(),
                  [](const Visit& a, const Visit& b) { return a.mrecno < b.mrecno; });
        std::vector<const Visit*> waiting;
        for (const Visit& v : list) {
            bool here = false;
            db.query(
                R"(SELECT 1 FROM "MINDATA"
                   WHERE "_del" = 0 AND "_recno" = ? AND "midkey" = ? AND "mltime" = '' AND "billkey" = ''
                       AND "tradeno" = '')",
                {static_cast<int64_t>(v.mrecno), key(v.midkey)}, [&](const db::RowReader&) {
                    here = true;
                    return false;
                });
            if (here) waiting.push_back(&v);
        }
        Decimal budget = std::max(m->second, Decimal());
        for (size_t i = 0; i < waiting.size(); ++i) {
            const Visit& v = *waiting[i];
            // Each stay as much as it had. Without an entry of its own, the last one takes all that
            // is left, so no minute sold is lost; with one, what is left enters anew.
            const bool last = i + 1 == waiting.size() && !entering;
            // Take two visits that had 60 each and 150 minutes sold. Without a new entry they get
            // 60 and 90; with one they get 60 each, and 30 remain for the entry.
            const Decimal given = last ? budget : std::min(v.full, budget);
            // A stay the minutes no longer reach stays unpaid (goods without unit minutes have none).
            if (given <= Decimal() && v.full > Decimal()) break;
            db.execute(R"(UPDATE "MINDATA" SET "tradeno" = ?, "muqty" = ? WHERE "_del" = 0 AND "_recno" = ?)",
                       {db.fieldValue("MINDATA", "tradeno", db::Value(sale)),
                        db.fieldValue("MINDATA", "muqty", db::Value(given)), static_cast<int64_t>(v.mrecno)});
            // Closing the records under the new sale keeps stillWithdrawn from offering the visit
            // again. They open for giving back only if that sale is voided later.
            for (long long recno : v.records) markTaken(db, recno, sale);
            budget -= given;
            t.minutes[goodno] += given;
            addOnce(t.visits, v.midkey);
        }
    }
    return t;
}

// Lists the sales in force that hold something `doc` withdrew, parted by commas; blank when there
// are none. A taker that has been voided does not count, which matches the records
// giveBackWithdrawn accepts.
std::string takenOverBy(db::Database& db, const std::string& doc) {
    std::vector<std::string> sales;
    db.query(
        R"(SELECT DISTINCT w."takeno"
           FROM "WITHDRAWN" w
           JOIN "OUTP" o ON o."tradeno" = w."takeno" AND o."_del" = 0 AND o."outmark" <> 1
           WHERE w."_del" = 0 AND w."tradeno" = ? AND w."backmk" = 0 AND w."takeno" <> '')",
        {key(doc)}, [&](const db::RowReader& r) {
            sales.push_back(trimmed(r.text(0)));
            return true;
        });
    std::string s;
    for (const std::string& t : sales) s += (s.empty() ? "" : ",") + t;
    return s;
}

// Asks whether a visit was ever withdrawn from this sale. Records given back or taken over count
// as well, since neither `backmk` nor `takeno` is tested.
bool visitsWithdrawn(db::Database& db, const std::string& tradeno) {
    bool any = false;
    db.query(
        R"(SELECT 1 FROM "WITHDRAWN" w
           JOIN "OUTP" o ON o."tradeno" = w."tradeno" AND o."_del" = 0
           WHERE w."_del" = 0 AND w."mtradeno" = ? AND w."midkey" <> ''
           LIMIT 1)",
        {key(tradeno)}, [&](const db::RowReader&) {
            any = true;
            return false;
        });
    return any;
}

// Describes what a withdrawn visit was sold as: its sale, its full minutes and, where it can be
// worked out, its units. The newest open record is used, so a visit given back or taken over gives
// no answer.
std::optional<SoldStay> soldStay(db::Database& db, const std::string& midkey, long long mrecno) {
    std::optional<SoldStay> stay;
    std::string goodno;
    db.query(
        R"(SELECT "mtradeno", "goodno", "fullqty" FROM "WITHDRAWN"
           WHERE "_del" = 0 AND "midkey" = ? AND "mrecno" = ? AND "backmk" = 0 AND "takeno" = ''
           ORDER BY "_recno" DESC LIMIT 1)",
        {key(midkey), static_cast<int64_t>(mrecno)}, [&](const db::RowReader& r) {
            stay = SoldStay{trimmed(r.text(0)), number(r, 2), std::nullopt};
            goodno = trimmed(r.text(1));
            return false;
        });
    if (!stay) return stay;
    // The sale's own quantity per minute of the goods: its lines as sold, overtime left out.
    Decimal qty, minutes;
    db.query(
        R"(SELECT "tradeqty", "tunitqty", "rem" FROM "OPITEM"
           WHERE "_del" = 0 AND "tradeno" = ? AND "goodno" = ? AND "tradeqty" > 0
           ORDER BY "_recno")",
        {key(stay->sale), goodno}, [&](const db::RowReader& r) {
            if (overtimeLine(r.text(2))) return true;
            const Decimal q = number(r, 0);
            qty += q;
            minutes += (q * number(r, 1)).round(0);
            return true;
        });
    // The stay's share of the sale's units follows its share of the minutes. A sale of 2 units for
    // 120 minutes and a stay that had 60 gives 60 * 2 / 120 = 1 unit. If the sale has minutes but
    // the stay had none, `units` stays empty.
    if (minutes > Decimal() && stay->minutes > Decimal())
        stay->units = (stay->minutes * qty / minutes).round(3);
    else if (minutes.isZero())
        stay->units = unitsOfStay(db, mrecno);
    return stay;
}

// Units one visit row was sold with. It is measured against the quantity sold and not what is
// left, so later returns do not change the answer. An unknown row gives zero.
Decimal unitsOfStay(db::Database& db, long long mrecno) {
    bool found = false;
    db::SqlValue goodno;
    std::string paying, goods;
    Decimal qty;
    db.query(R"(SELECT "goodno", "tradeno", "tradeqty" FROM "MINDATA" WHERE "_del" = 0 AND "_recno" = ?)",
             {static_cast<int64_t>(mrecno)}, [&](const db::RowReader& r) {
                 found = true;
                 goodno = r.value(0);
                 goods = trimmed(r.text(0));
                 paying = r.text(1);
                 qty = number(r, 2);
                 return false;
             });
    if (!found) return {};
    const std::string sale = madeBy(db, mrecno, paying);
    // No sale ever paid for this row, so its own quantity is the only figure there is.
    if (sale.empty()) return qty;
    // The sale's quantity dealt to the rows it made of the goods, in the order they entered, each
    // up to its own quantity.
    const SaleStanding st = saleStanding(db, sale);
    const auto s = st.sold.find(goods);
    // The raw `goodno` is kept for matching the table, while the trimmed `goods` is what the
    // standing's map is keyed by.
    Decimal left = s == st.sold.end() ? Decimal() : s->second;
    std::vector<std::tuple<long long, std::string, Decimal>> rows;
    db.query(
        R"(SELECT "_recno", "tradeno", "tradeqty" FROM "MINDATA"
           WHERE "_del" = 0 AND "goodno" = ? AND ("tradeno" = ? OR "_recno" IN (SELECT "mrecno" FROM "WITHDRAWN"
               WHERE "_del" = 0 AND "mtradeno" = ? AND "midkey" <> ''))
           ORDER BY "_recno")",
        {goodno, key(sale), key(sale)}, [&](const db::RowReader& r) {
            rows.emplace_back(r.int64(0), r.text(1), number(r, 2));
            return true;
        });
    for (const auto& [recno, by, q] : rows) {
        // Rows this sale only took over are passed by, since they would use up units that belong
        // to the rows it made itself.
        if (madeBy(db, recno, by) != sale) continue;  // taken over from the sale that made it
        // With 3 units sold and two rows of 2, the first row gets 2 and the second gets the
        // remaining 1. Rows after that get zero.
        const Decimal share = std::min(q, std::max(left, Decimal()));
        if (recno == mrecno) return share;
        left -= share;
    }
    // Reached when the row is not among those the sale made of these goods; its own quantity
    // stands.
    return qty;
}

// Pairs each visit's units with how many of them the units left still pay. withdrawSold uses it
// for goods without minutes, and as it only reads, it can be asked again at any time.
std::map<long long, StayUnits> stayUnits(db::Database& db, const SaleStanding& st, const std::string& goodno) {
    std::map<long long, StayUnits> out;
    if (st.tradeno.empty()) return out;
    std::vector<std::pair<long long, bool>> rows;  // the visit row and whether it is inside
    db.query(
        R"(SELECT "_recno", "mltime" FROM "MINDATA"
           WHERE "_del" = 0 AND "tradeno" = ? AND "goodno" = ?
           ORDER BY "_recno")",
        {key(st.tradeno), key(goodno)}, [&](const db::RowReader& r) {
            rows.emplace_back(r.int64(0), trimmed(r.text(1)).empty());
            return true;
        });
    // The same order as in withdrawSold: visits that left are paid first, then those inside by
    // entry. With 2 units left and three visits of 1 unit, one of them gone, the gone one and the
    // earliest inside are paid and the latest gets 0.
    std::stable_partition(rows.begin(), rows.end(), [](const auto& r) { return !r.second; });
    Decimal budget = std::max(st.leftOf(goodno), Decimal());
    for (const auto& [recno, inside] : rows) {
        const Decimal units = unitsOfStay(db, recno);
        const Decimal paid = std::min(units, budget);
        budget -= paid;
        out[recno] = {units, paid};
    }
    return out;
}

// ---------------------------------------------------------------- the reopened sale held

bool holdReopened(db::Database& db, const std::string& tradeno) {
    // A blank number means no sale is being reopened: nothing is claimed and the answer is true.
    // dropReopened skips a blank number in the same way, so the two can be called as a pair
    // without a test.
    if (trimmed(tradeno).empty()) return true;
    return !db::takeClaim(db, reopenClaim(tradeno));
}

void dropReopened(db::Database& db, const std::string& tradeno) {
    if (!trimmed(tradeno).empty()) db::dropClaim(db, reopenClaim(tradeno));
}

// Finds whether a visit that is still inside and unpaid is waiting on a returned sale that is open
// for reopening right now. An open record is not enough; the claim taken by holdReopened must be
// held too.
std::string reopenedHolding(db::Database& db, const std::string& midkey) {
    std::vector<std::string> sales;
    db.query(
        R"(SELECT DISTINCT w."mtradeno"
           FROM "WITHDRAWN" w
           JOIN "MINDATA" m ON m."_recno" = w."mrecno" AND m."_del" = 0 AND m."mltime" = '' AND m."tradeno" = ''
           WHERE w."_del" = 0 AND w."midkey" = ? AND w."backmk" = 0 AND w."takeno" = '')",
        {key(midkey)}, [&](const db::RowReader& r) {
            sales.push_back(trimmed(r.text(0)));
            return true;
        });
    // The claims are tested once the query has finished, and the first sale held is returned;
    // blank means that none is.
    for (const std::string& s : sales)
        if (db::claimHeld(db, reopenClaim(s))) return s;
    return {};
}

}  // namespace hd::cashier
