#pragma once
// Invoice allocations (RECPSEQ) and the taking of their numbers: the one way every taker of
// uniform-invoice numbers (checkout, prepaid top-up) and every window that edits an allocation
// reaches them.
//
// An allocation is one purchased range of one two-month period in two tracks: track 1, the
// triplicate track (rphead3, init3, final3, nowcount3), and track 2, the duplicate track (rphead2 …).
// A counter holds the last number handed out; the next is one more, written as eight digits after
// the track's two letters. Two tracks with the same letters and overlapping ranges are one number
// space: a take hands out one more than the higher of the two counters and writes both, so a
// number handed out on one track is never handed out on the other.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/outcome.h"
#include "platform/db/database.h"
#include "platform/db/session.h"
#include "platform/text/dates.h"

namespace hd::invoices {

// What `getrecp` answers when there is no number: the track is used up or no allocation has the key.
inline constexpr std::string_view kNoData = "NODATA";

struct TrackFields {
    std::string head;      // the two track letters
    std::string init;      // first number, 8 digits
    std::string final;     // last number
    std::string nowcount;  // last number handed out
};

struct Allocation {
    std::string tradeno, titleno, brecpmoth, erecpmoth, machno;
    Date datadate;
    TrackFields t3;  // track 1: triplicate
    TrackFields t2;  // track 2: duplicate
    int rfixmark = 0, clsmark = 0, premark = 0;

    const TrackFields& track(int n) const { return n == 1 ? t3 : t2; }
    // The two tracks are one number space: the same letters and overlapping ranges.
    bool oneSpace() const;
    // The counter a take of `track` goes on from: its own, or the higher of both in one space.
    long long counterFor(int track) const;
};

// The number a text of digits reads as (blanks around skipped, a leading '-' read as its sign,
// reading stops at the first other character; 0 when there is none), and eight digits with leading
// zeros (0 for a number below it). A counter of a range that starts at 00000000 reads -1.
long long numberOf(std::string_view digits);
std::string eightDigits(long long n);
// A counter as a message shows it: eight digits, or "-1" below the first number 00000000.
std::string counterText(long long n);
// The period month of a date as allocations hold it: ROC year without padding and two-digit month.
std::string rocMonth(const Date& d);

// Appends `a` as a new row of RECPSEQ in `s` (inside the caller's write transaction): its key,
// company, period, both tracks, station, date and prefetch mark.
void appendAllocation(db::DataSession& s, const Allocation& a);

// The allocation with that key, read without a lock; nullopt when none has it.
std::optional<Allocation> readAllocation(db::Database& db, std::string_view tradeno);
// Every live allocation, in stored order.
std::vector<Allocation> liveAllocations(db::Database& db);

// ---- one number, one allocation

// Whether two allocations hold the same invoice numbers: their periods have a month in common
// (blank months match nothing) and a track of one has the letters of a track of the other and a
// range overlapping it. The same letters and numbers of another period are other invoices.
bool sharesNumbers(const Allocation& a, const Allocation& b);
// The refusal of allocation `a` (nothing when none) because another allocation holds some of its
// numbers, naming the other. `self` is the key of the row `a` replaces when it is an edit ("" for
// a new allocation), which is not compared with itself. Every writer of allocations asks it inside
// its write transaction, so that two stations entering one range cannot both pass.
core::Outcome overlapRefusal(db::Database& db, const Allocation& a, std::string_view self);
// The same against `others`, the message ended by `ending` (",請檢查", ",不匯入").
core::Outcome overlapRefusal(const std::vector<Allocation>& others, const Allocation& a,
                             std::string_view self, std::string_view ending);

// The allocation a station takes numbers from: string 2 positions 210-219 when string 3 position
// 111 is '0', else MACH.tno of the station `machno`. Trimmed; "" when none is set.
std::string allocationInUse(db::Database& db, std::string_view machno);
// Makes `tradeno` the allocation in use: into 2/210 of the settings file as it is now and then of
// memory ('0'; nothing else of the file changes), or into MACH.tno of the station ('1'; a blank
// station changes no row). False with `error`, memory unchanged, when the file cannot be written.
bool setAllocationInUse(db::Database& db, std::string_view machno, std::string_view tradeno,
                        std::string* error = nullptr);

// The number the next invoice of tax kind `taxmark` would get, for display: track 1 for kind 1 or
// a shared track (rfixmark 1), else track 2. Not tested against the end; "" without an allocation.
std::string getnowrecp(db::Database& db, std::string_view allocation, int taxmark);

// Type '0' peeks at the next number of `track` (1 or 2); '1' takes it: reads and advances the
// counter inside one write transaction, waiting for the lock as the counters do; '2' tests it:
// the next number, or "NODATA" when the track is used up. Peeks and tests take no lock and write
// nothing. "NODATA" also when no allocation has the key or the type is none of the three, and for a
// take or a test whose next number lies below the track's first (a number never bought).
std::string getrecp(db::Database& db, char type, int track, std::string_view allocation);

// ---- the date of a numbered document

// The refusal of a document dated `date` that carries invoice number `recpno` and the page list
// `rem` ("/" after each number): a number an allocation holds (its letters, a track whose range
// holds its digits) counts as used only by a document dated in that allocation's period (the
// blank-number file and every count of used numbers look for it there), so the date must lie in
// the period of an allocation that holds it. Names the number, its period (of the allocation whose
// period holds `was`, the date the document carries now, else the first) and the date; nothing
// when every number may stand on that date. A number no allocation holds is looked for nowhere.
core::Outcome invoiceDateRefusal(db::Database& db, const std::string& recpno, const std::string& rem,
                                 const Date& date, const Date& was);

// ---- which track a document numbers from

enum class InvoiceDevice {
    Triplicate,  // the triplicate invoice printer (4/16 '1')
    Serial,      // the duplicate invoice printer on a serial port (4/1 '1')
    EInvoice,    // the e-invoice (6/1 and 6/2 '1')
};
// 1 or 2; 0 when the document takes no number (tax kind 3 on the triplicate printer).
int trackFor(InvoiceDevice device, int taxmark, int rfixmark);

// ---- checks before numbers are taken

// How a taker checks: the print button of the triplicate printer reports the badly set allocation
// with "02"/"03" and checks the month last; the checkout paths check the month first.
enum class CheckStyle { PrintButton, Checkout };
// What a station without its allocation `allocationNo` ("" none chosen) lacks and where it gets one:
// the cashier's 發票更換 with 更換發票 or 購買設定, and the setting that holds the allocation in use.
std::string allocationMissing(std::string_view allocationNo);
// The first refusal of the allocation for a document dated `saleDate` (nothing when it may number).
// `bothTracks`: both tracks are checked, else track 1 alone (a shared track). An allocation is badly set when
// the letters, first, last or current number of a checked track is blank, its first number exceeds its last,
// or its counter lies below its first number − 1. `allocationNo` names a missing allocation; a
// checkout's refusal of one says below what the station lacks and the window that gives it
// (allocationMissing).
core::Outcome checkAllocation(const std::optional<Allocation>& a, std::string_view allocationNo,
                              const Date& saleDate, bool bothTracks, CheckStyle style);

// What a taker says when the track has no number left.
inline const core::Outcome kUsedUp = core::Outcome::info("發票號碼已用完,請輸入另一組新的號碼");

// ---- guards of the windows that set counters

// The highest number handed out in the number space of track `track` of `space` (its letters, its
// range, its period): the numbers on the period's sales (OUTP recpno and rem) and top-ups (PREOUT),
// and with `stored` also the counters of its tracks in that space (what its takes handed out, for
// documents saved or not). nullopt when none is.
std::optional<long long> highestTaken(db::Database& db, const Allocation& space, int track,
                                      const Allocation* stored);

// Every number of track `track` of `space` (in its range) that a sale of its period carries as its
// number or in its page list, or a top-up of its period as its number.
std::set<long long> numbersOnDocuments(db::Database& db, const Allocation& space, int track);

// The checks of a typed track that every window storing one makes before it is stored (the
// master's save, the provider fetch's save): the last number not below the first, a current number
// given, and that number within the first number − 1 and the last, both named. Kind W; nothing when
// the track may be stored.
core::Outcome counterRangeRefusal(const TrackFields& t);

// The allocation master's save: its own checks (counterRangeRefusal), that no other allocation holds its
// numbers, then that the current number is not below a number already handed out. `stored` is the row as it
// stands (nullptr for a new allocation). The first refusal (kind W), nothing when the row may be saved.
core::Outcome recpseqSaveCheck(db::Database& db, const Allocation& edited, const Allocation* stored);
// The saved row's duplicate track becomes a copy of its triplicate track.
void copyTriplicateTrack(Allocation& a);

// The adjust of the allocation in use's duplicate counter (調整發票), which brings the counter to
// the number on the printer's paper: the typed counter must be eight digits within the track's
// first number − 1 and its last, its next number on no sale or top-up, and not below a number on one (numbers
// taken for documents never saved may come again). A refusal is a no with what to say, said once the
// lock is let go; on success writes nowcount2, and nowcount3 too when the tracks are one number space (a
// take goes on from the higher counter). A missing allocation changes nothing and counts as done.
core::Reply adjustDuplicateCounter(db::Database& db, std::string_view allocation,
                                   std::string_view typedCounter);

}  // namespace hd::invoices
