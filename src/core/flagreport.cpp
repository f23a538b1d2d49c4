/*
 * Compares the flag strings in force with a snapshot kept in the globals and writes out what
 * differs. "INIT" has to run before the settings change, since "COMP" reads the snapshot it left
 * and does not renew it: a second "COMP" counts from the same start. Places splits a string into
 * bytes paired with their characters, so the comparison runs by byte while the report shows whole
 * characters.
 */
#include "core/flagreport.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/globals.h"
#include "core/named/basic.h"
#include "platform/text/cp950.h"

namespace hd::core {

namespace {

// One flag string: the suffix that finds it in the flags, the member holding its snapshot, and its
// heading in both languages.
struct Pair {
    const char* suffix;
    std::string SettingsValues::*shadow;
    const char* zh;
    const char* en;
};

const Pair kPairs[] = {
    {"", &SettingsValues::_ysysmark, "<參 >", "<參 >"},   {"2", &SettingsValues::_ysysmark2, "<參2>", "<參2>"},
    {"3", &SettingsValues::_ysysmark3, "<參3>", "<參3>"}, {"4", &SettingsValues::_ysysmark4, "<參4>", "<Parameter4>"},
    {"5", &SettingsValues::_ysysmark5, "<參5>", "<Parameter5>"}, {"6", &SettingsValues::_ysysmark6, "<參6>", "<Parameter6>"},
    {"7", &SettingsValues::_ysysmark7, "<參7>", "<Parameter7>"}, {"8", &SettingsValues::_ysysmark8, "<參8>", "<Parameter8>"},
    {"9", &SettingsValues::_ysysmark9, "<參9>", "<Parameter9>"}, {"0", &SettingsValues::_ysysmark0, "<參0>", "<Parameter0>"},
};

// A flag string by its places: the code page 950 byte that stands at a place, and the character
// that covers it (a place past the end reads '^').
class Places {
public:
    // A two-byte character fills two places with the same text, the second marked as such. A lead
    // byte at the end of the string, or before a byte that cannot follow it, takes one place
    // alone. "A" and one Chinese character thus give three places.
    explicit Places(const std::string& stored) {
        for (size_t at = 0; at < stored.size();) {
            const auto b = static_cast<unsigned char>(stored[at]);
            const auto next = at + 1 < stored.size() ? static_cast<unsigned char>(stored[at + 1]) : 0;
            const bool pair =
                b >= 0x81 && b <= 0xFE && ((next >= 0x40 && next <= 0x7E) || (next >= 0xA1 && next <= 0xFE));
            const size_t len = pair ? 2 : 1;
            const std::string ch = cp950::fromCp950Stretch(stored.substr(at, len));
            for (size_t k = 0; k < len; ++k) places_.push_back({stored[at + k], ch, k > 0});
            at += len;
        }
    }
    size_t size() const { return places_.size(); }
    // -1 is no byte value, so a place past the end differs from whatever the longer string has
    // there, a blank included.
    int byte(size_t i) const { return i < places_.size() ? static_cast<unsigned char>(places_[i].byte) : -1; }
    bool second(size_t i) const { return i < places_.size() && places_[i].second; }
    std::string at(size_t i) const { return i < places_.size() ? places_[i].ch : std::string("^"); }

private:
    struct Place {
        char byte;
        std::string ch;
        bool second;
    };
    std::vector<Place> places_;
};

}  // namespace

std::string chksysMark(const std::string& what, const Tell& tell) {
    Globals& g = globals();
    if (what == "INIT") {
        for (const auto& p : kPairs) g.*(p.shadow) = g.flags.text(p.suffix);
        return "INIT";
    }
    // Any word but the two does nothing and answers "INIT" as well.
    if (what != "COMP") return "INIT";
    const bool en = g.english();
    std::string report;
    for (const auto& p : kPairs) {
        // Positions count code page 950 places, as every reader of the strings does.
        const Places oldS(g.*(p.shadow)), newS(g.flags.text(p.suffix));
        std::string part;
        if (oldS.size() != newS.size())
            part += std::string(en ? "Original length:" : "原長:") + std::to_string(oldS.size()) +
                    (en ? "New length:" : "新長:") + std::to_string(newS.size()) + ",";
        // Running to the longer length lists added and lost places too: a string grown from 3
        // places to 4 by an "x" gives "   4:^/x,".
        const size_t n = std::max(oldS.size(), newS.size());
        bool listedBefore = false;
        for (size_t i = 0; i < n; ++i) {
            const bool differs = oldS.byte(i) != newS.byte(i);
            // The second place of a two-place character shows the change already listed.
            const bool sameChange = listedBefore && (oldS.second(i) || newS.second(i)) &&
                                    oldS.at(i) == oldS.at(i - 1) && newS.at(i) == newS.at(i - 1);
            // Falls back to false after a skipped second place, so the next character is judged
            // afresh. Where two characters differ in their second byte alone, the first place
            // lists nothing and the second place is the one listed.
            listedBefore = differs && !sameChange;
            if (!differs || sameChange) continue;
            char pos[24];
            std::snprintf(pos, sizeof pos, "%4zu", i + 1);
            part += std::string(pos) + ":" + oldS.at(i) + "/" + newS.at(i) + ",";
        }
        if (!part.empty()) report += (en ? p.en : p.zh) + part;
    }
    // The switch is read from the new flags, not the snapshot. With it off, an unchanged set
    // returns an empty text instead of the "no change" words.
    if (settings::on(settings::named::showSettingsChanges, g.flags)) {
        if (report.empty()) report = en ? "Parameter no change" : "參數無異動";
        tell(Outcome::info(report));
    }
    return report;
}

}  // namespace hd::core
