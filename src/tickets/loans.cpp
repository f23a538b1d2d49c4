/*
 * Lends an item and takes it back by writing its BORROW and GOODS rows through two private
 * cursors, and reads the rental board with plain SQL. Both writes take the same path: tests of the
 * request, a fresh read of the GOODS row, replaces that wait in table-buffered cursors, then one
 * common save. A SaveCursors lives for one such call, and its destructor drops whatever is still
 * pending, so an early return leaves both tables as they were. The board functions keep nothing
 * between calls: a page is found by a goods number, not by an offset. Count, page and last page
 * share one filter, so they agree on which items belong.
 */
#include "tickets/loans.h"

#include <algorithm>

#include "core/counters.h"
#include "core/globals.h"
#include "core/named/advanced.h"
#include "core/tables.h"
#include "platform/db/session.h"
#include "platform/text/cp950.h"

namespace hd::tickets {

namespace {

// Cuts trailing blanks and keeps leading ones, so "A01" and a padded "A01   " give the same query
// parameter and the same stored value.
std::string bare(const std::string& s) {
    return std::string(cp950::rtrim(s));
}

// Trims both ends, so a field of nothing but spaces counts as empty. On `btradeno` this is the
// test that tells a free item from a lent one.
bool blank(const std::string& s) {
    return cp950::trim(s).empty();
}

// Private cursors of the caller's session for one save: the caller's own cursors of the tables
// keep their rows, buffering and order. Closed again, with the caller's alias selected, on the way out.
class SaveCursors {
public:
    // `before_` is taken before the two `use` calls, so it names the caller's alias whatever these
    // select.
    explicit SaveCursors(db::DataSession& s) : s_(s), before_(s.selected()) {
        goodsAlias_ = core::tempfile('C');
        borrowAlias_ = core::tempfile('C');
        goods_ = &s.use("GOODS", goodsAlias_);
        // findItem seeks a goods number, so the cursor has to stand in this order first.
        goods_->setOrder("goodn");
        // With table buffering a `replace` stays in the cursor until `save`; a refusal halfway
        // through needs no undoing in the database.
        goods_->setBuffering(db::Buffering::Table);
        borrow_ = &s.use("BORROW", borrowAlias_);  // stored order: the first row of a number
        borrow_->setBuffering(db::Buffering::Table);
    }
    // Runs on every way out of lend and giveBack. The revert comes before the close so that
    // pending rows are dropped, not carried into it; after a good save there is nothing left to
    // drop. The caller's alias is selected last, and just when it is still open.
    ~SaveCursors() {
        for (const std::string& a : {goodsAlias_, borrowAlias_})
            if (s_.used(a)) {
                s_.at(a).revert(true);
                s_.close(a);
            }
        if (!before_.empty() && s_.used(before_)) s_.select(before_);
    }
    db::Cursor& goods() { return *goods_; }
    db::Cursor& borrow() { return *borrow_; }
    // The item's row read afresh; false when GOODS has none.
    bool findItem(const std::string& goodno) {
        if (!goods_->seek(bare(goodno), true)) return false;
        // The deleted flag is tested after the refresh, because another station may have changed
        // or deleted the row since it was last read.
        goods_->refreshRow();
        return !goods_->isDeleted();
    }
    // Saves both cursors together, running `also` as part of the save. It counts as done when each
    // result is ok; otherwise both cursors are reverted, so neither keeps half a loan pending.
    // lend relies on an exception thrown in `also` coming back as a failed result.
    bool save(const std::function<void()>& also = {}) {
        const std::vector<db::CommitResult> r = s_.saveTogether({borrow_, goods_}, false, {}, also);
        const bool ok = std::all_of(r.begin(), r.end(), [](const db::CommitResult& c) { return c.ok; });
        if (!ok) {
            borrow_->revert(true);
            goods_->revert(true);
        }
        return ok;
    }

private:
    db::DataSession& s_;
    std::string before_, goodsAlias_, borrowAlias_;
    db::Cursor *goods_ = nullptr, *borrow_ = nullptr;
};

// The item's free flag as stored now (free when GOODS has no row for it).
bool storedFree(db::Database& db, const std::string& goodno) {
    bool lent = false;
    // Returning false ends the reading after the first row; by the order that is the lowest
    // `_recno` among live rows sharing the number.
    db.query(db::Sql(R"(SELECT "btradeno"
                        FROM "GOODS"
                        WHERE "_del" = 0 AND "goodno" = ?
                        ORDER BY "goodno", "_recno")"),
             {bare(goodno)}, [&](const db::RowReader& row) {
                 lent = !blank(row.text(0));
                 return false;
             });
    return !lent;
}

// A write that failed: why, and the tile shown the item as it is stored now.
LoanResult failedSave(db::DataSession& s, const std::string& goodno, std::string tradeno) {
    // The flag is read from the database, not assumed: after a clash the item may be out on
    // another station's loan, while after another kind of failure a lend leaves it free. Called
    // once `save` has reverted the cursors.
    return {LoanOutcome::Failed, storedFree(s.db(), goodno), std::move(tradeno),
            core::Outcome::info("存檔不成功,請重存!")};
}

}  // namespace

bool serialLoanNumbers() {
    return settings::on(settings::named::loanNumbersSerial);
}

core::Counted loanNumber(char type) {
    return core::getbotno("SEQNO", "rentseqno", settings::storedText(settings::named::loanNumberHead), type);
}

// `rretdate` is not in the condition, so a returned loan counts too and its number cannot be typed
// again for a new one.
bool loanNumberExists(db::Database& db, const std::string& tradeno) {
    bool hit = false;
    db.query(db::Sql(R"(SELECT 1 FROM "BORROW" WHERE "_del" = 0 AND "tradeno" = ?)"), {bare(tradeno)},
             [&](const db::RowReader&) {
                 hit = true;
                 return false;
             });
    return hit;
}

// The result starts as Stay with the item free, so the early refusals need to set just `said`.
// Tests that need no cursor come first; the private cursors are opened once a number is settled.
LoanResult lend(db::DataSession& s, const LendRequest& r) {
    LoanResult out;
    out.free = true;
    if (blank(r.ctmno)) {
        out.said = core::Outcome::info("會員代號未輸入,請檢查");
        return out;
    }
    std::string no;
    if (serialLoanNumbers()) {
        core::Counted taken = loanNumber('1');  // the counter advances now and stays so
        if (!taken) {
            out.said = std::move(taken.said);
            return out;
        }
        no = std::move(taken.number);
    } else {
        // A blank number would leave the item looking free while its loan row exists.
        no = bare(r.tradeno);
        if (blank(no)) {
            out.said = core::Outcome::info("借貨單號未輸入,請檢查");
            return out;
        }
        // An early answer before anything is prepared. Another station can still save this number
        // afterwards, which is why the count is repeated inside the save.
        if (loanNumberExists(s.db(), no)) {
            out.said = core::Outcome::warning("此編號已存在檔內");
            return out;
        }
    }
    // Set before the item is looked at, so a Failed result carries the number as well.
    out.tradeno = no;
    SaveCursors c(s);
    if (c.findItem(r.goodno)) {
        db::Cursor& g = c.goods();
        // This sees the row as findItem has just refreshed it. Nothing has been replaced or
        // appended yet, so returning here leaves no trace in either table.
        if (!blank(g.str("btradeno"))) {
            out.said = core::Outcome::info("此品項已被其他櫃台借出,請重新整理畫面");
            out.outcome = LoanOutcome::Failed;
            out.free = false;
            return out;
        }
        // These four fields move together: giveBack blanks the same four. The filled `btradeno` is
        // what makes the item count as lent.
        g.replace("ctmno", db::Value(bare(r.ctmno)));
        g.replace("bbdate", db::Value(r.tradedate));
        g.replace("bedate", db::Value(r.pretdate));
        g.replace("btradeno", db::Value(no));
    }
    db::Cursor& b = c.borrow();
    b.appendBlank();
    b.replace("rem1", db::Value(r.rem1));
    b.replace("tradeno", db::Value(no));
    b.replace("tradedate", db::Value(r.tradedate));
    b.replace("ctmno", db::Value(bare(r.ctmno)));
    b.replace("pretdate", db::Value(r.pretdate));
    b.replace("goodno", db::Value(bare(r.goodno)));
    // Another station's loan under the same number (typed, or a counter set back) makes two loans
    // of one number; the returns would then close the wrong one.
    bool doubled = false;
    // The count runs when the new row is already written, so a unique number gives 1. If another
    // station has saved the same number the count is 2, and the throw makes the whole save fail,
    // the GOODS change included.
    const bool ok = c.save([&] {
        long long n = 0;
        s.db().query(db::Sql(R"(SELECT COUNT(*) FROM "BORROW" WHERE "_del" = 0 AND "tradeno" = ?)"), {no},
                     [&](const db::RowReader& row) {
                         n = row.int64(0);
                         return false;
                     });
        if (n > 1) {
            doubled = true;
            throw std::runtime_error("duplicate loan number");
        }
    });
    if (!ok) {
        // `doubled` tells this failure from the others. The outcome is still Stay and `free` still
        // true.
        if (doubled) {
            out.said = core::Outcome::warning("此編號已存在檔內");
            return out;  // the dialog stays; the next OK takes another number
        }
        return failedSave(s, r.goodno, no);
    }
    out.outcome = LoanOutcome::Saved;
    out.free = false;
    return out;
}

// Mirrors lend: the item must still be out on this very loan before its fields are blanked and the
// loan row is closed, both in one save.
LoanResult giveBack(db::DataSession& s, const ReturnRequest& r) {
    LoanResult out;
    out.free = false;
    out.tradeno = bare(r.tradeno);
    if (r.rretdate.isEmpty()) {
        // A blank date would free the item while its loan row stays open.
        out.said = core::Outcome::info("歸還日期未輸入,請檢查");
        return out;
    }
    SaveCursors c(s);
    if (c.findItem(r.goodno)) {
        db::Cursor& g = c.goods();
        // Trimmed on both sides, so padding makes no difference. If the dialog was opened for loan
        // "A7" and the item now holds "", it was returned elsewhere and `free` becomes true; if it
        // holds "A9", it was lent again and `free` becomes false.
        if (cp950::trim(g.str("btradeno")) != cp950::trim(r.tradeno)) {
            out.said = core::Outcome::info("此品項已在其他櫃台歸還或重新借出,請重新整理畫面");
            out.outcome = LoanOutcome::Failed;
            out.free = blank(g.str("btradeno"));
            return out;
        }
        for (const char* f : {"ctmno", "btradeno"}) g.replace(f, db::Value(std::string()));
        for (const char* f : {"bbdate", "bedate"}) g.replace(f, db::Value(Date()));
    }
    db::Cursor& b = c.borrow();
    // A blank number is not searched for, since it could match a loan row stored without one. The
    // cursor has no order set, so the first match in stored order is the row closed. When none
    // matches, the item is still freed by the save below.
    if (!blank(r.tradeno) && b.locateEqual({{"tradeno", db::Value(bare(r.tradeno))}})) {
        b.replace("rem1", db::Value(r.rem1));
        b.replace("rretdate", db::Value(r.rretdate));
    }
    if (!c.save()) return failedSave(s, r.goodno, out.tradeno);
    out.outcome = LoanOutcome::Saved;
    out.free = true;
    return out;
}

// ---------------------------------------------------------------- the board

bool BoardItem::free() const {
    return blank(btradeno);
}

namespace {

// The filter of the board: rental items, of one kind when a kind is given.
db::Sql boardWhere(const std::string& kind, db::SqlParams& p) {
    // The text and its parameter are added in one step, so `p` stays in step with the question
    // marks. Callers put this right after WHERE and must push their own parameters later, as
    // rentalPage does with its key.
    db::Sql w(R"("_del" = 0 AND "rentmk" = 1)");
    if (!blank(kind)) {
        w += db::Sql(R"( AND "kindno" = ?)");
        p.push_back(bare(cp950::cut(kind, 25)));
    }
    return w;
}

}  // namespace

long long rentalCount(db::Database& db, const std::string& kind) {
    db::SqlParams p;
    const db::Sql w = boardWhere(kind, p);
    long long n = 0;
    db.query(db::Sql(R"(SELECT COUNT(*) FROM "GOODS" WHERE )") + w, p, [&](const db::RowReader& r) {
        n = r.int64(0);
        return false;
    });
    return n;
}

// 0 items give 0 pages, 56 give 1 and 57 give 2.
long long pageCount(long long items) {
    return items / kBoardTiles + (items % kBoardTiles ? 1 : 0);
}

std::vector<BoardItem> rentalPage(db::Database& db, const std::string& kind, PageFrom from,
                                  const std::string& key) {
    db::SqlParams p;
    db::Sql sql =
        db::Sql(
            R"(SELECT "goodno", "goodname", "ctmno", "btradeno", "bedate" FROM "GOODS" WHERE )") +
        boardWhere(kind, p);
    // For Before the rows are read downwards, so that the limit keeps the 56 nearest the key. With
    // items 1 to 100 and key 80 it reads 79 down to 24, and the reverse below puts them back in
    // ascending order.
    const bool desc = from == PageFrom::Before;
    if (from != PageFrom::First) {
        sql += from == PageFrom::After    ? db::Sql(R"( AND "goodno" > ?)")
               : from == PageFrom::Before ? db::Sql(R"( AND "goodno" < ?)")
                                          : db::Sql(R"( AND "goodno" >= ?)");
        p.push_back(bare(key));
    }
    // `_recno` settles the order of rows sharing a number. The 56 is written out in the SQL here
    // and in lastPageKey, so it has to change along with `kBoardTiles`.
    sql += desc ? db::Sql(R"( ORDER BY "goodno" DESC, "_recno" DESC LIMIT 56)")
                : db::Sql(R"( ORDER BY "goodno", "_recno" LIMIT 56)");
    std::vector<BoardItem> items;
    db.query(sql, p, [&](const db::RowReader& r) {
        BoardItem it;
        it.goodno = bare(r.text(0));
        it.goodname = bare(r.text(1));
        it.ctmno = bare(r.text(2));
        it.btradeno = bare(r.text(3));
        // A stored text that is no date becomes the empty Date.
        it.bedate = Date::fromIso(r.text(4)).value_or(Date());
        items.push_back(std::move(it));
        return true;
    });
    if (desc) std::reverse(items.begin(), items.end());
    // One indexed look-up of the member per tile.
    for (BoardItem& it : items) {
        // giveBack blanks `ctmno`, so a free tile costs no query. A member not found in CTM leaves
        // `ctmname` empty.
        if (blank(it.ctmno)) continue;
        db.query(
            db::Sql(
                R"(SELECT "ctmname"
                   FROM "CTM"
                   WHERE "_del" = 0 AND "ctmno" = ?
                   ORDER BY "ctmno", "_recno" LIMIT 1)"),
            {it.ctmno}, [&](const db::RowReader& r) {
                it.ctmname = bare(r.text(0));
                return false;
            });
    }
    return items;
}

std::string lastPageKey(db::Database& db, const std::string& kind) {
    const long long q = rentalCount(db, kind);
    if (q == 0) return "";
    // With 130 items the remainder is 18, so the last page starts at the 18th from the top; with
    // 112 it is 0 and the last page is a full 56.
    const long long last = q % kBoardTiles ? q % kBoardTiles : kBoardTiles;
    db::SqlParams p;
    const db::Sql w = boardWhere(kind, p);
    // The rows came highest first: the `last`-th of them is the start of the last page.
    long long i = 0;
    std::string start;
    db.query(db::Sql(R"(SELECT "goodno" FROM "GOODS" WHERE )") + w +
                 R"( ORDER BY "goodno" DESC, "_recno" DESC LIMIT 56)",
             p, [&](const db::RowReader& r) {
                 // Each row overwrites `start` and the reading stops at row `last`. If items
                 // vanished since the count, the lowest row read is the answer.
                 start = bare(r.text(0));
                 return ++i < last;
             });
    return start;
}

std::vector<std::string> rentalKinds(db::Database& db) {
    std::vector<std::string> kinds;
    db.query(db::Sql(R"(SELECT DISTINCT "kindno"
                        FROM "GOODS"
                        WHERE "_del" = 0 AND "rentmk" = 1 AND "kindno" <> ''
                        ORDER BY "kindno")"),
             {}, [&](const db::RowReader& r) {
                 kinds.push_back(bare(r.text(0)));
                 return true;
             });
    return kinds;
}

}  // namespace hd::tickets
