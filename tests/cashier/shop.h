#pragma once
// A shop on a real data file for the save and checkout tests: the shared station settings, goods of
// each kind, members, the station's warehouse, and a sale built, paid and saved on the open sale.
#include <string>

#include "fixture.h"
#include "sale_fixture.h"

namespace hdtest {

struct Shop : CashierSite {
    explicit Shop(const std::string& server = {}) : CashierSite(server) {
        stationFlags();
        exec("INSERT INTO MACH (machno, stno) VALUES ('M1', 'S1')");
        goods("G1", "紅茶", 100, {{"cost", 30.0}, {"scost", 25.0}, {"quantity", 10.0}});
        goods("G2", "綠茶", 50, {{"cost", 20.0}, {"quantity", 5.0}});
        goods("T1", "包廂計時", 300, {{"tmark", int64_t{1}}, {"tunitqty", int64_t{60}}});
        goods("K1", "十次票", 1000,
              {{"tickmark", int64_t{1}}, {"ticktimes", int64_t{10}}, {"effdays", 30.0}});
        goods("V1", "月卡", 500, {{"effdays", 30.0}});
        goods("DIS", "折扣", 0);
        member("M001", "王小明",
               {{"pointqty", 50.0}, {"prepay", 800.0}, {"enddate", std::string("2025-12-31")}});
        member("M002", "李大華", {{"pointqty", 0.0}, {"enddate", std::string("2025-01-31")}});
        exec("INSERT INTO DGOODS (stno, goodno, quantity) VALUES ('S1', 'G1', 4)");
    }

    // A line added by the sale's own procedure, then given its quantity (0 too) and, when set, price.
    void line(const std::string& goodno, const char* qty = "1", const char* price = nullptr) {
        hd::cashier::SaleDesk& d = *desk;
        d.addLine(goodno, d.outp().str("ctmno"));
        d.items().replace("tradeqty", dec(qty));
        if (price) d.items().replace("saleprice", dec(price));
        d.recount();
    }
    // A line of goods that are not on file.
    void unknownLine(const std::string& goodno, const char* qty, const char* price) {
        hd::cashier::SaleDesk& d = *desk;
        hd::cashier::appendLine(d.outp(), d.items());
        d.items().replace("goodno", goodno);
        d.items().replace("tradeqty", dec(qty));
        d.items().replace("saleprice", dec(price));
        d.recount();
    }
    void memberOnSale(const std::string& ctmno) { desk->outp().replace("ctmno", ctmno); }
    void pay(const char* field, const char* amount) {
        desk->outp().replace(field, dec(amount));
        hd::cashier::Payments p = hd::cashier::paymentsOf(desk->outp());
        desk->outp().replace("retcash", hd::cashier::retcash(p, desk->outp().num("tamount")));
    }
    void setNumber(const std::string& tradeno) { desk->outp().replace("tradeno", tradeno); }
    hd::cashier::SaveResult save(bool entry = false) { return hd::cashier::saveSale(*desk, {now, entry}); }

    // One value of the first row a query gives, as text ("" when none); a number of a field as
    // the data file writes one ("8.0"), whichever engine holds it.
    std::string value(const std::string& sql, const hd::db::SqlParams& p = {}) {
        std::string out;
        data().query(hdtest::sql(sql), p, [&](const hd::db::RowReader& r) {
            const hd::db::SqlValue v = r.value(0);
            if (const double* d = std::get_if<double>(&v)) {
                out = hd::Decimal::fromDouble(*d, 4).toString();
                if (out.find('.') == std::string::npos) out += ".0";
            } else {
                out = r.isNull(0) ? "" : r.text(0);
            }
            return false;
        });
        return out;
    }
    hd::Decimal decimal(const std::string& sql, const hd::db::SqlParams& p = {}) {
        hd::Decimal out;
        data().query(hdtest::sql(sql), p, [&](const hd::db::RowReader& r) {
            out = r.isNull(0) ? hd::Decimal() : hd::Decimal::fromDouble(r.real(0), 4);
            return false;
        });
        return out;
    }
    std::vector<std::string> rows(const std::string& sql, const hd::db::SqlParams& p = {}) {
        std::vector<std::string> out;
        data().query(hdtest::sql(sql), p, [&](const hd::db::RowReader& r) {
            std::string line;
            for (int i = 0; i < r.columnCount(); ++i) {
                if (i) line += " ";
                const hd::db::SqlValue v = r.value(i);
                if (std::holds_alternative<double>(v))
                    line += hd::Decimal::fromDouble(std::get<double>(v), 4).toString();
                else
                    line += r.text(i);
            }
            out.push_back(line);
            return true;
        });
        return out;
    }
};

}  // namespace hdtest
