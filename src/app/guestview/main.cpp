// guestview: the customer display on the second monitor. It works in the folder of hourdesk.
// Built a second time as rnview2, the same display as the restaurant's table screen starts it.
#include <QApplication>
#include <QIcon>
#include <filesystem>

#include "core/fatal.h"
#include "core/init.h"
#include "display/startup.h"
#include "hd_version.h"
#include "schema/schema.h"
#include "ui/dialogs/message_drawer.h"
#include "ui/forms/show_outcome.h"
#include "ui/dialogs/zdtool.h"

namespace {

#ifdef HD_RESTAURANT_DISPLAY
constexpr const char* kProgram = "rnview2";
constexpr hd::display::DisplayMode kMode = hd::display::DisplayMode::Restaurant;
#else
constexpr const char* kProgram = "guestview";
constexpr hd::display::DisplayMode kMode = hd::display::DisplayMode::Guest;
#endif

int run() {
    // The marker's console signs in against the accounts of the data file.
    hd::core::setDataCatalogue(&hd::schema::catalogue());
    {
        hd::core::StartupHooks startup;
        startup.zdtool = [] { return hd::ui::runZdtool(); };
        hd::core::setStartupHooks(std::move(startup));
    }
    auto init = hd::core::Init1(std::filesystem::current_path(), hd::core::Program::Guestview, &hd::ui::showOutcome);
    if (!init.ok) {
        hd::core::Init0();
        return init.consoleRan ? 0 : 1;
    }
    int rc = hd::display::runGuestview(HD_VERSION, kMode, &hd::ui::showOutcome);
    hd::core::Init0();
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    hd::ui::QtMessageDrawer drawer;  // before the program: a last error is shown through it too
    const hd::core::Tell tell = &hd::ui::showOutcome;  // the last error is said through it
    return hd::core::guardedMain<QApplication>(argc, argv, kProgram, HD_VERSION, tell, [&](QApplication&) {
        QApplication::setWindowIcon(QIcon(":/icons/guestview.svg"));
        // Scripted runs (tests) have nobody to answer a box: messages go to standard error instead.
        if (!qEnvironmentVariableIsSet("HD_HEADLESS_MESSAGES")) hd::core::setMessageDrawer(&drawer);
        return run();
    });
}
