// A station that returns the lines of one sale or takes sale numbers: started twice at once by
// the returns tests. "return <sale> <stations>": loads the sale's lines, waits until every station
// has loaded (a file "loaded.<pid>" each in the working folder), saves a return of every line and
// prints "saved <numbers>" or the message. "number <n>": takes n numbers, saving a document under each, one
// number per line.
#include <unistd.h>

#include <QDateTime>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "core/globals.h"
#include "core/init.h"
#include "sales/returns.h"
#include "schema/schema.h"
#include "ui/forms/show_outcome.h"

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    hd::core::setDataCatalogue(&hd::schema::catalogue());
    if (!hd::core::Init1(argv[1], hd::core::Program::Hourdesk, &hd::ui::showOutcome).ok) return 3;
    hd::core::Globals& g = hd::core::globals();
    const std::string mode = argv[2];
    if (mode == "return") {
        hd::db::DataSession& s = *g.session;
        const std::string work = hd::sales::createReturnsWork(s, &hd::ui::showOutcome);
        hd::sales::loadSaleLines(s, work, argv[3]);
        const std::filesystem::path folder(argv[1]);
        std::ofstream(folder / ("loaded." + std::to_string(getpid()))) << "";
        const int stations = argc > 4 ? std::atoi(argv[4]) : 1;
        auto loaded = [&] {
            int n = 0;
            for (const auto& e : std::filesystem::directory_iterator(folder))
                n += e.path().filename().string().rfind("loaded.", 0) == 0;
            return n;
        };
        while (loaded() < stations) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        hd::sales::ReturnRequest r;
        r.salesno = "S01";
        r.businessDate = *hd::Date::fromYmd(2024, 5, 7);
        r.stno = "W1";
        const auto out = hd::sales::saveReturns(s, work, r);
        if (out.kind == hd::sales::ReturnOutcome::Saved)
            std::printf("saved %zu\n", out.numbers.size());
        else
            std::printf("%s\n", out.said.boxText().c_str());
    } else {
        hd::db::DataSession s(*g.data);
        hd::db::Cursor& o = s.use("OUTP");
        // Buffered, so the row is written with its number: a blank number is a key too, and two
        // stations appending blank rows at once would clash on it.
        o.setBuffering(hd::db::Buffering::Row);
        for (int i = 0; i < std::atoi(argv[3]); ++i) {
            const std::string no = hd::sales::returnNumber(*hd::Date::fromYmd(2024, 5, 7)).number;
            if (no.empty()) return 4;
            o.appendBlank();
            o.replace("tradeno", hd::db::Value(no));
            o.commit(false, true);
            std::printf("%s\n", no.c_str());
        }
    }
    std::fflush(stdout);
    hd::core::Init0();
    return 0;
}
