// The flavour-group and set-meal-group pagers, the taste pager, and the two taste buttons over a
// real restaurant file and the cashier's open sale: pages and their counters, marks from the choice
// strings, the taste set's fewest and most, and a taste put on and taken off an order line.
#include "ordering/taste.h"

#include <gtest/gtest.h>

#include "core/globals.h"
#include "ordering/choice.h"
#include "ordering/lists.h"
#include "ordering/pagers.h"
#include "picture_fixture.h"
#include "ui/forms/show_outcome.h"

using namespace hd;
using namespace hd::ordering;
using hdtest::OrderSite;

namespace {

// Fixture for the group pagers. The lists have four buttons and a page fills three of them, so the
// five flavour groups and the four set-meal groups both need two pages. The form set points at
// menu M1, category 1, goods 11, and most of the rows below are keyed to that goods.
struct Groups : ::testing::Test {
    OrderSite site;
    std::unique_ptr<hdtest::MemoryHost> host;
    void SetUp() override {
        host = std::make_unique<hdtest::MemoryHost>(*site.rn, site.data(), 4);
        host->lists.emplace(Container::FlavourGroups, ButtonList(4));
        host->lists.emplace(Container::SetMealGroups, ButtonList(4));
        host->l.categoryBack = 555;
        FormSet& fs = host->fs;
        fs.prnmenuno = "M1";
        fs.prnkno = 1;
        fs.prngno = 11;
        // Line numbers run against the codes: G5 gets line_no 1 and G1 gets 5. Page 1 is therefore
        // G5, G4, G3 and page 2 is G2, G1; a list sorted by code or by insertion would fail the
        // tests.
        for (int k = 1; k <= 5; ++k) {
            const std::string g = "G" + std::to_string(k);
            site.exec("INSERT INTO RNMMGT (tsmno, kpkno, gpkno, grntno, line_no) VALUES ('M1', 1, 11, ?, ?)",
                      {g, 6 - k});  // stored backwards: the list goes by line_no
            // G3 stays without a name row. The list must keep a group whose name is not found,
            // because dropping it would move G2 up to page 1.
            if (k != 3) site.exec("INSERT INTO RNTST (grntno, grntname) VALUES (?, ?)", {g, "組" + g});
        }
        // A group of goods 12, which must not show up while prngno is 11.
        site.exec("INSERT INTO RNMMGT (tsmno, kpkno, gpkno, grntno, line_no) VALUES ('M1', 1, 12, 'X9', 1)");
        // K1 hangs on the category and not on one goods, so it stays out of the list until
        // podatatype is "1".
        site.exec("INSERT INTO RNMMKT (tsmno, kpkno, grntno, line_no) VALUES ('M1', 1, 'K1', 1)");
        site.exec("INSERT INTO RNTST (grntno, grntname) VALUES ('K1', '類別口味')");
        for (int k = 1; k <= 4; ++k)
            site.exec(
                "INSERT INTO RNMMGP (tsmno, kpkno, gpkno, grntno, pkname, line_no) VALUES ('M1', 1, 11, ?, "
                "?, ?)",
                {"P" + std::to_string(k), "套餐組" + std::to_string(k), k});
    }
    // Looking the list up with at() throws when the container has none, so a test cannot pass on
    // an empty list made by the lookup itself.
    ButtonList& list(Container c) { return host->lists.at(c); }
};

TEST_F(Groups, FlavourGroupsTurnWithinTheirPagesAndNeverFillTheLastButton) {
    ButtonList& l = list(Container::FlavourGroups);
    l.pages = 2;  // five groups on three places a page, as the flavour window set them
    l.page = 1;
    // Mode 2 turns the group lists; the last argument is true for next and false for back.
    ASSERT_TRUE(flavourPagerPress(*host, 2, true));
    EXPECT_EQ(l.page, 2);
    EXPECT_EQ(host->shown(Container::FlavourGroups), "組G2|組G1");  // line_no 4, 5
    EXPECT_EQ(l.buttons[0].prngsno, "G2");
    EXPECT_EQ(l.buttons[0].caption, "組G2");
    EXPECT_TRUE(l.point1.visible);
    ASSERT_TRUE(flavourPagerPress(*host, 2, true));  // next on the last page shows it again
    EXPECT_EQ(l.page, 2);
    EXPECT_EQ(l.buttons[1].prngsno, "G1");
    ASSERT_TRUE(flavourPagerPress(*host, 2, false));
    EXPECT_EQ(l.page, 1);
    // G3 has no name: its button shows blank but stands, with its group.
    EXPECT_EQ(l.buttons[2].prngsno, "G3");
    EXPECT_TRUE(l.buttons[2].visible);
    EXPECT_EQ(l.buttons[2].caption, "");
    // Three groups fill page 1, so the fourth button is hidden although G2 and G1 still wait on
    // page 2.
    EXPECT_FALSE(l.buttons[3].visible);
    ASSERT_TRUE(flavourPagerPress(*host, 2, false));  // back on page 1 stays there
    EXPECT_EQ(l.page, 1);
    EXPECT_EQ(l.buttons[0].prngsno, "G5");
}

TEST_F(Groups, BackKeepsTheGroupButtonsLooksNextGivesTheDefaults) {
    ButtonList& l = list(Container::FlavourGroups);
    l.pages = 2;
    l.page = 2;
    // Looks unlike the defaults are put on by hand to tell the two directions apart: back refills
    // the button and leaves them, next overwrites them with the host's font and the categoryBack
    // of 555 from SetUp.
    l.buttons[0].fontName = "細明體";
    l.buttons[0].backColor = 42;
    ASSERT_TRUE(flavourPagerPress(*host, 2, false));
    EXPECT_EQ(l.buttons[0].fontName, "細明體");
    EXPECT_EQ(l.buttons[0].backColor, 42);
    ASSERT_TRUE(flavourPagerPress(*host, 2, true));
    EXPECT_EQ(l.buttons[0].fontName, host->l.fontName);
    EXPECT_EQ(l.buttons[0].backColor, 555);
}

TEST_F(Groups, TheListFollowsPodatatypeAndTheModes) {
    ButtonList& l = list(Container::FlavourGroups);
    l.pages = 1;
    l.page = 1;
    // The goods number is still 11 here, yet the five groups of that goods give way to the single
    // category group K1.
    host->fs.podatatype = "1";  // the category's groups, whatever the goods
    ASSERT_TRUE(flavourPagerPress(*host, 2, true));
    EXPECT_EQ(host->shown(Container::FlavourGroups), "類別口味");
    // Modes 1, 0 and above 3 touch no list; the host is refreshed all the same.
    for (int mode : {0, 1, 4}) {
        // Both pagers are pressed once in a round, hence two refreshes. The captions and the page
        // are compared as well, so a mode that refreshed but also turned the list would be caught.
        const int before = host->refreshes;
        ASSERT_TRUE(flavourPagerPress(*host, mode, true));
        ASSERT_TRUE(setMealPagerPress(*host, mode, false));
        EXPECT_EQ(host->refreshes, before + 2);
        EXPECT_EQ(host->shown(Container::FlavourGroups), "類別口味");
        EXPECT_EQ(l.page, 1);
    }
}

TEST_F(Groups, SetMealGroupsShowTheirOwnNames) {
    ButtonList& l = list(Container::SetMealGroups);
    l.pages = 2;
    l.page = 1;
    // P1 to P3 fill page 1, which leaves P4 alone on page 2. A group button carries no price of
    // its own, so pprice must read 0.
    ASSERT_TRUE(setMealPagerPress(*host, 2, true));
    EXPECT_EQ(host->shown(Container::SetMealGroups), "套餐組4");
    EXPECT_EQ(l.buttons[0].prngsno, "P4");
    EXPECT_EQ(l.buttons[0].pprice, Decimal(0));
}

TEST_F(Groups, ItemPagerBackFromAPageNeverSetShowsPageOneAndLeavesTheCounter) {
    for (int k = 1; k <= 5; ++k)
        site.exec("INSERT INTO RNTSTGI (grntno, pkno, line_no, pkgoodname) VALUES ('P1', ?, ?, ?)",
                  {k, k, "菜" + std::to_string(k)});
    // The item list belongs to the set-meal group named in prngsno, and its marks come from the
    // choice string in lcPmemo, so both are set before the press.
    host->fs.prngsno = "P1";
    host->fs.lcPmemo = setMealEntry("P1", 2, 3);  // item 2 chosen three times
    ButtonList& l = list(Container::SetMealItems);
    l.pages = 2;
    // A page of 0 stands for a list that was never shown. Back cannot go lower, so it shows the
    // items of page 1 and leaves the counter at 0 instead of correcting it to 1.
    l.page = 0;
    ASSERT_TRUE(setMealPagerPress(*host, 3, false));
    EXPECT_EQ(l.page, 0);
    EXPECT_EQ(host->shown(Container::SetMealItems), "菜1|菜2|菜3");
    // The entry for item 2 marks the second button and hands it the quantity 3 from the string,
    // not a count of entries.
    EXPECT_TRUE(l.buttons[1].pselect);
    EXPECT_EQ(l.buttons[1].pqty, 3);
}

TEST(RestaurantFile, AnEarlierLayoutIsBroughtOverWithItsRows) {
    hdtest::OrderSite site;
    const std::string file = (site.dir.path() / "older.db").string();
    {
        // The older file is made in a block of its own so that its database object is destroyed
        // before openRestaurantData opens the same path. Its RNTSTG has two columns and lacks
        // tsmno; TASTE is not there at all.
        db::Catalogue older;
        older.addTable({"RNTSTG", db::Dbc::Free, {{"grntno", db::C(20)}, {"addmark", db::I()}}, {}});
        std::unique_ptr<db::Database> d = db::Database::open(file, older);
        d->createFreeTable("RNTSTG");
        d->execute(hdtest::sql("INSERT INTO RNTSTG (grntno, addmark) VALUES ('P1', 1)"), {});
    }
    std::unique_ptr<db::Database> d = openRestaurantData(file);
    // Opening must do both: bring the existing table to the current layout and create the tables
    // the file did not have.
    EXPECT_TRUE(d->tableMatches("RNTSTG"));
    EXPECT_TRUE(d->hasTable("TASTE"));
    std::string row;
    d->query(hdtest::sql("SELECT grntno, addmark, tsmno FROM RNTSTG"), {}, [&](const db::RowReader& r) {
        row = r.text(0) + "|" + r.text(1) + "|" + r.text(2);
        return false;
    });
    // The old values survive the change, and the added tsmno column reads as empty text for a row
    // written before it existed.
    EXPECT_EQ(row, "P1|1|");
}

// ---------------------------------------------------------------- the taste pager

struct Tastes : ::testing::Test {
    // Twelve tastes for a host of six buttons, of which a page fills five. The rows are stored
    // from T12 down to T01, so the order seen in the tests comes from the list and not from
    // insertion.
    OrderSite site;
    std::unique_ptr<hdtest::MemoryHost> host;
    void SetUp() override {
        host = std::make_unique<hdtest::MemoryHost>(*site.rn, site.data(), 6);
        host->l.menuBack = 321;
        host->l.fontString = "標楷體,14,";
        for (int k = 12; k >= 1; --k) {
            char no[8];
            std::snprintf(no, sizeof no, "T%02d", k);
            // The price equals the number, so T07 costs 7, while tindex runs the other way, from
            // 19 for T01 to 8 for T12. T05 is stopped and T06 carries ubermk, which gives the
            // filters one row each to leave out.
            hdtest::taste(site, no, std::string("味" + std::to_string(k)).c_str(), k,
                          {{"tindex", 20 - k}, {"stopmk", k == 5 ? 1 : 0}, {"ubermk", k == 6 ? 1 : 0}});
        }
    }
    // _xprogram is a process-wide global. Without this reset, a test that sets it would change
    // which tastes later tests see.
    ~Tastes() override { core::globals()._xprogram.clear(); }
};

TEST_F(Tastes, PagesOfFiveAndTheMarksOfTheLineUnderTheCursor) {
    host->fs.lcGnow_omemo = tasteEntry("T07") + tasteEntry("T1");  // T1 is no taste: T10 stays unmarked
    ASSERT_TRUE(showTastes(*host));
    ButtonList& l = host->lists.at(Container::Menus);
    // Twelve tastes at five a page round up to 3 pages. With no program name set, the stopped T05
    // is counted and listed like the others.
    EXPECT_EQ(l.pages, 3);
    EXPECT_TRUE(l.point1.visible);
    EXPECT_EQ(host->shown(Container::Menus), "味1|味2|味3|味4|味5");
    ASSERT_TRUE(tastePagerPress(*host, true));
    EXPECT_EQ(host->shown(Container::Menus), "味6|味7|味8|味9|味10");
    EXPECT_TRUE(l.buttons[1].pselect);
    // T10 sits on the fifth button of page 2. A plain search for the text "T1" would mark it;
    // comparing whole entries does not.
    EXPECT_FALSE(l.buttons[4].pselect);
    EXPECT_EQ(l.buttons[1].ptasteno, "T07");
    EXPECT_EQ(l.buttons[1].pprice, Decimal(7));
    ASSERT_TRUE(tastePagerPress(*host, true));
    ASSERT_TRUE(tastePagerPress(*host, true));  // the last page again
    EXPECT_EQ(l.page, 3);
    EXPECT_EQ(host->shown(Container::Menus), "味11|味12");
    // Three presses back from page 3 go to 2, to 1, and then stay on 1.
    ASSERT_TRUE(tastePagerPress(*host, false));
    ASSERT_TRUE(tastePagerPress(*host, false));
    ASSERT_TRUE(tastePagerPress(*host, false));
    EXPECT_EQ(l.page, 1);
    EXPECT_EQ(host->shown(Container::Menus), "味1|味2|味3|味4|味5");
    // No row colours: the default font text and back colour.
    EXPECT_EQ(l.buttons[0].fontName, "標楷體");
    EXPECT_EQ(l.buttons[0].backColor, 321);
}

TEST_F(Tastes, TheRestaurantVersionListsOnSaleTastesBySortKey) {
    core::globals()._xprogram = "ZDQW_RNV80";
    EXPECT_EQ(tasteCount(*site.rn), 11);                          // T05 is stopped
    // Under this program name the sort key decides: T12 has 20 - 12 = 8, the lowest tindex, and so
    // comes before T01 with 19.
    EXPECT_EQ(tasteList(*site.rn, 0, 1).front().tasteno, "T12");  // tindex 8
    // The flag is read again at the next count, so setting it takes effect without reopening
    // anything: 11 on sale less T06 gives 10.
    site.flag("0", 199, "!");
    EXPECT_EQ(tasteCount(*site.rn), 10);  // and T06 is a delivery platform's
}

TEST_F(Tastes, RowLooksFollowTheSwitches) {
    site.exec(
        "UPDATE TASTE SET rntcolor = 255, rntbcolor = 65280, rntfont = '細明體,18,' WHERE tasteno = 'T01'");
    // One row with its own colours and font is drawn under three switch settings. The font switch
    // governs the text colour too: with it off, the text colour is 0 and not the row's 255. The
    // back switch alone decides between 65280 and the default 321.
    struct Case {
        bool font, back;
        std::string name;
        int color, backColor;
    };
    for (const Case& c : {Case{true, true, "細明體", 255, 65280}, Case{false, true, "標楷體", 0, 65280},
                          Case{true, false, "細明體", 255, 321}}) {
        host->l.pictureRowFont = c.font;
        host->l.pictureRowBack = c.back;
        // The switches are read whenever the list is shown, so one host serves all three cases.
        ASSERT_TRUE(showTastes(*host));
        const ButtonSlot& b = host->lists.at(Container::Menus).buttons[0];
        EXPECT_EQ(b.fontName, c.name);
        EXPECT_EQ(b.textColor, c.color);
        EXPECT_EQ(b.backColor, c.backColor);
    }
}

// ---------------------------------------------------------------- the taste-set window's button

struct TasteSet : ::testing::Test {
    OrderSite site;
    FormSet fs;
    // There is a slot for each button of the window, but SetUp fills only the first five; the rest
    // keep an empty code and must never count as chosen.
    std::vector<ButtonSlot> buttons = std::vector<ButtonSlot>(kTasteSetButtons);
    void SetUp() override {
        // A, A1 and A12 begin alike on purpose, to show that codes are compared whole. Prices are
        // the position plus one: A 1, B 2, C 3, A1 4, A12 5.
        const char* codes[] = {"A", "B", "C", "A1", "A12"};
        const char* names[] = {"少鹽", "去蔥", "加辣", "微糖", "半糖"};
        for (int k = 0; k < 5; ++k) {
            hdtest::taste(site, codes[k], names[k], k + 1);
            buttons[static_cast<size_t>(k)].ptasteno = codes[k];
            buttons[static_cast<size_t>(k)].visible = true;
        }
        site.exec(
            "INSERT INTO FLAVOR (fsetno, minqty, maxqty) VALUES ('S22', 2, 2), ('S23', 2, 3), "
            "('S02', 0, 2)");
    }
    // Finds the slot by its code, or gives -1. The tests press only codes that SetUp placed, so
    // the result can be used as an index.
    int at(const char* code) {
        for (size_t k = 0; k < buttons.size(); ++k)
            if (buttons[k].ptasteno == code) return static_cast<int>(k);
        return -1;
    }
    // Builds the choice string and the button marks together, since a press works on both and they
    // have to agree beforehand. Slots without a code are left unmarked.
    void choose(const std::vector<const char*>& codes) {
        fs.pmemo.clear();
        for (const char* c : codes) fs.pmemo += tasteEntry(c);
        for (ButtonSlot& b : buttons) b.pselect = !b.ptasteno.empty() && tasteChosen(fs.pmemo, b.ptasteno);
    }
};

TEST_F(TasteSet, TheSetsFewestAndMost) {
    struct Case {
        const char* set;
        std::vector<const char*> before;
        const char* press;
        bool chosenAfter;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"S22", {"A", "B"}, "C", false, "本調味組合最多複選2項,目前已選擇2項,請確認!"},
        {"S22", {"A", "B"}, "A", true, "本調味組合最少複選2項,目前已選擇2項,請確認!"},
        {"S23", {}, "A", true, ""},          // the fewest only stops taking tastes off
        {"S02", {"A", "B"}, "C", true, ""},  // a fewest of 0: no limits at all
        {"NONE", {"A", "B", "C"}, "A1", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.set) + " " + c.press);
        // Messages are collected over the whole test, so they are cleared for each case; otherwise
        // an earlier refusal could satisfy a later check.
        site.drawer.asked.clear();
        fs.pnowthno = c.set;
        choose(c.before);
        // A refusal still answers true: the message goes out through showOutcome, and the
        // unchanged mark and string show that the press did nothing. With S22, C would make three
        // of at most two, and taking off A would leave one of at least two.
        ASSERT_TRUE(tasteSetPress(*site.rn, fs, buttons, at(c.press), &ui::showOutcome));
        EXPECT_EQ(buttons[static_cast<size_t>(at(c.press))].pselect, c.chosenAfter);
        EXPECT_EQ(tasteChosen(fs.pmemo, c.press), c.chosenAfter);
        EXPECT_EQ(c.message.empty() ? "" : site.last(), c.message);
        if (c.message.empty()) {
            EXPECT_TRUE(site.drawer.asked.empty());
        }
    }
}

TEST_F(TasteSet, NamesFollowTheCodesTheStringTheOrderOfChoosing) {
    fs.pnowthno = "NONE";
    ASSERT_TRUE(tasteSetPress(*site.rn, fs, buttons, at("C"), &ui::showOutcome));
    ASSERT_TRUE(tasteSetPress(*site.rn, fs, buttons, at("A12"), &ui::showOutcome));
    ASSERT_TRUE(tasteSetPress(*site.rn, fs, buttons, at("A"), &ui::showOutcome));
    // The string grows in pressing order C, A12, A, while the names and the price are worked out
    // afresh over the chosen tastes in code order: A, A12, C.
    EXPECT_EQ(fs.pmemo, tasteEntry("C") + tasteEntry("A12") + tasteEntry("A"));
    EXPECT_EQ(fs.prem, "少鹽,半糖,加辣");
    EXPECT_EQ(fs.paddprice, Decimal(1 + 5 + 3));
    EXPECT_FALSE(buttons[static_cast<size_t>(at("A1"))].pselect);  // A1 is not inside A12's entry
    // A code no taste has gives no name; the last one taken off leaves nothing.
    fs.pmemo += tasteEntry("ZZ");
    for (const char* c : {"C", "A12", "A"})
        ASSERT_TRUE(tasteSetPress(*site.rn, fs, buttons, at(c), &ui::showOutcome));
    // A press takes out only its own entry, so the unknown ZZ stays in the string while adding
    // neither a name nor a price.
    EXPECT_EQ(fs.pmemo, tasteEntry("ZZ"));
    EXPECT_EQ(fs.prem, "");
    EXPECT_EQ(fs.paddprice, Decimal(0));
    fs.pmemo.clear();
    ASSERT_TRUE(tasteSetPress(*site.rn, fs, buttons, at("B"), &ui::showOutcome));
    ASSERT_TRUE(tasteSetPress(*site.rn, fs, buttons, at("B"), &ui::showOutcome));
    EXPECT_EQ(fs.pmemo, "");
    EXPECT_EQ(fs.prem, "");
}

// ---------------------------------------------------------------- the taste panel's button

struct Panel : ::testing::Test {
    // Fixture with an open sale, one plain goods at 100 and a set meal at 200 with two items. T2
    // takes 5 off and T1 adds 10; T2 is stored first so that storing order and code order differ.
    OrderSite site;
    std::unique_ptr<hdtest::PictureHostInMemory> host;
    void SetUp() override {
        hdtest::pictureMenu(site, "M1", "主餐");
        hdtest::menuItem(site, {"M1", 1, "排骨飯", 100});
        hdtest::menuItem(site, {"M1", 2, "雙拼套餐", 200, {{"goodtype", 2}}});
        site.exec("INSERT INTO RNTSTG (tsmno, pkno, goodname) VALUES ('M1', 2, '湯'), ('M1', 2, '飲料')");
        hdtest::taste(site, "T2", "去冰", -5);
        hdtest::taste(site, "T1", "加蛋", 10);
        site.open();
        host = std::make_unique<hdtest::PictureHostInMemory>(site, 4, 4, 4);
        // The tastes are shown here because a press names a button, and button() finds its number
        // by searching the shown list.
        ASSERT_TRUE(showTastes(*host));
    }
    int button(const char* code) {
        const auto& b = host->lists.at(Container::Menus).buttons;
        for (size_t k = 0; k < b.size(); ++k)
            if (b[k].ptasteno == code) return static_cast<int>(k);
        return -1;
    }
    // The cursor is the sale's own, so what it reads depends on the line it currently stands on.
    db::Cursor& line() { return site.desk->items(); }
};

TEST_F(Panel, ATasteOnAndOffTheLineUnderTheCursor) {
    ASSERT_TRUE(pictureItemPress(*host, {"排骨飯", "M1", 1, Decimal(100)}));
    ASSERT_TRUE(tasteOptionPress(*host, button("T2")));
    ASSERT_TRUE(tasteOptionPress(*host, button("T1")));
    // Names in the list's order, not in the order chosen; the codes in the order chosen.
    EXPECT_EQ(line().str("omemo"), tasteEntry("T2") + ",T1");  // kept without its trailing blanks
    EXPECT_EQ(line().str("rem"), "加蛋,去冰");
    // Ten for T1 less five for T2 gives 5 on top of 100; once T1 is taken off, 100 - 5 leaves 95.
    EXPECT_EQ(line().num("oaddpri"), Decimal(5));
    EXPECT_EQ(line().num("saleprice"), Decimal(105));
    EXPECT_EQ(host->boxes().amount, Decimal(105));
    // The form's copy of the codes keeps the full padded entries, unlike the field read back from
    // the line.
    EXPECT_EQ(host->fs.lcGnow_omemo, tasteEntry("T2") + tasteEntry("T1"));
    ASSERT_TRUE(tasteOptionPress(*host, button("T1")));
    EXPECT_EQ(line().str("rem"), "去冰");
    EXPECT_EQ(line().num("saleprice"), Decimal(95));
    EXPECT_FALSE(host->lists.at(Container::Menus).buttons[static_cast<size_t>(button("T1"))].pselect);
    EXPECT_TRUE(host->lists.at(Container::Menus).buttons[static_cast<size_t>(button("T2"))].pselect);
}

TEST_F(Panel, ATasteOnASetItemPricesItsSetMeal) {
    ASSERT_TRUE(pictureItemPress(*host, {"雙拼套餐", "M1", 2, Decimal(200)}));
    // The keys are gathered in line order: first the set meal itself, then its two items. The size
    // is asserted before keys[2] is used.
    std::vector<long long> keys;
    line().scan([&](db::Cursor& l) {
        keys.push_back(l.integer("pkno"));
        return true;
    });
    ASSERT_EQ(keys.size(), 3u);
    for (long long item : {keys[1], keys[2]}) {
        // The screen marks the tastes of the line the cursor moved to.
        site.desk->goLine(item);
        // The press before this one left T1 in the code string and on its button, so both are set
        // again from the new line first; they would otherwise describe the wrong line.
        host->fs.lcGnow_omemo = currentTasteCodes(*site.desk);
        markTastes(*host);
        ASSERT_TRUE(tasteOptionPress(*host, button("T1")));
    }
    site.desk->goLine(keys[2]);
    EXPECT_EQ(line().num("saleprice"), Decimal(0));  // the set item's own price stays
    EXPECT_EQ(line().str("rem"), "加蛋");
    site.desk->goLine(keys[0]);
    // Both items take T1 at 10 each, and the sum of 20 lands on the set meal's line: 200 + 20 =
    // 220.
    EXPECT_EQ(line().num("oaddpri"), Decimal(20));
    EXPECT_EQ(line().num("saleprice"), Decimal(220));
    EXPECT_EQ(host->boxes().amount, Decimal(220));
    EXPECT_EQ(host->boxes().kindTotal, Decimal(0));  // the set items' amount
    // The quantity leaves out the set items, named "-…".
    EXPECT_EQ(host->boxes().quantity, Decimal(1));
}

TEST_F(Panel, APriceTheSaleCannotHoldLeavesTheLine) {
    // The price alone is already above the 999,999,999 the field can hold, so adding it to T1's 10
    // must be refused.
    hdtest::taste(site, "T9", "金箔", 9999999990.0);
    // T9 was added after SetUp had filled the buttons, so the list is shown again to give it one.
    ASSERT_TRUE(showTastes(*host));
    ASSERT_TRUE(pictureItemPress(*host, {"排骨飯", "M1", 1, Decimal(100)}));
    ASSERT_TRUE(tasteOptionPress(*host, button("T1")));
    const core::Reply r = tasteOptionPress(*host, button("T9"));
    EXPECT_FALSE(r);
    EXPECT_EQ(r.said.message, "加價 (OPITEM.oaddpri)超出範圍,最大 999,999,999,請重新輸入!");
    // After the refusal the line, the total and the marks must all stand as T1 left them, at 100 +
    // 10, with nothing half applied.
    EXPECT_EQ(line().str("rem"), "加蛋");
    EXPECT_EQ(line().num("saleprice"), Decimal(110));
    EXPECT_EQ(host->boxes().amount, Decimal(110));
    EXPECT_FALSE(host->lists.at(Container::Menus).buttons[static_cast<size_t>(button("T9"))].pselect);
    EXPECT_TRUE(host->lists.at(Container::Menus).buttons[static_cast<size_t>(button("T1"))].pselect);
}

TEST_F(Panel, QuantitiesCountWholeAndNoLineNoPress) {
    const core::Reply none = tasteOptionPress(*host, button("T1"));  // an empty order: nothing to put it on
    EXPECT_FALSE(none);
    // A failed reply with no message: the caller sees that nothing happened, and the cashier is
    // not shown anything.
    EXPECT_FALSE(none.said);
    host->s.askQtyOnPicture = true;
    site.desk->dec.qty = 1;
    host->answers.keypad = *Decimal::parse("1.5");
    PictureItem it{"排骨飯", "M1", 1, Decimal(100), true};
    ASSERT_TRUE(pictureItemPress(*host, it));
    EXPECT_EQ(host->boxes().quantity, *Decimal::parse("1.5"));
    ASSERT_TRUE(tasteOptionPress(*host, button("T1")));
    // Adding the item shows the 1.5 from the keypad as it is; the recount after a taste press
    // rounds it to the whole number 2.
    EXPECT_EQ(host->boxes().quantity, Decimal(2));
}

}  // namespace
