// Keyset moves over tables with long runs of equal keys, checked against the order the engine
// gives; counts kept with the writes; reads that never wait on a writer; keyed adds; streams.
#include <gtest/gtest.h>

#include <libpq-fe.h>

#include <random>

#include "fixture.h"
#include "support/test_access.h"

using namespace hd::db;

namespace {

class Keyset : public hdtest::OnEngines {};

// 700 lines in three documents whose goods repeat, so the tag tradeno + goodno has runs of equal
// keys longer than any page.
void lines(Database& db) {
    ASSERT_TRUE(db.begin());
    for (int i = 0; i < 700; ++i) {
        const std::string no = i % 3 == 0 ? "T1" : i % 3 == 1 ? "T2" : "中";
        const std::string good = i % 5 == 0 ? "G1" : i < 350 ? "G2" : "G" + std::to_string(i % 40);
        db.execute("INSERT INTO \"DOCL\" (\"tradeno\", \"pkno\", \"goodno\") VALUES (?, ?, ?)",
                   {no, int64_t{i}, good});
    }
    db.commit();
}

std::vector<int64_t> expected(Database& db) {
    std::vector<int64_t> out;
    db.query("SELECT _recno FROM DOCL WHERE _del = 0 ORDER BY tradeno, goodno, _recno", {},
             [&](const RowReader& r) {
                 out.push_back(r.int64(0));
                 return true;
             });
    return out;
}

TEST_P(Keyset, MovesAgreeWithTheEngineOrderThroughRunsOfEqualKeys) {
    hdtest::DocDb d(engine());
    lines(*d.db);
    std::vector<int64_t> want = expected(*d.db);
    DataSession s(*d.db);
    Cursor& c = s.use("DOCL");
    c.setBuffering(Buffering::Table);
    c.setOrder("docln");
    // Rows deleted in the buffer are hidden from every move.
    std::mt19937 rng(7);
    for (int k = 0; k < 40; ++k) {
        const int64_t id = want[rng() % want.size()];
        ASSERT_TRUE(c.goRecord(id));
        c.deleteRow();
    }
    c.goTop();
    std::vector<int64_t> visible;
    for (int64_t id : want) {
        c.goRecord(id);
        if (!c.isDeleted()) visible.push_back(id);
    }
    const long long n = static_cast<long long>(visible.size());
    EXPECT_EQ(c.recCount(), n);

    std::vector<int64_t> walked;
    c.scan([&](Cursor& r) {
        walked.push_back(r.recno());
        return true;
    });
    EXPECT_EQ(walked, visible);
    std::vector<int64_t> back;
    for (c.goBottom(); !c.bof(); c.skip(-1)) back.push_back(c.recno());
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(back, visible);

    // Jumps land where single steps would, from either end and from the middle.
    for (long long k : {2LL, 19LL, 20LL, 21LL, 57LL, 200LL, 333LL, n - 1, n, n + 1}) {
        c.goTop();
        c.skip(k);
        if (k < n)
            EXPECT_EQ(c.recno(), visible[static_cast<size_t>(k)]) << "top +" << k;
        else
            EXPECT_TRUE(c.eof()) << "top +" << k;
        c.goBottom();
        c.skip(-k);
        if (k < n)
            EXPECT_EQ(c.recno(), visible[static_cast<size_t>(n - 1 - k)]) << "bottom -" << k;
        else
            EXPECT_TRUE(c.bof()) << "bottom -" << k;
        c.goRecord(visible[300]);
        c.skip(k / 2);
        const long long at = 300 + k / 2;
        if (at < n)
            EXPECT_EQ(c.recno(), visible[static_cast<size_t>(at)]) << "middle +" << k / 2;
        else
            EXPECT_TRUE(c.eof());
    }

    // New rows follow the stored ones, at the end of every order.
    c.appendBlank();
    c.replace("tradeno", Value("A0"));
    c.goBottom();
    EXPECT_EQ(c.str("tradeno"), "A0");
    EXPECT_EQ(c.recCount(), n + 1);
    c.goTop();
    c.skip(n);
    EXPECT_EQ(c.str("tradeno"), "A0");
    c.skip(-1);
    EXPECT_EQ(c.recno(), visible.back());
}

TEST_P(Keyset, ViewPositionsCountFromTheTop) {
    hdtest::DocDb d(engine());
    ASSERT_TRUE(d.db->begin());
    for (int i = 0; i < 500; ++i)
        d.db->execute("INSERT INTO \"DOCH\" (\"tradeno\") VALUES (?)",
                      {std::string("H") + std::to_string(1000 + i)});
    d.db->commit();
    DataSession s(*d.db);
    s.setProperties([](const std::string&) -> std::optional<Value> { return Value("H12"); });
    Cursor& v = s.use("DOCH_SV");  // from H1200 on
    EXPECT_EQ(v.recCount(), 300);
    v.skip(150);
    EXPECT_EQ(v.recno(), 151);
    EXPECT_EQ(v.str("tradeno"), "H1350");
    ASSERT_TRUE(v.goRecord(42));
    EXPECT_EQ(v.str("tradeno"), "H1241");
    v.goBottom();
    EXPECT_EQ(v.recno(), 300);
    v.skip();
    EXPECT_EQ(v.recno(), 301);
    EXPECT_FALSE(v.goRecord(302));

    // A view without a condition, from its far end and back by the number.
    Cursor& all = s.use("DOCH_V");
    all.goBottom();
    EXPECT_EQ(all.recno(), 500);
    all.skip(-100);
    EXPECT_EQ(all.str("tradeno"), "H1399");
    EXPECT_EQ(all.recno(), 400);
    all.goTop();
    ASSERT_TRUE(all.goRecord(400));
    EXPECT_EQ(all.str("tradeno"), "H1399");
}

// The last rows' place comes from the live-row count, read after the rows while the count is not
// known to be kept and in the same statement once it is: either way another station's rows count.
TEST_P(Keyset, TheBottomKnowsItsPlaceFromTheCount) {
    hdtest::DocDb d(engine());
    ASSERT_TRUE(d.db->begin());
    for (int i = 0; i < 100; ++i)
        d.db->execute("INSERT INTO \"DOCH\" (\"tradeno\") VALUES (?)",
                      {std::string("H") + std::to_string(1000 + i)});
    d.db->commit();
    // A connection of its own: it has not learnt yet that the count is kept.
    auto mine = d.open();
    DataSession s(*mine);
    Cursor& v = s.use("DOCH_V");
    for (long long added : {0, 0, 3}) {
        for (long long k = 0; k < added; ++k)
            d.db->execute("INSERT INTO DOCH (tradeno) VALUES (?)", {std::string("Z") + std::to_string(k)});
        ASSERT_TRUE(v.requery());
        v.goBottom();
        const long long all = added ? 103 : 100;
        EXPECT_EQ(v.recno(), all);
        v.skip(-(all - 1));
        EXPECT_EQ(v.str("tradeno"), "H1000");
        EXPECT_EQ(v.recno(), 1);
    }
}

// After a change of order the walk goes on from where the table holds the current row, which
// another station may have moved since it was read.
TEST_P(Keyset, ANewOrderWalksOnFromTheRowAsStored) {
    hdtest::DocDb d(engine());
    ASSERT_TRUE(d.db->begin());
    for (int i = 1; i <= 9; ++i)
        d.db->execute("INSERT INTO \"DOCL\" (\"tradeno\", \"pkno\", \"goodno\") VALUES ('T1', ?, ?)",
                      {int64_t{i}, "G" + std::to_string(i)});
    d.db->commit();
    auto other = d.open();
    DataSession s(*d.db);
    Cursor& c = s.use("DOCL");
    ASSERT_TRUE(c.goRecord(5));
    other->execute("UPDATE DOCL SET goodno = 'G8a' WHERE pkno = 5");
    c.setOrder("docln");
    EXPECT_EQ(c.str("goodno"), "G5");  // the row as read stays
    c.skip(1);
    EXPECT_EQ(c.str("goodno"), "G9");
    c.skip(-2);
    EXPECT_EQ(c.str("goodno"), "G8");
}

TEST_P(Keyset, ATableOpenedInAnOrderStandsOnItsFirstRowThere) {
    hdtest::DocDb d(engine());
    ASSERT_TRUE(d.db->begin());
    int64_t pk = 0;
    for (const char* g : {"G3", "G1", "G2"})
        d.db->execute("INSERT INTO \"DOCL\" (\"tradeno\", \"pkno\", \"goodno\") VALUES ('T1', ?, ?)", {++pk, g});
    d.db->commit();
    DataSession s(*d.db);
    Cursor& c = s.use("DOCL", "lines", "docln");
    EXPECT_EQ(c.str("goodno"), "G1");
    std::vector<std::string> walked;
    c.scan([&](Cursor& r) {
        walked.push_back(r.str("goodno"));
        return true;
    });
    EXPECT_EQ(walked, (std::vector<std::string>{"G1", "G2", "G3"}));
    EXPECT_THROW(s.use("DOCL", "other", "nosuchtag"), DbError);
    EXPECT_FALSE(s.used("other"));
}

TEST_P(Keyset, CountsAreKeptWithEveryWriterAndStartOnOldFiles) {
    hdtest::DocDb d(engine());
    lines(*d.db);
    auto other = d.open();
    DataSession s(*d.db);
    Cursor& c = s.use("DOCL");
    EXPECT_EQ(c.knownCount(), 700);
    other->execute("UPDATE DOCL SET _del = 1 WHERE pkno < 100");
    other->execute("DELETE FROM DOCL WHERE pkno >= 600");
    other->execute("INSERT INTO DOCL (tradeno, pkno) VALUES ('X', 9000)");
    EXPECT_EQ(c.recCount(), 501);
    other->execute("UPDATE DOCL SET _del = 0 WHERE pkno < 10");
    EXPECT_EQ(c.recCount(), 511);
    // Rows of a transaction count in it, and not once it is rolled back.
    ASSERT_TRUE(other->begin());
    other->execute("INSERT INTO DOCL (tradeno, pkno) VALUES ('Y', 1), ('Y', 2)");
    EXPECT_EQ(DataSession(*other).use("DOCL").recCount(), 513);
    other->rollback();
    EXPECT_EQ(c.recCount(), 511);
    // What a savepoint rolled back takes its rows' count with it; the rest counts once committed.
    ASSERT_TRUE(other->begin());
    other->execute("DELETE FROM DOCL WHERE pkno = 200");
    ASSERT_TRUE(other->begin());  // a savepoint
    other->execute("INSERT INTO DOCL (tradeno, pkno) VALUES ('Y', 1), ('Y', 2)");
    EXPECT_EQ(DataSession(*other).use("DOCL").recCount(), 512);
    other->rollback();
    EXPECT_EQ(DataSession(*other).use("DOCL").recCount(), 510);
    EXPECT_EQ(c.recCount(), 511);  // not committed yet
    other->commit();
    EXPECT_EQ(c.recCount(), 510);
    if (server()) {
        // A session of another program, outside the layer's transactions, keeps the count too.
        PGconn* raw = PQconnectdb(d.file.substr(d.file.find(':') + 1).c_str());
        ASSERT_EQ(PQstatus(raw), CONNECTION_OK) << PQerrorMessage(raw);
        for (const char* sql : {"INSERT INTO docl (tradeno, pkno) VALUES ('Z', 1), ('Z', 2), ('Z', 3)",
                                "BEGIN; DELETE FROM docl WHERE tradeno = 'Z' AND pkno = 3; COMMIT"}) {
            PGresult* r = PQexec(raw, sql);
            EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(raw);
            PQclear(r);
        }
        PQfinish(raw);
        EXPECT_EQ(c.recCount(), 512);
        d.db->execute("INSERT INTO DOCL (tradeno, pkno) VALUES ('X', 9100)");
        EXPECT_EQ(c.recCount(), 513);
        d.db->execute("DELETE FROM DOCL WHERE tradeno = 'X' AND pkno = 9100");
        d.db->execute("DELETE FROM DOCL WHERE tradeno = 'Z'");
        EXPECT_EQ(c.recCount(), 510);
    }

    // A file made before counts were kept: the first count starts them.
    for (const char* t : {"DOCL__hd_ins", "DOCL__hd_del", "DOCL__hd_mark"})
        other->execute(
            hdtest::sql(std::string("DROP TRIGGER \"") + t + "\"" + (server() ? " ON \"DOCL\"" : "")));
    other->execute("DELETE FROM _hd_count");
    other->execute("INSERT INTO DOCL (tradeno, pkno) VALUES ('X', 9001)");
    DataSession s2(*other);
    EXPECT_EQ(s2.use("DOCL").recCount(), 511);
    d.db->execute("INSERT INTO DOCL (tradeno, pkno) VALUES ('X', 9002)");
    EXPECT_EQ(s2.use("DOCL").recCount(), 512);
}

TEST_P(Keyset, QueriesReadWhileAnotherStationHoldsTheWriteLock) {
    hdtest::DocDb d(engine());
    lines(*d.db);
    auto writer = d.open();
    ASSERT_TRUE(writer->begin());
    writer->execute("INSERT INTO DOCL (tradeno, pkno) VALUES ('W', 1)");  // not committed
    int asked = 0;
    d.db->setLockAttemptMs(50);
    d.db->setLockWait([&](const std::string&) { return ++asked < 2; });
    DataSession s(*d.db);
    Cursor& q = s.query("SELECT tradeno, COUNT(*) AS n FROM DOCL GROUP BY tradeno ORDER BY tradeno", {}, "q");
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(q.recCount(), 3);
    EXPECT_EQ(q.def().field("n")->typeText(), "N(20)");
    writer->rollback();
}

TEST_P(Keyset, KeyedAddsApplyEveryStationsAmount) {
    hdtest::DocDb d(engine());
    auto other = d.open();
    d.db->execute("INSERT INTO STK (goodno, qty) VALUES ('G1', 10), ('G2', 10)");
    DataSession s(*d.db);
    Cursor& k = s.use("STK");  // read before the adds
    ASSERT_TRUE(d.db->begin());
    EXPECT_EQ(d.db->addTo("STK", {{"goodno", Value("G1")}}, {{"qty", hd::Decimal::parse("-0.1").value()}}),
              1);
    d.db->commit();
    other->addTo("STK", {{"goodno", Value("G1")}}, {{"qty", hd::Decimal::parse("-0.2").value()}});
    EXPECT_EQ(other->addTo("STK", {{"goodno", Value("none")}}, {{"qty", hd::Decimal(1)}}), 0);
    EXPECT_THROW(d.db->addTo("STK", {{"goodno", Value("G1")}}, {{"goodno", hd::Decimal(1)}}), DbError);
    int64_t exact = -1;
    d.db->query("SELECT qty = 9.7 FROM STK WHERE goodno = 'G1'", {}, [&](const RowReader& r) {
        exact = r.int64(0);
        return false;
    });
    EXPECT_EQ(exact, 1);  // rounded to the field: not 9.700000000000001
    k.refreshRow();
    EXPECT_EQ(k.num("qty").toString(3), "9.700");

    // In a save: the adds stand or go with the rows of the save.
    Cursor& h = s.use("DOCH_V");
    h.setBuffering(Buffering::Row);
    h.appendBlank();
    h.replace("tradeno", Value("S1"));
    auto stock = [&](hd::Decimal q) { d.db->addTo("STK", {{"goodno", Value("G2")}}, {{"qty", q}}); };
    auto refused = s.saveTogether({&h}, true, {false}, [&] {
        stock(hd::Decimal(-1));
        throw DbError(DbError::Kind::Generic, "no stock");
    });
    EXPECT_FALSE(refused[0].ok);
    EXPECT_EQ(refused[0].error, "no stock");
    EXPECT_EQ(h.rowState(), RowState::Added);
    auto saved = s.saveTogether({&h}, true, {false}, [&] { stock(hd::Decimal(-1)); });
    EXPECT_TRUE(saved[0].ok) << saved[0].error;
    EXPECT_EQ(h.rowState(), RowState::Clean);
    k.goRecord(2);
    k.refreshRow();
    EXPECT_EQ(k.num("qty"), hd::Decimal(9));
}

// A keyed add whose sum its field cannot hold is refused, naming the table and field, and nothing
// wider is ever stored: inside a save it refuses the save; on its own it goes whole. A total set
// by SQL of one's own is checked the same way before its transaction commits.
TEST_P(Keyset, ASumItsFieldCannotHoldIsRefusedAndNeverStored) {
    hdtest::DocDb d(engine());
    d.db->execute("INSERT INTO STK (goodno, qty) VALUES ('G1', 600000000), ('G2', 1)");
    auto stored = [&](const char* goodno) {
        hd::Decimal q;
        d.db->query(hdtest::sql(std::string("SELECT qty FROM STK WHERE goodno = '") + goodno + "'"), {},
                    [&](const RowReader& r) {
                        q = hd::Decimal::fromDouble(r.real(0), 3);
                        return false;
                    });
        return q;
    };
    // N(13,3): nine whole places.
    try {
        d.db->addTo("STK", {{"goodno", Value("G1")}}, {{"qty", hd::Decimal(600000000)}});
        ADD_FAILURE() << "not refused";
    } catch (const FieldOverflow& e) {
        EXPECT_EQ(e.table, "STK");
        EXPECT_EQ(e.field, "qty");
        EXPECT_EQ(e.width, 13);
        EXPECT_EQ(e.decimals, 3);
        EXPECT_EQ(e.value, "1200000000");
    }
    EXPECT_EQ(d.db->depth(), 0);
    EXPECT_EQ(stored("G1"), hd::Decimal(600000000));
    // Past the sign's place below zero too; up to the limit it adds.
    EXPECT_THROW(d.db->addTo("STK", {{"goodno", Value("G2")}}, {{"qty", hd::Decimal(-100000001)}}),
                 FieldOverflow);
    EXPECT_EQ(d.db->addTo("STK", {{"goodno", Value("G1")}}, {{"qty", *hd::Decimal::parse("399999999.999")}}),
              1);
    EXPECT_EQ(stored("G1").toString(3), "999999999.999");

    // In a save: refused whole, the rows of the save with it.
    DataSession s(*d.db);
    Cursor& h = s.use("DOCH_V");
    h.setBuffering(Buffering::Row);
    h.appendBlank();
    h.replace("tradeno", Value("S1"));
    auto refused = s.saveTogether({&h}, true, {false}, [&] {
        d.db->addTo("STK", {{"goodno", Value("G2")}}, {{"qty", hd::Decimal(5)}});
        d.db->addTo("STK", {{"goodno", Value("G1")}}, {{"qty", hd::Decimal(1)}});
    });
    EXPECT_FALSE(refused[0].ok);
    EXPECT_TRUE(refused[0].cause);
    EXPECT_EQ(h.rowState(), RowState::Added);
    EXPECT_EQ(stored("G2"), hd::Decimal(1));
    int64_t docs = -1;
    d.db->query("SELECT COUNT(*) FROM DOCH", {}, [&](const RowReader& r) {
        docs = r.int64(0);
        return false;
    });
    EXPECT_EQ(docs, 0);

    // A total set by one's own SQL.
    ASSERT_TRUE(d.db->begin());
    d.db->execute("UPDATE STK SET qty = qty * 10 WHERE goodno = 'G2'");
    EXPECT_NO_THROW(d.db->refuseWide("STK", {"qty"}));
    d.db->execute("UPDATE STK SET qty = qty * 10 WHERE goodno = 'G1'");
    EXPECT_THROW(d.db->refuseWide("STK", {"qty"}), FieldOverflow);
    d.db->rollback();
    EXPECT_EQ(stored("G1").toString(3), "999999999.999");
}

TEST_P(Keyset, StreamsReadTheRowsInOrder) {
    hdtest::DocDb d(engine());
    lines(*d.db);
    std::vector<int64_t> want = expected(*d.db);
    DataSession s(*d.db);
    Cursor& c = s.use("DOCL");
    c.setOrder("docln");
    ASSERT_TRUE(c.canStream());
    auto st = c.stream();
    size_t n = 0;
    std::vector<std::string> goods;
    while (st->next()) {
        ++n;
        goods.push_back(st->value(c.fieldIndex("goodno")).text());
    }
    EXPECT_EQ(n, want.size());
    c.goTop();
    EXPECT_EQ(goods.front(), c.str("goodno"));
    // Only the fields asked for are read; the others read empty.
    auto part = c.stream({c.fieldIndex("goodno")});
    ASSERT_TRUE(part->next());
    EXPECT_EQ(part->value(c.fieldIndex("goodno")).text(), goods.front());
    EXPECT_EQ(part->value(c.fieldIndex("tradeno")).text(), "");
    c.setBuffering(Buffering::Table);
    c.replace("goodno", Value("typed"));
    EXPECT_FALSE(c.canStream());  // a report over it walks, and shows what was typed
}

HD_ON_ENGINES(Keyset);

}  // namespace
