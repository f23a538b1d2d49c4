// A second station for the ticket tests: the ticket window offscreen on the working folder. It
// presses New and says "shown <number>" (typing <number> first when one is given), waits for a line
// on its input, presses Save and says "saved <number>" or "refused <message>".
//   tickets_child <folder> <5/4> <5/5> [typed number]
#include <QApplication>
#include <cstdio>
#include <iostream>
#include <string>

#include "core/globals.h"
#include "core/init.h"
#include "core/msgbox.h"
#include "schema/schema.h"
#include "tickets/ticket.h"
#include "ui/controls/keyfields.h"
#include "ui/forms/show_outcome.h"

using namespace hd;

namespace {

struct PrintingDrawer : core::MessageDrawer {
    std::string last;
    int ask(const core::MsgRequest& r) override {
        last = r.text;
        for (int b : r.buttons)
            if (b == core::kRetry) return b;
        return r.buttons.front();
    }
    void textWindow(const std::string&, bool) override {}
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    core::setDataCatalogue(&schema::catalogue());
    PrintingDrawer drawer;
    core::setMessageDrawer(&drawer);
    if (!core::Init1(argv[1], core::Program::Hourdesk, &hd::ui::showOutcome).ok) return 3;
    core::Globals& g = core::globals();
    g.flags.setNmark("", 113, 1, "1");
    g.flags.setNmark("5", 4, 1, argv[2]);
    g.flags.setNmark("5", 5, 1, argv[3]);
    int rc = 0;
    {
        tickets::Ticket w;
        w.show();
        w.touch("inewbtn");
        if (argc > 4) {
            w.ticketno->text1->setFocus();
            w.ticketno->text1->typeText(QString::fromUtf8(argv[4]));
        }
        std::printf("shown %s\n", w.ticketno->text().toStdString().c_str());
        std::fflush(stdout);
        std::string line;
        std::getline(std::cin, line);
        w.touch("isavebtn");
        if (w.pcondflag == 2)
            std::printf("saved %s\n", w.ticket().str("ticketno").c_str());
        else
            std::printf("refused %s\n", drawer.last.c_str());
        std::fflush(stdout);
    }
    core::Init0();
    core::setMessageDrawer(nullptr);
    return rc;
}
