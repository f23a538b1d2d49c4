// The four databases made in an empty folder, and each kind of index tag at work on real tables.
#include <gtest/gtest.h>

#include "platform/db/session.h"
#include "platform/text/cp950.h"
#include "schema/schema.h"
#include "support/tempdir.h"

using namespace hd::db;

namespace {

// Each test builds its own Fresh, so no rows carry over between tests. dir must stay declared
// before db: db's initialiser uses its path, and members are destroyed in reverse, so the database
// goes before its folder object.
struct Fresh {
    hdtest::TempDir dir;
    std::unique_ptr<Database> db = Database::open((dir / "data.db").string(), hd::schema::catalogue());
};

// Reads in whatever order the cursor has set and leaves it at end of file, so callers seek or go
// to the top before reading a field again.
std::vector<std::string> column(Cursor& c, const char* field) {
    std::vector<std::string> out;
    for (c.goTop(); !c.eof(); c.skip()) out.push_back(c.str(field));
    return out;
}

TEST(SchemaDb, EmptyFolderGetsAllFourDatabases) {
    Fresh f;
    std::vector<std::string> said;
    auto made = f.db->createMissing([&](const std::string& s) { said.push_back(s); });
    EXPECT_EQ(made, (std::vector<Dbc>{Dbc::YF, Dbc::LQ, Dbc::HK, Dbc::OI}));
    EXPECT_TRUE(f.db->compareStructure().empty());
    EXPECT_EQ(std::count(said.begin(), said.end(), "Finished."), 4);
    // 59 is the table total over the four databases: 36 + 1 + 18 + 4.
    EXPECT_EQ(std::count_if(said.begin(), said.end(),
                            [](const std::string& s) { return s.rfind("Creating table ", 0) == 0; }),
              59);
    EXPECT_EQ(said[1], "Creating table COMPANY...");
    // Started again on the same file, nothing is made anew.
    EXPECT_TRUE(f.db->createMissing().empty());
}

TEST(SchemaDb, CandidateTagIgnoresDeletedRows) {
    Fresh f;
    f.db->createMissing();
    DataSession s(*f.db);
    Cursor& o = s.use("OUTP");
    // With table buffering the test sees a clash as the result of commit, not of replace.
    o.setBuffering(Buffering::Table);
    o.appendBlank();
    o.replace("tradeno", Value("A000000001"));
    ASSERT_TRUE(o.commit(true, true).ok);
    o.deleteRow();
    ASSERT_TRUE(o.commit(true, true).ok);
    o.appendBlank();
    o.replace("tradeno", Value("A000000001"));  // the deleted row does not hold the number
    ASSERT_TRUE(o.commit(true, true).ok);
    o.appendBlank();
    o.replace("tradeno", Value("A000000001"));
    EXPECT_EQ(o.commit(true, true).error, "duplicate key");
}

TEST(SchemaDb, FilteredAndNumberTagsOrderAsTheyAreWritten) {
    Fresh f;
    f.db->createMissing();
    DataSession s(*f.db);
    Cursor& p = s.use("PHRASE");
    // Rows go in out of key order, so entry order cannot pass for index order.
    for (auto [grp, pk, text] : {std::tuple{"G1", 10, "ten"}, {"G1", 9, "nine"}, {"G0", 99, "zero"}}) {
        p.appendBlank();
        p.replace("phmstno", Value(grp));
        p.replace("pkno", Value(pk));
        p.replace("phrasename", Value(text));
    }
    // No order is set yet, so the top row is the first one entered, "ten".
    p.goTop();
    p.deleteRow();  // a deleted row is outside the filtered tag and hidden anyway
    p.setOrder("phrasen");  // phmstno + STR(pkno, 10, 0): 9 before 10
    EXPECT_EQ(column(p, "phrasename"), (std::vector<std::string>{"zero", "nine"}));
    // The key is built at full width: 40 characters of phmstno, then 9 right-aligned in 10 as STR
    // gives it.
    EXPECT_TRUE(p.seek(hd::cp950::pad("G1", 40) + "         9"));  // phmstno is C(40)
    EXPECT_EQ(p.str("phrasename"), "nine");

    Cursor& m = s.use("MSEARCHLOG");
    for (auto [day, t, who] : {std::tuple{2, "08:00", "b"}, {1, "23:59", "a"}, {2, "07:59", "c"}}) {
        m.appendBlank();
        m.replace("datadate", Value(hd::Date::fromYmd(2026, 12, day).value()));
        m.replace("ttime", Value(t));
        m.replace("ctmno", Value(who));
    }
    m.setOrder("msearchd");  // DTOS(datadate) + ttime
    EXPECT_EQ(column(m, "ctmno"), (std::vector<std::string>{"a", "c", "b"}));
    // A seek on the date part alone lands on the first key that starts with it: 07:59 comes before
    // 08:00, hence "c".
    EXPECT_TRUE(m.seek("20261202"));
    EXPECT_EQ(m.str("ctmno"), "c");
}

}  // namespace

namespace {

TEST(SchemaDb, PurchaseNumberIsUniqueAmongLiveHeaders) {
    Fresh f;
    f.db->createMissing();
    DataSession s(*f.db);
    Cursor& p = s.use("INP");
    p.setBuffering(Buffering::Table);
    p.appendBlank();
    p.replace("tradeno", Value("P000000001"));
    ASSERT_TRUE(p.commit(true, true).ok);
    p.appendBlank();
    p.replace("tradeno", Value("P000000001"));
    EXPECT_EQ(p.commit(true, true).error, "duplicate key");
    // The refused row is dropped first, so the next commit carries only the deletion of the first
    // header.
    p.revert(true);
    p.goTop();
    p.deleteRow();
    ASSERT_TRUE(p.commit(true, true).ok);
    p.appendBlank();
    p.replace("tradeno", Value("P000000001"));  // a deleted header gives its number back
    EXPECT_TRUE(p.commit(true, true).ok);
}

}  // namespace
