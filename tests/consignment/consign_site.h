#pragma once
// A working folder for members' stored goods: members and goods on file, documents saved as the
// document windows save them (their views in a data session of their own), balances as stored.
#include <optional>
#include <vector>

#include "../inventory/fixture.h"
#include "consignment/consign.h"
#include "consignment/windows.h"

namespace hdtest {

struct ConsignLine {
    std::string goodno = {};
    double qty = 0;
    double lineNo = 0;  // 0: left for the save to order first
};

struct ConsignDoc {
    std::string tradeno = {};  // typed numbers and edits
    std::string ctmno = {};
    std::string date = "2024-05-06";
    std::vector<ConsignLine> lines = {};
};

struct ConsignSite : InventorySite {
    ConsignSite() {
        flag("", 250, "0");
        flag("5", 79, "1");  // typed numbers unless a test says otherwise
        flag("5", 81, "1");
        exec(
            "INSERT INTO CTM (ctmno, ctmname, tel1, mobtel, attention) VALUES "
            "('M1', '王小明', '02-1111', '0911', '王太太'), ('M2', '李大同', '', '', ''), ('M10', '陳十', "
            "'', '', '')");
        goods("A", "紅酒");
        goods("B", "威士忌");
        exec("UPDATE GOODS SET unit = '瓶', gbarcode = '4710001' WHERE goodno = 'A'");
        hd::consignment::registerWindows();
    }
    // The balance; nullopt when the pair has no row.
    std::optional<double> bal(const std::string& ctmno, const std::string& goodno) {
        std::optional<double> v;
        db().query(hdtest::sql("SELECT quantity FROM CGOODS WHERE ctmno = ? AND goodno = ? AND _del = 0"),
                   {ctmno, goodno}, [&](const hd::db::RowReader& r) {
                       v = r.real(0);
                       return false;
                   });
        return v;
    }
    long long balanceRows() { return count("SELECT COUNT(*) FROM CGOODS WHERE _del = 0"); }

    // Saves a document as its window does: a new one, or an edit of `d.tradeno`.
    hd::consignment::DocResult save(const hd::consignment::DocKind& k, const ConsignDoc& d, bool isNew = true) {
        hd::db::DataSession s(db());
        hd::db::Cursor& h = s.use(k.headerView, k.headerAlias);
        h.setBuffering(hd::db::Buffering::Row);
        hd::db::Cursor& l = s.use(k.lineView, k.lineAlias);
        l.setBuffering(hd::db::Buffering::Table);
        if (isNew) {
            h.appendBlank();
            l.requery();
        } else {
            EXPECT_TRUE(h.locateEqual({{"tradeno", hd::db::Value(d.tradeno)}})) << d.tradeno;
            l.requery();
            l.scan([](hd::db::Cursor& r) {
                r.deleteRow();
                return true;
            });
        }
        h.replace("tradeno", hd::db::Value(d.tradeno));
        h.replace("ctmno", hd::db::Value(d.ctmno));
        h.replace("datadate", hd::db::Value(*hd::Date::fromIso(d.date)));
        for (const ConsignLine& x : d.lines) {
            l.appendBlank();
            l.replace("goodno", hd::db::Value(x.goodno));
            l.replace("tradeqty", hd::db::Value(hd::Decimal::fromDouble(x.qty, 3)));
            l.replace("line_no", hd::db::Value(hd::Decimal::fromDouble(x.lineNo, 1)));
        }
        return hd::consignment::saveDocument(s, k, h, l, isNew);
    }
};

}  // namespace hdtest
