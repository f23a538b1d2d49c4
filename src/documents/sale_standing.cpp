#include "documents/sale_standing.h"

#include <algorithm>
#include <stdexcept>

#include "platform/text/cp950.h"

namespace hd::cashier {

namespace {

std::string trimmed(std::string_view s) {
    return std::string(cp950::trim(s));
}

Decimal number(const db::RowReader& r, int i) {
    return r.isNull(i) ? Decimal() : Decimal::fromDouble(r.real(i), 3);
}

std::string joined(const std::vector<std::string>& items) {
    std::string s;
    for (const std::string& i : items) s += (s.empty() ? "" : "、") + i;
    return s;
}

}  // namespace

Decimal SaleStanding::leftOf(const std::string& goodno) const {
    const auto it = left.find(trimmed(goodno));
    return it == left.end() ? Decimal() : it->second;
}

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
    if (st.tradeno.empty()) return st;
    const std::string key(cp950::rtrim(tradeno));
    db.query(
        R"(SELECT "outmark", "mtradeno"
           FROM "OUTP"
           WHERE "_del" = 0 AND "tradeno" = ?
           ORDER BY "_recno" LIMIT 1)",
        {key}, [&](const db::RowReader& r) {
            st.found = true;
            st.voided = r.int64(0) == 1;
            st.isReturn = !trimmed(r.text(1)).empty();
            return false;
        });
    // The lines as stored, also of a sale whose header is not on file.
    db.query(
        R"(SELECT "goodno", SUM("tradeqty")
           FROM "OPITEM"
           WHERE "_del" = 0 AND "tradeno" = ?
           GROUP BY "goodno")",
        {key}, [&](const db::RowReader& r) {
            st.sold[trimmed(r.text(0))] += number(r, 1);
            return true;
        });
    st.left = st.sold;
    if (st.voided) {
        for (auto& [goodno, qty] : st.left) qty = Decimal();
        return st;
    }
    // Return lines are stored negative: they take back from what was sold.
    db.query(
        R"(SELECT i."goodno", SUM(i."tradeqty")
           FROM "OPITEM" i
           JOIN "OUTP" o ON o."tradeno" = i."tradeno" AND o."_del" = 0 AND o."outmark" <> 1
           WHERE i."_del" = 0 AND o."mtradeno" = ?
           GROUP BY i."goodno")",
        {key}, [&](const db::RowReader& r) {
            st.left[trimmed(r.text(0))] += number(r, 1);
            return true;
        });
    return st;
}

std::string Withdrawn::notice() const {
    std::vector<std::string> lines;
    if (!unused.empty()) lines.push_back("票券" + joined(unused) + "停止入場");
    for (const auto& [ticketno, spent] : partly)
        lines.push_back("票券" + ticketno + "已入場" + std::to_string(spent) + "次,其餘次數停止入場");
    if (!visits.empty()) lines.push_back("入場中之批次" + joined(visits) + "改為未付款,出場時計費");
    std::string s;
    for (const std::string& l : lines) s += (s.empty() ? "" : "\n") + l;
    return s;
}

Withdrawn withdrawSold(db::Database& db, const std::string& tradeno) {
    if (db.depth() == 0)
        throw std::logic_error("what a sale sold is withdrawn only inside its void or return");
    Withdrawn w;
    const SaleStanding st = saleStanding(db, tradeno);
    if (!st.found || st.isReturn) return w;
    const std::string key(cp950::rtrim(tradeno));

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
        {key}, [&](const db::RowReader& r) {
            tickets[trimmed(r.text(2))].push_back(
                {r.int64(0), trimmed(r.text(1)), static_cast<int>(r.int64(3)), !trimmed(r.text(4)).empty()});
            return true;
        });
    for (auto& [goodno, list] : tickets) {
        const Decimal left = std::max(st.leftOf(goodno), Decimal());
        const size_t keep = static_cast<size_t>(left.trunc(0).toInt());
        if (list.size() <= keep) continue;
        int ticktimes = 0;
        db.query(
            R"(SELECT "ticktimes" FROM "GOODS" WHERE "_del" = 0 AND "goodno" = ? ORDER BY "_recno" LIMIT 1)",
            {goodno}, [&](const db::RowReader& r) {
                ticktimes = static_cast<int>(r.int64(0));
                return false;
            });
        auto entriesLeft = [&](const Ticket& t) { return ticktimes > 0 ? t.remains : (t.used ? 0 : 1); };
        std::stable_sort(list.begin(), list.end(),
                         [&](const Ticket& a, const Ticket& b) { return entriesLeft(a) > entriesLeft(b); });
        for (size_t i = 0; i < list.size() - keep; ++i) {
            const Ticket& t = list[i];
            if (entriesLeft(t) <= 0) continue;  // spent already: nothing left to stop
            db.execute(R"(UPDATE "TICKET" SET "stopmk" = 1 WHERE "_del" = 0 AND "_recno" = ?)",
                       {static_cast<int64_t>(t.recno)});
            if (t.used)
                w.partly.emplace_back(t.ticketno, std::max(ticktimes - t.remains, 1));
            else
                w.unused.push_back(t.ticketno);
        }
    }

    // The visits still inside that the sale paid, for goods nothing is left of: their time is owed.
    std::vector<std::pair<long long, std::string>> inside;
    db.query(
        R"(SELECT "_recno", "midkey", "goodno"
           FROM "MINDATA"
           WHERE "_del" = 0 AND "tradeno" = ? AND "mltime" = ''
           ORDER BY "_recno")",
        {key}, [&](const db::RowReader& r) {
            if (st.leftOf(r.text(2)) <= Decimal()) inside.emplace_back(r.int64(0), trimmed(r.text(1)));
            return true;
        });
    for (const auto& [recno, midkey] : inside) {
        db.execute(R"(UPDATE "MINDATA" SET "tradeno" = '' WHERE "_del" = 0 AND "_recno" = ?)",
                   {static_cast<int64_t>(recno)});
        if (std::find(w.visits.begin(), w.visits.end(), midkey) == w.visits.end()) w.visits.push_back(midkey);
    }
    return w;
}

}  // namespace hd::cashier
