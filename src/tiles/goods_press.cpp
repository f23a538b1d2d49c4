#include "tiles/goods_press.h"

#include <QFileInfo>
#include <QVariantMap>
#include <algorithm>

#include "cashier/cashier_rules.h"
#include "cashier/reads.h"
#include "cashier/sale_desk.h"
#include "core/globals.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "tiles/promotions.h"
#include "tiles/sale_lines.h"
#include "tiles/tax_tile.h"
#include "tiles/tile_pole.h"
#include "tiles/weighing.h"
#include "ui/forms/window_table.h"

namespace hd::tiles {

namespace {

std::string part(std::string_view code, int start, int len) {
    if (start < 1 || len < 1 || start > cp950::width(code)) return {};
    return std::string(cp950::trim(cp950::substr(code, start, len)));
}

// The line of the open sale holding the goods as a goods line (not a component), by key; 0 for none.
long long goodsLine(cashier::SaleDesk& d, const std::string& goodno) {
    db::Cursor& l = d.items();
    const long long current = d.currentPkno();
    long long found = 0;
    l.scan([&](db::Cursor& c) {
        if (cp950::trim(c.str("goodno")) == goodno && cp950::trim(c.str("okind")) != componentWord()) {
            found = c.integer("pkno");
            return false;
        }
        return true;
    });
    d.goLine(current);
    return found;
}

// Component lines of the product follow its quantity: their per-product quantity (`gnote15`)
// times the product line's quantity.
void followComponents(cashier::SaleDesk& d, const std::string& prodno, const Decimal& qty) {
    const long long current = d.currentPkno();
    d.items().scan([&](db::Cursor& c) {
        if (cp950::trim(c.str("prodno")) == prodno && cp950::trim(c.str("okind")) == componentWord()) {
            const Decimal per =
                Decimal::parse(std::string(cp950::trim(c.str("gnote15")))).value_or(Decimal());
            c.replace("tradeqty", (per * qty).round(d.dec.qty));
        }
        return true;
    });
    d.goLine(current);
}

Tiers tiersOf(const cashier::Record& r) {
    Tiers t;
    for (int i = 0; i < 10; ++i) {
        const std::string n = std::to_string(i + 1);
        t.maxqty[i] = r.num("maxqty" + n);
        t.mprice[i] = r.num("mprice" + n);
    }
    return t;
}

std::optional<cashier::Record> goodsRow(db::Database& db, const std::string& goodno) {
    return cashier::readFirst(db, "GOODS", db::Sql(R"("goodno" = ?)"), {cashier::keyText(goodno, 20)},
                              R"("goodno")");
}

// The low-stock warning of 9/397: what the stock would be after the sale of the line's quantity,
// said when it falls below the safety stock. It only informs; the line stays.
void warnLowStock(TileHost& host, const cashier::Record& goods, const Decimal& qty, int qtyDecimals) {
    const Decimal left = goods.num("quantity") - qty;
    if (left < goods.num("safeqty"))
        host.tell(core::Outcome::info("注意!銷售後庫存量: " + left.round(qtyDecimals).toString(qtyDecimals) +
                                      " 將小於安全庫存"));
}

// A price written into the press's line through the desk's own price edit, so the fields, the totals
// and both displays are kept as for a typed price.
void setPrice(cashier::SaleDesk& d, const Decimal& price) {
    d.changePrice([price](const Decimal&) { return std::optional<Decimal>(price); });
}

bool on(const std::optional<Switch>& sw) {
    return sw && sw->on();
}

}  // namespace

std::string componentWord() {
    return core::globals().english() ? "Attach" : "附";
}

CombinedCode cutCombined(std::string_view code) {
    CombinedCode c;
    namespace named = settings::named;
    c.goodsCode =
        part(code, settings::number(named::combinedGoodsFrom), settings::number(named::combinedGoodsLength));
    c.price = Decimal::parse(part(code, settings::number(named::combinedPriceFrom),
                                  settings::number(named::combinedPriceLength)))
                  .value_or(Decimal());
    c.remark = part(code, settings::number(named::combinedRemarkFrom),
                    settings::number(named::combinedRemarkLength));
    return c;
}

std::optional<Decimal> tierPrice(const Tiers& t, const Decimal& qty) {
    for (int i = 0; i < 10; ++i)
        if (!t.maxqty[i].isZero() && t.maxqty[i] >= qty) return t.mprice[i];
    for (int i = 9; i >= 0; --i)
        if (!t.maxqty[i].isZero() && t.maxqty[i] < qty) return t.mprice[i];
    return std::nullopt;
}

std::vector<long long> addComponentLines(TileHost& host, const std::string& prodno, const Decimal& qty) {
    // Each numbered by its key, at no price, its quantity per product kept in `gnote15` for the
    // product line's raises.
    std::vector<long long> added;
    db::Database& tiles = host.tileData();
    if (!cashier::readFirst(tiles, "BOM", db::Sql(R"("prodno" = ?)"), {cashier::keyText(prodno, 20)},
                            R"("prodno")"))
        return added;
    cashier::SaleDesk& d = host.desk();
    for (const cashier::Record& b :
         cashier::readRows(tiles, "BITEM", db::Sql(R"("prodno" = ?)"), {cashier::keyText(prodno, 20)},
                           R"("line_no", "_recno")")) {
        const std::string part(cp950::trim(b.text("goodno")));
        const auto pg = goodsRow(d.db(), part);
        const long long kc = newLine(host);
        if (kc == 0) break;
        added.push_back(kc);
        db::Cursor& c = d.items();
        const Decimal per = b.num("bomqty");
        const std::string perText = per.toString(d.dec.qty);
        c.replace("line_no", Decimal(kc));
        c.replace("goodno", part);
        c.replace("tradeqty", per * qty);
        c.replace("saleprice", Decimal());
        c.replace("cost", !pg                                               ? Decimal()
                          : settings::on(settings::named::tileStandardCost) ? pg->num("scost")
                                                                            : pg->num("cost"));
        c.replace("okind", componentWord());
        c.replace("prodno", prodno);
        c.replace("gnote15", std::string(perText.size() < 13 ? 13 - perText.size() : 0, ' ') + perText);
    }
    return added;
}

std::optional<std::string> packChoice(TileHost& host, const std::string& goodno, bool soldOnly) {
    db::Database& shop = host.desk().db();
    std::vector<std::string> keys{goodno};
    cashier::eachRow(host.tileData(), "GOODSW", db::Sql(R"("pgoodno" = ?)"), {cashier::keyText(goodno, 20)},
                     R"("goodno")", [&](const cashier::Record& r) {
                         keys.push_back(std::string(cp950::trim(r.text("goodno"))));
                         return true;
                     });
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    const auto own = goodsRow(shop, goodno);
    const std::string ounit = own ? std::string(cp950::trim(own->text("unit"))) : std::string();
    QVariantList rows;
    for (const std::string& k : keys) {
        const auto g = goodsRow(shop, k);
        if (!g || (soldOnly && g->integer("stopmark") != 0)) continue;
        Decimal pqty = goodsNumber(host, k, "pqty", "GOODSW");
        if (pqty.isZero()) pqty = Decimal(1);
        rows.push_back(QVariantMap{{"goodno", q(k)},
                                   {"goodname", q(std::string(cp950::trim(g->text("goodname"))))},
                                   {"unit", q(std::string(cp950::trim(g->text("unit"))))},
                                   {"pgoodno", q(goodsText(host, k, "pgoodno", "GOODSW"))},
                                   {"pqty", q(pqty.toString())},
                                   {"ounit", q(ounit)},
                                   {"gbarcode", q(std::string(cp950::trim(g->text("gbarcode"))))},
                                   {"listprice", q(g->num("listprice").toString(host.desk().dec.price))}});
    }
    if (rows.size() < 2) return std::nullopt;
    const QVariantMap back =
        ui::openWindow("lookpgood", host.window(), QVariantList{QVariant(rows)}, "包裝選擇").toMap();
    const std::string chosen = back.value("goodno").toString().trimmed().toStdString();
    if (chosen.empty()) return std::nullopt;
    return chosen;
}

namespace {

// What the press does once the desk's own displays are held back, step by step. The current line
// at its end is the one the tile shows.
struct PressResult {
    bool added = false;  // the sale has a line of the goods afterwards
    bool edit = false;   // the host's line edit follows the displays
};

// One press and what its steps find on the way; a step answering false ends the press with nothing
// added.
struct HeldPress {
    HeldPress(TileHost& h, const TileRules& r) : host(h), rules(r) {}

    TileHost& host;
    const TileRules& rules;
    cashier::SaleDesk& d = host.desk();
    db::Database& db = d.db();
    const visits::Instant now = d.clock()();
    const std::string ctmno = std::string(cp950::trim(d.outp().str("ctmno")));

    bool followUp = false;
    std::optional<cashier::Goods> goods;
    CombinedCode combined;
    bool fromCombined = false;
    std::optional<cashier::Record> row;
    std::string goodno;
    std::optional<Weighing> read;
    Decimal added;
    std::string weightText;
    bool byWeight = false;
    PriceChoice price;
    Decimal pqty;
    long long pk = 0;
    bool appended = false;
    std::optional<Decimal> tiered;

    // The goods: a combined barcode's goods code first, then the whole code; by number, then barcode.
    bool findGoods(const std::string& text) {
        // The follow-up looks the tile's code up as a goods number: a tile carrying a barcode has none.
        const std::optional<cashier::Record> own = goodsRow(db, text);
        followUp = rules.followUp && own && own->integer("pgmark") == 1;

        if (rules.combined && settings::on(settings::named::combinedBarcodes)) {
            combined = cutCombined(text);
            if (!combined.goodsCode.empty()) goods = cashier::findGoodsByText(db, combined.goodsCode);
            fromCombined = goods.has_value();
        }
        if (!goods) goods = cashier::findGoodsByText(db, text);
        row = goods ? goodsRow(db, goods->goodno) : std::nullopt;
        if (!goods || !row) {
            d.touchTile(text);  // says the goods is unknown and writes the totals again
            host.linesChanged();
            return false;
        }
        goodno = goods->goodno;
        return true;
    }

    // The pack choice: the goods or one of its packs.
    bool choosePack() {
        if (rules.packs &&
            (host.serverMode() ? settings::on(settings::named::serverTilePacks) : settings::localTilePacks())) {
            std::optional<std::string> chosen;
            if (!serverRead(host, [&] { chosen = packChoice(host, goodno, false); }, noChannel("002")))
                return false;
            if (chosen && *chosen != goodno)
                if (auto r = goodsRow(db, *chosen)) {
                    goodno = std::string(cp950::trim(r->text("goodno")));
                    row = std::move(r);
                }
        }
        return true;
    }

    // Weighed goods are read before any line changes (weighing.h); a weighing made before the press
    // (the goods-group tile's own) is taken as it is.
    bool weigh(const std::optional<Weighing>& weighed) {
        read = weighed ? weighed : weighGoods(host, *row, rules);
        if (read && read->quantity.sign() <= 0) {
            // Nothing read, or no more than the tare: nothing is added or raised.
            host.tell(kNoWeight);
            finishPress(host, 0);
            return false;
        }
        added = read ? read->quantity : Decimal(1);
        weightText = read ? read->text : std::string();
        byWeight = read.has_value();
        return true;
    }

    // The price and cost by the tile's own settings: a combined barcode's price first (0: the list
    // price), then the dated promotion price of the plain tile.
    void choosePrice() {
        price = tiles::choosePrice(db, host.tileData(), rules.price, *row, ctmno, now.date, d.dec.price,
                                   {.noDiscount = rules.nodismk && goodsFlag(host, goodno, "nodismk") == 1});
        if (fromCombined) {
            price.price = combined.price.isZero() ? row->num("listprice") : combined.price;
            price.preset = false;
        }
        if (rules.dated && !host.serverMode()) {
            const auto x = cashier::readFirst(host.tileData(), "GOODSX", db::Sql(R"("goodno" = ?)"),
                                              {cashier::keyText(goodno, 20)}, R"("goodno")");
            if (x && !x->num("promprice").isZero() && !x->date("bpdate").isEmpty() &&
                !x->date("epdate").isEmpty() && x->date("bpdate") <= now.date &&
                now.date <= x->date("epdate"))
                price.price = x->num("promprice");
        }
        pqty = rules.packs ? goodsNumber(host, goodno, "pqty", "GOODSW") : Decimal(1);
        if (pqty.isZero()) pqty = Decimal(1);
    }

    // Raising the goods' own line instead of a second one.
    void raiseLine() {
        d.goLine(pk);
        const Decimal was = d.items().num("tradeqty");
        const Decimal by = added;
        d.changeQuantity([by](const Decimal& start) { return std::optional<Decimal>(start + by); });
        d.goLine(pk);
        const Decimal raised = d.items().num("tradeqty");
        if (raised != was) {
            if (rules.lowStock && settings::on(settings::named::lowStockWarning))
                warnLowStock(host, *row, raised, d.dec.qty);
            followComponents(d, goodno, raised);
            if (rules.packs && host.serverMode()) {
                d.goLine(pk);
                d.items().replace("wtradeqty", (raised * pqty).round(d.dec.qty));
                d.items().replace("gamount", (raised * d.items().num("saleprice")).round(d.dec.amount));
            }
            d.recount();
            d.goLine(pk);
        }
    }

    // A new line of the goods, or the kit window's lines.
    bool addLine() {
        // A kit's lines are the kit window's; the press ends on its goods line (the last line
        // when the window added none).
        if (const long long kit = rules.kitWindow ? handToKit(host, *row, price) : 0) {
            finishPress(host, kit);
            return false;
        }
        const long long before = d.outp().integer("imaxno");
        d.touchTile(goodno, cashier::LinePrice{price.price, price.cost});
        const long long key = d.outp().integer("imaxno");
        d.goLine(key);
        if (key == before || d.currentPkno() != key) {  // refused: stopped, no key left, too large
            host.linesChanged();
            return false;
        }
        pk = key;
        appended = true;
        host.lineExtras.erase(pk);
        // The remark cut from the code stays even when the code was no combined barcode.
        if (!combined.remark.empty()) d.items().replace("rem", combined.remark);
        if (rules.lowStock && settings::on(settings::named::lowStockWarning))
            warnLowStock(host, *row, d.items().num("tradeqty"), d.dec.qty);
        if (rules.shares != TileRules::Shares::None)
            copyShares(host, pk, goodno, rules.shares == TileRules::Shares::ByMode);
        if (byWeight) {
            const Decimal by = added;
            d.changeQuantity([by](const Decimal&) { return std::optional<Decimal>(by); });
            d.goLine(pk);
            if (d.currentPkno() == pk && d.items().num("tradeqty") != added) {
                // A weight the totals cannot hold (said by the desk): the line must not stay
                // counted as one piece, so it goes again; its key stays taken.
                d.cancelLine();
                host.linesChanged();
                return false;
            }
            // The goods tile's remark: the combined barcode's, a blank and the weight text.
            const std::string rem = rules.combined ? combined.remark + " " + weightText : weightText;
            d.items().replace("rem", cp950::cut(rem, 40));
        }
        if (rules.packs) {
            d.goLine(pk);
            db::Cursor& l = d.items();
            l.replace("goodno2", goodsText(host, goodno, "pgoodno", "GOODSW"));
            l.replace("wtradeqty", (l.num("tradeqty") * pqty).round(d.dec.qty));
            if (host.serverMode()) l.replace("gamount", l.num("tradeqty") * l.num("saleprice"));
        }
        return true;
    }

    // The line's quantity tiers, and the components of a newly added combination.
    void tiersAndComponents() {
        // Quantity tiers price the line by its quantity; goods without tiers keep their price.
        if (rules.tiers && settings::on(settings::named::goodsTileTiers)) {
            d.goLine(pk);
            if (const auto p = tierPrice(tiersOf(*row), d.items().num("tradeqty")); p && !p->isZero()) {
                tiered = *p;
                setPrice(d, *p);
                d.goLine(pk);
                d.items().replace("discrate", Decimal(100));
            }
        }

        if (rules.components && appended && host.softwareVariant() == "001" &&
            settings::on(settings::named::assembledGoods) && row->integer("cobmk") == 1)
            addComponentLines(host, goodno, Decimal(1));
    }

    // The promotions, then the goods' photo and the follow-up.
    PressResult finish() {
        if (rules.promotions) {
            const bool kept = applyPromotions(host, pk, *row, price.preset,
                                              {.timeLimited = settings::on(settings::named::promotionsTimeLimited),
                                               .quantity = settings::on(settings::named::promotionsByQuantity),
                                               .presetYields = settings::on(settings::named::goodsTilePresetYields),
                                               .floorWithPreset = true,
                                               .floorWhenOff = true,
                                               .windowDay = now.date,
                                               .weekdayOf = now.date,
                                               .hhmm = now.time().substr(0, 5),
                                               .unpromoted = tiered ? *tiered : price.price,
                                               .reading = nullptr});
            finishPress(host, pk);
            if (!kept) return {.added = false, .edit = true};
        }

        d.goLine(pk);
        if (rules.photo && host.hasPhotoPanel()) {
            const std::string file(cp950::trim(row->text("photopath")));
            host.showPhoto(!file.empty() && QFileInfo::exists(QString::fromStdString(file)) ? file
                                                                                            : "emplogo.bmp");
        }
        if (followUp) host.followUp();
        host.linesChanged();
        return {.added = true, .edit = true};
    }
};

// The steps in the order every goods press takes them (cashier/press_steps.h).
PressResult pressHeld(TileHost& host, const std::string& text, const TileRules& rules,
                      const std::optional<Weighing>& weighed) {
    HeldPress p(host, rules);
    if (!p.findGoods(text) || !p.choosePack() || !p.weigh(weighed)) return {};
    p.choosePrice();
    p.pk = on(rules.merge) ? goodsLine(p.d, p.goodno) : 0;
    if (p.pk > 0)
        p.raiseLine();
    else if (!p.addLine())
        return {};
    if (rules.headCount) askPeople(host, p.pk, p.goodno);
    p.tiersAndComponents();
    return p.finish();
}

}  // namespace

bool pressGoods(TileHost& host, std::string_view code, const TileRules& rules,
                const std::optional<Weighing>& weighed) {
    const std::string text(cp950::trim(code));
    if (text.empty()) return false;
    cashier::SaleDesk& d = host.desk();
    if (rules.saleStop && saleStopped(host, text, core::globals()._xtoday)) return false;

    // The tile's own outputs, decided before the desk's are held back.
    PressOutputs out{.display = rules.display};
    if (rules.pole == TileRules::Pole::GoodsTile && settings::goodsTileSecondScreen() == 0 &&
        d.devices.pole.connected)
        out.pole = settingsLayout(settings::named::goodsTilePoleText, settings::named::goodsTilePoleKind,
                                  settings::named::goodsTilePoleWidth);
    if (rules.pole == TileRules::Pole::PlainTile && settings::on(settings::named::poleDisplay))
        out.pole = typeLayout(settings::choice(settings::named::poleKind),
                              settings::on(settings::named::poleShowsTotal));

    PressResult r;
    {
        const DeskOutputsHeld held(d);
        r = pressHeld(host, text, rules, weighed);
        if (rules.taxByLine) {
            const long long current = d.currentPkno();
            applyTileTax(host, TaxRule{.perLine = on(rules.taxByLine), .addedKind = cashier::kTriplicate});
            d.goLine(current);
        }
    }
    showPressOutputs(host, out);
    host.linesChanged();
    if (r.edit && (on(rules.lineEdit) || on(rules.lineEditToo))) host.editCurrentLine();
    return r.added;
}

}  // namespace hd::tiles
