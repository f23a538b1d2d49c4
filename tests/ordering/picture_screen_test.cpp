// The picture-menu screen and the taste-set window over a real data file, pressed by their
// buttons; screenshots at 1024x768 into the build folder.
#include "ordering/picture_screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVariantMap>
#include <atomic>
#include <filesystem>
#include <thread>

#include "ordering/choice.h"
#include "ordering/restaurant_data.h"
#include "ordering/taste_windows.h"
#include "ordering/windows.h"
#include "picture_fixture.h"
#include "support/pty_pair.h"
#include "ui/forms/window_table.h"

using namespace hd;
using namespace hd::ordering;

namespace {

// Acts on the taste-set window once it is up.
void onTasteWindow(std::function<void(TasteSetWindow&)> act, int tries = 500) {
    // Opening the window blocks its caller, so this must be called before the click or call that
    // opens it; the timer then fires inside the window's own event loop. The lambda holds copies
    // because it runs after this function has returned. `act` has to confirm or cancel, or the
    // blocked caller does not come back.
    QTimer::singleShot(0, [act, tries] {
        // The cast is null both with no modal window up and with one of another type, and either
        // way the look is queued again, up to 501 looks with the default count.
        if (auto* w = dynamic_cast<TasteSetWindow*>(QApplication::activeModalWidget())) return act(*w);
        if (tries > 0) return onTasteWindow(act, tries - 1);
        ADD_FAILURE() << "the taste-set window did not open";
    });
}

// Gives M1 nine goods and leaves M2 and M3 empty, with five tastes beside them. A test that swaps
// site.rn does so before calling this, so that the rows land in the file it will read.
void seed(hdtest::OrderSite& site) {
    site.flag("2", 205, "1");
    hdtest::pictureMenu(site, "M1", "主餐", 1);
    hdtest::pictureMenu(site, "M2", "麵食", 2);
    hdtest::pictureMenu(site, "M3", "飲料", 3);
    const char* mains[] = {"排骨飯", "雞腿飯", "魚排飯", "控肉飯", "咖哩飯",
                           "牛腩飯", "蝦仁飯", "鰻魚飯", "燒肉飯"};
    // Prices climb by ten with pkno: item 1 is 90, item 2 is 100 and item 9 is 170. Item 1 alone
    // gets goodtype 1 and, below, the taste set F1.
    for (int k = 0; k < 9; ++k)
        hdtest::menuItem(site, {"M1", k + 1, mains[k], 90.0 + 10 * k, {{"goodtype", k == 0 ? 1 : 0}}});
    site.exec("UPDATE RNMENUI SET rngbcolor = 13434879 WHERE pkno = 2");
    site.exec("INSERT INTO RNFSET (tsmno, pkno, fsetno) VALUES ('M1', 1, 'F1')");
    // F1 takes one or two tastes; the window test relies on the upper bound to have a third
    // refused.
    site.exec("INSERT INTO FLAVOR (fsetno, minqty, maxqty) VALUES ('F1', 1, 2)");
    const char* tastes[][2] = {
        {"T1", "加蛋"}, {"T2", "去冰"}, {"T3", "少飯"}, {"T4", "加辣"}, {"T5", "不要蔥"}};
    // Runs parallel to `tastes`: T1 adds 10, T2 takes off 5 and the rest are free, so a line's
    // price tells whether T1 was counted.
    const double prices[] = {10, -5, 0, 0, 0};
    for (int k = 0; k < 5; ++k) hdtest::taste(site, tastes[k][0], tastes[k][1], prices[k]);
}

// Walks one order through the screen: pick a menu, page through its goods, press two of them, then
// add a taste to the earlier line.
TEST(PictureScreen, PressedByItsButtons) {
    hdtest::OrderSite site;
    seed(site);
    site.open();
    site.flag("5", 373, "1");
    site.flag("5", 376, "0");
    PictureScreen screen(*site.desk, *site.rn, 6, 9, 4);
    hdtest::PictureAnswers answers;
    answers.taste = {true, tasteEntry("T3"), "少飯", Decimal(0)};
    // The scripted answers replace the real windows, so pressing item 1 gets 少飯 at once and no
    // modal window stops the test.
    screen.setWindows(&answers);
    screen.resize(1024, 768);
    screen.show();
    ASSERT_TRUE(screen.start());
    EXPECT_EQ(screen.button(Container::Categories, 3)->text(), "飲料");
    EXPECT_FALSE(screen.button(Container::Categories, 4)->isVisible());
    EXPECT_TRUE(screen.pagerButton(Container::Menus, true)->isVisible());  // five tastes on three places

    screen.button(Container::Categories, 1)->click();
    EXPECT_EQ(screen.button(Container::Goods, 2)->text(), "雞腿飯\nNT$100");
    // Nine goods do not fill nine places here: the first page shows eight and the ninth place
    // stays hidden, so 燒肉飯, the ninth, opens the second page.
    EXPECT_FALSE(screen.button(Container::Goods, 9)->isVisible());
    ASSERT_TRUE(screen.pagerButton(Container::Goods, true)->isVisible());
    screen.pagerButton(Container::Goods, true)->click();
    EXPECT_EQ(screen.button(Container::Goods, 1)->text(), "燒肉飯\nNT$170");
    // Back to the first page, or place 1 would still be 燒肉飯 in the presses below.
    screen.pagerButton(Container::Goods, false)->click();

    screen.button(Container::Goods, 1)->click();  // its taste set: 少飯
    screen.button(Container::Goods, 2)->click();
    QListWidget* lines = screen.orderLines();
    ASSERT_EQ(lines->count(), 2);
    EXPECT_EQ(lines->item(0)->text(), "排骨飯  ×1  90\n    少飯");
    // The first line under the cursor: its taste shows pressed in; 加蛋 goes on it.
    lines->setCurrentRow(0);
    screen.button(Container::Menus, 1)->click();
    // 加蛋 adds 10 to the 90 of the line. It is named before 少飯 although it was chosen later.
    EXPECT_EQ(lines->item(0)->text(), "排骨飯  ×1  100\n    加蛋,少飯");
    // The total is 100 for the changed line plus 100 for 雞腿飯. The name box below still shows 雞腿飯,
    // the last goods pressed, though the cursor is on the first line.
    EXPECT_EQ(screen.box("stextbox3")->text(), "200");
    EXPECT_EQ(screen.box("stextbox5")->text(), "2");
    EXPECT_EQ(screen.box("stextbox1")->text(), "雞腿飯");
    EXPECT_EQ(screen.button(Container::Menus, 2)->text(), "去冰\n-5");
    screen.grab().save("picture_menu_screen.png");
}

// A small picture of a plate in `color`, saved as a PNG file.
std::string plate(const std::filesystem::path& dir, const char* name, QColor color) {
    QImage image(96, 96, QImage::Format_ARGB32);
    // A new QImage has undefined pixels; without this fill the area around the plate would hold
    // whatever was in memory.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(245, 245, 240));
    p.setPen(QPen(QColor(120, 120, 120), 3));
    p.drawEllipse(4, 4, 88, 88);
    p.setBrush(color);
    p.setPen(Qt::NoPen);
    p.drawEllipse(26, 26, 44, 44);
    p.end();
    const std::string file = (dir / name).string();
    image.save(QString::fromStdString(file));
    return file;
}

TEST(PictureScreen, PicturesOnTheButtonsAndTheKeypadOfAPicturedItem) {
    hdtest::OrderSite site;
    seed(site);
    site.exec("UPDATE RNMENU SET photopath = ? WHERE tsmno = 'M1'",
              {plate(site.dir.path(), "m1.png", Qt::red)});
    const QColor colors[] = {QColor(200, 120, 40), QColor(230, 180, 60), QColor(90, 150, 60),
                             QColor(150, 80, 50)};
    // Items 1 to 4 get pictures and 5 to 9 none, so places 4 and 5 are the two sides of the
    // boundary checked below. Matching on pkno alone is enough because the seed puts goods only
    // under M1.
    for (int k = 0; k < 4; ++k)
        site.exec("UPDATE RNMENUI SET photopath = ? WHERE pkno = ?",
                  {plate(site.dir.path(), ("i" + std::to_string(k + 1) + ".png").c_str(), colors[k]), k + 1});
    site.open();
    site.flag("2", 392, "1");  // a pictured item asks its quantity
    PictureScreen screen(*site.desk, *site.rn, 6, 9, 4);
    hdtest::PictureAnswers answers;
    answers.keypad = Decimal(3);
    screen.setWindows(&answers);
    screen.resize(1024, 768);
    screen.show();
    ASSERT_TRUE(screen.start());
    EXPECT_FALSE(screen.button(Container::Categories, 1)->icon().isNull());
    EXPECT_TRUE(screen.button(Container::Categories, 2)->icon().isNull());
    screen.button(Container::Categories, 1)->click();
    EXPECT_FALSE(screen.button(Container::Goods, 4)->icon().isNull());
    EXPECT_TRUE(screen.button(Container::Goods, 5)->icon().isNull());

    screen.button(Container::Goods, 2)->click();
    EXPECT_EQ(answers.keypads, 1);
    screen.button(Container::Goods, 5)->click();  // no picture: one, without the keypad
    EXPECT_EQ(answers.keypads, 1);
    QListWidget* lines = screen.orderLines();
    ASSERT_EQ(lines->count(), 2);
    // The line shows the price of one, 100, beside the quantity of 3, not their product.
    EXPECT_EQ(lines->item(0)->text(), "雞腿飯  ×3  100");
    EXPECT_EQ(lines->item(1)->text(), "咖哩飯  ×1  130");
    // The next page's buttons have no pictures left over from the first.
    screen.pagerButton(Container::Goods, true)->click();
    // Place 1 held item 1's picture on the first page and now holds item 9, which has none.
    EXPECT_TRUE(screen.button(Container::Goods, 1)->icon().isNull());
    screen.pagerButton(Container::Goods, false)->click();
    screen.grab().save("picture_menu_pictures.png");
}

TEST(PictureScreen, TheTasteSetWindowByName) {
    hdtest::OrderSite site;
    site.rn = openSiteRestaurantData();  // the window opens the working folder's own file
    seed(site);
    // Makes the name "flavorform" known before openWindow asks for it below.
    registerWindows();
    onTasteWindow([](TasteSetWindow& w) {
        // The window counts its buttons from 0, unlike the screen, whose places start at 1; index
        // 2 is T3.
        EXPECT_TRUE(w.buttons()[2].pselect);  // opened with 少飯 chosen
        w.button(0)->click();
        w.button(3)->click();  // a third taste: past the set's most of two
        // T3 and T1 already make two, so the press on T4 changes nothing and the names stay as
        // they were.
        EXPECT_EQ(w.formSet().prem, "加蛋,少飯");
        w.grab().save("flavorform.png");
        w.confirm();
    });
    const QVariantMap answer =
        ui::openWindow("flavorform", nullptr,
                       {38, 98, "M1", 1, QString::fromStdString(tasteEntry("T3")), "排骨飯", "少飯"})
            .toMap();
    EXPECT_EQ(site.last(), "本調味組合最多複選2項,目前已選擇2項,請確認!");
    EXPECT_TRUE(answer.value("lTastemark").toBool());
    // The entries stand in the order chosen, T3 then T1, while the names in the next check follow
    // the buttons, 加蛋 first.
    EXPECT_EQ(answer.value("lcTemp_memo").toString().toStdString(), tasteEntry("T3") + tasteEntry("T1"));
    EXPECT_EQ(answer.value("lcTemp_memon").toString().toStdString(), "加蛋,少飯");
    EXPECT_EQ(answer.value("lnTemp_oaddprice").toString().toStdString(), "10");
    // Cancelled: not confirmed, nothing chosen.
    onTasteWindow([](TasteSetWindow& w) { w.cancel(); });
    // The same item opened with no taste chosen beforehand, so the cancelled answer has nothing
    // carried in.
    const QVariantList plain{38, 98, "M1", 1, "", "排骨飯", ""};
    EXPECT_FALSE(ui::openWindow("flavorform", nullptr, plain).toMap().value("lTastemark").toBool());
}

TEST(PictureScreen, ItsTasteSetWindowReadsTheScreensOwnData) {
    hdtest::OrderSite site;
    // Not the working folder's file, as the server's data would not be.
    site.rn = openRestaurantData((site.dir.path() / "elsewhere.db").string());
    // These rows go into elsewhere.db, the file the screen is given, so finding T1 in the window
    // shows which data it reads.
    seed(site);
    site.open();
    site.flag("5", 373, "1");
    site.flag("5", 376, "0");
    registerWindows();
    PictureScreen screen(*site.desk, *site.rn, 6, 9, 4);
    ASSERT_TRUE(screen.start());
    screen.button(Container::Categories, 1)->click();
    // No scripted windows are set here, so the goods press opens the real window and blocks until
    // this queued action confirms it.
    onTasteWindow([](TasteSetWindow& w) {
        EXPECT_EQ(w.buttons()[0].ptasteno, "T1");
        w.button(0)->click();
        w.confirm();
    });
    screen.button(Container::Goods, 1)->click();
    ASSERT_EQ(screen.orderLines()->count(), 1);
    EXPECT_EQ(screen.orderLines()->item(0)->text(), "排骨飯  ×1  100\n    加蛋");
}

TEST(PictureScreen, TheScaleIsReadOnItsPort) {
    hdtest::PtyPair pty;
    hdtest::OrderSite site;
    // Maps port 3 to the near end of the pty; the test plays the scale by writing to the far end.
    site.g()._xcomports = "3=" + pty.nearPath();
    site.open();
    PictureScreen screen(*site.desk, *site.rn, 2, 2, 2);
    pty.nearOpened();
    // readWeight blocks this thread, so the scale answers from another. It waits for the port to
    // be opened, at most 300 times 10 ms, about three seconds, and then writes in any case.
    std::thread scale([&] {
        for (int i = 0; i < 300 && !pty.nearOpened(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        pty.writeFar("1.25,kg\r\n");
    });
    const std::optional<std::string> got = screen.windows().readWeight(3);
    scale.join();
    // The reading comes back raw, with its unit and line end still on it.
    EXPECT_EQ(got.value_or("none"), "1.25,kg\r\n");
    EXPECT_FALSE(screen.windows().readWeight(3).has_value());  // a scale that says nothing
    // A scale that keeps sending without a line end: the reading ends all the same.
    std::atomic<bool> sending{true};
    // Sends a fragment about every 50 ms with no line end, so neither silence nor a finished line
    // can end the reading.
    std::thread chatter([&] {
        while (sending) {
            pty.writeFar("1.25,");
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    const std::optional<std::string> endless = screen.windows().readWeight(3);
    // Must come before the join, since the thread loops until it sees the flag drop.
    sending = false;
    chatter.join();
    // How many fragments were gathered depends on timing, so only the first five characters are
    // compared; an empty answer would fail.
    EXPECT_EQ(endless.value_or("").substr(0, 5), "1.25,");
    EXPECT_FALSE(screen.windows().readWeight(9).has_value());  // a port that is not there
}

}  // namespace
