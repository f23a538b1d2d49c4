// A second station for the visit tests. It starts on the working folder, makes its check-in or exit
// ready, says "ready" and waits for a line on its input before it saves, so that the test can let
// two stations reach the save together. Results are printed one a line:
//   key <midkey>        a check-in saved
//   refused <message>   a check under the lock refused it
//   failed              the save failed
//   closed <n>          an exit closed n rows
//   held                (hold) the write lock is taken; a line on the input lets it go
//
// With "held" before a check-in's arguments the station writes its check-in inside the write lock
// and says "held" instead of "ready"; a line on its input commits it ("key <midkey>").
//
//   visits_child <folder> goods <YYYY-MM-DD> <HH:MM:SS> <goodno>
//   visits_child <folder> member <YYYY-MM-DD> <text>
//   visits_child <folder> ticket <YYYY-MM-DD> <ticketno>
//   visits_child <folder> sale <YYYY-MM-DD> <tradeno>
//   visits_child <folder> seat <YYYY-MM-DD> <member> <desk> <seat>
//   visits_child <folder> close <YYYY-MM-DD> <HH:MM:SS> <midkey>
//   visits_child <folder> hold
//   visits_child <folder> held member|ticket|sale|goods …
#include <cstdio>
#include <iostream>
#include <string>

#include "core/globals.h"
#include "core/init.h"
#include "core/msgbox.h"
#include "schema/schema.h"
#include "support/printing_drawer.h"
#include "support/said.h"
#include "ui/forms/show_outcome.h"
#include "visits/visits.h"

using namespace hd;

namespace {

void waitForGo() {
    std::printf("ready\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
}

bool g_held = false;

int saved(const visits::SaveResult& r) {
    if (r.outcome == visits::SaveOutcome::Saved)
        std::printf("key %s\n", r.midkey.c_str());
    else if (r.outcome == visits::SaveOutcome::Refused)
        std::printf("refused %s\n", hdtest::said(r.said).c_str());
    else
        std::printf("failed\n");
    return 0;
}

// Waits for the go and saves; held, writes first under the lock and commits on the go.
int save(db::Database& db, const visits::CheckinSave& c) {
    if (!g_held) {
        waitForGo();
        return saved(visits::saveCheckin(db, c));
    }
    if (!db.begin()) return 4;
    std::string key;
    const std::string refusal = hdtest::said(visits::writeCheckin(db, c, &key));
    std::printf("held %s\n", refusal.c_str());
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    if (!refusal.empty()) {
        db.rollback();
        std::printf("refused %s\n", refusal.c_str());
        return 0;
    }
    db.commit();
    std::printf("key %s\n", key.c_str());
    return 0;
}

visits::Instant instant(const char* date, const char* time) {
    return *visits::Instant::at(*Date::fromIso(date), time);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    core::setDataCatalogue(&schema::catalogue());
    hdtest::PrintingDrawer drawer;
    core::setMessageDrawer(&drawer);
    if (!core::Init1(argv[1], core::Program::Hourdesk, &hd::ui::showOutcome).ok) return 3;
    db::Database& db = *core::globals().data;
    if (std::string(argv[2]) == "held") {
        g_held = true;
        ++argv;
        --argc;
    }
    const std::string cmd = argv[2];
    const visits::OpenSale sale{"", "", "S01", "A"};
    int rc = 0;
    if (cmd == "hold" && argc == 3) {
        if (!db.begin()) return 4;
        std::printf("held\n");
        std::fflush(stdout);
        std::string line;
        std::getline(std::cin, line);
        db.rollback();
    } else if (cmd == "goods" && argc == 6) {
        const auto at = instant(argv[3], argv[4]);
        const auto start = visits::startCheckin(visits::fixedClock(at));
        auto p = visits::prepareGoodsCheckin(db, start, at, sale, argv[5], Decimal(1));
        if (p.refusal) return 5;
        rc = save(db, p.save);
    } else if (cmd == "member" && argc == 5) {
        const auto at = instant(argv[3], "10:00:00");
        const auto start = visits::startCheckin(visits::fixedClock(at));
        auto p = visits::prepareMemberCheckin(db, start, at, sale, argv[4], "", at.date, true);
        if (p.refusal) return 5;
        rc = save(db, p.save);
    } else if (cmd == "ticket" && argc == 5) {
        const auto at = instant(argv[3], "10:00:00");
        visits::TicketList list;
        if (visits::readTicket(db, list, argv[4], false, at.date)) return 5;
        auto p = visits::prepareTicketCheckin(db, visits::startCheckin(visits::fixedClock(at)), at, sale,
                                              list, "");
        if (p.refusal) return 5;
        rc = save(db, p.save);
    } else if (cmd == "sale" && argc == 5) {
        const auto at = instant(argv[3], "10:00:00");
        auto p = visits::preparePaidSaleCheckin(db, visits::startCheckin(visits::fixedClock(at)), at, sale,
                                                argv[4]);
        if (p.refusal) return 5;
        rc = save(db, p.save);
    } else if (cmd == "seat" && argc == 7) {
        const auto at = instant(argv[3], "10:00:00");
        auto p = visits::prepareSeatCheckin(db, visits::startCheckin(visits::fixedClock(at)), at, sale,
                                            argv[4], "", at.date, false, {argv[5], argv[6]});
        if (p.refusal) return 5;
        rc = save(db, p.save);
    } else if (cmd == "close" && argc == 6) {
        waitForGo();
        auto r = visits::closebatch(db, argv[5], visits::fixedClock(instant(argv[3], argv[4])));
        if (r.ok)
            std::printf("closed %d\n", r.closed);
        else
            std::printf("refused\n");
    } else {
        rc = 2;
    }
    std::fflush(stdout);
    core::Init0();
    core::setMessageDrawer(nullptr);
    return rc;
}
