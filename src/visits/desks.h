#pragma once
// Desks and seats without their windows: the desk counter's grid of seats, the seat exit into the
// cashier's open sale, the seat change, and the seat lines the desks master makes and checks.
// A seat is an HKITEM line of a desk with seat number '01' … '10'; it is free while its member is
// blank.
//
//   auto grid = visits::deskGrid(db);                       // the desk counter's picture of the seats
//   visits::seatExit(session, {"A01", "02"}, "K1", vars, flags, &ui::showOutcome);  // close, bill, notice
//   visits::changeSeats(db, {"A01", "02"}, "K1", {"A02", "01"}, "");  // move or swap, one transaction
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/flags.h"
#include "platform/db/session.h"
#include "visits/desk_vars.h"
#include "visits/visits.h"

namespace hd::visits {

inline constexpr const char* kSeatClosed = "未開放";
inline constexpr const char* kSeatFree = "空桌";

// The seats per desk of 5/379-380, 0 to 10 (anything else reads 0).
int seatsPerDesk(const core::Flags& f);

// A row of the desk counter's grid: the desk and the cell text of seats 1 … 10: "未開放" for a
// seat number without a line, "空桌" for a free seat, else the seated member's name (cut to 30,
// "" when the member is not found).
struct DeskRow {
    std::string deskno;
    std::array<std::string, 10> cells;
    std::array<std::string, 10> batches;  // the batch seated on each, blank when none
};
// Every desk that has a seat line, in desk-number order; none when HKITEM is empty. Lines with a
// seat number outside '01' … '10' are not shown.
std::vector<DeskRow> deskGrid(db::Database& db);
// The seat number of grid column k (1 … 10): "01" … "10".
std::string seatNumber(int k);

// Who sits on a seat: member and batch, both blank for a free seat or a seat without a line.
// The desk counter's grid keeps the batch of every cell it shows (DeskRow::batches).
struct Seated {
    std::string ctmno, midkey;
};
Seated seatedOn(db::Database& db, const Seat& seat);

// The seat exit of the desk counter for the batch the counter showed on the seat (`shown`): the
// batch closed with the seat emptied (its failure said with its two digits; a batch that left
// elsewhere empties the seat and bills nothing), then billed into the open sale, member visits too,
// the sale header's totals filled (taxed by the settings' default invoice kind 2/205) and its
// member set to the last row's, and the notice shown; `vars.lcFrontmk` becomes '1' whatever the
// outcome. False when the seat holds another batch now (another station moved or seated a guest
// since the counter looked): said, nothing done, the counter's picture is to be filled again.
// What it says goes through `tell` (the window passes ui::showOutcome).
bool seatExit(db::DataSession& s, const Seat& seat, std::string_view shown, DeskVars& vars,
              const core::Flags& f, const core::Tell& tell);

// The sale header's amount and tax after an exit: amount = Σ round(quantity × price, 1/252), tax by
// the header's rate when 2/205 is '0' (else 0). The total due is put with them (cashier::putTotals).
struct SaleTotals {
    Decimal amount, tax;
};
SaleTotals exitTotals(db::Cursor& lines, const Decimal& taxrate, const core::Flags& f);

// The seat change of the guests the counter showed: `from`'s member and batch go to `to` and `to`'s
// to `from`, read and written in one write transaction so a guest is never lost or doubled. Moving
// to a free seat empties the old one; two taken seats swap. The visit rows stay as they are. Each
// seat must still hold the batch the counter showed on it (`fromShown`, `toShown`; blank for a free
// seat): when another station seated, moved or checked out someone there since, nothing is written
// (Moved, the window says kSeatChanged and fills its grid again). Failed: the write failed (the
// window says kSeatChangeFailed).
enum class SeatChange { Changed, Moved, Failed };
inline const core::Outcome kSeatChangeFailed = core::Outcome::info("換桌失敗，請重新操作");
SeatChange changeSeats(db::Database& db, const Seat& from, std::string_view fromShown, const Seat& to,
                       std::string_view toShown);

// ---------------------------------------------------------------- the desks master

struct SeatLine {
    std::string locatno;
    long long pkno = 0;
};
// A new desk's lines: '01' … N with line keys 1 … N.
std::vector<SeatLine> newDeskSeats(int n);
// The lines an edit appends: for each seat number 1 … N without a line, one line keyed on from
// `imaxno` (the keys run on in that order).
std::vector<SeatLine> missingSeats(const std::vector<std::string>& locatnos, long long imaxno, int n);
// The save's refusal for the desk number and its lines' seat numbers, nothing when it may save:
// a blank desk ("deskno"), two lines of one seat number, more lines than N ("locatno").
core::Outcome deskSaveRefusal(const std::string& deskno, const std::vector<std::string>& locatnos, int n);

}  // namespace hd::visits
