// The settings examples as the documents show them: a named setting declared and read, and a
// settings window's table registered. Each marked region is the text of the place it names
// (scripts/sketches.py checks it).
#include <gtest/gtest.h>

#include "core/flags.h"
#include "core/globals.h"
#include "core/named/basic.h"
#include "settings/settings_engine.h"

namespace hd::settings::named::sketch {

// clang-format off
// sketch: docs/architecture.md#named-settings, src/core/named/entry.h
inline constexpr std::array kBasic = std::to_array<Entry>({
    // Decimals of amounts: 0 to 4 places (a stored digit beyond reads 4).
    {.name = "amountDecimals", .string = "", .pos = 252, .kind = Kind::Digit, .max = 4},
    // … the string's other entries, each with what its place means
});
inline constexpr Digit amountDecimals = pick<Kind::Digit>(kBasic, "amountDecimals");  // its name
// end sketch
// clang-format on

}  // namespace hd::settings::named::sketch

namespace hd {
namespace {

int logged = 0;
void logChange() {
    ++logged;
}

int readSettings(const core::Flags& edited) {
    namespace named = settings::named;
    // clang-format off
    // sketch: docs/architecture.md#named-settings:2, src/core/named/entry.h:2
    if (settings::on(named::auditLog)) logChange();                       // the flags in force
    const int places = settings::digit(named::quantityDecimals, edited);  // a set of flags being edited
    // end sketch
    // clang-format on
    return places;
}

const settings::SettingsWindowDef& registerSetmark() {
    using namespace hd::settings;
    // clang-format off
    // sketch: docs/architecture.md#a-settings-window
    SettingsWindowDef w;
    w.name = "setmark";                      // form set name: site script Scr_setmark
    w.caption = "系統參數設定處理";             // help manual, audit rows
    w.tabs = {{1, "系統設定"}, {2, "單號設定"}, /* … */ {8, "前檯設定2"}, {5, "周邊設定1"}};  // tab order
    w.defs = {
        {.page = 1, .caption = "[01]日期型態", .kind = Kind::Option, .string = "", .pos = 31, .len = 1,
         .options = {"台灣年", "月日年", "年月日", "日月年"}, .row = 1},
        {.page = 5, .caption = "COM", .kind = Kind::Port, .string = "4", .pos = 2, .len = 2, .row = 2},
        {.page = 2, .kind = Kind::Counter, .bound = "seqno.outseqno", .row = 3, .col = 3},
        {.page = 1, .caption = "[03]暫存目錄", .kind = Kind::Value, .bound = "_xtemppath", .row = 3},
        {.page = 5, .caption = "偵測", .kind = Kind::Button, .name = "probebtn", .row = 3},
    };
    w.stretches = {{"", 31, 31}, {"4", 2, 3}};  // every place of a stretch held by one control
    w.check = [](const core::SettingsValues&) { return core::Outcome(); };  // an outcome refuses the save
    const SettingsWindowDef& t = registerSettingsWindow(std::move(w));  // throws on a coverage fault
    // end sketch
    // clang-format on
    return t;
}

settings::SettingDef dateForm() {
    using namespace hd::settings;
    // clang-format off
    return
        // sketch: src/settings/settings_engine.h
        {.page = 1, .caption = "[01]日期型態", .kind = Kind::Option, .string = "", .pos = 31, .len = 1,
         .options = {"台灣年", "月日年", "年月日", "日月年"}, .row = 1}
        // end sketch
        ;
    // clang-format on
}

settings::SettingDef quantityPlaces() {
    using K = settings::Kind;
    using settings::forEntry;
    namespace named = settings::named;
    // clang-format off
    return
        // sketch: src/settings/settings_engine.h:2
        forEntry(named::quantityDecimals, {.page = 1, .caption = "[04]數量小數", .kind = K::Spinner, .row = 4})
        // end sketch
        ;
    // clang-format on
}

// A descriptor row loads and stores its stretch; one over a named setting takes its place and range.
TEST(Sketches, ADescriptorRowReadsAndWritesItsPlaces) {
    core::Flags flags;
    flags.setNmark("", 31, 1, "2");
    flags.setNmark("", 250, 1, "3");
    const settings::SettingDef date = dateForm();
    EXPECT_EQ(settings::loadSetting(date, flags).number, 3);
    settings::ControlValue fourth;
    fourth.number = 4;
    settings::storeSetting(date, fourth, flags);
    EXPECT_EQ(flags.getNmark("", 31, 1), "3");

    const settings::SettingDef places = quantityPlaces();
    EXPECT_EQ(places.pos, 250);
    EXPECT_EQ(places.len, 1);
    EXPECT_EQ(places.max, 4);
    EXPECT_EQ(places.setting, &settings::named::quantityDecimals.e);
    EXPECT_EQ(settings::loadSetting(places, flags).number, 3);
}

TEST(Sketches, ANamedSettingIsReadByItsKindsReader) {
    static_assert(settings::named::sketch::amountDecimals.e.pos == 252);
    core::Flags edited;
    edited.setNmark("", 250, 1, "9");
    edited.setNmark("", 252, 1, "9");
    EXPECT_EQ(settings::digit(settings::named::sketch::amountDecimals, edited), 4);  // held to its range
    core::Flags& inForce = core::globals().flags;
    const core::Flags was = inForce;
    inForce.setNmark("", 104, 1, "1");
    logged = 0;
    EXPECT_EQ(readSettings(edited), 4);
    EXPECT_EQ(logged, 1);
    inForce.setNmark("", 104, 1, "0");
    readSettings(edited);
    EXPECT_EQ(logged, 1);
    inForce = was;
}

TEST(Sketches, ASettingsWindowsTableRegistersWhenEveryPlaceIsHeld) {
    const settings::SettingsWindowDef& t = registerSetmark();
    EXPECT_EQ(settings::settingsWindow("setmark"), &t);
    EXPECT_TRUE(settings::coverageFaults(t).empty());
    core::Flags flags;
    flags.setNmark("", 31, 1, "2");
    EXPECT_EQ(settings::loadSetting(t.defs[0], flags).number, 3);  // option n stores n - 1
}

}  // namespace
}  // namespace hd
