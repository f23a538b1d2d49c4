/*
 * Shows one goods as a clickable tile and turns a press into an entry in the host's pick list. The
 * public goods members are plain storage: they appear on screen after refresh, while press and
 * openGoods read them directly. The list belongs to the host, so press changes it by reference and
 * then calls pickListChanged.
 */
#include "tiles/pick_tile.h"

#include <QLabel>
#include <QPushButton>

#include "cashier/cashier_rules.h"
#include "cashier/reads.h"
#include "core/msgbox.h"
#include "core/named/basic.h"
#include "platform/text/cp950.h"
#include "tiles/goods_tile.h"
#include "ui/forms/window_table.h"

namespace hd::tiles {

core::Outcome addToPickList(PickList& list, const std::string& goodno, const std::string& goodname,
                            const std::string& photopath) {
    // Slots with a blank key are dropped wherever they stand: keys in slots 0 and 3 end up in 0
    // and 1, and the new goods goes into 2.
    std::vector<PickSlot> kept;
    for (const PickSlot& s : list)
        if (!cp950::trim(s.goodno).empty()) kept.push_back(s);
    if (kept.size() >= list.size()) return core::Outcome::info("選購暫存已滿");
    kept.push_back({goodno, goodname, photopath, Decimal(1)});
    // Emptied before the copy back, so no old entry survives behind the closed-up ones.
    list = {};
    for (size_t i = 0; i < kept.size(); ++i) list[i] = kept[i];
    return {};
}

PickTile::PickTile(PickHost& host, const QString& name, QWidget* parent) : QWidget(parent), host_(host) {
    setObjectName(name);
    auto label = [this](const char* n, Qt::Alignment a) {
        auto* l = new QLabel(this);
        l->setObjectName(n);
        l->setAlignment(a);
        return l;
    };
    image1_ = label("Image1", Qt::AlignCenter);
    image1_->setScaledContents(true);
    slabel1_ = label("Slabel1", Qt::AlignLeft | Qt::AlignVCenter);
    slabel2_ = label("Slabel2", Qt::AlignLeft | Qt::AlignVCenter);
    slabel3_ = label("Slabel3", Qt::AlignRight | Qt::AlignVCenter);
    shape3_ = pressSurface(this, "1px solid #b9b09a", [this] { press(); });
    shape3_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(shape3_, &QPushButton::customContextMenuRequested, this, [this] { openGoods(); });
    resize(150, 130);
}

void PickTile::resizeEvent(QResizeEvent*) {
    // At the starting height of 130 a text row is 130 / 6 = 21 high, which leaves 130 - 63 = 67
    // for the picture.
    const int w = width(), h = height(), row = std::max(18, h / 6);
    image1_->setGeometry(0, 0, w, h - 3 * row);
    slabel1_->setGeometry(4, h - 3 * row, w - 8, row);
    slabel2_->setGeometry(4, h - 2 * row, w - 8, row);
    slabel3_->setGeometry(4, h - row, w - 8, row);
    shape3_->setGeometry(0, 0, w, h);
    // The button has to lie above the labels, or a click on one of them would not reach it.
    shape3_->raise();
}

void PickTile::refresh() {
    slabel1_->setText(QString::fromStdString(pgoodno));
    slabel2_->setText(QString::fromStdString(pgoodname));
    const int decimals = cashier::Decimals::inForce().price;
    slabel3_->setText(pprice.isZero() ? QString() : QString::fromStdString("$" + pprice.toString(decimals)));
    showPicture(image1_, ppath);
}

bool PickTile::press() {
    // The empty outcome of a successful add tests false, so this branch runs just for the full
    // list.
    if (const core::Outcome full = addToPickList(host_.pickList(), pgoodno, pgoodname, ppath)) {
        host_.tell(full);
        return false;
    }
    host_.pickListChanged();
    return true;
}

void PickTile::openGoods() {
    // No per-window rights table is kept: with the check on (anything but '0') nothing allows it.
    if (settings::on(settings::named::pickTileRightsCheck)) {
        host_.tell(core::Outcome::info("使用權限不足,不可使用此功能"));
        return;
    }
    ui::openWindow("goods", this, {11, 7, QString::fromStdString(pgoodno), 1});
}

}  // namespace hd::tiles
