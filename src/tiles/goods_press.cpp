#include "tiles/goods_press.h"

#include <QFileInfo>

#include "cashier/cashier_rules.h"
#include "cashier/reads.h"
#include "cashier/sale_desk.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "platform/text/cp950.h"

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

bool pressGoods(TileHost& host, std::string_view code, const TileRules& rules) {
    const std::string text(cp950::trim(code));
    if (text.empty()) return false;
    cashier::SaleDesk& d = host.desk();
    db::Database& db = d.db();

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

    // Raising the goods' own line instead of a second one.
    long long pk = on(rules.merge) ? goodsLine(d, goods->goodno) : 0;
    if (pk > 0) {
        d.goLine(pk);
        const Decimal was = d.items().num("tradeqty");
        d.changeQuantity([](const Decimal& start) { return std::optional<Decimal>(start + Decimal(1)); });
        d.goLine(pk);
        const Decimal now = d.items().num("tradeqty");
        if (now != was) {
            if (rules.lowStock && cashier::settingOn("9", 397)) warnLowStock(*row, now, d.dec.qty);
            followComponents(d, goods->goodno, now);
            d.recount();
            d.goLine(pk);
        }
    } else {
        const long long before = d.outp().integer("imaxno");
        d.touchTile(goods->goodno);
        const long long key = d.outp().integer("imaxno");
        d.goLine(key);
        if (key == before || d.currentPkno() != key) {  // refused: stopped, no key left, too large
            host.linesChanged();
            return false;
        }
        pk = key;
        // The remark cut from the code stays even when the code was no combined barcode.
        if (!combined.remark.empty()) d.items().replace("rem", combined.remark);
        if (fromCombined && !combined.price.isZero()) setPrice(d, combined.price);
        if (rules.lowStock && cashier::settingOn("9", 397))
            warnLowStock(*row, d.items().num("tradeqty"), d.dec.qty);
    }

    // Quantity tiers price the line by its quantity; goods without tiers keep their price.
    if (rules.tiers && cashier::settingOn("9", 392)) {
        d.goLine(pk);
        if (const auto p = tierPrice(tiersOf(*row), d.items().num("tradeqty")); p && !p->isZero()) {
            setPrice(d, *p);
            d.goLine(pk);
            d.items().replace("discrate", Decimal(100));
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
