/*
 * Edits a cash voucher in two buffered cursors, header and lines, and writes both in one
 * transaction. A changed line goes into the line buffer first; the header's totals and its last
 * line key in imaxno are then brought in step, so the two cursors must belong to the same open
 * voucher. Scans move the cursor, which is why several functions note the record number and go
 * back to it. A save tidies the buffers in prepareVoucherSave, begins the transaction, settles the
 * voucher number or the changed-elsewhere check in voucherInSave, and only then commits header and
 * lines.
 */
#include "cashbook/vouchers.h"

#include <vector>

#include "core/counters.h"
#include "core/globals.h"
#include "core/lookup.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "core/numbers.h"
#include "core/tables.h"
#include "platform/db/transaction.h"
#include "platform/text/cp950.h"
#include "ui/grids/xbrowse.h"

namespace hd::cashbook {

namespace {

// Only trailing blanks go; leading ones stay and count when codes are compared.
std::string bare(std::string_view s) {
    return std::string(cp950::rtrim(s));
}

bool blank(std::string_view s) {
    return cp950::trim(s).empty();
}

// Whether a row of `table` has `field` equal to `value` (trailing blanks aside).
bool held(db::Database& db, db::SqlLiteral exists, const std::string& value) {
    bool found = false;
    // The row's content does not matter: the callback running at all is the answer, and returning
    // false ends the reading.
    db.query(db::Sql(exists), {bare(value)}, [&](const db::RowReader&) {
        found = true;
        return false;
    });
    return found;
}

bool voucherExists(db::Database& db, const std::string& tradeno) {
    return held(db, R"(SELECT 1 FROM "CASH" WHERE "_del" = 0 AND "tradeno" = ? LIMIT 1)", tradeno);
}

// Line numbers 1 … n in the cursor's order, nothing else.
void numberLines(db::Cursor& lines) {
    // Unlike renumberLines this hands out no keys and does not restore the cursor, so the callers
    // position it themselves afterwards.
    int64_t n = 0;
    lines.scan([&](db::Cursor& r) {
        ++n;
        // Compared first, so that a line already carrying the right number is not written again.
        if (r.num("line_no") != Decimal(static_cast<long long>(n)))
            r.replace("line_no", db::Value(Decimal(n)));
        return true;
    });
}

// Rounded to cents before the test, so digits beyond the second decimal do not decide whether an
// amount fits.
bool fitsAmount(const Decimal& d) {
    return d.round(2).fits(14, 2);
}

struct Sums {
    Decimal income, expense;
};
Sums sums(db::Cursor& lines) {
    Sums s;
    // 0 stands for "past the end": there is then no record to return to, and the cursor stays
    // where the scan leaves it.
    const long long rn = lines.eof() ? 0 : lines.recno();
    lines.scan([&](db::Cursor& r) {
        s.income += r.num("tpricea");
        s.expense += r.num("tpriceb");
        return true;
    });
    if (rn != 0) lines.goRecord(rn);
    return s;
}

}  // namespace

// ---- settings

bool serialNumbering() {
    // The setting means "numbers are typed", so the answer is its opposite.
    return !settings::on(settings::named::cashVoucherNumbersOwn);
}

std::string voucherHead() {
    return settings::storedText(settings::named::cashVoucherNumberHead);
}

int amountDecimals() {
    return settings::amountDecimals();
}

std::string amountText(const Decimal& amount, int decimals) {
    return std::string(cp950::trim(core::getcomma(amount, 14, decimals)));
}

// ---- tables

void openVoucherTables(db::DataSession& s) {
    // The header is buffered by row and the lines by table, so several changed lines can wait
    // together for the one commit in saveVoucher.
    db::Cursor& head = s.use("CASH_V", kVouchers);
    head.setBuffering(db::Buffering::Row);
    head.goTop();
    s.use("CASHI_V", kLines).setBuffering(db::Buffering::Table);
    s.use("COSTI", "costi").setOrder("itemn");
    s.use("COSTI3_SV", "costi3_sv");
    s.use("CTM", "ctm").setOrder("ctmn");
    s.select(kVouchers);
}

std::string accountName(db::DataSession& s, const std::string& itemno) {
    // An unopened costi or a blank code gives an empty name without a lookup.
    if (!s.used("costi") || blank(itemno)) return {};
    return bare(core::getfldname(s, db::Value(bare(itemno)), "costi", "itemno", "itemname").text());
}

// Works like accountName, but the number is first cut to 10 places, the width of ctmno.
std::string memberName(db::DataSession& s, const std::string& ctmno) {
    if (!s.used("ctm") || blank(ctmno)) return {};
    return bare(
        core::getfldname(s, db::Value(bare(cp950::cut(ctmno, 10))), "ctm", "ctmno", "ctmname").text());
}

bool accountExists(db::Database& db, const std::string& itemno) {
    return held(db, R"(SELECT 1 FROM "COSTI" WHERE "_del" = 0 AND "itemno" = ? LIMIT 1)", itemno);
}

bool memberExists(db::Database& db, const std::string& ctmno) {
    return held(db, R"(SELECT 1 FROM "CTM" WHERE "_del" = 0 AND "ctmno" = ? LIMIT 1)", ctmno);
}

// ---- numbers

core::Counted previewVoucherNumber() {
    // The last argument tells the two uses of the counter apart: '0' here only shows the next
    // number, '1' in takeVoucherNumber uses it up.
    return core::getbotno2("SEQNO", "casseqno", voucherHead(), '0');
}

core::Counted takeVoucherNumber(db::Database& db) {
    // One lock over the whole walk: the numbers passed over are taken like the one kept.
    core::HeldLock lock(db);
    // Without the lock no number is drawn, and the empty result makes voucherInSave refuse the
    // save.
    if (!lock.lockfdb()) return {};
    core::Counted n;
    // Draws until CASH does not hold the number. If the counter would give 5 and vouchers 5 and 6
    // exist, the loop runs three times and returns 7. A counter that yields nothing ends the loop
    // as well, and its message travels back in n.
    do {
        n = core::getbotno2("SEQNO", "casseqno", voucherHead(), '1');
    } while (n && voucherExists(db, n.number));
    if (!n) return n;
    lock.unlockdb();
    return n;
}

// ---- lines

int64_t nextLineKey(db::Cursor& head) {
    // The key is counted up in the header's buffer and not lowered when a line is removed, so a
    // removed line's key is not handed out again. With imaxno 7 the new line gets 8 and imaxno
    // becomes 8.
    const int64_t k = head.integer("imaxno") + 1;
    head.replace("imaxno", db::Value(k));
    return k;
}

// Income and expense are handled apart: one sum that does not fit leaves its own header field as
// it was, while the other is still written.
void sumTotals(db::Cursor& head, db::Cursor& lines) {
    const Sums s = sums(lines);
    // A sum the header cannot hold is left out: the save refuses it (prepareVoucherSave).
    if (fitsAmount(s.income)) head.replace("tpricea", db::Value(s.income));
    if (fitsAmount(s.expense)) head.replace("tpriceb", db::Value(s.expense));
}

void renumberLines(db::Cursor& head, db::Cursor& lines) {
    const long long rn = lines.eof() ? 0 : lines.recno();
    int64_t n = 0;
    lines.scan([&](db::Cursor& r) {
        ++n;
        if (r.num("line_no") != Decimal(static_cast<long long>(n)))
            r.replace("line_no", db::Value(Decimal(n)));
        // Only a line without a key gets one. Existing keys must not change, because LineEntry
        // finds its line again by pkno.
        if (r.integer("pkno") == 0) r.replace("pkno", db::Value(nextLineKey(head)));
        return true;
    });
    if (rn != 0) lines.goRecord(rn);
}

// Fills in only what is still 0, so entering the cell again changes neither number nor key.
void enterLineNumber(db::Cursor& head, db::Cursor& lines, int row) {
    if (lines.eof()) return;
    if (lines.num("line_no").isZero()) lines.replace("line_no", db::Value(Decimal(row)));
    if (lines.integer("pkno") == 0) lines.replace("pkno", db::Value(nextLineKey(head)));
}

// The account is checked before the amounts, so an empty entry is told about the account first.
// This looks at the entry alone; whether the voucher's totals can take it is the task of lineFits.
core::Outcome lineRefusal(const LineEntry& e) {
    if (blank(e.itemno)) return core::Outcome::info("科目代號不可為空白!", "itemno");
    if (e.income.isZero() && e.expense.isZero()) return core::Outcome::info("金額不可為空白!", "amount");
    if (!fitsAmount(e.income) || !fitsAmount(e.expense))
        return core::Outcome::info("金額超出範圍!", "amount");
    return {};
}

void quickAmounts(db::Cursor& lines, LineEntry& e, bool income, const Decimal& amount) {
    e.income = e.expense = Decimal();
    (income ? e.income : e.expense) = amount;
    if (e.pkno == 0) return;
    const long long rn = lines.eof() ? 0 : lines.recno();
    // The locate must come first in the condition: it moves the cursor to the line whose amounts
    // the next two tests read.
    if (lines.locate([&](db::Cursor& r) { return r.integer("pkno") == e.pkno; }) &&
        !lines.num("tpricea").isZero() && !lines.num("tpriceb").isZero())
        (income ? e.expense : e.income) = lines.num(income ? "tpriceb" : "tpricea");
    if (rn != 0) lines.goRecord(rn);
}

// The entry replaces its line's old amounts, so these come off the sums before the new ones are
// added. With income 1000 in total, a line of 300 changed to 500 is tested as 1200, not 1500. A
// new entry has nothing to take off.
bool lineFits(db::Cursor& lines, const LineEntry& e) {
    Sums s = sums(lines);
    const long long rn = lines.eof() ? 0 : lines.recno();
    if (e.pkno != 0 && lines.locate([&](db::Cursor& r) { return r.integer("pkno") == e.pkno; })) {
        s.income -= lines.num("tpricea");
        s.expense -= lines.num("tpriceb");
    }
    if (rn != 0) lines.goRecord(rn);
    return fitsAmount(s.income + e.income) && fitsAmount(s.expense + e.expense);
}

std::optional<long long> confirmLine(db::Cursor& head, db::Cursor& lines, const LineEntry& e) {
    // Both tests run before anything is written, so a refused entry leaves the buffers and imaxno
    // untouched. The room test concerns new lines only.
    if (!lineFits(lines, e) || (e.pkno == 0 && ui::noRoomForLine(lines))) return std::nullopt;
    std::optional<long long> written;
    // Writes just the fields the entry carries; the line's other fields keep their values. The
    // line number is left to renumberLines below.
    auto put = [&](db::Cursor& l) {
        l.replace("ctmno", db::Value(bare(e.ctmno)));
        l.replace("itemno", db::Value(bare(e.itemno)));
        l.replace("rem", db::Value(bare(e.rem)));
        l.replace("tpricea", db::Value(e.income));
        l.replace("tpriceb", db::Value(e.expense));
        written = l.recno();
    };
    if (e.pkno == 0) {
        const int64_t k = nextLineKey(head);
        lines.appendBlank();
        lines.replace("pkno", db::Value(k));
        put(lines);
    } else if (lines.locate([&](db::Cursor& r) { return r.integer("pkno") == e.pkno; })) {
        put(lines);
    }
    // Totals and numbering are brought up to date even if no line had the key; the result is then
    // nullopt.
    sumTotals(head, lines);
    renumberLines(head, lines);
    if (written) lines.goRecord(*written);
    return written;
}

// Counts rows in the cursor's present order until it meets the current record, so the place is not
// the same thing as line_no, which may have gaps.
int linePlace(db::Cursor& lines) {
    if (lines.eof()) return 0;
    const long long rn = lines.recno();
    int place = 0, at = 0;
    lines.scan([&](db::Cursor& r) {
        ++place;
        if (r.recno() == rn) {
            at = place;
            return false;
        }
        return true;
    });
    lines.goRecord(rn);
    return at;
}

void removeLine(db::Cursor& head, db::Cursor& lines) {
    if (lines.eof()) return;
    // The place has to be taken while the row still exists. Removing the third line makes the
    // second current; removing the first passes 0, which goPlace turns into the first row.
    const int place = linePlace(lines);
    lines.deleteRow();
    // With the setting off the remaining numbers keep their gap until the next confirmLine, which
    // numbers the lines regardless.
    if (settings::on(settings::named::renumberLines)) numberLines(lines);
    sumTotals(head, lines);
    goPlace(lines, place - 1);
}

// A place of 1 or less means the first row, and so does one beyond the last, so the cursor is not
// left past the end while rows exist.
void goPlace(db::Cursor& c, int place) {
    c.goTop();
    if (place > 1) c.skip(place - 1);
    if (c.eof()) c.goTop();
}

// Appending can only add at the end, so the whole sequence is rebuilt. The copies are new records:
// a record number noted before the call no longer names a living row, whereas pkno is copied and
// stays valid.
bool insertBlankAfter(db::Cursor& c) {
    if (c.eof()) return false;
    const int place = linePlace(c);
    std::vector<std::vector<db::Value>> rows;
    c.scan([&](db::Cursor& r) {
        rows.push_back(r.row());
        return true;
    });
    std::vector<db::Value> blankRow;
    for (const auto& f : c.def().fields) blankRow.push_back(db::Value::empty(f.type()));
    // The place counts from 1, so used as an offset it points just behind the current row. For
    // rows A, B, C with B current, place 2 gives A, B, blank, C, and the blank row ends up at
    // place 3.
    rows.insert(rows.begin() + place, blankRow);
    c.scan([](db::Cursor& r) {
        r.deleteRow();
        return true;
    });
    // Empty values are skipped because a freshly appended row is already empty, which also leaves
    // the inserted row entirely blank.
    for (const auto& r : rows) {
        c.appendBlank();
        for (int i = 0; i < c.fieldCount(); ++i)
            if (!r[static_cast<size_t>(i)].isEmptyValue()) c.replace(i, r[static_cast<size_t>(i)]);
    }
    goPlace(c, place + 1);
    return true;
}

bool insertLine(db::Cursor& head, db::Cursor& lines) {
    if (ui::noRoomForLine(lines) || !insertBlankAfter(lines)) return false;
    // The new line's record is noted because numberLines moves the cursor, and the key below must
    // go to that line. The totals need no update, as a blank line adds nothing. If it never gets
    // an account, prepareVoucherSave drops it.
    const long long rn = lines.recno();
    numberLines(lines);
    lines.goRecord(rn);
    lines.replace("pkno", db::Value(nextLineKey(head)));
    return true;
}

bool copyLine(db::Cursor& head, db::Cursor& lines) {
    if (lines.eof() || ui::noRoomForLine(lines)) return false;
    std::vector<db::Value> src = lines.row();
    lines.goBottom();
    const Decimal last = lines.num("line_no");
    const Sums s = sums(lines);
    if (!fitsAmount(s.income + src[lines.fieldIndex("tpricea")].number()) ||
        !fitsAmount(s.expense + src[lines.fieldIndex("tpriceb")].number()))
        return false;
    // The key is drawn only after the totals have been checked, so a refused copy uses none up.
    const int64_t k = nextLineKey(head);
    lines.appendBlank();
    for (int i = 0; i < lines.fieldCount(); ++i)
        if (!src[static_cast<size_t>(i)].isEmptyValue()) lines.replace(i, src[static_cast<size_t>(i)]);
    // The copied values include the source's key and number; both are replaced here, otherwise two
    // lines would answer to one pkno.
    lines.replace("pkno", db::Value(k));
    lines.replace("line_no", db::Value(last + Decimal(1)));
    const long long rn = lines.recno();
    sumTotals(head, lines);
    lines.goRecord(rn);
    return true;
}

// ---- the save

core::Outcome prepareVoucherSave(db::Cursor& head, db::Cursor& lines, bool adding) {
    if (adding && !serialNumbering() && blank(head.str("tradeno")))
        return core::Outcome::info("收支單號不可為空白!", "tradeno");
    // Runs first so that dropped lines neither count in the totals nor receive a key.
    lines.scan([](db::Cursor& r) {
        if (r.num("line_no").isZero() || blank(r.str("itemno"))) r.deleteRow();
        return true;
    });
    // imaxno is raised to the highest key in use before new ones are drawn, or a new key could
    // repeat an old one. With imaxno 3 and lines keyed 5 and 0, it becomes 5 and the second line
    // gets 6.
    int64_t top = head.integer("imaxno");
    lines.scan([&](db::Cursor& r) {
        top = std::max<int64_t>(top, r.integer("pkno"));
        return true;
    });
    if (top != head.integer("imaxno")) head.replace("imaxno", db::Value(top));
    lines.scan([&](db::Cursor& r) {
        if (r.integer("pkno") == 0) r.replace("pkno", db::Value(nextLineKey(head)));
        return true;
    });
    const Sums s = sums(lines);
    // Needed before sumTotals, which silently leaves out a sum that does not fit and would let the
    // save go on with an old total.
    if (!fitsAmount(s.income) || !fitsAmount(s.expense)) return kTotalsTooLarge;
    sumTotals(head, lines);
    // The number New showed is a preview: a serial voucher takes its number inside the save.
    if (adding && serialNumbering()) head.replace("tradeno", db::Value(std::string()));
    lines.goTop();
    return {};
}

// Separators follow each column and each row, and one stands between header and lines, so values
// cannot run together: "ab", "c" differs from "a", "bc". The fixed order by _recno makes unchanged
// data give the same text each time. Record numbers are part of it, so a line stored anew counts
// as a change even with equal values.
std::string storedVoucher(db::Database& db, const std::string& tradeno) {
    std::string out;
    auto take = [&](const db::RowReader& r) {
        for (int i = 0; i < r.columnCount(); ++i) out += r.text(i) + '\x1f';
        out += '\x1e';
        return true;
    };
    db.query(
        R"(SELECT "datadate", "tpricea", "tpriceb", "imaxno", "_recno"
           FROM "CASH"
           WHERE "_del" = 0 AND "tradeno" = ?
           ORDER BY "_recno")",
        {bare(tradeno)}, take);
    out += '\x1d';
    db.query(
        R"(SELECT "_recno", "pkno", "line_no", "itemno", "rem", "tpricea", "tpriceb", "checkno", "cashdate",
               "paybank", "amount", "datadate", "ctmno", "goodno"
           FROM "CASHI"
           WHERE "_del" = 0 AND "tradeno" = ?
           ORDER BY "_recno")",
        {bare(tradeno)}, take);
    return out;
}

// Three cases: a new serial voucher draws its number, a new typed number must be unused, and an
// edit must find the stored voucher as it was. Being inside the transaction, the check and the
// write that follows belong together.
core::Outcome voucherInSave(db::Database& db, db::Cursor& head, db::Cursor& lines, bool adding,
                            const std::string& before) {
    if (adding && serialNumbering()) {
        const core::Counted n = takeVoucherNumber(db);
        if (!n) return core::Outcome::both(n.said, core::Outcome::warning("收支單號無法取得,未存檔!"));
        head.replace("tradeno", db::Value(n.number));
    } else if (adding) {
        if (voucherExists(db, head.str("tradeno")))
            return core::Outcome::info(
                core::globals().english() ? "This number already exists within the file" : "此編號已存在檔內",
                "tradeno");
    } else if (storedVoucher(db, head.str("tradeno")) != before) {
        // Another station saved or deleted this voucher since the edit began: writing now would
        // put this station's older lines and totals over its work.
        return kChangedElsewhere;
    }
    // Copied to the lines only now, because a serial number is not known earlier. The number is
    // what ties CASHI rows to their CASH row; lines already matching are not written.
    const db::Value no = head.value("tradeno"), date = head.value("datadate");
    const long long rn = lines.eof() ? 0 : lines.recno();
    lines.scan([&](db::Cursor& r) {
        if (!(r.value("tradeno") == no)) r.replace("tradeno", no);
        if (!(r.value("datadate") == date)) r.replace("datadate", date);
        return true;
    });
    if (rn != 0) lines.goRecord(rn);
    return {};
}

// An edit must pass the storedVoucher text from its start. The empty default suits new vouchers
// only, since the stored text has at least its separator and so never equals it.
core::Outcome saveVoucher(db::DataSession& s, bool adding, const std::string& before) {
    db::Cursor& head = s.at(kVouchers);
    db::Cursor& lines = s.at(kLines);
    if (core::Outcome r = prepareVoucherSave(head, lines, adding)) return r;
    db::Database& db = s.db();
    db::WriteTransaction tx(db);
    if (!tx.begin()) return core::Outcome::info("存檔不成功!請重存!");
    // Returning before tx.commit() lets the transaction go, so a number drawn for a refused save
    // is given back.
    if (core::Outcome r = voucherInSave(db, head, lines, adding, before)) return r;
    // The lines are written only if the header was; failure of either leaves the transaction
    // uncommitted.
    const bool ok = head.commit(false, true).ok && lines.commit(true, true).ok;
    if (!ok) return core::Outcome::info("存檔不成功!請重存!");
    tx.commit();
    lines.requery();
    lines.goTop();
    return {};
}

// ---- search

long long voucherSearchRows(db::DataSession& s, const Date& from, const Date& to, const std::string& alias) {
    // The test for deleted lines sits in the join, not in WHERE, so a voucher whose lines are all
    // deleted still appears once, with COALESCE turning its missing fields into blanks and zeros.
    // The name comes from a subquery limited to one row, so a member number stored twice does not
    // double the line. Both dates are included.
    db::Cursor& c = s.query(
        R"(SELECT "CASH"."tradeno", "CASH"."datadate", COALESCE("CASHI"."rem", '') AS "rem",
               COALESCE("CASHI"."tpricea", 0) AS "tpricea", COALESCE("CASHI"."tpriceb", 0) AS "tpriceb",
               COALESCE("CASHI"."ctmno", '') AS "ctmno",
               COALESCE((SELECT "CTM"."ctmname" FROM "CTM" WHERE "CTM"."_del" = 0
                   AND "CTM"."ctmno" = "CASHI"."ctmno" ORDER BY "CTM"."_recno" LIMIT 1), '') AS "ctmname"
           FROM "CASH"
           LEFT JOIN "CASHI" ON "CASHI"."_del" = 0 AND "CASHI"."tradeno" = "CASH"."tradeno"
           WHERE "CASH"."_del" = 0 AND "CASH"."datadate" >= ? AND "CASH"."datadate" <= ?
           ORDER BY "CASH"."tradeno", "CASHI"."line_no", "CASHI"."_recno")",
        {from.toIso(), to.toIso()}, alias,
        {{"rem", db::C(50)},
         {"tpricea", db::N(14, 2)},
         {"tpriceb", db::N(14, 2)},
         {"ctmno", db::C(10)},
         {"ctmname", db::C(50)}});
    return c.recCount();
}

}  // namespace hd::cashbook
