#pragma once
// The goods tile a sale screen places many times in a grid: the goods' picture or name, optionally
// its price, and a press surface over the whole tile whose click puts the goods into the host's open
// sale (pressGoods). The host sets `pgoodno`, `pgoodname`, `ppath` and `pprice`, then refreshes.
#include <QWidget>
#include <functional>
#include <string>

#include "platform/text/decimal.h"
#include "tiles/tile_host.h"

class QLabel;
class QLineEdit;
class QFrame;
class QPushButton;

namespace hd::tiles {

// The parts tiles are made of: a disabled display box (the price and name boxes), a coloured shape.
QLineEdit* displayBox(QWidget* parent, const char* name, Qt::Alignment align);
QFrame* shape(QWidget* parent, const char* name, const char* colour);
// The press surface `Shape3` laid over a tile, running `press` on a click; `border` a style border.
QPushButton* pressSurface(QWidget* tile, const char* border, std::function<void()> press);

// A tile's picture: shown from the file when the trimmed path names one, else hidden and cleared.
void showPicture(QLabel* image, const std::string& path);

class GoodsTile : public QWidget {
public:
    // The goods tile with every extra, or the plain goods tile (its own switches, and an empty slot
    // whose frames and boxes still follow the host's switches), or the people-count tile (the plain
    // tile's look and press, its line edit also by 0/181), or the SQL-aware tile and the tax tile
    // (the plain tile's look, their own presses).
    enum class Kind { Goods, Plain, People, Sql, Tax };
    GoodsTile(TileHost& host, const QString& name, QWidget* parent = nullptr, Kind kind = Kind::Goods);

    // Set by the host before it refreshes the tile.
    std::string pgoodno;  // goods number or any code the goods box takes; empty: an empty slot
    std::string pgoodname;
    std::string ppath;  // picture file
    Decimal pprice;     // 0: no price
    // Copied from the host at each refresh.
    bool pshowpic = false, pshowpri = false, pshowname = false;

    // The display rule: name, price and picture from the properties and the host's switches; an
    // empty slot of the goods tile shows nothing.
    void refresh();
    // The press, as a click on the press surface.
    virtual void press();

    QLabel* image1() const { return image1_; }
    QLabel* slabel1() const { return slabel1_; }
    QFrame* shape1() const { return shape1_; }
    QLineEdit* stextbox1() const { return stextbox1_; }
    QFrame* shape2() const { return shape2_; }
    QLineEdit* stextbox2() const { return stextbox2_; }
    QPushButton* shape3() const { return shape3_; }

protected:
    // A tile of the same members on a host that is no sale screen: the plain tile's display rule,
    // the switches and price decimals from the virtuals below, the press its own.
    GoodsTile(const QString& name, QWidget* parent);
    virtual bool hostShowsPictures() const;
    virtual bool hostShowsPrices() const;
    virtual int priceDecimals() const;

    void resizeEvent(QResizeEvent*) override;

private:
    void build();

    TileHost* host_ = nullptr;
    Kind kind_;
    QLabel* image1_;
    QLabel* slabel1_;
    QFrame* shape1_;
    QLineEdit* stextbox1_;
    QFrame* shape2_;
    QLineEdit* stextbox2_;
    QPushButton* shape3_;
};

}  // namespace hd::tiles
