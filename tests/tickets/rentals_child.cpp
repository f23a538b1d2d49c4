// A second station for the rental tests: lends one item on the working folder with serial numbers
// (head R). It says "waiting" once it waits for the write lock (the counter's or the save's), then "saved
// <number>" or "refused <message>".
//   rentals_child <folder> <goodno> <ctmno>
#include <QCoreApplication>
#include <cstdio>
#include <string>

#include "core/globals.h"
#include "core/init.h"
#include "core/msgbox.h"
#include "schema/schema.h"
#include "tickets/loans.h"
#include "ui/forms/show_outcome.h"

using namespace hd;

namespace {

bool said = false;

void sayWaiting() {
    if (!said) std::printf("waiting\n");
    std::fflush(stdout);
    said = true;
}

struct PrintingDrawer : core::MessageDrawer {
    std::string last;
    int ask(const core::MsgRequest& r) override {
        if (r.text.find("鎖定") != std::string::npos) sayWaiting();  // a lock another station holds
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
    QCoreApplication app(argc, argv);
    core::setDataCatalogue(&schema::catalogue());
    PrintingDrawer drawer;
    core::setMessageDrawer(&drawer);
    if (!core::Init1(argv[1], core::Program::Hourdesk, &hd::ui::showOutcome).ok) return 3;
    core::Globals& g = core::globals();
    g.flags.setNmark("5", 159, 1, "0");
    g.flags.setNmark("5", 160, 1, "R");
    db::Database& db = *g.data;
    // The program's lock question (the counter's and the save's) reaches the drawer, which says
    // "waiting" and answers Retry.
    db.setLockAttemptMs(50);
    {
        db::DataSession s(db);
        const tickets::LoanResult r =
            tickets::lend(s, {argv[2], argv[3], "", g._xtoday, Date(), "from a second station"});
        if (r.outcome == tickets::LoanOutcome::Saved)
            std::printf("saved %s\n", r.tradeno.c_str());
        else
            std::printf("refused %s\n", drawer.last.c_str());
        std::fflush(stdout);
    }
    core::Init0();
    core::setMessageDrawer(nullptr);
    return 0;
}
