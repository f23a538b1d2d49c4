// A station that voids one document: started several times at once by the void tests.
// Arguments: the working folder, the sale's number. Prints the outcome's number.
#include <cstdio>

#include "core/globals.h"
#include "core/init.h"
#include "invoices/invoice_void.h"
#include "schema/schema.h"
#include "ui/forms/show_outcome.h"

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    hd::core::setDataCatalogue(&hd::schema::catalogue());
    auto r = hd::core::Init1(argv[1], hd::core::Program::Hourdesk, &hd::ui::showOutcome);
    if (!r.ok) return 3;
    hd::core::globals().data->setLockAttemptMs(20000);
    const auto v = hd::invoices::voidDocument(*hd::core::globals().data, hd::invoices::VoidKind::Sale,
                                              argv[2], {}, {true, true}, hd::Date::today(), "12:00");
    std::printf("%d %d\n", static_cast<int>(v.outcome), v.gaveBack ? 1 : 0);
    hd::core::Init0();
    return 0;
}
