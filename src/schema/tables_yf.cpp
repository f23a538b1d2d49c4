#include "schema/schema.h"

namespace hd::schema {

// Table of database YF: the seller company.
// Fields without a comment are carried: they keep their place and type in the stored format and
// nothing fills them.
void addTablesYF(db::Catalogue& c) {
    using namespace hd::db;
    // clang-format off

    // Seller companies: the store under whose name and business number receipts and invoices are issued. Key
    // titleno; readers take the first row in titleno order. The two tags share one expression: the settings
    // window orders by titlen, the company picker and the allocation windows by companyn.
    c.addTable({"COMPANY", Dbc::YF, {
        {"titleno", C(10)},    // store number "門市編號" ("公司代號" in the picker); RECPSEQ.titleno names it
        {"datadate", D()},
        {"titlename", C(60)},  // store name "門市名稱"; the seller name on invoices and e-invoices
        {"titlepath", C(20)},
        {"prntype", N(2)},
        {"addresss", C(60)},   // store address "門市地址"; seller address in the e-invoice XML
        {"tel1", C(20)},       // store telephone "門市電話"; printed on receipts
        {"fax1", C(20)},
        {"indo", C(8)},
        {"president", C(20)},
        {"taxno", C(10)},
        {"idno", C(14)},       // business number "統一編號"; blank = no e-invoice XML is written
        {"areano", C(10)},
        {"clsdate", D()},
        {"clsdate1", D()},
        {"busitypeno", C(1)},
        {"tpayno", C(1)},
        {"chkrpno", N(2)},     // read with the row by the cashier; nothing depends on it
        {"recpform", N(2)},    // read with the row by the cashier; nothing depends on it
        {"ap401no", C(8)},
        {"pettycash", N(10)},
    }, {Tag("titlen", "titleno"), Tag("companyn", "titleno")}});
    // clang-format on
}

}  // namespace hd::schema
