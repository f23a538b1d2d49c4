#pragma once
// The scale read by a goods-tile press: whether the goods is weighed, the readings tried, the
// catty-tael text the scale sends and the weight less the tare, as the line's quantity and remark.
//
//   if (auto w = weighGoods(host, goodno, rules)) {
//       if (w->quantity.sign() <= 0) ... "S 讀取重量為0,請重試!"   // nothing read, or no more than the tare
//       else ... line quantity w->quantity, remark w->text
//   }
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/decimal.h"
#include "cashier/reads.h"
#include "tiles/goods_press.h"

namespace hd::tiles {

inline constexpr const char* kNoWeight = "S 讀取重量為0,請重試!";

// One answer of the scale in text form, "1.25,1.4.0": the weight before the first comma, then
// catties, taels and mace at the first two full stops, told as "1斤4兩0" ("8兩0" when the catties
// are 0). An answer without the comma is a weight in catties alone, told as cattyWeight tells it.
// An answer that holds no weight weighs 0.
struct ScaleReading {
    Decimal weight;
    std::string text;
};
ScaleReading parseCattyReading(std::string_view answer);

// The weighing of a press by `rules.weigh`: nullopt when the goods is not weighed (0/172 '1' and
// 0/173 '0'; the plain and people-count tiles also 0/183 '0', the people-count tile also not the
// host's `pnoweight`; `GOODSW.weightmk` 1). Otherwise up to 0/177 answers read on port 0/174, the
// first whose weight is not 0 taken less the tare (the goods tile's `GOODSW.wgw`, the others' goods
// `gw`); a quantity of 0 or less when nothing was weighed. The text form by 0/184 '1', always for
// the people-count tile and for the plain tile in server mode; else the number form, weight text
// three blanks.
std::optional<Weighing> weighGoods(TileHost& host, const cashier::Record& goods, const TileRules& rules);

}  // namespace hd::tiles
