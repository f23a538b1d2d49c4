// Lookups over a small table of their own: sought values are compared as they stand, list lookups
// read a cursor of their own and match only keys that begin with the sought one.
#include "core/lookup.h"

#include <gtest/gtest.h>

#include "core/globals.h"
#include "platform/db/database.h"
#include "platform/text/cp950.h"
#include "support/tempdir.h"

using namespace hd;
using namespace hd::core;

namespace {

const db::Catalogue& catalogue() {
    using namespace hd::db;
    static const Catalogue c = [] {
        Catalogue cat;
        cat.addTable({"LK",
                      Dbc::LQ,
                      {{"code", C(10)}, {"name", C(20)}, {"qty", N(5, 1)}, {"num", I()}, {"day", D()}},
                      {Tag("lkn", "code")}});
        cat.addTable({"OTHER", Dbc::LQ, {{"x", C(4)}}, {}});
        return cat;
    }();
    return c;
}

struct Env {
    hdtest::TempDir dir;
    db::DataSession* s = nullptr;
    Env() {
        resetGlobals();
        Globals& g = globals();
        g.workDir = dir.path();
        g.data = db::Database::open((dir.path() / "data.db").string(), catalogue());
        g.data->createMissing();
        g.session = std::make_unique<db::DataSession>(*g.data);
        s = g.session.get();
        struct Row {
            const char *code, *name, *qty;
            int num;
        };
        const Row rows[] = {
            {"", "空白", "0", 0},           {"A", "一", "1", 1},   {"AB", "二", "2", 2},
            {"ABC", "三", "3", 3},          {"ABD", "四", "4", 4}, {"X", "五", "12.3", 5},
            {"M001XYZ123", "十位", "7", 7},
        };
        db::Cursor& t = s->use("LK");
        for (const Row& r : rows) {
            t.appendBlank();
            t.replace("code", db::Value(r.code));
            t.replace("name", db::Value(r.name));
            t.replace("qty", db::Value(*Decimal::parse(r.qty)));
            t.replace("num", db::Value(int64_t{r.num}));
        }
        s->use("OTHER");
    }
    ~Env() {
        globals().session.reset();
        globals().data.reset();
    }
};

TEST(Lookup, SoughtValueIsComparedAsItStands) {
    Env env;
    db::DataSession& s = *env.s;
    struct Case {
        const char* key;
        db::Value sought;
        const char* name;  // "" when no row holds it
    };
    const Case cases[] = {
        {"code", db::Value("M001XYZ123"), "十位"},
        {"code", db::Value("M001XYZ123  "), "十位"},  // trailing blanks do not count
        {"code", db::Value("M001XYZ1234"), ""},  // wider than the field: cut, it would find the row above
        {"code", db::Value("AB"), "二"},
        {"qty", db::Value(*Decimal::parse("12.3")), "五"},
        {"qty", db::Value(*Decimal::parse("12.34")), ""},  // rounded, it would find 12.3
        {"qty", db::Value(Decimal(123456789)), ""},        // too wide for N(5,1): no row, no throw
        {"num", db::Value(int64_t{5}), "五"},
        {"num", db::Value(int64_t{1} << 40), ""},  // beyond an integer field
        {"num", db::Value(*Decimal::parse("5.5")), ""},
        {"qty", db::Value("abc"), ""},  // not a number at all
    };
    for (const Case& c : cases) {
        db::Value got;
        ASSERT_NO_THROW(got = getfldname(s, c.sought, "LK", c.key, "name"))
            << c.key << " " << c.sought.text();
        EXPECT_EQ(got.text(), c.name) << c.key << " " << c.sought.text();
        EXPECT_EQ(s.selected(), "other");
        if (std::string(c.name).empty())
            EXPECT_TRUE(s.at("LK").eof()) << c.sought.text();
        else
            EXPECT_EQ(s.at("LK").str("name"), c.name);
    }
    EXPECT_TRUE(get2fldname(s, db::Value("M001XYZ1234"), db::Value(int64_t{7}), "LK", "code", "num", "name")
                    .text()
                    .empty());
    EXPECT_EQ(get2fldname(s, db::Value("ABD"), db::Value(int64_t{4}), "LK", "code", "num", "name").text(),
              "四");
}

TEST(Lookup, ListMatchesKeysThatBeginWithTheSoughtOne) {
    Env env;
    db::DataSession& s = *env.s;
    const int w = 20;
    auto names = [&](const char* key, int rows) {
        return getbfldname(s, key, "LK", "code", "name", 'C', rows).text();
    };
    // Neither the blank key nor the shorter "A" begins with "AB".
    EXPECT_EQ(names("AB", 5),
              cp950::pad("二", w) + "," + cp950::pad("三", w) + "," + cp950::pad("四", w) + ",");
    EXPECT_EQ(names(" AB ", 1), cp950::pad("二", w));
    EXPECT_EQ(names("ABCD", 5), "");
    EXPECT_EQ(names("M001XYZ1234", 5), "");  // longer than every key
    EXPECT_EQ(getbfldname(s, "AB", "LK", "code", "num", 'N', 2).number(), Decimal(3));
    EXPECT_EQ(getbfldname(s, "AB", "LK", "code", "code+name", 'C', 1).text(),
              cp950::pad("AB", 10) + cp950::pad("二", w));
}

TEST(Lookup, ListLeavesTheCallersCursorAlone) {
    Env env;
    db::DataSession& s = *env.s;
    db::Cursor& mine = s.use("LK", "lk");
    mine.setBuffering(db::Buffering::Row);
    ASSERT_TRUE(mine.locate([](db::Cursor& c) { return c.str("code") == "X"; }));
    mine.replace("name", db::Value("改過"));  // typed, not yet saved
    s.select("other");
    EXPECT_EQ(getbfldname(s, "A", "LK", "code", "name", 'C', 1).text(), cp950::pad("一", 20));
    EXPECT_EQ(s.selected(), "other");
    EXPECT_EQ(mine.str("code"), "X");
    EXPECT_TRUE(mine.hasChanges());
    EXPECT_EQ(mine.str("name"), "改過");
    // The table still holds what was there: the pending edit was not written by the walk.
    db::DataSession other(*globals().data);
    db::Cursor& t = other.use("LK");
    ASSERT_TRUE(t.locate([](db::Cursor& c) { return c.str("code") == "X"; }));
    EXPECT_EQ(t.str("name"), "五");
    // No work cursor is left behind.
    EXPECT_EQ(s.aliases().size(), 2u);
}

}  // namespace
