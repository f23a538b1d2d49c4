#pragma once
// The goods-group tile: the plain tile's press (the line merged by 6/338) for shops that sell goods
// groups and paired promotions. Goods no longer sold are refused ("S 此貨號已停售"); the goods'
// current promotions are hinted (9/131 with f/362, window `lookpromorem`); goods flagged `nodismk`
// keep their list price under the discount modes; the stock left is compared with the safety stock
// (7/310); a matching promotion (9/131, PROMO type 2, picked in `getpromo`) adds a second goods at
// its special price, or at its list price with a discount line; a goods group (`gpmark`) adds a line
// for each member goods picked in `lookpgitemno` and none of its own.
#include <QWidget>
#include <string>
#include <string_view>

#include "platform/text/decimal.h"
#include "tiles/tile_host.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace hd::tiles {

// The press. Nothing for an empty code; false when the goods is no longer sold or a read failed.
bool pressGroupTile(TileHost& host, std::string_view code);

class GroupTile : public QWidget {
public:
    GroupTile(TileHost& host, const QString& name, QWidget* parent = nullptr);

    std::string pgoodno, pgoodname;
    Decimal pprice;
    bool pshowpic = false, pshowpri = false, pshowname = false;
    int pshowcolor = 16114104;  // back frame colour as a number (blue × 65536 + green × 256 + red)
    std::string pshowsize;      // font size of the name label; blank: the tile's own
    std::string pshowfname;     // font name of the name label; blank: the tile's own

    void refresh();
    bool press() { return pressGroupTile(host_, pgoodno); }

    QFrame* shape1() const { return shape1_; }
    QLineEdit* stextbox1() const { return stextbox1_; }
    QLineEdit* stextbox2() const { return stextbox2_; }
    QLabel* slabel1() const { return slabel1_; }
    QPushButton* shape3() const { return shape3_; }

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    TileHost& host_;
    QFrame* shape1_;
    QLineEdit* stextbox1_;
    QLineEdit* stextbox2_;
    QLabel* slabel1_;
    QPushButton* shape3_;
};

}  // namespace hd::tiles
