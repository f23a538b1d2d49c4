#pragma once
// The scale read by a goods-tile press: whether the goods is weighed, the readings tried, the
// catty-tael text the scale sends and the weight less the tare, as the line's quantity and remark.
//
//   if (auto w = weighGoods(host, goods, rules)) {
//       if (w->quantity.sign() <= 0) return host.tell(kNoWeight);  // nothing read, or no more than the tare
//       line.quantity = w->quantity;  // the weight less the tare
//       line.remark = w->text;        // the catty-tael text, or three blanks
//   }
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/decimal.h"
#include "cashier/press_steps.h"
#include "cashier/reads.h"
#include "tiles/goods_press.h"

class QWidget;

namespace hd::device {
class SerialPort;
}

namespace hd::tiles {

using cashier::kNoWeight;

// One answer of the scale in text form, "1.25,1.4.0": the weight before the first comma, then
// catties, taels and mace at the first two full stops, told as "1斤4兩0" ("8兩0" when the catties
// are 0). An answer without the comma is a weight in catties alone, told as cattyWeight tells it.
// An answer that holds no weight weighs 0.
struct ScaleReading {
    Decimal weight;
    std::string text;
};
ScaleReading parseCattyReading(std::string_view answer);

// The scale of the sale tiles, as every tile that weighs reads it: up to 0/177 answers (below 1
// counts as 1) read on port 0/174, the first that holds a weight taken. In text form each answer
// is read as parseCattyReading reads it; otherwise its weight alone, the text three blanks. A
// weight of 0 when no answer held one.
ScaleReading readTileScale(device::SerialPort& scale, bool textForm = false);

// Whether the goods is weighed at its press: the scale module on (0/172 '1'), weighing at the press
// (0/173 '0') and the goods' `GOODSW.weightmk` 1.
bool weighedAtPress(TileHost& host, const std::string& goodno);

// The tare chosen in the tare window `gettare`, opened with `lnGw` at 0; it leaves the tare in
// `lnGw`, in the unit of the goods' `gw`. Cancelled, blank or below 0, the tare is 0.
Decimal chooseTareIn(QWidget* parent);

// The weighing of a press by `rules.weigh`: nullopt when the goods is not weighed (0/172 '1' and
// 0/173 '0'; the plain and people-count tiles also 0/183 '0', the people-count tile also not the
// host's `pnoweight`; `GOODSW.weightmk` 1). Otherwise up to 0/177 answers read on port 0/174, the
// first whose weight is not 0 taken less the tare (the goods tile's `GOODSW.wgw`, the others' goods
// `gw`); a quantity of 0 or less when nothing was weighed. The text form by 0/184 '1', always for
// the people-count tile and for the plain tile in server mode; else the number form, weight text
// three blanks.
std::optional<Weighing> weighGoods(TileHost& host, const cashier::Record& goods, const TileRules& rules);

}  // namespace hd::tiles
