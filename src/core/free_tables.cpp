#include "core/free_tables.h"

namespace hd::core {

using namespace hd::db;

const Catalogue& freeCatalogue() {
    static const Catalogue c = [] {
        Catalogue cat;
        // The audit log: who did what, when and from which machine.
        cat.addTable({"SYSZDLOG", Dbc::Free, {
            {"datadate", D()},       // calendar date of the row
            {"sysname", C(20)},      // caption of the window
            {"tradeno", C(20)},      // document number, or an action text
            {"starttime", C(15)},    // HH:MM:SS
            {"cmdname", C(15)},      // command word, translated
            {"hostid", C(20)},       // network name of the machine
            {"osuser", C(20)},       // operating-system user
            {"dbuser", C(20)},       // login code of the signed-in user
            {"okmark", C(150)},      // the caller's mark
            {"rem", M()},            // the caller's remark
            {"transnote", C(20)},    // business date YYYYMMDD, '/', note, run id
        }, {}});
        return cat;
    }();
    return c;
}

}  // namespace hd::core
