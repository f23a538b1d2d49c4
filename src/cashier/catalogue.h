#pragma once
// The catalogue pages of the sales screen: POSGSET rows in page-key order (`tindex`, then `thno`),
// six of them on the category tabs at a time, and the twenty goods of one page on the product
// tiles. Read afresh at each press: a page or goods changed at another station shows at the next.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/outcome.h"
#include "platform/db/database.h"
#include "platform/text/decimal.h"

namespace hd::cashier {

inline constexpr int kTabs = 6;
inline constexpr int kTiles = 20;

struct Page {
    std::string thno, tindex, thname;  // as stored (no trailing blanks)
    // The page key: `tindex` padded to 4 places, then `thno` padded to 10.
    std::string key() const;
};

// The first `n` pages; the first `n` after the page `after`; the last `n` before the page `before`,
// all in page-key order.
std::vector<Page> firstPages(db::Database& db, int n = kTabs);
std::vector<Page> pagesAfter(db::Database& db, const Page& after, int n = kTabs);
std::vector<Page> pagesBefore(db::Database& db, const Page& before, int n = kTabs);

// One product tile: the goods of a page position with its name, list price and unit minutes (all
// empty and 0 for a blank position, and only the number for goods that are not on file).
struct Tile {
    std::string goodno, goodname;
    Decimal price, tunitqty;
};
using Tiles = std::array<Tile, kTiles>;
// The tiles of the first page (in code order) whose number is `thno`; nullopt when there is none.
std::optional<Tiles> pageTiles(db::Database& db, const std::string& thno);

// The six category tabs: their pages, paged back and forth by six.
class CategoryTabs {
public:
    std::array<std::optional<Page>, kTabs> slot;  // the six slots, tab 1 first

    // Fills the pages from a list (at most six are placed); true when slot 1 then holds a page, which
    // the caller shows on the tiles.
    bool fill(const std::vector<Page>& pages);
    // The page turns answer as fill does, with what the window says first.
    // 下頁: "已為最後一頁" when slot 1 holds a page and slot 6 is empty (nothing changes, no);
    // otherwise the six pages after slot 6's (an empty slot 6 follows from the first page).
    core::Reply next(db::Database& db);
    // 上頁: the six pages before slot 1's; none ("已為最前頁", said): the first six.
    core::Reply previous(db::Database& db);
};

}  // namespace hd::cashier
