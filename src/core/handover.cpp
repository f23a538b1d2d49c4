#include "core/handover.h"

#include "core/globals.h"

namespace hd::core {

bool dualScreenOn() {
    Globals& g = globals();
    return g.getNmark("5", 178, 1) == "1" && g.getNmark("5", 179, 1) == "0";
}

void ensureHandover() {
    Globals& g = globals();
    if (!g.free) return;
    if (!g.free->hasTable("SCR2_DATA")) {
        g.free->createFreeTable("SCR2_DATA");
        g.free->execute("INSERT INTO \"SCR2_DATA\" (\"autoexit\") VALUES (-1)");
    }
    if (!g.free->hasTable("SCR2_DATAI")) g.free->createFreeTable("SCR2_DATAI");
}

void stopCustomerDisplay() {
    Globals& g = globals();
    if (!g.free) return;
    ensureHandover();
    // Single statements on the shared tables: the display may be reading them meanwhile.
    g.free->execute(
        "UPDATE \"SCR2_DATA\" SET \"autoexit\" = -1, \"scr_line1\" = '', \"scr_line2\" = '', \"scr_line3\" = '', "
        "\"ctmno\" = '', \"vipno\" = '', \"mobtel\" = '', \"ctmname\" = '', \"attention\" = '', \"photopath\" = '', "
        "\"itemcount\" = 0, \"tamount\" = 0, \"cashpay\" = 0, \"retcash\" = 0, \"prepay\" = 0, \"isticket\" = 0, "
        "\"ticktime\" = 0, \"enddate\" = ''");
    g.free->execute("DELETE FROM \"SCR2_DATAI\"");
}

}  // namespace hd::core
