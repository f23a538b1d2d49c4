/*
 * Holds the one Globals object and the readers that turn its flags into answers, above all the
 * date form of the site. dateOrder, parseDate and its refusal text go by the same date-form
 * choice, in which whatever is not 1, 2 or 3 means years of the Republic; a new form has to be
 * added to both methods.
 */
#include "core/globals.h"

#include <cstdio>

#include "core/dateform.h"
#include "core/named/basic.h"
#include "platform/text/cp950.h"

namespace hd::core {

namespace {
std::unique_ptr<Globals> g_globals = std::make_unique<Globals>();
}

Globals& globals() { return *g_globals; }
// The old object is destroyed here, so a reference taken from globals() earlier must not be used
// afterwards.
void resetGlobals() { g_globals = std::make_unique<Globals>(); }

std::filesystem::path Globals::tempDir() const {
    // An empty setting means "temp" under workDir; an absolute path is taken as it stands.
    std::filesystem::path p(_xtemppath.empty() ? std::string("temp") : _xtemppath);
    return p.is_absolute() ? p : workDir / p;
}

bool Globals::english() const { return settings::on(settings::named::english, flags); }
bool Globals::auditOn() const { return settings::on(settings::named::auditLog, flags); }

std::string Globals::showDate(const Date& d) const {
    return DateForm::of(std::string(1, settings::dateFormChar(flags))).show(d);
}

std::string Globals::dateOrder() const {
    const bool en = english();
    const int f = settings::choice(settings::named::dateForm, flags);
    if (f == 1) return en ? "month/day/year" : "月/日/年";
    if (f == 2) return en ? "year/month/day" : "年/月/日";
    if (f == 3) return en ? "day/month/year" : "日/月/年";
    return en ? "ROC year.month.day" : "民國年.月.日";
}

std::optional<Date> Globals::parseDate(std::string_view s, Outcome* refusal) const {
    const bool en = english();
    const std::string shown(cp950::trim(s));
    // Fills `refusal` only when the caller gave one, and returns the nullopt that parseDate passes
    // on.
    auto refuse = [&](const std::string& zh, const std::string& english) -> std::optional<Date> {
        if (refusal)
            *refusal = Outcome::warning(en ? english + ": " + shown + " (enter " + dateOrder() + ")"
                                           : zh + ":" + shown + "(請依 " + dateOrder() + " 輸入)");
        return std::nullopt;
    };
    // Three runs of digits, at most four in the year and two in month and day, between separators.
    std::vector<int> parts;
    std::vector<size_t> widths;
    size_t run = 0;
    int value = 0;
    auto endRun = [&] {
        if (run) {
            parts.push_back(value);
            widths.push_back(run);
        }
        // Two separators in a row, as in "113. 5. 20", add no part, because an empty run is not
        // stored.
        run = 0;
        value = 0;
    };
    for (size_t i = 0; i < shown.size();) {
        const char c = shown[i];
        if (c >= '0' && c <= '9') {
            // Refusing the fifth digit also keeps `value` at 9999 or less, so it cannot overflow.
            if (++run > 4) return refuse("日期格式錯誤", "Not a date");
            value = value * 10 + (c - '0');
            ++i;
            continue;
        }
        endRun();
        static const std::string_view seps[] = {"/", "-", ".", " ", "年", "月", "日"};
        size_t n = 0;
        // Separators are compared as whole byte sequences, since "年", "月" and "日" take several
        // bytes in UTF-8; `n` is the length to step over.
        for (std::string_view sep : seps)
            if (std::string_view(shown).substr(i, sep.size()) == sep) n = sep.size();
        if (n == 0) return refuse("日期格式錯誤", "Not a date");
        i += n;
    }
    // The last run has no separator behind it to close it.
    endRun();
    if (parts.empty()) return Date();
    if (parts.size() != 3) return refuse("日期格式錯誤", "Not a date");
    const int f = settings::choice(settings::named::dateForm, flags);
    // Places of year, month and day among the three parts: form 1 reads "12/31/2024" with m = 0, d
    // = 1, y = 2.
    const size_t y = f == 1 || f == 3 ? 2 : 0,
                 m = f == 3   ? 1
                     : f == 1 ? 0
                              : 1,
                 d = f == 3   ? 0
                     : f == 1 ? 1
                              : 2;
    if (widths[m] > 2 || widths[d] > 2) return refuse("日期格式錯誤", "Not a date");
    const bool roc = f != 1 && f != 2 && f != 3;
    // Taiwan years of every length, 1000 and on included, are years of the Republic.
    if (roc && parts[y] < 1) return refuse("日期不存在", "No such date");
    // In the Republic form "113.5.20" becomes 113 + 1911 = 2024, May 20.
    std::optional<Date> out = Date::fromYmd(roc ? parts[y] + 1911 : parts[y], parts[m], parts[d]);
    if (!out) return refuse("日期不存在", "No such date");
    return out;
}

}  // namespace hd::core
