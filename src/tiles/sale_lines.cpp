/*
 * Supplies the steps a sale tile's press is built from: looking up goods and member terms, opening
 * a new line, and closing the press with recount, tax and displays. The desk's item cursor is
 * shared by all of them, so a helper that scans the lines puts the cursor back on the line it
 * started from. The closing step depends on order: the recount comes first, the tile's tax then
 * works from the header's amount, and the displays are written last, once the desk's own output
 * settings are restored.
 */
#include "tiles/sale_lines.h"

#include "cashier/cashier_rules.h"
#include "cashier/press_steps.h"
#include "cashier/sale_desk.h"
#include "documents/sale_document.h"
#include "core/globals.h"
#include "core/handover.h"
#include "core/named/advanced.h"
#include "platform/db/engine.h"
#include "platform/device/serial_port.h"
#include "platform/text/cp950.h"
#include "tiles/goods_press.h"
#include "ui/forms/show_outcome.h"

namespace hd::tiles {

std::string TileHost::taxKind() {
    return desk().boxes.taxKind;
}

// The static object outlives the call, so the returned reference stays valid; callers that reach
// this definition share one port.
device::SerialPort& TileHost::scale() {
    static device::SerialPort none;
    return none;
}

namespace {

std::optional<cashier::Record> extraRow(TileHost& host, const std::string& goodno, const char* table) {
    return cashier::readFirst(host.tileData(), table, db::Sql(R"("goodno" = ?)"),
                              {cashier::keyText(goodno, 20)}, R"("goodno")");
}

}  // namespace

std::optional<cashier::Record> shopGoods(db::Database& shop, const std::string& goodno) {
    return cashier::readFirst(shop, "GOODS", db::Sql(R"("goodno" = ?)"), {cashier::keyText(goodno, 20)},
                              R"("goodno")");
}

// Each call reads the row afresh, as do the text and number versions below, so a caller needing
// several fields pays for one read per field.
long long goodsFlag(TileHost& host, const std::string& goodno, const char* field, const char* table) {
    const auto r = extraRow(host, goodno, table);
    return r ? r->integer(field) : 0;
}

std::string goodsText(TileHost& host, const std::string& goodno, const char* field, const char* table) {
    const auto r = extraRow(host, goodno, table);
    return r ? std::string(cp950::trim(r->text(field))) : std::string();
}

Decimal goodsNumber(TileHost& host, const std::string& goodno, const char* field, const char* table) {
    const auto r = extraRow(host, goodno, table);
    return r ? r->num(field) : Decimal();
}

// An unknown code comes back unchanged, so the result alone does not prove that the goods exist.
std::string resolveGoods(db::Database& shop, const std::string& code) {
    const auto g = cashier::findGoodsByText(shop, code);
    return g ? g->goodno : code;
}

// A discrate of 85 gives 0.85. Zero means no discount is set, and must not turn into a factor that
// makes the price zero.
Decimal rateOf(const Decimal& discrate) {
    return discrate.isZero() ? Decimal(1) : discrate / Decimal(100);
}

MemberTerms memberTerms(db::Database& shop, const std::string& ctmno) {
    MemberTerms t;
    if (cp950::trim(ctmno).empty()) return t;
    if (const auto m = cashier::readMember(shop, ctmno)) {
        t.level = m->outside;
        t.rate = rateOf(m->discrate);
    }
    return t;
}

// Only the goods' first row by _recno decides, and a gmark other than 0 lifts the stop. Both end
// dates count as stopped: a stop from the 1st to the 5th still refuses the goods on the 5th.
bool saleStopped(TileHost& host, const std::string& goodno, const Date& day) {
    const auto r = cashier::readFirst(host.tileData(), "ENDSALES", db::Sql(R"("goodno" = ?)"),
                                      {cashier::keyText(goodno, 20)}, R"("_recno")");
    if (!r || r->integer("gmark") != 0) return false;
    const Date from = r->date("besdate"), to = r->date("eesdate");
    if (day < from || day > to) return false;
    const core::Globals& g = core::globals();
    host.tell(core::Outcome::info("此商品目前於" + g.showDate(from) + "~" + g.showDate(to) +
                                  "停賣狀態,請選擇其它商品"));
    return true;
}

long long newLine(TileHost& host) {
    const auto key = cashier::pressLine(host.desk(), [&](const core::Outcome& o) { return host.tell(o); });
    if (!key) return 0;
    host.lineExtras.erase(key->pkno);  // a key of an earlier sale held by a host that kept them
    return key->pkno;
}

Decimal highestLineNo(cashier::SaleDesk& d) {
    Decimal top;
    eachLine(d, [&](db::Cursor& c) {
        if (c.num("line_no") > top) top = c.num("line_no");
    });
    return top;
}

// The callback gets the sale's live cursor, not a copy. The current key is noted before the scan
// and sought again afterwards, so callers can loop without losing the current line.
void eachLine(cashier::SaleDesk& d, const std::function<void(db::Cursor&)>& f) {
    const long long current = d.currentPkno();
    d.items().scan([&](db::Cursor& c) {
        f(c);
        return true;
    });
    d.goLine(current);
}

std::string triplicateWord() {
    return core::globals().english() ? "Plus_tax" : cashier::kTriplicate;
}

Decimal applyTileTax(TileHost& host, const TaxRule& rule) {
    cashier::SaleDesk& d = host.desk();
    db::Cursor& h = d.outp();
    const int am = d.dec.amount;
    const Decimal a = h.num("amount");
    Decimal b = a, z;
    // Here b gathers the taxable amount and z the zero-rated part. A line of 100 taxed, one of 50
    // with notaxmk 1 and one of 30 with zmark 1 give b = 130 and z = 30, so 5 % is taken on 100
    // and the tax is 5. Goods without a shop row count as taxable.
    if (rule.perLine) {
        b = Decimal();
        eachLine(d, [&](db::Cursor& c) {
            const std::string goodno(cp950::trim(c.str("goodno")));
            const Decimal qty = c.num("tradeqty"), amount = (qty * c.num("saleprice")).round(am);
            const auto g = shopGoods(d.db(), goodno);
            if (!g || g->integer("notaxmk") == 0) b = b + amount;
            // For these goods stax is an amount per unit that leaves the taxable base: 3 units at
            // 2 take off 6.
            if (g && g->integer("staxmk") == 1 && g->integer("shmark") == 0)
                b = b - (qty * g->num("stax")).round(am);
            if (goodsFlag(host, goodno, "zmark") == 1) z = z + amount;
        });
    }
    if (rule.writeBase) {
        h.replace("taxamount", b);
        h.replace("taxamount0", z);
    }
    // When the invoice kind adds no tax, the header's present tax is kept and goes into the totals
    // again.
    Decimal x = h.num("tax");
    const std::string kind(cp950::trim(host.taxKind()));
    const bool adds =
        kind == rule.addedKind || (rule.addedKind == cashier::kTriplicate && kind == triplicateWord());
    if (adds) {
        const Decimal rate = rule.headerRate ? h.num("taxrate") : Decimal(5);
        x = rule.byRecptype && host.recptype() != 1
                ? Decimal()
                : ((rule.perLine ? b - z : a) * rate / Decimal(100)).round(am);
    }
    host.tell(cashier::putTotals(h, a, x));
    return x;
}

// The old values are saved, not assumed, so an inner hold restores the held state and only the
// outermost one lets the desk write again.
DeskOutputsHeld::DeskOutputsHeld(cashier::SaleDesk& d)
    : d_(d), pole_(d.devices.pole.connected), handover_(d.handoverHeld) {
    d.devices.pole.connected = false;
    d.handoverHeld = true;
}

DeskOutputsHeld::~DeskOutputsHeld() {
    d_.devices.pole.connected = pole_;
    d_.handoverHeld = handover_;
}

void showOnCustomerDisplay(TileHost& host, TileDisplay display) {
    bool listLines = true;
    switch (display) {
        case TileDisplay::None:
            return;
        case TileDisplay::GoodsTile: {
            const int second = settings::goodsTileSecondScreen();
            if (second == 0) return;  // the pole display instead
            listLines = second == 1 && settings::on(settings::named::goodsTileScreenLines);
            break;
        }
        case TileDisplay::PlainTile:
            if (!settings::plainTileDisplay() || !settings::plainTileHandover()) return;
            break;
        case TileDisplay::Station:
            break;
    }
    if (!core::dualScreenOn()) return;
    cashier::SaleDesk& d = host.desk();
    const long long pk = d.currentPkno();
    core::LineSync sync;
    Decimal quantity;
    d.items().scan([&](db::Cursor& l) {
        // Taken before the line is pushed, so it is the zero-based position: the third line gives
        // 2.
        if (l.integer("pkno") == pk) sync.current = static_cast<int>(sync.lines.size());
        sync.lines.push_back({static_cast<int>(l.integer("pkno")), l.str("goodno"), l.str("rem"),
                              l.num("tradeqty"), l.num("saleprice"), l.num("tunitqty"),
                              std::string(cp950::trim(l.str("goodname2")))});
        quantity = quantity + l.num("tradeqty");
        return true;
    });
    d.goLine(pk);
    sync.itemcount = core::itemCount(quantity.round(d.dec.qty));
    sync.tamount = d.outp().num("tamount");
    sync.listLines = listLines;
    if (!core::syncLines(sync)) d.noteFailure("客顯資料", "銷售明細無法寫入");
}

void showPressOutputs(TileHost& host, const PressOutputs& out) {
    if (out.pole) showOnPole(host, *out.pole);
    showOnCustomerDisplay(host, out.display);
}

void finishPress(TileHost& host, long long pk, const std::optional<TaxRule>& tax, const PressOutputs& out) {
    cashier::SaleDesk& d = host.desk();
    {
        // The hold covers only this block. It has to end before showPressOutputs, so that the
        // tile's outputs run with the pole's connected flag restored.
        const DeskOutputsHeld held(d);
        // The press's line, or the last line when the press left none.
        if (pk <= 0 || !d.items().locate([pk](db::Cursor& c) { return c.integer("pkno") == pk; })) {
            pk = 0;
            eachLine(d, [&](db::Cursor& c) { pk = c.integer("pkno"); });
        }
        if (!d.showTileLine(pk)) {
            // A line the totals cannot hold does not stay on the sale.
            d.goLine(pk);
            // The key is checked again after goLine, so that if the line was not found no other
            // line is deleted in its place.
            if (pk > 0 && d.currentPkno() == pk) d.items().deleteRow();
            pk = 0;
            eachLine(d, [&](db::Cursor& c) { pk = c.integer("pkno"); });
            d.showTileLine(pk);
            d.sayRefusal();
        }
        if (tax) {
            applyTileTax(host, *tax);
            d.goLine(pk);
        }
    }
    d.goLine(pk);
    showPressOutputs(host, out);
    host.linesChanged();
}

// Only database errors are turned into a message; other exceptions pass through. Whatever the
// callback changed before the error stays changed.
bool serverRead(TileHost& host, const std::function<void()>& read, const core::Outcome& said) {
    try {
        read();
        return true;
    } catch (const db::DbError&) {
        host.tell(said);
        return false;
    }
}

}  // namespace hd::tiles
