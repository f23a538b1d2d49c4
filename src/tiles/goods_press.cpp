#include "tiles/goods_press.h"

#include <QFileInfo>

#include "cashier/cashier_rules.h"
#include "cashier/reads.h"
#include "cashier/sale_desk.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "platform/device/scale.h"
#include "platform/text/cp950.h"
#include "tiles/promotions.h"
#include "tiles/sale_lines.h"
#include "tiles/scale_tile.h"
#include "tiles/tax_tile.h"
#include "tiles/tile_pole.h"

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
    return cashier::readFirst(db, "GOODS", db::Sql("\"goodno\" = ?"), {cashier::keyText(goodno, 20)},
                              "\"goodno\"");
}

// The low-stock warning of 9/397: what the stock would be after the sale of the line's quantity,
// said when it falls below the safety stock. It only informs; the line stays.
void warnLowStock(const cashier::Record& goods, const Decimal& qty, int qtyDecimals) {
    const Decimal left = goods.num("quantity") - qty;
    if (left < goods.num("safeqty"))
        core::msgbox("S注意!銷售後庫存量: " + left.round(qtyDecimals).toString(qtyDecimals) +
                     " 將小於安全庫存");
}

// A price written into the press's line through the desk's own price edit, so the fields, the totals
// and both displays are kept as for a typed price.
void setPrice(cashier::SaleDesk& d, const Decimal& price) {
    d.changePrice([price](const Decimal&) { return std::optional<Decimal>(price); });
}

bool on(const std::optional<Switch>& sw) {
    return sw && cashier::settingOn(sw->suffix, sw->pos);
}

}  // namespace

int settingNumber(std::string_view suffix, int pos, int len) {
    // A place number as the settings forms store it: digits, blanks around; anything else is 0.
    int n = 0;
    for (char ch : cp950::trim(cashier::setting(suffix, pos, len))) {
        if (ch < '0' || ch > '9') return 0;
        n = n * 10 + (ch - '0');
    }
    return n;
}

std::string componentWord() {
    return core::globals().english() ? "Attach" : "附";
}

CombinedCode cutCombined(std::string_view code) {
    CombinedCode c;
    c.goodsCode = part(code, settingNumber("5", 207, 2), settingNumber("5", 209, 2));
    c.price = Decimal::parse(part(code, settingNumber("5", 211, 2), settingNumber("5", 213, 2)))
                  .value_or(Decimal());
    c.remark = part(code, settingNumber("5", 215, 2), settingNumber("5", 217, 2));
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
    if (!cashier::readFirst(tiles, "BOM", db::Sql("\"prodno\" = ?"), {cashier::keyText(prodno, 20)},
                            "\"prodno\""))
        return added;
    cashier::SaleDesk& d = host.desk();
    for (const cashier::Record& b :
         cashier::readRows(tiles, "BITEM", db::Sql("\"prodno\" = ?"), {cashier::keyText(prodno, 20)},
                           "\"line_no\", \"_recno\"")) {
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
        c.replace("cost", !pg                                ? Decimal()
                          : cashier::setting("", 328) == "0" ? pg->num("scost")
                                                             : pg->num("cost"));
        c.replace("okind", componentWord());
        c.replace("prodno", prodno);
        c.replace("gnote15", std::string(perText.size() < 13 ? 13 - perText.size() : 0, ' ') + perText);
    }
    return added;
}

bool pressGoods(TileHost& host, std::string_view code, const TileRules& rules,
                const std::optional<Weighing>& weighed) {
    const std::string text(cp950::trim(code));
    if (text.empty()) return false;
    cashier::SaleDesk& d = host.desk();
    db::Database& db = d.db();
    if (rules.saleStop && saleStopped(host, text, core::globals()._xtoday)) return false;

    // A tile with a pole layout of its own: the desk writes nothing on the pole display during the
    // press, and the tile writes the current line in its layout when the press ends, whichever way.
    struct OwnPole {
        TileHost& host;
        std::optional<PoleLayout> layout;
        bool was;
        ~OwnPole() {
            host.desk().devices.pole.connected = was;
            if (layout) showOnPole(host, *layout);
        }
    } ownPole{host, std::nullopt, d.devices.pole.connected};
    if (rules.pole != TileRules::Pole::Desk) {
        d.devices.pole.connected = false;
        if (rules.pole == TileRules::Pole::GoodsTile && cashier::setting("6", 208) == "0" &&
            cashier::setting("3", 91) >= "1")
            ownPole.layout = settingsLayout("6", 381, 380, 382);
        if (rules.pole == TileRules::Pole::PeopleTile && cashier::settingOn("", 300))
            ownPole.layout = typeLayout(cashier::setting("", 387), cashier::setting("0", 171) != "0");
    }

    // The goods: a combined barcode's goods code first, then the whole code; by number, then barcode.
    std::optional<cashier::Goods> goods;
    CombinedCode combined;
    bool fromCombined = false;
    if (rules.combined && cashier::settingOn("5", 206)) {
        combined = cutCombined(text);
        if (!combined.goodsCode.empty()) goods = cashier::findGoodsByText(db, combined.goodsCode);
        fromCombined = goods.has_value();
    }
    if (!goods) goods = cashier::findGoodsByText(db, text);
    const std::optional<cashier::Record> row = goods ? goodsRow(db, goods->goodno) : std::nullopt;
    if (!goods || !row) {
        d.touchTile(text);  // says the goods is unknown and writes the totals again
        host.linesChanged();
        return false;
    }

    // Goods flagged `weightmk` are weighed (0/172 '1', 0/173 '0'; the people-count tile also 0/183
    // '0' and not the host's `pnoweight`): up to 0/177 readings on port 0/174, the first not 0 less
    // the tare `gw`; the weight told in catties and taels (the goods tile: with 0/184 '1' only).
    Decimal added = weighed ? weighed->quantity : Decimal(1);
    std::string weightText = weighed ? weighed->text : std::string();
    bool byWeight = weighed.has_value();
    const bool plainWay = rules.weigh == TileRules::Weigh::PlainTile;
    if (!weighed && rules.weigh != TileRules::Weigh::No && cashier::settingOn("0", 172) &&
        cashier::setting("0", 173) == "0" &&
        (!plainWay || (cashier::setting("0", 183) == "0" && !(rules.people && host.noWeight()))) &&
        goodsFlag(host, goods->goodno, "weightmk", "GOODSW") == 1) {
        const Decimal r =
            device::readWeightTries(host.scale(), settingNumber("0", 174, 2), settingNumber("0", 177, 2));
        added = r.isZero() ? Decimal() : r - row->num("gw");
        if (added.sign() <= 0) {
            // Nothing read, or no more than the tare: nothing is added or raised.
            core::msgbox("S 讀取重量為0,請重試!");
            finishPress(host, 0);
            return false;
        }
        // The weight told in catties and taels: always by the people-count tile, in server mode or
        // with 0/184 '1' by the plain tile, with 0/184 '1' by the goods tile.
        const bool catty = rules.people || cashier::settingOn("0", 184) || (plainWay && host.serverMode());
        weightText = catty ? cattyWeight(r, false, Decimal(), false).text : "   ";
        byWeight = true;
    }

    // Raising the goods' own line instead of a second one.
    long long pk = on(rules.merge) ? goodsLine(d, goods->goodno) : 0;
    bool appended = false;
    if (pk > 0) {
        d.goLine(pk);
        const Decimal was = d.items().num("tradeqty");
        d.changeQuantity([added](const Decimal& start) { return std::optional<Decimal>(start + added); });
        d.goLine(pk);
        const Decimal now = d.items().num("tradeqty");
        if (now != was) {
            if (rules.lowStock && cashier::settingOn("9", 397)) warnLowStock(*row, now, d.dec.qty);
            followComponents(d, goods->goodno, now);
            d.recount();
            d.goLine(pk);
        }
    } else {
        // A kit's lines are the kit window's; the press ends on its goods line (the last line
        // when the window added none).
        if (const long long kit = rules.people ? handToKit(host, *row) : 0) {
            finishPress(host, kit);
            return false;
        }
        const long long before = d.outp().integer("imaxno");
        d.touchTile(goods->goodno);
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
        if (fromCombined && !combined.price.isZero()) setPrice(d, combined.price);
        if (rules.lowStock && cashier::settingOn("9", 397))
            warnLowStock(*row, d.items().num("tradeqty"), d.dec.qty);
        if (rules.people) copyShares(host, pk, goods->goodno);
        if (byWeight) {
            d.changeQuantity([added](const Decimal&) { return std::optional<Decimal>(added); });
            d.goLine(pk);
            // The goods tile's remark: the combined barcode's, a blank and the weight text.
            const std::string rem = rules.combined ? combined.remark + " " + weightText : weightText;
            d.items().replace("rem", cp950::cut(rem, 40));
        }
    }
    if (rules.people) {
        askPeople(host, pk, goods->goodno);
        // The tax by 6/41: the taxable amount line by line, 5 % on a triplicate sale.
        d.goLine(pk);
        applyTileTax(host,
                     TaxRule{.perLine = cashier::settingOn("6", 41), .addedKind = cashier::kTriplicate});
        d.goLine(pk);
    }

    // Quantity tiers price the line by its quantity; goods without tiers keep their price.
    std::optional<Decimal> tiered;
    if (rules.tiers && cashier::settingOn("9", 392)) {
        d.goLine(pk);
        if (const auto p = tierPrice(tiersOf(*row), d.items().num("tradeqty")); p && !p->isZero()) {
            tiered = *p;
            setPrice(d, *p);
            d.goLine(pk);
            d.items().replace("discrate", Decimal(100));
        }
    }

    if (rules.components && appended && host.softwareVariant() == "001" && cashier::settingOn("7", 84) &&
        row->integer("cobmk") == 1)
        addComponentLines(host, goods->goodno, Decimal(1));

    if (rules.promotions) {
        // The preset-price flag of the price the desk charged the member.
        const std::string ctmno(cp950::trim(d.outp().str("ctmno")));
        const visits::Instant now = d.clock()();
        char mode = cashier::setting("4", 385)[0];  // the desk prices modes '0' to '3' only
        if (mode < '0' || mode > '3') mode = '0';
        const PriceChoice member = choosePrice(db, host.tileData(), mode, *row, memberTerms(db, ctmno), ctmno,
                                               now.date, d.dec.price);
        const bool preset = !(fromCombined && !combined.price.isZero()) && member.preset;
        const bool kept = applyPromotions(host, pk, *row, preset,
                                          {.timeLimited = cashier::settingOn("9", 299),
                                           .quantity = cashier::settingOn("9", 300),
                                           .presetYields = cashier::setting("a", 241) == "0",
                                           .floorWithPreset = true,
                                           .floorWhenOff = true,
                                           .windowDay = now.date,
                                           .weekdayOf = now.date,
                                           .hhmm = now.time().substr(0, 5),
                                           .unpromoted = tiered ? *tiered : member.price,
                                           .reading = nullptr});
        finishPress(host, pk);
        if (!kept) {
            if (on(rules.lineEdit) || on(rules.lineEditToo)) host.editCurrentLine();
            return false;
        }
    }

    d.goLine(pk);
    if (rules.photo && host.hasPhotoPanel()) {
        const std::string file(cp950::trim(row->text("photopath")));
        host.showPhoto(!file.empty() && QFileInfo::exists(QString::fromStdString(file)) ? file
                                                                                        : "emplogo.bmp");
    }
    if (rules.followUp && row->integer("pgmark") == 1) host.followUp();
    host.linesChanged();
    if (on(rules.lineEdit) || on(rules.lineEditToo)) host.editCurrentLine();
    return true;
}

}  // namespace hd::tiles
