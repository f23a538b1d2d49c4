#include "core/flagreport.h"

#include <cstdio>

#include "core/globals.h"
#include "core/msgbox.h"

namespace hd::core {

namespace {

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

}  // namespace

std::string chksysMark(const std::string& what) {
    Globals& g = globals();
    if (what == "INIT") {
        for (const auto& p : kPairs) g.*(p.shadow) = g.flags.text(p.suffix);
        return "INIT";
    }
    if (what != "COMP") return "INIT";
    const bool en = g.english();
    std::string report;
    for (const auto& p : kPairs) {
        const std::string& oldS = g.*(p.shadow);
        const std::string& newS = g.flags.text(p.suffix);
        std::string part;
        if (oldS.size() != newS.size())
            part += std::string(en ? "Original length:" : "原長:") + std::to_string(oldS.size()) +
                    (en ? "New length:" : "新長:") + std::to_string(newS.size()) + ",";
        size_t n = std::max(oldS.size(), newS.size());
        for (size_t i = 0; i < n; ++i) {
            char o = i < oldS.size() ? oldS[i] : '^', c = i < newS.size() ? newS[i] : '^';
            if (o == c) continue;
            char pos[24];
            std::snprintf(pos, sizeof pos, "%4zu", i + 1);
            part += std::string(pos) + ":" + o + "/" + c + ",";
        }
        if (!part.empty()) report += (en ? p.en : p.zh) + part;
    }
    if (g.getmark(107, 1) == "!") {
        if (report.empty()) report = en ? "Parameter no change" : "參數無異動";
        msgbox("S" + report);
    }
    return report;
}

}  // namespace hd::core
