#pragma once
// A working folder for purchasing and stock: goods with stock and cost, purchases saved as the
// purchase entry window saves them (its views in a data session of their own), and the stock as
// stored.
#include <tuple>
#include <vector>

#include "fixture.h"
#include "inventory/purchase.h"
#include "inventory/stock.h"

namespace hdtest {

struct PurchaseLine {
    std::string goodno = {};
    double qty = 0, price = 0;
    double lineNo = 0;  // 0: numbered by position
};

struct PurchaseDoc {
    std::string tradeno = {};  // typed numbers (mode '1') and edits
    std::string stno = "W1";
    std::string supno = {};
    int taxmark = 1;
    double taxrate = 5;
    std::string date = "2024-05-06";
    std::vector<PurchaseLine> lines = {};
    // The subtotal the window holds (the save makes its own from the lines it keeps); by default
    // the lines' unrounded sum.
    std::optional<double> amount = {};
    int lineRounding = -1;  // how the window's subtotal was last worked out (savePurchase)
};

struct PurchaseSite : InventorySite {
    explicit PurchaseSite(const std::string& server = {}) : InventorySite(server) {
        flag("", 250, "0");
        flag("", 251, "2");
        flag("", 252, "0");
        flag("5", 76, "1");  // typed numbers unless a test says otherwise
    }
    void stock(const std::string& goodno, double qty, double cost, const std::string& name = "") {
        goods(goodno, name.empty() ? goodno : name, {{"quantity", qty}, {"cost", cost}});
    }
    void dgoods(const std::string& stno, const std::string& goodno, double qty) {
        exec("INSERT INTO DGOODS (stno, goodno, quantity) VALUES (?, ?, ?)", {stno, goodno, qty});
    }
    double num(const std::string& sql, const hd::db::SqlParams& p = {}) {
        double v = -99999;
        db().query(hdtest::sql(sql), p, [&](const hd::db::RowReader& r) {
            v = r.real(0);
            return false;
        });
        return v;
    }
    double qty(const std::string& goodno) {
        return num("SELECT quantity FROM GOODS WHERE goodno = ?", {goodno});
    }
    // Takes goods out of stock as a sale does: in total and in the warehouse.
    void sell(const std::string& stno, const std::string& goodno, double qty) {
        exec("UPDATE GOODS SET quantity = quantity - ? WHERE goodno = ?", {qty, goodno});
        exec("UPDATE DGOODS SET quantity = quantity - ? WHERE stno = ? AND goodno = ?", {qty, stno, goodno});
    }
    double cost(const std::string& goodno) {
        return num("SELECT cost FROM GOODS WHERE goodno = ?", {goodno});
    }
    // The DGOODS quantity; -99999 when the pair has no row.
    double wh(const std::string& stno, const std::string& goodno) {
        return num("SELECT quantity FROM DGOODS WHERE stno = ? AND goodno = ? AND _del = 0", {stno, goodno});
    }
    long long dgoodsRows() { return count("SELECT COUNT(*) FROM DGOODS WHERE _del = 0"); }

    // Saves a document as the purchase entry window does: a new one, or an edit of `d.tradeno`.
    hd::inventory::PurchaseResult save(const PurchaseDoc& d, bool isNew = true) {
        hd::db::DataSession s(db());
        hd::db::Cursor& h = s.use("INP_V", "inp_v");
        h.setBuffering(hd::db::Buffering::Row);
        hd::db::Cursor& l = s.use("IPITEM_V", "ipitem_v");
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
        using hd::db::Value;
        h.replace("tradeno", Value(d.tradeno));
        h.replace("stno", Value(d.stno));
        h.replace("supno", Value(d.supno));
        h.replace("taxmark", Value(hd::Decimal(d.taxmark)));
        h.replace("taxrate", Value(hd::Decimal::fromDouble(d.taxrate, 4)));
        h.replace("tradedate", Value(d.date.empty() ? hd::Date() : *hd::Date::fromIso(d.date)));
        hd::Decimal sum;
        int n = 0;
        for (const PurchaseLine& x : d.lines) {
            l.appendBlank();
            l.replace("goodno", Value(x.goodno));
            l.replace("tradeqty", Value(hd::Decimal::fromDouble(x.qty, 3)));
            l.replace("saleprice", Value(hd::Decimal::fromDouble(x.price, 4)));
            l.replace("line_no", Value(hd::Decimal::fromDouble(x.lineNo ? x.lineNo : ++n, 1)));
            sum += hd::Decimal::fromDouble(x.qty, 3) * hd::Decimal::fromDouble(x.price, 4);
        }
        h.replace("amount", Value(d.amount ? hd::Decimal::fromDouble(*d.amount, 4) : sum));
        auto r = hd::inventory::savePurchase(s, h, l, isNew, hd::inventory::PurchaseRules::inForce(),
                                             d.lineRounding);
        if (r.outcome != hd::inventory::PurchaseResult::Saved) {
            h.revert(false);
            l.revert(true);
        }
        return r;
    }
    hd::inventory::PurchaseResult remove(const std::string& tradeno) {
        return hd::inventory::deletePurchase(db(), tradeno, hd::inventory::PurchaseRules::inForce());
    }
};

}  // namespace hdtest
