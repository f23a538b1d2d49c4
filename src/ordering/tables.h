#pragma once
// The table buttons' work on the floor plan without a window: the station lock held while a table's
// order is open, the picks of clear, keep and merge, the change of table. Every change of stored rows
// is one write transaction that checks again what it relies on, so two stations cannot both take a
// table or move two orders onto one.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/outcome.h"
#include "platform/db/database.h"

namespace hd::ordering {

inline constexpr const char* kDining = "用餐中";
inline constexpr const char* kPaid = "已結帳";
inline constexpr const char* kKept = "保留中";

// Runs `work` in one write transaction, rolled back when it answers false (a refusal) or throws;
// false only when the file could not be written.
bool tableWrite(db::Database& d, const std::function<bool()>& work);

struct TableRow {
    bool found = false;
    long long pkno = 0;
    std::string areano, tableno, nowcond, intime, opuser, btableno;
    int opmark = 0, paylock = 0, tablebind = 0;
};
TableRow readTable(db::Database& d, const std::string& areano, const std::string& tableno);

// The station lock of a table (`opmark` 1, its owner in `opuser`) goes with a claim of the data
// layer that the station holds while the order is open (table_use.h): a claim ends with the
// station's process, or its server session, however it ends (a kill, a power cut). A lock whose
// claim no station holds was left by a station that is gone: it holds nothing, the next station
// to open the table takes it over, and the other commands pass it by.
std::string tableClaim(const std::string& areano, const std::string& tableno);
// The refusal for a table whose order the running station `owner` has open.
core::Outcome heldBy(const std::string& owner);
// Whether a running station (this one included) holds the table's claim.
bool claimedByStation(db::Database& d, const std::string& areano, const std::string& tableno);
// Whether the lock of a table row holds: set, and its claim held by a running station.
bool lockHolds(db::Database& d, const std::string& areano, const std::string& tableno, int opmark);

// Opens a table's order: refused for a paid or kept table, a blank staff number or another
// station's lock (why, for the window to show). The lock is taken and given back around `orderForm`
// (the cashier form), each in a transaction of its own; a lock this station holds already is left
// alone. No when the order did not open.
core::Reply openTableOrder(db::Database& d, const std::string& areano, const std::string& tableno,
                           const std::string& owner, const std::string& staffno,
                           const std::function<void()>& orderForm);

// The station lock alone: taken with its claim (Took; a lock left by a station that is gone is taken
// over), already this station's (Ours), or a running station's (Foreign, its owner in `holder`);
// Failed when the file could not be written.
enum class LockTake { Took, Ours, Foreign, Failed };
LockTake takeTableLock(db::Database& d, const std::string& areano, const std::string& tableno,
                       const std::string& owner, std::string* holder = nullptr);
// Gives back a lock this station took, and its claim (another's is left alone).
void releaseTableLock(db::Database& d, const std::string& areano, const std::string& tableno,
                      const std::string& owner);
// Gives a lock this station took back when it goes, also when the ordering form ends by an error.
struct HeldTableLock {
    db::Database& d;
    bool took;
    std::string area, table, owner;
    ~HeldTableLock() {
        if (took) releaseTableLock(d, area, table, owner);
    }
};
// Sets a table's pay lock when it is off and lifts it when it is on, in one write: the value now
// stored; nullopt when the file could not be written.
std::optional<int> togglePayLock(db::Database& d, const std::string& areano, const std::string& tableno);

// A pick of clear, keep or merge: the key appended to the host's list as "," + digits; no, saying
// `repeated`, when it is there already.
core::Reply pickTable(std::string& ppklist, long long pkno,
                      const core::Outcome& repeated = core::Outcome::warning("本桌已選入,不必重覆選取"));
// How a table write ended: no with the failure (kNoChannel) or the refusal; yes when it went through.
core::Reply writeReply(bool wrote, const core::Outcome& refusal);

// Change of table. The source must be dining (or blank) with an open order, not merged and not open at
// a running station, the target empty, not merged and not being seated; all of it checked again in
// the one transaction that moves the order's rows to the target's number and the state with it, so
// an order paid or moved at another station meanwhile stays where it is.
enum class MoveResult { Moved, Refused, Failed };
struct TableMove {
    MoveResult result = MoveResult::Refused;
    core::Outcome said;  // the move done, its refusal or the failed write, for the window to show
};
TableMove changeTable(db::Database& d, const std::string& sourceNo, const std::string& tradeno,
                      const std::string& targetNo);

// Split of a table into parts that take orders of their own, as the split form laid them out: the
// part with the table's own number is the table itself. In one transaction the table is checked
// again (still there, not merged, not kept, not split), the new parts take keys above the area's
// highest and the area's counter is raised. Answers the new parts' keys; none when refused or
// abandoned, with why.
struct SplitPart {
    std::string tableno;
    int top = 0, left = 0, width = 0, height = 0, pamt = 0;
};
struct TableParts {
    std::optional<std::vector<long long>> keys;  // the parts added or removed; none when refused
    core::Outcome said;                          // why not, or the restore done, for the window to show
};
TableParts splitTable(db::Database& d, const std::string& areano, long long pkno,
                      const std::vector<SplitPart>& parts);
// Restore of a split table, pressed on the table itself: refused while it or a part is dining; in
// one transaction the parts are deleted and the table is free and whole again. Returns the keys of
// the parts removed; none when refused, with why.
TableParts restoreTable(db::Database& d, const std::string& areano, long long pkno);

// The open order of a table (the first TOUTP row's number), blank when there is none.
std::string openOrderOf(db::Database& d, const std::string& tableno);

}  // namespace hd::ordering
