/*
 * Turns a press on a goods tile into a filled weighing label. The press looks the goods up, writes
 * its texts and unit price into the host's shared label fields, reads the scale, works out the
 * amount and may print. The widget itself only displays a name and a price per unit taken from its
 * own members, and hands the press on through a surface laid over the whole tile. Those members
 * reach the screen only when `refresh` runs, which the constructor does not do.
 */
#include "tiles/label_tile.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "cashier/reads.h"
#include "core/named/basic.h"
#include "documents/sale_document.h"
#include "platform/device/scale.h"
#include "platform/text/cp950.h"
#include "platform/text/trimmed.h"
#include "tiles/goods_press.h"
#include "tiles/goods_tile.h"
#include "tiles/weighing.h"
#include "ui/forms/show_outcome.h"

namespace hd::tiles {

void pressLabelTile(LabelHost& host, std::string_view code) {
    // The key as the goods number's field holds it: no barcode, no trimming of inner blanks.
    const std::string key = hd::trimmed(cp950::cut(code, 20));
    if (key.empty()) return host.focusGoodsBox();
    const auto row = cashier::readFirst(host.data(), "GOODS", db::Sql(R"("goodno" = ?)"),
                                        {cashier::keyText(key, 20)}, R"("goodno")");
    // Both early returns come before any label field is written, so a blank or unknown code leaves
    // the previous label's values standing.
    if (!row) return host.focusGoodsBox();
    const auto extra = cashier::readFirst(host.tileData(), "GOODSW", db::Sql(R"("goodno" = ?)"),
                                          {cashier::keyText(key, 20)}, R"("goodno")");
    const cashier::Decimals dec = cashier::Decimals::inForce();
    const bool printAtOnce = settings::choice(settings::named::labelTilePrint) == 1;

    LabelFields& f = host.fields();
    f.goodno = key;
    f.name = hd::trimmed(row->text("goodname"));
    f.spec = hd::trimmed(row->text("spec"));
    f.unit = hd::trimmed(row->text("unit"));
    // A goods without a GOODSW row still gets a label, with a blank weight unit and a zero unit
    // price, hence a zero amount.
    f.wunit = extra ? hd::trimmed(extra->text("wunit")) : "";
    f.gw = row->num("gw");
    // Without a base date there is no expiry date: a label never keeps one from an earlier goods.
    if (settings::choice(settings::named::labelTilePrint) == 0)
        f.expiry =
            f.baseDate.isEmpty() ? Date() : f.baseDate.addDays(static_cast<int>(row->integer("effdays")));
    f.wgprice = extra ? extra->num("wgprice") : Decimal();
    f.count = Decimal(1);

    // Stays zero when the scale module is off: the amount is then zero and nothing prints, but no
    // message appears either.
    Decimal weight;
    if (settings::on(settings::named::scaleModule)) {
        weight = readTileScale(host.scale()).weight;
        if (weight.isZero()) host.tell(kNoWeight);
    }
    f.weight = weight;
    // Rounded once, on the product: 0.35 at 120 per unit gives 42.
    f.amount = (weight * f.wgprice).round(dec.amount);
    if (!weight.isZero() && printAtOnce) host.printLabel("1");
    host.focusGoodsBox();
}

// A zero price gives an empty text even when a unit is set; 12.34 with "kg" and two decimals gives
// "12.34/kg".
std::string labelPriceText(const Decimal& price, std::string_view wunit, int priceDecimals) {
    if (price.isZero()) return {};
    std::string t = price.toString(priceDecimals);
    if (const std::string u = hd::trimmed(wunit); !u.empty()) t += "/" + u;
    return t;
}

LabelTile::LabelTile(LabelHost& host, const QString& name, QWidget* parent) : QWidget(parent), host_(host) {
    setObjectName(name);
    shape1_ = new QFrame(this);
    shape1_->setObjectName("Shape1");
    shape1_->setAutoFillBackground(true);
    slabel1_ = new QLabel(this);
    slabel1_->setObjectName("Slabel1");
    slabel1_->setWordWrap(true);
    slabel1_->setAlignment(Qt::AlignCenter);
    stextbox1_ = displayBox(this, "Stextbox1", Qt::AlignCenter);
    shape3_ = pressSurface(this, "1px solid #9a9484", [this] { press(); });
    resize(120, 110);
}

void LabelTile::resizeEvent(QResizeEvent*) {
    const int w = width(), h = height(), box = std::max(22, h / 4);
    // At height 110 the price box takes 27 and the name 79; below 88 the box stays at 22.
    shape1_->setGeometry(0, 0, w, h);
    slabel1_->setGeometry(2, 2, w - 4, h - box - 4);
    stextbox1_->setGeometry(2, h - box, w - 4, box - 2);
    shape3_->setGeometry(0, 0, w, h);
    // The press surface must stay on top, or the name and price widgets would cover it and take
    // the clicks.
    shape3_->raise();
}

void LabelTile::refresh() {
    slabel1_->setText(QString::fromStdString(pgoodname));
    stextbox1_->setText(
        QString::fromStdString(labelPriceText(pprice, pwunit, cashier::Decimals::inForce().price)));
    const bool empty = cp950::trim(pgoodno).empty();
    slabel1_->setVisible(!empty);
    QPalette p = shape1_->palette();
    p.setColor(QPalette::Window, QColor::fromRgb(static_cast<QRgb>(pshowcolor)));
    shape1_->setPalette(p);
    stextbox1_->show();  // the price box shows whatever the key
    QFont font = slabel1_->font();
    // Text that is not a positive number leaves the label's current size unchanged.
    if (const std::string size = hd::trimmed(pshowsize); !size.empty())
        if (const int pt = std::atoi(size.c_str()); pt > 0) font.setPointSize(pt);
    if (const std::string family = hd::trimmed(pshowfname); !family.empty())
        font.setFamily(QString::fromStdString(family));
    slabel1_->setFont(font);
}

}  // namespace hd::tiles
