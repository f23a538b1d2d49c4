#pragma once
// The settings engine under the settings windows: one descriptor per control, in C++ tables like the
// schema catalogue, and the stretches of the flag strings that a window owns. Loading a control from
// the flag strings and storing it back are pure functions here; the windows (settings_form.h) only
// show the values.
//
//   {.page = 1, .caption = "[01]日期型態", .kind = Kind::Option, .string = "", .pos = 31, .len = 1,
//    .options = {"台灣年", "月日年", "年月日", "日月年"}, .row = 1}
//
// Places count code page 950 places (a Chinese character takes two) and no store splits a
// character. A window's table is checked when it is registered: every place of every stretch is
// held by exactly one control, and no control lies outside the stretches.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/flags.h"
#include "core/named/entry.h"
#include "core/outcome.h"
#include "core/settings_file.h"

namespace hd::settings {

enum class Kind {
    // One stretch of a flag string each.
    Option,   // option group: option n stores n - 1; a blank or non-digit opens option 1
    Check,    // check box: '1' ticked, '0' not
    Spinner,  // a number right-aligned in `len`
    Port,     // serial port 1 to 12 right-aligned in two places, " 0" none
    Text,     // text: stored without blanks around it, padded or cut to `len`
    // Outside the flag strings.
    Counter,  // current-number box over a counter field ("seqno.outseqno"), written when left
    Field,    // box over a field of a table row ("company.titlename"), written when left
    Value,    // a configuration value of the settings file (`_xtemppath`)
    // No value.
    Label,
    Button,
};

bool holdsFlags(Kind k);

// A place inside a text that another reader also takes as a one-character switch of its own. Stored
// files hold both where they are, so the place stays; the mark says who else reads it, so that the
// two uses can be parted in that reader.
struct SharedPlace {
    int pos = 0;
    const char* reader = "";
};

struct SettingDef {
    int page = 0;              // page number (the tab order is the window's)
    const char* caption = "";  // label before the control; a check box's, label's or button's own text
    Kind kind = Kind::Text;
    const char* string = "";                // flag string: "" string 1, "2" … "9", "0", "a" … "j"
    int pos = 0, len = 0;                   // first place and places of the stretch
    std::vector<const char*> options = {};  // shown order; option n stores n - 1
    int typedMax = 0;                       // text: characters that may be typed (0: any)
    bool masked = false;                    // text: echoed as '*', the keyboard opens masked
    bool keyboardTarget = true;             // text kinds: the keyboard picture writes into it
    const char* mask = "";                  // text: input mask ("99.9"; 9 and # digits, X any)
    bool digits = false;                    // text: digits only (blanks around them are trimmed)
    bool hidden = false;                    // not shown, still loaded and stored
    int min = 0, max = 0;                   // spinner range
    std::string name = {};                  // object name; empty: made from kind, string and place
    const char* bound = "";                 // Counter/Field: "alias.field"; Value: the variable's name
    const char* hint = "";                  // text after the control
    int row = 0, col = 0, span = 1;         // place on the page's grid (row from 1)
    int width = 0;                          // text box width in places (0: from `len`)
    bool vertical = false;                  // option group: buttons one under another
    std::vector<SharedPlace> shared = {};   // text: places inside it that another reader takes too
    const named::Entry* setting = nullptr;  // the named setting it shows (forEntry)
};

// A control over a named setting: `d` with the entry's string, place and length, and a spinner
// over a Digit or Number entry that has a range with the entry's range, so the window and the
// readers keep one place and one range:
//
//   forEntry(named::quantityDecimals, {.page = 1, .caption = "[04]數量小數", .kind = K::Spinner, .row = 4})
SettingDef forEntry(const named::Entry& e, SettingDef d);

struct Stretch {
    const char* string = "";
    int from = 0, to = 0;
};

// A control's value: the option number from 1, check 0/1, spinner number, port 0 to 12; a text:
// a Text control's characters (its stretch decoded, blanks included), a Value as the file holds it.
struct ControlValue {
    int number = 0;
    std::string text;
    friend bool operator==(const ControlValue&, const ControlValue&) = default;
};

// The value of a flag control from the flag strings (option numbers may lie beyond the shown
// options when the place holds such a digit: they are stored back as they came).
ControlValue loadSetting(const SettingDef& d, const core::Flags& flags);
// What a text box shows of a loaded text (a Text control's characters, a Value as stored): the
// characters, and nothing while they are only a new site's '0' fill, unless the setting is a
// number, where "00" is 0. A box left as it opened writes nothing (changedPart), so the stored
// bytes stay.
std::string shownText(const SettingDef& d, std::string_view loaded);
// The `len` places a flag control stores for a value.
std::string storedForm(const SettingDef& d, const ControlValue& v);
void storeSetting(const SettingDef& d, const ControlValue& v, core::Flags& flags);

// Configuration values that a Value control holds, by name.
std::string core::SettingsValues::*settingsValue(std::string_view name);
// What the save stores for a Value control's typed text: `_xtemppath` trimmed with '/' at its end
// (empty: the folder a new installation starts with), the others trimmed.
std::string storedValue(std::string_view name, const std::string& typed);

// The object name of a control: its `name`, else kind, string and place ("opkey1_31", "text4_17",
// "combo4_2"), the field of a Counter ("outseqno") or Field ("titlename"), a Value's name without '_'.
std::string objectName(const SettingDef& d);

// One document of a numbering table: the mode (an option group) and the head character, which
// follows the mode in the same string, and the counter field its current-number box shows.
struct Numbering {
    const char* caption;               // "[01]票券號碼"
    const named::Entry& mode;          // the mode: a switch or a choice
    const named::Entry& head;          // the head character, in the place after the mode
    std::vector<const char*> options;  // option 1 "流水號" stores '0', option 2 '1' …
    const char* counter;               // "hkseqno.tickseqno"
    std::string name = {};             // the caption label's name; empty: "name<string>_<mode>"
    int counterWidth = 0;              // places the current-number box shows (0: 10)
};
// The numbering table of a page from `row` on: the headings "單號名稱", "功能選擇", "起始字元" and
// "目前編號" (labels head_name, head_mode, head_char, head_no, each followed by `suffix`), then one
// row per document in those four columns. The current-number box is a Counter. A head that is not
// the place after its mode is a fault of the program (std::logic_error).
std::vector<SettingDef> numberingTable(int page, int row, const std::vector<Numbering>& docs,
                                       const std::string& suffix = {});

// A settings window's table.
struct SettingsWindowDef {
    const char* name = "";     // the form set's name, "setmark"
    const char* caption = "";  // window caption (help, audit log)
    struct Tab {
        int page;
        const char* caption;
    };
    std::vector<Tab> tabs;  // in tab order
    int tabsPerRow = 0;     // 0: the page frame's own tab bar; n: tabs in rows of at most n
    std::vector<SettingDef> defs;
    std::vector<Stretch> stretches;
    // Refuses a save: what the window says, or nothing. Runs over the values the save would store.
    std::function<core::Outcome(const core::SettingsValues& edited)> check;
    bool auditRows = false;         // "s<caption>-START"/"-END" rows around the save
    const char* auditCommand = "";  // "s參數設定"
    core::Outcome doneMessage;      // said after the save, before the window closes

    // What a save of this window owns in the settings file.
    core::SettingsChange change() const;
};

// The faults of a table: places of a stretch held by no control or by two, controls outside the
// stretches, Value controls of unknown names, shared places outside their text. Empty for a sound
// table.
std::vector<std::string> coverageFaults(const SettingsWindowDef& w);
// Registers a window's table; a table with faults is a fault of the program (std::logic_error
// naming them).
const SettingsWindowDef& registerSettingsWindow(SettingsWindowDef w);
// The table registered under the name; nullptr when none is.
const SettingsWindowDef* settingsWindow(std::string_view name);

// Every control's value of the window's table, in table order (Labels, Buttons, Counters and
// Fields get an empty value; Values their variable as it stands).
std::vector<ControlValue> loadAll(const SettingsWindowDef& w, const core::SettingsValues& from);
// `base` with every control of the table stored from `values` (in table order).
core::SettingsValues storeAll(const SettingsWindowDef& w, const std::vector<ControlValue>& values,
                              core::SettingsValues base);

// What a save of the window writes: the controls whose value is not what they opened with (`loaded`,
// in table order), each over its own places or value. A control left as it opened writes nothing,
// so every stored character it holds stays, and what another window or station saved there since
// stays too.
core::SettingsChange changedPart(const SettingsWindowDef& w, const std::vector<ControlValue>& loaded,
                                 const std::vector<ControlValue>& now);
// `base` with the changed controls stored from `now`; the others leave `base` as it is.
core::SettingsValues storeChanged(const SettingsWindowDef& w, const std::vector<ControlValue>& loaded,
                                  const std::vector<ControlValue>& now, core::SettingsValues base);

}  // namespace hd::settings
