#include "ordering/restaurant_data.h"

namespace hd::ordering {

namespace {

// The restaurant ordering tables: menus, their categories and goods, the sizes, flavours and set-meal
// items of a goods, and the tables of the floor plan. None of the four databases holds them.
void addTables(db::Catalogue& c) {
    using namespace hd::db;
    // clang-format off

    // Menus. Key tsmno.
    c.addTable({"RNMENU", Dbc::Free, {
        {"tsmno", C(10)},      // menu number
        {"rnmname", C(40)},    // name shown on the menu button
        {"rnmcolor", I()},     // name colour, 0 none
        {"rnmbcolor", I()},    // back colour, 0 none
        {"rnmfont", C(40)},    // font text "name,size,"
        {"showmk", I()},       // 1: shown on the picture-menu screen
        {"tindex", I()},       // sort key of the picture-menu screen
    }, {Tag("tsmno", "tsmno")}});

    // Categories of a menu. Key tsmno + pkno; shown in line_no order.
    c.addTable({"RNMMK", Dbc::Free, {
        {"tsmno", C(10)},
        {"pkno", I()},         // category key within the menu
        {"line_no", N(7, 1)},
        {"mkdname", C(40)},    // name shown
        {"rnkcolor", I()},
        {"rnkbcolor", I()},
        {"rnkfont", C(40)},
        {"rntqty", I()},       // flavours defined on the category
    }, {Tag("tsmkno", "tsmno + STR(pkno, 5, 0)")}});

    // Goods of a category. Key tsmno + pkno; shown in line_no order within tsmno + kpkno.
    c.addTable({"RNMMG", Dbc::Free, {
        {"tsmno", C(10)},
        {"kpkno", I()},        // category
        {"pkno", I()},         // goods key within the menu
        {"line_no", N(7, 1)},
        {"goodno", C(20)},
        {"goodname2", C(100)}, // name shown and put on the order line
        {"mkdname", C(40)},
        {"listprice", N(14, 4)},
        {"cost", N(14, 4)},
        {"rngcolor", I()},
        {"rngbcolor", I()},
        {"rngfont", C(40)},
        {"pakmark", I()},      // 1: a set meal
        {"pakqty", I()},       // set-meal groups
        {"rntqty", I()},       // flavours
        {"sizeqty", I()},      // sizes
        {"stopmark", I()},     // 1: no longer sold
        {"kbmark", I()},       // 1: ask the quantity after ordering
        {"nosmark", I()},      // 1: no service charge
        {"notdis", I()},       // 1: no discount
    }, {Tag("tsmgno", "tsmno + STR(kpkno, 5, 0) + STR(pkno, 5, 0)")}});

    // Sizes of a goods.
    c.addTable({"RNMMGS", Dbc::Free, {
        {"tsmno", C(10)}, {"kpkno", I()}, {"gpkno", I()}, {"pkno", I()}, {"line_no", N(7, 1)},
        {"sizename", C(40)}, {"listprice", N(14, 4)},
    }, {}});

    // Flavour groups of a goods, and of a category.
    c.addTable({"RNMMGT", Dbc::Free, {
        {"tsmno", C(10)}, {"kpkno", I()}, {"gpkno", I()}, {"grntno", C(20)}, {"line_no", N(7, 1)},
    }, {}});
    c.addTable({"RNMMKT", Dbc::Free, {
        {"tsmno", C(10)}, {"kpkno", I()}, {"grntno", C(20)}, {"line_no", N(7, 1)},
    }, {}});

    // Set-meal groups: the added-price rule (addmark 1: price times quantity) and a fixed group price.
    c.addTable({"RNTSTG", Dbc::Free, {
        {"grntno", C(20)}, {"addmark", I()}, {"taddpri", N(14, 4)},
    }, {}});

    // Set-meal groups of a goods.
    c.addTable({"RNMMGP", Dbc::Free, {
        {"tsmno", C(10)}, {"kpkno", I()}, {"gpkno", I()}, {"grntno", C(20)}, {"pkname", C(40)},
        {"line_no", N(7, 1)},
    }, {}});

    // Flavour groups. Key grntno.
    c.addTable({"RNTST", Dbc::Free, {
        {"grntno", C(20)}, {"grntname", C(40)},
    }, {Tag("grntno", "grntno")}});

    // Flavours of a flavour group.
    c.addTable({"RNTSTM", Dbc::Free, {
        {"grntno", C(20)}, {"pkno", I()}, {"line_no", N(7, 1)}, {"rntname", C(40)}, {"addprice", N(14, 4)},
        {"oneflag", I()}, {"maxflag", I()}, {"bbackcolor", I()}, {"gfontcolor", I()}, {"gfontname", C(40)},
    }, {}});

    // Items of a set-meal group.
    c.addTable({"RNTSTGI", Dbc::Free, {
        {"grntno", C(20)}, {"pkno", I()}, {"line_no", N(7, 1)}, {"pkgoodname", C(40)}, {"goodno", C(20)},
        {"addprice", N(14, 4)}, {"oneflag", I()}, {"maxflag", I()}, {"qtyflag", I()},
        {"bbackcolor", I()}, {"gfontcolor", I()}, {"gfontname", C(40)},
    }, {}});

    // Areas of the floor plan. Key areano; imaxno is the last table key given.
    c.addTable({"RNAREA", Dbc::Free, {
        {"areano", C(10)}, {"areaname", C(40)}, {"imaxno", I()},
    }, {Tag("areano", "areano")}});

    // Tables of an area. Key pkno. nowcond: 0 empty, 1 in use, 2 paid, 3 kept.
    c.addTable({"RNTABLE", Dbc::Free, {
        {"areano", C(10)}, {"pkno", I()}, {"line_no", N(7, 1)}, {"tableno", C(10)}, {"tablename", C(40)},
        {"tbtype", I()}, {"tbpamt", I()}, {"tbcolor", I()}, {"tbfont", C(40)},
        {"tbtop", I()}, {"tbleft", I()}, {"tbwidth", I()}, {"tbHeight", I()},
        {"acttop", I()}, {"actleft", I()}, {"actWidth", I()}, {"actheight", I()},  // place while split
        {"mpkno", I()},        // the table it was split from (0: none)
        {"mtableno", C(10)},   // the table number it was split from
        {"sonmark", I()},      // 1: a split-off table
        {"zdmark", I()},
        {"tablebind", C(250)}, // tables merged into this one
        {"btableno", C(10)},   // the main table this one is merged into
        {"nowcond", I()}, {"intime", C(5)}, {"inpeople", I()}, {"tamount", N(14, 4)},
        {"prncond", I()}, {"savemark", I()}, {"usetime", I()},
        {"opmark", I()}, {"opuser", C(40)}, {"paylock", I()},
        {"tradeno", C(20)},    // the open order of the table
    }, {Tag("pkno", "STR(pkno, 5, 0)"), Tag("areano", "areano + tableno")}});

    // Promotions of a goods, keyed by its menu number and goods key (tsmno + gpkno). Each row is
    // active from begdate to enddate, between beghour:begmin and endhour:endmin of the day; day1 to
    // day7 are Monday to Sunday, day8 "not on holidays", day9 "also on holidays" (timed promotions),
    // day10 "refuse the goods on other days" (timed promotions). promprice is a fixed price,
    // promdis a percentage.
    auto window = [] {
        return std::vector<FieldDef>{
            {"tsmno", C(10)}, {"gpkno", I()}, {"begdate", D()}, {"enddate", D()},
            {"beghour", I()}, {"begmin", I()}, {"endhour", I()}, {"endmin", I()},
            {"day1", I()}, {"day2", I()}, {"day3", I()}, {"day4", I()}, {"day5", I()}, {"day6", I()},
            {"day7", I()}, {"day8", I()}, {"day9", I()}, {"day10", I()},
            {"promprice", N(14, 4)}, {"promdis", N(10, 4)},
        };
    };
    auto with = [](std::vector<FieldDef> f, std::vector<FieldDef> more) {
        f.insert(f.end(), more.begin(), more.end());
        return f;
    };
    // Timed promotion: the price inside the window (by size name when sizes were chosen).
    c.addTable({"PROMOTION1", Dbc::Free, with(window(), {{"gsize", C(40)}}), {}});
    // Quantity promotion: tradeqty of the goods ordered offer tradeqty2 of goods rnmno2 + gpkno2.
    c.addTable({"PROMOTION2", Dbc::Free, with(window(), {
        {"tradeqty", N(13, 3)}, {"tradeqty2", N(13, 3)}, {"rnmno2", C(10)}, {"gpkno2", I()},
    }), {}});
    // Timed sale: the goods is sold only inside the window of its first row.
    c.addTable({"PROMOTION3", Dbc::Free, with(window(), {{"gsize", C(40)}}), {}});
    // Amount threshold: the price once the order's earlier lines reach setamo (dstype 2).
    c.addTable({"PROMOTION4", Dbc::Free, with(window(), {{"dstype", I()}, {"setamo", N(14, 4)}}), {}});
    // Combination promotion: the rows of one promno list the companions a goods offers.
    c.addTable({"PROMOTION5", Dbc::Free, with(window(), {
        {"promno", C(20)}, {"line_no", N(7, 1)}, {"tradeqty", N(13, 3)}, {"tradeqty2", N(13, 3)},
        {"rnmno2", C(10)}, {"gpkno2", I()},
        {"goodname2", C(100)}, {"mkdname", C(40)}, {"saleprice", N(14, 4)},  // filled in the press's copy
    }), {}});

    // Open table orders: one row per order line kept for a table.
    c.addTable({"TOUTP", Dbc::Free, {
        {"deskno", C(10)}, {"tradeno", C(20)},
    }, {Tag("tradeno", "tradeno")}});
    // clang-format on
}

}  // namespace

const db::Catalogue& restaurantCatalogue() {
    static const db::Catalogue c = [] {
        db::Catalogue cat;
        addTables(cat);
        return cat;
    }();
    return c;
}

std::unique_ptr<db::Database> openRestaurantData(const std::string& file) {
    std::unique_ptr<db::Database> d = db::Database::open(file, restaurantCatalogue());
    for (const db::TableDef& t : restaurantCatalogue().tables())
        if (!d->hasTable(t.name)) d->createFreeTable(t.name);
    return d;
}

}  // namespace hd::ordering
