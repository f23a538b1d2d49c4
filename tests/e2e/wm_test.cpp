// The program on a real X screen of 1024 x 768 with a window manager, from a new working folder: after
// every login, logout and exit from the main menu the window the user needs is the one the window
// manager holds active and stacks highest; with the customer display on and its place left empty
// (so it opens over the whole screen at 0,0), the cashier is active and above it once the display
// stands, and says once that the display needs a second screen, naming the settings page. The
// logins are typed as keys on the X keyboard, so they reach only the window that has the focus.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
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
#include "x_screen.h"

namespace {

using hdtest::Robot;
using hdtest::XScreen;

XScreen* screen = nullptr;  // set by main() when the server and the window manager run
std::string noScreen;

QMessageBox* messageSaying(const char* part) {
    auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return b && b->text().contains(QString::fromUtf8(part)) ? b : nullptr;
}

// The message box's button of that caption, touched.
void answer(QWidget& box, const char* caption) {
    for (QAbstractButton* b : static_cast<QMessageBox&>(box).buttons())
        if (b->text() == QString::fromUtf8(caption)) return b->click();
    ADD_FAILURE() << "no button " << caption << " on " << static_cast<QMessageBox&>(box).text().toStdString();
}

// The program's window of that object name, when it is the one taking the input.
QWidget* named(const QString& name) {
    QWidget* t = Robot::top();
    return t && t->objectName() == name ? t : nullptr;
}

// A step that acts once `which` stands and the window manager holds its window active and stacks it
// highest, and (with `over`) the windows named `over` are mapped and stacked under it.
void onTop(Robot& w, const std::string& what, std::function<QWidget*()> which, std::function<void(QWidget&)> act,
           const QString& over = {}) {
    w.then(
        what + ": active and on top",
        [which, over] {
            QWidget* t = which();
            if (!t) return false;
            const unsigned long id = t->window()->winId();
            if (XScreen::activeWindow() != id) return false;
            const std::vector<unsigned long> stack = XScreen::stacking();
            if (stack.empty() || stack.back() != id) return false;
            if (over.isEmpty()) return true;
            const std::vector<unsigned long> under = XScreen::find(over);
            if (under.empty()) return false;
            for (unsigned long u : under)
                if (std::find(stack.begin(), stack.end(), u) == stack.end()) return false;
            return true;
        },
        [which, act] { act(*which()); }, 10000, [] { return XScreen::describe(); });
}
void onTop(Robot& w, const QString& window, const std::string& what, std::function<void(QWidget&)> act,
           const QString& over = {}) {
    onTop(
        w, what + " (" + window.toStdString() + ")", [window] { return named(window); }, std::move(act), over);
}

// An account and password typed on the keyboard into the login, which has the focus: Enter goes from
// the account to the password and signs in from there.
void signIn(const QString& account, const QString& password) {
    XScreen::type(account);
    XScreen::key("Return");
    XScreen::type(password);
    XScreen::key("Return");
}

TEST(WindowManager, TheWindowTheUserNeedsIsActiveOnTopAndTheDisplayStaysUnderTheCashier) {
    if (!screen) GTEST_SKIP() << "no X screen with a window manager: " << noScreen;
    // A new working folder, as the run script makes one (a new folder of the user's alone).
    hdtest::TempDir dir;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    hd::ui::QtMessageDrawer drawer;
    hd::core::setMessageDrawer(&drawer);
    hd::core::setDisplayProgram(hdtest::binDir() / "guestview");
    const std::filesystem::path shots = hdtest::binDir().parent_path() / "wm-shots";
    Robot w(shots);
    int started = 1;
    // The customer display's windows: its backdrop and its form.
    const QString display = QString::fromUtf8("^(guestview|來客顯示.*)$");

    // The first start: the login, the bootstrap code, the first account, and the login again.
    onTop(w, "password", "the first window", [](QWidget&) { signIn("7319", "7319"); });
    onTop(w, "firstacct", "the first account", [](QWidget& f) {
        Robot::type(f, "salesno", "S01");
        Robot::type(f, "salesname", "Boss");
        Robot::type(f, "pw1", "abc123");
        Robot::type(f, "pw2", "abc123");
        Robot::press(f, "okbtn");
    });
    onTop(
        w, "the account made", [] { return messageSaying("帳號建立完成"); },
        [](QWidget& b) { answer(b, "確定"); });
    onTop(w, "password", "the login after the first account", [](QWidget&) { signIn("S01", "abc123"); });
    // The first login of the account: the main menu, not the empty frame. The customer display on,
    // its size and place left empty.
    onTop(w, "funhk", "the first login", [](QWidget& menu) { hdtest::tile(menu, "進階參數"); });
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
        10000, [] { return XScreen::describe(); });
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
    w.then(
        "two seconds on",
        [settle = std::make_shared<QElapsedTimer>()] {
            if (!settle->isValid()) settle->start();
            return settle->elapsed() > 2000;
        },
        [] {});
    onTop(w, "output4", "the cashier two seconds later", [](QWidget& o) { Robot::press(o, "exitbtn"); }, display);
    // Back to the cashier with the display running: on top again, and nothing said again.
    onTop(w, "funhk", "the cashier left", [](QWidget& menu) { hdtest::tile(menu, "櫃檯作業"); });
    onTop(w, "output4", "the cashier again", [](QWidget& o) { Robot::press(o, "exitbtn"); }, display);
    onTop(w, "funhk", "the cashier left again", [](QWidget& menu) { Robot::press(menu, "Image4"); });
    onTop(w, "password", "the logout", [](QWidget& login) { Robot::press(login, "Shape1"); });

    EXPECT_EQ(hd::app::runHourdesk(*qApp), 0);
    started = 2;
    EXPECT_EQ(hd::app::runHourdesk(*qApp), 0);
    for (int i = 0; i < 200 && hd::core::displayAlive(dir.path()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(hd::core::displayAlive(dir.path()));
    std::filesystem::current_path(before);

    EXPECT_TRUE(w.finished());
    EXPECT_FALSE(w.failed());
    // The display kept the place it was given: none, so the whole screen from 0,0.
    EXPECT_EQ(displayPlace, "0,0 1024x768;0,0 1024x768;");
    // The notice names the second screen and the settings page of the display's place, once.
    EXPECT_NE(notice.find("第二個螢幕"), std::string::npos) << notice;
    EXPECT_NE(notice.find(hd::settings::settingPage("5", 180)), std::string::npos) << notice;
    EXPECT_EQ(std::count_if(w.messages.begin(), w.messages.end(),
                            [](const std::string& m) { return m.find("客戶顯示的視窗") != std::string::npos; }),
              1);
}

}  // namespace

// The X server and the window manager start before the application, which then opens its windows
// on them; listing the tests needs neither.
int main(int argc, char** argv) {
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind("--gtest_list_tests", 0) == 0) listing = true;
    XScreen x;
    if (!listing) {
        if (x.start()) screen = &x;
        else noScreen = x.why();
    }
    qputenv("QT_QPA_PLATFORM", screen ? "xcb" : "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    int rc = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        rc = RUN_ALL_TESTS();
    }
    return rc;
}
