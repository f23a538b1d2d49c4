#pragma once
// A started working folder with goods, members, tickets and visits put straight into its tables,
// and second stations (visits_child) to race against.
#include <QProcess>
#include <memory>
#include <string>
#include <vector>

#include "../core/site.h"
#include "support/child_processes.h"
#include "support/said.h"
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
    // The goods and members most tests start from: timed goods of 60 and 30 minutes, an untimed
    // drink, the member entry goods, tickets of five uses, of one use and of other goods, a valid
    // member and one whose validity ended on 2024-05-14.
    void standardStock() {
        goods("G60", "計時一小時", 100, 60);
        goods("G30", "計時半小時", 50, 30);
        goods("N", "飲料", 30, 0, 0);
        goods("MEM", "會員入場", 0, 0);
        goods("TG", "十次票", 0, 60, 0, 5);
        goods("TS", "單次票", 0, 60, 0, 0);
        goods("TO", "他種票", 0, 60, 0, 5);
        member("M1", "CARD1", "王小明", "2024-12-31");
        member("M2", "CARD2", "李大華", "2024-05-14");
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
struct Station : ChildStation {
    Station(const std::filesystem::path& folder, const QStringList& args)
        : ChildStation("visits_child", folder, args) {}
};

}  // namespace hdtest
