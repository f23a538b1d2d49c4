// Buffered edits, their states, revert and commit, and saves of several cursors together.
#include <gtest/gtest.h>

#include "fixture.h"

using namespace hd::db;

namespace {

class Buffers : public hdtest::OnEngines {};

TEST_P(Buffers, StatesRevertAndCommit) {
    hdtest::DocDb d(engine());
    DataSession s(*d.db);
    Cursor& h = s.use("DOCH_V");
    h.setBuffering(Buffering::Table);
    h.appendBlank();
    EXPECT_EQ(h.rowState(), RowState::Added);
    EXPECT_LT(h.recno(), 0);
    h.replace("tradeno", Value("A1"));
    h.appendBlank();
    h.replace("tradeno", Value("A2"));
    EXPECT_TRUE(h.fieldChanged(h.fieldIndex("tradeno")));
    ASSERT_TRUE(h.commit(true, true).ok);
    EXPECT_EQ(h.rowState(), RowState::Clean);
    EXPECT_FALSE(h.hasChanges());

    h.goTop();
    h.replace("ctmno", Value("M1"));
    EXPECT_EQ(h.rowState(), RowState::Modified);
    EXPECT_EQ(h.oldValue(h.fieldIndex("ctmno")).text(), "");
    EXPECT_TRUE(h.fieldChanged(h.fieldIndex("ctmno")));
    EXPECT_FALSE(h.fieldChanged(h.fieldIndex("tradeno")));
    h.skip();
    h.deleteRow();
    EXPECT_EQ(h.rowState(), RowState::Deleted);
    h.revert(true);
    h.goTop();
    EXPECT_EQ(h.str("ctmno"), "");
    EXPECT_EQ(h.recCount(), 2);

    h.appendBlank();
    h.revert(false);  // a reverted new row is gone
    EXPECT_EQ(h.recCount(), 2);

    // Nothing reached the table but the two committed rows.
    Cursor& t = s.use("DOCH");
    EXPECT_EQ(t.recCount(), 2);
    EXPECT_EQ(t.str("ctmno"), "");
}

TEST_P(Buffers, RowBufferingCommitsWhenMovingAndRefusesOnConflict) {
    hdtest::DocDb d(engine());
    DataSession s(*d.db);
    {
        Cursor& t = s.use("DOCH");
        for (const char* n : {"A1", "A2"}) {
            t.appendBlank();
            t.replace("tradeno", Value(n));
        }
        s.close("DOCH");
    }
    Cursor& h = s.use("DOCH_V");
    h.setBuffering(Buffering::Row);
    h.replace("ctmno", Value("M1"));
    ASSERT_TRUE(h.skip());  // the move committed the row
    auto other = d.open();
    std::string who;
    other->query("SELECT ctmno FROM DOCH WHERE tradeno = 'A1'", {}, [&](const RowReader& r) {
        who = r.text(0);
        return false;
    });
    EXPECT_EQ(who, "M1");

    // Another station changes the field this station is changing: the automatic commit refuses,
    // the move does not happen and the edit stays.
    h.replace("ctmno", Value("M2"));
    other->execute("UPDATE DOCH SET ctmno = 'X' WHERE tradeno = 'A2'");
    EXPECT_FALSE(h.goTop());
    EXPECT_EQ(h.lastError(), "conflict");
    EXPECT_EQ(h.str("tradeno"), "A2");
    EXPECT_EQ(h.str("ctmno"), "M2");
    // A forced commit writes it all the same.
    EXPECT_TRUE(h.commit(false, true).ok);
    EXPECT_TRUE(h.goTop());
}

TEST_P(Buffers, ForcedAndCheckedCommitsBetweenTwoStations) {
    hdtest::DocDb d(engine());
    auto db2 = d.open();
    DataSession s1(*d.db), s2(*db2);
    {
        Cursor& t = s1.use("DOCH");
        t.appendBlank();
        t.replace("tradeno", Value("A1"));
        s1.close("DOCH");
    }
    Cursor& a = s1.use("DOCH_V");
    Cursor& b = s2.use("DOCH_V");
    a.setBuffering(Buffering::Table);
    b.setBuffering(Buffering::Table);
    a.replace("ctmno", Value("FROM-A"));
    b.replace("ctmno", Value("FROM-B"));
    b.replace("qty", Value(hd::Decimal(7)));
    ASSERT_TRUE(a.commit(true, false).ok);
    // B read the row before A changed it: checked, it is refused; forced, it wins.
    CommitResult checked = b.commit(true, false);
    EXPECT_FALSE(checked.ok);
    EXPECT_EQ(checked.error, "conflict");
    EXPECT_TRUE(b.hasChanges());
    EXPECT_TRUE(b.commit(true, true).ok);
    a.requery();
    EXPECT_EQ(a.str("ctmno"), "FROM-B");
    EXPECT_EQ(a.num("qty"), hd::Decimal(7));

    // A field that only A changes does not conflict with B's earlier write.
    a.replace("amount", Value(hd::Decimal(5)));
    b.replace("ctmno", Value("B2"));
    EXPECT_TRUE(b.commit(true, false).ok);
    EXPECT_TRUE(a.commit(true, false).ok);

    // A row deleted elsewhere cannot be written back, even forced.
    b.requery();
    s1.execute("UPDATE DOCH SET \"_del\" = 1");
    b.replace("ctmno", Value("gone"));
    EXPECT_FALSE(b.commit(true, true).ok);
}

// A row's values are the row as it was fetched, whenever they are first read: another station's
// change shows after a refresh, and a change of the row reverts to what was fetched.
TEST_P(Buffers, ValuesReadLateAreTheRowAsFetched) {
    hdtest::DocDb d(engine());
    d.db->execute(
        "INSERT INTO DOCH (tradeno, ctmno, qty, note) VALUES ('A1', 'M1', 1.5, '長備註'), "
        "('A2', 'M2', 2, '')");
    auto other = d.open();
    DataSession s(*d.db);
    Cursor& h = s.use("DOCH_V");
    h.setBuffering(Buffering::Table);
    other->execute("UPDATE DOCH SET ctmno = 'X', qty = 9, note = 'x'");
    EXPECT_EQ(h.str("ctmno"), "M1");
    h.replace("tradeno", Value("A1b"));
    EXPECT_FALSE(h.fieldChanged(h.fieldIndex("qty")));
    EXPECT_EQ(h.oldValue(h.fieldIndex("note")).text(), "長備註");
    h.revert(true);
    EXPECT_EQ(h.str("tradeno"), "A1");
    EXPECT_EQ(h.num("qty"), hd::Decimal::parse("1.5").value());
    EXPECT_EQ(h.str("note"), "長備註");
    h.skip(1);
    EXPECT_EQ(h.str("ctmno"), "M2");
    h.refreshRow();
    EXPECT_EQ(h.str("ctmno"), "X");
    EXPECT_EQ(h.num("qty"), hd::Decimal(9));
}

TEST_P(Buffers, RepeatedCandidateKeyFailsTheWholeSaveAndKeepsTheBuffers) {
    hdtest::DocDb d(engine());
    auto db2 = d.open();
    DataSession s1(*d.db), s2(*db2);
    // Station 2 saved the document number first.
    {
        Cursor& h = s2.use("DOCH");
        h.appendBlank();
        h.replace("tradeno", Value("S0001"));
    }
    Cursor& m = s1.use("DOCH_V");
    Cursor& l = s1.use("DOCL_V");
    Cursor& k = s1.use("STK");
    m.setBuffering(Buffering::Row);
    l.setBuffering(Buffering::Table);
    k.setBuffering(Buffering::Table);
    auto fill = [&](const char* no) {
        for (int i = 1; i <= 3; ++i) {
            l.appendBlank();
            l.replace("tradeno", Value(no));
            l.replace("pkno", Value(i));
        }
        k.appendBlank();
        k.replace("goodno", Value("G1"));
    };
    // Lines are committed first so the header is the one refused: nothing of the save may stay.
    fill("S0001");
    m.appendBlank();
    m.replace("tradeno", Value("S0001"));
    auto results = s1.saveTogether({&l, &k, &m}, true, {true, true, false});
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(results[0].ok);
    EXPECT_TRUE(results[1].ok);
    EXPECT_FALSE(results[2].ok);
    EXPECT_EQ(results[2].error, "duplicate key");
    // Refused first, the header leaves the cursors after it untried.
    auto first = s1.saveTogether({&m, &l}, true, {false, true});
    EXPECT_FALSE(first[0].ok);
    EXPECT_FALSE(first[1].attempted);
    long long lines = -1;
    s2.query("SELECT COUNT(*) AS n FROM DOCL", {}, "_n");
    lines = s2.at("_n").integer("n");
    EXPECT_EQ(lines, 0);
    EXPECT_EQ(s2.use("STK").recCount(), 0);
    // What was typed is still there, in every cursor, ready for another try.
    EXPECT_TRUE(l.hasChanges());
    EXPECT_TRUE(k.hasChanges());
    EXPECT_EQ(m.rowState(), RowState::Added);
    EXPECT_EQ(l.recCount(), 3);
    l.goTop();
    EXPECT_EQ(l.rowState(), RowState::Added);

    // With a fresh number the same buffers save.
    m.replace("tradeno", Value("S0002"));
    for (l.goTop(); !l.eof(); l.skip()) l.replace("tradeno", Value("S0002"));
    results = s1.saveTogether({&m, &l, &k}, true, {false, true, true});
    for (const auto& r : results) EXPECT_TRUE(r.ok) << r.error;
    s2.query("SELECT COUNT(*) AS n FROM DOCL WHERE tradeno = 'S0002'", {}, "_n");
    EXPECT_EQ(s2.at("_n").integer("n"), 3);
    EXPECT_FALSE(l.hasChanges());
}

TEST_P(Buffers, NestedTransactionsRollBackInnerWork) {
    hdtest::DocDb d(engine());
    DataSession s(*d.db);
    Cursor& k = s.use("STK");
    k.setBuffering(Buffering::Table);
    ASSERT_TRUE(d.db->begin());
    k.appendBlank();
    k.replace("goodno", Value("kept"));
    ASSERT_TRUE(k.commit(true, true).ok);
    ASSERT_TRUE(d.db->begin());
    k.appendBlank();
    k.replace("goodno", Value("dropped"));
    ASSERT_TRUE(k.commit(true, true).ok);
    d.db->rollback();
    EXPECT_TRUE(k.hasChanges());  // the inner commit's rows are back in the buffer
    k.revert(true);
    d.db->commit();
    s.query("SELECT goodno FROM STK", {}, "_g");
    EXPECT_EQ(s.at("_g").recCount(), 1);
    EXPECT_EQ(s.at("_g").str("goodno"), "kept");
}

HD_ON_ENGINES(Buffers);

}  // namespace
