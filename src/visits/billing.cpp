// Exit pricing: what a batch's rows owe when the batch leaves. A pure function of the rows, the
// goods, member and holiday facts, what a sale taken off its books had sold an unpaid stay, and the
// settings.
#include <algorithm>

#include "core/handover.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "platform/text/cp950.h"
#include "visits/visits.h"

namespace hd::visits {

BillingSettings BillingSettings::fromFlags(const core::Flags& f) {
    BillingSettings s;
    s.method = static_cast<OvertimeMethod>(settings::optionChar(settings::named::exitOvertimeMethod, f));
    s.fixedPerHour = Decimal::parse(settings::text(settings::named::overtimePerHour, f)).value_or(Decimal());
    s.chargeZeroUnit = settings::overtimeZeroUnitByMinute(f);
    s.timedPriceList = settings::timedPriceWizard(f);
    s.priceDecimals = settings::priceDecimals(f);
    return s;
}

namespace {

// "1時1分", "15分", "2時": hours left out when 0, minutes left out when 0.
std::string overtimeText(const Decimal& o) {
    const long long total = o.trunc(0).toInt();
    const long long h = total / 60, m = total - 60 * h;
    std::string t;
    if (h != 0) t += std::to_string(h) + "時";
    if (m != 0) t += std::to_string(m) + "分";
    return t;
}

// Started hours: the smallest whole number not below o / 60.
Decimal startedHours(const Decimal& o) {
    const Decimal q = o / Decimal(60);
    const Decimal whole = q.trunc(0);
    return whole < q ? whole + Decimal(1) : whole;
}

Decimal atLeastZero(const Decimal& d) {
    return d.sign() < 0 ? Decimal() : d;
}

struct RowPricer {
    RowPricer(const VisitRow& row, const BillingFacts& f, const BillingSettings& set, Bill& b)
        : r(row), facts(f), s(set), bill(b) {}
    const VisitRow& r;
    const BillingFacts& facts;
    const BillingSettings& s;
    Bill& bill;

    Decimal listPrice;    // the goods' price for one unit of its minutes
    Decimal unitMinutes;  // minutes one unit covers (0: the goods are priced by the minute alone)
    Decimal blockMinutes, blockPrice;  // the by-goods method's block of minutes and its price
    TimedPrices prices;
    bool timed = false;

    void line(const Decimal& qty, const Decimal& price, const Decimal& minutes, const char* rem) {
        ExitLine l;
        l.goodno = r.goodno;
        l.tradeqty = qty;
        l.saleprice = price;
        l.tunitqty = minutes;
        l.rem = rem;
        bill.lines.push_back(std::move(l));
    }

    bool member() const {
        if (cp950::trim(r.ctmno).empty()) return false;
        auto it = facts.memberEnd.find(std::string(cp950::rtrim(r.ctmno)));
        return it != facts.memberEnd.end() && !it->second.isEmpty() && it->second >= r.indate;
    }

    // The timed list's price of the first unit and of further units, by member and holiday; the entry
    // date decides, also past midnight.
    std::pair<Decimal, Decimal> firstAndFurther() const {
        const bool m = member(), h = facts.holidays.count(r.indate) > 0;
        if (m && h) return {prices.mhtprice, prices.mhtprice2};
        if (m) return {prices.mgtprice, prices.mgtprice2};
        if (h) return {prices.htprice, prices.htprice2};
        return {prices.gtprice, prices.gtprice2};
    }

    // Further units by the minute: their price / unitMinutes × minutes; without unit minutes, nothing
    // further.
    Decimal further(const Decimal& furtherUnit, const Decimal& minutes) const {
        if (unitMinutes.isZero()) return Decimal();
        return (furtherUnit * atLeastZero(minutes) / unitMinutes).round(4);
    }

    // Time beyond the allowed minutes of goods not priced by the timed table, by the method.
    void overtimeByMethod(const Decimal& over) {
        if (!unitMinutes.isZero()) {
            bill.overtimeText = overtimeText(over);
            const Decimal price = s.method == OvertimeMethod::Standard ? over * listPrice / unitMinutes
                                                                       : s.fixedPerHour * startedHours(over);
            line(Decimal(1), price.round(s.priceDecimals), over, "超時");
        } else if (s.chargeZeroUnit) {
            // By the minute; by goods in blocks of `blockMinutes` minutes, a block of 0 minutes by the
            // minute.
            const Decimal price = s.method == OvertimeMethod::ByGoods && !blockMinutes.isZero()
                                      ? over * blockPrice / blockMinutes
                                      : over * listPrice;
            bill.overtimeText = overtimeText(over);
            line(Decimal(1), price.round(s.priceDecimals), over, "超時");
        }
    }

    // Goods without unit minutes: an unpaid stay owes its units (`sold`) at the list price once, as a
    // sale of them would, whatever its length, and a paid one the units its sale no longer pays (a
    // part returned); the minutes are priced on top only by the minute (4/399 '1'), for a paid stay
    // too. Staying longer never costs less.
    void flat(const Decimal& sold, bool unpaid, const Decimal& stayed) {
        const auto owed = unpaid ? facts.owed.end() : facts.owed.find(r.recno);
        const Decimal units = unpaid ? sold : owed != facts.owed.end() ? owed->second : Decimal();
        if (!(units * listPrice).isZero()) {
            line(units, listPrice, unitMinutes, "");
            bill.unpaid = true;
        }
        const Decimal paid = unpaid ? Decimal() : r.muqty;
        if (stayed > paid) overtimeByMethod(stayed - paid);
    }

    void price() {
        const Decimal stayed = r.useqty;
        const bool unpaid = cp950::trim(r.tradeno).empty() && cp950::trim(r.mticket).empty();
        // The units an unpaid stay took: what the sale taken off its books had sold it, else the
        // row's own quantity.
        const auto sold = unpaid ? facts.sold.find(r.recno) : facts.sold.end();
        const Decimal units = sold != facts.sold.end() ? sold->second.units : r.tradeqty;
        if (unitMinutes.isZero()) return flat(units, unpaid, stayed);
        if (unpaid && !timed) {
            // Entered without paying: the units taken at entry are owed whatever the stay, and the
            // time beyond them as overtime, so staying longer never costs less than the units.
            const Decimal paid = sold != facts.sold.end() ? sold->second.minutes : units * unitMinutes;
            if (!units.isZero()) {
                line(units, listPrice, unitMinutes, "");
                bill.unpaid = true;
            }
            if (stayed > paid) overtimeByMethod(stayed - paid);
            return;
        }
        const Decimal paid = unpaid ? unitMinutes : r.muqty;
        if (stayed > paid) {
            if (!timed) return overtimeByMethod(stayed - paid);
            bill.overtimeText = overtimeText(stayed - paid);
            auto [firstUnit, furtherUnit] = firstAndFurther();
            // Unpaid: the whole stay. Paid: only the time beyond what was paid, and never the first
            // unit again.
            const Decimal price = unpaid ? firstUnit + further(furtherUnit, stayed - unitMinutes)
                                         : further(furtherUnit, stayed - std::max(paid, unitMinutes));
            line(Decimal(1), price, stayed, "");
        } else if (unpaid) {
            auto [firstUnit, furtherUnit] = firstAndFurther();
            line(Decimal(1), firstUnit + further(furtherUnit, stayed - unitMinutes), stayed, "");
            bill.unpaid = true;
        }
    }
};

}  // namespace

Bill priceBatch(const std::vector<VisitRow>& rows, const BillingFacts& facts, const BillingSettings& s) {
    Bill bill;
    for (const VisitRow& r : rows) {
        RowPricer p(r, facts, s, bill);
        auto g = facts.goods.find(std::string(cp950::trim(r.goodno)));
        if (g != facts.goods.end()) {
            p.listPrice = g->second.listprice;
            p.unitMinutes = g->second.tunitqty;
            p.blockMinutes = g->second.emqty;
            p.blockPrice = g->second.calprice;
            p.prices = g->second.timed;
            p.timed = g->second.timed.pricemark == 1 && s.timedPriceList;
        }
        bill.lcNowctm = r.ctmno;
        p.price();
        if (auto out = Instant::at(r.outdate, r.mltime); out && (bill.exit.isEmpty() || *out > bill.exit))
            bill.exit = *out;
    }
    return bill;
}

}  // namespace hd::visits
