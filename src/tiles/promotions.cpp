/*
 * Works out the unit price of a sale line and applies the time-limited and quantity promotions to
 * it. choosePrice gives a price and a preset flag; applyPromotions expects the price to be on the
 * line already and takes the flag, lets timeLimited judge the promotion row and writes the result
 * through the desk's item cursor. Two marks on the lines carry state from one press to the next:
 * okind "促" for a promoted line and gnote15 "Y" for one a quantity promotion has used.
 */
#include "tiles/promotions.h"

#include <QString>
#include <QVariantMap>

#include "cashier/cashier_rules.h"
#include "cashier/sale_desk.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "tiles/goods_press.h"
#include "ui/forms/window_table.h"

namespace hd::tiles {

namespace {

// The leading zero lets times be compared as text: "09:05" sorts before "10:00", while "9:05"
// would sort after it.
std::string two(long long n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// Lines a quantity promotion counts: goods lines of the goods not used by one yet.
bool counts(db::Cursor& c, const std::string& goodno) {
    // A line that the time-limited step has marked "促" is left out too, even when it is the line
    // just pressed.
    const std::string kind(cp950::trim(c.str("okind")));
    return cp950::trim(c.str("goodno")) == goodno && kind != componentWord() && kind != "附" &&
           kind != "折" && kind != "促" && cp950::trim(c.str("gnote15")) != "Y";
}

// Writes to whatever line the cursor stands on, so the caller must have moved there first.
void setLinePrice(cashier::SaleDesk& d, const Decimal& price) {
    db::Cursor& l = d.items();
    l.replace("saleprice", price);
    l.replace("saleprice2", price);
    l.replace("gamount", (l.num("tradeqty") * price).round(d.dec.amount));
}

}  // namespace

// A rule without a cost place gives 0; otherwise the setting picks scost when on and cost when
// off.
Decimal costByRule(const PriceRule& rule, const cashier::Record& goods) {
    if (!rule.cost) return Decimal();
    return rule.cost->on() ? goods.num("scost") : goods.num("cost");
}

PriceChoice choosePrice(db::Database& shop, db::Database& tiles, const PriceRule& rule,
                        const cashier::Record& goods, const std::string& ctmno, const Date& today,
                        int priceDecimals, const PriceTerms& terms) {
    PriceChoice c;
    c.cost = costByRule(rule, goods);
    const Decimal list = goods.num("listprice");
    // lastMode is a digit character: with '3' the modes 0 to 3 are accepted, and a setting of 4 or
    // a negative one falls back to '0'. A rule without a mode place prices as '0' too.
    const int m = rule.mode ? settings::choice(*rule.mode) : 0;
    const char mode = m < 0 || m > rule.lastMode - '0' ? '0' : char('0' + m);
    // A goods with a negative list price whose kind begins with "折扣" keeps that price and is not
    // preset, whatever the mode or the member.
    if (rule.discountGoodsAtList && list.sign() < 0 &&
        std::string(cp950::trim(goods.text("kindno"))).rfind("折扣", 0) == 0) {
        c.price = list;
        return c;
    }
    MemberTerms member = memberTerms(shop, ctmno);
    // Only the level is cleared; the member's own factor still counts in mode '3'.
    if (rule.dealerOff && rule.dealerOff->on()) member.level = 0;
    const int level = member.level;
    // With a maxLevel of 3, level 2 reads listprice2, and level 4 gives 0, which the last step of
    // this function replaces by the list price.
    const Decimal dealer = level == 0 ? list
                           : level >= 1 && level <= rule.maxLevel
                               ? goods.num("listprice" + std::to_string(level))
                               : Decimal();
    const Decimal goodsRate = terms.goodsRate ? *terms.goodsRate : rateOf(goods.num("discrate"));
    const std::string goodno(cp950::trim(goods.text("goodno")));
    // A sale without a member has no price list and no last price of its own.
    const bool withMember = !cp950::trim(ctmno).empty();
    switch (mode) {
        case '1':
            c.price = dealer;
            // A level price of 0 does not count as preset, because the list price takes its place
            // below.
            c.preset = level != 0 && !dealer.isZero();
            break;
        case '2':
            if (terms.noDiscount) {
                c.price = list;
                break;
            }
            // A dealer price of 200 with a factor of 0.85 gives 170. A factor of exactly 1 leaves
            // the price open to promotions as not preset.
            c.price = (dealer * goodsRate).round(priceDecimals);
            c.preset = goodsRate != Decimal(1);
            break;
        case '3':
            if (terms.noDiscount) {
                c.price = list;
                break;
            }
            c.price = (dealer * member.rate).round(priceDecimals);
            c.preset = member.rate != Decimal(1);
            break;
        case '4':
            if (!withMember) break;
            if (const auto r = cashier::readFirst(
                    tiles, "CGITEM", db::Sql(R"("goodno" = ? AND "ctmno" = ?)"),
                    {cashier::keyText(goodno, 20), cashier::keyText(ctmno, 10)}, R"("_recno")")) {
                // A blank end date never runs out, and the end date itself is still valid. An
                // expired row leaves the price at 0, and so leads to the list price.
                const Date end = r->date("edate");
                if (end.isEmpty() || end >= today) {
                    c.price = r->num("saleprice");
                    c.preset = true;
                }
            }
            break;
        case '5':
            if (!withMember) break;
            // The newest trade date comes first, and the highest _recno decides between several
            // sales on one day.
            if (const auto r = cashier::readFirst(shop, "OPITEM", db::Sql(R"("goodno" = ? AND "ctmno" = ?)"),
                                                  {cashier::keyText(goodno, 20), cashier::keyText(ctmno, 10)},
                                                  R"("tradedate" DESC, "_recno" DESC)")) {
                c.price = r->num("saleprice");
                c.preset = true;
            }
            break;
        default:
            c.price = list;
    }
    // Catches the cases above that found no price, such as modes '4' and '5' without a member or
    // without a matching row.
    if (c.price.isZero()) c.price = list;
    return c;
}

bool Promotion::anyWeekday() const {
    for (int f : day)
        if (f != 0) return true;
    return false;
}

int weekdayIndex(const Date& d) {
    // Sunday: (1 + 5) % 7 = 6; Monday: (2 + 5) % 7 = 0.
    return (d.dayOfWeek() + 5) % 7;  // dayOfWeek: 1 Sunday … 7 Saturday
}

std::optional<Promotion> promotionRow(db::Database& tiles, const char* table, const std::string& goodno,
                                      const Date& day, const std::string& hhmm) {
    std::optional<Promotion> found;
    const bool quantity = std::string(table) == "PROMOTION2";
    // A blank begin date sets no lower bound; a blank end date is before every day.
    cashier::eachRow(tiles, table, db::Sql(R"("goodno" = ? AND "begdate" <= ? AND "enddate" >= ?)"),
                     {cashier::keyText(goodno, 20), day.toIso(), day.toIso()}, R"("_recno")",
                     [&](const cashier::Record& r) {
                         const std::string from = two(r.integer("beghour")) + ":" + two(r.integer("begmin"));
                         const std::string to = two(r.integer("endhour")) + ":" + two(r.integer("endmin"));
                         // True moves on to the next row, and the false at the end stops at the
                         // first match. A window whose end lies before its start matches no time
                         // of day.
                         if (hhmm < from || hhmm > to) return true;
                         Promotion p;
                         p.promprice = r.num("promprice");
                         p.promdis = r.num("promdis");
                         for (int i = 0; i < 7; ++i)
                             p.day[i] = static_cast<int>(r.integer("day" + std::to_string(i + 1)));
                         if (quantity) {
                             p.goodno2 = std::string(cp950::trim(r.text("goodno2")));
                             p.tradeqty = r.num("tradeqty");
                             p.tradeqty2 = r.num("tradeqty2");
                         } else {
                             p.day10 = static_cast<int>(r.integer("day10"));
                         }
                         found = p;
                         return false;
                     });
    return found;
}

// No value means that the price stands. With a limit of 90, a price of 80 gives 90, while 90
// itself gives nothing.
std::optional<Decimal> limitFloor(const Decimal& saleprice2, const Decimal& limitprice) {
    if (saleprice2 < limitprice) return limitprice;
    return std::nullopt;
}

PromoOutcome timeLimited(const std::optional<Promotion>& row, const Decimal& saleprice2,
                         const Decimal& limitprice, bool preset, int weekday, int priceDecimals,
                         bool floorWithPreset) {
    PromoOutcome o;
    if (!row) {
        // With no row in its window, a preset price is held to the limit price whatever
        // floorWithPreset says.
        if (preset) o.price = limitFloor(saleprice2, limitprice);
        return o;
    }
    // A row with no weekday set applies on every day if day10 is 0. With day10 at 1 it needs a
    // matching weekday, and on other days the goods is stopped; a goods without a row is never
    // stopped here.
    const bool applies = (!row->anyWeekday() && row->day10 == 0) || row->day[weekday] == 1;
    if (!applies) {
        o.stopped = row->day10 == 1;
        return o;
    }
    Decimal p;
    // A fixed price goes before the rate. promdis is the percentage still paid: 200 at 85 gives
    // 170. A row with neither leaves the line alone.
    if (!row->promprice.isZero())
        p = row->promprice;
    else if (!row->promdis.isZero())
        p = (saleprice2 * row->promdis / Decimal(100)).round(priceDecimals);
    else
        return o;
    // A price that is not preset gives way to the promotion without being compared with it or with
    // the limit price.
    if (!preset) {
        o.price = p;
        o.promoted = true;
    } else if (saleprice2 > p) {
        // With a preset price of 100, a promotion of 70 and a limit of 80, the line gets 80 and is
        // not marked as promoted.
        if (floorWithPreset && p < limitprice) {
            o.price = limitprice;
        } else {
            o.price = p;
            o.promoted = true;
        }
    } else if (floorWithPreset) {
        o.price = limitFloor(saleprice2, limitprice);
    }
    return o;
}

Decimal addOnMaximum(const Decimal& counted, const Decimal& needed, const Decimal& perSet) {
    // Returning here for a needed quantity of 0 or less also keeps the division below from
    // dividing by zero.
    if (counted.isZero() || needed <= Decimal()) return Decimal();
    // Only whole sets count: 7 bought with 3 needed are 2 sets, and at 2 per set 4 may be picked.
    return Decimal((counted / needed).toInt()) * perSet;
}

std::optional<Decimal> pickAddOn(TileHost& host, const AddOnOffer& offer) {
    const QVariantMap vars{{"lcMgoodname", q(offer.goodname)},
                           {"lcRet_goodno", q(offer.goodno2)},
                           {"lcRet_goodname", q(offer.goodname2)},
                           {"lnRet_gcost", q(offer.cost2.toString())},
                           {"lnRet_listprice", q(offer.listprice2.toString())},
                           {"lnMaxqty", q(offer.maxqty.toString())},
                           {"lnRet_gqty", "1"},
                           {"lnRet_ok", 0}};
    const QVariantMap back = ui::openWindow("getitemg", host.window(), {vars}, "加購商品").toMap();
    const Decimal qty =
        Decimal::parse(back.value("lnRet_gqty", "0").toString().toStdString()).value_or(Decimal());
    // A variable missing from the answer reads as 0, so a window that hands back nothing counts as
    // not confirmed.
    if (back.value("lnRet_ok", 0).toInt() != 1 || qty <= Decimal()) return std::nullopt;
    return qty;
}

bool applyPromotions(TileHost& host, long long pk, const cashier::Record& goods, bool preset,
                     const PromoRules& rules) {
    cashier::SaleDesk& d = host.desk();
    const std::string goodno(cp950::trim(goods.text("goodno")));
    const Decimal limit = goods.num("limitprice");
    if (rules.presetYields) preset = false;
    d.goLine(pk);
    // The writes below go to the current line, so the move is checked first. The answer is false
    // here too, when the line cannot be found.
    if (d.currentPkno() != pk) return false;

    if (!rules.timeLimited && !rules.quantity) {
        if (rules.floorWhenOff && preset)
            if (const auto p = limitFloor(d.items().num("saleprice2"), limit)) setLinePrice(d, *p);
        return true;
    }
    bool stopped = false;
    if (rules.timeLimited) {
        if (rules.reading) rules.reading("prom1");
        const bool promotedBefore = cp950::trim(d.items().str("okind")) == "促";
        // Keeps a rate from being taken twice. At 85 percent a line first priced 200 stays at 170
        // on a later press, instead of dropping to 85 percent of 170.
        const Decimal base =
            promotedBefore && rules.unpromoted ? *rules.unpromoted : d.items().num("saleprice2");
        const PromoOutcome o = timeLimited(
            promotionRow(host.tileData(), "PROMOTION1", goodno, rules.windowDay, rules.hhmm), base, limit,
            preset, weekdayIndex(rules.weekdayOf), d.dec.price, rules.floorWithPreset);
        // A price can come without the promoted flag, when the limit price was applied; okind then
        // keeps its value.
        if (o.price) setLinePrice(d, *o.price);
        if (o.promoted) d.items().replace("okind", std::string("促"));
        stopped = o.stopped;
    }
    // A preset price shuts out the quantity promotion, unless presetYields has cleared the flag
    // above.
    if (rules.quantity && !stopped && !preset) {
        if (rules.reading) rules.reading("prom2");
        const auto row = promotionRow(host.tileData(), "PROMOTION2", goodno, rules.windowDay, rules.hhmm);
        if (row && (!row->anyWeekday() || row->day[weekdayIndex(rules.weekdayOf)] == 1)) {
            Decimal counted;
            eachLine(d, [&](db::Cursor& c) {
                if (counts(c, goodno)) counted = counted + c.num("tradeqty").round(d.dec.qty);
            });
            if (row->tradeqty > Decimal() && row->tradeqty <= counted) {
                AddOnOffer offer;
                offer.goodname = std::string(cp950::trim(goods.text("goodname")));
                offer.goodno2 = row->goodno2;
                // An add-on number the shop does not know leaves the name empty and the cost and
                // list price at 0 in the offer.
                if (const auto g2 = shopGoods(d.db(), row->goodno2)) {
                    offer.goodname2 = std::string(cp950::trim(g2->text("goodname")));
                    offer.cost2 = g2->num("cost");
                    offer.listprice2 = g2->num("listprice");
                }
                offer.maxqty = addOnMaximum(counted, row->tradeqty, row->tradeqty2);
                if (const auto qty = pickAddOn(host, offer)) {
                    // Marked only after a confirmed pick, so a declined offer can come up again at
                    // the next press. Every line with this goods number is marked, including those
                    // the count left out.
                    eachLine(d, [&](db::Cursor& c) {
                        if (cp950::trim(c.str("goodno")) == goodno) c.replace("gnote15", std::string("Y"));
                    });
                    if (const long long k = newLine(host)) {
                        // Without a fixed promotion price the rate is taken from the add-on's own
                        // list price: 60 percent of 50 is 30.
                        const Decimal price =
                            row->promprice > Decimal()
                                ? row->promprice
                                : (row->promdis * offer.listprice2 / Decimal(100)).round(d.dec.price);
                        db::Cursor& l = d.items();
                        l.replace("goodno", offer.goodno2);
                        // Must be on the line before setLinePrice, which multiplies it by the
                        // price to get the amount.
                        l.replace("tradeqty", *qty);
                        setLinePrice(d, price);
                        l.replace("cost", offer.cost2);
                        l.replace("okind", std::string("促"));
                        // Marks the add-on line as used from the start, so it is not counted
                        // towards another offer.
                        l.replace("gnote15", std::string("Y"));
                        (void)k;
                    }
                }
            }
        }
    }
    if (stopped) {
        host.tell(core::Outcome::info("此商品為限時促銷"));
        // deleteRow removes the current row, so the cursor is brought back to the pressed line and
        // checked once more.
        d.goLine(pk);
        if (d.currentPkno() == pk) d.items().deleteRow();
        return false;
    }
    return true;
}

}  // namespace hd::tiles
