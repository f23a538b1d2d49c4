#pragma once
// The table button of the floor plan: what it shows of its table's row (state colour and text,
// entry time, guests and amount, the bar of dining time used and its warning lights, the printed
// light) and what a press does by the host's command: pick the table in layout editing, open its
// order under the station lock and the pay lock, pick tables to clear, keep or merge, change an
// order over to another table, split and restore. The host (`TableHost`) keeps the command, the
// buttons by key, the refresh timer and the windows a press opens; the floor plan window in
// table_layout.h is such a host, and tests put one of their own in its place.
#include <QVariantList>

class QWidget;
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/outcome.h"
#include "ordering/tables.h"
#include "platform/db/database.h"
#include "platform/text/decimal.h"
#include "ui/forms/show_outcome.h"

namespace hd::ordering {

inline constexpr const char* kAwaitingPay = "待結帳";
inline constexpr const char* kLockHandling = "鎖定處理";

// The commands of the table-layout screen (`pcmdtype`).
enum TableCommandType {
    kOpenOrder = 0,
    kClear = 1,
    kKeep = 2,
    kChangeTable = 3,
    kSplit = 4,
    kMerge = 5,
    kMergedCheckout = 6
};

// The host's form-set properties that the table buttons read and write.
struct TableCommand {
    int pcmdtype = kOpenOrder;
    std::string pnowareano;  // area shown
    long long pprepkno = 0;  // the table picked last in layout editing
    long long poldpkno = 0;  // change of table: the source picked
    std::string poldtableno, poldtradeno;
    std::string ppklist;      // tables picked for clear, keep or merge: "," + key, each
    std::string paddtableno;  // main table of a merge or merged checkout
    long long paddtablepk = 0;
    bool paddmode = false;                        // handed to the ordering form, false after
    bool paddlock = false;                        // pay-lock handling in progress
    bool ptablesize = false, ptablemove = false;  // layout editing: resizing or moving
    bool psqlquery = false;                       // server mode: the pay lock is kept
    std::string stextbox1;                        // holds kLockHandling while a pay lock is set or lifted
};

// Colours of a table by state (the host's), colour numbers blue-green-red.
struct TableColours {
    int empty = 0xFFFFFF, use = 0x80FFFF, pay = 0x80FF80, save = 0xC0C0C0, comb = 0xFFC080;
};

enum class Outline { None, LayoutPick, Picked, Partner };
// Colour (red, green, blue), solid line and width of an outline; width 0 draws none.
struct OutlineStyle {
    int r = 0, g = 0, b = 0, width = 0;
};
OutlineStyle outlineStyle(Outline o);

// One button of the container `tablectn` (`Tablebtn<key>`): its properties and what it shows.
struct TableButtonState {
    // Properties.
    long long ppkno = 0;
    int prunmode = 0;  // 1 or more: layout editing
    std::string pnowtableno;
    int pusetime = 0;
    std::string pbtableno;
    int ptablebind = 0;
    std::string pnowcond;
    // Place and look.
    bool visible = true;
    int top = 0, left = 0, width = 80, height = 60;
    int tbtype = 0;       // corner curvature of the outline, 0 square to 99 round
    std::string caption;  // tbname: number and name
    std::string fontName;
    double fontSize = 0;
    bool compact = false;  // a split part shown without state and guests
    std::string tbintime, tbinpno, tbnowcond;
    int fill = 0;
    int barWidth = 0;
    bool notelight = false, notelight2 = false, prnlight = false;
    Outline outline = Outline::None;
    // A simple table button (one slot of an area's row) has no lights and no split parts.
    bool simple = false;
};

// A table's row of RNTABLE as the buttons read it.
struct TableFullRow {
    bool found = false;
    std::string areano;
    long long pkno = 0;
    double line_no = 0;
    std::string tableno, tablename, tbfont, nowcond, intime, btableno, mtableno, opuser;
    int tbtype = 0, tbcolor = 0, tbtop = 0, tbleft = 0, tbwidth = 0, tbHeight = 0;
    int acttop = 0, actleft = 0, actWidth = 0, actheight = 0;
    int inpeople = 0, prncond = 0, usetime = 0, tablebind = 0, zdmark = 0, sonmark = 0, opmark = 0,
        paylock = 0, savemark = 0, tbpamt = 0;
    long long mpkno = 0;
    Decimal tamount;
};
TableFullRow readTableRow(db::Database& d, const std::string& areano, long long pkno);
TableFullRow readTableRowByNo(db::Database& d, const std::string& areano, const std::string& tableno);
// The live rows of an area in line_no order (ties by record number).
std::vector<TableFullRow> areaTables(db::Database& d, const std::string& areano);

// Whole minutes from today at an 'HH:MM' entry time (second 0) to `nowSeconds` of the day, cut
// toward zero; negative when the entry time is later than now.
long long minutesSince(const std::string& hhmm, int nowSeconds);
// The share of the allowed minutes used, cut at four decimals and made positive.
double usedFraction(long long minutes, int usetime);

// The guests and amount text: "3人", then "$" and the amount when 7/340 is '1' and the amount is
// not 0; unless the table is paid or 7/258-262 holds 0 the amount carries that service charge in
// per cent, rounded to the amount decimals.
std::string guestsText(int inpeople, const Decimal& tamount, const std::string& nowcond, int amountDecimals);
int fillColour(const std::string& nowcond, int tbcolor, const TableColours& c);

// Draws a button from its table's row (state, times, guests, colour, bar and lights); answers
// the used fraction, 0 when it does not count (no entry time or no allowed time).
double drawFromRow(TableButtonState& b, const TableFullRow& row, const TableColours& c, int nowSeconds,
                   int amountDecimals);
// Places a button at its row's place (a split table at its place as a part) with its caption and
// font; the properties from the row.
void placeFromRow(TableButtonState& b, const TableFullRow& row);

// What a table-layout screen supplies to its table buttons.
class TableHost : public ui::SpeakingHost {
public:
    virtual ~TableHost() = default;
    virtual db::Database& restaurant() = 0;
    virtual TableCommand& command() = 0;
    virtual const TableColours& colours() const = 0;
    // The member Tablebtn<key> of tablectn; nullptr when there is none.
    virtual TableButtonState* button(long long pkno) = 0;
    // A button added for a new part, or removed with a part; the host draws them.
    virtual TableButtonState& addButton(long long pkno) = 0;
    virtual void removeButton(long long pkno) = 0;
    virtual void startTimer() = 0;
    virtual void stopTimer() = 0;
    // Layout editing: the picked table's fields into the boxes getkey2 … getkey11.
    virtual void showLayoutFields(const TableFullRow& row) = 0;
    virtual int nowSeconds() const = 0;  // seconds of the day now
    virtual int amountDecimals() const { return 0; }
    // The window the forms a press opens stand over.
    virtual QWidget* owner() { return nullptr; }
    // The ordering form `output4` with its seven values; by default through the window table.
    virtual void openOrderForm(const QVariantList& args);
    // The shift keypad class2 (or class3): the staff number and shift, blank when cancelled.
    struct Staff {
        std::string userno, schno;
    };
    virtual Staff shiftKeypad(bool class3);
    // The split form `sptable` with the table's number, area and key: the resulting tables (the
    // table itself under its own number); nullopt when abandoned.
    virtual std::optional<std::vector<SplitPart>> splitForm(const std::string& tableno,
                                                            const std::string& areano, long long pkno);
    // The restaurant display program, after an order with the second screen on.
    virtual void startDisplay();
    virtual void refresh() {}
    // What a press says or asks on its way (a refusal, a question before a change) goes through
    // tell (ui::SpeakingHost).
};

// The station's owner id written into a table's lock: the computer's name (up to its '#') with
// 0/96 '!', else this program's run id.
std::string lockOwner();

// The press on a table button (`Click` of `execbtn`), saying what it has to through the host's
// `tell`. False after the paid-table refusal and after a read that failed (said as a failed server
// read); true otherwise.
bool tablePress(TableHost& h, long long pkno);

// ---- shared by the two kinds of table button
// The frame of a press: the paid-table refusal, `layoutPick` in layout editing, else the timer
// stopped and `act` by the command; the host redrawn; a failed read said and answered false.
bool runPress(TableHost& h, long long pkno, const std::function<void(TableButtonState&)>& layoutPick,
              const std::function<void(TableButtonState&)>& act);
// A refused command: the message, the command back to 0 and the timer started again.
void refuseCommand(TableHost& h, const core::Outcome& refusal);
// A change of table done or declined: the source forgotten, the command back to 0, the timer on.
void endChangeTable(TableHost& h);
// 'HH:MM' of the seconds of a day.
std::string clockText(int seconds);

// ---- the host's commands over the picked tables, each one write transaction that checks again
// the tables it changes; a refusal names the table and changes nothing. Each answers what it has
// to say (done, refused, the failed write) for the window to show.

// The keys of a pick list ",1,12,2" (repeats and blanks dropped, in order).
std::vector<long long> pickedKeys(const std::string& ppklist);
// Clear: the listed tables become free (state, times, guests, amount, printed mark, merge and pay
// lock cleared; a paid table's open order rows go). Refused for a table whose order a running
// station has open or which still has an order not paid. A station lock left by a station that is
// gone (tables.h) is cleared with its table once `managerConfirms` answers true (asked once for
// them all); without it the clear is refused and says so.
core::Reply clearTables(db::Database& d, const std::string& areano, const std::string& ppklist,
                        const std::function<bool()>& managerConfirms = {});
// Keep: a free table becomes kept and a kept one free; other states are left and named.
core::Reply keepTables(db::Database& d, const std::string& areano, const std::string& ppklist);
// Merge: the partners are bound to the main table and take its state. Refused when the main
// table is kept, paid or merged into another, or a partner is dining, kept, paid, merged, or
// has its order open at a station.
core::Reply mergeTables(db::Database& d, const std::string& areano, long long mainPk,
                        const std::string& ppklist);
// Merged checkout: the partners' open orders move onto the main table's order (its number, or
// the first partner's when the main table has none) and the partners are bound to it; guests and
// amounts add up on the main table. Refused as a merge is, dining partners allowed. Answers the
// main table's order number; none when refused, with why.
struct MergedOrder {
    std::optional<std::string> order;
    core::Outcome said;
};
MergedOrder mergedCheckout(db::Database& d, const std::string& areano, long long mainPk,
                           const std::string& ppklist);
// Copies an opened table's state, entry time, guests, amount and printed mark to its merged
// tables (rows of the area whose btableno is its number); answers their rows as now stored.
std::vector<TableFullRow> copyToMerged(db::Database& d, const TableFullRow& main);

// Layout editing: the places and sizes of the tables moved or resized, saved in one transaction
// (a split table's place as a part goes into its act fields).
struct TablePlace {
    long long pkno = 0;
    int top = 0, left = 0, width = 0, height = 0;
};
core::Reply saveTablePlaces(db::Database& d, const std::string& areano,
                            const std::vector<TablePlace>& places);
// Layout editing: a table's outline, colour, font, number and name. A new number must be free in
// the area, and only a free, whole table (no state, no order, not open at a station, not merged
// or split) takes one, so no order is left at a number that is gone.
struct TableLook {
    int tbtype = 0, tbcolor = 0;
    std::string tbfont, tableno, tablename;
};
core::Reply saveTableLook(db::Database& d, const std::string& areano, long long pkno, const TableLook& look);

}  // namespace hd::ordering
