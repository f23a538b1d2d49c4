/*
 * Builds a sale tile from stacked child widgets, shows goods data on it and turns a click into a
 * sale action. The constructors create the children once through build(), and resizeEvent places
 * them. The host fills the public goods fields and then calls refresh(), which copies them into
 * the widgets; changing a field alone shows nothing. A click on the top button reaches press(),
 * which picks the sale routine by the tile's kind and passes it the goods code as it stands at
 * that moment.
 */
#include "tiles/goods_tile.h"

#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include "cashier/sale_desk.h"
#include "platform/text/cp950.h"
#include "tiles/goods_press.h"
#include "tiles/sql_tile.h"
#include "tiles/tax_tile.h"

namespace hd::tiles {

QLineEdit* displayBox(QWidget* parent, const char* name, Qt::Alignment align) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    b->setEnabled(false);
    b->setAlignment(align);
    b->setFrame(false);
    // A disabled box would otherwise draw its text greyed out.
    b->setStyleSheet("QLineEdit:disabled { color: black; background: transparent; }");
    return b;
}
QFrame* shape(QWidget* parent, const char* name, const char* colour) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    // The rule selects by object name, so the colour stays on this frame and does not spread to
    // child widgets.
    f->setStyleSheet(QString("QFrame#%1 { background: %2; border-radius: 4px; }").arg(name, colour));
    return f;
}

QPushButton* pressSurface(QWidget* tile, const char* border, std::function<void()> press) {
    auto* b = new QPushButton(tile);
    b->setObjectName("Shape3");
    b->setFlat(true);
    b->setStyleSheet(QString("QPushButton { background: transparent; border: %1; }").arg(border));
    // The tile is the connection's context object, so the callback, which may hold the tile's
    // pointer, is dropped when the tile is destroyed.
    QObject::connect(b, &QPushButton::clicked, tile, std::move(press));
    return b;
}

void showPicture(QLabel* image, const std::string& path) {
    const QString file = QString::fromStdString(std::string(cp950::trim(path)));
    if (!file.isEmpty() && QFileInfo::exists(file)) {
        image->setPixmap(QPixmap(file));
        image->show();
    } else {
        image->clear();
        image->hide();
    }
}

GoodsTile::GoodsTile(TileHost& host, const QString& name, QWidget* parent, Kind kind)
    : QWidget(parent), host_(&host), kind_(kind) {
    setObjectName(name);
    build();
}

// Leaves host_ null: the switches read as off and the price decimals as 0, and press() does
// nothing unless a derived class overrides them.
GoodsTile::GoodsTile(const QString& name, QWidget* parent) : QWidget(parent), kind_(Kind::Plain) {
    setObjectName(name);
    build();
}

bool GoodsTile::hostShowsPictures() const {
    return host_ && host_->showPictures();
}
bool GoodsTile::hostShowsPrices() const {
    return host_ && host_->showPrices();
}
int GoodsTile::priceDecimals() const {
    return host_ ? host_->desk().dec.price : 0;
}

void GoodsTile::build() {
    image1_ = new QLabel(this);
    image1_->setObjectName("Image1");
    image1_->setScaledContents(true);
    slabel1_ = new QLabel(this);
    slabel1_->setObjectName("Slabel1");
    slabel1_->setWordWrap(true);
    slabel1_->setAlignment(Qt::AlignCenter);
    slabel1_->setStyleSheet("QLabel { background: #f4f1e8; border: 1px solid #b9b09a; font-size: 15px; }");
    shape1_ = shape(this, "Shape1", "#fff3c4");
    stextbox1_ = displayBox(this, "Stextbox1", Qt::AlignRight | Qt::AlignVCenter);
    stextbox1_->setText("0");
    shape2_ = shape(this, "Shape2", "#e3ecf7");
    stextbox2_ = displayBox(this, "Stextbox2", Qt::AlignCenter);
    // The lambda calls the virtual press() at click time, so a derived tile's override runs.
    shape3_ = pressSurface(this, "none", [this] { press(); });
    resize(120, 110);
}

void GoodsTile::resizeEvent(QResizeEvent*) {
    // At 120 by 110 the strip height is max(20, 22) = 22: the picture takes y 0 to 88, the name
    // strip covers its lower part from 66, and the price strip starts at 88.
    const int w = width(), h = height(), box = std::max(20, h / 5);
    image1_->setGeometry(0, 0, w, h - box);
    slabel1_->setGeometry(0, 0, w, h - box);
    shape2_->setGeometry(0, h - 2 * box, w, box);
    stextbox2_->setGeometry(2, h - 2 * box, w - 4, box);
    shape1_->setGeometry(0, h - box, w, box);
    stextbox1_->setGeometry(2, h - box, w - 4, box);
    shape3_->setGeometry(0, 0, w, h);
    // The surface must stay above its siblings, or they would cover it and take the clicks.
    shape3_->raise();
}

void GoodsTile::refresh() {
    const QString name = QString::fromStdString(pgoodname);
    slabel1_->setText(name);
    stextbox2_->setText(name);
    stextbox1_->setText(QString::fromStdString(pprice.toString(priceDecimals())));
    pshowpic = hostShowsPictures();
    pshowpri = hostShowsPrices();
    // The name strip is needed only with pictures on; otherwise the large label already carries
    // the name.
    pshowname = pshowpic;
    const bool empty = cp950::trim(pgoodno).empty();
    const std::initializer_list<QWidget*> six{image1_, slabel1_, shape1_, stextbox1_, shape2_, stextbox2_};
    if (kind_ != Kind::Goods)
        for (QWidget* w : six) w->setVisible(!empty);

    if (pshowpic) {
        // The label stays hidden even if the picture file is missing; the name strip still
        // identifies the goods.
        slabel1_->hide();
        showPicture(image1_, ppath);
    } else {
        slabel1_->show();
        image1_->clear();
        image1_->hide();
    }
    shape1_->setVisible(pshowpri);
    // A zero price hides the figure but leaves its coloured strip.
    stextbox1_->setVisible(pshowpri && !pprice.isZero());
    shape2_->setVisible(pshowname);
    stextbox2_->setVisible(pshowname);

    // An empty slot of the goods tile shows nothing.
    if (kind_ == Kind::Goods && empty)
        for (QWidget* w : six) w->hide();
}

void GoodsTile::press() {
    if (!host_) return;
    if (kind_ == Kind::Sql) {
        pressSqlTile(*host_, pgoodno);
        return;
    }
    if (kind_ == Kind::Tax) {
        pressTaxTile(*host_, pgoodno);
        return;
    }
    pressGoods(*host_, pgoodno,
               kind_ == Kind::Goods   ? kGoodsTile
               : kind_ == Kind::Plain ? kPlainTile
                                      : kPeopleTile);
}

}  // namespace hd::tiles
