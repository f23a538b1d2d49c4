/*
 * Adds one unit of a goods to the current sale together with its points, then totals the points of
 * the sale and finishes the press; the widget shows the goods and forwards its click. The press
 * fills the new line through the desk's item cursor, but keeps the points beside it in the host's
 * lineExtras, under the line's key. The total is rebuilt from the lines each time instead of being
 * carried forward, so it follows later changes of quantity.
 */
#include "tiles/points_tile.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "cashier/cashier_rules.h"
#include "cashier/sale_desk.h"
#include "core/msgbox.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "platform/text/cp950.h"
#include "tiles/goods_tile.h"
#include "tiles/promotions.h"
#include "tiles/sale_lines.h"
#include "ui/forms/show_outcome.h"

namespace hd::tiles {

// True does not mean that a line was added: an empty code, a goods switched off and an unknown
// goods answer true as well.
bool pressPointsTile(TileHost& host, std::string_view code) {
    const std::string goodno(cp950::trim(code));
    if (goodno.empty()) return true;
    cashier::SaleDesk& d = host.desk();
    const DeskOutputsHeld held(d);  // the tile writes its own displays
    db::Database& shop = d.db();
    std::optional<cashier::Record> goods;
    // A failed read leaves here, before any line has been opened or changed.
    if (!serverRead(host, [&] { goods = shopGoods(shop, goodno); })) return false;
    // An unknown goods passes this check and is refused as not found.
    if (goods && goods->integer("stopmark") == 1) {
        host.tell(core::Outcome::info("此品項目前停用狀態,請選擇其它品項"));
        return true;
    }
    // Stays 0 when the goods is unknown or newLine gives no line. The points total and finishPress
    // still run then, with 0 as the line.
    long long k = 0;
    if (!goods) {
        host.tell(noGoods());
    } else if ((k = newLine(host)) != 0) {
        const long long type = goods->integer("pointtype");
        const Decimal per = goods->num("pointqty");
        // The sign carries the direction. With a pointqty of 5, type 1 gives 0, type 3 gives -5,
        // and any other type, 2 included, gives 5.
        const Decimal points = type == 1 ? Decimal() : type == 3 ? Decimal() - per : per;
        // Only the price and the cost of the answer are used; the preset flag is not read in this
        // press.
        const PriceChoice chosen =
            choosePrice(shop, host.tileData(), kPointsTilePrice, *goods,
                        std::string(cp950::trim(d.outp().str("ctmno"))), d.clock()().date, d.dec.price);
        const Decimal price = chosen.price;
        db::Cursor& l = d.items();
        l.replace("goodno", goodno);
        l.replace("tradeqty", Decimal(1));
        l.replace("saleprice", price);
        l.replace("saleprice2", price);
        l.replace("cost", chosen.cost);
        l.replace("goodno2", goodsText(host, goodno, "pgoodno", "GOODSW"));
        // The key must be the line's pkno, because the total below looks the points up by that
        // field.
        host.lineExtras[k].pointqty = points;

        // Bought today: saved sales only; the line stays.
        if (!host.serverMode() && goodsFlag(host, goodno, "repeat") == 1 &&
            cashier::readFirst(shop, "OPITEM",
                               db::Sql(R"("ctmno" = ? AND "tradedate" = ? AND "goodno" = ?)"),
                               {cashier::keyText(d.outp().str("ctmno"), 10),
                                d.outp().value("tradedate").date().toIso(), cashier::keyText(goodno, 20)},
                               R"("_recno")"))
            host.tell(core::Outcome::info("此商品今日已購入過!"));
    }

    // The sale's points: each line's quantity × points, rounded, and the sum rounded again.
    Decimal total;
    // Lines without an entry in lineExtras add nothing. Two units at 5 points and one at -3 make
    // 10 - 3 = 7.
    eachLine(d, [&](db::Cursor& c) {
        const auto it = host.lineExtras.find(c.integer("pkno"));
        if (it != host.lineExtras.end())
            total = total + (c.num("tradeqty") * it->second.pointqty).round(d.dec.qty);
    });
    host.tileBoxes.points = total.round(d.dec.qty);
    // The pole display by 4/67 and 4/70; this tile writes no customer display.
    PressOutputs out;
    if (settings::on(settings::named::poleConnected))
        out.pole = typeLayout(settings::choice(settings::named::pointsTilePoleType),
                              settings::on(settings::named::pointsTilePoleTotal), true);
    finishPress(host, k, TaxRule{.addedKind = cashier::kTriplicate, .headerRate = true, .writeBase = false},
                out);
    return true;
}

PointsTile::PointsTile(TileHost& host, const QString& name, QWidget* parent) : QWidget(parent), host_(host) {
    setObjectName(name);
    slabel1_ = new QLabel(this);
    slabel1_->setObjectName("Slabel1");
    slabel1_->setWordWrap(true);
    slabel1_->setAlignment(Qt::AlignCenter);
    slabel1_->setStyleSheet("QLabel { background: #eef5e9; border: 1px solid #9db38c; font-size: 15px; }");
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    stextbox2_ = displayBox(this, "Stextbox2", right);
    shape1_ = pressSurface(this, "none", [this] { press(); });
    shape1_->setObjectName("Shape1");
    // Created after the button, so it starts out above it in the stacking order; resizeEvent puts
    // the button back on top.
    stextbox1_ = displayBox(this, "Stextbox1", right);
    resize(120, 90);
}

void PointsTile::resizeEvent(QResizeEvent*) {
    // At the starting height of 90 the bottom row is 90 / 4 = 22 high; below a height of 80 it
    // stays at 20 and the name gives up the space.
    const int w = width(), h = height(), row = std::max(20, h / 4);
    slabel1_->setGeometry(0, 0, w, h - row);
    stextbox1_->setGeometry(2, h - row, w / 2 - 2, row);
    stextbox2_->setGeometry(w / 2, h - row, w / 2 - 2, row);
    shape1_->setGeometry(0, 0, w, h);
    shape1_->raise();
}

void PointsTile::refresh() {
    const cashier::Decimals& dec = host_.desk().dec;
    slabel1_->setText(QString::fromStdString(pgoodname));
    stextbox1_->setText(ppoint.isZero() ? QString() : QString::fromStdString(ppoint.toString(dec.qty)));
    stextbox2_->setText(pprice.isZero() ? QString() : QString::fromStdString(pprice.toString(dec.price)));
    // The button is hidden along with the rest, so an empty slot cannot be clicked.
    const bool shown = !cp950::trim(pgoodno).empty();
    for (QWidget* w : std::initializer_list<QWidget*>{shape1_, stextbox1_, stextbox2_, slabel1_})
        w->setVisible(shown);
    // The search stops at the container's direct children, so a label of that name deeper down is
    // not touched, and a container without one is left as it is.
    if (QWidget* holder = parentWidget())
        if (auto* label = holder->findChild<QLabel*>("slabel1", Qt::FindDirectChildrenOnly)) {
            QFont f = label->font();
            f.setPointSize(settings::catalogueFontSize());
            label->setFont(f);
        }
}

}  // namespace hd::tiles
