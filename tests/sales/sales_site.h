/*
 * Starts a program on a data file or on a server database, then fills it with rows whose sums the
 * sales tests can predict. SalesSite does the start, pins the flags, the working date and the
 * shift, and offers writers that each open a session of their own on the shared database. SalesDay
 * calls those writers in its constructor, so a test begins with goods, people and six sales in
 * place. Results come back through rowsOf() for cursors and texts() for SQL, both flattened to
 * strings with "|" between fields so that whole tables compare in one check.
 */
#pragma once
// A started working folder with the real catalogue for the sales back office: goods with stock,
// members, staff and saved sales written as the checkout leaves them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "../core/site.h"
#include "core/globals.h"
#include "platform/db/server.h"
#include "platform/text/cp950.h"
#include "ui/forms/show_outcome.h"

namespace hdtest {

// The year is always 2024 and the result is dereferenced directly, so the month and day must form
// a real date.
inline hd::Date day(int m, int d) {
    return *hd::Date::fromYmd(2024, m, d);
}

// Quantity and price are decimal text that SalesSite::d() parses when the sale is written. A
// negative quantity makes a returned line, as in A004.
struct SaleLine {
    std::string goodno;
    const char* qty;
    const char* price;
    int tunitqty = 0;
};

// Filled with designated initializers, which must follow the order of declaration: moving a field
// here breaks callers that name it, such as A002 with schno, salesno and ctmno.
struct Sale {
    std::string tradeno = "";
    hd::Date date = {};
    std::vector<SaleLine> lines = {};
    const char* cash = nullptr;  // nullptr: the total
    std::string recpno = "", mtradeno = "", schno = "早班", salesno = "S01", ctmno = "M001";
    int outmark = 0, taxmark = 2;
    const char* card = "0";
    const char* discount = "0";
    const char* debt = "0";
    const char* tax = "0";
    const char* tradetime = "10:15";
};

// The server branch runs after the base class has been constructed, so a test on the server goes
// through a second start in the same folder.
struct SalesSite : StartedSite {
    // `server`: the server location of a database the site's data is to live in instead of the
    // data file.
    explicit SalesSite(const std::string& server = "") {
        if (!server.empty()) {
            // The program is shut down before the settings file is written, so that the start
            // below is the one that finds it.
            hd::core::Init0();
            std::string conf;
            for (const auto& [k, v] : hd::db::serverValues(server)) conf += k + " = " + v + "\n";
            // The stream is a temporary: it is flushed and closed at the end of this statement,
            // before Init1 runs.
            std::ofstream(dir.path() / hd::db::kServerSettingFile) << conf;
            const auto r = hd::core::Init1(dir.path(), hd::core::Program::Hourdesk, &hd::ui::showOutcome);
            // Non-fatal checks, because GoogleTest's ASSERT macros return from the function and
            // cannot be used in a constructor.
            EXPECT_TRUE(r.ok) << r.said.message;
            EXPECT_TRUE(hd::core::globals().data->onServer());
        }
        // Fetched after the possible restart, so the flags and dates below apply to the run that
        // the test uses.
        hd::core::Globals& g = hd::core::globals();
        g.flags.setNmark("", 31, 1, "2");     // western dates, year first
        g.flags.setNmark("", 250, 3, "000");  // whole quantities, prices and amounts
        g.flags.setNmark("2", 201, 2, "0R");  // serial numbers with the head R
        // Pinned to the main day of SalesDay, which keeps results independent of the real clock.
        g._xtoday = day(5, 6);
        g._xschno = "晚班";
    }
    hd::db::Database& db() { return data(); }
    // The program's own session, where tests open work tables; the writers below use short-lived
    // ones and leave its cursors alone.
    hd::db::DataSession& session() { return *hd::core::globals().session; }

    static hd::Decimal d(const char* t) { return *hd::Decimal::parse(t); }

    // Sets the quantity on the goods row only. Stock per station is a separate row written by
    // stock(), and neither helper adjusts the other.
    void goods(const std::string& no, const std::string& name, const std::string& kind, const char* qty = "0",
               const char* cost = "0", const char* scost = "0") {
        hd::db::DataSession s(db());
        hd::db::Cursor& c = s.use("GOODS");
        c.appendBlank();
        c.replace("goodno", hd::db::Value(no));
        c.replace("goodname", hd::db::Value(name));
        c.replace("kindno", hd::db::Value(kind));
        c.replace("unit", hd::db::Value("個"));
        c.replace("quantity", hd::db::Value(d(qty)));
        c.replace("cost", hd::db::Value(d(cost)));
        c.replace("scost", hd::db::Value(d(scost)));
    }
    void stock(const std::string& stno, const std::string& goodno, const char* qty) {
        hd::db::DataSession s(db());
        hd::db::Cursor& c = s.use("DGOODS");
        c.appendBlank();
        c.replace("stno", hd::db::Value(stno));
        c.replace("goodno", hd::db::Value(goodno));
        c.replace("quantity", hd::db::Value(d(qty)));
    }
    // The end date comes before the start date in the parameters: member("M9", "到期", day(5, 8))
    // sets the end and leaves the start blank.
    void member(const std::string& no, const std::string& name, const hd::Date& end = {},
                const hd::Date& start = {}) {
        hd::db::DataSession s(db());
        hd::db::Cursor& c = s.use("CTM");
        c.appendBlank();
        c.replace("ctmno", hd::db::Value(no));
        c.replace("ctmname", hd::db::Value(name));
        c.replace("stdate", hd::db::Value(start));
        c.replace("enddate", hd::db::Value(end));
        c.replace("tel1", hd::db::Value("02-1234"));
    }
    void staff(const std::string& no, const std::string& name) {
        hd::db::DataSession s(db());
        hd::db::Cursor& c = s.use("SALES");
        c.appendBlank();
        c.replace("salesno", hd::db::Value(no));
        c.replace("salesname", hd::db::Value(name));
    }
    // A saved sale: header and lines, amounts as the checkout computes them.
    void sale(const Sale& x) {
        // Writes the two tables only: the goods and stock quantities stay as they were, even for a
        // return or a void sale.
        hd::db::DataSession s(db());
        hd::db::Cursor& o = s.use("OUTP");
        hd::db::Cursor& i = s.use("OPITEM");
        hd::Decimal amount;
        int n = 0;
        for (const SaleLine& l : x.lines) {
            // Each line is rounded to a whole amount before it is added, so the header equals the
            // sum of the stored lines. A001 gives 2 x 50 = 100 and 1 x 80 = 80, together 180.
            const hd::Decimal a = (d(l.qty) * d(l.price)).round(0);
            amount += a;
            i.appendBlank();
            i.replace("tradeno", hd::db::Value(x.tradeno));
            // The number is raised here and reused for line_no below, so this line must stay
            // first. Both count from 1 within the sale.
            i.replace("pkno", hd::db::Value(++n));
            i.replace("line_no", hd::db::Value(hd::Decimal(n)));
            i.replace("goodno", hd::db::Value(l.goodno));
            i.replace("ctmno", hd::db::Value(x.ctmno));
            i.replace("tradedate", hd::db::Value(x.date));
            i.replace("tradeqty", hd::db::Value(d(l.qty)));
            i.replace("saleprice", hd::db::Value(d(l.price)));
            i.replace("gamount", hd::db::Value(a));
            i.replace("tunitqty", hd::db::Value(hd::Decimal(l.tunitqty)));
        }
        // The tax is taken as given and added on top of the lines; it is not worked out from the
        // taxrate stored below.
        const hd::Decimal tax = d(x.tax), total = amount + tax;
        o.appendBlank();
        auto put = [&](const char* f, const hd::db::Value& v) { o.replace(f, v); };
        put("tradeno", hd::db::Value(x.tradeno));
        put("mtradeno", hd::db::Value(x.mtradeno));
        put("tradedate", hd::db::Value(x.date));
        put("tradetime", hd::db::Value(x.tradetime));
        put("ctmno", hd::db::Value(x.ctmno));
        put("salesno", hd::db::Value(x.salesno));
        put("schno", hd::db::Value(x.schno));
        put("recpno", hd::db::Value(x.recpno));
        put("outmark", hd::db::Value(x.outmark));
        put("taxmark", hd::db::Value(x.taxmark));
        put("taxrate", hd::db::Value(hd::Decimal(5)));
        put("amount", hd::db::Value(amount));
        put("tax", hd::db::Value(tax));
        put("tamount", hd::db::Value(total));
        put("discount", hd::db::Value(d(x.discount)));
        put("debtamt", hd::db::Value(d(x.debt)));
        put("moneypay", hd::db::Value(total - d(x.discount) - d(x.debt)));
        // Without an explicit cash amount, cash is what card, discount and debt leave of the
        // total. A002 pays 60 by card, so its cash is 0; A006 has 80 less a discount of 10, so 70.
        put("cashpay", hd::db::Value(x.cash ? d(x.cash) : total - d(x.card) - d(x.discount) - d(x.debt)));
        put("crdpay", hd::db::Value(d(x.card)));
        put("imaxno", hd::db::Value(n));
        put("editdate", hd::db::Value(x.date));
        put("edittime", hd::db::Value(x.tradetime));
    }
    long long count(const char* sql) { return scalar(db(), sql); }
    // The text of the first column of each row.
    std::vector<std::string> texts(const char* sql) {
        std::vector<std::string> out;
        // The function is qualified because the parameter of the same name hides it here.
        db().query(hdtest::sql(sql), {}, [&](const hd::db::RowReader& r) {
            std::string row;
            // All columns of the row are joined with "|", so a select of one column yields its
            // plain text.
            for (int c = 0; c < r.columnCount(); ++c) row += (c ? "|" : "") + r.text(c);
            out.push_back(row);
            return true;
        });
        return out;
    }
    bool said(const std::string& part) const {
        // Searches everything asked since the drawer began recording, so a match may come from an
        // earlier step of the test.
        for (const auto& a : drawer.asked)
            if (a.text.find(part) != std::string::npos) return true;
        return false;
    }
};

// One day of sales: two goods, two members, sales of two shifts, a void sale, a return, a sale of
// goods no longer on file and one with a discount.
struct SalesDay : SalesSite {
    explicit SalesDay(const std::string& server = "") : SalesSite(server) {
        goods("G1", "咖啡", "飲料", "10", "20", "25");
        goods("G2", "蛋糕", "點心", "5", "30", "35");
        member("M001", "王小明");
        member("M002", "李大華");
        staff("S01", "店長");
        staff("S02", "店員");
        sale({.tradeno = "A001", .date = day(5, 6), .lines = {{"G1", "2", "50", 60}, {"G2", "1", "80"}}});
        sale({.tradeno = "A002",
              .date = day(5, 6),
              .lines = {{"G1", "1", "60", 60}},
              .schno = "晚班",
              .salesno = "S02",
              .ctmno = "M002",
              .card = "60",
              .tradetime = "18:30"});
        // Void through outmark 1: its 5 pieces and 250 must not show up in any of the statistics.
        sale({.tradeno = "A003", .date = day(5, 6), .lines = {{"G1", "5", "50"}}, .outmark = 1});
        // Takes back one of the two G1 of A001, to which mtradeno points, leaving one that can
        // still be returned.
        sale({.tradeno = "A004", .date = day(5, 6), .lines = {{"G1", "-1", "50", 60}}, .mtradeno = "A001"});
        // G9 has no goods row, and the date is a day earlier, so the sale appears in ranges with
        // an open start but not in the figures of May 6.
        sale({.tradeno = "A005", .date = day(5, 5), .lines = {{"G9", "1", "30"}}});
        sale({.tradeno = "A006",
              .date = day(5, 6),
              .lines = {{"G2", "1", "80"}},
              .schno = "晚班",
              .discount = "10"});
    }
};

// The rows of a cursor as "f1|f2|…" over the named fields.
inline std::vector<std::string> rowsOf(hd::db::Cursor& c, const std::vector<std::string>& fields,
                                       int decimals = 0) {
    std::vector<std::string> out;
    c.goTop();
    c.scan([&](hd::db::Cursor& r) {
        std::string line;
        for (size_t i = 0; i < fields.size(); ++i) {
            const hd::db::Value& v = r.value(fields[i]);
            if (i) line += "|";
            // The stored type picks the form: `decimals` affects decimal numbers only, integers
            // print as they are, dates in ISO form and the rest as text.
            line += v.isNumber() ? v.number().toString(decimals)
                    : v.isInt()  ? std::to_string(v.integer())
                    : v.isDate() ? v.date().toIso()
                                 : v.text();
        }
        out.push_back(line);
        return true;
    });
    return out;
}

}  // namespace hdtest
