// The real program on the current working folder, driven through its windows by a cashier who makes
// the first account (unless HD_STARTED_BEFORE is set), signs in, rings up one G1 for the member M001 and pays
// it in exact cash; the process kills itself at the checkout's place HD_KILL_AT. Exits 99 when the walk stops
// first.
#include <QApplication>
#include <csignal>
#include <string>

#include "app/hourdesk/program.h"
#include "cashier/checkout.h"
#include "core/msgbox.h"
#include "menu/tile.h"
#include "platform/text/dates.h"
#include "robot.h"
#include "ui/dialogs/message_drawer.h"

using hdtest::Robot;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    hd::ui::QtMessageDrawer messages;  // messages as boxes on the screen, as the program shows them
    hd::core::setMessageDrawer(&messages);
    const std::string point = qEnvironmentVariable("HD_KILL_AT").toStdString();
    hd::setWallClock([] { return std::time_t{1741341600}; });  // 2025-03-07 10:00
    hd::cashier::setCheckoutProbe([point](std::string_view at) {
        if (at == point) std::raise(SIGKILL);
    });

    Robot w(std::filesystem::current_path() / "shots");
    // A first start makes the account; a start again finds it.
    if (!qEnvironmentVariableIsSet("HD_STARTED_BEFORE")) hdtest::firstAccount(w, false);
    w.inWindow("password", "the login", [](QWidget& login) {
        Robot::type(login, "Stextbox1", "S01");
        Robot::type(login, "Stextbox2", "abc123");
        Robot::press(login, "Shape2");
    });
    w.inWindow("funhk", "the cashier", [](QWidget& menu) {
        for (auto* t : menu.findChildren<hd::menu::MenuTile*>())
            if (t->caption() == "櫃檯作業" && t->isVisible()) return t->Shape1->click();
        ADD_FAILURE() << "no cashier tile";
    });
    w.inWindow("output4", "the member", [](QWidget& o) {
        Robot::press(o, "ctmmode");
        Robot::type(o, "intext", "M001", true);
    });
    w.inWindow("output4", "the goods", [](QWidget& o) {
        Robot::press(o, "goodsmode");
        Robot::type(o, "intext", "G1", true);
    });
    w.then(
        "the sale line", [] { return hdtest::cashierShows("100"); },
        [] { Robot::press(*Robot::top(), "checkout"); });
    w.inWindow("payform", "the payment", [](QWidget& p) { Robot::press(p, "exacttile"); });
    w.then(
        "the kill", [] { return false; }, [] {});
    hd::app::runHourdesk(app);
    return 99;
}
