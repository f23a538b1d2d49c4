#include "ordering/restaurant_data.h"

#include "core/globals.h"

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
        {"photopath", C(50)},  // picture file of the picture-menu button, blank for none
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
    // The picture menus keep the set items of a menu item here too: tsmno + pkno name the set meal,
    // grnmno + igpkno the menu item the set item is.
    c.addTable({"RNTSTG", Dbc::Free, {
        {"grntno", C(20)}, {"addmark", I()}, {"taddpri", N(14, 4)},
        {"tsmno", C(10)}, {"pkno", I()}, {"goodname", C(100)}, {"saleprice", N(14, 4)},
        {"grnmno", C(10)}, {"igpkno", I()},
    }, {}});

    // Items of a picture menu. Key tsmno + pkno; shown in tiindex, goodname order.
    c.addTable({"RNMENUI", Dbc::Free, {
        {"tsmno", C(10)}, {"pkno", I()}, {"goodname", C(100)}, {"goodno", C(20)},
        {"saleprice", N(14, 4)}, {"cost", N(14, 4)},
        {"stopmk", I()},       // 0: on sale
        {"tiindex", I()},      // sort key
        {"rngcolor", I()}, {"rngbcolor", I()}, {"rngfont", C(40)},
        {"chkqty", I()},       // 1: the quantity left is watched
        {"avaqty", N(13, 3)},  // quantity left to order
        {"goodtype", I()},     // 1 may take a taste set, 2 a set meal
        {"mebprice", N(14, 4)}, {"olistprice", N(14, 4)},  // member and delivery price
        {"probdate", D()}, {"proedate", D()}, {"proprice", N(14, 4)},  // promotion dates and price
        {"nodismk", I()},      // 1: no discount
        {"weightmk", I()},     // 1: sold by weight
        {"photopath", C(50)},  // picture file of the item button, blank for none
    }, {Tag("tsmpkno", "tsmno + STR(pkno, 5, 0)")}});

    // Taste sets of a picture-menu item.
    c.addTable({"RNFSET", Dbc::Free, {
        {"tsmno", C(10)}, {"pkno", I()}, {"fsetno", C(10)},
    }, {}});

    // Tastes. Key tasteno.
    c.addTable({"TASTE", Dbc::Free, {
        {"tasteno", C(10)}, {"taname", C(40)}, {"taprice", N(14, 4)},
        {"rntcolor", I()}, {"rntbcolor", I()}, {"rntfont", C(40)},
        {"stopmk", I()},       // 1: withdrawn
        {"tindex", I()},       // sort key
        {"ubermk", I()}, {"pandamk", I()},  // on a delivery platform's menu
    }, {Tag("tasteno", "tasteno")}});

    // Taste sets: how many tastes of the set a customer takes at least and at most (0: no limit).
    c.addTable({"FLAVOR", Dbc::Free, {
        {"fsetno", C(10)}, {"fsetname", C(40)}, {"minqty", I()}, {"maxqty", I()},
    }, {Tag("fsetno", "fsetno")}});

    // Paired promotions of a picture-menu item: with item tsmno + pkno, the item mrnmno + mpkno at
    // mprice (promt2 1) or at its own price less mdis.
    c.addTable({"PROMO", Dbc::Free, {
        {"promono", C(10)}, {"promname", C(40)}, {"pkno", I()}, {"tsmno", C(10)}, {"promtype", I()},
        {"pbdate", D()}, {"pedate", D()}, {"pbtime", C(5)}, {"petime", C(5)},
        {"forhere", I()}, {"togo", I()}, {"delivery", I()},
        {"mrnmno", C(10)}, {"mpkno", I()}, {"promt2", I()}, {"mprice", N(14, 4)}, {"mdis", N(14, 4)},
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

    // Tables of an area. Key pkno within the area. nowcond is the state text: blank (free),
    // "用餐中", "待結帳", "已結帳" or "保留中".
    c.addTable({"RNTABLE", Dbc::Free, {
        {"areano", C(10)}, {"pkno", I()}, {"line_no", N(7, 1)}, {"tableno", C(20)}, {"tablename", C(40)},
        {"tbtype", I()}, {"tbpamt", I()}, {"tbcolor", I()}, {"tbfont", C(40)},
        {"tbtop", I()}, {"tbleft", I()}, {"tbwidth", I()}, {"tbHeight", I()},
        {"acttop", I()}, {"actleft", I()}, {"actWidth", I()}, {"actheight", I()},  // place while split
        {"mpkno", I()},        // the table it was split from (0: none)
        {"mtableno", C(20)},   // the table number it was split from
        {"sonmark", I()},      // 1: a split-off table
        {"zdmark", I()},       // 1: split (the table itself and its parts)
        {"tablebind", I()},    // 0 independent, 1 merged, 2 split
        {"btableno", C(20)},   // the main table this one is merged into
        {"nowcond", C(10)}, {"intime", C(5)}, {"inpeople", I()}, {"tamount", N(14, 4)},
        {"prncond", I()}, {"savemark", I()}, {"usetime", I()},
        {"opmark", I()}, {"opuser", C(40)}, {"paylock", I()},
        {"tradeno", C(20)},    // the open order of the table
    }, {Tag("pkno", "areano + STR(pkno, 5, 0)"), Tag("areano", "areano + tableno")}, {{"areano", "pkno"}}});

    // The simple floor plan keeps all tables of an area in one row of 25 numbered slots: the
    // table number, entry time (blank: free), guests, amount, the main table when merged, the
    // table's own colour, the operator who has its order open and a quantity kept with the order.
    {
        std::vector<FieldDef> f = {{"areano", C(10)}, {"usetime", I()}};
        for (int n = 1; n <= 25; ++n) {
            const std::string k = std::to_string(n);
            f.push_back({"tabno" + k, C(20)});
            f.push_back({"ttime" + k, C(5)});
            f.push_back({"tmqty" + k, I()});
            f.push_back({"tamo" + k, N(14, 4)});
            f.push_back({"btrem" + k, C(20)});
            f.push_back({"tabcolor" + k, I()});
            f.push_back({"opuser" + k, C(40)});
            f.push_back({"serqty" + k, N(13, 3)});
        }
        c.addTable({"ZDRNTABLE", Dbc::Free, f, {Tag("areano", "areano")}, {{"areano"}}});
    }

    // Users of the restaurant screens: the staff number of a login code.
    c.addTable({"JVUSERMARK", Dbc::Free, {
        {"logno", C(10)}, {"salesno", C(10)},
    }, {Tag("logno", "logno")}});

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
        {"deskno", C(20)}, {"tradeno", C(20)},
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
    // A table of an earlier layout is brought to the current one with its rows.
    for (const db::TableDef& t : restaurantCatalogue().tables()) {
        if (!d->hasTable(t.name))
            d->createFreeTable(t.name);
        else if (!d->tableMatches(t.name))
            d->rebuildTable(t.name);
    }
    return d;
}

std::unique_ptr<db::Database> openSiteRestaurantData() {
    return openRestaurantData((core::globals().dataDir() / kRestaurantFile).string());
}

}  // namespace hd::ordering
