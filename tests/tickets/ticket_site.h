#pragma once
// A started working folder for the ticket windows: items, members, sales and tickets put straight
// into a real data file, message boxes answered by script, and a second station (tickets_child)
// that runs the ticket window in a process of its own.
#include <QApplication>
#include <QProcess>
#include <QTest>
#include <map>
#include <memory>
#include <string>

#include "../core/site.h"
#include "../ui/window_env.h"
#include "core/globals.h"
#include "support/child_processes.h"
#include "support/test_access.h"
#include "tickets/ticket.h"
#include "tickets/windows.h"
#include "ui/controls/keyfields.h"

namespace hdtest {

struct TicketSite : StartedSite {
    TicketSite() {
        hd::core::Globals& g = hd::core::globals();
        g.flags.setNmark("", 113, 1, "1");  // no question after a save
        g.flags.setNmark("", 31, 1, "2");   // dates as year/month/day
        g._xtoday = *hd::Date::fromYmd(2024, 5, 6);
        serial(true, "T");
        hd::tickets::registerWindows();
        goods("TG", "十次票", 1, 10, 30, 60);
        goods("TS", "單次票", 1, 0, 0, 90);
        goods("G1", "飲料", 0, 0, 0, 0);
        exec("INSERT INTO CTM (ctmno, ctmname) VALUES ('M1', '王小明'), ('M2', '李大華')");
    }
    hd::db::Database& db() { return data(); }
    void exec(const std::string& sql, const hd::db::SqlParams& p = {}) { db().execute(hdtest::sql(sql), p); }
    void serial(bool on, const char* head = " ") {
        hd::core::globals().flags.setNmark("5", 4, 1, on ? "0" : "1");
        hd::core::globals().flags.setNmark("5", 5, 1, head);
    }
    // An item: number, name, ticket mark, entries per ticket, validity days, minutes per entry.
    void goods(const std::string& no, const std::string& name, int tickmark, int ticktimes, int effdays,
               int tunitqty) {
        exec(
            "INSERT INTO GOODS (goodno, goodname, tickmark, ticktimes, effdays, tunitqty) VALUES (?, ?, ?, "
            "?, ?, ?)",
            {no, name, int64_t{tickmark}, int64_t{ticktimes}, int64_t{effdays}, int64_t{tunitqty}});
    }
    void ticket(const std::string& no, const std::string& goodno, const std::string& ctmno = "",
                const std::string& atvdate = "", int remains = 0) {
        exec("INSERT INTO TICKET (ticketno, goodno, ctmno, atvdate, remains) VALUES (?, ?, ?, ?, ?)",
             {no, goodno, ctmno, atvdate, int64_t{remains}});
    }
    std::string text(const std::string& sql, const hd::db::SqlParams& p = {}) {
        std::string out;
        db().query(hdtest::sql(sql), p, [&](const hd::db::RowReader& r) {
            out = r.text(0);
            return false;
        });
        return out;
    }
    long long count(const char* sql) { return scalar(db(), sql); }
    std::string last() const {
        return drawer.asked.empty()
                   ? ""
                   : std::string(1, drawer.asked.back().kind) + " " + drawer.asked.back().text;
    }
};

// Typed into a box and left with Enter, as the keyboard or a scanner does.
inline void typeAndLeave(hd::ui::FGetKey* f, const QString& text) {
    f->text1->setFocus();
    f->text1->typeText(text);
    QTest::keyClick(f->text1, Qt::Key_Return);
    QApplication::processEvents();
}

// A second station running the ticket window: tickets_child <folder> <5/4> <5/5> [typed number].
struct TicketStation : ChildStation {
    TicketStation(const std::filesystem::path& folder, const QStringList& args)
        : ChildStation("tickets_child", folder, args) {}
};

}  // namespace hdtest
