/*
 * Handles presses on the size, flavour and set-meal item buttons and words their price and
 * quantity labels. optionPress sends a press to sizePress or itemPress, which change a choice
 * string in the form set and then derive the button marks, the names and the price from it. The
 * string is the lasting record: it also covers groups and pages not on screen, while the marks
 * cover only the buttons in view. Its entries have a fixed width, a comma followed by the group
 * padded to 20 characters and the item, and the search and removal helpers depend on that layout.
 */
#include "ordering/options.h"

#include "ordering/choice.h"
#include "ordering/lists.h"
#include "ordering/order_button.h"
#include "platform/text/cp950.h"

namespace hd::ordering {

namespace {

Decimal money(const db::RowReader& r, int i) {
    return r.isNull(i) ? Decimal(0) : Decimal::fromDouble(r.real(i), 4);
}
std::string rtrimmed(std::string_view s) {
    return std::string(cp950::rtrim(s));
}

// Removes an entry (its comma and `width` characters after it) from a choice string.
void removeEntry(std::string& memo, const std::string& key, size_t width) {
    // The one extra character is the comma that starts the entry; std::min keeps the count within
    // the string when the entry is the last.
    const size_t at = memo.find(key);
    if (at != std::string::npos) memo.erase(at, std::min(width + 1, memo.size() - at));
}

// The entries of one group in a choice string, other than `except`: whole entries of `width`
// characters after their commas, counted over the string so a choice on another page counts too.
int chosenInGroup(const std::string& memo, std::string_view grntno, const std::string& except) {
    // Padding the group to 20 characters keeps group "A1" from matching an entry of group "A10".
    const std::string head = "," + cp950::pad(grntno, 20);
    int n = 0;
    for (size_t at = memo.find(head); at != std::string::npos; at = memo.find(head, at + 1))
        if (memo.compare(at, except.size(), except) != 0) ++n;
    return n;
}

// Makes a group single-choice: removes its entries but leaves `keep`, if present, and the entries
// of other groups.
void dropOthersOfGroup(std::string& memo, std::string_view grntno, size_t width, const std::string& keep) {
    const std::string head = "," + cp950::pad(grntno, 20);
    for (size_t at = memo.find(head); at != std::string::npos;) {
        if (memo.compare(at, keep.size(), keep) == 0) {
            at = memo.find(head, at + 1);
            continue;
        }
        // After the removal the next entry has moved to this same position, so the search goes on
        // from `at` and not from one further.
        memo.erase(at, std::min(width + 1, memo.size() - at));
        at = memo.find(head, at);
    }
}

// Zero means no limit, and is also what an item without a row gets. `one` and `max` act when above
// 0, `qty` only when exactly 1.
struct Limits {
    int one = 0, max = 0, qty = 0;
};

// The groups in display order. Set-meal groups hang on the goods; flavour groups hang on the goods
// when podatatype is "0" and otherwise on the whole category, which is why that query takes no
// goods key.
std::vector<std::string> groupsOfGoods(db::Database& d, const FormSet& fs, bool setMeal) {
    std::vector<std::string> g;
    auto onRow = [&](const db::RowReader& r) {
        g.push_back(rtrimmed(r.text(0)));
        return true;
    };
    const db::SqlParams goods = {fs.prnmenuno, static_cast<int64_t>(fs.prnkno),
                                 static_cast<int64_t>(fs.prngno)};
    if (setMeal)
        d.query(
            R"(SELECT "grntno"
               FROM "RNMMGP"
               WHERE "_del" = 0 AND "tsmno" = ? AND "kpkno" = ? AND "gpkno" = ?
               ORDER BY "line_no", "_recno")",
            goods, onRow);
    else if (fs.podatatype == "0")
        d.query(
            R"(SELECT "grntno"
               FROM "RNMMGT"
               WHERE "_del" = 0 AND "tsmno" = ? AND "kpkno" = ? AND "gpkno" = ?
               ORDER BY "line_no", "_recno")",
            goods, onRow);
    else
        d.query(
            R"(SELECT "grntno"
               FROM "RNMMKT"
               WHERE "_del" = 0 AND "tsmno" = ? AND "kpkno" = ?
               ORDER BY "line_no", "_recno")",
            {fs.prnmenuno, static_cast<int64_t>(fs.prnkno)}, onRow);
    return g;
}

// In this window the Menus container holds the size buttons. `n` counts from 0, and at() throws
// for an index outside the container.
void sizePress(OrderingHost& host, int n) {
    FormSet& fs = host.formSet();
    ButtonList& list = host.container(Container::Menus);
    ButtonSlot& b = list.buttons.at(static_cast<size_t>(n));
    // Pressing the chosen size takes it back; any other size replaces the whole string, so at most
    // one is chosen.
    fs.lcSmemo = b.pselect ? "" : sizeEntry(b.ppkno);
    // With nothing chosen the query below matches no row and would leave the old price standing.
    if (fs.lcSmemo.empty()) fs.lnSizeprice = Decimal(0);
    for (ButtonSlot& o : list.buttons) o.pselect = !fs.lcSmemo.empty() && sizeEntry(o.ppkno) == fs.lcSmemo;
    std::vector<ChosenName> names;
    host.restaurant().query(
        R"(SELECT "pkno", "sizename", "listprice"
           FROM "RNMMGS"
           WHERE "_del" = 0 AND "kpkno" = ? AND "tsmno" = ? AND "gpkno" = ?
           ORDER BY "line_no", "_recno")",
        {static_cast<int64_t>(fs.prnkno), fs.prnmenuno, static_cast<int64_t>(fs.prngno)},
        [&](const db::RowReader& r) {
            // The size's price goes to lnSizeprice, and the name is listed with a zero price
            // beside it.
            if (fs.lcSmemo.empty() || sizeEntry(r.int64(0)) != fs.lcSmemo) return true;
            names.push_back({rtrimmed(r.text(1)), Decimal(0)});
            fs.lnSizeprice = money(r, 2);
            return true;
        });
    fs.lcSmemon = namesText(names);
}

// The limits of the button's entry in its group: one of the group only, at most so many, and (in a
// set meal) its quantity asked on the pad.
Limits limitsOf(db::Database& d, const FormSet& fs, const ButtonSlot& b, bool meal) {
    Limits lim;
    auto onLimits = [&](const db::RowReader& r) {
        // The flavour query selects only two columns, so the third may be read for a set meal
        // only.
        lim = {static_cast<int>(r.int64(0)), static_cast<int>(r.int64(1)),
               meal ? static_cast<int>(r.int64(2)) : 0};
        return false;
    };
    if (meal)
        d.query(
            R"(SELECT "oneflag", "maxflag", "qtyflag"
               FROM "RNTSTGI"
               WHERE "_del" = 0 AND "grntno" = ? AND "pkno" = ?
               ORDER BY "_recno" LIMIT 1)",
            {fs.prngsno, static_cast<int64_t>(b.ppkno)}, onLimits);
    else
        d.query(
            R"(SELECT "oneflag", "maxflag"
               FROM "RNTSTM"
               WHERE "_del" = 0 AND "grntno" = ? AND "pkno" = ?
               ORDER BY "_recno" LIMIT 1)",
            {fs.prngsno, static_cast<int64_t>(b.ppkno)}, onLimits);
    return lim;
}

// The button's entry chosen, or taken back when it was: the refusal when its group holds as many
// as it may.
core::Outcome toggleEntry(std::string& memo, const FormSet& fs, const ButtonSlot& b, bool meal,
                          const Limits& lim, const QuantityPad& pad) {
    const std::string key = flavourEntry(fs.prngsno, b.ppkno);
    // The width counts the characters after the comma; a set-meal entry is five longer because of
    // its quantity.
    const size_t width = meal ? 35 : 30;
    // Taking back comes before the limits, so a full group never stops a choice from being undone.
    if (memo.find(key) != std::string::npos) {
        removeEntry(memo, key, width);
        return {};
    }
    // The single-choice flag wins over the maximum: the new item replaces the old instead of being
    // refused. Otherwise, with a maximum of 3, a third item is accepted and a fourth refused, the
    // string unchanged.
    if (lim.one > 0) {
        dropOthersOfGroup(memo, fs.prngsno, width, key);
    } else if (lim.max > 0 && chosenInGroup(memo, fs.prngsno, key) >= lim.max) {
        return core::Outcome::info("最多只能選" + std::to_string(lim.max) + "項");
    }
    if (meal) {
        // The pad is asked only when the item wants a quantity and a pad was given. An answer of 0
        // or less counts as 1, so a chosen item never has quantity 0.
        const int q = lim.qty == 1 && pad ? std::max(1, pad(b.pqty)) : 1;
        memo += setMealEntry(fs.prngsno, b.ppkno, q);
    } else {
        memo += key;
    }
    return {};
}

void markChosen(ButtonList& list, const std::string& memo, const std::string& grntno, bool meal) {
    for (ButtonSlot& o : list.buttons) {
        // Skips buttons that carry no item, which have neither a caption nor a key.
        if (o.caption.empty() && o.ppkno == 0) continue;
        o.pselect = memo.find(flavourEntry(grntno, o.ppkno)) != std::string::npos;
        o.pqty = meal ? setMealChosen(memo, grntno, o.ppkno) : 0;
    }
}

// The items of group `g` in their order: key, name, added price.
void itemsOfGroup(db::Database& d, const std::string& g, bool meal,
                  const std::function<bool(const db::RowReader&)>& onItem) {
    // Both queries return key, name and added price in that order, which nameChoices reads by
    // position. There is no page limit, so choices on other pages are found too.
    if (meal)
        d.query(
            R"(SELECT "pkno", "pkgoodname", "addprice"
               FROM "RNTSTGI"
               WHERE "_del" = 0 AND "grntno" = ?
               ORDER BY "line_no", "_recno")",
            {g}, onItem);
    else
        d.query(
            R"(SELECT "pkno", "rntname", "addprice"
               FROM "RNTSTM"
               WHERE "_del" = 0 AND "grntno" = ?
               ORDER BY "line_no", "_recno")",
            {g}, onItem);
}

// The names and added price over every group of the goods, in their order.
void nameChoices(OrderingHost& host, const std::string& memo, bool meal) {
    db::Database& d = host.restaurant();
    FormSet& fs = host.formSet();
    int addmark = 0;
    Decimal fixed;
    // These settings are read from the group in view; flavours have neither, so both stay 0.
    if (meal)
        d.query(
            R"(SELECT "addmark", "taddpri" FROM "RNTSTG" WHERE "_del" = 0 AND "grntno" = ? LIMIT 1)",
            {fs.prngsno}, [&](const db::RowReader& r) {
                addmark = static_cast<int>(r.int64(0));
                fixed = money(r, 1);
                return false;
            });
    std::vector<ChosenName> names;
    Decimal total;
    // Goes through the tables and not the choice string, so the names come in display order,
    // whatever the order of the presses.
    for (const std::string& g : groupsOfGoods(d, fs, meal))
        itemsOfGroup(d, g, meal, [&](const db::RowReader& r) {
            const long long pk = r.int64(0);
            if (memo.find(flavourEntry(g, pk)) == std::string::npos) return true;
            const Decimal add = money(r, 2);
            // With addmark 1 the added price is multiplied: 10 at quantity 3 adds 30. Otherwise it
            // adds 10 whatever the quantity.
            if (meal && addmark == 1) {
                const Decimal each = add * Decimal(setMealChosen(memo, g, pk));
                names.push_back({rtrimmed(r.text(1)), each});
                // Each amount is rounded before it is added: with 0 decimals, two amounts of 2.4
                // make 4 and not 5. The name list keeps the unrounded amount.
                total += each.round(host.looks().amountDecimals);
            } else {
                names.push_back({rtrimmed(r.text(1)), add});
                total += add;
            }
            return true;
        });
    if (meal) {
        fs.lcPmemon = namesText(names);
        // A fixed price above 0 replaces the sum: 50 fixed with 30 added up gives 50.
        fs.lnPaddprice = fixed > Decimal(0) ? fixed : total;
    } else {
        fs.lcOmemon = namesText(names);
        fs.lnOaddprice = total;
    }
}

core::Reply itemPress(OrderingHost& host, Container c, int n, const QuantityPad& pad) {
    FormSet& fs = host.formSet();
    const bool meal = c == Container::SetMealItems;
    ButtonList& list = host.container(c);
    ButtonSlot& b = list.buttons.at(static_cast<size_t>(n));
    // A reference into the form set, so toggleEntry changes the stored choice itself.
    std::string& memo = meal ? fs.lcPmemo : fs.lcOmemo;
    const Limits lim = limitsOf(host.restaurant(), fs, b, meal);
    // A refusal returns here, before marks, names and price are worked out again; the string has
    // not changed, so they still fit it.
    if (const core::Outcome no = toggleEntry(memo, fs, b, meal, lim, pad)) return core::Reply::no(no);
    markChosen(list, memo, fs.prngsno, meal);
    nameChoices(host, memo, meal);
    return core::Reply::yes();
}

}  // namespace

core::Reply optionPress(OrderingHost& host, Container c, int n, const QuantityPad& pad) {
    try {
        core::Reply r = core::Reply::yes();
        if (c == Container::Menus)
            sizePress(host, n);
        else
            r = itemPress(host, c, n, pad);
        // Runs after a refusal as well as after an accepted press.
        host.refresh();
        return r;
    } catch (const db::DbError&) {
        return core::Reply::no(noChannel());
    }
}

std::string optionPriceText(const ButtonSlot& b, int priceDecimals) {
    if (b.pprice == Decimal(0)) return "";
    // A size shows its full price, while flavours and set-meal items show what they add, with a
    // plus sign in front.
    if (b.pmode == 0) return goodsPriceText(b.pprice, priceDecimals);
    return "+" + std::string(cp950::trim(b.pprice.toString(priceDecimals)));
}

std::string optionQuantityText(const ButtonSlot& b, int qtyDecimals) {
    // markChosen sets the quantity of flavours to 0, so only set-meal items get a text such as
    // "X2".
    if (b.pqty == 0) return "";
    return "X" + std::string(cp950::trim(Decimal(b.pqty).toString(qtyDecimals)));
}

}  // namespace hd::ordering
