// Cursor and session behaviour at the edges: empty results, hidden rows, nested rollbacks, new
// master rows, work tables shared between aliases.
#include <gtest/gtest.h>

#include "fixture.h"

using namespace hd::db;

namespace {

// Runs the cursor edge cases once per engine the suite is instantiated with. Each test builds its
// own DocDb for engine() and a DataSession over it, so no rows carry over between tests. Rows go
// in through one alias and are then read through others, which may be buffered, filtered by a view
// or backed by a query's work table. The checks compare what a cursor shows with what has really
// reached the table.
class CursorEdges : public hdtest::OnEngines {};

// Appends A1 to An through an alias of its own and closes it, so the tests open DOCH afresh. Keep
// n below 10 where a test relies on text order, since A10 sorts before A2.
void fill(DataSession& s, int n) {
    Cursor& h = s.use("DOCH", "_fill");
    for (int i = 1; i <= n; ++i) {
        h.appendBlank();
        h.replace("tradeno", Value("A" + std::to_string(i)));
    }
    s.close("_fill");
}

TEST_P(CursorEdges, QueryWithoutRowsKeepsItsColumns) {
    hdtest::DocDb d(engine());
    DataSession s(*d.db);
    Cursor& q = s.query("SELECT tradeno, amount FROM DOCH WHERE 1 = 0", {}, "q");
    EXPECT_EQ(q.fieldCount(), 2);
    // The type comes from DOCH's definition, as there is no row to infer it from.
    EXPECT_EQ(q.def().field("tradeno")->typeText(), "C(10)");
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.str("tradeno"), "");
}

TEST_P(CursorEdges, HiddenRowsStayHiddenForOrderSkipAndSeek) {
    hdtest::DocDb d(engine());
    DataSession s(*d.db);
    fill(s, 5);
    Cursor& never = s.use("DOCH_NV");
    never.setOrder("dochn");
    EXPECT_EQ(never.recCount(), 0);  // a view that lists nothing still lists nothing

    Cursor& t = s.use("DOCH");
    t.goTop();
    t.skip(1);
    t.deleteRow();  // A2, written at once
    t.goTop();
    // From A1, two steps over live rows pass the deleted A2: A3, then A4.
    t.skip(2);
    EXPECT_EQ(t.str("tradeno"), "A4");

    Cursor& b = s.use("DOCH", "buf");
    b.setBuffering(Buffering::Table);
    b.setOrder("dochn");
    ASSERT_TRUE(b.seek("A3"));
    b.deleteRow();  // deleted in the buffer only
    b.goTop();
    // The table still holds A3 as live here, so the seek has to heed the buffered deletion as
    // well.
    EXPECT_FALSE(b.seek("A3", true));
    EXPECT_FALSE(b.isDeleted());
}

TEST_P(CursorEdges, RollingBackACallersTransactionKeepsTheLatestTyping) {
    hdtest::DocDb d(engine());
    DataSession s(*d.db);
    Cursor& t = s.use("DOCH");
    t.setBuffering(Buffering::Table);
    t.appendBlank();
    t.replace("tradeno", Value("N1"));
    ASSERT_TRUE(d.db->begin());
    ASSERT_TRUE(t.commit(true, false).ok);
    t.replace("ctmno", Value("C2"));
    ASSERT_TRUE(t.commit(true, false).ok);
    // Undoes both commits, though each had reported ok, so the buffer must take its changes back
    // as pending.
    d.db->rollback();
    EXPECT_TRUE(t.hasChanges());
    EXPECT_EQ(t.str("ctmno"), "C2");  // the second typing is not lost
    // The insert was undone too, so the next commit has to insert the row again, not update it.
    EXPECT_EQ(t.rowState(), RowState::Added);
    EXPECT_TRUE(t.commit(true, false).ok);  // and the row saves afterwards
    EXPECT_EQ(d.db->depth(), 0);

    // The same rollback for a row already in the table, under row buffering.
    Cursor& r = s.use("DOCH", "rowbuf");
    r.setBuffering(Buffering::Row);
    r.goTop();
    ASSERT_TRUE(d.db->begin());
    r.replace("ctmno", Value("first"));
    ASSERT_TRUE(r.commit(false, false).ok);
    r.replace("ctmno", Value("second"));
    ASSERT_TRUE(r.commit(false, false).ok);
    d.db->rollback();
    EXPECT_EQ(r.str("ctmno"), "second");
    EXPECT_TRUE(r.hasChanges());
}

TEST_P(CursorEdges, RequeryNeverDropsWhatWasTyped) {
    hdtest::DocDb d(engine());
    DataSession s(*d.db);
    fill(s, 2);
    Cursor& t = s.use("DOCH_V");
    t.setBuffering(Buffering::Table);
    t.appendBlank();
    t.replace("tradeno", Value("NEW"));
    EXPECT_FALSE(t.requery());
    EXPECT_EQ(t.lastError(), "pending changes");
    EXPECT_TRUE(t.hasChanges());
    t.revert(true);
    EXPECT_TRUE(t.requery());
    // A read-only list's scratch edits go at the next query.
    s.setProperties([](const std::string&) -> std::optional<Value> { return Value(""); });
    Cursor& sv = s.use("DOCH_SV");
    ASSERT_TRUE(sv.replace("ctmno", Value("scratch")));
    EXPECT_EQ(sv.str("ctmno"), "scratch");
    // Unlike DOCH_V above, the pending edit does not block this requery.
    EXPECT_TRUE(sv.requery());
    EXPECT_EQ(sv.str("ctmno"), "");
}

TEST_P(CursorEdges, DetailOfANewMasterRowListsTheBlankParent) {
    hdtest::DocDb d(engine());
    DataSession s(*d.db);
    fill(s, 1);
    {
        Cursor& l = s.use("DOCL", "_l");
        l.appendBlank();
        l.replace("tradeno", Value("A1"));
        l.replace("goodno", Value("G1"));
        s.close("_l");
    }
    Cursor& h = s.use("DOCH_V");
    h.setBuffering(Buffering::Table);
    h.appendBlank();
    // Matches the stored line's key on purpose: if the detail view used the typed key, it would
    // list one row instead of none.
    h.replace("tradeno", Value("A1"));  // typed, not saved
    Cursor& lines = s.use("DOCL_V");
    EXPECT_EQ(lines.recCount(), 0);
}

TEST_P(CursorEdges, WorkTablesOutliveTheAliasThatMadeThem) {
    hdtest::DocDb d(engine());
    DataSession s(*d.db);
    fill(s, 2);
    s.query("SELECT tradeno FROM DOCH", {}, "q");
    Cursor& b = s.use("q", "b");
    s.close("q");
    EXPECT_EQ(b.fieldCount(), 1);  // the definition stays with the open cursor

    // Made inside a transaction that is rolled back, a query's table is gone and says so.
    ASSERT_TRUE(d.db->begin());
    Cursor& q2 = s.query("SELECT tradeno FROM DOCH", {}, "q2");
    d.db->rollback();
    EXPECT_FALSE(d.db->isWorkTable("q2"));
    // A lost table throws, whereas a requery refused over pending changes returns false.
    EXPECT_THROW(q2.requery(), DbError);
}

TEST_P(CursorEdges, AQueryRunAgainFromItsOwnCallbackDoesNotResetTheOuterWalk) {
    hdtest::DocDb d(engine());
    DataSession s(*d.db);
    fill(s, 3);
    int outer = 0, inner = 0;
    // Both walks use this same Sql object, so sharing one running statement between them would
    // disturb the outer walk.
    const Sql sql("SELECT tradeno FROM DOCH WHERE \"_del\" = 0 ORDER BY tradeno");
    d.db->query(sql, {}, [&](const RowReader&) {
        ++outer;
        d.db->query(sql, {}, [&](const RowReader&) {
            ++inner;
            return true;
        });
        return true;
    });
    EXPECT_EQ(outer, 3);
    // Three inner rows for each of the three outer rows.
    EXPECT_EQ(inner, 9);
}

HD_ON_ENGINES(CursorEdges);

}  // namespace
