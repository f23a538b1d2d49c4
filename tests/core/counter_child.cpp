// A station that takes counter numbers: started several times at once by the counter tests.
#include <cstdio>
#include <cstdlib>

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
    int n = std::atoi(argv[2]);
    for (int i = 0; i < n; ++i) {
        std::string no = hd::core::getbotno("SEQNO", "outseqno", "A", '1');
        if (no.empty()) return 4;
        std::printf("%s\n", no.c_str());
    }
    hd::core::Init0();
    return 0;
}
