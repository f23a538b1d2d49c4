/*
 * Fills the screen's button containers from the restaurant tables one page at a time, and turns
 * those pages. A press stores its key in the host's form set, clears the target container, reads
 * rows and a count, and writes caption, keys, price and look onto the buttons. The pagers later
 * read the same form-set keys and the container's page counter, so they work only after a press,
 * or the host, has set both. Each page holds one item fewer than the container has buttons.
 * Database errors end at the public press functions, which turn them into a "no" reply.
 */
#include "ordering/lists.h"

#include <cstdlib>
#include <optional>

#include "ordering/choice.h"
#include "platform/text/cp950.h"

namespace hd::ordering {

namespace {

// One row of a list, in the shape every filler writes from.
struct Row {
    // The row readers below fill this struct by position, so a field added or moved here must be
    // matched in each push_back: four texts, the two keys, the two colours, then the price.
    std::string tsmno, caption, goodno, font;
    long long pkno = 0, kpkno = 0;
    int color = 0, back = 0;
    Decimal price;
};

// Null counts as zero, which goodsPrice treats the same as a price that was never set.
Decimal money(const db::RowReader& r, int i) {
    return r.isNull(i) ? Decimal(0) : Decimal::fromDouble(r.real(i), 4);
}
// A null colour becomes 0, the value lookFromRow reads as "no colour of its own".
int num(const db::RowReader& r, int i) {
    return r.isNull(i) ? 0 : static_cast<int>(r.int64(i));
}
// Trailing blanks go, so a field of blanks only comes back empty and the font fallback in
// lookFromRow can test it with empty().
std::string text(const db::RowReader& r, int i) {
    return r.isNull(i) ? std::string() : std::string(cp950::rtrim(r.text(i)));
}
std::string key(std::string_view s) {
    return std::string(cp950::rtrim(s));
}

// The count query gives one row, so the callback stops after it; n stays 0 if none arrives.
long long countOf(db::Database& d, const db::Sql& sql, const db::SqlParams& p) {
    long long n = 0;
    d.query(sql, p, [&](const db::RowReader& r) {
        n = r.int64(0);
        return false;
    });
    return n;
}

// The rows `from` (0-based) to `from + limit` of each list, in its order.
std::vector<Row> menuRows(db::Database& d, long long from, int limit) {
    // The caller passes the items per page as limit and (page - 1) * limit as from: with 10
    // buttons the limit is 9 and page 3 starts at row 18. The order ends in "_recno" so that rows
    // with an equal sort value keep one fixed order; otherwise a row could show on two pages or on
    // none.
    std::vector<Row> out;
    d.query(
        R"(SELECT "tsmno", "rnmname", "rnmcolor", "rnmbcolor", "rnmfont"
           FROM "RNMENU"
           WHERE "_del" = 0
           ORDER BY "tsmno", "_recno" LIMIT ? OFFSET ?)",
        {static_cast<int64_t>(limit), static_cast<int64_t>(from)}, [&](const db::RowReader& r) {
            out.push_back({text(r, 0), text(r, 1), "", text(r, 4), 0, 0, num(r, 2), num(r, 3), {}});
            return true;
        });
    return out;
}

// `m` must be the right-trimmed menu number that the presses store in the form set, since it is
// compared with "tsmno" as it stands.
std::vector<Row> categoryRows(db::Database& d, const std::string& m, long long from, int limit) {
    std::vector<Row> out;
    d.query(
        R"(SELECT "tsmno", "pkno", "mkdname", "rnkcolor", "rnkbcolor", "rnkfont"
           FROM "RNMMK"
           WHERE "_del" = 0 AND "tsmno" = ?
           ORDER BY "line_no", "_recno" LIMIT ? OFFSET ?)",
        {m, static_cast<int64_t>(limit), static_cast<int64_t>(from)}, [&](const db::RowReader& r) {
            // pkno is the category's own key here and kpkno stays 0; in goodsRows pkno is the
            // goods key and kpkno its category.
            out.push_back({text(r, 0), text(r, 2), "", text(r, 5), r.int64(1), 0, num(r, 3), num(r, 4), {}});
            return true;
        });
    return out;
}
}  // namespace

// The presses below set the page total of the other lists but not that of the menus, while
// menuPagerPress needs it to move forward. The host gets it by passing this count through
// pageCount.
long long menuCount(db::Database& d) {
    return countOf(d, db::Sql(R"(SELECT COUNT(*) FROM "RNMENU" WHERE "_del" = 0)"), {});
}

namespace {

// The filter has to stay the same as in categoryRows, or the page total stops matching the rows.
long long categoryCount(db::Database& d, const std::string& m) {
    return countOf(d, db::Sql(R"(SELECT COUNT(*) FROM "RNMMK" WHERE "_del" = 0 AND "tsmno" = ?)"), {m});
}

// A goods row's price: the goods master's list price, or the menu row's when that is 0 or missing.
Decimal goodsPrice(db::Database& d, const std::string& goodno, const Decimal& menuPrice) {
    // Starts at zero, so an unknown goods number, a null price and a price of 0 all end in the
    // menu price. A list price of 40 beats a menu price of 35; a list price of 0 gives 35.
    Decimal p;
    d.query(R"(SELECT "listprice" FROM "GOODS" WHERE "_del" = 0 AND "goodno" = ? LIMIT 1)", {goodno},
            [&](const db::RowReader& r) {
                p = money(r, 0);
                return false;
            });
    return p == Decimal(0) ? menuPrice : p;
}

// Two databases take part: `d` holds the menu's goods rows, `shop` the goods master with the list
// prices.
std::vector<Row> goodsRows(db::Database& d, db::Database& shop, const std::string& m, long long k,
                           long long from, int limit) {
    std::vector<Row> out;
    d.query(
        R"(SELECT "tsmno", "kpkno", "pkno", "goodno", "goodname2", "listprice", "rngcolor", "rngbcolor",
               "rngfont"
           FROM "RNMMG"
           WHERE "_del" = 0 AND "tsmno" = ? AND "kpkno" = ?
           ORDER BY "line_no", "_recno" LIMIT ? OFFSET ?)",
        {m, static_cast<int64_t>(k), static_cast<int64_t>(limit), static_cast<int64_t>(from)},
        [&](const db::RowReader& r) {
            out.push_back({text(r, 0), text(r, 4), text(r, 3), text(r, 8), r.int64(2), r.int64(1), num(r, 6),
                           num(r, 7), money(r, 5)});
            return true;
        });
    // One lookup per row of the page, run after the row query has finished. The price goes in as
    // the menu row's and comes out as the one to show.
    for (Row& row : out) row.price = goodsPrice(shop, row.goodno, row.price);
    return out;
}
// Counts under the same conditions as goodsRows reads; change both together.
long long goodsCount(db::Database& d, const std::string& m, long long k) {
    return countOf(
        d, db::Sql(R"(SELECT COUNT(*) FROM "RNMMG" WHERE "_del" = 0 AND "tsmno" = ? AND "kpkno" = ?)"),
        {m, static_cast<int64_t>(k)});
}

// The category's own colour and font, which its goods take unless they have their own.
struct CategoryLook {
    // A colour of 0 and an empty font mean the category has none, which is also the result when
    // its row is not found.
    int color = 0;
    std::string font;
};
CategoryLook categoryLook(db::Database& d, const std::string& m, long long k) {
    CategoryLook c;
    d.query(
        R"(SELECT "rnkcolor", "rnkfont"
           FROM "RNMMK"
           WHERE "_del" = 0 AND "tsmno" = ? AND "pkno" = ? LIMIT 1)",
        {m, static_cast<int64_t>(k)}, [&](const db::RowReader& r) {
            c = {num(r, 0), text(r, 1)};
            return false;
        });
    return c;
}

// Colours and font of a menu, category or goods button from its row (the host's switch permitting).
void lookFromRow(const Looks& l, Container c, ButtonSlot& b, const Row& row, const CategoryLook* cat) {
    // With the switch off the button keeps the default font and back colour that clearList gave
    // it.
    if (!l.rowLooks) return;
    // The order decides the winner: the category's colour goes on first and the row's own colour,
    // when not 0, replaces it. The back colour has no such step and falls straight to the
    // container's default.
    if (cat && cat->color != 0) b.textColor = cat->color;
    if (row.color != 0) b.textColor = row.color;
    b.backColor = row.back != 0 ? row.back : l.defaultBack(c);
    // The first font text that is not empty is used: row, category, then host. A text without a
    // comma still ends the search but names no font, so applyFont then leaves the default from
    // clearList in place.
    std::string font = row.font;
    if (font.empty() && cat) font = cat->font;
    if (font.empty()) font = l.fontString;
    applyFont(b, font);
}

// Expects a container just cleared and list.pages already set. It writes only the buttons that
// have a row, so the others stay hidden through clearList.
void fillRows(OrderingHost& host, Container c, const std::vector<Row>& rows, const CategoryLook* cat) {
    ButtonList& list = host.container(c);
    // The last button never takes a row. This has to agree with pageCount and with the limits
    // given to the queries.
    const int places = list.count() - 1;
    for (size_t k = 0; k < rows.size() && static_cast<int>(k) < places; ++k) {
        ButtonSlot& b = list.buttons[k];
        const Row& row = rows[k];
        b.visible = true;
        // Set inside the loop, so a page without rows leaves the pager hidden.
        list.point1.visible = list.pages > 1;
        b.caption = row.caption;
        b.prnmenuno = row.tsmno;
        // Which keys a button carries depends on its container; keys not written here keep the
        // zero or empty value from clearList.
        if (c == Container::Categories) b.prnkno = row.pkno;
        if (c == Container::Goods) {
            b.prnkno = row.kpkno;
            b.prngno = row.pkno;
            b.pgoodno = row.goodno;
            b.pgoodname = row.caption;
            b.pprice = row.price;
        }
        lookFromRow(host.looks(), c, b, row, cat);
    }
}

// Sets a list's total and current page and shows its first page; the pager comes on when there
// is more than one page.
void showFirstPage(OrderingHost& host, Container c, int ppmode, long long total, const std::vector<Row>& rows,
                   const CategoryLook* cat) {
    ButtonList& list = host.container(c);
    // The total must be in place before fillRows, which reads it to decide whether the pager
    // shows.
    list.pages = pageCount(total, list.count());
    list.page = 1;
    if (list.pages > 1) list.point1.ppmode = ppmode;
    fillRows(host, c, rows, cat);
}

core::Reply failed() {
    return core::Reply::no(noChannel());
}

// Shared by menuPress and categoryPress, which both store the menu and category in the form set
// first, because the goods pager reads them from there.
bool showGoods(OrderingHost& host, const std::string& m, long long k) {
    db::Database& d = host.restaurant();
    clearList(host, Container::Goods);
    const CategoryLook cat = categoryLook(d, m, k);
    const int places = host.container(Container::Goods).count() - 1;
    const std::vector<Row> rows = goodsRows(d, host.data(), m, k, 0, places);
    // The first goods on the page becomes the current one without being pressed.
    if (!rows.empty()) host.formSet().prngno = rows.front().pkno;
    // Mode 3 is the value menuPagerPress maps back to the goods container.
    showFirstPage(host, Container::Goods, 3, goodsCount(d, m, k), rows, &cat);
    return true;
}

// A page of the items of a flavour or set-meal group, marked from the choice string. A group press
// sets the group and shows page 1; the pager shows the page its counter stands on.
bool showItems(OrderingHost& host, Container c, const std::string& grntno, bool groupPress,
               long long shownPage = 1) {
    db::Database& d = host.restaurant();
    FormSet& fs = host.formSet();
    // From here on the group is read from the form set, so a group press and a page turn run the
    // same queries.
    if (groupPress) fs.prngsno = key(grntno);
    clearList(host, c);
    ButtonList& list = host.container(c);
    const bool flavours = c == Container::Flavours;
    const db::SqlParams p = {fs.prngsno};
    // Only a group press counts the rows and resets the counter; a page turn relies on the total
    // stored then.
    if (groupPress) {
        const long long total =
            flavours
                ? countOf(d, db::Sql(R"(SELECT COUNT(*) FROM "RNTSTM" WHERE "_del" = 0 AND "grntno" = ?)"),
                          p)
                : countOf(d,
                          db::Sql(R"(SELECT COUNT(*) FROM "RNTSTGI" WHERE "_del" = 0 AND "grntno" = ?)"),
                          p);
        list.pages = pageCount(total, list.count());
        list.page = 1;
    }
    const long long per = list.count() - 1;
    const long long pageNo = groupPress ? 1 : shownPage;
    struct Item {
        long long pkno;
        std::string name, font;
        Decimal add;
        int back, color;
    };
    std::vector<Item> items;
    // Reads columns by position: key, name, added price, back colour, text colour, font. Both
    // queries below must select in this order.
    auto onRow = [&](const db::RowReader& r) {
        items.push_back({r.int64(0), text(r, 1), text(r, 5), money(r, 2), num(r, 3), num(r, 4)});
        return true;
    };
    // Page 0 comes from the next button when no page total was ever set. The container then stays
    // cleared, and no negative offset reaches the query.
    if (pageNo < 1 || per <= 0) {
        host.refresh();
        return true;
    }
    // With 9 buttons a page holds 8 items, so page 3 starts at offset 16.
    const db::SqlParams page = {fs.prngsno, static_cast<int64_t>(per),
                                static_cast<int64_t>((pageNo - 1) * per)};
    if (flavours)
        d.query(
            R"(SELECT "pkno", "rntname", "addprice", "bbackcolor", "gfontcolor", "gfontname"
               FROM "RNTSTM"
               WHERE "_del" = 0 AND "grntno" = ?
               ORDER BY "line_no", "_recno" LIMIT ? OFFSET ?)",
            page, onRow);
    else
        d.query(
            R"(SELECT "pkno", "pkgoodname", "addprice", "bbackcolor", "gfontcolor", "gfontname"
               FROM "RNTSTGI"
               WHERE "_del" = 0 AND "grntno" = ?
               ORDER BY "line_no", "_recno" LIMIT ? OFFSET ?)",
            page, onRow);
    // A group press makes its first item the current one; a page turn leaves the current item
    // alone.
    if (groupPress && !items.empty()) fs.prngxno = items.front().pkno;
    const Looks& l = host.looks();
    // The query limit keeps k below the last button, so the index stays in range.
    for (size_t k = 0; k < items.size(); ++k) {
        ButtonSlot& b = list.buttons[k];
        const Item& it = items[k];
        // After a page turn the pager shows whenever the page has items, even if the total is 1.
        // After a group press it needs more than one page.
        if (list.pages > 1 || !groupPress) {
            list.point1.visible = true;
            list.point1.ppmode = 3;
        }
        if (l.itemRowLooks) {
            b.backColor = it.back != 0 ? it.back : l.itemBack;
            applyFont(b, it.font);
            if (it.color != 0) b.textColor = it.color;
        }
        b.visible = true;
        b.caption = it.name;
        b.ppkno = it.pkno;
        b.pprice = it.add;
        b.pmode = flavours ? 1 : 2;
        if (flavours) {
            // clearList has just wiped the marks, so the choice string is what carries a selection
            // from one page to another.
            b.pselect = flavourChosen(fs.lcOmemo, fs.prngsno, it.pkno);
        } else {
            b.pqty = setMealChosen(fs.lcPmemo, fs.prngsno, it.pkno);
            // A set-meal entry begins with the same text as a flavour entry and has its quantity
            // behind it, so this search finds it whatever the quantity.
            b.pselect = fs.lcPmemo.find(flavourEntry(fs.prngsno, it.pkno)) != std::string::npos;
        }
    }
    host.refresh();
    return true;
}

}  // namespace

// Flavours and set-meal items take the default branch, as would a container added to the enum
// without a case here.
int Looks::defaultBack(Container c) const {
    switch (c) {
        case Container::Menus:
            return menuBack;
        case Container::Categories:
        case Container::FlavourGroups:
        case Container::SetMealGroups:
            return categoryBack;
        case Container::Goods:
            return goodsBack;
        default:
            return itemBack;
    }
}

// "Arial,14," gives Arial at 14. "Arial,14" lacks the second comma, so the size is 0 although the
// name still applies. " ,14," has no name and does not apply.
FontText parseFontText(std::string_view text) {
    const std::string_view t = cp950::trim(text);
    const size_t first = t.find(',');
    if (first == std::string_view::npos) return {};
    FontText f;
    f.name = std::string(cp950::trim(t.substr(0, first)));
    const size_t second = t.find(',', first + 1);
    const std::string_view size =
        second == std::string_view::npos ? std::string_view() : t.substr(first + 1, second - first - 1);
    f.size = std::atof(std::string(cp950::trim(size)).c_str());
    f.apply = !f.name.empty();
    return f;
}

void applyFont(ButtonSlot& b, std::string_view fontText) {
    const FontText f = parseFontText(fontText);
    // Name and size go on together or not at all; a text that names a font without a size sets the
    // size to 0.
    if (!f.apply) return;
    b.fontName = f.name;
    b.fontSize = f.size;
}

// Rounds up in whole numbers: 25 rows on 10 buttons give (25 + 8) / 9 = 3 pages, and 18 rows give
// 2. No rows, or fewer than two buttons, give 0 pages.
int pageCount(long long rows, int buttons) {
    const long long per = buttons - 1;
    if (per <= 0 || rows <= 0) return 0;
    return static_cast<int>((rows + per - 1) / per);
}

void clearList(OrderingHost& host, Container c) {
    ButtonList& list = host.container(c);
    const Looks& l = host.looks();
    list.point1.visible = false;
    for (ButtonSlot& b : list.buttons) {
        // Replacing the whole slot also drops old keys, prices and marks, so a reused button
        // carries nothing over from its last row. The page counters of the list are left as they
        // are.
        b = ButtonSlot{};
        b.fontName = l.fontName;
        b.fontSize = l.fontSize;
        b.backColor = l.defaultBack(c);
    }
}

core::Reply categoryPress(OrderingHost& host, const std::string& tsmno, long long kpkno) {
    try {
        FormSet& fs = host.formSet();
        // Stored without trailing blanks and before the goods are read, since the goods pager
        // later queries with this same value.
        fs.prnmenuno = key(tsmno);
        fs.prnkno = kpkno;
        showGoods(host, fs.prnmenuno, kpkno);
        host.refresh();
        return core::Reply::yes();
    } catch (const db::DbError&) {
        return failed();
    }
}

core::Reply menuPress(OrderingHost& host, const std::string& tsmno) {
    try {
        db::Database& d = host.restaurant();
        FormSet& fs = host.formSet();
        fs.prnmenuno = key(tsmno);
        clearList(host, Container::Categories);
        const int places = host.container(Container::Categories).count() - 1;
        const std::vector<Row> cats = categoryRows(d, fs.prnmenuno, 0, places);
        showFirstPage(host, Container::Categories, 2, categoryCount(d, fs.prnmenuno), cats, nullptr);
        // The first category counts as pressed and its goods are shown. A menu without categories
        // has its goods cleared and their total set to 0, so the next button cannot page on
        // through the previous menu's goods.
        if (!cats.empty()) {
            fs.prnkno = cats.front().pkno;
            showGoods(host, fs.prnmenuno, fs.prnkno);
        } else {
            clearList(host, Container::Goods);
            host.container(Container::Goods).pages = 0;
        }
        host.refresh();
        return core::Reply::yes();
    } catch (const db::DbError&) {
        return failed();
    }
}

core::Reply flavourGroupPress(OrderingHost& host, const std::string& grntno) {
    try {
        // The last argument marks a group press: count the rows, go to page 1 and make the first
        // item current.
        showItems(host, Container::Flavours, grntno, true);
        return core::Reply::yes();
    } catch (const db::DbError&) {
        return failed();
    }
}

core::Reply setMealGroupPress(OrderingHost& host, const std::string& grntno) {
    try {
        showItems(host, Container::SetMealItems, grntno, true);
        return core::Reply::yes();
    } catch (const db::DbError&) {
        return failed();
    }
}

core::Reply menuPagerPress(OrderingHost& host, int ppmode, bool forward) {
    // A mode without a list behind it is answered with yes and changes no button.
    if (ppmode < 1 || ppmode > 3) {
        host.refresh();
        return core::Reply::yes();
    }
    const Container c = ppmode == 1   ? Container::Menus
                        : ppmode == 2 ? Container::Categories
                                      : Container::Goods;
    try {
        db::Database& d = host.restaurant();
        const FormSet& fs = host.formSet();
        clearList(host, c);
        ButtonList& list = host.container(c);
        CategoryLook cat;
        // The category's look is not kept between presses, so it is read again for each page of
        // goods.
        if (c == Container::Goods) cat = categoryLook(d, fs.prnmenuno, fs.prnkno);
        // The counter stops at both ends: on page 3 of 3 the next button shows page 3 again.
        if (forward) {
            if (list.page < list.pages) ++list.page;
        } else if (list.page > 1) {
            --list.page;
        }
        const int per = list.count() - 1;
        // Back on page 1 or lower shows page 1; a page past the end shows nothing.
        const long long p = forward ? list.page : std::max(list.page, 1);
        // Page 0 arises on the next button when no total was set; the container then stays
        // cleared.
        if (p >= 1 && per > 0) {
            const long long from = (p - 1) * per;
            const std::vector<Row> rows = c == Container::Menus ? menuRows(d, from, per)
                                          : c == Container::Categories
                                              ? categoryRows(d, fs.prnmenuno, from, per)
                                              : goodsRows(d, host.data(), fs.prnmenuno, fs.prnkno, from, per);
            fillRows(host, c, rows, c == Container::Goods ? &cat : nullptr);
            // Overrides what fillRows decided from the page total: after a turn the pager shows
            // whenever the page has rows.
            if (!rows.empty()) list.point1.visible = true;
        }
        if (list.count() > 0) list.buttons.back().visible = false;
        host.refresh();
        return core::Reply::yes();
    } catch (const db::DbError&) {
        return failed();
    }
}

core::Reply itemPagerPress(OrderingHost& host, Container c, int ppmode, bool forward) {
    // Mode 3 is what showItems writes on the pager of both item containers.
    if (ppmode != 3 || (c != Container::Flavours && c != Container::SetMealItems)) {
        host.refresh();
        return core::Reply::yes();
    }
    ButtonList& list = host.container(c);
    if (forward) {
        if (list.page < list.pages) ++list.page;
    } else if (list.page > 1) {
        --list.page;
    }
    try {
        // Back on page 1 or before (a counter never set) shows page 1 and leaves the counter.
        showItems(host, c, host.formSet().prngsno, false, forward ? list.page : std::max(list.page, 1));
        if (list.count() > 0) list.buttons.back().visible = false;
        return core::Reply::yes();
    } catch (const db::DbError&) {
        return failed();
    }
}

}  // namespace hd::ordering
