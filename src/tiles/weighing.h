#pragma once
// The scale read by a goods-tile press: whether the goods is weighed, the readings tried, the
// catty-tael text of the text form and the weight less the tare, as the line's quantity and remark.
//
//   if (auto w = weighGoods(host, goodno, WeighFrom::PlainTile)) {
//       if (!w->read()) ... "S 讀取重量為0,請重試!"   // nothing was read, or no more than the tare
//       else ... line quantity w->quantity, remark w->text
//   }
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/decimal.h"
#include "tiles/tile_host.h"

namespace hd::tiles {

inline constexpr const char* kNoWeight = "S 讀取重量為0,請重試!";

// One reading of the scale in text form, "1.25,1.4.0": the weight before the first comma, then
// catties, taels and mace at the first two full stops, told as "1斤4兩0" ("8兩0" with 0 catties).
// Text that is no such reading weighs 0.
struct ScaleReading {
    Decimal weight;
    std::string text;
};
ScaleReading parseCattyReading(std::string_view line);

// Which tile weighs: the goods tile takes its tare from `wgw`; the plain tile from `gw`, needs 0/183
// at '0' as well, and reads the text form also on a database server.
enum class WeighFrom { GoodsTile, PlainTile };

struct Weighing {
    Decimal quantity;  // the reading less the tare; 0 or less when nothing was weighed
    std::string text;  // the weight text (three blanks in number form)
    bool read() const { return quantity.sign() > 0; }
};

// The scale settings of 0/172 to 0/184: nullopt when the goods is not weighed (scale module off,
// scale not in use, goods not flagged `weightmk`, or a host without a scale); otherwise the
// readings tried on the port of 0/174, up to 0/177 times, the first that is not 0 taken.
std::optional<Weighing> weighGoods(TileHost& host, const std::string& goodno, WeighFrom from);

}  // namespace hd::tiles
