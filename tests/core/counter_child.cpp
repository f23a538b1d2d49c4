// A station that takes counter numbers: started several times at once by the counter tests.
// `counter_child <folder> hold` instead holds the counter table on its own until it is ended.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "core/counters.h"
#include "core/globals.h"
#include "core/init.h"
#include "schema/schema.h"
#include "ui/forms/show_outcome.h"

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    hd::core::setDataCatalogue(&hd::schema::catalogue());
    auto r = hd::core::Init1(argv[1], hd::core::Program::Hourdesk, &hd::ui::showOutcome);
    if (!r.ok) return 3;
    if (std::string(argv[2]) == "hold") {
        hd::db::DataSession s(*hd::core::globals().data);
        s.useExclusive("SEQNO");
        std::printf("ready\n");
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::seconds(30));
        return 0;
    }
    int n = std::atoi(argv[2]);
    for (int i = 0; i < n; ++i) {
        std::string no = hd::core::getbotno("SEQNO", "outseqno", "A", '1').number;
        if (no.empty()) return 4;
        std::printf("%s\n", no.c_str());
    }
    hd::core::Init0();
    return 0;
}
