// A station that books venue V1, slots 1 to 2, one day after another from 2024-06-01: started
// several times at once by the booking tests. Prints "number day" for every booking it made and
// "refused day message" for every day another station had booked first.
#include <cstdio>
#include <cstdlib>

#include "bookings/bookings.h"
#include "core/globals.h"
#include "core/init.h"
#include "schema/schema.h"
#include "ui/forms/show_outcome.h"

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    hd::core::setDataCatalogue(&hd::schema::catalogue());
    auto r = hd::core::Init1(argv[1], hd::core::Program::Hourdesk, &hd::ui::showOutcome);
    if (!r.ok) return 3;
    hd::core::globals().flags.setNmark("5", 163, 1, "0");
    hd::core::globals().flags.setNmark("5", 164, 1, "V");
    const int n = std::atoi(argv[2]);
    const hd::Date first = *hd::Date::fromYmd(2024, 6, 1);
    for (int i = 0; i < n; ++i) {
        const hd::Date d = first.addDays(i);
        hd::bookings::VenueEntry e{"", "V1", "1", "2", d, true, 0};
        const auto p = hd::bookings::saveVenueBooking(*hd::core::globals().data, e, "C1", "");
        if (p.ok)
            std::printf("%s %s\n", p.tradeno.c_str(), d.toIso().c_str());
        else if (!p.refusal)
            return 4;  // a failure, not a clash
        else
            std::printf("refused %s %s\n", d.toIso().c_str(), p.refusal.boxText().c_str());
    }
    hd::core::Init0();
    return 0;
}
