// Exit: closing a batch, billing it into the cashier's open sale, the closing notice and the
// overtime rule of the open sale.
#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSysInfo>
#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>

#include "core/fatal.h"
#include "core/globals.h"
#include "core/named/basic.h"
#include "documents/sale_document.h"
#include "documents/sale_standing.h"
#include "platform/db/claims.h"
#include "platform/text/cp950.h"
#include "visits/desks.h"
#include "visits/store.h"
#include "visits/visits.h"

namespace hd::visits {

namespace {

// The batch key is bound as the value of its column in one place, so the reads and updates below
// all compare it the same way.
db::SqlValue midkeyValue(db::Database& db, std::string_view midkey) {
    return store::bind(db, "MINDATA", "midkey", db::Value(std::string(midkey)));
}

}  // namespace

// ---------------------------------------------------------------- facts

BillingFacts billingFacts(db::Database& db, const std::vector<VisitRow>& rows) {
    // Gathers what priceBatch needs to know from the database, so that pricing can work from the
    // rows and these facts. Goods and members found once are not read again for later rows of the
    // batch.
    BillingFacts f;
    // The units of a sale are worked out once for each pair of sale and goods, then looked up by
    // record number for every row that shares the pair.
    std::map<std::string, std::map<long long, cashier::StayUnits>> units;  // by sale and goods
    for (const VisitRow& r : rows) {
        const std::string goodno(cp950::trim(r.goodno));
        if (!f.goods.count(goodno))
            if (auto g = goodsFacts(db, goodno)) f.goods[goodno] = *g;
        const std::string sale(cp950::trim(r.tradeno));
        const auto g = f.goods.find(goodno);
        // Only a saved row that belongs to a sale, carries no ticket and whose goods have a zero
        // tunitqty can owe units. The goods must have been found as well, since g is read here.
        if (r.recno != 0 && !sale.empty() && cp950::trim(r.mticket).empty() && g != f.goods.end() &&
            g->second.tunitqty.isZero()) {
            const std::string k = sale + "\n" + goodno;
            if (!units.count(k)) units[k] = cashier::stayUnits(db, cashier::saleStanding(db, sale), goodno);
            // A row with 3 units of which 1 is paid owes 2. A fully paid row gets no entry, so a
            // missing key means nothing is owed.
            if (const auto u = units[k].find(r.recno); u != units[k].end() && u->second.paid < u->second.units)
                f.owed[r.recno] = u->second.units - u->second.paid;
        }
        const std::string ctmno(cp950::rtrim(r.ctmno));
        if (!cp950::trim(ctmno).empty() && !f.memberEnd.count(ctmno)) {
            // A member number can have several rows, and the latest end date counts. With no row
            // the default date is stored, which also keeps the member from being searched again.
            Date latest;
            for (const auto& c : store::select(db, "CTM", {"enddate"}, R"(AND "ctmno" = ?)", {ctmno}))
                latest = std::max(latest, c[0].date());
            f.memberEnd[ctmno] = latest;
        }
        if (isHoliday(db, r.indate)) f.holidays.insert(r.indate);
        // The counterpart of the owed units: saved rows with neither a sale nor a ticket. An entry
        // is made only when the stay found has its units.
        if (r.recno != 0 && cp950::trim(r.tradeno).empty() && cp950::trim(r.mticket).empty())
            if (const auto s = cashier::soldStay(db, r.midkey, r.recno); s && s->units)
                f.sold[r.recno] = {*s->units, s->minutes};
    }
    return f;
}

// ---------------------------------------------------------------- holders of billed exits

namespace {

// What a holder's program holds through its connection for as long as it runs.
std::string holderClaim(std::string_view holder) {
    // Trailing blanks are cut so that a holder read back from a row gives the same claim text as
    // the name it was made from.
    return "BILLING:" + std::string(cp950::rtrim(holder));
}

// This program's holder name on each of its connections (a program has one; tests run several).
std::mutex g_ownersMutex;
// Keyed by the connection's address and guarded by the mutex above; read or change it only with
// the lock held.
std::map<const db::Database*, std::string> g_owners;

}  // namespace

// Gives the name this connection marks its billed exits with, making and claiming one on first
// use. The name fits its column: 16 places of host, a slash, up to 10 digits of process number, a
// dash and up to 11 places for 52 random bits in base 36 make 39.
std::string billingOwner(db::Database& db) {
    const std::lock_guard<std::mutex> lock(g_ownersMutex);
    std::string& own = g_owners[&db];
    // A remembered name counts only while its claim is still held through this very connection. If
    // the claim is gone, or the address now belongs to another connection, a new name is made.
    if (!own.empty() && db::claimedHere(holderClaim(own)) == &db) return own;
    // A name no other run takes: the host, for whoever reads the rows, then this run's process and a
    // random number. 40 places at most.
    const std::string name =
        cp950::cut(QSysInfo::machineHostName().toStdString(), 16) + "/" +
        std::to_string(QCoreApplication::applicationPid()) + "-" +
        QString::number(QRandomGenerator::system()->generate64() >> 12, 36).toStdString();
    if (const std::optional<db::Holder> h = db::takeClaim(db, holderClaim(name))) {
        // Without its claim the name would look ended to everyone: exits are closed for good then.
        core::logError("出場計費",
                       "無法取得出場計費的持有標記(" + h->describe() + "),出場明細不保留待結帳標記");
        // Left empty, so the next call tries again with a new name. Until then an empty holder is
        // returned, and rows closed with it carry no waiting mark.
        own.clear();
        return own;
    }
    own = name;
    return own;
}

// A blank holder means the row is not waiting for anyone, so it never counts as gone. Any other
// holder is gone once nobody holds its claim, which needs no clean ending of its program.
bool holderGone(db::Database& db, std::string_view holder) {
    if (cp950::trim(holder).empty()) return false;
    return !db::claimHeld(db, holderClaim(holder));
}

namespace {

// The holders that left rows of the batch waiting and have ended.
std::set<std::string> goneHolders(db::Database& db, std::string_view midkey) {
    // Looks only at rows that have left and still carry a holder. Several rows of one holder give
    // one entry.
    std::set<std::string> gone;
    for (const auto& r : store::select(db, "MINDATA", {"billkey"},
                                       R"(AND "midkey" = ? AND "mltime" <> '' AND "billkey" <> '')",
                                       {midkeyValue(db, midkey)}))
        if (holderGone(db, r[0].text())) gone.insert(std::string(cp950::rtrim(r[0].text())));
    return gone;
}

}  // namespace

bool heldByGone(db::Database& db, std::string_view midkey) {
    return !goneHolders(db, midkey).empty();
}

// Clears the waiting marks of this holder once its sale is paid. It opens no transaction itself
// and takes the batches in turn, so when a later batch is refused, the marks of the earlier ones
// are already cleared and the caller has to undo them.
core::Outcome settleBillings(db::Database& db, const std::vector<std::string>& midkeys,
                             std::string_view holder) {
    const db::SqlValue me = store::bind(db, "MINDATA", "billkey", db::Value(std::string(holder)));
    for (const std::string& k : midkeys) {
        const db::SqlValue key = midkeyValue(db, k);
        // Another holder's mark means the batch was taken over and billed into a different sale;
        // paying it here as well would charge the guest twice. Rows with a blank mark do not stand
        // in the way.
        if (store::exists(db, "MINDATA",
                          R"(AND "midkey" = ? AND "billkey" <> '' AND "billkey" <> ? LIMIT 1)", {key, me}))
            return core::Outcome::info("批次序號" + std::string(cp950::trim(k)) +
                                       "之出場已由其它機台重新計費,請刪除其計費明細後再結帳");
        db.execute(
            R"(UPDATE "MINDATA" SET "billkey" = '' WHERE "_del" = 0 AND "midkey" = ? AND "billkey" = ?)",
            {key, me});
    }
    return {};
}

// Gives up the waiting marks without reopening the visits: the exit date and time stay, so the
// batch counts as left and is no longer offered for taking back. Marks of other holders are
// untouched, and an empty list succeeds without a transaction.
bool releaseBillings(db::Database& db, const std::vector<std::string>& midkeys, std::string_view holder) {
    if (midkeys.empty()) return true;
    return store::inWrite(db, [&] {
               const db::SqlValue me = store::bind(db, "MINDATA", "billkey", db::Value(std::string(holder)));
               for (const std::string& k : midkeys)
                   db.execute(
                       R"(UPDATE "MINDATA"
                          SET "billkey" = ''
                          WHERE "_del" = 0 AND "midkey" = ? AND "billkey" = ?)",
                       {midkeyValue(db, k), me});
               return true;
           }) == store::Write::Committed;
}

// ---------------------------------------------------------------- closing

CloseResult closebatch(db::Database& db, std::string_view midkey, const Clock& clock,
                       const std::optional<Seat>& seat, std::string_view holder) {
    CloseResult res;
    const Instant now = clock();  // one reading: every open row of the batch leaves at this instant
    bool visitsWritten = false, seatWritten = false;
    const auto outcome = store::inWrite(db, [&] {
        // Everything the body reports is reset at its start, so the result describes one run of it
        // and never adds up counts of an earlier one.
        res = CloseResult{};
        res.exit = now;
        visitsWritten = seatWritten = false;
        const db::SqlValue key = midkeyValue(db, midkey);
        const db::SqlValue mine = store::bind(db, "MINDATA", "billkey", db::Value(std::string(holder)));
        // The seat as it stands under the lock: the batch asked must still sit there.
        if (seat && seatedOn(db, *seat).midkey != std::string(cp950::rtrim(midkey))) {
            res.seatChanged = true;
            return false;
        }
        // Read inside the write transaction, so the decision which rows may be taken back belongs
        // to the same state as the updates below.
        const std::set<std::string> gone = goneHolders(db, midkey);
        // Picks rows still open and rows that left but still carry a holder. Rows that left and
        // have a blank holder are passed over, so a batch made only of those closes nothing and is
        // reported as already left.
        auto rows = store::select(
            db, "MINDATA", {"_recno", "indate", "mtime", "indate2", "mltime", "billkey", "outdate"},
            R"(AND "midkey" = ? AND ("mltime" = '' OR "billkey" <> '') ORDER BY "_recno")", {key});
        bool latest = false;
        for (const auto& r : rows) {
            if (!cp950::trim(r[4].text()).empty()) {
                // Closed into the sale of a cashier that ended: taken back as it left.
                if (!gone.count(std::string(cp950::rtrim(r[5].text())))) continue;
                // Only the holder changes; exit date, time and minutes used stay as they were, so
                // the guest does not pay for the time since. The old holder in the condition makes
                // the update count 0 if the mark has changed.
                res.closed += static_cast<int>(
                    db.execute(R"(UPDATE "MINDATA"
                                  SET "billkey" = ?
                                  WHERE "_recno" = ? AND "_del" = 0 AND "billkey" = ?)",
                               {mine, r[0].integer(), store::bind(db, "MINDATA", "billkey", r[5])}));
                // The exit reported is the latest among the rows. Rows taken back that left at
                // 14:00 and 14:30 give 14:30 even if it is now 16:00; one row still open in the
                // batch makes it 16:00. The flag lets the first readable instant replace the
                // preset `now`.
                if (auto out = Instant::at(r[6].date(), r[4].text()); out && (!latest || *out > res.exit)) {
                    res.exit = *out;
                    latest = true;
                }
                continue;
            }
            // When the entry date and time give no valid instant, the row is still closed, with 0
            // minutes used.
            const auto entry = entryInstant(r[1].date(), r[3].date(), r[2].text());
            const long long used = entry ? minutesUsed(*entry, now) : 0;
            // Only a row still open under the lock is closed: a station that closed it meanwhile wins.
            res.closed += static_cast<int>(db.execute(
                R"(UPDATE "MINDATA"
                   SET "outdate" = ?, "mltime" = ?, "useqty" = ?, "billkey" = ?
                   WHERE "_recno" = ? AND "_del" = 0 AND "midkey" = ? AND "mltime" = '')",
                {now.date.toIso(), now.time(), store::bind(db, "MINDATA", "useqty", Decimal(used)), mine,
                 r[0].integer(), key}));
            if (!latest || now > res.exit) {
                res.exit = now;
                latest = true;
            }
        }
        // Without a seat, closing nothing is a refusal. With one, the work goes on, because the
        // seat must be emptied even if its guest left elsewhere.
        if (res.closed == 0 && !seat) return false;
        // Set as soon as the visit updates are through and before the seat's, so the two digits of
        // the failure text can tell the steps apart.
        visitsWritten = true;
        if (seat) {
            db.execute(
                R"(UPDATE "HKITEM"
                   SET "ctmno" = '', "midkey" = ''
                   WHERE "_del" = 0 AND "deskno" = ? AND "locatno" = ?)",
                {store::key(seat->deskno), store::key(seat->locatno)});
            seatWritten = true;
            // A seat whose guest left elsewhere is emptied; there is nothing to bill.
            res.seatFreed = res.closed == 0;
        }
        return true;
    });
    // A commit alone is not enough: a seat merely emptied also commits, but has closed no row and
    // must not be billed.
    res.ok = outcome == store::Write::Committed && res.closed > 0;
    if (res.ok) return res;
    // The count may come from updates that were not committed, so it must not reach the caller.
    res.closed = 0;
    if (outcome == store::Write::Committed) {
        res.said = kSeatFreed;
    } else if (outcome == store::Write::Refused) {
        res.said = res.seatChanged ? kSeatChanged : kBatchLeft;
    } else {
        // The transaction did not go through, so what the body noted about the seat does not hold.
        res.seatChanged = res.seatFreed = false;
        std::string text = "出場失敗";
        // The first digit stands for the visit rows, the second for the seat. (10) stopped after
        // the visits and before the seat was done; (11) got through both and still was not
        // committed.
        if (seat) text += std::string("(") + (visitsWritten ? '1' : '0') + (seatWritten ? '1' : '0') + ")";
        res.said = core::Outcome::info(text);
    }
    return res;
}

// ---------------------------------------------------------------- billing into the open sale

Bill priceLeaving(db::Database& db, std::string_view midkey, const Instant& at, const BillingSettings& s) {
    // Prices the batch as if its open rows left at `at`. Only the copies in memory are filled in,
    // so the visits stay open; rows that already left keep their own exit.
    std::vector<VisitRow> rows = batchRows(db, midkey);
    for (VisitRow& r : rows) {
        if (!cp950::trim(r.mltime).empty()) continue;
        const auto entry = entryInstant(r);
        r.outdate = at.date;
        r.mltime = at.time();
        r.useqty = Decimal(entry ? minutesUsed(*entry, at) : 0);
    }
    return priceBatch(rows, billingFacts(db, rows), s);
}

// Writes the batch's charges into the open sale's cursors and records their line keys in `billed`.
// Calling it again for the same batch is allowed: the lines of the earlier call are deleted first,
// so the charges do not pile up.
Bill billbatch(db::DataSession& s, std::string_view midkey, BilledLines& billed,
               const BillingSettings& settings, const std::string& outpAlias, const std::string& itemAlias) {
    db::Cursor* outp = s.cursor(outpAlias);
    db::Cursor* items = s.cursor(itemAlias);
    if (!outp || !items)
        throw std::logic_error("billing needs the open sale's header and lines in the session");
    db::Database& db = s.db();
    const auto rows = batchRows(db, midkey);
    Bill bill = priceBatch(rows, billingFacts(db, rows), settings);

    // Replace only what an earlier billing of this batch wrote into this sale.
    const std::string key(cp950::rtrim(midkey));
    // Lines are found by their key, not their position, since the cashier may have added or
    // removed others. The lookup creates an entry for a batch not billed before; the erase below
    // drops it again.
    for (long long pk : billed[key])
        if (items->locate([pk](db::Cursor& c) { return c.integer("pkno") == pk; })) items->deleteRow();
    billed.erase(key);

    // The exit lines follow the sale's own lines and never reuse a line key.
    std::vector<long long> written;
    size_t n = 0;
    for (; n < bill.lines.size(); ++n) {
        ExitLine& l = bill.lines[n];
        // Adds the line to the sale and returns its keys; the replaces below fill that new line.
        // With no key left the loop stops, and the lines already written stay in the sale.
        const std::optional<cashier::LineKey> k = cashier::appendLine(*outp, *items);
        if (!k) {
            bill.said = cashier::lineKeysFull();
            break;
        }
        l.line_no = k->line_no;
        l.pkno = k->pkno;
        items->replace("goodno", l.goodno);
        items->replace("tradeqty", l.tradeqty);
        items->replace("saleprice", l.saleprice);
        items->replace("saleprice2", l.saleprice);
        items->replace("tunitqty", l.tunitqty);
        items->replace("rem", l.rem);
        written.push_back(l.pkno);
    }
    // Cuts the bill to what was really written. If the third of five lines gets no key, n is 2,
    // and the bill, the sale and `billed` agree on two lines.
    bill.lines.resize(n);
    if (!written.empty()) billed[key] = written;
    return bill;
}

Bill billbatch(db::DataSession& s, std::string_view midkey, BilledLines& billed) {
    return billbatch(s, midkey, billed, BillingSettings::fromFlags(core::globals().flags));
}

// A bill without lines leaves nothing to pay, so no sale would ever clear the marks; they are
// released at once. With lines, the marks stay until the sale is settled or gives them up.
Bill billExit(db::DataSession& s, std::string_view midkey, BilledLines& billed, std::string_view holder) {
    Bill bill = billbatch(s, midkey, billed);
    if (bill.lines.empty()) releaseBillings(s.db(), {std::string(cp950::rtrim(midkey))}, holder);
    return bill;
}

// ---------------------------------------------------------------- the notice

core::Outcome exitNoticeText(const Bill& b, bool* asksCheckout) {
    // Lines to pay are what asks for the check-out, with or without overtime; the overtime text
    // only selects the wording. asksCheckout may be null.
    const bool asks = !b.lines.empty();
    if (asksCheckout) *asksCheckout = asks;
    if (!asks) return core::Outcome::info("出場完成,歡迎再次光臨!");
    if (!b.overtimeText.empty())
        return core::Outcome::info("出場時間" + core::globals().showDate(b.exit.date) + " " + b.exit.time() +
                                   ",有超時(" + b.overtimeText + "),請做結帳!");
    return core::Outcome::info("出場未結帳,請做結帳!");
}

// Only raises lOvermark and never clears it: a batch that leaves free of charge must not cancel
// the payment still due for one billed earlier into the same sale.
core::Outcome exitnotice(const Bill& b, bool& lOvermark) {
    bool asks = false;
    core::Outcome notice = exitNoticeText(b, &asks);
    if (asks) lOvermark = true;
    return notice;
}

// ---------------------------------------------------------------- the overtime rule

core::Outcome overtimeRefusal(SaleAct act, bool povermark, std::string_view lineRem) {
    // Nothing is refused unless the sale is marked and the setting is on, so the cases below can
    // take both for granted.
    if (!povermark || !settings::on(settings::named::overtimeKept)) return {};
    switch (act) {
        case SaleAct::Leave:
        case SaleAct::CancelSale:
            return core::Outcome::info("此單為出場超時單,請先結帳號才可退出");
        case SaleAct::CheckOut:
            return core::Outcome::info("此單為出場超時單,請先結帳後再進行他筆出場!");
        case SaleAct::DeleteLine: {
            // Blanks anywhere in the remark are dropped before the comparison, so padding does not
            // hide an overtime line. The rest must match exactly; other lines of the marked sale
            // may still be deleted.
            std::string rem(lineRem);
            rem.erase(std::remove(rem.begin(), rem.end(), ' '), rem.end());
            if (rem == "超時") return core::Outcome::info("此筆為出場超時單,無法刪除");
            return {};
        }
    }
    return {};
}

}  // namespace hd::visits
