/*
 * Decides whether a pressed goods must be weighed, reads the scale until an answer holds a weight,
 * and returns that weight less the tare with a text for the line. The switches and the goods' flag
 * are checked before the port is read, so goods sold by the piece never wait for the scale.
 */
#include "tiles/weighing.h"

#include "cashier/reads.h"
#include "core/named/basic.h"
#include "platform/device/scale.h"
#include "platform/text/cp950.h"
#include "tiles/sale_lines.h"
#include "tiles/scale_tile.h"

namespace hd::tiles {

ScaleReading parseCattyReading(std::string_view answer) {
    ScaleReading r;
    const size_t comma = answer.find(',');
    if (comma == std::string_view::npos) {
        r.weight = device::parseWeightLine(answer);
        if (!r.weight.isZero()) r.text = cattyWeight(r.weight, false, Decimal(), false).text;
        return r;
    }
    r.weight = Decimal::parse(std::string(cp950::trim(answer.substr(0, comma)))).value_or(Decimal());
    const std::string_view rest = answer.substr(comma + 1);
    // In "1.25,1.4.0" the rest is "1.4.0", with full stops at 1 and 3: catties "1", taels "4",
    // mace "0". With one full stop the tael length is oversized and substr stops at the end of the
    // text; with none the whole rest is the catties.
    const size_t dot1 = rest.find('.');
    const size_t dot2 = dot1 == std::string_view::npos ? dot1 : rest.find('.', dot1 + 1);
    const std::string_view catty = rest.substr(0, dot1);
    const std::string_view tael =
        dot1 == std::string_view::npos ? std::string_view() : rest.substr(dot1 + 1, dot2 - dot1 - 1);
    const std::string_view mace = dot2 == std::string_view::npos ? std::string_view() : rest.substr(dot2 + 1);
    r.text = std::string(tael) + "兩" + std::string(mace);
    if (cp950::trim(catty) != "0") r.text = std::string(catty) + "斤" + r.text;
    return r;
}

std::optional<Weighing> weighGoods(TileHost& host, const cashier::Record& goods, const TileRules& rules) {
    using W = TileRules::Weigh;
    if (rules.weigh == W::No || !settings::on(settings::named::scaleModule) ||
        !settings::on(settings::named::weighAtPress))
        return std::nullopt;
    if (rules.weigh == W::PlainTile &&
        (!settings::on(settings::named::plainTilesWeigh) || (rules.people && host.noWeight())))
        return std::nullopt;
    const std::string goodno(cp950::trim(goods.text("goodno")));
    if (goodsFlag(host, goodno, "weightmk", "GOODSW") != 1) return std::nullopt;

    const Decimal tare =
        rules.weigh == W::GoodsTile ? goodsNumber(host, goodno, "wgw", "GOODSW") : goods.num("gw");
    const bool textForm = settings::on(settings::named::weightAsText) || rules.people ||
                          (rules.weigh == W::PlainTile && host.serverMode());
    const int port = settings::scalePort();
    const int tries = settings::scaleTries();

    ScaleReading got;
    // Any weight other than 0 ends the loop, a negative one included.
    for (int i = 0; i < tries && got.weight.isZero(); ++i) {
        const std::string answer = device::readWeightLine(host.scale(), port);
        got = textForm ? parseCattyReading(answer) : ScaleReading{device::parseWeightLine(answer), "   "};
    }
    // An empty Weighing means weighed without result; nullopt above means the goods needs no
    // weighing.
    if (got.weight.isZero()) return Weighing{};
    // 1.25 less a tare of 0.05 gives 1.2, and 0.3 less 0.5 gives -0.2, which is passed on for the
    // caller to refuse. The text still tells the weight before the tare came off.
    return Weighing{(got.weight - tare).round(3), got.text};
}

}  // namespace hd::tiles
