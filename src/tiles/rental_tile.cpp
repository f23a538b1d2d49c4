/*
 * Adds one unit of the pressed goods to the open rental order, then brings the screen and the
 * customer-facing display up to date. A press looks the goods up in the shop's data, prices them
 * and appends a line through the host's cursors, then scans all lines again for the totals. The
 * host's boxes must be filled before the display is written, because its total is taken from them.
 */
#include "tiles/rental_tile.h"

#include "cashier/cashier_rules.h"
#include "cashier/reads.h"
#include "core/msgbox.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "documents/sale_document.h"
#include "invoices/sale_data.h"
#include "platform/device/pole_display.h"
#include "platform/device/price_display.h"
#include "platform/text/cp950.h"
#include "platform/text/trimmed.h"

namespace hd::tiles {

namespace {

std::optional<cashier::Record> byGoodno(db::Database& db, const char* table, const std::string& goodno) {
    return cashier::readFirst(db, table, db::Sql(R"("goodno" = ?)"), {cashier::keyText(goodno, 20)},
                              R"("goodno")");
}

std::string goodsName(db::Database& db, const std::string& goodno) {
    const auto row = byGoodno(db, "GOODS", goodno);
    return row ? hd::trimmed(row->text("goodname")) : std::string();
}

// Kind 2 drives the price display and returns even when the host has none, so it never falls
// through to the pole. Kinds 0 and 1 write to the pole; any other kind writes nothing.
void showOnPole(RentHost& host, const cashier::Decimals& dec, const std::string& name, const Decimal& qty,
                const Decimal& price) {
    if (!settings::on(settings::named::rentalTilePole)) return;
    const RentBoxes& b = host.boxes();
    const int kind = settings::choice(settings::named::rentalTilePoleKind);
    if (kind == 2) {
        if (device::SerialPort* p = host.priceDisplay()) {
            if (!settings::on(settings::named::poleShowsTotal))
                device::showOnPriceDisplay(*p, price.round(dec.price).toString(dec.price), '1');
            else
                device::showOnPriceDisplay(*p, b.grandTotal.round(dec.amount).toString(dec.amount), '2');
        }
        return;
    }
    device::SerialPort* pole = host.poleDisplay();
    if (!pole || (kind != 0 && kind != 1)) return;
    device::PoleSettings s;
    s.connected = true;
    s.port = host.poleDisplayPort();
    s.model = kind == 0 ? device::PoleModel::WD304 : device::PoleModel::WD2030;
    const std::string a = invoices::fitNumber(cashier::lineAmount(qty, price, dec.amount), 7, dec.amount);
    const std::string total = invoices::fitNumber(b.grandTotal, 7, dec.amount);
    const device::pole::Texts t =
        kind == 0 ? device::pole::wd304Item(name, invoices::fitNumber(qty, 5, dec.qty), a, total)
                  : device::pole::wd2030Item(a, total);
    device::senddisp(*pole, t.first, t.second, s.port, s);
}

}  // namespace

bool pressRentTile(RentHost& host, std::string_view code) {
    const std::string text(cp950::trim(code));
    if (text.empty()) return false;
    const cashier::Decimals dec = cashier::Decimals::inForce();
    db::Cursor& h = host.rent();
    db::Cursor& l = host.rentItems();

    Decimal lastLine;
    l.scan([&](db::Cursor& c) {
        lastLine = std::max(lastLine, c.num("line_no"));
        return true;
    });
    int level = 0;
    if (const auto m =
            cashier::readFirst(host.data(), "CTM", db::Sql(R"("ctmno" = ?)"),
                               {cashier::keyText(hd::trimmed(host.memberNumber()), 10)}, R"("ctmno")"))
        level = static_cast<int>(m->integer("outside"));

    long long pressed = 0;
    const std::optional<cashier::Goods> goods = cashier::findGoodsByText(host.data(), text);
    const auto row = goods ? byGoodno(host.data(), "GOODS", goods->goodno) : std::nullopt;
    if (!row) {
        host.tell(core::Outcome::info("無此貨品,請重新輸入"));
    } else {
        Decimal price = row->num("listprice");
        // Level 3 reads listprice3. A customer without a member row has level 0, which is outside
        // 1 to 5 and keeps the list price.
        if (settings::on(settings::named::rentalDealerPrices) && level >= 1 && level <= 5)
            price = row->num("listprice" + std::to_string(level));
        const auto extra = byGoodno(host.tileData(), "GOODSW", goods->goodno);
        pressed = h.integer("imaxno") + 1;
        if (l.appendBlank()) {
            // The counter moves only after the append has succeeded, so a failed append uses up no
            // key. With imaxno at 7, line and header both get 8.
            h.replace("imaxno", static_cast<int64_t>(pressed));
            l.replace("rentno", h.str("rentno"));
            l.replace("line_no", lastLine + Decimal(1));
            l.replace("goodno", goods->goodno);
            l.replace("rentqty", Decimal(1));
            l.replace("tradeqty", Decimal(1));
            l.replace("saleprice", price);
            l.replace("pkno", static_cast<int64_t>(pressed));
            l.replace("unitp", extra ? hd::trimmed(extra->text("unitp")) : std::string());
        } else {
            pressed = 0;
        }
    }

    // The order's totals, tax and current line on the screen.
    RentBoxes& b = host.boxes();
    // The recount also runs after an unknown goods or a failed append. Amounts are rounded line by
    // line before they are summed, so the total equals the line amounts added up.
    int count = 0;
    Decimal qty, amount;
    l.scan([&](db::Cursor& c) {
        ++count;
        qty += c.num("rentqty");
        amount += cashier::lineAmount(c.num("rentqty"), c.num("saleprice"), dec.amount);
        return true;
    });
    b.lineCount = count;
    b.totalQty = qty.round(dec.qty);
    b.amount = amount;
    h.replace("taxamount", amount);
    // For this kind an amount of 1000 gives tax 50 and a total of 1050. For other kinds the tax
    // already in the box stays and is still added to the total.
    if (hd::trimmed(b.invoiceKind) == "三聯") b.tax = (amount * *Decimal::parse("0.05")).round(dec.amount);
    b.grandTotal = amount + b.tax;

    bool onLine = false;
    // Returning false at the matching key ends the scan on that line, and the reads below depend
    // on the cursor standing there. When no line was added, the last line is shown instead.
    if (pressed != 0) l.scan([&](db::Cursor& c) { return !(onLine = c.integer("pkno") == pressed); });
    if (!onLine) l.goBottom();
    std::string name;
    Decimal lineQty, linePrice;
    // An order without lines has no row to read; the display then gets an empty name and zero
    // figures.
    if (!l.eof() && !l.bof()) {
        name = goodsName(host.data(), hd::trimmed(l.str("goodno")));
        b.lineName = cp950::cut(name, 12);
        b.lineNo = l.num("line_no");
        b.lineQty = lineQty = l.num("rentqty");
        linePrice = l.num("saleprice");
    }
    host.linesChanged();
    showOnPole(host, dec, name, lineQty, linePrice);
    if (settings::on(settings::named::rentalTileLineEdit)) host.editCurrentLine();
    return pressed != 0;
}

int RentTile::priceDecimals() const {
    return cashier::Decimals::inForce().price;
}

}  // namespace hd::tiles
