#pragma once
// The hand-over tables between the cashier program and the customer display `guestview`, which
// runs beside it on the station. SCR2_DATA holds one row: three text lines, the line count, the
// amounts due, tendered and returned, the member block, the ticket fields and the run flag
// `autoexit` (-1 not running or told to stop, 1 running). SCR2_DATAI holds the lines of the open
// sale. The cashier side writes through the functions below, one for each event; the display
// reads the tables on its timer (src/display) and holds a lock file while it runs, so that a
// display that was killed is known to be gone. Likewise a cashier program holds a mark of its own
// from its first write on, so that the display knows when its cashier is gone (killed, switched
// off) and does not go on showing the sale of a run that ended.
//
// Every write is one statement in a short write transaction of its own on the free-table file,
// which waits for the lock no longer than one attempt of that file and is then skipped. Writers say
// nothing to the user and a failed write never stops the caller: they answer false. The event
// writers do nothing unless the second screen is in use, and make the tables (with the row, flag
// -1) when they are missing.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/outcome.h"
#include "platform/db/database.h"
#include "platform/db/sql.h"
#include "platform/text/dates.h"
#include "platform/text/decimal.h"

namespace hd::core {

// Whether the second screen is in use: string 5 position 178 '1' and position 179 '0'.
bool dualScreenOn();

// ---- shared by both programs

// One statement in its own write transaction on `free`. False when the file stays locked past the
// attempt or the statement fails; `changed` gets the rows it changed.
bool handoverWrite(db::Database& free, const db::Sql& sql, const db::SqlParams& params = {},
                   int64_t* changed = nullptr);
inline bool handoverWrite(db::Database& free, db::SqlLiteral sql, const db::SqlParams& params = {},
                          int64_t* changed = nullptr) {
    return handoverWrite(free, db::Sql(sql), params, changed);
}
// Makes the tables when they are missing and the row when the row table has none (with `newRowFlag`
// as its run flag); a table of an older layout is brought to the current one. Nothing is written
// when everything is there. False when they cannot be made.
bool makeHandoverTables(db::Database& free, int newRowFlag);
// Blanks the display fields of the row (texts empty, numbers 0, the empty date); with `autoexit`
// the run flag is set in the same statement.
bool blankHandoverRow(db::Database& free, std::optional<int> autoexit);
// Removes every display line for good.
bool removeHandoverLines(db::Database& free);
// The run flag of the first row; nullopt when there is no row or it cannot be read.
std::optional<int> readDisplayFlag(db::Database& free);

// The display's refresh period from string 5 position 231 (seconds, fractions allowed): 1000 ms
// for 0, a value below 0 or a text that is no number.
int displayRefreshMs();
// The number a setting's text begins with (blanks before it skipped); 0 when there is none.
int settingInt(const std::string& text);

// The lock file the running display holds in the working folder, and whether a live process holds
// it (a lock left by a process that ended does not count).
std::filesystem::path displayLockPath(const std::filesystem::path& workDir);
bool displayAlive(const std::filesystem::path& workDir);

// The marks of the cashier programs that write the hand-over in the working folder (one file each,
// "guestview.cashier-<process>.lock", held while the program lives), and whether a live program
// holds one. A mark whose program has ended is removed on the way.
std::filesystem::path cashierMarkPath(const std::filesystem::path& workDir, long long process);
bool cashierAlive(const std::filesystem::path& workDir);
// Lets go of this program's mark, as its end does (the next write takes it again).
void releaseCashierMark();

// The main window of the display by string 5: left 195, top 190, width 180 and height 185, the size
// of the layout it shows, so that it fits a monitor of that size; 1024 by 768 when width or height
// is 0 or blank.
struct DisplayPlace {
    int left = 0, top = 0, width = 1024, height = 768;
};
DisplayPlace displayPlace();

// ---- what the cashier side hands over

// The member block, from the member master CTM (the photo from `photo01`).
struct MemberBlock {
    std::string ctmno, vipno, mobtel;
    Date enddate;
    std::string ctmname, attention;
    Decimal prepay;
    std::string photopath;
};
// The block of member `ctmno` from the data file; an empty block when there is none.
MemberBlock memberBlock(const std::string& ctmno);

// One line of the open sale.
struct HandoverLine {
    int pkno = 0;        // the line's key within the sale: the match key on the display lines
    std::string goodno;  // the goods name is looked up in GOODS
    std::string rem;
    Decimal tradeqty, saleprice, tunitqty;
    std::string name{};  // shown in place of the goods master's name when not empty (menu items)
};

struct LineSync {
    std::vector<HandoverLine> lines;  // every line of the sale, top to bottom
    // The line just added or changed; after a line cancel the one above it (the new first line when
    // the first was cancelled); after a check-out the last line. -1 when the sale has no line left.
    int current = -1;
    int itemcount = 0;  // the lines as the cashier counts them (1 after a check-out)
    Decimal tamount;    // the cashier's total, line amounts plus tax
    // The member block of the sale's member: the tile, the typed line and the check-out write it.
    std::optional<MemberBlock> member;
    // The first text line when not empty; else the current line's goods name.
    std::string line1{};
    // false: the text lines, count and total only; the display's list of lines is left as it is.
    bool listLines = true;
};

// The item count the goods tiles and the ordering presses hand over: the total quantity of the
// lines, to the whole number the count field holds (half away from zero). The cashier's own screen
// hands over its line count instead.
int itemCount(const Decimal& totalQuantity);

// The second text line: quantity, " X ", price, "=" and quantity times price, with the quantity,
// price and amount decimals of string 1 positions 250 to 252, e.g. "2 X 150=300"; with `weight` the
// weight text in brackets after the quantity, "2.5(2斤8兩) X 200=500".
std::string scrLine2(const Decimal& qty, const Decimal& price,
                     const std::optional<std::string>& weight = std::nullopt);

// ---- the writes by event

// The counter tile or the login exit finds the tables missing: made, one row with flag -1.
bool ensureHandover();

// The counter tile: starts the display unless one runs. One runs while its flag is 0 or above and a
// live process holds the lock; then nothing is written, unless the display was left by a cashier
// that is gone: then this program takes it over, its fields blanked and its lines removed. Otherwise the display fields are blanked,
// the flag set to 1, the lines removed, and `guestview` started from the working folder without
// waiting for it. A display told to stop that still holds the lock is given its refresh period to
// go; when it stays, it carries on with the new flag and no second one is started.
enum class DisplayStart { Off, Running, Started, Failed };
DisplayStart startCustomerDisplay();
// The display program the start runs, detached, in the working folder. Empty (the default): the
// `guestview` beside this program, else the one in the working folder.
void setDisplayProgram(std::filesystem::path program);
// Set in the environment of the display the counter tile starts. Such a display takes the run flag
// only while the flag the tile set stands, so that a cashier that ended (and stopped it) before the
// display was up is not overruled; a display started by hand takes the flag whatever it holds.
inline constexpr const char* kDisplayFromCounter = "HD_DISPLAY_FROM_COUNTER";

// The cashier changed its lines (a tile, a typed line, a price or quantity, a line cancel, a
// discount line, a visit's check-out): the text lines, count and total, the member block when given,
// and the display lines by `pkno`, with `delmark` 1 on every line no longer on the sale.
bool syncLines(const LineSync& sync);
// A press that weighed its goods (the goods-group tile), after its lines were synced: the second
// text line with the weight, and the gross, tare and net weight in the goods' unit, which the display
// shows until the next write of the lines clears them. A press that weighed nothing hands over
// zeros and no unit, so no weights are shown.
struct HandoverWeights {
    Decimal gross, tare, net;
    std::string unit;
};
bool showWeighing(const std::string& line2, const HandoverWeights& weights);
// The cashier's member search: the block of the member found, blank when none was found. The
// ticket fields stay.
bool showMember(const MemberBlock& member);
// The payment window's amount boxes and cash tile: due, tendered and change.
bool showPayment(const Decimal& tamount, const Decimal& cashpay, const Decimal& retcash);
// A member or seat check-in ended: its member block. After the question checkinQuestion(), Yes
// writes an empty block.
bool showCheckinMember(const MemberBlock& member);
// A ticket check-in ended: the member block, `isticket` 1 and the remaining uses. Yes to the
// question clears them with clearTicketCheckin().
bool showTicketCheckin(const MemberBlock& member, int ticktime);
bool clearTicketCheckin();
inline Outcome checkinQuestion() {
    return Outcome::of(Outcome::Kind::YesNo, "會員入場完畢,是否更新入場資訊?");
}
// A checkout reached its save step (saved or not), or the whole sale was cancelled: the display
// fields blank and the lines removed.
bool checkoutReset();
bool saleCancelled();
// The login exit: tables made when missing, the display fields blank, the flag -1 (the display
// ends at its next refresh) and the lines removed; the stop waits up to 3 s for the file. With
// the second screen switched off it stops a display that still runs (switched off meanwhile) and
// does nothing else.
void stopCustomerDisplay();
// The cashier program ends (whichever way it leaves its event loop): a display it started, took
// over or wrote to is stopped unless another live cashier of the folder writes to it (whatever
// the second screen's switches say now), and its mark is let go. A killed cashier does none of
// this; its display goes back to its welcome screen and waits for the next cashier (above).
void endCashier();

}  // namespace hd::core
