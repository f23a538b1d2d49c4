// The text searches of the layer, in SQL and in memory: letter case kept, '%' and '_' literal,
// trailing blanks of the value carrying no weight.
#include "platform/db/text_match.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "fixture.h"

using namespace hd::db;

namespace {

// Runs each text search twice over the same rows, as a SQL condition and as its in-memory
// function, and demands the same hits from both. Each test fills DOCH through a cursor, with the
// searched text in ctmno and a running number in tradeno, then walks a table of cases. The query
// sorts by tradeno and the memory pass loops over the stored vector, so both lists come out in
// insertion order and can be compared with one expected list.
class TextMatch : public hdtest::OnEngines {};

TEST_P(TextMatch, BeginsContainsAndOverTheShorterInSqlAndInMemory) {
    hdtest::DocDb d(engine());
    DataSession s(*d.db);
    Cursor& c = s.use("DOCH");
    const std::vector<std::string> stored = {"A100", "a100", "A%1", "A_1", "AB", "", "中文字", "X中A", "ABC"};
    for (size_t i = 0; i < stored.size(); ++i) {
        c.appendBlank();
        // Nine rows give T0 to T8, so text order equals insertion order; from an eleventh row on,
        // T10 would sort before T2 and the lists would differ.
        c.replace("tradeno", Value("T" + std::to_string(i)));
        c.replace("ctmno", Value(stored[i]));
    }
    using Sql_ = TextCondition (*)(const Sql&, std::string_view);
    using Mem = bool (*)(std::string_view, std::string_view);
    struct Case {
        const char* name;
        Sql_ sql;
        Mem mem;
        std::string value;
        std::vector<std::string> want;
    };
    // The shorter cases compare only as many characters as the shorter side has: ABCD against the
    // stored AB compares two and matches, against A100 it compares four and fails. The empty
    // stored text compares none, so it matches every time.
    const std::vector<Case> cases = {
        {"begins", beginsWith, textBeginsWith, "A", {"A100", "A%1", "A_1", "AB", "ABC"}},
        {"begins, case kept", beginsWith, textBeginsWith, "a", {"a100"}},
        {"begins, % literal", beginsWith, textBeginsWith, "A%", {"A%1"}},
        {"begins, _ literal", beginsWith, textBeginsWith, "A_", {"A_1"}},
        {"begins, trailing blanks", beginsWith, textBeginsWith, "AB  ", {"AB", "ABC"}},
        {"begins, Chinese", beginsWith, textBeginsWith, "中文", {"中文字"}},
        {"contains", contains, textContains, "1", {"A100", "a100", "A%1", "A_1"}},
        {"contains, % literal", contains, textContains, "%", {"A%1"}},
        {"contains, Chinese", contains, textContains, "中", {"中文字", "X中A"}},
        {"contains, case kept", contains, textContains, "b", {}},
        {"shorter, value shorter", overShorter, textOverShorter, "AB", {"AB", "", "ABC"}},
        {"shorter, stored shorter", overShorter, textOverShorter, "ABCD", {"AB", "", "ABC"}},
        {"shorter, _ literal", overShorter, textOverShorter, "A_", {"A_1", ""}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const TextCondition cond = k.sql(Sql("ctmno"), k.value);
        // The brackets keep an OR inside the condition from escaping the test on _del.
        Cursor& r =
            s.query(Sql("SELECT ctmno FROM DOCH WHERE \"_del\" = 0 AND (") + cond.sql + ") ORDER BY tradeno",
                    cond.params, "hits");
        std::vector<std::string> got;
        for (r.goTop(); !r.eof(); r.skip()) got.push_back(r.str("ctmno"));
        EXPECT_EQ(got, k.want);
        std::vector<std::string> mem;
        for (const std::string& v : stored)
            if (k.mem(v, k.value)) mem.push_back(v);
        EXPECT_EQ(mem, k.want);
    }
    // An empty value matches everything; joined conditions.
    EXPECT_EQ(beginsWith(Sql("ctmno"), "").sql.text(), "1 = 1");
    // Each half finds one row, a100 by its beginning and 中文字 by its last character, so the OR
    // gives two.
    const TextCondition any = anyOf({beginsWith(Sql("ctmno"), "a"), contains(Sql("ctmno"), "字")});
    Cursor& r = s.query(Sql("SELECT ctmno FROM DOCH WHERE ") + any.sql, any.params, "hits");
    EXPECT_EQ(r.recCount(), 2);
    // With nothing to join, an OR matches no row and an AND matches every row.
    EXPECT_EQ(anyOf({}).sql.text(), "1 = 0");
    EXPECT_EQ(allOf({}).sql.text(), "1 = 1");
    EXPECT_THROW(Sql::fieldName(*d.db->tableDef("DOCH"), "nofield"), std::invalid_argument);
}

// The dialogs' typed pattern: '%' and '_' are wildcards the user may type, everything else is
// literal, the case is kept, and SQL and memory agree.
TEST_P(TextMatch, TypedPatternKeepsCaseAndOnlyItsOwnWildcards) {
    hdtest::DocDb d(engine());
    DataSession s(*d.db);
    Cursor& c = s.use("DOCH");
    const std::vector<std::string> stored = {"02-0912-0", "Abc",    "abc",  "a*c", "a?c", "a[b]c",
                                             "O'Neil",    "陳大文", "陳文", "aXc", "",    "x\\y"};
    for (size_t i = 0; i < stored.size(); ++i) {
        c.appendBlank();
        // Twelve rows need two digits, T00 to T11; without the added zero T10 would sort before T2
        // and the case that expects the whole stored list would fail.
        c.replace("tradeno", Value((i < 10 ? "T0" : "T") + std::to_string(i)));
        c.replace("ctmno", Value(stored[i]));
    }
    struct Case {
        const char* name;
        std::string value;
        std::vector<std::string> want;
    };
    // The pattern may match anywhere inside the text. For a_c exactly one character must stand
    // between, so a[b]c with its three is out, though a%c takes it. The wildcard counts
    // characters, not bytes: 陳_文 takes 陳大文, and leaves 陳文, which has nothing between.
    const std::vector<Case> cases = {
        {"inside", "0912", {"02-0912-0"}},
        {"case kept", "A", {"Abc"}},
        {"% any run", "a%c", {"abc", "a*c", "a?c", "a[b]c", "aXc"}},
        {"% alone is every text", "%", stored},
        {"_ one character", "a_c", {"abc", "a*c", "a?c", "aXc"}},
        {"_ one Chinese character", "陳_文", {"陳大文"}},
        {"* literal", "a*", {"a*c"}},
        {"? literal", "?", {"a?c"}},
        {"[ literal", "[b", {"a[b]c"}},
        {"quote literal", "O'N", {"O'Neil"}},
        {"escape character literal", "\\", {"x\\y"}},
        {"trailing blanks carry no weight", "bc  ", {"Abc", "abc"}},
        {"nothing", "zz", {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const TextCondition cond = containsPattern(Sql("ctmno"), k.value);
        Cursor& r =
            s.query(Sql("SELECT ctmno FROM DOCH WHERE \"_del\" = 0 AND ") + cond.sql + " ORDER BY tradeno",
                    cond.params, "hits");
        std::vector<std::string> got;
        for (r.goTop(); !r.eof(); r.skip()) got.push_back(r.str("ctmno"));
        std::vector<std::string> mem;
        for (const std::string& v : stored)
            if (textContainsPattern(v, k.value)) mem.push_back(v);
        EXPECT_EQ(got, k.want);
        EXPECT_EQ(mem, k.want);
    }
}

HD_ON_ENGINES(TextMatch);

}  // namespace
