/*
 * Shared database helpers: conditions, sums, member lookups, work tables and document numbers.
 * Text keys pass through stored(), so conditions, lookups and map keys compare in one
 * right-trimmed form. A condition carries its SQL together with its values, and andWhere() appends
 * both, which keeps question marks and parameters in step. Document numbers can be previewed
 * freely, but are taken under one lock that also covers the check against the documents.
 */
#include "members/balance_data.h"

#include <algorithm>
#include <cctype>

#include "core/counters.h"
#include "core/globals.h"
#include "core/named/basic.h"
#include "core/tables.h"
#include "platform/text/cp950.h"
#include "platform/text/trimmed.h"

namespace hd::members::bal {

std::string stored(std::string_view s) {
    // Only the right end is trimmed; leading blanks belong to the key.
    return std::string(cp950::rtrim(s));
}

db::TextCondition textRange(const db::Sql& column, std::string_view from, std::string_view to) {
    // Both ends belong to the range, and the values stand in the order of the question marks.
    return {column + " >= ? AND " + column + " <= ?", {stored(from), stored(to)}};
}

db::TextCondition dateRange(const db::Sql& column, const Date& from, const Date& to) {
    // ISO dates sort as text in the order of the days, so a text comparison is enough.
    return {column + " >= ? AND " + column + " <= ?", {from.toIso(), to.toIso()}};
}

db::TextCondition equalText(const db::Sql& column, std::string_view value) {
    return {column + " = ?", {stored(value)}};
}

void andWhere(db::Sql& sql, db::SqlParams& params, const db::TextCondition& c) {
    // The parentheses keep an OR inside the condition from reaching the ones before it. `sql` must
    // already have its WHERE, and `params` a value for each question mark so far, because the new
    // values go at the end.
    sql += db::Sql(" AND (") + c.sql + ")";
    params.insert(params.end(), c.params.begin(), c.params.end());
}

std::map<std::string, Decimal> sumsByKey(db::Database& db, const db::Sql& sql, const db::SqlParams& params) {
    std::map<std::string, Decimal> out;
    db.query(sql, params, [&](const db::RowReader& r) {
        // The query must give the key first and the amount second. Keys that differ only in
        // trailing blanks add up: "A1" with 10 and "A1 " with 5 give 15 under "A1". A NULL key
        // counts under the empty one and a NULL amount as 0.
        out[stored(r.isNull(0) ? std::string() : r.text(0))] +=
            r.isNull(1) ? Decimal(0) : Decimal::fromDouble(r.real(1), 4);
        return true;
    });
    return out;
}

Decimal sumOf(db::Database& db, const db::Sql& sql, const db::SqlParams& params) {
    Decimal out;
    db.query(sql, params, [&](const db::RowReader& r) {
        // SUM over no rows gives NULL, which leaves the default Decimal in place. Only the first
        // row is read.
        if (!r.isNull(0)) out = Decimal::fromDouble(r.real(0), 4);
        return false;
    });
    return out;
}

std::optional<Member> readMember(db::Database& db, std::string_view ctmno) {
    std::optional<Member> m;
    // A blank number means no member, and is not looked up, so it cannot match a row whose ctmno
    // is blank.
    if (trimmed(ctmno).empty()) return m;
    // If several live rows share the number, the lowest _recno wins, as in memberField().
    db.query(
        R"(SELECT "ctmno", "ctmname", "tel1", "mobtel", "vipno", "pointqty", "prepay", "stdate", "enddate"
           FROM "CTM"
           WHERE "_del" = 0 AND "ctmno" = ?
           ORDER BY "_recno" LIMIT 1)",
        {stored(ctmno)}, [&](const db::RowReader& r) {
            Member x;
            x.ctmno = r.text(0);
            x.ctmname = r.text(1);
            x.tel1 = r.text(2);
            x.mobtel = r.text(3);
            x.vipno = r.text(4);
            x.pointqty = Decimal::fromDouble(r.real(5), 3);
            x.prepay = Decimal::fromDouble(r.real(6), 4);
            // A date that cannot be read becomes the blank Date() and does not fail the lookup.
            x.stdate = Date::fromIso(r.text(7)).value_or(Date());
            x.enddate = Date::fromIso(r.text(8)).value_or(Date());
            m = x;
            return false;
        });
    return m;
}

std::string clause(const db::FieldDef& f) {
    return f.name + " " + f.typeText();
}

std::string workTableLike(db::DataSession& s, const std::string& table,
                          const std::vector<std::string>& leaveOut, const std::vector<std::string>& more,
                          const core::Tell& tell) {
    const db::TableDef& t = *s.db().tableDef(table);
    std::vector<std::string> fields;
    for (const db::FieldDef& f : t.fields)
        if (std::find(leaveOut.begin(), leaveOut.end(), f.name) == leaveOut.end())
            fields.push_back(clause(f));
    // `more` holds finished clauses, name and type as clause() writes them, while `leaveOut` holds
    // bare names.
    fields.insert(fields.end(), more.begin(), more.end());
    const std::string path = core::tempfile('F');
    // Copied out of the global before createdbf() runs, so a later change there cannot alter the
    // answer.
    const std::string alias = core::globals()._xalias;
    core::createdbf(s, path, fields, tell);
    return alias;
}

void appendCopy(db::Cursor& from, db::Cursor& to) {
    to.appendBlank();
    // Fields are matched by name. Those the source lacks keep what appendBlank() gave them.
    for (const db::FieldDef& f : to.def().fields)
        if (from.fieldIndex(f.name) >= 0) to.replace(f.name, from.value(f.name));
}

db::Sql selectList(const db::Catalogue& cat, const std::string& table,
                   const std::vector<std::string>& leaveOut) {
    const db::TableDef& t = *cat.table(table);
    const db::Sql name = db::Sql::tableName(cat, table);
    db::Sql out("");
    bool first = true;
    for (const db::FieldDef& f : t.fields) {
        if (std::find(leaveOut.begin(), leaveOut.end(), f.name) != leaveOut.end()) continue;
        // A flag and not the index decides on the comma, since the first fields may be left out.
        if (!first) out += ", ";
        out += name + "." + db::Sql::fieldName(t, f.name);
        first = false;
    }
    return out;
}

db::Sql memberField(const db::Catalogue& cat, const db::Sql& keyColumn, const std::string& field,
                    const std::string& as) {
    const db::TableDef& ctm = *cat.table("CTM");
    // A subquery used as a column may give one value only, hence the LIMIT 1. The alias "m" keeps
    // it apart from a CTM in the outer query, and a key without a member gives NULL.
    return db::Sql(R"((SELECT "m".)") + db::Sql::fieldName(ctm, field) + " FROM " +
           db::Sql::tableName(cat, "CTM") +
           R"( AS "m" WHERE "m"."_del" = 0 AND "m"."ctmno" = )" + keyColumn +
           R"( ORDER BY "m"."_recno" LIMIT 1) AS )" + db::Sql::fieldName(ctm, as);
}

core::Counted previewNumber(const std::string& field, const std::string& head, bool sevenDigits) {
    core::Counted n =
        sevenDigits ? core::getbotnom("SEQNO", field, head, '0') : core::getbotno("SEQNO", field, head, '0');
    n.number = trimmed(n.number);
    return n;
}

bool keyHeld(db::Database& db, const std::string& table, const std::string& field, std::string_view key) {
    const db::TableDef& t = *db.tableDef(table);
    bool held = false;
    // Only live rows count; a number found on a deleted row alone is free.
    db.query(db::Sql("SELECT 1 FROM ") + db::Sql::tableName(db.catalogue(), table) +
                 R"( WHERE "_del" = 0 AND )" + db::Sql::fieldName(t, field) + " = ? LIMIT 1",
             {stored(key)}, [&](const db::RowReader&) {
                 held = true;
                 return false;
             });
    return held;
}

core::Counted takeFreeNumber(db::Database& db, const std::string& field, const std::string& head,
                             bool sevenDigits, const std::string& docTable, const std::string& docField) {
    // One lock over the walk: the numbers passed over are taken like any other.
    core::HeldLock lock(db);
    if (!lock.lockfdb()) return {};
    core::Counted n;
    // If the counter gives 12 and a document holds it, the next round takes 13 and 12 stays used
    // up. A failed count ends the loop before keyHeld() is asked.
    do {
        n = sevenDigits ? core::getbotnom("SEQNO", field, head, '1')
                        : core::getbotno("SEQNO", field, head, '1');
        n.number = trimmed(n.number);
    } while (n && keyHeld(db, docTable, docField, n.number));
    // A failed count leaves without unlockdb(); the lock then ends with its scope.
    if (!n) return n;
    lock.unlockdb();
    return n;
}

}  // namespace hd::members::bal
