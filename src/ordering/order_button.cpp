#include "ordering/order_button.h"

#include "cashier/press_steps.h"
#include "documents/sale_document.h"
#include "core/data_errors.h"
#include "core/globals.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "ordering/choice.h"
#include "ordering/lists.h"
#include "platform/text/cp950.h"
#include "ui/forms/number_put.h"
#include "visits/visits.h"

namespace hd::ordering {

namespace {

struct MenuGoods {
    bool found = false;
    int pakmark = 0, rntqty = 0, sizeqty = 0, pakqty = 0, stopmark = 0, kbmark = 0, nosmark = 0, notdis = 0;
    Decimal cost;
};

MenuGoods readMenuGoods(db::Database& d, const std::string& m, long long k, long long g) {
    MenuGoods mg;
    d.query(
        R"(SELECT "pakmark", "rntqty", "sizeqty", "pakqty", "stopmark", "kbmark", "nosmark", "notdis", "cost"
           FROM "RNMMG"
           WHERE "_del" = 0 AND "tsmno" = ? AND "kpkno" = ? AND "pkno" = ? LIMIT 1)",
        {m, static_cast<int64_t>(k), static_cast<int64_t>(g)}, [&](const db::RowReader& r) {
            auto n = [&](int i) { return static_cast<int>(r.int64(i)); };
            mg = {true, n(0), n(1), n(2), n(3), n(4), n(5), n(6), n(7), Decimal::fromDouble(r.real(8), 4)};
            return false;
        });
    return mg;
}

// The items of the goods' set-meal groups chosen in the set-meal string, with their quantities.
struct Component {
    std::string grntno, name, goodno;
    long long pkno = 0;
    int qty = 0;
};
std::vector<Component> components(db::Database& d, const GoodsButton& b, const std::string& pmemo) {
    std::vector<Component> out;
    std::vector<std::string> groups;
    d.query(
        R"(SELECT "grntno"
           FROM "RNMMGP"
           WHERE "_del" = 0 AND "tsmno" = ? AND "kpkno" = ? AND "gpkno" = ?
           ORDER BY "line_no", "_recno")",
        {b.prnmenuno, static_cast<int64_t>(b.prnkno), static_cast<int64_t>(b.prngno)},
        [&](const db::RowReader& r) {
            groups.emplace_back(cp950::rtrim(r.text(0)));
            return true;
        });
    for (const std::string& g : groups)
        d.query(
            R"(SELECT "pkno", "pkgoodname", "goodno"
               FROM "RNTSTGI"
               WHERE "_del" = 0 AND "grntno" = ?
               ORDER BY "line_no", "_recno")",
            {g}, [&](const db::RowReader& r) {
                const long long pk = r.int64(0);
                if (pmemo.find(flavourEntry(g, pk)) == std::string::npos) return true;
                const int q = setMealChosen(pmemo, g, pk);
                out.push_back({g, std::string(cp950::trim(r.text(1))), std::string(cp950::rtrim(r.text(2))),
                               pk, q == 0 ? 1 : q});
                return true;
            });
    return out;
}

// A menu goods' name, goods number, list price and category, found by menu number and goods key.
struct MenuItem {
    std::string goodno, goodname2;
    Decimal listprice;
    long long kpkno = 0;
};
MenuItem menuItem(db::Database& d, const std::string& tsmno, long long pkno) {
    MenuItem m;
    d.query(
        R"(SELECT "goodno", "goodname2", "listprice", "kpkno"
           FROM "RNMMG"
           WHERE "_del" = 0 AND "tsmno" = ? AND "pkno" = ?
           ORDER BY "_recno" LIMIT 1)",
        {tsmno, static_cast<int64_t>(pkno)}, [&](const db::RowReader& r) {
            m = {std::string(cp950::rtrim(r.text(0))), std::string(cp950::rtrim(r.text(1))),
                 r.isNull(2) ? Decimal(0) : Decimal::fromDouble(r.real(2), 4), r.isNull(3) ? 0 : r.int64(3)};
            return false;
        });
    return m;
}

std::string kindOf(db::Cursor& l) {
    return std::string(cp950::rtrim(l.str("okind")));
}
bool sameGoods(db::Cursor& l, const std::string& tsmno, long long tsgno) {
    return cp950::rtrim(l.str("tsmno")) == tsmno && l.integer("tsgno") == tsgno;
}

// The quantity of the goods still free for a quantity or combination promotion: its plain lines
// not yet used by one.
Decimal freeQuantity(cashier::SaleDesk& desk, const std::string& tsmno, long long tsgno) {
    Decimal sum;
    desk.items().scan([&](db::Cursor& l) {
        const std::string k = kindOf(l);
        if (sameGoods(l, tsmno, tsgno) && k != "附" && k != "刪" && k != "折" && k != "促" &&
            cp950::trim(l.str("gnote15")) != "Y")
            sum += l.num("tradeqty").round(desk.dec.qty);
        return true;
    });
    return sum;
}
void markUsed(cashier::SaleDesk& desk, const std::string& tsmno, long long tsgno) {
    desk.items().scan([&](db::Cursor& l) {
        if (sameGoods(l, tsmno, tsgno)) l.replace("gnote15", db::Value(std::string("Y")));
        return true;
    });
}

// An add-on line of a quantity or combination promotion: a key and a batch of its own.
bool appendAddOn(cashier::SaleDesk& desk, db::Database& shop, const std::string& tsmno, long long gpkno,
                 const MenuItem& item, const Decimal& qty, const Decimal& price, bool used,
                 const core::Tell& tell) {
    db::Cursor& lines = desk.items();
    if (!cashier::pressLine(desk, tell)) return false;
    const long long batch = cashier::takeBatch(desk);
    Decimal cost;
    if (const std::optional<cashier::Goods> goods = cashier::readGoods(shop, item.goodno)) cost = goods->cost;
    writeItemLine(lines, item.goodname2, item.goodno, qty, price, price, cost, batch, tsmno, gpkno);
    lines.replace("tskno", db::Value(static_cast<int64_t>(item.kpkno)));
    lines.replace("okind", db::Value(std::string("促")));
    lines.replace("gnote15", db::Value(std::string(used ? "Y" : "")));
    return true;
}

// The goods line as the promotions change it.
struct GoodsLine {
    long long pkno = 0, batch = 0;
    Decimal base, sale;  // saleprice2, saleprice
    Decimal adds;        // flavour and set-meal add prices
};

class PromotionRun {
public:
    PromotionRun(cashier::SaleDesk& desk, db::Database& rn, const GoodsButton& b, const Choices& ch,
                 GoodsLine& line, PromotionPickers* pickers, const core::Tell& tell)
        : desk_(desk), rn_(rn), b_(b), ch_(ch), line_(line), pickers_(pickers), tell_(tell) {
        const visits::Instant now = desk.clock()();
        today_ = now.date;
        hhmm_ = now.time().substr(0, 5);
    }
    bool saleStop = false, promotionStop = false;

    void run() {
        namespace named = settings::named;
        if (settings::on(named::timedSales)) timedSale();
        if (settings::on(named::timedPromotions) && !saleStop) timed();
        // A goods refused by its timed promotion earns no add-on or threshold price: the press
        // takes its line back, so nothing may rest on it.
        const bool open = !saleStop && !promotionStop;
        if (settings::on(named::quantityPromotions) && open) quantity();
        if (settings::on(named::thresholdPromotions) && open) threshold();
        if (settings::on(named::combinationPromotions) && open) combination();
    }

private:
    bool holiday() {
        if (!holiday_) holiday_ = visits::isHoliday(desk_.db(), today_);
        return *holiday_;
    }
    std::vector<PromotionRow> read(Promotion kind) {
        return readPromotions(rn_, kind, b_.prnmenuno, b_.prngno);
    }
    // The price rule on the goods line.
    void price(const Decimal& promprice, const Decimal& promdis) {
        const std::optional<Decimal> base = promotionBase(line_.base, promprice, promdis, desk_.dec.price);
        if (!base) return;
        line_.base = *base;
        line_.sale = *base + line_.adds;
        desk_.goLine(line_.pkno);
        db::Cursor& l = desk_.items();
        l.replace("saleprice2", line_.base);
        l.replace("saleprice", line_.sale);
        l.replace("okind", db::Value(std::string("促")));
    }
    void timedSale() {
        const std::vector<PromotionRow> rows = read(Promotion::TimedSale);
        if (rows.empty()) return;
        if (!inWindow(rows.front(), today_, hhmm_)) {
            saleStop = true;
            return;
        }
        const auto [pp, pd] = sizedPrice(rows, ch_.smemon);
        price(pp, pd);
    }
    void timed() {
        std::vector<PromotionRow> active;
        for (const PromotionRow& r : read(Promotion::Timed))
            if (inWindow(r, today_, hhmm_)) active.push_back(r);
        if (active.empty()) return;
        if (dayRuleApplies(active.front(), Promotion::Timed, today_, holiday())) {
            const auto [pp, pd] = sizedPrice(active, ch_.smemon);
            price(pp, pd);
        } else if (active.front().day[9] == 1) {
            promotionStop = true;
        }
    }
    std::optional<PromotionRow> active(Promotion kind) {
        std::optional<PromotionRow> r = firstActive(read(kind), kind, today_, hhmm_);
        if (r && !dayRuleApplies(*r, kind, today_, holiday())) r.reset();
        return r;
    }
    void quantity() {
        const std::optional<PromotionRow> r = active(Promotion::Quantity);
        if (!r) return;
        const MenuItem addOn = menuItem(rn_, r->rnmno2, r->gpkno2);
        // An add-on that is not on its menu would become a line without goods or name.
        if (addOn.goodno.empty() && addOn.goodname2.empty()) return;
        const Decimal counted = freeQuantity(desk_, b_.prnmenuno, b_.prngno);
        if (r->tradeqty <= Decimal(0) || r->tradeqty > counted || !pickers_) return;
        AddOnOffer offer;
        offer.mgoodname2 = menuItem(rn_, b_.prnmenuno, b_.prngno).goodname2;
        offer.goodno = addOn.goodno;
        offer.goodname = addOn.goodname2;
        offer.listprice = addOn.listprice;
        if (const std::optional<cashier::Goods> goods = cashier::readGoods(desk_.db(), addOn.goodno))
            offer.cost = goods->cost;
        offer.kpkno = addOn.kpkno;
        offer.promprice = r->promprice;
        offer.promdis = r->promdis;
        offer.selqty = r->tradeqty;
        offer.selqty2 = r->tradeqty2;
        offer.counted = counted;
        const AddOnAnswer a = pickers_->addOn(offer);
        if (a.qty <= Decimal(0) || a.ok != 1) return;
        markUsed(desk_, b_.prnmenuno, b_.prngno);
        const Decimal each = r->promprice > Decimal(0)
                                 ? r->promprice
                                 : (addOn.listprice * r->promdis / Decimal(100)).round(desk_.dec.price);
        appendAddOn(desk_, desk_.db(), r->rnmno2, r->gpkno2, addOn, a.qty, each, true, tell_);
    }
    void threshold() {
        const std::optional<PromotionRow> r = active(Promotion::Threshold);
        if (!r) return;
        // Only the lines of earlier presses count: not this goods nor its components.
        Decimal sum;
        desk_.items().scan([&](db::Cursor& l) {
            if (kindOf(l) != "刪" && l.integer("bpkno") != line_.batch)
                sum += (l.num("tradeqty") * l.num("saleprice")).round(desk_.dec.amount);
            return true;
        });
        if (sum != Decimal(0) && r->setamo != Decimal(0) && sum >= r->setamo) price(r->promprice, r->promdis);
    }
    void combination() {
        const std::optional<PromotionRow> r = active(Promotion::Combination);
        if (!r) return;
        const Decimal counted = freeQuantity(desk_, b_.prnmenuno, b_.prngno);
        if (r->tradeqty <= Decimal(0) || r->tradeqty > counted || counted <= Decimal(0) || !pickers_) return;
        std::vector<Companion> rows;
        for (const PromotionRow& c : readCombination(rn_, r->promno)) {
            const MenuItem m = menuItem(rn_, c.rnmno2, c.gpkno2);
            if (m.goodno.empty() && m.goodname2.empty()) continue;  // not on its menu: not offered
            Companion o;
            o.rnmno2 = c.rnmno2;
            o.gpkno2 = c.gpkno2;
            o.goodno = m.goodno;
            o.goodname2 = m.goodname2;
            o.mkdname = menuName(c.rnmno2, c.gpkno2);
            o.saleprice = m.listprice;
            o.selqty = c.tradeqty2;
            o.promprice = c.promprice != Decimal(0)
                              ? c.promprice
                              : (m.listprice * c.promdis / Decimal(100)).round(desk_.dec.price);
            rows.push_back(o);
        }
        if (rows.empty()) return;
        pickers_->companions(rows);
        for (const Companion& o : rows) {
            if (!o.chkmark || o.selqty <= Decimal(0)) continue;  // none taken: no line, nothing used
            markUsed(desk_, b_.prnmenuno, b_.prngno);
            if (!appendAddOn(desk_, desk_.db(), o.rnmno2, o.gpkno2, menuItem(rn_, o.rnmno2, o.gpkno2),
                             o.selqty, o.promprice, false, tell_))
                return;
        }
    }
    std::string menuName(const std::string& tsmno, long long pkno) {
        std::string name;
        rn_.query(
            R"(SELECT "mkdname"
               FROM "RNMMG"
               WHERE "_del" = 0 AND "tsmno" = ? AND "pkno" = ?
               ORDER BY "_recno" LIMIT 1)",
            {tsmno, static_cast<int64_t>(pkno)}, [&](const db::RowReader& r) {
                name = std::string(cp950::rtrim(r.text(0)));
                return false;
            });
        return name;
    }

    cashier::SaleDesk& desk_;
    db::Database& rn_;
    const GoodsButton& b_;
    const Choices& ch_;
    GoodsLine& line_;
    PromotionPickers* pickers_;
    const core::Tell& tell_;
    Date today_;
    std::string hhmm_;
    std::optional<bool> holiday_;
};

// The second screen lists the order's lines only when 8/390 asks for it; its text lines and total
// follow every press either way.
bool listsOrderLines() {
    return settings::on(settings::named::orderScreenLines);
}

// The sale recounted, then its tax as this button takes it: on a triplicate sale the amount × 5 %, or
// × the header's rate with 4/405 '!'. The ordering screen has its own switch rather than the desk's
// rule (always the header's rate) because ordering stations are set up apart from the counter: a
// site that changes the counter's rate keeps its ordering screens at 5 % until 4/405 says they
// follow the header. None when the totals fit; else what refuses them, nothing written.
core::Outcome recountWithTax(cashier::SaleDesk& desk) {
    if (!desk.recount()) return desk.refusal();
    if (desk.boxes.taxKind != cashier::kTriplicate) return {};
    db::Cursor& h = desk.outp();
    const Decimal rate = settings::on(settings::named::orderTaxFromHeader) ? h.num("taxrate") : Decimal(5);
    const Decimal amount = h.num("amount");
    return cashier::putTotals(
        h, amount, Decimal::computed([&] { return cashier::addedTax(1, amount, rate, desk.dec.amount); }));
}

// The current line on the host's own pole display in the button's formats, else on the station's.
void showOnPole(cashier::SaleDesk& desk, const PressHost& host) {
    if (host.pole.port <= 0) {
        desk.poleUpdate();
        return;
    }
    OrderPoleLine l;
    l.qtyDecimals = desk.dec.qty;
    l.priceDecimals = desk.dec.price;
    l.amountDecimals = desk.dec.amount;
    if (desk.hasCurrentLine()) {
        db::Cursor& c = desk.items();
        l.name = c.str("goodname2");
        l.qty = c.num("tradeqty");
        l.saleprice = c.num("saleprice");
        l.amount = cashier::lineAmount(l.qty, l.saleprice, desk.dec.amount);
    }
    l.total = desk.outp().num("tamount");
    sendOrderPole(host.pole, OrderPoleFormat::read(), l);
}

}  // namespace

void writeItemLine(db::Cursor& lines, const std::string& name, const std::string& goodno, const Decimal& qty,
                   const Decimal& sale, const Decimal& base, const Decimal& cost, long long batch,
                   const std::string& menu, long long item) {
    lines.replace("goodname2", db::Value(name));
    lines.replace("goodno", db::Value(goodno));
    lines.replace("tradeqty", qty);
    lines.replace("saleprice", sale);
    lines.replace("saleprice2", base);
    lines.replace("cost", cost);
    lines.replace("bpkno", db::Value(static_cast<int64_t>(batch)));
    lines.replace("tsmno", db::Value(menu));
    lines.replace("tsgno", db::Value(static_cast<int64_t>(item)));
}

Decimal memberRate(db::Database& d, const std::string& member) {
    Decimal rate;
    if (member.empty()) return rate;
    d.query(R"(SELECT "discrate" FROM "CTM" WHERE "_del" = 0 AND "ctmno" = ? LIMIT 1)", {member},
            [&](const db::RowReader& r) {
                rate = Decimal::fromDouble(r.real(0), 4);
                return false;
            });
    return rate;
}

namespace {

// The menu row of the button and its category's flavour count; none when the press stops there
// (said in its own words when the rows cannot be read).
std::optional<MenuGoods> menuRowOf(db::Database& d, const GoodsButton& b, bool& onCategory,
                                   const core::Tell& tell) {
    MenuGoods mg;
    try {
        mg = readMenuGoods(d, b.prnmenuno, b.prnkno, b.prngno);
        if (mg.stopmark == 1) {
            tell(kStopped);
            return std::nullopt;
        }
        if (mg.rntqty == 0) {
            d.query(
                R"(SELECT "rntqty" FROM "RNMMK" WHERE "_del" = 0 AND "tsmno" = ? AND "pkno" = ? LIMIT 1)",
                {b.prnmenuno, static_cast<int64_t>(b.prnkno)}, [&](const db::RowReader& r) {
                    mg.rntqty = static_cast<int>(r.int64(0));
                    onCategory = true;
                    return false;
                });
        }
    } catch (const db::DbError&) {
        tell(kMenuUnreadable);
        return std::nullopt;
    }
    return mg;
}

// What the choice windows gave: the size and flavours or the set meal's groups, and the set meal's
// components.
struct Chosen {
    Choices ch;
    std::vector<Component> parts;
};

// The choices of the press in their windows; none when the press stops there (nothing chosen
// where something must be, a set meal without groups).
std::optional<Chosen> choose(db::Database& d, const GoodsButton& b, const MenuGoods& mg, bool onCategory,
                             ChoiceWindows* windows) {
    Choices ch;
    bool confirmed = false;
    const bool choosing = (mg.sizeqty > 0 || mg.rntqty > 0) && mg.pakmark == 0;
    if (choosing && windows) {
        if (std::optional<Choices> c = windows->sizesAndFlavours(b, onCategory)) {
            ch = *c;
            confirmed = true;
        }
    }
    // A set meal without groups cannot be ordered.
    if (mg.pakmark == 1 && mg.pakqty <= 0) return std::nullopt;
    std::vector<Component> parts;
    if (mg.pakmark == 1 && windows) {
        if (std::optional<Choices> c = windows->setMeal(b)) {
            ch.pmemo = c->pmemo;
            ch.pmemon = c->pmemon;
            ch.paddprice = c->paddprice;
        }
        if (!ch.pmemo.empty()) parts = components(d, b, ch.pmemo);
    }
    const bool chosen = !ch.smemo.empty() || !ch.omemo.empty() || !ch.pmemo.empty();
    if (!chosen && (choosing || mg.pakmark == 1) && !confirmed) return std::nullopt;
    return Chosen{ch, parts};
}

// The press's price for its goods line: the list and set prices and the cost, and whether the
// goods takes no discount.
struct PressPrice {
    Decimal price, cost;
    int notdis = 0;
};

// The goods line of the press, in its batch: the button's goods at the press's price (the member's
// discount rate on it by 8/317 unless the goods takes none), with the choices made.
GoodsLine writeGoodsLine(cashier::SaleDesk& desk, const GoodsButton& b, const std::string& member,
                         const MenuGoods& mg, const Choices& ch, const PressPrice& p, long long batch) {
    db::Cursor& lines = desk.items();
    GoodsLine line{lines.num("pkno").toInt(), batch, p.price, p.price + ch.oaddprice + ch.paddprice,
                   ch.oaddprice + ch.paddprice};
    if (settings::on(settings::named::memberDiscountOrders) && p.notdis == 0) {
        const Decimal rate = memberRate(desk.db(), member);
        if (rate != Decimal(0)) line.sale = (line.sale * rate / Decimal(100)).round(desk.dec.price);
    }
    std::string rem = ch.smemon;
    if (!ch.omemon.empty()) rem += "/" + ch.omemon;
    lines.replace("goodname2", db::Value(b.pgoodname));
    lines.replace("goodno", db::Value(b.pgoodno));
    lines.replace("tradeqty", Decimal(1));
    lines.replace("saleprice2", line.base);
    lines.replace("saleprice", line.sale);
    lines.replace("bpkno", db::Value(static_cast<int64_t>(batch)));
    lines.replace("cost", p.cost);
    lines.replace("smemo", db::Value(ch.smemo));
    lines.replace("sizerem", db::Value(ch.smemon));
    lines.replace("omemo", db::Value(ch.omemo));
    lines.replace("orem", db::Value(ch.omemon));
    lines.replace("oaddpri", ch.oaddprice);
    lines.replace("pmemo", db::Value(ch.pmemo));
    lines.replace("pgrem", db::Value(ch.pmemon));
    lines.replace("paddpri", ch.paddprice);
    lines.replace("rem", db::Value(rem));
    lines.replace("tsmno", db::Value(b.prnmenuno));
    lines.replace("tskno", db::Value(static_cast<int64_t>(b.prnkno)));
    lines.replace("tsgno", db::Value(static_cast<int64_t>(b.prngno)));
    lines.replace("nosmark", db::Value(mg.nosmark));
    return line;
}

// The set-meal components follow the promotions' lines, priced 0, in the goods' batch.
void addComponents(cashier::SaleDesk& desk, const std::vector<Component>& parts, long long batch,
                   const GoodsButton& b, const core::Tell& tell) {
    db::Cursor& lines = desk.items();
    for (const Component& c : parts) {
        if (!cashier::pressLine(desk, tell)) break;
        lines.replace("goodname2", db::Value("-" + c.name));
        lines.replace("goodno", db::Value(c.goodno));
        lines.replace("tradeqty", Decimal(c.qty));
        lines.replace("okind", db::Value(std::string("附")));
        lines.replace("pmemo", db::Value(flavourEntry(c.grntno, c.pkno).substr(1)));
        lines.replace("bpkno", db::Value(static_cast<int64_t>(batch)));
        lines.replace("tsmno", db::Value(b.prnmenuno));
        lines.replace("tskno", db::Value(static_cast<int64_t>(b.prnkno)));
        lines.replace("tsgno", db::Value(static_cast<int64_t>(b.prngno)));
    }
}

// The goods refused by its timed sale or timed promotion: said, and its line goes (its components
// never join); the numbers stay used.
void dropRefused(cashier::SaleDesk& desk, const PressHost& host, long long pkno, bool saleStop) {
    host.tell(saleStop ? kTimedSaleOnly : kTimedPromotionOnly);
    desk.goLine(pkno);
    if (desk.hasCurrentLine() && desk.items().integer("pkno") == pkno) desk.items().deleteRow();
}

// The press shown: the current line on the pole display, the order on the customer display.
void showPress(cashier::SaleDesk& desk, const PressHost& host) {
    showOnPole(desk, host);
    desk.handoverRefresh(false, listsOrderLines());
}

// A press whose lines or totals the sale cannot hold leaves the sale as it was: its lines go, the
// line and batch counters stand where they stood, and the sale is shown again after the refusal.
bool takeBack(cashier::SaleDesk& desk, const PressHost& host, const cashier::PressMark& mark,
              const core::Outcome& said) {
    cashier::dropPressLines(desk, mark);
    (void)recountWithTax(desk);  // what refused the press is said below
    desk.items().goBottom();
    host.tell(said);
    showPress(desk, host);
    return false;
}

// The goods line, its promotions' lines and the set meal's components, written to the open sale;
// `wrote` once a line was appended.
bool writePress(cashier::SaleDesk& desk, db::Database& d, const GoodsButton& b, const PressHost& host,
                const std::string& member, const MenuGoods& mg, const Chosen& chosen, const PressPrice& p,
                bool& wrote) {
    const cashier::PressMark mark = cashier::markPress(desk);
    try {
        const long long batch = cashier::takeBatch(desk);
        if (!cashier::pressLine(desk, host.tell)) return false;
        wrote = true;
        GoodsLine line = writeGoodsLine(desk, b, member, mg, chosen.ch, p, batch);

        PromotionRun promotions(desk, d, b, chosen.ch, line, host.pickers, host.tell);
        promotions.run();
        const bool refused = promotions.saleStop || promotions.promotionStop;
        if (refused)
            dropRefused(desk, host, line.pkno, promotions.saleStop);
        else
            addComponents(desk, chosen.parts, batch, b, host.tell);

        if (const core::Outcome no = recountWithTax(desk)) return takeBack(desk, host, mark, no);
        // The quantity key over the goods line when its menu row asks for it; otherwise the last line.
        if (mg.kbmark == 1 && !refused) {
            desk.goLine(line.pkno);
            if (!host.mobile && host.quantityKey) host.quantityKey();
        } else {
            desk.items().goBottom();
        }
        showPress(desk, host);
        return true;
    } catch (const DecimalOverflow&) {
        return takeBack(desk, host, mark, cashier::cannotHold(std::current_exception()));
    }
}

// The list price: the goods master's (cost by 1/115), the button's price when above 0.
PressPrice listPrice(cashier::SaleDesk& desk, const GoodsButton& b) {
    PressPrice p;
    if (const std::optional<cashier::Goods> goods = cashier::readGoods(desk.db(), b.pgoodno)) {
        p.price = goods->listprice[0];
        const bool standard = settings::on(settings::named::tileStandardCost, core::globals().flags);
        p.cost = cashier::costFor(*goods, standard ? "1" : "0");
    }
    if (b.pprice > Decimal(0)) p.price = b.pprice;
    return p;
}

// The size's price over the list price, the menu row's cost, and the goods' no-discount mark by 3/381.
void chosenPrice(PressPrice& p, const MenuGoods& mg, const Chosen& chosen) {
    if (chosen.ch.sizeprice > Decimal(0)) p.price = chosen.ch.sizeprice;
    if (mg.found) p.cost = mg.cost;
    p.notdis = settings::on(settings::named::orderNoDiscountMark, core::globals().flags) ? mg.notdis : 0;
}

}  // namespace

// The steps in the order every goods press takes them (cashier/press_steps.h).
bool goodsPress(cashier::SaleDesk& desk, db::Database& rn, const GoodsButton& button, const PressHost& host,
                const std::string& member) {
    GoodsButton b = button;
    b.pgoodname = std::string(cp950::trim(b.pgoodname));
    if (b.pgoodname.empty() || desk.changeRefused()) return false;  // refused while a paid sale waits
    b.pgoodno = std::string(cp950::trim(b.pgoodno));
    b.prnmenuno = std::string(cp950::rtrim(b.prnmenuno));
    bool wrote = false;
    try {
        bool onCategory = false;
        const std::optional<MenuGoods> mg = menuRowOf(rn, b, onCategory, host.tell);
        if (!mg) return false;
        PressPrice p = listPrice(desk, b);
        const std::optional<Chosen> chosen = choose(rn, b, *mg, onCategory, host.windows);
        if (!chosen) return false;
        chosenPrice(p, *mg, *chosen);
        return writePress(desk, rn, b, host, member, *mg, *chosen, p, wrote);
    } catch (const db::DbError&) {
        host.tell(noChannel());
        // What the press wrote stays; the totals and displays still follow the lines.
        if (wrote) {
            (void)recountWithTax(desk);  // the failed channel is what is said
            showPress(desk, host);
        }
        return false;
    }
}

Decimal orderQuantity(cashier::SaleDesk& desk) {
    Decimal sum;
    const long long current = desk.currentPkno();
    desk.items().scan([&](db::Cursor& l) {
        const std::string k = kindOf(l);
        const std::string name(cp950::trim(l.str("goodname2")));
        if (k != "折" && k != "刪" && name != "服務費" && name.rfind('-', 0) != 0)
            sum += l.num("tradeqty").round(0);
        return true;
    });
    desk.goLine(current);
    return sum;
}

std::string currencySign() {
    return settings::currencySign();
}

std::string goodsPriceText(const Decimal& price, int priceDecimals) {
    if (price == Decimal(0)) return "";
    return currencySign() + "$" + std::string(cp950::trim(price.toString(priceDecimals)));
}

}  // namespace hd::ordering
