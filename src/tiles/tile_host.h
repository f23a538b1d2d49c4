#pragma once
// What a screen that places goods tiles supplies. A tile reaches its host only through this: the
// open sale (the cashier's desk, with its views, member, prices, displays and hand-over), the two
// show switches it copies at each refresh, and the host's own actions a press may run. The sales
// screen satisfies it over its SaleDesk; tests satisfy it with a small window of their own.
#include <map>
#include <string>

#include "core/outcome.h"
#include "ui/forms/show_outcome.h"
#include "platform/text/decimal.h"

class QWidget;

namespace hd::db {
class Database;
}
namespace hd::device {
class SerialPort;
}
namespace hd::cashier {
class SaleDesk;
}

namespace hd::tiles {

// Fields a tile writes on a sale line that the shop's sale lines do not hold; the host keeps them
// with its document by the line's key and saves or abandons them with it.
struct LineExtras {
    Decimal peopleqty;        // people count of the line
    Decimal pointqty;         // points per unit, signed: spent points negative
    Decimal rate[5];          // commission shares rate1 … rate5
    Decimal amount;           // line amount in the house currency
    Decimal oprice, oamount;  // price and amount in the sale's foreign currency
};

// Boxes of a host that the desk does not keep.
struct TileBoxes {
    Decimal foreignTotal;     // getkey8: the foreign-currency total
    std::string foreignText;  // stextbox2 of a foreign-currency sale: "USD$ 1,234.00"
    Decimal points;           // stextbox9 of a points sale: the sale's points
    std::string inputMode;    // stextbox5: the main input box's mode text
};

class TileHost : public ui::SpeakingHost {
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
    // After every press: the line grid and the total boxes drawn again from the desk.
    virtual void linesChanged() {}

    // The tiles' own tables beside the shop's (host_tables.h): sale stops, price lists,
    // promotions, components and the goods fields the shop's goods table lacks.
    virtual db::Database& tileData() = 0;
    // The window the windows a press opens stand over.
    virtual QWidget* window() { return nullptr; }
    // Server mode (`psqlquery`): the tiles that have a server branch take it.
    virtual bool serverMode() const { return false; }
    // The invoice kind of the sale (getkey11); the desk's tax-kind box unless the host has its own.
    virtual std::string taxKind();
    // The receipt type of the sale (`recptype`, which the sale header does not hold): 1 taxed.
    virtual int recptype() const { return 1; }
    // The variant code of the installation (`_xSoftverno`): "001" sells assembled products with
    // their component lines (7/230).
    virtual std::string softwareVariant() const { return "000"; }
    // Decimals of foreign-currency prices and amounts (cOpridec, cOamodec).
    virtual int foreignPriceDecimals() const { return 2; }
    virtual int foreignAmountDecimals() const { return 2; }
    // The weighing scale's serial control (zdmscomqty); a host without a scale has one with no
    // port, which reads nothing.
    virtual device::SerialPort& scale();
    // True when the host never reads the scale (`pnoweight`).
    virtual bool noWeight() const { return false; }
    // The eight-digit price display (zdmscom2), kept open by the host; none without one.
    virtual device::SerialPort* priceDisplay() { return nullptr; }
    // The main input box takes the focus, emptied (stextbox4), after a goods-group tile's press.
    virtual void focusInput() {}
    // The host's action a goods-group tile runs after its press when 6/337 asks for it (shape64).
    virtual void hostAction() {}
    // What a press has to say (a refusal, or a warning after which the press goes on) goes through
    // tell (ui::SpeakingHost).

    // By line key; emptied by the host with each new sale (a new line's key drops what it held).
    std::map<long long, LineExtras> lineExtras;
    TileBoxes tileBoxes;
};

}  // namespace hd::tiles
