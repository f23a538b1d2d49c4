#pragma once
// The points-goods tile: a compact tile of a goods that earns or costs member points, showing its
// name, points and price. A press adds the goods at its list price with the points per unit on the
// line (pointtype 1 none, 2 earned, 3 spent), refuses goods switched off, and warns when the member
// bought the goods on the sale's date already (local mode, goods flagged `repeat`).
#include <QWidget>
#include <string>
#include <string_view>

#include "platform/text/decimal.h"
#include "tiles/tile_host.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace hd::tiles {

// The press. Nothing for an empty code; false when a server read failed.
bool pressPointsTile(TileHost& host, std::string_view code);

class PointsTile : public QWidget {
public:
    PointsTile(TileHost& host, const QString& name, QWidget* parent = nullptr);

    std::string pgoodno, pgoodname;
    Decimal pprice, ppoint;

    // Name, points and price (empty for 0); an empty slot hides all four members. The label
    // `slabel1` of the container holding the tile takes the font size of 3/91 (12 for 0).
    void refresh();
    bool press() { return pressPointsTile(host_, pgoodno); }

    QLabel* slabel1() const { return slabel1_; }
    QLineEdit* stextbox1() const { return stextbox1_; }  // points
    QLineEdit* stextbox2() const { return stextbox2_; }  // price
    QPushButton* shape1() const { return shape1_; }

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    TileHost& host_;
    QLabel* slabel1_;
    QLineEdit* stextbox2_;
    QPushButton* shape1_;
    QLineEdit* stextbox1_;
};

}  // namespace hd::tiles
