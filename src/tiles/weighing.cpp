#include "tiles/weighing.h"

#include "cashier/cashier_rules.h"
#include "cashier/reads.h"
#include "cashier/sale_desk.h"
#include "platform/device/scale.h"
#include "platform/text/cp950.h"
#include "tiles/goods_press.h"

namespace hd::tiles {

namespace {

std::optional<cashier::Record> byGoodno(db::Database& db, const char* table, const std::string& goodno) {
    return cashier::readFirst(db, table, db::Sql("\"goodno\" = ?"), {cashier::keyText(goodno, 20)},
                              "\"goodno\"");
}

Decimal number(std::string_view s) {
    return Decimal::parse(std::string(cp950::trim(s))).value_or(Decimal());
}

}  // namespace

ScaleReading parseCattyReading(std::string_view line) {
    ScaleReading r;
    const size_t comma = line.find(',');
    r.weight = number(line.substr(0, comma));
    if (comma == std::string_view::npos) return r;
    const std::string_view rest = line.substr(comma + 1);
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

std::optional<Weighing> weighGoods(TileHost& host, const std::string& goodno, WeighFrom from) {
    if (!cashier::settingOn("0", 172) || cashier::setting("0", 173) != "0") return std::nullopt;
    if (from == WeighFrom::PlainTile && cashier::setting("0", 183) != "0") return std::nullopt;
    device::SerialPort* scale = host.weighingScale();
    db::Database* extras = host.weighingData();
    if (!scale || !extras) return std::nullopt;
    const auto extra = byGoodno(*extras, "GOODSW", goodno);
    if (!extra || extra->integer("weightmk") != 1) return std::nullopt;

    Decimal tare;
    if (from == WeighFrom::GoodsTile) {
        tare = extra->num("wgw");
    } else if (const auto row = byGoodno(host.desk().db(), "GOODS", goodno)) {
        tare = row->num("gw");
    }
    // The text form: on a server always for the plain tile, else by 0/184.
    const bool textForm =
        cashier::settingOn("0", 184) || (from == WeighFrom::PlainTile && host.desk().db().onServer());
    const int port = settingNumber("0", 174, 2);
    const int tries = std::max(1, settingNumber("0", 177, 2));

    ScaleReading got;
    for (int i = 0; i < tries && got.weight.isZero(); ++i) {
        const std::string line = device::readWeightLine(*scale, port);
        got = textForm ? parseCattyReading(line) : ScaleReading{device::parseWeightLine(line), "   "};
    }
    if (got.weight.isZero()) return Weighing{};
    return Weighing{(got.weight - tare).round(3), got.text};
}

}  // namespace hd::tiles
