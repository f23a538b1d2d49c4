/*
 * Moves member point balances for adjustment documents, rebuilds them from the stored documents,
 * and fills the tables behind the point lists and reports. A save takes back what the stored
 * version moved and then applies the new change, so moveForAdpointSave has to run before the
 * document row is overwritten. recalcPoints reaches the balances from the other side, by summing
 * sales and adjustments under the lock. The select and table functions leave the balances alone
 * and put their rows into cursors of the caller's session.
 */
#include "members/point_documents.h"

#include "core/globals.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "core/tables.h"
#include "members/balance_data.h"
#include "documents/balances.h"

namespace hd::members {

namespace {

int quantityDecimals() {
    return settings::quantityDecimals();
}

}  // namespace

bool adpointSerial() {
    return settings::on(settings::named::pointDocumentsSerial);
}

core::Counted previewAdpointNumber() {
    return bal::previewNumber("adpseqno", settings::pointDocumentHead(), false);
}

// Counter and head must stay the same as in previewAdpointNumber, or New would show numbers of
// another series.
core::Counted takeAdpointNumber(db::Database& db) {
    return bal::takeFreeNumber(db, "adpseqno", settings::pointDocumentHead(), false, "ADPOINT", "tradeno");
}

// The difference is rounded, not its parts: with 0 decimals 10.4 - 0.6 = 9.8 gives 10, while
// rounding each part first would give 10 - 1 = 9.
Decimal netPointChange(const Decimal& addpoint, const Decimal& usepoint) {
    return (addpoint - usepoint).round(quantityDecimals());
}

// Giving back and adding are separate moves, so an edit may also change the member. If 30 for one
// member becomes 50 for another, the first loses 30 and the second gains 50; for the same member
// the net move is 20.
void moveForAdpointSave(db::Database& db, long long recno, std::string_view member, const Decimal& change) {
    if (recno > 0) moveForAdpointDelete(db, recno);
    movePoints(db, member, change);
}

void moveForAdpointDelete(db::Database& db, long long recno) {
    std::string was;
    Decimal change;
    bool found = false;
    // The stored net change is read rather than worked out again from addpoint and usepoint, so a
    // later change of the quantity decimals cannot make the amount given back differ from the
    // amount moved. A deleted or missing document leaves found false and moves nothing.
    db.query(R"(SELECT "ctmno", "pointchg" FROM "ADPOINT" WHERE "_del" = 0 AND "_recno" = ?)",
             {static_cast<int64_t>(recno)}, [&](const db::RowReader& r) {
                 was = r.text(0);
                 change = Decimal::fromDouble(r.real(1), 3);
                 found = true;
                 return false;
             });
    if (found) movePoints(db, was, -change);
}

long long selectAdpoints(db::DataSession& s, const Date& from, const Date& to, std::string_view member,
                         const std::string& alias) {
    const db::Catalogue& cat = s.db().catalogue();
    const db::TableDef& t = *cat.table("ADPOINT");
    const db::Sql a = db::Sql::tableName(cat, "ADPOINT");
    db::Sql sql = db::Sql("SELECT ") + bal::selectList(cat, "ADPOINT", {}) + ", " +
                  bal::memberField(cat, a + R"(."ctmno")", "ctmname", "ctmname") + " FROM " + a + " WHERE " +
                  a + R"(."_del" = 0)";
    db::SqlParams p;
    bal::andWhere(sql, p, bal::dateRange(a + "." + db::Sql::fieldName(t, "tradedate"), from, to));
    // A blank member means no filter, so the adjustments of all members in the date range are
    // listed.
    if (!bal::trimmed(member).empty())
        bal::andWhere(sql, p, bal::equalText(a + "." + db::Sql::fieldName(t, "ctmno"), member));
    sql += db::Sql(" ORDER BY ") + a + R"(."tradedate", )" + a + R"(."_recno")";
    return s.query(sql, p, alias, {{"ctmname", db::C(50)}}).recCount();
}

bool recalcPoints(db::Database& db, std::string_view from, std::string_view to) {
    core::HeldLock lock(db);
    if (!lock.lockfdb(true)) return false;
    try {
        db::SqlParams range = {bal::stored(from), bal::stored(to)};
        // Members without any document appear in no total below, so this is the statement that
        // brings them to 0. It also gives movePoints a clean start: sales of 120 and adjustments
        // of -20 end as 0 + 100.
        db.execute(
            R"(UPDATE "CTM" SET "pointqty" = 0 WHERE "_del" = 0 AND "ctmno" >= ? AND "ctmno" <= ?)",
            range);
        std::map<std::string, Decimal> totals = bal::sumsByKey(
            db,
            db::Sql(R"(SELECT "ctmno", SUM("addpoint" - "usepoint")
                       FROM "OUTP"
                       WHERE "_del" = 0 AND "outmark" <> 1 AND "ctmno" >= ? AND "ctmno" <= ?
                       GROUP BY "ctmno")"),
            range);
        for (const auto& [no, sum] :
             bal::sumsByKey(db,
                            db::Sql(R"(SELECT "ctmno", SUM("addpoint" - "usepoint")
                                       FROM "ADPOINT"
                                       WHERE "_del" = 0 AND "ctmno" >= ? AND "ctmno" <= ?
                                       GROUP BY "ctmno")"),
                            range))
            totals[no] += sum;
        // One move per member with both sums already merged; a member who has adjustments but no
        // sales got an entry starting from 0 in the loop above.
        for (const auto& [no, sum] : totals) movePoints(db, no, sum);
    } catch (const std::exception&) {
        return false;  // the lock's end rolls every balance back
    }
    lock.unlockdb();
    return true;
}

std::string pointBalanceTable(db::DataSession& s, std::string_view from, std::string_view to,
                              const Date& born1, const Date& born2, long long& rows) {
    const db::Catalogue& cat = s.db().catalogue();
    const db::Sql c = db::Sql::tableName(cat, "CTM");
    db::Sql sql = db::Sql("SELECT ") + bal::selectList(cat, "CTM", {"password"}) + " FROM " + c + " WHERE " +
                  c + R"(."_del" = 0)";
    db::SqlParams p;
    // andWhere is given the statement and its parameter list together, because the bound values
    // must follow the order of the placeholders.
    bal::andWhere(sql, p, bal::textRange(c + R"(."ctmno")", from, to));
    bal::andWhere(sql, p, bal::dateRange(c + R"(."birthdate")", born1, born2));
    sql += db::Sql(" ORDER BY ") + c + R"(."ctmno", )" + c + R"(."_recno")";
    const std::string alias = core::tempfile('C');
    rows = s.query(sql, p, alias).recCount();
    return alias;
}

std::optional<std::string> pointMovementTable(db::DataSession& s, std::string_view member, const Date& from,
                                              const Date& to, const core::Tell& tell) {
    db::Database& db = s.db();
    const db::Catalogue& cat = db.catalogue();
    const std::string no = bal::stored(member);
    Decimal opening;
    // Without a start date nothing can lie before the period, so the opening balance stays 0 and
    // no brought-forward row is made.
    if (!from.isEmpty()) {
        const db::SqlParams p = {no, from.toIso()};
        opening =
            bal::sumOf(db,
                       db::Sql(R"(SELECT SUM("addpoint" - "usepoint")
                                  FROM "OUTP"
                                  WHERE "_del" = 0 AND "outmark" <> 1 AND "ctmno" = ? AND "tradedate" < ?)"),
                       p) +
            bal::sumOf(
                db,
                db::Sql(R"(SELECT SUM("addpoint" - "usepoint")
                           FROM "ADPOINT"
                           WHERE "_del" = 0 AND "ctmno" = ? AND "tradedate" < ?)"),
                p);
    }
    const std::string work = bal::workTableLike(s, "OUTP", {}, {"pointstat C(10)"}, tell);
    const db::Sql outp = db::Sql::tableName(cat, "OUTP");
    const db::Sql list = bal::selectList(cat, "OUTP", {});
    // Bare column names in table order. The INSERT matches them by position with the qualified
    // names of selectList, so both lists must run in the same order; pointstat comes last in each.
    db::Sql columns("");
    {
        const db::TableDef& t = *cat.table("OUTP");
        for (size_t i = 0; i < t.fields.size(); ++i) {
            if (i) columns += ", ";
            columns += db::Sql::fieldName(t, t.fields[i].name);
        }
    }
    const db::SqlParams period = {no, from.toIso(), to.toIso()};
    s.execute(db::Sql("INSERT INTO ") + s.ident(work) + " (" + columns + R"(, "pointstat") SELECT )" + list +
                  ", '銷貨單' FROM " + outp + " WHERE " + outp + R"(."_del" = 0 AND )" + outp +
                  R"(."outmark" <> 1 AND )" + outp + R"(."ctmno" = ? AND )" + outp +
                  R"(."tradedate" >= ? AND )" + outp + R"(."tradedate" <= ? ORDER BY )" + outp +
                  R"(."tradedate", )" + outp + R"(."_recno")",
              period);
    db::Cursor& w = s.at(work);
    // The sales were inserted by SQL and not through this cursor, so it is read again before
    // adjustments are appended to it.
    w.requery();
    const std::string adjustments = core::tempfile('C');
    db::Cursor& a = s.query(
        R"(SELECT "tradeno", "tradedate", "ctmno", "addpoint", "usepoint"
           FROM "ADPOINT"
           WHERE "_del" = 0 AND "ctmno" = ? AND "tradedate" >= ? AND "tradedate" <= ?
           ORDER BY "tradedate", "_recno")",
        period, adjustments);
    a.scan([&](db::Cursor& r) {
        bal::appendCopy(r, w);
        w.replace("pointstat", db::Value("異動單"));
        return true;
    });
    s.close(adjustments);
    // This counts rows before the all-zero ones are filtered out, so a period holding only such
    // rows still returns a table, though an empty one.
    if (w.recCount() == 0 && opening.isZero()) {
        core::erasetemp(s, work);
        return std::nullopt;
    }
    if (!opening.isZero()) {
        w.appendBlank();
        w.replace("pointstat", db::Value("前期"));
        w.replace("addpoint", db::Value(opening));
    }
    const std::string rows = core::tempfile('C');
    const db::Sql wt = s.ident(work);
    // The brought-forward row was appended last and has no date, which sorts it to the front. On
    // equal dates the CASE ranks decide, 0 before 1 before 2, and then the order of entry. The
    // appended rows make this sort necessary even though each source was read in date order.
    s.query(db::Sql("SELECT ") + columns + R"(, "pointstat" FROM )" + wt +
                R"( WHERE "_del" = 0 AND NOT ("addpoint" = 0 AND "usepoint" = 0 AND "addcash" = 0)
                   ORDER BY "tradedate", CASE "pointstat" WHEN '前期' THEN 0 WHEN '銷貨單' THEN 1 ELSE 2 END,
                       "_recno")",
            {}, rows);
    core::erasetemp(s, work);
    s.select(rows);
    return rows;
}

}  // namespace hd::members
