#pragma once
// Temporary names, work tables, opening tables by name and the lock procedures.
#include <string>
#include <vector>

#include "core/outcome.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"

namespace hd::core {

// A new name on every call: '_' and nine letters or digits, followed by the time as HHMMSS when
// string 0 position 195 is '!'. Kind 'F' prefixes the temporary folder and names a work table;
// any other kind gives the bare name of a work cursor. The bare name is left in `_xalias`.
std::string tempfile(char kind);

// Makes a work table at `path` (normally from tempfile('F')) from column clauses such as
// "name C(10)", "amt N(13,3)", "day D(8)", "n I", "note M"; column names may be Chinese. The
// table opens under its bare file name as alias; the alias selected before is selected again
// (when none was, the new table stays selected). A clause that cannot be read is said through
// `tell`, and nullptr comes back.
db::Cursor* createdbf(db::DataSession& s, const std::string& path, const std::vector<std::string>& cFld,
                      const Tell& tell);

// Closes the table open under `name` as alias, then removes the work table and every file whose
// name is `name` followed by an extension.
void erasetemp(db::DataSession& s, const std::string& name);

// Opens the table named in `ctablename` (a table name, or a path whose bare name is a work or free
// table) shared, under its table name or bare file name as alias, and selects it. A table that is
// missing or held exclusively elsewhere is said through `tell`, and nullptr comes back; while
// another station holds it, `tell` asks whether to retry.
db::Cursor* openfile(db::DataSession& s, const std::string& ctablename, const Tell& tell);
// The same, exclusively. While the name is open in this session "檔案使用中(name)" is said and
// nothing is opened; while another station has it open, the user may retry or give up.
db::Cursor* openonly(db::DataSession& s, const std::string& ctablename, const Tell& tell);

// What the program asks while another station holds the lock of the data file it waits for. The
// program installs it as its data's lock-wait handler when it opens the data, with the Tell it
// starts with: a save that finds the file locked asks "R目前檔案被鎖定,請重試" and waits on for
// Retry. The lock procedures below ask the question installed on their database in their own words.
struct LockQuestion {
    Tell tell;
    // A save's wait on the file: Retry/Cancel, true for Retry.
    bool operator()(const std::string& what) const;
    // Whether to try again for the file (or, with `record`, the record): where the caller can stop
    // safely (`canGiveUp`) Retry/Cancel, true for Retry; where it cannot, an OK box, and it waits on.
    // Without windows a caller that can stop stops, unasked. Asked from a task's work, the window's
    // thread asks it.
    bool ask(bool record, bool canGiveUp) const;
};

// The file lock of the counters: a write transaction on the data file, tried until it is granted,
// with "S目前檔案被鎖定,請重試" after each refused attempt, asked through the database's
// LockQuestion (unasked where it has none). Where the caller can stop safely (`canGiveUp`), the
// question offers Cancel, and false comes back when the user takes it.
bool lockfdb(db::Database& db, bool canGiveUp = false);
// The same for one record ("S目前記錄被鎖定,請重試"); refreshes the cursor's current row once held.
bool lockrdb(db::Cursor& c, db::Database& db, bool canGiveUp = false);
// Appends a blank record and holds the record lock.
bool appenddb(db::Cursor& c, db::Database& db, bool canGiveUp = false);
// Releases the locks: commits what was written under them.
void unlockdb(db::Database& db);

// One of the locks above for one scope, as the data layer's write transaction (db/transaction.h):
// unlockdb() releases it and what was written under it stands; leaving the scope any other way (an
// early return, a throw) rolls back what was written under it and releases it, so no write
// transaction outlives its caller. begin() takes the lock as a save does, through the database's own
// lock-wait handler; inside a caller's transaction each is a savepoint.
class HeldLock : public db::WriteTransaction {
public:
    explicit HeldLock(db::Database& db) : WriteTransaction(db) {}
    bool lockfdb(bool canGiveUp = false);
    bool lockrdb(db::Cursor& c, bool canGiveUp = false);
    bool appenddb(db::Cursor& c, bool canGiveUp = false);
    // Nothing when the lock was never taken; throws when what was written under it is gone (see
    // WriteTransaction::commit).
    void unlockdb() {
        if (taken()) commit();
    }
    bool held() const { return open(); }
};

// Does nothing; an event handler made only of it switches off what the class would do.
inline void nothing() {}

// Plays a sound file without waiting for it to end (quietly nothing when no player is present).
void bellbox(const std::string& soundFile);

// Chart data of `Gengraph`: a first line of a blank, a tab and the x caption; then per row the x
// value and, per series, a tab and the value as trimmed number text; lines end with CR LF.
std::string graphData(db::Cursor& data, const std::string& xCaption, const std::string& xField,
                      const std::vector<std::string>& yFields);

}  // namespace hd::core

namespace hd::core {

// Chart data into the chart template `graphxy`. The installation has no such template table, so
// this says so through `tell` and returns false; with the template it would fill `graphData` into
// its rows, saying that it works and is done.
bool Gengraph(db::DataSession& s, const std::string& dataAlias, int seriesCount, const std::string& xCaption,
              const std::string& xField, const std::string& yFields, const std::string& outPath,
              const std::string& outAlias, int chartKind, const Tell& tell);

// The rights check of a window position: on only with string 1 position 40 '1', and the per-window
// rights are never filled, so every command stays allowed.
bool isgetright(int column, int row);

}  // namespace hd::core
