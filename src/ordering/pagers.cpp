/*
 * Turns the pages of the ordering screen's button lists and fills them from the restaurant data:
 * flavour groups, set-meal groups and the taste list. A press moves the page counter kept in the
 * container's ButtonList, reads that page's rows by offset and writes them into the button slots;
 * the host is then refreshed. The last slot of a list is kept free of rows, so a page holds one
 * row fewer than there are slots. showTastes sets the counters that tastePagerPress moves, so it
 * comes first. Database errors end in one common refusal.
 */
#include "ordering/pagers.h"

#include <limits>

#include "core/globals.h"
#include "core/named/basic.h"
#include "ordering/choice.h"
#include "ordering/lists.h"
#include "ordering/row_read.h"

namespace hd::ordering {

namespace {

core::Reply failed() {
    return core::Reply::no(noChannel());
}

// Moves a list's page counter by one: back stops at 1 (a counter at 0 stays 0), next at the total.
// Answers the page to show: back at page 1 or before shows page 1.
long long turn(ButtonList& list, bool forward) {
    // With no pages the counter can stay at 0 and 0 is answered; the callers then draw no rows.
    // Going back from 0 answers 1 but leaves the counter at 0.
    if (forward) {
        if (list.page < list.pages) ++list.page;
        return list.page;
    }
    if (list.page > 1) --list.page;
    return std::max(list.page, 1);
}

// The flavour groups or set-meal groups of the goods in view, rows `from` … `from + limit`.
struct Group {
    std::string grntno, caption;
};
// Set-meal groups come with their caption. Flavour groups are read by goods when podatatype is
// "0", otherwise by category alone, without prngno. Rows with the same line_no are ordered by
// _recno, so that a group is not repeated or skipped from one page to the next.
std::vector<Group> groupRows(OrderingHost& host, bool setMeal, long long from, long long limit) {
    db::Database& d = host.restaurant();
    const FormSet& fs = host.formSet();
    std::vector<Group> out;
    auto onRow = [&](const db::RowReader& r) {
        out.push_back({rows::text(r, 0), setMeal ? rows::text(r, 1) : std::string()});
        return true;
    };
    const auto m = fs.prnmenuno;
    const auto k = static_cast<int64_t>(fs.prnkno);
    const auto g = static_cast<int64_t>(fs.prngno);
    const auto n = static_cast<int64_t>(limit), at = static_cast<int64_t>(from);
    if (setMeal)
        d.query(
            R"(SELECT "grntno", "pkname"
               FROM "RNMMGP"
               WHERE "_del" = 0 AND "tsmno" = ? AND "kpkno" = ? AND "gpkno" = ?
               ORDER BY "line_no", "_recno" LIMIT ? OFFSET ?)",
            {m, k, g, n, at}, onRow);
    else if (fs.podatatype == "0")
        d.query(
            R"(SELECT "grntno"
               FROM "RNMMGT"
               WHERE "_del" = 0 AND "tsmno" = ? AND "kpkno" = ? AND "gpkno" = ?
               ORDER BY "line_no", "_recno" LIMIT ? OFFSET ?)",
            {m, k, g, n, at}, onRow);
    else
        d.query(
            R"(SELECT "grntno"
               FROM "RNMMKT"
               WHERE "_del" = 0 AND "tsmno" = ? AND "kpkno" = ?
               ORDER BY "line_no", "_recno" LIMIT ? OFFSET ?)",
            {m, k, n, at}, onRow);
    // The flavour group rows hold only the number, so each name is looked up in RNTST, one query
    // per group. A number not found there keeps an empty caption but still gets its button.
    if (!setMeal)
        for (Group& gr : out)
            d.query(
                R"(SELECT "grntname"
                   FROM "RNTST"
                   WHERE "_del" = 0 AND "grntno" = ?
                   ORDER BY "_recno" LIMIT 1)",
                {gr.grntno}, [&](const db::RowReader& r) {
                    gr.caption = rows::text(r, 0);
                    return false;
                });
    return out;
}

// The group list's page turn. Back keeps the buttons' fonts and colours; next gives them the
// defaults, as the group list's two buttons always did.
core::Reply groupPage(OrderingHost& host, Container c, bool forward) {
    ButtonList& list = host.container(c);
    const Looks& l = host.looks();
    list.point1.visible = false;
    for (ButtonSlot& b : list.buttons) {
        // The copy must be taken before the slot is reset, since going back restores the font and
        // colours from it.
        const ButtonSlot kept = b;
        b = ButtonSlot{};
        if (forward) {
            b.fontName = l.fontName;
            b.fontSize = l.fontSize;
            b.backColor = l.defaultBack(c);
        } else {
            b.fontName = kept.fontName;
            b.fontSize = kept.fontSize;
            b.textColor = kept.textColor;
            b.backColor = kept.backColor;
        }
    }
    const long long p = turn(list, forward);
    // With 10 slots a page holds 9 groups, so page 3 reads from offset 18. The same number is the
    // query's limit, which keeps the index k below the last slot.
    const int per = list.count() - 1;
    try {
        if (p >= 1 && per > 0) {
            const std::vector<Group> rows =
                groupRows(host, c == Container::SetMealGroups, (p - 1) * per, per);
            for (size_t k = 0; k < rows.size(); ++k) {
                ButtonSlot& b = list.buttons[k];
                b.visible = true;
                b.caption = rows[k].caption;
                b.prngsno = rows[k].grntno;
                list.point1.visible = true;
            }
        }
    } catch (const db::DbError&) {
        // By now the counter has moved and the slots are reset; the refusal is answered without a
        // refresh.
        return failed();
    }
    // The check matters because back() on an empty list is undefined.
    if (list.count() > 0) list.buttons.back().visible = false;
    host.refresh();
    return core::Reply::yes();
}

// The taste list's own colours and font by the host's switches, else the defaults.
void tasteLook(const Looks& l, ButtonSlot& b, const TasteRow& t) {
    // A colour of 0 or an empty font means that the taste sets none. The text colour is then left
    // as the slot has it, while font and background fall back to the host's defaults.
    const int color = l.pictureRowFont ? t.color : 0;
    const std::string font = l.pictureRowFont ? t.font : std::string();
    const int back = l.pictureRowBack ? t.back : 0;
    if (color != 0) b.textColor = color;
    applyFont(b, font.empty() ? l.fontString : font);
    b.backColor = back != 0 ? back : l.menuBack;
}

// Writes only the slots that get a row and leaves the others as they are, so the caller clears the
// list first. With 21 slots, page 2 reads 20 tastes from offset 20. A page below 1 draws nothing.
void fillTastes(OrderingHost& host, long long page) {
    ButtonList& list = host.container(Container::Menus);
    const FormSet& fs = host.formSet();
    const int per = list.count() - 1;
    if (page < 1 || per <= 0) return;
    const std::vector<TasteRow> rows = tasteList(host.restaurant(), (page - 1) * per, per);
    for (size_t k = 0; k < rows.size(); ++k) {
        ButtonSlot& b = list.buttons[k];
        const TasteRow& t = rows[k];
        b.visible = true;
        list.point1.visible = true;
        b.caption = t.taname;
        b.pshowname = t.taname;
        b.ptasteno = t.tasteno;
        b.pprice = t.taprice;
        tasteLook(host.looks(), b, t);
        // Tastes already chosen are marked as their page is drawn, so a choice stays visible when
        // the user pages away and back.
        b.pselect = codesHold(fs.lcGnow_omemo, t.tasteno);
    }
}

}  // namespace

// Reads one stretch of the taste list, with the filter and sort order chosen by where the data
// lies, the program code and the settings. A negative limit reads all rows from the offset on.
std::vector<TasteRow> tasteList(db::Database& rn, long long from, long long limit) {
    core::Globals& g = core::globals();
    std::vector<TasteRow> out;
    auto onRow = [&](const db::RowReader& r) {
        // Columns are read by position, with font (3) ahead of price (2) to suit TasteRow; the
        // four queries below must keep the same column order.
        out.push_back({rows::text(r, 0), rows::text(r, 1), rows::text(r, 3), rows::money(r, 2),
                       rows::num(r, 4), rows::num(r, 5)});
        return true;
    };
    const int64_t rowsWanted = limit < 0 ? std::numeric_limits<int32_t>::max() : limit;
    const db::SqlParams page = {rowsWanted, static_cast<int64_t>(from)};
    // With the restaurant data on the server: every taste by code, or those on sale when 0/204
    // is '!'. On the station's own file: the program code QW_RNV80 lists those on sale by sort key.
    const bool server = rn.onServer();
    // The program code counts only for the station's own file; there, any other program gets all
    // tastes that are not deleted, stopped ones included.
    if (server ? !settings::on(settings::named::tastesOnSaleServer, g.flags) : g.programCode() != "QW_RNV80")
        rn.query(
            R"(SELECT "tasteno", "taname", "taprice", "rntfont", "rntcolor", "rntbcolor"
               FROM "TASTE"
               WHERE "_del" = 0
               ORDER BY "tasteno", "_recno" LIMIT ? OFFSET ?)",
            page, onRow);
    else if (server)
        rn.query(
            R"(SELECT "tasteno", "taname", "taprice", "rntfont", "rntcolor", "rntbcolor"
               FROM "TASTE"
               WHERE "_del" = 0 AND "stopmk" = 0
               ORDER BY "tasteno", "_recno" LIMIT ? OFFSET ?)",
            page, onRow);
    else if (settings::on(settings::named::tastesOnSaleLocal, g.flags))
        rn.query(
            R"(SELECT "tasteno", "taname", "taprice", "rntfont", "rntcolor", "rntbcolor"
               FROM "TASTE"
               WHERE "_del" = 0 AND "stopmk" = 0 AND "ubermk" = 0 AND "pandamk" = 0
               ORDER BY "tindex", "tasteno", "_recno" LIMIT ? OFFSET ?)",
            page, onRow);
    else
        rn.query(
            R"(SELECT "tasteno", "taname", "taprice", "rntfont", "rntcolor", "rntbcolor"
               FROM "TASTE"
               WHERE "_del" = 0 AND "stopmk" = 0
               ORDER BY "tindex", "tasteno", "_recno" LIMIT ? OFFSET ?)",
            page, onRow);
    return out;
}

// Counts by reading the list itself, so the page count follows the same filter as the rows that
// fillTastes shows.
long long tasteCount(db::Database& rn) {
    return static_cast<long long>(tasteList(rn).size());
}

// Mode 2 pages the groups and mode 3 the flavours within a group; in any other mode the press only
// refreshes the screen and succeeds.
core::Reply flavourPagerPress(OrderingHost& host, int ppmode, bool forward) {
    if (ppmode == 2) return groupPage(host, Container::FlavourGroups, forward);
    if (ppmode == 3) return itemPagerPress(host, Container::Flavours, 3, forward);
    host.refresh();
    return core::Reply::yes();
}

// Works like flavourPagerPress, on the two set-meal containers.
core::Reply setMealPagerPress(OrderingHost& host, int ppmode, bool forward) {
    if (ppmode == 2) return groupPage(host, Container::SetMealGroups, forward);
    if (ppmode == 3) return itemPagerPress(host, Container::SetMealItems, 3, forward);
    host.refresh();
    return core::Reply::yes();
}

// Starts the taste list afresh at page 1 and counts its pages, which the later page turns rely on.
// With no tastes the page is still 1 and no slot is filled.
core::Reply showTastes(OrderingHost& host) {
    try {
        ButtonList& list = host.container(Container::Menus);
        clearList(host, Container::Menus);
        list.pages = pageCount(tasteCount(host.restaurant()), list.count());
        list.page = 1;
        fillTastes(host, 1);
        // Must follow fillTastes, which turns point1 on for any row; here it stays on only when
        // there is more than one page.
        list.point1.visible = list.pages > 1;
        host.refresh();
        return core::Reply::yes();
    } catch (const db::DbError&) {
        return failed();
    }
}

// Uses the page count that showTastes stored and does not count again. Next on the last page, or
// back on the first, draws the same page once more.
core::Reply tastePagerPress(OrderingHost& host, bool forward) {
    ButtonList& list = host.container(Container::Menus);
    // Cleared before filling because a short last page would otherwise leave tastes of the former
    // page in its unused slots.
    clearList(host, Container::Menus);
    const long long p = turn(list, forward);
    try {
        fillTastes(host, p);
    } catch (const db::DbError&) {
        return failed();
    }
    host.refresh();
    return core::Reply::yes();
}

// Brings the marks in line with lcGnow_omemo after the choice has changed, working from the codes
// on the buttons without reading the database.
void markTastes(OrderingHost& host) {
    const std::string& codes = host.formSet().lcGnow_omemo;
    // A hidden slot is unmarked whatever code it still carries.
    for (ButtonSlot& b : host.container(Container::Menus).buttons)
        b.pselect = b.visible && codesHold(codes, b.ptasteno);
    host.refresh();
}

}  // namespace hd::ordering
