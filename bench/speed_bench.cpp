// The long actions of the back office and the cashier on a venue's real history, each beside its
// yardstick in one run: 1,000,000 sales with 10,000,000 lines over a year, 100,000 members and 1,000
// goods on the real schema, made once into bench-data/speed-site/ (about 3 GB; HD_BENCH_DATA names
// another folder). For every long action the longest stall of a 10 ms timer on the window's thread.
//
//   startup             hourdesk to its painted login window / a bare Qt program's one dialog
//                       (wall and CPU, medians of pairs taken in turn, under Xvfb when there is one)
//   sales-detail-month  the detail window's read of one month / the raw query of the same rows
//   member-history      the cashier's history of one member, open with its first screen (absolute)
//   all-history-open    the history of every sale, open with its first screen (absolute), memory
//   goods-month         the goods statistics of one month / the raw aggregate
//   backup              the rotating backup / the raw online backup and a full check of the copy
//   quick-search        the main menu's member search by a number and with no match (absolute)
//   stall               the longest stall of the window's thread over the actions above
//
// It ends with one line per goal: "goal <name>: <figure> (limit <limit>) ok" or "... SHORT".
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench_kit.h"
#include "cashier/lookups.h"
#include "core/backup.h"
#include "core/globals.h"
#include "core/init.h"
#include "core/tables.h"
#include "core/task.h"
#include "menu/quick_search.h"
#include "platform/db/database.h"
#include "platform/db/session.h"
#include "platform/text/cp950.h"
#include "sales/report_windows.h"
#include "sales/reports.h"
#include "schema/schema.h"
#include "ui/controls/controls.h"
#include "ui/dialogs/task_window.h"
#include "ui/forms/show_outcome.h"
#include "ui/grids/listgrid.h"

namespace fs = std::filesystem;
using namespace hd;

namespace {

constexpr long long kSales = 1000000, kLinesPerSale = 10, kMembers = 100000, kGoods = 1000, kDays = 365;

// ---------------------------------------------------------------- measuring

double benchNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
double residentMb() {
    std::ifstream f("/proc/self/statm");
    long pages = 0, resident = 0;
    f >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// The longest gap between two ticks of a 10 ms timer of the window's thread while it runs.
class StallWatch {
public:
    StallWatch() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.elapsed();
            worst_ = std::max(worst_, now - last_);
            last_ = now;
        });
    }
    void start() {
        clock_.start();
        last_ = 0;
        worst_ = 0;
        timer_.start(10);
    }
    // The longest stall in seconds, the last stretch (up to now) included.
    double stop() {
        worst_ = std::max(worst_, clock_.elapsed() - last_);
        timer_.stop();
        return static_cast<double>(worst_) / 1000.0;
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0, worst_ = 0;
};

struct Figure {
    std::vector<double> ours, yard;
    double stall = 0;  // the longest stall over our runs
};

// ---------------------------------------------------------------- the history file

using hdbench::dataDir;
fs::path siteDir() {
    return dataDir() / "speed-site";
}
fs::path dataFile() {
    return siteDir() / "data" / "hourdesk.db";
}

using hdbench::fmt;
using hdbench::goodsNo;
using hdbench::memberNo;
using hdbench::saleNo;
std::string dayOf(long long d) {
    return hdbench::dayOf(d, kDays);
}
const char* kFamily[] = {"陳", "林", "黃", "張", "李", "王", "吳", "劉", "蔡", "楊"};
const char* kGiven[] = {"志", "明", "美", "玲", "家", "豪", "淑", "芬", "建", "宏", "雅", "婷", "俊",
                        "傑", "怡", "君", "文", "華", "國", "強", "秀", "英", "信", "義", "佳", "慧"};
const char* kStreet[] = {"中山路", "民生路", "中正路", "忠孝東路", "和平西路", "復興南路", "信義路", "光復路"};
std::string memberName(long long i) {
    return std::string(kFamily[i % 10]) + kGiven[(i / 10) % 26] + kGiven[(i / 260) % 26];
}
std::string phone(long long i) {
    return fmt("09%08lld", (i * 7919 + 1234567) % 100000000);
}
std::string address(long long i) {
    return std::string("台北市") + kStreet[i % 8] + std::to_string(1 + i % 300) + "號";
}

struct Raw {
    sqlite3* db = nullptr;
    explicit Raw(const std::string& file) {
        if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
        sqlite3_create_collation(
            db, "CP950", SQLITE_UTF8, nullptr, [](void*, int a, const void* x, int b, const void* y) {
                return cp950::compare({static_cast<const char*>(x), static_cast<size_t>(a)},
                                      {static_cast<const char*>(y), static_cast<size_t>(b)});
            });
        sqlite3_busy_timeout(db, 5000);
    }
    ~Raw() { sqlite3_close_v2(db); }
    void exec(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::string e = err ? err : "?";
            sqlite3_free(err);
            throw std::runtime_error(e + " [" + sql.substr(0, 200) + "]");
        }
    }
    // Steps through every row, reading every column as the program would.
    long long readAll(const std::string& sql, const std::vector<std::string>& texts = {}) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(db)) + " [" + sql.substr(0, 200) + "]");
        for (size_t i = 0; i < texts.size(); ++i)
            sqlite3_bind_text(st, static_cast<int>(i + 1), texts[i].c_str(), -1, SQLITE_TRANSIENT);
        long long n = 0;
        volatile size_t sink = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++n;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                if (sqlite3_column_type(st, c) == SQLITE_TEXT)
                    sink = sink + std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                              static_cast<size_t>(sqlite3_column_bytes(st, c)))
                                      .size();
                else
                    sink = sink + static_cast<size_t>(sqlite3_column_double(st, c));
        }
        sqlite3_finalize(st);
        return n;
    }
    std::vector<std::string> plan(const std::string& sql, const std::vector<std::string>& texts = {}) {
        sqlite3_stmt* st = nullptr;
        std::vector<std::string> out;
        if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &st, nullptr) != SQLITE_OK)
            return {std::string("(no plan: ") + sqlite3_errmsg(db) + ")"};
        for (size_t i = 0; i < texts.size(); ++i)
            sqlite3_bind_text(st, static_cast<int>(i + 1), texts[i].c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW)
            out.push_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
        sqlite3_finalize(st);
        return out;
    }
};

struct Insert {
    sqlite3_stmt* s = nullptr;
    int at = 0;
    Insert(Raw& r, const std::string& sql) {
        if (sqlite3_prepare_v2(r.db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(r.db));
    }
    ~Insert() { sqlite3_finalize(s); }
    Insert& t(const std::string& v) {
        sqlite3_bind_text(s, ++at, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Insert& d(double v) {
        sqlite3_bind_double(s, ++at, v);
        return *this;
    }
    void run() {
        sqlite3_step(s);
        sqlite3_reset(s);
        at = 0;
    }
};

// Sale i: its day (the sales spread evenly over the year), its member (three in ten without one).
std::string saleDay(long long i) {
    return dayOf(i * kDays / kSales);
}
std::string saleMember(long long i) {
    return (i % 10) < 3 ? std::string() : memberNo((i * 7919) % kMembers);
}

void generate() {
    const fs::path file = dataFile();
    fs::create_directories(file.parent_path());
    const fs::path tmp = file.string() + ".part";
    for (const char* ext : {"", "-wal", "-shm", "-use"}) fs::remove(tmp.string() + ext);
    std::printf("making the history of %lld sales and %lld lines in %s (once) ...\n", kSales,
                kSales * kLinesPerSale, file.string().c_str());
    std::fflush(stdout);
    {
        auto db = db::Database::open(tmp.string(), schema::catalogue());
        db->createMissing();
    }
    Raw raw(tmp.string());
    raw.exec("PRAGMA journal_mode=OFF");
    raw.exec("PRAGMA synchronous=OFF");
    raw.exec("PRAGMA cache_size=-1000000");
    // The indexes of the big tables are made after their rows, as a restore does.
    std::vector<std::string> indexes;
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw.db,
                           "SELECT name, sql FROM sqlite_master WHERE type='index' AND sql IS NOT NULL AND "
                           "tbl_name IN ('OPITEM', 'OUTP', 'CTM')",
                           -1, &st, nullptr);
        std::vector<std::string> names;
        while (sqlite3_step(st) == SQLITE_ROW) {
            names.push_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            indexes.push_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        }
        sqlite3_finalize(st);
        for (const auto& n : names) raw.exec(R"(DROP INDEX ")" + n + "\"");
    }
    raw.exec("BEGIN");
    {
        Insert m(raw,
                 "INSERT INTO CTM (ctmno, ctmname, tel1, mobtel, pointqty, addressc, sex) VALUES (?, ?, ?, ?, ?, "
                 "?, ?)");
        for (long long i = 0; i < kMembers; ++i)
            m.t(memberNo(i))
                .t(memberName(i))
                .t(fmt("02%08lld", (i * 104729) % 100000000))
                .t(phone(i))
                .d(static_cast<double>(i % 500))
                .t(address(i))
                .d(static_cast<double>(1 + i % 2))
                .run();
        Insert g(raw, "INSERT INTO GOODS (goodno, goodname, kindno, quantity, listprice, tunitqty) VALUES (?, ?, ?, ?, ?, ?)");
        Insert w(raw, "INSERT INTO DGOODS (stno, goodno, quantity) VALUES ('W1', ?, ?)");
        for (long long i = 0; i < kGoods; ++i) {
            g.t(goodsNo(i))
                .t("兩小時票 " + std::to_string(i))
                .t(fmt("K%02lld", i % 20))
                .d(1e6)
                .d(static_cast<double>(100 + i % 300))
                .d(static_cast<double>(i % 4 == 0 ? 120 : 0))
                .run();
            w.t(goodsNo(i)).d(1e6).run();
        }
        Insert h(raw,
                 "INSERT INTO OUTP (tradeno, ctmno, tradedate, amount, tamount, cashpay, salesno, stno, machno, "
                 "tradetime, imaxno, schno, recpno, curtype, exrate, monthsec) VALUES (?, ?, ?, 1500, 1500, 2000, "
                 "'U01', 'W1', 'M1', ?, 10, ?, ?, 'NTD', 1, ?)");
        Insert l(raw,
                 "INSERT INTO OPITEM (tradeno, ctmno, line_no, pkno, tradedate, goodno, saleprice, tradeqty, "
                 "gamount, tunitqty, goodname2, curtype, exrate, discrate, unit) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                 "?, ?, ?, 'NTD', 1, 100, '張')");
        for (long long i = 0; i < kSales; ++i) {
            const std::string no = saleNo(i), ctm = saleMember(i), day = saleDay(i);
            h.t(no)
                .t(ctm)
                .t(day)
                .t(fmt("%02lld:30", 9 + i % 12))
                .t(i % 2 ? "早班" : "晚班")
                .t(fmt("AB%08lld", i))
                .t(day.substr(0, 4) + day.substr(5, 2))
                .run();
            for (int k = 1; k <= kLinesPerSale; ++k) {
                const long long gi = (i * 13 + k * 7) % kGoods;
                l.t(no)
                    .t(ctm)
                    .d(k)
                    .d(k)
                    .t(day)
                    .t(goodsNo(gi))
                    .d(150)
                    .d(1)
                    .d(150)
                    .d(gi % 4 == 0 ? 120 : 0)
                    .t("兩小時票 " + std::to_string(gi))
                    .run();
            }
            if (i % 100000 == 99999) {
                std::printf("  %lld sales\n", i + 1);
                std::fflush(stdout);
            }
        }
    }
    raw.exec("COMMIT");
    std::printf("  the indexes ...\n");
    std::fflush(stdout);
    for (const auto& sql : indexes) raw.exec(sql);
    raw.exec("PRAGMA journal_mode=WAL");
    raw.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    sqlite3_close_v2(raw.db);
    raw.db = nullptr;
    fs::rename(tmp, file);
    for (const char* ext : {"-wal", "-shm", "-use"}) fs::remove(tmp.string() + ext);
}

// ---------------------------------------------------------------- the program's side

// The working folder of the file, started as the cashier program starts it.
void startSite() {
    core::setDataCatalogue(&schema::catalogue());
    const core::InitResult r = core::Init1(siteDir(), core::Program::Hourdesk, &hd::ui::showOutcome);
    if (!r.ok) throw std::runtime_error("the site does not start: " + r.said.message);
    core::Globals& g = core::globals();
    g.flags.setNmark("", 31, 1, "2");
    g.flags.setNmark("", 250, 3, "000");
    g.flags.setNmark("5", 52, 1, " ");  // the detail window's member box shows
    g._xtoday = *Date::fromYmd(2024, 12, 31);
}

const char* kMonthFrom = "2024/06/01";
const char* kMonthTo = "2024/06/30";
const std::string kMonthFromIso = "2024-06-01", kMonthToIso = "2024-06-30";

// The detail window's read: the window itself, its boxes typed, its read picture pressed.
double detailWindowRead(sales::Chkgoods& w) {
    w.from->setText(kMonthFrom);
    w.to->setText(kMonthTo);
    const double t0 = benchNow();
    w.readClick();
    const double t = benchNow() - t0;
    if (w.grid->rowCount() == 0) throw std::runtime_error("the detail window read nothing");
    return t;
}

// The same rows read raw: the query the window's read sends, every column of every row read.
const char* kRawDetail =
    "SELECT i.tradedate, i.tradeno, o.schno, o.tradetime, COALESCE((SELECT g.goodname FROM GOODS g WHERE g._del = 0 "
    "AND g.goodno = i.goodno ORDER BY g._recno LIMIT 1), ''), i.tradeqty, i.tunitqty, o.recpno, i.saleprice, "
    "o.tamount, i.ctmno, COALESCE((SELECT c.ctmname FROM CTM c WHERE c._del = 0 AND c.ctmno = i.ctmno ORDER BY "
    "c._recno LIMIT 1), ''), o.cashpay, o.crdpay, o.othpay1, o.othpay2, o.othpay3, o.retcash, o.salesno, "
    "o.remark, COALESCE((SELECT g.kindno FROM GOODS g WHERE g._del = 0 AND g.goodno = i.goodno ORDER BY g._recno "
    "LIMIT 1), '') FROM OPITEM i JOIN OUTP o ON o.tradeno = i.tradeno AND o._del = 0 WHERE i._del = 0 AND "
    "o.outmark <> 1 AND i.tradedate >= ? AND i.tradedate <= ? ORDER BY o.tradedate, i._recno";

const char* kRawGoods =
    "SELECT COALESCE(g.kindno, ''), i.goodno, MIN(i._recno), SUM(i.tradeqty), SUM(i.tunitqty) FROM OPITEM i JOIN "
    "OUTP o ON o.tradeno = i.tradeno AND o._del = 0 LEFT JOIN GOODS g ON g.goodno = i.goodno AND g._del = 0 WHERE "
    "i._del = 0 AND o.outmark = 0 AND o.tradedate >= ? AND o.tradedate <= ? GROUP BY g.kindno, i.goodno ORDER BY "
    "g.kindno, i.goodno";

// One screen of a history list as the lookup shows it: 20 lines with their names.
void historyScreen(db::DataSession& s, const std::string& alias) {
    cashier::HistoryNames names(s.db());
    db::Cursor& c = s.at(alias);
    c.goTop();
    volatile size_t sink = 0;
    for (int r = 0; r < 20 && !c.eof(); ++r) {
        sink = sink + c.str("tradeno").size() + names.goods(c.str("goodno")).size() +
               names.member(c.str("ctmno")).size() + c.num("tradeqty").toString(0).size();
        c.skip(1);
    }
}

// ---------------------------------------------------------------- start-up

struct StartFigure {
    double wall = 0, cpu = 0, bareWall = 0, bareCpu = 0;
    bool ran = false;
};

// One start of a program: its wall and CPU time (children's rusage), or a negative wall on failure.
std::pair<double, double> runOnce(const std::string& exe, const std::string& dir, const QStringList& env) {
    rusage before{}, after{};
    getrusage(RUSAGE_CHILDREN, &before);
    const double t0 = benchNow();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        for (const QString& e : env) putenv(strdup(e.toLocal8Bit().constData()));
        const int devnull = ::open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, STDERR_FILENO);
            dup2(devnull, STDOUT_FILENO);
        }
        execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double wall = benchNow() - t0;
    getrusage(RUSAGE_CHILDREN, &after);
    const double cpu = (after.ru_utime.tv_sec - before.ru_utime.tv_sec) + (after.ru_stime.tv_sec - before.ru_stime.tv_sec) +
                       (after.ru_utime.tv_usec - before.ru_utime.tv_usec + after.ru_stime.tv_usec -
                        before.ru_stime.tv_usec) * 1e-6;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {-1, cpu};
    return {wall, cpu};
}

StartFigure startup(int pairs) {
    StartFigure f;
    const fs::path bin = fs::canonical("/proc/self/exe").parent_path();
    const fs::path hourdesk = bin.parent_path() / "bin" / "hourdesk", bare = bin.parent_path() / "bin" / "bare_dialog";
    if (!fs::exists(hourdesk) || !fs::exists(bare)) {
        std::printf("startup: %s or %s is missing\n", hourdesk.c_str(), bare.c_str());
        return f;
    }
    // An X server of its own when there is one; else the offscreen platform.
    QProcess xvfb;
    QStringList env = {"HD_QUIT_AT_LOGIN=1"};
    const QString display = ":87";
    if (QFileInfo::exists("/usr/bin/Xvfb")) {
        xvfb.start("/usr/bin/Xvfb", {display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
        if (xvfb.waitForStarted()) {
            QThread::msleep(800);
            env << "DISPLAY=" + display << "QT_QPA_PLATFORM=xcb";
        }
    }
    if (env.size() == 1) env << "QT_QPA_PLATFORM=offscreen";
    const fs::path site = dataDir() / "startup-site";
    fs::create_directories(site);
    // The folder as the program keeps it (its user's alone): else the first start says it tightened it.
    fs::permissions(site, fs::perms::owner_all, fs::perm_options::replace);
    runOnce(hourdesk.string(), site.string(), env);  // a started folder: its files made once
    std::vector<double> w, c, bw, bc;
    for (int i = 0; i < pairs; ++i) {
        auto a = runOnce(hourdesk.string(), site.string(), env);
        auto b = runOnce(bare.string(), site.string(), env);
        if (a.first < 0 || b.first < 0) continue;
        w.push_back(a.first);
        c.push_back(a.second);
        bw.push_back(b.first);
        bc.push_back(b.second);
    }
    if (xvfb.state() != QProcess::NotRunning) {
        xvfb.terminate();
        xvfb.waitForFinished(3000);
    }
    if (w.empty()) {
        std::printf("startup: the programs did not start\n");
        return f;
    }
    f = {median(w), median(c), median(bw), median(bc), true};
    return f;
}

// ---------------------------------------------------------------- the report

struct Goal {
    std::string name, figure, limit;
    bool ok;
};
std::vector<Goal>& goals() {
    static std::vector<Goal> g;
    return g;
}
void goal(const std::string& name, const std::string& figure, const std::string& limit, bool ok) {
    goals().push_back({name, figure, limit, ok});
}
std::string ms(double s) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f ms", s * 1000);
    return b;
}
std::string ratio(double r) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f×", r);
    return b;
}
void row(const char* work, double ours, double yard, const char* yardName, double stall) {
    std::printf("%-34s %12s   %-26s %12s   ratio %6.2f   longest stall %s\n", work, ms(ours).c_str(), yardName,
                yard > 0 ? ms(yard).c_str() : "-", yard > 0 ? ours / yard : 0.0, ms(stall).c_str());
    std::fflush(stdout);
}

void printPlan(Raw& raw, const char* what, const std::string& sql, const std::vector<std::string>& texts) {
    std::printf("plan of %s:\n", what);
    for (const auto& line : raw.plan(sql, texts)) std::printf("    %s\n", line.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::useTaskWindows();
    const int runs = std::max(1, qEnvironmentVariableIntValue("HD_BENCH_RUNS") ? qEnvironmentVariableIntValue("HD_BENCH_RUNS") : 3);
    if (!fs::exists(dataFile())) generate();
    double worstStall = 0;
    auto stalled = [&](double s) {
        worstStall = std::max(worstStall, s);
        return s;
    };

    // Start-up first, while nothing else of this run holds the machine.
    {
        const StartFigure f = startup(qEnvironmentVariableIntValue("HD_BENCH_START_PAIRS") > 0
                                          ? qEnvironmentVariableIntValue("HD_BENCH_START_PAIRS")
                                          : 30);
        if (f.ran) {
            std::printf("%-34s %12s   %-26s %12s   wall %6.2f   CPU %s / %s, ratio %.2f\n", "startup to the login window",
                        ms(f.wall).c_str(), "bare Qt dialog", ms(f.bareWall).c_str(), f.wall / f.bareWall,
                        ms(f.cpu).c_str(), ms(f.bareCpu).c_str(), f.cpu / f.bareCpu);
            const double w = f.wall / f.bareWall, c = f.cpu / f.bareCpu;
            goal("startup", ratio(w) + " wall, " + ratio(c) + " CPU", "1.5× wall, 2.5× CPU", w <= 1.5 && c <= 2.5);
        } else {
            goal("startup", "not measured", "1.5× wall, 2.5× CPU", false);
        }
    }

    startSite();
    db::Database& data = *core::globals().data;
    db::DataSession& session = *core::globals().session;
    Raw raw(dataFile().string());
    StallWatch watch;

    // The plans of the history's reads: each must find its rows through an index.
    printPlan(raw, "the detail of a month", kRawDetail, {kMonthFromIso, kMonthToIso});
    printPlan(raw, "the goods statistics of a month", kRawGoods, {kMonthFromIso, kMonthToIso});
    printPlan(raw, "one member's history", "SELECT * FROM OPITEM WHERE _del = 0 AND ctmno = ? ORDER BY tradeno, line_no, _recno LIMIT 20",
              {memberNo(4242)});

    // ---- sales detail of a month
    {
        Figure f;
        sales::Chkgoods w(session);
        w.show();
        for (int i = 0; i < runs; ++i) {
            watch.start();
            f.ours.push_back(detailWindowRead(w));
            f.stall = std::max(f.stall, watch.stop());
            const double t0 = benchNow();
            raw.readAll(kRawDetail, {kMonthFromIso, kMonthToIso});
            f.yard.push_back(benchNow() - t0);
        }
        std::printf("  (%d lines in the month)\n", w.grid->rowCount());
        const double r = median(f.ours) / median(f.yard);
        row("sales detail, one month", median(f.ours), median(f.yard), "raw query, same rows", stalled(f.stall));
        goal("sales-detail-month", ratio(r), "3×", r <= 3.0);
    }

    // ---- the cashier's history of one member, and of every sale
    {
        std::vector<double> member, memberRaw, all;
        double memBefore = residentMb(), memAfter = 0, stall = 0;
        for (int i = 0; i < std::max(runs, 5); ++i) {
            const std::string m = memberNo((i * 7919 + 17) % kMembers);
            watch.start();
            double t0 = benchNow();
            std::string list = cashier::historyList(session, m, false);
            historyScreen(session, list);
            member.push_back(benchNow() - t0);
            core::erasetemp(session, list);
            t0 = benchNow();
            raw.readAll("SELECT * FROM OPITEM WHERE _del = 0 AND ctmno = ? ORDER BY tradeno, line_no, _recno LIMIT 20", {m});
            memberRaw.push_back(benchNow() - t0);
            t0 = benchNow();
            list = cashier::historyList(session, "", true);
            historyScreen(session, list);
            all.push_back(benchNow() - t0);
            memAfter = std::max(memAfter, residentMb());
            core::erasetemp(session, list);
            stall = std::max(stall, watch.stop());
        }
        row("history of one member (open)", median(member), median(memberRaw), "raw first screen", stalled(stall));
        row("history of every sale (open)", median(all), 0, "", stall);
        std::printf("  memory while open: %.0f MB, before %.0f MB\n", memAfter, memBefore);
        goal("member-history", ms(median(member)), "100 ms", median(member) <= 0.1);
        char figure[96];
        std::snprintf(figure, sizeof figure, "%s, memory +%.0f MB", ms(median(all)).c_str(), memAfter - memBefore);
        goal("all-history-open", figure, "500 ms, memory flat (+50 MB)", median(all) <= 0.5 && memAfter - memBefore <= 50);
    }

    // ---- goods statistics of a month
    {
        Figure f;
        const sales::ReportQuery q =
            sales::goodsStatisticsQuery(data.catalogue(), *Date::fromIso(kMonthFromIso), *Date::fromIso(kMonthToIso), "");
        for (int i = 0; i < runs; ++i) {
            watch.start();
            const double t0 = benchNow();
            core::Task task("商品統計表");
            db::Cursor* c = core::queryInBackground(task, session, q.sql, q.params, "goodsmonth", q.hints);
            if (!c || c->recCount() == 0) throw std::runtime_error("the goods statistics counted nothing");
            f.ours.push_back(benchNow() - t0);
            f.stall = std::max(f.stall, watch.stop());
            session.close("goodsmonth");
            const double t1 = benchNow();
            raw.readAll(kRawGoods, {kMonthFromIso, kMonthToIso});
            f.yard.push_back(benchNow() - t1);
        }
        const double r = median(f.ours) / median(f.yard);
        row("goods statistics, one month", median(f.ours), median(f.yard), "raw aggregate", stalled(f.stall));
        goal("goods-month", ratio(r), "3×", r <= 3.0);
    }

    // ---- the member quick search
    {
        std::vector<double> byNumber, none;
        for (int i = 0; i < 50; ++i) {
            const std::string m = memberNo((i * 7919 + 5) % kMembers);
            double t0 = benchNow();
            auto hit = menu::findMember(data, m);
            byNumber.push_back(benchNow() - t0);
            if (!hit || cp950::rtrim(hit->ctmno) != m) throw std::runtime_error("the quick search missed " + m);
            t0 = benchNow();
            auto miss = menu::findMember(data, "無此人" + std::to_string(i));
            none.push_back(benchNow() - t0);
            if (miss) throw std::runtime_error("the quick search found a member that is not there");
        }
        row("quick search by member number", median(byNumber), 0, "", 0);
        row("quick search without a match", median(none), 0, "", 0);
        const double worst = std::max(median(byNumber), median(none));
        goal("quick-search", ms(worst), "10 ms", worst <= 0.01);
    }

    // ---- the rotating backup
    {
        Figure f;
        core::Globals& g = core::globals();
        const fs::path disk = dataDir() / "backup-disk";
        fs::create_directories(disk);
        g._xbkdisk = disk.string();
        g._xbkdir = "ZD_BACK";
        for (int d = 1; d <= 7; ++d) fs::create_directories(core::rotationPlace().root / std::to_string(d));
        const fs::path rawCopy = dataDir() / "raw-copy.db";
        for (int i = 0; i < std::max(1, runs - 1); ++i) {
            watch.start();
            double t0 = benchNow();
            const bool ok = core::backup7(&hd::ui::showOutcome);
            f.ours.push_back(benchNow() - t0);
            f.stall = std::max(f.stall, watch.stop());
            if (!ok) throw std::runtime_error("the backup failed");
            // The raw side: the online backup of the file and the full check of its copy.
            fs::remove(rawCopy);
            t0 = benchNow();
            {
                sqlite3* dst = nullptr;
                sqlite3_open(rawCopy.c_str(), &dst);
                sqlite3_backup* b = sqlite3_backup_init(dst, "main", raw.db, "main");
                sqlite3_backup_step(b, -1);
                sqlite3_backup_finish(b);
                sqlite3_close(dst);
                Raw check(rawCopy.string());
                check.readAll("PRAGMA integrity_check");
            }
            f.yard.push_back(benchNow() - t0);
        }
        fs::remove(rawCopy);
        const double r = median(f.ours) / median(f.yard);
        row("backup (rotation)", median(f.ours), median(f.yard), "raw backup + full check", stalled(f.stall));
        goal("backup", ratio(r), "2×", r <= 2.0);
    }

    goal("stall", ms(worstStall), "250 ms", worstStall <= 0.25);
    std::printf("\n");
    for (const Goal& g : goals())
        std::printf("goal %s: %s (limit %s) %s\n", g.name.c_str(), g.figure.c_str(), g.limit.c_str(),
                    g.ok ? "ok" : "SHORT");
    std::fflush(stdout);
    core::Init0();
    return 0;
}
