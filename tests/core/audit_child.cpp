// A second station that holds the audit table as its archive does (exclusively, inside a write
// transaction) until it reads a line on its standard input.
#include <cstdio>
#include <iostream>
#include <string>

#include "core/globals.h"
#include "core/init.h"
#include "ui/forms/show_outcome.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    auto r = hd::core::Init1(argv[1], hd::core::Program::Guestview, &hd::ui::showOutcome);
    if (!r.ok) return 3;
    hd::core::Globals& g = hd::core::globals();
    g.freeSession->useExclusive("SYSZDLOG", "_zdlog_archive");
    if (!g.free->begin()) return 4;
    g.free->execute("DELETE FROM \"SYSZDLOG\" WHERE \"_recno\" < 0");
    std::printf("held\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    g.free->commit();
    hd::core::Init0();
    return 0;
}
