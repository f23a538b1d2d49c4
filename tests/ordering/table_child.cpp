// A station on the floor plan, started several times at once by the race tests over one
// restaurant file. Modes:
//   open <file> <station> <rounds>: opens table A1's order again and again; inside the form it
//     checks that it alone holds the table. Prints "got", "busy" or "broken <what>".
//   hold <file> <station> <rounds>: opens A2's order and, while it has it, checks that A2 is not
//     merged into another table meanwhile. Prints "held" or "broken <what>".
//   merge <file> <station> <rounds>: merges A2 into A1 and frees both again. Prints "merged" or
//     "refused".
//   checkout <file> <station> <main key>: a merged checkout of A2 into the main table. Prints
//     "checkout <order>" or "refused".
//   inside <file> <station> <table>: opens the table's order, prints "inside" and stays in the form
//     until it is killed; "busy" when the order did not open.
//   pay <file> <station> <table>: the table is paid at this station. Prints "paid".
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "ordering/restaurant_data.h"
#include "ordering/table_button.h"
#include "ordering/tables.h"
#include "platform/text/cp950.h"

using namespace hd::ordering;

namespace {
std::string field(hd::db::Database& d, const char* table, hd::db::SqlLiteral sql) {
    std::string v;
    d.query(sql, {std::string(table)}, [&](const hd::db::RowReader& r) {
        v = std::string(hd::cp950::trim(r.text(0)));
        return false;
    });
    return v;
}
void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) return 2;
    const std::string mode = argv[1], station = argv[3];
    const int n = mode == "inside" || mode == "pay" ? 0 : std::atoi(argv[4]);
    auto d = openRestaurantData(argv[2]);
    d->setLockWait([](const std::string&) { return true; });  // a station waits for the file
    if (mode == "open" || mode == "hold") {
        const char* table = mode == "open" ? "A1" : "A2";
        for (int i = 0; i < n; ++i) {
            std::string broken, first;
            const auto got = openTableOrder(*d, "A", table, station, "S01", [&] {
                for (int k = 0; k < 3 && broken.empty(); ++k) {
                    const std::string who = field(
                        *d, table,
                        "SELECT \"opmark\" || '|' || \"opuser\" FROM \"RNTABLE\" WHERE \"tableno\" = ?");
                    if (who != "1|" + station) broken = "lock " + who;
                    const std::string bound =
                        field(*d, table, "SELECT \"tablebind\" FROM \"RNTABLE\" WHERE \"tableno\" = ?");
                    if (k == 0) first = bound;
                    if (mode == "hold" && first == "0" && bound != "0") broken = "merged while held";
                    pause(2);
                }
            });
            std::printf("%s\n", !broken.empty() ? ("broken " + broken).c_str()
                                : got           ? (mode == "open" ? "got" : "held")
                                                : "busy");
        }
    } else if (mode == "merge") {
        for (int i = 0; i < n; ++i) {
            const bool merged = mergeTables(*d, "A", 1, ",2").ok;
            std::printf("%s\n", merged ? "merged" : "refused");
            (void)clearTables(*d, "A", ",1,2");  // refused while the other station has A2 open
            pause(1);
        }
    } else if (mode == "inside") {
        const auto got = openTableOrder(*d, "A", argv[4], station, "S01", [] {
            std::printf("inside\n");
            std::fflush(stdout);
            for (;;) pause(1000);
        });
        if (!got) std::printf("busy\n");
    } else if (mode == "pay") {
        tableWrite(*d, [&] {
            d->execute("UPDATE \"RNTABLE\" SET \"nowcond\" = ? WHERE \"_del\" = 0 AND \"tableno\" = ?",
                       {std::string(kPaid), std::string(argv[4])});
            return true;
        });
        std::printf("paid\n");
    } else if (mode == "checkout") {
        const auto order = mergedCheckout(*d, "A", std::atoll(argv[4]), ",2").order;
        std::printf("%s\n", order ? ("checkout " + *order).c_str() : "refused");
    }
    std::fflush(stdout);
    return 0;
}
