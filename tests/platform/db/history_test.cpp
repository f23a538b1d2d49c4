// The data layer's part in the long reads of a year of history: a companion connection for work
// on another thread, a query read on one connection and written into a work table on another, new
// index tags made in place at the structure update, the structure found current with one read,
// the index of the parts of searched texts, and copies and checks that say how far they are.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "fixture.h"
#include "platform/db/engine.h"

using namespace hd;
using namespace hd::db;

namespace {

// The catalogue of a few members and their sales, as one version declares it and as a later one does
// (an index tag and searched fields more).
Catalogue shopCatalogue(bool later) {
    Catalogue c;
    std::vector<TagDef> tags = {Tag("memn", "ctmno")};
    if (later) tags.push_back(FilteredTag("memt", "tel"));
    c.addTable({"MEM",
                Dbc::LQ,
                {{"ctmno", C(10)}, {"ctmname", C(20)}, {"tel", C(20)}, {"addr", C(40)}},
                tags,
                {},
                later ? std::vector<std::string>{"ctmname", "addr"} : std::vector<std::string>{}});
    c.addTable({"SALE", Dbc::LQ, {{"tradeno", C(10)}, {"ctmno", C(10)}, {"qty", N(13, 3)}}, {CandidateTag("salen", "tradeno")}});
    return c;
}

struct Shop {
    hdtest::TempDir dir;
    std::string file = (dir / "shop.db").string();
    Catalogue older = shopCatalogue(false), later = shopCatalogue(true);
    std::unique_ptr<Database> open(const Catalogue& c) {
        auto db = Database::open(file, c);
        db->createMissing();
        return db;
    }
    static void member(Database& db, const std::string& no, const std::string& name, const std::string& tel,
                       const std::string& addr) {
        db.execute("INSERT INTO \"MEM\" (\"ctmno\", \"ctmname\", \"tel\", \"addr\") VALUES (?, ?, ?, ?)", {no, name, tel, addr});
    }
    static std::vector<int64_t> recnos(Database& db) {
        std::vector<int64_t> out;
        db.query("SELECT \"_recno\" FROM \"MEM\" ORDER BY \"_recno\"", {},
                 [&](const RowReader& r) {
                     out.push_back(r.int64(0));
                     return true;
                 });
        return out;
    }
};

std::vector<int64_t> sorted(std::optional<std::vector<int64_t>> v) {
    EXPECT_TRUE(v.has_value());
    if (!v) return {};
    std::sort(v->begin(), v->end());
    return *v;
}

}  // namespace

TEST(Companion, ReadsAndWritesTheSameDataOnAnotherThread) {
    Shop s;
    auto db = s.open(s.later);
    Shop::member(*db, "M1", "王小明", "0911", "台北市中山路");
    Database& c = db->companion();
    EXPECT_EQ(&db->companion(), &c);  // kept
    long long seen = 0;
    std::thread([&] {
        c.query("SELECT count(*) FROM \"MEM\"", {}, [&](const RowReader& r) {
            seen = r.int64(0);
            return false;
        });
        ASSERT_TRUE(c.begin());
        c.execute("INSERT INTO \"MEM\" (\"ctmno\") VALUES ('M2')");
        c.commit();
    }).join();
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(Shop::recnos(*db).size(), 2u);
    // Its claims are the process's: maintenance of this connection is not refused by it.
    EXPECT_FALSE(db->takeFile().has_value());
    db->releaseFile();
    // Writes stopped on the connection are refused on its companion too.
    db->stopWrites("damaged");
    EXPECT_THROW(c.begin(), DbError);
}

TEST(Companion, AQueryIsInterruptedFromAnotherThread) {
    Shop s;
    auto db = s.open(s.later);
    Database& c = db->companion();
    std::atomic<bool> started{false};
    std::thread t([&] {
        // A query whose rows never end.
        EXPECT_THROW(c.query("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT i FROM n", {},
                             [&](const RowReader&) {
                                 started = true;
                                 return true;
                             }),
                     DbError);
    });
    while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    c.interrupt();
    t.join();
}

TEST(QueryHalves, ReadOnOneConnectionWrittenOnAnotherAsTheQueryMakesIt) {
    Shop s;
    auto db = s.open(s.later);
    for (int i = 0; i < 1200; ++i)
        Shop::member(*db, "M" + std::to_string(1000 + i), "名" + std::to_string(i), "09" + std::to_string(i), "");
    DataSession session(*db);
    const Sql sql("SELECT \"ctmno\", \"ctmname\", length(\"tel\") AS n, 'x' || \"tel\" AS t FROM \"MEM\" ORDER BY \"ctmno\"");
    Cursor& whole = session.query(sql, {}, "whole");
    Database& reader = db->companion();
    std::vector<std::vector<SqlParams>> batches;
    Database::QueryShape shape;
    std::thread([&] {
        reader.inRead([&] {
            shape = reader.queryShape(sql, {});
            reader.queryRows(sql, {}, shape, 500, [&](std::vector<SqlParams>& rows) {
                batches.push_back(rows);
                return true;
            });
        });
    }).join();
    ASSERT_EQ(batches.size(), 3u);  // 500, 500, 200
    {
        DataSession::WorkFill fill(session, "halves", shape.fields);
        for (const auto& b : batches) fill.add(b);
        Cursor& c = fill.open();
        ASSERT_EQ(c.recCount(), whole.recCount());
        whole.goTop();
        c.goTop();
        for (int i = 0; i < 1200; ++i, c.skip(1), whole.skip(1))
            for (const char* f : {"ctmno", "ctmname", "n", "t"}) ASSERT_EQ(c.str(f), whole.str(f)) << f << " " << i;
        EXPECT_EQ(c.def().field("t")->typeText(), whole.def().field("t")->typeText());
    }
    // A fill that is never opened leaves no table.
    std::string table;
    {
        DataSession::WorkFill fill(session, "dropped", shape.fields);
        fill.add(batches[0]);
        table = fill.table();
        EXPECT_TRUE(db->isWorkTable(table));
    }
    EXPECT_FALSE(db->isWorkTable(table));
    EXPECT_FALSE(session.used("dropped"));
}

TEST(StructureUpdate, NewIndexTagsAreMadeInPlaceAndTheRowsStay) {
    Shop s;
    {
        auto db = s.open(s.older);
        for (int i = 0; i < 50; ++i) Shop::member(*db, "M" + std::to_string(i), "陳志明", "0912", "台北市");
        db->execute("UPDATE \"MEM\" SET \"_del\" = 1 WHERE \"ctmno\" = 'M3'");
    }
    auto db = Database::open(s.file, s.later);
    const std::vector<int64_t> before = Shop::recnos(*db);
    EXPECT_EQ(db->tablesToUpdate(), std::vector<std::string>{"MEM"});
    EXPECT_TRUE(db->onlyIndexesDiffer("MEM"));
    std::vector<std::string> made;
    db->updateIndexes("MEM", [&](const std::string& tag) { made.push_back(tag); });
    EXPECT_EQ(made, (std::vector<std::string>{"memt", "searched"}));
    EXPECT_TRUE(db->compareStructure().empty()) << db->compareStructure().front();
    EXPECT_EQ(Shop::recnos(*db), before);
    // The parts of the live rows there are in the new index; the one marked deleted is not.
    const auto found = sorted(db->containing("MEM", "ctmname", "志明", 100));
    EXPECT_EQ(found.size(), 49u);
    EXPECT_EQ(std::count(found.begin(), found.end(), before[3]), 0);
    // A table whose fields differ is carried over by the rebuild instead.
    Catalogue third;
    third.addTable({"MEM",
                    Dbc::LQ,
                    {{"ctmno", C(12)}, {"ctmname", C(20)}, {"tel", C(20)}, {"addr", C(40)}},
                    {Tag("memn", "ctmno"), FilteredTag("memt", "tel")}});
    third.addTable({"SALE", Dbc::LQ, {{"tradeno", C(10)}, {"ctmno", C(10)}, {"qty", N(13, 3)}}, {CandidateTag("salen", "tradeno")}});
    db.reset();
    auto d3 = Database::open(s.file, third);
    EXPECT_FALSE(d3->onlyIndexesDiffer("MEM"));
}

TEST(StructureUpdate, TheFileIsFoundCurrentWithOneReadUntilItsStructureChanges) {
    Shop s;
    auto db = s.open(s.later);
    EXPECT_FALSE(db->structureCurrent());  // never marked
    db->markStructureCurrent();
    EXPECT_TRUE(db->structureCurrent());
    // Rows written change nothing of it.
    Shop::member(*db, "M1", "王", "", "");
    EXPECT_TRUE(db->structureCurrent());
    db.reset();
    // Another catalogue (another version of the program) does not take it as its own.
    auto older = Database::open(s.file, s.older);
    EXPECT_FALSE(older->structureCurrent());
    older.reset();
    // A change of structure by anyone else: compared again.
    {
        auto raw = openSqlite(s.file);
        raw->exec("CREATE TABLE \"OTHER\" (x INTEGER)");
    }
    db = Database::open(s.file, s.later);
    EXPECT_FALSE(db->structureCurrent());
}

TEST(SearchedParts, EveryWriterKeepsTheIndexOfPartsRight) {
    Shop s;
    auto db = s.open(s.later);
    Shop::member(*db, "M1", "王小明", "", "台北市中山路1號");
    Shop::member(*db, "M2", "陳小華", "", "新北市中正路");
    Shop::member(*db, "M3", "林明", "", "台北市信義路");
    const std::vector<int64_t> r = Shop::recnos(*db);
    EXPECT_EQ(sorted(db->containing("MEM", "ctmname", "小", 10)), (std::vector<int64_t>{r[0], r[1]}));
    EXPECT_EQ(sorted(db->containing("MEM", "ctmname", "小明", 10)), (std::vector<int64_t>{r[0]}));
    EXPECT_EQ(sorted(db->containing("MEM", "addr", "台北", 10)), (std::vector<int64_t>{r[0], r[2]}));
    EXPECT_TRUE(sorted(db->containing("MEM", "addr", "高雄", 10)).empty());
    // Beyond the limit: the caller reads the rows instead.
    EXPECT_FALSE(db->containing("MEM", "addr", "市", 1).has_value());
    // Not a searched field: no index.
    EXPECT_FALSE(db->containing("MEM", "tel", "09", 10).has_value());
    // Changed, marked deleted, deleted, written by plain SQL of another connection.
    db->execute("UPDATE \"MEM\" SET \"ctmname\" = '陳大明' WHERE \"ctmno\" = 'M2'");
    EXPECT_EQ(sorted(db->containing("MEM", "ctmname", "小", 10)), (std::vector<int64_t>{r[0]}));
    EXPECT_EQ(sorted(db->containing("MEM", "ctmname", "明", 10)), (std::vector<int64_t>{r[0], r[1], r[2]}));
    db->execute("UPDATE \"MEM\" SET \"_del\" = 1 WHERE \"ctmno\" = 'M1'");
    EXPECT_EQ(sorted(db->containing("MEM", "ctmname", "明", 10)), (std::vector<int64_t>{r[1], r[2]}));
    db->execute("DELETE FROM \"MEM\" WHERE \"ctmno\" = 'M3'");
    {
        auto other = openSqlite(s.file);
        other->exec("INSERT INTO \"MEM\" (\"ctmno\", \"ctmname\") VALUES ('M4', '黃明')");
    }
    const std::vector<int64_t> now = Shop::recnos(*db);
    EXPECT_EQ(sorted(db->containing("MEM", "ctmname", "明", 10)), (std::vector<int64_t>{r[1], now.back()}));
}

TEST(Copies, SayHowFarTheyAreAndStopWhenAsked) {
    Shop s;
    auto db = s.open(s.later);
    // A file of some thousands of pages, so that the copy goes in several steps.
    db->execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) INSERT INTO \"MEM\" "
        "(\"ctmno\", \"tel\", \"addr\") SELECT 'M' || i, hex(randomblob(10)), hex(randomblob(19)) FROM n");
    const std::string copy = (s.dir / "copy.db").string();
    long long lastDone = 0, lastTotal = 0;
    db->backupTo(copy, [&](long long done, long long total) {
        lastDone = done;
        lastTotal = total;
        return true;
    });
    EXPECT_GT(lastTotal, 0);
    EXPECT_EQ(lastDone, lastTotal);
    long long checked = 0, pages = 0;
    EXPECT_EQ(fullCheckSqlite(copy, nullptr, [&](long long d, long long t) {
                  checked = d;
                  pages = t;
              }),
              "ok");
    EXPECT_EQ(checked, pages);
    EXPECT_GT(pages, 1);
    // Stopped at the first step: no copy.
    const std::string stopped = (s.dir / "stopped.db").string();
    EXPECT_THROW(db->backupTo(stopped, [](long long, long long) { return false; }), DbError);
    // A check cancelled before it starts answers nothing.
    std::atomic<bool> cancel{true};
    EXPECT_EQ(fullCheckSqlite(copy, &cancel, {}), "");
}

namespace {

void run(sqlite3* db, const std::string& sql) {
    char* err = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK)
        << (err ? err : "") << " in " << sql;
}

// What SQLite's own PRAGMA integrity_check answers on the file, line by line.
std::string rawCheck(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    std::string out;
    int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
    while (rc == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        if (!out.empty()) out += "\n";
        out += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// Every report of a full check, in order.
struct Reports {
    std::vector<std::pair<long long, long long>> calls;
    CheckProgress hear() {
        return [this](long long d, long long t) { calls.emplace_back(d, t); };
    }
};

}  // namespace

// A file of some tens of megabytes: a table of short rows under three indexes (one of them
// partial) and one of long rows that spill onto overflow pages.
TEST(FullCheck, ItsBarCountsTheWholeCheckToTheEndAndItsAnswerIsSQLites) {
    hdtest::TempDir dir;
    const std::string path = (dir / "check.db").string();
    {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        run(db,
            "CREATE TABLE line (no INTEGER PRIMARY KEY, sale TEXT NOT NULL, goods TEXT NOT NULL, qty REAL "
            "NOT "
            "NULL, gone INTEGER NOT NULL DEFAULT 0)");
        run(db, "CREATE TABLE note (no INTEGER PRIMARY KEY, body TEXT)");
        run(db,
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300000) INSERT INTO "
            "line "
            "(sale, goods, qty, gone) SELECT 'S' || (i / 10), hex(randomblob(6)), i % 7, i % 50 = 0 FROM n");
        run(db,
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) INSERT INTO note "
            "(body) SELECT hex(randomblob(3000)) FROM n");
        run(db, "CREATE INDEX line_sale ON line (sale, qty)");
        run(db, "CREATE INDEX line_goods ON line (goods)");
        run(db, "CREATE INDEX line_gone ON line (gone) WHERE gone <> 0");
        sqlite3_close(db);
    }
    ASSERT_GT(std::filesystem::file_size(path), 20u << 20);

    // Sound: the bar counts from its first report to its last, never back, by steps short beside
    // its total, never standing long at one figure, and reaches its total at the end alone.
    Reports r;
    ASSERT_EQ(fullCheckSqlite(path, nullptr, r.hear()), "ok");
    ASSERT_GT(r.calls.size(), 200u);
    const long long total = r.calls.back().second;
    EXPECT_EQ(r.calls.back().first, total);
    size_t standing = 0, longest = 0;
    long long widest = r.calls.front().first;
    for (size_t i = 0; i < r.calls.size(); ++i) {
        EXPECT_EQ(r.calls[i].second, total);
        if (i + 1 < r.calls.size()) {
            EXPECT_LT(r.calls[i].first, total) << "at report " << i;
        }
        if (i == 0) continue;
        const long long step = r.calls[i].first - r.calls[i - 1].first;
        ASSERT_GE(step, 0) << "at report " << i;
        widest = std::max(widest, step);
        standing = step == 0 ? standing + 1 : 0;
        longest = std::max(longest, standing);
    }
    EXPECT_LE(widest, total / 50) << "a stretch of the check went uncounted";
    EXPECT_LE(longest, r.calls.size() / 50) << "the bar stood still through a stretch of the check";

    // A cancel, in the walk over the pages (the first report) or in the row loop (past half way),
    // answers nothing.
    for (const double at : {0.0, 0.6}) {
        std::atomic<bool> cancel{false};
        long long heard = 0;
        EXPECT_EQ(fullCheckSqlite(path, &cancel,
                                  [&](long long d, long long t) {
                                      ++heard;
                                      if (d >= at * double(t)) cancel = true;
                                  }),
                  "")
            << "cancelled at " << at;
        EXPECT_LT(heard, static_cast<long long>(r.calls.size()));
    }

    // Damaged: rows missing from an index, then a page overwritten; the findings are SQLite's own.
    {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        run(db, "PRAGMA writable_schema = ON");
        run(db,
            "UPDATE sqlite_schema SET sql = 'CREATE INDEX line_goods ON line (goods) WHERE no % 20000 <> 7' "
            "WHERE name = 'line_goods'");
        sqlite3_close(db);
        sqlite3_open(path.c_str(), &db);
        run(db, "REINDEX line_goods");
        run(db, "PRAGMA writable_schema = ON");
        run(db,
            "UPDATE sqlite_schema SET sql = 'CREATE INDEX line_goods ON line (goods)' WHERE name = "
            "'line_goods'");
        sqlite3_close(db);
    }
    const std::string missing = rawCheck(path);
    ASSERT_NE(missing.find("missing from index line_goods"), std::string::npos);
    Reports damaged;
    EXPECT_EQ(fullCheckSqlite(path, nullptr, damaged.hear()), missing);
    EXPECT_EQ(fullCheckSqlite(path), missing);
    {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(std::streamoff(std::filesystem::file_size(path) / 2 / 4096 * 4096));
        const std::string junk(900, '\x5a');
        f.write(junk.data(), std::streamsize(junk.size()));
    }
    const std::string broken = rawCheck(path);
    ASSERT_NE(broken, missing);
    EXPECT_EQ(fullCheckSqlite(path, nullptr, Reports().hear()), broken);
}
