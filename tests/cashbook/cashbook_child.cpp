// A station of the cash book: saves new serial vouchers ("new <count>", printing each number),
// adds a line to a voucher and saves it ("edit <number>", printing "saved"), or adds accounts one
// save at a time ("accounts <prefix>", five of them, printing "saved" after each). Started several
// times at once by the tests.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cashbook/accounts.h"
#include "cashbook/vouchers.h"
#include "core/globals.h"
#include "core/init.h"
#include "schema/schema.h"
#include "support/station_retry.h"
#include "ui/forms/show_outcome.h"

using namespace hd;

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    core::setDataCatalogue(&schema::catalogue());
    if (!core::Init1(argv[1], core::Program::Hourdesk, &hd::ui::showOutcome).ok) return 3;
    core::Globals& g = core::globals();
    hdtest::retryWhenLocked(*g.data);
    g.flags.setNmark("5", 24, 1, "0");
    g.flags.setNmark("5", 25, 1, "C");
    const std::string mode = argv[2];
    int rc = 0;
    if (mode == "accounts") {
        // The station's row numbers run on from where it opened; the others' rows come in meanwhile.
        db::DataSession s(*g.data);
        cashbook::openAccountTables(s);
        int64_t pimaxno = cashbook::highestAccountKey(*g.data);
        db::Cursor& a = s.at(cashbook::kAccounts);
        for (int i = 0; i < 5 && rc == 0; ++i) {
            a.appendBlank();
            a.replace("itemno", db::Value(std::string(argv[3]) + std::to_string(i)));
            const core::Reply r = cashbook::saveAccounts(s, pimaxno);
            if (!r.ok) rc = 4;
            std::printf("%s\n", r.ok ? "saved" : r.said.boxText().c_str());
            a.requery();  // as the window does after its save
        }
    } else {
        db::DataSession s(*g.data);
        cashbook::openVoucherTables(s);
        db::Cursor& head = s.at(cashbook::kVouchers);
        db::Cursor& lines = s.at(cashbook::kLines);
        cashbook::LineEntry e;
        e.itemno = mode == "new" ? "A" : "OTHER";
        e.income = 1;
        if (mode == "new") {
            for (int i = 0, n = std::atoi(argv[3]); i < n && rc == 0; ++i) {
                head.appendBlank();
                head.replace("datadate", db::Value(g._xtoday));
                lines.requery();
                cashbook::confirmLine(head, lines, e);
                const core::Outcome r = cashbook::saveVoucher(s, true);
                if (r) {
                    std::fprintf(stderr, "%s\n", r.message.c_str());
                    rc = 4;
                } else {
                    std::printf("%s\n", head.str("tradeno").c_str());
                }
            }
        } else {
            head.requery();
            if (!head.locateEqual({{"tradeno", db::Value(std::string(argv[3]))}})) return 5;
            lines.requery();
            const std::string before = cashbook::storedVoucher(*g.data, argv[3]);
            cashbook::confirmLine(head, lines, e);
            const core::Outcome r = cashbook::saveVoucher(s, false, before);
            std::printf("%s\n", r ? r.boxText().c_str() : "saved");
        }
    }
    core::Init0();
    return rc;
}
