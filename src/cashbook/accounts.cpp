/*
 * Numbers and saves the accounts and lays out their quick keys three to a row. saveAccounts drives
 * the work: it numbers new rows in the buffer, then under one write transaction commits them,
 * renumbers those whose number was taken and rebuilds the quick keys. A false result or an
 * exception on the way rolls the database back. Both cursors must already be open under their
 * aliases, as openAccountTables leaves them.
 */
#include "cashbook/accounts.h"

#include <algorithm>

#include "platform/db/transaction.h"
#include "platform/text/cp950.h"

namespace hd::cashbook {

namespace {

std::string bare(std::string_view s) {
    return std::string(cp950::rtrim(s));
}

}  // namespace

std::vector<QuickRow> quickKeyRows(const std::vector<QuickKey>& accounts) {
    std::vector<QuickRow> rows;
    // An index divisible by three opens a row, so rows.back() exists before it is used. Seven
    // accounts open rows at k = 0, 3 and 6, and the last row keeps two blank slots.
    for (size_t k = 0; k < accounts.size(); ++k) {
        if (k % 3 == 0) rows.emplace_back();
        rows.back()[k % 3] = accounts[k];
    }
    return rows;
}

std::vector<QuickRow> storedQuickKeys(db::Cursor& c) {
    struct Numbered {
        int64_t pkno;
        long long at;
        QuickRow row;
    };
    std::vector<Numbered> all;
    long long at = 0;
    c.scan([&](db::Cursor& r) {
        Numbered n{r.integer("pkno"), at++, {}};
        // Slots count from 0 in the array but from 1 in the field names, so slot 0 reads itemno1,
        // itemname1 and ctmno1.
        for (int slot = 0; slot < 3; ++slot) {
            const std::string s = std::to_string(slot + 1);
            n.row[static_cast<size_t>(slot)] = {bare(r.str("itemno" + s)), bare(r.str("itemname" + s)),
                                                bare(r.str("ctmno" + s))};
        }
        all.push_back(std::move(n));
        return true;
    });
    // The sort is stable, so rows sharing a pkno stay in the order they were scanned.
    std::stable_sort(all.begin(), all.end(),
                     [](const Numbered& a, const Numbered& b) { return a.pkno < b.pkno; });
    std::vector<QuickRow> out;
    for (auto& n : all) out.push_back(std::move(n.row));
    c.goTop();
    return out;
}

void openAccountTables(db::DataSession& s) {
    s.use("COSTI3_V", kQuickKeys).setBuffering(db::Buffering::Table);
    s.use("CTM", "ctm").setOrder("ctmn");
    db::Cursor& a = s.use("COSTI_V", kAccounts);
    a.setBuffering(db::Buffering::Table);
    a.goTop();
    s.select(kAccounts);
}

// Deleted rows are not counted, so the number of a deleted top row can be handed out again.
int64_t highestAccountKey(db::Database& db) {
    int64_t top = 0;
    db.query(R"(SELECT COALESCE(MAX("pkno"), 0) FROM "COSTI" WHERE "_del" = 0)", {},
             [&](const db::RowReader& r) {
                 top = r.int64(0);
                 return false;
             });
    return top;
}

namespace {

// Rows without an account number leave the list; new rows are numbered above the highest of it.
void numberNewRows(db::Cursor& a, int64_t& pimaxno) {
    a.scan([](db::Cursor& r) {
        if (cp950::trim(r.str("itemno")).empty()) r.deleteRow();
        return true;
    });
    // The highest number must be known before the first one is given, hence separate passes. A
    // buffer holding 4, 0, 9, 0 ends as 4, 10, 9, 11.
    int64_t top = 0;
    a.scan([&](db::Cursor& r) {
        top = std::max<int64_t>(top, r.integer("pkno"));
        return true;
    });
    a.scan([&](db::Cursor& r) {
        if (r.integer("pkno") == 0) r.replace("pkno", db::Value(++top));
        return true;
    });
    pimaxno = std::max(pimaxno, top);
}

// Under the write lock: a number another station stored since this window opened stays with its
// row, and the rows of this save that took it get new ones above every number.
void renumberTaken(db::Database& db, int64_t& pimaxno) {
    const int64_t storedTop = highestAccountKey(db);
    std::vector<int64_t> again;
    // The row with the lowest _recno keeps a shared number. If records 5 and 9 both hold 12 and 12
    // is the highest, record 9 gets 13. The record numbers are collected first, so the updates do
    // not disturb the query that finds them.
    db.query(
        R"(SELECT "_recno"
           FROM "COSTI" AS c
           WHERE "_del" = 0 AND EXISTS (SELECT 1 FROM "COSTI" AS o WHERE o."_del" = 0
                   AND o."pkno" = c."pkno" AND o."_recno" < c."_recno")
           ORDER BY "_recno")",
        {}, [&](const db::RowReader& r) {
            again.push_back(r.int64(0));
            return true;
        });
    int64_t next = std::max(storedTop, pimaxno);
    for (int64_t recno : again)
        db.execute(R"(UPDATE "COSTI" SET "pkno" = ? WHERE "_recno" = ?)", {++next, recno});
    pimaxno = std::max(pimaxno, next);
}

// The quick keys made anew from COSTI as it stands now, rows of other stations included.
bool rebuildQuickKeys(db::Database& db, db::Cursor& q) {
    // The requery brings in rows other stations stored, so the delete pass below covers them too.
    if (!q.requery()) return false;
    std::vector<QuickKey> accounts;
    db.query(
        R"(SELECT "itemno", "itemname", "ctmno"
           FROM "COSTI"
           WHERE "_del" = 0
           ORDER BY "itemno", "_recno")",
        {}, [&](const db::RowReader& r) {
            accounts.push_back({r.text(0), r.text(1), r.text(2)});
            return true;
        });
    q.scan([](db::Cursor& r) {
        r.deleteRow();
        return true;
    });
    int64_t n = 0;
    for (const QuickRow& row : quickKeyRows(accounts)) {
        q.appendBlank();
        for (int slot = 0; slot < 3; ++slot) {
            const std::string sfx = std::to_string(slot + 1);
            const QuickKey& k = row[static_cast<size_t>(slot)];
            if (!k.itemno.empty()) q.replace("itemno" + sfx, db::Value(k.itemno));
            if (!k.itemname.empty()) q.replace("itemname" + sfx, db::Value(k.itemname));
            if (!k.ctmno.empty()) q.replace("ctmno" + sfx, db::Value(k.ctmno));
        }
        q.replace("pkno", db::Value(++n));
    }
    return q.commit(true, true).ok;
}

}  // namespace

// Numbering happens before the transaction, so after a refused save the new rows keep their
// numbers in the buffer. pimaxno is not lowered by the rollback either; numbers may be skipped.
core::Reply saveAccounts(db::DataSession& s, int64_t& pimaxno) {
    db::Cursor& a = s.at(kAccounts);
    db::Cursor& q = s.at(kQuickKeys);
    db::Database& db = s.db();
    numberNewRows(a, pimaxno);

    const core::Outcome failed = core::Outcome::warning("存檔不成功請重存!");
    db::WriteTransaction tx(db);
    if (!tx.begin()) return core::Reply::no(failed);
    bool ok = true;
    try {
        ok = a.commit(true, true).ok;
        if (ok) renumberTaken(db, pimaxno);
        if (ok) ok = rebuildQuickKeys(db, q);
    } catch (const std::exception&) {
        ok = false;
    }
    if (ok) {
        tx.commit();
        return core::Reply::yes(core::Outcome::info("存檔完畢!"));
    }
    // The rollback comes before the requery, so the quick keys are read back as they stood before
    // this save.
    tx.rollback();
    q.revert(true);  // the quick keys are made anew by the next save
    q.requery();
    return core::Reply::no(failed);
}

}  // namespace hd::cashbook
