#include "tiles/host_tables.h"

namespace hd::tiles {

namespace {

// Goods sold by weight, process products and rental goods: what their tiles read of a goods beyond
// the shop's goods table, and the process steps of a process product.
void addWeighingAndProcessTables(db::Catalogue& c) {
    using namespace hd::db;
    // clang-format off

    // Per goods (GOODS.goodno): weighing, tare, promotion, pack, process and rental fields.
    c.addTable({"GOODSW", Dbc::Free, {
        {"goodno", C(20)},
        {"weightmk", I()},       // 1: sold by weight
        {"taremk", I()},         // 1: the tare is chosen in the tare window
        {"wunit", C(4)},         // weight unit shown after the price
        {"wgprice", N(14, 4)},   // price per weight unit
        {"probdate", D()},       // promotion period, both days included
        {"proedate", D()},
        {"proprice", N(14, 4)},  // promotion price (also when 0)
        {"pgoodno", C(20)},      // base goods of a pack
        {"pqty", N(13, 3)},      // pack quantity; 0 counts as 1
        {"prmark", I()},         // not 0: a process product
        {"unitp", C(4)},         // rental unit
    }, {Tag("goodno", "goodno")}});

    // First-level items of a process product, and the names of the steps.
    c.addTable({"PRBITEM", Dbc::Free, {
        {"goodno", C(20)},       // the product
        {"pkno", I()},           // item key within the product
        {"mkno", C(10)},         // the step (MAKEI.mkno)
        {"mkspec", C(250)},
    }, {Tag("goodno", "goodno + STR(pkno, 5, 0)")}});
    c.addTable({"MAKEI", Dbc::Free, {
        {"mkno", C(10)},
        {"mkname", C(40)},
    }, {Tag("mkno", "mkno")}});

    // Open rental orders of a rental-order screen: the header (last line key, taxable amount) and
    // its lines, the rental unit copied from the goods.
    c.addTable({"RENT_V", Dbc::Free, {
        {"rentno", C(10)},
        {"ctmno", C(10)},
        {"imaxno", I()},
        {"taxamount", N(14, 4)},
    }, {Tag("rentno", "rentno")}});
    c.addTable({"RENTITEM_V", Dbc::Free, {
        {"rentno", C(10)},
        {"line_no", N(7, 1)},
        {"goodno", C(20)},
        {"rentqty", N(13, 3)},
        {"tradeqty", N(13, 3)},
        {"saleprice", N(14, 4)},
        {"pkno", I()},
        {"unitp", C(4)},
    }, {Tag("rentno", "rentno + STR(pkno, 10, 0)")}});

    // clang-format on
}

}  // namespace

const db::Catalogue& tileCatalogue() {
    static const db::Catalogue c = [] {
        db::Catalogue cat;
        addWeighingAndProcessTables(cat);
        return cat;
    }();
    return c;
}

std::unique_ptr<db::Database> openTileData(const std::string& file) {
    std::unique_ptr<db::Database> d = db::Database::open(file, tileCatalogue());
    for (const db::TableDef& t : tileCatalogue().tables())
        if (!d->hasTable(t.name)) d->createFreeTable(t.name);
    return d;
}

}  // namespace hd::tiles
