#pragma once
// Text searches of the system, one definition for SQL and for rows in memory, in SQL that both
// engines read alike. Values are always bound, and '%' and '_' stand for themselves (except in
// containsPattern). Letter case is kept. Trailing blanks of the value carry no weight, as stored
// texts have none.
//
//   beginsWith   the stored text starts with the value ("A1" finds A100)
//   contains     the value occurs anywhere in the stored text
//   overShorter  the two agree over the length of the shorter one: a value shorter than the
//                stored text finds the texts that begin with it, and a stored text shorter than
//                the value is found when the value begins with it (an empty side agrees)
//   containsPattern  the search dialogs' "contains" as the user types it: the value stands
//                between two wildcards, and a '%' typed in it stands for any run of characters
//                and a '_' for any one character; every other character ('*', '?', '[' and
//                quotes included) stands for itself, letter case kept (LIKE with '\' escaping)
//
//   db::TextCondition c = db::beginsWith(db::Sql::fieldName(table, "phmstno"), group);
//   s.query(db::Sql(R"(SELECT * FROM PHRASE WHERE "_del" = 0 AND )") + c.sql, c.params, alias);
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/engine.h"
#include "platform/db/sql.h"

namespace hd::db {

// A condition over one text column with the values it binds, in the order of its '?' marks.
struct TextCondition {
    Sql sql;
    SqlParams params;
};

TextCondition beginsWith(const Sql& column, std::string_view value);
TextCondition contains(const Sql& column, std::string_view value);
TextCondition overShorter(const Sql& column, std::string_view value);
TextCondition containsPattern(const Sql& column, std::string_view value);

// The conditions joined, each in brackets: "(a) AND (b)", "(a) OR (b)"; none gives a condition that
// always holds (AND) or never holds (OR).
TextCondition allOf(const std::vector<TextCondition>& parts);
TextCondition anyOf(const std::vector<TextCondition>& parts);

// The same three over texts in memory (a row of a cursor, a list).
bool textBeginsWith(std::string_view stored, std::string_view value);
bool textContains(std::string_view stored, std::string_view value);
bool textOverShorter(std::string_view stored, std::string_view value);
bool textContainsPattern(std::string_view stored, std::string_view value);

}  // namespace hd::db
