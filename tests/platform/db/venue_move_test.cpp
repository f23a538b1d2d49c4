// Moving a venue: a data file of the real schema, every one of its tables holding rows of Chinese
// text, numbers at their widths and decimals, dates, memos and rows marked deleted, copied into a
// server database and back into a new file; every value and record number arrives as it left.
#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/text/cp950.h"
#include "schema/schema.h"
#include "support/test_access.h"

using namespace hd::db;

namespace {

// A value for every field kind, varied by row: full texts of the field's width, texts whose code
// page 950 order differs from Unicode's, the largest number the field holds with all its decimals,
// negative ones, the empty values.
Value sample(const FieldDef& f, int row) {
    static const char* const texts[] = {"陳大文", "乙丙中",      "Ａ€─　丸", "O'Neil \"x\" \\ %_",
                                        "abc",    "台北市信義區"};
    const char* t = texts[row % 6];
    switch (f.type()) {
        case FieldType::C: {
            if (row == 2) return Value(std::string());
            std::string s;
            while (hd::cp950::width(s) < f.width()) s += t;
            return Value(s).fitted(f);
        }
        case FieldType::M:
            if (row == 2) return Value(std::string());
            return Value(std::string("第一行 ") + t + "\n第二行\t😀 emoji é\r\n" + std::string(300, 'm'));
        case FieldType::N: {
            if (row == 2) return Value(hd::Decimal());
            // The widest the field holds: w places with the point and the sign.
            const int places = f.width() - (f.decimals() ? f.decimals() + 1 : 0);
            const bool negative = row % 2 && places >= 2;
            const int intPlaces = places - (negative ? 1 : 0);
            std::string digits = std::string(static_cast<size_t>(std::max(1, std::min(intPlaces, 9))), '9');
            if (f.decimals())
                digits += "." + std::string(static_cast<size_t>(std::min(f.decimals(), 4)), '7');
            std::string text = (negative ? "-" : "") + digits;
            if (row == 3) text = f.decimals() ? "0.5" : "1";
            return Value(hd::Decimal::parse(text).value()).fitted(f);
        }
        case FieldType::I:
            return Value(row == 2 ? int64_t{0} : row % 2 ? int64_t{-2147483647} : int64_t{2147483647});
        case FieldType::D:
            return row == 2 ? Value(hd::Date())
                            : Value(hd::Date::fromYmd(2000 + row * 7, 2 + row, 28 + row % 2).value());
    }
    return Value();
}

struct Row {
    int64_t recno, del;
    std::vector<std::string> values;  // each as the layer reads it, as text
};

std::string shown(const Value& v, const FieldDef& f) {
    switch (f.type()) {
        case FieldType::N:
            return v.number().toString(f.decimals());
        case FieldType::I:
            return std::to_string(v.integer());
        case FieldType::D:
            return v.date().toIso();
        default:
            return v.text();
    }
}

std::vector<Row> rowsOf(Database& db, const TableDef& t) {
    std::string cols;
    for (const auto& f : t.fields) cols += ", " + Database::quote(f.name);
    std::vector<Row> out;
    db.query(hdtest::sql("SELECT \"_recno\", \"_del\"" + cols + " FROM " + Database::quote(t.name) +
                         " ORDER BY \"_recno\""),
             {}, [&](const RowReader& r) {
                 Row row{r.int64(0), r.int64(1), {}};
                 for (size_t i = 0; i < t.fields.size(); ++i)
                     row.values.push_back(shown(
                         Database::fromSql(r.value(static_cast<int>(i + 2)), t.fields[i]), t.fields[i]));
                 out.push_back(std::move(row));
                 return true;
             });
    return out;
}

void expectSame(Database& a, Database& b, const std::string& what) {
    int tables = 0;
    for (const TableDef& t : a.catalogue().tables()) {
        if (t.dbc == Dbc::Free) continue;
        ++tables;
        const auto x = rowsOf(a, t), y = rowsOf(b, t);
        ASSERT_EQ(x.size(), 3u) << what << " " << t.name;
        ASSERT_EQ(x.size(), y.size()) << what << " " << t.name;
        for (size_t i = 0; i < x.size(); ++i) {
            EXPECT_EQ(x[i].recno, y[i].recno) << what << " " << t.name;
            EXPECT_EQ(x[i].del, y[i].del) << what << " " << t.name;
            for (size_t k = 0; k < t.fields.size(); ++k)
                EXPECT_EQ(x[i].values[k], y[i].values[k]) << what << " " << t.name << "." << t.fields[k].name;
        }
    }
    EXPECT_EQ(tables, 59);
}

TEST(VenueMove, EveryValueOfEveryTableGoesToTheServerAndBack) {
    hd::cp950::width("");  // the tables of the text layer, before any timing
    hdtest::PgCluster* cluster = hdtest::PgCluster::get();
    if (!cluster && std::getenv("HD_SKIP_POSTGRES")) GTEST_SKIP() << hdtest::PgCluster::why();
    ASSERT_TRUE(cluster) << hdtest::PgCluster::why();
    hdtest::TempDir dir;
    const std::string file = (dir / "hourdesk.db").string();
    auto src = Database::open(file, hd::schema::catalogue());
    src->createMissing();
    ASSERT_TRUE(src->begin());
    for (const TableDef& t : src->catalogue().tables()) {
        if (t.dbc == Dbc::Free) continue;
        std::string names, marks;
        for (const auto& f : t.fields) {
            names += (names.empty() ? "" : ", ") + Database::quote(f.name);
            marks += marks.empty() ? "?" : ", ?";
        }
        // Rows whose candidate keys differ (texts of the row's own sample), one of them marked deleted.
        for (int row = 0; row < 4; ++row) {
            SqlParams p;
            for (const auto& f : t.fields) p.push_back(Database::toSql(sample(f, row), f.type()));
            src->execute(hdtest::sql("INSERT INTO " + Database::quote(t.name) + " (\"_del\", " + names +
                                     ") VALUES (?, " + marks + ")"),
                         [&] {
                             SqlParams all{int64_t{row == 1 ? 1 : 0}};
                             all.insert(all.end(), p.begin(), p.end());
                             return all;
                         }());
        }
        // A gap in the record numbers, which the copies keep.
        src->execute(hdtest::sql("DELETE FROM " + Database::quote(t.name) + " WHERE \"_recno\" = 3"));
    }
    src->commit();

    auto server = Database::open(cluster->createDatabase(), hd::schema::catalogue());
    std::vector<std::string> said;
    const auto results = server->copyAllFrom(file, [&](const std::string& t) { said.push_back(t); });
    EXPECT_EQ(said.size(), 59u);
    for (const auto& r : results) {
        EXPECT_TRUE(r.aside.empty()) << r.table;
        EXPECT_TRUE(r.tooWide.empty()) << r.table;
    }
    EXPECT_TRUE(server->compareStructure().empty());
    expectSame(*src, *server, "on the server");
    // A server database that holds rows takes no copy over them.
    EXPECT_THROW(server->copyAllFrom(file), DbError);

    // And back into a new file, by the console's way and by the backup's.
    auto again = Database::open((dir / "back.db").string(), hd::schema::catalogue());
    again->copyAllFrom(server->path());
    auto back = Database::open((dir / "again.db").string(), hd::schema::catalogue());
    back->copyAllFrom(file);
    expectSame(*back, *again, "back in a file");
    server->backupTo((dir / "copy.db").string());
    auto copy = Database::open((dir / "copy.db").string(), hd::schema::catalogue());
    EXPECT_EQ(copy->integrityCheck(), "ok");
    EXPECT_TRUE(copy->compareStructure().empty());
    expectSame(*copy, *server, "the server's backup");

    // The server's counts and record numbers go on from the copy.
    DataSession s(*server);
    Cursor& outp = s.use("OUTP");
    EXPECT_EQ(outp.recCount(), 2);
    outp.appendBlank();
    EXPECT_EQ(outp.recno(), 5);
}

}  // namespace
