#pragma once
// What a screen that places goods tiles supplies. A tile reaches its host only through this: the
// open sale (the cashier's desk, with its views, member, prices, displays and hand-over), the two
// show switches it copies at each refresh, and the host's own actions a press may run. The sales
// screen satisfies it over its SaleDesk; tests satisfy it with a small window of their own.
#include <string>

namespace hd::cashier {
class SaleDesk;
}
namespace hd::db {
class Database;
}
namespace hd::device {
class SerialPort;
}

namespace hd::tiles {

class TileHost {
public:
    virtual ~TileHost() = default;

    // The open sale a press writes into: OUTP_V and OPITEM_V of the host's data session; the
    // member whose prices apply is the sale's member.
    virtual cashier::SaleDesk& desk() = 0;

    // Show pictures on the tiles (the name label hides, and the name box shows).
    virtual bool showPictures() const { return false; }
    // Show the price box on the tiles.
    virtual bool showPrices() const { return false; }

    // The photo panel: true when the host has one that shows the pressed goods' picture.
    virtual bool hasPhotoPanel() const { return false; }
    virtual void showPhoto(const std::string& /*file*/) {}

    // The follow-up for goods flagged `pgmark` 1, run with the goods' line current.
    virtual void followUp() {}
    // The quantity-and-price edit of the current line, run after a press when 7/255 asks for it.
    virtual void editCurrentLine() {}
    // The scale (`zdmscomqty`) and the tiles' data file holding the goods' weighing fields (GOODSW);
    // a host without either weighs nothing.
    virtual device::SerialPort* weighingScale() { return nullptr; }
    virtual db::Database* weighingData() { return nullptr; }

    // After every press: the line grid and the total boxes drawn again from the desk.
    virtual void linesChanged() {}
};

}  // namespace hd::tiles
