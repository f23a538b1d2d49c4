/*
 * Handles presses on taste buttons, for a taste set still being put together and for the current
 * line of a sale. Both paths flip the button, let rewrite add or remove its entry in a
 * comma-separated code string, and mark all buttons again from that string. chosenOf then derives
 * the names and the added price from the codes. tasteSetPress stores the result in the form set,
 * while tasteOptionPress writes it to the sale lines, recalculates the totals and puts the old
 * values back if a number does not fit.
 */
#include "ordering/taste.h"

#include "core/data_errors.h"
#include "ordering/choice.h"
#include "ordering/lists.h"
#include "ordering/pagers.h"
#include "ordering/row_read.h"
#include "platform/text/cp950.h"

namespace hd::ordering {

namespace {

bool hasCodes(const std::string& codes) {
    return !cp950::trim(codes).empty();
}

bool holds(const std::string& codes, const std::string& tasteno) {
    return codesHold(codes, tasteno);
}

// The codes with the taste put on or taken off: appended at the end (the order of choosing), or
// every entry of it removed. The last entry keeps its full width.
void rewrite(std::string& codes, const std::string& tasteno, bool chosen) {
    const std::string entry = tasteEntry(tasteno);
    // Trimming the end also cuts the padding of the last code, so that code is passed through
    // tasteEntry again. Otherwise a search for its full entry could miss it and a new entry would
    // follow a shortened one.
    codes = std::string(cp950::rtrim(codes));
    if (!codes.empty()) {
        const size_t last = codes.rfind(',');
        if (last != std::string::npos) codes = codes.substr(0, last) + tasteEntry(codes.substr(last + 1));
    }
    if (chosen) {
        // A code that is already there is not added twice, so its place in the order of choosing
        // stays the same.
        if (!holds(codes, tasteno)) codes += entry;
        return;
    }
    // The search goes on from the same position, because the erase has moved the following entries
    // up to it.
    for (size_t at = codes.find(entry); at != std::string::npos; at = codes.find(entry, at))
        codes.erase(at, entry.size());
}

struct Chosen {
    std::string names;
    Decimal price;
};
// The names and summed added price of the chosen tastes, in the order of the list given.
Chosen chosenOf(const std::vector<TasteRow>& list, const std::string& codes) {
    Chosen c;
    for (const TasteRow& t : list) {
        if (!holds(codes, t.tasteno)) continue;
        c.names += "," + std::string(cp950::trim(t.taname));
        c.price += t.taprice;
    }
    if (c.names.size() > 1) c.names.erase(0, 1);
    return c;
}

std::vector<TasteRow> everyTaste(db::Database& rn) {
    std::vector<TasteRow> out;
    rn.query(
        R"(SELECT "tasteno", "taname", "taprice" FROM "TASTE" WHERE "_del" = 0 ORDER BY "tasteno", "_recno")",
        {}, [&](const db::RowReader& r) {
            // The third field of TasteRow is left at its default, as the query reads no column for
            // it.
            out.push_back({rows::text(r, 0), rows::text(r, 1), {}, rows::money(r, 2)});
            return true;
        });
    return out;
}

std::string whole(int n) {
    return std::to_string(n);
}

}  // namespace

// The button is flipped first and flipped back if a limit forbids it, so the code below always
// follows pselect. A press stopped by a limit shows its message through tell and still runs on
// with the old choice. An n outside the button list throws from at().
core::Reply tasteSetPress(db::Database& rn, FormSet& fs, std::vector<ButtonSlot>& buttons, int n,
                          const core::Tell& tell) {
    ButtonSlot& b = buttons.at(static_cast<size_t>(n));
    std::string codes = fs.pmemo;
    b.pselect = !b.pselect;
    try {
        int most = 0, fewest = 0;
        // The taste sets' limits are the station's own: with the restaurant data on the server
        // no set has any.
        if (!rn.onServer())
            rn.query(
                R"(SELECT "maxqty", "minqty"
                   FROM "FLAVOR"
                   WHERE "_del" = 0 AND "fsetno" = ?
                   ORDER BY "_recno" LIMIT 1)",
                {std::string(cp950::rtrim(fs.pnowthno))}, [&](const db::RowReader& r) {
                    most = rows::num(r, 0);
                    fewest = rows::num(r, 1);
                    return false;
                });
        // Limits apply only when both are set; a missing FLAVOR row or a zero in either column
        // leaves the choice free.
        if (most != 0 && fewest != 0) {
            int before = 0;
            for (const ButtonSlot& o : buttons)
                if (holds(codes, o.ptasteno)) ++before;
            // The count comes from the codes before this press. With at most 3 and 3 chosen, 3 + 1
            // > 3 refuses another; with at least 1 and 1 chosen, 1 - 1 < 1 refuses to take it off.
            if (b.pselect && before + 1 > most) {
                tell(core::Outcome::info("本調味組合最多複選" + whole(most) + "項,目前已選擇" +
                                         whole(before) + "項,請確認!"));
                b.pselect = false;
            } else if (!b.pselect && before - 1 < fewest) {
                tell(core::Outcome::info("本調味組合最少複選" + whole(fewest) + "項,目前已選擇" +
                                         whole(before) + "項,請確認!"));
                b.pselect = true;
            }
        }
    } catch (const db::DbError&) {
        return core::Reply::no(noChannel());
    }
    rewrite(codes, b.ptasteno, b.pselect);
    for (ButtonSlot& o : buttons) o.pselect = hasCodes(codes) && holds(codes, o.ptasteno);
    try {
        // The form set is written only after the taste list has been read, so a failed read leaves
        // its names, price and codes as they were.
        const Chosen c = chosenOf(everyTaste(rn), codes);
        fs.prem = c.names;
        fs.paddprice = c.price;
        fs.pmemo = codes;
        return core::Reply::yes();
    } catch (const db::DbError&) {
        return core::Reply::no(noChannel());
    }
}

std::string currentTasteCodes(cashier::SaleDesk& desk) {
    return desk.hasCurrentLine() ? desk.items().str("omemo") : std::string();
}

// Prices a taste change on the current line. An ordinary line takes the added price itself; a line
// attached to a set passes it to the set's goods line. The old values of each line are kept before
// it is changed, so an overflow at any step can be undone.
core::Reply tasteOptionPress(PictureHost& host, int n) {
    cashier::SaleDesk& desk = host.desk();
    ButtonList& list = host.container(Container::Menus);
    ButtonSlot& b = list.buttons.at(static_cast<size_t>(n));
    if (!desk.hasCurrentLine()) return {};
    db::Cursor& lines = desk.items();
    const long long batch = lines.integer("bpkno");
    const long long start = lines.integer("pkno");
    const LineWords w = lineWords();
    const bool onSetItem = std::string(cp950::trim(lines.str("okind"))) == w.attach;
    const std::string before = lines.str("omemo");
    std::string codes = before;

    b.pselect = !b.pselect;
    rewrite(codes, b.ptasteno, b.pselect);
    for (ButtonSlot& o : list.buttons) o.pselect = hasCodes(codes) && holds(codes, o.ptasteno);
    host.formSet().lcGnow_omemo = codes;
    host.refresh();

    Chosen c;
    try {
        // Read before any sale line is touched, so a database error here needs no undoing of the
        // sale.
        c = chosenOf(tasteList(host.restaurant()), codes);
    } catch (const db::DbError&) {
        return core::Reply::no(noChannel());
    }
    // What the press changes, put back when the sale cannot hold the new prices.
    struct Was {
        long long pkno;
        db::Value rem, omemo, oaddpri, saleprice;
    };
    std::vector<Was> was;
    // Copies the line the cursor is on, so it must be called after moving to a line and before the
    // first replace on it.
    auto keep = [&] {
        was.push_back({lines.integer("pkno"), lines.value("rem"), lines.value("omemo"),
                       lines.value("oaddpri"), lines.value("saleprice")});
    };
    try {
        keep();
        lines.replace("rem", db::Value(c.names));
        lines.replace("oaddpri", c.price);
        lines.replace("omemo", db::Value(codes));
        long long show = start;
        if (!onSetItem) {
            // Built up again from saleprice2 each time, so repeated presses do not pile up: 100
            // with tastes of 10 and a paddpri of 5 gives 115, and 105 once the tastes are taken
            // off.
            lines.replace("saleprice", lines.num("saleprice2") + c.price + lines.num("paddpri"));
        } else {
            // A set item's tastes price its set meal: the goods line of the batch takes their sum.
            Decimal sum;
            long long goodsLine = 0;
            // The pressed line already has its new oaddpri, so the sum includes this change. The
            // first line of the batch that is not attached is taken as the goods line.
            lines.scan([&](db::Cursor& l) {
                if (l.integer("bpkno") != batch) return true;
                const bool attached = std::string(cp950::trim(l.str("okind"))) == w.attach;
                if (attached)
                    sum += l.num("oaddpri");
                else if (goodsLine == 0)
                    goodsLine = l.integer("pkno");
                return true;
            });
            show = goodsLine;
            if (goodsLine != 0) {
                // The scan has moved the cursor, so the goods line must be made current before its
                // values are kept and replaced.
                desk.goLine(goodsLine);
                keep();
                lines.replace("oaddpri", sum);
                lines.replace("saleprice", lines.num("saleprice2") + sum + lines.num("paddpri"));
            }
        }
        // Totals that do not fit are turned into the same exception as a field overflow, so one
        // handler undoes both.
        if (!orderTotals(desk, QuantityRule::Tastes, w.attach, host.boxes())) throw DecimalOverflow("totals");
        desk.goLine(show);
        if (!desk.hasCurrentLine()) lines.goBottom();
    } catch (const DecimalOverflow& e) {
        // A field overflow can name the field that was too small; for any other overflow the
        // desk's own refusal is shown.
        const auto* field = dynamic_cast<const db::FieldOverflow*>(&e);
        const core::Outcome said = field ? core::tooLargeMessage(*field) : desk.refusal();
        for (auto it = was.rbegin(); it != was.rend(); ++it) {
            desk.goLine(it->pkno);
            lines.replace("rem", it->rem);
            lines.replace("omemo", it->omemo);
            lines.replace("oaddpri", it->oaddpri);
            lines.replace("saleprice", it->saleprice);
        }
        // The totals are calculated again from the restored lines, since the failed attempt may
        // already have changed them.
        orderTotals(desk, QuantityRule::Tastes, w.attach, host.boxes());
        desk.goLine(start);
        host.formSet().lcGnow_omemo = before;
        markTastes(host);
        return core::Reply::no(said);
    }
    const device::SendResult r = orderPole(desk, host.settings(), host.poles(), host.boxes());
    // A customer display that cannot be reached is only noted: the sale has been changed by now,
    // and the press still answers yes.
    if (r.failed()) desk.noteFailure("客顯器", r.error);
    orderCustomerDisplay(desk, host.settings(), host.boxes());
    host.refresh();
    host.focusOrder();
    return core::Reply::yes();
}

}  // namespace hd::ordering
