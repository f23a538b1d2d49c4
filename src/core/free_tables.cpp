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
        // Failed sign-ins in a row at this station, by account (core/signin_guard.h).
        cat.addTable({"SYSLOGIN", Dbc::Free, {
            {"logno", C(10)},        // the account as compared
            {"failures", I()},       // failures since its last success
            {"lastfail", N(15)},     // when the last one was, milliseconds since 1970
        }, {}});
        // The customer display's hand-over: one row of totals and the member block, with the run flag.
        cat.addTable({"SCR2_DATA", Dbc::Free, {
            {"datadate", D()},
            {"scr_line1", C(100)}, {"scr_line2", C(100)}, {"scr_line3", C(100)},  // three text lines
            {"itemcount", I()},
            {"tamount", N(14, 4)}, {"cashpay", N(14, 4)}, {"retcash", N(14, 4)},  // total, paid, change
            {"ctmno", C(10)}, {"vipno", C(40)}, {"mobtel", C(20)}, {"enddate", D()},
            {"ctmname", C(50)}, {"attention", C(30)}, {"prepay", N(14, 4)}, {"photopath", C(50)},
            {"isticket", I()}, {"ticktime", I()},
            {"autoexit", I()},  // run flag: -1 not running or must stop, 1 running
            // The weighing of the last press on a weighed goods: gross, tare, net, weight unit.
            {"wqty1", N(13, 3)}, {"wqty2", N(13, 3)}, {"wqty3", N(13, 3)}, {"wunit", C(4)},
        }, {}});
        // The lines the customer display shows.
        cat.addTable({"SCR2_DATAI", Dbc::Free, {
            {"goodname2", C(100)}, {"gnote2", C(40)}, {"rem", C(40)},
            {"tradeqty", N(13, 3)}, {"saleprice", N(14, 4)},
            {"pkno", I()}, {"bpkno", I()}, {"delmark", I()}, {"tunitqty", N(10)}, {"autoexit", I()},
        }, {}});
        return cat;
    }();
    return c;
}

}  // namespace hd::core
