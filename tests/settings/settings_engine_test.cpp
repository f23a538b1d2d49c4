// The settings engine without windows: load and store by kind, the coverage of a window's table,
// and the locked save of the settings file.
#include "settings/settings_engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <tuple>

#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "core/settings_file.h"
#include "platform/text/cp950.h"
#include "settings/advmark.h"
#include "settings/setmark.h"
#include "settings/setting_place.h"
#include "settings/windows.h"
#include "support/settings_access.h"
#include "support/tempdir.h"

using namespace hd;
using namespace hd::settings;
namespace fs = std::filesystem;

namespace {

// What a control of that kind stores for the characters it opened on.
std::string roundTrip(const SettingDef& d, const std::string& stored) {
    core::Flags f;
    f.setNmark(d.string, d.pos, d.len, stored);
    return storedForm(d, loadSetting(d, f));
}

const SettingDef& defAt(const SettingsWindowDef& w, const char* string, int pos) {
    for (const SettingDef& d : w.defs)
        if (holdsFlags(d.kind) && std::string_view(d.string) == string && d.pos == pos) return d;
    throw std::runtime_error("no control at that place");
}

TEST(SettingsEngine, LoadAndStoreByKind) {
    const SettingDef option{
        .kind = Kind::Option, .string = "4", .pos = 20, .len = 1, .options = {"a", "b", "c", "d"}};
    const SettingDef check{.kind = Kind::Check, .string = "4", .pos = 20, .len = 1};
    const SettingDef port{.kind = Kind::Port, .string = "4", .pos = 20, .len = 2};
    const SettingDef two{.kind = Kind::Text, .string = "4", .pos = 20, .len = 2};
    const SettingDef forty{.kind = Kind::Text, .string = "4", .pos = 20, .len = 40};
    const SettingDef spinner{.kind = Kind::Spinner, .string = "3", .pos = 20, .len = 2, .min = 0, .max = 10};
    struct Case {
        const SettingDef* def;
        std::string stored, saved;
    };
    const std::string letters45 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrs";
    for (const Case& c :
         {Case{&option, " ", "0"}, Case{&option, "x", "0"}, Case{&option, "3", "3"}, Case{&check, " ", "0"},
          Case{&check, "0", "0"}, Case{&check, "1", "1"}, Case{&port, "3 ", " 3"}, Case{&port, " 0", " 0"},
          Case{&port, "12", "12"}, Case{&port, "  ", " 0"}, Case{&port, "15", " 0"}, Case{&two, " 8", "8 "},
          Case{&two, "甲", "甲"}, Case{&two, "A甲", "A "}, Case{&spinner, " 7", " 7"},
          Case{&spinner, "10", "10"}, Case{&forty, letters45, letters45.substr(0, 40)}}) {
        EXPECT_EQ(roundTrip(*c.def, c.stored), c.saved) << "'" << c.stored << "'";
    }
    // What the controls show: the option number, the port.
    core::Flags f;
    f.setNmark("4", 20, 2, "3 ");
    EXPECT_EQ(loadSetting(option, f).number, 4);
    EXPECT_EQ(loadSetting(port, f).number, 3);
    EXPECT_EQ(loadSetting(two, f).text, "3 ");  // a text opens as stored, blanks included
    // A typed text: trimmed, then cut without splitting a character.
    EXPECT_EQ(storedForm(two, {0, " 甲乙 "}), "甲");
    EXPECT_EQ(storedForm(two, {0, ""}), "  ");

    // "是" first at 4/384: the first option stores '0', and '1' means "否".
    const SettingsWindowDef setmark = setmarkDefinition();
    const SettingDef& repeat = defAt(setmark, "4", 384);
    ASSERT_EQ(repeat.options.size(), 2u);
    EXPECT_STREQ(repeat.options[0], "是");
    EXPECT_EQ(storedForm(repeat, {1, ""}), "0");
    EXPECT_EQ(storedForm(repeat, {2, ""}), "1");
}

TEST(SettingsEngine, SetmarkHoldsEachPlaceOfItsStretchesOnce) {
    const SettingsWindowDef w = setmarkDefinition();
    EXPECT_TRUE(coverageFaults(w).empty());
    for (const std::string& f : coverageFaults(w)) ADD_FAILURE() << f;
    struct S {
        std::string string;
        int from, to;
        bool operator<(const S& o) const {
            return std::tie(string, from, to) < std::tie(o.string, o.from, o.to);
        }
    };
    std::set<S> got, want = {{"", 31, 31},    {"", 40, 40},    {"", 104, 104},  {"", 250, 252},
                             {"", 299, 302},  {"2", 11, 12},   {"2", 164, 198}, {"2", 201, 297},
                             {"2", 303, 303}, {"3", 27, 34},   {"3", 39, 111},  {"3", 352, 353},
                             {"4", 1, 399},   {"5", 321, 372}, {"6", 261, 270}, {"6", 331, 332}};
    for (const Stretch& s : w.stretches) got.insert({s.string, s.from, s.to});
    EXPECT_EQ(got.size(), want.size());
    for (const S& s : want) EXPECT_TRUE(got.contains(s)) << s.string << "/" << s.from;
    EXPECT_NO_THROW(setmarkTable());

    // A table with a gap, a place held twice or a control outside its stretches is refused.
    SettingsWindowDef gap = w;
    std::erase_if(gap.defs, [](const SettingDef& d) {
        return holdsFlags(d.kind) && d.string == std::string("4") && d.pos == 71;
    });
    auto faults = coverageFaults(gap);
    ASSERT_EQ(faults.size(), 30u);
    EXPECT_EQ(faults[0], "no control holds 4/71");
    SettingsWindowDef twice = w;
    twice.defs.push_back({.kind = Kind::Check, .string = "4", .pos = 100, .len = 1, .name = "extra"});
    faults = coverageFaults(twice);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("4/100 is held by text4_71 and extra"), std::string::npos) << faults[0];
    SettingsWindowDef outside = w;
    outside.defs.push_back({.kind = Kind::Check, .string = "4", .pos = 400, .len = 1});
    faults = coverageFaults(outside);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("outside the stretches: 4/400"), std::string::npos) << faults[0];
    outside.name = "broken";
    EXPECT_THROW(registerSettingsWindow(outside), std::logic_error);
    EXPECT_EQ(settingsWindow("broken"), nullptr);
}

// Every string full of different characters, Chinese ones among them.
core::SettingsValues busyValues() {
    core::SettingsValues v;
    const char* pool[] = {"a", "b", "甲", "1", " ", "9", "x", "乙", "Z", "0"};
    for (int i = 0; i < core::Flags::kCount; ++i) {
        std::string s;
        for (int k = 0; cp950::width(s) < 500; ++k) s += pool[(i * 7 + k) % 10];
        v.flags.setText(core::Flags::suffixOf(i), cp950::pad(s, 500));
    }
    return v;
}

// A save of a table with every control changed, over strings full of different characters: the
// places outside the table's stretches stay, but for a Chinese character a stretch's edge cuts.
// Answers, by string, how many places of the stretches changed.
std::vector<int> expectOnlyTheStretchesChange(const SettingsWindowDef& w,
                                              const core::SettingsValues& before) {
    std::vector<ControlValue> values = loadAll(w, before);
    for (ControlValue& v : values) {
        v.number = v.number == 1 ? 2 : 1;
        v.text = "Q";
    }
    const core::SettingsValues after = storeAll(w, values, before);
    std::set<std::pair<int, int>> owned;
    for (const Stretch& s : w.stretches)
        for (int p = s.from; p <= s.to; ++p) owned.insert({core::Flags::indexOf(s.string), p});
    std::vector<int> changed(core::Flags::kCount, 0);
    for (int i = 0; i < core::Flags::kCount; ++i) {
        const std::string_view sfx = core::Flags::suffixOf(i);
        for (int p = 1; p <= 500; ++p) {
            const std::string b = before.flags.getNmark(sfx, p, 1), a = after.flags.getNmark(sfx, p, 1);
            if (owned.contains({i, p})) {
                changed[i] += a != b;
                continue;
            }
            if (b != "" && a != b) {
                const bool edge = owned.contains({i, p - 1}) || owned.contains({i, p + 1});
                EXPECT_TRUE(edge) << w.name << ": string " << (sfx.empty() ? "1" : std::string(sfx))
                                  << " place " << p;
            }
        }
    }
    return changed;
}

TEST(SettingsEngine, ASaveChangesNothingOutsideTheStretches) {
    const SettingsWindowDef w = setmarkDefinition();
    const core::SettingsValues before = busyValues();
    const std::vector<int> changed = expectOnlyTheStretchesChange(w, before);
    for (int i = 0; i <= 5; ++i) EXPECT_GT(changed[i], 0) << "string " << i + 1;
    for (int i = 6; i < core::Flags::kCount; ++i) EXPECT_EQ(changed[i], 0) << "string " << i + 1;
}

TEST(SettingsEngine, AdvmarkHoldsEachPlaceOfItsStretchesOnceAndMarksTheSharedOnes) {
    const SettingsWindowDef w = advmarkDefinition();
    for (const std::string& f : coverageFaults(w)) ADD_FAILURE() << f;
    EXPECT_NO_THROW(advmarkTable());
    std::vector<std::tuple<std::string, int, int>> got;
    for (const Stretch& s : w.stretches) got.emplace_back(s.string, s.from, s.to);
    const std::vector<std::tuple<std::string, int, int>> want = {
        {"4", 400, 400}, {"5", 1, 320},   {"5", 373, 380}, {"6", 1, 228},   {"6", 260, 260},
        {"6", 271, 330}, {"7", 1, 227},   {"8", 1, 226},   {"", 114, 118},  {"2", 304, 304},
        {"3", 354, 354}, {"4", 401, 405}, {"5", 401, 420}, {"6", 334, 347}, {"6", 349, 349},
        {"6", 353, 372}, {"7", 228, 230}, {"8", 227, 229}, {"8", 399, 399}, {"9", 131, 131}};
    EXPECT_EQ(got, want);
    ASSERT_EQ(w.tabs.size(), 29u);
    for (size_t i = 0; i < w.tabs.size(); ++i) EXPECT_EQ(w.tabs[i].page, static_cast<int>(i) + 1);

    // Places other readers take as switches of their own, inside texts: kept, and marked.
    std::set<std::string> shared;
    for (const SettingDef& d : w.defs)
        for (const SharedPlace& sp : d.shared) {
            shared.insert(std::string(d.string) + "/" + std::to_string(sp.pos) + " in " + objectName(d));
            EXPECT_STRNE(sp.reader, "");
        }
    EXPECT_EQ(shared, (std::set<std::string>{"5/208 in text5_200", "6/178 in text6_149", "6/213 in text6_189",
                                             "6/217 in text6_189"}));
    SettingsWindowDef outside = w;
    for (SettingDef& d : outside.defs)
        if (objectName(d) == "text6_149") d.shared.push_back({190, "nobody"});
    const std::vector<std::string> faults = coverageFaults(outside);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("shared place 190 outside 6/149"), std::string::npos) << faults[0];

    // Every place it keeps stays as it was: 4/1-399, 5/321-372 and 381-400, 6/229-259, 261-270 and
    // 331-333, the rest of strings 7 and 8, and every other string but the tiles' own places in
    // strings 1, 2, 3 and 9.
    const core::SettingsValues before = busyValues();
    const std::vector<int> changed = expectOnlyTheStretchesChange(w, before);
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8}) EXPECT_GT(changed[i], 0) << "string " << i + 1;
    EXPECT_EQ(changed[9], 0) << "string 0";
}

TEST(SettingsEngine, NumberingTablesPutTheirRowsUnderTheHeadings) {
    const std::vector<SettingDef> d =
        numberingTable(9, 2,
                       {{"[01]寄倉單號", named::consignNumbersSerial, named::consignNumberHead, {"流水號", "自定"},
                         "seqno.ujinseqno"},
                        {"[02]領用單號", named::drawNumbersSerial, named::drawNumberHead, {"流水號", "自定"},
                         "seqno.ujmopseqno", "name_use", 12}},
                       "9");
    ASSERT_EQ(d.size(), 12u);
    EXPECT_EQ(objectName(d[0]), "head_name9");
    EXPECT_EQ(objectName(d[3]), "head_no9");
    EXPECT_EQ(d[3].col, 3);
    EXPECT_EQ(objectName(d[4]), "name5_79");
    EXPECT_EQ(d[5].kind, Kind::Option);
    EXPECT_EQ(d[5].pos, 79);
    EXPECT_EQ(d[6].kind, Kind::Text);
    EXPECT_EQ(d[6].pos, 80);  // the head character follows the mode
    EXPECT_EQ(d[6].len, 1);
    EXPECT_EQ(objectName(d[7]), "ujinseqno");
    EXPECT_EQ(d[7].row, 3);
    EXPECT_EQ(objectName(d[8]), "name_use");
    EXPECT_EQ(d[11].row, 4);
    EXPECT_EQ(d[11].width, 12);
    EXPECT_EQ(d[5].setting, &named::consignNumbersSerial.e);
    EXPECT_EQ(d[6].setting, &named::consignNumberHead.e);

    // A head character that is not the place after its mode is a fault of the table.
    EXPECT_THROW(numberingTable(9, 2, {{"[01]寄倉單號", named::consignNumbersSerial, named::drawNumberHead,
                                        {"流水號", "自定"}, "seqno.ujinseqno"}}),
                 std::logic_error);
}

TEST(SettingsEngine, AFreshFolderSavedUnchangedKeepsItsStringsButForTheRules) {
    const SettingsWindowDef w = setmarkDefinition();
    const core::SettingsValues fresh;  // what a start without a settings file holds
    const core::SettingsValues saved = storeAll(w, loadAll(w, fresh), fresh);
    // String 1 is blank where it is unset: its option groups and spinners store '0', its head
    // characters stay blank.
    for (int p = 1; p <= 500; ++p) {
        const std::string now = saved.flags.getmark(p, 1);
        const bool digit = p == 31 || p == 40 || p == 104 || p == 299 || p == 301 || (p >= 250 && p <= 252);
        EXPECT_EQ(now, digit ? "0" : " ") << "1/" << p;
    }
    // Strings 2 to 6 hold '0' at 1 to 400: the same after the save, but for the ports, which
    // store "no port" as " 0".
    const std::set<int> ports = {2, 63, 68, 142, 187, 232, 277};
    for (const char* s : {"2", "3", "5", "6"}) EXPECT_EQ(saved.flags.text(s), fresh.flags.text(s)) << s;
    for (int p = 1; p <= 500; ++p) {
        const std::string want = ports.contains(p)       ? " "
                                 : ports.contains(p - 1) ? "0"
                                                         : fresh.flags.getNmark("4", p, 1);
        EXPECT_EQ(saved.flags.getNmark("4", p, 1), want) << "4/" << p;
    }
    EXPECT_EQ(saved._xtemppath, fresh._xtemppath);
    EXPECT_EQ(saved._xbkdir, "ZD_BACK");
    EXPECT_EQ(saved._xbkdisk, "");
}

TEST(SettingsEngine, ASaveOwnsOnlyTheControlsThatChanged) {
    const SettingsWindowDef w = setmarkDefinition();
    core::SettingsValues base;
    base.flags.setNmark("", 250, 1, "7");  // beyond the spinner's 0..4, as another version stored it
    const std::vector<ControlValue> loaded = loadAll(w, base);
    EXPECT_TRUE(changedPart(w, loaded, loaded).empty());
    EXPECT_EQ(storeChanged(w, loaded, loaded, base), base);

    auto at = [&](const char* name) {
        for (size_t i = 0; i < w.defs.size(); ++i)
            if (objectName(w.defs[i]) == name) return i;
        ADD_FAILURE() << name;
        return size_t{0};
    };
    std::vector<ControlValue> now = loaded;
    now[at("opkey1_31")].number = 3;
    now[at("spin1_250")].number = 6;  // changed, so held to the range
    now[at("xbkdir")].text = " BK ";
    const core::SettingsChange c = changedPart(w, loaded, now);
    EXPECT_EQ(c.stretches, (std::vector<core::FlagStretch>{{"", 31, 31}, {"", 250, 250}}));
    EXPECT_EQ(c.texts, std::vector<std::string core::SettingsValues::*>{&core::SettingsValues::_xbkdir});
    const core::SettingsValues stored = storeChanged(w, loaded, now, base);
    EXPECT_EQ(stored.flags.getmark(31, 1), "2");
    EXPECT_EQ(stored.flags.getmark(250, 1), "4");
    EXPECT_EQ(stored._xbkdir, "BK");
    core::SettingsValues rest = stored;
    rest.flags.setNmark("", 31, 1, base.flags.getmark(31, 1));
    rest.flags.setNmark("", 250, 1, "7");
    rest._xbkdir = base._xbkdir;
    EXPECT_EQ(rest, base);  // nothing else
}

TEST(SettingsEngine, FolderValues) {
    const std::string fresh = core::SettingsValues()._xtemppath;
    struct Case {
        const char *name, *typed, *stored;
    };
    const std::string longer(40, 'd');
    for (const Case& c :
         {Case{"_xtemppath", " /data/tmp ", "/data/tmp/"}, Case{"_xtemppath", "/data/tmp/", "/data/tmp/"},
          Case{"_xbkdisk", " /media/usb ", "/media/usb"}, Case{"_xbkdir", "ZD_BACK ", "ZD_BACK"}})
        EXPECT_EQ(storedValue(c.name, c.typed), c.stored) << c.typed;
    EXPECT_EQ(storedValue("_xtemppath", "/" + longer), "/" + longer + "/");  // longer than 30: whole
    EXPECT_EQ(storedValue("_xtemppath", "  "), fresh);                       // never the root
}

// ---- the locked save

core::SettingsValues sample() {
    core::SettingsValues v;
    v._xtitle = "示範";
    v.flags.setNmark("5", 1, 10, "ADV-OTHER");
    v.flags.setNmark("5", 321, 3, "312");
    return v;
}

TEST(SettingsSave, OnlyTheWindowsStretchesAndValuesOverTheFileAsItIsNow) {
    hdtest::TempDir dir;
    const fs::path file = dir / core::SettingsFile::kFileName;
    core::SettingsValues memory = sample();
    ASSERT_TRUE(hdtest::saveSettings(file, memory));

    // Another program saves meanwhile: string 5 at 1 and the company name.
    core::SettingsValues other = memory;
    other.flags.setNmark("5", 1, 10, "FROM-B");
    other._xtitle = "別站";
    ASSERT_TRUE(hdtest::saveSettings(file, other));

    core::SettingsValues edited = memory;
    edited.flags.setNmark("5", 321, 3, "000");
    edited.flags.setNmark("5", 1, 10, "MINE");  // not in the window's stretches
    edited._xtemppath = "/data/tmp/";
    const core::SettingsChange change{{{"5", 321, 372}}, {&core::SettingsValues::_xtemppath}, {}};
    std::string error;
    ASSERT_TRUE(core::SettingsFile::update(file, memory, edited, change, &error)) << error;

    core::SettingsValues onFile;
    ASSERT_TRUE(core::SettingsFile::load(file, onFile).ok());
    EXPECT_EQ(onFile.flags.getNmark("5", 1, 10), "FROM-B    ");
    EXPECT_EQ(onFile._xtitle, "別站");
    EXPECT_EQ(onFile.flags.getNmark("5", 321, 3), "000");
    EXPECT_EQ(onFile._xtemppath, "/data/tmp/");
    // Memory takes the window's values and keeps its own others until the next start.
    EXPECT_EQ(memory.flags.getNmark("5", 321, 3), "000");
    EXPECT_EQ(memory._xtemppath, "/data/tmp/");
    EXPECT_EQ(memory.flags.getNmark("5", 1, 10), "ADV-OTHER ");
    EXPECT_EQ(memory._xtitle, "示範");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST(SettingsSave, AFileThatCannotBeWrittenLeavesFileAndMemory) {
    hdtest::TempDir dir;
    const fs::path file = dir / core::SettingsFile::kFileName;
    core::SettingsValues memory = sample();
    ASSERT_TRUE(hdtest::saveSettings(file, memory));
    const core::SettingsValues before = memory;
    fs::create_directory(dir / "sysinit.ovl.new");  // the new file cannot be made
    core::SettingsValues edited = memory;
    edited.flags.setNmark("5", 321, 1, "0");
    std::string error;
    EXPECT_FALSE(core::SettingsFile::update(file, memory, edited, {{{"5", 321, 321}}, {}, {}}, &error));
    EXPECT_NE(error.find("sysinit.ovl.new"), std::string::npos) << error;
    EXPECT_EQ(memory, before);
    core::SettingsValues onFile;
    core::SettingsFile::load(file, onFile);
    EXPECT_EQ(onFile.flags.getNmark("5", 321, 1), "3");
}

}  // namespace

// A message that sends the user to a setting names it as the windows show it.
TEST(SettingPlace, NamesTheWindowPageAndItem) {
    EXPECT_EQ(settingPlace("6", 1), "進階參數 → 電子發票 → [01]電子發票精靈");
    EXPECT_EQ(settingPage("5", 180), "進階參數 → 雙 螢 幕");
    EXPECT_NE(settingPlace("4", 16).find("一般參數 → "), std::string::npos);
    EXPECT_EQ(settingPlace("j", 999), "");  // no window holds it
    // An item under a numbered one that the page hides (kept for its places) is the shown item's.
    EXPECT_EQ(settingPlace("4", 57), "一般參數 → 周邊設定1 → [01]是否連接發票機「連接方式」");
    // A box without a caption (the receipt printer's name beside its switch) is its item's.
    EXPECT_EQ(settingPlace("4", 102), "一般參數 → 周邊設定2 → [01]是否列印收據1");

    EXPECT_EQ(moduleOffNotice("電子發票模組", "6", 1).boxText(),
              "S「電子發票模組」未啟用:請至 進階參數 → 電子發票 → [01]電子發票精靈 選「啟動」");
    EXPECT_EQ(moduleOffNotice("電子發票模組", "6", 1, false).boxText(),
              "S「電子發票模組」未啟用:請洽系統管理員至 進階參數 → 電子發票 → [01]電子發票精靈 選「啟動」");
    EXPECT_EQ(moduleOffNotice("某模組", "j", 999).boxText(), "S「某模組」未啟用,請洽系統管理員");

    // Layers below these windows name a place on a message's second line.
    EXPECT_EQ(withSettingPlace(core::Outcome::info("空白發票轉出路徑不能為空,請檢查參數"),
                               named::einvoiceBlankFolder)
                  .message,
              "空白發票轉出路徑不能為空,請檢查參數\n設定位置:" + settingPlace(named::einvoiceBlankFolder));
    EXPECT_EQ(settingPlace(named::einvoiceBlankFolder),
              "進階參數 → 電子發票 → [09]電子發票採財政部格式匯出路徑「空白字軌(E0402)」");
    EXPECT_NE(settingPlace(named::labelPrinter).find("[05]條碼列印機安裝名稱"), std::string::npos);
    EXPECT_EQ(withSettingPlace(core::Outcome{}, named::labelPrinter),
              core::Outcome{});  // nothing said stays so
}
