// A station that enters an invoice range, started beside the allocation tests. Arguments: the
// working folder, "held" or "now", the route and its values:
//
//   alloc_child <folder> held|now menu <station> <letters> <first> <last> <YYYY-MM-DD>
//   alloc_child <folder> held|now fetch <letters> <first> <last> <begin month> <end month>
//
// Held, the station enters the range inside a write transaction of its own, says "held" and commits
// on a line of its input; it ends with "added <allocation>" or "refused".
#include <cstdio>
#include <iostream>
#include <string>

#include "core/globals.h"
#include "core/init.h"
#include "core/msgbox.h"
#include "invoices/invoice_menu.h"
#include "invoices/track_import.h"
#include "schema/schema.h"
#include "support/printing_drawer.h"

using namespace hd;

int main(int argc, char** argv) {
    if (argc < 9) return 2;
    core::setDataCatalogue(&schema::catalogue());
    hdtest::PrintingDrawer drawer;
    core::setMessageDrawer(&drawer);
    if (!core::Init1(argv[1], core::Program::Hourdesk).ok) return 3;
    db::Database& db = *core::globals().data;
    const bool held = std::string(argv[2]) == "held";
    const std::string route = argv[3];
    if (held && !db.begin()) return 4;
    std::string added;
    if (route == "menu") {
        const auto say = [](const core::Outcome& o) { return core::msgbox(o.boxText()); };
        const invoices::Purchase p = invoices::purchaseAllocation(db, argv[4], {argv[5], argv[6], argv[7]},
                                                                  *Date::fromIso(argv[8]), say);
        say(p.said);
        added = p.tradeno;
    } else if (route == "fetch" && argc >= 10) {
        invoices::Allocation a;
        a.brecpmoth = argv[7];
        a.erecpmoth = argv[8];
        a.titleno = argv[9];
        a.t3 = {argv[4], argv[5], argv[6], std::to_string(invoices::numberOf(argv[5]) - 1)};
        a.t2 = a.t3;
        std::vector<std::string> keys;
        const auto say = [](const core::Outcome& o) { return core::msgbox(o.boxText()); };
        const invoices::TrackImport r = invoices::addAllocations(db, {a}, say, &keys);
        say(r.said);
        if (r.added == 1) added = keys.front();
    } else {
        return 2;
    }
    if (held) {
        std::printf("held\n");
        std::fflush(stdout);
        std::string line;
        std::getline(std::cin, line);
        db.commit();
    }
    if (added.empty())
        std::printf("refused\n");
    else
        std::printf("added %s\n", added.c_str());
    core::Init0();
    return 0;
}
