// guestview: the customer display on the second monitor. It works in the folder of hourdesk.
// Built a second time as rnview2, the same display as the restaurant's table screen starts it.
#include <QApplication>
#include <QIcon>
#include <filesystem>

#include "core/fatal.h"
#include "core/globals.h"
#include "core/init.h"
#include "display/startup.h"
#include "hd_version.h"
#include "schema/schema.h"
#include "ui/dialogs/message_drawer.h"
#include "ui/dialogs/zdtool.h"
#include "ui/forms/session_memory.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_errors.h"

namespace {

#ifdef HD_RESTAURANT_DISPLAY
constexpr const char* kProgram = "rnview2";
constexpr hd::display::DisplayMode kMode = hd::display::DisplayMode::Restaurant;
#else
constexpr const char* kProgram = "guestview";
constexpr hd::display::DisplayMode kMode = hd::display::DisplayMode::Guest;
#endif

int run() {
    // A data error met before the display's own window stands (the exchange file damaged, the
    // working folder not as it should be) is said as a window says it, and the display ends in
    // order rather than as at a fault of its own.
    hd::ui::installWindowErrorPlace();
    // The marker's console signs in against the accounts of the data file.
    hd::core::setDataCatalogue(&hd::schema::catalogue());
    {
        hd::core::StartupHooks startup;
        startup.zdtool = [] { return hd::ui::runZdtool(); };
        hd::core::setStartupHooks(std::move(startup));
    }
    int rc = 1;
    const bool ran = hd::ui::runAction(
        [&] {
            auto init = hd::core::Init1(std::filesystem::current_path(), hd::core::Program::Guestview,
                                        &hd::ui::showOutcome);
            if (!init.ok) {
                rc = init.consoleRan ? 0 : 1;
                return;
            }
            rc = hd::display::runGuestview(HD_VERSION, kMode, &hd::ui::showOutcome);
        },
        hd::core::Outcome::warning(hd::core::globals().english() ? "The customer display could not start!"
                                                                 : "客戶顯示無法啟動!"));
    if (!ran) rc = 1;
    hd::ui::runAction([] { hd::core::Init0(); },
                      hd::core::Outcome::warning(hd::core::globals().english()
                                                     ? "The display's data could not be closed in order!"
                                                     : "客戶顯示結束時資料未能正常關閉!"));
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    hd::ui::QtMessageDrawer drawer;  // before the program: a last error is shown through it too
    const hd::core::Tell tell = &hd::ui::showOutcome;  // the last error is said through it
    return hd::core::guardedMain<QApplication>(argc, argv, kProgram, HD_VERSION, tell, [&](QApplication& app) {
        hd::ui::boundSessionMemory(app);
        QApplication::setWindowIcon(QIcon(":/icons/guestview.svg"));
        // Scripted runs (tests) have nobody to answer a box: messages go to standard error instead.
        if (!qEnvironmentVariableIsSet("HD_HEADLESS_MESSAGES")) hd::core::setMessageDrawer(&drawer);
        return run();
    });
}
