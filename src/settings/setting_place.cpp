#include "settings/setting_place.h"

#include "core/globals.h"
#include "settings/setting_tables.h"

namespace hd::settings {

namespace {

bool numbered(const char* caption) {
    return caption[0] == '[';
}

std::string placeIn(const SettingsWindowDef& w, const char* tile, std::string_view string, int pos) {
    for (size_t i = 0; i < w.defs.size(); ++i) {
        const SettingDef& d = w.defs[i];
        if (!holdsFlags(d.kind) || d.string != string || pos < d.pos || pos >= d.pos + d.len) continue;
        std::string tab;
        for (const auto& t : w.tabs)
            if (t.page == d.page) tab = t.caption;
        // An item without a number of its own belongs to the numbered item before it on its page
        // (one the page shows: a hidden one kept for its places is no heading).
        std::string item = d.caption;
        if (!numbered(d.caption)) {
            for (size_t j = i; j-- > 0;) {
                const SettingDef& head = w.defs[j];
                if (head.page != d.page) break;
                if (numbered(head.caption) && !head.hidden) {
                    // A box without a caption of its own (a printer's name beside its switch) is
                    // named by its item alone.
                    item = std::string(head.caption) + (*d.caption ? "「" + std::string(d.caption) + "」" : "");
                    break;
                }
            }
        }
        return std::string(tile) + " → " + tab + " → " + item;
    }
    return {};
}

}  // namespace

std::string settingPlace(std::string_view string, int pos) {
    if (std::string p = placeIn(setmarkTable(), "一般參數", string, pos); !p.empty()) return p;
    return placeIn(advmarkTable(), "進階參數", string, pos);
}

core::Outcome withSettingPlace(core::Outcome said, const named::Entry& e) {
    const std::string place = settingPlace(e);
    if (!said || place.empty()) return said;
    said.message += (core::globals().english() ? "\nSet at: " : "\n設定位置:") + place;
    return said;
}

std::string settingPage(std::string_view string, int pos) {
    const std::string place = settingPlace(string, pos);
    const size_t last = place.rfind(" → ");
    return last == std::string::npos ? place : place.substr(0, last);
}

core::Outcome moduleOffNotice(const std::string& module, std::string_view string, int pos, bool manager) {
    const std::string place = settingPlace(string, pos);
    if (place.empty()) return core::Outcome::info("「" + module + "」未啟用,請洽系統管理員");
    return core::Outcome::info("「" + module + "」未啟用:" + (manager ? "請至 " : "請洽系統管理員至 ") +
                               place + " 選「啟動」");
}

}  // namespace hd::settings
