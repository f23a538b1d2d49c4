// A station that takes invoice numbers: started several times at once by the allocation tests.
// Arguments: the working folder, the allocation, how many numbers, the track (1 or 2).
#include <cstdio>
#include <cstdlib>

#include "core/globals.h"
#include "core/init.h"
#include "invoices/recpseq.h"
#include "schema/schema.h"
#include "ui/forms/show_outcome.h"

int main(int argc, char** argv) {
    if (argc < 5) return 2;
    hd::core::setDataCatalogue(&hd::schema::catalogue());
    auto r = hd::core::Init1(argv[1], hd::core::Program::Hourdesk, &hd::ui::showOutcome);
    if (!r.ok) return 3;
    const int n = std::atoi(argv[3]), track = std::atoi(argv[4]);
    for (int i = 0; i < n; ++i) {
        std::string no = hd::invoices::getrecp(*hd::core::globals().data, '1', track, argv[2]);
        if (no == hd::invoices::kNoData) return 4;
        std::printf("%s\n", no.c_str());
    }
    hd::core::Init0();
    return 0;
}
