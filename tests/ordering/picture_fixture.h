/*
 * Lets picture-menu code run without a screen: the host hands out the site's open sale and data
 * files together with its own settings, button lists and scripted windows. A test puts its answers
 * into PictureAnswers first, lets the code under test call back through the host, then reads the
 * counters, recorded calls and button captions. The host keeps a reference to the site and a
 * pointer into its desk, so the site must be open beforehand and must outlive the host. The free
 * functions at the end write menu, item and taste rows through the same site.
 */
#pragma once
// A picture-menu screen's host kept in memory over the site's open sale, with windows that answer
// as the test sets them, and the restaurant rows the picture menus and tastes read.
#include <deque>
#include <string>
#include <vector>

#include "fixture.h"
#include "ordering/picture_menu.h"

namespace hdtest {

struct PictureAnswers : hd::ordering::PictureWindows {
    // Unless a test changes it, a keypad request gives one; an empty optional stands for a keypad
    // that gave no quantity.
    std::optional<hd::Decimal> keypad = hd::Decimal(1);
    hd::ordering::TasteAnswer taste;
    std::vector<hd::ordering::TasteSetCall> tasteCalls;
    std::string promono;
    std::vector<std::vector<hd::ordering::PromoRow>> offered;
    std::deque<std::optional<std::string>> weights;  // one answer per reading; none left: no answer
    int keypads = 0, readings = 0;
    std::optional<hd::Decimal> quantity() override {
        ++keypads;
        return keypad;
    }
    hd::ordering::TasteAnswer tasteSet(const hd::ordering::TasteSetCall& call) override {
        tasteCalls.push_back(call);
        return taste;
    }
    std::string promotion(const std::vector<hd::ordering::PromoRow>& rows) override {
        offered.push_back(rows);
        return promono;
    }
    // The port number is ignored. A queued nullopt also reads as no answer but uses up its place,
    // so a silent reading can be set between two good ones.
    std::optional<std::string> readWeight(int) override {
        ++readings;
        if (weights.empty()) return std::nullopt;
        auto w = weights.front();
        weights.pop_front();
        return w;
    }
};

struct PictureHostInMemory : hd::ordering::PictureHost {
    OrderSite& site;
    hd::ordering::FormSet fs;
    hd::ordering::Looks l;
    hd::ordering::OrderSettings s;
    hd::ordering::OrderBoxes b;
    hd::ordering::PolePorts p;
    PictureAnswers answers;
    std::map<hd::ordering::Container, hd::ordering::ButtonList> lists;
    int focused = 0;
    PictureHostInMemory(OrderSite& on, int menus, int items, int tastes) : site(on) {
        using hd::ordering::Container;
        lists.emplace(Container::Categories, hd::ordering::ButtonList(menus));
        lists.emplace(Container::Goods, hd::ordering::ButtonList(items));
        // The taste count sizes Container::Menus, while the menu count sizes
        // Container::Categories; swapping them would page the wrong list.
        lists.emplace(Container::Menus, hd::ordering::ButtonList(tastes));
        l.categoryBack = 111;
        l.goodsBack = 222;
        l.menuBack = 333;
        l.fontString = "標楷體,14,";
        p.zdmscom = &site.desk->zdmscom;
    }
    hd::db::Database& data() override { return site.data(); }
    hd::db::Database& restaurant() override { return *site.rn; }
    hd::ordering::FormSet& formSet() override { return fs; }
    hd::ordering::ButtonList& container(hd::ordering::Container c) override { return lists.at(c); }
    const hd::ordering::Looks& looks() const override { return l; }
    hd::cashier::SaleDesk& desk() override { return *site.desk; }
    const hd::ordering::OrderSettings& settings() const override { return s; }
    hd::ordering::OrderBoxes& boxes() override { return b; }
    hd::ordering::PolePorts& poles() override { return p; }
    hd::ordering::PictureWindows& windows() override { return answers; }
    void focusOrder() override { ++focused; }
    // With `keepTold`, what a press says is kept here in place of the message box.
    bool keepTold = false;
    std::vector<hd::core::Outcome> told;
    int tell(const hd::core::Outcome& o) override {
        if (!keepTold) return PictureHost::tell(o);
        told.push_back(o);
        return 0;
    }
    // Joins the captions of visible buttons: A, a hidden B and C give "A|C". A visible button with
    // an empty caption at the front leaves no trace.
    std::string shown(hd::ordering::Container c) {
        std::string out;
        for (const auto& x : lists.at(c).buttons)
            if (x.visible) out += (out.empty() ? "" : "|") + x.caption;
        return out;
    }
};

// The picture-menu rows of a site.
inline void pictureMenu(OrderSite& s, const char* no, const char* name, int tindex = 0, int showmk = 1) {
    // The values follow the column list, showmk before tindex, which is the reverse of the
    // parameter order.
    s.exec("INSERT INTO RNMENU (tsmno, rnmname, showmk, tindex) VALUES (?, ?, ?, ?)",
           {no, name, showmk, tindex});
}
struct Item {
    const char* menu;
    int pkno;
    const char* name;
    double price;
    std::map<std::string, hd::db::SqlValue> more = {};
};
inline void menuItem(OrderSite& s, const Item& it) {
    std::string cols = "tsmno, pkno, goodname, saleprice, tiindex", marks = "?, ?, ?, ?, ?";
    // pkno is bound twice, the second time as tiindex, so item 3 also gets index 3. Extra columns
    // are appended to names, marks and values in one loop, which keeps the three in step.
    hd::db::SqlParams p{it.menu, it.pkno, it.name, it.price, it.pkno};
    for (const auto& [f, v] : it.more) {
        cols += ", " + f;
        marks += ", ?";
        p.push_back(v);
    }
    s.exec("INSERT INTO RNMENUI (" + cols + ") VALUES (" + marks + ")", p);
}
// Keys of `more` go into the SQL text as column names, while their values are bound. A negative
// price is a taste that lowers the line.
inline void taste(OrderSite& s, const char* no, const char* name, double price,
                  const std::map<std::string, hd::db::SqlValue>& more = {}) {
    std::string cols = "tasteno, taname, taprice", marks = "?, ?, ?";
    hd::db::SqlParams p{no, name, price};
    for (const auto& [f, v] : more) {
        cols += ", " + f;
        marks += ", ?";
        p.push_back(v);
    }
    s.exec("INSERT INTO TASTE (" + cols + ") VALUES (" + marks + ")", p);
}

}  // namespace hdtest
