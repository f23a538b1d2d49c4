// The picture-menu buttons and their pager over a real restaurant file and the cashier's open sale:
// the lists and their pages, the lines an item press writes (quantity, tastes, weight, set items,
// paired promotion), the totals, and the pole display on a pseudo-terminal behind port 1.
#include <gtest/gtest.h>

#include <fstream>

#include "../platform/device/device_test_support.h"
#include "cashier/press_steps.h"
#include "core/globals.h"
#include "ordering/choice.h"
#include "ordering/lists.h"
#include "ordering/picture_menu.h"
#include "picture_fixture.h"
#include "platform/db/engine.h"

using namespace hd;
using namespace hd::ordering;
using hdtest::OrderSite;

namespace {

// Presses picture-menu buttons with the operator's side (keypad, taste window, scale, promotion
// picker) scripted in memory, then reads back what the press left behind. The fixture fills menus
// M1 and M2, opens a sale and builds the host over it. A test sets switches on host->s, queues
// replies in host->answers, presses, and compares the order lines, the boxes, the button lists and
// the messages. Order state carries over from press to press, so cases that count lines or numbers
// start with cancelAndStartAgain, which brings both back to the beginning.
struct Picture : ::testing::Test {
    OrderSite site;
    std::unique_ptr<hdtest::PictureHostInMemory> host;
    void SetUp() override {
        site.flag("2", 205, "1");  // tax included: the total is the lines
        hdtest::pictureMenu(site, "M2", "飲料", 1);
        hdtest::pictureMenu(site, "M1", "主餐", 1);  // same sort key: by menu number
        hdtest::pictureMenu(site, "M9", "隱藏", 0, 0);
        hdtest::menuItem(site, {"M1", 1, "排骨飯", 100, {{"cost", 40.0}, {"goodno", "G100"}}});
        // chkqty with avaqty 0 makes this the item whose remaining quantity is watched: pressing
        // it with remindLeft on says 0 left.
        hdtest::menuItem(site, {"M1", 2, "雞腿飯", 120, {{"chkqty", 1}, {"avaqty", 0.0}}});
        // Marked stopped, so number 3 is missing from the pages expected below, and M1 starts with
        // four items on sale, not five.
        hdtest::menuItem(site, {"M1", 3, "停售飯", 90, {{"stopmk", 1}}});
        hdtest::menuItem(site, {"M1", 4, "雙拼套餐", 200, {{"goodtype", 2}}});
        hdtest::menuItem(site, {"M1", 5, "秤重滷味", 80, {{"weightmk", 1}}});
        hdtest::menuItem(site, {"M2", 1, "紅茶", 30, {{"goodno", "G201"}, {"cost", 8.0}}});
        // The parts of set meal M1/4. Only the tea names a menu item of its own (M2/1), and its
        // order line takes that menu, number and goodno; the other two carry the set's M1 and 4.
        // The blank before 湯 is dropped: its line reads "-湯".
        site.exec(
            "INSERT INTO RNTSTG (tsmno, pkno, goodname, grnmno, igpkno) VALUES ('M1', 4, ' 湯', '', 0), "
            "('M1', 4, '紅茶', 'M2', 1), ('M1', 4, '小菜', '', 0)");
        site.open();
        // The second number is the count of goods buttons: 5 here, of which four carry items on a
        // full page.
        host = std::make_unique<hdtest::PictureHostInMemory>(site, 4, 5, 4);
    }
    // The price defaults to 0 and the tests still expect 100 or 120 on the line, so an item press
    // takes its price from the menu row, not from the button.
    PictureItem item(long long pkno, const char* name, double price = 0, const char* menu = "M1") {
        return {name, menu, pkno, Decimal::fromDouble(price, 4)};
    }
    // "line_no|pkno|bpkno|goodname2|okind|qty|saleprice|tsmno|tsgno" of each line.
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        site.desk->items().scan([&](db::Cursor& r) {
            // One decimal, because a discount line is numbered between whole lines: 9.1 follows
            // 9.0.
            out.push_back(r.num("line_no").toString(1) + "|" + std::to_string(r.integer("pkno")) + "|" +
                          std::to_string(r.integer("bpkno")) + "|" + r.str("goodname2") + "|" +
                          r.str("okind") + "|" + r.num("tradeqty").toString() + "|" +
                          r.num("saleprice").toString() + "|" + r.str("tsmno") + "|" +
                          std::to_string(r.integer("tsgno")));
            // True keeps the scan going to the next line; false would end it.
            return true;
        });
        return out;
    }
};

// Page arithmetic: with item 6 there are five on sale (1, 2, 4, 5, 6) and five buttons, but a page
// takes four, so the fifth item goes to page 2.
TEST_F(Picture, MenusAndTheirItemsOnTheirPages) {
    ASSERT_TRUE(showPictureMenus(*host));
    EXPECT_EQ(host->shown(Container::Categories), "主餐|飲料");  // a menu not shown is on no page
    ButtonList& items = host->lists.at(Container::Goods);
    // Four items on sale fill the five buttons but one: two pages, the pager in mode 2.
    hdtest::menuItem(site, {"M1", 6, "魚排飯", 110});
    ASSERT_TRUE(pictureMenuPress(*host, "M1"));
    EXPECT_EQ(host->fs.prnmenuno, "M1");
    EXPECT_EQ(items.pages, 2);
    EXPECT_EQ(items.page, 1);
    EXPECT_TRUE(items.point1.visible);
    EXPECT_EQ(items.point1.ppmode, 2);
    EXPECT_EQ(host->shown(Container::Goods), "排骨飯|雞腿飯|雙拼套餐|秤重滷味");
    // The menu press also leaves the number of the first item shown as the current one.
    EXPECT_EQ(host->fs.prngno, 1);
    EXPECT_EQ(items.buttons[1].prngno, 2);
    EXPECT_EQ(items.buttons[1].pprice, Decimal(120));
    ASSERT_TRUE(picturePagerPress(*host, 2, true));
    EXPECT_EQ(host->shown(Container::Goods), "魚排飯");
    ASSERT_TRUE(picturePagerPress(*host, 2, true));  // the last page again
    EXPECT_EQ(items.page, 2);
    EXPECT_EQ(host->shown(Container::Goods), "魚排飯");
    // Two presses back from page 2: the first reaches page 1, the second stays there, as the
    // forward press stays on the last page.
    ASSERT_TRUE(picturePagerPress(*host, 2, false));
    ASSERT_TRUE(picturePagerPress(*host, 2, false));
    EXPECT_EQ(items.page, 1);
    EXPECT_EQ(host->shown(Container::Goods), "排骨飯|雞腿飯|雙拼套餐|秤重滷味");
    EXPECT_EQ(host->focused, 4);  // each turn hands the focus back to the order
    // A page past the rows there are (the menu shrank) shows nothing and hides the pager.
    items.page = 5;
    // Page 5 of 2 is not pulled back to the last page. The press still returns true: an empty page
    // is not a failure.
    ASSERT_TRUE(picturePagerPress(*host, 2, true));
    EXPECT_EQ(host->shown(Container::Goods), "");
    EXPECT_FALSE(items.point1.visible);
}

// Nine buttons give eight items a page, so 20 items make three pages starting at items 1, 9 and
// 17, with four on the last. The ninth button carries no item.
TEST_F(Picture, TwentyItemsOnNineButtons) {
    // M3 has items but no menu row; the press lists them all the same. Adding 100 keeps the
    // captions at three digits, so text order and number order agree.
    for (int k = 1; k <= 20; ++k)
        hdtest::menuItem(site, {"M3", k, ("品" + std::to_string(100 + k)).c_str(), 10});
    host->lists.at(Container::Goods) = ButtonList(9);
    ASSERT_TRUE(pictureMenuPress(*host, "M3"));
    ButtonList& items = host->lists.at(Container::Goods);
    EXPECT_EQ(items.pages, 3);
    // Reads the caption anew at each call, since every page turn refills the same buttons.
    const auto first = [&] { return items.buttons[0].caption; };
    EXPECT_EQ(first(), "品101");
    ASSERT_TRUE(picturePagerPress(*host, 2, true));
    EXPECT_EQ(first(), "品109");
    ASSERT_TRUE(picturePagerPress(*host, 2, true));
    EXPECT_EQ(host->shown(Container::Goods), "品117|品118|品119|品120");
    ASSERT_TRUE(picturePagerPress(*host, 2, true));
    EXPECT_EQ(host->shown(Container::Goods), "品117|品118|品119|品120");
    EXPECT_FALSE(items.buttons[8].visible);
}

TEST_F(Picture, ItemLooksFromTheirRowsByTheSwitches) {
    // The condition matches item 1 of both menus, M1/1 and M2/1; only M1 is pressed here. The font
    // field holds name and size split by commas: '細明體,16,' gives 細明體 at 16.
    site.exec("UPDATE RNMENUI SET rngcolor = 255, rngbcolor = 65280, rngfont = '細明體,16,' WHERE pkno = 1");
    struct Case {
        bool font, back;
        std::string name;
        double size;
        int color, backColor;
    };
    // The two switches work independently. pictureRowFont governs the font name, the size and also
    // the text colour; pictureRowBack governs the back colour alone. With font on and back off,
    // the button has text colour 255 on the list's 222.
    for (const Case& c :
         {Case{true, true, "細明體", 16, 255, 65280}, Case{false, true, "標楷體", 14, 0, 65280},
          Case{true, false, "細明體", 16, 255, 222}, Case{false, false, "標楷體", 14, 0, 222}}) {
        host->l.pictureRowFont = c.font;
        host->l.pictureRowBack = c.back;
        ASSERT_TRUE(pictureMenuPress(*host, "M1"));
        const ButtonSlot& b = host->lists.at(Container::Goods).buttons[0];
        EXPECT_EQ(b.fontName, c.name);
        EXPECT_EQ(b.fontSize, c.size);
        EXPECT_EQ(b.textColor, c.color);
        EXPECT_EQ(b.backColor, c.backColor);
        // A row without its own gets the default font text and the list's back colour.
        EXPECT_EQ(host->lists.at(Container::Goods).buttons[1].fontName, "標楷體");
        EXPECT_EQ(host->lists.at(Container::Goods).buttons[1].backColor, 222);
    }
}

TEST_F(Picture, AnItemLineWithItsBatchAndTheBoxes) {
    host->s.remindLeft = true;
    ASSERT_TRUE(pictureItemPress(*host, item(1, "排骨飯")));
    EXPECT_TRUE(site.drawer.asked.empty());  // its quantity is not watched
    ASSERT_TRUE(pictureItemPress(*host, item(2, "雞腿飯")));
    EXPECT_EQ(site.last(), "可訂量剩餘:0");  // said at 0, and ordered all the same
    // Each press makes one line in a batch of its own, so line number, pkno and bpkno run together
    // here; they part once a press writes several lines.
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"1.0|1|1|排骨飯||1|100|M1|1", "2.0|2|2|雞腿飯||1|120|M1|2"}));
    EXPECT_EQ(host->focused, 2);
    site.desk->goLine(1);
    db::Cursor& l = site.desk->items();
    EXPECT_EQ(l.str("goodno"), "G100");
    EXPECT_EQ(l.num("cost"), Decimal(40));
    EXPECT_EQ(l.num("saleprice2"), Decimal(100));
    // imaxno and bmaxno are the highest line and batch numbers given out; the next press continues
    // from them.
    EXPECT_EQ(site.desk->outp().integer("imaxno"), 2);
    EXPECT_EQ(site.desk->outp().integer("bmaxno"), 2);
    EXPECT_EQ(host->boxes().lastName, "雞腿飯");
    EXPECT_EQ(host->boxes().lastQty, Decimal(1));
    EXPECT_EQ(host->boxes().amount, Decimal(220));
    EXPECT_EQ(host->boxes().total, Decimal(220));
    EXPECT_EQ(host->boxes().quantity, Decimal(2));
    // A blank name orders nothing.
    ASSERT_TRUE(pictureItemPress(*host, item(1, "  ")));
    // The blank press returned true: it is passed over, not refused.
    EXPECT_EQ(lines().size(), 2u);
}

// The same three items run through several price sources. The switches stay on from one part to
// the next, so a later part depends on what it resets itself.
TEST_F(Picture, TheKeypadDeliveryAndPromotionPrices) {
    host->s.askQtyOnPicture = true;
    PictureItem pictured = item(1, "排骨飯");
    pictured.pimgmk = true;
    struct Case {
        std::optional<Decimal> typed;
        bool ordered;
        std::string qty;
    };
    // Closing the keypad without a number orders one piece, while a typed 0 or less refuses the
    // press and adds no line.
    for (const Case& c : {Case{std::nullopt, true, "1.000"}, Case{Decimal(0), false, ""},
                          Case{Decimal(-2), false, ""}, Case{Decimal(3), true, "3.000"}}) {
        site.cancelAndStartAgain();
        host->answers.keypad = c.typed;
        EXPECT_EQ(pictureItemPress(*host, pictured), c.ordered);
        EXPECT_EQ(site.desk->currentPkno(), c.ordered ? 1 : 0);  // the last line is current
        if (c.ordered) {
            // Read without goLine: the press leaves the cursor on the line it wrote.
            EXPECT_EQ(site.desk->items().num("tradeqty").toString(3), c.qty);
        }
        EXPECT_EQ(lines().size(), c.ordered ? 1u : 0u);
    }
    // Without a picture no keypad.
    const int asked = host->answers.keypads;
    // This button has no pimgmk, so askQtyOnPicture, still on, does not open the keypad.
    ASSERT_TRUE(pictureItemPress(*host, item(1, "排骨飯")));
    EXPECT_EQ(host->answers.keypads, asked);

    site.cancelAndStartAgain();
    site.exec("UPDATE RNMENUI SET olistprice = 130 WHERE pkno = 1");
    host->s.deliveryPrice = true;
    // The delivery price needs both the switch and this sendtype.
    site.desk->outp().replace("sendtype", db::Value(std::string("外送")));
    ASSERT_TRUE(pictureItemPress(*host, item(1, "排骨飯")));
    ASSERT_TRUE(pictureItemPress(*host, item(2, "雞腿飯")));  // no delivery price: its own
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"1.0|1|1|排骨飯||1|130|M1|1", "2.0|2|2|雞腿飯||1|120|M1|2"}));

    // Within its promotion dates the item takes the promotion price, tastes and all.
    site.cancelAndStartAgain();
    // The test's day falls within the first range, 1 to 7 March, and before the second, which
    // begins on 8 March. Item 1 therefore sells at 79 and item 2 at its own 120. goodtype 1 lets
    // item 1 open its taste set.
    site.exec(
        "UPDATE RNMENUI SET probdate = '2025-03-01', proedate = '2025-03-07', proprice = 79, goodtype = 1 "
        "WHERE pkno = 1");
    site.exec(
        "UPDATE RNMENUI SET probdate = '2025-03-08', proedate = '2025-03-31', proprice = 79 WHERE pkno = 2");
    // F2 goes in before F1, yet F1 is the set asked for below: the choice does not follow the
    // order of insertion.
    site.exec("INSERT INTO RNFSET (tsmno, pkno, fsetno) VALUES ('M1', 1, 'F2'), ('M1', 1, 'F1')");
    host->s.tasteSets = true;
    host->answers.taste = {true, tasteEntry("T1"), "加蛋", Decimal(10)};
    // Back to eating in, because deliveryPrice is still on and item 1 still has its 130.
    site.desk->outp().replace("sendtype", db::Value(std::string("內用")));
    ASSERT_TRUE(pictureItemPress(*host, item(1, "排骨飯")));
    ASSERT_TRUE(pictureItemPress(*host, item(2, "雞腿飯")));
    ASSERT_EQ(host->answers.tasteCalls.size(), 1u);  // type 0 opens no taste set
    EXPECT_EQ(host->answers.tasteCalls[0].fsetno, "F1");
    site.desk->goLine(1);
    EXPECT_EQ(site.desk->items().num("saleprice"), Decimal(79));
    EXPECT_EQ(site.desk->items().str("rem"), "加蛋");
    // The taste's extra charge is kept beside the price, 79 and 10, not added into saleprice.
    EXPECT_EQ(site.desk->items().num("oaddpri"), Decimal(10));
    site.desk->goLine(2);
    EXPECT_EQ(site.desk->items().num("saleprice"), Decimal(120));
}

TEST_F(Picture, ASetMealAndAPairedPromotion) {
    site.cancelAndStartAgain();
    // Seven plain lines first, so that the set meal's lines run from 8 past 10 and the discount's
    // 9.1 must sort between 9.0 and 10.0 as a number.
    for (int k = 0; k < 7; ++k) ASSERT_TRUE(pictureItemPress(*host, item(1, "排骨飯")));
    host->s.pairedPromotions = true;
    host->s.discountShowsAmount = true;
    site.desk->outp().replace("tradetime", db::Value(std::string("12:30")));
    // Pairs set meal M1/4 with tea M2/1. The parameters are, in order: number, name, start time,
    // end time, togo, promt2, mprice, mdis. With promt2 0 the tea keeps its price and mdis becomes
    // a discount line; with 1 it sells at mprice.
    const char* promo =
        "INSERT INTO PROMO (promono, promname, promtype, tsmno, pkno, pbdate, pedate, pbtime, petime, "
        "forhere, togo, "
        "delivery, mrnmno, mpkno, promt2, mprice, mdis) VALUES (?, ?, 2, 'M1', 4, '2025-03-01', "
        "'2025-03-31', ?, ?, "
        "1, ?, 1, 'M2', 1, ?, ?, ?)";
    site.exec(promo, {"P1", "配紅茶折20", "11:00", "14:00", 1, 0, 0.0, 20.0});
    site.exec(promo, {"P2", "晚餐配紅茶", "17:00", "20:00", 1, 1, 15.0, 0.0});  // not at 12:30
    site.exec(promo, {"P3", "外帶配紅茶", "11:00", "14:00", 0, 1, 15.0, 0.0});  // not to take away
    site.desk->outp().replace("sendtype", db::Value(std::string("外帶")));
    host->answers.promono = "P1";
    ASSERT_TRUE(pictureItemPress(*host, item(4, "雙拼套餐")));
    // One picker call with one row in it: P2 and P3 are sifted out before the operator is asked.
    ASSERT_EQ(host->answers.offered.size(), 1u);
    ASSERT_EQ(host->answers.offered[0].size(), 1u);
    const std::vector<std::string> all = lines();
    ASSERT_EQ(all.size(), 7u + 6u);
    // The paired tea and its discount are written before the parts of the set. The discount shares
    // the tea's batch 9 and takes pkno 10 but no whole line number, so from there on pkno runs one
    // ahead of line_no. The parts go back to batch 8, the set's own, at price 0.
    EXPECT_EQ(
        std::vector<std::string>(all.begin() + 7, all.end()),
        (std::vector<std::string>{"8.0|8|8|雙拼套餐||1|200|M1|4", "9.0|9|9|紅茶||1|30|M2|1",
                                  "9.1|10|9|搭配促銷單品折讓(20元)|折|1|-20||0", "10.0|11|8|-湯|附|1|0|M1|4",
                                  "11.0|12|8|-紅茶|附|1|0|M2|1", "12.0|13|8|-小菜|附|1|0|M1|4"}));
    site.desk->goLine(12);
    EXPECT_EQ(site.desk->items().str("goodno"), "G201");  // the set item is menu item M2/1
    // Seven lines, the set meal and the paired item: the set items and the discount are not counted.
    EXPECT_EQ(host->boxes().quantity, Decimal(9));
    // kindTotal sums the discount lines, and the same 20 is already taken off the amount: 700 +
    // 200 + 30 - 20 = 910.
    EXPECT_EQ(host->boxes().kindTotal, Decimal(-20));
    EXPECT_EQ(host->boxes().amount, Decimal(700 + 200 + 30 - 20));

    // A promotional price takes no discount line; a number the picker makes up adds nothing.
    site.cancelAndStartAgain();
    site.desk->outp().replace("sendtype", db::Value(std::string("外帶")));
    // 18:00 lies in P2's window of 17:00 to 20:00 and past P1's end at 14:00.
    site.desk->outp().replace("tradetime", db::Value(std::string("18:00")));
    host->answers.promono = "P2";
    ASSERT_TRUE(pictureItemPress(*host, item(4, "雙拼套餐")));
    EXPECT_EQ(lines()[1], "2.0|2|2|紅茶||1|15|M2|1");
    // The set meal, the tea at 15 and three parts make five lines; a discount line would have made
    // six.
    EXPECT_EQ(lines().size(), 5u);
    host->answers.promono = "P9";
    ASSERT_TRUE(pictureItemPress(*host, item(4, "雙拼套餐")));
    // P9 was not among the offers, so no paired line is added, but the set meal itself is still
    // ordered: 5 + 4 = 9.
    EXPECT_EQ(lines().size(), 9u);
}

// What an item press says goes to its host's tell, not to a box of its own: the quantity left, said
// as the press goes on, and no weight, which ends it.
TEST_F(Picture, AnItemPressSaysWhatItHasToSayThroughItsHost) {
    // The host keeps the outcomes in told, which is why the drawer's list of boxes must stay empty
    // below.
    host->keepTold = true;
    host->s.remindLeft = true;
    host->s.scale = true;
    host->s.scaleTries = 1;
    ASSERT_TRUE(pictureItemPress(*host, item(2, "雞腿飯")));
    // No weight is queued and one try is allowed, so this press fails, while the quantity message
    // before it did not stop its own press.
    EXPECT_FALSE(pictureItemPress(*host, item(5, "秤重滷味")));
    // The order matters too: the reminder of the first press, then the refusal of the second.
    EXPECT_EQ(host->told,
              (std::vector<core::Outcome>{core::Outcome::info("可訂量剩餘:0"), cashier::kNoWeight}));
    EXPECT_TRUE(site.drawer.asked.empty());
    EXPECT_EQ(lines().size(), 1u);
}

TEST_F(Picture, TheScaleInTextAndNumberModes) {
    host->s.scale = true;
    host->s.scaleCatties = true;
    host->s.scaleTries = 3;
    struct Case {
        bool text;
        std::deque<std::optional<std::string>> answers;
        std::string qty, weightText;
    };
    // In text mode the first two answers, none and "0,kg", use up tries, and the third counts. The
    // quantity stays 1.250 and the weight is written out: 1.25 x 16 = 20 taels, or 1斤4兩. In number
    // mode the quantity itself becomes the 20 taels and no text is written.
    for (const Case& c : {Case{true, {std::nullopt, "0,kg", "1.25,kg"}, "1.250", "1斤4兩"},
                          Case{false, {"1.25"}, "20.000", ""}}) {
        site.cancelAndStartAgain();
        host->s.scaleText = c.text;
        host->answers.weights = c.answers;
        ASSERT_TRUE(pictureItemPress(*host, item(5, "秤重滷味")));
        EXPECT_EQ(site.desk->items().num("tradeqty").toString(3), c.qty);
        ASSERT_EQ(lines().size(), 1u);
        site.desk->goLine(1);
        EXPECT_EQ(site.desk->items().str("gnote1"), c.weightText);
        // The box shows one piece whatever the weight on the line.
        EXPECT_EQ(host->boxes().lastQty, Decimal(1));
    }
    // No weight after the last try: said, and nothing ordered.
    site.cancelAndStartAgain();
    host->answers.weights = {"0", std::nullopt, "-0.50,kg"};  // below 0: no reading either
    // Set back to 0 so that the count below covers this press alone: three tries, three readings.
    host->answers.readings = 0;
    EXPECT_FALSE(pictureItemPress(*host, item(5, "秤重滷味")));
    EXPECT_EQ(host->answers.readings, 3);
    EXPECT_EQ(site.last(), "讀取重量為0,請重試!");
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(host->boxes().lastName, "");
    // The failed press gave out no batch number.
    EXPECT_EQ(site.desk->outp().integer("bmaxno"), 0);
    // An item not weighed reads no scale.
    ASSERT_TRUE(pictureItemPress(*host, item(1, "排骨飯")));
    EXPECT_EQ(host->answers.readings, 3);
}

TEST_F(Picture, WhatTheSaleCannotHoldIsNotAdded) {
    ASSERT_TRUE(pictureItemPress(*host, item(1, "排骨飯")));
    host->s.askQtyOnPicture = true;
    // Far above the 999,999,999 the quantity column accepts, so the sale refuses the line after
    // the keypad has accepted the number.
    host->answers.keypad = *Decimal::parse("99999999999");
    PictureItem big = item(4, "雙拼套餐");
    big.pimgmk = true;
    EXPECT_FALSE(pictureItemPress(*host, big));
    EXPECT_EQ(site.last(), "數量 (OPITEM.tradeqty)超出範圍,最大 999,999,999,請重新輸入!");
    EXPECT_EQ(lines(), (std::vector<std::string>{"1.0|1|1|排骨飯||1|100|M1|1"}));
    // The refusal leaves the counters at 1; otherwise the next line would be numbered 3 and leave
    // a gap.
    EXPECT_EQ(site.desk->outp().integer("imaxno"), 1);
    EXPECT_EQ(site.desk->outp().integer("bmaxno"), 1);
    EXPECT_EQ(host->boxes().amount, Decimal(100));
    // The next press takes the keys the refused one gave back.
    host->answers.keypad = Decimal(2);
    // The same button with a quantity of 2 goes through and gets line, pkno and batch 2.
    ASSERT_TRUE(pictureItemPress(*host, big));
    EXPECT_EQ(lines()[1], "2.0|2|2|雙拼套餐||2|200|M1|4");
}

// An amount no number holds is said as such, as the goods order button says it, not as the total of
// an earlier refusal; the press adds nothing.
TEST_F(Picture, AnAmountBeyondReckoningIsSaidAsSuchAndAddsNothing) {
    ASSERT_TRUE(pictureItemPress(*host, item(1, "排骨飯")));
    host->s.tasteSets = true;
    // Item 2 opens the taste window only with goodtype 1 and a taste set row, so both are added;
    // the oversized amount comes in through that window.
    site.exec("UPDATE RNMENUI SET goodtype = 1 WHERE pkno = 2");
    site.exec("INSERT INTO RNFSET (tsmno, pkno, fsetno) VALUES ('M1', 2, 'F1')");
    // All bits set and shifted right by one gives 2^127 - 1, the largest signed 128-bit value. As
    // the raw value of a Decimal it leaves no room for the item's price to be added.
    const Decimal beyond = Decimal::fromRaw(static_cast<__int128>(~static_cast<unsigned __int128>(0) >> 1));
    host->answers.taste = {true, tasteEntry("T1"), "加蛋", beyond};
    EXPECT_FALSE(pictureItemPress(*host, item(2, "雞腿飯")));
    EXPECT_EQ(site.last(), "金額超出範圍,無法計算");
    EXPECT_EQ(lines(), (std::vector<std::string>{"1.0|1|1|排骨飯||1|100|M1|1"}));
    EXPECT_EQ(site.desk->outp().integer("imaxno"), 1);
    EXPECT_EQ(site.desk->outp().integer("bmaxno"), 1);
}

// The set meal is pressed first and the item with a taste second, so the display's two text lines
// must follow the latest press while the count covers both.
TEST_F(Picture, TheCustomerDisplayShowsTheLinesByTheirOwnNames) {
    site.flag("5", 178, "1");
    site.flag("5", 179, "0");
    host->s.customerDisplay = true;
    host->s.tasteSets = true;
    site.exec("UPDATE RNMENUI SET goodtype = 1 WHERE pkno = 1");
    site.exec("INSERT INTO RNFSET (tsmno, pkno, fsetno) VALUES ('M1', 1, 'F1')");
    host->answers.taste = {true, tasteEntry("T1"), "加蛋", Decimal(10)};
    ASSERT_TRUE(pictureItemPress(*host, item(4, "雙拼套餐")));
    ASSERT_TRUE(pictureItemPress(*host, item(1, "排骨飯")));
    // Reads the display tables through a second connection to the same file, so what is checked
    // has really been written there.
    auto e = db::openSqlite(site.g().free->path());
    std::vector<std::string> shown;
    // Rows with _del set are left out as deleted.
    e->query("SELECT pkno, goodname2, rem, saleprice, delmark FROM SCR2_DATAI WHERE _del = 0 ORDER BY pkno",
             {}, [&](const db::RowReader& r) {
                 shown.push_back(r.text(0) + "|" + r.text(1) + "|" + r.text(2) + "|" +
                                 Decimal::fromDouble(r.real(3), 0).toString() + "|" + r.text(4));
                 return true;
             });
    // Here the taste is part of the price: 100 + 10 = 110, unlike the order line, which keeps the
    // two apart.
    EXPECT_EQ(shown, (std::vector<std::string>{"1|雙拼套餐||200|0", "2|-湯||0|0", "3|-紅茶||0|0",
                                               "4|-小菜||0|0", "5|排骨飯|加蛋|110|0"}));
    std::string line1, line2, count;
    e->query("SELECT scr_line1, scr_line2, itemcount FROM SCR2_DATA WHERE _del = 0", {},
             [&](const db::RowReader& r) {
                 line1 = r.text(0);
                 line2 = r.text(1);
                 count = r.text(2);
                 // Stops after the first row.
                 return false;
             });
    EXPECT_EQ(line1, "排骨飯加蛋");
    EXPECT_EQ(line2, "1 X 110=110");
    EXPECT_EQ(count, "2");  // the set items are not counted
}

// Uses no fixture, because the restaurant file has to exist in its earlier shape before the site
// opens it.
TEST(PictureFiles, AnEarlierFileTakesThePicturesAndAButtonShowsOnlyAFileThatIsThere) {
    OrderSite site;
    const std::string file = (site.dir.path() / "older.db").string();
    {
        // The inner block closes the earlier file before it is opened again below with the current
        // tables.
        db::Catalogue older;  // the items before they had pictures
        older.addTable(
            {"RNMENUI",
             db::Dbc::Free,
             {{"tsmno", db::C(10)}, {"pkno", db::I()}, {"goodname", db::C(100)}, {"tiindex", db::I()}},
             {}});
        std::unique_ptr<db::Database> d = db::Database::open(file, older);
        d->createFreeTable("RNMENUI");
        d->execute(
            hdtest::sql("INSERT INTO RNMENUI (tsmno, pkno, goodname, tiindex) VALUES ('M1', 3, '舊飯', 3)"),
            {});
    }
    // Opening the file brings RNMENUI up to the current columns and keeps its row: 舊飯 is still
    // listed below, with no photo path.
    site.rn = openRestaurantData(file);
    EXPECT_TRUE(site.rn->tableMatches("RNMENUI"));
    const std::string picture = (site.dir.path() / "rice.png").string();
    // The button test asks whether the file is there, so three letters do instead of an image. The
    // temporary stream writes and closes the file at the end of this statement.
    std::ofstream(picture) << "png";
    hdtest::pictureMenu(site, "M1", "主餐", 1);
    site.exec("UPDATE RNMENU SET photopath = ?", {picture});
    hdtest::menuItem(site, {"M1", 1, "排骨飯", 100, {{"photopath", picture}}});
    hdtest::menuItem(site, {"M1", 2, "雞腿飯", 120, {{"photopath", picture + ".gone"}}});
    site.open();
    // Four goods buttons hold the three items on one page, so all of them can be compared at once.
    hdtest::PictureHostInMemory host(site, 3, 4, 3);
    ASSERT_TRUE(showPictureMenus(host));
    EXPECT_TRUE(host.lists.at(Container::Categories).buttons[0].pimgmk);
    ASSERT_TRUE(pictureMenuPress(host, "M1"));
    EXPECT_EQ(host.shown(Container::Goods), "排骨飯|雞腿飯|舊飯");
    const std::vector<ButtonSlot>& b = host.lists.at(Container::Goods).buttons;
    EXPECT_EQ(b[0].ppath, picture);
    EXPECT_TRUE(b[0].pimgmk);
    EXPECT_FALSE(b[1].pimgmk);  // the file is gone
    EXPECT_FALSE(b[2].pimgmk);  // the earlier row has none
}

TEST(PictureWeight, CattiesAndTaels) {
    struct Case {
        const char* taels;
        const char* text;
    };
    // Sixteen taels make a catty: 36.5 is 2 x 16 + 4.5, written 2斤4兩5. Below 16 the catty part is
    // left out, but at exactly 16 the 0兩 stays. Only tenths are shown, and 1.25 gives 2, not 3.
    for (const Case& c : {Case{"20", "1斤4兩"}, Case{"1.25", "1兩2"}, Case{"16", "1斤0兩"},
                          Case{"36.5", "2斤4兩5"}, Case{"0.5", "0兩5"}})
        EXPECT_EQ(weightText(*Decimal::parse(c.taels)), c.text) << c.taels;
}

// ---------------------------------------------------------------- the pole display

struct PolePicture : Picture {
    std::unique_ptr<hdtest::PtyPair> pty;
    // The terminal comes first because its path must be in _xcomports before the base SetUp opens
    // the sale. This override hides the base one, so it is called by name.
    void SetUp() override {
        pty = std::make_unique<hdtest::PtyPair>();
        site.g()._xcomports = "1=" + pty->nearPath();
        Picture::SetUp();
        host->s.pole = true;
        host->p.port = 1;
        // Drains the terminal, so that each later read returns just the bytes of the press before
        // it.
        pty->readFar(std::chrono::milliseconds(200));  // what the new sale sent, if anything
        // The result is dropped on purpose: asking clears the mark that the port was opened, and
        // later questions start fresh.
        pty->nearOpened();
    }
};

TEST_F(PolePicture, TheThreeKindsOfDisplay) {
    using hdtest::big5;
    using hdtest::hex;
    const std::string ff = "\x0c";
    host->s.poleKind = '0';
    ASSERT_TRUE(pictureItemPress(*host, item(1, "排骨飯")));
    // Kind 0 sends the name, the quantity with the price, and the subtotal, all in full-width Big5
    // after the form feed.
    EXPECT_EQ(hex(pty->readFar()),
              hex(ff + big5("排骨飯　　　　　　　　　　　　") + big5("Ｘ　　　　１　　　　　　１００") +
                  big5("小計：　　　　　　　　　１００")));
    host->s.poleKind = '1';
    ASSERT_TRUE(pictureItemPress(*host, item(2, "雞腿飯")));
    // Kind 1 is plain ASCII and shows the line's price, 120, with the order's total, 100 + 120 =
    // 220.
    EXPECT_EQ(hex(pty->readFar()), hex(ff + "PRICE:           120" + "TOTAL:           220"));
    // The price display the screen keeps open: the unit price, or the total.
    device::SerialPort priceDisplay(device::PortMap::parse("1=" + pty->nearPath()));
    priceDisplay.setCommPort(1);
    ASSERT_TRUE(priceDisplay.open());
    // The host holds a bare pointer to this local port, so it is good only until the test ends.
    host->p.zdmscom2 = &priceDisplay;
    host->s.poleKind = '2';
    ASSERT_TRUE(pictureItemPress(*host, item(1, "排骨飯")));
    // The third press shows its unit price of 100, not the total of 320, and ends in s1.
    EXPECT_EQ(hex(pty->readFar()), hex("\x1bQA100\r\x1bs1"));
    host->s.poleUnitPrice = false;
    ASSERT_TRUE(pictureItemPress(*host, item(1, "排骨飯")));
    // The fourth shows the total, 100 + 120 + 100 + 100 = 420, and ends in s2.
    EXPECT_EQ(hex(pty->readFar()), hex("\x1bQA420\r\x1bs2"));
    priceDisplay.close();
    // Clears the mark left by the openings above; otherwise the last check would see those and not
    // the press it is about.
    pty->nearOpened();
    // No display attached: no port is opened.
    host->s.pole = false;
    host->s.poleKind = '0';
    ASSERT_TRUE(pictureItemPress(*host, item(1, "排骨飯")));
    EXPECT_FALSE(pty->nearOpened());
}

}  // namespace
