// A station that saves sales one after another until told to stop (a file appears): the second
// process of the backup tests. Prints "ready" after its first save and the number of sales saved at
// the end. Not told within 30 seconds, it ends with code 5.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/globals.h"
#include "core/init.h"
#include "schema/schema.h"
#include "ui/forms/show_outcome.h"

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    hd::core::setDataCatalogue(&hd::schema::catalogue());
    if (!hd::core::Init1(argv[1], hd::core::Program::Hourdesk, &hd::ui::showOutcome).ok) return 3;
    const std::filesystem::path stop = argv[2];
    int saved = 0;
    {  // the session goes before the data it uses
        hd::db::DataSession s(*hd::core::globals().data);
        hd::db::Cursor& outp = s.use("OUTP");
        outp.setBuffering(hd::db::Buffering::Table);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!std::filesystem::exists(stop) && std::chrono::steady_clock::now() < until) {
            outp.appendBlank();
            char no[16];
            std::snprintf(no, sizeof no, "Z%09d", saved);
            outp.replace("tradeno", hd::db::Value(std::string(no)));
            outp.replace("amount", hd::db::Value(hd::Decimal(saved % 1000)));
            for (const auto& r : s.saveTogether({&outp}, true))
                if (!r.ok) return 4;
            if (++saved == 1) {
                std::printf("ready\n");
                std::fflush(stdout);
            }
        }
    }
    std::printf("%d\n", saved);
    hd::core::Init0();
    return std::filesystem::exists(stop) ? 0 : 5;
}
