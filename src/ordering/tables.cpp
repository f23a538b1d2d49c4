/*
 * Locks, moves, splits and restores restaurant tables, with the RNTABLE rows as stored state and a
 * named claim as the sign that a lock's station is still running. The larger commands run a lambda
 * inside tableWrite: it reads the rows again, sets a captured refusal and answers false, or writes
 * and answers true. writeReply then folds the write result and the refusal into one answer. A lock
 * has two halves: takeTableLock takes the claim before it marks the row, and releaseTableLock
 * clears the row before it drops the claim. changeTable and restoreTable ask for the claim before
 * they believe a set opmark.
 */
#include "ordering/tables.h"

#include <set>

#include "ordering/lists.h"
#include "platform/db/claims.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "platform/text/cp950.h"
#include "platform/text/trimmed.h"

namespace hd::ordering {

// The failed write is tested first: when the transaction broke off, a refusal set inside it no
// longer matters. An empty refusal counts as none, so a lambda that answers false without setting
// one would be reported as yes.
core::Reply writeReply(bool wrote, const core::Outcome& refusal) {
    if (!wrote) return core::Reply::no(noChannel());
    if (refusal) return core::Reply::no(refusal);
    return core::Reply::yes();
}

// True means only that the database worked, not that anything was stored: work that answers false
// also gives true here. Callers that can refuse must therefore carry the reason out in a captured
// variable. An exception other than DbError passes through to the caller, and the transaction's
// destructor runs on the way.
bool tableWrite(db::Database& d, const std::function<bool()>& work) {
    db::WriteTransaction tx(d);
    if (!tx.begin()) return false;
    try {
        // Commit is reached only when the work answers true, so a lambda may write some rows, find
        // a reason to stop and answer false without leaving half a change.
        if (work()) tx.commit();
        return true;  // refused by the work: nothing written, the destructor rolls back
    } catch (const db::DbError&) {
        return false;
    }
}

// Without a matching row the defaults come back: found false, blank texts and zero marks. Callers
// that don't test found thus see a table that is neither paid, kept nor locked.
TableRow readTable(db::Database& d, const std::string& areano, const std::string& tableno) {
    TableRow t;
    d.query(
        R"(SELECT "pkno", "areano", "tableno", "nowcond", "intime", "opuser", "btableno", "opmark", "paylock",
               "tablebind"
           FROM "RNTABLE"
           WHERE "_del" = 0 AND "areano" = ? AND "tableno" = ? LIMIT 1)",
        {trimmed(areano), trimmed(tableno)}, [&](const db::RowReader& r) {
            // The values fill TableRow in the order its fields are declared, so a new column or
            // field has to be placed in both lists alike.
            t = {true,
                 r.int64(0),
                 trimmed(r.text(1)),
                 trimmed(r.text(2)),
                 trimmed(r.text(3)),
                 trimmed(r.text(4)),
                 trimmed(r.text(5)),
                 trimmed(r.text(6)),
                 static_cast<int>(r.int64(7)),
                 static_cast<int>(r.int64(8)),
                 static_cast<int>(r.int64(9))};
            return false;
        });
    return t;
}

// The refusals run from the table's state to the staff number to the pay lock, and the first that
// applies is the one shown. All of them come before the lock is taken, so none has anything to
// give back. An unknown table passes them, gets Ours from takeTableLock and opens without a lock.
core::Reply openTableOrder(db::Database& d, const std::string& areano, const std::string& tableno,
                           const std::string& owner, const std::string& staffno,
                           const std::function<void()>& orderForm) {
    const std::string area = trimmed(areano), table = trimmed(tableno), me = trimmed(owner);
    const TableRow t = readTable(d, area, table);
    if (t.nowcond == kPaid) {
        return core::Reply::no(core::Outcome::info("請先清桌後,再行點餐!"));
    }
    if (t.nowcond == kKept) {
        return core::Reply::no(core::Outcome::warning("本桌保留中,無法執行點餐作業!"));
    }
    if (trimmed(staffno).empty()) {
        return core::Reply::no(core::Outcome::info("請輸入正確的資訊"));
    }
    if (t.paylock == 1) {
        return core::Reply::no(core::Outcome::info(table + "目前此桌用餐結帳鎖定,無法加點餐!"));
    }
    std::string holder;
    const LockTake took = takeTableLock(d, area, table, me, &holder);
    if (took == LockTake::Failed) return core::Reply::no(noChannel());
    if (took == LockTake::Foreign) return core::Reply::no(heldBy(holder));
    // The lock is given back when this object leaves scope, after orderForm has returned or
    // thrown. With Ours, took is false, so an open inside another open of the same table does not
    // release the outer one's lock.
    const HeldTableLock held{d, took == LockTake::Took, area, table, me};
    if (orderForm) orderForm();
    return core::Reply::yes();
}

core::Outcome heldBy(const std::string& owner) {
    return core::Outcome::info("目前此桌" + owner + "已在點餐中");
}

// Every taker, tester and dropper of a claim builds its name here. Both parts are trimmed so that
// padded and unpadded input meet on one name: area "A" and table "12" give "RNTABLE:A:12".
std::string tableClaim(const std::string& areano, const std::string& tableno) {
    return "RNTABLE:" + trimmed(areano) + ":" + trimmed(tableno);
}

bool claimedByStation(db::Database& d, const std::string& areano, const std::string& tableno) {
    return db::claimHeld(d, tableClaim(areano, tableno));
}

// The row's mark is tested first, so an unlocked table costs no claim lookup. A mark of 1 without
// a claim is a leftover and does not hold.
bool lockHolds(db::Database& d, const std::string& areano, const std::string& tableno, int opmark) {
    return opmark == 1 && claimedByStation(d, areano, tableno);
}

// Works in three steps: a claim already held in this program is answered from the row, a claim
// held elsewhere gives Foreign, and a claim just won is followed by the write of the lock row.
// Only Took leaves the caller with something to release.
LockTake takeTableLock(db::Database& d, const std::string& areano, const std::string& tableno,
                       const std::string& owner, std::string* holder) {
    const std::string area = trimmed(areano), table = trimmed(tableno), me = trimmed(owner);
    const std::string claim = tableClaim(area, table);
    // The holder argument is optional, so each path reports the owner through this test for null.
    auto told = [&](const std::string& who) {
        if (holder) *holder = who;
    };
    // This program holds the table already: on this connection its own lock (or, serving two
    // owners, the other's); on another connection another station's.
    if (const db::Database* by = db::claimedHere(claim); by || d.uses().heldExclusive(claim)) {
        const TableRow now = readTable(d, area, table);
        told(now.opuser);
        // Ours needs both a claim that is not on another connection of this program and a row that
        // names this owner or does not exist. The same connection serving a second owner therefore
        // gets Foreign, with the first owner's name in holder.
        return (!by || by == &d) && (!now.found || now.opuser == me) ? LockTake::Ours : LockTake::Foreign;
    }
    // Of stations pressing the same table, one takes the claim and the others are told who has it.
    if (const std::optional<db::Holder> h = db::takeClaim(d, claim)) {
        const TableRow now = readTable(d, area, table);
        // The other station claims first and writes its name afterwards, so the row may still be
        // blank or unmarked at this moment. The claim's own description of its holder is used
        // then.
        told(now.opmark == 1 && !now.opuser.empty() ? now.opuser : h->describe());
        return LockTake::Foreign;
    }
    // No running station holds the table: a lock row left by one that is gone is taken over.
    bool found = false;
    const bool ok = tableWrite(d, [&] {
        // There is no condition on the old opmark or opuser: with the claim in hand, whatever they
        // contain is out of date and may be overwritten. The row count tells whether the table
        // exists.
        found = d.execute(
                    R"(UPDATE "RNTABLE"
                       SET "opmark" = 1, "opuser" = ?
                       WHERE "_del" = 0 AND "areano" = ? AND "tableno" = ?)",
                    {me, area, table}) > 0;
        return true;
    });
    if (!ok || !found) {
        // Without a lock row the claim must not stay behind, or other stations would be told that
        // the table is in use.
        db::dropClaim(d, claim);
        if (!ok) return LockTake::Failed;
        return LockTake::Ours;  // no row: nothing to hold
    }
    told(me);
    return LockTake::Took;
}

void releaseTableLock(db::Database& d, const std::string& areano, const std::string& tableno,
                      const std::string& owner) {
    // The condition on opuser keeps the update from clearing a lock that carries another owner's
    // name. If the write fails, the claim is still dropped below, and the mark left in the row no
    // longer counts for lockHolds.
    tableWrite(d, [&] {
        d.execute(
            R"(UPDATE "RNTABLE"
               SET "opmark" = 0, "opuser" = ''
               WHERE "_del" = 0 AND "areano" = ? AND "tableno" = ? AND "opuser" = ?)",
            {trimmed(areano), trimmed(tableno), trimmed(owner)});
        return true;
    });
    // The row first: a station finding the claim free meanwhile finds no lock to take over either.
    db::dropClaim(d, tableClaim(areano, tableno));
}

std::optional<int> togglePayLock(db::Database& d, const std::string& areano, const std::string& tableno) {
    std::optional<int> now;
    const bool ok = tableWrite(d, [&] {
        // The flip is done by the database in one statement, so no value read earlier can be
        // written back: 1 becomes 0, and any other value becomes 1.
        d.execute(
            R"(UPDATE "RNTABLE"
               SET "paylock" = CASE WHEN "paylock" = 1 THEN 0 ELSE 1 END
               WHERE "_del" = 0 AND "areano" = ? AND "tableno" = ?)",
            {trimmed(areano), trimmed(tableno)});
        // Read inside the same transaction, so the answer is the value this update stored and not
        // a later toggle by another station. For a table without a row it is 0.
        now = readTable(d, areano, tableno).paylock;
        return true;
    });
    if (!ok) return std::nullopt;
    return now;
}

// Commas are put around both the list and the key so that only whole keys match. With the list
// ",5,12", key 12 is found as ",12,", while key 1 is not found and the list becomes ",5,12,1". A
// repeated key leaves the list unchanged.
core::Reply pickTable(std::string& ppklist, long long pkno, const core::Outcome& repeated) {
    const std::string entry = "," + std::to_string(pkno) + ",";
    if (("," + ppklist + ",").find(entry) != std::string::npos) return core::Reply::no(repeated);
    ppklist += "," + std::to_string(pkno);
    return core::Reply::yes();
}

// The lowest _recno wins when several orders carry the table's number, so repeated calls agree on
// one order. The area plays no part in the search.
std::string openOrderOf(db::Database& d, const std::string& tableno) {
    std::string no;
    d.query(
        R"(SELECT "tradeno" FROM "TOUTP" WHERE "_del" = 0 AND "deskno" = ? ORDER BY "_recno" LIMIT 1)",
        {trimmed(tableno)}, [&](const db::RowReader& r) {
            no = trimmed(r.text(0));
            return false;
        });
    return no;
}

// The lambda makes every check before its first update, then moves the order and after it the
// table's state. The source and target are found by table number alone, so the area needed for a
// claim's name has to come from the rows read.
TableMove changeTable(db::Database& d, const std::string& sourceNo, const std::string& tradeno,
                      const std::string& targetNo) {
    const std::string from = trimmed(sourceNo), to = trimmed(targetNo), order = trimmed(tradeno);
    core::Outcome refusal;
    const bool ok = tableWrite(d, [&] {
        // Both tables are checked again inside the move: another station may have paid, moved or
        // merged the source, or seated the target, since they were picked.
        struct Row {
            bool found = false;
            std::string areano, nowcond, opuser;
            int64_t tablebind = 0, opmark = 0;
        };
        auto rowOf = [&](const std::string& no) {
            Row t;
            d.query(
                R"(SELECT "areano", "nowcond", "tablebind", "opmark", "opuser"
                   FROM "RNTABLE"
                   WHERE "_del" = 0 AND "tableno" = ?
                   ORDER BY "_recno" LIMIT 1)",
                {no}, [&](const db::RowReader& r) {
                    // The values follow the field order of Row, not the column order of the query:
                    // opuser is column 4 but comes before tablebind and opmark.
                    t = {true,       trimmed(r.text(0)), trimmed(r.text(1)), trimmed(r.text(4)),
                         r.int64(2), r.int64(3)};
                    return false;
                });
            return t;
        };
        const Row source = rowOf(from);
        // A source without a row passes this test and the next, because its fields are blank and
        // zero; it can still be stopped by the order check below.
        if (source.found && !source.nowcond.empty() && source.nowcond != kDining) {
            refusal = core::Outcome::warning("本桌" + source.nowcond + ",無法執行換桌作業!");
            return false;
        }
        // Only 1 means merged here. splitTable stores 2 in the same column, so a part of a split
        // table can be moved.
        if (source.tablebind == 1) {
            refusal = core::Outcome::warning("本桌已併桌,無法執行換桌作業!");
            return false;
        }
        // A target whose order a running station has open is being seated there: not free either.
        bool targetFree = true, targetFound = false;
        std::vector<std::string> locked;  // areas of the target rows with a lock set
        // All rows with the target's number are read, and one that is occupied or merged is enough
        // to refuse. Locked rows are only noted here, since a set mark counts only if its claim is
        // held, which is asked after the query.
        d.query(
            R"(SELECT "areano", "nowcond", "tablebind", "opmark"
               FROM "RNTABLE"
               WHERE "_del" = 0 AND "tableno" = ?)",
            {to}, [&](const db::RowReader& r) {
                targetFound = true;
                if (!trimmed(r.text(1)).empty() || r.int64(2) == 1) targetFree = false;
                if (r.int64(3) == 1) locked.push_back(trimmed(r.text(0)));
                return true;
            });
        for (const std::string& area : locked)
            if (claimedByStation(d, area, to)) targetFree = false;
        if (!targetFound || !targetFree) {
            refusal = core::Outcome::warning("本桌不是空桌,無法執行換桌作業,請重新點選");
            return false;
        }
        // The order picked earlier must still be the first open order of the source. If the table
        // was paid and seated again meanwhile, openOrderOf gives another number and the new
        // guests' order is not moved.
        if (order.empty() || openOrderOf(d, from) != order) {
            refusal = core::Outcome::warning("本桌無點餐資料,不須執行換桌作業!");
            return false;
        }
        // An order open at a station stays where that station has it.
        if (lockHolds(d, source.areano, from, static_cast<int>(source.opmark))) {
            refusal = heldBy(source.opuser);
            return false;
        }
        // The update goes by order number, so every live row of the order gets the new table
        // number together.
        d.execute(R"(UPDATE "TOUTP" SET "deskno" = ? WHERE "_del" = 0 AND "tradeno" = ?)", {to, order});
        struct State {
            std::string nowcond, intime, btableno;
            int64_t inpeople = 0, prncond = 0;
            double tamount = 0;
        } s;
        // The state has to be read before the next update blanks it, or the target would receive
        // empty values.
        d.query(
            R"(SELECT "nowcond", "intime", "inpeople", "tamount", "btableno", "prncond"
               FROM "RNTABLE"
               WHERE "_del" = 0 AND "tableno" = ?
               ORDER BY "_recno" LIMIT 1)",
            {from}, [&](const db::RowReader& r) {
                // As with Row above, the values follow the struct: btableno is column 4 but third
                // here, and the amount is column 3 but last.
                s = {trimmed(r.text(0)), trimmed(r.text(1)), trimmed(r.text(4)),
                     r.int64(2),         r.int64(5),         r.real(3)};
                return false;
            });
        d.execute(
            R"(UPDATE "RNTABLE"
               SET "nowcond" = '', "intime" = '', "inpeople" = 0, "tamount" = 0, "prncond" = 0,
                   "btableno" = '', "savemark" = 0
               WHERE "_del" = 0 AND "tableno" = ?)",
            {from});
        d.execute(
            R"(UPDATE "RNTABLE"
               SET "nowcond" = ?, "intime" = ?, "inpeople" = ?, "tamount" = ?, "btableno" = ?, "prncond" = ?,
                   "savemark" = 0
               WHERE "_del" = 0 AND "tableno" = ?)",
            {s.nowcond, s.intime, s.inpeople, s.tamount, s.btableno, s.prncond, to});
        return true;
    });
    if (const core::Reply r = writeReply(ok, refusal); !r)
        return {ok ? MoveResult::Refused : MoveResult::Failed, r.said};
    return {MoveResult::Moved, core::Outcome::info("換桌完成!")};
}

namespace {
struct SplitRow {
    bool found = false;
    std::string tableno, nowcond, tbfont;
    int tablebind = 0, zdmark = 0, tbtype = 0, tbcolor = 0, usetime = 0;
    long long mpkno = 0;
};
// Looks the table up by its key within the area, where readTable goes by number. The default row
// has found false, which both callers test before they use any other field.
SplitRow readSplitRow(db::Database& d, const std::string& area, long long pkno) {
    SplitRow t;
    d.query(
        R"(SELECT "tableno", "nowcond", "tbfont", "tablebind", "zdmark", "tbtype", "tbcolor", "usetime",
               "mpkno"
           FROM "RNTABLE"
           WHERE "_del" = 0 AND "areano" = ? AND "pkno" = ? LIMIT 1)",
        {area, static_cast<int64_t>(pkno)}, [&](const db::RowReader& r) {
            auto n = [&](int i) { return static_cast<int>(r.int64(i)); };
            t = {true, trimmed(r.text(0)), trimmed(r.text(1)), trimmed(r.text(2)), n(3), n(4), n(5), n(6),
                 n(7), r.int64(8)};
            return false;
        });
    return t;
}
// Gives 0 both for no row and for NULL, which is what MAX answers over an empty area. Key and line
// numbering can then start from 1 without a case of its own.
long long scalar(db::Database& d, const db::Sql& sql, const db::SqlParams& p) {
    long long v = 0;
    d.query(sql, p, [&](const db::RowReader& r) {
        v = r.isNull(0) ? 0 : r.int64(0);
        return false;
    });
    return v;
}
}  // namespace

// Checks the table, then every part's number, and only then writes. An empty parts list is treated
// as the user giving up and comes last in the chain, so a problem with the table itself is
// reported first.
TableParts splitTable(db::Database& d, const std::string& areano, long long pkno,
                      const std::vector<SplitPart>& parts) {
    const std::string area = trimmed(areano);
    core::Outcome refusal;
    std::vector<long long> keys;
    const bool ok = tableWrite(d, [&] {
        const SplitRow m = readSplitRow(d, area, pkno);
        if (!m.found)
            refusal = core::Outcome::warning("本桌已撤桌無法執行拆桌作業,請重新選擇");
        else if (m.tablebind == 1)
            refusal = core::Outcome::warning("本桌已併桌,無法再執行拆桌作業,請重新選擇");
        else if (m.nowcond == kKept)
            refusal = core::Outcome::warning("本桌保留中,無法執行拆桌作業,請重新選擇");
        else if (m.zdmark == 1)
            refusal = core::Outcome::warning("本桌已拆桌,請重新選擇");
        else if (parts.empty())
            refusal = core::Outcome::warning("放棄拆桌作業");
        if (refusal) return false;
        // New keys go above both the area's counter and every key in use, so a missing or stale
        // counter never gives a key twice.
        const long long counter = scalar(
            d, db::Sql(R"(SELECT "imaxno" FROM "RNAREA" WHERE "_del" = 0 AND "areano" = ? LIMIT 1)"),
            {area});
        const long long used =
            scalar(d, db::Sql(R"(SELECT MAX("pkno") FROM "RNTABLE" WHERE "_del" = 0 AND "areano" = ?)"),
                   {area});
        // With a counter of 12 and a highest key of 15, first is 15 and two new parts get 16 and
        // 17. The counter then stands at 17, so after a restore has deleted both rows the next
        // split starts at 18.
        const long long first = std::max(counter, used);
        const long long lastLine = scalar(
            d, db::Sql(R"(SELECT MAX("line_no") FROM "RNTABLE" WHERE "_del" = 0 AND "areano" = ?)"),
            {area});
        // A part's number must name one table of the area only.
        std::set<std::string> numbers;
        for (const SplitPart& p : parts) {
            const std::string no = trimmed(p.tableno);
            if (no == m.tableno) continue;
            // The set catches a number entered twice in this split, which the query below cannot
            // see because nothing has been inserted yet. A blank number counts as taken too.
            bool taken = no.empty() || !numbers.insert(no).second;
            d.query(
                R"(SELECT 1 FROM "RNTABLE" WHERE "_del" = 0 AND "areano" = ? AND "tableno" = ? LIMIT 1)",
                {area, no}, [&](const db::RowReader&) {
                    taken = true;
                    return false;
                });
            if (taken) {
                refusal = core::Outcome::warning("桌號" + no + "已存在,無法執行拆桌作業");
                return false;
            }
        }
        // Counts only the parts that become new rows. The part with the table's own number uses no
        // key, so the new keys and line numbers run on without gaps.
        long long n = 0;
        for (const SplitPart& p : parts) {
            const std::string no = trimmed(p.tableno);
            // The table keeps its row and key and gets its own key as mpkno. restoreTable relies
            // on that to tell the main table from its parts and to find them all with one query.
            if (no == m.tableno) {
                d.execute(
                    R"(UPDATE "RNTABLE"
                       SET "sonmark" = 0, "zdmark" = 1, "tablebind" = 2, "acttop" = ?, "actleft" = ?,
                           "actheight" = ?, "actWidth" = ?, "mtableno" = ?, "mpkno" = ?
                       WHERE "_del" = 0 AND "areano" = ? AND "pkno" = ?)",
                    {p.top, p.left, p.height, p.width, m.tableno, static_cast<int64_t>(pkno), area,
                     static_cast<int64_t>(pkno)});
                continue;
            }
            ++n;
            const long long key = first + n;
            // Parts inserted before this point are undone by the rollback that answering false
            // brings, so keys is emptied to match.
            if (key > 99999) {  // keys have five digits
                refusal = core::Outcome::warning("本區桌位序號已滿,無法執行拆桌作業");
                keys.clear();
                return false;
            }
            d.execute(
                R"(INSERT INTO "RNTABLE" ("areano", "pkno", "line_no", "tableno", "tbtype", "tbcolor",
                           "tbfont", "tbpamt", "tbtop", "tbleft", "tbwidth", "tbHeight", "acttop", "actleft",
                           "actWidth", "actheight", "mpkno", "mtableno", "sonmark", "zdmark", "tablebind",
                           "usetime")
                   VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 1, 2, ?))",
                {area, static_cast<int64_t>(key), static_cast<int64_t>(lastLine + n), no, m.tbtype, m.tbcolor,
                 m.tbfont, p.pamt, p.top, p.left, p.width, p.height, p.top, p.left, p.width, p.height,
                 static_cast<int64_t>(pkno), m.tableno, m.usetime});
            keys.push_back(key);
        }
        // A split that only laid out the table itself used no key and leaves the counter alone.
        // Otherwise first + n is the last key given.
        if (n > 0)
            d.execute(R"(UPDATE "RNAREA" SET "imaxno" = ? WHERE "_del" = 0 AND "areano" = ?)",
                      {static_cast<int64_t>(first + n), area});
        return true;
    });
    // Keys collected before a failed write are not passed on: the caller gets nullopt. An empty
    // list, by contrast, means the split went through without new rows.
    if (const core::Reply r = writeReply(ok, refusal); !r) return {std::nullopt, r.said};
    return {keys, {}};
}

// Starts from the main table, gathers every row whose mpkno points to it, tests them all and then
// resets the main row and marks the others deleted. Any refusal comes before the first update.
TableParts restoreTable(db::Database& d, const std::string& areano, long long pkno) {
    const std::string area = trimmed(areano);
    core::Outcome refusal;
    std::vector<long long> removed;
    const bool ok = tableWrite(d, [&] {
        const SplitRow m = readSplitRow(d, area, pkno);
        if (!m.found)
            refusal = core::Outcome::warning("本桌已撤桌無法執行拆桌作業,請重新選擇");
        else if (m.zdmark != 1)
            refusal = core::Outcome::warning("本桌未拆桌,請重新選擇");
        else if (m.nowcond == kDining)
            refusal = core::Outcome::warning("本桌用餐中,無法取消拆桌作業,請重新選擇");
        else if (m.mpkno != pkno)
            refusal = core::Outcome::warning("還原拆桌請點選主桌,請重新選擇");
        if (refusal) return false;
        std::vector<std::pair<long long, std::string>> rows;
        std::vector<std::pair<std::string, std::string>> locks;  // parts with a lock set: number, owner
        std::string dining, held;
        // The main table is among these rows, since its mpkno is its own key. The descending order
        // decides which dining part is named in the refusal and the order of the keys returned.
        d.query(
            R"(SELECT "pkno", "tableno", "nowcond", "opmark", "opuser"
               FROM "RNTABLE"
               WHERE "_del" = 0 AND "areano" = ? AND "mpkno" = ?
               ORDER BY "tableno" DESC)",
            {area, static_cast<int64_t>(pkno)}, [&](const db::RowReader& r) {
                rows.emplace_back(r.int64(0), trimmed(r.text(1)));
                if (dining.empty() && trimmed(r.text(2)) == kDining) dining = trimmed(r.text(1));
                if (r.int64(3) == 1) locks.emplace_back(trimmed(r.text(1)), trimmed(r.text(4)));
                return true;
            });
        // Marks without a held claim are passed over, so a station that has gone does not block
        // the restore.
        for (const auto& [no, owner] : locks)
            if (held.empty() && claimedByStation(d, area, no)) held = owner;
        if (!dining.empty()) {
            refusal = core::Outcome::warning("桌位" + dining + "用餐中無法取消拆桌!");
            return false;
        }
        // A part a station is seating, or one with an order, would lose its table with its row.
        if (!held.empty()) {
            refusal = heldBy(held);
            return false;
        }
        for (const auto& [key, no] : rows)
            if (key != pkno && !openOrderOf(d, no).empty()) {
                refusal = core::Outcome::warning("桌位" + no + "尚有點餐資料,無法取消拆桌!");
                return false;
            }
        for (const auto& [key, no] : rows) {
            if (key == pkno) {
                // mpkno and mtableno stay as they are; it is zdmark at 0 that makes a second
                // restore answer that the table is not split.
                d.execute(
                    R"(UPDATE "RNTABLE"
                       SET "zdmark" = 0, "tablebind" = 0, "acttop" = 0, "actleft" = 0, "actheight" = 0,
                           "actWidth" = 0, "nowcond" = '', "intime" = '', "inpeople" = 0, "tamount" = 0
                       WHERE "_del" = 0 AND "areano" = ? AND "pkno" = ?)",
                    {area, static_cast<int64_t>(key)});
                continue;
            }
            // The row stays in the table with _del at 1. The queries here ask for _del = 0, so the
            // part's number is free again for a later split.
            d.execute(
                R"(UPDATE "RNTABLE" SET "_del" = 1 WHERE "_del" = 0 AND "areano" = ? AND "pkno" = ?)",
                {area, static_cast<int64_t>(key)});
            removed.push_back(key);
        }
        return true;
    });
    if (const core::Reply r = writeReply(ok, refusal); !r) return {std::nullopt, r.said};
    return {removed, core::Outcome::info("桌位併桌已取消完成!")};
}

}  // namespace hd::ordering
