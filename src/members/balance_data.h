#pragma once
// What the balance documents (point adjustments, prepaid receipts, member leave) and their reports
// share when they read and write the tables: range conditions, sums per member, the member row,
// work tables shaped like a table, and the document counters of SEQNO.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/counters.h"
#include "core/outcome.h"
#include "platform/db/session.h"
#include "platform/db/text_match.h"
#include "platform/text/dates.h"
#include "platform/text/decimal.h"
#include "platform/text/trimmed.h"

namespace hd::members::bal {

// The text layer's trim (platform/text/trimmed.h), under the name these documents' code uses.
using hd::trimmed;
// Texts as the tables keep them: trailing blanks carry no weight.
std::string stored(std::string_view s);

// column >= from AND column <= to, both ends included, texts compared as stored (a blank upper end
// selects only blank values); dates as ISO texts, the empty date before every date.
db::TextCondition textRange(const db::Sql& column, std::string_view from, std::string_view to);
db::TextCondition dateRange(const db::Sql& column, const Date& from, const Date& to);
db::TextCondition equalText(const db::Sql& column, std::string_view value);

// Appends the condition to `sql` after " AND ".
void andWhere(db::Sql& sql, db::SqlParams& params, const db::TextCondition& c);

// The query's rows as key text (column 0) to the sum in column 1, kept with four decimals.
std::map<std::string, Decimal> sumsByKey(db::Database& db, const db::Sql& sql, const db::SqlParams& params);
// The first column of the first row as a number (0 without a row or for NULL).
Decimal sumOf(db::Database& db, const db::Sql& sql, const db::SqlParams& params);

// The member as the documents read it; nullopt when no live member has the number.
struct Member {
    std::string ctmno, ctmname, tel1, mobtel, vipno;
    Decimal pointqty, prepay;
    Date stdate, enddate;
};
std::optional<Member> readMember(db::Database& db, std::string_view ctmno);

// A field clause for createdbf ("tradeno C(10)").
std::string clause(const db::FieldDef& f);
// A work table of the session (tempfile 'F', opened under its bare name, returned) with the fields
// of `table` except `leaveOut`, in table order, followed by `more` clauses.
std::string workTableLike(db::DataSession& s, const std::string& table,
                          const std::vector<std::string>& leaveOut, const std::vector<std::string>& more,
                          const core::Tell& tell);
// Appends a row to `to` holding the fields of the current row of `from` that `to` has too.
void appendCopy(db::Cursor& from, db::Cursor& to);
// The fields of `table` but `leaveOut`, as "T.f1, T.f2 …" for a select list.
db::Sql selectList(const db::Catalogue& cat, const std::string& table,
                   const std::vector<std::string>& leaveOut);

// A name looked up by key for a select list: "(SELECT <field> FROM CTM … LIMIT 1) AS <alias>" over
// the first live member whose number equals `keyColumn`.
db::Sql memberField(const db::Catalogue& cat, const db::Sql& keyColumn, const std::string& field,
                    const std::string& as);

// ---- serial document numbers (a head and five digits, or two letters and seven)

// The counter's next number, read without a lock; none when it is full (said).
core::Counted previewNumber(const std::string& field, const std::string& head, bool sevenDigits);
// Takes numbers from the counter until one that no live row of `docTable`.`docField` holds; inside
// the caller's write transaction every number passed over becomes final with the document. "" when
// the counter is full (said) or its lock was refused.
core::Counted takeFreeNumber(db::Database& db, const std::string& field, const std::string& head,
                             bool sevenDigits, const std::string& docTable, const std::string& docField);
// Whether a live row of the table holds exactly this key.
bool keyHeld(db::Database& db, const std::string& table, const std::string& field, std::string_view key);

}  // namespace hd::members::bal
