#pragma once
// A started working folder for the cashier: goods, members, stations and catalogue pages put
// straight into a real data file, a signed-in cashier, and the open sale in a data session of its own
// (as the sales screen holds it), on a clock the test sets.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../core/site.h"
#include "support/test_access.h"
#include "cashier/sale_desk.h"
#include "core/globals.h"
#include "ui/forms/show_outcome.h"

namespace hdtest {

inline hd::Date day(const char* iso) {
    return *hd::Date::fromIso(iso);
}

struct CashierSite : StartedSite {
    hd::visits::Instant now{day("2025-03-07"), 10 * 3600};
    std::unique_ptr<hd::db::DataSession> session;
    std::unique_ptr<hd::cashier::SaleDesk> desk;

    explicit CashierSite(const std::string& server = {}) : StartedSite(server) {
        hd::core::Globals& g = hd::core::globals();
        g._xnowuser = "U01";
        g._xschno = "早班";
        g._xtoday = day("2025-03-07");
        g.flags.setNmark("4", 381, 1, "5");  // the input box starts with goods
    }
    ~CashierSite() {
        desk.reset();
        session.reset();
    }
    hd::core::Globals& g() { return hd::core::globals(); }
    // A setting as the settings forms write it: the text padded with blanks to its length.
    void flag(const char* suffix, int pos, const std::string& v, int len = 0) {
        g().flags.setNmark(suffix, pos, len > 0 ? len : static_cast<int>(v.size()), v);
    }
    void exec(const std::string& sql, const hd::db::SqlParams& p = {}) { data().execute(hdtest::sql(sql), p); }

    // Goods with a name and list price; further fields as "field=value" pairs.
    void goods(const std::string& no, const std::string& name, double listprice,
               const std::map<std::string, hd::db::SqlValue>& more = {}) {
        std::string cols = "goodno, goodname, listprice", marks = "?, ?, ?";
        hd::db::SqlParams p{no, name, listprice};
        for (const auto& [f, v] : more) {
            cols += ", " + f;
            marks += ", ?";
            p.push_back(v);
        }
        exec("INSERT INTO GOODS (" + cols + ") VALUES (" + marks + ")", p);
    }
    void member(const std::string& ctmno, const std::string& name,
                const std::map<std::string, hd::db::SqlValue>& more = {}) {
        std::string cols = "ctmno, ctmname", marks = "?, ?";
        hd::db::SqlParams p{ctmno, name};
        for (const auto& [f, v] : more) {
            cols += ", " + f;
            marks += ", ?";
            p.push_back(v);
        }
        exec("INSERT INTO CTM (" + cols + ") VALUES (" + marks + ")", p);
    }
    // A catalogue page: number, index, name and the goods of its positions from 1.
    void page(const std::string& thno, const std::string& tindex, const std::string& name,
              const std::vector<std::string>& goods = {}, int firstPosition = 1) {
        std::string cols = "thno, tindex, thname", marks = "?, ?, ?";
        hd::db::SqlParams p{thno, tindex, name};
        for (size_t i = 0; i < goods.size(); ++i) {
            cols += ", goodno" + std::to_string(firstPosition + static_cast<int>(i));
            marks += ", ?";
            p.push_back(goods[i]);
        }
        exec("INSERT INTO POSGSET (" + cols + ") VALUES (" + marks + ")", p);
    }

    // The cashier's session with its tables and the open sale, as the sales screen opens it.
    hd::cashier::SaleDesk& open() {
        desk.reset();
        session = std::make_unique<hd::db::DataSession>(data());
        hd::cashier::SaleDesk::openTables(*session);
        desk =
            std::make_unique<hd::cashier::SaleDesk>(*session, &hd::ui::showOutcome, [this] { return now; });
        desk->startSale();
        return *desk;
    }
    // The undo of the framework and a new sale, as the whole-sale cancel runs them.
    void cancelAndStartAgain() {
        desk->outp().revert(false);
        desk->items().revert(true);
        desk->startSale();
    }

    // The lines of the open sale (of the desk given, else the site's own): "line_no pkno goodno qty price".
    std::vector<std::string> lines(hd::cashier::SaleDesk* on = nullptr) {
        hd::cashier::SaleDesk& d = on ? *on : *desk;
        std::vector<std::string> out;
        const long long current = d.currentPkno();
        hd::db::Cursor& l = d.items();
        for (bool more = l.goTop(); more && !l.eof(); more = l.skip())
            out.push_back(l.num("line_no").toString() + " " + std::to_string(l.integer("pkno")) + " " +
                          l.str("goodno") + " " + l.num("tradeqty").toString() + " " +
                          l.num("saleprice").toString());
        d.goLine(current);
        return out;
    }
    std::string head(const char* field) { return desk->outp().value(field).text(); }
    hd::Decimal num(const char* field) { return desk->outp().num(field); }
    std::string last() const { return drawer.asked.empty() ? "" : drawer.asked.back().text; }
    bool said(const std::string& part) const {
        for (const auto& a : drawer.asked)
            if (a.text.find(part) != std::string::npos) return true;
        return false;
    }
};

inline hd::Decimal dec(const char* s) {
    return *hd::Decimal::parse(s);
}

}  // namespace hdtest
