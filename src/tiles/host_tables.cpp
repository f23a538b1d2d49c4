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
        {"wgw", N(8, 3)},        // tare the goods tile takes off every reading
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

// Sale stops, member price lists, promotions, assembled products and the goods fields the sale
// tiles read beyond the shop's goods table.
void addSaleAndPromotionTables(db::Catalogue& c) {
    using namespace hd::db;
    // clang-format off

    // Sale stops of a goods: stopped from besdate to eesdate (both included) unless gmark is 1.
    c.addTable({"ENDSALES", Dbc::Free, {
        {"goodno", C(20)},
        {"gmark", I()},          // 1: selling again
        {"besdate", D()},
        {"eesdate", D()},
    }, {Tag("goodno", "goodno")}});

    // A member's own price of a goods, valid to edate (blank: no end).
    c.addTable({"CGITEM", Dbc::Free, {
        {"goodno", C(20)},
        {"ctmno", C(10)},
        {"saleprice", N(14, 4)},
        {"edate", D()},
    }, {Tag("cgitemn", "goodno + ctmno")}});

    // Time-limited promotions: a price or a rate inside the dates and hours, on the flagged weekdays
    // (day1 Monday … day7 Sunday; none flagged: every day); day10 1: sold only on those weekdays.
    c.addTable({"PROMOTION1", Dbc::Free, {
        {"goodno", C(20)},
        {"begdate", D()}, {"enddate", D()},
        {"beghour", N(2)}, {"begmin", N(2)}, {"endhour", N(2)}, {"endmin", N(2)},
        {"day1", I()}, {"day2", I()}, {"day3", I()}, {"day4", I()}, {"day5", I()}, {"day6", I()},
        {"day7", I()}, {"day10", I()},
        {"promprice", N(14, 4)}, // promotion price, 0: none
        {"promdis", N(10, 4)},   // promotion rate in percent
    }, {Tag("goodno", "goodno")}});

    // Quantity promotions: buying tradeqty of the goods lets tradeqty2 of the add-on goods per set
    // be picked at the promotion price (or the rate of its list price).
    c.addTable({"PROMOTION2", Dbc::Free, {
        {"goodno", C(20)},
        {"begdate", D()}, {"enddate", D()},
        {"beghour", N(2)}, {"begmin", N(2)}, {"endhour", N(2)}, {"endmin", N(2)},
        {"day1", I()}, {"day2", I()}, {"day3", I()}, {"day4", I()}, {"day5", I()}, {"day6", I()},
        {"day7", I()},
        {"promprice", N(14, 4)},
        {"promdis", N(10, 4)},
        {"goodno2", C(20)},      // the add-on goods
        {"tradeqty", N(13, 3)},  // quantity needed
        {"tradeqty2", N(13, 3)}, // add-on quantity per set
    }, {Tag("goodno", "goodno")}});

    // Promotions of the goods-group tile: hinted ones, and matching ones (promtype 2) that add a
    // second goods at mprice (promt2 1) or at its list price less mdis.
    c.addTable({"PROMO", Dbc::Free, {
        {"promono", C(10)},
        {"goodno", C(20)},
        {"promtype", I()},
        {"pbdate", D()}, {"pedate", D()},
        {"pbtime", C(5)}, {"petime", C(5)},   // 'HH:MM', both included
        {"promorem", C(100)},
        {"goodno2", C(20)},
        {"promt2", I()},
        {"mprice", N(14, 4)},
        {"mdis", N(14, 4)},
    }, {Tag("goodno", "goodno"), Tag("promono", "promono")}});

    // Assembled products and their components.
    c.addTable({"BOM", Dbc::Free, {
        {"prodno", C(20)},
    }, {Tag("bomn", "prodno")}});
    c.addTable({"BITEM", Dbc::Free, {
        {"prodno", C(20)},
        {"line_no", N(7, 1)},
        {"goodno", C(20)},
        {"bomqty", N(13, 3)},
    }, {Tag("bitemn", "prodno + STR(line_no, 7, 1)")}});

    // Per goods (GOODS.goodno): what the sale tiles read that the shop's goods table does not hold.
    c.addTable({"GOODSX", Dbc::Free, {
        {"goodno", C(20)},
        {"zmark", I()},          // 1: zero-rated
        {"peoplemk", I()},       // 1: ask the people count
        {"gdrate1", N(10, 4)}, {"gdrate2", N(10, 4)}, {"gdrate3", N(10, 4)}, {"gdrate4", N(10, 4)},
        {"gdrate5", N(10, 4)},   // commission shares copied to the line
        {"bommark", I()},        // 1: a kit the kit window takes over
        {"gpmark", I()},         // 1: a goods group
        {"gitemno", C(20)},      // the group a goods belongs to
        {"nodismk", I()},        // 1: not discountable
        {"repeat", I()},         // 1: warn on a second purchase the same day
        {"bpdate", D()},         // the plain tile's promotion period, both days included,
        {"epdate", D()},
        {"promprice", N(14, 4)}, // and its promotion price (0: none)
    }, {Tag("goodno", "goodno"), Tag("gitemno", "gitemno + goodno")}});

    // clang-format on
}

}  // namespace

const db::Catalogue& tileCatalogue() {
    static const db::Catalogue c = [] {
        db::Catalogue cat;
        addWeighingAndProcessTables(cat);
        addSaleAndPromotionTables(cat);
        return cat;
    }();
    return c;
}

std::unique_ptr<db::Database> openTileData(const std::string& file) {
    std::unique_ptr<db::Database> d = db::Database::open(file, tileCatalogue());
    // A table of an earlier layout is brought to the current one with its rows.
    for (const db::TableDef& t : tileCatalogue().tables()) {
        if (!d->hasTable(t.name))
            d->createFreeTable(t.name);
        else if (!d->tableMatches(t.name))
            d->rebuildTable(t.name);
    }
    return d;
}

}  // namespace hd::tiles
