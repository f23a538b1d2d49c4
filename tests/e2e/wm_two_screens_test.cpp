// The station of two screens side by side, as one X screen of 2048 x 768 with openbox. Until the
// cashier's screen size is set the program says once at its start that the desktop is two monitors,
// naming the general settings' [09]. Then, the cashier's screen the left half (the general settings'
// 1024x768) and the customer's the right half (the display's 1024x768 at left 1024 in the advanced
// settings): the display fills the customer's half exactly, the cashier keeps its own, active and on
// top, neither window covers the other, and nothing says that the display needs a second screen. A
// sale on a station without a printer, and the day's report printed from the menu, open every window
// of theirs inside the cashier's half: the notices, the previews of the receipt and of the report, the
// change and the report window itself.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMessageBox>
#include <QRect>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/hourdesk/program.h"
#include "core/handover.h"
#include "robot.h"
#include "settings/setting_place.h"
#include "support/tempdir.h"
#include "ui/dialogs/message_drawer.h"
#include "wm_steps.h"

namespace {

using hdtest::answer;
using hdtest::messageSaying;
using hdtest::onTop;
using hdtest::Robot;
using hdtest::XScreen;

QRect rectOf(const QString& geometry) {  // "x,y wxh"
    const QStringList at = geometry.section(' ', 0, 0).split(','), size = geometry.section(' ', 1).split('x');
    if (at.size() != 2 || size.size() != 2) return {};
    return {at[0].toInt(), at[1].toInt(), size[0].toInt(), size[1].toInt()};
}

const QRect kCashierScreen(0, 0, 1024, 768), kCustomerScreen(1024, 0, 1024, 768);

// The program's windows on show, each with the frame the window manager draws round it.
std::vector<std::pair<std::string, QRect>> programWindows() {
    std::vector<std::pair<std::string, QRect>> out;
    for (QWidget* t : QApplication::topLevelWidgets()) {
        if (!t->isVisible() || t->windowType() == Qt::Popup || t->windowType() == Qt::ToolTip) continue;
        const unsigned long id = t->winId();
        if (!XScreen::viewable(id)) continue;
        out.emplace_back(t->objectName().toStdString() + " " + t->windowTitle().toStdString(),
                         XScreen::frame(id));
    }
    return out;
}

std::string describe(const std::vector<std::pair<std::string, QRect>>& windows) {
    std::string s;
    for (const auto& [name, r] : windows)
        s += "[" + name + " " + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
             std::to_string(r.width()) + "x" + std::to_string(r.height()) + "]";
    return s;
}

// A step that waits until every window of the program on show, its frame included, stands inside
// the cashier's screen, and notes what it saw.
void allOnTheCashiers(Robot& w, const std::string& what, std::vector<std::string>& seen) {
    w.then(
        "every window inside the cashier's screen: " + what,
        [] {
            for (const auto& [name, r] : programWindows())
                if (!kCashierScreen.contains(r)) return false;
            return true;
        },
        [&seen, what] { seen.push_back(what + ": " + describe(programWindows())); }, 5000,
        [] { return describe(programWindows()); });
}

// The window of that name on top, every window inside the cashier's screen, then the window closed
// by its own button.
void insideThenClosed(Robot& w, const QString& window, const std::string& what, const QString& button,
                      std::vector<std::string>& seen) {
    onTop(w, window, what, [](QWidget&) {});
    allOnTheCashiers(w, what, seen);
    w.then(
        what + " closed", [window] { return hdtest::named(window) != nullptr; },
        [window, button] { Robot::press(*hdtest::named(window), button); });
}

// The same for the message saying `part`, answered 確定.
void noticeInsideThenAnswered(Robot& w, const char* part, const std::string& what, std::vector<std::string>& seen) {
    onTop(
        w, what, [part] { return messageSaying(part); }, [](QWidget&) {});
    allOnTheCashiers(w, what, seen);
    w.then(
        what + " answered", [part] { return messageSaying(part) != nullptr; },
        [part] { answer(*messageSaying(part), "確定"); });
}

TEST(WindowManager, OnTwoScreensEveryWindowOfTheCashierStaysOnItsOwnAndTheDisplayFillsTheCustomers) {
    if (!hdtest::wmScreen) GTEST_SKIP() << "no X screen with a window manager: " << hdtest::noWmScreen;
    hdtest::WmRun run;
    Robot& w = run.w;
    int& started = run.started;
    const QString display = QString::fromUtf8("^(guestview|來客顯示.*)$");
    std::vector<std::string> seen;

    // The first start: the desktop said to be two monitors while [09] is left to 自動判斷.
    std::string wide;
    onTop(
        w, "the wide desktop said", [] { return messageSaying("這個桌面寬"); },
        [&wide](QWidget& m) {
            wide = static_cast<QMessageBox&>(m).text().toStdString();
            answer(m, "確定");
        });
    // The cashier's screen size, a receipt printer in use that the station does not have, a goods
    // item, and the display on the right-hand screen at the customer's monitor's own size.
    hdtest::firstStartToMenu(w, [](QWidget& menu) { hdtest::tile(menu, "一般參數"); });
    w.inWindow("setmark", "the cashier's screen size and a receipt", [](QWidget& m) {
        hdtest::choose(m, "opkey5_321", 4);  // 1024x768
        hdtest::tab(m, "周邊設定2");
        Robot::press(m, "chkbox4_101");  // 收據列表機1
        hdtest::fill(m, "text4_102", "收據機");
        hdtest::fill(m, "text4_144", "1");
        Robot::press(m, "okbtn");
    });
    w.answer("系統參數更新完成,請關閉本系統,重新進入", "確定");
    onTop(w, "funhk", "the menu after the general settings", [](QWidget& menu) { hdtest::tile(menu, "品項檔"); });
    w.inWindow("goods", "a new goods item", [](QWidget& g) { hdtest::touch(g, "inewbtn"); });
    w.inWindow("goods", "the goods' fields", [](QWidget& g) {
        hdtest::fill(g, "fgetkey1", "G001");
        hdtest::fill(g, "goodname", "飲料");
        hdtest::fill(g, "listprice", "100");
        hdtest::touch(g, "isavebtn");
    });
    w.inWindow("goods", "leaving the goods master", [](QWidget& g) { hdtest::touch(g, "iclosebtn"); });
    onTop(w, "funhk", "the menu after the goods", [](QWidget& menu) { hdtest::tile(menu, "進階參數"); });
    w.inWindow("advmark", "the customer display on the second screen", [](QWidget& a) {
        hdtest::tab(a, "雙 螢 幕");
        hdtest::choose(a, "opkey5_178", 2);  // 啟動
        hdtest::choose(a, "opkey5_179", 1);  // 是
        hdtest::fill(a, "text5_180", "1024");
        hdtest::fill(a, "text5_185", "768");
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
    allOnTheCashiers(w, "the login", seen);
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
        w, "output4", "the cashier two seconds later",
        [](QWidget& o) {
            Robot::press(o, "goodsmode");
            Robot::type(o, "intext", "G001", true);
        },
        display);
    w.then(
        "the line", [] { return hdtest::cashierShows("100"); },
        [] { Robot::press(*Robot::top(), "checkout"); });
    onTop(w, "payform", "the payment", [](QWidget& p) { Robot::press(p, "exacttile"); });
    // The receipt without a printer: said once, then shown in the preview.
    noticeInsideThenAnswered(w, "收據1改在預覽視窗顯示", "the receipt's notice", seen);
    insideThenClosed(w, "zdpreview", "the receipt's preview", "quitbtn", seen);
    insideThenClosed(w, "stdforms", "the change", "okimg", seen);
    onTop(
        w, "output4", "the cashier after the sale", [](QWidget& o) { Robot::press(o, "exitbtn"); }, display);

    // The day's report from the menu, printed without a printer: its window, the notice and the
    // preview; then its screen preview.
    onTop(w, "funhk", "the cashier left", [](QWidget& menu) { hdtest::tile(menu, "日銷貨統計"); });
    onTop(w, "pdateclass2", "the day's report", [](QWidget& r) { Robot::press(r, "prtbtn"); });
    noticeInsideThenAnswered(w, "日銷貨統計表改在預覽視窗顯示", "the report window and its notice", seen);
    insideThenClosed(w, "zdpreview", "the report's preview", "quitbtn", seen);
    onTop(w, "pdateclass2", "the report again", [](QWidget& r) { Robot::press(r, "prvbtn"); });
    insideThenClosed(w, "zdpreview", "the report's screen preview", "quitbtn", seen);
    onTop(w, "pdateclass2", "the report left", [](QWidget& r) { Robot::press(r, "exitbtn"); });
    onTop(w, "funhk", "the report closed", [](QWidget& menu) { Robot::press(menu, "Image4"); });
    onTop(w, "password", "the logout", [](QWidget& login) { Robot::press(login, "Shape1"); });

    run.runTwice();
    // Said once, at the first start, naming the setting; not again once it is set.
    EXPECT_NE(wide.find(hd::settings::settingPlace("5", 321)), std::string::npos) << wide;
    EXPECT_EQ(std::count_if(w.messages.begin(), w.messages.end(),
                            [](const std::string& m) { return m.find("這個桌面寬") != std::string::npos; }),
              1);
    EXPECT_EQ(cashierRect, kCashierScreen) << cashierRect.x() << "," << cashierRect.y();
    // The display's backdrop and form fill the customer's screen exactly.
    ASSERT_EQ(displayRects.size(), 2u);
    for (const QRect& r : displayRects)
        EXPECT_EQ(r, kCustomerScreen) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    for (const std::string& m : w.messages) EXPECT_EQ(m.find("客戶顯示的視窗"), std::string::npos) << m;
    EXPECT_EQ(seen.size(), 7u);
}

}  // namespace

int main(int argc, char** argv) {
    return hdtest::wmMain(argc, argv, "2048x768");
}
