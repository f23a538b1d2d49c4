#pragma once
// What the sale tiles that write their own lines share: the goods, member and sale-stop reads, a new
// line with its key, the taxable amounts and the tax of the tile's kind, and the end of a press
// (recount, current line, both displays, the host's redraw). Internal to src/tiles.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "cashier/reads.h"
#include "core/outcome.h"
#include "platform/text/dates.h"
#include "platform/text/decimal.h"
#include "tiles/tile_host.h"
#include "tiles/tile_pole.h"
#include "tiles/tile_settings.h"

namespace hd::tiles {

inline core::Outcome noGoods() {
    return core::Outcome::info("無此貨品,請重新輸入");
}
inline core::Outcome noGoodsEnglish() {
    return core::Outcome::info("The absence of such goods, please re-enter");
}
// A server read that failed: the channel, with what was being read after it ("002").
inline core::Outcome noChannel(std::string_view reading = {}) {
    return core::Outcome::info("無法建立通道,請重新進入系統" + std::string(reading));
}

// The goods row of the shop, by goods number.
std::optional<cashier::Record> shopGoods(db::Database& shop, const std::string& goodno);
// A field of the goods' row in a goods table of the tiles' own (GOODSX, or GOODSW); 0 or empty
// without a row.
long long goodsFlag(TileHost& host, const std::string& goodno, const char* field,
                    const char* table = "GOODSX");
std::string goodsText(TileHost& host, const std::string& goodno, const char* field,
                      const char* table = "GOODSX");
Decimal goodsNumber(TileHost& host, const std::string& goodno, const char* field,
                    const char* table = "GOODSX");
// The goods number a pressed code names: the goods of that number, else the first with that barcode,
// else the code itself.
std::string resolveGoods(db::Database& shop, const std::string& code);

// The member's dealer level and discount factor (discrate / 100, 1 for 0); level 0 and factor 1
// without a member row.
struct MemberTerms {
    int level = 0;
    Decimal rate = Decimal(1);
};
MemberTerms memberTerms(db::Database& shop, const std::string& ctmno);
// The goods' discount factor: discrate / 100, 1 for 0.
Decimal rateOf(const Decimal& discrate);

// The sale stop of ENDSALES: a row of the goods, not selling again, whose dates hold `day`. Says
// so and answers true.
bool saleStopped(TileHost& host, const std::string& goodno, const Date& day);

// A new line of the sale with the next key and line number (appendLine); 0 when the sale has no
// key left (said). The caller fills its fields.
long long newLine(TileHost& host);
// The highest line number of the sale, 0 for none.
Decimal highestLineNo(cashier::SaleDesk& d);
// Every line of the sale in turn; the current line is kept.
void eachLine(cashier::SaleDesk& d, const std::function<void(db::Cursor&)>& f);

// How a tile taxes the sale after its press. Tiles keep rules of their own beside the desk's recount
// (which takes the header's rate on a triplicate sale and writes no taxable base): a tile that sells
// goods exempt from tax or zero-rated knows them line by line, and each kind of tile has its own
// switch for it (the goods, group, SQL, tax and process tiles), so a site can tax one kind by the
// line without changing how the counter's own keys tax.
struct TaxRule {
    bool perLine = false;     // the taxable and zero-rated amounts summed from each line's goods
    std::string addedKind;    // the invoice kind that adds tax ("三聯", "應稅")
    bool headerRate = false;  // the rate is the header's taxrate, else a fixed 5 %
    bool byRecptype = false;  // only receipt type 1 is taxed; another type has tax 0
    bool writeBase = true;    // taxamount and taxamount0 written to the header
};
// The tax the rule gives the sale (A the amount of the lines): taxamount, taxamount0 written, then
// the header's tax and total. Answers the tax.
Decimal applyTileTax(TileHost& host, const TaxRule& rule);
// "三聯", or "Plus_tax" with English texts.
std::string triplicateWord();

// While a tile presses, the desk writes neither the pole display nor the customer display (its
// own writes of the lines the press adds, prices and recounts): the tile writes its own when the
// press ends. Nested holds keep the outermost.
class DeskOutputsHeld {
public:
    explicit DeskOutputsHeld(cashier::SaleDesk& d);
    ~DeskOutputsHeld();
    DeskOutputsHeld(const DeskOutputsHeld&) = delete;
    DeskOutputsHeld& operator=(const DeskOutputsHeld&) = delete;

private:
    cashier::SaleDesk& d_;
    bool pole_, handover_;
};

// What a tile shows when its press ends: the current line on its pole display in its own layout
// (none: nothing on the pole display) and its customer display.
struct PressOutputs {
    std::optional<PoleLayout> pole = std::nullopt;
    TileDisplay display = TileDisplay::None;
};
// The tile's customer display by its rule, from the open sale: the current line's name and
// "qty X price=amount", the total quantity as the item count, the total, and the lines by key
// (those gone marked) unless the rule leaves them out. Nothing while the station's second screen is
// not in use.
void showOnCustomerDisplay(TileHost& host, TileDisplay display);
void showPressOutputs(TileHost& host, const PressOutputs& out);

// The end of a press: the recount, the line with key `pk` current (the last line when it is gone or
// `pk` is 0), the current-line boxes, the tax of the tile's rule and the tile's outputs, then the
// host's redraw. The desk's own displays are held back throughout.
void finishPress(TileHost& host, long long pk, const std::optional<TaxRule>& tax = std::nullopt,
                 const PressOutputs& out = {});

// A server read of a tile in server mode: its failure ("the channel") said by the host with
// `said` and answered false; the press then ends keeping what it changed.
bool serverRead(TileHost& host, const std::function<void()>& read, const core::Outcome& said = noChannel());

}  // namespace hd::tiles
