// A station that saves shifts or clocks a staff member in: started several times at once by the
// staff tests. Prints one line per attempt: the shift number taken, or 1/0 for a clock-in recorded.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/globals.h"
#include "core/init.h"
#include "schema/schema.h"
#include "staff/possch.h"
#include "staff/punch.h"
#include "support/station_retry.h"
#include "ui/forms/show_outcome.h"

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    hd::core::setDataCatalogue(&hd::schema::catalogue());
    if (!hd::core::Init1(argv[1], hd::core::Program::Hourdesk, &hd::ui::showOutcome).ok) return 3;
    hd::db::Database& db = *hd::core::globals().data;
    hdtest::retryWhenLocked(db);
    const std::string mode = argv[2];
    const int n = std::atoi(argv[3]);
    for (int i = 0; i < n; ++i) {
        if (mode == "shift") {
            // As the shift window saves a new row: the number made inside the save's transaction.
            if (!db.begin()) return 4;
            auto no = hd::staff::nextShiftNumber(db);
            if (!no) return 5;
            hd::db::DataSession s(db);
            hd::db::Cursor& c = s.use("POSSCH");
            c.appendBlank();
            c.replace("schno", hd::db::Value(*no));
            c.replace("schname", hd::db::Value("班" + std::to_string(i)));
            db.commit();
            std::printf("%s\n", no->c_str());
        } else {
            auto r =
                hd::staff::clockIn(db, argc > 4 ? argv[4] : "S01", {*hd::Date::fromYmd(2024, 5, 6), "08:00"});
            std::printf("%d\n", r.recorded ? 1 : 0);
        }
        std::fflush(stdout);
    }
    hd::core::Init0();
    return 0;
}
