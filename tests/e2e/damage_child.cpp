// The real program, under its own main's guard, on the current working folder: it waits at the
// login until the check after start has had its say, signs in as S01, leaves the main menu and the
// program. Every message it shows is written to said.txt (answered as a user backing out would:
// No, Cancel, else the first button). Exits with the program's code (70 on a fault of its own), or
// 99 when the walk stopped.
#include <QApplication>
#include <QElapsedTimer>
#include <fstream>

#include "app/hourdesk/program.h"
#include "core/fatal.h"
#include "core/msgbox.h"
#include "hd_version.h"
#include "robot.h"
#include "ui/forms/show_outcome.h"

using hdtest::Robot;

namespace {

struct Recording : hd::core::MessageDrawer {
    void note(const std::string& text) { std::ofstream("said.txt", std::ios::app) << text << "\n----\n"; }
    int ask(const hd::core::MsgRequest& r) override {
        note(r.text);
        for (int b : r.buttons)
            if (b == hd::core::kNo || b == hd::core::kCancel) return b;
        return r.buttons.empty() ? hd::core::kOk : r.buttons.front();
    }
    void textWindow(const std::string& text, bool) override { note(text); }
};

bool on(const char* window) {
    QWidget* t = Robot::top();
    return t && t->objectName() == window;
}

}  // namespace

int main(int argc, char** argv) {
    Recording drawer;
    hd::core::setMessageDrawer(&drawer);
    return hd::core::guardedMain<QApplication>(
        argc, argv, "hourdesk", HD_VERSION, &hd::ui::showOutcome, [](QApplication& app) {
            QElapsedTimer since;
            since.start();
            Robot w(std::filesystem::current_path() / "shots");
            w.then(
                "the login, once the check has spoken",
                [&since] { return on("password") && since.elapsed() > 3000; },
                [] {
                    QWidget& login = *Robot::top();
                    Robot::type(login, "Stextbox1", "S01");
                    Robot::type(login, "Stextbox2", "abc123");
                    Robot::child<QAbstractButton>(login, "Shape2")->click();
                });
            w.then(
                "the menu, or the login that refused", [] { return on("funhk") || on("password"); },
                [] {
                    if (on("funhk")) Robot::child<QAbstractButton>(*Robot::top(), "Image4")->click();
                });
            w.then(
                "the exit", [] { return on("password"); },
                [] { Robot::child<QAbstractButton>(*Robot::top(), "Shape1")->click(); });
            const int rc = hd::app::runHourdesk(app);
            return w.failed() ? 99 : rc;
        });
}
