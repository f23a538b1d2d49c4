// Imports, batches, check-in look-ups and the stock rebuild on the real schema, each beside the
// same work in raw SQLite (prepared statements, the same pragmas: WAL, synchronous=FULL, the CP950
// collation), the two taking turns in one run. Printed with the figure each is judged by:
//
//   member import 10k / 50k / 100k   time per member against 10k, over raw's  goal <= 1.3 (linear)
//                                    peak memory of the importing process  goal <= 150 MB at 100k
//   ticket batch: 10,000 on 100,000  layer time                          goal <= 1 s
//   batch-key look-up 1k / 1M        layer time                          goal <= 1 ms; 1M / 1k <= 1.5
//   open-visit test 1k / 1M          1M / 1k                             goal <= 1.5
//   member check-in save 1k / 1M     1M / 1k                             goal <= 1.5
//   stock rebuild, 200 times         the 200th and on / the one after the first  goal <= 1.2
//
// Every figure is a median over its runs, and the raw side's figure and the ratio layer / raw are
// printed beside it. The data files are made once into the build folder's bench-data/ (HD_BENCH_DATA
// names another); HD_BENCH_VISITS=1000,1000000 picks the visit-table sizes.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench_kit.h"
#include "core/globals.h"
#include "inventory/stock.h"
#include "members/member_import.h"
#include "platform/db/database.h"
#include "platform/db/session.h"
#include "platform/text/cp950.h"
#include "schema/schema.h"
#include "tickets/batch.h"
#include "visits/visits.h"

namespace fs = std::filesystem;
using namespace hd;
using hd::db::Database;
using hdbench::dataDir;
using hdbench::fmt;
using hdbench::Raw;
using hdbench::Stmt;
using hdbench::vmHwmMb;

namespace {

// ---------------------------------------------------------------- measuring

struct Span {
    std::vector<double> walls;
    double median() const {
        if (walls.empty()) return 0;
        std::vector<double> v = walls;
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    }
    double total() const {
        double t = 0;
        for (double w : walls) t += w;
        return t;
    }
};

template <class F>
double timed(Span& s, F&& work) {
    const auto t0 = std::chrono::steady_clock::now();
    work();
    s.walls.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    return s.walls.back();
}

std::string ms(double s) {
    char b[32];
    std::snprintf(b, sizeof b, s < 0.001 ? "%.1f µs" : "%.2f ms", s < 0.001 ? s * 1e6 : s * 1e3);
    return b;
}

std::vector<int> visitSizes() {
    std::vector<int> out;
    const char* env = std::getenv("HD_BENCH_VISITS");
    std::stringstream in(env && *env ? env : "1000,1000000");
    for (std::string part; std::getline(in, part, ',');)
        if (!part.empty()) out.push_back(std::stoi(part));
    return out;
}

// One printed line: a figure, the raw side's beside it, and whether it meets its goal.
struct Line {
    std::string work, size, layer, raw, ratio, judged;
    bool meets = true;
};
std::vector<Line>& lines() {
    static std::vector<Line> l;
    return l;
}
std::string num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", v);
    return b;
}
// A figure beside its raw side; with a goal (> 0), `what` and `value` are what it is judged by.
void judge(std::vector<Line>& out, const std::string& work, const std::string& size, double layer, double raw,
           const std::string& what = "", double value = 0, double goal = 0) {
    out.push_back({work, size, ms(layer), raw > 0 ? ms(raw) : "-", raw > 0 ? num(layer / raw) : "-",
                   goal > 0 ? what + " " + num(value) + " (goal <= " + num(goal) + ")" : "",
                   value <= goal || goal <= 0});
}

// ---------------------------------------------------------------- data files

// A data file of the real schema with nothing in it.
void emptyFile(const std::string& file) {
    for (const char* ext : {"", "-wal", "-shm", "-use"}) fs::remove(file + ext);
    auto db = Database::open(file, schema::catalogue());
    db->createMissing();
}

// A file made once by `fill` (raw statements in transactions of 50,000 rows), kept for later runs.
std::string madeOnce(const std::string& name,
                     const std::function<void(Raw&, const std::function<void()>&)>& fill) {
    const fs::path dir = dataDir();
    fs::create_directories(dir);
    const fs::path file = dir / name;
    if (fs::exists(file)) return file.string();
    std::printf("making %s ...\n", file.string().c_str());
    std::fflush(stdout);
    const std::string part = file.string() + ".part";
    emptyFile(part);
    {
        Raw raw(part);
        raw.exec("PRAGMA synchronous=OFF");
        raw.exec("BEGIN");
        long long n = 0;
        fill(raw, [&] {
            if (++n % 50000 == 0) {
                raw.exec("COMMIT");
                raw.exec("BEGIN");
            }
        });
        raw.exec("COMMIT");
        raw.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    fs::rename(part, file);
    for (const char* ext : {"-wal", "-shm", "-use"}) fs::remove(part + ext);
    return file.string();
}

// A copy of a made file to work on, so that every run starts from the same rows.
std::string workCopy(const std::string& made, const std::string& name) {
    const std::string to = (dataDir() / name).string();
    for (const char* ext : {"", "-wal", "-shm", "-use"}) fs::remove(to + ext);
    fs::copy_file(made, to);
    return to;
}

// ---------------------------------------------------------------- member import

// The member file of `n` members as a site's export gives it: code page 950, CR LF, a heading.
std::string memberFile(int n) {
    const fs::path p = dataDir() / ("members-" + std::to_string(n) + ".csv");
    if (fs::exists(p)) return p.string();
    fs::create_directories(p.parent_path());
    static const char* family[] = {"陳", "林", "黃", "張", "李", "王", "吳", "劉", "蔡", "楊"};
    static const char* given[] = {"志", "明", "美", "玲", "家", "豪", "淑", "芬", "建", "宏", "雅", "婷"};
    std::string text =
        "會員代號,會員名稱,建檔日期,出生日期,最高學歷,地\u3000\u3000址,郵遞區號,性\u3000\u3000別\r\n";
    std::ofstream out(p, std::ios::binary);
    out << cp950::toCp950(text);
    for (int i = 0; i < n; ++i) {
        const std::string line = fmt("M%07lld", i) + "," + family[i % 10] + given[(i / 10) % 12] +
                                 given[(i / 120) % 12] + ",2017/4/1,1990/12/" + std::to_string(1 + i % 28) +
                                 ",大學,台北市中山路" + std::to_string(i % 300) + "號,104," +
                                 (i % 2 ? "男" : "女") + "\r\n";
        out << cp950::toCp950(line);
    }
    return p.string();
}

// The child: one import into a fresh data file; prints its seconds and its peak memory.
int importChild(const std::string& csv, const std::string& file, bool layer) {
    emptyFile(file);
    double seconds = 0;
    if (layer) {
        auto d = Database::open(file, schema::catalogue());
        db::DataSession s(*d);
        Span t;
        members::ImportOutcome o;
        seconds = timed(t, [&] { o = members::importMembers(s, csv, members::ImportMode::Replace, '2'); });
        if (!o.ok) {
            std::fprintf(stderr, "import: %s\n", o.said.message.c_str());
            return 1;
        }
    } else {
        // The same file by hand: lines split at commas, decoded, each member written unless its
        // number is on file, in one transaction.
        Raw r(file);
        Stmt ins(
            r,
            "INSERT INTO CTM (ctmno, ctmname, datadate, birthdate, eundem, addressc, areano, sex, blood) "
            "SELECT ?, ?, ?, ?, ?, ?, ?, ?, 5 WHERE NOT EXISTS (SELECT 1 FROM CTM WHERE _del = 0 AND ctmno = "
            "?)");
        Span t;
        seconds = timed(t, [&] {
            std::ifstream in(csv, std::ios::binary);
            std::string line;
            std::getline(in, line);
            r.exec("BEGIN IMMEDIATE");
            while (std::getline(in, line)) {
                const std::vector<std::string> f = hdbench::csvFields(line, 8);
                auto iso = [](const std::string& d) {
                    return d.size() >= 8 ? d.substr(0, 4) + "-0" + d.substr(5, 1) + "-01" : "";
                };
                ins.t(f[0])
                    .t(f[1])
                    .t(iso(f[2]))
                    .t(iso(f[3]))
                    .t(f[4])
                    .t(f[5])
                    .t(f[6])
                    .d(f[7] == "男" ? 1 : 2)
                    .t(f[0])
                    .run();
            }
            r.exec("COMMIT");
        });
    }
    std::printf("%f %f\n", seconds, vmHwmMb());
    return 0;
}

struct ChildFigure {
    double seconds = -1, peak = -1;
};
ChildFigure runChild(const std::string& csv, const std::string& file, bool layer) {
    const std::string text = hdbench::runSelf({"--hd-import-child", csv, file, layer ? "layer" : "raw"});
    ChildFigure f;
    std::sscanf(text.c_str(), "%lf %lf", &f.seconds, &f.peak);
    return f;
}

void BM_MemberImport(benchmark::State& state) {
    const std::vector<int> sizes = {10000, 50000, 100000};
    std::vector<Span> layer(sizes.size()), raw(sizes.size());
    std::vector<double> peak(sizes.size(), 0);
    const std::string file = (dataDir() / "import-work.db").string();
    for (auto _ : state) {
        double total = 0;
        for (size_t k = 0; k < sizes.size(); ++k) {
            const std::string csv = memberFile(sizes[k]);
            const ChildFigure l = runChild(csv, file, true), r = runChild(csv, file, false);
            layer[k].walls.push_back(l.seconds);
            raw[k].walls.push_back(r.seconds);
            peak[k] = std::max(peak[k], l.peak);
            total += l.seconds;
        }
        state.SetIterationTime(total);
    }
    for (const char* ext : {"", "-wal", "-shm", "-use"}) fs::remove(file + ext);
    // Linear in the file: the time per member at each size against the smallest, beside the raw
    // side's own. An index insert costs a little more in a larger table (the tags of CTM outgrow
    // the page cache) for both sides alike, so the layer is judged by its growth over the raw
    // side's: no term of its own that grows with the file.
    const double perSmall = layer[0].median() / sizes[0], rawSmall = raw[0].median() / sizes[0];
    for (size_t k = 0; k < sizes.size(); ++k) {
        const double growth = layer[k].median() / sizes[k] / perSmall;
        const double rawGrowth = raw[k].median() / sizes[k] / rawSmall;
        const std::string kb =
            std::to_string(static_cast<long long>(fs::file_size(memberFile(sizes[k])) / 1024));
        judge(lines(), "member import (" + kb + " KB file)", std::to_string(sizes[k]), layer[k].median(),
              raw[k].median(),
              "per member / at 10k " + num(growth) + ", raw " + num(rawGrowth) + "; over raw's",
              growth / rawGrowth, 1.3);
        judge(lines(), "member import: peak memory", std::to_string(sizes[k]), 0, 0, "MB", peak[k], 150);
        lines().back().layer = num(peak[k]) + " MB";
    }
}

// ---------------------------------------------------------------- ticket batch

std::string ticketFile() {
    return madeOnce("tickets-100000.db", [](Raw& r, const std::function<void()>& tick) {
        Stmt t(r,
               "INSERT INTO TICKET (ticketno, goodno, datadate, atvdate, remains) VALUES (?, 'G1', "
               "'2024-01-01', '2024-12-31', 1)");
        for (long long i = 0; i < 100000; ++i) {
            t.t(fmt("T%07lld", i)).run();
            tick();
        }
    });
}

void BM_TicketBatch(benchmark::State& state) {
    core::globals().flags.setNmark("5", 4, 1, "1");  // typed numbers
    const std::string file = workCopy(ticketFile(), "tickets-work.db");
    auto d = Database::open(file, schema::catalogue());
    db::DataSession s(*d);
    Raw r(file);
    Stmt scan(r, "SELECT ticketno FROM TICKET WHERE _del = 0 AND ticketno >= ? ORDER BY ticketno");
    Stmt ins(r,
             "INSERT INTO TICKET (ticketno, goodno, datadate, atvdate, remains) VALUES (?, '', '2024-01-01', "
             "'2024-01-31', 0)");
    Stmt tidy(r, "DELETE FROM TICKET WHERE ticketno >= 'K' AND ticketno < 'T'");
    Span layer, raw;
    long long n = 0;
    for (auto _ : state) {
        ++n;
        // A run of 10,000 typed numbers: Lnn000000 … Lnn009999, and the raw side's Rnn….
        const std::string tail = fmt("%02lld", n % 100) + "000000";
        tickets::BatchRequest q{*Date::fromYmd(2024, 1, 1), "30", "L" + tail, "10000", ""};
        tickets::BatchOutcome got{};
        timed(layer, [&] { got = tickets::generateBatch(s, q).outcome; });
        if (got != tickets::BatchOutcome::Done) throw std::runtime_error("the batch was refused");
        timed(raw, [&] {
            r.exec("BEGIN IMMEDIATE");
            const std::string low = "R" + tail, high = "R" + fmt("%02lld", n % 100) + "009999";
            scan.t(low);
            while (scan.step()) {
                const std::string stored = scan.text(0);
                if (stored.compare(0, low.size(), low) == 0 || stored > high) break;
            }
            scan.done();
            for (int k = 0; k < 10000; ++k) ins.t("R" + fmt("%02lld", n % 100) + fmt("%06lld", k)).run();
            r.exec("COMMIT");
        });
        state.SetIterationTime(layer.walls.back());
        tidy.run();  // back to 100,000 stored tickets
    }
    judge(lines(), "ticket batch: 10,000 typed numbers", "100000", layer.median(), raw.median(), "seconds",
          layer.median(), 1.0);
}

// ---------------------------------------------------------------- check-in look-ups

// A visit table of `n` closed rows, one batch a minute over the years, members M0000000 … by turns,
// and an open visit of today for one member in a hundred.
std::string visitFile(int n) {
    return madeOnce("visits-" + std::to_string(n) + ".db", [n](Raw& r, const std::function<void()>& tick) {
        Stmt v(
            r,
            "INSERT INTO MINDATA (midkey, ctmno, indate, mtime, outdate, mltime, goodno, tradeqty, ctminmk) "
            "VALUES (?, ?, ?, ?, ?, ?, 'G1', 1, 1)");
        const Date start = *Date::fromYmd(2015, 1, 1);
        for (long long i = 0; i < n; ++i) {
            const Date day = start.addDays(static_cast<int>(i / 1440));
            const int minute = static_cast<int>(i % 1440);
            const std::string hm = fmt("%02lld", minute / 60) + fmt("%02lld", minute % 60);
            v.t(day.dtos() + hm + "00")
                .t(fmt("M%07lld", i % 100000))
                .t(day.toIso())
                .t(hm.substr(0, 2) + ":" + hm.substr(2) + ":00");
            v.t(day.toIso()).t("23:00:00").run();
            tick();
        }
        const Date today = *Date::fromYmd(2030, 6, 1);
        for (long long i = 0; i < 1000; ++i) {
            v.t(today.dtos() + fmt("%06lld", i))
                .t(fmt("M%07lld", i * 100))
                .t(today.toIso())
                .t("10:00:00")
                .t("")
                .t("")
                .run();
            tick();
        }
    });
}

void BM_CheckinLookups(benchmark::State& state) {
    const std::vector<int> sizes = visitSizes();
    struct Side {
        std::unique_ptr<Database> d;
        std::unique_ptr<Raw> r;
        std::unique_ptr<Stmt> key, open, ins;
        Span keyLayer, keyRaw, openLayer, openRaw, saveLayer, saveRaw;
    };
    std::vector<Side> sides(sizes.size());
    for (size_t k = 0; k < sizes.size(); ++k) {
        const std::string file =
            workCopy(visitFile(sizes[k]), "visits-work-" + std::to_string(sizes[k]) + ".db");
        sides[k].d = Database::open(file, schema::catalogue());
        sides[k].r = std::make_unique<Raw>(file);
        sides[k].key = std::make_unique<Stmt>(
            *sides[k].r, "SELECT midkey FROM MINDATA WHERE _del = 0 AND midkey >= ? AND midkey < ?");
        sides[k].open = std::make_unique<Stmt>(*sides[k].r,
                                               "SELECT midkey, indate FROM MINDATA WHERE _del = 0 AND ctmno "
                                               "= ? AND outdate = '' ORDER BY indate "
                                               "DESC, _recno DESC LIMIT 1");
        sides[k].ins = std::make_unique<Stmt>(*sides[k].r,
                                              "INSERT INTO MINDATA (midkey, ctmno, indate, mtime, goodno, "
                                              "tradeqty, ctminmk) VALUES (?, ?, ?, ?, 'G1', 1, 1)");
    }
    const Date today = *Date::fromYmd(2030, 6, 1);
    long long n = 0;
    for (auto _ : state) {
        ++n;
        double total = 0;
        for (size_t k = 0; k < sizes.size(); ++k) {
            Side& x = sides[k];
            // A stamp another batch holds every other time.
            const std::string stamp =
                n % 2 ? today.dtos() + fmt("%06lld", n % 1000) : "20300602" + fmt("%06lld", n);
            // A member with a history of visits (ten on the 1M table) and no visit open.
            const long long m = (n * 7919) % 100000;
            const std::string member = fmt("M%07lld", m % 100 ? m : m + 1);
            if (!x.d->begin()) throw std::runtime_error("lock");
            total += timed(x.keyLayer, [&] { benchmark::DoNotOptimize(visits::takeBatchKey(*x.d, stamp)); });
            x.d->rollback();
            timed(x.keyRaw, [&] {
                x.key->t(stamp).t(stamp + ".");
                while (x.key->step()) benchmark::DoNotOptimize(x.key->text(0));
                x.key->done();
            });
            timed(x.openLayer,
                  [&] { benchmark::DoNotOptimize(visits::openVisitRefusal(*x.d, member, today)); });
            timed(x.openRaw, [&] {
                x.open->t(member);
                benchmark::DoNotOptimize(x.open->step());
                x.open->done();
            });
            // A whole member check-in: the refusals, the key, the row, one write transaction.
            const visits::Instant at{today, 36000 + static_cast<int>(n)};
            const visits::CheckinStart start{visits::batchStamp(at), today};
            timed(x.saveLayer, [&] {
                visits::Prepared p =
                    visits::prepareMemberCheckin(*x.d, start, at, {}, member, "G1", today, true);
                if (p.refusal || visits::saveCheckin(*x.d, p.save).outcome != visits::SaveOutcome::Saved)
                    throw std::runtime_error("check-in refused");
            });
            timed(x.saveRaw, [&] {
                x.r->exec("BEGIN IMMEDIATE");
                x.open->t(member);
                x.open->step();
                x.open->done();
                const std::string s = visits::batchStamp(at);
                x.key->t(s).t(s + ".");
                while (x.key->step()) {
                }
                x.key->done();
                x.ins->t(s + "-R").t("R" + member.substr(1)).t(today.toIso()).t(at.time()).run();
                x.r->exec("COMMIT");
            });
        }
        state.SetIterationTime(total);
    }
    for (size_t k = 0; k < sizes.size(); ++k) {
        Side& x = sides[k];
        const std::string size = std::to_string(sizes[k]);
        judge(lines(), "batch-key look-up", size, x.keyLayer.median(), x.keyRaw.median(), "ms",
              x.keyLayer.median() * 1e3, 1.0);
        if (k > 0) {
            judge(lines(), "batch-key look-up", size, x.keyLayer.median(), x.keyRaw.median(), "/ smallest",
                  x.keyLayer.median() / sides[0].keyLayer.median(), 1.5);
            judge(lines(), "open-visit test", size, x.openLayer.median(), x.openRaw.median(), "/ smallest",
                  x.openLayer.median() / sides[0].openLayer.median(), 1.5);
            judge(lines(), "member check-in save", size, x.saveLayer.median(), x.saveRaw.median(),
                  "/ smallest", x.saveLayer.median() / sides[0].saveLayer.median(), 1.5);
        } else {
            judge(lines(), "open-visit test", size, x.openLayer.median(), x.openRaw.median(), "ms",
                  x.openLayer.median() * 1e3, 1.0);
            judge(lines(), "member check-in save", size, x.saveLayer.median(), x.saveRaw.median());
        }
    }
}

// ---------------------------------------------------------------- stock rebuild

// 1,000 goods in two warehouses; 2,000 sales of 10 lines (a tenth of them void), 500 purchases of
// 10 lines.
std::string stockFile() {
    return madeOnce("stock.db", [](Raw& r, const std::function<void()>& tick) {
        Stmt g(r, "INSERT INTO GOODS (goodno, goodname) VALUES (?, ?)");
        for (long long i = 0; i < 1000; ++i) g.t(fmt("G%05lld", i)).t("商品" + std::to_string(i)).run();
        Stmt h(r, "INSERT INTO OUTP (tradeno, stno, outmark, stmark) VALUES (?, ?, ?, 0)");
        Stmt l(r, "INSERT INTO OPITEM (tradeno, goodno, tradeqty, pkno) VALUES (?, ?, ?, ?)");
        for (long long i = 0; i < 2000; ++i) {
            h.t(fmt("S%09lld", i)).t(i % 2 ? "W1" : "W2").d(i % 10 == 0 ? 1 : 0).run();
            for (long long k = 0; k < 10; ++k) {
                l.t(fmt("S%09lld", i)).t(fmt("G%05lld", (i * 13 + k) % 1000)).d(1 + k % 3).i(k + 1).run();
                tick();
            }
        }
        Stmt ph(r, "INSERT INTO INP (tradeno, stno) VALUES (?, ?)");
        Stmt pl(r, "INSERT INTO IPITEM (tradeno, goodno, tradeqty) VALUES (?, ?, ?)");
        for (long long i = 0; i < 500; ++i) {
            ph.t(fmt("P%09lld", i)).t(i % 2 ? "W1" : "W2").run();
            for (long long k = 0; k < 10; ++k) {
                pl.t(fmt("P%09lld", i)).t(fmt("G%05lld", (i * 7 + k) % 1000)).d(50).run();
                tick();
            }
        }
    });
}

// The same counting by hand on a file of its own, every row written afresh.
void rawRebuild(Raw& r) {
    r.exec("BEGIN IMMEDIATE");
    r.exec("DELETE FROM DGOODS");
    r.exec(
        "INSERT INTO DGOODS (stno, goodno, quantity) SELECT stno, goodno, round(SUM(q), 3) FROM ("
        "SELECT h.stno AS stno, o.goodno AS goodno, -o.tradeqty AS q FROM OPITEM o JOIN OUTP h ON "
        "h.tradeno = o.tradeno AND h._del = 0 WHERE o._del = 0 AND h.outmark <> 1 AND h.stmark <> 1 "
        "UNION ALL SELECT COALESCE(h.stno, ''), i.goodno, i.tradeqty FROM IPITEM i LEFT JOIN INP h "
        "ON h.tradeno = i.tradeno AND h._del = 0 WHERE i._del = 0) GROUP BY stno, goodno");
    r.exec(
        "UPDATE GOODS SET quantity = COALESCE((SELECT round(SUM(d.quantity), 3) FROM DGOODS d WHERE "
        "d._del = 0 AND d.goodno = GOODS.goodno), 0) WHERE _del = 0");
    r.exec("COMMIT");
}

// 199 rebuilds on one file; then, taking turns so that the machine's load falls on all alike, the
// rebuilds that follow on it (the 200th and on), the second rebuild of a copy of the file after its
// first (the stock as a first rebuild leaves it), and the raw side's.
void BM_StockRebuild(benchmark::State& state) {
    const std::string aged = workCopy(stockFile(), "stock-layer.db"),
                      rawFile = workCopy(stockFile(), "stock-raw.db");
    auto d = Database::open(aged, schema::catalogue());
    Raw r(rawFile);
    auto rebuild = [](Database& db) {
        if (!inventory::rebuildStock(db).ok) throw std::runtime_error("rebuild");
    };
    rebuild(*d);
    d.reset();
    const std::string once = workCopy(aged, "stock-once.db");
    d = Database::open(aged, schema::catalogue());
    for (int i = 2; i < 200; ++i) rebuild(*d);
    Span later, first, raw;
    for (auto _ : state) {
        const std::string fresh = workCopy(once, "stock-fresh.db");
        auto f = Database::open(fresh, schema::catalogue());
        timed(first, [&] { rebuild(*f); });
        timed(later, [&] { rebuild(*d); });
        timed(raw, [&] { rawRebuild(r); });
        state.SetIterationTime(later.walls.back());
    }
    judge(lines(), "stock rebuild: after the first", "2", first.median(), raw.median());
    judge(lines(), "stock rebuild: the 200th and on", std::to_string(200), later.median(), raw.median(),
          "/ after the first", later.median() / first.median(), 1.2);
}

class Printer : public benchmark::ConsoleReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-40s %9s %12s %12s %8s  %s\n", "work", "size", "layer", "raw", "× raw", "judged by");
        for (const Line& l : lines())
            std::printf("%-40s %9s %12s %12s %8s  %s %s\n", l.work.c_str(), l.size.c_str(), l.layer.c_str(),
                        l.raw.c_str(), l.ratio.c_str(), l.judged.c_str(),
                        l.judged.empty() ? ""
                        : l.meets        ? "meets"
                                         : "MISSES");
        std::fflush(stdout);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--hd-import-child") == 0)
        return importChild(argv[2], argv[3], std::strcmp(argv[4], "layer") == 0);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir temp;
    core::globals()._xtemppath = temp.path().toStdString() + "/";
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RegisterBenchmark("MemberImport", BM_MemberImport)
        ->Iterations(5)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("TicketBatch", BM_TicketBatch)
        ->Iterations(7)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("CheckinLookups", BM_CheckinLookups)->Iterations(300)->UseManualTime();
    benchmark::RegisterBenchmark("StockRebuild", BM_StockRebuild)
        ->Iterations(30)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    Printer printer;
    benchmark::RunSpecifiedBenchmarks(&printer);
    benchmark::Shutdown();
    return 0;
}
