// Cursors over tables and views: order, seeks, start keys, detail views and lazy fetching.
#include <gtest/gtest.h>

#include <algorithm>

#include "fixture.h"
#include "platform/text/cp950.h"

using namespace hd::db;

namespace {

class Cursors : public hdtest::OnEngines {};
class Sessions : public hdtest::OnEngines {};

void addHeaders(Database& db, const std::vector<std::string>& nos) {
    DataSession s(db);
    Cursor& h = s.use("DOCH");
    for (const auto& n : nos) {
        h.appendBlank();
        h.replace("tradeno", Value(n));
    }
}

std::vector<std::string> column(Cursor& c, const char* field) {
    std::vector<std::string> out;
    c.goTop();
    while (!c.eof()) {
        out.push_back(c.str(field));
        c.skip();
    }
    return out;
}

struct Props {
    std::string pkeyvalue;
};

// The order every key of the system sorts in, on either engine: code page 950 bytes, where Unicode
// order would answer otherwise (乙 A441 before 中 A4A4, full-width Ａ A2CF before both, 丸 A459).
TEST_P(Cursors, TextsSortAndCompareInCodePage950ByteOrder) {
    hdtest::DocDb d(engine());
    std::vector<std::string> texts = {"中",     "乙", "丸", "Ａ", "€",  "中a",  "中乙", "乙中",
                                      "A",      "a",  "Z",  "~",  "ab", "ab中", "ab乙", "文",
                                      "陳大文", "1",  "10", "9",  "─",  "　"};
    // And a spread of the characters code page 950 holds, one code in every seven.
    int n = 0;
    for (unsigned code = 0xA140; code <= 0xF9FE; ++code) {
        const std::string bytes{char(code >> 8), char(code & 0xFF)};
        const std::string u = hd::cp950::fromCp950(bytes);
        if (hd::cp950::toCp950(u) != bytes || ++n % 7) continue;
        texts.push_back(u);
    }
    ASSERT_TRUE(d.db->begin());
    for (size_t i = 0; i < texts.size(); ++i)
        d.db->execute("INSERT INTO DOCL (tradeno, pkno, goodno) VALUES ('T', ?, ?)",
                      {static_cast<int64_t>(i), texts[i]});
    d.db->commit();
    std::vector<std::string> want = texts;
    std::stable_sort(want.begin(), want.end(),
                     [](const std::string& a, const std::string& b) { return hd::cp950::compare(a, b) < 0; });

    std::vector<std::string> bySql;
    d.db->query("SELECT goodno FROM DOCL WHERE _del = 0 ORDER BY goodno", {}, [&](const RowReader& r) {
        bySql.push_back(r.text(0));
        return true;
    });
    EXPECT_EQ(bySql, want);

    DataSession s(*d.db);
    Cursor& c = s.use("DOCL");
    c.setOrder("docln");  // tradeno + goodno
    std::vector<std::string> walked;
    c.scan([&](Cursor& row) {
        walked.push_back(row.str("goodno"));
        return true;
    });
    EXPECT_EQ(walked, want);
    std::vector<std::string> back;
    for (c.goBottom(); !c.bof(); c.skip(-1)) back.insert(back.begin(), c.str("goodno"));
    EXPECT_EQ(back, want);
    for (size_t i = 0; i < want.size(); i += 97) {
        ASSERT_TRUE(c.seek(hd::cp950::pad("T", 10) + want[i], true)) << want[i];
        EXPECT_EQ(c.str("goodno"), want[i]);
    }

    // Comparisons and the ends agree with the order.
    for (size_t i : {size_t(0), size_t(3), want.size() / 2, want.size() - 1}) {
        int64_t above = -1;
        d.db->query("SELECT COUNT(*) FROM DOCL WHERE goodno > ?", {want[i]}, [&](const RowReader& r) {
            above = r.int64(0);
            return false;
        });
        EXPECT_EQ(above, static_cast<int64_t>(want.size() - 1 - i)) << want[i];
    }
    std::string lo, hi;
    d.db->query("SELECT MIN(goodno), MAX(goodno) FROM DOCL", {}, [&](const RowReader& r) {
        lo = r.text(0);
        hi = r.text(1);
        return false;
    });
    EXPECT_EQ(lo, want.front());
    EXPECT_EQ(hi, want.back());
}

TEST_P(Cursors, StartKeyViewsListFromTheStartValueInByteOrder) {
    hdtest::DocDb d(engine());
    // Code page 950 orders "中" (A4A4) before "文" (A4E5); digits and letters come before both.
    addHeaders(*d.db, {"文1", "B2", "中", "A10", "A1", "A2", "B1"});
    DataSession s(*d.db);
    Props props;
    s.setProperties([&](const std::string& n) -> std::optional<Value> {
        if (n == "pkeyvalue") return Value(props.pkeyvalue);
        return std::nullopt;
    });
    struct Case {
        std::string start;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"", {"A1", "A10", "A2", "B1", "B2", "中", "文1"}},
        {"A1", {"A1", "A10", "A2", "B1", "B2", "中", "文1"}},
        {"A10", {"A10", "A2", "B1", "B2", "中", "文1"}},
        {"B", {"B1", "B2", "中", "文1"}},
        {"中", {"中", "文1"}},
        {"文9", {}},
    };
    Cursor& v = s.use("DOCH_SV");
    EXPECT_EQ(column(v, "tradeno").size(), 7u);  // opened with an empty start value: every row
    for (const auto& k : cases) {
        props.pkeyvalue = k.start;
        v.requery();
        EXPECT_EQ(column(v, "tradeno"), k.rows) << "start '" << k.start << "'";
        // Its last rows from its end, as a grid reaches them.
        if (!k.rows.empty()) {
            v.goBottom();
            v.skip(-1);
            EXPECT_EQ(v.str("tradeno"), k.rows.size() > 1 ? k.rows[k.rows.size() - 2] : k.rows.front());
        }
    }
    // A seek view sends nothing: edits are scratch.
    v.goTop();
    v.replace("tradeno", Value("ZZ"));
    EXPECT_TRUE(v.commit(true, true).ok);
    Cursor& t = s.use("DOCH");
    EXPECT_FALSE(t.locate([](Cursor& c) { return c.str("tradeno") == "ZZ"; }));
}

TEST_P(Cursors, LiteralAndNeverConditions) {
    hdtest::DocDb d(engine());
    DataSession s(*d.db);
    Cursor& h = s.use("DOCH");
    for (auto [no, ctm] : {std::pair{"1", "!!!"}, {"2", "!!!X"}, {"3", "A!!!"}}) {
        h.appendBlank();
        h.replace("tradeno", Value(no));
        h.replace("ctmno", Value(ctm));
    }
    // '!!!' is narrower than the field: it compares over its own length.
    EXPECT_EQ(column(s.use("DOCH_TV"), "tradeno"), (std::vector<std::string>{"1", "2"}));
    Cursor& never = s.use("DOCH_NV");
    EXPECT_TRUE(never.eof());
    EXPECT_EQ(never.recCount(), 0);

    // A parameter compares exactly: "G1" does not find "G10", a blank one finds the blank rows.
    Cursor& l = s.use("DOCL");
    int pk = 0;
    for (const char* g : {"G1", "G10", "", "G1"}) {
        l.appendBlank();
        l.replace("pkno", Value(++pk));
        l.replace("goodno", Value(g));
    }
    struct Case {
        std::optional<std::string> good;
        long long rows;
    };
    for (const Case& c : {Case{"G1", 2}, Case{"", 1}, Case{"G10", 1}, Case{std::nullopt, 0}}) {
        if (c.good)
            s.setVariable("cGood", Value(*c.good));
        else
            s.clearVariable("cgood");  // missing: nothing is listed, and the cursor says why
        Cursor& v = s.use("DOCL_GV");
        EXPECT_EQ(v.recCount(), c.rows) << c.good.value_or("<missing>");
        EXPECT_EQ(v.lastError().empty(), c.good.has_value());
    }
}

TEST_P(Cursors, StartKeyWiderThanTheFieldComparesOverTheField) {
    hdtest::DocDb d(engine());
    addHeaders(*d.db, {"ABCDEFGHIJ", "ABCDEFGHIZ"});
    DataSession s(*d.db);
    s.setProperties([](const std::string&) -> std::optional<Value> { return Value("ABCDEFGHIJK"); });
    EXPECT_EQ(s.use("DOCH_SV").recCount(), 2);
}

TEST_P(Cursors, DetailFollowsMasterOnlyAtOpenAndRequery) {
    hdtest::DocDb d(engine());
    DataSession s(*d.db);
    {
        Cursor& l = s.use("DOCL");
        auto add = [&](const char* no, int pk, double line) {
            l.appendBlank();
            l.replace("tradeno", Value(no));
            l.replace("pkno", Value(pk));
            l.replace("line_no", Value(hd::Decimal::fromDouble(line, 1)));
            l.replace("goodno", Value(std::string(no) + "-" + std::to_string(pk)));
        };
        add("T1", 1, 2);
        add("T1", 2, 1);
        add("T2", 1, 1);
        add("", 1, 1);  // a line with a blank parent key
        s.close("DOCL");
    }
    addHeaders(*d.db, {"T1", "T2"});
    Cursor& m = s.use("DOCH_V");
    Cursor& l = s.use("DOCL_V");
    EXPECT_EQ(column(l, "goodno"), (std::vector<std::string>{"T1-2", "T1-1"}));  // by line number
    m.skip();
    EXPECT_EQ(column(l, "goodno").size(), 2u);  // not requeried yet
    l.requery();
    EXPECT_EQ(column(l, "goodno"), (std::vector<std::string>{"T2-1"}));
    m.skip();  // past the end
    ASSERT_TRUE(m.eof());
    l.requery();
    EXPECT_EQ(column(l, "goodno"), (std::vector<std::string>{"-1"}));
    m.setBuffering(Buffering::Row);
    m.appendBlank();  // a new master row has a blank key
    l.requery();
    EXPECT_EQ(column(l, "goodno"), (std::vector<std::string>{"-1"}));
}

TEST_P(Cursors, SeekOnTagsOfEachForm) {
    hdtest::DocDb d(engine());
    DataSession s(*d.db);
    Cursor& l = s.use("DOCL");
    for (auto [no, pk, good] :
         {std::tuple{"T1", 10, "B"}, {"T1", 2, "A"}, {"T2", 1, "中"}, {"T10", 3, "C"}}) {
        l.appendBlank();
        l.replace("tradeno", Value(no));
        l.replace("pkno", Value(pk));
        l.replace("goodno", Value(good));
    }
    l.setOrder("doclpk");  // tradeno + STR(pkno, 5, 0)
    EXPECT_EQ(column(l, "goodno"), (std::vector<std::string>{"A", "B", "C", "中"}));
    struct Case {
        std::string tag, key;
        bool exact, found;
        std::string good;
    };
    const Case cases[] = {
        {"doclpk",
         "T1        "
         "   10",
         false, true, "B"},
        {"doclpk",
         "T1        "
         "    2",
         true, true, "A"},
        {"doclpk", "T1", false, true, "A"},  // a partial key: the first row it begins
        {"doclpk",
         "T1        "
         "    5",
         false, false, ""},
        {"doclpk", "T1 ", false, true, "A"},
        {"docln",
         "T2        "
         "中",
         true, true, "中"},
        {"docln",
         "T2        "
         "中文",
         false, false, ""},
        {"docln", "T3", false, false, ""},
    };
    for (const auto& k : cases) {
        l.setOrder(k.tag);
        EXPECT_EQ(l.seek(k.key, k.exact), k.found) << k.tag << " '" << k.key << "'";
        if (k.found)
            EXPECT_EQ(l.str("goodno"), k.good) << k.key;
        else
            EXPECT_TRUE(l.eof()) << k.key;
    }

    Cursor& h = s.use("DOCH");
    for (auto [no, day, t] : {std::tuple{"1", 21, "10:00"}, {"2", 20, "23:00"}, {"3", 21, "09:30"}}) {
        h.appendBlank();
        h.replace("tradeno", Value(no));
        h.replace("tradedate", Value(hd::Date::fromYmd(2026, 12, day).value()));
        h.replace("ttime", Value(t));
    }
    h.setOrder("dochd");  // DTOS(tradedate) + ttime
    EXPECT_EQ(column(h, "tradeno"), (std::vector<std::string>{"2", "3", "1"}));
    EXPECT_TRUE(h.seek("20261221"));
    EXPECT_EQ(h.str("tradeno"), "3");
}

TEST_P(Cursors, LargeTableFetchesOnDemandAndNavigatesWhole) {
    hdtest::DocDb d(engine());
    const int n = 1234;
    {
        ASSERT_TRUE(d.db->begin());
        for (int i = 0; i < n; ++i)
            d.db->execute("INSERT INTO \"DOCL\" (\"tradeno\", \"pkno\", \"goodno\") VALUES (?, ?, ?)",
                          {std::string("T") + std::to_string(10000 + i), int64_t{i}, std::string("G")});
        d.db->commit();
    }
    DataSession s(*d.db);
    Cursor& l = s.use("DOCL");
    EXPECT_EQ(l.str("tradeno"), "T10000");
    EXPECT_EQ(l.recCount(), n);
    l.goBottom();
    EXPECT_EQ(l.str("tradeno"), "T11233");
    EXPECT_EQ(l.recno(), n);
    l.skip(-600);
    EXPECT_EQ(l.str("tradeno"), "T10633");
    ASSERT_TRUE(l.goRecord(5));
    EXPECT_EQ(l.str("tradeno"), "T10004");
    l.skip(2000);
    EXPECT_TRUE(l.eof());
    EXPECT_EQ(l.recno(), n + 1);
    l.goTop();
    l.skip(-1);
    EXPECT_TRUE(l.bof());
    EXPECT_EQ(l.str("tradeno"), "T10000");
    l.skip(1);
    EXPECT_EQ(l.str("tradeno"), "T10000");

    // A row deleted by another station is skipped by every walk after it; the cursor standing on
    // it keeps it as its current row, and reports it gone when it touches it.
    ASSERT_TRUE(l.goRecord(1001));
    EXPECT_EQ(l.str("tradeno"), "T11000");
    Cursor& fresh = s.use("DOCL", "fresh");
    EXPECT_EQ(fresh.recCount(), n);
    auto other = d.open();
    other->execute("UPDATE \"DOCL\" SET \"_del\" = 1 WHERE \"tradeno\" = 'T11000'");
    Cursor& l2 = fresh;
    l2.setFilter([](Cursor& c) { return c.integer("pkno") % 100 == 0; });
    std::vector<std::string> hits = column(l2, "tradeno");
    EXPECT_EQ(hits.size(), 12u);  // 0, 100, ..., 1200 less the deleted 1000
    EXPECT_EQ(hits.back(), "T11200");
    l2.setFilter({});
    EXPECT_TRUE(l2.locate([](Cursor& c) { return c.str("tradeno") == "T11001"; }));
    EXPECT_FALSE(l2.locate([](Cursor& c) { return c.str("tradeno") == "T11000"; }));
    EXPECT_TRUE(l2.eof());
    EXPECT_EQ(l.str("tradeno"), "T11000");
    EXPECT_FALSE(l.isDeleted());  // not touched yet
    l.refreshRow();
    EXPECT_TRUE(l.isDeleted());
    EXPECT_EQ(l.recno(), 1001);
    EXPECT_FALSE(l.locate([](Cursor& c) { return c.str("tradeno") == "T11000"; }));
}

// A row is found again by the number its table gives it, in a view as in a table (a view does not
// count the rows before it for that), and its place in the order is counted when asked for.
TEST_P(Cursors, RowsAreFoundAgainByTheirNumberAndTheirPlaceIsCounted) {
    hdtest::DocDb d(engine());
    ASSERT_TRUE(d.db->begin());
    for (int i = 0; i < 1234; ++i)
        d.db->execute(R"(INSERT INTO "DOCL" ("tradeno", "pkno", "goodno") VALUES (?, ?, ?))",
                      {std::string("T") + std::to_string(10000 + i), int64_t{i}, std::string(i % 2 ? "H" : "G")});
    d.db->commit();
    DataSession s(*d.db);
    s.setVariable("cgood", Value("G"));
    Cursor& view = s.use("DOCL_GV");
    Cursor& table = s.use("DOCL");
    table.setOrder("docln");
    for (Cursor* c : {&view, &table}) {
        const long long rows = c->recCount();
        c->goBottom();
        c->skip(-100);
        const std::string no = c->str("tradeno");
        const int64_t id = c->rowId();
        c->goTop();
        ASSERT_TRUE(c->goRowId(id)) << c->alias();
        EXPECT_EQ(c->str("tradeno"), no);
        EXPECT_EQ(c->ordinal(), rows - 101);
        c->skip(1);
        EXPECT_EQ(c->ordinal(), rows - 100);
        c->goEof();
        EXPECT_EQ(c->rowId(), 0);
        EXPECT_FALSE(c->goRowId(0));
    }
    // A row the view does not hold, or one another station deleted, is not found.
    table.goTop();
    table.skip(1);
    EXPECT_EQ(table.str("goodno"), "H");
    EXPECT_FALSE(view.goRowId(table.rowId()));
    view.goTop();
    const int64_t first = view.rowId();
    d.open()->execute(R"(UPDATE "DOCL" SET "_del" = 1 WHERE "_recno" = ?)", {first});
    view.goBottom();
    EXPECT_FALSE(view.goRowId(first));
}

// Long jumps over an order of many equal keys land where a walk row by row lands, both ways.
TEST_P(Cursors, LongJumpsOverEqualKeysMatchTheWalk) {
    hdtest::DocDb d(engine());
    const int n = 600;
    ASSERT_TRUE(d.db->begin());
    for (int i = 0; i < n; ++i)
        d.db->execute(
            "INSERT INTO \"DOCL\" (\"tradeno\", \"pkno\", \"goodno\") VALUES (?, ?, ?)",
            {std::string("T") + std::to_string(i % 3), int64_t{i}, std::string("G") + std::to_string(i % 7)});
    d.db->commit();
    DataSession s(*d.db);
    Cursor& w = s.use("DOCL", "walk");
    w.setOrder("docln");
    std::vector<int64_t> walk;
    w.scan([&](Cursor& c) {
        walk.push_back(c.integer("pkno"));
        return true;
    });
    ASSERT_EQ(walk.size(), static_cast<size_t>(n));
    Cursor& l = s.use("DOCL");
    l.setOrder("docln");
    for (int k : {15, 37, 250, 599}) {
        l.requery();  // a window of one screen: the jump goes to the engine
        l.skip(k);
        EXPECT_EQ(l.integer("pkno"), walk[static_cast<size_t>(k)]) << "+" << k;
        l.requery();
        l.goBottom();
        l.skip(-k);
        EXPECT_EQ(l.integer("pkno"), walk[static_cast<size_t>(n - 1 - k)]) << "-" << k;
    }
    l.requery();
    l.skip(n);
    EXPECT_TRUE(l.eof());
}

TEST_P(Cursors, LongWalkKeepsMemoryBoundedAndEditsKept) {
    hdtest::DocDb d(engine());
    ASSERT_TRUE(d.db->begin());
    for (int i = 0; i < 45000; ++i)
        d.db->execute("INSERT INTO \"STK\" (\"goodno\", \"qty\") VALUES (?, ?)",
                      {std::string("G") + std::to_string(100000 + i), double(i)});
    d.db->commit();
    DataSession s(*d.db);
    Cursor& k = s.use("STK");
    k.setBuffering(Buffering::Table);
    k.replace("qty", Value(hd::Decimal(-1)));  // an edit on the first row
    long long n = 0;
    hd::Decimal sum;
    for (k.goTop(); !k.eof(); k.skip()) {
        sum += k.num("qty");
        ++n;
    }
    EXPECT_EQ(n, 45000);
    EXPECT_LT(k.cachedRows(), 25000u);
    EXPECT_LT(k.cachedBytes(), 8u << 20);  // the window holds a bounded number of bytes
    k.goTop();
    EXPECT_EQ(k.num("qty"), hd::Decimal(-1));  // the edited row was kept
    EXPECT_TRUE(k.hasChanges());
    EXPECT_EQ(sum, hd::Decimal(45000LL * 44999 / 2 - 0 - 1));
}

TEST_P(Cursors, ValuesAreFittedToTheirFields) {
    hdtest::DocDb d(engine());
    DataSession s(*d.db);
    Cursor& h = s.use("DOCH");
    h.appendBlank();
    h.replace("tradeno", Value("中文中文中文X"));  // 13 places into C(10): cut without splitting
    h.replace("amount", Value(hd::Decimal::parse("2.67455").value()));
    h.replace("qty", Value(hd::Decimal::parse("-2.0005").value()));
    EXPECT_THROW(h.replace("amount", Value(hd::Decimal::parse("1234567890").value())), hd::DecimalOverflow);
    h.replace("note", Value("a memo  "));
    s.close("DOCH");
    Cursor& r = s.use("DOCH");
    EXPECT_EQ(r.str("tradeno"), "中文中文中");
    EXPECT_EQ(r.padded("tradeno"), "中文中文中");
    EXPECT_EQ(r.num("amount").toString(4), "2.6746");
    EXPECT_EQ(r.num("qty").toString(3), "-2.001");
    EXPECT_EQ(r.str("note"), "a memo  ");
    EXPECT_EQ(r.date("tradedate"), hd::Date());
}

TEST_P(Sessions, QueryIntoCursorKeepsFieldTypes) {
    hdtest::DocDb d(engine());
    DataSession s(*d.db);
    Cursor& l = s.use("DOCL");
    int pk = 0;
    for (auto [no, qty] : {std::pair{"T1", "1.5"}, {"T1", "2.25"}, {"T2", "4"}}) {
        l.appendBlank();
        l.replace("pkno", Value(++pk));
        l.replace("tradeno", Value(no));
        l.replace("qty", Value(hd::Decimal::parse(qty).value()));
    }
    Cursor& q = s.query(
        "SELECT tradeno, SUM(qty) AS total, COUNT(*) AS n FROM DOCL WHERE tradeno >= ? GROUP BY tradeno",
        {std::string("T1")}, "_q1", {{"total", N(14, 3)}});
    EXPECT_EQ(q.def().field("tradeno")->typeText(), "C(10)");
    EXPECT_EQ(q.def().field("total")->typeText(), "N(14,3)");
    EXPECT_EQ(q.recCount(), 2);
    EXPECT_EQ(q.num("total").toString(3), "3.750");
    EXPECT_EQ(q.integer("n"), 2);
    EXPECT_EQ(s.selected(), "_q1");
    s.close("_q1");
    EXPECT_FALSE(d.db->isWorkTable("_q1"));
}

// A far row of a long list is reached from the places the cursor counted toward it, not by reading
// the rows before it: the row at each place is the one a walk meets there, in an order over an
// index with rows deleted before and after the count, in record order with gaps, in a view with a
// condition; another station's writes leave the rows read from a place the table's own neighbours,
// and a requery counts them afresh. A filter the engine cannot count leaves places unused.
TEST_P(Cursors, FarRowsAreReachedFromCountedPlaces) {
    hdtest::DocDb d(engine());
    const int n = 3 * static_cast<int>(Cursor::kPlaceRows) + 1500;
    ASSERT_TRUE(d.db->begin());
    for (int i = 0; i < n; ++i)
        d.db->execute(R"(INSERT INTO "DOCL" ("tradeno", "pkno", "goodno", "_del") VALUES (?, ?, ?, ?))",
                      {std::string("T") + std::to_string(100000 + i / 2), int64_t{i},
                       std::string(i % 2 ? "G1" : "G0"), int64_t{i % 97 == 0 ? 1 : 0}});
    d.db->commit();
    auto other = d.open();
    // The live rows' numbers in an order, as a walk of the table gives them.
    auto liveOrder = [&](const Sql& where, const Sql& order) {
        std::vector<int64_t> out;
        d.db->query(Sql(R"(SELECT "pkno" FROM "DOCL" WHERE "_del" = 0)") + where + " ORDER BY " + order, {},
                    [&](const RowReader& r) {
                        out.push_back(r.int64(0));
                        return true;
                    });
        return out;
    };
    auto reachRow = [](Cursor& c, long long ord) {
        for (int k = 0; k < 1000 && !c.countToward(ord, 50); ++k) {
        }
        EXPECT_LE(c.distanceTo(ord), Cursor::kPlaceRows) << ord;
        return c.goOrdinal(ord);
    };
    auto expectAt = [&](Cursor& c, const std::vector<int64_t>& want, long long ord) {
        ASSERT_TRUE(reachRow(c, ord)) << c.alias() << " " << ord;
        EXPECT_EQ(c.integer("pkno"), want[static_cast<size_t>(ord)]) << c.alias() << " " << ord;
        if (ord + 1 < static_cast<long long>(want.size())) {
            c.skip(1);
            EXPECT_EQ(c.integer("pkno"), want[static_cast<size_t>(ord + 1)]) << c.alias() << " " << ord;
            c.skip(-1);
        }
        if (ord > 0) {
            c.skip(-1);
            EXPECT_EQ(c.integer("pkno"), want[static_cast<size_t>(ord - 1)]) << c.alias() << " " << ord;
        }
    };
    DataSession s(*d.db);
    Cursor& c = s.use("DOCL");
    c.setOrder("docln");
    ASSERT_TRUE(c.placesUsable());
    std::vector<int64_t> want = liveOrder(Sql(""), Sql(R"("tradeno", "goodno", "_recno")"));
    const long long last = static_cast<long long>(want.size()) - 1;
    for (long long ord : {20000LL, 9000LL, last, last - 8200, 13001LL}) expectAt(c, want, ord);
    EXPECT_FALSE(reachRow(c, last + 1));
    EXPECT_TRUE(c.eof());

    // Another station adds rows in front and deletes some between the places: the rows read from a
    // place are live and follow one another as the table holds them now.
    ASSERT_TRUE(other->begin());
    for (int i = 0; i < 300; ++i)
        other->execute(R"(INSERT INTO "DOCL" ("tradeno", "pkno", "goodno") VALUES (?, ?, ?))",
                       {std::string("S") + std::to_string(1000 + i), int64_t{n + i}, std::string("G0")});
    other->execute(R"(UPDATE "DOCL" SET "_del" = 1 WHERE "pkno" >= 15000 AND "pkno" < 15300)");
    other->commit();
    want = liveOrder(Sql(""), Sql(R"("tradeno", "goodno", "_recno")"));
    ASSERT_TRUE(reachRow(c, 16000));
    const auto at = std::find(want.begin(), want.end(), c.integer("pkno"));
    ASSERT_NE(at, want.end());
    for (int k = 1; k <= 3; ++k) {
        c.skip(1);
        EXPECT_EQ(c.integer("pkno"), *(at + k));
    }
    // Counted afresh at a requery, and after a write of the cursor's own.
    ASSERT_TRUE(c.requery());
    for (long long ord : {16000LL, 24000LL}) expectAt(c, want, ord);
    ASSERT_TRUE(reachRow(c, 12000));
    ASSERT_TRUE(c.deleteRow());
    want = liveOrder(Sql(""), Sql(R"("tradeno", "goodno", "_recno")"));
    for (long long ord : {11999LL, 12000LL, 25000LL}) expectAt(c, want, ord);

    // Record order with the gaps of the deleted rows.
    c.setOrder("");
    want = liveOrder(Sql(""), Sql(R"("_recno")"));
    for (long long ord : {21000LL, 8200LL}) expectAt(c, want, ord);

    // A view with a condition.
    s.setVariable("cgood", Value("G1"));
    Cursor& v = s.use("DOCL_GV");
    ASSERT_TRUE(v.placesUsable());
    want = liveOrder(Sql(R"( AND "goodno" = 'G1')"), Sql(R"("_recno")"));
    for (long long ord : {10000LL, static_cast<long long>(want.size()) - 1}) expectAt(v, want, ord);

    // A filter is the cursor's own test: no place is counted past it.
    c.setFilter([](Cursor& r) { return r.integer("pkno") % 2 == 0; });
    EXPECT_FALSE(c.placesUsable());
    EXPECT_EQ(c.distanceTo(1000), -1);
}

// Rows that all hold one value of the order's first field, more than a stretch of places: no place
// is counted among them, and a row there is reached from the first of them, as a walk meets it.
TEST_P(Cursors, FarRowsAmongOneValueAreReachedFromItsFirst) {
    hdtest::DocDb d(engine());
    const int n = 3 * static_cast<int>(Cursor::kPlaceRows) + 500;
    auto padded = [](int i) {
        std::string t = std::to_string(i);
        return std::string(6 - t.size(), '0') + t;
    };
    ASSERT_TRUE(d.db->begin());
    for (int i = 0; i < n; ++i)
        d.db->execute(R"(INSERT INTO "DOCL" ("tradeno", "pkno", "goodno") VALUES (?, ?, ?))",
                      {i < 2000 ? "A" + padded(i) : i < 22000 ? std::string("M") : "Z" + padded(i), int64_t{i},
                       "G" + padded(i)});
    d.db->commit();
    DataSession s(*d.db);
    Cursor& c = s.use("DOCL");
    c.setOrder("docln");
    for (long long ord : {12000LL, 21999LL, 2000LL, 23000LL, 1500LL}) {
        int slices = 0;
        while (!c.countToward(ord, 50)) ASSERT_LT(++slices, 200) << ord;
        EXPECT_LE(c.distanceTo(ord), Cursor::kPlaceRows) << ord;
        ASSERT_TRUE(c.goOrdinal(ord)) << ord;
        EXPECT_EQ(c.integer("pkno"), ord);
        c.skip(1);
        EXPECT_EQ(c.integer("pkno"), ord + 1);
    }
}

// A row further from every place than a count's steps by stretches go: counted on a connection of
// its own while this one goes on, or (inside a read of this connection's, which another does not
// share) here between sampled values of the order's first field; either way the row reached is the
// one a walk meets there, from either end, among rows marked deleted.
TEST_P(Cursors, RowsFarFromEveryPlaceAreCountedAsideOrInSampledSteps) {
    hdtest::DocDb d(engine());
    // The middle further than a step by stretches from either end.
    const long long n = 2 * Cursor::kJumpRows + 12 * Cursor::kPlaceRows;
    ASSERT_TRUE(d.db->begin());
    d.db->execute(R"(WITH RECURSIVE "n"("i") AS (SELECT 0 UNION ALL SELECT "i" + 1 FROM "n" WHERE "i" < ?) )"
                  R"(INSERT INTO "DOCL" ("tradeno", "pkno", "goodno", "_del") SELECT 'T' || (100000 + "i" / 2), )"
                  R"("i", CASE WHEN "i" % 2 = 1 THEN 'G1' ELSE 'G0' END, CASE WHEN "i" % 97 = 0 THEN 1 ELSE 0 END )"
                  R"(FROM "n")",
                  {int64_t{n - 1}});
    d.db->commit();
    std::vector<int64_t> want;
    d.db->query(Sql(R"(SELECT "pkno" FROM "DOCL" WHERE "_del" = 0 ORDER BY "tradeno", "goodno", "_recno")"), {},
                [&](const RowReader& r) {
                    want.push_back(r.int64(0));
                    return true;
                });
    ASSERT_EQ(static_cast<long long>(want.size()), n - (n + 96) / 97);
    DataSession s(*d.db);
    Cursor& c = s.use("DOCL");
    c.setOrder("docln");
    const long long last = static_cast<long long>(want.size()) - 1;
    // Counted in slices of `budgetMs`: whether a count ran aside between them.
    auto reached = [&](long long ord, int budgetMs) {
        bool wentAside = false;
        for (int slices = 0; !c.countToward(ord, budgetMs);) {
            wentAside = wentAside || c.countingAside();
            EXPECT_LT(++slices, 20000) << ord;
            if (slices >= 20000) return wentAside;
        }
        EXPECT_LE(c.distanceTo(ord), Cursor::kPlaceRows) << ord;
        EXPECT_TRUE(c.goOrdinal(ord)) << ord;
        EXPECT_EQ(c.integer("pkno"), want[static_cast<size_t>(ord)]) << ord;
        c.skip(-1);
        EXPECT_EQ(c.integer("pkno"), want[static_cast<size_t>(ord - 1)]) << ord;
        return wentAside;
    };
    const std::vector<long long> rows = {last / 2, last - 3, 5 * Cursor::kPlaceRows,
                                         Cursor::kJumpRows + 3 * Cursor::kPlaceRows,
                                         last - Cursor::kJumpRows - 4 * Cursor::kPlaceRows};
    // Aside: slices of a millisecond see the count run beside them.
    EXPECT_TRUE(reached(rows[0], 1));
    for (size_t i = 1; i < rows.size(); ++i) reached(rows[i], 50);
    c.requery();
    d.db->inRead([&] {
        for (long long ord : rows) EXPECT_FALSE(reached(ord, 50)) << ord;
    });

    // A count aside given up (a requery meanwhile) leaves no place; the next one counts afresh,
    // and one still running when the data closes is ended with it.
    c.requery();
    for (int slices = 0; !c.countingAside();) {
        ASSERT_FALSE(c.countToward(last / 2, 1));
        ASSERT_LT(++slices, 400);
    }
    c.requery();
    EXPECT_FALSE(c.countingAside());
    EXPECT_GT(c.distanceTo(last / 2), Cursor::kPlaceRows);
    reached(last / 2 + 7, 50);
    c.requery();
    for (int slices = 0; !c.countingAside();) {
        ASSERT_FALSE(c.countToward(last / 2, 1));
        ASSERT_LT(++slices, 400);
    }
}

HD_ON_ENGINES(Cursors);
HD_ON_ENGINES(Sessions);

}  // namespace
