#pragma once
// The steps of the window-manager tests: the program in this process on a real X screen with openbox
// (x_screen.h), driven by the test robot, each step acting once the window the user needs is the
// one the window manager holds active and stacks highest. main() starts the X server and the window
// manager before the application, which then opens its windows on them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/hourdesk/program.h"
#include "core/handover.h"
#include "robot.h"
#include "support/tempdir.h"
#include "ui/dialogs/message_drawer.h"
#include "x_screen.h"

namespace hdtest {

inline XScreen* wmScreen = nullptr;  // set by wmMain() when the server and the window manager run
inline std::string noWmScreen;

inline QMessageBox* messageSaying(const char* part) {
    auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return b && b->text().contains(QString::fromUtf8(part)) ? b : nullptr;
}

// The message box's button of that caption, touched.
inline void answer(QWidget& box, const char* caption) {
    for (QAbstractButton* b : static_cast<QMessageBox&>(box).buttons())
        if (b->text() == QString::fromUtf8(caption)) return b->click();
    ADD_FAILURE() << "no button " << caption << " on " << static_cast<QMessageBox&>(box).text().toStdString();
}

// The program's window of that object name, when it is the one taking the input.
inline QWidget* named(const QString& name) {
    QWidget* t = Robot::top();
    return t && t->objectName() == name ? t : nullptr;
}

// A step that acts once `which` stands and the window manager holds its window active and stacks it
// highest, and (with `over`) the windows named `over` are mapped and stacked under it.
inline void onTop(Robot& w, const std::string& what, std::function<QWidget*()> which,
                  std::function<void(QWidget&)> act, const QString& over = {}) {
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
        [which, act] { act(*which()); }, 30000, [] { return XScreen::describe(); });
}
inline void onTop(Robot& w, const QString& window, const std::string& what, std::function<void(QWidget&)> act,
                  const QString& over = {}) {
    onTop(
        w, what + " (" + window.toStdString() + ")", [window] { return named(window); }, std::move(act),
        over);
}

// An account and password typed on the keyboard into the login, which has the focus: Enter goes from
// the account to the password and signs in from there.
inline void signIn(const QString& account, const QString& password) {
    XScreen::type(account);
    XScreen::key("Return");
    XScreen::type(password);
    XScreen::key("Return");
}

// The first start on a new folder: the bootstrap code, the first account S01 and the login with it,
// up to the main menu on top.
inline void firstStartToMenu(Robot& w, const std::function<void(QWidget&)>& atMenu) {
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
    onTop(w, "funhk", "the first login", atMenu);
}

// The first start up to the customer display switched on (its size and place left empty, so it opens
// over the whole screen at 0,0), then the menu and the login left; `atMenu` sees the menu once more
// before it is left, `atLogin` the login.
inline void firstStartWithDisplay(Robot& w, const std::function<void(QWidget&)>& atMenu = {},
                                  const std::function<void(QWidget&)>& atLogin = {}) {
    firstStartToMenu(w, [](QWidget& menu) { tile(menu, "進階參數"); });
    w.inWindow("advmark", "the customer display on", [](QWidget& a) {
        tab(a, "雙 螢 幕");
        choose(a, "opkey5_178", 2);  // 啟動
        choose(a, "opkey5_179", 1);  // 是
        Robot::press(a, "okbtn");
    });
    w.answer("進階參數更新完成,請關閉本系統,重新進入", "確定");
    onTop(w, "funhk", "the menu after its window", [atMenu](QWidget& menu) {
        if (atMenu) atMenu(menu);
        Robot::press(menu, "Image4");
    });
    onTop(w, "password", "the menu left (離開)", [atLogin](QWidget& login) {
        if (atLogin) atLogin(login);
        Robot::press(login, "Shape1");
    });
}

// A step that only lets `ms` go by from the moment it comes up.
inline void pause(Robot& w, const std::string& what, int ms) {
    w.then(
        what,
        [ms, since = std::make_shared<QElapsedTimer>()] {
            if (!since->isValid()) since->start();
            return since->elapsed() > ms;
        },
        [] {});
}

// A run of the program on the X screen: a new working folder (a new folder of the user's alone,
// as the run script makes one), the real message boxes and the real customer display, the robot
// whose pictures go into wm-shots. The steps that belong to the second start wait for `started`
// to be 2.
struct WmRun {
    TempDir dir;
    std::filesystem::path before = std::filesystem::current_path();
    hd::ui::QtMessageDrawer drawer;
    std::filesystem::path shots = binDir().parent_path() / "wm-shots";
    Robot w{shots};
    int started = 1;
    WmRun() {
        std::filesystem::current_path(dir.path());
        hd::core::setMessageDrawer(&drawer);
        hd::core::setDisplayProgram(binDir() / "guestview");
    }
    // The program started twice, the display ended after the second; the test's folder back, and
    // the walk checked to have finished without a failure.
    void runTwice() {
        EXPECT_EQ(hd::app::runHourdesk(*qApp), 0);
        started = 2;
        EXPECT_EQ(hd::app::runHourdesk(*qApp), 0);
        for (int i = 0; i < 200 && hd::core::displayAlive(dir.path()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(hd::core::displayAlive(dir.path()));
        std::filesystem::current_path(before);
        EXPECT_TRUE(w.finished());
        EXPECT_FALSE(w.failed());
    }
    ~WmRun() { hd::core::setMessageDrawer(nullptr); }
};

// The X server of `size` and openbox start before the application; listing the tests needs neither.
inline int wmMain(int argc, char** argv, const QString& size) {
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind("--gtest_list_tests", 0) == 0) listing = true;
    XScreen x;
    if (!listing) {
        if (x.start(size))
            wmScreen = &x;
        else
            noWmScreen = x.why();
    }
    qputenv("QT_QPA_PLATFORM", wmScreen ? "xcb" : "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    int rc = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        rc = RUN_ALL_TESTS();
    }
    wmScreen = nullptr;
    return rc;
}

}  // namespace hdtest
