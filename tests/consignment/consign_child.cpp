// A station that saves consumption ("draw") or consignment-in ("store") documents of member M1 for
// goods A, or edits one document again and again ("edit"), on one working folder with other
// copies of itself. Prints the number of each document it saved.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "consignment/consign.h"
#include "core/globals.h"
#include "core/init.h"
#include "schema/schema.h"
#include "ui/forms/show_outcome.h"

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    hd::core::setDataCatalogue(&hd::schema::catalogue());
    if (!hd::core::Init1(argv[1], hd::core::Program::Hourdesk, &hd::ui::showOutcome).ok) return 3;
    hd::core::Globals& g = hd::core::globals();
    for (const char* pos : {"79", "81"}) g.flags.setNmark("5", std::atoi(pos), 1, "0");
    g.flags.setNmark("5", 80, 1, "I");
    g.flags.setNmark("5", 82, 1, "U");
    const std::string mode = argv[2];
    const int n = std::atoi(argv[3]);
    const hd::consignment::DocKind& k =
        mode == "store" ? hd::consignment::consignmentIn() : hd::consignment::consumption();
    for (int i = 0; i < n; ++i) {
        hd::db::DataSession s(*g.data);
        hd::db::Cursor& h = s.use(k.headerView, k.headerAlias);
        h.setBuffering(hd::db::Buffering::Row);
        hd::db::Cursor& l = s.use(k.lineView, k.lineAlias);
        l.setBuffering(hd::db::Buffering::Table);
        h.appendBlank();
        l.requery();
        h.replace("ctmno", hd::db::Value("M1"));
        l.appendBlank();
        l.replace("goodno", hd::db::Value("A"));
        l.replace("tradeqty", hd::db::Value(hd::Decimal(1)));
        const auto r = hd::consignment::saveDocument(s, k, h, l, true);
        if (r.outcome != hd::consignment::DocResult::Saved) return 4;
        std::printf("%s\n", r.tradeno.c_str());
        std::fflush(stdout);
    }
    hd::core::Init0();
    return 0;
}
