#pragma once
// The press of a goods tile without its widget: the tile's code put into the host's open sale through
// the cashier's desk, the one way a line is added (pricing for the member, line keys, stopped goods,
// the totals, the pole display and the customer display).
//
//   pressGoods(host, "4710001");   // goods number, barcode or combined barcode
//
// The line is priced and costed by the tile's own settings (TileRules::price), not the cashier's.
// Around the desk's line the press adds what a tile does beyond the main input box: the combined
// barcode's price and remark (5/401), raising the goods' existing line instead of appending one
// (9/393, its component lines following), quantity-tier prices (9/392), the photo panel, the
// host's follow-up for `pgmark` goods and its line edit (7/255); for the plain tiles the pack
// choice, the dated promotion price, commission shares, the head count and the tax. The desk's own
// displays are held back during the press; the tile's pole display and customer display follow
// the press by its rules.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/named/advanced.h"
#include "platform/text/decimal.h"
#include "tiles/tile_host.h"
#include "tiles/tile_settings.h"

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

// What a kind of sale tile does around the desk's line.
struct TileRules {
    PriceRule price = kGoodsTilePrice;              // how the new line is priced and costed
    std::optional<Switch> merge = std::nullopt;     // raise the goods' existing line instead of appending one
    std::optional<Switch> lineEdit = std::nullopt;  // run the host's quantity-and-price edit after the press
    std::optional<Switch> lineEditToo = std::nullopt;  // a second switch that also asks for it
    bool combined = false;                             // combined barcodes by 5/401
    bool tiers = false;                                // quantity-tier prices by 9/392
    bool lowStock = false;                             // the low-stock warning by 9/397
    bool followUp = false;                             // the host's follow-up for `pgmark` goods
    bool photo = false;                                // the host's photo panel
    bool saleStop = false;                             // the sale stops of ENDSALES
    bool promotions = false;  // time-limited (9/299) and quantity promotions (9/300), a/241
    bool people = false;      // the people-count tile: the host's `pnoweight`, the scale's text form
    bool headCount = false;   // in server mode with 5/419 '1', goods flagged `peoplemk`: `peopleadd`
    // The goods' commission shares onto a new line: by mode (local 5/414 with 5/415, server 5/416
    // with 5/417), or by 5/414 with 5/415 in both modes.
    enum class Shares { None, ByMode, Local } shares = Shares::None;
    bool kitWindow = false;   // kits (`bommark`, 1/399 '!') handed to the kit window `bomadd`
    bool components = false;  // an assembled product's component lines (7/230, variant "001")
    // The plain tile's goods terms: the dated promotion price (GOODSX bpdate … epdate, promprice, local
    // mode), the pack choice (7/229; in server mode 6/348) and a new line's base goods (`goodno2`) and
    // quantity in base units (`wtradeqty`).
    bool dated = false, packs = false;
    // Goods flagged not discountable (`GOODSX.nodismk`) keep the list price under the discount modes.
    bool nodismk = false;
    // The tax after the press: 5 % on a triplicate sale, the taxable amount line by line by this switch.
    std::optional<Switch> taxByLine = std::nullopt;
    // Weighed goods read on the host's scale (0/172, 0/173): the goods tile's way, or the plain
    // tile's (also 0/183; the people-count tile also the host's `pnoweight`).
    enum class Weigh { No, GoodsTile, PlainTile } weigh = Weigh::No;
    // The pole display in the tile's own layout (the desk writes none during a tile's press): none;
    // the goods tile's (6/334 '0' with the cashier's own pole display on, 4/67; 6/381, 6/380,
    // 6/382); the plain tiles' (1/114; type 1/387).
    enum class Pole { None, GoodsTile, PlainTile } pole = Pole::None;
    TileDisplay display = TileDisplay::None;
};
// The goods tile: every extra, its switches in strings 5, 7 and 9.
inline constexpr TileRules kGoodsTile{.price = kGoodsTilePrice,
                                      .merge = settings::named::goodsTileMerge,
                                      .lineEdit = settings::named::goodsTileLineEdit,
                                      .combined = true,
                                      .tiers = true,
                                      .lowStock = true,
                                      .followUp = true,
                                      .photo = true,
                                      .saleStop = true,
                                      .promotions = true,
                                      .components = true,
                                      .weigh = TileRules::Weigh::GoodsTile,
                                      .pole = TileRules::Pole::GoodsTile,
                                      .display = TileDisplay::GoodsTile};
// The plain goods tile: priced by 6/336 (cost 6/339) with its dated promotion price, the pack choice,
// the line merged by 6/338, the edit by 6/337, kits to the kit window, the commission shares by 5/414
// with 5/415, the head count in server mode (5/419), the tax by 6/340, the pole display by 1/114 and
// the customer display by 6/341 and 6/342.
inline constexpr TileRules kPlainTile{.price = kPlainTilePrice,
                                      .merge = settings::named::plainTileMerge,
                                      .lineEdit = settings::named::plainTileLineEdit,
                                      .headCount = true,
                                      .shares = TileRules::Shares::Local,
                                      .kitWindow = true,
                                      .dated = true,
                                      .packs = true,
                                      .taxByLine = settings::named::plainTileTaxByLine,
                                      .weigh = TileRules::Weigh::PlainTile,
                                      .pole = TileRules::Pole::PlainTile,
                                      .display = TileDisplay::PlainTile};
// The people-count tile: as the plain tile without its goods terms, its edit also by 0/181; the
// commission shares by mode, the people count in server mode (5/419).
inline constexpr TileRules kPeopleTile{.price = kPlainTilePrice,
                                       .merge = settings::named::plainTileMerge,
                                       .lineEdit = settings::named::plainTileLineEdit,
                                       .lineEditToo = settings::named::peopleTileLineEdit,
                                       .people = true,
                                       .headCount = true,
                                       .shares = TileRules::Shares::ByMode,
                                       .kitWindow = true,
                                       .taxByLine = settings::named::plainTileTaxByLine,
                                       .weigh = TileRules::Weigh::PlainTile,
                                       .pole = TileRules::Pole::PlainTile,
                                       .display = TileDisplay::PlainTile};

// A number setting of `len` places of flag string `suffix` (digits with blanks around); 0 otherwise.

// The kind word of a component line: "附", "Attach" with English texts (0/97 '!').
std::string componentWord();

// The component lines of an assembled product (its BOM and BITEM rows in the tiles' data) for
// `qty` products, appended after the product's line; their keys. None without a bill of materials.
std::vector<long long> addComponentLines(TileHost& host, const std::string& prodno, const Decimal& qty);

// The pack choice: the goods and the packs of it (`GOODSW.pgoodno`; with `soldOnly` only those not
// stopped), in goods order; with more than one, the one picked in `lookpgood`. Nullopt when none
// was picked or there was no choice.
std::optional<std::string> packChoice(TileHost& host, const std::string& goodno, bool soldOnly);

// The press. Nothing for an empty code. True when the sale has a line of the goods afterwards.
// A weighing made before the press (the goods-group tile's own): the quantity and the weight text.
struct Weighing {
    Decimal quantity;
    std::string text;
};
bool pressGoods(TileHost& host, std::string_view code, const TileRules& rules = kGoodsTile,
                const std::optional<Weighing>& weighed = std::nullopt);

}  // namespace hd::tiles
