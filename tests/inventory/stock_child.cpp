// A station that saves purchases, sells as a sale save does, or rebuilds the stock: started several
// times at once on one working folder by the stock tests. Prints the number of each purchase it saved;
// a lock another station holds is waited for, as a cashier answers Retry (the box's line, "msg …",
// printed too).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/globals.h"
#include "core/init.h"
#include "inventory/purchase.h"
#include "inventory/stock.h"
#include "schema/schema.h"
#include "support/printing_drawer.h"
#include "support/test_access.h"
#include "ui/forms/show_outcome.h"

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    hdtest::PrintingDrawer drawer;
    hd::core::setMessageDrawer(&drawer);
    hd::core::setDataCatalogue(&hd::schema::catalogue());
    if (!hd::core::Init1(argv[1], hd::core::Program::Hourdesk, &hd::ui::showOutcome).ok) return 3;
    hd::core::Globals& g = hd::core::globals();
    g.flags.setNmark("5", 76, 1, "0");
    g.flags.setNmark("5", 77, 1, "P");
    g.flags.setNmark("5", 71, 1, "1");
    g.flags.setNmark("", 250, 1, "0");
    g.flags.setNmark("", 251, 1, "2");
    g.flags.setNmark("", 252, 1, "0");
    hd::db::Database& db = *g.data;
    db.setLockAttemptMs(50);  // short attempts: the stations meet the lock question often
    const std::string mode = argv[2];
    const int n = std::atoi(argv[3]);
    const auto rules = hd::inventory::PurchaseRules::inForce();
    for (int i = 0; i < n; ++i) {
        if (mode == "purchase") {
            // As the purchase entry window saves a new document of two lines.
            hd::db::DataSession s(db);
            hd::db::Cursor& h = s.use("INP_V", "inp_v");
            h.setBuffering(hd::db::Buffering::Row);
            hd::db::Cursor& l = s.use("IPITEM_V", "ipitem_v");
            l.setBuffering(hd::db::Buffering::Table);
            h.appendBlank();
            l.requery();
            h.replace("stno", hd::db::Value("W1"));
            h.replace("taxmark", hd::db::Value(hd::Decimal(3)));
            h.replace("amount", hd::db::Value(hd::Decimal(30)));
            for (int k = 1; k <= 2; ++k) {
                l.appendBlank();
                l.replace("goodno", hd::db::Value("G1"));
                l.replace("tradeqty", hd::db::Value(hd::Decimal(1)));
                l.replace("saleprice", hd::db::Value(hd::Decimal(15)));
                l.replace("line_no", hd::db::Value(hd::Decimal(k)));
            }
            const auto r = hd::inventory::savePurchase(s, h, l, true, rules);
            if (r.outcome != hd::inventory::PurchaseResult::Saved) return 4;
            std::printf("%s\n", r.tradeno.c_str());
        } else if (mode == "sale") {
            // A sale of one out of W1, its document and its move in one write.
            if (!db.begin()) return 5;
            const std::string no = "S" + std::to_string(::getpid()) + "_" + std::to_string(i);
            db.execute(hdtest::sql("INSERT INTO OUTP (tradeno, stno) VALUES (?, 'W1')"), {no});
            db.execute(hdtest::sql("INSERT INTO OPITEM (tradeno, goodno, tradeqty) VALUES (?, 'G1', 1)"),
                       {no});
            hd::inventory::moveStock(db, "W1", "G1", hd::Decimal(-1));
            db.commit();
            std::printf("sold\n");
        } else {
            // The stock rebuild, while the others save.
            if (!hd::inventory::rebuildStock(db).ok) return 6;
            std::printf("rebuilt\n");
        }
        std::fflush(stdout);
    }
    hd::core::Init0();
    hd::core::setMessageDrawer(nullptr);
    return 0;
}
