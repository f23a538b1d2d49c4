#pragma once
// A started working folder with goods, members, tickets and visits put straight into its tables,
// and second stations (visits_child) to race against.
#include <QProcess>
#include <memory>
#include <string>
#include <vector>

#include "../core/site.h"
#include "support/test_access.h"
#include "visits/visits.h"

namespace hdtest {

struct VisitSite : StartedSite {
    hd::db::Database& db() { return data(); }
    void exec(const std::string& sql, const hd::db::SqlParams& p = {}) { db().execute(hdtest::sql(sql), p); }

    // Goods: number, name, list price, unit minutes, timed mark (tmark), uses per ticket.
    void goods(const std::string& no, const std::string& name, double listprice, int tunitqty, int tmark = 1,
               int ticktimes = 0) {
        exec(
            "INSERT INTO GOODS (goodno, goodname, listprice, tunitqty, tmark, ticktimes) VALUES (?, ?, ?, ?, "
            "?, ?)",
            {no, name, listprice, static_cast<int64_t>(tunitqty), static_cast<int64_t>(tmark),
             static_cast<int64_t>(ticktimes)});
    }
    void member(const std::string& ctmno, const std::string& vipno, const std::string& name,
                const std::string& enddate) {
        exec("INSERT INTO CTM (ctmno, vipno, ctmname, enddate) VALUES (?, ?, ?, ?)",
             {ctmno, vipno, name, enddate});
    }
    void ticket(const std::string& no, const std::string& goodno, int remains,
                const std::string& usedate = "", const std::string& atvdate = "", int stopmk = 0,
                const std::string& owner = "") {
        exec(
            "INSERT INTO TICKET (ticketno, goodno, remains, usedate, atvdate, stopmk, ctmno) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)",
            {no, goodno, static_cast<int64_t>(remains), usedate, atvdate, static_cast<int64_t>(stopmk),
             owner});
    }
    // An open or closed visit row.
    void visit(const std::string& midkey, const std::string& ctmno, const std::string& indate,
               const std::string& mtime, const std::string& goodno, const std::string& outdate = "",
               const std::string& mltime = "", int useqty = 0, const std::string& tradeno = "", int muqty = 0,
               int tradeqty = 1, int ctminmk = 0) {
        exec(
            "INSERT INTO MINDATA (midkey, ctmno, indate, mtime, goodno, outdate, mltime, useqty, tradeno, "
            "muqty, "
            "tradeqty, ctminmk) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {midkey, ctmno, indate, mtime, goodno, outdate, mltime, static_cast<int64_t>(useqty), tradeno,
             static_cast<int64_t>(muqty), static_cast<int64_t>(tradeqty), static_cast<int64_t>(ctminmk)});
    }
    long long count(const char* sql) { return scalar(db(), sql); }
    // The last box shown, with its kind letter: "S 入場失敗".
    std::string lastMessage() const {
        return drawer.asked.empty()
                   ? ""
                   : std::string(1, drawer.asked.back().kind) + " " + drawer.asked.back().text;
    }
    // Every MINDATA row in stored order, as "field=value" joined by '|' over the named fields.
    std::vector<std::string> rows(const std::vector<std::string>& fields,
                                  const std::string& table = "MINDATA") {
        std::string sql = "SELECT ";
        for (size_t i = 0; i < fields.size(); ++i) sql += (i ? ", " : "") + fields[i];
        sql += " FROM " + table + " WHERE _del = 0 ORDER BY _recno";
        std::vector<std::string> out;
        db().query(hdtest::sql(sql), {}, [&](const hd::db::RowReader& r) {
            std::string line;
            for (int i = 0; i < r.columnCount(); ++i) {
                std::string v = r.text(i);
                if (v.size() > 2 && v.compare(v.size() - 2, 2, ".0") == 0) v.resize(v.size() - 2);
                line += (i ? "|" : "") + v;
            }
            out.push_back(line);
            return true;
        });
        return out;
    }
};

inline hd::Date day(const char* iso) {
    return *hd::Date::fromIso(iso);
}
inline hd::visits::Instant at(const char* iso, const char* time) {
    return *hd::visits::Instant::at(day(iso), time);
}

// A second station: visits_child with its arguments, in the folder of `site`.
struct Station {
    std::unique_ptr<QProcess> p = std::make_unique<QProcess>();
    Station(const std::filesystem::path& folder, const QStringList& args) {
        p->start(QString::fromStdString((binDir() / "visits_child").string()),
                 QStringList{QString::fromStdString(folder.string())} + args);
    }
    ~Station() {
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(5000);
        }
    }
    // Waits for a line that begins with `what` ("ready", "held"); false when the station ended first.
    bool waitFor(const QString& what) {
        while (true) {
            while (p->canReadLine()) {
                QString l = QString::fromUtf8(p->readLine()).trimmed();
                out << l;
                if (l.startsWith(what)) return true;
            }
            if (!p->waitForReadyRead(30000)) return false;
        }
    }
    void go() {
        p->write("go\n");
        p->closeWriteChannel();
    }
    // The last result line ("key …", "refused …", "failed", "closed …") once the station ended.
    std::string result() {
        p->waitForFinished(60000);
        for (const auto& l : QString::fromUtf8(p->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
            out << l.trimmed();
        for (auto it = out.rbegin(); it != out.rend(); ++it)
            if (!it->startsWith("msg ") && *it != "ready") return it->toStdString();
        return "exit " + std::to_string(p->exitCode()) + " " + p->readAllStandardError().toStdString();
    }
    QStringList out;
};

}  // namespace hdtest
