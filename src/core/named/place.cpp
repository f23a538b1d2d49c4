#include "core/named/place.h"

#include "core/globals.h"

namespace hd::settings {

namespace {
PlaceTeller& teller() {
    static PlaceTeller t;
    return t;
}
}  // namespace

void setPlaceTeller(PlaceTeller t) {
    teller() = std::move(t);
}

std::string placeOf(const named::Entry& e) {
    return teller() ? teller()(e.string, e.pos) : std::string();
}

core::Outcome withSettingPlace(core::Outcome said, const named::Entry& e) {
    const std::string place = placeOf(e);
    if (!said || place.empty()) return said;
    said.message += (core::globals().english() ? "\nSet at: " : "\n設定位置:") + place;
    return said;
}

}  // namespace hd::settings
