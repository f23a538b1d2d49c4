#pragma once
// The pick tile of a pick-list screen: one goods shown by its key, name, price and picture; a press
// puts the goods into the host's ten-slot pick list, a right click opens the goods window on it.
#include <QWidget>
#include <array>
#include <string>

#include "platform/text/decimal.h"
#include "ui/forms/show_outcome.h"

class QLabel;
class QPushButton;

namespace hd::tiles {

// One slot of the pick list; an empty key is an empty slot.
struct PickSlot {
    std::string goodno, goodname, photopath;
    Decimal quantity;
};
using PickList = std::array<PickSlot, 10>;

// The filled slots closed up in their order and the goods after them with quantity 1 (a goods already
// listed takes a further slot). With ten filled the list stays as it is and the answer is
// "選購暫存已滿".
core::Outcome addToPickList(PickList& list, const std::string& goodno, const std::string& goodname,
                            const std::string& photopath);

// What a pick-list screen supplies: its list, and a redraw after it changed.
class PickHost : public ui::SpeakingHost {
public:
    virtual ~PickHost() = default;
    virtual PickList& pickList() = 0;
    virtual void pickListChanged() {}
};

class PickTile : public QWidget {
public:
    PickTile(PickHost& host, const QString& name, QWidget* parent = nullptr);

    std::string pgoodno, pgoodname, ppath;
    Decimal pprice;

    void refresh();
    bool press();
    // The goods window on the tile's goods, when the rights allow it (1/40 '0': unchecked).
    void openGoods();

    QLabel* slabel1() const { return slabel1_; }
    QLabel* slabel2() const { return slabel2_; }
    QLabel* slabel3() const { return slabel3_; }
    QLabel* image1() const { return image1_; }
    QPushButton* shape3() const { return shape3_; }

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    PickHost& host_;
    QLabel *slabel1_, *slabel2_, *slabel3_, *image1_;
    QPushButton* shape3_;
};

}  // namespace hd::tiles
