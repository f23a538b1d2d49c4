#pragma once
// What the benchmark programs share: where their data files are made, and raw SQLite on the real
// schema's files as a program of its own would use it (the same pragmas as the layer: WAL,
// synchronous=FULL, the CP950 collation), the side every figure is compared with.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/text/cp950.h"
#include "platform/text/dates.h"

namespace hdbench {

// The folder of the data files made once: HD_BENCH_DATA, else the build folder's bench-data/.
inline std::filesystem::path dataDir() {
    if (const char* env = std::getenv("HD_BENCH_DATA"); env && *env) return env;
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "bench-data";
}

inline std::string fmt(const char* f, long long v) {
    char b[48];
    std::snprintf(b, sizeof b, f, v);
    return b;
}

// The numbers the history's rows carry.
inline std::string saleNo(long long i) {
    return fmt("S%09lld", i);
}
inline std::string memberNo(long long i) {
    return fmt("M%07lld", i);
}
inline std::string goodsNo(long long i) {
    return fmt("G%05lld", i);
}
// Day `d` of a year of `days` days from 1 January 2024, as ISO text.
inline std::string dayOf(long long d, long long days) {
    return hd::Date::fromYmd(2024, 1, 1).value().addDays(static_cast<int>(d % days)).toIso();
}

// The highest resident memory of this process so far, in MB.
inline double vmHwmMb() {
    std::ifstream f("/proc/self/status");
    for (std::string line; std::getline(f, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return -1;
}

// What this program prints when started again with `args` (a mode of its own): memory and times
// are measured in a process of their own, so that nothing else the benchmark did counts.
inline std::string runSelf(const std::vector<std::string>& args) {
    int out[2];
    if (pipe(out) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        std::vector<char*> argv{const_cast<char*>("bench")};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buf[256];
    for (ssize_t k; (k = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(k));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return text;
}

// A line of a code page 950 CSV file read by hand, as a program of its own would: its line end
// taken off, decoded, split at commas, made `columns` fields long.
inline std::vector<std::string> csvFields(std::string line, size_t columns) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> f;
    const std::string u = hd::cp950::fromCp950(line);
    size_t at = 0;
    for (size_t comma; (comma = u.find(',', at)) != std::string::npos; at = comma + 1)
        f.push_back(u.substr(at, comma - at));
    if (at < u.size()) f.push_back(u.substr(at));
    f.resize(columns);
    return f;
}

struct Raw {
    sqlite3* db = nullptr;
    explicit Raw(const std::string& file, bool durable = true) {
        if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
        sqlite3_create_collation(
            db, "CP950", SQLITE_UTF8, nullptr, [](void*, int a, const void* x, int b, const void* y) {
                return hd::cp950::compare({static_cast<const char*>(x), static_cast<size_t>(a)},
                                          {static_cast<const char*>(y), static_cast<size_t>(b)});
            });
        sqlite3_busy_timeout(db, 5000);
        exec("PRAGMA journal_mode=WAL");
        exec(durable ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF");
    }
    ~Raw() { sqlite3_close_v2(db); }
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;
    void exec(const char* sql) {
        char* err = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            std::string e = err ? err : "?";
            sqlite3_free(err);
            throw std::runtime_error(e + " [" + sql + "]");
        }
    }
};

// A prepared statement with positional binds; run() steps it through and resets it.
struct Stmt {
    sqlite3_stmt* s = nullptr;
    int at = 0;
    Stmt(Raw& r, const std::string& sql) {
        if (sqlite3_prepare_v3(r.db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(r.db)) + " [" + sql + "]");
    }
    ~Stmt() { sqlite3_finalize(s); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    Stmt& t(const std::string& v) {
        sqlite3_bind_text(s, ++at, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt& d(double v) {
        sqlite3_bind_double(s, ++at, v);
        return *this;
    }
    Stmt& i(long long v) {
        sqlite3_bind_int64(s, ++at, v);
        return *this;
    }
    // To the next row: false past the last; a statement that fails throws, so that no figure is
    // made of work that was not done.
    bool step() {
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        const std::string e = sqlite3_errmsg(sqlite3_db_handle(s));
        sqlite3_reset(s);
        at = 0;
        throw std::runtime_error(e + " [" + sqlite3_sql(s) + "]");
    }
    std::string text(int column) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s, column))) : std::string();
    }
    void run() {
        while (step()) {
        }
        done();
    }
    void done() {
        sqlite3_reset(s);
        at = 0;
    }
};

}  // namespace hdbench
