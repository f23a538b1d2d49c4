/*
 * Draws and works the table buttons of an area whose tables are numbered slots side by side in one
 * database row. readSlotRow turns that row into a SlotRow and drawSlot paints one button from it.
 * A press goes through runPress to the handler of the current command: opening an order first
 * finds and takes a slot, while a change of table needs two presses, the first of which records
 * the source in the host's TableCommand. Moves and clears check the stored row again inside the
 * write that changes it, because a button may show an older state.
 */
#include "ordering/simple_table.h"

#include <QSysInfo>

#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/basic.h"
#include "core/platform_utils.h"
#include "ordering/lists.h"
#include "ordering/restaurant_data.h"
#include "platform/text/cp950.h"
#include "platform/text/trimmed.h"

namespace hd::ordering {

namespace {

bool english() {
    return core::globals().english();
}
// The Chinese text, or its English one with 0/97 '!'.
std::string say(const std::string& zh, const std::string& en) {
    // An empty English text falls back to the Chinese one, so a message without a translation
    // still shows something.
    return english() && !en.empty() ? en : zh;
}
const db::TableDef& slotTable() {
    // The result is dereferenced unchecked, so the restaurant catalogue must define ZDRNTABLE.
    return *restaurantCatalogue().table("ZDRNTABLE");
}
db::Sql field(const std::string& name, int n) {
    // The column is the base name with the slot number directly behind it: "ttime" and 3 give
    // ttime3.
    return db::Sql::fieldName(slotTable(), name + std::to_string(n));
}
// The state on a button is display text in the language in force, so both wordings have to count
// as dining.
bool isDining(const std::string& state) {
    const std::string s = trimmed(state);
    return s == kDining || s == "Dine In";
}

}  // namespace

// Selects two row columns and then eight columns for each slot, 2 + 25 * 8 = 202 in all. A missing
// area gives a row with found unset and empty cells, which callers must test before they use a
// slot.
SlotRow readSlotRow(db::Database& d, const std::string& areano) {
    SlotRow row;
    db::Sql sql(R"(SELECT "areano", "usetime")");
    for (int n = 1; n <= kSlots; ++n) {
        // The order of these names fixes the offsets at + 0 to at + 7 used when reading below;
        // change both together.
        for (const char* f : {"tabno", "ttime", "btrem", "opuser", "tmqty", "tabcolor", "tamo", "serqty"}) {
            sql += ", ";
            sql += field(f, n);
        }
    }
    // Should an area have several live rows, the one with the lowest _recno is used.
    sql += R"( FROM "ZDRNTABLE" WHERE "_del" = 0 AND "areano" = ? ORDER BY "_recno" LIMIT 1)";
    d.query(sql, {trimmed(areano)}, [&](const db::RowReader& r) {
        row.found = true;
        row.areano = trimmed(r.text(0));
        row.usetime = static_cast<int>(r.int64(1));
        for (int n = 0; n < kSlots; ++n) {
            // Skips areano and usetime, then eight columns per slot: slot 3 has n = 2 and starts
            // at column 18.
            const int at = 2 + n * 8;
            SlotRow::Slot& s = row.cells[static_cast<size_t>(n)];
            s.tabno = trimmed(r.text(at));
            s.ttime = trimmed(r.text(at + 1));
            s.btrem = trimmed(r.text(at + 2));
            s.opuser = trimmed(r.text(at + 3));
            s.tmqty = static_cast<int>(r.int64(at + 4));
            s.tabcolor = static_cast<int>(r.int64(at + 5));
            s.tamo = Decimal::fromDouble(r.real(at + 6), 4);
            s.serqty = Decimal::fromDouble(r.real(at + 7), 3);
        }
        return false;
    });
    return row;
}

std::string dineInText() {
    return say(kDining, "Dine In");
}

void drawSlot(TableButtonState& b, const SlotRow& row, int n, const TableColours& c, int nowSeconds,
              int amountDecimals) {
    // Without a row or with a slot number outside 1 to 25 the button keeps what it showed.
    if (!row.found || n < 1 || n > kSlots) return;
    const SlotRow::Slot& s = row.cells[static_cast<size_t>(n - 1)];
    // The entry time alone decides whether the slot is dining; the row has no state column among
    // those read here.
    const bool dining = !s.ttime.empty();
    const std::string state = dining ? dineInText() : "";
    b.simple = true;
    b.pbtableno = s.btrem;
    b.pnowcond = state;
    b.tbnowcond = state;
    b.tbintime = s.ttime;
    // Four guests and an amount of 350 without decimals read "4人$350"; a zero amount leaves "4人".
    b.tbinpno = std::to_string(s.tmqty) + "人";
    if (s.tamo != Decimal(0)) b.tbinpno += "$" + s.tamo.toString(amountDecimals);
    // The first match wins: dining and merged, then dining, then the slot's own colour if
    // positive, then the empty colour. A free slot that still names a main table is therefore not
    // shown as merged.
    b.fill = dining && !s.btrem.empty() ? c.comb : dining ? c.use : s.tabcolor > 0 ? s.tabcolor : c.empty;
    // For a free slot, or an area without an allowed time, barWidth is not written and keeps its
    // value.
    if (dining && row.usetime > 0) {
        // With 45 of 90 minutes used the fraction is 0.5, so a button 80 wide gets a bar of 40.
        // The fraction is not capped and passes 1 once the time is over.
        const double f = usedFraction(minutesSince(s.ttime, nowSeconds), row.usetime);
        b.barWidth = static_cast<int>(b.width * f);
    }
}

std::string slotOperator() {
    if (core::ISTS()) {
        // USER is tried first and USERNAME, the Windows variable, when it is unset or empty.
        const QByteArray user = qgetenv("USER").isEmpty() ? qgetenv("USERNAME") : qgetenv("USER");
        return trimmed(user.toStdString());
    }
    return trimmed(QSysInfo::machineHostName().toStdString());
}

namespace {

// The slot of the order a press opens: a merged table's in its main table's area (the main
// number's first character), found by its own number; 0 when it stands in no slot there.
struct Target {
    std::string area;
    int slot = 0;
};
Target orderSlot(TableHost& h, const TableButtonState& b) {
    const std::string main = trimmed(b.pbtableno);
    // A table that is not merged needs no read: its area is the one shown and its key is the slot
    // number.
    if (main.empty()) return {trimmed(h.command().pnowareano), static_cast<int>(b.ppkno)};
    // Main table "A05" leads to area "A". The slot stays 0 until the search finds the pressed
    // table's number there, and openSlotOrder refuses a 0.
    Target t{main.substr(0, 1), 0};
    const SlotRow row = readSlotRow(h.restaurant(), t.area);
    for (int n = 1; n <= kSlots && row.found; ++n)
        if (row.cells[static_cast<size_t>(n - 1)].tabno == trimmed(b.pnowtableno)) {
            t.slot = n;
            break;
        }
    return t;
}

// Takes slot n for operator O in one conditional write: free or already O's. False (the holder
// in `holder`) when another operator has it.
bool takeSlot(db::Database& d, const std::string& area, int n, const std::string& op, std::string& holder,
              bool& failed) {
    bool took = false;
    failed = !tableWrite(d, [&] {
        db::Sql sql(R"(UPDATE "ZDRNTABLE" SET )");
        // The condition and the change are one statement, so two operators pressing at once can
        // not both find the slot free. TRIM lets a holder of blanks count as free.
        sql += field("opuser", n) + R"( = ? WHERE "_del" = 0 AND "areano" = ? AND (TRIM()" +
               field("opuser", n) + ") = '' OR " + field("opuser", n) + " = ?)";
        // Parameters follow the text: the new holder, the area, then the holder that may already
        // be there. No changed row means a foreign holder or a missing row, which the read below
        // tells apart.
        took = d.execute(sql, {op, area, op}) > 0;
        if (!took) {
            const SlotRow row = readSlotRow(d, area);
            if (!row.found)
                took = true;  // no row: nothing to hold
            else
                holder = row.cells[static_cast<size_t>(n - 1)].opuser;
        }
        return true;
    });
    // took may be set before the write as a whole fails, so a failed write has to override it.
    return took && !failed;
}

// Finds the slot, takes it for this operator where holders are kept, opens the order form and then
// redraws the button from the stored row. The slot must be taken before the form opens, or two
// stations could work on one order.
void openSlotOrder(TableHost& h, TableButtonState& b) {
    TableCommand& c = h.command();
    db::Database& d = h.restaurant();
    // Opening an order drops the source of a change of table that was begun but not finished.
    c.poldpkno = 0;
    const std::string staff = trimmed(core::globals()._xnowuser);
    const Target t = orderSlot(h, b);
    // Covers a merged table missing from its main table's area as well as a key outside the row;
    // the slot number is used as an index and in column names further down.
    if (t.slot < 1 || t.slot > kSlots) {
        h.tell(core::Outcome::warning(
            say("本桌併桌資料有誤,無法執行點餐作業!", "The merged table can not be found!")));
        // runPress stopped the timer before calling this handler, so it is started again here.
        h.startTimer();
        return;
    }
    // Only the server copy keeps who has a table open; 0/186 '!' turns the check off.
    if (c.psqlquery && !settings::on(settings::named::tableHolderUnchecked)) {
        std::string holder;
        bool failed = false;
        if (!takeSlot(d, t.area, t.slot, slotOperator(), holder, failed)) {
            if (failed) {
                h.tell(noChannel());
                return;
            }
            h.tell(heldBy(holder));
            h.startTimer();
            return;
        }
    }
    const std::string main = trimmed(b.pbtableno), own = trimmed(b.pnowtableno);
    // A merged table opens its main table's order: pressing A05 merged into A01 opens A01 in area
    // A. A main table that names itself opens under its own number.
    const bool toMain = !main.empty() && main != own;
    h.openOrderForm({5, 1, QString::fromStdString(toMain ? main : own),
                     QString::fromStdString(clockText(h.nowSeconds())),
                     QString::fromStdString(toMain ? main.substr(0, 1) : trimmed(c.pnowareano)),
                     QString::fromStdString(staff), c.paddmode});
    // The add mode counts for one opening; it is cleared after its value went to the form.
    c.paddmode = false;
    // Read again after the form call, since the row read for finding the slot may be out of date
    // by then.
    const SlotRow row = readSlotRow(d, t.area);
    if (row.found) drawSlot(b, row, t.slot, h.colours(), h.nowSeconds(), h.amountDecimals());
    h.startTimer();
}

// Works in two presses told apart by poldpkno. At 0 the press picks the source and records its
// slot, number and order; otherwise it names the target, asks for confirmation and moves. Both use
// the same command, so the recorded values must survive between presses.
void changeSlotPress(TableHost& h, TableButtonState& b) {
    TableCommand& c = h.command();
    const std::string state = trimmed(b.pnowcond), no = trimmed(b.pnowtableno);
    auto refuse = [&](const std::string& text) { refuseCommand(h, core::Outcome::warning(text)); };
    if (c.poldpkno == 0) {
        // A table without a state passes here and is judged by its open order below.
        if (!state.empty() && !isDining(state))
            return refuse(
                say("本桌" + state + ",無法執行換桌作業!", "The table" + state + ",can not change table!"));
        const std::string order = openOrderOf(h.restaurant(), no);
        if (order.empty())
            return refuse(say("本桌無點餐資料,不須執行換桌作業!",
                              "This table without order item,not required to perform change table!"));
        c.poldpkno = b.ppkno;
        c.poldtradeno = order;
        c.poldtableno = no;
        b.outline = Outline::Picked;
        // The timer stays stopped while the target is awaited; refuseCommand or endChangeTable
        // starts it again.
        return;
    }
    // A refused target sets the command back to opening orders but does not clear the recorded
    // source.
    if (!state.empty())
        return refuse(say("本桌不是空桌,無法執行換桌作業,請重新點選",
                          "This table not empty table,can not perform,please choice another"));
    const core::Outcome ask = core::Outcome::of(core::Outcome::Kind::YesNo,
                                                say("確定換桌至" + no + "?", "Change table to " + no + "?"));
    // Any other answer skips the move and falls through to endChangeTable, which drops the
    // recorded source.
    if (h.tell(ask) == core::kYes && !no.empty() && !c.poldtableno.empty()) {
        // The area is the first character of the table number: from A03 to B07 the areas are A and
        // B.
        const std::string from = c.poldtableno.substr(0, 1), to = no.substr(0, 1);
        // The quantity moves along when psqlquery is set and the program name from its third
        // character on matches. The length test comes first because substr throws when it starts
        // past the end.
        const bool serqty = c.psqlquery && core::globals()._xprogram.size() > 2 &&
                            trimmed(core::globals()._xprogram.substr(2)) == "RNLITEV080";
        const TableMove moved = changeSlotTable(h.restaurant(), from, static_cast<int>(c.poldpkno), to,
                                                static_cast<int>(b.ppkno), c.poldtradeno, no, serqty);
        h.tell(moved.said);
        if (moved.result == MoveResult::Moved) {
            h.tell(core::Outcome::info(say("換桌完成!", "In other tables to complete!")));
            // Slot numbers repeat in each area, so after a move from A to B the button with the
            // source's number would be another table. The source button is reset just for a move
            // within one area.
            if (c.poldpkno != 0 && from == to)
                if (TableButtonState* src = h.button(c.poldpkno)) {
                    src->outline = Outline::None;
                    src->barWidth = 0;
                    src->pnowcond.clear();
                }
        }
    }
    endChangeTable(h);
}

}  // namespace

bool simpleTablePress(TableHost& h, long long n) {
    TableCommand& c = h.command();
    return runPress(
        h, n,
        [&](TableButtonState& b) {
            // No pick is made while tables are being resized or moved.
            if (c.ptablesize || c.ptablemove) return;
            // The old pick loses its outline before the new one gets it; the other way round,
            // pressing the same button twice would leave it without an outline.
            if (c.pprepkno != 0)
                if (TableButtonState* prev = h.button(c.pprepkno)) prev->outline = Outline::None;
            b.outline = Outline::LayoutPick;
            c.pprepkno = b.ppkno;
        },
        [&](TableButtonState& b) {
            // Commands without a case here leave the slot as it is.
            switch (c.pcmdtype) {
                case kOpenOrder:
                    openSlotOrder(h, b);
                    break;
                case kChangeTable:
                    changeSlotPress(h, b);
                    break;
                case kClear: {
                    b.outline = Outline::Picked;
                    const core::Outcome repeated = core::Outcome::warning(
                        say("本桌已選入,不必重覆選取",
                            "This table has been selected,do not have to repeat the selected"));
                    h.tell(pickTable(c.ppklist, b.ppkno, repeated).said);
                    break;
                }
                default:
                    break;
            }
        });
}

TableMove changeSlotTable(db::Database& d, const std::string& sourceArea, int from,
                          const std::string& targetArea, int to, const std::string& tradeno,
                          const std::string& targetNo, bool serqty) {
    // Both numbers index cells and become part of column names, so they are checked before the
    // write starts.
    if (from < 1 || from > kSlots || to < 1 || to > kSlots) return {MoveResult::Refused, {}};
    core::Outcome refusal;
    const std::string order = trimmed(tradeno), target = trimmed(targetNo);
    const bool ok = tableWrite(d, [&] {
        // Both slots are read before anything is written. Within one area src and dst are two
        // copies of the same row.
        const SlotRow src = readSlotRow(d, sourceArea), dst = readSlotRow(d, targetArea);
        // Another station may have seated the target since it was pressed.
        if (dst.found && !dst.cells[static_cast<size_t>(to - 1)].ttime.empty()) {
            refusal = core::Outcome::warning(
                say("本桌不是空桌,無法執行換桌作業,請重新點選",
                    "This table not empty table,can not perform,please choice another"));
            return false;
        }
        if (order.empty()) {
            refusal = core::Outcome::warning(
                say("本桌無點餐資料,不須執行換桌作業!",
                    "This table without order item,not required to perform change table!"));
            return false;
        }
        // The order follows the guests by its order number, so the rows of other orders are
        // untouched.
        d.execute(R"(UPDATE "TOUTP" SET "deskno" = ? WHERE "_del" = 0 AND "tradeno" = ?)",
                  {target, order});
        // Stays empty when the source area has no row; the target then gets no entry time, no
        // guests and no amount.
        SlotRow::Slot kept;
        if (src.found) {
            kept = src.cells[static_cast<size_t>(from - 1)];
            db::Sql sql(R"(UPDATE "ZDRNTABLE" SET )");
            sql += field("ttime", from) + " = '', " + field("tmqty", from) + " = 0, " + field("tamo", from) +
                   " = 0";
            if (serqty) {
                sql += ", ";
                sql += field("serqty", from) + " = 0";
            }
            sql += R"( WHERE "_del" = 0 AND "areano" = ?)";
            d.execute(sql, {trimmed(sourceArea)});
        }
        if (dst.found) {
            db::Sql sql(R"(UPDATE "ZDRNTABLE" SET )");
            // The placeholders and the values pushed into p must keep the same order: time,
            // guests, amount, the optional quantity, and the area last.
            sql += field("ttime", to) + " = ?, " + field("tmqty", to) + " = ?, " + field("tamo", to) + " = ?";
            db::SqlParams p;
            p.reserve(5);
            p.emplace_back(kept.ttime);
            p.emplace_back(static_cast<int64_t>(kept.tmqty));
            p.emplace_back(kept.tamo.toDouble());
            if (serqty) {
                sql += ", ";
                sql += field("serqty", to) + " = ?";
                p.push_back(kept.serqty.toDouble());
            }
            sql += R"( WHERE "_del" = 0 AND "areano" = ?)";
            p.push_back(trimmed(targetArea));
            d.execute(sql, p);
        }
        return true;
    });
    // A failed reply after a completed tableWrite call is a refusal; without ok the write itself
    // failed. The caller needs the difference in the result.
    if (const core::Reply r = writeReply(ok, refusal); !r)
        return {ok ? MoveResult::Refused : MoveResult::Failed, r.said};
    return {MoveResult::Moved, {}};
}

core::Reply clearSlots(db::Database& d, const std::string& areano, const std::string& ppklist) {
    const std::string area = trimmed(areano);
    core::Outcome refusal;
    const bool ok = tableWrite(d, [&] {
        const SlotRow row = readSlotRow(d, area);
        // An area without a row has nothing to clear and counts as done.
        if (!row.found) return true;
        for (long long n : pickedKeys(ppklist)) {
            // Picked keys are free numbers in a text, so those that name no slot are skipped
            // before they are used as an index.
            if (n < 1 || n > kSlots) continue;
            const SlotRow::Slot& s = row.cells[static_cast<size_t>(n - 1)];
            // The order would be left at a table shown free.
            if (!s.tabno.empty() && !openOrderOf(d, s.tabno).empty()) {
                refusal = core::Outcome::warning("桌位" + s.tabno + "尚有未結帳點餐,無法清桌!");
                // Leaving with false gives up the whole write: with slots 3 and 7 picked and an
                // open order at 7, slot 3 is not cleared either.
                return false;
            }
            const int k = static_cast<int>(n);
            db::Sql sql(R"(UPDATE "ZDRNTABLE" SET )");
            // Unlike a change of table, clearing also empties the main table and the operator, so
            // the next press finds the slot unmerged and free to take.
            sql += field("ttime", k) + " = '', " + field("tmqty", k) + " = 0, " + field("tamo", k) +
                   " = 0, " + field("btrem", k) + " = '', " + field("opuser", k) +
                   R"( = '' WHERE "_del" = 0 AND "areano" = ?)";
            d.execute(sql, {area});
        }
        return true;
    });
    return writeReply(ok, refusal);
}

}  // namespace hd::ordering
