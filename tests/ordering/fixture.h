#pragma once
// A started working folder with the restaurant tables, and a host that keeps its containers in
// memory as an ordering screen would.
#include <map>
#include <memory>
#include <regex>
#include <string>

#include "../cashier/fixture.h"
#include "ordering/host.h"
#include "ordering/restaurant_data.h"
#include "ordering/tables.h"
#include "platform/db/table_use.h"

namespace hdtest {

// A message as the message box shows it: without its kind letter, trimmed.
inline std::string said(const std::string& m) {
    const size_t from = m.find_first_not_of(' ', 1);
    return from == std::string::npos ? "" : m.substr(from);
}

struct OrderSite : CashierSite {
    // In the data folder, where the windows opened by name find it too.
    std::unique_ptr<hd::db::Database> rn = hd::ordering::openRestaurantData(
        (hd::core::globals().dataDir() / hd::ordering::kRestaurantFile).string());
    hd::db::Database& db() { return *rn; }
    // A statement runs on the file that holds its table: the restaurant's or the shop's.
    hd::db::Database& fileOf(const std::string& sql) {
        static const std::regex table(R"((?:INTO|UPDATE|FROM)\s+(\w+))", std::regex::icase);
        std::smatch m;
        if (std::regex_search(sql, m, table) && hd::ordering::restaurantCatalogue().table(m[1].str()))
            return *rn;
        return data();
    }
    void exec(const std::string& sql, const hd::db::SqlParams& p = {}) {
        fileOf(sql).execute(hdtest::sql(sql), p);
    }
    long long number(const std::string& sql, const hd::db::SqlParams& p = {}) {
        long long n = -1;
        fileOf(sql).query(hdtest::sql(sql), p, [&](const hd::db::RowReader& r) {
            n = r.int64(0);
            return false;
        });
        return n;
    }
    std::string text(const std::string& sql, const hd::db::SqlParams& p = {}) {
        std::string out;
        fileOf(sql).query(hdtest::sql(sql), p, [&](const hd::db::RowReader& r) {
            out = r.text(0);
            return false;
        });
        return out;
    }
    // Table `table` of area `area` open at a running station `owner`: its lock in the row and the
    // claim that goes with it (taken in this program, so a station of another owner here is
    // refused as one elsewhere would be).
    void holdTable(const char* area, const char* table, const char* owner) {
        exec("UPDATE RNTABLE SET opmark = 1, opuser = ? WHERE areano = ? AND tableno = ?",
             {std::string(owner), std::string(area), std::string(table)});
        rn->uses().acquireExclusive(hd::ordering::tableClaim(area, table));
    }
    void releaseTable(const char* area, const char* table) {
        exec("UPDATE RNTABLE SET opmark = 0, opuser = '' WHERE areano = ? AND tableno = ?",
             {std::string(area), std::string(table)});
        rn->uses().releaseExclusive(hd::ordering::tableClaim(area, table));
    }
    void menu(const char* no, const char* name, int color = 0, int back = 0, const char* font = "") {
        exec("INSERT INTO RNMENU (tsmno, rnmname, rnmcolor, rnmbcolor, rnmfont) VALUES (?, ?, ?, ?, ?)",
             {no, name, color, back, font});
    }
    void category(const char* menu, int pkno, const char* name, int color = 0, const char* font = "") {
        exec("INSERT INTO RNMMK (tsmno, pkno, line_no, mkdname, rnkcolor, rnkfont) VALUES (?, ?, ?, ?, ?, ?)",
             {menu, pkno, pkno, name, color, font});
    }
    void menuGoods(const char* menu, int kpkno, int pkno, const char* goodno, const char* name, double price,
                   int color = 0, const char* font = "") {
        exec(
            "INSERT INTO RNMMG (tsmno, kpkno, pkno, line_no, goodno, goodname2, listprice, rngcolor, "
            "rngfont) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {menu, kpkno, pkno, pkno, goodno, name, price, color, font});
    }
};

// The containers of an ordering screen, flavour window and set-meal window in one host.
struct MemoryHost : hd::ordering::OrderingHost {
    hd::db::Database& d;
    hd::db::Database& shop;
    hd::ordering::FormSet fs;
    hd::ordering::Looks l;
    std::map<hd::ordering::Container, hd::ordering::ButtonList> lists;
    int refreshes = 0;
    MemoryHost(hd::db::Database& restaurant, hd::db::Database& shopData, int n = 4)
        : d(restaurant), shop(shopData) {
        using hd::ordering::Container;
        for (Container c : {Container::Menus, Container::Categories, Container::Goods, Container::Flavours,
                            Container::SetMealItems})
            lists.emplace(c, hd::ordering::ButtonList(n));
        l.goodsBack = 777;
    }
    hd::db::Database& data() override { return shop; }
    hd::db::Database& restaurant() override { return d; }
    hd::ordering::FormSet& formSet() override { return fs; }
    hd::ordering::ButtonList& container(hd::ordering::Container c) override { return lists.at(c); }
    const hd::ordering::Looks& looks() const override { return l; }
    void refresh() override { ++refreshes; }
    // The captions of the visible buttons, "|" between them.
    std::string shown(hd::ordering::Container c) {
        std::string out;
        for (const auto& b : lists.at(c).buttons)
            if (b.visible) out += (out.empty() ? "" : "|") + b.caption;
        return out;
    }
};

}  // namespace hdtest
