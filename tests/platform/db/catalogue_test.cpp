// Declaring tables and views, creating them in a data file and comparing the file with them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fixture.h"
#include "support/test_access.h"

using namespace hd::db;

namespace {

// Parameterised by engine, so each TEST_P on this class runs against the engine that engine()
// reports, and server() marks checks that only apply to a database server. The Catalogue tests
// open no database and need no such parameter.
class DataFiles : public hdtest::OnEngines {};

TEST(Catalogue, RefusesBadDeclarations) {
    struct Case {
        const char* what;
        // Runs inside EXPECT_THROW, so whatever it declares ahead of the bad part has to be valid,
        // or the case would pass for the wrong reason.
        std::function<void(Catalogue&)> declare;
    };
    // A valid table with one text, one number and one date field and no index tags. The view cases
    // build on it, so that the view is the only thing left to refuse.
    auto base = [](Catalogue& c) {
        c.addTable({"T", Dbc::LQ, {{"a", C(10)}, {"n", N(5, 1)}, {"d", D()}}, {}});
    };
    const Case cases[] = {
        {"tag on a missing field",
         [](Catalogue& c) {
             c.addTable({"X", Dbc::LQ, {{"a", C(1)}}, {Tag("t", "b")}});
         }},
        {"STR of text",
         [](Catalogue& c) {
             c.addTable({"X", Dbc::LQ, {{"a", C(1)}}, {Tag("t", "STR(a, 5, 0)")}});
         }},
        {"number joined without STR",
         [](Catalogue& c) {
             c.addTable({"X", Dbc::LQ, {{"a", C(1)}, {"n", I()}}, {Tag("t", "a + n")}});
         }},
        {"field twice",
         [](Catalogue& c) {
             // The two names differ only in case, which still counts as a repeat: field names are
             // compared without regard to case.
             c.addTable({"X", Dbc::LQ, {{"a", C(1)}, {"A", C(2)}}, {}});
         }},
        {"view on a missing table",
         [](Catalogue& c) { c.addView(View("V", "SELECT * FROM lq!nothere", false)); }},
        {"view in the wrong database",
         [&](Catalogue& c) {
             // T is declared in LQ, so the hk! prefix below names a database that does not have
             // it.
             base(c);
             c.addView(View("V", "SELECT * FROM hk!t", false));
         }},
        {"view on a missing field",
         [&](Catalogue& c) {
             base(c);
             c.addView(View("V", "SELECT T.* FROM lq!t WHERE T.zz = ?x", false));
         }},
        {"writing view without key",
         [&](Catalogue& c) {
             // T has no index tags, so a view that writes has no key by which to find its row
             // again.
             base(c);
             c.addView(View("V", "SELECT * FROM lq!t", true));
         }},
        {"field list out of order",
         [&](Catalogue& c) {
             base(c);
             // All three fields are listed, but as n, a, d where the table declares a, n, d.
             c.addView(View("V", "SELECT T.n, T.a, T.d FROM lq!t", false));
         }},
        {"recno() against a number that can hold",
         [&](Catalogue& c) {
             base(c);
             c.addView(View("V", "SELECT * FROM lq!t WHERE recno() = 1", false));
         }},
        {"no operator in a condition",
         [&](Catalogue& c) {
             base(c);
             c.addView(View("V", "SELECT * FROM lq!t WHERE T.a ?x", false));
         }},
        {"ORDER without BY",
         [&](Catalogue& c) {
             base(c);
             c.addView(View("V", "SELECT * FROM lq!t ORDER T.a", false));
         }},
        {"words after the order",
         [&](Catalogue& c) {
             base(c);
             c.addView(View("V", "SELECT * FROM lq!t ORDER BY T.a T.n", false));
         }},
    };
    for (const auto& k : cases) {
        // A new catalogue for each case, so that T or X left by an earlier one cannot affect the
        // outcome.
        Catalogue c;
        EXPECT_THROW(k.declare(c), std::invalid_argument) << k.what;
    }
}

TEST(Catalogue, ParsesViewsAsWritten) {
    const Catalogue& c = hdtest::docCatalogue();
    // Asked for in lower case although the view is DOCL_V: lookup ignores case, while baseTable
    // below comes back in capitals.
    const ViewDef* v = c.view("docl_v");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->baseTable, "DOCL");
    ASSERT_EQ(v->conditions.size(), 1u);
    EXPECT_EQ(v->conditions[0].param, "doch_v.tradeno");
    EXPECT_EQ(v->order, (std::vector<std::string>{"tradeno", "line_no"}));
    EXPECT_TRUE(v->updatable);

    Catalogue k;
    k.addTable({"COMPANY", Dbc::YF, {{"titleno", C(10)}, {"a", C(2)}}, {}});
    // Uneven spacing, mixed case and a bracketed parameter are deliberate input here: the parser
    // has to take them.
    k.addView(View("COMPANY_SV",
                   "SELECT * FROM yf!company WHERE  Company.titleno >= ( ?Thisformset.pkeyvalue ) ORDER BY "
                   "Company.titleno",
                   false));
    // An explicit field list is accepted when it follows the table's order, the counterpart of the
    // refused n, a, d list above. Not throwing is the whole check.
    k.addView(View("COMPANY_TV", "SELECT Company.titleno, Company.a FROM  yf!company", false));
    // "( ?Thisformset.pkeyvalue )" is stored without brackets, question mark or capitals.
    EXPECT_EQ(k.view("company_sv")->conditions[0].param, "thisformset.pkeyvalue");
    EXPECT_EQ(k.view("company_sv")->dbc, Dbc::YF);
}

TEST_P(DataFiles, CreatesWithProgressAndComparesClean) {
    hdtest::TempDir dir;
    auto db = Database::open(hdtest::newLocation(engine(), dir, "d.db"), hdtest::docCatalogue());
    std::vector<std::string> said;
    db->createDatabase(Dbc::LQ, [&](const std::string& s) { said.push_back(s); });
    // The whole sequence is compared, so tables must come before views and each group must keep
    // its order. STK is absent because it belongs to HK.
    EXPECT_EQ(said, (std::vector<std::string>{"Creating database...", "Creating table DOCH...",
                                              "Creating table DOCL...", "Creating view DOCH_V...",
                                              "Creating view DOCL_V...", "Creating view DOCH_SV...",
                                              "Creating view DOCH_TV...", "Creating view DOCH_NV...",
                                              "Creating view DOCL_GV...", "Finished."}));
    EXPECT_TRUE(db->compareStructure(Dbc::LQ).empty());
    // HK is not made yet: the comparison says so.
    auto diffs = db->compareStructure();
    ASSERT_EQ(diffs.size(), 3u);
    EXPECT_EQ(diffs[0], "table STK is missing");
    // Only HK is returned: LQ already exists and is not made again.
    EXPECT_EQ(db->createMissing(), std::vector<Dbc>{Dbc::HK});
    EXPECT_TRUE(db->compareStructure().empty());

    // Rebuilding a database empties its tables.
    DataSession s(*db);
    s.use("DOCH").appendBlank();
    // Cursors are closed before the rebuild, so none is left open on a table that is being
    // replaced.
    s.closeAll();
    db->createDatabase(Dbc::LQ);
    EXPECT_EQ(s.use("DOCH").recCount(), 0);
}

TEST_P(DataFiles, ComparisonSeesAlteredFile) {
    hdtest::DocDb d(engine());
    // The index name joins table and tag with two underscores, so this removes tag docln of DOCL.
    d.db->execute("DROP INDEX \"DOCL__docln\"");
    d.db->execute("ALTER TABLE \"STK\" ADD COLUMN \"extra\" TEXT NOT NULL DEFAULT ''");
    auto diffs = d.db->compareStructure();
    // Searched for rather than compared as a whole list, so the order of the differences does not
    // matter.
    EXPECT_NE(std::find(diffs.begin(), diffs.end(), "table DOCL: index tags differ"), diffs.end());
    EXPECT_NE(std::find(diffs.begin(), diffs.end(), "table STK: fields differ"), diffs.end());
}

TEST_P(DataFiles, AppendFromOlderLayoutMatchesByName) {
    hdtest::TempDir dir;
    // The older layout: DOCL without line_no, with a field that is gone now, and a narrower width.
    Catalogue old;
    old.addTable(
        {"DOCL", Dbc::LQ, {{"tradeno", C(10)}, {"pkno", I()}, {"dropped", C(5)}, {"goodname", C(30)}}, {}});
    std::string oldFile = (dir / "old.db").string();
    {
        // The inner scope closes the old database before appendFrom opens the same file.
        auto o = Database::open(oldFile, old);
        o->createMissing();
        DataSession s(*o);
        Cursor& c = s.use("DOCL");
        for (int i = 1; i <= 3; ++i) {
            c.appendBlank();
            c.replace("tradeno", Value("T" + std::to_string(i)));
            c.replace("pkno", Value(i));
            c.replace("dropped", Value("x"));
            c.replace("goodname", Value("中文品名中文品名中文品名中文品名"));  // 32 places, fits C(30)? cut
        }
        c.goRecord(2);
        c.deleteRow();  // marked deleted: not restored
    }
    hdtest::DocDb d(engine());
    // Three rows were written and T2 is marked deleted, which leaves T1 and T3.
    EXPECT_EQ(d.db->appendFrom(oldFile, "DOCL").restored, 2);
    DataSession s(*d.db);
    Cursor& c = s.use("DOCL");
    c.goTop();
    EXPECT_EQ(c.str("tradeno"), "T1");
    EXPECT_EQ(c.integer("pkno"), 1);
    // Each of these characters takes two places, so the sixteen typed (32 places) are cut to ten.
    EXPECT_EQ(c.str("goodname"), "中文品名中文品名中文");  // cut to 20 places
    EXPECT_EQ(c.num("line_no"), hd::Decimal());            // added field: empty
    c.skip();
    EXPECT_EQ(c.str("tradeno"), "T3");
}

TEST_P(DataFiles, AppendFromKeepsWhatFitsSetsRepeatsAsideAndSaysTooWideNumbers) {
    hdtest::TempDir dir;
    // The older layout: no unique purchase number, and a wider amount.
    Catalogue old;
    // With no unique tag on tradeno, the old file accepts A1 twice; the repeat only shows when the
    // rows meet the new layout.
    old.addTable({"DOCH", Dbc::LQ, {{"tradeno", C(10)}, {"amount", N(20, 2)}}, {}});
    std::string oldFile = (dir / "old.db").string();
    {
        auto o = Database::open(oldFile, old);
        o->createMissing();
        for (const char* row : {"('A1', 1)", "('A1', 2)", "('A2', 1000000000000000)"})
            o->execute(
                hdtest::sql(std::string("INSERT INTO \"DOCH\" (\"tradeno\", \"amount\") VALUES ") + row));
    }
    hdtest::DocDb d(engine());
    RestoreResult r = d.db->appendFrom(oldFile, "DOCH");
    // Three rows less the repeated A1. The A2 row counts as restored even though its amount is
    // reported as too wide.
    EXPECT_EQ(r.restored, 2);
    EXPECT_EQ(r.asideTable, "DOCH__REPEAT");
    ASSERT_EQ(r.aside.size(), 1u);
    // The first A1 keeps its place and the later one, record 2, is set aside.
    EXPECT_EQ(r.aside[0].recno, 2);
    EXPECT_EQ(r.aside[0].reason, "repeated key: tradeno");
    EXPECT_EQ(r.aside[0].values[0], "A1");
    ASSERT_EQ(r.tooWide.size(), 1u);
    EXPECT_EQ(r.tooWide[0].recno, 3);
    EXPECT_EQ(r.tooWide[0].field, "amount");
    // rfind from position 0 is a prefix test, so decimals after the whole number are accepted.
    EXPECT_EQ(r.tooWide[0].value.rfind("1000000000000000", 0), 0u) << r.tooWide[0].value;
    long long aside = 0;
    // Looking for amount 2 proves that the second A1 row was set aside with its own values, not a
    // copy of the first.
    d.db->query("SELECT COUNT(*) FROM \"DOCH__REPEAT\" WHERE \"tradeno\" = 'A1' AND \"amount\" = 2", {},
                [&](const RowReader& row) {
                    aside = row.int64(0);
                    return false;
                });
    EXPECT_EQ(aside, 1);
    // A second restore keeps its repeats apart from the first one's.
    EXPECT_EQ(d.db->appendFrom(oldFile, "DOCH").asideTable, "DOCH__REPEAT2");
}

TEST_P(DataFiles, AMissingFieldIsAnErrorNeverItsOwnName) {
    hdtest::DocDb d(engine());
    // A row must exist: over an empty table, a query that wrongly accepted the name would return
    // nothing to notice.
    d.db->execute("INSERT INTO \"DOCH\" (\"tradeno\", \"ctmno\") VALUES ('A1', 'M1')");
    d.db->execute("ALTER TABLE \"DOCH\" DROP COLUMN \"ctmno\"");
    // SQLite can read an unknown name in double quotes as a string, which would give the text
    // ctmno for the row instead of an error.
    EXPECT_THROW(d.db->query("SELECT \"ctmno\" FROM \"DOCH\"", {}, [](const RowReader&) { return true; }),
                 DbError);
    DataSession s(*d.db);
    // Opening, moving and reading share one block because the error may come at whichever step
    // first touches the missing field.
    EXPECT_THROW(
        {
            Cursor& c = s.use("DOCH");
            c.goTop();
            (void)c.str("ctmno");
        },
        DbError);
    // Start-up compares fields, not only names.
    EXPECT_EQ(d.db->tablesToUpdate(), std::vector<std::string>{"DOCH"});
    // The rebuild brings the table back to its declared fields, so nothing is left to update.
    d.db->rebuildTable("DOCH");
    EXPECT_TRUE(d.db->tablesToUpdate().empty());
}

TEST_P(DataFiles, WorkTablesAndCsv) {
    hdtest::DocDb d(engine());
    DataSession s(*d.db);
    d.db->createWorkTable("_wk1", {{"名稱", C(10)}, {"amt", N(10, 2)}, {"day", D()}});
    Cursor& w = s.use("_wk1");
    w.appendBlank();
    w.replace("名稱", Value("甲,乙"));
    // Three decimals into a field with two: 12.345 is stored as 12.35, as the CSV shows.
    w.replace("amt", Value(hd::Decimal::parse("12.345").value()));
    w.replace("day", Value(hd::Date::fromYmd(2026, 12, 21).value()));
    std::string csv = (d.dir / "out.csv").string();
    EXPECT_EQ(s.copyToCsv("_wk1", csv, false), 1);
    std::ifstream in(csv);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Covers the header with a non-ASCII name, CRLF line ends, quotes around the value holding a
    // comma, rounding and the year-month-day date.
    EXPECT_EQ(text, "名稱,amt,day\r\n\"甲,乙\",12.35,2026-12-21\r\n");
    // The cursor is closed before its work table is dropped.
    s.close("_wk1");
    EXPECT_TRUE(d.db->dropWorkTable("_wk1"));
    EXPECT_THROW(s.use("_wk1"), DbError);
}

TEST_P(DataFiles, PackRemovesMarkedRowsAndFreesCandidateKey) {
    hdtest::DocDb d(engine());
    DataSession s(*d.db);
    Cursor& h = s.use("DOCH");
    h.appendBlank();
    h.replace("tradeno", Value("A1"));
    h.deleteRow();
    // The marked row no longer holds its key.
    h.appendBlank();
    EXPECT_NO_THROW(h.replace("tradeno", Value("A1")));
    h.appendBlank();
    // The second row is live and holds A1, so this is refused and the third row stays blank. It
    // still counts as a row below.
    EXPECT_THROW(h.replace("tradeno", Value("A1")), DbError);
    // Returns the number of rows removed: just the one marked.
    EXPECT_EQ(d.db->pack("DOCH"), 1);
    EXPECT_EQ(d.db->integrityCheck(), "ok");
    d.db->reindex();
    EXPECT_EQ(s.use("DOCH", "again").recCount(), 2);  // A1 and the blank row
    std::string copy = (d.dir / "copy.db").string();
    d.db->backupTo(copy);
    auto c = Database::open(copy, hdtest::docCatalogue());
    EXPECT_TRUE(c->compareStructure().empty());
    if (server()) {
        // The server's check also compares each kept count with its table's rows.
        hdtest::engine(*d.db).exec("UPDATE _hd_count SET n = n + 5 WHERE name = 'DOCH'", {});
        // Two rows remain after the pack; raising the kept count by 5 makes it 7 against 2.
        EXPECT_NE(d.db->integrityCheck().find("DOCH: the live-row count says 7, the table has 2"),
                  std::string::npos);
    }
}

// Supplies the engines; without it GoogleTest would have no parameters with which to run the
// TEST_P cases above.
HD_ON_ENGINES(DataFiles);

}  // namespace
