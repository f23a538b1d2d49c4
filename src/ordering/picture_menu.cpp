/*
 * Serves the picture screen's buttons by reading a page of rows for a button list or by adding the
 * pressed item to the open sale. The list presses clear a list, read one page and fill its
 * buttons; the menu number kept in the form set carries the current menu from a menu press to the
 * pager. An item press runs as one ItemPress, whose steps settle quantity, item row, tastes,
 * weight and price before any line is added. A mark taken before the first line lets the press be
 * undone when the totals are refused or a number overflows. A failed database read becomes the
 * noChannel answer.
 */
#include "ordering/picture_menu.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "cashier/press_steps.h"
#include "documents/sale_document.h"
#include "core/data_errors.h"
#include "core/globals.h"
#include "ordering/lists.h"
#include "ordering/order_button.h"
#include "ordering/row_read.h"
#include "platform/text/cp950.h"
#include "ui/forms/show_outcome.h"

namespace hd::ordering {

namespace {

// One row for either list. A menu row leaves pkno and price at 0; only item rows carry them.
struct ListRow {
    std::string tsmno, caption, font;
    long long pkno = 0;
    int color = 0, back = 0;
    Decimal price;
    std::string photo;
};

// The restaurant program of code RNLITEV060 sorts the server's lists by menu number and by item
// name alone.
bool nameOrder(db::Database& d) {
    return d.onServer() && core::globals().programCode() == "RNLITEV060";
}

// The restaurant data not read: the list press stops there.
core::Reply failed() {
    return core::Reply::no(noChannel());
}

// Only trailing blanks are cut, since the result is matched against "tsmno" in the queries and
// leading blanks would be part of the key.
std::string menuKey(std::string_view m) {
    return std::string(cp950::rtrim(m));
}

// The callback answers false after the first row because a COUNT yields just one; n stays 0 should
// no row arrive.
long long count(db::Database& d, const db::Sql& sql, const db::SqlParams& p) {
    long long n = 0;
    d.query(sql, p, [&](const db::RowReader& r) {
        n = r.int64(0);
        return false;
    });
    return n;
}

long long shownMenuCount(db::Database& d) {
    return count(d, db::Sql(R"(SELECT COUNT(*) FROM "RNMENU" WHERE "_del" = 0 AND "showmk" = 1)"), {});
}
long long itemCount(db::Database& d, const std::string& m) {
    return count(
        d,
        db::Sql(R"(SELECT COUNT(*) FROM "RNMENUI" WHERE "_del" = 0 AND "tsmno" = ? AND "stopmk" = 0)"),
        {m});
}

std::vector<ListRow> menuRows(db::Database& d, long long from, long long limit) {
    std::vector<ListRow> out;
    // The values follow the placeholders, LIMIT before OFFSET, which is the reverse of this
    // function's own parameter order.
    const db::SqlParams page = {static_cast<int64_t>(limit), static_cast<int64_t>(from)};
    auto onRow = [&](const db::RowReader& r) {
        // The row is built by position, so this order must match the fields of ListRow. The
        // literal 0 stands in the place of pkno and the empty braces in that of price.
        out.push_back({rows::text(r, 0),
                       rows::text(r, 1),
                       rows::text(r, 2),
                       0,
                       rows::num(r, 3),
                       rows::num(r, 4),
                       {},
                       rows::text(r, 5)});
        return true;
    };
    // Both orders end in "_recno" so that rows with equal keys keep one fixed sequence. Without
    // it, LIMIT and OFFSET could show a row on two pages and miss another.
    if (nameOrder(d))
        d.query(
            R"(SELECT "tsmno", "rnmname", "rnmfont", "rnmcolor", "rnmbcolor", "photopath"
               FROM "RNMENU"
               WHERE "_del" = 0 AND "showmk" = 1
               ORDER BY "tsmno", "_recno" LIMIT ? OFFSET ?)",
            page, onRow);
    else
        d.query(
            R"(SELECT "tsmno", "rnmname", "rnmfont", "rnmcolor", "rnmbcolor", "photopath"
               FROM "RNMENU"
               WHERE "_del" = 0 AND "showmk" = 1
               ORDER BY "tindex", "tsmno", "_recno" LIMIT ? OFFSET ?)",
            page, onRow);
    return out;
}

std::vector<ListRow> itemRows(db::Database& d, const std::string& m, long long from, long long limit) {
    std::vector<ListRow> out;
    // Here the menu number comes first, because its placeholder in the WHERE clause stands before
    // LIMIT and OFFSET.
    const db::SqlParams page = {m, static_cast<int64_t>(limit), static_cast<int64_t>(from)};
    auto onRow = [&](const db::RowReader& r) {
        // Column 5, the item key, is read ahead of columns 3 and 4 because ListRow holds pkno
        // before the two colours.
        out.push_back({rows::text(r, 0), rows::text(r, 1), rows::text(r, 2), rows::key(r, 5), rows::num(r, 3),
                       rows::num(r, 4), rows::money(r, 6), rows::text(r, 7)});
        return true;
    };
    if (nameOrder(d))
        d.query(
            R"(SELECT "tsmno", "goodname", "rngfont", "rngcolor", "rngbcolor", "pkno", "saleprice",
                   "photopath"
               FROM "RNMENUI"
               WHERE "_del" = 0 AND "tsmno" = ? AND "stopmk" = 0
               ORDER BY "goodname", "_recno" LIMIT ? OFFSET ?)",
            page, onRow);
    else
        d.query(
            R"(SELECT "tsmno", "goodname", "rngfont", "rngcolor", "rngbcolor", "pkno", "saleprice",
                   "photopath"
               FROM "RNMENUI"
               WHERE "_del" = 0 AND "tsmno" = ? AND "stopmk" = 0
               ORDER BY "tiindex", "goodname", "_recno" LIMIT ? OFFSET ?)",
            page, onRow);
    return out;
}

// A list's own colours and font, as far as the host's switches let them through.
void pictureLook(const Looks& l, Container c, ButtonSlot& b, const ListRow& row) {
    // A colour of 0 counts as not set, as does an empty font. The text colour then stays what the
    // button already has, while font and background fall back to the screen's own look.
    const int color = l.pictureRowFont ? row.color : 0;
    const std::string font = l.pictureRowFont ? row.font : std::string();
    const int back = l.pictureRowBack ? row.back : 0;
    if (color != 0) b.textColor = color;
    applyFont(b, font.empty() ? l.fontString : font);
    b.backColor = back != 0 ? back : l.defaultBack(c);
}

// Writes only the buttons that get a row, so callers clear the list first or old captions would
// remain after a short page.
void fill(PictureHost& host, Container c, const std::vector<ListRow>& rows) {
    ButtonList& list = host.container(c);
    // The last button never takes a row, which agrees with the count() - 1 the callers use as
    // their page size: a list of 13 buttons shows at most 12 rows.
    const int places = list.count() - 1;
    for (size_t k = 0; k < rows.size() && static_cast<int>(k) < places; ++k) {
        ButtonSlot& b = list.buttons[k];
        const ListRow& row = rows[k];
        pictureLook(host.looks(), c, b, row);
        b.visible = true;
        b.caption = row.caption;
        b.prnmenuno = row.tsmno;
        // A button shows its picture when the row names a file that is there.
        b.ppath = std::string(cp950::trim(row.photo));
        // With an error code passed in, a path that cannot be examined counts as no picture
        // instead of throwing out of the fill.
        std::error_code missing;
        b.pimgmk = !b.ppath.empty() && std::filesystem::is_regular_file(b.ppath, missing);
        if (c == Container::Goods) {
            b.pgoodname = row.caption;
            b.prngno = row.pkno;
            b.pprice = row.price;
        }
    }
}

// ---- the item press

struct MenuItem {
    int goodtype = 0, nodismk = 0, weightmk = 0;
    Decimal price, cost, proprice, olistprice;
    std::string goodno, goodname, probdate, proedate;
    Decimal mebprice;  // the member price, read from the server's rows
};

// A key with no row gives a default MenuItem: empty goods number, goodtype 0 and prices of 0. When
// several rows share the key, the one with the lowest "_recno" is taken.
MenuItem readItem(db::Database& d, const std::string& m, long long r) {
    MenuItem it;
    d.query(
        R"(SELECT "goodtype", "nodismk", "weightmk", "saleprice", "cost", "proprice", "olistprice", "goodno",
               "goodname", "probdate", "proedate", "mebprice"
           FROM "RNMENUI"
           WHERE "_del" = 0 AND "tsmno" = ? AND "pkno" = ?
           ORDER BY "_recno" LIMIT 1)",
        {m, static_cast<int64_t>(r)}, [&](const db::RowReader& x) {
            // Assigned by position in the declaration order of MenuItem, so a field added in the
            // middle of the struct needs its column at the same place in the SELECT.
            it = {rows::num(x, 0),   rows::num(x, 1),   rows::num(x, 2),   rows::money(x, 3),
                  rows::money(x, 4), rows::money(x, 5), rows::money(x, 6), rows::text(x, 7),
                  rows::text(x, 8),  rows::text(x, 9),  rows::text(x, 10), rows::money(x, 11)};
            return false;
        });
    return it;
}

struct SetItem {
    std::string name, grnmno;
    long long igpkno = 0;
};
// The parts of a set in record order, which becomes their order in the sale. The name is trimmed
// here because it gets a "-" put before it later.
std::vector<SetItem> setItems(db::Database& d, const std::string& m, long long r) {
    std::vector<SetItem> out;
    d.query(
        R"(SELECT "goodname", "grnmno", "igpkno"
           FROM "RNTSTG"
           WHERE "_del" = 0 AND "tsmno" = ? AND "pkno" = ?
           ORDER BY "_recno")",
        {m, static_cast<int64_t>(r)}, [&](const db::RowReader& x) {
            out.push_back({std::string(cp950::trim(rows::text(x, 0))), rows::text(x, 1), rows::key(x, 2)});
            return true;
        });
    return out;
}

// Date range and time range are tested separately and both ends count. A promotion over several
// days therefore applies in the same hours on each of those days.
std::vector<PromoRow> promotions(db::Database& d, const std::string& m, long long r, const std::string& day,
                                 const std::string& time, const std::string& dining) {
    std::vector<PromoRow> out;
    db::Sql sql(
        R"(SELECT "promono", "promname", "mrnmno", "mpkno", "promt2", "mprice", "mdis"
           FROM "PROMO"
           WHERE "_del" = 0 AND "promtype" = 2 AND "tsmno" = ? AND "pkno" = ? AND "pbdate" <= ?
               AND "pedate" >= ? AND "pbtime" <= ? AND "petime" >= ?)");
    // Each of the three dining words demands its own flag on the promotion. With some other word
    // or a blank one no condition is added, and promotions are offered whatever their flags say.
    if (dining == "內用") sql += R"( AND "forhere" = 1)";
    if (dining == "外帶") sql += R"( AND "togo" = 1)";
    if (dining == "外送") sql += R"( AND "delivery" = 1)";
    // The promotions that end soonest come first in the list offered.
    sql += R"( ORDER BY "pedate", "pbtime", "promtype", "_recno")";
    d.query(sql, {m, static_cast<int64_t>(r), day, day, time, time}, [&](const db::RowReader& x) {
        out.push_back({rows::text(x, 0), rows::text(x, 1), rows::text(x, 2), rows::key(x, 3), rows::num(x, 4),
                       rows::money(x, 5), rows::money(x, 6)});
        return true;
    });
    return out;
}

// The number an answer begins with (blanks before it skipped); 0 when it has none.
Decimal leadingNumber(std::string_view text) {
    const std::string t(cp950::trim(text));
    size_t n = 0;
    // A minus is taken only as the very first character: "-1.5kg" gives -1.5, while "12-3" stops
    // at the second sign and gives 12.
    while (n < t.size() &&
           (std::isdigit(static_cast<unsigned char>(t[n])) || t[n] == '.' || (n == 0 && t[n] == '-')))
        ++n;
    return Decimal::parse(t.substr(0, n)).value_or(Decimal(0));
}

// read tells a weight from no weight at all. The unit of qty depends on the settings, and text is
// filled only in the scaleText mode.
struct Weight {
    bool read = false;
    Decimal qty;
    std::string text;
};
Weight weigh(PictureHost& host) {
    const OrderSettings& s = host.settings();
    // A missing answer and a refused one each use up a try, so the loop ends after scaleTries
    // readings at the latest. With 0 tries the scale is not asked and the weight counts as unread.
    for (int i = 0; i < s.scaleTries; ++i) {
        const std::optional<std::string> answer = host.windows().readWeight(s.scalePort);
        if (!answer) continue;
        if (s.scaleText) {
            // A weight below 0 (the pan taken off a tared scale) is no reading: it would sell a
            // negative quantity.
            Decimal w = leadingNumber(answer->substr(0, answer->find(',')));
            if (w <= Decimal(0)) continue;
            // From here w is in taels, 16 to the catty. A scale that reports 1.25 catties gives 20
            // taels, sold as quantity 20 / 16 = 1.25 with the text "1斤4兩".
            if (s.scaleCatties) w = w * Decimal(16);
            return {true, w / Decimal(16), weightText(w)};
        }
        Decimal w = leadingNumber(*answer);
        // An answer that does not begin with a number was read as 0, so it is passed over here as
        // well.
        if (w <= Decimal(0)) continue;
        // Without the weight text the quantity stays in taels: the same 1.25 catties are sold as
        // 20, not as 1.25.
        if (s.scaleCatties) w = w * Decimal(16);
        return {true, w, {}};
    }
    return {};
}

// Appends a line with the next key; the line number is the caller's.
bool append(PictureHost& host, const Decimal& lineNo) {
    // The new line must be the current one after pressLine, as this replace and those the callers
    // make after append write to the cursor's line. pressLine reports a refusal itself through the
    // host's tell, so callers just stop on false.
    cashier::SaleDesk& desk = host.desk();
    if (!cashier::pressLine(desk, [&](const core::Outcome& o) { return host.tell(o); })) return false;
    desk.items().replace("line_no", lineNo);
    return true;
}

// Takes the highest number rather than that of the bottom row, and 0 for an empty sale. The result
// may have a fraction, since a promotion's discount line is numbered in tenths.
Decimal lastLineNo(cashier::SaleDesk& desk) {
    Decimal n;
    desk.items().scan([&](db::Cursor& l) {
        if (l.num("line_no") > n) n = l.num("line_no");
        return true;
    });
    return n;
}

std::string goodsOf(db::Database& d, const std::string& m, long long r) {
    return readItem(d, m, r).goodno;
}

// After a press: totals, the last line current on both displays, the grid.
void afterPress(PictureHost& host) {
    cashier::SaleDesk& desk = host.desk();
    const LineWords w = lineWords();
    orderTotals(desk, QuantityRule::Items, w.discount, host.boxes());
    // The cursor goes to the bottom before either display is written, because both show the
    // current line.
    desk.items().goBottom();
    const device::SendResult r = orderPole(desk, host.settings(), host.poles(), host.boxes());
    // A pole display that fails is only noted. The item stays sold, and the customer display and
    // the grid are still brought up to date.
    if (r.failed()) desk.noteFailure("客顯器", r.error);
    orderCustomerDisplay(desk, host.settings(), host.boxes());
    host.focusOrder();
}

}  // namespace

// Splits the weight into catties and the taels left over. For 20.5 taels that is 1 catty, 4 whole
// taels and 5 tenths, giving "1斤4兩5"; for 32 it is "2斤0兩", as the taels are written even when 0.
std::string weightText(const Decimal& taels) {
    const long long catties = (taels / Decimal(16)).toInt();
    const Decimal left = taels - Decimal(catties * 16);
    const long long whole = left.toInt();
    std::string out;
    if (catties != 0) out += std::to_string(catties) + "斤";
    out += std::to_string(whole) + "兩";
    // The tenth is cut off, not rounded, and it is written whenever a fraction is left: 4.05 taels
    // gives "4兩0", while exactly 4 gives "4兩".
    const Decimal tenth = ((left - Decimal(whole)) * Decimal(10)).trunc(0);
    if (left != Decimal(whole)) out += std::to_string(tenth.toInt());
    return out;
}

core::Reply showPictureMenus(PictureHost& host) {
    try {
        ButtonList& list = host.container(Container::Categories);
        clearList(host, Container::Categories);
        // pageCount is handed the full number of buttons, while the rows are read count() - 1 at a
        // time.
        list.pages = pageCount(shownMenuCount(host.restaurant()), list.count());
        list.page = 1;
        // The mode is what the pager press later receives: 1 makes it page the menus, 2 the items.
        list.point1.ppmode = 1;
        fill(host, Container::Categories, menuRows(host.restaurant(), 0, list.count() - 1));
        list.point1.visible = list.pages > 1;
        host.refresh();
        return core::Reply::yes();
    } catch (const db::DbError&) {
        return failed();
    }
}

core::Reply pictureMenuPress(PictureHost& host, const std::string& tsmno) {
    try {
        db::Database& d = host.restaurant();
        FormSet& fs = host.formSet();
        // The menu becomes current before its items are read, because the pager takes its menu
        // number from here. If the read then fails, the new menu is current all the same.
        fs.prnmenuno = menuKey(tsmno);
        clearList(host, Container::Goods);
        ButtonList& list = host.container(Container::Goods);
        list.pages = pageCount(itemCount(d, fs.prnmenuno), list.count());
        const std::vector<ListRow> rows = itemRows(d, fs.prnmenuno, 0, list.count() - 1);
        // The first item of the page becomes the current one. A menu without items leaves the
        // earlier item key as it was.
        if (!rows.empty()) fs.prngno = rows.front().pkno;
        if (list.pages > 1) {
            list.point1.visible = true;
            list.point1.ppmode = 2;
        }
        fill(host, Container::Goods, rows);
        list.page = 1;
        host.refresh();
        return core::Reply::yes();
    } catch (const db::DbError&) {
        return failed();
    }
}

core::Reply picturePagerPress(PictureHost& host, int ppmode, bool forward) {
    if (ppmode == 1 || ppmode == 2) {
        const Container c = ppmode == 1 ? Container::Categories : Container::Goods;
        clearList(host, c);
        ButtonList& list = host.container(c);
        // The page number stops at either end, so a press beyond the last or first page reads that
        // page again.
        if (forward) {
            if (list.page < list.pages) ++list.page;
        } else if (list.page > 1) {
            --list.page;
        }
        // Forward on a list with no pages leaves page 0, and the check below then skips the read.
        // Backward is raised to at least 1 and does read.
        const long long p = forward ? list.page : std::max(list.page, 1);
        const int per = list.count() - 1;
        try {
            if (p >= 1 && per > 0) {
                // Rows are skipped by whole pages: with 12 rows to a page, page 3 starts at offset
                // 24.
                const std::vector<ListRow> rows =
                    c == Container::Categories
                        ? menuRows(host.restaurant(), (p - 1) * per, per)
                        : itemRows(host.restaurant(), host.formSet().prnmenuno, (p - 1) * per, per);
                fill(host, c, rows);
                // The pager shows again only when the page brought rows; an empty page leaves it
                // hidden.
                list.point1.visible = !rows.empty();
            }
        } catch (const db::DbError&) {
            return failed();
        }
    }
    host.refresh();
    host.focusOrder();
    return core::Reply::yes();
}

namespace {

// The quantity left of a quantity-checked item, said as the press begins.
void sayLeft(PictureHost& host, db::Database& d, const std::string& m, long long r) {
    // This only informs. No row comes back for an item without the quantity check, so nothing is
    // said, and a remainder of 0 does not stop the press.
    d.query(
        R"(SELECT "avaqty"
           FROM "RNMENUI"
           WHERE "_del" = 0 AND "tsmno" = ? AND "pkno" = ? AND "chkqty" = 1
           ORDER BY "_recno" LIMIT 1)",
        {m, static_cast<int64_t>(r)}, [&](const db::RowReader& x) {
            host.tell(core::Outcome::info("可訂量剩餘:" + rows::money(x, 0).toString(0)));
            return false;
        });
}

// The quantity of the press: 1, or the one typed when the picture asks for it; none when 0 was
// typed (the order box takes the focus again).
std::optional<Decimal> pressQuantity(PictureHost& host, const OrderSettings& s, const PictureItem& item) {
    Decimal qty(1);
    // The keypad opens only for a button that really shows its picture; a button with a caption
    // alone sells 1 at once.
    if (s.askQtyOnPicture && item.pimgmk) {
        const std::optional<Decimal> typed = host.windows().quantity();
        // A cancelled keypad keeps the quantity of 1, whereas 0 or a negative number becomes 0 and
        // ends the press below.
        if (typed) qty = *typed > Decimal(0) ? *typed : Decimal(0);
        if (qty == Decimal(0)) {
            host.focusOrder();
            return std::nullopt;
        }
    }
    return qty;
}

// The taste set of a goods item chosen in its window; none without a set or when cancelled.
TasteAnswer chooseTaste(PictureHost& host, db::Database& d, const OrderSettings& s, const MenuItem& it,
                        const std::string& m, long long r, const std::string& name) {
    TasteAnswer taste;
    // Only goods of type 1 are asked for tastes. If the item has several taste sets, the lowest
    // "fsetno" is used.
    if (s.tasteSets && it.goodtype == 1) {
        std::string fsetno;
        d.query(
            R"(SELECT "fsetno"
               FROM "RNFSET"
               WHERE "_del" = 0 AND "tsmno" = ? AND "pkno" = ?
               ORDER BY "fsetno", "_recno" LIMIT 1)",
            {m, static_cast<int64_t>(r)}, [&](const db::RowReader& x) {
                fsetno = rows::text(x, 0);
                return false;
            });
        if (!fsetno.empty()) {
            taste = host.windows().tasteSet({m, r, fsetno, name});
            // A cancelled window is replaced by an empty answer, so that no memo or added price it
            // may have filled in reaches the line.
            if (!taste.confirmed) taste = {};
        }
    }
    return taste;
}

// The member price is a member's: an order without one keeps the item's own price.
Decimal memberPrice(PictureHost& host, const OrderSettings& s, const MenuItem& it, bool server,
                    const std::string& member, Decimal price) {
    cashier::SaleDesk& desk = host.desk();
    if (server && s.memberPricing != '0' && core::globals().programCode() != "RNLITEV070" &&
        !member.empty()) {
        // The rate is a percentage of the price, rounded to the sale's price decimals: 120 at a
        // rate of 90 gives 108. A rate of 0 means no member rate and leaves the price alone.
        const Decimal rate = memberRate(host.data(), member);
        if (s.memberPricing == '1' && rate != Decimal(0))
            price = (price * rate / Decimal(100)).round(desk.dec.price);
        // In this mode the item's own member price replaces the price outright, with 0 meaning
        // that none is set.
        if (s.memberPricing == '2' && it.mebprice != Decimal(0)) price = it.mebprice;
    }
    return price;
}

// The paired promotion the cashier chooses for the item: the paired goods' line and, at its own
// price, the discount line; false when the sale holds no further line.
bool addPairedPromotion(PictureHost& host, db::Database& d, const std::string& m, long long r,
                        const Decimal& n, const Decimal& qty, const std::string& dining, bool& paired) {
    cashier::SaleDesk& desk = host.desk();
    const OrderSettings& s = host.settings();
    db::Cursor& outp = desk.outp();
    db::Cursor& lines = desk.items();
    const LineWords w = lineWords();
    const std::vector<PromoRow> offered = promotions(d, m, r, outp.date("tradedate").toIso(),
                                                     std::string(cp950::trim(outp.str("tradetime"))), dining);
    if (!offered.empty()) {
        // A blank choice matches no promotion, so the loop falls through and the press goes on
        // without a paired line.
        const std::string chosen(cp950::trim(host.windows().promotion(offered)));
        for (const PromoRow& p : offered) {
            if (chosen.empty() || p.promono != chosen) continue;
            const std::string pm = menuKey(p.mrnmno);
            const MenuItem other = readItem(d, pm, p.mpkno);
            // The paired goods get a batch of their own, apart from the pressed item's; their
            // discount line joins this batch.
            const long long promoBatch = cashier::takeBatch(desk);
            if (!append(host, n + Decimal(2))) return false;
            // With promt2 at 1 the paired goods are sold at the promotion's price and no discount
            // line follows. Otherwise they keep their own price and mdis comes off on a second
            // line: goods at 50 with mdis 10 give lines of 50 and -10.
            const Decimal otherPrice = p.promt2 == 1 ? p.mprice : other.price;
            writeItemLine(lines, other.goodname, other.goodno, qty, otherPrice, otherPrice, other.cost, promoBatch,
                          pm, p.mpkno);
            if (p.promt2 != 1) {
                if (!append(host, n + *Decimal::parse("2.1"))) return false;
                std::string label = "搭配促銷單品折讓";
                if (s.discountShowsAmount) label += "(" + p.mdis.toString(desk.dec.price) + "元)";
                lines.replace("goodname2", db::Value(label));
                lines.replace("tradeqty", qty);
                lines.replace("saleprice", Decimal(0) - p.mdis);
                lines.replace("saleprice2", Decimal(0) - p.mdis);
                lines.replace("okind", db::Value(w.discount));
                lines.replace("bpkno", db::Value(static_cast<int64_t>(promoBatch)));
            }
            // Tells addLines that number n + 2 is used, so that the set items begin one further
            // on.
            paired = true;
            break;
        }
    }
    return true;
}

// The set items follow, priced 0, in the goods line's batch, from line number `at`; false when the
// sale holds no further line.
bool addSetItems(PictureHost& host, db::Database& d, const std::vector<SetItem>& parts, Decimal at,
                 const Decimal& qty, long long batch, const std::string& m, long long r) {
    db::Cursor& lines = host.desk().items();
    const LineWords w = lineWords();
    for (const SetItem& p : parts) {
        if (!append(host, at)) return false;
        at += Decimal(1);
        // A part with its own menu number is recorded under its own menu, key and goods number.
        // Any other part points back to the pressed item and gets no goods number here.
        const bool own = !cp950::trim(p.grnmno).empty();
        lines.replace("goodname2", db::Value("-" + p.name));
        lines.replace("tradeqty", qty);
        lines.replace("okind", db::Value(w.attach));
        lines.replace("bpkno", db::Value(static_cast<int64_t>(batch)));
        lines.replace("tsmno", db::Value(own ? menuKey(p.grnmno) : m));
        lines.replace("tsgno", db::Value(static_cast<int64_t>(own ? p.igpkno : r)));
        if (own) lines.replace("goodno", db::Value(goodsOf(d, menuKey(p.grnmno), p.igpkno)));
    }
    return true;
}

// One item press and what its steps find on the way; a step answering false ends the press.
struct ItemPress {
    ItemPress(PictureHost& h, const PictureItem& item)
        : host(h),
          name(cp950::trim(item.pgoodname)),
          m(menuKey(item.prnmenuno)),
          r(item.prngno),
          item(item) {}

    // host must stay the first member: the references below are initialised from it in declaration
    // order, and dining and server in turn use desk and d.
    PictureHost& host;
    cashier::SaleDesk& desk = host.desk();
    db::Database& d = host.restaurant();
    const OrderSettings& s = host.settings();
    OrderBoxes& boxes = host.boxes();
    const std::string name, m;
    const long long r;
    // Held by reference, so the button's data must outlive the press object; name, m and r are
    // copies.
    const PictureItem& item;
    const std::string dining = std::string(cp950::trim(desk.outp().str("sendtype")));
    // With the restaurant data on the server an item has a member price, but no delivery price,
    // no weighing and no paired promotion.
    const bool server = d.onServer();

    // pressQty keeps the quantity asked for, while qty is overwritten by a weight. An item weighed
    // at 1.25 sells 1.25 but is shown as 1 for the last one ordered.
    Decimal pressQty, qty;
    MenuItem it;
    Decimal price;
    TasteAnswer taste;
    Weight weight;
    // The keys and batches before the lines: what the press added goes again when the sale cannot
    // hold it.
    std::optional<cashier::PressMark> mark;

    // The quantity of the press; none when 0 was typed.
    bool chooseQuantity() {
        const std::optional<Decimal> asked = pressQuantity(host, s, item);
        if (!asked) return false;
        pressQty = qty = *asked;
        return true;
    }

    // The item's row, its delivery price, and its taste set.
    void chooseItem() {
        it = readItem(d, m, r);
        // The fields that do not apply are set to 0 once here, so the later tests on delivery
        // price, weighing and member price need not ask where the data lives.
        if (server)
            it.olistprice = Decimal(0), it.weightmk = 0;
        else
            it.mebprice = Decimal(0);
        price = it.price;
        // The delivery price takes over only when the item has one; at 0 the normal price stands.
        if (s.deliveryPrice && dining == "外送" && it.olistprice != Decimal(0)) price = it.olistprice;
        taste = chooseTaste(host, d, s, it, m, r, name);
    }

    // The member's price over the item's (the restaurant data on the server).
    void priceForMember() {
        price = memberPrice(host, s, it, server, std::string(cp950::trim(desk.outp().str("ctmno"))), price);
    }

    // A weighed item takes the scale's weight as its quantity; none read ends the press with nothing
    // added.
    bool weighItem() {
        // An item that is not weighed keeps the quantity of the press.
        if (!s.scale || it.weightmk != 1) return true;
        weight = weigh(host);
        if (!weight.read) {
            host.tell(cashier::kNoWeight);
            // No line has been added at this point, so there is nothing to take back and only the
            // display is refreshed.
            showRefused();
            return false;
        }
        qty = weight.qty;
        return true;
    }

    // The item's line at its price (the dated promotion price over it), its paired promotion and its
    // set items; false when the sale holds no further line.
    bool addLines() {
        // The parts are read before the sale is touched, so a failure of this read leaves no line
        // behind.
        const std::vector<SetItem> parts = it.goodtype == 2 ? setItems(d, m, r) : std::vector<SetItem>{};
        // The mark has to come before takeBatch and the first append, as it records the state that
        // dropPressLines goes back to.
        mark = cashier::markPress(desk);
        const long long batch = cashier::takeBatch(desk);
        // Read once, before any line is added; the numbers of all lines of this press are counted
        // from it.
        const Decimal n = lastLineNo(desk);
        db::Cursor& lines = desk.items();

        if (!append(host, n + Decimal(1))) return false;
        // sale includes the surcharge of the chosen tastes, base does not; the line is given both.
        Decimal sale = price + taste.addprice;
        Decimal base = price;
        const std::string today = core::globals()._xtoday.toIso();
        // Both dates must be filled in and both days count. The comparison is on text, which
        // follows the calendar because ISO dates run from year to day.
        if (!it.probdate.empty() && !it.proedate.empty() && it.probdate <= today && today <= it.proedate)
            sale = base = it.proprice;
        writeItemLine(lines, name, it.goodno, qty, sale, base, it.cost, batch, m, r);
        lines.replace("omemo", db::Value(taste.memo));
        lines.replace("rem", db::Value(taste.names));
        lines.replace("oaddpri", taste.addprice);
        lines.replace("gnote1", db::Value(weight.text));

        bool paired = false;
        if (s.pairedPromotions && !server && !addPairedPromotion(host, d, m, r, n, qty, dining, paired))
            return false;
        // Set items start at n + 2, or at n + 3 when a paired promotion has taken n + 2.
        return addSetItems(host, d, parts, n + Decimal(paired ? 3 : 2), qty, batch, m, r);
    }

    // The totals; a press the sale cannot hold is taken back.
    bool recount() {
        if (desk.recount()) return true;
        takeBack(desk.refusal());
        return false;
    }

    // The order shown with the item as the last one ordered.
    void show() {
        // Set before afterPress, which hands these boxes on to the totals and both displays.
        boxes.lastName = name;
        boxes.lastQty = pressQty;
        afterPress(host);
    }

    // The order shown with nothing as the last one ordered.
    void showRefused() {
        boxes.lastName.clear();
        boxes.lastQty = Decimal(0);
        afterPress(host);
    }

    // What the press added goes again, with what refused it.
    void takeBack(const core::Outcome& said) {
        // An overflow can come before addLines has set the mark, for instance while the price is
        // worked out; there are then no lines to drop.
        if (mark) cashier::dropPressLines(desk, *mark);
        host.tell(said);
        showRefused();
    }
};

}  // namespace

// The steps in the order every goods press takes them (cashier/press_steps.h).
bool pictureItemPress(PictureHost& host, const PictureItem& item) {
    // Declared outside the try so that the overflow handler can still reach the press and undo it.
    // It stays empty if building the press itself throws.
    std::optional<ItemPress> p;
    try {
        p.emplace(host, item);
        if (host.settings().remindLeft) sayLeft(host, p->d, p->m, p->r);
        // A button without a name is an empty place: the press succeeds and the sale is left as it
        // is.
        if (p->name.empty()) return true;
        if (!p->chooseQuantity()) return false;
        // The item row must be read before the weighing and the member price, since both decide by
        // its fields.
        p->chooseItem();
        if (!p->weighItem()) return false;
        p->priceForMember();
        // If addLines has refused, recount is not run.
        if (!p->addLines() || !p->recount()) return false;
        p->show();
        return true;
    } catch (const db::DbError&) {
        host.tell(noChannel());
        return false;
    } catch (const DecimalOverflow&) {
        // current_exception is only valid inside this handler, so the refusal is built here and
        // then passed to takeBack.
        if (p) p->takeBack(cashier::cannotHold(std::current_exception()));
        return false;
    }
}

}  // namespace hd::ordering
