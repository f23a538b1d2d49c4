#pragma once
// The press of a goods tile without its widget: the tile's code put into the host's open sale through
// the cashier's desk, the one way a line is added (pricing for the member, line keys, stopped goods,
// the totals, the pole display and the customer display).
//
//   pressGoods(host, "4710001");   // goods number, barcode or combined barcode
//
// Around the desk's line the press adds what a tile does beyond the main input box: the combined
// barcode's price and remark (5/206), raising the goods' existing line instead of appending one
// (9/393, its component lines following), quantity-tier prices (9/392), the photo panel, the
// host's follow-up for `pgmark` goods and its line edit (7/255).
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/decimal.h"
#include "tiles/tile_host.h"

namespace hd::tiles {

// The three parts of a combined barcode cut by 5/207 to 5/218 (start and length of each, counted
// from 1); a part whose length is 0 or outside the code is empty.
struct CombinedCode {
    std::string goodsCode;
    Decimal price;
    std::string remark;
};
CombinedCode cutCombined(std::string_view code);

// The quantity-tier price of a quantity: up from tier 1, the first bound not 0 and not below the
// quantity; else down from tier 10, the first bound not 0 below it; nullopt without any bound.
struct Tiers {
    Decimal maxqty[10], mprice[10];
};
std::optional<Decimal> tierPrice(const Tiers& t, const Decimal& qty);

// The press. Nothing for an empty code. True when the sale has a line of the goods afterwards.
bool pressGoods(TileHost& host, std::string_view code);

}  // namespace hd::tiles
