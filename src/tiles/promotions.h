#pragma once
// Prices and promotions of the sale tiles: the price by price mode with its preset-price flag, the
// time-limited promotion (a price or a rate inside dates, hours and weekdays, or a goods sold only
// then), the limit-price floor, and the quantity promotion that lets an add-on goods be picked at a
// promotion price once enough of the goods is bought.
//
//   PriceChoice p = choosePrice(shop, tiles, kPlainTilePrice, goods, "M1", today, 0);
//   PromoOutcome o = timeLimited(promotionRow(tiles, "PROMOTION1", "G1", today, "10:00"), p.price,
//                                goods.num("limitprice"), p.preset, weekdayIndex(today), 0, true);
#include <functional>
#include <optional>
#include <string>

#include "cashier/reads.h"
#include "platform/text/dates.h"
#include "platform/text/decimal.h"
#include "tiles/sale_lines.h"
#include "tiles/tile_host.h"
#include "tiles/tile_settings.h"

namespace hd::tiles {

// The unit price of a new line, whether it is a preset price (one the member's terms set, which
// keeps a promotion from undercutting it), and the line's cost.
struct PriceChoice {
    Decimal price;
    bool preset = false;
    Decimal cost;
};
// What a caller knows beyond the goods row: goods not to be discounted (`nodismk`: the discount
// modes give the list price), and the discount factor of another goods (a goods group's, for its
// members).
struct PriceTerms {
    bool noDiscount = false;
    std::optional<Decimal> goodsRate = std::nullopt;
};
// The one pricing routine of the sale tiles, by the tile's own rule (tile_settings.h) for the sale's
// member `ctmno` (none: level 0, factor 1): by the mode read from the rule's place, '0' the list
// price; '1' the dealer price of the member's level (listprice1 … listprice<maxLevel>; a higher
// level prices as 0); '2' that × the goods' discount factor; '3' that × the member's factor (rounded
// to `priceDecimals`); with modes to '5', '4' the member's price list (CGITEM, valid to its edate) and
// '5' the member's last saved price of the goods; another mode the list price. A price of 0 becomes
// the list price. The cost by the rule's cost place.
PriceChoice choosePrice(db::Database& shop, db::Database& tiles, const PriceRule& rule,
                        const cashier::Record& goods, const std::string& ctmno, const Date& today,
                        int priceDecimals, const PriceTerms& terms = {});
// The cost of a goods row by the rule's cost place.
Decimal costByRule(const PriceRule& rule, const cashier::Record& goods);

// A promotion row: PROMOTION1 (time-limited) or PROMOTION2 (quantity; goodno2, tradeqty, tradeqty2).
struct Promotion {
    Decimal promprice, promdis;
    int day[7] = {};  // Monday … Sunday
    int day10 = 0;
    std::string goodno2;
    Decimal tradeqty, tradeqty2;
    bool anyWeekday() const;
};
// The first row of the goods in its window: begin date not after `day`, end date not before it (a
// blank end date matches nothing), `hhmm` from beghour:begmin to endhour:endmin, both included.
std::optional<Promotion> promotionRow(db::Database& tiles, const char* table, const std::string& goodno,
                                      const Date& day, const std::string& hhmm);
// Monday 0 … Sunday 6.
int weekdayIndex(const Date& d);

// What the time-limited promotion does to a line.
struct PromoOutcome {
    std::optional<Decimal> price;  // the line's new saleprice and saleprice2
    bool promoted = false;         // the line becomes a promotion line ("促")
    bool stopped = false;          // a goods sold only inside its promotion, outside it
};
// `floorWithPreset`: a preset price that the promotion does not undercut is still held to the
// limit price, and a promotion below the limit gives the limit (the goods tile); without it the
// line keeps its price (the SQL-aware tile).
PromoOutcome timeLimited(const std::optional<Promotion>& row, const Decimal& saleprice2,
                         const Decimal& limitprice, bool preset, int weekday, int priceDecimals,
                         bool floorWithPreset);
// The limit-price floor: the limit when the price is below it.
std::optional<Decimal> limitFloor(const Decimal& saleprice2, const Decimal& limitprice);

// The quantity promotion's offer to the cashier (the add-on pick `getitemg`).
struct AddOnOffer {
    std::string goodname;            // lcMgoodname: the pressed goods
    std::string goodno2, goodname2;  // lcRet_goodno, lcRet_goodname
    Decimal cost2, listprice2;       // lnRet_gcost, lnRet_listprice
    Decimal maxqty;                  // lnMaxqty
};
// The most that may be picked: the whole sets bought (quantity counted ÷ quantity needed) times the
// add-on quantity per set; 0 when nothing counts.
Decimal addOnMaximum(const Decimal& counted, const Decimal& needed, const Decimal& perSet);
// Opens `getitemg` with the offer; the quantity the cashier confirmed, nullopt when not confirmed.
std::optional<Decimal> pickAddOn(TileHost& host, const AddOnOffer& offer);

// How the promotions run in a press, by tile.
struct PromoRules {
    bool timeLimited = false, quantity = false;
    bool presetYields = false;    // the preset-price flag is cleared first (promotions always win)
    bool floorWithPreset = true;  // see timeLimited
    bool floorWhenOff = false;    // both promotions off and a preset price: the limit floor
    Date windowDay;               // the day the promotion windows are judged on
    Date weekdayOf;               // the day whose weekday flags count
    std::string hhmm;             // the time of day
    // The line's price before any promotion, for a line a promotion priced at an earlier press
    // (raised since): its promotion is taken from this, not from its promotion price again.
    std::optional<Decimal> unpromoted;
    // Told "prom1" before the time-limited promotion's read and "prom2" before the quantity one's.
    std::function<void(const char*)> reading;
};
// The promotions on the press's line `pk` (goods row `goods`, price flag `preset`): its price and
// kind, an add-on line, or the line removed ("S 此商品為限時促銷"). Answers false when the line
// was removed. Lines of the goods are then marked used (`gnote15` "Y").
bool applyPromotions(TileHost& host, long long pk, const cashier::Record& goods, bool preset,
                     const PromoRules& rules);

}  // namespace hd::tiles
