#pragma once
// A started working folder for the cash book: the real catalogue, rows put straight into its
// tables, message boxes answered by script, the cash-book windows registered by name and the
// pickers of other subsystems (members, phrases) answered by the test.
#include <QString>
#include <map>
#include <string>
#include <vector>

#include "../core/site.h"
#include "cashbook/windows.h"
#include "core/globals.h"
#include "platform/db/session.h"
#include "platform/text/cp950.h"
#include "support/test_access.h"
#include "ui/controls/controls.h"

namespace hdtest {

struct CashSite : StartedSite {
    // What the member picker and the phrase chooser answer.
    QString memberAnswer = "NOSHOW", phraseAnswer = "NOSHOW";
    std::vector<QString> picked;  // "picker:value" of every pick window opened

    CashSite() {
        hd::core::Globals& g = hd::core::globals();
        g.flags.setNmark("", 113, 1, "1");  // no question after a save
        g.flags.setNmark("", 61, 1, "1");   // range boxes preset by a query
        g.flags.setNmark("", 252, 1, "2");  // amount decimals
        g.flags.setNmark("", 26, 1, "0");   // removing a line numbers the rest again
        g.flags.setNmark("5", 24, 1, "0");  // serial voucher numbers
        g.flags.setNmark("5", 25, 1, "C");
        g._xtoday = *hd::Date::fromYmd(2024, 5, 6);
        g._xtouchmode = "!";
        g._xnowuser = "S01";
        g.flags.setNmark("", 31, 1, "2");  // dates as year/month/day
        hd::cashbook::registerWindows();
        hd::ui::registerPickWindow("seekctm", [this](const hd::ui::PickCall& c) {
            picked.push_back("seekctm:" + c.value);
            return memberAnswer;
        });
        hd::ui::registerPickWindow("seekphra", [this](const hd::ui::PickCall& c) {
            picked.push_back("seekphra:" + c.value);
            return phraseAnswer;
        });
    }
    ~CashSite() {
        hd::ui::unregisterPickWindow("seekctm");
        hd::ui::unregisterPickWindow("seekphra");
    }
    hd::db::Database& db() { return data(); }
    void exec(const std::string& sql, const hd::db::SqlParams& p = {}) { db().execute(hdtest::sql(sql), p); }
    void flag(const char* string, int pos, const char* v) {
        hd::core::globals().flags.setNmark(string, pos, 1, v);
    }
    long long count(const std::string& sql) { return scalar(db(), sql.c_str()); }
    std::string text(const std::string& sql, const hd::db::SqlParams& p = {}) {
        std::string out;
        db().query(hdtest::sql(sql), p, [&](const hd::db::RowReader& r) {
            out = r.text(0);
            return false;
        });
        return out;
    }
    // Rows of a query as "a|b|c", one per row.
    std::vector<std::string> rows(const std::string& sql, const hd::db::SqlParams& p = {}) {
        std::vector<std::string> out;
        db().query(hdtest::sql(sql), p, [&](const hd::db::RowReader& r) {
            std::string line;
            for (int i = 0; i < r.columnCount(); ++i) line += (i ? "|" : "") + r.text(i);
            out.push_back(line);
            return true;
        });
        return out;
    }
    void account(const std::string& code, const std::string& name, const std::string& ctmno = "",
                 int pkno = 0) {
        exec("INSERT INTO COSTI (itemno, itemname, ctmno, pkno) VALUES (?, ?, ?, ?)",
             {code, name, ctmno, static_cast<int64_t>(pkno)});
    }
    void member(const std::string& no, const std::string& name) {
        exec("INSERT INTO CTM (ctmno, ctmname) VALUES (?, ?)", {no, name});
    }
    void voucher(const std::string& no, const std::string& date, int imaxno = 0) {
        exec("INSERT INTO CASH (tradeno, datadate, imaxno) VALUES (?, ?, ?)",
             {no, date, static_cast<int64_t>(imaxno)});
    }
    void line(const std::string& no, int line, const std::string& item, double income, double expense,
              const std::string& date, int pkno, const std::string& rem = "", const std::string& ctmno = "") {
        exec(
            "INSERT INTO CASHI (tradeno, line_no, itemno, tpricea, tpriceb, datadate, pkno, rem, ctmno) "
            "VALUES "
            "(?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {no, static_cast<int64_t>(line), item, income, expense, date, static_cast<int64_t>(pkno), rem,
             ctmno});
    }
    std::string counter() { return text("SELECT casseqno FROM SEQNO"); }
    std::string lastMessage() const {
        return drawer.asked.empty()
                   ? ""
                   : std::string(1, drawer.asked.back().kind) + " " + drawer.asked.back().text;
    }
    bool said(const std::string& part) const {
        for (const auto& a : drawer.asked)
            if (a.text.find(part) != std::string::npos) return true;
        return false;
    }
};

// The lines of a cursor as "line_no:pkno:itemno:income:expense", in the cursor's order.
inline std::vector<std::string> shownLines(hd::db::Cursor& l) {
    std::vector<std::string> out;
    const long long rn = l.eof() ? 0 : l.recno();
    l.scan([&](hd::db::Cursor& r) {
        out.push_back(r.num("line_no").round(0).toString(0) + ":" + std::to_string(r.integer("pkno")) + ":" +
                      std::string(hd::cp950::rtrim(r.str("itemno"))) + ":" + r.num("tpricea").toString(0) +
                      ":" + r.num("tpriceb").toString(0));
        return true;
    });
    if (rn != 0) l.goRecord(rn);
    return out;
}

}  // namespace hdtest
