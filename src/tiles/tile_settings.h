#pragma once
// The places of the flag strings a kind of goods tile reads for itself: its switches, how it prices
// and costs a new line, and which customer display it writes. Each tile kind names its own
// (goods_press.h, the tile presses); the one pricing routine, choosePrice (promotions.h), and the
// end of a press (sale_lines.h) take them as they are.
#include <optional>

#include "core/named/advanced.h"
#include "core/named/basic.h"

namespace hd::tiles {

// A switch that a tile reads for itself: its named setting, read by the switch's own rule.
struct Switch {
    settings::named::Switch entry;
    constexpr Switch(const settings::named::Switch& s) : entry(s) {}
    bool on() const { return settings::on(entry); }
};

// How a kind of tile prices and costs the goods of a new line for the sale's member.
struct PriceRule {
    // The price mode; none: the list price whatever the member.
    std::optional<settings::named::Choice> mode = std::nullopt;
    // The highest mode the tile knows: '3' (list, dealer, goods discount, member discount) or '5'
    // (also the member's price list and the member's last price); a higher or other value prices
    // at the list price.
    char lastMode = '3';
    // Dealer levels with a price column of their own (listprice1 … listprice<maxLevel>); a higher
    // level prices as 0, which falls back to the list price.
    int maxLevel = 5;
    // On: every member is priced as dealer level 0 ("no dealer prices").
    std::optional<Switch> dealerOff = std::nullopt;
    // On: the line costs the standard cost `scost`, off the average cost `cost`; none: the line
    // carries no cost.
    std::optional<Switch> cost = std::nullopt;
    // A discount goods (category code beginning "折扣") with a negative list price keeps it.
    bool discountGoodsAtList = false;
};

// The goods tile: 3/354 (modes '0' to '5'), dealer levels 1 to 9, 1/274 '0' no dealer prices, the
// standard cost with 1/115 '0'.
inline constexpr PriceRule kGoodsTilePrice{.mode = settings::named::goodsTilePriceMode,
                                           .lastMode = '5',
                                           .maxLevel = 9,
                                           .dealerOff = settings::named::noDealerPrices,
                                           .cost = settings::named::tileStandardCost,
                                           .discountGoodsAtList = true};
// The SQL-aware tile: 4/401 (modes '0' to '5'), levels 1 to 5, 1/274, the standard cost with 1/115 '0'.
inline constexpr PriceRule kSqlTilePrice{.mode = settings::named::sqlTilePriceMode,
                                         .lastMode = '5',
                                         .dealerOff = settings::named::noDealerPrices,
                                         .cost = settings::named::tileStandardCost};
// The process tile: 6/352, the standard cost with 1/118 '1'.
inline constexpr PriceRule kProcessTilePrice{.mode = settings::named::processTilePriceMode,
                                             .cost = settings::named::processTileStandardCost};
// The plain, people-count and goods-group tiles: 6/336, the standard cost with 6/339 '1'.
inline constexpr PriceRule kPlainTilePrice{.mode = settings::named::plainTilePriceMode,
                                           .cost = settings::named::plainTileStandardCost};
// The tax tile: the list price, no cost.
inline constexpr PriceRule kTaxTilePrice{};
// The points tile: the list price, the standard cost with 2/267 '1'.
inline constexpr PriceRule kPointsTilePrice{.cost = settings::named::standardCost};

// Which customer display a tile writes when its press ends (the hand-over tables, which the
// station writes only while its second screen is in use): none; the goods tile's (6/334 not '0',
// with 6/334 '1' and 6/335 '1' its lines too); the plain, people-count and goods-group tiles'
// (6/341 '1' and 6/342 '0'); the station's own customer display setting.
enum class TileDisplay { None, GoodsTile, PlainTile, Station };

}  // namespace hd::tiles
