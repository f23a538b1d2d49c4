// A second station on the same folder for the settings tests: it takes numbers of a counter of
// SEQNO (sale numbers unless a field is named), or saves a stretch of string 5 as another settings
// window would.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/counters.h"
#include "core/globals.h"
#include "core/init.h"
#include "core/settings_file.h"
#include "schema/schema.h"

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    const std::string what = argv[1];
    hd::core::setDataCatalogue(&hd::schema::catalogue());
    if (!hd::core::Init1(argv[2], hd::core::Program::Hourdesk).ok) return 3;
    hd::core::Globals& g = hd::core::globals();
    int rc = 0;
    if (what == "take") {
        const std::string field = argc > 4 ? argv[4] : "outseqno";
        for (int i = 0, n = std::atoi(argv[3]); i < n; ++i)
            if (hd::core::getbotno("SEQNO", field, "A", '1').empty()) rc = 4;
    } else if (what == "save5") {
        hd::core::SettingsValues edited = g;
        edited.flags.setNmark("5", 1, 10, argv[3]);
        std::string error;
        if (!hd::core::SettingsFile::update(g.settingsPath(), g, edited, {{{"5", 1, 10}}, {}}, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            rc = 5;
        }
    } else {
        rc = 2;
    }
    hd::core::Init0();
    return rc;
}
