#include "schema/schema.h"

namespace hd::schema {

// Tables of database OI, the cash book, in creation order. Amounts are stored with two decimals.
// Fields without a comment are carried: they keep their place and type in the stored format and
// nothing fills them. Settings are cited as flag string/position: 5/24 is position 24 of string 5.
void addTablesOI(db::Catalogue& c) {
    using namespace hd::db;
    // clang-format off

    // Quick keys of the touch entry, three accounts to a row, rebuilt from COSTI at every save of the
    // accounts. No tag.
    c.addTable({"COSTI3", Dbc::OI, {
        {"itemno1", C(10)},    // account code of the row's first key
        {"itemname1", C(30)},  // its account name, shown on the key
        {"ctmno1", C(10)},     // its preset member; fills the line's member when not blank
        {"itemno2", C(10)},    // the same for the second key
        {"itemname2", C(30)},
        {"ctmno2", C(10)},
        {"itemno3", C(10)},    // the same for the third key
        {"itemname3", C(30)},
        {"ctmno3", C(10)},
        {"pkno", I()},         // row number from 1; row key of COSTI3_V
    }, {}});

    // Cash-book accounts.
    c.addTable({"COSTI", Dbc::OI, {
        {"itemno", C(10)},    // account code "科目代號"; required
        {"itemname", C(30)},  // account name "科目名稱"; also the quick key's caption
        {"ctmno", C(10)},     // preset member of the account "會員代號"; copied into the quick keys
        {"pkno", I()},        // row key of COSTI_V
    }, {Tag("itemn", "itemno")}});

    // Voucher lines; a line is found by tradeno + pkno.
    c.addTable({"CASHI", Dbc::OI, {
        {"tradeno", C(10)},     // voucher number, copied from the header at the save
        {"line_no", N(5, 1)},   // line number "項次", renumbered in display order
        {"itemno", C(10)},      // account "科目代號" (COSTI.itemno); required
        {"rem", C(50)},         // description "摘要說明"
        {"tpricea", N(14, 2)},  // income amount "收入"
        {"tpriceb", N(14, 2)},  // expense amount "支出"; not both 0
        {"checkno", C(10)},
        {"cashdate", D()},
        {"paybank", C(20)},
        {"amount", N(10, 4)},
        {"datadate", D()},      // voucher date, copied from the header; the period report selects by it
        {"ctmno", C(10)},       // member "會員代號" (CTM.ctmno)
        {"goodno", C(20)},
        {"pkno", I()},          // line key: the header's imaxno + 1
    }, {Tag("cashin", "tradeno")}});

    // Income and expense vouchers. Key tradeno.
    c.addTable({"CASH", Dbc::OI, {
        {"tradeno", C(10)},     // voucher number "收支單號": SEQNO.casseqno (LQ) when 5/24 is "0", else typed
        {"datadate", D()},      // voucher date "傳票日期"
        {"tpricea", N(14, 2)},  // income total "收入總計"
        {"tpriceb", N(14, 2)},  // expense total "支出總計"
        {"imaxno", I()},        // last line key handed out; the next line gets imaxno + 1
    }, {Tag("cashn", "tradeno")}});
    // clang-format on
}

}  // namespace hd::schema
