/*
 * Turns descriptor tables of settings controls into values and back, and checks such tables when
 * they are registered. Loading runs from the flag strings through loadSetting into one
 * ControlValue per descriptor; storing runs back through storedForm into a copy of the settings
 * that is returned to the caller. Value lists match a table by index alone, so they must keep the
 * table's order. changedPart names the places that a save touches and storeChanged fills them,
 * both by the same comparison with the values first loaded. The one shared state is the map of
 * registered tables; a table enters it only when coverageFaults finds nothing.
 */
#include "settings/settings_engine.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>

#include "platform/text/cp950.h"
#include "platform/text/setting_text.h"

namespace hd::settings {

namespace {

// A plain range test, which also takes code page 950 bytes that are negative as a char;
// std::isdigit may not be given those.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The number the leading digits of a trimmed text give; 0 when it begins with none.
int leadingNumber(std::string_view s) {
    // The bound on n stops the loop once nine significant digits are read, so the int cannot
    // overflow: "1234567890" gives 123456789, and "12a" gives 12.
    s = cp950::trim(s);
    int n = 0;
    for (size_t i = 0; i < s.size() && isDigit(s[i]) && n < 100000000; ++i) n = n * 10 + (s[i] - '0');
    return n;
}

// Ties a Value control's `bound` name to the member that holds it, so that one lookup serves both
// reading and writing. A name without a row here is reported by coverageFaults when its table is
// registered.
struct ValueName {
    const char* name;
    std::string core::SettingsValues::*member;
};
constexpr ValueName kValues[] = {
    {"_xtemppath", &core::SettingsValues::_xtemppath},
    {"_xbkdisk", &core::SettingsValues::_xbkdisk},
    {"_xbkdir", &core::SettingsValues::_xbkdir},
};

// Created at the first call, so tables may be registered during static initialisation in any
// order. std::less<> lets settingsWindow look up a string_view without building a string.
std::map<std::string, std::unique_ptr<SettingsWindowDef>, std::less<>>& windows() {
    static std::map<std::string, std::unique_ptr<SettingsWindowDef>, std::less<>> w;
    return w;
}

// Names a control in a fault text, with the empty string name written as "1": an option group at
// place 31 there reads "1/31 (opkey1_31)".
std::string where(const SettingDef& d) {
    return std::string(d.string[0] ? d.string : "1") + "/" + std::to_string(d.pos) + " (" + objectName(d) +
           ")";
}

}  // namespace

bool holdsFlags(Kind k) {
    return k == Kind::Option || k == Kind::Check || k == Kind::Spinner || k == Kind::Port || k == Kind::Text;
}

// Keeps a pointer to `e`, not a copy, so the entry must outlive the descriptor. The range is taken
// over only when the entry's max is above its min; otherwise the min and max that `d` came with
// stand.
SettingDef forEntry(const named::Entry& e, SettingDef d) {
    d.string = e.string;
    d.pos = e.pos;
    d.len = e.len;
    d.setting = &e;
    if (d.kind == Kind::Spinner && (e.kind == named::Kind::Digit || e.kind == named::Kind::Number) &&
        e.max > e.min) {
        d.min = e.min;
        d.max = e.max;
    }
    return d;
}

ControlValue loadSetting(const SettingDef& d, const core::Flags& flags) {
    const std::string s = flags.getNmark(d.string, d.pos, d.len);
    ControlValue v;
    switch (d.kind) {
        case Kind::Option:
            // A stored '2' opens option 3, and storedForm turns 3 back into '2'. The digit is not
            // held to the number of options, so a '7' in a group of three gives 8 and is still
            // stored as '7'.
            v.number = !s.empty() && isDigit(s[0]) ? s[0] - '0' + 1 : 1;
            break;
        case Kind::Check:
            v.number = s.substr(0, 1) == "1" ? 1 : 0;
            break;
        case Kind::Spinner:
            v.number = leadingNumber(s);
            break;
        case Kind::Port: {
            const int n = leadingNumber(s);
            // A number outside 1 to 12 opens as no port: "13" gives 0.
            v.number = n >= 1 && n <= 12 ? n : 0;
            break;
        }
        case Kind::Text:
            v.text = settingChars(s);  // its characters, blanks included
            break;
        default:
            break;
    }
    return v;
}

std::string shownText(const SettingDef& d, std::string_view loaded) {
    if (d.kind != Kind::Text) return cp950::fromStored(loaded);  // a value of the file, whole
    // A text without a named setting counts as plain text, so a stretch that holds only the fill
    // shows as an empty box.
    const named::Kind k = d.setting ? d.setting->kind : named::Kind::Text;
    const bool number = k == named::Kind::Number || k == named::Kind::Digit || k == named::Kind::Decimal;
    return number || !isSettingFill(loaded) ? std::string(loaded) : std::string();
}

// The inverse of loadSetting for the flag kinds. Values out of range are brought to a storable one
// rather than refused: an option number outside 1 to 10 stores '0', a negative spinner 0, a port
// above 12 the 0 of no port. Kinds outside the flag strings give an empty text, which storeSetting
// never writes.
std::string storedForm(const SettingDef& d, const ControlValue& v) {
    switch (d.kind) {
        case Kind::Option: {
            const int index = v.number >= 1 && v.number <= 10 ? v.number - 1 : 0;
            return cp950::pad(std::string(1, char('0' + index)), d.len);
        }
        case Kind::Check:
            return cp950::pad(v.number == 1 ? "1" : "0", d.len);
        case Kind::Spinner:
            return cp950::padLeft(std::to_string(v.number < 0 ? 0 : v.number), d.len);
        case Kind::Port:
            return cp950::padLeft(std::to_string(v.number >= 1 && v.number <= 12 ? v.number : 0), d.len);
        case Kind::Text:
            return cp950::pad(cp950::trim(v.text), d.len);
        default:
            return {};
    }
}

void storeSetting(const SettingDef& d, const ControlValue& v, core::Flags& flags) {
    if (holdsFlags(d.kind)) flags.setNmark(d.string, d.pos, d.len, storedForm(d, v));
}

// The result is a pointer to a member, null for an unknown name, so it must be tested before it is
// applied to a SettingsValues.
std::string core::SettingsValues::*settingsValue(std::string_view name) {
    for (const ValueName& v : kValues)
        if (name == v.name) return v.member;
    return nullptr;
}

std::string storedValue(std::string_view name, const std::string& typed) {
    std::string t(cp950::trim(typed));
    if (name == "_xtemppath") {
        // An empty box would put temporary files at the root: the folder a new installation has.
        if (t.empty()) return core::SettingsValues()._xtemppath;
        // The slash is added only when missing: "/data/tmp" becomes "/data/tmp/", and a text that
        // already ends in one is kept.
        if (t.back() != '/') t += '/';
    }
    return t;
}

// A name given in the descriptor wins. Otherwise a Counter or Field takes what follows the last
// dot of `bound`, a Value drops its leading underscores ("_xbkdir" gives "xbkdir"), and the rest
// join a prefix for the kind with string and place. coverageFaults relies on these names being
// distinct within a window.
std::string objectName(const SettingDef& d) {
    if (!d.name.empty()) return d.name;
    const std::string_view bound = d.bound;
    switch (d.kind) {
        case Kind::Counter:
        case Kind::Field: {
            const size_t dot = bound.rfind('.');
            return std::string(dot == std::string_view::npos ? bound : bound.substr(dot + 1));
        }
        case Kind::Value: {
            const size_t first = bound.find_first_not_of('_');
            return std::string(first == std::string_view::npos ? bound : bound.substr(first));
        }
        default:
            break;
    }
    const char* prefix = d.kind == Kind::Option    ? "opkey"
                         : d.kind == Kind::Check   ? "chkbox"
                         : d.kind == Kind::Spinner ? "spin"
                         : d.kind == Kind::Port    ? "combo"
                         : d.kind == Kind::Text    ? "text"
                         : d.kind == Kind::Label   ? "label"
                                                   : "button";
    return std::string(prefix) + (d.string[0] ? d.string : "1") + "_" + std::to_string(d.pos);
}

std::vector<SettingDef> numberingTable(int page, int row, const std::vector<Numbering>& docs,
                                       const std::string& suffix) {
    // clang-format off
    const char* heads[4][2] = {{"單號名稱", "head_name"}, {"功能選擇", "head_mode"}, {"起始字元", "head_char"},
                               {"目前編號", "head_no"}};
    std::vector<SettingDef> d;
    for (int c = 0; c < 4; ++c)
        d.push_back({.page = page, .caption = heads[c][0], .kind = Kind::Label, .name = heads[c][1] + suffix,
                     .row = row, .col = c});
    for (const Numbering& n : docs) {
        // Advanced before use, because the headings take the row passed in: with `row` 1 the first
        // document stands in row 2.
        ++row;
        // Both must be in the same string, next to each other, and the head one place long: a mode
        // at place 40 needs its head at 41. The check runs for every document before its controls
        // are added.
        if (std::string_view(n.head.string) != n.mode.string || n.head.pos != n.mode.pos + 1 || n.head.len != 1)
            throw std::logic_error(std::string("numbering ") + n.caption + ": the head is not the place after the mode");
        const std::string str = n.mode.string[0] ? n.mode.string : "1";
        d.push_back({.page = page, .caption = n.caption, .kind = Kind::Label,
                     .name = n.name.empty() ? "name" + str + "_" + std::to_string(n.mode.pos) : n.name, .row = row});
        // The kind is set before forEntry is called, since forEntry reads it to decide about a
        // range; string, place and length come from the entry.
        d.push_back(forEntry(n.mode, {.page = page, .kind = Kind::Option, .options = n.options, .row = row, .col = 1}));
        d.push_back(forEntry(n.head, {.page = page, .kind = Kind::Text, .row = row, .col = 2}));
        d.push_back({.page = page, .kind = Kind::Counter, .bound = n.counter, .row = row, .col = 3,
                     .width = n.counterWidth});
    }
    // clang-format on
    return d;
}

// Covers the whole window, changed or not: its full stretches and the members its Value controls
// name. changedPart gives the narrower set for what was edited.
core::SettingsChange SettingsWindowDef::change() const {
    core::SettingsChange c;
    for (const Stretch& s : stretches) c.stretches.push_back({s.string, s.from, s.to});
    for (const SettingDef& d : defs)
        if (d.kind == Kind::Value)
            if (auto m = settingsValue(d.bound)) c.texts.push_back(m);
    return c;
}

// Works in two passes: the controls first enter each place they hold into `held`, then the
// stretches are walked over it. Faults are gathered rather than thrown, so one run reports them
// together. Hidden controls count as holders like the shown ones.
std::vector<std::string> coverageFaults(const SettingsWindowDef& w) {
    std::vector<std::string> faults;
    // Holders of each place, by string index and place.
    std::map<std::pair<int, int>, std::vector<const SettingDef*>> held;
    std::set<std::string> names;
    for (const SettingDef& d : w.defs) {
        // Labels and buttons may share a name; the other kinds may not.
        if (d.kind != Kind::Label && d.kind != Kind::Button && !names.insert(objectName(d)).second)
            faults.push_back("two controls named " + objectName(d));
        if (d.kind == Kind::Value && !settingsValue(d.bound))
            faults.push_back(std::string("no configuration value ") + d.bound);
        if ((d.kind == Kind::Counter || d.kind == Kind::Field) &&
            std::string_view(d.bound).find('.') == std::string_view::npos)
            faults.push_back(std::string("a bound box needs alias.field: ") + d.bound);
        for (const SharedPlace& sp : d.shared)
            if (d.kind != Kind::Text || sp.pos < d.pos || sp.pos >= d.pos + d.len)
                faults.push_back("shared place " + std::to_string(sp.pos) + " outside " + where(d));
        // The remaining checks concern places in the flag strings, which the other kinds do not
        // have.
        if (!holdsFlags(d.kind)) continue;
        const int s = core::Flags::indexOf(d.string);
        if (s < 0 || d.pos < 1 || d.len < 1) {
            faults.push_back("no such places: " + where(d));
            // A control with an invalid string, place or length is left out of `held`, so the
            // places it was meant for may be reported as unheld too.
            continue;
        }
        if (d.kind == Kind::Option && (d.options.empty() || d.options.size() > 10))
            faults.push_back("an option group needs 1 to 10 options: " + where(d));
        // One entry per place: a control at 180 with length 4 holds 180 to 183.
        for (int p = d.pos; p < d.pos + d.len; ++p) held[{s, p}].push_back(&d);
    }
    std::set<std::pair<int, int>> owned;
    for (const Stretch& st : w.stretches) {
        const int s = core::Flags::indexOf(st.string);
        const std::string str = st.string[0] ? st.string : "1";
        if (s < 0 || st.from < 1 || st.to < st.from) {
            faults.push_back("no such stretch: " + str + "/" + std::to_string(st.from));
            continue;
        }
        for (int p = st.from; p <= st.to; ++p) {
            // `owned` spans all the stretches, so an overlap between two of them shows up here;
            // the end of a stretch is inclusive.
            if (!owned.insert({s, p}).second)
                faults.push_back("stretches overlap at " + str + "/" + std::to_string(p));
            const auto it = held.find({s, p});
            const size_t n = it == held.end() ? 0 : it->second.size();
            if (n == 0) faults.push_back("no control holds " + str + "/" + std::to_string(p));
            // Names the first two holders in table order, even when there are more.
            if (n > 1)
                faults.push_back(str + "/" + std::to_string(p) + " is held by " + objectName(*it->second[0]) +
                                 " and " + objectName(*it->second[1]));
        }
    }
    // What is held but not owned lies outside the window's stretches. The report is per place, so
    // a control three places beyond a stretch gives three faults.
    for (const auto& [place, defs] : held)
        if (!owned.contains(place))
            faults.push_back("outside the stretches: " + where(*defs.front()) + " at place " +
                             std::to_string(place.second));
    return faults;
}

// The check comes before the map is touched, so a faulty table leaves one already registered under
// that name in place. Registering a name again replaces its table and ends the life of the former
// one, along with references to it.
const SettingsWindowDef& registerSettingsWindow(SettingsWindowDef w) {
    const std::vector<std::string> faults = coverageFaults(w);
    if (!faults.empty()) {
        std::string text = std::string("settings table ") + w.name + ":";
        for (const std::string& f : faults) text += "\n  " + f;
        throw std::logic_error(text);
    }
    // The name must be read before `w` is moved from on the next line.
    auto& slot = windows()[w.name];
    slot = std::make_unique<SettingsWindowDef>(std::move(w));
    return *slot;
}

const SettingsWindowDef* settingsWindow(std::string_view name) {
    const auto it = windows().find(name);
    return it == windows().end() ? nullptr : it->second.get();
}

// Adds a value for every descriptor, empty for kinds that load nothing, because the storing
// functions find a control's value by its index in the table.
std::vector<ControlValue> loadAll(const SettingsWindowDef& w, const core::SettingsValues& from) {
    std::vector<ControlValue> values;
    values.reserve(w.defs.size());
    for (const SettingDef& d : w.defs) {
        if (holdsFlags(d.kind)) {
            values.push_back(loadSetting(d, from.flags));
        } else if (d.kind == Kind::Value) {
            auto m = settingsValue(d.bound);
            values.push_back({0, m ? from.*m : std::string()});
        } else {
            values.push_back({});
        }
    }
    return values;
}

// Writes every flag and Value control, changed or not, and ignores whatever one list has beyond
// the other's length. Spinner numbers go in without being held to their range; storeChanged does
// that.
core::SettingsValues storeAll(const SettingsWindowDef& w, const std::vector<ControlValue>& values,
                              core::SettingsValues base) {
    for (size_t i = 0; i < w.defs.size() && i < values.size(); ++i) {
        const SettingDef& d = w.defs[i];
        if (holdsFlags(d.kind)) {
            storeSetting(d, values[i], base.flags);
        } else if (d.kind == Kind::Value) {
            if (auto m = settingsValue(d.bound)) base.*m = storedValue(d.bound, values[i].text);
        }
    }
    return base;
}

namespace {
// Compares number and text alike. A control with no loaded value counts as changed, so an empty
// `loaded` makes every control of the table count as edited.
bool changed(const std::vector<ControlValue>& loaded, const std::vector<ControlValue>& now, size_t i) {
    return i >= loaded.size() || loaded[i] != now[i];
}
}  // namespace

// Must be given the same `loaded` and `now` as storeChanged, so that the places named here are the
// ones written there.
core::SettingsChange changedPart(const SettingsWindowDef& w, const std::vector<ControlValue>& loaded,
                                 const std::vector<ControlValue>& now) {
    core::SettingsChange c;
    for (size_t i = 0; i < w.defs.size() && i < now.size(); ++i) {
        const SettingDef& d = w.defs[i];
        if (!changed(loaded, now, i)) continue;
        if (holdsFlags(d.kind)) {
            // The end is inclusive, hence the minus one: place 180 with length 4 gives 180 to 183.
            c.stretches.push_back({d.string, d.pos, d.pos + d.len - 1});
        } else if (d.kind == Kind::Value) {
            if (auto m = settingsValue(d.bound)) c.texts.push_back(m);
        }
    }
    return c;
}

core::SettingsValues storeChanged(const SettingsWindowDef& w, const std::vector<ControlValue>& loaded,
                                  const std::vector<ControlValue>& now, core::SettingsValues base) {
    for (size_t i = 0; i < w.defs.size() && i < now.size(); ++i) {
        const SettingDef& d = w.defs[i];
        if (!changed(loaded, now, i)) continue;
        if (holdsFlags(d.kind)) {
            // A copy, so that clamping leaves the caller's list alone: with a range of 0 to 4, a
            // changed 9 is stored as 4. A descriptor whose max is not above its min has no range,
            // and its number goes on as it is.
            ControlValue v = now[i];
            // A spinner opened outside its range shows it as stored; a changed one is held to it.
            if (d.kind == Kind::Spinner && d.max > d.min) v.number = std::clamp(v.number, d.min, d.max);
            storeSetting(d, v, base.flags);
        } else if (d.kind == Kind::Value) {
            if (auto m = settingsValue(d.bound)) base.*m = storedValue(d.bound, now[i].text);
        }
    }
    return base;
}

}  // namespace hd::settings
