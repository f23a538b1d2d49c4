// Every window the main menu opens, at the counter's 1024 x 768, from a fresh working folder: the
// tiles, the menu's pictures and each module page's windows (its page buttons pressed too). Each
// window is pictured, closed again by whatever comes on top of it, and must open without an error,
// fit the screen, show every caption, label, column header and cell whole (with a row in every table),
// hold no touch control under the touch height, close by the window manager's close box or say why
// not, and leave the menu as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <exception>
#include <fstream>
#include <map>
#include <set>

#include "app/hourdesk/program.h"
#include "core/fatal.h"
#include "core/globals.h"
#include "menu/funhk.h"
#include "menu_visits.h"
#include "platform/db/server.h"
#include "platform/text/dates.h"
#include "robot.h"
#include "seed_rows.h"
#include "support/fit_check.h"
#include "support/pg_cluster.h"
#include "support/tempdir.h"
#include "ui/controls/controls.h"
#include "ui/dialogs/message_drawer.h"
#include "ui/forms/stdforms.h"
#include "ui/forms/window_table.h"

namespace {

using hdtest::Robot;
using hdtest::Visit;

// What came up while one visit was open.
struct Seen {
    std::vector<std::string> windows;   // object names, in order
    std::vector<std::string> messages;  // texts of the message boxes
    std::vector<std::string> faults;
};

std::string str(const QString& s) {
    return s.toStdString();
}

// The buttons a user presses in any window, by caption: moving through the records, a new record
// abandoned, a search, the data loaded, the preview, help, the keyboard, the tutorial, the print and
// the lines. Nothing that stores, deletes, sends or ends.
const char* const kEverydayButtons[] = {"首筆", "尾筆",     "上筆",     "下筆", "新增",        "還原",
                                        "查詢", "資料代入", "資料讀取", "讀取", "螢幕預視(V)", "說明",
                                        "鍵盤", "教學",     "列印",     "明細"};
// The sales screen's buttons that open a window to look at, by name (their captions are drawn under
// them): the check-in and check-out, the guests inside, the tickets, the sale lookup, the returns,
// the remark and the quantity keypad.
const char* const kCashierButtons[] = {"custin",  "custout", "inoutlist", "ticketlist",
                                       "history", "returns", "remarkbtn", "qtybtn"};

class Tour : public ::testing::TestWithParam<bool> {};

TEST_P(Tour, EveryWindowOfTheMainMenuOpensAndFitsTheScreen) {
    const bool server = GetParam();
    if (server && !hdtest::PgCluster::get() && std::getenv("HD_SKIP_POSTGRES"))
        GTEST_SKIP() << hdtest::PgCluster::why();
    hdtest::TempDir dir;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    if (server) {  // the venue's data in a new database of the test cluster
        hdtest::PgCluster* cluster = hdtest::PgCluster::get();
        ASSERT_TRUE(cluster) << hdtest::PgCluster::why();
        std::ofstream conf(dir.path() / hd::db::kServerSettingFile);
        for (const auto& [k, v] : hd::db::serverValues(cluster->createDatabase()))
            conf << k << " = " << v << "\n";
    }
    std::time_t now = 1767225600;
    hd::setWallClock([&now] { return now; });
    hd::ui::QtMessageDrawer drawer;
    hd::core::setMessageDrawer(&drawer);

    const std::filesystem::path shots =
        hdtest::binDir().parent_path() / (server ? "e2e-shots-server" : "e2e-shots") / "tour";
    Robot w(shots);
    hdtest::firstAccount(w, false);
    // Every table holds a row as full as a busy site's, so that every grid and box a window fills
    // is measured with its texts in it.
    std::vector<std::string> refused;
    w.inWindow("password", "the first login", [&refused](QWidget& login) {
        refused = hdtest::seedOneRowEach(*hd::core::globals().data, "2026-01-01");
        Robot::type(login, "Stextbox1", "S01");
        Robot::type(login, "Stextbox2", "abc123");
        Robot::press(login, "Shape2");
    });

    // Every window of the menu, the sales screen's too.
    const std::vector<Visit> visits = hdtest::menuVisits(true);

    std::map<std::string, Seen> seen;
    std::vector<std::string> notBuilt;
    QWidget* menu = nullptr;
    bool back = false;
    QPointer<QWidget> window;  // the visit's window, once it is on top
    std::set<QWidget*> pictured;
    std::string key;
    // A window on top for the first time is checked and pictured.
    auto look = [&](QWidget& t, const std::string& when) {
        if (pictured.count(&t)) return;
        pictured.insert(&t);
        Seen& s = seen[key];
        s.windows.push_back(str(t.objectName()) + when);
        if (t.objectName() == "notbuiltdialog") notBuilt.push_back(key);
        const QSize screen = menu->screen()->size();
        if (t.width() > screen.width() || t.height() > screen.height())
            s.faults.push_back(str(t.objectName()) + " is " + std::to_string(t.width()) + "x" +
                               std::to_string(t.height()) + ", larger than the screen");
        for (const std::string& c : hdtest::fitFaults(t)) s.faults.push_back(c);
        w.shoot(t, (key + "-" + std::to_string(pictured.size()) + ".png").c_str());
    };
    // Backs out of what is on top, as a user would: a message by its escape button, a window closed.
    auto dismiss = [&](QWidget& t) {
        if (auto* b = qobject_cast<QMessageBox*>(&t)) {
            seen[key].messages.push_back(str(b->text()));
            if (QAbstractButton* e = b->escapeButton())
                e->click();
            else
                b->done(0);
        } else if (auto* d = qobject_cast<QDialog*>(&t)) {
            d->done(0);
        } else {
            t.close();
        }
    };
    // A window on top is closed as by the window manager's close box, once: it goes, or it says
    // why it stays (a box on top next); a framework window that stays saying nothing is a fault, and
    // then backed out of. True while the close is under way.
    std::set<QWidget*> closeTried;
    std::set<QWidget*> closeDelivered;
    size_t saidBeforeClose = 0;
    QPointer<QWidget> closing;
    auto closeBox = [&](QWidget& t) {
        if (qobject_cast<QMessageBox*>(&t)) return false;
        if (!closeTried.count(&t)) {
            closeTried.insert(&t);
            closing = &t;
            saidBeforeClose = seen[key].messages.size();
            // Out of the tick: what the close presses may open a box of its own.
            QTimer::singleShot(0, &t, [&t, &closeDelivered] {
                closeDelivered.insert(&t);
                t.close();
            });
            return true;
        }
        // A window busy with its own work takes events between its steps (the preview between the
        // pages it lays out), where the ticks may come before the queued close: it is judged once
        // the close has reached it.
        if (closing == &t && !closeDelivered.count(&t)) return true;
        // Every window, the form framework's and those of their own (the report preview, the
        // keyboard, the help book) alike.
        if (closing == &t && seen[key].messages.size() == saidBeforeClose)
            seen[key].faults.push_back(str(t.objectName()) + " stays open by its close box, saying nothing");
        closing = nullptr;
        return false;
    };
    for (const Visit& v : visits) {
        const std::string name = str(v.what);
        w.inWindow("funhk", "opening " + name, [&, v, name](QWidget& m) {
            menu = &m;
            back = false;
            window = nullptr;
            pictured.clear();
            closeTried.clear();
            closeDelivered.clear();
            key = name;
            try {
                v.press(static_cast<hd::menu::Funhk&>(m));
            } catch (...) {
                seen[key].faults.push_back("error: " + hd::core::errorText(std::current_exception()));
            }
            back = true;
            if (!v.opensWindow) w.shoot(m, (key + ".png").c_str());  // the page as it shows now
        });
        // The window, after any message it opens with (answered as a user backing out would).
        w.then(
            "the window of " + name,
            [&] {
                QWidget* t = Robot::top();
                if (back && t == menu) return true;  // it opened nothing more than messages
                if (!t || t == menu) return false;
                look(*t, "");
                if (qobject_cast<QMessageBox*>(t)) {
                    dismiss(*t);
                    return false;
                }
                window = t;
                return true;
            },
            [] {});
        // Its everyday buttons pressed in turn, whatever each opens backed out of again.
        w.then(
            "the buttons of " + name,
            [&, pressed = size_t(0)]() mutable {
                QWidget* t = Robot::top();
                if (!window) return true;
                const bool cashier = window->objectName() == "output4";
                const char* const* captions = cashier ? kCashierButtons : kEverydayButtons;
                const size_t count = cashier ? std::size(kCashierButtons) : std::size(kEverydayButtons);
                if (t != window) {
                    if (!t || t == menu) return back;  // the window closed itself
                    look(*t, " (" + std::string(captions[pressed - 1]) + ")");
                    if (!closeBox(*t)) dismiss(*t);
                    return false;
                }
                while (pressed < count) {
                    const char* caption = captions[pressed++];
                    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
                        if ((cashier ? b->objectName() : QString(b->text()).remove('&')) !=
                            QString::fromUtf8(caption))
                            continue;
                        if (!b->isVisibleTo(window) || !b->isEnabled()) continue;
                        // Out of the tick: what the button opens runs its own event loop.
                        QTimer::singleShot(0, b, [&, b, caption] {
                            try {
                                b->click();
                            } catch (...) {
                                seen[key].faults.push_back(std::string(caption) + ": error: " +
                                                           hd::core::errorText(std::current_exception()));
                            }
                        });
                        return false;
                    }
                }
                return true;
            },
            [] {});
        // Closed as by the window manager's close box first: the window goes, or it says why not.
        w.then(
            "closing " + name,
            [&] {
                QWidget* t = Robot::top();
                if (back && t == menu) return true;
                if (!t || t == menu) return false;
                look(*t, "");
                if (!closeBox(*t)) dismiss(*t);
                return false;
            },
            [] {});
    }
    w.inWindow("funhk", "leaving the menu", [](QWidget& m) { Robot::press(m, "Image4"); });
    w.inWindow("password", "leaving the program", [](QWidget& login) { Robot::press(login, "Shape1"); });

    EXPECT_EQ(hd::app::runHourdesk(*qApp), 0);
    EXPECT_TRUE(w.finished());
    EXPECT_FALSE(w.failed());
    for (const std::string& r : refused) ADD_FAILURE() << "no row seeded in " << r;
    for (const Visit& v : visits) {
        const std::string key = str(v.what);
        const Seen& s = seen[key];
        std::string said;
        for (const std::string& m : s.messages) said += " [" + m + "]";
        std::string opened;
        for (const std::string& n : s.windows) opened += " " + n;
        std::printf("%-22s%s%s\n", key.c_str(), opened.c_str(), said.c_str());
        for (const std::string& f : s.faults) ADD_FAILURE() << key << ": " << f;
        for (const std::string& m : s.messages)
            if (m == hd::ui::noWayOut().message) ADD_FAILURE() << key << ": no way out for the close box";
        // A window the table has must open something: its window, or a message saying why not.
        if (hd::ui::windowRegistered(v.what)) {
            if (v.opensWindow) {
                EXPECT_FALSE(s.windows.empty()) << key;
            }
            EXPECT_TRUE(std::find(notBuilt.begin(), notBuilt.end(), key) == notBuilt.end()) << key;
        }
    }
    std::filesystem::current_path(before);
    hd::setWallClock({});
}

// On a data file and on a server's database.
INSTANTIATE_TEST_SUITE_P(Engines, Tour, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "Server" : "DataFile";
                         });

}  // namespace
