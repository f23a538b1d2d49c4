#pragma once
// Where a setting is made, for messages below the settings windows that send the user there: the
// settings windows tell it (settings::settingPlace, installed with setPlaceTeller when the program
// registers its windows), so a rule or a window of any layer names the place as the window shows
// it. Without a teller, or for a place no settings window holds, the place is "".
//
//   ui::showOutcome(settings::withSettingPlace(core::Outcome::info("空白發票轉出路徑不能為空,請檢查參數"),
//                                              settings::named::einvoiceBlankFolder));
//   // 空白發票轉出路徑不能為空,請檢查參數
//   // 設定位置:進階參數 → 電子發票 → [xx]空白字軌(E0402)
#include <functional>
#include <string>
#include <string_view>

#include "core/named/entry.h"
#include "core/outcome.h"

namespace hd::settings {

using PlaceTeller = std::function<std::string(std::string_view string, int pos)>;
void setPlaceTeller(PlaceTeller teller);
std::string placeOf(const named::Entry& e);

// `said` with, on the line below it, where its setting is made; as it is when the place is unknown.
core::Outcome withSettingPlace(core::Outcome said, const named::Entry& e);

}  // namespace hd::settings
