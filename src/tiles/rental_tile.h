#pragma once
// The rental-order tile: a press adds the goods to the open rental order of a rental-order screen
// (RENT_V and its lines RENTITEM_V, host tables of the tiles' data), priced by the member's dealer
// level, then writes the order's totals to the screen and shows the line on the pole display.
#include <string>
#include <string_view>

#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/device/serial_port.h"
#include "platform/text/decimal.h"
#include "tiles/goods_tile.h"
#include "ui/forms/show_outcome.h"

namespace hd::tiles {

// The rental-order screen's boxes the press writes (the invoice kind it reads).
struct RentBoxes {
    int lineCount = 0;        // stextbox8
    Decimal totalQty;         // stextbox9
    Decimal amount;           // getkey6
    Decimal tax;              // getkey7: kept unless the invoice kind adds tax
    Decimal grandTotal;       // stextbox3
    std::string invoiceKind;  // getkey11: "三聯" adds tax
    std::string lineName;     // stextbox1: the current line's goods name, first 12 places
    Decimal lineNo, lineQty;  // stextbox2, stextbox10
};

class RentHost : public ui::SpeakingHost {
public:
    virtual ~RentHost() = default;
    virtual db::Database& data() = 0;        // GOODS, CTM
    virtual db::Database& tileData() = 0;    // GOODSW
    virtual db::Cursor& rent() = 0;          // RENT_V on the open order
    virtual db::Cursor& rentItems() = 0;     // RENTITEM_V: the open order's lines
    virtual std::string memberNumber() = 0;  // fgetkey2
    virtual RentBoxes& boxes() = 0;
    virtual bool showPictures() const { return false; }
    virtual bool showPrices() const { return false; }
    // The pole display (zdmscom on pdispport, opened for each write) and the eight-digit price
    // display the host keeps open (none without one).
    virtual device::SerialPort* poleDisplay() { return nullptr; }
    virtual int poleDisplayPort() const { return 1; }
    virtual device::SerialPort* priceDisplay() { return nullptr; }
    virtual void editCurrentLine() {}  // shape9
    virtual void linesChanged() {}     // the line grid drawn again
};

// The press. The price: with 1/116 '0' the list price; otherwise dealer levels 1 to 5 take
// their list prices (0 stays 0) and any other level the list price.
// Nothing for an empty code; true when a line was added.
bool pressRentTile(RentHost& host, std::string_view code);

class RentTile : public GoodsTile {
public:
    RentTile(RentHost& host, const QString& name, QWidget* parent = nullptr)
        : GoodsTile(name, parent), host_(host) {}
    void press() override { pressRentTile(host_, pgoodno); }

protected:
    bool hostShowsPictures() const override { return host_.showPictures(); }
    bool hostShowsPrices() const override { return host_.showPrices(); }
    int priceDecimals() const override;

private:
    RentHost& host_;
};

}  // namespace hd::tiles
