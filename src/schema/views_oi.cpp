#include "schema/schema.h"

namespace hd::schema {

// Views of database OI, the cash book, in creation order.
void addViewsOI(db::Catalogue& c) {
    using namespace hd::db;

    // Voucher window master: every voucher in number order, buffered row by row.
    c.addView(View("CASH_V", "SELECT Cash.* FROM  oi!cash ORDER BY Cash.tradeno", true, {"tradeno"}, true));
    // Voucher picker "收支單據選擇視窗", from the given number on.
    c.addView(View("CASH_SV",
                   "SELECT Cash.* FROM  oi!cash WHERE  Cash.tradeno >= ?thisformset.pKeyvalue "
                   "ORDER BY Cash.tradeno",
                   false));
    // Lines of the current CASH_V voucher, buffered as a whole.
    c.addView(View("CASHI_V",
                   "SELECT Cashi.* FROM  oi!cashi WHERE  Cashi.tradeno = ?cash_v.tradeno "
                   "ORDER BY Cashi.tradeno, Cashi.line_no",
                   true, {"tradeno", "pkno"}, true));
    // Account window: every account in code order, buffered as a whole.
    c.addView(View("COSTI_V", "SELECT Costi.* FROM  oi!costi ORDER BY Costi.itemno", true, {"pkno"}, true));
    // Account picker "科目資料選擇視窗", from the given code on.
    c.addView(View("COSTI_SV",
                   "SELECT Costi.* FROM  oi!costi WHERE  Costi.itemno >= ?thisformset.pKeyvalue "
                   "ORDER BY Costi.itemno",
                   false));
    // Quick keys, rebuilt by the account window; not ordered.
    c.addView(View("COSTI3_V", "SELECT Costi3.* FROM  oi!costi3", true, {"pkno"}, true));
    // Quick-key grid of the voucher window and the quick touch entry. Read-only; the updatable flag
    // has no effect.
    c.addView(View("COSTI3_SV", "SELECT Costi3.* FROM  oi!costi3", false, {}, true));
}

}  // namespace hd::schema
