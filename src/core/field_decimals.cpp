/*
 * Decides how many decimals a stored number is shown with, judged from its field's name, width and
 * decimals. numberKind sorts the field into a kind, siteDecimals turns the kind into places,
 * capped by what the field holds, and the list text and the typing text are built on both. Nothing
 * is kept between calls: the settings come in with the flags.
 */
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
    if (name == "line_no") return NumberKind::Line;
    // A points quantity is kept out here and, having 3 decimals, ends as Own at the next test.
    if (decimals == 3 && (holds(name, {"qty"}) || name == "quantity") && !holds(name, {"point"}))
        return NumberKind::Quantity;
    if (decimals != 4 || width < 10) return NumberKind::Own;
    // Money fields share their shape with rates, weights and counts of other units.
    if (holds(name, {"rate", "point", "qty", "quan", "scale", "gw", "meas", "day", "level"}))
        return NumberKind::Own;
    // A total of prices or costs is a sum of money: "tot_cost" as N(14,4) holds "cost" but is an
    // Amount.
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
        case NumberKind::Line:
        case NumberKind::Own:
            break;
    }
    return decimals;
}

std::string placesHeld(const Decimal& v, int most, int least) {
    std::string t = v.toString(most);
    const size_t point = t.find('.');
    // Without a point the zeros count: "100" would be cut to "1" below.
    if (point == std::string::npos) return t;
    // For "20.5000" with least 2 the point is at 2 and keep is 5, so "20.50" stays. With least 0,
    // "20.0000" shrinks to "20." and the point goes last.
    const size_t keep = point + 1 + static_cast<size_t>(std::max(0, least));
    while (t.size() > keep && t.back() == '0') t.pop_back();
    if (t.back() == '.') t.pop_back();
    return t;
}

std::string shownNumber(const Decimal& v, std::string_view field, int width, int decimals,
                        const Flags& flags) {
    if (numberKind(field, width, decimals) == NumberKind::Line) return placesHeld(v, decimals, 0);
    return v.toString(siteDecimals(field, width, decimals, flags));
}

std::string editedNumber(const Decimal& v, std::string_view field, int width, int decimals,
                         const Flags& flags) {
    if (numberKind(field, width, decimals) == NumberKind::Line) return placesHeld(v, decimals, 0);
    return placesHeld(v, decimals, siteDecimals(field, width, decimals, flags));
}

bool shownWhole(std::string_view field, int width, int decimals, const Flags& flags) {
    // Line numbers go through the same placesHeld call in both texts; for the other kinds the
    // texts agree when no place of the field is cut.
    return numberKind(field, width, decimals) == NumberKind::Line ||
           siteDecimals(field, width, decimals, flags) >= decimals;
}

}  // namespace hd::core
