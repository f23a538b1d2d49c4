#pragma once
// A small catalogue shaped like a document: a header table with a candidate key, its lines, and
// the views a window would use over them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "platform/db/database.h"
#include "platform/db/session.h"
#include "support/pg_cluster.h"
#include "support/tempdir.h"

namespace hdtest {

// The data layer's suites run on both engines: a SQLite file, and a database of a private
// PostgreSQL cluster (support/pg_cluster.h).
enum class EngineUnderTest { Sqlite, Postgres };

// Where new data of the engine goes: a file in `dir`, or a new database of the test cluster.
inline std::string newLocation(EngineUnderTest e, const TempDir& dir, const std::string& file = "data.db") {
    if (e == EngineUnderTest::Sqlite) return (dir / file).string();
    PgCluster* c = PgCluster::get();
    if (!c) throw std::runtime_error(PgCluster::why());
    return c->createDatabase();
}

// A suite run once per engine: TEST_P(Suite, …) with `class Suite : public hdtest::OnEngines {};`
// and HD_ON_ENGINES(Suite). Without PostgreSQL installed its half fails, saying why, unless
// HD_SKIP_POSTGRES is set.
class OnEngines : public ::testing::TestWithParam<EngineUnderTest> {
protected:
    void SetUp() override {
        if (GetParam() != EngineUnderTest::Postgres || PgCluster::get()) return;
        if (std::getenv("HD_SKIP_POSTGRES")) GTEST_SKIP() << PgCluster::why();
        FAIL() << PgCluster::why();
    }
    EngineUnderTest engine() const { return GetParam(); }
    bool server() const { return GetParam() == EngineUnderTest::Postgres; }
};

#define HD_ON_ENGINES(Suite)                                                                        \
    INSTANTIATE_TEST_SUITE_P(                                                                       \
        Engines, Suite,                                                                             \
        ::testing::Values(hdtest::EngineUnderTest::Sqlite, hdtest::EngineUnderTest::Postgres),      \
        [](const ::testing::TestParamInfo<hdtest::EngineUnderTest>& i) {                            \
            return std::string(i.param == hdtest::EngineUnderTest::Sqlite ? "Sqlite" : "Postgres"); \
        })

inline const hd::db::Catalogue& docCatalogue() {
    using namespace hd::db;
    static const Catalogue c = [] {
        Catalogue cat;
        cat.addTable({"DOCH",
                      Dbc::LQ,
                      {{"tradeno", C(10)},
                       {"tradedate", D()},
                       {"ctmno", C(10)},
                       {"amount", N(14, 4)},
                       {"qty", N(13, 3)},
                       {"note", M()},
                       {"ttime", C(8)}},
                      {CandidateTag("dochn", "tradeno"), Tag("dochd", "DTOS(tradedate) + ttime")}});
        cat.addTable(
            {"DOCL",
             Dbc::LQ,
             {{"tradeno", C(10)},
              {"pkno", I()},
              {"line_no", N(7, 1)},
              {"goodno", C(20)},
              {"goodname", C(20)},
              {"qty", N(13, 3)}},
             {CandidateTag("doclpk", "tradeno + STR(pkno, 5, 0)"), Tag("docln", "tradeno + goodno")}});
        cat.addTable({"STK", Dbc::HK, {{"goodno", C(20)}, {"qty", N(13, 3)}}, {Tag("stkn", "goodno")}});
        cat.addTable({"SEQ", Dbc::HK, {{"outseqno", C(10)}}, {}});
        cat.addTable({"CTMP", Dbc::HK, {{"ctmno", C(10)}, {"points", N(12, 2)}}, {Tag("ctmpn", "ctmno")}});
        cat.addView(View("DOCH_V", "SELECT Doch.* FROM lq!doch ORDER BY Doch.tradeno", true, {"tradeno"}));
        cat.addView(
            View("DOCL_V",
                 "SELECT Docl.* FROM lq!docl WHERE Docl.tradeno = ?doch_v.tradeno ORDER BY Docl.tradeno, "
                 "Docl.line_no",
                 true, {"tradeno", "pkno"}));
        cat.addView(View(
            "DOCH_SV",
            "SELECT Doch.* FROM lq!doch WHERE Doch.tradeno >= ?thisformset.pkeyvalue ORDER BY Doch.tradeno",
            false));
        cat.addView(View("DOCH_TV", "SELECT * FROM lq!doch WHERE Doch.ctmno = '!!!'", false));
        cat.addView(View("DOCH_NV", "SELECT * FROM lq!doch WHERE recno() = -1", false));
        cat.addView(View("DOCL_GV", "SELECT * FROM lq!docl WHERE Docl.goodno = ?cgood", false));
        return cat;
    }();
    return c;
}

struct DocDb {
    explicit DocDb(EngineUnderTest e = EngineUnderTest::Sqlite)
        : engine(e), file(newLocation(e, dir)), db(open()) {}
    EngineUnderTest engine;
    TempDir dir;
    std::string file;  // the data's location: a file, or a server location
    std::unique_ptr<hd::db::Database> db;

    std::unique_ptr<hd::db::Database> open() {
        auto d = hd::db::Database::open(file, docCatalogue());
        d->createMissing();
        return d;
    }
};

// One table of one field: enough for a station to open its data and write a row.
inline const hd::db::Catalogue& oneTable() {
    static const hd::db::Catalogue c = [] {
        hd::db::Catalogue cat;
        cat.addTable({"GOODS", hd::db::Dbc::HK, {{"goodno", hd::db::C(10)}}, {}});
        return cat;
    }();
    return c;
}

}  // namespace hdtest
