#pragma once
// The SQL-aware goods tile: the goods tile's press for a host whose goods, members, price lists,
// kits and promotions are read from the database in every case, with its own switches: a new line of
// quantity 1 each press carrying its amount, the price by 4/401 (modes '0' to '5', dealer levels 1
// to 5), quantity tiers (9/338), kits, time-limited and quantity promotions (a/111, a/112, a/113)
// judged on the sale's date, the taxable amount line by line (3/386 '!'), the line edit (4/403).
#include <string_view>

#include "tiles/tile_host.h"

namespace hd::tiles {

// The press. Nothing for an empty code. False when a read failed: said, and what the press had
// changed stays, without the totals.
bool pressSqlTile(TileHost& host, std::string_view code);

}  // namespace hd::tiles
