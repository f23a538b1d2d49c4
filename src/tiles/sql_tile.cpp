#include "tiles/sql_tile.h"

#include <QFileInfo>

#include "cashier/cashier_rules.h"
#include "cashier/sale_desk.h"
#include "core/globals.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "platform/db/engine.h"
#include "platform/text/cp950.h"
#include "tiles/goods_press.h"
#include "tiles/promotions.h"
#include "tiles/sale_lines.h"

namespace hd::tiles {

namespace {

void price(cashier::SaleDesk& d, const Decimal& p) {
    db::Cursor& l = d.items();
    l.replace("saleprice", p);
    l.replace("saleprice2", p);
    l.replace("gamount", (l.num("tradeqty") * p).round(d.dec.amount));
}

// One press of the tile and what its steps find on the way.
struct SqlPress {
    explicit SqlPress(TileHost& h) : host(h) {}

    TileHost& host;
    cashier::SaleDesk& d = host.desk();
    db::Database& shop = d.db();
    core::Outcome failure = noChannel();  // what a failed read says, by the step reading
    std::string goodno;
    std::optional<cashier::Record> goods;
    visits::Instant now;
    PriceChoice choice;
    long long k = 0;    // the press's line
    std::string ctmno;  // the sale's member, whose prices apply

    // The goods the code names, by number or barcode; said when there is none.
    bool findGoods(const std::string& text) {
        ctmno = std::string(cp950::trim(d.outp().str("ctmno")));
        goodno = resolveGoods(shop, text);
        goods = shopGoods(shop, goodno);
        if (!goods) host.tell(noGoods());
        return goods.has_value();
    }

    // The price and cost by 4/401 for the sale's member, and the goods' photo.
    void choosePrice() {
        now = d.clock()();
        choice =
            tiles::choosePrice(shop, host.tileData(), kSqlTilePrice, *goods, ctmno, now.date, d.dec.price);
        if (host.hasPhotoPanel()) {
            const std::string file(cp950::trim(goods->text("photopath")));
            host.showPhoto(!file.empty() && QFileInfo::exists(QString::fromStdString(file)) ? file
                                                                                            : "emplogo.bmp");
        }
    }

    // A new line of quantity 1 at that price; false when the sale holds none.
    bool addLine() {
        if ((k = newLine(host)) == 0) return false;
        db::Cursor& l = d.items();
        l.replace("goodno", goodno);
        l.replace("tradeqty", Decimal(1));
        l.replace("rem", std::string());
        l.replace("cost", choice.cost);
        l.replace("stax", goods->num("stax"));
        price(d, choice.price);
        return true;
    }

    // Quantity tiers (9/338): with no bound at all the list price.
    void tiers() {
        if (!settings::on(settings::named::sqlTileTiers)) return;
        Tiers t;
        for (int i = 0; i < 10; ++i) {
            t.maxqty[i] = goods->num("maxqty" + std::to_string(i + 1));
            t.mprice[i] = goods->num("mprice" + std::to_string(i + 1));
        }
        d.goLine(k);
        price(d, tierPrice(t, d.items().num("tradeqty")).value_or(goods->num("listprice")));
        d.items().replace("discrate", Decimal(100));
    }

    // A kit's components: numbered by their keys, at no price.
    void components() {
        if (goods->integer("cobmk") != 1 ||
            !cashier::readFirst(host.tileData(), "BOM", db::Sql(R"("prodno" = ?)"),
                                {cashier::keyText(goodno, 20)}, R"("prodno")"))
            return;
        for (const cashier::Record& b :
             cashier::readRows(host.tileData(), "BITEM", db::Sql(R"("prodno" = ?)"),
                               {cashier::keyText(goodno, 20)}, R"("line_no", "_recno")")) {
            const std::string part(cp950::trim(b.text("goodno")));
            const auto pg = shopGoods(shop, part);
            const long long kc = newLine(host);
            if (kc == 0) break;
            db::Cursor& c = d.items();
            c.replace("line_no", Decimal(kc));
            c.replace("goodno", part);
            c.replace("tradeqty", b.num("bomqty"));
            c.replace("saleprice", Decimal());
            c.replace("cost", pg ? costByRule(kSqlTilePrice, *pg) : Decimal());
            c.replace("okind", componentWord());
            c.replace("gamount", Decimal());
        }
    }

    // The time-limited and quantity promotions (a/111-a/113), judged on the sale's date.
    void promotions() {
        const Date saleDay = d.outp().value("tradedate").date();
        applyPromotions(
            host, k, *goods, choice.preset,
            {.timeLimited = settings::on(settings::named::sqlTileTimeLimited),
             .quantity = settings::on(settings::named::sqlTileByQuantity),
             .presetYields = settings::on(settings::named::sqlTilePresetYields),
             .floorWithPreset = false,
             .windowDay = saleDay,
             .weekdayOf = now.date,
             .hhmm = now.time().substr(0, 5),
             .unpromoted = std::nullopt,
             .reading = [this](const char* which) { failure = noChannel(which); }});
    }

    // The end of the press: the totals and the tax line by line by 3/386, the pole display by 4/402 in
    // the layout of 6/377, 6/376, 6/378 (no customer display), then the line edit by 4/403.
    void finish() {
        failure = core::Outcome::info("通道無法建立，請重新進入系統。");
        PressOutputs out;
        if (settings::on(settings::named::sqlTilePole))
            out.pole = settingsLayout(settings::named::sqlTilePoleText, settings::named::sqlTilePoleKind,
                                      settings::named::sqlTilePoleWidth);
        finishPress(host, k,
                    TaxRule{.perLine = settings::on(settings::named::sqlTileTaxPerLine),
                            .addedKind = cashier::kTriplicate},
                    out);
        if (settings::on(settings::named::sqlTileLineEdit)) host.editCurrentLine();
    }
};

}  // namespace

bool pressSqlTile(TileHost& host, std::string_view code) {
    const std::string text(cp950::trim(code));
    if (text.empty()) return true;
    const DeskOutputsHeld held(host.desk());  // the tile writes its own displays
    SqlPress p(host);
    try {
        if (saleStopped(host, text, core::globals()._xtoday)) return true;
        if (p.findGoods(text)) {
            p.choosePrice();
            if (!p.addLine()) {
                finishPress(host, 0);
                return true;
            }
            p.tiers();
            p.components();
            p.promotions();
        }
        p.finish();
        return true;
    } catch (const db::DbError&) {
        host.tell(p.failure);
        host.linesChanged();
        return false;
    }
}

}  // namespace hd::tiles
