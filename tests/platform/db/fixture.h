#pragma once
// A small catalogue shaped like a document: a header table with a candidate key, its lines, and
// the views a window would use over them.
#include <memory>

#include "platform/db/database.h"
#include "platform/db/session.h"
#include "support/tempdir.h"

namespace hdtest {

inline const hd::db::Catalogue& docCatalogue() {
    using namespace hd::db;
    static const Catalogue c = [] {
        Catalogue cat;
        cat.addTable({"DOCH", Dbc::LQ,
                      {{"tradeno", C(10)}, {"tradedate", D()}, {"ctmno", C(10)}, {"amount", N(14, 4)},
                       {"qty", N(13, 3)}, {"note", M()}, {"ttime", C(8)}},
                      {CandidateTag("dochn", "tradeno"), Tag("dochd", "DTOS(tradedate) + ttime")}});
        cat.addTable({"DOCL", Dbc::LQ,
                      {{"tradeno", C(10)}, {"pkno", I()}, {"line_no", N(7, 1)}, {"goodno", C(20)},
                       {"goodname", C(20)}, {"qty", N(13, 3)}},
                      {CandidateTag("doclpk", "tradeno + STR(pkno, 5, 0)"), Tag("docln", "tradeno + goodno")}});
        cat.addTable({"STK", Dbc::HK, {{"goodno", C(20)}, {"qty", N(13, 3)}}, {Tag("stkn", "goodno")}});
        cat.addTable({"SEQ", Dbc::HK, {{"outseqno", C(10)}}, {}});
        cat.addView(View("DOCH_V", "SELECT Doch.* FROM lq!doch ORDER BY Doch.tradeno", true, {"tradeno"}));
        cat.addView(View("DOCL_V",
                         "SELECT Docl.* FROM lq!docl WHERE Docl.tradeno = ?doch_v.tradeno ORDER BY Docl.tradeno, "
                         "Docl.line_no",
                         true, {"tradeno", "pkno"}));
        cat.addView(View("DOCH_SV",
                         "SELECT Doch.* FROM lq!doch WHERE Doch.tradeno >= ?thisformset.pkeyvalue ORDER BY Doch.tradeno",
                         false));
        cat.addView(View("DOCH_TV", "SELECT * FROM lq!doch WHERE Doch.ctmno = '!!!'", false));
        cat.addView(View("DOCH_NV", "SELECT * FROM lq!doch WHERE recno() = -1", false));
        cat.addView(View("DOCL_GV", "SELECT * FROM lq!docl WHERE Docl.goodno = ?cgood", false));
        return cat;
    }();
    return c;
}

struct DocDb {
    TempDir dir;
    std::string file = (dir.path() / "data.db").string();
    std::unique_ptr<hd::db::Database> db = open();

    std::unique_ptr<hd::db::Database> open() {
        auto d = hd::db::Database::open(file, docCatalogue());
        d->createMissing();
        return d;
    }
};

}  // namespace hdtest
