/*
 * Turns the `_xsyspath` list into folders and looks files up in them by name. Both finders walk
 * searchPath in order and stop at the first folder with a match, so an earlier folder hides the
 * later ones. The path is rebuilt from the globals on every call, so a changed setting counts at
 * once.
 */
#include "core/sitefiles.h"

#include <algorithm>

#include "core/globals.h"
#include "platform/text/cp950.h"

namespace hd::core {

namespace {

// Only A to Z change, whatever the locale; the bytes of Chinese names outside that range stay as
// they are.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Files of `dir` whose lower-case name `match` accepts: regular files, or with `anyKind` every
// entry but a folder.
template <class Match>
std::vector<std::filesystem::path> filesIn(const std::filesystem::path& dir, Match match,
                                           bool anyKind = false) {
    std::vector<std::filesystem::path> out;
    // With an error code, a folder that is missing or cannot be opened yields no entries instead
    // of throwing.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        if (anyKind ? e.is_directory(ec) : !e.is_regular_file(ec)) continue;
        if (match(lower(e.path().filename().string()))) out.push_back(e.path());
    }
    // Directory order is unspecified; sorting makes the choice repeatable when names differ only
    // in case ("Data.txt" comes before "data.txt").
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

std::vector<std::filesystem::path> searchPath() {
    const Globals& g = globals();
    std::vector<std::filesystem::path> out{g.workDir};
    std::string list = g._xsyspath;
    std::replace(list.begin(), list.end(), '\\', '/');
    // "data;;jpg" gives "data", an empty item that is skipped, then "jpg"; p is then 10, past the
    // size of 9, and the loop ends.
    for (size_t p = 0; p <= list.size();) {
        size_t q = list.find(';', p);
        if (q == std::string::npos) q = list.size();
        std::string item(cp950::trim(std::string_view(list).substr(p, q - p)));
        p = q + 1;
        if (item.empty()) continue;
        std::filesystem::path dir(item);
        if (dir.is_relative()) dir = g.workDir / dir;
        // Normalised before the comparison, so "./data" and "data" count as one folder.
        dir = dir.lexically_normal();
        if (std::find(out.begin(), out.end(), dir) == out.end()) out.push_back(dir);
    }
    return out;
}

std::filesystem::path findSiteFile(const std::string& name, bool anyKind) {
    const std::string want = lower(std::string(cp950::trim(name)));
    if (want.empty()) return {};
    for (const auto& dir : searchPath()) {
        auto hit = filesIn(
            dir, [&](const std::string& n) { return n == want; }, anyKind);
        if (!hit.empty()) return hit.front();
    }
    return {};
}

std::vector<std::filesystem::path> findSiteFiles(const std::string& stem) {
    const std::string want = lower(std::string(cp950::trim(stem)));
    if (want.empty()) return {};
    for (const auto& dir : searchPath()) {
        auto hit = filesIn(dir, [&](const std::string& n) {
            // "inv" accepts "inv" and "inv.txt" but not "invoice.txt"; the size test comes first,
            // so the index stays within the name.
            return n == want || (n.size() > want.size() && n.compare(0, want.size(), want) == 0 && n[want.size()] == '.');
        });
        if (!hit.empty()) return hit;
    }
    return {};
}

}  // namespace hd::core
