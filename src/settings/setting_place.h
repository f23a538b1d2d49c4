#pragma once
// Where a setting is made, for messages that send the user there: the settings window as the main
// menu's tile names it, the page's tab and the item's caption, e.g.
//
//   settingPlace("6", 1)   == "進階參數 → 電子發票 → [01]電子發票精靈"
//   settingPlace("4", 16)  == "一般參數 → 周邊設定1 → [01]是否連接發票機「三聯發票機」"
//   settingPlace("5", 180) == "進階參數 → 雙 螢 幕 → [03]視窗版面「寬度(Width)」"
//
// read from the descriptor tables of the general and advanced settings windows, so a message names
// the place as the window shows it. This is a library below every subsystem, so a rule or a window
// of any layer names a place itself:
//
//   withSettingPlace(core::Outcome::info("空白發票轉出路徑不能為空,請檢查參數"), named::einvoiceBlankFolder)
//   // 空白發票轉出路徑不能為空,請檢查參數
//   // 設定位置:進階參數 → 電子發票 → [09]電子發票採財政部格式匯出路徑「空白字軌(E0402)」
#include <string>
#include <string_view>

#include "core/named/entry.h"
#include "core/outcome.h"

namespace hd::settings {

// The place of the control that holds `pos` of flag string `string` ("" string 1, "2" … "j"); empty
// when no settings window holds it.
std::string settingPlace(std::string_view string, int pos);
inline std::string settingPlace(const named::Entry& e) {
    return settingPlace(e.string, e.pos);
}

// `said` with, on the line below it, where its setting is made ("設定位置:…"); as it is when nothing
// is said or no settings window holds the place. For a message whose words a Part gives: they stay.
core::Outcome withSettingPlace(core::Outcome said, const named::Entry& e);

// The window and page alone: "進階參數 → 雙 螢 幕".
std::string settingPage(std::string_view string, int pos);
inline std::string settingPage(const named::Entry& e) {
    return settingPage(e.string, e.pos);
}

// The notice of a module that is switched off, with the place of its switch: for a back-office
// user "「出勤模組」未啟用:請至 進階參數 → 出勤精靈 → [01]出勤精靈 選「啟動」"; for anyone else the
// same place, for the system administrator to go to.
core::Outcome moduleOffNotice(const std::string& module, std::string_view string, int pos,
                              bool manager = true);
inline core::Outcome moduleOffNotice(const std::string& module, const named::Entry& e, bool manager = true) {
    return moduleOffNotice(module, e.string, e.pos, manager);
}

}  // namespace hd::settings
