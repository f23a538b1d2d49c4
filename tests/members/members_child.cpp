// A second station for the member balance tests: it starts on the working folder, says "ready",
// waits for a line on its input and then tops up one member `count` times, printing each number:
//   members_child <folder> topup <ctmno> <count> <amount>
//   saved <cashino> | failed
// or holds ADDR open until a line comes on its input:
//   members_child <folder> holdaddr
// or imports a member file (mode "取代"), printing what it added and what was on file:
//   members_child <folder> import <path>
//   imported <added> <existing> | failed <message>
#include <cstdio>
#include <iostream>
#include <string>

#include "core/globals.h"
#include "core/init.h"
#include "core/msgbox.h"
#include "members/member_import.h"
#include "members/prepaid.h"
#include "schema/schema.h"
#include "support/printing_drawer.h"
#include "ui/forms/show_outcome.h"

using namespace hd;

int main(int argc, char** argv) {
    const bool hold = argc == 3 && std::string(argv[2]) == "holdaddr";
    const bool import = argc == 4 && std::string(argv[2]) == "import";
    if (!hold && !import && (argc != 6 || std::string(argv[2]) != "topup")) return 2;
    core::setDataCatalogue(&schema::catalogue());
    hdtest::PrintingDrawer drawer;
    core::setMessageDrawer(&drawer);
    if (!core::Init1(argv[1], core::Program::Hourdesk, &hd::ui::showOutcome).ok) return 3;
    core::Globals& g = core::globals();
    if (hold) {
        {
            db::DataSession s(*g.data);
            s.use("ADDR");
            std::printf("ready\n");
            std::fflush(stdout);
            std::string line;
            std::getline(std::cin, line);
        }
        core::Init0();
        return 0;
    }
    if (import) {
        {
            db::DataSession s(*g.data);
            const members::ImportOutcome o =
                members::importMembers(s, argv[3], members::ImportMode::Replace, '2');
            if (o.ok)
                std::printf("imported %lld %lld\n", o.added, o.existing);
            else
                std::printf("failed %s\n", o.said.message.c_str());
            std::fflush(stdout);
        }
        core::Init0();
        return 0;
    }
    g.flags.setNmark("5", 154, 1, "0");
    g.flags.setNmark("5", 155, 1, "P");
    {
        db::DataSession s(*g.data);
        s.use("PREOUT", "preout").setBuffering(db::Buffering::Table);
        members::TopUp t;
        t.ctmno = argv[3];
        t.cashpay = t.preamt = *Decimal::parse(argv[5]);
        const int n = std::stoi(argv[4]);
        for (int i = 0; i < n; ++i) {
            const members::TopUpResult r = members::saveTopUp(s, "preout", t, Date::today(), "10:00");
            std::printf(r.saved ? "saved %s\n" : "failed %s\n", r.cashino.c_str());
            std::fflush(stdout);
        }
    }
    core::Init0();
    return 0;
}
