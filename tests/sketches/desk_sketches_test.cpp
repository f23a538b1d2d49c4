// The cashier's open sale as its examples drive it, on a started working folder with goods on
// file: the lines they leave are the lines the procedures made. Each marked region is the text of
// the place it names (scripts/sketches.py checks it).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../cashier/fixture.h"
#include "cashier/sale_desk.h"
#include "core/globals.h"
#include "ui/forms/show_outcome.h"

namespace hd {
namespace {

// The lines of the open sale: "line_no goodno qty".
std::vector<std::string> saleLines(cashier::SaleDesk& desk) {
    std::vector<std::string> out;
    db::Cursor& l = desk.items();
    for (bool more = l.goTop(); more && !l.eof(); more = l.skip())
        out.push_back(l.num("line_no").toString() + " " + l.str("goodno") + " " +
                      l.num("tradeqty").toString());
    return out;
}

std::vector<std::string> sellAndTakeBack(const visits::Clock& clock, const cashier::MemberPicker& pickMember,
                                         const cashier::NumberKeypad& keypad) {
    // clang-format off
    // sketch: docs/architecture.md#the-cashiers-data-session-and-the-open-sale-sale_deskh
    db::DataSession s(*core::globals().data);
    cashier::SaleDesk::openTables(s);
    // core::Tell: where what the procedures say goes; visits::Clock: the time a sale is stamped with
    cashier::SaleDesk desk(s, &ui::showOutcome, clock);
    desk.startSale();                     // the framework's new, then the new-sale procedure
    desk.touchTile("G1");                 // stopped goods refused; priced, recounted, both displays
    desk.enterText("4710001", pickMember);// goods by number then barcode, or a member search
    desk.changeQuantity(keypad);          // keypad: std::optional<Decimal>(start); nullopt = cancelled
    desk.cancelLine();
    // end sketch
    // clang-format on
    return saleLines(desk);
}

}  // namespace

namespace cashier {
namespace {

std::vector<std::string> sellTwo(db::Database& db) {
    // clang-format off
    // sketch: src/cashier/sale_desk.h
    db::DataSession s(db);
    SaleDesk::openTables(s);
    SaleDesk desk(s, &ui::showOutcome);
    desk.startSale();            // the framework's new and the new-sale procedure, as the window's 新增
    desk.touchTile("G001");      // a line from a tile: priced, recounted, shown on both displays
    desk.enterText("4710001");   // the main input box: goods by number or barcode, or a member
    // end sketch
    // clang-format on
    return saleLines(desk);
}

}  // namespace
}  // namespace cashier

namespace {

// A started folder with the goods the examples sell: two tiles' and one typed by its number.
struct Shop : hdtest::CashierSite {
    Shop() {
        for (const char* no : {"G1", "G001", "4710001"}) goods(no, std::string("品項") + no, 30);
    }
};

TEST(Sketches, TheOpenSaleTakesATileAndATypedGoodsAndLetsTheLastGo) {
    Shop shop;
    std::optional<Decimal> started;
    const auto keypad = [&](const Decimal& start) {
        started = start;
        return std::optional<Decimal>(Decimal(3));
    };
    int picked = 0;
    const auto pickMember = [&](const std::string&) {
        ++picked;
        return std::string();
    };
    EXPECT_EQ(sellAndTakeBack([&] { return shop.now; }, pickMember, keypad),
              (std::vector<std::string>{"1 G1 1"}));
    EXPECT_EQ(started, Decimal(1));  // the keypad opened over the typed goods' line
    EXPECT_EQ(picked, 0);            // goods found: no member search
    EXPECT_TRUE(shop.drawer.asked.empty());
}

TEST(Sketches, TheOpenSaleWithoutItsWindow) {
    Shop shop;
    EXPECT_EQ(cashier::sellTwo(shop.data()), (std::vector<std::string>{"1 G001 1", "2 4710001 1"}));
}

}  // namespace
}  // namespace hd
