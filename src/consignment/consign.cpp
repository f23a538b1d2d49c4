/*
 * Keeps the stored consignment and consumption documents and the member balances in CGOODS in step
 * with each other. A DocKind carries the table names, texts and sign through the functions, so one
 * path serves both kinds. A save drops empty lines, sorts and numbers the rest, and then, under
 * the write lock, settles the number, reverses the lines on file, adds the new ones and stores the
 * document. A delete runs the same reversal and then marks the rows. Both commit by unlocking, and
 * leaving the lock's scope earlier rolls back. The selections at the end fill work cursors and
 * hand back their aliases.
 */
#include "consignment/consign.h"

#include <algorithm>

#include "core/counters.h"
#include "core/data_errors.h"
#include "core/globals.h"
#include "core/tables.h"
#include "inventory/document_store.h"
#include "platform/text/cp950.h"

namespace hd::consignment {

namespace {

// Trailing blanks go but leading ones stay, so a value padded to its field width and the same
// value typed short give one key.
std::string bare(const std::string& s) {
    return std::string(cp950::rtrim(s));
}

db::Sql tableSql(db::Database& db, const char* table) {
    return db::Sql::tableName(db.catalogue(), table);
}

// A text value as the field of `table` stores it: cut at its width, trailing blanks off.
db::SqlValue stored(db::Database& db, const char* table, const char* field, const std::string& v) {
    return db::Database::toSql(db::Value(v).fitted(*db.tableDef(table)->field(field)), db::FieldType::C);
}

// The key an ordering of line numbers uses: 0 first, equal numbers in entry order (stable sort).
Decimal lineOrder(const db::Value& v) {
    return v.number();
}

}  // namespace

const DocKind& consignmentIn() {
    // The values are positional and most are plain strings, so two swapped entries would still
    // compile; keep them in the order of DocKind's members. The object is static because windows
    // and pick callbacks keep references and pointers to it.
    static const DocKind k{"ctmsin",
                           "CTMSIN",
                           "UJITEM",
                           "CTMSIN_V",
                           "UJITEM_V",
                           "ctmsin_v",
                           "ujitem_v",
                           "CTMSIN_SV",
                           "ctmsinn",
                           "ujinseqno",
                           settings::named::consignNumbersSerial,
                           settings::named::consignNumberHead,
                           +1,
                           "寄倉資料管理系統",
                           "寄倉管理系統",
                           "寄倉單號",
                           "寄倉日期",
                           "寄倉數量",
                           "寄倉單號無法為空白,故不可存檔",
                           "ctmsinsfmt",
                           "寄倉單查詢視窗",
                           "寄倉單查詢視窗",
                           "lookctmsin",
                           "寄倉單選擇視窗",
                           "seekctmsin",
                           "寄倉資料選擇視窗",
                           "pctmsin",
                           "寄倉單列印",
                           "rpctmsin"};
    return k;
}

const DocKind& consumption() {
    // The sign of -1 is what turns the shared balance code round: applying a draw of 3 adds -3 to
    // the balance, and taking it back adds +3.
    static const DocKind k{"ujmop",
                           "UJMOP",
                           "UJPITEM",
                           "UJMOP_V",
                           "UJPITEM_V",
                           "ujmop_v",
                           "ujpitem_v",
                           "UJMOP_SV",
                           "ujmopn",
                           "ujmopseqno",
                           settings::named::drawNumbersSerial,
                           settings::named::drawNumberHead,
                           -1,
                           "領用資料管理系統",
                           "領用管理系統",
                           "領用單號",
                           "領用日期",
                           "領用數量",
                           "領用單號無法為空白,故不可存檔",
                           "ujmopsfmt",
                           "領用單查詢視窗",
                           "領用單查詢處理",
                           "lookujmop",
                           "領用單選擇視窗",
                           "seekujmop",
                           "領用資料選擇視窗",
                           "pujmop",
                           "領用單列印",
                           "rpujmop"};
    return k;
}

Numbering Numbering::inForce(const DocKind& k) {
    Numbering n;
    // Read afresh on each call, so a changed setting takes effect with the next preview or save.
    n.automatic = settings::on(k.serialNumbers);
    // None stored (a string shorter than its place) keeps the blank head a Numbering starts with.
    if (std::string head = settings::storedText(k.numberHead); !head.empty()) n.head = std::move(head);
    return n;
}

core::Counted previewNumber(const DocKind& k) {
    const Numbering n = Numbering::inForce(k);
    if (!n.automatic) return {};
    // Mode '0' looks without advancing, where takeNumber passes '1'. The number shown is therefore
    // a forecast: another station may take it first, and numbers already on file are not passed
    // over here.
    return core::getbotno("SEQNO", k.counter, n.head, '0');
}

bool numberHeld(db::Database& db, const DocKind& k, const std::string& tradeno) {
    bool held = false;
    // Rows marked deleted do not count, so the number of a deleted document can be used again. The
    // callback returns false to stop at the first row, as one is proof enough.
    db.query(db::Sql("SELECT 1 FROM ") + tableSql(db, k.header) +
                 R"( WHERE "_del" = 0 AND "tradeno" = ? LIMIT 1)",
             {stored(db, k.header, "tradeno", tradeno)}, [&](const db::RowReader&) {
                 held = true;
                 return false;
             });
    return held;
}

// ---------------------------------------------------------------- the balance

namespace {

// Such a line has no balance row to move or would move it by zero. Without this test, apply would
// append rows for blank goods.
bool counts(const BalanceLine& l) {
    return !cp950::trim(l.goodno).empty() && !l.qty.isZero();
}

std::vector<std::pair<std::string, db::Value>> balanceKey(const BalanceLine& l) {
    return {{"ctmno", db::Value(bare(l.ctmno))}, {"goodno", db::Value(bare(l.goodno))}};
}

}  // namespace

void takeBack(db::Database& db, const std::vector<BalanceLine>& lines, int sign) {
    // The result of addTo is ignored on purpose of the rule that a missing row stays missing. With
    // sign +1 a line of 5 changes the balance by -5, with sign -1 by +5.
    for (const BalanceLine& l : lines)
        if (counts(l)) db.addTo("CGOODS", balanceKey(l), {{"quantity", Decimal(-sign) * l.qty}});
}

void apply(db::Database& db, const std::vector<BalanceLine>& lines, int sign) {
    // Lines are worked one at a time, so when two lines name the same new goods, the first appends
    // the row and the second finds it and adds to it.
    for (const BalanceLine& l : lines) {
        if (!counts(l)) continue;
        // A draw can take the balance below zero: 4 drawn against goods with no row appends a row
        // of -4.
        const Decimal q = Decimal(sign) * l.qty;
        // Under the write lock: a row another station appends meanwhile waits for this commit.
        if (db.addTo("CGOODS", balanceKey(l), {{"quantity", q}}) != 0) continue;
        const db::FieldDef& quantity = *db.tableDef("CGOODS")->field("quantity");
        // The insert below writes the number directly, so its width is checked first. The throw
        // may leave earlier lines already applied, which is why the caller has to roll back the
        // whole transaction.
        if (!q.fits(quantity.width(), quantity.decimals()))
            throw db::FieldOverflow("CGOODS", quantity, q.round(quantity.decimals()).toString());
        db.execute(
            R"(INSERT INTO "CGOODS" ("ctmno", "goodno", "quantity") VALUES (?, ?, ?))",
            {stored(db, "CGOODS", "ctmno", l.ctmno), stored(db, "CGOODS", "goodno", l.goodno), q.toDouble()});
    }
}

std::vector<BalanceLine> storedLines(db::Database& db, const DocKind& k, const std::string& tradeno) {
    std::vector<BalanceLine> out;
    // Member and goods come from the line rows, not from the header, so a reversal reaches the
    // balance that the line was booked to. Quantities are read back as decimals of three places,
    // so sums do not carry floating-point remainders.
    db.query(db::Sql(R"(SELECT "ctmno", "goodno", "tradeqty" FROM )") + tableSql(db, k.lines) +
                 R"( WHERE "_del" = 0 AND "tradeno" = ? ORDER BY "_recno")",
             {stored(db, k.lines, "tradeno", tradeno)}, [&](const db::RowReader& r) {
                 out.push_back({r.text(0), r.text(1), Decimal::fromDouble(r.real(2), 3)});
                 return true;
             });
    return out;
}

// A stored balance of zero and a missing row both return 0; `found` is what tells them apart.
// Should several live rows share the key, the one with the lowest record number answers.
Decimal balance(db::Database& db, const std::string& ctmno, const std::string& goodno, bool* found) {
    Decimal v;
    bool hit = false;
    db.query(
        R"(SELECT "quantity"
           FROM "CGOODS"
           WHERE "_del" = 0 AND "ctmno" = ? AND "goodno" = ?
           ORDER BY "_recno" LIMIT 1)",
        {stored(db, "CGOODS", "ctmno", ctmno), stored(db, "CGOODS", "goodno", goodno)},
        [&](const db::RowReader& r) {
            v = Decimal::fromDouble(r.real(0), 3);
            hit = true;
            return false;
        });
    if (found) *found = hit;
    return v;
}

// ---------------------------------------------------------------- save and delete

namespace {

// The next automatic number, taken inside the caller's transaction, passing over numbers a live
// document holds (the counter may have been set back). None when the counter is full (said).
core::Counted takeNumber(db::Database& db, const DocKind& k, const Numbering& n) {
    // Each pass advances the counter, so a number found on file is skipped for good once the
    // transaction commits. The limit on passes keeps a long run of used numbers from holding the
    // write lock without end.
    for (int tries = 0; tries < 100000; ++tries) {
        core::Counted no = core::getbotno("SEQNO", k.counter, n.head, '1');
        if (!no || !numberHeld(db, k, no.number)) return no;
    }
    return {};
}

}  // namespace

// The result starts as Failed, so a return that sets no outcome reports a failure. Everything up
// to the lock works on copies of the window's rows, which leaves the database untouched if the
// save stops there.
DocResult saveDocument(db::DataSession& s, const DocKind& k, db::Cursor& header, db::Cursor& lines,
                       bool isNew) {
    DocResult out;
    db::Database& db = s.db();
    const Numbering numbering = Numbering::inForce(k);
    // An existing document keeps its number even when automatic numbering is on.
    const bool numbered = isNew && numbering.automatic;
    std::string tradeno = bare(header.str("tradeno"));
    // A blank number is accepted for a new automatic document, since its number is not taken until
    // the lock is held.
    if (!numbered && cp950::trim(tradeno).empty()) {
        out.outcome = DocResult::Refused;
        out.said = core::Outcome::info(k.blankNumber, "tradeno");
        return out;
    }
    const Date date = header.date("datadate");
    const std::string ctmno = bare(header.str("ctmno"));

    // The lines as they will be stored: with goods and a quantity, in line order, 1..n, each
    // with a key of its own.
    std::vector<std::vector<db::Value>> kept;
    const int goodsAt = lines.fieldIndex("goodno"), qtyAt = lines.fieldIndex("tradeqty");
    const int lineAt = lines.fieldIndex("line_no"), keyAt = lines.fieldIndex("pkno");
    if (!lines.scan([&](db::Cursor& l) {
            if (cp950::trim(l.str("goodno")).empty() || l.num("tradeqty").isZero()) return true;
            kept.push_back(l.row());
            return true;
        })) {
        out.said = inventory::documentSaveFailed();
        return out;
    }
    // Line numbers 2, 0, 1 sort to 0, 1, 2 and are then rewritten as 1, 2, 3. Stability matters
    // for several lines still at 0, which would otherwise lose the order they were entered in.
    std::stable_sort(kept.begin(), kept.end(), [lineAt](const auto& a, const auto& b) {
        return lineOrder(a[static_cast<size_t>(lineAt)]) < lineOrder(b[static_cast<size_t>(lineAt)]);
    });
    int64_t imaxno = header.integer("imaxno");
    std::vector<BalanceLine> now;
    for (size_t i = 0; i < kept.size(); ++i) {
        kept[i][static_cast<size_t>(lineAt)] = db::Value(Decimal(static_cast<long long>(i + 1)));
        // Line numbers change with every save, but a key once given stays with its line. With
        // imaxno at 5, two lines without a key get 6 and 7, and 7 goes into the header so that
        // later lines continue from 8.
        if (kept[i][static_cast<size_t>(keyAt)].integer() == 0)
            kept[i][static_cast<size_t>(keyAt)] = db::Value(static_cast<int64_t>(++imaxno));
        now.push_back({ctmno, kept[i][static_cast<size_t>(goodsAt)].text(),
                       kept[i][static_cast<size_t>(qtyAt)].number()});
    }

    core::HeldLock lock(db);
    // The number check, the reading of the old lines and all writes happen after this point, so no
    // other station can change the document or the balance between them.
    if (!lock.lockfdb(true)) {
        out.said = inventory::documentSaveFailed();
        return out;
    }
    try {
        // Taking the number inside the transaction ties the counter to the document: if a later
        // step fails, the advance is rolled back as well.
        if (numbered) {
            const core::Counted taken = takeNumber(db, k, numbering);
            if (!taken) {
                out.said = taken.said;  // said once the lock's scope has rolled back
                return out;
            }
            tradeno = taken.number;
        } else if (isNew && numberHeld(db, k, tradeno)) {
            // Never a second document under one number, nor a merge with its lines.
            out.outcome = DocResult::Refused;
            out.said = inventory::documentNumberOnFile();
            return out;
        }
        // What is stored now goes back: the member and goods of the last save.
        takeBack(db, storedLines(db, k, tradeno), k.sign);
        // Must follow the take-back. Normally 20 on hand with 5 stored and 8 now gives 15, then
        // 23. If the balance row is missing, the take-back does nothing and 8 is appended; in
        // reverse order the row would be appended at 8 and then cut to 3.
        apply(db, now, k.sign);

        // Has to come after storedLines has been read, because this replaces the very lines the
        // take-back depends on. A false result returns without unlocking, which undoes the balance
        // moves too.
        const bool ok = inventory::storeDocument(
            db, k.header, k.tag, !isNew, header, tradeno,
            [&](db::Cursor& h) {
                h.replace("ctmno", db::Value(ctmno));
                // Taking the larger value keeps the highest key from ever going down, so a key
                // already given out is not given again.
                h.replace("imaxno", db::Value(std::max<int64_t>(imaxno, h.integer("imaxno"))));
            },
            k.lines, lines, kept,
            [&](db::Cursor& li, size_t) {
                // Date and member are repeated on each line. When a document moves from member A
                // to B, the next save thus reverses the quantities from A, as stored on the lines,
                // and adds them to B.
                li.replace("datadate", db::Value(date));
                li.replace("ctmno", db::Value(ctmno));
            });
        if (!ok) {
            out.said = inventory::documentSaveFailed();
            return out;
        }
    } catch (const std::exception&) {
        out.said = core::withReason(inventory::documentSaveFailed());
        return out;  // the lock's scope rolls back
    }
    // This commits; the views are re-read after it, so they show what is really on file.
    lock.unlockdb();

    inventory::showStored(header, lines, tradeno);
    out.outcome = DocResult::Saved;
    out.tradeno = tradeno;
    return out;
}

DocResult deleteDocument(db::Database& db, const DocKind& k, const std::string& tradeno) {
    DocResult out;
    out.tradeno = tradeno;
    core::HeldLock lock(db);
    if (!lock.lockfdb(true)) {
        out.said = inventory::documentSaveFailed();
        return out;
    }
    try {
        // Asked under the lock, because another station may have deleted the document since it was
        // shown. Stopping here keeps its quantities from being given back a second time.
        if (!numberHeld(db, k, tradeno)) {
            out.said = inventory::documentSaveFailed();
            return out;
        }
        // What is stored now goes back, not what the window showed.
        takeBack(db, storedLines(db, k, tradeno), k.sign);
        // The lines are marked after the take-back has read them, since storedLines sees live rows
        // only. Marked rows remain in the table.
        db.execute(db::Sql("UPDATE ") + tableSql(db, k.lines) +
                       R"( SET "_del" = 1 WHERE "_del" = 0 AND "tradeno" = ?)",
                   {stored(db, k.lines, "tradeno", tradeno)});
        db.execute(db::Sql("UPDATE ") + tableSql(db, k.header) +
                       R"( SET "_del" = 1 WHERE "_del" = 0 AND "tradeno" = ?)",
                   {stored(db, k.header, "tradeno", tradeno)});
    } catch (const std::exception&) {
        out.said = core::withReason(inventory::documentSaveFailed());
        return out;
    }
    lock.unlockdb();
    // Saved also stands for a completed delete.
    out.outcome = DocResult::Saved;
    return out;
}

// ---------------------------------------------------------------- selections

std::string selectDocuments(db::DataSession& s, const DocKind& k, const Date& from, const Date& to,
                            const std::string& member) {
    db::Database& db = s.db();
    const std::string alias = core::tempfile('C');
    // Dates are compared as ISO text, whose order is the order of the calendar. Documents without
    // a date are left out, even when the range has no lower bound.
    db::Cursor& c = s.query(
        db::Sql(R"(SELECT h."tradeno" AS tradeno, h."datadate" AS datadate, h."ctmno" AS ctmno,
                       COALESCE((SELECT x."ctmname" FROM "CTM" x WHERE x."_del" = 0
                           AND x."ctmno" = h."ctmno" ORDER BY x."_recno" LIMIT 1), '') AS ctmname
                   FROM )") +
            tableSql(db, k.header) +
            R"( h
               WHERE h."_del" = 0 AND h."datadate" >= ? AND h."datadate" <= ? AND h."datadate" <> ''
               ORDER BY h."datadate", h."tradeno")",
        {from.toIso(), to.toIso()}, alias, {{"ctmname", db::C(50)}});
    // An empty to date finds nothing, as no date lies on or before it.
    if (to.isEmpty()) c.scan([](db::Cursor& r) { return r.deleteRow(), true; });
    // The member over the length of the text typed: a short text matches every number it begins.
    const std::string typed = cp950::cut(member, 10);
    if (!cp950::trim(typed).empty())
        c.scan([&](db::Cursor& r) {
            // Padding the stored number to ten places makes typed trailing blanks count: "A1"
            // matches A1, A10 and A123, while "A1" followed by a blank matches A1 but not A10.
            if (cp950::pad(r.str("ctmno"), 10).compare(0, typed.size(), typed) != 0) r.deleteRow();
            return true;
        });
    c.goTop();
    return alias;
}

std::string selectStoredGoods(db::DataSession& s, const std::string& fromMember, const std::string& toMember,
                              const std::string& fromGoods, const std::string& toGoods) {
    const std::string alias = core::tempfile('C');
    auto ten = [](const std::string& v) { return cp950::pad(cp950::cut(v, 10), 10); };
    // Bounds are brought to exactly ten places so that they compare evenly with the goods numbers,
    // which the scan below cuts and pads the same way. The member bounds lose their padding again
    // for the query.
    const std::string bc = ten(fromMember), ec = ten(toMember), bg = ten(fromGoods), eg = ten(toGoods);
    db::Cursor& c = s.query(
        R"(SELECT g."ctmno" AS ctmno, g."goodno" AS goodno, g."quantity" AS quantity,
               COALESCE((SELECT m."ctmname" FROM "CTM" m WHERE m."_del" = 0
                   AND m."ctmno" = g."ctmno" ORDER BY m."_recno" LIMIT 1), '') AS ctmname,
               COALESCE((SELECT x."goodname" FROM "GOODS" x WHERE x."_del" = 0
                   AND x."goodno" = g."goodno" ORDER BY x."_recno" LIMIT 1), '') AS goodname,
               COALESCE((SELECT x."unit" FROM "GOODS" x WHERE x."_del" = 0
                   AND x."goodno" = g."goodno" ORDER BY x."_recno" LIMIT 1), '') AS unit
           FROM "CGOODS" g
           WHERE g."_del" = 0 AND g."ctmno" >= ? AND g."ctmno" <= ?
           ORDER BY g."ctmno", g."goodno")",
        {std::string(cp950::rtrim(bc)), std::string(cp950::rtrim(ec))}, alias,
        {{"ctmname", db::C(50)}, {"goodname", db::C(98)}, {"unit", db::C(4)}});
    // Goods over their first ten places: a longer number equals a bound it begins with.
    c.scan([&](db::Cursor& r) {
        const std::string g = ten(r.str("goodno"));
        if (cp950::compare(g, bg) < 0 || cp950::compare(g, eg) > 0) r.deleteRow();
        return true;
    });
    c.goTop();
    return alias;
}

std::string printRows(db::DataSession& s, const DocKind& k, db::Cursor& lines) {
    db::Database& db = s.db();
    const db::TableDef& t = *db.tableDef(k.lines);
    const std::string alias = core::tempfile('C');
    // The condition is never true, so this yields an empty cursor with the columns of the lines
    // table. The rows then come from the window's cursor, which means the print shows what the
    // window holds.
    db::Cursor& w = s.query(
        db::Sql("SELECT ") + db::Sql::fieldList(t) + " FROM " + tableSql(db, k.lines) + " WHERE 1 = 0", {},
        alias);
    inventory::appendInLineOrder(w, lines);
    w.goTop();
    return alias;
}

}  // namespace hd::consignment
