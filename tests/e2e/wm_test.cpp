// The program on a real X screen of 1024 x 768 with a window manager, from a new working folder: after
// every login, logout and exit from the main menu the window the user needs is the one the window
// manager holds active and stacks highest; with the customer display on and its place left empty
// (so it opens over the whole screen at 0,0), the cashier is active and above it once the display
// stands, and says once that the display needs a second screen, naming the settings page. A
// member's check-in leaves its note with the batch key mapped over the cashier for its time after
// the form has closed, and the check-out form closes by the window manager's close (Alt+F4). The
// logins are typed as keys on the X keyboard, so they reach only the window that has the focus.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <algorithm>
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
#include "x_screen.h"

namespace {

using hdtest::answer;
using hdtest::messageSaying;
using hdtest::named;
using hdtest::onTop;
using hdtest::Robot;
using hdtest::signIn;
using hdtest::XScreen;

// The program's own top-level window of that object name, shown.
QWidget* shownWindow(const char* name) {
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->objectName() == name && t->isVisible()) return t;
    return nullptr;
}

TEST(WindowManager, TheWindowTheUserNeedsIsActiveOnTopAndTheDisplayStaysUnderTheCashier) {
    if (!hdtest::wmScreen) GTEST_SKIP() << "no X screen with a window manager: " << hdtest::noWmScreen;
    hdtest::WmRun run;
    Robot& w = run.w;
    const std::filesystem::path& shots = run.shots;
    int& started = run.started;
    // The customer display's windows: its backdrop and its form.
    const QString display = QString::fromUtf8("^(guestview|來客顯示.*)$");

    // The first start: the login, the bootstrap code, the first account, and the login again.
    // The first login of the account: the main menu, not the empty frame. The customer display on,
    // its size and place left empty.
    hdtest::firstStartToMenu(w, [](QWidget& menu) { hdtest::tile(menu, "進階參數"); });
    w.inWindow("advmark", "the customer display on", [](QWidget& a) {
        hdtest::tab(a, "雙 螢 幕");
        hdtest::choose(a, "opkey5_178", 2);  // 啟動
        hdtest::choose(a, "opkey5_179", 1);  // 是
        Robot::press(a, "okbtn");
    });
    w.answer("進階參數更新完成,請關閉本系統,重新進入", "確定");
    onTop(w, "funhk", "the menu after its window", [](QWidget& menu) { Robot::press(menu, "Image4"); });
    onTop(w, "password", "the menu left (離開)", [](QWidget& login) { Robot::press(login, "Shape1"); });

    // The second start: the cashier starts the display, which opens over the whole screen.
    w.then("the program started again", [&] { return started == 2; }, [] {});
    onTop(w, "password", "the login of the second start", [](QWidget&) { signIn("S01", "abc123"); });
    onTop(w, "funhk", "the login", [](QWidget& menu) { hdtest::tile(menu, "櫃檯作業"); });
    std::string notice;
    onTop(
        w, "the one-screen notice", [] { return messageSaying("客戶顯示的視窗"); },
        [&notice](QWidget& m) {
            notice = static_cast<QMessageBox&>(m).text().toStdString();
            answer(m, "確定");
        });
    std::string displayPlace;
    w.then(
        "the display's backdrop and form mapped", [display] { return XScreen::find(display).size() >= 2; }, [] {},
        30000, [] { return XScreen::describe(); });
    onTop(
        w, "output4", "the cashier over the display",
        [&](QWidget&) {
            for (unsigned long id : XScreen::find(display))
                displayPlace += XScreen::geometry(id).toStdString() + ";";
            XScreen::run("import", {"-window", "root", QString::fromStdString((shots / "cashier-over-display.png").string())});
        },
        display);
    // A window manager that hands the display the focus and raises it all the same: the cashier
    // takes both back.
    w.then("the display given the focus and raised", [] { return true; }, [display] {
        for (unsigned long id : XScreen::find(display)) {
            XScreen::run("xdotool", {"windowactivate", QString::number(id)});
            XScreen::run("xdotool", {"windowraise", QString::number(id)});
        }
    });
    onTop(w, "output4", "the cashier after the display was raised", [](QWidget&) {}, display);
    // Still so once the display has settled (it has taken nothing back since).
    hdtest::pause(w, "two seconds on", 2000);
    onTop(
        w, "output4", "the cashier two seconds later", [](QWidget& o) { Robot::press(o, "custin"); },
        display);

    // A member checks in: the form closes, and the note with the batch key stays on the screen over
    // the cashier for its 4 s.
    w.inWindow("custin", "the entry chooser", [](QWidget& c) { Robot::press(c, "memberbtn"); });
    w.inWindow("custin4", "a member checks in", [](QWidget& f) {
        Robot::type(f, "member", "GUEST01");
        Robot::press(f, "okbtn");
    });
    w.answer("會員入場完畢,是否更新入場資訊?", "否");
    std::string noteText;
    QElapsedTimer noteSeen;
    unsigned long noteId = 0;
    w.then(
        "the check-in's note mapped on top after its form closed",
        [&] {
            QWidget* note = shownWindow("passingnote");
            if (shownWindow("custin4") || !note || !XScreen::viewable(note->winId())) return false;
            // Over every window of the program, the chooser and the cashier too.
            if (!XScreen::uncovered(note->winId())) return false;
            noteId = note->winId();
            noteText = static_cast<QLabel*>(note)->text().toStdString();
            return true;
        },
        [&] {
            noteSeen.start();
            XScreen::run("import",
                         {"-window", "root", QString::fromStdString((shots / "checkin-note.png").string())});
        },
        30000, [] { return XScreen::describe(); });
    w.then(
        "the note two seconds on", [&] { return noteSeen.elapsed() > 2000; },
        [&] { EXPECT_TRUE(XScreen::viewable(noteId)) << "the note went within 2 s"; });
    w.then(
        "the note gone after its time", [&] { return !XScreen::viewable(noteId); },
        [&] { EXPECT_GE(noteSeen.elapsed(), 3000); }, 15000);
    onTop(w, "custin", "the chooser after the check-in", [](QWidget& c) { Robot::press(c, "endbtn"); });

    // The check-out form closed by the window manager's close (Alt+F4), as by its own 關閉.
    onTop(
        w, "output4", "the cashier after the check-in", [](QWidget& o) { Robot::press(o, "custout"); },
        display);
    onTop(w, "custout", "the check-out form", [](QWidget&) { XScreen::key("alt+F4"); });
    onTop(
        w, "output4", "the cashier after the check-out form's close box",
        [](QWidget& o) { Robot::press(o, "exitbtn"); }, display);
    // Back to the cashier with the display running: on top again, and nothing said again.
    onTop(w, "funhk", "the cashier left", [](QWidget& menu) { hdtest::tile(menu, "櫃檯作業"); });
    onTop(w, "output4", "the cashier again", [](QWidget& o) { Robot::press(o, "exitbtn"); }, display);
    onTop(w, "funhk", "the cashier left again", [](QWidget& menu) { Robot::press(menu, "Image4"); });
    onTop(w, "password", "the logout", [](QWidget& login) { Robot::press(login, "Shape1"); });

    run.runTwice();
    // The display kept the place it was given: none, so the whole screen from 0,0.
    EXPECT_EQ(displayPlace, "0,0 1024x768;0,0 1024x768;");
    // The notice names the second screen and the settings page of the display's place, once.
    EXPECT_NE(notice.find("第二個螢幕"), std::string::npos) << notice;
    EXPECT_NE(notice.find(hd::settings::settingPage("5", 180)), std::string::npos) << notice;
    EXPECT_NE(noteText.find("批次序號"), std::string::npos) << noteText;
    EXPECT_EQ(std::count_if(w.messages.begin(), w.messages.end(),
                            [](const std::string& m) { return m.find("客戶顯示的視窗") != std::string::npos; }),
              1);
}

}  // namespace

int main(int argc, char** argv) {
    return hdtest::wmMain(argc, argv, "1024x768");
}
