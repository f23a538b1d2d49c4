// The reads of the history find their rows through indexes: every statement the reports, the
// histories and the quick search send about the sale lines or the sales, asked for its plan
// (EXPLAIN QUERY PLAN), reads neither table whole for a range of dates or one member.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <regex>
#include <set>

#include "cashier/lookups.h"
#include "core/dateform.h"
#include "core/tables.h"
#include "menu/history.h"
#include "menu/quick_search.h"
#include "platform/db/statement_trace.h"
#include "sales/reports.h"
#include "sales_site.h"
#include "ui/forms/show_outcome.h"

using namespace hd;
using hdtest::day;

namespace {

// The statements prepared while it lives.
struct Statements {
    std::vector<std::string> seen;
    Statements() {
        db::setStatementTrace([this](const std::string& sql) { seen.push_back(sql); });
    }
    ~Statements() { db::setStatementTrace({}); }
};

// The plan lines of a statement on the data file, with the work tables the program made (the
// statements `works`) made there too.
std::vector<std::string> planOf(const std::string& file, const std::string& sql,
                                const std::vector<std::string>& works) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_create_collation(db, "CP950", SQLITE_UTF8, nullptr, [](void*, int a, const void* x, int b, const void* y) {
        return cp950::compare({static_cast<const char*>(x), static_cast<size_t>(a)},
                              {static_cast<const char*>(y), static_cast<size_t>(b)});
    });
    for (const std::string& w : works) sqlite3_exec(db, w.c_str(), nullptr, nullptr, nullptr);
    std::vector<std::string> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &st, nullptr) != SQLITE_OK) {
        out.push_back(std::string("(no plan: ") + sqlite3_errmsg(db) + ")");
    } else {
        while (sqlite3_step(st) == SQLITE_ROW) out.push_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// The names a statement gives the sale lines and the sales: the tables themselves and their aliases.
std::set<std::string> namesOfHistory(const std::string& sql) {
    std::set<std::string> names;
    static const std::regex table(R"re("(OPITEM|OUTP)"(?:\s+(?:AS\s+)?"?([A-Za-z_][A-Za-z0-9_]*)"?)?)re");
    for (std::sregex_iterator it(sql.begin(), sql.end(), table), end; it != end; ++it) {
        names.insert((*it)[1]);
        const std::string alias = (*it)[2];
        static const std::set<std::string> keywords = {"WHERE", "JOIN", "LEFT", "ON", "ORDER", "GROUP", "AND",
                                                       "LIMIT", "SET", "VALUES", "INNER"};
        if (!alias.empty() && !keywords.count(alias)) names.insert(alias);
    }
    return names;
}

// The statements about the lines or the sales that read one of them whole.
std::vector<std::string> wholeReads(const std::string& file, const std::vector<std::string>& statements) {
    std::vector<std::string> out, works;
    for (const std::string& sql : statements)
        if (sql.rfind("CREATE TEMP TABLE", 0) == 0) works.push_back(sql);
    std::set<std::string> done;
    for (const std::string& sql : statements) {
        if (!done.insert(sql).second) continue;
        const std::set<std::string> names = namesOfHistory(sql);
        if (names.empty() || sql.rfind("SELECT", 0) != 0) continue;
        for (const std::string& line : planOf(file, sql, works)) {
            if (line.rfind("(no plan", 0) == 0) out.push_back(line + " " + sql);
            if (line.rfind("SCAN ", 0) != 0) continue;
            const std::string what = line.substr(5, line.find(' ', 5) - 5);
            // A walk along an index that stops after a screen (a cursor's page) is no whole read.
            static const std::regex limit(R"re(\sLIMIT\s)re");
            if (line.find(" USING ") != std::string::npos && std::regex_search(sql, limit)) continue;
            if (names.count(what)) out.push_back(line + "  in  " + sql);
        }
    }
    return out;
}

}  // namespace

TEST(HistoryPlans, ReportsHistoriesAndTheQuickSearchReadThroughIndexes) {
    hdtest::SalesDay t;
    const std::string file = t.db().path();
    Statements s;
    db::DataSession& session = t.session();
    // The transaction detail of a month, of a member, of an operator.
    const std::string work = core::tempfile('F');
    core::createdbf(session, work, sales::detailFields(), &hd::ui::showOutcome);
    const std::string alias = core::globals()._xalias;
    sales::readDetails(session, alias, {day(5, 1), day(5, 31), "", "", ""});
    sales::readDetails(session, alias, {day(5, 1), day(5, 31), "", "", "M001"});
    sales::readDetails(session, alias, {Date(), day(5, 31), "早班", "S02", ""});
    core::erasetemp(session, alias);
    // The goods statistics and the gross profit of a month.
    if (const std::string rows = sales::goodsStatistics(session, day(5, 1), day(5, 31), ""); !rows.empty())
        session.close(rows);
    session.close(sales::profitRows(session, "", "", day(5, 1), day(5, 31)));
    // The cashier's history of one member and of every sale, a screen of each.
    for (bool all : {false, true}) {
        const std::string list = cashier::historyList(session, "M001", all);
        for (int i = 0; i < 20 && !session.at(list).eof(); ++i) session.at(list).skip(1);
        session.at(list).goBottom();
        core::erasetemp(session, list);
    }
    // The member card's history.
    menu::historyTable(session, "cardhist", "M001", 0, core::dateForm());
    session.close("cardhist");
    // The quick search by a number, a name, a telephone and with no match.
    for (const char* text : {"M001", "小明", "0912", "無此人"}) menu::findMember(t.db(), text);

    ASSERT_FALSE(s.seen.empty());
    const std::vector<std::string> whole = wholeReads(file, s.seen);
    for (const std::string& w : whole) ADD_FAILURE() << w;
}
