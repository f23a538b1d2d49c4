// The cashier program's start, its windows, the login loop and its end: everything of hourdesk but
// its main(), so the end-to-end tests run the very same program in their own process.
#include "app/hourdesk/program.h"
#include "ui/controls/controls.h"

#include <QApplication>
#include <QIcon>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <filesystem>

#include "bookings/windows.h"
#include "cashbook/windows.h"
#include "cashier/windows.h"
#include "cloud/windows.h"
#include "consignment/windows.h"
#include "core/backup.h"
#include "core/datacheck.h"
#include "core/fatal.h"
#include "core/globals.h"
#include "core/handover.h"
#include "core/init.h"
#include "core/startup.h"
#include "hd_version.h"
#include "inventory/windows.h"
#include "invoices/windows.h"
#include "members/windows.h"
#include "menu/second_screen.h"
#include "menu/windows.h"
#include "ordering/windows.h"
#include "sales/windows.h"
#include "schema/autondx.h"
#include "schema/schema.h"
#include "schema/windows.h"
#include "settings/first_account.h"
#include "settings/getpass.h"
#include "settings/settitle.h"
#include "settings/usermark.h"
#include "settings/windows.h"
#include "staff/pickers.h"
#include "staff/windows.h"
#include "tickets/windows.h"
#include "tiles/windows.h"
#include "ui/dialogs/message_drawer.h"
#include "ui/dialogs/pbackup.h"
#include "ui/dialogs/task_window.h"
#include "ui/dialogs/zdkeyboard.h"
#include "ui/dialogs/zdtool.h"
#include "ui/forms/main_frame.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/session_memory.h"
#include "ui/forms/stdforms.h"
#include "ui/forms/window_errors.h"
#include "ui/forms/window_table.h"
#include "ui/reports/mail_ui.h"
#include "visits/windows.h"

namespace hd::app {

namespace {
constexpr int kDataCheckAfterMs = 2000;

// What the windows and the data layer are given before the start: the guards of every window,
// the catalogue of the databases, the start-up's hooks, the mail and the long work's windows.
void prepareStart() {
    hd::ui::installWindowErrorPlace();  // a data error inside a window is said there, not the end
    hd::ui::installTouchTargets();      // push buttons, check boxes and radio buttons a finger can take
    hd::ui::installFocusReturn();       // the window the user is back in takes the focus
    hd::ui::installProgramArea();       // every window opens inside the cashier's part of the desktop
    hd::core::setDataCatalogue(&hd::schema::catalogue());
    hd::core::StartupHooks startup;
    startup.latestBackup = [] { return std::filesystem::path(hd::core::latestBackup()); };
    startup.zdtool = [] { return hd::ui::runZdtool(); };
    startup.autondx = [] { return hd::schema::runAutondxAtStartup(); };
    hd::core::setStartupHooks(std::move(startup));
    hd::ui::useDesktopMail();  // the preview's mail button
    hd::ui::useTaskWindows();  // long work shows its progress and its Cancel button
}

// What needs the data once it is open: at once, or after the login reached a server that was out
// of reach at the start.
void dataOpened(QApplication& app) {
    // Damage inside the file is said without holding up the counter: the check starts on its own
    // thread once the first window stands.
    QTimer::singleShot(kDataCheckAfterMs, &app, [] { hd::core::startDataCheck(&hd::ui::showOutcome); });
    // The phonetic words of a new data file; the program works on without them.
    hd::core::guarded(
        "注音詞庫無法載入", [] { hd::ui::loadDefaultWords(*hd::core::globals().data); },
        &hd::ui::showOutcome);
}

// The touch keyboard the settings name, in place of the system's own.
void useTouchKeyboard() {
    if (QStringList kb = QProcess::splitCommand(QString::fromStdString(hd::core::globals()._xtouchkbd));
        !kb.isEmpty())
        hd::ui::ZdKeyboard::setSystemKeyboard({kb.takeFirst(), kb});
}

// The layout mode of the frame on this screen.
void takeLayoutMode(const hd::ui::MainFrame& frame) {
    auto& g = hd::core::globals();
    QScreen* screen = QGuiApplication::primaryScreen();
    auto [mode, help] = hd::core::layoutMode(frame.width(), screen ? screen->size().width() : frame.width());
    g._checkmode = mode;
    g._helpwidth = help;
    g._xtouchset = mode;
}

// Windows that stand here already, by the names the system gives them; a subsystem's own
// registration (registerSubsystemWindows below) takes a name over.
void registerOwnWindows() {
    hd::ui::registerWindow("usermark", "密碼建立", [](QWidget* parent, const QVariantList&) {
        hd::settings::Usermark w(parent);
        if (w.canOpen()) w.run();
        return QVariant();
    });
    hd::ui::registerWindow("settitle", "公司資料", [](QWidget* parent, const QVariantList&) {
        hd::settings::Settitle w(parent);
        w.run();
        return QVariant();
    });
    hd::ui::registerWindow("pbackup", "資料庫備份", [](QWidget* parent, const QVariantList&) {
        hd::ui::PBackup w(parent);
        w.run();
        return QVariant();
    });
    hd::ui::registerWindow("seekpossch", "", [](QWidget* parent, const QVariantList&) {
        // The picker works in the data session of the window that opens it.
        hd::ui::StdForms* caller = hd::ui::FrameworkControl::formSetOf(parent);
        hd::db::DataSession& s = caller ? caller->session() : *hd::core::globals().session;
        return QVariant(hd::staff::seekpossch(s, parent));
    });
}

// Every subsystem's windows join the window table here, one call a subsystem
// (`<subsystem>::registerWindows()` in its windows.h).
void registerSubsystemWindows() {
    hd::menu::registerWindows();
    hd::staff::registerWindows();
    hd::members::registerWindows();
    hd::settings::registerWindows();
    hd::schema::registerWindows();
    hd::inventory::registerWindows();
    hd::cashier::registerWindows();
    hd::invoices::registerWindows();
    hd::tickets::registerWindows();
    hd::visits::registerWindows();
    hd::cashbook::registerWindows();
    hd::bookings::registerWindows();
    hd::sales::registerWindows();
    hd::cloud::registerWindows();
    hd::consignment::registerWindows();
    hd::tiles::registerWindows();
    hd::ordering::registerWindows();
}

// What the login opens: the main menu and the cashier through the window table, over the login
// window (`loginWindow`, the frame until the login stands), so that closing them hands the focus
// back there and not to the frame.
hd::settings::LoginHooks loginHooks(QWidget*& loginWindow, const hd::core::InitResult& init,
                                    QApplication& app) {
    hd::settings::LoginHooks hooks;
    hooks.firstAccount = [&loginWindow] {
        hd::settings::FirstAccount w(loginWindow);
        w.run();
        return true;
    };
    hooks.funhk = [&loginWindow](int w, int h) {
        hd::ui::openWindow("funhk", loginWindow, {w, h}, "主選單");
        // A completed re-index or structure update ends the program once the menu is left,
        // without the login window's exit steps.
        if (hd::core::mainLoopEndRequested()) QApplication::exit(0);
    };
    hooks.output4 = [&loginWindow](int, int) {
        // Until the sales screen stands: its staff buttons.
        if (hd::ui::windowRegistered("output4"))
            hd::ui::openWindow("output4", loginWindow);
        else
            hd::ui::notBuiltDialog(loginWindow, "前台收銀", {"前台收銀 (output4)"},
                                   hd::staff::counterButtons(loginWindow));
    };
    hooks.hintform = [&loginWindow] { hd::ui::openWindow("hintform", loginWindow); };
    hooks.updsys = [&loginWindow](int mode) {
        hd::ui::openWindow("updsys", loginWindow, {mode}, "上傳資料處理");
    };
    hooks.backup7 = [] { return hd::core::backup7(&hd::ui::showOutcome); };
    hooks.seekpossch = [&loginWindow] {
        if (!hd::core::globals().session) return QString();  // no data yet: the server is out of reach
        return hd::staff::seekpossch(*hd::core::globals().session, loginWindow);
    };
    hooks.serverDown = init.serverUnreachable;
    hooks.serverWhy = init.serverTrouble;
    hooks.reconnect = [&app] {
        if (hd::core::Reply opened = hd::core::openFolderData(&hd::ui::showOutcome); !opened) return opened;
        if (!hd::core::versionUpgrade(&hd::ui::showOutcome)) {
            QApplication::exit(1);  // a declined upgrade ends the program, as at the start
            return hd::core::Reply::no({});  // it said why itself
        }
        dataOpened(app);
        return hd::core::Reply::yes();
    };
    return hooks;
}

// The frame, the window table and the login window, until the program's end. The windows go
// before the data they use.
int runWindows(QApplication& app, const hd::core::InitResult& init) {
    hd::ui::MainFrame frame;
    frame.setUp();
    takeLayoutMode(frame);
    registerOwnWindows();
    registerSubsystemWindows();
    QWidget* loginWindow = &frame;
    const hd::settings::LoginHooks hooks = loginHooks(loginWindow, init, app);
    auto [lw, lh] = hd::core::screenSize();
    if (lw == 0) lw = frame.width(), lh = frame.height();
    hd::settings::Getpass login(lw, lh, hooks, &frame);
    loginWindow = &login;
    // exit(), not quit(): windows that close only through their own buttons must not veto the end.
    QObject::connect(&login, &hd::settings::Getpass::exitRequested, &app, [] { QApplication::exit(0); });
    login.move(frame.geometry().topLeft());
    login.show();
    // Two monitors side by side as one screen, with the program's size left to choose itself: said
    // once, over the login.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        if (hd::core::Outcome wide = hd::menu::wideDesktopNotice(screen->geometry(),
                                                                 static_cast<int>(QGuiApplication::screens().size())))
            QTimer::singleShot(0, &login, [wide] { hd::ui::showOutcome(wide); });
    return app.exec();
}

}  // namespace

int runHourdesk(QApplication& app) {
    hd::ui::boundSessionMemory(app);
    prepareStart();
    // An error from outside the program met on the way in or out (the data file damaged, a library
    // that cannot be loaded) is said as a window says it, and the program ends in order rather than
    // as at a fault of its own.
    int rc = 1;
    const bool ran = hd::ui::runAction(
        [&] {
            auto init = hd::core::Init1(std::filesystem::current_path(), hd::core::Program::Hourdesk,
                                        &hd::ui::showOutcome);
            if (!init.ok || !hd::core::startupSteps(HD_VERSION, &hd::ui::showOutcome)) {
                rc = init.consoleRan ? 0 : 1;
                return;
            }
            if (init.serverUnreachable.empty()) dataOpened(app);
            useTouchKeyboard();
            rc = runWindows(app, init);
        },
        hd::core::Outcome::warning(hd::core::globals().english() ? "The program could not start!"
                                                                 : "系統無法啟動!"));
    if (!ran) rc = 1;
    hd::ui::runAction(
        [] {
            hd::core::endCashier();
            hd::core::Init0();
        },
        hd::core::Outcome::warning(hd::core::globals().english() ? "The data could not be closed in order!"
                                                                 : "系統結束時資料未能正常關閉!"));
    return rc;
}

}  // namespace hd::app
