#pragma once
// Tiles of goods sold by weight: the weighing-screen tile, which fills the screen's goods fields
// and reads the scale, and the tare tile of a sale screen, which adds a weighed goods less its tare
// with the weight told in catties, taels and mace.
//
// Weights in catty mode: 1 catty (斤) = 16 taels (兩), 1 tael = 37.5 grams, a mace a tenth of a tael.
#include <QWidget>
#include <optional>
#include <string>
#include <string_view>

#include "platform/db/database.h"
#include "platform/device/serial_port.h"
#include "platform/text/decimal.h"
#include "tiles/goods_tile.h"
#include "tiles/tile_host.h"
#include "ui/forms/show_outcome.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace hd::tiles {

// ---------------------------------------------------------------- weights

// A reading less its tare: the line's quantity and the weight text of its remark.
struct NetWeight {
    Decimal quantity;
    std::string text;
};
// Catty mode: a reading in catties (or in grams with `grams`) less a tare in catties; the quantity
// in catties (3 places), the text "1斤10兩6" (no catties: "8兩"; whole taels: no mace digit), with
// `showTare` and a tare "載具重:" and the tare in whole taels.
NetWeight cattyWeight(const Decimal& reading, bool grams, const Decimal& tare, bool showTare);
// Number form: the reading less the tare in the reading's unit (3 places); the text three blanks, with
// `showTare` and a tare "載具重:" and the whole tare.
NetWeight plainWeight(const Decimal& reading, const Decimal& tare, bool showTare);
// What the eight-digit display shows of a weight text: catties and taels in 4 places each, a 0 as
// blanks ("1斤10兩6" -> "1  10", "10斤0兩" -> "10", "8兩" -> "8"), without blanks around.
std::string displayedWeight(std::string_view text);

// ---------------------------------------------------------------- the weighing-screen tile

// The weighing screen's goods fields the tile fills.
struct WeighFields {
    std::string goodno;  // fgetkey2
    std::string name;    // getkey4
    std::string spec;    // getkey1
    std::string unit;    // getkey3
    std::string wunit;   // getkey5
    Decimal wgprice;     // getkey8: price per weight unit
    Decimal count;       // getkey7
    Decimal weight;      // getkey6
    std::string mode;    // stextbox5: the main input box's mode text
    std::string input;   // stextbox4: the main input box
};

class WeighHost : public ui::SpeakingHost {
public:
    virtual ~WeighHost() = default;
    virtual db::Database& data() = 0;         // the shop's data (GOODS)
    virtual db::Database& tileData() = 0;     // the tiles' data (GOODSW)
    virtual device::SerialPort& scale() = 0;  // zdmscomqty
    virtual WeighFields& fields() = 0;
    virtual bool showPictures() const { return false; }
    virtual bool showPrices() const { return false; }
    // The main input box takes the focus (after it was cleared); the fields drawn again.
    virtual void focusInput() {}
};

// The press: the goods' fields and the weight (2/1: read the scale on port 2/2, up to 0/5 tries),
// then whatever the goods, the input box cleared and focused and the mode "商品". An unknown code
// changes no field and says nothing.
void pressWeighTile(WeighHost& host, std::string_view code);

class WeighTile : public GoodsTile {
public:
    WeighTile(WeighHost& host, const QString& name, QWidget* parent = nullptr);
    void press() override { pressWeighTile(host_, pgoodno); }

protected:
    bool hostShowsPictures() const override { return host_.showPictures(); }
    bool hostShowsPrices() const override { return host_.showPrices(); }
    int priceDecimals() const override;

private:
    WeighHost& host_;
};

// ---------------------------------------------------------------- the tare tile

class TareHost : public TileHost {
public:
    device::SerialPort& scale() override = 0;  // zdmscomqty
    // The tare window `gettare`: the tare chosen (its variable lnGw, 0 when nothing was chosen), in
    // the unit of the goods' `gw`. Opened by name through the window table.
    virtual Decimal chooseTare();
};

// The press: the goods at its list price (its promotion price inside the promotion dates), weighed
// goods read on the scale less their tare, the weight text in the remark; the totals, both displays
// and the eight-digit display. True when a line was added.
bool pressTareTile(TareHost& host, std::string_view code);

class TareTile : public QWidget {
public:
    TareTile(TareHost& host, const QString& name, QWidget* parent = nullptr);

    std::string pgoodno, pgoodname, ppath;
    Decimal pprice;
    bool pshowpic = false, pshowpri = false, pshowname = false;

    void refresh();
    void press() { pressTareTile(host_, pgoodno); }

    QLabel* image1() const { return image1_; }
    QLineEdit* stextbox1() const { return stextbox1_; }
    QLabel* slabel1() const { return slabel1_; }
    QPushButton* shape3() const { return shape3_; }

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    TareHost& host_;
    QLabel* image1_;
    QLineEdit* stextbox1_;
    QLabel* slabel1_;
    QPushButton* shape3_;
};

}  // namespace hd::tiles
