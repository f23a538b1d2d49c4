// hourdesk: the cashier and back office. It works in the folder that is current when it starts.
#include <QApplication>
#include <QIcon>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/backup.h"
#include "core/globals.h"
#include "core/init.h"
#include "core/rights.h"
#include "core/startup.h"
#include "hd_version.h"
#include "schema/schema.h"
#include "settings/first_account.h"
#include "settings/getpass.h"
#include "settings/settitle.h"
#include "settings/usermark.h"
#include "staff/pickers.h"
#include "ui/dialogs/message_drawer.h"
#include "ui/dialogs/pbackup.h"
#include "ui/dialogs/zdkeyboard.h"
#include "ui/forms/main_frame.h"
#include "ui/reports/mail_ui.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("hourdesk %s\n", HD_VERSION);
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("hourdesk");
    QApplication::setApplicationVersion(HD_VERSION);
    QApplication::setWindowIcon(QIcon(":/icons/hourdesk.svg"));
    hd::ui::QtMessageDrawer drawer;
    hd::core::setMessageDrawer(&drawer);

    hd::core::setDataCatalogue(&hd::schema::catalogue());
    {
        hd::core::StartupHooks startup;
        startup.latestBackup = [] { return hd::core::latestBackup(); };
        hd::core::setStartupHooks(std::move(startup));
    }
    hd::ui::useDesktopMail();  // the preview's mail button
    auto init = hd::core::Init1(std::filesystem::current_path(), hd::core::Program::Hourdesk);
    if (!init.ok) return 1;
    if (!hd::core::startupSteps(HD_VERSION)) return 1;
    hd::ui::loadDefaultWords(*hd::core::globals().data);  // the phonetic words of a new data file
    if (QStringList kb = QProcess::splitCommand(QString::fromStdString(hd::core::globals()._xtouchkbd));
        !kb.isEmpty())
        hd::ui::ZdKeyboard::setSystemKeyboard({kb.takeFirst(), kb});

    int rc = 0;
    {  // the windows go before the data they use
        hd::ui::MainFrame frame;
        frame.setUp();
        auto& g = hd::core::globals();
        QScreen* screen = QGuiApplication::primaryScreen();
        auto [mode, help] =
            hd::core::layoutMode(frame.width(), screen ? screen->size().width() : frame.width());
        g._checkmode = mode;
        g._helpwidth = help;
        g._xtouchset = mode;

        // The login window; the main menu and the cashier come later and are said to be missing.
        hd::settings::LoginHooks hooks;
        hooks.firstAccount = [&frame] {
            hd::settings::FirstAccount w(&frame);
            w.run();
            return true;
        };
        hooks.funhk = [&frame](int, int) {
            hd::ui::notBuiltDialog(&frame, "主選單", {"主選單 (funhk)", "會員、商品、報表等後台視窗"},
                                   {{"密碼建立",
                                     [&frame] {
                                         if (!hd::core::checkRight(hd::core::FunRight::Accounts)) return;
                                         hd::settings::Usermark w(&frame);
                                         if (w.canOpen()) w.run();
                                     }},
                                    {"公司資料",
                                     [&frame] {
                                         hd::settings::Settitle w(&frame);
                                         w.run();
                                     }},
                                    {"雲端備份",
                                     [] {
                                         // A copy made ends the program, as the rotation at exit does.
                                         if (hd::core::backupcld()) QApplication::exit(0);
                                     }},
                                    {"資料庫備份", [&frame] {
                                         hd::ui::PBackup w(&frame);
                                         w.run();
                                     }}});
        };
        hooks.output4 = [&frame](int, int) {
            hd::ui::notBuiltDialog(&frame, "前台收銀", {"前台收銀 (output4)"});
        };
        hooks.backup7 = [] { return hd::core::backup7(); };
        hooks.seekpossch = [&frame] { return hd::staff::seekpossch(*hd::core::globals().session, &frame); };
        hooks.zdkeyboard = [&frame](const QString& text, bool masked) -> std::optional<QString> {
            hd::ui::ZdKeyboard k(hd::db::Value(text.toStdString()), &frame,
                                 hd::core::globals().session.get());
            k.lcRetvalue = hd::db::Value(std::string());  // a cancelled keyboard leaves it empty
            k.setMasked(masked);
            k.run();
            return QString::fromStdString(k.lcRetvalue.text());
        };
        auto [lw, lh] = hd::core::screenSize();
        if (lw == 0) lw = frame.width(), lh = frame.height();
        hd::settings::Getpass login(lw, lh, hooks, &frame);
        // exit(), not quit(): windows that close only through their own buttons must not veto the end.
        QObject::connect(&login, &hd::settings::Getpass::exitRequested, &app, [] { QApplication::exit(0); });
        login.move(frame.geometry().topLeft());
        login.show();

        // HD_QUIT_AFTER_MS lets scripted runs prove that the event loop is reached and left cleanly.
        if (int ms = qEnvironmentVariableIntValue("HD_QUIT_AFTER_MS"); ms > 0)
            QTimer::singleShot(ms, &app, [] { QApplication::exit(0); });
        rc = app.exec();
    }
    hd::core::Init0();
    return rc;
}
