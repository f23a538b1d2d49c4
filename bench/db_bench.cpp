// The data layer against raw SQLite: a sale-shaped save, and opening a view over a large table.
// Prints the two ratios it is judged by: save through the layer / raw (goal <= 1.5) and opening
// a view over 1,000,000 rows / over 1,000 (goal <= 2).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>

#include "fixture.h"
#include "platform/text/cp950.h"

using namespace hd::db;

namespace {

struct SaleFixture {
    hdtest::TempDir dir;
    std::string file = (dir.path() / "sale.db").string();
    std::unique_ptr<Database> db;
    SaleFixture() {
        db = Database::open(file, hdtest::docCatalogue());
        db->createMissing();
        DataSession s(*db);
        Cursor& k = s.use("STK");
        for (int i = 0; i < 10; ++i) {
            k.appendBlank();
            k.replace("goodno", Value("G" + std::to_string(i)));
        }
    }
};

void BM_SaleSaveLayer(benchmark::State& state) {
    SaleFixture f;
    DataSession s(*f.db);
    Cursor& h = s.use("DOCH_V");
    Cursor& l = s.use("DOCL_V");
    Cursor& k = s.use("STK");
    h.setBuffering(Buffering::Row);
    l.setBuffering(Buffering::Table);
    k.setBuffering(Buffering::Table);
    k.setOrder("stkn");
    long n = 0;
    for (auto _ : state) {
        std::string no = "S" + std::to_string(++n);
        h.appendBlank();
        h.replace("tradeno", Value(no));
        h.replace("amount", Value(hd::Decimal(100)));
        for (int i = 0; i < 10; ++i) {
            l.appendBlank();
            l.replace("tradeno", Value(no));
            l.replace("pkno", Value(i + 1));
            l.replace("goodno", Value("G" + std::to_string(i)));
            l.replace("qty", Value(hd::Decimal(1)));
            k.seek("G" + std::to_string(i));
            k.replace("qty", Value(k.num("qty") - hd::Decimal(1)));
        }
        auto r = s.saveTogether({&h, &l, &k}, true, {false, true, true});
        if (!r[0].ok) state.SkipWithError(r[0].error.c_str());
    }
}

void BM_SaleSaveRaw(benchmark::State& state) {
    SaleFixture f;
    f.db.reset();
    sqlite3* db = nullptr;
    sqlite3_open(f.file.c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    sqlite3_create_collation(
        db, "CP950", SQLITE_UTF8, nullptr, [](void*, int a, const void* x, int b, const void* y) {
            return hd::cp950::compare({static_cast<const char*>(x), static_cast<size_t>(a)},
                                      {static_cast<const char*>(y), static_cast<size_t>(b)});
        });
    sqlite3_stmt *ih, *il, *us;
    sqlite3_prepare_v2(db, "INSERT INTO DOCH (tradeno, amount) VALUES (?, ?)", -1, &ih, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO DOCL (tradeno, pkno, goodno, qty) VALUES (?, ?, ?, ?)", -1, &il,
                       nullptr);
    sqlite3_prepare_v2(db, "UPDATE STK SET qty = qty - ? WHERE goodno = ?", -1, &us, nullptr);
    long n = 0;
    for (auto _ : state) {
        std::string no = "S" + std::to_string(++n);
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_text(ih, 1, no.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(ih, 2, 100.0);
        sqlite3_step(ih);
        sqlite3_reset(ih);
        for (int i = 0; i < 10; ++i) {
            std::string g = "G" + std::to_string(i);
            sqlite3_bind_text(il, 1, no.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(il, 2, i + 1);
            sqlite3_bind_text(il, 3, g.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(il, 4, 1.0);
            sqlite3_step(il);
            sqlite3_reset(il);
            sqlite3_bind_double(us, 1, 1.0);
            sqlite3_bind_text(us, 2, g.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(us);
            sqlite3_reset(us);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(ih);
    sqlite3_finalize(il);
    sqlite3_finalize(us);
    sqlite3_close(db);
}

// One data file per size, made once.
Database& viewDb(int rows) {
    static std::map<int, std::pair<std::unique_ptr<hdtest::TempDir>, std::unique_ptr<Database>>> made;
    auto& slot = made[rows];
    if (!slot.second) {
        slot.first = std::make_unique<hdtest::TempDir>();
        slot.second = Database::open((slot.first->path() / "v.db").string(), hdtest::docCatalogue());
        slot.second->createMissing();
        slot.second->begin();
        for (int i = 0; i < rows; ++i)
            slot.second->execute("INSERT INTO \"DOCH\" (\"tradeno\", \"amount\") VALUES (?, ?)",
                                 {std::string("T") + std::to_string(1000000 + i), 1.5});
        slot.second->commit();
    }
    return *slot.second;
}

void BM_OpenView(benchmark::State& state) {
    Database& db = viewDb(static_cast<int>(state.range(0)));
    DataSession s(db);
    for (auto _ : state) {
        Cursor& c = s.use("DOCH_V");
        benchmark::DoNotOptimize(c.str("tradeno"));
        s.close("DOCH_V");
    }
}

BENCHMARK(BM_SaleSaveLayer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaleSaveRaw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenView)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto ratio = [&](const char* a, const char* b) {
            return times_.count(a) && times_.count(b) && times_[b] > 0 ? times_[a] / times_[b] : 0.0;
        };
        std::printf("ratio sale save layer/raw: %.2f (goal <= 1.5)\n",
                    ratio("BM_SaleSaveLayer", "BM_SaleSaveRaw"));
        std::printf("ratio open view 1,000,000/1,000 rows: %.2f (goal <= 2)\n",
                    ratio("BM_OpenView/1000000", "BM_OpenView/1000"));
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
