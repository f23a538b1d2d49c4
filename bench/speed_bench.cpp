// The windows a user meets on a venue's real history, each driven offscreen in a process of its
// own beside its yardstick in raw SQLite, taken in turn: 1,000,000 sales with 10,000,000 lines over
// a year, 100,000 members and 1,000 goods on the real schema, made once into bench-data/speed-site/
// (about 3.6 GB; HD_BENCH_DATA names another folder), and a member import file of the site's own
// 100,000 members. A Google Benchmark program: one benchmark per action, its time the action's own
// (manual time), its counters the yardstick, the ratio, the longest stall of the window's thread,
// the longest stretch a wait of over a second showed no counting bar, and VmHWM of the process.
// Each window's process starts as the program does (its fonts read ahead, the data opened) and
// shows the program's frame and login window before the timed action, as a user's session has.
//
//   startup            hourdesk to its painted login window / a bare Qt program's one dialog (wall
//                      and CPU, medians of pairs taken in turn, under Xvfb when there is one)
//   list/…             each list window opened with its first screen painted, then Ctrl+End (or
//                      its last-row picture) with its last screen painted: the history of every
//                      sale and of one member, the sale and member pickers (the sale picker also
//                      opened at a number typed in the middle), the transaction detail's list
//                      after a month and after a year / the raw first and last screen
//   detail-month/year  the detail window's read / the raw query of the same rows
//   goods-month, profit-month, daily-day   the report windows' run to a PDF / the raw aggregate
//   stock-rebuild      the rebuild window's button / the raw aggregate of the counted pairs
//   member-import      the import window over the 100,000-member file / the file read and written raw
//   ticket-batch       the batch ticket window's run of 99,999 typed numbers (its stall; the run is
//                      taken away again after it is timed)
//   cashier-day        the real program from its start: the login, the menu, the sales screen and
//                      200 sales rung up and paid in cash (its memory as it goes, a sale's time;
//                      HD_BENCH_DAY_SALES rings up another number)
//   backup             the rotating backup / the raw online backup and a full check of the copy
//   quick-search       the main menu's member search by a number and with no match
//
//
// On PostgreSQL, as several stations keep a venue's history: the list actions and the cashier's
// day again (pg-list-…, pg-cashier-day), in a station's working folder whose hdserver.conf names a
// cluster of the bench's own, kept in bench-data/speed-pg/ and filled once from the SQLite file by
// COPY; each list beside raw libpq reading the same screens.
//
// It ends with one line per goal: "goal <name>: <figure> (limit <limit>) ok" or "... SHORT", the
// server's named "pg-…" with the same limits.
// HD_BENCH_RUNS sets the runs of each action (3), HD_BENCH_START_PAIRS the start-up's pairs (30),
// HD_BENCH_ENGINES the engines (sqlite,pg), HD_BENCH_PG_PORT the cluster's socket number (55432).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <mutex>
#include <atomic>
#include <charconv>
#include <vector>

#include "bench_kit.h"
#include "bench_pg.h"
#include "cashier/change_display.h"
#include "cashier/lookups.h"
#include "cashier/output4.h"
#include "cashier/payform.h"
#include "cashier/pickers.h"
#include "cashier/windows.h"
#include "app/hourdesk/program.h"
#include "core/accounts.h"
#include "core/backup.h"
#include "core/fatal.h"
#include "core/globals.h"
#include "core/init.h"
#include "core/startup.h"
#include "core/tables.h"
#include "core/task.h"
#include "inventory/chkqty.h"
#include "inventory/windows.h"
#include "members/ctm_pickers.h"
#include "members/member_import.h"
#include "members/windows.h"
#include "menu/tile.h"
#include "menu/funhk.h"
#include "menu/quick_search.h"
#include "menu/windows.h"
#include "platform/db/database.h"
#include "platform/db/server.h"
#include "platform/db/session.h"
#include "platform/device/serial_port.h"
#include "platform/text/cp950.h"
#include "sales/pprofit.h"
#include "sales/sales_report_window.h"
#include "sales/windows.h"
#include "schema/schema.h"
#include "settings/getpass.h"
#include "staff/windows.h"
#include "tickets/ttickadd.h"
#include "ui/controls/controls.h"
#include "ui/dialogs/task_window.h"
#include "ui/dialogs/message_drawer.h"
#include "ui/forms/fonts_ahead.h"
#include "ui/forms/main_frame.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"
#include "ui/grids/listgrid.h"
#include "ui/reports/printer.h"
#include "ui/reports/prtseter.h"
#include "ui/reports/report_dispatch.h"
#include "support/pg_cluster.h"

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

// The longest gap between two ticks of a 10 ms timer of the window's thread while it runs.
class StallWatch {
public:
    StallWatch() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.elapsed();
            if (now - last_ > worst_) {
                worst_ = now - last_;
                at_ = last_;
                core::Task* t = core::Task::current();
                during_ = t ? t->title() : std::string();
            }
            last_ = now;
        });
    }
    void start() {
        clock_.start();
        last_ = 0;
        worst_ = 0;
        timer_.start(10);
    }
    // Where the longest stall began, for the log: milliseconds into the action, and the task it
    // ended in.
    std::string where() const {
        return std::to_string(at_) + " ms in" +
               (during_.empty() ? std::string() : ", ending in the task " + during_);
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
    qint64 last_ = 0, worst_ = 0, at_ = 0;
    std::string during_;
};

// The longest stretch, past a task's first second, in which its window did not stand with a bar
// that counts and moves (a task shows its window after 0.4 s): a bar missing, or one that shows a
// total but stands still, counts from the last moment it moved. Looked at every 50 ms of the
// window's thread.
class BarWatch {
public:
    BarWatch() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
    }
    void start() {
        clock_.start();
        task_ = nullptr;
        worst_ = 0;
        timer_.start(50);
    }
    double stop() {
        look();
        timer_.stop();
        return static_cast<double>(worst_) / 1000.0;
    }
    // Where the longest stretch ended, for the log.
    const std::string& where() const { return where_; }

private:
    void look() {
        const qint64 now = clock_.elapsed();
        core::Task* t = core::Task::current();
        // A task made where the one before stood is told apart by its title.
        if (t != task_ || (t && t->title() != title_)) {
            task_ = t;
            title_ = t ? t->title() : std::string();
            since_ = moved_ = now;
            last_ = {};
        }
        if (!t) return;
        const core::TaskControl::State st = t->control().state();
        bool shown = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            shown = shown || (w->objectName() == "taskwindow" && w->isVisible() &&
                              w->findChild<QPushButton*>("cancelbtn"));
        const bool counts = shown && st.total > 0;
        if (st.cancelled || (counts && (st.done != last_.done || st.total != last_.total || st.text != last_.text)))
            moved_ = now;
        last_ = st;
        // The first second is the wait's own.
        const qint64 still = now - std::max(moved_, since_ + 1000);
        if (still > worst_) {
            worst_ = still;
            where_ = title_ + ": " + st.text + " " + std::to_string(st.done) + "/" + std::to_string(st.total) +
                     (counts ? "" : " (no counting bar)");
        }
    }

    QTimer timer_;
    QElapsedTimer clock_;
    core::Task* task_ = nullptr;
    std::string title_, where_;
    core::TaskControl::State last_;
    qint64 since_ = 0, moved_ = 0, worst_ = 0;
};

// What one action in a process of its own reports.
struct Took {
    double wall = -1;  // the action, seconds
    double end = -1;   // a list: from Ctrl+End (or its last-row picture) to its last screen painted
    double drag = -1;  // a list: from letting go of the scroll handle dragged to its middle to the rows painted
    double page = -1;  // a list: from Page Down there to the next screen painted
    // A cashier's day: VmRSS (MB) at the menu after the login, after the 10th sale and after the last.
    double atMenu = -1, atTenth = -1, atLast = -1;
    double stall = 0;  // the longest stall of the window's thread, seconds
    double busy = 0;   // the longest a wait's bar stood still or was missing past its first second, seconds
    double hwm = 0;    // VmHWM, MB
    long long rows = 0;
};

// ---------------------------------------------------------------- the history file

using hdbench::dataDir;
// Whether this process's action runs on the server's copy of the history (an action "pg-…").
bool onServer = false;
// The working folder the program runs in: the SQLite site, or the station's folder of the server.
fs::path siteDir() {
    return dataDir() / (onServer ? "speed-site-pg" : "speed-site");
}
// The history's SQLite file (the server's copy is made from it).
fs::path dataFile() {
    return dataDir() / "speed-site" / "data" / "hourdesk.db";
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

// ---------------------------------------------------------------- the history on the server

// The same history on PostgreSQL, as several stations keep it: a cluster of its own in
// bench-data/speed-pg/ (kept from one run to the next, its socket there and numbered
// HD_BENCH_PG_PORT, 55432 unless set), its database made once from the SQLite file, and a
// station's working folder bench-data/speed-site-pg/ whose hdserver.conf names it.
constexpr const char* kServerDatabase = "speed";
fs::path serverDir() {
    return dataDir() / "speed-pg";
}
int serverPort() {
    const int p = qEnvironmentVariableIntValue("HD_BENCH_PG_PORT");
    return p > 0 ? p : 55432;
}
// The engines a run measures: HD_BENCH_ENGINES, "sqlite,pg" unless set.
bool engineWanted(const std::string& engine) {
    const QByteArray env = qgetenv("HD_BENCH_ENGINES");
    std::stringstream in(env.isEmpty() ? std::string("sqlite,pg") : env.toStdString());
    for (std::string part; std::getline(in, part, ',');)
        if (part == engine) return true;
    return false;
}

std::string lowerName(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A value as COPY's text form takes it: the layer's stored form of the field (as its restore
// writes it), texts in the ordered form.
void copyText(std::string& out, const db::SqlValue& v) {
    if (std::holds_alternative<std::monostate>(v)) {
        out += "\\N";
    } else if (auto i = std::get_if<int64_t>(&v)) {
        out += std::to_string(*i);
    } else if (auto d = std::get_if<double>(&v)) {
        char b[40];
        auto r = std::to_chars(b, b + sizeof b, *d);
        out.append(b, r.ptr);
    } else {
        for (char c : cp950::toOrdered(std::get<std::string>(v))) {
            switch (c) {
                case '\\': out += "\\\\"; break;
                case '\t': out += "\\t"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                default: out += c;
            }
        }
    }
}

// The rows of a table with record numbers in (from, to], read from the SQLite file and sent to
// the server by one COPY: the record number, the deleted mark and `fields` (those the file has).
void copyRows(const std::string& server, const db::TableDef& t, const std::vector<const db::FieldDef*>& fields,
              long long from, long long to) {
    sqlite3* src = nullptr;
    if (sqlite3_open_v2(dataFile().c_str(), &src, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("the history file cannot be read: " + std::string(sqlite3_errmsg(src)));
    std::string select = R"(SELECT "_recno", "_del")", names = R"("_recno", "_del")";
    for (const db::FieldDef* f : fields) {
        select += ", \"" + f->name + "\"";
        names += ", \"" + lowerName(f->name) + "\"";
    }
    select += " FROM \"" + t.name + R"(" WHERE "_recno" > ? AND "_recno" <= ? ORDER BY "_recno")";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(src, select.c_str(), -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string(sqlite3_errmsg(src)) + " [" + select + "]");
    sqlite3_bind_int64(st, 1, from);
    sqlite3_bind_int64(st, 2, to);
    hdbench::RawPg pg(server);
    pg.exec("SET synchronous_commit = off");
    {
        const std::string copy = "COPY " + lowerName(t.name) + " (" + names + ") FROM STDIN";
        PGresult* r = PQexec(pg.c, copy.c_str());
        const bool in = PQresultStatus(r) == PGRES_COPY_IN;
        PQclear(r);
        if (!in) throw std::runtime_error(std::string(PQerrorMessage(pg.c)) + " [" + copy + "]");
    }
    std::string buf;
    auto send = [&] {
        if (PQputCopyData(pg.c, buf.data(), static_cast<int>(buf.size())) != 1)
            throw std::runtime_error(std::string("COPY: ") + PQerrorMessage(pg.c));
        buf.clear();
    };
    while (sqlite3_step(st) == SQLITE_ROW) {
        buf += std::to_string(sqlite3_column_int64(st, 0)) + "\t" + std::to_string(sqlite3_column_int64(st, 1));
        for (size_t i = 0; i < fields.size(); ++i) {
            const int c = static_cast<int>(i + 2);
            db::SqlValue v;
            switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: v = static_cast<int64_t>(sqlite3_column_int64(st, c)); break;
                case SQLITE_FLOAT: v = sqlite3_column_double(st, c); break;
                case SQLITE_NULL: break;
                default:
                    v = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                    static_cast<size_t>(sqlite3_column_bytes(st, c)));
            }
            db::Value fit;
            try {
                fit = db::Database::fromSql(std::move(v), *fields[i]).fitted(*fields[i]);
            } catch (const std::exception&) {
                fit = db::Value::empty(fields[i]->type());
            }
            buf += '\t';
            copyText(buf, db::Database::toSql(fit, fields[i]->type()));
        }
        buf += '\n';
        if (buf.size() > (1 << 20)) send();
    }
    sqlite3_finalize(st);
    sqlite3_close_v2(src);
    send();
    if (PQputCopyEnd(pg.c, nullptr) != 1) throw std::runtime_error(std::string("COPY: ") + PQerrorMessage(pg.c));
    pg.check(PQgetResult(pg.c), "COPY " + t.name);
    while (PGresult* r = PQgetResult(pg.c)) PQclear(r);
}

// Runs the jobs on `workers` threads at once; the first failure is thrown once all have ended.
void inTurns(const std::vector<std::function<void()>>& jobs, int workers) {
    std::atomic<size_t> next{0};
    std::mutex m;
    std::string failed;
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w)
        threads.emplace_back([&] {
            for (size_t j; (j = next++) < jobs.size();) {
                try {
                    jobs[j]();
                } catch (const std::exception& e) {
                    std::lock_guard<std::mutex> l(m);
                    if (failed.empty()) failed = e.what();
                }
            }
        });
    for (auto& t : threads) t.join();
    if (!failed.empty()) throw std::runtime_error(failed);
}

// The server's database of the history, made once from the SQLite file: the tables as the
// program makes them on the server (the layer's createMissing), the rows of each sent by COPY
// (the large tables in stretches side by side) with the table's indexes and live-row count
// put back after its rows, the record numbers carried on, then VACUUM ANALYZE. It is made under
// another name and takes its own only when whole, so a making cut short is made again.
void makeServerCopy(hdtest::PgCluster& cluster) {
    {
        hdbench::RawPg admin(cluster.location("postgres"));
        hdbench::RawPg::Res r = admin.exec(std::string("SELECT 1 FROM pg_database WHERE datname = '") +
                                           kServerDatabase + "'");
        if (PQntuples(r.r) > 0) return;
    }
    const std::string part = std::string(kServerDatabase) + "_part";
    std::printf("copying the history to the server in %s (once) ...\n", serverDir().c_str());
    std::fflush(stdout);
    const double t0 = benchNow();
    for (const std::string& sql :
         {"DROP DATABASE IF EXISTS " + part + " WITH (FORCE)",
          "CREATE DATABASE " + part + " TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'"})
        if (const std::string e = cluster.admin(sql); !e.empty()) throw std::runtime_error(e);
    const std::string location = cluster.location(part);
    {
        auto db = db::Database::open(location, schema::catalogue());
        db->createMissing();
        Raw src(dataFile().string());
        struct Table {
            const db::TableDef* t;
            std::vector<const db::FieldDef*> fields;
            long long top = 0;
            std::vector<std::string> indexes;
        };
        std::vector<Table> tables;
        hdbench::RawPg pg(location);
        for (const db::TableDef& t : schema::catalogue().tables()) {
            if (t.dbc == db::Dbc::Free) continue;
            Table tb{&t, {}, 0, {}};
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(src.db, ("PRAGMA table_info(\"" + t.name + "\")").c_str(), -1, &st, nullptr) !=
                SQLITE_OK)
                continue;
            while (sqlite3_step(st) == SQLITE_ROW)
                if (const db::FieldDef* f = t.field(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))))
                    tb.fields.push_back(f);
            sqlite3_finalize(st);
            if (tb.fields.empty()) continue;
            if (sqlite3_prepare_v2(src.db, ("SELECT MAX(\"_recno\") FROM \"" + t.name + "\"").c_str(), -1, &st,
                                   nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW)
                tb.top = sqlite3_column_int64(st, 0);
            sqlite3_finalize(st);
            if (tb.top <= 0) continue;
            // Its indexes go while the rows come, and its live rows are counted once after them.
            pg.exec("ALTER TABLE " + lowerName(t.name) + " DISABLE TRIGGER USER");
            hdbench::RawPg::Res ix = pg.params(
                "SELECT indexname, indexdef FROM pg_indexes WHERE schemaname = current_schema() AND tablename = $1 "
                "AND indexname NOT IN (SELECT conname FROM pg_constraint WHERE contype = 'p')",
                {lowerName(t.name)});
            for (int i = 0; i < PQntuples(ix.r); ++i) {
                tb.indexes.push_back(PQgetvalue(ix.r, i, 1));
                pg.exec(std::string("DROP INDEX \"") + PQgetvalue(ix.r, i, 0) + "\"");
            }
            tables.push_back(std::move(tb));
        }
        std::vector<std::function<void()>> copies, indexes;
        constexpr long long kStretch = 1000000;
        for (const Table& tb : tables) {
            for (long long from = 0; from < tb.top; from += kStretch)
                copies.push_back([&tb, &location, from] {
                    copyRows(location, *tb.t, tb.fields, from, std::min(from + kStretch, tb.top));
                });
            for (const std::string& sql : tb.indexes)
                indexes.push_back([&location, sql] {
                    hdbench::RawPg c(location);
                    c.exec("SET maintenance_work_mem = '512MB'");
                    c.exec(sql);
                });
        }
        inTurns(copies, 4);
        std::printf("  rows sent (%.0f s); the indexes ...\n", benchNow() - t0);
        std::fflush(stdout);
        inTurns(indexes, 4);
        for (const Table& tb : tables) {
            const std::string n = lowerName(tb.t->name);
            pg.exec("ALTER TABLE " + n + " ENABLE TRIGGER USER");
            pg.exec("UPDATE _hd_count SET n = (SELECT COUNT(*) FROM " + n + " WHERE _del = 0) WHERE name = '" +
                    tb.t->name + "'");
            pg.exec("SELECT setval(pg_get_serial_sequence('" + n + "', '_recno'), " + std::to_string(tb.top + 1) +
                    ", false)");
        }
    }
    {
        hdbench::RawPg pg(location);
        pg.exec("VACUUM (ANALYZE)");
    }
    if (const std::string e = cluster.admin("ALTER DATABASE " + part + " RENAME TO " + kServerDatabase); !e.empty())
        throw std::runtime_error(e);
    std::printf("  the server's copy made in %.0f s\n", benchNow() - t0);
    std::fflush(stdout);
}

// A station's working folder of the server: the SQLite site's files but its data, made once, and
// hdserver.conf naming the cluster as it now runs.
void makeServerSite(const hdtest::PgCluster& cluster) {
    const fs::path from = dataDir() / "speed-site", site = dataDir() / "speed-site-pg";
    if (!fs::exists(site)) {
        const fs::path part = site.string() + ".part";
        fs::remove_all(part);
        fs::create_directories(part);
        for (const auto& e : fs::directory_iterator(from)) {
            const std::string name = e.path().filename().string();
            if (name == "data" || name == "bak" || name.find(".log") != std::string::npos ||
                name.find("-use") != std::string::npos || name.find(".lock") != std::string::npos)
                continue;
            fs::copy(e.path(), part / name, fs::copy_options::recursive);
        }
        fs::create_directories(part / "data");
        // The folder as the program keeps it (its user's alone).
        for (const fs::path& p : {part, part / "data"})
            fs::permissions(p, fs::perms::owner_all, fs::perm_options::replace);
        fs::rename(part, site);
    }
    std::ofstream(site / db::kServerSettingFile, std::ios::trunc)
        << "# The bench's server (bench/speed_bench.cpp).\nhost = " << cluster.socketDir()
        << "\nport = " << cluster.port() << "\ndbname = " << kServerDatabase << "\nuser = " << cluster.user() << "\n";
}

// The cluster of this run, started (made at the first run) with the server's copy and its
// station's folder in place; nullptr with a message when it cannot be.
std::unique_ptr<hdtest::PgCluster> startServer() {
    std::string why;
    auto c = hdtest::PgCluster::startKept(serverDir().string(), serverPort(),
                                          "-c shared_buffers=256MB", why);
    if (!c) {
        std::printf("the server's side is not measured: %s\n", why.c_str());
        return nullptr;
    }
    makeServerCopy(*c);
    makeServerSite(*c);
    return c;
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
    g._xnowuser = "U01";
    g._xschno = "早班";
}

const std::string kMonthFromIso = "2024-06-01", kMonthToIso = "2024-06-30", kYearFromIso = "2024-01-01",
                  kYearToIso = "2024-12-31", kDayIso = "2024-06-15";
QString shown(const std::string& iso) {
    return QString::fromStdString(core::globals().showDate(*Date::fromIso(iso)));
}

// The member import file: the site's own 100,000 members, as the generator made them, in the
// import's 25 columns (code page 950, CR LF), made once.
fs::path memberFile() {
    const fs::path f = dataDir() / "speed-members.csv";
    if (fs::exists(f)) return f;
    std::string text =
        "會員代號,會員名稱,建檔日期,出生日期,最高學歷,地　　址,郵遞區號,性　　別,已　　婚,血　　型,"
        "電子郵件,聯絡電話,傳真電話,行動電話,聯絡人,發票抬頭,發票統編,會員類別,身分證號,有效起日,"
        "有效止日,識別卡號,通行密碼,業務代號,備　　註\r\n";
    std::string bytes = cp950::toCp950(text);
    for (long long i = 0; i < kMembers; ++i) {
        const std::string line = memberNo(i) + "," + memberName(i) + ",,,," + address(i) + ",,," + ",,," +
                                 fmt("02%08lld", (i * 104729) % 100000000) + ",," + phone(i) +
                                 ",,,,,,,,,,,\r\n";
        bytes += cp950::toCp950(line);
    }
    const fs::path tmp = f.string() + ".part";
    std::ofstream(tmp, std::ios::binary) << bytes;
    fs::rename(tmp, f);
    return f;
}

// Runs `act` on the modal window of kind W once it stands (the window's thread is in its loop).
template <class W>
void whenUp(std::function<void(W&)> act, int tries = 2000) {
    QTimer::singleShot(0, [act, tries] {
        if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget())) return act(*w);
        if (tries > 0) return whenUp<W>(act, tries - 1);
        QWidget* m = QApplication::activeModalWidget();
        std::string said;
        if (m)
            for (QLabel* l : m->findChildren<QLabel*>()) said += " " + l->text().toStdString();
        std::fprintf(stderr, "the window %s did not open (%s stands:%s)\n", W::staticMetaObject.className(),
                     m ? m->metaObject()->className() : "none", said.c_str());
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->done(0);
    });
}

void ctrlEnd(QWidget* w) {
    QKeyEvent e(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QApplication::sendEvent(w, &e);
}

// Whether the list shows the rows of its screen (none is being waited for): its first and last
// row on screen each show a value.
bool screenShown(ui::GridView& g) {
    ui::CursorModel& m = *g.cursorModel();
    if (m.counting() || !m.counted()) return false;
    auto filled = [&](int row) {
        for (int c = 0; c < m.columnCount(); ++c)
            if (!m.text(m.listRow(row), c).isEmpty()) return true;
        return false;
    };
    const int rows = m.rowCount();
    return rows == 0 || (filled(0) && filled(rows - 1));
}

// Paints `w` until the list's screen shows its rows; the seconds it took from `since`.
double untilShown(QWidget& w, ui::GridView& g, double since) {
    (void)w.grab();
    while (!screenShown(g) && benchNow() - since < 120) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        (void)w.grab();
    }
    if (!screenShown(g)) std::fprintf(stderr, "the list did not show its rows\n");
    return benchNow() - since;
}

// The scroll bar's handle, as a hand holds it.
struct OpenBar : QScrollBar {
    using QScrollBar::initStyleOption;
};
QPoint handleCentre(QScrollBar* bar) {
    QStyleOptionSlider o;
    static_cast<OpenBar*>(bar)->initStyleOption(&o);
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarSlider, bar).center();
}

// The scroll handle dragged from where it stands to the middle of its groove in ten moves, the
// window painting between them, and let go; then Page Down. Each timed until its screen shows.
void dragAndPage(QWidget& w, ui::GridView& g, Took& t) {
    QScrollBar* bar = g.verticalScrollBar();
    if (!bar->isVisible() || bar->maximum() == 0) return;
    const QPoint from = handleCentre(bar);
    const QPoint to(from.x(), bar->height() / 2);
    QTest::mousePress(bar, Qt::LeftButton, {}, from);
    for (int k = 1; k <= 10; ++k) {
        QTest::mouseMove(bar, from + (to - from) * k / 10);
        (void)w.grab();
        QApplication::processEvents();
    }
    const double t0 = benchNow();
    QTest::mouseRelease(bar, Qt::LeftButton, {}, to);
    t.drag = untilShown(w, g, t0);
    const int top = g.cursorModel()->top();
    const double t1 = benchNow();
    QKeyEvent e(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(&g, &e);
    t.page = untilShown(w, g, t1);
    if (g.cursorModel()->windowed() && g.cursorModel()->top() != top + g.cursorModel()->rowCount())
        std::fprintf(stderr, "Page Down moved from list row %d to %d\n", top, g.cursorModel()->top());
}

// A list window of pickers: opened by `open` (modal), its first screen painted (the current row's
// `field` holding `value` where one is given: a list opened at a typed start); then Ctrl+End in
// its list and its last screen painted; the handle dragged to the middle and Page Down there;
// closed.
Took pickerList(const std::function<void()>& open, const std::string& field = {}, const std::string& value = {}) {
    Took t;
    double t0 = benchNow();
    whenUp<ui::PickerForm>([&](ui::PickerForm& p) {
        (void)p.grab();
        t.wall = benchNow() - t0;
        ui::GridView* g = p.showGrid()->grid();
        if (!field.empty()) {
            db::Cursor* c = g->cursorModel()->cursor();
            if (!c || cp950::rtrim(c->str(field)) != value)
                std::fprintf(stderr, "the list did not open at %s\n", value.c_str());
        }
        g->setFocus();
        const double t1 = benchNow();
        ctrlEnd(g);
        t.end = untilShown(p, *g, t1);
        t.rows = g->cursorModel()->listRows();
        if (g->currentListRow() != t.rows - 1) std::fprintf(stderr, "Ctrl+End did not reach the last row\n");
        dragAndPage(p, *g, t);
        p.cancel();
    });
    open();
    return t;
}

db::DataSession& session() {
    return *core::globals().session;
}

// The detail window: its read of a range, then its last-row picture.
Took detailWindow(const std::string& from, const std::string& to) {
    Took t;
    sales::Chkgoods w(session());
    w.show();
    (void)w.grab();
    w.from->setText(shown(from));
    w.to->setText(shown(to));
    const double t0 = benchNow();
    w.readClick();
    (void)w.grab();
    t.wall = benchNow() - t0;
    t.rows = w.grid->rowCount();
    const double t1 = benchNow();
    w.findChild<QPushButton*>("iend")->click();
    (void)w.grab();
    t.end = benchNow() - t1;
    if (w.grid->currentRow() != t.rows - 1)
        std::fprintf(stderr, "the last-row picture did not reach the last row\n");
    dragAndPage(w, *w.grid, t);
    return t;
}

// A report window's run to a PDF file through its print picture.
template <class W>
Took reportWindow(const std::function<void(W&)> inputs) {
    Took t;
    ui::reportUi() = {};
    QPrinter& p = ui::currentPrinter();
    p.setOutputFormat(QPrinter::PdfFormat);
    const fs::path pdf = dataDir() / "speed-report.pdf";
    fs::remove(pdf);
    p.setOutputFileName(QString::fromStdString(pdf.string()));
    W w(session());
    w.show();
    (void)w.grab();
    inputs(w);
    const double t0 = benchNow();
    w.printBar->button("prtbtn")->click();
    t.wall = benchNow() - t0;
    if (!fs::exists(pdf)) std::fprintf(stderr, "the report printed nothing\n");
    return t;
}

// ---------------------------------------------------------------- a cashier's day

double vmRssMb() {
    std::ifstream f("/proc/self/status");
    for (std::string line; std::getline(f, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return -1;
}

// A hand at the real program: steps, each acted on from a timer once the window it needs is on top,
// so that it acts inside whatever modal window the program has open. A step that is not ready
// within a minute ends the process, saying which.
class Hand {
public:
    Hand() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start(5);
        since_.start();
    }
    // Steps given while a step acts come next, before the steps given earlier.
    void then(std::string what, std::function<bool()> ready, std::function<void()> act) {
        Step s{std::move(what), std::move(ready), std::move(act)};
        if (insertAt_ >= 0)
            steps_.insert(steps_.begin() + insertAt_++, std::move(s));
        else
            steps_.push_back(std::move(s));
    }
    // A step in the modal window of that name, acted on once it stands on top.
    void in(const QString& window, std::string what, std::function<void(QWidget&)> act) {
        then(std::move(what), [window] { return top() && top()->objectName() == window; },
             [act] { act(*top()); });
    }
    static QWidget* top() {
        if (QWidget* m = QApplication::activeModalWidget()) return m;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && qobject_cast<QDialog*>(w)) return w;
        return nullptr;
    }
    template <class T = QWidget>
    static T* child(QWidget& in, const QString& name) {
        T* w = nullptr;
        for (T* c : in.findChildren<T*>(name))
            if (!w || (c->isVisible() && !w->isVisible())) w = c;
        return w;
    }
    static void press(QWidget& in, const QString& name) {
        if (auto* b = child<QAbstractButton>(in, name)) return b->click();
        std::fprintf(stderr, "no button %s in %s\n", name.toUtf8().constData(), in.objectName().toUtf8().constData());
    }
    static void type(QWidget& in, const QString& name, const QString& text) {
        auto* e = child<QLineEdit>(in, name);
        if (!e) e = child(in, name) ? child(in, name)->findChild<QLineEdit*>() : nullptr;
        if (!e) {
            std::fprintf(stderr, "no box %s in %s\n", name.toUtf8().constData(), in.objectName().toUtf8().constData());
            return;
        }
        e->setFocus(Qt::MouseFocusReason);
        e->selectAll();
        // As a keyboard sends them, or the input method for a character no key has.
        for (QChar c : text) {
            if (c.unicode() < 128) {
                QTest::keyClick(e, c.toLatin1());
                continue;
            }
            QKeyEvent down(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(e, &down);
        }
    }

private:
    struct Step {
        std::string what;
        std::function<bool()> ready;
        std::function<void()> act;
    };
    void tick() {
        // A step's act may open a modal window: the steps go on from this timer inside its loop.
        if (steps_.empty()) return;
        if (steps_.front().ready()) {
            // Acted on from a timer of its own: Qt does not run this one again while its slot runs,
            // and the act may stay in a modal window's loop.
            if (qEnvironmentVariableIsSet("HD_BENCH_STEPS")) {
                QWidget* t = top();
                std::fprintf(stderr, "step: %s (%s)\n", steps_.front().what.c_str(),
                             t ? t->objectName().toUtf8().constData() : "");
            }
            auto act = std::make_shared<std::function<void()>>(std::move(steps_.front().act));
            steps_.pop_front();
            since_.restart();
            QTimer::singleShot(0, [this, act] {
                insertAt_ = 0;
                (*act)();
                insertAt_ = -1;
                since_.restart();
            });
        } else if (since_.elapsed() > 60000) {
            QWidget* t = top();
            std::string shown;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible()) {
                    shown += " " + w->objectName().toStdString() + "(" + w->metaObject()->className() + ")";
                    if (auto* b = qobject_cast<QMessageBox*>(w)) shown += " saying " + b->text().toStdString();
                }
            std::fprintf(stderr, "the step \"%s\" never came (%s on top; shown:%s)\n", steps_.front().what.c_str(),
                         t ? t->objectName().toUtf8().constData() : "nothing", shown.c_str());
            std::fflush(stderr);
            _exit(3);
        }
    }
    std::deque<Step> steps_;
    QTimer timer_;
    QElapsedTimer since_;
    long insertAt_ = -1;
};

// The sales of a cashier's day: HD_BENCH_DAY_SALES, else 200.
int daySales() {
    const int n = qEnvironmentVariableIntValue("HD_BENCH_DAY_SALES");
    return n > 0 ? n : 200;
}

// A cashier's day in the real program, from its start in the site's folder: the login (the
// site's first account made once, as a venue makes it), the menu, the sales screen, daySales()
// sales of three goods paid in cash, the change closed each time; the screen, the menu and the
// program left. Its memory as it goes.
Took cashierDay(QApplication& app) {
    Took t;
    Hand h;
    // A person at the login reads it and types for a few seconds: the program's start is over by
    // then (its check of the data file under way).
    QElapsedTimer standing;
    auto loginShown = [&standing] {
        QWidget* w = Hand::top();
        if (!w || w->objectName() != "password" || !w->isVisible()) return false;
        if (!standing.isValid()) standing.start();
        return standing.elapsed() >= 3000;
    };
    h.then("the login", loginShown, [&h] {
        QWidget& login = *Hand::top();
        if (!core::anyAccount(*core::globals().data)) {
            // No account yet: the start-up code, and the first account (the steps first: the press
            // stays in the account window's loop).
            h.in("firstacct", "the first account", [](QWidget& f) {
                Hand::type(f, "salesno", "U01");
                Hand::type(f, "salesname", "收銀員");
                Hand::type(f, "pw1", "bench1");
                Hand::type(f, "pw2", "bench1");
                Hand::press(f, "okbtn");
            });
            h.then("the account made",
                   [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; },
                   [] { qobject_cast<QMessageBox*>(QApplication::activeModalWidget())->buttons().front()->click(); });
            h.then("the login again", [] { return Hand::top() && Hand::top()->objectName() == "password"; }, [] {
                QWidget& l = *Hand::top();
                Hand::type(l, "Stextbox1", "U01");
                Hand::type(l, "Stextbox2", "bench1");
                Hand::press(l, "Shape2");
            });
            Hand::type(login, "Stextbox1", "7319");
            Hand::type(login, "Stextbox2", "7319");
            Hand::press(login, "Shape2");
        } else {
            Hand::type(login, "Stextbox1", "U01");
            Hand::type(login, "Stextbox2", "bench1");
            Hand::press(login, "Shape2");
        }
    });
    int sold = 0;
    std::vector<double> each;
    double saleFrom = 0;
    std::function<void()> sale;
    h.in("funhk", "the menu", [&](QWidget& menu) {
        t.atMenu = vmRssMb();
        core::globals().flags.setNmark("4", 381, 1, "5");  // the input box starts with goods
        for (auto* tile : menu.findChildren<menu::MenuTile*>())
            if (tile->caption() == "櫃檯作業" && tile->isVisible()) return tile->Shape1->click();
        std::fprintf(stderr, "no tile 櫃檯作業\n");
    });
    sale = [&] {
        h.in("output4", "sale " + std::to_string(sold + 1), [&](QWidget& w) {
            auto& o = static_cast<cashier::Output4&>(w);
            saleFrom = benchNow();
            for (const char* g : {"G00001", "G00002", "G00003"}) {
                o.inputBox()->setFocus();
                o.inputBox()->insert(g);
                QTest::keyClick(o.inputBox(), Qt::Key_Return);
            }
            o.area("checkout")->click();
        });
        h.in("payform", "the payment", [](QWidget& w) {
            auto& f = static_cast<cashier::PayForm&>(w);
            QLineEdit* cash = f.box(cashier::PayBox::Cash);
            cash->setFocus();
            QTest::keyClicks(cash, "10000");
            f.box(cashier::PayBox::Discount)->setFocus();
            f.tile("oktile")->click();
        });
        h.then("the change", [] { return qobject_cast<cashier::ChangeDisplay*>(QApplication::activeModalWidget()); },
               [] { qobject_cast<cashier::ChangeDisplay*>(QApplication::activeModalWidget())->okImage()->click(); });
        h.in("output4", "the sale stored", [&](QWidget& w) {
            each.push_back(benchNow() - saleFrom);
            ++sold;
            if (sold == 10) t.atTenth = vmRssMb();
            if (sold < daySales()) return sale();
            t.atLast = vmRssMb();
            t.wall = median(each);
            Hand::press(w, "exitbtn");
            h.in("funhk", "leaving the menu", [](QWidget& m) { Hand::press(m, "Image4"); });
            h.in("password", "leaving the program", [](QWidget& l) { Hand::press(l, "Shape1"); });
        });
    };
    sale();
    const int rc = app::runHourdesk(app);
    if (rc != 0 || sold < daySales()) std::fprintf(stderr, "the day ended after %d sales (%d)\n", sold, rc);
    t.rows = sold;
    return t;
}

// A window shown, `press` pressed and timed until it returns.
template <class W>
Took pressed(W& w, const std::function<void()>& press) {
    Took t;
    w.show();
    (void)w.grab();
    const double t0 = benchNow();
    press();
    t.wall = benchNow() - t0;
    return t;
}

Took memberImportWindow() {
    members::Ctmimport w(nullptr, &session());
    w.path->setText(QString::fromStdString(memberFile().string()));
    return pressed(w, [&] { w.importBtn->click(); });
}

Took stockRebuildWindow() {
    inventory::Chkqty w(session());
    return pressed(w, [&] { w.runBtn->click(); });
}

Took ticketBatchWindow() {
    core::globals().flags.setNmark("5", 4, 1, "1");  // typed numbers
    db::DataSession& s = session();
    tickets::Ttickadd w(s);
    w.show();
    (void)w.grab();
    auto type = [](ui::GetKey* box, const char* text) {
        box->text1->setFocus();
        box->text1->typeText(text);
    };
    type(w.days, "30");
    type(w.start, "BENCH0000001");
    type(w.count, "99999");
    Took t = pressed(w, [&] { w.okBtn->click(); });
    if (w.isVisible()) std::fprintf(stderr, "the batch stored nothing\n");
    return t;
}

// What an action stored that the file is not to keep, taken away once its figures are taken.
void tidyAfter(const std::string& action) {
    if (action != "ticket-batch") return;
    db::Database& d = *core::globals().data;
    d.execute(db::Sql("DELETE FROM ") + db::Sql::tableName(d.catalogue(), "TICKET") +
              " WHERE ticketno LIKE 'BENCH%'");
}

Took backupRun() {
    Took t;
    core::Globals& g = core::globals();
    const fs::path disk = dataDir() / "backup-disk";
    fs::create_directories(disk);
    g._xbkdisk = disk.string();
    g._xbkdir = "ZD_BACK";
    for (int d = 1; d <= 7; ++d) fs::create_directories(core::rotationPlace().root / std::to_string(d));
    const double t0 = benchNow();
    if (!core::backup7(&hd::ui::showOutcome)) std::fprintf(stderr, "the backup failed\n");
    t.wall = benchNow() - t0;
    return t;
}

Took quickSearch() {
    Took t;
    std::vector<double> times;
    for (int i = 0; i < 50; ++i) {
        const std::string m = memberNo((i * 7919 + 5) % kMembers);
        double t0 = benchNow();
        auto hit = menu::findMember(*core::globals().data, m);
        times.push_back(benchNow() - t0);
        if (!hit || cp950::rtrim(hit->ctmno) != m)
            std::fprintf(stderr, "the quick search missed %s\n", m.c_str());
        t0 = benchNow();
        auto miss = menu::findMember(*core::globals().data, "無此人" + std::to_string(i));
        times.push_back(benchNow() - t0);
        if (miss) std::fprintf(stderr, "the quick search found a member that is not there\n");
    }
    t.wall = median(times);
    return t;
}

// What a user's session has shown before any list or report: the program's frame and its login
// window, shown and painted as the program's start shows them (the fonts, the style and the image
// readers loaded by them, the accounts read after the first paint), then put away. An action timed
// as a process's first window would carry that once-a-process cost, which a user pays at the
// login, not at the window the action opens.
void firstWindows() {
    ui::MainFrame frame;
    frame.setUp();
    auto [w, h] = core::screenSize();
    if (w == 0) w = frame.width(), h = frame.height();
    settings::Getpass login(w, h, {}, &frame);
    login.show();
    (void)login.grab();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    login.hide();
}

// The program's side of an action, in this process, the site started.
Took ours(const std::string& action) {
    device::SerialPort port;
    if (action == "list-every-sale")
        return pickerList([&] {
            const std::string list = cashier::historyList(session(), "", true);
            cashier::lookoutph(session(), list, true, port, nullptr);
            core::erasetemp(session(), list);
        });
    if (action == "list-member-history")
        return pickerList([&] {
            const std::string list = cashier::historyList(session(), memberNo(4242), false);
            cashier::lookoutph(session(), list, false, port, nullptr);
            core::erasetemp(session(), list);
        });
    if (action == "list-sale-picker")
        return pickerList([] { cashier::seekoutp(session(), QString(), nullptr); });
    if (action == "list-sale-typed")
        return pickerList(
            [] { cashier::seekoutp(session(), QString::fromStdString(saleNo(kSales / 2)), nullptr); },
            "tradeno", saleNo(kSales / 2));
    if (action == "list-member-picker")
        return pickerList([] { members::seekctm(session(), QString(), nullptr); });
    if (action == "detail-month") return detailWindow(kMonthFromIso, kMonthToIso);
    if (action == "detail-year") return detailWindow(kYearFromIso, kYearToIso);
    if (action == "goods-month")
        return reportWindow<sales::Pdaygoods>([](sales::Pdaygoods& w) {
            w.from->setText(shown(kMonthFromIso));
            w.to->setText(shown(kMonthToIso));
        });
    if (action == "profit-month")
        return reportWindow<sales::Pprofit>([](sales::Pprofit& w) {
            w.from->setText(shown(kMonthFromIso));
            w.to->setText(shown(kMonthToIso));
        });
    if (action == "daily-day")
        return reportWindow<sales::Pdateclass2>(
            [](sales::Pdateclass2& w) { w.date->setText(shown(kDayIso)); });
    if (action == "stock-rebuild") return stockRebuildWindow();
    if (action == "member-import") return memberImportWindow();
    if (action == "ticket-batch") return ticketBatchWindow();
    if (action == "backup") return backupRun();
    if (action == "quick-search") return quickSearch();
    throw std::runtime_error("no action " + action);
}

// ---------------------------------------------------------------- start-up

struct StartFigure {
    double wall = 0, cpu = 0, bareWall = 0, bareCpu = 0;  // medians
    double wallRatio = 0, cpuRatio = 0;                   // medians of the pairs' ratios
    bool ran = false;
};

// A display number no X server of this machine holds: no lock file, no socket (abstract ones too).
QString freeDisplay() {
    std::string sockets;
    {
        std::ifstream f("/proc/net/unix");
        sockets.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    for (int n = 20 + static_cast<int>(getpid() % 60), k = 0; k < 80; ++k, n = 20 + (n - 20 + 1) % 80) {
        const std::string x = std::to_string(n), socket = "/tmp/.X11-unix/X" + x;
        bool held = false;
        for (size_t at = sockets.find(socket); !held && at != std::string::npos;
             at = sockets.find(socket, at + 1))
            held = at + socket.size() >= sockets.size() ||
                   !std::isdigit(static_cast<unsigned char>(sockets[at + socket.size()]));
        if (!held && !fs::exists(socket) && !fs::exists("/tmp/.X" + x + "-lock"))
            return ":" + QString::number(n);
    }
    return ":87";
}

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
    const QString display = freeDisplay();
    if (QFileInfo::exists("/usr/bin/Xvfb")) {
        xvfb.start("/usr/bin/Xvfb", {display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
        if (xvfb.waitForStarted()) {
            QThread::msleep(800);
            env << "DISPLAY=" + display << "QT_QPA_PLATFORM=xcb";
        }
    }
    if (env.size() == 1) env << "QT_QPA_PLATFORM=offscreen";
    // Made afresh each run: a folder a build before left behind asks its structure questions first.
    const fs::path site = dataDir() / "startup-site";
    fs::remove_all(site);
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
    std::vector<double> wr, cr;
    for (size_t i = 0; i < w.size(); ++i) {
        wr.push_back(w[i] / bw[i]);
        cr.push_back(c[i] / bc[i]);
    }
    f = {median(w), median(c), median(bw), median(bc), median(wr), median(cr), true};
    return f;
}

// ---------------------------------------------------------------- the yardsticks

// The same rows read raw: the query of the old read, every column of every row read.
const char* kRawDetail =
    "SELECT i.tradedate, i.tradeno, o.schno, o.tradetime, COALESCE((SELECT g.goodname FROM GOODS g WHERE "
    "g._del = 0 "
    "AND g.goodno = i.goodno ORDER BY g._recno LIMIT 1), ''), i.tradeqty, i.tunitqty, o.recpno, i.saleprice, "
    "o.tamount, i.ctmno, COALESCE((SELECT c.ctmname FROM CTM c WHERE c._del = 0 AND c.ctmno = i.ctmno ORDER "
    "BY "
    "c._recno LIMIT 1), ''), o.cashpay, o.crdpay, o.othpay1, o.othpay2, o.othpay3, o.retcash, o.salesno, "
    "o.remark, COALESCE((SELECT g.kindno FROM GOODS g WHERE g._del = 0 AND g.goodno = i.goodno ORDER BY "
    "g._recno "
    "LIMIT 1), '') FROM OPITEM i JOIN OUTP o ON o.tradeno = i.tradeno AND o._del = 0 WHERE i._del = 0 AND "
    "o.outmark <> 1 AND i.tradedate >= ? AND i.tradedate <= ? ORDER BY o.tradedate, i._recno";

const char* kRawGoods =
    "SELECT COALESCE(g.kindno, ''), i.goodno, MIN(i._recno), SUM(i.tradeqty), SUM(i.tunitqty) FROM OPITEM i "
    "JOIN "
    "OUTP o ON o.tradeno = i.tradeno AND o._del = 0 LEFT JOIN GOODS g ON g.goodno = i.goodno AND g._del = 0 "
    "WHERE "
    "i._del = 0 AND o.outmark = 0 AND o.tradedate >= ? AND o.tradedate <= ? GROUP BY g.kindno, i.goodno "
    "ORDER BY "
    "g.kindno, i.goodno";

const char* kRawProfit =
    "SELECT i.goodno, MIN(i._recno), SUM(i.tradeqty), SUM(i.gamount) FROM OPITEM i JOIN OUTP o ON o.tradeno "
    "= "
    "i.tradeno AND o._del = 0 WHERE i._del = 0 AND o.outmark = 0 AND i.tradedate >= ? AND i.tradedate <= ? "
    "GROUP "
    "BY i.goodno ORDER BY i.goodno";

const char* kRawDayKinds =
    "SELECT k, SUM(a), SUM(q), SUM(t) FROM (SELECT COALESCE((SELECT g.kindno FROM GOODS g WHERE g._del = 0 "
    "AND "
    "g.goodno = i.goodno ORDER BY g._recno LIMIT 1), '') AS k, ROUND(i.saleprice * i.tradeqty, 0) AS a, "
    "i.tradeqty "
    "AS q, i.tunitqty AS t FROM OPITEM i JOIN OUTP o ON o.tradeno = i.tradeno AND o._del = 0 WHERE i._del = "
    "0 AND "
    "o.outmark = 0 AND o.tradedate = ?) GROUP BY k ORDER BY k";
const char* kRawDayDocs =
    "SELECT COUNT(*), SUM(ROUND(tax, 0)), SUM(ROUND(tamount, 0)), SUM(ROUND(cashpay, 0)), "
    "SUM(ROUND(discount, 0)), "
    "SUM(ROUND(billpay, 0)), SUM(ROUND(pcardpay, 0)), SUM(ROUND(crdpay, 0)), SUM(ROUND(othpay1, 0)), "
    "SUM(ROUND(othpay2, 0)), SUM(ROUND(othpay3, 0)), SUM(ROUND(debtamt, 0)), SUM(ROUND(retcash, 0)) FROM "
    "OUTP "
    "WHERE _del = 0 AND outmark = 0 AND tradedate = ?";

const char* kRawPairs =
    "SELECT m.stno, m.goodno, round(SUM(m.qty), 3) FROM (SELECT o.goodno AS goodno, h.stno AS stno, "
    "-o.tradeqty AS "
    "qty FROM OPITEM o JOIN OUTP h ON h.tradeno = o.tradeno AND h._del = 0 WHERE o._del = 0 AND h.outmark <> "
    "1 AND "
    "h.stmark <> 1 UNION ALL SELECT i.goodno, COALESCE(h.stno, ''), i.tradeqty FROM IPITEM i LEFT JOIN INP h "
    "ON "
    "h.tradeno = i.tradeno AND h._del = 0 WHERE i._del = 0) m GROUP BY m.stno, m.goodno";

// A list's first and last screen as the list reads them, and the screen in its middle: the rows
// `middle` live rows on, found by counting them in the order's index as a program of its own would
// (the offset bound, the page read from the key it finds).
// `read` runs a statement with its marks '?' bound to the texts and reads every column of every row.
using ReadAll = std::function<long long(const std::string&, const std::vector<std::string>&)>;
Took rawScreens(const ReadAll& read, const std::string& first, const std::string& last,
                const std::vector<std::string>& p = {}, const std::string& middle = {}) {
    Took t;
    double t0 = benchNow();
    read(first, p);
    t.wall = benchNow() - t0;
    t0 = benchNow();
    read(last, p);
    t.end = benchNow() - t0;
    if (!middle.empty()) {
        t0 = benchNow();
        read(middle, p);
        t.drag = benchNow() - t0;
    }
    return t;
}

// The lists' screens read raw, on either engine: the same statements.
Took rawLists(const std::string& action, const ReadAll& read) {
    const char* lines = "SELECT * FROM OPITEM WHERE _del = 0 ";
    if (action == "list-every-sale")
        return rawScreens(read, std::string(lines) + "ORDER BY tradeno, line_no, _recno LIMIT 20",
                          std::string(lines) + "ORDER BY tradeno DESC, line_no DESC, _recno DESC LIMIT 20", {},
                          std::string(lines) +
                              "AND (tradeno, line_no) >= (SELECT tradeno, line_no FROM OPITEM WHERE _del = 0 ORDER "
                              "BY tradeno, line_no, _recno LIMIT 1 OFFSET " +
                              std::to_string(kSales * kLinesPerSale / 2) +
                              ") ORDER BY tradeno, line_no, _recno LIMIT 20");
    if (action == "list-member-history")
        return rawScreens(
            read, std::string(lines) + "AND ctmno = ? ORDER BY tradeno, line_no, _recno LIMIT 20",
            std::string(lines) + "AND ctmno = ? ORDER BY tradeno DESC, line_no DESC, _recno DESC LIMIT 20",
            {memberNo(4242)});
    if (action == "list-sale-picker")
        return rawScreens(
            read, "SELECT * FROM OUTP WHERE _del = 0 AND tradeno >= '' ORDER BY tradeno LIMIT 20",
            "SELECT * FROM OUTP WHERE _del = 0 AND tradeno >= '' ORDER BY tradeno DESC LIMIT 20", {},
            "SELECT * FROM OUTP WHERE _del = 0 AND tradeno >= (SELECT tradeno FROM OUTP WHERE _del = 0 ORDER BY "
            "tradeno LIMIT 1 OFFSET " +
                std::to_string(kSales / 2) + ") ORDER BY tradeno LIMIT 20");
    if (action == "list-sale-typed") {
        // The picker opened at a number typed in the middle lists the sales from it on.
        const std::string from = "SELECT * FROM OUTP WHERE _del = 0 AND tradeno >= ? ORDER BY tradeno ";
        return rawScreens(read, from + "LIMIT 20",
                          "SELECT * FROM OUTP WHERE _del = 0 AND tradeno >= ? ORDER BY tradeno DESC LIMIT 20",
                          {saleNo(kSales / 2)}, from + "LIMIT 20 OFFSET " + std::to_string(kSales / 4));
    }
    if (action == "list-member-picker")
        return rawScreens(read, "SELECT * FROM CTM WHERE _del = 0 AND ctmno >= '' ORDER BY ctmno LIMIT 20",
                          "SELECT * FROM CTM WHERE _del = 0 AND ctmno >= '' ORDER BY ctmno DESC LIMIT 20", {},
                          "SELECT * FROM CTM WHERE _del = 0 AND ctmno >= (SELECT ctmno FROM CTM WHERE _del = 0 ORDER "
                          "BY ctmno, _recno LIMIT 1 OFFSET " +
                              std::to_string(kMembers / 2) + ") ORDER BY ctmno, _recno LIMIT 20");
    throw std::runtime_error("no list " + action);
}

// The member file read and written by hand: lines split at commas, decoded, the 24 fields of each
// member written in one transaction.
Took rawImport(Raw& raw) {
    Took t;
    const double t0 = benchNow();
    std::ifstream in(memberFile(), std::ios::binary);
    std::string line;
    std::getline(in, line);
    raw.exec("BEGIN IMMEDIATE");
    {
        Insert up(
            raw,
            "UPDATE CTM SET ctmname = ?, datadate = '', birthdate = '', eundem = ?, addressc = ?, areano = "
            "?, "
            "sex = 0, marrymk = 0, blood = 5, email = ?, tel1 = ?, fax1 = ?, mobtel = ?, attention = ?, "
            "ctmnamer = ?, ctmidno = ?, ctmkname = ?, idno = ?, stdate = '', enddate = '', vipno = ?, "
            "password = ?, salesno = ?, rem = ? WHERE _del = 0 AND ctmno = ?");
        while (std::getline(in, line)) {
            const std::vector<std::string> f = hdbench::csvFields(line, 25);
            for (int c : {1, 4, 5, 6, 10, 11, 12, 13, 14, 15, 16, 17, 18, 21, 22, 23, 24})
                up.t(f[static_cast<size_t>(c)]);
            up.t(f[0]).run();
            ++t.rows;
        }
    }
    raw.exec("COMMIT");
    t.wall = benchNow() - t0;
    return t;
}

Took rawBackup(Raw& raw) {
    Took t;
    const fs::path copy = dataDir() / "raw-copy.db";
    fs::remove(copy);
    const double t0 = benchNow();
    sqlite3* dst = nullptr;
    sqlite3_open(copy.c_str(), &dst);
    sqlite3_backup* b = sqlite3_backup_init(dst, "main", raw.db, "main");
    sqlite3_backup_step(b, -1);
    sqlite3_backup_finish(b);
    sqlite3_close(dst);
    {
        Raw check(copy.string());
        check.readAll("PRAGMA integrity_check");
    }
    t.wall = benchNow() - t0;
    fs::remove(copy);
    return t;
}

Took yardstick(const std::string& action) {
    if (onServer) {
        // Through libpq to the server the station's folder names, the marks numbered as it takes them.
        hdbench::RawPg pg(db::dataLocation(siteDir()));
        return rawLists(action, [&pg](const std::string& sql, const std::vector<std::string>& p) {
            std::string numbered;
            int n = 0;
            for (char c : sql) numbered += c == '?' ? "$" + std::to_string(++n) : std::string(1, c);
            return hdbench::RawPg::readAll(pg.params(numbered, p));
        });
    }
    Raw raw(dataFile().string());
    auto timed = [](const std::function<long long()>& run) {
        Took t;
        const double t0 = benchNow();
        t.rows = run();
        t.wall = benchNow() - t0;
        return t;
    };
    if (action.rfind("list-", 0) == 0)
        return rawLists(action, [&raw](const std::string& sql, const std::vector<std::string>& p) {
            return raw.readAll(sql, p);
        });
    if (action == "detail-month")
        return timed([&] { return raw.readAll(kRawDetail, {kMonthFromIso, kMonthToIso}); });
    if (action == "detail-year")
        return timed([&] { return raw.readAll(kRawDetail, {kYearFromIso, kYearToIso}); });
    if (action == "goods-month")
        return timed([&] { return raw.readAll(kRawGoods, {kMonthFromIso, kMonthToIso}); });
    if (action == "profit-month")
        return timed([&] { return raw.readAll(kRawProfit, {kMonthFromIso, kMonthToIso}); });
    if (action == "daily-day")
        return timed(
            [&] { return raw.readAll(kRawDayKinds, {kDayIso}) + raw.readAll(kRawDayDocs, {kDayIso}); });
    if (action == "stock-rebuild") return timed([&] { return raw.readAll(kRawPairs); });
    if (action == "member-import") return rawImport(raw);
    if (action == "backup") return rawBackup(raw);
    throw std::runtime_error("no yardstick for " + action);
}

// ---------------------------------------------------------------- a process an action

// The child: one action (or its yardstick) in this process; prints what it took.
// `act` run under the watches of the window's thread and of the bars, their figures put into what
// it took.
Took watched(const std::string& action, const std::function<Took()>& act) {
    StallWatch stalls;
    BarWatch bars;
    stalls.start();
    bars.start();
    Took t = act();
    t.stall = stalls.stop();
    std::fprintf(stderr, "%s: the longest stall began %s\n", action.c_str(), stalls.where().c_str());
    t.busy = bars.stop();
    if (t.busy > 0) std::fprintf(stderr, "%s: the bar stood longest at %s\n", action.c_str(), bars.where().c_str());
    return t;
}

int child(const std::string& named, const std::string& side) {
    Took t;
    // "pg-…": the same action on the server's copy, from the station's folder.
    onServer = named.rfind("pg-", 0) == 0;
    const std::string action = onServer ? named.substr(3) : named;
    if (action == "cashier-day" && side == "ours") {
        // The program as its main() starts it, in the site's folder.
        if (chdir(siteDir().c_str()) != 0) return 2;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        ui::FontsAhead fonts;
        core::readDataAhead(siteDir());
        ui::QtMessageDrawer drawer;
        int argc = 1;
        char name[] = "hourdesk";
        char* argv[] = {name, nullptr};
        core::guardedMain<QApplication>(argc, argv, "hourdesk", "bench", &ui::showOutcome, [&](QApplication& app) {
            core::setMessageDrawer(&drawer);
            t = watched(action, [&] { return cashierDay(app); });
            return 0;
        });
    } else if (side == "raw") {
        t = yardstick(action);
    } else {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // As the program's main() starts: the fonts read ahead while the window system comes up.
        ui::FontsAhead fonts;
        int argc = 1;
        char name[] = "bench_speed";
        char* argv[] = {name, nullptr};
        QApplication app(argc, argv);
        ui::useTaskWindows();
        // The windows the actions open by name, as the program registers them.
        cashier::registerWindows();
        members::registerWindows();
        staff::registerWindows();
        inventory::registerWindows();
        sales::registerWindows();
        menu::registerWindows();
        startSite();
        firstWindows();
        t = watched(action, [&] { return ours(action); });
        tidyAfter(action);
        core::Init0();
    }
    t.hwm = hdbench::vmHwmMb();
    std::printf("took %.6f %.6f %.6f %.6f %.1f %lld %.6f %.6f %.1f %.1f %.1f\n", t.wall, t.end, t.stall, t.busy,
                t.hwm, t.rows, t.drag, t.page, t.atMenu, t.atTenth, t.atLast);
    std::fflush(stdout);
    return 0;
}

Took runChild(const std::string& action, const std::string& side) {
    const std::string out = hdbench::runSelf({"--hd-speed-child", action, side});
    Took t;
    const size_t at = out.rfind("took ");
    if (at == std::string::npos ||
        std::sscanf(out.c_str() + at, "took %lf %lf %lf %lf %lf %lld %lf %lf %lf %lf %lf", &t.wall, &t.end, &t.stall,
                    &t.busy, &t.hwm, &t.rows, &t.drag, &t.page, &t.atMenu, &t.atTenth, &t.atLast) != 11) {
        std::fprintf(stderr, "%s (%s) reported nothing:\n%s\n", action.c_str(), side.c_str(), out.c_str());
        t.wall = -1;
    }
    return t;
}

// ---------------------------------------------------------------- the benchmarks

struct Figures {
    std::vector<Took> ours, raw;
    // The median of one figure over the runs that have it (-1: none has).
    static double med(const std::vector<Took>& runs, double Took::*f) {
        std::vector<double> v;
        for (const Took& t : runs)
            if (t.*f >= 0) v.push_back(t.*f);
        return v.empty() ? -1 : median(v);
    }
    double oursWall() const { return med(ours, &Took::wall); }
    double oursEnd() const { return med(ours, &Took::end); }
    double rawWall() const { return med(raw, &Took::wall); }
    double rawEnd() const { return med(raw, &Took::end); }
    double oursDrag() const { return med(ours, &Took::drag); }
    double rawDrag() const { return med(raw, &Took::drag); }
    double oursPage() const { return med(ours, &Took::page); }
    double worst(double Took::*f) const {
        double w = 0;
        for (const Took& t : ours) w = std::max(w, t.*f);
        return w;
    }
};
std::map<std::string, Figures>& figures() {
    static std::map<std::string, Figures> f;
    return f;
}
std::vector<std::string>& order() {
    static std::vector<std::string> o;
    return o;
}

// One action: a process for it and one for its yardstick, in turn, each run.
void BM_Action(benchmark::State& state, const std::string& action, bool yard) {
    Figures& f = figures()[action];
    for (auto _ : state) {
        const Took o = runChild(action, "ours");
        if (o.wall < 0) {
            state.SkipWithError((action + " failed").c_str());
            return;
        }
        f.ours.push_back(o);
        if (yard) f.raw.push_back(runChild(action, "raw"));
        state.SetIterationTime(std::max(o.wall, 1e-9));
    }
    if (yard) {
        state.counters["raw_ms"] = f.rawWall() * 1000;
        state.counters["ratio"] = f.rawWall() > 0 ? f.oursWall() / f.rawWall() : 0;
    }
    if (f.oursEnd() >= 0) state.counters["end_ms"] = f.oursEnd() * 1000;
    state.counters["stall_ms"] = f.worst(&Took::stall) * 1000;
    state.counters["nobar_ms"] = f.worst(&Took::busy) * 1000;
    state.counters["VmHWM_MB"] = f.worst(&Took::hwm);
    state.counters["rows"] = static_cast<double>(f.ours.empty() ? 0 : f.ours.back().rows);
}

struct StartFigure;
StartFigure& startFigure();

void BM_Startup(benchmark::State& state) {
    const int pairs = qEnvironmentVariableIntValue("HD_BENCH_START_PAIRS") > 0
                          ? qEnvironmentVariableIntValue("HD_BENCH_START_PAIRS")
                          : 30;
    for (auto _ : state) {
        startFigure() = startup(pairs);
        if (!startFigure().ran) {
            state.SkipWithError("the programs did not start");
            return;
        }
        state.SetIterationTime(startFigure().wall);
    }
    const StartFigure& f = startFigure();
    state.counters["bare_ms"] = f.bareWall * 1000;
    state.counters["wall_ratio"] = f.wallRatio;
    state.counters["cpu_ratio"] = f.cpuRatio;
}

StartFigure& startFigure() {
    static StartFigure f;
    return f;
}

// ---------------------------------------------------------------- the table and the goals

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

std::string msOr(double s) {
    return s < 0 ? "-" : ms(s);
}

void printTable() {
    std::printf("\n%-22s %12s %12s %12s %12s %8s %10s %10s %10s %10s %10s %9s %11s\n", "action", "ours", "raw",
                "last row", "raw last", "ratio", "drag", "raw drag", "page down", "stall", "no bar", "VmHWM", "rows");
    for (const std::string& a : order()) {
        const Figures& f = figures()[a];
        if (f.ours.empty()) continue;
        const double r = f.rawWall() > 0 ? f.oursWall() / f.rawWall() : 0;
        std::printf("%-22s %12s %12s %12s %12s %8s %10s %10s %10s %10s %10s %6.0f MB %11lld\n", a.c_str(),
                    ms(f.oursWall()).c_str(), f.raw.empty() ? "-" : ms(f.rawWall()).c_str(), msOr(f.oursEnd()).c_str(),
                    msOr(f.rawEnd()).c_str(), f.raw.empty() ? "-" : ratio(r).c_str(), msOr(f.oursDrag()).c_str(),
                    msOr(f.rawDrag()).c_str(), msOr(f.oursPage()).c_str(), ms(f.worst(&Took::stall)).c_str(),
                    ms(f.worst(&Took::busy)).c_str(), f.worst(&Took::hwm), f.ours.back().rows);
    }
    for (const std::string& a : order()) {
        const Figures& f = figures()[a];
        if (f.ours.empty() || f.worst(&Took::atLast) <= 0) continue;
        std::printf("%s: VmRSS %.1f MB at the menu, %.1f MB after the 10th sale, %.1f MB after the %lldth (VmHWM %.1f MB); "
                    "a sale %.1f ms (median)\n",
                    a.c_str(), f.worst(&Took::atMenu), f.worst(&Took::atTenth), f.worst(&Took::atLast),
                    f.ours.back().rows, f.worst(&Took::hwm), f.oursWall() * 1000);
    }
}

void printGoals() {
    struct Goal {
        std::string name, figure, limit;
        bool ok;
    };
    std::vector<Goal> goals;
    auto goal = [&](const std::string& n, const std::string& f, const std::string& l, bool ok) {
        goals.push_back({n, f, l, ok});
    };
    auto& fig = figures();
    auto has = [&](const std::string& a) { return fig.count(a) && !fig[a].ours.empty(); };
    const StartFigure& s = startFigure();
    if (s.ran) {
        // The medians of the pairs' ratios: each start beside the bare one taken next to it.
        const double w = s.wallRatio, c = s.cpuRatio;
        goal("startup",
             ratio(w) + " wall, " + ratio(c) + " CPU (" + ms(s.wall) + " / " + ms(s.bareWall) + ")",
             "1.5× wall, 2.5× CPU", w <= 1.5 && c <= 2.5);
    }
    // The goals of the lists and the cashier's day on one engine: `on` is "" for the SQLite file, "pg-"
    // for the server, before the actions' names and the goals'.
    auto onEngine = [](const std::string& a, const std::string& on) {
        return on.empty() ? a.rfind("pg-", 0) != 0 : a.rfind(on, 0) == 0;
    };
    auto listGoals = [&](const std::string& on) {
        // Every list window opens and reaches its last row within a tenth of a second.
        double worstList = 0;
        std::string which;
        bool any = false;
        for (const std::string a : {"list-every-sale", "list-member-history", "list-sale-picker", "list-member-picker"})
            if (has(on + a)) {
                any = true;
                for (double v : {fig[on + a].oursWall(), fig[on + a].oursEnd()})
                    if (v > worstList) worstList = v, which = on + a;
            }
        // Opened at a typed number, a list's count is not known: its last row waits for the count,
        // which goes on between the window's events (the stall goal holds it).
        if (has(on + "list-sale-typed") && fig[on + "list-sale-typed"].oursWall() > worstList)
            worstList = fig[on + "list-sale-typed"].oursWall(), which = on + "list-sale-typed";
        for (const std::string a : {"detail-month", "detail-year"})
            if (has(on + a) && fig[on + a].oursEnd() > worstList)
                worstList = fig[on + a].oursEnd(), which = on + a + " last row";
        // The server's lines are there when its lists were measured.
        if (!on.empty() && !any) return;
        goal(on + "list-windows", ms(worstList) + " (" + which + ")", "100 ms", worstList <= 0.1);
        // A drag of the scroll handle to the middle of each list shows its rows within a second of
        // letting go (the window keeps painting meanwhile: the stall goal), and Page Down from there
        // shows the next screen as a move near the rows read does.
        double worstDrag = -1, worstPage = -1;
        std::string dragAt, pageAt;
        for (const std::string& a : order()) {
            if (!has(a) || !onEngine(a, on)) continue;
            if (fig[a].oursDrag() > worstDrag) worstDrag = fig[a].oursDrag(), dragAt = a;
            if (fig[a].oursPage() > worstPage) worstPage = fig[a].oursPage(), pageAt = a;
        }
        if (worstDrag >= 0) {
            goal(on + "list-drag", ms(worstDrag) + " (" + dragAt + ")", "1000 ms", worstDrag <= 1.0);
            goal(on + "list-page", ms(worstPage) + " (" + pageAt + ")", "100 ms", worstPage <= 0.1);
        }
        // No list action (its opening, its last row, the drag and Page Down) freezes its window.
        double listStall = 0;
        std::string listStallAt;
        for (const std::string a : {"list-every-sale", "list-member-history", "list-sale-picker", "list-sale-typed",
                                    "list-member-picker", "detail-month", "detail-year"})
            if (has(on + a) && fig[on + a].worst(&Took::stall) > listStall)
                listStall = fig[on + a].worst(&Took::stall), listStallAt = on + a;
        if (!listStallAt.empty())
            goal(on + "list-stall", ms(listStall) + " (" + listStallAt + ")", "250 ms", listStall <= 0.25);
    };
    listGoals("");
    for (const auto& [a, limit] : std::vector<std::pair<std::string, double>>{
             {"detail-month", 3}, {"goods-month", 3}, {"daily-day", 3}, {"backup", 2}})
        if (has(a) && !fig[a].raw.empty()) {
            const double r = fig[a].oursWall() / fig[a].rawWall();
            goal(a, ratio(r), ratio(limit), r <= limit);
        }
    // The longest stall and bar standing of an engine's actions, and the most memory of the back
    // office's.
    struct Worst {
        double stall = 0, nobar = 0, office = 0;
        std::string stallAt, nobarAt, officeAt;
        bool any = false;
    };
    auto worstOf = [&](const std::string& on) {
        Worst w;
        for (const std::string& a : order()) {
            if (!has(a) || !onEngine(a, on)) continue;
            w.any = true;
            if (fig[a].worst(&Took::stall) > w.stall) w.stall = fig[a].worst(&Took::stall), w.stallAt = a;
            if (fig[a].worst(&Took::busy) > w.nobar) w.nobar = fig[a].worst(&Took::busy), w.nobarAt = a;
            if (a != on + "cashier-day" && fig[a].worst(&Took::hwm) > w.office)
                w.office = fig[a].worst(&Took::hwm), w.officeAt = a;
        }
        return w;
    };
    auto stallGoals = [&](const std::string& on, const Worst& w) {
        goal(on + "stall", ms(w.stall) + (w.stallAt.empty() ? "" : " (" + w.stallAt + ")"), "250 ms",
             w.stall <= 0.25);
        goal(on + "counting-bars",
             ms(w.nobar) + (w.nobarAt.empty() ? "" : " (" + w.nobarAt + ")") +
                 " that a wait's bar stood still or was missing past its first second",
             "1000 ms", w.nobar <= 1.0);
    };
    const Worst onFile = worstOf("");
    const double office = onFile.office;
    const std::string& officeAt = onFile.officeAt;
    stallGoals("", onFile);
    auto cashierGoals = [&](const std::string& on) {
        if (!has(on + "cashier-day")) return;
        // The real program from its start and login: its resident memory after the day's last sale,
        // and how much it grew from the 10th sale to the last.
        const Figures& d = fig[on + "cashier-day"];
        const double last = d.worst(&Took::atLast), grew = last - d.worst(&Took::atTenth);
        char b[96];
        std::snprintf(b, sizeof b, "%.1f MB after %d sales (VmHWM %.1f MB)", last, daySales(), d.worst(&Took::hwm));
        goal(on + "cashier-memory", b, "100 MB", last > 0 && last <= 100);
        std::snprintf(b, sizeof b, "%+.1f MB from the 10th sale to the %dth", grew, daySales());
        goal(on + "cashier-flat", b, "1.5 MB", last > 0 && grew <= 1.5);
    };
    cashierGoals("");
    char b[96];
    std::snprintf(b, sizeof b, "%.0f MB (%s)", office, officeAt.c_str());
    goal("back-office-memory", b, "120 MB", office <= 120);
    if (has("quick-search")) {
        const double q = fig["quick-search"].oursWall();
        goal("quick-search", ms(q), "10 ms", q <= 0.01);
    }
    // The same on the server, where its actions ran.
    listGoals("pg-");
    cashierGoals("pg-");
    if (const Worst server = worstOf("pg-"); server.any) stallGoals("pg-", server);
    std::printf("\n");
    // An engine a run did not measure has no lines.
    const bool local = engineWanted("sqlite"), server = engineWanted("pg");
    for (const Goal& g : goals)
        if (g.name.rfind("pg-", 0) == 0 ? server : local)
            std::printf("goal %s: %s (limit %s) %s\n", g.name.c_str(), g.figure.c_str(), g.limit.c_str(),
                    g.ok ? "ok" : "SHORT");
    std::fflush(stdout);
}

class Reporter : public benchmark::ConsoleReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        printTable();
        printGoals();
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--hd-speed-child") == 0) return child(argv[2], argv[3]);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    if (!fs::exists(dataFile())) generate();
    memberFile();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const int runs =
        qEnvironmentVariableIntValue("HD_BENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("HD_BENCH_RUNS") : 3;
    const bool local = engineWanted("sqlite");
    // The server's copy, its cluster running for the run.
    std::unique_ptr<hdtest::PgCluster> server = engineWanted("pg") ? startServer() : nullptr;
    // Start-up first, while nothing else of this run holds the machine.
    if (local)
        benchmark::RegisterBenchmark("startup", BM_Startup)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    struct Action {
        const char* name;
        bool yard;
        int runs;
        benchmark::TimeUnit unit;
    };
    const Action actions[] = {
        {"list-every-sale", true, runs, benchmark::kMillisecond},
        {"list-member-history", true, runs, benchmark::kMillisecond},
        {"list-sale-picker", true, runs, benchmark::kMillisecond},
        {"list-sale-typed", true, runs, benchmark::kMillisecond},
        {"list-member-picker", true, runs, benchmark::kMillisecond},
        {"detail-month", true, runs, benchmark::kSecond},
        {"goods-month", true, runs, benchmark::kSecond},
        {"profit-month", true, runs, benchmark::kSecond},
        {"daily-day", true, runs, benchmark::kMillisecond},
        {"cashier-day", false, std::max(1, runs - 1), benchmark::kMillisecond},
        {"quick-search", false, 1, benchmark::kMillisecond},
        {"member-import", true, runs, benchmark::kSecond},
        {"ticket-batch", false, runs, benchmark::kMillisecond},
        {"stock-rebuild", true, std::max(1, runs - 1), benchmark::kSecond},
        {"detail-year", true, 1, benchmark::kSecond},
        {"backup", true, 1, benchmark::kSecond},
    };
    // On the server: the lists and the cashier's day.
    const Action onServer[] = {
        {"pg-list-every-sale", true, runs, benchmark::kMillisecond},
        {"pg-list-member-history", true, runs, benchmark::kMillisecond},
        {"pg-list-sale-picker", true, runs, benchmark::kMillisecond},
        {"pg-list-sale-typed", true, runs, benchmark::kMillisecond},
        {"pg-list-member-picker", true, runs, benchmark::kMillisecond},
        {"pg-cashier-day", false, std::max(1, runs - 1), benchmark::kMillisecond},
    };
    std::vector<Action> all;
    if (local) all.insert(all.end(), std::begin(actions), std::end(actions));
    if (server) all.insert(all.end(), std::begin(onServer), std::end(onServer));
    for (const Action& a : all) {
        order().push_back(a.name);
        const std::string name = a.name;
        const bool yard = a.yard;
        benchmark::RegisterBenchmark(a.name, [name, yard](benchmark::State& s) { BM_Action(s, name, yard); })
            ->Iterations(a.runs)
            ->UseManualTime()
            ->Unit(a.unit);
    }
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    server.reset();
    return 0;
}
