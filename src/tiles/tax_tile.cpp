/*
 * Sells one unit of a goods at its list price into the open sale, and supplies three separate
 * steps that other tiles' presses can use for kits, commission shares and head counts. The press
 * finds the goods, adds a line, fills it, runs the common end of a press and then totals the
 * foreign prices. Values the sale line itself cannot hold go into the host's lineExtras under the
 * line's key, so a key of 0 or less must never reach that map.
 */
#include "tiles/tax_tile.h"

#include <QVariantMap>

#include "cashier/cashier_rules.h"
#include "cashier/sale_desk.h"
#include "core/globals.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "core/numbers.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "tiles/sale_lines.h"
#include "ui/forms/window_table.h"

namespace hd::tiles {


// Goods that are not found are told to the cashier but still count as a completed press: k stays
// 0, finishPress runs and the answer is true. Only an empty code or a failed read gives false.
bool pressTaxTile(TileHost& host, std::string_view code) {
    const std::string text(cp950::trim(code));
    if (text.empty()) return false;
    cashier::SaleDesk& d = host.desk();
    const DeskOutputsHeld held(d);  // the tile writes its own displays
    db::Cursor& h = d.outp();
    const bool foreign = settings::on(settings::named::taxTileForeign);
    std::optional<cashier::Record> goods;
    // The read comes before newLine, so a failure here returns with no line added to the sale.
    if (!serverRead(host, [&] { goods = shopGoods(d.db(), resolveGoods(d.db(), text)); })) return false;

    long long k = 0;
    if (!goods) {
        host.tell(core::globals().english() ? noGoodsEnglish() : noGoods());
    } else if ((k = newLine(host)) != 0) {
        const Decimal list = choosePrice(d.db(), host.tileData(), kTaxTilePrice, *goods, std::string(),
                                         d.clock()().date, d.dec.price)
                                 .price;
        // An exchange rate of 0 counts as 1, which also keeps the division below from dividing by
        // zero.
        const Decimal rate = h.num("exrate").isZero() ? Decimal(1) : h.num("exrate");
        // The cursor stands on the line newLine has just added, so these writes depend on that
        // call having given a key.
        db::Cursor& l = d.items();
        l.replace("goodno", std::string(cp950::trim(goods->text("goodno"))));
        l.replace("tradeqty", Decimal(1));
        l.replace("stax", goods->num("stax"));
        l.replace("saleprice", list);
        // The price is stored as chosen, while the amount is rounded to the desk's amount
        // decimals; with a quantity of 1 the two differ by that rounding alone.
        l.replace("gamount", list.round(d.dec.amount));
        LineExtras& x = host.lineExtras[k];
        x.amount = list;
        if (foreign) {
            // With a list price of 100 and a rate of 40 the foreign price is 2.50; with the switch
            // off the list price is taken unconverted. The quantity is 1, so the amount equals the
            // price.
            x.oprice = settings::on(settings::named::taxTileForeignPrice)
                           ? (list / rate).round(host.foreignPriceDecimals())
                           : list;
            x.oamount = x.oprice;
        }
    }

    // The pole display by 1/117 and 1/344; this tile writes no customer display.
    PressOutputs out;
    if (settings::on(settings::named::taxTilePole))
        out.pole = typeLayout(settings::choice(settings::named::taxTilePoleKind),
                              settings::on(settings::named::taxTilePoleTotal));
    finishPress(host, k,
                TaxRule{.perLine = settings::on(settings::named::taxTileTaxPerLine),
                        .addedKind = "應稅",
                        .headerRate = true,
                        .byRecptype = true},
                out);
    if (foreign) {
        // The foreign total over the lines' foreign prices.
        Decimal f;
        // Each line is rounded before it is added: 3 at 2.50 and 1 at 1.20 make 7.50 + 1.20 =
        // 8.70. Lines with no entry in lineExtras add nothing; find is used so that looking them
        // up creates none.
        eachLine(d, [&](db::Cursor& c) {
            const auto it = host.lineExtras.find(c.integer("pkno"));
            if (it != host.lineExtras.end())
                f = f + (c.num("tradeqty") * it->second.oprice).round(host.foreignAmountDecimals());
        });
        std::string currency(cp950::trim(h.str("curtype")));
        if (currency.empty()) currency = "NTD";
        host.tileBoxes.foreignTotal = f;
        host.tileBoxes.foreignText =
            currency + "$ " + std::string(cp950::trim(core::getcomma(f, 14, host.foreignAmountDecimals())));
        // The boxes are filled after finishPress, so the host is asked to draw again with the new
        // foreign total.
        host.linesChanged();
    }
    return true;
}

// Returns 0 before touching the sale unless the host is in local mode, the switch is on and the
// goods is flagged as a kit. The window's own answer is not looked at, so a key comes back even
// when it added no line.
long long handToKit(TileHost& host, const cashier::Record& goods, const PriceChoice& chosen) {
    if (host.serverMode() || !settings::on(settings::named::taxTileToKitchen)) return 0;
    const std::string goodno(cp950::trim(goods.text("goodno")));
    if (goodsFlag(host, goodno, "bommark") != 1) return 0;
    cashier::SaleDesk& d = host.desk();
    const Decimal price = chosen.price, cost = chosen.cost;
    // The key is the kit window's: taken before it opens, kept whatever it adds.
    const long long k = d.outp().integer("imaxno") + 1;
    // Moving imaxno on reserves the key: from 7 the window gets 8, and the next key counted from
    // imaxno is 9.
    d.outp().replace("imaxno", Decimal(k));
    const QVariantMap vars{{"goodno", q(goodno)},
                           {"price", q(price.toString())},
                           {"cost", q(cost.toString())},
                           {"stax", q(goods.num("stax").toString())},
                           {"qty", "1"},
                           {"pkno", k},
                           {"line_no", q((highestLineNo(d) + Decimal(1)).toString())}};
    ui::openWindow("bomadd", host.window(), {vars}, "組合商品");
    return k;
}

void copyShares(TileHost& host, long long pk, const std::string& goodno, bool byMode) {
    // The server pair is read only when byMode is set and the host is in server mode; every other
    // combination reads the local pair. Both switches of the pair must be on.
    const bool on =
        byMode && host.serverMode()
            ? settings::on(settings::named::serverShares) && settings::on(settings::named::serverSharesToo)
            : settings::on(settings::named::localShares) && settings::on(settings::named::localSharesToo);
    if (!on || pk <= 0) return;
    LineExtras& x = host.lineExtras[pk];
    // The array counts from 0 and the fields from 1, so gdrate1 goes to rate[0] and gdrate5 to
    // rate[4].
    for (int i = 0; i < 5; ++i)
        x.rate[i] = goodsNumber(host, goodno, ("gdrate" + std::to_string(i + 1)).c_str());
}

void askPeople(TileHost& host, long long pk, const std::string& goodno) {
    if (!host.serverMode() || !settings::on(settings::named::serverHeadCount) || pk <= 0) return;
    if (goodsFlag(host, goodno, "peoplemk") != 1) return;
    const QVariantMap back = ui::openWindow("peopleadd", host.window(), {0, 0, 0}, "人數輸入").toMap();
    // A window closed without a count, or one whose text does not parse, leaves 0 people on the
    // line.
    host.lineExtras[pk].peopleqty =
        Decimal::parse(back.value("lnPeopkeqty", "0").toString().toStdString()).value_or(Decimal());
}

}  // namespace hd::tiles
