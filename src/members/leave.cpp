/*
 * Keeps leave rows in SREST and the validity end date in CTM in step, and reads leaves back for
 * the search and the report. Every move of an end date goes through pushEndDate, which refuses to
 * work outside a transaction; the edit and delete paths first read the stored row to learn what to
 * take back, so they must run while that row still holds its old values. The quick entry joins
 * number, row and push in one save. The two selections build their SQL from the same pieces and
 * leave the result in a named cursor.
 */
#include "members/leave.h"

#include "core/globals.h"
#include "core/named/advanced.h"
#include "core/tables.h"
#include "members/balance_data.h"
#include "platform/db/text_match.h"
#include "platform/text/cp950.h"

namespace hd::members {

namespace {

std::string head() {
    return settings::storedText(settings::named::leaveNumberHead);
}

}  // namespace

bool leaveSerial() {
    return settings::on(settings::named::leaveNumbersSerial);
}

// With typed numbers the result is a default Counted, so no counter is read.
core::Counted previewLeaveNumber() {
    return leaveSerial() ? bal::previewNumber("srestseqno", head(), false) : core::Counted{};
}

core::Counted takeLeaveNumber(db::Database& db) {
    return bal::takeFreeNumber(db, "srestseqno", head(), false, "SREST", "srno");
}

// Both ends count: the 3rd to the 5th gives 2 + 1 = 3, and a single day gives 1. An end before the
// start is not refused here: the 5th to the 3rd gives -1, and an end one day before the start
// gives 0.
Decimal leaveDays(const Date& bdate, const Date& edate, const Decimal& last) {
    if (bdate.isEmpty() || edate.isEmpty()) return last;
    return Decimal(bdate.daysTo(edate) + 1);
}

// Zero days or a blank member returns before the transaction check, so only a real move can throw.
// Days are rounded to whole ones, since the date moves by whole days.
void pushEndDate(db::Database& db, std::string_view ctmno, const Decimal& days) {
    if (days.isZero() || bal::trimmed(ctmno).empty()) return;
    if (db.depth() == 0) throw std::logic_error("a member's end date moves only inside a save");
    const long long n = static_cast<long long>(days.round(0).toDouble());
    // Relative to the date as it stands now, read and written under the save's write lock: nothing
    // another station wrote is lost. A date that does not read as one is left as it is.
    std::vector<std::pair<int64_t, std::string>> moved;
    // The new dates are collected first and written after the query has ended, so the table is not
    // changed while it is being read.
    db.query(
        R"(SELECT "_recno", "enddate" FROM "CTM" WHERE "_del" = 0 AND "ctmno" = ? AND "enddate" <> )"
        "''",
        {bal::stored(ctmno)}, [&](const db::RowReader& r) {
            if (auto d = Date::fromIso(r.text(1)))
                moved.emplace_back(r.int64(0), d->addDays(static_cast<int>(n)).toIso());
            return true;
        });
    for (const auto& [recno, date] : moved)
        db.execute(R"(UPDATE "CTM" SET "enddate" = ? WHERE "_recno" = ? AND "_del" = 0)", {date, recno});
}

// For an edit from 3 days to 5, the end date goes back 3 and then forward 5, a net 2. When the
// member was changed, the old one gets the 3 days back and the new one is pushed by 5.
void moveForLeaveSave(db::Database& db, long long recno, std::string_view member, const Decimal& days) {
    if (recno > 0) moveForLeaveDelete(db, recno);
    pushEndDate(db, member, days);
}

void moveForLeaveDelete(db::Database& db, long long recno) {
    // Member and days come from the stored row, not from the window, and a row already marked
    // deleted moves nothing.
    db.query(R"(SELECT "ctmno", "srtday" FROM "SREST" WHERE "_del" = 0 AND "_recno" = ?)",
             {static_cast<int64_t>(recno)}, [&](const db::RowReader& r) {
                 pushEndDate(db, r.text(0), -Decimal::fromDouble(r.real(1), 4));
                 return false;
             });
}

core::Reply saveQuickLeave(db::DataSession& s, const std::string& alias, QuickLeave& q) {
    if (bal::trimmed(q.srno).empty() && !leaveSerial()) {
        return core::Reply::no(core::Outcome::info("請假單號未輸入,請檢查"));
    }
    if (bal::trimmed(q.srno).empty()) {
        return core::Reply::no(core::Outcome::info("請假單號未輸入,請檢查"));
    }
    if (q.days.isZero()) {
        return core::Reply::no(core::Outcome::info("天數為不可為0"));
    }
    db::Database& db = s.db();
    db::Cursor& c = s.at(alias);
    core::HeldLock lock(db);
    if (!lock.lockfdb()) {
        return core::Reply::no(core::Outcome::info("請假處理失敗，請重新動作"));
    }
    core::Counted no{bal::trimmed(q.srno), {}};
    // The number is taken under the lock acquired above; a typed number is kept, trimmed.
    if (leaveSerial()) no = takeLeaveNumber(db);
    if (!no) {
        return core::Reply::no(core::Outcome::both(no.said, core::Outcome::info("請假處理失敗，請重新動作")));
    }
    // The caller's table is unbuffered: the row waits in a buffer for the one transaction.
    const db::Buffering was = c.buffering();
    c.setBuffering(db::Buffering::Table);
    // Restores the caller's buffering on every way out, exceptions included, and returns the
    // cursor to the top.
    struct Back {
        db::Cursor& c;
        db::Buffering b;
        ~Back() {
            c.setBuffering(b);
            c.goTop();
        }
    } back{c, was};
    c.appendBlank();
    c.replace("srno", db::Value(no.number));
    c.replace("datadate", db::Value(Date::today()));
    c.replace("ctmno", db::Value(std::string(q.ctmno)));
    c.replace("bdate", db::Value(q.bdate));
    c.replace("edate", db::Value(q.edate));
    c.replace("srtday", db::Value(q.days));
    c.replace("rem", db::Value(bal::trimmed(q.rem)));
    // The push runs as part of the save, which gives pushEndDate the transaction it demands.
    const auto r = s.saveTogether({&c}, true, {}, [&] { pushEndDate(db, q.ctmno, q.days); });
    if (!r.front().ok) {
        // Discards the appended row while table buffering is still on, before the guard switches
        // it back.
        c.revert(true);
        return core::Reply::no(core::Outcome::info("請假處理失敗，請重新動作"));
    }
    lock.unlockdb();
    // Set only after success, so a failed save leaves the caller's number as it was.
    q.srno = no.number;
    return core::Reply::yes(core::Outcome::info("請假處理成功"));
}

long long selectLeaves(db::DataSession& s, std::string_view ctmno, std::string_view tel,
                       std::string_view name, const Date& bdate, const std::string& alias) {
    const db::Catalogue& cat = s.db().catalogue();
    const db::Sql r = db::Sql::tableName(cat, "SREST");
    const db::TableDef& ctm = *cat.table("CTM");
    db::Sql sql = db::Sql("SELECT ") + bal::selectList(cat, "SREST", {}) + ", " +
                  bal::memberField(cat, r + R"(."ctmno")", "ctmname", "ctmname") + " FROM " + r + " WHERE " +
                  r + R"(."_del" = 0)";
    db::SqlParams p;
    // Without a member criterion this test is left out, so leaves whose member is no longer on
    // file are still found; with one, they drop out.
    if (!bal::trimmed(ctmno).empty() || !bal::trimmed(tel).empty() || !bal::trimmed(name).empty()) {
        std::vector<db::TextCondition> parts{
            db::beginsWith(r + R"(."ctmno")", bal::trimmed(ctmno)),
            db::contains(db::Sql(R"("m".)") + db::Sql::fieldName(ctm, "tel1"), bal::trimmed(tel)),
            db::contains(db::Sql(R"("m".)") + db::Sql::fieldName(ctm, "ctmname"), bal::trimmed(name))};
        const db::TextCondition all = db::allOf(parts);
        sql += db::Sql(" AND EXISTS (SELECT 1 FROM ") + db::Sql::tableName(cat, "CTM") +
               R"( AS "m" WHERE "m"."_del" = 0 AND "m"."ctmno" = )" + r + R"(."ctmno" AND )" + all.sql +
               ")";
        // Parameters bind by position: the member values must go in before the start date, as
        // their placeholders do.
        p.insert(p.end(), all.params.begin(), all.params.end());
    }
    if (!bdate.isEmpty()) {
        sql += db::Sql(" AND ") + r + R"(."bdate" = ?)";
        p.push_back(bdate.toIso());
    }
    return s.query(sql, p, alias, {{"ctmname", db::C(50)}}).recCount();
}

long long leaveReportRows(db::DataSession& s, std::string_view from, std::string_view to, const Date& d1,
                          const Date& d2, const std::string& alias) {
    const db::Catalogue& cat = s.db().catalogue();
    const db::Sql r = db::Sql::tableName(cat, "SREST");
    db::Sql sql = db::Sql("SELECT ") + bal::selectList(cat, "SREST", {}) + ", " +
                  bal::memberField(cat, r + R"(."ctmno")", "ctmname", "ctmname") + " FROM " + r + " WHERE " +
                  r + R"(."_del" = 0)";
    db::SqlParams p;
    // Both bounds are cut to 10 places as CP950 counts them, where a Chinese character takes two.
    bal::andWhere(sql, p, bal::textRange(r + R"(."ctmno")", cp950::cut(from, 10), cp950::cut(to, 10)));
    bal::andWhere(sql, p, bal::dateRange(r + R"(."datadate")", d1, d2));
    // Rows come in record order, not by member or date.
    sql += db::Sql(" ORDER BY ") + r + R"(."_recno")";
    db::Cursor& c = s.query(sql, p, alias, {{"ctmname", db::C(50)}});
    c.goTop();
    return c.recCount();
}

}  // namespace hd::members
