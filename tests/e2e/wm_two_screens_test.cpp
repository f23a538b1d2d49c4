// The station of two screens side by side, as one X screen of 2048 x 768 with openbox, the cashier's
// screen the left half (the general settings' 1024x768) and the customer's the right half (the
// display's width, height, top and left in the advanced settings): the display opens on the
// customer's half, the cashier keeps its own, active and on top, neither window covers the other,
// and nothing says that the display needs a second screen.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRect>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/hourdesk/program.h"
#include "core/handover.h"
#include "robot.h"
#include "support/tempdir.h"
#include "ui/dialogs/message_drawer.h"
#include "wm_steps.h"

namespace {

using hdtest::onTop;
using hdtest::Robot;
using hdtest::XScreen;

QRect rectOf(const QString& geometry) {  // "x,y wxh"
    const QStringList at = geometry.section(' ', 0, 0).split(','), size = geometry.section(' ', 1).split('x');
    if (at.size() != 2 || size.size() != 2) return {};
    return {at[0].toInt(), at[1].toInt(), size[0].toInt(), size[1].toInt()};
}

TEST(WindowManager, OnTwoScreensTheDisplayOpensOnTheCustomersAndTheCashierKeepsItsOwn) {
    if (!hdtest::wmScreen) GTEST_SKIP() << "no X screen with a window manager: " << hdtest::noWmScreen;
    hdtest::WmRun run;
    Robot& w = run.w;
    int& started = run.started;
    const QString display = QString::fromUtf8("^(guestview|來客顯示.*)$");

    // The first start: the cashier's screen size, then the display on, on the right-hand screen
    // (its window 1014 + 10 by 762 + 6, at left 1024, top 0).
    hdtest::firstStartToMenu(w, [](QWidget& menu) { hdtest::tile(menu, "一般參數"); });
    w.inWindow("setmark", "the cashier's screen size", [](QWidget& m) {
        hdtest::choose(m, "opkey5_321", 4);  // 1024x768
        Robot::press(m, "okbtn");
    });
    w.answer("系統參數更新完成,請關閉本系統,重新進入", "確定");
    onTop(w, "funhk", "the menu after the general settings",
          [](QWidget& menu) { hdtest::tile(menu, "進階參數"); });
    w.inWindow("advmark", "the customer display on the second screen", [](QWidget& a) {
        hdtest::tab(a, "雙 螢 幕");
        hdtest::choose(a, "opkey5_178", 2);  // 啟動
        hdtest::choose(a, "opkey5_179", 1);  // 是
        hdtest::fill(a, "text5_180", "1014");
        hdtest::fill(a, "text5_185", "762");
        hdtest::fill(a, "text5_190", "0");
        hdtest::fill(a, "text5_195", "1024");
        Robot::press(a, "okbtn");
    });
    w.answer("進階參數更新完成,請關閉本系統,重新進入", "確定");
    onTop(w, "funhk", "the menu after the advanced settings",
          [](QWidget& menu) { Robot::press(menu, "Image4"); });
    onTop(w, "password", "the menu left", [](QWidget& login) { Robot::press(login, "Shape1"); });

    // The second start: the counter tile starts the display.
    w.then(
        "the program started again", [&] { return started == 2; }, [] {});
    onTop(w, "password", "the login of the second start", [](QWidget&) { hdtest::signIn("S01", "abc123"); });
    onTop(w, "funhk", "the login", [](QWidget& menu) { hdtest::tile(menu, "櫃檯作業"); });
    w.then(
        "the display's backdrop and form mapped", [display] { return XScreen::find(display).size() >= 2; },
        [] {}, 30000, [] { return XScreen::describe(); });
    std::vector<QRect> displayRects;
    QRect cashierRect;
    onTop(
        w, "output4", "the cashier on its screen with the display beside it",
        [&](QWidget& o) {
            for (unsigned long id : XScreen::find(display))
                displayRects.push_back(rectOf(XScreen::geometry(id)));
            cashierRect = rectOf(XScreen::geometry(o.window()->winId()));
        },
        display);
    // Still so two seconds on: the display has taken nothing.
    hdtest::pause(w, "two seconds on", 2000);
    onTop(
        w, "output4", "the cashier two seconds later", [](QWidget& o) { Robot::press(o, "exitbtn"); },
        display);
    onTop(w, "funhk", "the cashier left", [](QWidget& menu) { Robot::press(menu, "Image4"); });
    onTop(w, "password", "the logout", [](QWidget& login) { Robot::press(login, "Shape1"); });

    run.runTwice();
    const QRect cashierScreen(0, 0, 1024, 768), customerScreen(1024, 0, 1024, 768);
    EXPECT_EQ(cashierRect, cashierScreen) << cashierRect.x() << "," << cashierRect.y();
    ASSERT_EQ(displayRects.size(), 2u);
    for (const QRect& r : displayRects) {
        EXPECT_TRUE(customerScreen.contains(r))
            << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        EXPECT_FALSE(r.intersects(cashierRect));
    }
    for (const std::string& m : w.messages) EXPECT_EQ(m.find("客戶顯示的視窗"), std::string::npos) << m;
}

}  // namespace

int main(int argc, char** argv) {
    return hdtest::wmMain(argc, argv, "2048x768");
}
