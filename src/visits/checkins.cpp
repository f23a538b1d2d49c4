// The check-in kinds: what each one refuses before its save and the rows and slip it makes.
#include <algorithm>
#include <map>

#include "core/named/advanced.h"
#include "platform/text/cp950.h"
#include "platform/text/trimmed.h"
#include "visits/store.h"
#include "visits/visits.h"

namespace hd::visits {

namespace {

// Only the refusal is set; the save and the slip stay at their defaults, so a caller has to look
// at `refusal` before using them.
Prepared refused(core::Outcome why) {
    Prepared p;
    p.refusal = std::move(why);
    return p;
}

// What every kind fills the same way: the key, the dates and times, the sale's people.
Prepared begun(const CheckinStart& start, const Instant& confirm, const OpenSale& sale, const Date& today) {
    Prepared p;
    p.save.stamp = start.stamp;
    p.save.today = today;
    p.slip.midkey = start.stamp;
    // The business date comes from the window's opening, `entered` from the confirmation, and they
    // can differ. Opened at 23:58 on the 1st and confirmed at 00:03 on the 2nd, the visit has
    // indate the 1st, entered the 2nd and mtime 00:03.
    p.slip.indate = start.indate;
    // The entry instant is one reading of the clock: the confirmation's date with its time.
    p.slip.mtime = confirm.time();
    p.slip.entered = confirm.date;
    p.slip.salesno = sale.salesno;
    p.slip.schno = sale.schno;
    return p;
}

// Takes the dates and the time from `p.slip`, so begun() has to come first. The sale number and
// the ticket list stay empty; callers with a payment fill one of them, since priceBatch() treats a
// row with both blank as unpaid.
VisitRow rowOf(const Prepared& p, std::string_view ctmno, std::string_view goodno, const Decimal& qty,
               const Decimal& minutes, const OpenSale& sale) {
    VisitRow r;
    r.ctmno = std::string(cp950::rtrim(ctmno));
    r.indate = p.slip.indate;
    r.mtime = p.slip.mtime;
    r.indate2 = p.slip.entered;
    r.goodno = trimmed(goodno);
    r.tradeqty = qty.round(0);
    r.muqty = minutes.round(0);
    r.schno = sale.schno;
    return r;
}

// Goods that are not on file do not stop a check-in: the result then carries the trimmed number
// and leaves the other facts at their defaults.
GoodsFacts goodsOrBlank(db::Database& db, std::string_view goodno) {
    if (auto g = goodsFacts(db, goodno)) return *g;
    GoodsFacts g;
    g.goodno = trimmed(goodno);
    return g;
}

}  // namespace

CheckinStart startCheckin(const Clock& clock) {
    // One reading serves both the key and the date, so they cannot fall on different sides of
    // midnight.
    const Instant now = clock();
    return {batchStamp(now), now.date};
}

// ---------------------------------------------------------------- by goods

Prepared prepareGoodsCheckin(db::Database& db, const CheckinStart& start, const Instant& confirm,
                             const OpenSale& sale, std::string_view goodno, const Decimal& qty) {
    if (trimmed(goodno).empty()) return refused(core::Outcome::info("商品代號未輸入,請檢查"));
    if (qty.isZero()) return refused(core::Outcome::info("數為不可為0"));
    const GoodsFacts g = goodsOrBlank(db, goodno);
    // With 2 units of 60 minutes the slip promises 120 minutes, while the row keeps 2 units and 0
    // minutes.
    const Decimal minutes = (qty * g.tunitqty).round(0);
    Prepared p = begun(start, confirm, sale, confirm.date);
    // The row keeps 0 allowed minutes: the visit is priced at exit. Only the slip promises them.
    VisitRow r = rowOf(p, sale.ctmno, g.goodno, qty, Decimal(), sale);
    p.save.rows.push_back(r);
    p.slip.ctmno = r.ctmno;
    p.slip.rows.push_back({g.goodno, g.goodname, qty, minutes, "", 0, g.tmark});
    // The leave is counted from the calendar date of the confirmation, not from indate; after
    // midnight the two differ, and indate would put the leave a day early.
    p.slip.leave = expectedLeave(p.slip.entered, p.slip.mtime, minutes);
    return p;
}

// ---------------------------------------------------------------- by ticket

std::optional<TicketInfo> findTicket(db::Database& db, std::string_view ticketno) {
    // A blank number stops here, so it can never match a ticket stored with a blank number.
    if (trimmed(ticketno).empty()) return std::nullopt;
    // If several records share a number, the one with the lowest _recno is taken. The indexes
    // below follow the order of this column list, so both have to change together.
    auto r = store::first(
        db, "TICKET",
        {"ticketno", "goodno", "ctmno", "usedate", "atvdate", "remains", "stopmk", "_recno", "tradeno"},
        R"(AND "ticketno" = ? ORDER BY "_recno" LIMIT 1)", {store::key(ticketno)});
    if (!r) return std::nullopt;
    TicketInfo t;
    t.ticketno = (*r)[0].text();
    t.goodno = (*r)[1].text();
    t.ctmno = (*r)[2].text();
    t.usedate = (*r)[3].date();
    t.atvdate = (*r)[4].date();
    t.remains = static_cast<int>((*r)[5].integer());
    t.stopmk = static_cast<int>((*r)[6].integer());
    t.recno = (*r)[7].integer();
    // The sale is consulted only for a stopped ticket that names one. For other tickets
    // `withdrawn` stays empty, which ticketRefusal() and prepareTicketCheckin() read as no
    // withdrawal.
    if (t.stopmk == 1 && !trimmed((*r)[8].text()).empty())
        t.withdrawn = cashier::saleStanding(db, (*r)[8].text()).withdrawnWhy(t.goodno);
    const GoodsFacts g = goodsOrBlank(db, t.goodno);
    t.goodname = g.goodname;
    t.ticktimes = g.ticktimes;
    t.tunitqty = g.tunitqty;
    return t;
}

// The first check that applies gives the message. A withdrawn ticket is also a stopped one, so its
// fuller reason has to come before the plain stop. `stopped` says whether a stop by itself
// refuses: readTicket() passes false and leaves that to the confirmation.
core::Outcome ticketRefusal(const TicketInfo& t, const Date& today, bool stopped) {
    if (!t.withdrawn.empty())
        return core::Outcome::info("票券號碼:" + trimmed(t.ticketno) + "之" + t.withdrawn + ",不可入場!");
    if (t.ticktimes != 0 && t.remains == 0) return core::Outcome::info("此票號剩餘次數為0,不可入場!");
    // A use date alone does not refuse. A ticket for 10 entries with 3 remaining passes this check
    // and the one above, although it has been used before.
    if (!t.usedate.isEmpty() && t.remains == 0) return core::Outcome::info("此票號已使用!");
    // The ticket is still good on the date itself and refused from the day after.
    if (!t.atvdate.isEmpty() && today > t.atvdate) return core::Outcome::info("此票號已過期!");
    if (stopped && t.stopmk == 1) return core::Outcome::info("票券號碼:" + trimmed(t.ticketno) + "已停用");
    return {};
}

// Each number is preceded by a comma, the first one too: A1 and B2 give ",A1,B2". Blanks are
// removed inside a number as well as around it, and an empty list gives an empty text.
std::string TicketList::mticket() const {
    std::string s;
    for (const auto& t : tickets) {
        std::string no = t.ticketno;
        no.erase(std::remove(no.begin(), no.end(), ' '), no.end());
        s += "," + no;
    }
    return s;
}

// The list changes only when the ticket is accepted. With A1 listed, a ticket of other goods is
// refused under merge and A1 stays; without merge the new ticket replaces A1. A ticket already
// listed is refused either way.
core::Outcome readTicket(db::Database& db, TicketList& list, std::string_view ticketno, bool merge,
                         const Date& today) {
    auto t = findTicket(db, ticketno);
    if (!t) return core::Outcome::info("此資料不在檔內");
    if (core::Outcome no = ticketRefusal(*t, today, false)) return no;
    bool otherGoods = false;
    for (const auto& listed : list.tickets) {
        if (cp950::equalExact(listed.ticketno, t->ticketno)) return core::Outcome::info("此票券號碼已讀入!");
        if (!cp950::equalExact(listed.goodno, t->goodno)) {
            // One ticket of other goods settles the question, because the list holds a single
            // goods: merging clears nothing but refuses other goods, and reading without merge
            // starts the list anew.
            otherGoods = true;
            break;
        }
    }
    if (otherGoods && merge) return core::Outcome::info("此票券號碼商品不同無法合併!");
    if (!merge) list.tickets.clear();
    list.tickets.push_back(*t);
    return {};
}

Prepared prepareTicketCheckin(db::Database& db, const CheckinStart& start, const Instant& confirm,
                              const OpenSale& sale, const TicketList& list, std::string_view member) {
    if (list.tickets.empty()) return refused(core::Outcome::info("票券明細未輸入,請檢查"));
    // The tickets as they stand now: a ticket stopped after it was read is refused here.
    std::vector<TicketInfo> now;
    for (const auto& listed : list.tickets) {
        auto t = findTicket(db, listed.ticketno);
        if (!t) return refused(core::Outcome::info("票券號碼:" + trimmed(listed.ticketno) + "不在檔內"));
        // ticketRefusal() gets an empty date here, which does no harm: it is called only with a
        // withdrawal reason, and that check returns before the date is looked at.
        if (t->stopmk == 1)
            return refused(t->withdrawn.empty()
                               ? core::Outcome::info("票券號碼:" + trimmed(t->ticketno) + "已停用")
                               : ticketRefusal(*t, {}, true));
        now.push_back(*t);
    }
    Prepared p = begun(start, confirm, sale, confirm.date);
    // The visit's member: the one typed; else the owner of the first ticket that has one.
    std::string ctmno(cp950::rtrim(member));
    if (trimmed(ctmno).empty()) {
        ctmno.clear();
        for (const auto& t : now)
            if (!trimmed(t.ctmno).empty()) {
                ctmno = t.ctmno;
                break;
            }
    }
    // Totals by goods, in the order the goods first appear (reading keeps one goods to a list).
    struct Total {
        TicketList tickets;
        Decimal minutes;
    };
    // The map sorts by goods number, so the order of first appearance is kept separately. It
    // decides the order of the rows and which goods set the expected leave.
    std::vector<std::string> order;
    std::map<std::string, Total> totals;
    for (const auto& t : now) {
        if (!totals.count(t.goodno)) order.push_back(t.goodno);
        Total& tot = totals[t.goodno];
        tot.tickets.tickets.push_back(t);
        tot.minutes += t.tunitqty;
        p.save.tickets.push_back(t.ticketno);
    }
    for (const auto& goodno : order) {
        const Total& tot = totals[goodno];
        const TicketInfo& first = tot.tickets.tickets.front();
        // Each ticket counts as one unit. Three tickets of 60-minute goods make one row with
        // quantity 3, 180 minutes and all three numbers in mticket.
        const Decimal count(static_cast<long long>(tot.tickets.tickets.size()));
        VisitRow r = rowOf(p, ctmno, goodno, count, tot.minutes, sale);
        r.mticket = tot.tickets.mticket();
        p.save.rows.push_back(r);
        p.slip.rows.push_back(
            {goodno, first.goodname, count, tot.minutes, first.ticketno, first.ticktimes, 0});
    }
    p.slip.ctmno = ctmno;
    // The first goods alone set the leave. `order` has an entry here because an empty ticket list
    // was refused at the top.
    p.slip.leave = expectedLeave(p.slip.entered, p.slip.mtime, totals[order.front()].minutes);
    return p;
}

// ---------------------------------------------------------------- by paid sale

core::Outcome withdrawnSaleRefusal(const cashier::SaleStanding& sale) {
    // Covers only a voided sale. Returned goods are handled by preparePaidSaleCheckin(), which
    // counts what is left of each goods.
    if (sale.voided) return core::Outcome::info("此張銷售單已作廢,不可入場!");
    return {};
}

Prepared preparePaidSaleCheckin(db::Database& db, const CheckinStart& start, const Instant& confirm,
                                const OpenSale& sale, std::string_view tradeno) {
    const std::string no = trimmed(tradeno);
    if (no.empty()) return refused(core::Outcome::info("銷售單號未輸入,請檢查"));
    // A sale enters once: a single visit row bearing its number is enough to refuse it.
    if (store::exists(db, "MINDATA", R"(AND "tradeno" = ? LIMIT 1)", {store::key(tradeno)}) ||
        cashier::visitsWithdrawn(db, no))
        return refused(core::Outcome::info("此張銷售單號已入場,請檢查!"));
    // A sale voided, or its timed goods returned, admits nothing of what it no longer sells.
    const cashier::SaleStanding standing = cashier::saleStanding(db, no);
    if (core::Outcome off = withdrawnSaleRefusal(standing)) return refused(off);
    // A copy, because the loop uses the quantities up line by line.
    std::map<std::string, Decimal> left = standing.left;
    bool returned = false;
    Prepared p = begun(start, confirm, sale, confirm.date);
    for (const auto& line : store::select(db, "OPITEM", {"goodno", "tradeqty", "tunitqty", "rem"},
                                          R"(AND "tradeno" = ? ORDER BY "_recno")", {store::key(tradeno)})) {
        // Overtime paid for a stay that was used enters nobody.
        if (cashier::overtimeLine(line[3].text())) continue;
        const GoodsFacts g = goodsOrBlank(db, line[0].text());
        if (g.tmark != 1) continue;
        // What returns took back of the goods comes off its lines in their order.
        Decimal& stands = left[trimmed(line[0].text())];
        // With 3 left of a goods sold on lines of 2 and 2, the first line admits 2 and the second
        // 1; a further line gets 0 and is skipped. Goods missing from the map count as 0 left, and
        // a negative remainder is raised to 0.
        const Decimal qty = std::min(line[1].number(), std::max(stands, Decimal()));
        stands -= qty;
        if (qty <= Decimal()) {
            returned = true;
            continue;
        }
        // The unit minutes are those stored on the sale line, so a later change to the goods does
        // not alter what was paid for.
        const Decimal minutes = (line[2].number() * qty).round(0);
        VisitRow r = rowOf(p, sale.ctmno, g.goodno, qty, minutes, sale);
        // The sale number marks the row as paid, and at exit its muqty then counts as the minutes
        // already paid.
        r.tradeno = std::string(cp950::rtrim(tradeno));
        p.save.rows.push_back(r);
        p.slip.rows.push_back({g.goodno, g.goodname, qty, minutes, "", 0, g.tmark});
    }
    // `returned` is set only by a timed line with nothing left, so the message can tell a returned
    // sale from one that never had timed goods.
    if (p.save.rows.empty())
        return refused(returned ? core::Outcome::info("此張銷售單已退貨,不可入場!")
                                : core::Outcome::info("此銷售單沒有計時商品,故不可入場!"));
    p.save.paidSale = p.save.rows.front().tradeno;
    p.slip.tradeno = p.save.paidSale;
    p.slip.ctmno = sale.ctmno;
    // Only the first row counts: with rows of 60 and 120 minutes the slip shows the leave after
    // 60.
    p.slip.leave = expectedLeave(p.slip.entered, p.slip.mtime, p.save.rows.front().muqty);
    return p;
}

// ---------------------------------------------------------------- member

std::string defaultEntryGoods(const core::Flags& f) {
    return settings::memberEntryItem(f);
}

Prepared prepareMemberCheckin(db::Database& db, const CheckinStart& start, const Instant& confirm,
                              const OpenSale& sale, std::string_view text, std::string_view goodno,
                              const Date& today, bool oneOpenVisit) {
    if (trimmed(text).empty()) return refused(core::Outcome::info("會員代號未輸入,請檢查"));
    // Checked before the text is cut to 10 places, so a character CP950 cannot hold is refused
    // wherever it stands in the text.
    if (!cp950::unencodable(text).empty()) return refused(kUnstorableMember);
    // A text no member has is the visit's member number as the row stores it: its first 10 places,
    // so the open-visit check below finds the visits it entered before.
    std::string ctmno = cp950::fit(cp950::rtrim(text), 10);
    if (auto m = findMember(db, text)) {
        if (core::Outcome no = validityRefusal(*m, today)) return refused(no);
        ctmno = m->ctmno;  // a card typed stores the member's number
    }
    if (oneOpenVisit)
        if (core::Outcome no = openVisitRefusal(db, ctmno, today)) return refused(no);
    Prepared p = begun(start, confirm, sale, today);
    // The check above runs before the save takes its lock, so the member's number goes along with
    // the save, and only when the rule is on.
    if (oneOpenVisit) p.save.openVisitMember = ctmno;
    const GoodsFacts g = goodsOrBlank(db, goodno);
    VisitRow r = rowOf(p, ctmno, g.goodno, Decimal(1), Decimal(), sale);
    // Only member and seat check-ins get this mark; the other kinds in this file leave it at its
    // default.
    r.ctminmk = 1;
    p.save.rows.push_back(r);
    p.slip.ctmno = r.ctmno;
    // No leave is set, as the row carries no minutes; slipValues() then passes on an empty leave
    // date and time.
    p.slip.rows.push_back({g.goodno, g.goodname, Decimal(1), Decimal(), "", 0, g.tmark});
    return p;
}

Prepared prepareSeatCheckin(db::Database& db, const CheckinStart& start, const Instant& confirm,
                            const OpenSale& sale, std::string_view text, std::string_view goodno,
                            const Date& today, bool oneOpenVisit, const Seat& seat) {
    if (trimmed(text).empty()) return refused(core::Outcome::info("會員代號未輸入,請檢查"));
    const auto m = findMember(db, text);
    if (!m) return refused(core::Outcome::info("無此會員!"));
    // The number found is passed on instead of the typed text, so a card is already resolved to
    // its member. The validity and open-visit checks are left to this call.
    Prepared p = prepareMemberCheckin(db, start, confirm, sale, m->ctmno, goodno, today, oneOpenVisit);
    // The seat is attached only to a check-in that was not refused.
    if (!p.refusal) p.save.seat = seat;
    return p;
}

// ---------------------------------------------------------------- a slip again

Slip batchSlip(db::Database& db, std::string_view midkey, const std::string& salesno) {
    Slip slip;
    slip.midkey = std::string(cp950::rtrim(midkey));
    slip.salesno = salesno;
    const std::vector<VisitRow> rows = batchRows(db, midkey);
    for (const VisitRow& r : rows) {
        const GoodsFacts g = goodsOrBlank(db, r.goodno);
        slip.rows.push_back({r.goodno, g.goodname, r.tradeqty, r.muqty, "", 0, g.tmark});
    }
    // A batch without rows gives a slip with just its key and the sales number, and front() below
    // is never called on an empty list.
    if (rows.empty()) return slip;
    const VisitRow& first = rows.front();
    slip.tradeno = first.tradeno;
    slip.indate = first.indate;
    slip.mtime = first.mtime;
    // A row without an indate2 falls back to its indate, so the leave can still be reckoned.
    slip.entered = first.indate2.isEmpty() ? first.indate : first.indate2;
    slip.ctmno = first.ctmno;
    slip.schno = first.schno;
    slip.leave = expectedLeave(slip.entered, first.mtime, first.muqty);
    return slip;
}

// ---------------------------------------------------------------- the cashier's sale with entry

Prepared prepareSaleEntry(db::Database& db, const Instant& at, const Date& saleDate, const OpenSale& sale,
                          const std::vector<SaleEntryLine>& lines) {
    // The key and the time of entry come from `at`, the business date from the sale. A sale dated
    // the 1st and entered at 00:10 on the 2nd keeps indate the 1st.
    Prepared p = begun({batchStamp(at), saleDate}, at, sale, saleDate);
    for (const auto& line : lines) {
        const GoodsFacts g = goodsOrBlank(db, line.goodno);
        // Lines without timed goods are passed over. If none is left the result has no rows and no
        // refusal, so the caller has to look at `save.rows`.
        if (g.tmark != 1) continue;
        const Decimal minutes = (line.tradeqty * line.tunitqty).round(0);
        VisitRow r = rowOf(p, sale.ctmno, g.goodno, line.tradeqty, minutes, sale);
        r.tradeno = std::string(cp950::rtrim(sale.tradeno));
        p.save.rows.push_back(r);
        p.slip.rows.push_back({g.goodno, g.goodname, r.tradeqty, r.muqty, "", 0, g.tmark});
    }
    p.slip.tradeno = sale.tradeno;
    p.slip.ctmno = sale.ctmno;
    // front() on an empty vector is undefined, and a sale without timed goods gets here with no
    // rows.
    if (!p.save.rows.empty())
        p.slip.leave = expectedLeave(p.slip.entered, p.slip.mtime, p.save.rows.front().muqty);
    return p;
}

}  // namespace hd::visits
