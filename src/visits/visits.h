#pragma once
// Visit metering without windows: the rows every check-in writes into MINDATA, the batch key, the
// shared save, finding and checking a member, the entry slip's values, and exit billing (closing a
// batch, pricing its time into the cashier's open sale, the closing notice). The check-in and
// check-out windows, the desk counter, the card kiosk and the cashier's save call these; nothing
// here opens a window: what is to be said comes back to the window, which shows it.
//
// A check-in window:
//   auto start = visits::startCheckin(clock);            // when it opens: "批次序號", "入場日期"
//   auto p = visits::prepareGoodsCheckin(db, start, clock(), visits::openSale(session), goodno, qty);
//   if (p.refusal) { ui::showOutcome(p.refusal); return; }  // the window stays open
//   auto r = visits::saveCheckin(db, p.save);            // "入場失敗" or a refusal in r.said
//   if (r.outcome != visits::SaveOutcome::Saved) ui::showOutcome(r.said);
//   else { p.slip.midkey = r.midkey; /* print, display */ }
//
// The check-out form:
//   auto closed = visits::closebatch(db, midkey, clock);
//   if (!closed.ok) return ui::showOutcome(closed.said);
//   auto bill = visits::billbatch(session, midkey, billed);   // lines into OPITEM_V, OUTP_V.imaxno
//   ui::showOutcome(bill.said);                                // a sale out of line keys
//   ui::showOutcome(visits::exitnotice(bill, lOvermark));
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/flags.h"
#include "core/outcome.h"
#include "documents/sale_standing.h"
#include "platform/db/database.h"
#include "platform/db/session.h"
#include "platform/text/dates.h"
#include "platform/text/decimal.h"

namespace hd::visits {

// ---------------------------------------------------------------- the clock

// A moment as the visit table writes it: a date and a time of day to the second.
struct Instant {
    Date date;
    int seconds = 0;  // of the day, 0 to 86399

    static std::optional<Instant> at(const Date& d, std::string_view hhmmss);  // nullopt when malformed
    std::string time() const;                                                  // "HH:MM:SS"
    long long serial() const;  // seconds from a fixed origin, for differences
    Instant plusMinutes(long long minutes) const;
    bool isEmpty() const { return date.isEmpty(); }
    friend bool operator==(const Instant&, const Instant&) = default;
    friend auto operator<=>(const Instant&, const Instant&) = default;
};

// Every reading of the time goes through a clock the caller hands in, so that a check-in, a key
// and an exit are read once and tests run on fixed moments.
using Clock = std::function<Instant()>;
Clock systemClock();
Clock fixedClock(Instant at);

// Whole minutes from `entry` to `exit`, cut toward zero: 59 seconds give 0, 60 to 119 give 1. An
// entry after the exit (a clock set back) gives 0, never less.
long long minutesUsed(const Instant& entry, const Instant& exit);

// ---------------------------------------------------------------- the batch key

// "YYYYMMDDhhmmss": the 14 characters of a batch key.
std::string batchStamp(const Instant& at);
// The key a new batch stores. The stamp alone when no MINDATA row holds it; otherwise the stamp
// followed by "-01", "-02" … (the first that no row holds), so that two check-ins of one second
// stay two batches. Runs inside the write transaction that writes the batch: the write lock keeps
// two writers from taking one key. Every writer of visit rows takes its key here.
std::string takeBatchKey(db::Database& db, std::string_view stamp);

// ---------------------------------------------------------------- visit rows

// One MINDATA row.
struct VisitRow {
    std::string midkey, ctmno;
    Date indate;
    std::string mtime;
    Date outdate;
    std::string mltime;
    std::string tradeno, goodno, mticket;
    Decimal muqty, useqty;
    std::string schno;
    Decimal tradeqty;
    int ctminmk = 0;
    Date indate2;  // the calendar date of the entry time `mtime` (empty on rows stored before it was kept)
    long long recno = 0;  // the stored row's record number (0 for a row not read from the table)
};

// The instant a visit row's stay counts from: its entry time `mtime` on the calendar date it was
// read on (`indate2`). `indate` is the date the visit counts under (the sale's business date, the
// kiosk's, the day a check-in window opened) and stands in only for rows stored without `indate2`.
// nullopt when unreadable.
std::optional<Instant> entryInstant(const Date& indate, const Date& indate2, std::string_view mtime);
std::optional<Instant> entryInstant(const VisitRow& r);

// The cashier's open sale as the check-in windows read it (the current OUTP_V row).
struct OpenSale {
    std::string tradeno, ctmno, salesno, schno;
};
OpenSale openSale(db::DataSession& s, const std::string& alias = "outp_v");

// The rows of a batch in the order they were written.
std::vector<VisitRow> batchRows(db::Database& db, std::string_view midkey);

// A visit that holds goods `goodno` in use: a row still inside, or one whose exit waits, billed, for
// a cashier's open sale to be stored (`billkey`; a holder that ended leaves it to be billed again).
// Its batch key, and whether it is the billed one; none when no such visit names the goods. The
// exit prices a stay from its goods, so goods in use are not to be deleted.
struct GoodsInUse {
    std::string midkey;
    bool billed = false;
};
std::optional<GoodsInUse> visitHoldingGoods(db::Database& db, std::string_view goodno);

// ---------------------------------------------------------------- members

struct Member {
    std::string ctmno, vipno, ctmname, photo01, mobtel, attention;
    Date enddate;
    Decimal prepay;
};
// The member for a typed or scanned text: by member number, else by card number; the first of
// several in that order. Texts compare whole, trailing blanks aside; a blank text finds none.
std::optional<Member> findMember(db::Database& db, std::string_view text);
// "此會員已過有效日，無法入場!" when the end date is set and before `today` (the business date);
// nothing otherwise. An empty end date never expires.
core::Outcome validityRefusal(const Member& m, const Date& today);
// The refusal while `ctmno` has a row that has not left (empty `outdate`), whatever date it was
// entered under; one entered under another date than `today` is named by its batch and entry date.
// With `ofTodayOnly` (the card kiosk) only a row entered under `today` counts: one left open on an
// earlier day stays as it is. Nothing when the member has none.
core::Outcome openVisitRefusal(db::Database& db, std::string_view ctmno, const Date& today,
                               bool ofTodayOnly = false);
inline const core::Outcome kOpenVisitRefusal = core::Outcome::info("此會員有未出場資料，請先進行出場!");
inline const core::Outcome kUnstorableMember = core::Outcome::info("會員代號含有無法存放的字元,請重新輸入");

// ---------------------------------------------------------------- goods facts

// The eight timed prices and the mark of a goods row ("計時價目").
struct TimedPrices {
    Decimal mgtprice, mgtprice2, mhtprice, mhtprice2;  // member: weekday, holiday; first and further unit
    Decimal gtprice, gtprice2, htprice, htprice2;      // not a member
    int pricemark = 0;                                 // 1: priced by this table (with 5/376 on)
};
std::optional<TimedPrices> timedPrices(db::Database& db, std::string_view goodno);
// Writes the eight prices and the mark (1 or 0) into the first goods row with that key, in one
// write transaction and no other field of the row.
enum class TimedWrite { Written, NoRow, Failed };
TimedWrite writeTimedPrices(db::Database& db, std::string_view goodno, const TimedPrices& p);

// What check-in and billing read of a goods row.
struct GoodsFacts {
    std::string goodno, goodname;
    Decimal listprice, tunitqty, emqty, calprice;
    int tmark = 0, tickmark = 0, ticktimes = 0;
    TimedPrices timed;
};
std::optional<GoodsFacts> goodsFacts(db::Database& db, std::string_view goodno);

// Whether `d` is a holiday: HOLITEM holds it, under any month.
bool isHoliday(db::Database& db, const Date& d);

// ---------------------------------------------------------------- expected leave, entry slip

struct Leave {
    Date date;
    std::string time;  // "HH:MM:SS"
};
// The entry instant (the calendar date and time the entry was read at) plus the allowed minutes;
// none for 0 minutes (or an unreadable entry).
std::optional<Leave> expectedLeave(const Date& entered, std::string_view mtime, const Decimal& minutes);

// A detail row of the entry slip.
struct SlipRow {
    std::string goodno, goodname;
    Decimal tradeqty;      // quantity: units, tickets, the sale line's quantity, 1 for a member
    Decimal tunitqty;      // allowed minutes
    std::string ticketno;  // the first ticket (ticket check-in)
    int remains = 0;       // the goods' uses per ticket (ticket check-in)
    int tmark = 0;         // the goods' timed mark (paid sale)
};
// What the entry slip layouts `rpoutfmti` and `rpoutfmtis` receive.
struct Slip {
    std::vector<SlipRow> rows;
    std::string midkey;  // the key stored (set after the save)
    Date indate;         // the entry date the visit counts under
    std::string mtime;
    Date entered;  // the calendar date of `mtime`: the leave counts from the two
    std::optional<Leave> leave;
    std::string tradeno, salesno, ctmno, schno;
};
// Where and in which layout a slip prints: 4/322 '1', a printer named in 4/323 and, for member and
// seat check-ins, 4/369 '1'; layout `rpoutfmti` for 4/367 '0', else `rpoutfmtis`. None otherwise.
struct SlipPrint {
    std::string printer, layout;
};
std::optional<SlipPrint> slipPrinting(const core::Flags& f, bool memberCheckin);
// The slip of a batch printed again: every row of the batch as it stands, each with its goods name
// and its allowed minutes; sale number, entry, leave, member and shift from its first row; the
// salesperson given (the cashier's now). No rows for a batch not on file.
Slip batchSlip(db::Database& db, std::string_view midkey, const std::string& salesno);
// The detail rows as a cursor for the layout (a work table under `alias`, selected).
db::Cursor& slipCursor(db::DataSession& s, const Slip& slip, const std::string& alias);

// ---------------------------------------------------------------- the save

// A seat of the desk counter: a line of HKITEM by desk number and seat number '01' … '10'.
struct Seat {
    std::string deskno, locatno;
};

// One check-in: its rows and what must hold again under the lock before they are written.
struct CheckinSave {
    std::string stamp;                 // the key taken when the check-in began (14 characters)
    std::vector<VisitRow> rows;        // `midkey` is filled at the save
    std::string openVisitMember;       // not blank: refused while this member has an open visit
    bool openVisitOfToday = false;     // with it: only a visit entered under `today` counts
    std::string paidSale;              // not blank: refused when a visit row holds this sale number
    std::vector<std::string> tickets;  // spent: the reading rules again, then one use off each, dated
                                       // with the rows' entry date
    Date today;                        // the date the checks run on (open visits, ticket expiry)
    std::optional<Seat> seat;          // the seat check-in: the line takes the member and the key,
                                       // refused when another station seated someone there meanwhile
};

enum class SaveOutcome {
    Saved,
    Refused,  // a check failed under the lock: its message to show, nothing written, window stays
    Failed,   // "S 入場失敗" to show, nothing written, window closes
};
struct SaveResult {
    SaveOutcome outcome = SaveOutcome::Failed;
    std::string midkey;   // the key stored
    core::Outcome said;   // what the window shows when not saved
    int ticktime = 0;     // uses left on the spent tickets after this use, over those with uses left
};

// Writes a check-in inside the caller's write transaction (the cashier's save writes its visit
// rows this way): the checks again, the key fixed, the rows appended, the tickets spent. Returns
// the refusal (nothing when written); a database error throws and the caller rolls back.
// `written` tells how far it got: the visit rows, then the seat line.
struct Written {
    bool rows = false, seat = false;
};
core::Outcome writeCheckin(db::Database& db, const CheckinSave& c, std::string* midkey = nullptr,
                           int* ticktime = nullptr, Written* written = nullptr);
// A check-in's own save: one write transaction, committed whole or not at all. A failed seat
// check-in says "入場失敗 (" with a digit each for the visit row and the seat line ('1' written
// before the failure) and ")".
SaveResult saveCheckin(db::Database& db, const CheckinSave& c);
inline const core::Outcome kCheckinFailed = core::Outcome::info("入場失敗");
inline const core::Outcome kSeatTaken = core::Outcome::info("此位置已有會員入座，請重新選擇!");

// ---------------------------------------------------------------- the check-in kinds

// What a check-in window takes when it opens: the batch key's stamp and the entry date.
struct CheckinStart {
    std::string stamp;
    Date indate;
};
CheckinStart startCheckin(const Clock& clock);

// A check-in made ready for its save, or refused before it.
struct Prepared {
    core::Outcome refusal;  // something to say: show it; nothing is saved and the window stays open
    CheckinSave save;
    Slip slip;
};

// By goods: one row of the goods and quantity with allowed minutes 0; the slip shows
// ROUND(quantity × unit minutes, 0) minutes and the leave time from them.
Prepared prepareGoodsCheckin(db::Database& db, const CheckinStart& start, const Instant& confirm,
                             const OpenSale& sale, std::string_view goodno, const Decimal& qty);

// A ticket as check-in reads it.
struct TicketInfo {
    long long recno = 0;
    std::string ticketno, goodno, ctmno, goodname;
    Date usedate, atvdate;
    int remains = 0, stopmk = 0;
    int ticktimes = 0;  // the goods' uses per ticket; 0 single use
    Decimal tunitqty;   // the goods' minutes per entry
    // A stopped ticket whose sale was voided or returned since: why ("銷售單…已作廢"); else "".
    std::string withdrawn;
};
std::optional<TicketInfo> findTicket(db::Database& db, std::string_view ticketno);
// The reading rules: a ticket its sale's void or return stopped (at reading too, saying why), uses
// left, used, expired (and, with `stopped`, stopped); nothing when it passes.
core::Outcome ticketRefusal(const TicketInfo& t, const Date& today, bool stopped);
// The list "票券明細" of a ticket check-in: tickets of one goods in reading order.
struct TicketList {
    std::vector<TicketInfo> tickets;
    std::string mticket() const;  // ",A1,A2"
};
// Reads a ticket into the list: the rules, then already read / other goods against the list; with
// `merge` appended, else the list holds it alone. Returns the refusal, nothing when read.
core::Outcome readTicket(db::Database& db, TicketList& list, std::string_view ticketno, bool merge,
                         const Date& today);
// By ticket: the tickets read again (a stopped one refused here), one row of their goods with the
// number of tickets, the summed minutes and the list; the member typed, else the first owner.
Prepared prepareTicketCheckin(db::Database& db, const CheckinStart& start, const Instant& confirm,
                              const OpenSale& sale, const TicketList& list, std::string_view member);

// By paid sale: one row per timed line of the sale with ROUND(unit minutes × quantity, 0) minutes,
// of what returns in force left of its goods; a void sale enters nothing (withdrawnSaleRefusal), nor
// one whose timed goods all went back ("此張銷售單已退貨,不可入場!").
core::Outcome withdrawnSaleRefusal(const cashier::SaleStanding& sale);
Prepared preparePaidSaleCheckin(db::Database& db, const CheckinStart& start, const Instant& confirm,
                                const OpenSale& sale, std::string_view tradeno);

// The entry goods member, seat and kiosk check-ins start with: string 4 positions 370-379.
std::string defaultEntryGoods(const core::Flags& f);

// Member check-in: the member found by number or card (validity checked), else the text as the
// member number stores it (its first 10 places); with `oneOpenVisit` (4/384 '1') refused while a
// visit of `today` is open, also under the lock. A text with characters code page 950 cannot hold
// is refused (kUnstorableMember): it could be neither stored nor found again.
Prepared prepareMemberCheckin(db::Database& db, const CheckinStart& start, const Instant& confirm,
                              const OpenSale& sale, std::string_view text, std::string_view goodno,
                              const Date& today, bool oneOpenVisit);

// Seat check-in: as the member check-in, but the member must exist ("S 無此會員!"), and the save
// seats it on `seat` in the same transaction.
Prepared prepareSeatCheckin(db::Database& db, const CheckinStart& start, const Instant& confirm,
                            const OpenSale& sale, std::string_view text, std::string_view goodno,
                            const Date& today, bool oneOpenVisit, const Seat& seat);

// A line of the cashier's sale as its entry at the save sees it.
struct SaleEntryLine {
    std::string goodno;
    Decimal tradeqty, tunitqty;  // the line's quantity and its own unit minutes
};
// The cashier's sale with entry: one row per line of timed goods, under a key stamped at the save
// from the entry instant, dated with the sale's date. The caller writes it with writeCheckin inside
// the sale's save.
Prepared prepareSaleEntry(db::Database& db, const Instant& at, const Date& saleDate, const OpenSale& sale,
                          const std::vector<SaleEntryLine>& lines);

// ---------------------------------------------------------------- exit billing

// The settings billing reads.
// How overtime of goods outside the timed price list is priced (3/104, stored as the letter).
enum class OvertimeMethod : char {
    Standard = '0',  // 標準: the list price per unit minutes, pro rata
    Fixed = '1',     // 固定: a fixed price per started hour
    ByGoods = '2',   // 貨品: the goods' own block price per block of minutes
};

struct BillingSettings {
    OvertimeMethod method = OvertimeMethod::Standard;
    Decimal fixedPerHour;         // 3/105(5): per started hour of overtime in the fixed method
    bool chargeZeroUnit = false;  // 4/399 '1': goods without unit minutes are charged by the minute
    bool timedPriceList = false;  // 5/376 '1': the timed price list is in use
    int priceDecimals = 0;        // 1/251
    static BillingSettings fromFlags(const core::Flags& f);
};

// The facts the billing of one batch reads besides its rows.
struct BillingFacts {
    std::map<std::string, GoodsFacts> goods;  // by goods number; missing goods price as 0
    std::map<std::string, Date> memberEnd;    // by member number: the latest end date
    std::set<Date> holidays;                  // the entry dates that are holidays
    // By visit row (`recno`): what the sale whose void or return left the row unpaid had sold it
    // (cashier::soldStay). Its exit bills those units and minutes, not the row's whole quantity.
    struct Sold {
        Decimal units, minutes;
    };
    std::map<long long, Sold> sold;
    // By visit row: the units of a paid stay of goods without unit minutes that its sale no longer
    // pays (cashier::stayUnits: a part of the sale returned). Its exit bills them.
    std::map<long long, Decimal> owed;
};
BillingFacts billingFacts(db::Database& db, const std::vector<VisitRow>& rows);

// A line the billing writes into the open sale.
struct ExitLine {
    std::string goodno;
    Decimal tradeqty, saleprice;  // saleprice2 (the reference price) equals saleprice
    Decimal tunitqty;             // minutes
    std::string rem;              // "超時" on overtime lines
    Decimal line_no;              // set when written into the sale
    long long pkno = 0;
};
struct Bill {
    std::vector<ExitLine> lines;
    std::string overtimeText;             // of the last row that ran over with a charge: "1時1分", "15分"
    bool unpaid = false;                  // a line for time never paid was written
    Instant exit;                         // the latest exit of the batch's rows
    std::optional<std::string> lcNowctm;  // the member of the last row billed
    core::Outcome said;                   // a sale out of line keys, for the window to show
};
// The pricing of a batch: a pure function of its rows, the facts and the settings.
Bill priceBatch(const std::vector<VisitRow>& rows, const BillingFacts& facts, const BillingSettings& s);

struct CloseResult {
    bool ok = false;           // rows were closed (or taken back from a cashier that ended): billing follows
    Instant exit;              // the exit instant the rows carry
    int closed = 0;            // rows closed
    bool seatFreed = false;    // the seat's batch had left already: the seat was emptied, nothing billed
    bool seatChanged = false;  // the seat holds another batch than the one asked: nothing written
    core::Outcome said;        // why nothing was billed (below), for the window to show
};
// Closes the open rows of a batch in one write transaction, at one reading of the clock: exit date,
// exit time and minutes used on each row whose `mltime` is blank, and, with a seat, the seat
// emptied. Rows an exit billing closed into the open sale of a cashier program that ended without
// storing or dropping that sale (on any station) count as open: they are taken back with the exit
// they carry, so a guest is billed again, here or at any other station, at the moment he left.
// `holder` (a cashier program, `billingOwner(db)`) marks the rows as waiting for that program's
// sale (`billkey`); blank: the close is final (member visits, the kiosk).
// A batch without an open row: kBatchLeft; with a seat that still holds it, the seat is
// emptied all the same (`seatFreed`, said so). A seat that holds another batch than `midkey` (someone
// moved since the caller looked): kSeatChanged, nothing written. A failed write: "S 出場失敗"
// ("S 出場失敗(" + two digits + ")" with a seat), everything rolled back.
CloseResult closebatch(db::Database& db, std::string_view midkey, const Clock& clock,
                       const std::optional<Seat>& seat = std::nullopt, std::string_view holder = {});
inline const core::Outcome kBatchLeft = core::Outcome::info("此批次序號已出場!");
inline const core::Outcome kSeatChanged = core::Outcome::info("此位置已由其它機台異動,請重新選擇!");
inline const core::Outcome kSeatFreed = core::Outcome::info("此批次序號已出場!桌位已清空");

// ---- exit billings waiting for their sale
// An exit billed into a cashier's open sale closes its rows at once, so no other station bills them
// too, but its lines live only in that sale until the sale is stored. Until then the rows name the
// program holding them (`billkey`): the sale's save clears the name inside its transaction, a sale
// dropped on purpose clears it too (its rows stay closed, its lines are gone). Rows whose program
// ended without either (killed, crashed, cut off) are billed again by the next exit (closebatch) at
// any station.

// This program's name as a holder of billed exits on its connection `db`, unique to this run (the
// host, the process, a random number). The connection holds the name's claim through the data layer
// (db::takeClaim: a byte lock of the data file, a session lock on the server) while it lives, so
// every station on any machine sees whether the holder still runs. "" when the claim could not be
// taken: the exit is then final.
std::string billingOwner(db::Database& db);
// Whether the holder named has ended: no live connection anywhere holds its claim.
bool holderGone(db::Database& db, std::string_view holder);
// Whether the batch has rows that a holder that ended left waiting.
bool heldByGone(db::Database& db, std::string_view midkey);
// Inside the caller's write transaction (the sale's save): the rows of `midkeys` that `holder`
// waits for are released. Returns the refusal naming a batch another program took over meanwhile
// (nothing when every batch is still this holder's or free).
core::Outcome settleBillings(db::Database& db, const std::vector<std::string>& midkeys,
                             std::string_view holder);
// The same in a write transaction of its own (the sale dropped with its billed lines, or a billing
// that wrote no line). False when it could not be written: the rows wait for a later exit.
bool releaseBillings(db::Database& db, const std::vector<std::string>& midkeys, std::string_view holder);

// The open sale's lines that billing wrote, by batch key: the cashier window keeps them for its open
// sale and starts afresh with each new sale.
using BilledLines = std::map<std::string, std::vector<long long>>;
// The bill of the batch as if its open rows left at `at` (the minutes closebatch would write, on a
// copy), priced as billbatch prices them. Nothing is written.
Bill priceLeaving(db::Database& db, std::string_view midkey, const Instant& at, const BillingSettings& s);

// Prices the batch into the session's buffered `OPITEM_V` after the sale's own lines, each keyed by
// the sale document's rule (cashier::appendLine: next `line_no`, `pkno` past `OUTP_V.imaxno`,
// `imaxno` raised; a sale out of line keys takes no more, and `said` says so). Lines an earlier billing of
// the same batch wrote (in `billed`) are replaced; every other line stays. Nothing is stored.
Bill billbatch(db::DataSession& s, std::string_view midkey, BilledLines& billed,
               const BillingSettings& settings, const std::string& outpAlias = "outp_v",
               const std::string& itemAlias = "opitem_v");
Bill billbatch(db::DataSession& s, std::string_view midkey, BilledLines& billed);
// The billing of an exit closed for `holder` (closebatch): billbatch; a batch that bills no line has
// nothing to wait for, so its rows are released at once.
Bill billExit(db::DataSession& s, std::string_view midkey, BilledLines& billed, std::string_view holder);

// The closing message for a bill (with the exit written as the session writes a date and time),
// and whether it asks for checkout.
core::Outcome exitNoticeText(const Bill& b, bool* asksCheckout = nullptr);
// The same for the window to show; sets `lOvermark` when it asks for checkout, else leaves it.
core::Outcome exitnotice(const Bill& b, bool& lOvermark);

// Whether the batch is a member visit: `ctminmk` of its first row.
bool memberVisit(db::Database& db, std::string_view midkey);

// ---------------------------------------------------------------- the card kiosk

// A scan at the card kiosk: a member inside today leaves (closebatch, nothing charged) when the stay
// owes nothing (kioskExitRefusal); one that owes stays inside and the kiosk says to settle at the
// counter. Any other member found by number or card enters with the default entry goods on `today`
// (the kiosk's business date), refused while not valid, and while a visit entered under `today` is
// open (a second kiosk scanning the card at once); a visit left open on an earlier day stays as it
// is. A text no member has is refused.
struct KioskScan {
    enum class Outcome { Cleared, Entered, Left, Refused, Failed };
    Outcome outcome = Outcome::Cleared;
    std::optional<Member> member;  // the member entered (or refused as expired)
    std::string midkey;
    core::Outcome said;  // what the kiosk shows, unless the member entered
};
KioskScan kioskScan(db::Database& db, std::string_view text, const Date& today, const Clock& clock,
                    std::string_view goodno, const BillingSettings& billing);
inline const core::Outcome kKioskLeft = core::Outcome::info("出場完成,歡迎再次光臨!");
inline const core::Outcome kKioskSettle = core::Outcome::info("本次入場尚有費用未結清,請至櫃檯結帳出場!");
// Why the batch may not leave at the kiosk at `at`, which charges nothing: kKioskSettle when the
// counter's exit would have something to settle: a stay a 退貨重開's open sale takes over, a seat
// of the desk counter (which bills and frees it), or, other than a member visit (which the check-out
// form lets out free), any line its billing would write (priceLeaving). Nothing when it may leave.
core::Outcome kioskExitRefusal(db::Database& db, std::string_view midkey, const Instant& at,
                               const BillingSettings& billing);

// ---------------------------------------------------------------- the overtime rule

enum class SaleAct { Leave, CancelSale, CheckOut, DeleteLine };
// While the open sale carries the overtime lines of a check-out (`povermark`) and 3/110 is '1',
// leaving, cancelling the whole sale and a further check-out are refused, and so is deleting a line
// whose remark is "超時". Returns the refusal, nothing when the act may go on.
core::Outcome overtimeRefusal(SaleAct act, bool povermark, std::string_view lineRem = {});

}  // namespace hd::visits
