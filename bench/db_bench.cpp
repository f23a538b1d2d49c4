// The data layer against raw SQLite on the real schema, with a history of 1,000 / 100,000 /
// 1,000,000 sales (10 lines each, at most 1,000,000 lines) and 100,000 members. The history files
// are made once into the build folder (bench-data/). Each figure is measured in one process, the
// layer and raw prepared SQLite statements (same pragmas: WAL, synchronous=FULL, CP950 collation)
// taking turns, and printed as wall and CPU ratios of medians with the process's resident memory:
//
//   sale save               layer / raw                        goal <= 1.3 at every size
//   OUTP_V open, moves      size / the 1,000-sale figure       goal: open stays, moves <= 2
//   member prefix search    layer / raw                        goal <= 2
//   daily report to PDF     layer / (raw aggregate + walk)     goal <= 3
//   cashier session memory  resident MB                        goal <= 100, flat in history
//   goods / daily sales statistics  layer / raw aggregate      goal <= 3
//   PostgreSQL: sale save   layer / raw libpq                  goal <= 1.5
//   PostgreSQL: OUTP_V      layer / raw libpq, each move       goal <= 1.5
//
// HD_BENCH_SIZES=1000,100000 picks sizes; HD_BENCH_DATA names the folder of the history files.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>

#include "bench_kit.h"
#include "bench_pg.h"
#include "platform/db/database.h"
#include "platform/db/session.h"
#include "platform/report/cursor_source.h"
#include "platform/report/layout.h"
#include "platform/report/outputs.h"
#include "platform/text/cp950.h"
#include "core/globals.h"
#include "core/tables.h"
#include "sales/reports.h"
#include "schema/schema.h"
#include "support/pg_cluster.h"
#include "bench_kit.h"

namespace fs = std::filesystem;
using namespace hd::db;
using hd::Decimal;
using hdbench::dataDir;
using hdbench::fmt;
using hdbench::Raw;
using hdbench::RawPg;
using hdbench::Stmt;
using hdbench::vmHwmMb;

namespace {

constexpr int kMembers = 100000;
constexpr int kGoods = 1000;
constexpr int kDays = 365;
constexpr int kLinesMax = 1000000;

// ---------------------------------------------------------------- measuring

double threadCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The times of one piece of work, each run; figures are medians, so that a checkpoint of the log
// or another program on the machine falling on a few runs does not decide them.
struct Span {
    std::vector<double> walls, cpus;
    long n = 0;
    double wall = 0;  // the total, for the benchmark library's own figure
    static double median(std::vector<double> v) {
        if (v.empty()) return 0;
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    }
    double medianWall() const { return median(walls); }
    double medianCpu() const { return median(cpus); }
};

// Times one piece of work into a span.
template <class F>
double timed(Span& s, F&& work) {
    const auto w0 = std::chrono::steady_clock::now();
    const double c0 = threadCpu();
    work();
    s.cpus.push_back(threadCpu() - c0);
    s.walls.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count());
    s.wall += s.walls.back();
    ++s.n;
    return s.walls.back();
}

double residentMb() {
    std::ifstream f("/proc/self/statm");
    long pages = 0, resident = 0;
    f >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

std::vector<int> sizes() {
    std::vector<int> out;
    const char* env = std::getenv("HD_BENCH_SIZES");
    std::stringstream in(env && *env ? env : "1000,100000,1000000");
    for (std::string part; std::getline(in, part, ',');)
        if (!part.empty()) out.push_back(std::stoi(part));
    return out;
}

using hdbench::goodsNo;
using hdbench::memberNo;
using hdbench::saleNo;
std::string dayOf(long long d) {
    return hdbench::dayOf(d, kDays);
}

const char* kFamily[] = {"陳", "林", "黃", "張", "李", "王", "吳", "劉", "蔡", "楊"};
const char* kGiven[] = {"志", "明", "美", "玲", "家", "豪", "淑", "芬", "建", "宏", "雅", "婷", "俊",
                        "傑", "怡", "君", "文", "華", "國", "強", "秀", "英", "信", "義", "佳", "慧"};
std::string memberName(long long i) {
    return std::string(kFamily[i % 10]) + kGiven[(i / 10) % 26] + kGiven[(i / 260) % 26] +
           std::to_string(i % 7);
}
std::string phone(long long i) {
    return fmt("09%08lld", (i * 7919 + 1234567) % 100000000);
}

// ---------------------------------------------------------------- the history files

const Catalogue& catalogue() {
    return hd::schema::catalogue();
}

long long linesOf(long long sales) {
    return std::min<long long>(sales * 10, kLinesMax);
}

void generate(const fs::path& file, long long sales) {
    std::printf("making the history of %lld sales in %s ...\n", sales, file.string().c_str());
    std::fflush(stdout);
    const fs::path tmp = file.string() + ".part";
    for (const char* ext : {"", "-wal", "-shm", "-use"}) fs::remove(tmp.string() + ext);
    {
        auto db = Database::open(tmp.string(), catalogue());
        db->createMissing();
    }
    Raw raw(tmp.string(), false);
    long long pending = 0;
    raw.exec("BEGIN");
    auto tick = [&] {
        if (++pending % 50000 == 0) {
            raw.exec("COMMIT");
            raw.exec("BEGIN");
        }
    };
    {
        Stmt m(
            raw,
            "INSERT INTO CTM (ctmno, ctmname, tel1, pointqty, prepay, addressc) VALUES (?, ?, ?, ?, ?, ?)");
        for (long long i = 0; i < kMembers; ++i) {
            m.t(memberNo(i))
                .t(memberName(i))
                .t(phone(i))
                .d(static_cast<double>(i % 500))
                .d(0)
                .t("台北市")
                .run();
            tick();
        }
        Stmt g(raw, "INSERT INTO GOODS (goodno, goodname, quantity, listprice) VALUES (?, ?, ?, ?)");
        Stmt w(raw, "INSERT INTO DGOODS (stno, goodno, quantity) VALUES ('W1', ?, ?)");
        for (long long i = 0; i < kGoods; ++i) {
            g.t(goodsNo(i))
                .t("兩小時票 " + std::to_string(i))
                .d(1e6)
                .d(static_cast<double>(100 + i % 300))
                .run();
            w.t(goodsNo(i)).d(1e6).run();
        }
        Stmt h(
            raw,
            "INSERT INTO OUTP (tradeno, ctmno, tradedate, amount, tamount, cashpay, salesno, stno, machno, "
            "tradetime, imaxno, addpoint, curtype, exrate, monthsec) VALUES (?, ?, ?, ?, ?, ?, 'U01', 'W1', "
            "'M1', "
            "?, 10, ?, 'NTD', 1, ?)");
        Stmt l(raw,
               "INSERT INTO OPITEM (tradeno, ctmno, line_no, tradedate, goodno, saleprice, tradeqty, "
               "gamount, pkno, "
               "goodname2, curtype, exrate, discrate, unit) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'NTD', 1, "
               "100, '張')");
        const long long withLines = linesOf(sales) / 10;
        for (long long i = 0; i < sales; ++i) {
            const std::string no = saleNo(i), ctm = memberNo((i * 7919) % kMembers);
            const std::string day = dayOf(i * kDays / sales);
            h.t(no)
                .t(ctm)
                .t(day)
                .d(1500)
                .d(1500)
                .d(2000)
                .t("12:30")
                .d(15)
                .t(day.substr(0, 4) + day.substr(5, 2))
                .run();
            tick();
            if (i < sales - withLines) continue;
            for (int k = 1; k <= 10; ++k) {
                const long long gi = (i * 13 + k) % kGoods;
                l.t(no)
                    .t(ctm)
                    .d(k)
                    .t(day)
                    .t(goodsNo(gi))
                    .d(150)
                    .d(1)
                    .d(150)
                    .i(k)
                    .t("兩小時票 " + std::to_string(gi))
                    .run();
                tick();
            }
        }
        // Visits: the history's closed ones without a member, and one open visit per member.
        Stmt v(raw,
               "INSERT INTO MINDATA (midkey, ctmno, indate, mtime, outdate, mltime, tradeno, goodno, muqty, "
               "useqty) "
               "VALUES (?, ?, ?, '10:00:00', ?, ?, ?, 'G00001', 120, ?)");
        for (long long i = 0; i < std::min<long long>(sales, 200000); ++i) {
            const std::string day = dayOf(i * kDays / sales);
            v.t(fmt("V%013lld", i)).t("").t(day).t(day).t("12:00:00").t(saleNo(i)).d(120).run();
            tick();
        }
        for (long long i = 0; i < kMembers; ++i) {
            v.t(fmt("O%013lld", i)).t(memberNo(i)).t(dayOf(kDays - 1)).t("").t("").t("").d(0).run();
            tick();
        }
    }
    raw.exec("COMMIT");
    raw.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    sqlite3_close_v2(raw.db);
    raw.db = nullptr;
    fs::rename(tmp, file);
    for (const char* ext : {"-wal", "-shm", "-use"}) fs::remove(tmp.string() + ext);
}

std::string history(long long sales) {
    const fs::path dir = dataDir();
    fs::create_directories(dir);
    const fs::path file = dir / ("history-" + std::to_string(sales) + ".db");
    if (!fs::exists(file)) generate(file, sales);
    return file.string();
}

// What a run of the benchmark added goes again, so every run starts from the same history.
void tidy(const std::string& file) {
    Raw raw(file);
    raw.exec("BEGIN IMMEDIATE");
    raw.exec("DELETE FROM OUTP WHERE tradeno >= 'B' AND tradeno < 'C'");
    raw.exec("DELETE FROM OPITEM WHERE tradeno >= 'B' AND tradeno < 'C'");
    raw.exec("UPDATE MINDATA SET outdate = '', mltime = '', useqty = 0 WHERE ctmno <> '' AND outdate <> ''");
    raw.exec("COMMIT");
    raw.exec("PRAGMA wal_checkpoint(TRUNCATE)");  // and the next figure starts with an empty log
}

// ---------------------------------------------------------------- a sale, both ways

struct Sale {
    std::string no, member, day;
    long long first;  // goods of the first line
};

Sale sale(char who, long long n) {
    return {std::string("B") + who + fmt("%08lld", n), memberNo((n * 2 + (who == 'R')) % kMembers),
            dayOf(kDays - 1), (n * 17) % kGoods};
}

// The cashier's save through the layer: the header and its lines typed into their buffered views,
// the member's open visit closed in its table, stock and points added by keyed updates; one save.
struct LayerCashier {
    Database& db;
    DataSession s;
    Cursor& outp;
    Cursor& lines;
    Cursor& visits;
    explicit LayerCashier(Database& d)
        : db(d), s(d), outp(s.use("OUTP_V")), lines(s.use("OPITEM_V")), visits(s.use("MINDATA")) {
        outp.setBuffering(Buffering::Row);
        lines.setBuffering(Buffering::Table);
        visits.setBuffering(Buffering::Table);
        visits.setOrder("mindatac");
    }
    // A new sale: the lines list is emptied for it (the raw side has nothing to match).
    void begin() { lines.requery(); }
    void save(const Sale& x) {
        outp.appendBlank();
        outp.replace("tradeno", Value(x.no));
        outp.replace("ctmno", Value(x.member));
        outp.replace("tradedate", Value(hd::Date::fromIso(x.day).value()));
        for (const char* f : {"amount", "tamount"}) outp.replace(f, Value(Decimal(1500)));
        outp.replace("cashpay", Value(Decimal(2000)));
        outp.replace("salesno", Value("U01"));
        outp.replace("stno", Value("W1"));
        outp.replace("machno", Value("M1"));
        outp.replace("tradetime", Value("12:30"));
        outp.replace("imaxno", Value(10));
        outp.replace("addpoint", Value(Decimal(15)));
        outp.replace("curtype", Value("NTD"));
        outp.replace("exrate", Value(Decimal(1)));
        outp.replace("monthsec", Value(x.day.substr(0, 4) + x.day.substr(5, 2)));
        for (int k = 1; k <= 10; ++k) {
            const std::string g = goodsNo((x.first + k) % kGoods);
            lines.appendBlank();
            lines.replace("tradeno", Value(x.no));
            lines.replace("ctmno", Value(x.member));
            lines.replace("line_no", Value(Decimal(k)));
            lines.replace("tradedate", Value(hd::Date::fromIso(x.day).value()));
            lines.replace("goodno", Value(g));
            lines.replace("saleprice", Value(Decimal(150)));
            lines.replace("tradeqty", Value(Decimal(1)));
            lines.replace("gamount", Value(Decimal(150)));
            lines.replace("pkno", Value(k));
            lines.replace("goodname2", Value("兩小時票"));
            lines.replace("curtype", Value("NTD"));
            lines.replace("exrate", Value(Decimal(1)));
            lines.replace("discrate", Value(Decimal(100)));
            lines.replace("unit", Value("張"));
        }
        if (visits.seek(x.member)) {
            visits.replace("outdate", Value(hd::Date::fromIso(x.day).value()));
            visits.replace("mltime", Value("12:30:00"));
            visits.replace("useqty", Value(Decimal(150)));
        }
        auto r = s.saveTogether({&outp, &lines, &visits}, true, {false, true, true}, [&] {
            for (int k = 1; k <= 10; ++k) {
                const std::string g = goodsNo((x.first + k) % kGoods);
                db.addTo("GOODS", {{"goodno", Value(g)}}, {{"quantity", Decimal(-1)}});
                db.addTo("DGOODS", {{"stno", Value("W1")}, {"goodno", Value(g)}},
                         {{"quantity", Decimal(-1)}});
            }
            db.addTo("CTM", {{"ctmno", Value(x.member)}}, {{"pointqty", Decimal(15)}});
        });
        if (!r[0].ok) throw std::runtime_error("layer save: " + r[0].error);
    }
};

// The same save by prepared statements.
struct RawCashier {
    Raw r;
    Stmt begin, commit, head, line, findVisit, closeVisit, goods, stock, points;
    explicit RawCashier(const std::string& file)
        : r(file),
          begin(r, "BEGIN IMMEDIATE"),
          commit(r, "COMMIT"),
          head(
              r,
              "INSERT INTO OUTP (tradeno, ctmno, tradedate, amount, tamount, cashpay, salesno, stno, machno, "
              "tradetime, imaxno, addpoint, curtype, exrate, monthsec) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
              "?, ?, ?, "
              "?, ?)"),
          line(r,
               "INSERT INTO OPITEM (tradeno, ctmno, line_no, tradedate, goodno, saleprice, tradeqty, "
               "gamount, pkno, "
               "goodname2, curtype, exrate, discrate, unit) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
               "?)"),
          findVisit(r,
                    "SELECT _recno FROM MINDATA WHERE _del = 0 AND ctmno = ? ORDER BY ctmno, _recno LIMIT 1"),
          closeVisit(r,
                     "UPDATE MINDATA SET outdate = ?, mltime = ?, useqty = ? WHERE _recno = ? AND _del = 0"),
          goods(r, "UPDATE GOODS SET quantity = round(quantity - ?, 3) WHERE _del = 0 AND goodno = ?"),
          stock(r,
                "UPDATE DGOODS SET quantity = round(quantity - ?, 3) WHERE _del = 0 AND stno = ? AND goodno "
                "= ?"),
          points(r, "UPDATE CTM SET pointqty = round(pointqty + ?, 3) WHERE _del = 0 AND ctmno = ?") {}
    void save(const Sale& x) {
        begin.run();
        head.t(x.no).t(x.member).t(x.day).d(1500).d(1500).d(2000).t("U01").t("W1").t("M1").t("12:30").i(10).d(
            15);
        head.t("NTD").d(1).t(x.day.substr(0, 4) + x.day.substr(5, 2)).run();
        for (int k = 1; k <= 10; ++k) {
            const std::string g = goodsNo((x.first + k) % kGoods);
            line.t(x.no)
                .t(x.member)
                .d(k)
                .t(x.day)
                .t(g)
                .d(150)
                .d(1)
                .d(150)
                .i(k)
                .t("兩小時票")
                .t("NTD")
                .d(1)
                .d(100);
            line.t("張").run();
        }
        findVisit.t(x.member);
        long long visit = findVisit.step() ? sqlite3_column_int64(findVisit.s, 0) : 0;
        findVisit.done();
        if (visit) closeVisit.t(x.day).t("12:30:00").d(150).i(visit).run();
        for (int k = 1; k <= 10; ++k) {
            const std::string g = goodsNo((x.first + k) % kGoods);
            goods.d(1).t(g).run();
            stock.d(1).t("W1").t(g).run();
        }
        points.d(15).t(x.member).run();
        commit.run();
    }
};

// ---------------------------------------------------------------- what the reporter prints

struct Figure {
    std::string row, form;
    int size = 0;
    Span layer, raw;  // raw empty: compared with the 1,000-sale figure of the same row
    double rssMb = 0;
    double goal = 0;
    std::string note;
};
std::vector<Figure>& figures() {
    static std::vector<Figure> f;
    return f;
}
void keep(Figure f) {
    f.rssMb = f.rssMb > 0 ? f.rssMb : residentMb();
    figures().push_back(std::move(f));
}

std::map<int, std::unique_ptr<Database>>& opened() {
    static std::map<int, std::unique_ptr<Database>> dbs;
    return dbs;
}
Database& layerDb(int size) {
    auto& db = opened()[size];
    if (!db) db = Database::open(history(size), catalogue());
    return *db;
}

// ---------------------------------------------------------------- the benchmarks

// Sales saved by the layer and the raw side in turn, so that the disk's moods fall on both alike.
template <class RawSide>
void saleTurns(benchmark::State& state, LayerCashier& l, RawSide& r, Span& layer, Span& raw) {
    long long n = 0;
    for (auto _ : state) {
        const Sale a = sale('L', n), b = sale('R', n);
        ++n;
        l.begin();
        timed(layer, [&] { l.save(a); });
        timed(raw, [&] { r.save(b); });
        state.SetIterationTime(layer.wall / static_cast<double>(layer.n));
    }
}

void BM_SaleSave(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const std::string file = history(size);
    tidy(file);
    Span layer, raw;
    {
        LayerCashier l(layerDb(size));
        RawCashier r(file);
        saleTurns(state, l, r, layer, raw);
    }
    tidy(file);
    keep({"sale save (header, 10 lines, visit, stock, points)", "", size, layer, raw, 0, 1.3, ""});
}

void readScreen(Cursor& c, int rows) {
    for (int r = 0; r < rows && !c.eof(); ++r) {
        for (const char* f :
             {"tradeno", "ctmno", "tradedate", "amount", "tamount", "salesno", "machno", "tradetime"})
            benchmark::DoNotOptimize(c.value(f));
        c.skip(1);
    }
}

// What a grid, the navigator and the command bar do with OUTP_V, each move after `before` (not
// timed) puts the cursor where it starts; every size in turn, so that the machine's load falls on
// all of them alike.
struct Move {
    const char* form;
    double goal;
    std::function<void(DataSession&, Cursor*&, long long size, long long n)> before, move;
};

std::vector<Move> outpMoves() {
    return {
        // "Stays": the same as on the 1,000-sale history, within the machine's noise.
        {"open + first screen", 1.15,
         [](DataSession& s, Cursor*&, long long, long long) { s.close("OUTP_V"); },
         [](DataSession& s, Cursor*& c, long long, long long) {
             c = &s.use("OUTP_V");
             readScreen(*c, 20);
         }},
        {"recCount", 2.0, [](DataSession&, Cursor*& c, long long, long long) { c->goTop(); },
         [](DataSession&, Cursor*& c, long long, long long) { benchmark::DoNotOptimize(c->recCount()); }},
        {"goBottom", 2.0, [](DataSession&, Cursor*& c, long long, long long) { c->requery(); },
         [](DataSession&, Cursor*& c, long long, long long) {
             c->goBottom();
             benchmark::DoNotOptimize(c->value("tradeno"));
         }},
        // From the first sale to the 991st: the 1,000-sale history still has a screen after it.
        {"skip(990)", 2.0, [](DataSession&, Cursor*& c, long long, long long) { c->requery(); },
         [](DataSession&, Cursor*& c, long long, long long) {
             c->skip(990);
             benchmark::DoNotOptimize(c->value("tradeno"));
         }},
        {"setOrder + seek", 2.0, [](DataSession&, Cursor*& c, long long, long long) { c->setOrder(""); },
         [](DataSession&, Cursor*& c, long long size, long long n) {
             c->setOrder("outpn");
             c->seek(saleNo((n * 7919) % size));
             benchmark::DoNotOptimize(c->value("tradeno"));
         }},
    };
}

void BM_OutpMoves(benchmark::State& state) {
    const std::vector<int> ns = sizes();
    std::vector<std::unique_ptr<DataSession>> sessions;
    std::vector<Cursor*> cursors;
    for (int n : ns) {
        sessions.push_back(std::make_unique<DataSession>(layerDb(n)));
        cursors.push_back(&sessions.back()->use("OUTP_V"));
    }
    const std::vector<Move> moves = outpMoves();
    const size_t nm = moves.size();
    std::vector<std::vector<Span>> spans(nm, std::vector<Span>(ns.size()));
    long long it = 0;
    for (auto _ : state) {
        ++it;
        double total = 0;
        for (size_t m = 0; m < nm; ++m)
            for (size_t k = 0; k < ns.size(); ++k) {
                moves[m].before(*sessions[k], cursors[k], ns[k], it);
                total += timed(spans[m][k], [&] { moves[m].move(*sessions[k], cursors[k], ns[k], it); });
            }
        state.SetIterationTime(total);
    }
    for (size_t m = 0; m < nm; ++m)
        for (size_t k = 0; k < ns.size(); ++k)
            keep({"OUTP_V", moves[m].form, ns[k], spans[m][k], {}, 0, moves[m].goal, ""});
}

// Prefix searches over the members: a name tag, a phone tag, the member picker's view; each then
// reads a screen of 10 members. The raw side asks the same of the engine.
void BM_MemberSearch(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    Database& db = layerDb(size);
    DataSession s(db);
    std::string start;
    s.setProperties([&](const std::string& n) -> std::optional<Value> {
        if (n == "pkeyvalue") return Value(start);
        return std::nullopt;
    });
    Cursor& byName = s.use("CTM", "byname");
    byName.setOrder("ctmm");
    Cursor& byPhone = s.use("CTM", "byphone");
    byPhone.setOrder("ctmt");
    Cursor& picker = s.use("CTM_SV");
    Raw raw(history(size));
    Stmt rName(raw, "SELECT * FROM CTM WHERE _del = 0 AND ctmname >= ? ORDER BY ctmname, _recno LIMIT 10");
    Stmt rPhone(raw, "SELECT * FROM CTM WHERE _del = 0 AND tel1 >= ? ORDER BY tel1, _recno LIMIT 10");
    Stmt rPicker(raw, "SELECT * FROM CTM WHERE _del = 0 AND ctmno >= ? ORDER BY ctmno, _recno LIMIT 10");
    const char* shown[] = {"ctmno", "ctmname", "tel1", "pointqty", "prepay"};
    // A cursor's row carries every field: the raw side reads every column of its ten rows too.
    auto readLayer = [&](Cursor& c) {
        for (int r = 0; r < 10 && !c.eof(); ++r) {
            if (r) c.skip(1);
            for (const char* f : shown) benchmark::DoNotOptimize(c.value(f));
        }
    };
    auto readRaw = [&](Stmt& st, const std::string& key) {
        st.t(key);
        while (st.step())
            for (int c = 0; c < sqlite3_column_count(st.s); ++c) {
                if (sqlite3_column_type(st.s, c) == SQLITE_TEXT)
                    benchmark::DoNotOptimize(
                        std::string(reinterpret_cast<const char*>(sqlite3_column_text(st.s, c)),
                                    static_cast<size_t>(sqlite3_column_bytes(st.s, c))));
                else
                    benchmark::DoNotOptimize(sqlite3_column_double(st.s, c));
            }
        st.done();
    };
    Span layer[3], rawS[3];
    long long n = 0;
    for (auto _ : state) {
        const long long m = (++n * 7919) % kMembers;
        const std::string name = memberName(m).substr(0, 6);  // two characters
        const std::string tel = phone(m).substr(0, 5);
        const std::string no = memberNo(m).substr(0, 6);
        timed(layer[0], [&] {
            byName.seek(name);
            readLayer(byName);
        });
        timed(rawS[0], [&] { readRaw(rName, name); });
        timed(layer[1], [&] {
            byPhone.seek(tel);
            readLayer(byPhone);
        });
        timed(rawS[1], [&] { readRaw(rPhone, tel); });
        timed(layer[2], [&] {
            start = no;
            picker.requery();
            readLayer(picker);
        });
        timed(rawS[2], [&] { readRaw(rPicker, no); });
        state.SetIterationTime((layer[0].wall + layer[1].wall + layer[2].wall) / static_cast<double>(n));
    }
    const char* forms[] = {"name tag", "phone tag", "CTM_SV picker"};
    for (int k = 0; k < 3; ++k)
        keep({"member prefix search + 10 rows", forms[k], size, layer[k], rawS[k], 0, 2.0, ""});
}

// The two day reports share their heading and the total of the range.
const char* kDayReport = R"([report]
title = 每日銷售表
paper = A4
margins = 10
size = 9

[total amount_all]
calc = sum
value = gamount

[pageheader]
height = 8
text x=0 y=1 w=40 h=6 bold "日期"
text x=60 y=1 w=30 h=6 bold align=right "筆數"
text x=100 y=1 w=30 h=6 bold align=right "數量"
text x=140 y=1 w=40 h=6 bold align=right "金額"

[summary]
height = 8
field x=140 y=1 w=40 h=6 bold value=amount_all format=#,##0.00 align=right
)";

// Over the lines: a group a day, its totals summed as the rows go by, no line printed.
const char* kByLines = R"(
[group day]
key = tradedate

[total lines_day]
calc = count
reset = day

[total qty_day]
calc = sum
value = tradeqty
reset = day

[total amount_day]
calc = sum
value = gamount
reset = day

[footer day]
height = 6
field x=0 y=0 w=40 h=6 value=tradedate format=yyyy/MM/dd
field x=60 y=0 w=30 h=6 value=lines_day align=right
field x=100 y=0 w=30 h=6 value=qty_day format=#,##0 align=right
field x=140 y=0 w=40 h=6 value=amount_day format=#,##0.00 align=right
)";

// Over the layer's aggregate: one detail line a day.
const char* kByDays = R"(
[detail]
height = 6
field x=0 y=0 w=40 h=6 value=tradedate format=yyyy/MM/dd
field x=60 y=0 w=30 h=6 value=lines align=right
field x=100 y=0 w=30 h=6 value=tradeqty format=#,##0 align=right
field x=140 y=0 w=40 h=6 value=gamount format=#,##0.00 align=right
)";

// Sales by day to PDF over the lines: fed by the lines cursor (the report's totals summed as the
// rows stream by), and from the layer's aggregate query; the raw side runs the aggregate query
// and walks the lines in the same order.
void BM_DailyReport(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    Database& db = layerDb(size);
    auto parsed =
        hd::report::parseLayout(QString::fromUtf8(kDayReport) + QString::fromUtf8(kByLines), "daily.rpl");
    auto days =
        hd::report::parseLayout(QString::fromUtf8(kDayReport) + QString::fromUtf8(kByDays), "days.rpl");
    if (!parsed.ok() || !days.ok()) {
        state.SkipWithError((parsed.errorText() + days.errorText()).toStdString().c_str());
        return;
    }
    QTemporaryDir dir;
    Raw raw(history(size));
    Stmt agg(raw,
             "SELECT tradedate, COUNT(*), SUM(tradeqty), SUM(gamount) FROM OPITEM WHERE _del = 0 GROUP BY "
             "tradedate "
             "ORDER BY tradedate");
    Stmt walk(
        raw,
        "SELECT tradedate, tradeqty, gamount FROM OPITEM WHERE _del = 0 ORDER BY tradeno, goodno, _recno");
    Span fromLines, fromAggregate, rawS;
    for (auto _ : state) {
        timed(fromLines, [&] {
            DataSession s(db);
            Cursor& c = s.use("OPITEM");
            c.setOrder("opitemn");
            hd::report::CursorRowSource rows(c);
            auto r = hd::report::writePdf(*parsed.layout, rows, dir.filePath("lines.pdf"));
            if (!r.ok) throw std::runtime_error(r.error.toStdString());
        });
        timed(fromAggregate, [&] {
            DataSession s(db);
            Cursor& c = s.query(
                "SELECT tradedate, COUNT(*) AS lines, SUM(tradeqty) AS tradeqty, SUM(gamount) AS gamount "
                "FROM OPITEM "
                R"(WHERE "_del" = 0 GROUP BY tradedate ORDER BY tradedate)",
                {}, "daily", {{"tradeqty", N(13, 3)}, {"gamount", N(14, 4)}});
            hd::report::CursorRowSource rows(c);
            auto r = hd::report::writePdf(*days.layout, rows, dir.filePath("days.pdf"));
            if (!r.ok) throw std::runtime_error(r.error.toStdString());
        });
        timed(rawS, [&] {
            while (agg.step()) benchmark::DoNotOptimize(sqlite3_column_double(agg.s, 3));
            agg.done();
            while (walk.step()) {
                benchmark::DoNotOptimize(sqlite3_column_text(walk.s, 0));
                benchmark::DoNotOptimize(sqlite3_column_double(walk.s, 1));
                benchmark::DoNotOptimize(sqlite3_column_double(walk.s, 2));
            }
            walk.done();
        });
        state.SetIterationTime(fromLines.wall / static_cast<double>(fromLines.n));
    }
    const std::string what = "daily report to PDF over " + std::to_string(linesOf(size)) + " lines";
    keep({what, "fed by the lines cursor", size, fromLines, rawS, 0, 3.0, ""});
    keep({what, "from the layer's aggregate", size, fromAggregate, rawS, 0, 3.0, ""});
}

// The goods sales statistics of the whole year and the daily sales statistics of one day, as the
// report windows build their tables; the raw side runs the same selections as aggregates and
// steps through their rows.
void BM_SalesStatistics(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    Database& db = layerDb(size);
    Raw raw(history(size));
    Stmt goods(raw,
               "SELECT COALESCE((SELECT g.kindno FROM GOODS g WHERE g._del = 0 AND g.goodno = i.goodno ORDER BY "
               "g._recno LIMIT 1), '') AS k, i.goodno, MIN(i._recno), SUM(i.tradeqty), SUM(i.tunitqty) FROM OPITEM "
               "i JOIN OUTP o ON o.tradeno = i.tradeno AND o._del = 0 WHERE i._del = 0 AND o.outmark = 0 AND "
               "o.tradedate >= '' AND o.tradedate <= '2024-12-31' GROUP BY k, i.goodno ORDER BY k, i.goodno");
    const std::string day = dayOf(kDays - 1);
    Stmt lines(raw,
               "SELECT COALESCE((SELECT g.kindno FROM GOODS g WHERE g._del = 0 AND g.goodno = i.goodno ORDER BY "
               "g._recno LIMIT 1), ''), i.saleprice, i.tradeqty, i.tunitqty FROM OPITEM i JOIN OUTP o ON "
               "o.tradeno = i.tradeno AND o._del = 0 WHERE i._del = 0 AND o.outmark = 0 AND o.tradedate = ?");
    Stmt docs(raw,
              "SELECT tax, tamount, cashpay, discount, billpay, pcardpay, crdpay, othpay1, othpay2, othpay3, "
              "debtamt, retcash FROM OUTP WHERE _del = 0 AND outmark = 0 AND tradedate = ?");
    Span layerGoods, rawGoods, layerDay, rawDay;
    for (auto _ : state) {
        timed(layerGoods, [&] {
            DataSession s(db);
            const std::string rows = hd::sales::goodsStatistics(s, hd::Date(), *hd::Date::fromYmd(2024, 12, 31), "");
            if (!rows.empty()) benchmark::DoNotOptimize(s.at(rows).recCount());
        });
        timed(rawGoods, [&] {
            while (goods.step()) benchmark::DoNotOptimize(sqlite3_column_double(goods.s, 3));
            goods.done();
        });
        timed(layerDay, [&] {
            DataSession s(db);
            const std::string rows = hd::sales::dailyStatistics(s, *hd::Date::fromIso(day), "");
            if (!rows.empty()) hd::core::erasetemp(s, rows);
        });
        timed(rawDay, [&] {
            lines.t(day);
            while (lines.step()) benchmark::DoNotOptimize(sqlite3_column_double(lines.s, 2));
            lines.done();
            docs.t(day);
            while (docs.step()) benchmark::DoNotOptimize(sqlite3_column_double(docs.s, 1));
            docs.done();
        });
        state.SetIterationTime(layerGoods.wall / static_cast<double>(layerGoods.n));
    }
    keep({"goods sales statistics, the whole year", std::to_string(linesOf(size)) + " lines", size, layerGoods,
          rawGoods, 0, 3.0, ""});
    keep({"daily sales statistics, one day", "report table of one day", size, layerDay, rawDay, 0, 3.0, ""});
}

// Memory is measured in a process of its own, so that nothing else this program did counts.
double childMb(const std::string& mode, const std::string& file, double* peak) {
    const std::string text = hdbench::runSelf({mode, file});
    double rss = -1, hwm = -1;
    std::sscanf(text.c_str(), "%lf %lf", &rss, &hwm);
    if (peak) *peak = hwm;
    return rss;
}

void BM_CashierMemory(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const std::string file = history(size);
    opened().erase(size);  // the child works on the file alone
    tidy(file);
    double peak = 0, member = 0, memberPeak = 0, query = 0, queryPeak = 0;
    double rss = 0;
    for (auto _ : state) {
        rss = childMb("--hd-cashier-memory", file, &peak);
        member = childMb("--hd-member-memory", file, &memberPeak);
        query = childMb("--hd-query-memory", file, &queryPeak);
        state.SetIterationTime(1);
    }
    tidy(file);
    Figure f{"memory", "cashier session: six cursors, 1,000 sales", size, {}, {}, rss, 100, ""};
    f.note = "peak " + std::to_string(static_cast<int>(peak)) + " MB";
    keep(f);
    Figure g{"memory", "one member cursor after 100 look-ups", size, {}, {}, member, 100, ""};
    g.note = "peak " + std::to_string(static_cast<int>(memberPeak)) + " MB";
    keep(g);
    Figure h{"memory", "query of every line into a work table, walked; the lines walked by name",
             size,     {},
             {},       query,
             100,      ""};
    h.note = "peak " + std::to_string(static_cast<int>(queryPeak)) + " MB (" + std::to_string(linesOf(size)) +
             " lines)";
    keep(h);
}


// The child processes: a cashier's session (six cursors: the sale, its lines, the visits, the
// members, the goods and the member picker) doing 1,000 sales with member look-ups; one member
// cursor doing 100 look-ups.
int cashierChild(const std::string& file) {
    auto db = Database::open(file, catalogue());
    LayerCashier l(*db);
    DataSession& s = l.s;
    std::string start;
    s.setProperties([&](const std::string& n) -> std::optional<Value> {
        if (n == "pkeyvalue") return Value(start);
        return std::nullopt;
    });
    Cursor& members = s.use("CTM");
    members.setOrder("ctmm");
    Cursor& goods = s.use("GOODS");
    goods.setOrder("goodn");
    Cursor& picker = s.use("CTM_SV");
    for (long long n = 0; n < 1000; ++n) {
        const Sale x = sale('L', n);
        members.seek(memberName((n * 7919) % kMembers).substr(0, 6));
        for (int k = 0; k < 10 && !members.eof(); ++k) members.skip();
        goods.seek(goodsNo(x.first));
        start = x.member;
        picker.requery();
        l.begin();
        l.save(x);
    }
    std::printf("%f %f\n", residentMb(), vmHwmMb());
    return 0;
}

// A query of every line into a work table, then a walk through it; and the same lines by name.
int queryChild(const std::string& file) {
    auto db = Database::open(file, catalogue());
    DataSession s(*db);
    Cursor& q = s.query(R"(SELECT * FROM OPITEM WHERE "_del" = 0)", {}, "lines");
    long long n = 0;
    q.scan([&](Cursor&) { return ++n > 0; });
    Cursor& t = s.use("OPITEM");
    t.scan([&](Cursor&) { return ++n > 0; });
    std::printf("%f %f\n", residentMb(), vmHwmMb());
    return 0;
}

int memberChild(const std::string& file) {
    auto db = Database::open(file, catalogue());
    DataSession s(*db);
    Cursor& members = s.use("CTM");
    members.setOrder("ctmm");
    for (long long n = 0; n < 100; ++n) {
        members.seek(memberName((n * 7919) % kMembers).substr(0, 6));
        for (int k = 0; k < 10 && !members.eof(); ++k) {
            benchmark::DoNotOptimize(members.row());
            members.skip();
        }
    }
    std::printf("%f %f\n", residentMb(), vmHwmMb());
    return 0;
}

// ---------------------------------------------------------------- on PostgreSQL

// The sale save and the OUTP_V moves on a database of a private cluster (support/pg_cluster.h)
// over its Unix socket, filled from the history file by the venue's move, beside the same
// statements through raw libpq on the same database. Raw texts travel in the ordered form the
// database keeps (cp950.h), as any program on it would send and read them.
// HD_BENCH_PG_SIZES picks the sizes (default: the smallest of HD_BENCH_SIZES).
std::vector<int> pgSizes() {
    const char* env = std::getenv("HD_BENCH_PG_SIZES");
    if (!env || !*env) return {sizes().front()};
    std::vector<int> out;
    std::stringstream in(env);
    for (std::string part; std::getline(in, part, ',');)
        if (!part.empty()) out.push_back(std::stoi(part));
    return out;
}

struct PgVenue {
    std::string location;
    std::unique_ptr<Database> db;
};
// The venue of the benchmark's size on the server, made once; without a cluster the benchmark is
// skipped, saying why, and nullptr.
PgVenue* pgVenue(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    // The cluster first, so that it stops after the venues' connections close.
    hdtest::PgCluster* cluster = hdtest::PgCluster::get();
    static std::map<int, PgVenue> venues;
    auto it = venues.find(size);
    if (it != venues.end()) return &it->second;
    if (!cluster) {
        state.SkipWithError(hdtest::PgCluster::why().c_str());
        return nullptr;
    }
    std::printf("copying the history of %d sales to the server ...\n", size);
    std::fflush(stdout);
    PgVenue v;
    v.location = cluster->createDatabase();
    v.db = Database::open(v.location, catalogue());
    v.db->copyAllFrom(history(size));
    v.db->vacuum();
    return &venues.emplace(size, std::move(v)).first->second;
}

// The database's write lock as the layer takes it (one advisory lock), and its live-row counts
// folded at commit: the raw side keeps the same database right.
constexpr const char* kRawBegin =
    "BEGIN ISOLATION LEVEL READ COMMITTED; SET LOCAL hd.fold = 'on'; SET LOCAL lock_timeout = 2000; SELECT "
    "pg_advisory_xact_lock(29383758581818219)";
constexpr const char* kRawCommit =
    "UPDATE _hd_count SET n = n + COALESCE(NULLIF(current_setting('hd.c_' || encode(convert_to(name, 'UTF8'), "
    "'hex'), true), ''), '0')::bigint WHERE COALESCE(NULLIF(current_setting('hd.c_' || encode(convert_to(name, "
    "'UTF8'), 'hex'), true), ''), '0')::bigint <> 0; COMMIT";

struct RawPgCashier {
    RawPg r;
    std::string head, line, findVisit, closeVisit, goods, stock, points;
    const std::string ticket = hd::cp950::toOrdered("兩小時票"), unit = hd::cp950::toOrdered("張");
    explicit RawPgCashier(const std::string& location) : r(location) {
        head = r.prepare(
            "INSERT INTO outp (tradeno, ctmno, tradedate, amount, tamount, cashpay, salesno, stno, machno, "
            "tradetime, imaxno, addpoint, curtype, exrate, monthsec) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, "
            "$9, $10, $11, $12, $13, $14, $15)",
            15);
        line = r.prepare(
            "INSERT INTO opitem (tradeno, ctmno, line_no, tradedate, goodno, saleprice, tradeqty, gamount, "
            "pkno, "
            "goodname2, curtype, exrate, discrate, unit) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, "
            "$11, "
            "$12, $13, $14)",
            14);
        findVisit = r.prepare(
            "SELECT _recno FROM mindata WHERE _del = 0 AND ctmno = $1 ORDER BY ctmno, _recno LIMIT 1", 1);
        closeVisit = r.prepare(
            "UPDATE mindata SET outdate = $1, mltime = $2, useqty = $3 WHERE _recno = $4 AND _del = 0", 4);
        goods = r.prepare(
            "UPDATE goods SET quantity = round(quantity - $1, 3) WHERE _del = 0 AND goodno = $2", 2);
        stock = r.prepare(
            "UPDATE dgoods SET quantity = round(quantity - $1, 3) WHERE _del = 0 AND stno = $2 AND goodno = "
            "$3",
            3);
        points =
            r.prepare("UPDATE ctm SET pointqty = round(pointqty + $1, 3) WHERE _del = 0 AND ctmno = $2", 2);
    }
    void save(const Sale& x) {
        r.exec(kRawBegin);
        r.run(head, {x.no, x.member, x.day, "1500", "1500", "2000", "U01", "W1", "M1", "12:30", "10", "15",
                     "NTD", "1", x.day.substr(0, 4) + x.day.substr(5, 2)});
        for (int k = 1; k <= 10; ++k) {
            const std::string g = goodsNo((x.first + k) % kGoods), n = std::to_string(k);
            r.run(line, {x.no, x.member, n, x.day, g, "150", "1", "150", n, ticket, "NTD", "1", "100", unit});
        }
        std::string visit;
        {
            RawPg::Res v = r.run(findVisit, {x.member});
            if (PQntuples(v.r) > 0) visit = PQgetvalue(v.r, 0, 0);
        }
        if (!visit.empty()) r.run(closeVisit, {x.day, "12:30:00", "150", visit});
        for (int k = 1; k <= 10; ++k) {
            const std::string g = goodsNo((x.first + k) % kGoods);
            r.run(goods, {"1", g});
            r.run(stock, {"1", "W1", g});
        }
        r.run(points, {"15", x.member});
        r.exec(kRawCommit);
    }
};

// What a run added goes again, so every run starts from the same history.
void tidyPg(Database& db) {
    if (!db.begin()) throw std::runtime_error("the server's write lock");
    db.execute("DELETE FROM OUTP WHERE tradeno >= 'B' AND tradeno < 'C'");
    db.execute("DELETE FROM OPITEM WHERE tradeno >= 'B' AND tradeno < 'C'");
    db.execute(
        "UPDATE MINDATA SET outdate = '', mltime = '', useqty = 0 WHERE ctmno <> '' AND outdate <> ''");
    db.commit();
}

void BM_PgSaleSave(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    PgVenue* v = pgVenue(state);
    if (!v) return;
    tidyPg(*v->db);
    Span layer, raw;
    {
        LayerCashier l(*v->db);
        RawPgCashier r(v->location);
        saleTurns(state, l, r, layer, raw);
    }
    tidyPg(*v->db);
    keep({"PostgreSQL: sale save (raw: libpq)", "", size, layer, raw, 0, 1.5, ""});
}

// The moves of BM_OutpMoves, each beside the statement that answers it through raw libpq.
void BM_PgOutpMoves(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    PgVenue* v = pgVenue(state);
    if (!v) return;
    DataSession s(*v->db);
    Cursor* c = &s.use("OUTP_V");
    RawPg r(v->location);
    // A screen of 20 sales as a program of its own would read them: tradeno is unique among the
    // live sales (its index says so), so it alone orders them.
    const std::string screen = "SELECT * FROM outp WHERE _del = 0 ORDER BY tradeno";
    const std::string raws[] = {
        r.prepare(screen + " LIMIT 20", 0),
        r.prepare("SELECT COUNT(*) FROM outp WHERE _del = 0", 0),
        r.prepare("SELECT * FROM outp WHERE _del = 0 ORDER BY tradeno DESC LIMIT 20", 0),
        r.prepare(screen + " OFFSET 990 LIMIT 20", 0),
        r.prepare("SELECT * FROM outp WHERE _del = 0 AND tradeno >= $1 ORDER BY tradeno LIMIT 20", 1),
    };
    const std::vector<Move> moves = outpMoves();
    std::vector<Span> layer(moves.size()), raw(moves.size());
    long long it = 0;
    for (auto _ : state) {
        ++it;
        double total = 0;
        for (size_t m = 0; m < moves.size(); ++m) {
            moves[m].before(s, c, size, it);
            total += timed(layer[m], [&] { moves[m].move(s, c, size, it); });
            const std::vector<std::string> values =
                m == 4 ? std::vector<std::string>{saleNo((it * 7919) % size)} : std::vector<std::string>{};
            timed(raw[m], [&] { RawPg::readAll(r.run(raws[m], values)); });
        }
        state.SetIterationTime(total);
    }
    for (size_t m = 0; m < moves.size(); ++m)
        keep({"PostgreSQL: OUTP_V (raw: libpq)", moves[m].form, size, layer[m], raw[m], 0, 1.5, ""});
}

// ---------------------------------------------------------------- the table

class TableReporter : public benchmark::ConsoleReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::map<std::string, Figure> base;  // the 1,000-sale figure of each row without raw side
        for (const auto& f : figures())
            if (f.raw.n == 0 && f.layer.n > 0 &&
                (!base.count(f.row + f.form) || f.size < base[f.row + f.form].size))
                base[f.row + f.form] = f;
        std::printf("\n%-52s %-28s %9s %12s %12s %8s %8s %7s %8s  %s\n", "work", "form", "sales", "layer",
                    "compared", "wall ×", "CPU ×", "goal", "RSS MB", "");
        for (const auto& f : figures()) {
            auto per = [](const Span& s) { return s.medianWall(); };
            auto perCpu = [](const Span& s) { return s.medianCpu(); };
            auto ms = [](double s) {
                char b[32];
                std::snprintf(b, sizeof b, s < 0.01 ? "%.1f µs" : "%.2f ms", s < 0.01 ? s * 1e6 : s * 1e3);
                return std::string(b);
            };
            std::string layer = "-", other = "-";
            double wall = 0, cpu = 0;
            bool met = true;
            if (f.layer.n == 0) {  // memory
                met = f.rssMb <= f.goal;
            } else if (f.raw.n > 0) {
                layer = ms(per(f.layer));
                other = "raw " + ms(per(f.raw));
                wall = per(f.layer) / per(f.raw);
                cpu = perCpu(f.raw) > 0 ? perCpu(f.layer) / perCpu(f.raw) : 0;
                met = wall <= f.goal;
            } else {
                const Figure& b = base[f.row + f.form];
                layer = ms(per(f.layer));
                other = "1k " + ms(per(b.layer));
                wall = per(f.layer) / per(b.layer);
                cpu = perCpu(b.layer) > 0 ? perCpu(f.layer) / perCpu(b.layer) : 0;
                met = wall <= f.goal;
            }
            std::printf("%-52s %-28s %9d %12s %12s %8.2f %8.2f %7.2f %8.1f  %s%s\n", f.row.c_str(),
                        f.form.c_str(), f.size, layer.c_str(), other.c_str(), wall, cpu, f.goal, f.rssMb,
                        met ? "meets" : "MISSES", f.note.empty() ? "" : ("  " + f.note).c_str());
        }
        std::fflush(stdout);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--hd-cashier-memory") == 0) return cashierChild(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--hd-member-memory") == 0) return memberChild(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--hd-query-memory") == 0) return queryChild(argv[2]);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir temp;  // the statistics' work tables
    hd::core::globals()._xtemppath = temp.path().toStdString() + "/";
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    for (int n : sizes()) history(n);  // made once, before anything is timed
    benchmark::RegisterBenchmark("OutpMoves", BM_OutpMoves)->Iterations(500)->UseManualTime();
    for (int n : sizes()) {
        benchmark::RegisterBenchmark("SaleSave", BM_SaleSave)->Arg(n)->Iterations(300)->UseManualTime();
        benchmark::RegisterBenchmark("MemberSearch", BM_MemberSearch)
            ->Arg(n)
            ->Iterations(300)
            ->UseManualTime();
        if (linesOf(n) >= kLinesMax)
            benchmark::RegisterBenchmark("DailyReport", BM_DailyReport)
                ->Arg(n)
                ->Iterations(3)
                ->UseManualTime()
                ->Unit(benchmark::kSecond);
        benchmark::RegisterBenchmark("SalesStatistics", BM_SalesStatistics)
            ->Arg(n)
            ->Iterations(n >= 1000000 ? 3 : 20)
            ->UseManualTime();
        benchmark::RegisterBenchmark("CashierMemory", BM_CashierMemory)
            ->Arg(n)
            ->Iterations(1)
            ->UseManualTime();
    }
    for (int n : pgSizes()) {
        benchmark::RegisterBenchmark("PgSaleSave", BM_PgSaleSave)->Arg(n)->Iterations(300)->UseManualTime();
        benchmark::RegisterBenchmark("PgOutpMoves", BM_PgOutpMoves)->Arg(n)->Iterations(300)->UseManualTime();
    }
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
