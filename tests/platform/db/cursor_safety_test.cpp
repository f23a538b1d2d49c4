// What a cursor must never do to the rows it works on: edit a neighbour of a row deleted
// elsewhere, spin on a row it cannot leave, refuse a save over a number written by SQL arithmetic,
// refuse edits at the beginning while showing the first row there, or drop typed changes on close.
#include <gtest/gtest.h>

#include <filesystem>

#include "fixture.h"

using namespace hd::db;

namespace {

class CursorSafety : public hdtest::OnEngines {};

void headers(Database& db, int n) {
    ASSERT_TRUE(db.begin());
    for (int i = 1; i <= n; ++i) {
        char no[16];
        std::snprintf(no, sizeof no, "A%03d", i);
        db.execute("INSERT INTO \"DOCH\" (\"tradeno\") VALUES (?)", {std::string(no)});
    }
    db.commit();
}

std::string field(Database& db, SqlLiteral sql) {
    std::string v = "<none>";
    db.query(sql, {}, [&](const RowReader& r) {
        v = r.text(0);
        return false;
    });
    return v;
}

TEST_P(CursorSafety, ARowDeletedElsewhereStaysCurrentAndTheEditNeverLandsOnItsNeighbour) {
    hdtest::DocDb d(engine());
    headers(*d.db, 150);
    auto other = d.open();
    DataSession s(*d.db);

    // Written at once: the count does not move the cursor, and the edit is refused.
    Cursor& t = s.use("DOCH");
    t.setOrder("dochn");
    ASSERT_TRUE(t.seek("A005"));
    const long long rec = t.recno();
    other->execute("UPDATE \"DOCH\" SET \"_del\" = 1 WHERE \"tradeno\" = 'A005'");
    EXPECT_EQ(t.recCount(), 149);
    EXPECT_EQ(t.recno(), rec);
    EXPECT_EQ(t.str("tradeno"), "A005");
    EXPECT_FALSE(t.replace("ctmno", Value("X")));
    EXPECT_EQ(t.lastError(), "deleted");
    EXPECT_TRUE(t.isDeleted());
    EXPECT_EQ(field(*other, "SELECT COUNT(*) FROM DOCH WHERE ctmno = 'X'"), "0");
    t.skip();
    EXPECT_EQ(t.str("tradeno"), "A006");  // the walk goes on past it

    // Buffered in a view: the edit stays on its row and the save reports the conflict.
    Cursor& v = s.use("DOCH_V");
    v.setBuffering(Buffering::Table);
    v.skip(9);
    ASSERT_EQ(v.str("tradeno"), "A011");
    other->execute("UPDATE \"DOCH\" SET \"_del\" = 1 WHERE \"tradeno\" = 'A011'");
    v.recCount();
    v.goRecord(v.recno());
    EXPECT_EQ(v.str("tradeno"), "A011");
    ASSERT_TRUE(v.replace("ctmno", Value("Y")));
    CommitResult r = v.commit(true, true);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "conflict");
    EXPECT_EQ(field(*other, "SELECT COUNT(*) FROM DOCH WHERE ctmno = 'Y'"), "0");
}

TEST_P(CursorSafety, TheRecordNumberPastTheEndIsNoRowsNumber) {
    hdtest::DocDb d(engine());
    headers(*d.db, 5);
    DataSession s(*d.db);
    Cursor& t = s.use("DOCH");
    t.goRecord(2);
    t.deleteRow();
    t.goRecord(3);
    t.deleteRow();
    t.goBottom();
    t.skip();
    ASSERT_TRUE(t.eof());
    const long long past = t.recno();
    EXPECT_EQ(past, 6);  // not 4: record 4 is a live row
    t.goTop();
    ASSERT_TRUE(t.goRecord(past));  // back where it was, as a picker's caller comes back
    EXPECT_TRUE(t.eof());
    EXPECT_FALSE(t.goRecord(past + 1));
}

TEST_P(CursorSafety, AWalkStopsAtARowItCannotLeave) {
    hdtest::DocDb d(engine());
    headers(*d.db, 3);
    auto other = d.open();
    DataSession s(*d.db);
    Cursor& h = s.use("DOCH_V");
    h.setBuffering(Buffering::Row);
    h.skip();
    h.replace("ctmno", Value("M2"));
    // Another station changes the field this one changed: leaving the row is refused.
    other->execute("UPDATE DOCH SET ctmno = 'X' WHERE tradeno = 'A002'");
    const std::string csv = (d.dir.path() / "out.csv").string();
    EXPECT_THROW(s.copyToCsv("doch_v", csv), DbError);
    int visits = 0;
    auto count = [&](Cursor&) {
        ++visits;
        return true;
    };
    EXPECT_FALSE(h.scan(count));
    EXPECT_EQ(visits, 0);
    EXPECT_FALSE(h.scan(count, /*fromCurrent*/ true));
    EXPECT_EQ(visits, 1);
    EXPECT_EQ(h.lastError(), "conflict");
    h.restart();
    EXPECT_FALSE(h.next());
    EXPECT_TRUE(h.walkFailed());
    // Nothing was lost: the row and its edit are where they were.
    EXPECT_EQ(h.str("tradeno"), "A002");
    EXPECT_EQ(h.str("ctmno"), "M2");
    ASSERT_TRUE(h.commit(false, true).ok);
    EXPECT_EQ(s.copyToCsv("doch_v", csv), 3);
}

TEST_P(CursorSafety, CheckedCommitsCompareNumbersAsReadRoundedToTheField) {
    hdtest::DocDb d(engine());
    headers(*d.db, 1);
    auto other = d.open();
    other->execute("UPDATE DOCH SET qty = 0.1, amount = 0.7");
    // SQL arithmetic leaves doubles a hair off the decimals the field keeps (a server's numbers
    // are exact decimals: there the check meets what it read as it is).
    other->execute("UPDATE DOCH SET qty = qty + 0.2, amount = amount * 3");
    if (!server()) {
        ASSERT_NE(field(*other, "SELECT qty = 0.3 FROM DOCH"), "1");
    }
    DataSession s(*d.db);
    Cursor& h = s.use("DOCH_V");
    h.setBuffering(Buffering::Row);
    EXPECT_EQ(h.num("qty").toString(3), "0.300");
    h.replace("qty", Value(hd::Decimal(1)));
    h.replace("amount", Value(hd::Decimal(2)));
    ASSERT_TRUE(h.goTop()) << h.lastError();  // the automatic, checked commit goes through
    EXPECT_EQ(field(*other, "SELECT qty || '/' || amount FROM DOCH"), server() ? "1/2" : "1.0/2.0");
    // A real change elsewhere still refuses it.
    other->execute("UPDATE DOCH SET qty = 5");
    h.replace("qty", Value(hd::Decimal(6)));
    EXPECT_FALSE(h.goTop());
    EXPECT_EQ(h.lastError(), "conflict");
}

TEST_P(CursorSafety, AtTheBeginningTheFirstRowIsTheRowEdited) {
    hdtest::DocDb d(engine());
    headers(*d.db, 2);
    DataSession s(*d.db);
    Cursor& t = s.use("DOCH");
    t.goTop();
    t.skip(-1);
    ASSERT_TRUE(t.bof());
    EXPECT_EQ(t.str("tradeno"), "A001");
    EXPECT_TRUE(t.replace("ctmno", Value("B")));
    EXPECT_EQ(field(*d.db, "SELECT ctmno FROM DOCH WHERE tradeno = 'A001'"), "B");
    EXPECT_TRUE(t.deleteRow());
    EXPECT_TRUE(t.isDeleted());
    EXPECT_EQ(t.recCount(), 1);
}

TEST_P(CursorSafety, ClosingNeverDropsTypedChanges) {
    hdtest::DocDb d(engine());
    headers(*d.db, 1);
    DataSession s(*d.db);
    Cursor& h = s.use("DOCH_V");
    h.setBuffering(Buffering::Table);
    h.appendBlank();
    h.replace("tradeno", Value("N1"));
    EXPECT_THROW(s.close("doch_v"), DbError);
    EXPECT_THROW(s.use("DOCH_V"), DbError);  // opening the alias again would close it
    ASSERT_TRUE(s.used("doch_v"));
    EXPECT_TRUE(h.hasChanges());
    EXPECT_EQ(h.str("tradeno"), "N1");
    h.revert(true);
    EXPECT_NO_THROW(s.close("doch_v"));

    // A read-only list's scratch edits are not changes anyone saves.
    s.setProperties([](const std::string&) -> std::optional<Value> { return Value(""); });
    s.use("DOCH_SV").replace("ctmno", Value("scratch"));
    EXPECT_NO_THROW(s.close("doch_sv"));

    // The end of the session says which aliases lost changes.
    Cursor& t = s.use("DOCH");
    t.setBuffering(Buffering::Row);
    t.replace("ctmno", Value("lost"));
    s.use("DOCL");
    EXPECT_EQ(s.closeAll(), std::vector<std::string>{"doch"});
    EXPECT_EQ(field(*d.db, "SELECT ctmno FROM DOCH"), "");
}

HD_ON_ENGINES(CursorSafety);

}  // namespace
