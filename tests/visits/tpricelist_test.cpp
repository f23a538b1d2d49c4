// The timed price list of a goods item on a real data file, pressed offscreen, and opened from the
// goods master's 計時價目 while the master holds an edit of the same row.
#include "visits/tpricelist.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "../inventory/fixture.h"
#include "core/numbers.h"
#include "inventory/goods.h"
#include "ui/controls/controls.h"
#include "ui/controls/keyfields.h"
#include "ui/controls/text_mask.h"
#include "visits/windows.h"

using namespace hd;
using namespace hd::visits;

namespace {

// Holds one goods item, T1, whose prices all differ, so a box tied to the wrong column shows up in
// the comparison. Only htprice2 has a fraction, 90.5, which tells the value shown from the value
// stored.
struct Prices : hdtest::InventorySite {
    Prices() {
        hd::visits::registerWindows();
        goods("T1", "包廂計時",
              {{"pricemark", int64_t{1}},
               {"mgtprice", 80.0},
               {"mgtprice2", 40.0},
               {"mhtprice", 200.0},
               {"mhtprice2", 90.0},
               {"gtprice", 100.0},
               {"gtprice2", 60.0},
               {"htprice", 150.0},
               {"htprice2", 90.5},
               {"listprice", 120.0}});
    }
    // Gives the row as one line: the eight prices in the order of the window's boxes, then the
    // mark, the list price and the name. The last two have no box in the window, so they show that
    // OK leaves other columns alone. %g drops trailing zeros, so 80.0 reads "80" and 90.5 stays
    // "90.5".
    std::string row(const char* goodno) {
        return text(
            "SELECT printf('%g %g %g %g %g %g %g %g %d %g %s', mgtprice, mgtprice2, mhtprice, mhtprice2, "
            "gtprice, "
            "gtprice2, htprice, htprice2, pricemark, listprice, goodname) FROM GOODS WHERE goodno = ?",
            {std::string(goodno)});
    }
    // Opens the window on a goods key, acts once it is up, and closes it if still open.
    void run(const char* goodno, const std::function<void(Tpricelist&)>& act) {
        Tpricelist w(db(), goodno);
        // The action has to be registered before run(), which does not return until the window is
        // closed.
        hdtest::onModal<Tpricelist>([&](Tpricelist& t) {
            t.activateWindow();
            QApplication::setActiveWindow(&t);
            act(t);
            // An action that pressed OK or close has already ended the window; otherwise it is
            // closed here so that run() can return.
            if (t.isVisible()) t.closeBtn->click();
        });
        w.run();
    }
    // Selecting everything first makes the typed text replace the old price. The text goes in key
    // by key, so the mask checks it as it would a user's typing. Static, so that a test can use it
    // on a window that run() did not open.
    static void type(ui::STextBox* box, const char* text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }
};

TEST(Tpricelist, OpensWithTheStoredPricesAndOkWritesTheSameBack) {
    Prices s;
    const std::string before = s.row("T1");
    // The checks sit inside the callback and would be skipped silently if the window never came
    // up; the flag turns that into a failure.
    bool shot = false;
    s.run("T1", [&](Tpricelist& t) {
        EXPECT_EQ(t.windowTitle(), "計時價目資料建立");
        EXPECT_EQ(t.pcondflag, 3);
        EXPECT_TRUE(t.pricemark->isChecked());
        QStringList shown;
        for (ui::STextBox* b : t.boxes) shown << b->text();
        EXPECT_EQ(shown,
                  (QStringList{"80", "40", "200", "90", "100", "60", "150", "91"}));  // no decimals by 1/251
        hdtest::screenshot(t, "visits_tpricelist.png");
        shot = true;
        t.okBtn->click();
        EXPECT_FALSE(t.isVisible());
    });
    EXPECT_TRUE(shot);
    // 90.5 shows at the unit-price decimals (none) and stays as stored, since nobody typed it.
    EXPECT_EQ(s.row("T1"), before);
    EXPECT_EQ(before, "80 40 200 90 100 60 150 90.5 1 120 包廂計時");
}

TEST(Tpricelist, TypedPricesByTheDecimalsEmptyBoxesAndTheMark) {
    Prices s;
    // Gives unit prices two decimals. It is set before the window opens, so the stored 90.5 shows
    // as "90.50" and the largest price is 999,999,999.99.
    core::globals().flags.setNmark("", 251, 1, "2");
    s.run("T1", [&](Tpricelist& t) {
        EXPECT_EQ(t.boxes[7]->text(), "90.50");
        Prices::type(t.boxes[4], "1,250.50");
        EXPECT_EQ(t.boxes[4]->text(), "1,250.50");
        // A whole place past the mask: refused as it is typed, said with the box's caption and the
        // mask's limit, and the box is as it was entered.
        const QString entered = t.boxes[5]->text();
        // Emptied so that asked[0] below can only be the message for this box.
        s.drawer.asked.clear();
        // Ten whole digits against the mask's nine: the last one does not fit.
        Prices::type(t.boxes[5], "1234567890");
        EXPECT_EQ(t.boxes[5]->text(), entered);
        ASSERT_EQ(s.drawer.asked.size(), 1u);
        EXPECT_EQ(s.drawer.asked[0].text, "非會員平日單位時數外超出範圍,最大 999,999,999.99,請重新輸入!");
        Prices::type(t.boxes[5], "12,345");
        t.boxes[6]->setFocus();
        t.boxes[6]->selectAll();
        QTest::keyClick(t.boxes[6], Qt::Key_Backspace);  // emptied
        t.pricemark->click();                            // cleared
        EXPECT_FALSE(t.pricemark->isChecked());
        t.okBtn->click();
    });
    // Box 4 is stored as 1250.5 and box 5 as 12345, the emptied box 6 as 0, and the cleared mark
    // as 0. Box 7 was not typed in and keeps 90.5.
    EXPECT_EQ(s.row("T1"), "80 40 200 90 1250.5 12345 0 90.5 0 120 包廂計時");
}

TEST(Tpricelist, CloseWritesNothingAndAnUnknownKeyShowsZeros) {
    Prices s;
    const std::string before = s.row("T1");
    s.run("T1", [&](Tpricelist& t) {
        Prices::type(t.boxes[0], "999");
        t.pricemark->click();
        t.closeBtn->click();
    });
    EXPECT_EQ(s.row("T1"), before);
    s.run("NOPE", [&](Tpricelist& t) {
        for (ui::STextBox* b : t.boxes) EXPECT_EQ(b->text(), "0");
        EXPECT_FALSE(t.pricemark->isChecked());
        Prices::type(t.boxes[0], "5");
        t.okBtn->click();
        EXPECT_FALSE(t.isVisible());  // closes all the same
    });
    // OK on a key that is not on file adds no row: T1 is still the only one.
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM GOODS"), 1);
}

TEST(Tpricelist, MasksByTheUnitPriceDecimals) {
    // Indexed by the number of decimals. Each mask holds eleven digits, so a decimal costs a whole
    // place: 0 decimals leave 11 whole places, 2 leave 9 and 4 leave 7.
    const char* masks[] = {"99,999,999,999", "9,999,999,999.9", "999,999,999.99", "99,999,999.999",
                           "9,999,999.9999"};
    for (int d = 0; d <= 4; ++d) {
        const QString mask = QString::fromStdString(core::getpiccomma(14, d));
        EXPECT_EQ(mask, masks[d]);
        // With no decimals the half rounds up, 1250.5 to 1,251; with more decimals than the value
        // has, zeros fill the rest.
        EXPECT_EQ(ui::numberMaskText(*Decimal::parse("1250.5"), mask),
                  (QStringList{"1,251", "1,250.5", "1,250.50", "1,250.500", "1,250.5000"})[d]);
    }
    EXPECT_EQ(ui::numberMaskValue("1,250.50"), Decimal::parse("1250.5"));
    // Empty text reads as zero, which is how an emptied box comes to store 0, while malformed text
    // such as "1.2.3" gives no value at all.
    EXPECT_EQ(ui::numberMaskValue(""), Decimal());
    EXPECT_FALSE(ui::numberMaskValue("1.2.3"));
}

TEST(Tpricelist, TheGoodsMastersPendingEditAndThisOkBothStand) {
    Prices s;
    s.flag("5", 376, "1");
    inventory::Goods w;
    w.show();
    w.touch("ieditbtn");
    // The master's pcondflag is 3 while its edit is open and 2 once it is saved, so the same check
    // after the price window closes shows that the edit survived it.
    ASSERT_EQ(w.pcondflag, 3);
    w.goodname->text1->typeText("包廂計時豪華");
    w.goodname->text1->commitToData();
    ASSERT_TRUE(w.timedPriceBtn->isVisibleTo(&w));
    // Registered ahead of the click, because the click opens the price window and comes back only
    // when that window has closed.
    hdtest::onModal<Tpricelist>([](Tpricelist& t) {
        Prices::type(t.boxes[4], "110");
        t.okBtn->click();
    });
    w.timedPriceBtn->click();
    EXPECT_EQ(w.pcondflag, 3);
    EXPECT_EQ(s.row("T1"),
              "80 40 200 90 110 60 150 90.5 1 120 包廂計時");  // written at once, the name still pending
    // The master's edit began when gtprice was still 100. Its save has to write the new name
    // without putting that old price back over the 110 stored meanwhile.
    w.touch("isavebtn");
    EXPECT_EQ(w.pcondflag, 2);
    EXPECT_EQ(s.row("T1"), "80 40 200 90 110 60 150 90.5 1 120 包廂計時豪華");
}

}  // namespace
