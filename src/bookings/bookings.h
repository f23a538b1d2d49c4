#pragma once
// Reservations and class schedules without a window: the time slots, the slot lists of bookings,
// the clash test of venue bookings, the booking numbers, and what the search, report and
// generator windows select and write. Venue bookings (RSALC over the slots of HKTIME) and member
// bookings (RSALC1 over HKTIME1) are two families that share no rows.
//
// Text rules. Slot codes order and compare as text padded to 10 places in code page 950 byte
// order (so 1, 10, 2). A booking holds a slot when the slot's trimmed code occurs in its stored
// list `rtlist` as a substring. Range bounds compare "over the length of the shorter": a stored
// code (padded to its field's width) and a bound agree on the places of the shorter of the two,
// so a short bound also takes in the codes that begin with it, and an empty bound agrees with
// every code.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/counters.h"
#include "core/named/advanced.h"
#include "core/outcome.h"
#include "platform/db/session.h"
#include "platform/text/dates.h"

namespace hd::bookings {

enum class Family { Venue, Member };

struct FamilyDef {
    const char* table;      // RSALC, RSALC1
    const char* slotTable;  // HKTIME, HKTIME1
    const char* counter;    // the HKSEQNO field of the last number taken
    settings::named::Switch serialNumbers;  // numbers are taken from the counter
    settings::named::Text numberHead;       // the head character of those numbers
};
const FamilyDef& familyDef(Family f);

// ---------------------------------------------------------------- numbers

bool serialNumbers(Family f);
std::string numberHead(Family f);
// The number a save would take now; nothing is locked or advanced.
core::Counted previewNumber(Family f);
// Takes the next number under the counter's lock. Inside a caller's write transaction it becomes
// final with that transaction. None when the counter is full (said).
core::Counted takeNumber(Family f);

// ---------------------------------------------------------------- texts and slots

// `stored` (padded to its field's width) against `bound`, over the places of the shorter.
int compareOver(std::string_view stored, std::string_view bound);
inline bool agreesOver(std::string_view stored, std::string_view bound) {
    return compareOver(stored, bound) == 0;
}
// Within [from, to], each side compared over its own length (an empty side is open).
bool withinOver(std::string_view stored, std::string_view from, std::string_view to);
// A bound as the report windows take it: the box text padded with blanks or cut to 10 places.
std::string bound10(std::string_view text);

struct Slot {
    std::string rtno;  // as stored, padded to 10
    std::string rbtime, retime, rem;
    long long pkno = 0;
};
// Every slot of HKTIME or HKTIME1 in code order (the order of stored rows for equal codes).
std::vector<Slot> readSlots(db::Database& db, const char* table);
// The first slot of that code (exact, trailing blanks aside); nullptr when none.
const Slot* findSlot(const std::vector<Slot>& allSlots, std::string_view code);

// Whether a stored slot list holds the slot: its trimmed code occurs in the list (never for a
// blank code).
bool holdsSlot(std::string_view rtlist, std::string_view code);

// How the bounds of a slot range compare with the stored codes.
enum class Bounds {
    Stored,  // as codes at 10 places: the booking form
    AsTyped  // over the bound's own length, blanks it holds included: the batch booking
};
struct SlotSpan {
    std::vector<std::string> codes;  // as stored, in code order
    std::string list;                // the trimmed codes joined by ","
};
// The slots from `first` to `last`. A first code after the last, or an empty last code, gives
// an empty span; an empty first code starts at the first slot; codes need not be on file.
SlotSpan slotSpan(const std::vector<Slot>& allSlots, std::string_view first, std::string_view last, Bounds b);
// The slot list of a member booking: the trimmed codes of every slot whose code equals `code`.
std::string memberSlotList(const std::vector<Slot>& allSlots, std::string_view code);

// ---------------------------------------------------------------- venue bookings

struct StoredBooking {
    long long recno = 0;
    std::string tradeno, goodno, rtlist;
    Date datadate;
};
// The first stored venue booking from `from` to `to` whose venue passes `venue`, other than
// record `own`, that holds one of the codes; nullopt when none does. Run it inside the write
// transaction of the save that would write the booking, so no other station books meanwhile.
std::optional<StoredBooking> venueClash(db::Database& db, const Date& from, const Date& to,
                                        const std::function<bool(std::string_view goodno)>& venue,
                                        const std::vector<std::string>& codes, long long own);

inline const char* kClash = "S此區間已有預約，請重新確認";

// What the venue booking form saves, and what the save makes of it inside its write transaction.
struct VenueEntry {
    std::string tradeno, goodno, brtno, ertno;
    Date datadate;
    bool adding = true;
    long long recno = 0;  // the booking's own stored row when editing
};
struct VenuePrepared {
    bool ok = false;
    std::string refusal;  // the message of a refusal ("S…"), shown after the lock is gone
    std::string tradeno;  // the number to store (taken now when serial and adding)
    std::string rtlist;   // the slot list to store
};
// Inside the caller's write transaction: the slot list, the clash test against the bookings as
// stored now, and the serial number when adding.
VenuePrepared prepareVenueSave(db::Database& db, const VenueEntry& e);
// The whole save of one new or edited venue booking in one write transaction (the lock waited
// for with its message); the booking row written through a cursor of its own.
VenuePrepared saveVenueBooking(db::Database& db, const VenueEntry& e, const std::string& ctmno,
                               const std::string& remark);

// The batch booking: one booking a day from `from` to `to`.
struct VenueBatch {
    std::string ctmno, goodno, brtno, ertno;  // the boxes as they stand (picked codes full width)
    Date from, to;
};
struct BatchResult {
    bool ok = false;
    std::string message;  // "S…": a refusal or the closing notice
    std::vector<std::string> numbers;
};
// Refusals in the window's order, then the slot list, the clash test over every day and every
// booking of the venue, and the rows, all in one write transaction.
BatchResult generateVenueBatch(db::Database& db, const VenueBatch& b);

// ---------------------------------------------------------------- searches

struct BookingSearch {
    Date from, to;
    std::string ctmno, goodno;  // trimmed; empty sets no filter; "begins with"
};
// The bookings of the family (every field) meeting the search into a cursor `alias` of the
// session, in number order.
db::Cursor& selectBookings(db::DataSession& s, Family f, const BookingSearch& q, const std::string& alias);

// ---------------------------------------------------------------- the venue status grid

struct StatusGrid {
    std::string alias;               // the work table; "" when nothing was made
    std::string refusal;             // "S時段未建立，請先建立時段資料" when there is no slot
    std::vector<std::string> rems;   // column n's slot description ("" without a slot), K of them
    std::vector<std::string> codes;  // column n's slot code ("" without a slot)
};
// The work table of the venues (GOODS with placemk 1) within the goods bounds, one row a day from
// `from` to `to`, ordered by day then venue, with K columns rtno1 … rtnoK marked 1 where a venue
// booking of that venue and day holds the column's slot. The bounds are taken at 10 places.
StatusGrid buildStatusGrid(db::DataSession& s, const Date& from, const Date& to, const std::string& goodsFrom,
                           const std::string& goodsTo, int columns, const core::Tell& tell);

// ---------------------------------------------------------------- member bookings

struct DetailReport {
    Date from, to;
    std::string goodsFrom, goodsTo, ctmFrom, ctmTo, slotFrom, slotTo;  // taken at 10 places
    int checkin = 1;  // 1 checked in, 2 not checked in, 3 all
};
// The work table of the member booking report (datadate, brtno, chkmk, ctmname, goodname, rbtime,
// retime) by date then member; "" when no booking qualifies.
std::string buildDetailReport(db::DataSession& s, const DetailReport& r, const core::Tell& tell);

// The 30-day overview: bookings of the items found in GOODS within the item range, dated from
// `start` to `start` + 29, whose slot lies in the slot range (bounds trimmed, compared over the
// shorter length), by item. Fills the empty overview table `alias` (goodno, brtno, datadate,
// tradeno, sec1 … sec30): one row a booking, its label in goodno and "★" in its day's cell.
void fillOverview(db::DataSession& s, const std::string& alias, const Date& start,
                  const std::string& goodsFrom, const std::string& goodsTo, const std::string& slotFrom,
                  const std::string& slotTo);
// The field list of the overview table.
std::vector<std::string> overviewFields();
// The day header of the overview: "12/25(四)".
std::string dayHeader(const Date& d);
// The weekday character of a date: 一 … 六, 日.
std::string weekdayChar(const Date& d);

// The weekly class generator.
struct ClassLine {
    std::string rtno, week, goodno;
};
struct ClassPlan {
    std::string ctmno, remark;
    Date start, end;
    long long sessions = 0;
    std::vector<ClassLine> lines;  // up to five, in order
};
struct ClassRow {
    Date datadate;
    std::string rtno, goodno;
};
// The refusal of the generation, or nothing when it may run.
core::Outcome classPlanRefusal(const ClassPlan& p);
// The rows of the timetable: dates from the start on, lines in order, at most `sessions` rows,
// none after the end date (an empty end date makes none).
std::vector<ClassRow> classRows(const ClassPlan& p);
// The field list of the generator's work table: every field of RSALC1, goodname and rtime.
std::vector<std::string> classWorkFields();
// Numbers the work table's rows (in their order) and writes them to RSALC1, all in one write
// transaction. The refusal or failure, or nothing when every row was written (the lock let go).
core::Outcome saveClassRows(db::DataSession& s, const std::string& workAlias);

}  // namespace hd::bookings
