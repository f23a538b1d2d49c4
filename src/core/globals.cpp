#include "core/globals.h"

#include <cstdio>

#include "core/dateform.h"

namespace hd::core {

namespace {
std::unique_ptr<Globals> g_globals = std::make_unique<Globals>();
}

Globals& globals() { return *g_globals; }
void resetGlobals() { g_globals = std::make_unique<Globals>(); }

std::filesystem::path Globals::tempDir() const {
    std::filesystem::path p(_xtemppath.empty() ? std::string("temp") : _xtemppath);
    return p.is_absolute() ? p : workDir / p;
}

std::string Globals::showDate(const Date& d) const {
    return DateForm::of(flags.getmark(31, 1)).show(d);
}

std::optional<Date> Globals::parseDate(std::string_view s) const {
    std::string f = flags.getmark(31, 1);
    std::string t(s);
    auto parts = [&]() {
        std::vector<int> out;
        std::string cur;
        for (char c : t) {
            if (c >= '0' && c <= '9') cur += c;
            else if (!cur.empty()) {
                out.push_back(std::stoi(cur));
                cur.clear();
            }
        }
        if (!cur.empty()) out.push_back(std::stoi(cur));
        return out;
    }();
    if (parts.empty()) return Date();
    if (parts.size() != 3) return std::nullopt;
    if (f == "1") return Date::fromYmd(parts[2], parts[0], parts[1]);
    if (f == "2") return Date::fromYmd(parts[0], parts[1], parts[2]);
    if (f == "3") return Date::fromYmd(parts[2], parts[1], parts[0]);
    return Date::fromYmd(parts[0] + 1911, parts[1], parts[2]);
}

}  // namespace hd::core
