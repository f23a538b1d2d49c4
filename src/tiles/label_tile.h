#pragma once
// The scale-label tile of a label-printing screen: a press fills the screen's label fields from the
// goods (name, 規格, units, gross weight, price per weight unit, expiry date), reads the
// scale, works out the amount and, when the screen prints at once, prints the label. It touches no
// sale.
#include <QWidget>
#include <string>
#include <string_view>

#include "platform/db/database.h"
#include "platform/device/serial_port.h"
#include "platform/text/dates.h"
#include "platform/text/decimal.h"
#include "ui/forms/show_outcome.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace hd::tiles {

// The label screen's fields the tile writes (and the base date it reads).
struct LabelFields {
    std::string goodno;  // Text1 of getkey1
    std::string name;    // stextbox1
    std::string spec;    // stextbox2
    std::string unit;    // stextbox3
    std::string wunit;   // stextbox4
    Decimal gw;          // stextbox5, the goods' gross weight as it stands
    Date baseDate;       // Text1 of getkey6: the date the expiry counts from
    Date expiry;         // Text1 of getkey5
    Decimal wgprice;     // Text1 of getkey3
    Decimal count;       // Text1 of getkey4
    Decimal weight;      // Text1 of getkey2
    Decimal amount;      // stextbox6
};

class LabelHost : public ui::SpeakingHost {
public:
    virtual ~LabelHost() = default;
    virtual db::Database& data() = 0;         // GOODS
    virtual db::Database& tileData() = 0;     // GOODSW
    virtual device::SerialPort& scale() = 0;  // zdmscomqty
    virtual LabelFields& fields() = 0;
    // The host's print button (scmdbtn2), pressed with its variable printchotype set to '1'.
    virtual void printLabel(const std::string& printchotype) = 0;
    // The goods-number box takes the focus; the fields drawn again.
    virtual void focusGoodsBox() {}
};

// The press: a key matching no goods number changes nothing and says nothing. With 2/339 '0' the
// expiry date is the base date plus the goods' days of validity; with '1' a label is printed after a
// weighing that reads a weight. The scale is read when 0/172 is '1' (port 0/174, tries 0/177).
void pressLabelTile(LabelHost& host, std::string_view code);

// The price text of the tile: the price with the price decimals, "/" and the weight unit when there
// is one; empty for 0.
std::string labelPriceText(const Decimal& price, std::string_view wunit, int priceDecimals);

class LabelTile : public QWidget {
public:
    LabelTile(LabelHost& host, const QString& name, QWidget* parent = nullptr);

    std::string pgoodno, pgoodname;
    Decimal pprice;
    std::string pwunit;
    int pshowcolor = 0xFFFFFF;  // back colour of the frame, 0xRRGGBB
    std::string pshowsize;      // font size of the name; blank: the tile's own
    std::string pshowfname;     // font name of the name; blank: the tile's own

    void refresh();
    void press() { pressLabelTile(host_, pgoodno); }

    QFrame* shape1() const { return shape1_; }
    QLineEdit* stextbox1() const { return stextbox1_; }
    QLabel* slabel1() const { return slabel1_; }
    QPushButton* shape3() const { return shape3_; }

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    LabelHost& host_;
    QFrame* shape1_;
    QLineEdit* stextbox1_;
    QLabel* slabel1_;
    QPushButton* shape3_;
};

}  // namespace hd::tiles
