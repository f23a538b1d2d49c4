#include "core/field_decimals.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "core/named/basic.h"

namespace hd::core {

namespace {

bool holds(std::string_view name, std::initializer_list<std::string_view> parts) {
    return std::any_of(parts.begin(), parts.end(),
                       [&](std::string_view p) { return name.find(p) != std::string_view::npos; });
}

}  // namespace

NumberKind numberKind(std::string_view field, int width, int decimals) {
    std::string name(field);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (decimals == 3 && (holds(name, {"qty"}) || name == "quantity") && !holds(name, {"point"}))
        return NumberKind::Quantity;
    if (decimals != 4 || width < 10) return NumberKind::Own;
    // Money fields share their shape with rates, weights and counts of other units.
    if (holds(name, {"rate", "point", "qty", "quan", "scale", "gw", "meas", "day", "level"}))
        return NumberKind::Own;
    const bool unit = holds(name, {"price", "cost"}) || name.ends_with("pri");
    return unit && !name.starts_with("tot") ? NumberKind::Price : NumberKind::Amount;
}

int siteDecimals(std::string_view field, int width, int decimals, const Flags& flags) {
    switch (numberKind(field, width, decimals)) {
        case NumberKind::Quantity:
            return std::min(decimals, settings::quantityDecimals(flags));
        case NumberKind::Price:
            return std::min(decimals, settings::priceDecimals(flags));
        case NumberKind::Amount:
            return std::min(decimals, settings::amountDecimals(flags));
        case NumberKind::Own:
            break;
    }
    return decimals;
}

}  // namespace hd::core
