// The program on a real X screen of 1024 x 768 with a window manager, from a new working folder: after
// every login, logout and exit from the main menu the window the user needs is the one the window
// manager holds active and stacks highest; with the customer display on and its place left empty
// (so it opens over the whole screen at 0,0), the cashier is active and above it once the display
// stands, and says once that the display needs a second screen, naming the settings page. A
// member's check-in leaves its note with the batch key mapped over the cashier for its time after
// the form has closed, and the check-out form closes by the window manager's close (Alt+F4). The
// logins are typed as keys on the X keyboard, so they reach only the window that has the focus.
// A display left by a cashier killed with it up (the program in a process of its own) is taken
// over by the next cashier and ends when that cashier leaves as a cashier leaves.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/hourdesk/program.h"
#include "core/globals.h"
#include "core/handover.h"
#include "menu/tile.h"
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
    hdtest::firstStartWithDisplay(w);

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

// Waits for `done` with the event loop running (the program's windows are closed; the other
// processes on the screen go on meanwhile).
bool waitUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// The window that has the focus, when the process `pid` owns it.
unsigned long activeOf(long long pid) {
    const unsigned long id = XScreen::activeWindow();
    return id && XScreen::pidOf(id) == pid ? id : 0;
}

TEST(WindowManager, ADisplayLeftByAKilledCashierEndsWithTheNextCashierThatTookItOver) {
    if (!hdtest::wmScreen) GTEST_SKIP() << "no X screen with a window manager: " << hdtest::noWmScreen;
    hdtest::WmRun run;
    Robot& w = run.w;
    const QString display = QString::fromUtf8("^(guestview|來客顯示.*)$");

    // The first start: the account and the customer display on; where the counter tile stands in
    // the menu.
    QPoint counterTile;
    QString loginTitle, menuTitle;
    hdtest::firstStartWithDisplay(
        w,
        [&](QWidget& menu) {
            menuTitle = menu.window()->windowTitle();
            for (auto* t : menu.findChildren<hd::menu::MenuTile*>())
                if (t->caption() == QString::fromUtf8("櫃檯作業") && t->isVisible())
                    counterTile = t->mapTo(menu.window(), t->rect().center());
        },
        [&](QWidget& login) { loginTitle = login.window()->windowTitle(); });
    ASSERT_EQ(hd::app::runHourdesk(*qApp), 0);
    ASSERT_TRUE(w.finished());
    ASSERT_FALSE(counterTile.isNull());

    // Cashier A, the program in a process of its own: signed in on the keyboard, its counter tile
    // touched on the screen, the display up; then killed.
    QProcess a;
    a.setWorkingDirectory(QString::fromStdString(run.dir.path().string()));
    a.start(QString::fromStdString((hdtest::binDir() / "hourdesk").string()), {});
    ASSERT_TRUE(a.waitForStarted(10000));
    const long long pidA = a.processId();
    // A's window of that title, once the window manager holds it active.
    auto activeA = [pidA](const QString& title) {
        const unsigned long id = activeOf(pidA);
        return id && XScreen::name(id) == title ? id : 0;
    };
    ASSERT_TRUE(waitUntil([&] { return activeA(loginTitle) != 0; }, 30000)) << XScreen::describe();
    signIn("S01", "abc123");
    unsigned long menuA = 0;
    ASSERT_TRUE(waitUntil([&] { return (menuA = activeA(menuTitle)) != 0; }, 30000)) << XScreen::describe();
    const QStringList at = XScreen::geometry(menuA).section(' ', 0, 0).split(',');
    ASSERT_EQ(at.size(), 2);
    XScreen::touch(at[0].toInt() + counterTile.x(), at[1].toInt() + counterTile.y());
    ASSERT_TRUE(waitUntil(
        [&] { return XScreen::find(display).size() >= 2 && hd::core::displayAlive(run.dir.path()); }, 30000))
        << XScreen::describe();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // the display has seen its cashier
    const long long displayPid = XScreen::pidOf(XScreen::find(display).front());
    a.kill();
    ASSERT_TRUE(a.waitForFinished(10000));
    XScreen::run("import",
                 {"-window", "root", QString::fromStdString((run.shots / "killed-cashier.png").string())});

    // Cashier B, in this process: the counter tile finds the display running and takes it over; B
    // leaves the cashier, the menu and the login as a cashier does.
    run.started = 2;
    onTop(w, "password", "the login after the killed cashier", [](QWidget&) { signIn("S01", "abc123"); });
    onTop(w, "funhk", "the login", [](QWidget& menu) { hdtest::tile(menu, "櫃檯作業"); });
    // The one-screen notice, said once a run of this process.
    w.then(
        "the cashier opened",
        [] {
            if (QMessageBox* m = messageSaying("客戶顯示的視窗")) answer(*m, "確定");
            return named("output4") != nullptr;
        },
        [] {});
    onTop(
        w, "output4", "the cashier over the display taken over",
        [&](QWidget& o) {
            for (unsigned long id : XScreen::find(display))
                EXPECT_EQ(XScreen::pidOf(id), displayPid) << "a second display was started";
            Robot::press(o, "exitbtn");
        },
        display);
    onTop(w, "funhk", "the cashier left", [](QWidget& menu) { Robot::press(menu, "Image4"); });
    onTop(w, "password", "the logout", [](QWidget& login) { Robot::press(login, "Shape1"); });
    EXPECT_EQ(hd::app::runHourdesk(*qApp), 0);
    EXPECT_TRUE(w.finished());
    EXPECT_FALSE(w.failed());

    // The display ended with B: its process gone and its windows off the screen.
    EXPECT_TRUE(waitUntil(
        [&] { return !hd::core::displayAlive(run.dir.path()) && XScreen::find(display).empty(); }, 10000))
        << XScreen::describe();
    std::filesystem::current_path(run.before);
}
}  // namespace

int main(int argc, char** argv) {
    return hdtest::wmMain(argc, argv, "1024x768");
}
