#pragma once
// Raw libpq on a database the layer made on the server, the side the server's figures are compared
// with: prepared statements, every column of every row read. Texts travel in the ordered form the
// database keeps (cp950.h), as any program on it would send and read them.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/text/cp950.h"

namespace hdbench {

struct RawPg {
    PGconn* c = nullptr;
    int names = 0;
    // A layer's location ("pg:host=… dbname=…") or plain connection values.
    explicit RawPg(const std::string& location) {
        const std::string info = location.rfind("pg:", 0) == 0 ? location.substr(3) : location;
        c = PQconnectdb(info.c_str());
        if (PQstatus(c) != CONNECTION_OK) {
            const std::string e = PQerrorMessage(c);
            PQfinish(c);
            throw std::runtime_error(e);
        }
    }
    ~RawPg() { PQfinish(c); }
    RawPg(const RawPg&) = delete;
    RawPg& operator=(const RawPg&) = delete;
    struct Res {
        PGresult* r;
        ~Res() { PQclear(r); }
        Res(PGresult* p) : r(p) {}
        Res(const Res&) = delete;
        Res& operator=(const Res&) = delete;
    };
    Res check(PGresult* r, const std::string& what) {
        const ExecStatusType st = PQresultStatus(r);
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
            const std::string e = PQerrorMessage(c);
            PQclear(r);
            throw std::runtime_error(e + " [" + what.substr(0, 300) + "]");
        }
        return {r};
    }
    Res exec(const std::string& sql) { return check(PQexec(c, sql.c_str()), sql); }
    std::string prepare(const std::string& sql, int params) {
        const std::string name = "raw" + std::to_string(++names);
        check(PQprepare(c, name.c_str(), sql.c_str(), params, nullptr), sql);
        return name;
    }
    Res run(const std::string& name, const std::vector<std::string>& values) {
        std::vector<const char*> p;
        for (const auto& v : values) p.push_back(v.c_str());
        return check(
            PQexecPrepared(c, name.c_str(), static_cast<int>(p.size()), p.data(), nullptr, nullptr, 0), name);
    }
    // One statement with text parameters (in the ordered form) run once.
    Res params(const std::string& sql, const std::vector<std::string>& values) {
        std::vector<std::string> ordered;
        for (const auto& v : values) ordered.push_back(hd::cp950::toOrdered(v));
        std::vector<const char*> p;
        for (const auto& v : ordered) p.push_back(v.c_str());
        return check(PQexecParams(c, sql.c_str(), static_cast<int>(p.size()), nullptr, p.data(), nullptr, nullptr, 0),
                     sql);
    }
    // Every column of every row read, texts back from the ordered form; the rows.
    static long long readAll(const Res& r) {
        for (int i = 0; i < PQntuples(r.r); ++i)
            for (int k = 0; k < PQnfields(r.r); ++k)
                benchmark::DoNotOptimize(hd::cp950::fromOrdered(PQgetvalue(r.r, i, k)));
        return PQntuples(r.r);
    }
};

}  // namespace hdbench
