// A second station on the same folder for the settings tests: it takes numbers of a counter of
// SEQNO (sale numbers unless a field is named), or saves a stretch of string 5 (or of any string) as
// another settings window would, once or many times over.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/counters.h"
#include "core/globals.h"
#include "core/init.h"
#include "core/settings_file.h"
#include "schema/schema.h"
#include "ui/forms/show_outcome.h"

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    const std::string what = argv[1];
    hd::core::setDataCatalogue(&hd::schema::catalogue());
    if (!hd::core::Init1(argv[2], hd::core::Program::Hourdesk, &hd::ui::showOutcome).ok) return 3;
    hd::core::Globals& g = hd::core::globals();
    int rc = 0;
    if (what == "take") {
        const std::string field = argc > 4 ? argv[4] : "outseqno";
        for (int i = 0, n = std::atoi(argv[3]); i < n; ++i)
            if (hd::core::getbotno("SEQNO", field, "A", '1').number.empty()) rc = 4;
    } else if (what == "save5" || (what == "flag" && argc >= 6)) {
        // save5 <folder> <text>: string 5 from 1, ten places; flag <folder> <string> <pos> <text>.
        const std::string sfx = what == "save5" ? "5" : argv[3];
        const int pos = what == "save5" ? 1 : std::atoi(argv[4]);
        const std::string text = what == "save5" ? argv[3] : argv[5];
        const int len = what == "save5" ? 10 : static_cast<int>(text.size());
        hd::core::SettingsValues edited = g;
        edited.flags.setNmark(sfx, pos, len, text);
        std::string error;
        if (!hd::core::SettingsFile::update(g.settingsPath(), g, edited,
                                            {{{sfx, pos, pos + len - 1}}, {}, {}}, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            rc = 5;
        }
    } else if (what == "repeat" && argc >= 6) {
        // repeat <folder> <string> <pos> <n>: n saves of four places there, the last one "<n>"
        // right-aligned, each over the file as it is then.
        const std::string sfx = argv[3];
        const int pos = std::atoi(argv[4]);
        for (int i = 1, n = std::atoi(argv[5]); i <= n && rc == 0; ++i) {
            std::string text = std::to_string(i);
            text.insert(0, 4 - std::min<size_t>(4, text.size()), ' ');
            hd::core::SettingsValues edited = g;
            edited.flags.setNmark(sfx, pos, 4, text);
            std::string error;
            if (!hd::core::SettingsFile::update(g.settingsPath(), g, edited, {{{sfx, pos, pos + 3}}, {}, {}},
                                                &error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                rc = 5;
            }
        }
    } else {
        rc = 2;
    }
    hd::core::Init0();
    return rc;
}
