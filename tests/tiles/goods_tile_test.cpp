// Goods tiles on a small host window over a real data file and the cashier's data session: the
// display rule, and presses on the press surface checked in the open sale's lines, its totals and the
// customer display's rows read back by a connection of their own.
#include "tiles/goods_tile.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <fstream>

#include "documents/sale_document.h"
#include "platform/db/engine.h"
#include "tile_site.h"
#include "tiles/goods_press.h"
#include "tiles/pick_tile.h"
#include "ui/forms/window_table.h"

using namespace hd;
using namespace hd::tiles;
using hdtest::dec;
using hdtest::Site;

namespace {

// ---------------------------------------------------------------- the display rule

TEST(GoodsTile, ShowsNamePictureAndPriceByTheHostsSwitches) {
    // The two host switches work separately. With pictures off the name stands in slabel1; with
    // pictures on it moves to stextbox2 over shape2, and image1 shows only when its file is found.
    // The prices switch brings up shape1, while stextbox1 also needs a price other than 0.
    Site s;
    const std::string picture = (std::filesystem::temp_directory_path() / "tile_pic.png").string();
    QPixmap(8, 8).save(QString::fromStdString(picture));
    struct Case {
        bool pic, pri;
        const char* code;
        const char* path;
        double price;
        bool label, image, priceBack, priceBox, nameBox;
    } cases[] = {
        {false, false, "G1", "", 30, true, false, false, false, false},
        {false, true, "G1", "", 30, true, false, true, true, false},
        {false, true, "G1", "", 0, true, false, true, false, false},    // price 0: background only
        {true, false, "G1", "", 30, false, false, false, false, true},  // no picture file: both hidden
        {true, true, "G1", "/nowhere/x.png", 30, false, false, true, true, true},
        {true, true, "G1", picture.c_str(), 30, false, true, true, true, true},
        {true, true, "", picture.c_str(), 30, false, false, false, false,
         false},  // an empty slot shows nothing
    };
    // The host has to be shown first: Qt reports isVisible() as false for a child of a hidden
    // window, so the cases that expect something visible would fail.
    s.host->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.path + " " + std::to_string(c.pic) +
                     std::to_string(c.pri));
        s.host->pictures = c.pic;
        s.host->prices = c.pri;
        // Slots count from 1 in tile() and from 0 in tiles, so both name the same tile here. The
        // path is set before tile() because nothing refreshes the tile between that call and the
        // checks.
        GoodsTile& t = *s.host->tiles[0];
        t.ppath = c.path;
        s.host->tile(1, c.code, "紅茶", c.price);
        EXPECT_EQ(t.slabel1()->isVisible(), c.label);
        EXPECT_EQ(t.image1()->isVisible(), c.image);
        EXPECT_EQ(t.shape1()->isVisible(), c.priceBack);
        EXPECT_EQ(t.stextbox1()->isVisible(), c.priceBox);
        EXPECT_EQ(t.stextbox2()->isVisible(), c.nameBox);
        EXPECT_EQ(t.shape2()->isVisible(), c.nameBox);
        EXPECT_EQ(t.pshowname, c.pic);
        EXPECT_EQ(t.slabel1()->text(), "紅茶");
    }
    // Read after the last case, whose empty slot hides the box, so this checks the text alone: a
    // price of 30 is written without decimals.
    EXPECT_EQ(s.host->tiles[0]->stextbox1()->text(), "30");
    std::filesystem::remove(picture);
}

// ---------------------------------------------------------------- the press

TEST(GoodsPress, PutsTheGoodsIntoTheOpenSaleThroughTheDesk) {
    Site s;
    s.flag("3", 354, "1");  // dealer prices
    s.member("M1", "王小明", {{"outside", 2}});
    // The member goes on the sale before the first press, since a line takes its price when it is
    // pressed: G1 comes at the dealer price 25 instead of 30.
    s.desk->outp().replace("ctmno", std::string("M1"));
    s.host->press(1, "G1");
    s.host->press(2, "4710002");  // a barcode on a tile
    // A second press of G1 takes a line and key of its own, because 9/393 is not set in this test.
    s.host->press(1, "G1");
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 1 G1 1 25", "2 2 G2 1 40", "3 3 G1 1 25"}));
    EXPECT_EQ(s.num("amount"), dec("90"));
    // 25 + 40 + 25 is 90, and 5 % of that is 4.5, which rounds up to 5 and makes the total 95.
    EXPECT_EQ(s.num("tax"), dec("5"));  // a triplicate sale adds its tax, in whole dollars
    EXPECT_EQ(s.num("tamount"), dec("95"));
    EXPECT_EQ(s.desk->boxes.lineCount, 3);
    EXPECT_EQ(s.desk->currentPkno(), 3);
    EXPECT_EQ(s.host->grid->rowCount(), 3);
    EXPECT_EQ(s.shownLines(), (std::vector<std::string>{"1 1 25", "2 1 40", "3 1 25"}));
    EXPECT_EQ(s.shownTotal(), "95");
    EXPECT_TRUE(s.drawer.asked.empty());
}

TEST(GoodsPress, EmptyUnknownAndStoppedGoodsAddNothing) {
    Site s;
    // One good line comes first, so that each refused press can be seen to leave an existing line,
    // its key and the totals as they were.
    s.host->press(1, "G1");
    struct Case {
        const char* code;
        const char* said;  // "" for nothing said
    } cases[] = {{"", ""}, {"   ", ""}, {"NOPE", "無此貨品"}, {"G9", "停用"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Messages gathered by an earlier case would otherwise satisfy or spoil the check on what
        // this press said.
        s.drawer.asked.clear();
        s.host->press(2, c.code);
        EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 1 G1 1 30"}));
        // A refused press must not use up a key either: imaxno stays at the 1 given to the first
        // line.
        EXPECT_EQ(s.num("imaxno"), dec("1"));
        if (*c.said)
            EXPECT_TRUE(s.said(c.said)) << s.last();
        else
            EXPECT_TRUE(s.drawer.asked.empty());
        // 30 plus its tax of 1.5, rounded up to 2.
        EXPECT_EQ(s.num("tamount"), dec("32"));
    }
    EXPECT_EQ(s.shownLines(), (std::vector<std::string>{"1 1 30"}));
}

TEST(GoodsPress, RaisesTheGoodsLineAndItsComponentsWithoutANewKey) {
    Site s;
    s.flag("9", 393, "1");
    s.host->press(1, "G1");
    // A component of G1 on the sale, two per product.
    cashier::SaleDesk& d = *s.desk;
    // The replaces below write to the current line. If the append failed they would overwrite G1's
    // own line, hence the ASSERT that ends the test.
    ASSERT_TRUE(cashier::appendLine(d.outp(), d.items()));
    d.items().replace("goodno", std::string("G2"));
    // The kind and the product number together tie this line to G1; gnote15 holds the quantity per
    // product as padded text, which the press has to read as a number.
    d.items().replace("okind", std::string("附"));
    d.items().replace("prodno", std::string("G1"));
    d.items().replace("gnote15", std::string("        2.000"));
    d.items().replace("tradeqty", Decimal(2));
    s.host->press(1, "G1");
    // G1 goes from 1 to 2, so its component becomes 2 x 2 = 4. No line is added, and imaxno stays
    // at the 2 reached by the append.
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 1 G1 2 30", "2 2 G2 4 0"}));
    EXPECT_EQ(s.num("imaxno"), dec("2"));
    EXPECT_EQ(s.num("amount"), dec("60"));
    // The appended component was the current line before the press; afterwards the desk stands on
    // the goods line that was raised.
    EXPECT_EQ(d.currentPkno(), 1);
    EXPECT_EQ(d.boxes.lineQty, dec("2"));
    EXPECT_EQ(s.shownLines().front(), "1 2 30");
    // With English texts the component lines are those of kind "Attach".
    s.flag("0", 97, "!");
    s.host->press(1, "G1");
    // G1 rises to 3 but the component stays at 4, since its kind is still the Chinese text and no
    // longer matches.
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 1 G1 3 30", "2 2 G2 4 0"}));
    d.goLine(2);
    d.items().replace("okind", std::string("Attach"));
    s.host->press(1, "G1");
    // The component is worked out anew from the product's quantity, 4 x 2 = 8. Adding 2 to the old
    // 4 would give 6 and keep the error of the press that missed it.
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 1 G1 4 30", "2 2 G2 8 0"}));
    s.flag("0", 97, " ");
    // Without the setting a press appends.
    s.flag("9", 393, "0");
    s.host->press(1, "G1");
    // The new line goes behind the component and takes the next key, 3.
    EXPECT_EQ(s.lines().back(), "3 3 G1 1 30");
}

TEST(PeopleTile, ItsLineEditByEitherSwitch) {
    Site s;
    GoodsTile t(*s.host, "thobjjv1", s.host.get(), GoodsTile::Kind::People);
    t.pgoodno = "G1";
    t.refresh();
    s.flag("6", 338, "1");
    // The edit counts run on, as edited is not cleared between cases: none with both switches off,
    // one more by 6/337 alone, one more by 0/181 alone.
    for (auto [s633, s0181, edits] : {std::tuple{"0", "0", 0u}, {"1", "0", 1u}, {"0", "1", 2u}}) {
        s.flag("6", 337, s633);
        s.flag("0", 181, s0181);
        t.shape3()->click();
        EXPECT_EQ(s.host->edited.size(), edits);
    }
    // 6/338 merges the three presses into one line, whether or not an edit followed.
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 1 G1 3 30"}));
}

TEST(GoodsPress, LowStockWarningInformsAndTheLineStays) {
    Site s;
    // Stock 3 with a safe quantity of 2: the warning is due once fewer than 2 would be left.
    s.goods("L1", "限量品", 20, {{"quantity", 3.0}, {"safeqty", 2.0}});
    s.flag("9", 393, "1");
    s.flag("9", 397, "1");
    s.host->press(1, "L1");  // 2 left: not below
    EXPECT_TRUE(s.drawer.asked.empty());
    // What is left is reckoned from the whole line, 3 - 2 = 1, not from the single piece this
    // press adds.
    s.host->press(1, "L1");  // the raised line leaves 1
    EXPECT_EQ(s.last(), "注意!銷售後庫存量: 1 將小於安全庫存");
    s.flag("9", 397, "0");
    s.drawer.asked.clear();
    s.host->press(1, "L1");
    EXPECT_TRUE(s.drawer.asked.empty());
    // The third press would leave 0 and is silent only because 9/397 is off. The warning never
    // held a line back: all three presses count.
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 1 L1 3 20"}));
}

TEST(GoodsPress, QuantityTiers) {
    // Each maxqty is the last quantity its price covers, so 5 still costs 28 and 11 falls in the
    // third tier. Beyond the last limit the last price holds, as 25 shows.
    Tiers t;
    t.maxqty[0] = dec("5"), t.mprice[0] = dec("28");
    t.maxqty[1] = dec("10"), t.mprice[1] = dec("26");
    t.maxqty[2] = dec("20"), t.mprice[2] = dec("24");
    for (auto [qty, price] : {std::pair{"3", "28"}, {"5", "28"}, {"10", "26"}, {"11", "24"}, {"25", "24"}})
        EXPECT_EQ(tierPrice(t, dec(qty)), dec(price)) << qty;
    // With no tiers there is no price at all rather than 0, which lets the caller fall back to
    // another price.
    EXPECT_EQ(tierPrice(Tiers{}, dec("3")), std::nullopt);

    Site s;
    s.goods("T1", "套票", 30, {{"maxqty1", 1.0}, {"mprice1", 30.0}, {"maxqty2", 2.0}, {"mprice2", 27.0}});
    s.flag("9", 392, "1");
    s.flag("9", 393, "1");
    s.host->press(1, "T1");
    // Raising the line to 2 reprices the whole of it at the second tier: 2 x 27 = 54, and with
    // G2's 40 the amount is 94.
    s.host->press(1, "T1");
    s.host->press(1, "G2");  // no tiers: its list price
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 1 T1 2 27", "2 2 G2 1 40"}));
    s.desk->goLine(1);
    // The tier price counts as the line's full price; it is not recorded as a discount on the 30.
    EXPECT_EQ(s.desk->items().num("discrate"), dec("100"));
    EXPECT_EQ(s.num("amount"), dec("94"));
    EXPECT_EQ(s.shownLines().front(), "1 2 27");
}

TEST(GoodsPress, CombinedBarcodePriceAndRemark) {
    Site s;
    s.flag("5", 401, "1");
    // Each pair of settings gives a part's first place, counted from 1, and its length.
    s.flag("5", 402, "01"), s.flag("5", 404, "02");  // goods code: places 1-2
    s.flag("5", 406, "03"), s.flag("5", 408, "03");  // price: places 3-5
    s.flag("5", 410, "06"), s.flag("5", 412, "02");  // remark: places 6-7
    s.goods("AB", "散裝茶", 99);
    // Splits into AB, 055 and R1: the line costs 55 from the code, not the 99 of the goods.
    s.host->press(1, "AB055R1");
    // A code whose goods part is unknown is looked up whole; its remark still goes on the line.
    s.goods("ZZ001R2", "整碼品", 12);
    // No goods ZZ exists, so the price part 001 is dropped as well and the goods' own 12 is
    // charged.
    s.host->press(2, "ZZ001R2");
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 1 AB 1 55", "2 2 ZZ001R2 1 12"}));
    s.desk->goLine(1);
    EXPECT_EQ(s.desk->items().str("rem"), "R1");
    s.desk->goLine(2);
    EXPECT_EQ(s.desk->items().str("rem"), "R2");
    EXPECT_EQ(s.num("amount"), dec("67"));
    EXPECT_EQ(s.shownLines(), (std::vector<std::string>{"1 1 55", "2 1 12"}));
}

TEST(GoodsPress, HostActionsAndPhotoPanel) {
    Site s;
    const std::string picture = (std::filesystem::temp_directory_path() / "tile_photo.png").string();
    QPixmap(8, 8).save(QString::fromStdString(picture));
    s.goods("P1", "追加品", 50, {{"pgmark", 1}, {"photopath", picture}});
    s.host->press(1, "P1");
    s.host->press(2, "G1");
    // The follow-up is handed the key of the line just added; G1 has no pgmark and causes none.
    EXPECT_EQ(s.host->followedUp, (std::vector<long long>{1}));
    EXPECT_TRUE(s.host->edited.empty());
    EXPECT_TRUE(s.host->photos.empty());  // no photo panel: never touched
    s.host->photoPanel = true;
    s.flag("7", 255, "1");
    s.host->press(1, "P1");
    s.host->press(2, "G1");
    // G1's press puts up emplogo.bmp, so the picture of P1 does not stay on the panel beside other
    // goods.
    EXPECT_EQ(s.host->photos, (std::vector<std::string>{picture, "emplogo.bmp"}));
    // Both presses appended, so the edits name keys 3 and 4, not the earlier lines of the same
    // goods.
    EXPECT_EQ(s.host->edited, (std::vector<long long>{3, 4}));
    std::filesystem::remove(picture);
}

TEST(GoodsTile, AShotOfAHostWithTiles) {
    Site s;
    s.goods("G3", "奶茶", 50);
    s.goods("G4", "咖啡拿鐵", 65);
    s.host->prices = true;
    const char* codes[] = {"G1", "G2", "G3", "G4"};
    const char* names[] = {"紅茶", "綠茶", "奶茶", "咖啡拿鐵"};
    const double prices[] = {30, 40, 50, 65};
    for (int i = 0; i < 4; ++i) s.host->tile(i + 1, codes[i], names[i], prices[i]);
    // The remaining slots are emptied so that the picture shows four filled tiles among blank
    // ones.
    for (int i = 5; i <= 12; ++i) s.host->tile(i, "");
    s.host->resize(1000, 600);
    // Slot 2 is pressed twice and gets two lines, which makes four lines from three different
    // tiles.
    for (int n : {1, 2, 2, 4}) s.host->tiles[n - 1]->shape3()->click();
    EXPECT_EQ(s.lines().size(), 4u);
    hdtest::screenshot(*s.host, "tiles_goods.png");
}

}  // namespace

// ---------------------------------------------------------------- the plain goods tile

TEST(PlainTile, EmptySlotFollowsTheSwitchesAndItsOwnMergeAndEdit) {
    Site s;
    s.host->prices = true;
    GoodsTile plain(*s.host, "thobjp1", s.host.get(), GoodsTile::Kind::Plain);
    plain.pgoodno = "";
    plain.refresh();
    s.host->show();
    plain.show();
    EXPECT_TRUE(plain.shape1()->isVisible());  // the price frame of an empty slot still shows
    EXPECT_TRUE(plain.slabel1()->isVisible());
    EXPECT_FALSE(plain.stextbox1()->isVisible());

    s.flag("9", 393, "1");  // the goods tile's switches do nothing here
    s.flag("7", 255, "1");
    // The tile holds a barcode here, while the lines carry the goods number G1 it leads to. The
    // merge further down therefore has to compare the goods found, not the tile's code.
    plain.pgoodno = "4710001";
    plain.refresh();
    plain.shape3()->click();
    plain.shape3()->click();
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 1 G1 1 30", "2 2 G1 1 30"}));
    EXPECT_TRUE(s.host->edited.empty());
    s.flag("6", 338, "1");
    s.flag("6", 337, "1");
    plain.shape3()->click();
    // Two lines already hold G1; the first of them is raised, and the edit below gets its key.
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 1 G1 2 30", "2 2 G1 1 30"}));
    EXPECT_EQ(s.host->edited, (std::vector<long long>{1}));
    EXPECT_EQ(s.shownLines(), (std::vector<std::string>{"1 2 30", "2 1 30"}));
}

// ---------------------------------------------------------------- the pick tile

struct PickScreen : QWidget, PickHost {
    // Handed out by reference, so a press changes this list in place and the test can read it
    // directly.
    PickList list;
    // Counts the notices of a changed list, to tell a press that took a slot from one that was
    // refused.
    int redrawn = 0;
    PickList& pickList() override { return list; }
    void pickListChanged() override { ++redrawn; }
};

std::vector<std::string> keys(const PickList& l) {
    std::vector<std::string> out;
    // An empty goods number marks a free slot, written as "-", so that gaps and order can be
    // compared.
    for (const PickSlot& s : l)
        out.push_back(s.goodno.empty() ? "-" : s.goodno + "x" + s.quantity.toString());
    return out;
}

TEST(PickTile, ClosesUpTheListAndTakesTheNextSlot) {
    hdtest::CashierSite site;
    PickScreen screen;
    // Slots 0, 2 and 3 are left free on purpose: the first press must move A and B up to 0 and 1
    // before it takes slot 2.
    screen.list[1] = {"A", "甲", "", Decimal(3)};
    screen.list[4] = {"B", "乙", "", Decimal(2)};
    PickTile t(screen, "gsobj1", &screen);
    t.pgoodno = "G1";
    t.pgoodname = "紅茶";
    t.pprice = Decimal(30);
    t.refresh();
    t.shape3()->click();
    t.shape3()->click();  // the same goods again takes a further slot
    EXPECT_EQ(keys(screen.list),
              (std::vector<std::string>{"Ax3", "Bx2", "G1x1", "G1x1", "-", "-", "-", "-", "-", "-"}));
    EXPECT_EQ(screen.list[2].goodname, "紅茶");
    EXPECT_EQ(screen.redrawn, 2);
    // Slots 0 to 3 are taken by now; filling 4 to 9 leaves none of the ten free.
    for (int i = 4; i < 10; ++i) screen.list[i] = {"F" + std::to_string(i), "", "", Decimal(1)};
    const PickList full = screen.list;
    EXPECT_FALSE(t.press());
    EXPECT_EQ(site.lastText(), "選購暫存已滿");
    EXPECT_EQ(keys(screen.list), keys(full));
    // A refused press sends no notice, as the list is unchanged.
    EXPECT_EQ(screen.redrawn, 2);
}

TEST(PickTile, PriceTextAndTheGoodsWindowByRights) {
    hdtest::CashierSite site;
    site.flag("", 251, "2");  // two price decimals
    PickScreen screen;
    PickTile t(screen, "gsobj1", &screen);
    // The price is padded to the two decimals set above, and a price of 0 gives an empty text
    // rather than "$0.00".
    for (auto [price, shown] : {std::pair{"12.5", "$12.50"}, {"0", ""}}) {
        t.pprice = dec(price);
        t.refresh();
        EXPECT_EQ(t.slabel3()->text().toStdString(), shown);
    }
    t.pgoodno = "G1";
    t.openGoods();  // rights checked: no window's entry allows it
    EXPECT_EQ(site.lastText(), "使用權限不足,不可使用此功能");
    QVariantList opened;
    // The registered window only records its arguments, so the test can check what the tile passes
    // on without a real goods window.
    ui::registerWindow("goods", "品項檔", [&](QWidget*, const QVariantList& a) {
        opened = a;
        return QVariant();
    });
    site.flag("", 40, "0");
    t.openGoods();  // unchecked: the goods window with the menu place, the key and the open type
    EXPECT_EQ(opened, (QVariantList{11, 7, QString("G1"), 1}));
}
