// Exit: closing a batch, billing it into the cashier's open sale, the closing notice and the
// overtime rule of the open sale.
#include <algorithm>
#include <stdexcept>

#include "cashier/sale_document.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "platform/text/cp950.h"
#include "visits/store.h"
#include "visits/visits.h"

namespace hd::visits {

namespace {

db::SqlValue midkeyValue(db::Database& db, std::string_view midkey) {
    return store::bind(db, "MINDATA", "midkey", db::Value(std::string(midkey)));
}

}  // namespace

// ---------------------------------------------------------------- facts

BillingFacts billingFacts(db::Database& db, const std::vector<VisitRow>& rows) {
    BillingFacts f;
    for (const VisitRow& r : rows) {
        const std::string goodno(cp950::trim(r.goodno));
        if (!f.goods.count(goodno))
            if (auto g = goodsFacts(db, goodno)) f.goods[goodno] = *g;
        const std::string ctmno(cp950::rtrim(r.ctmno));
        if (!cp950::trim(ctmno).empty() && !f.memberEnd.count(ctmno)) {
            Date latest;
            for (const auto& c : store::select(db, "CTM", {"enddate"}, "AND \"ctmno\" = ?", {ctmno}))
                latest = std::max(latest, c[0].date());
            f.memberEnd[ctmno] = latest;
        }
        if (isHoliday(db, r.indate)) f.holidays.insert(r.indate);
    }
    return f;
}

// ---------------------------------------------------------------- closing

CloseResult closebatch(db::Database& db, std::string_view midkey, const Clock& clock,
                       const std::optional<Seat>& seat) {
    CloseResult res;
    res.exit = clock();  // one reading: every row of the batch leaves at this instant
    bool visitsWritten = false, seatWritten = false;
    const auto outcome = store::inWrite(db, [&] {
        res.closed = 0;
        visitsWritten = seatWritten = false;
        const db::SqlValue key = midkeyValue(db, midkey);
        auto open = store::select(db, "MINDATA", {"_recno", "indate", "mtime"},
                                  "AND \"midkey\" = ? AND \"mltime\" = '' ORDER BY \"_recno\"", {key});
        for (const auto& r : open) {
            const auto entry = Instant::at(r[1].date(), r[2].text());
            const long long used = entry ? minutesUsed(*entry, res.exit) : 0;
            // Only a row still open under the lock is closed: a station that closed it meanwhile wins.
            res.closed += static_cast<int>(
                db.execute("UPDATE \"MINDATA\" SET \"outdate\" = ?, \"mltime\" = ?, \"useqty\" = ? "
                           "WHERE \"_recno\" = ? AND \"_del\" = 0 AND \"midkey\" = ? AND \"mltime\" = ''",
                           {res.exit.date.toIso(), res.exit.time(),
                            store::bind(db, "MINDATA", "useqty", Decimal(used)), r[0].integer(), key}));
        }
        if (res.closed == 0) return false;
        visitsWritten = true;
        if (seat) {
            db.execute(
                "UPDATE \"HKITEM\" SET \"ctmno\" = '', \"midkey\" = '' "
                "WHERE \"_del\" = 0 AND \"deskno\" = ? AND \"locatno\" = ?",
                {store::key(seat->deskno), store::key(seat->locatno)});
            seatWritten = true;
        }
        return true;
    });
    res.ok = outcome == store::Write::Committed;
    if (res.ok) return res;
    res.closed = 0;
    if (outcome == store::Write::Refused) {
        core::msgbox("S 此批次序號已出場!");
    } else {
        std::string text = "S 出場失敗";
        if (seat) text += std::string("(") + (visitsWritten ? '1' : '0') + (seatWritten ? '1' : '0') + ")";
        core::msgbox(text);
    }
    return res;
}

// ---------------------------------------------------------------- billing into the open sale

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
    for (long long pk : billed[key])
        if (items->locate([pk](db::Cursor& c) { return c.integer("pkno") == pk; })) items->deleteRow();
    billed.erase(key);

    // The exit lines follow the sale's own lines and never reuse a line key.
    std::vector<long long> written;
    size_t n = 0;
    for (; n < bill.lines.size(); ++n) {
        ExitLine& l = bill.lines[n];
        const std::optional<cashier::LineKey> k = cashier::appendLine(*outp, *items);
        if (!k) {
            core::msgbox(cashier::kLineKeysFull);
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
    bill.lines.resize(n);
    if (!written.empty()) billed[key] = written;
    return bill;
}

Bill billbatch(db::DataSession& s, std::string_view midkey, BilledLines& billed) {
    return billbatch(s, midkey, billed, BillingSettings::fromFlags(core::globals().flags));
}

// ---------------------------------------------------------------- the notice

std::string exitNoticeText(const Bill& b, bool* asksCheckout) {
    const bool asks = !b.lines.empty();
    if (asksCheckout) *asksCheckout = asks;
    if (!asks) return "S 出場完成,歡迎再次光臨!";
    if (!b.overtimeText.empty())
        return "S 出場時間" + core::globals().showDate(b.exit.date) + " " + b.exit.time() + ",有超時(" +
               b.overtimeText + "),請做結帳!";
    return "S 出場未結帳,請做結帳!";
}

void exitnotice(const Bill& b, bool& lOvermark) {
    bool asks = false;
    core::msgbox(exitNoticeText(b, &asks));
    if (asks) lOvermark = true;
}

// ---------------------------------------------------------------- the overtime rule

std::string overtimeRefusal(SaleAct act, bool povermark, std::string_view lineRem) {
    if (!povermark || core::globals().flags.getNmark("3", 110, 1) != "1") return {};
    switch (act) {
        case SaleAct::Leave:
        case SaleAct::CancelSale:
            return "S 此單為出場超時單,請先結帳號才可退出";
        case SaleAct::CheckOut:
            return "S 此單為出場超時單,請先結帳後再進行他筆出場!";
        case SaleAct::DeleteLine: {
            std::string rem(lineRem);
            rem.erase(std::remove(rem.begin(), rem.end(), ' '), rem.end());
            return rem == "超時" ? "S 此筆為出場超時單,無法刪除" : "";
        }
    }
    return {};
}

}  // namespace hd::visits
