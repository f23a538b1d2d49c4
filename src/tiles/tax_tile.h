#pragma once
// The tax tile and the people-count tile's own steps. The tax tile sells at the list price into a
// sale that may be kept in a foreign currency: the price converted by the sale's exchange rate
// (2/340, 2/344), the foreign total in the host's boxes, and the tax by the invoice kind "應稅", the
// receipt type and the sale's tax rate (2/304 '!': the taxable amount line by line). The people-count
// tile's press is the plain tile's (pressGoods, kPeopleTile) with the three steps below.
#include <string>
#include <string_view>

#include "cashier/reads.h"
#include "tiles/promotions.h"
#include "tiles/tile_host.h"

namespace hd::tiles {

// The tax tile's press. Nothing for an empty code; false when a server read failed.
bool pressTaxTile(TileHost& host, std::string_view code);

// A kit (`bommark` 1 with 1/399 '!', local mode only): a line key is taken and the kit window
// `bomadd` opens with the goods, the price and cost the tile chose, its special tax, quantity, the
// key and the next line number, and adds the lines itself. The key when it took the goods over,
// else 0.
long long handToKit(TileHost& host, const cashier::Record& goods, const PriceChoice& price);
// The goods' commission shares onto the new line, when both switches are on: by mode (local 5/414
// and 5/415, server 5/416 and 5/417), or 5/414 and 5/415 in either mode.
void copyShares(TileHost& host, long long pk, const std::string& goodno, bool byMode);
// In server mode with 5/419 on, goods flagged `peoplemk`: the people window `peopleadd` (0, 0, 0)
// and its count (lnPeopkeqty, 0 unless it answers) onto the press's line.
void askPeople(TileHost& host, long long pk, const std::string& goodno);

}  // namespace hd::tiles
