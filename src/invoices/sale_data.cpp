/*
 * Reads a sale's header, its lines and the seller company into plain structs, and works out a few
 * amounts and number texts from them. Header and lines come from cursors the caller has opened,
 * while sellers and goods names come from direct queries that pass over rows marked _del and take
 * the lowest _recno. Nothing here writes to the database.
 */
#include "invoices/sale_data.h"

#include <algorithm>

#include "core/globals.h"
#include "core/handover.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "platform/text/cp950.h"

namespace hd::invoices {

namespace {

// A null titleno asks for the first live company, otherwise for the one with that key. When no row
// matches, the Seller comes back with its defaults.
Seller sellerWhere(db::Database& db, const std::string* titleno) {
    Seller s;
    // Reads by column position, so both SELECT lists below must keep this same order.
    auto read = [&](const db::RowReader& r) {
        s.titleno = r.text(0);
        s.titlename = r.text(1);
        s.idno = r.text(2);
        s.addresss = r.text(3);
        s.tel1 = r.text(4);
        s.chkrpno = Decimal::fromDouble(r.real(5), 0);
        s.recpform = Decimal::fromDouble(r.real(6), 0);
        return false;
    };
    if (titleno)
        db.query(
            R"(SELECT "titleno", "titlename", "idno", "addresss", "tel1", "chkrpno", "recpform"
               FROM "COMPANY"
               WHERE "_del" = 0 AND "titleno" = ?
               ORDER BY "_recno" LIMIT 1)",
            {*titleno}, read);
    else
        db.query(
            R"(SELECT "titleno", "titlename", "idno", "addresss", "tel1", "chkrpno", "recpform"
               FROM "COMPANY"
               WHERE "_del" = 0
               ORDER BY "_recno" LIMIT 1)",
            {}, read);
    return s;
}

}  // namespace

// Leaves out cashpay, prepay and retcash. othpay2 counts here in full, even where notInvoiced
// takes it off the invoice.
Decimal SaleHeader::otherPayments() const {
    return discount + crdpay + billpay + othpay3 + ckpay + pcardpay + debtamt + othpay1 + othpay2;
}

// True for exactly four ASCII digits once blanks are trimmed: " 0427 " passes, while "427", "04A7"
// and a blank code do not.
bool SaleHeader::einvoice() const {
    const std::string_view code = cp950::trim(chkcode);
    return code.size() == 4 && std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The part of othpay2 kept off the invoice, held between 0 and the sale total. With othpay2 500
// and tamount 300 it is 300. A negative tamount makes the upper bound 0, which also keeps
// std::clamp valid, as its upper bound must not lie below its lower one.
Decimal SaleHeader::notInvoiced(bool prepaymentOffInvoice) const {
    if (!prepaymentOffInvoice) return 0;
    return std::clamp(othpay2, Decimal(0), std::max(tamount, Decimal(0)));
}

SaleHeader readSale(db::Cursor& c) {
    SaleHeader h;
    h.tradeno = c.str("tradeno");
    h.tradedate = c.date("tradedate");
    h.tradetime = c.str("tradetime");
    h.ctmno = c.str("ctmno");
    h.idno = c.str("idno");
    h.salesno = c.str("salesno");
    h.recpno = c.str("recpno");
    h.addresss = c.str("addresss");
    h.sendtype = c.str("sendtype");
    h.remark = c.str("remark");
    h.deptno = c.str("deptno");
    h.machno = c.str("machno");
    h.crdno = c.str("crdno");
    h.chkcode = c.str("chkcode");
    h.loveid = c.str("loveid");
    h.carryid = c.str("carryid");
    h.taxmark = static_cast<int>(c.integer("taxmark"));
    // Not every cursor passed here need have prtmark; without the column the member keeps its
    // default.
    if (c.fieldIndex("prtmark") >= 0) h.prtmark = static_cast<int>(c.integer("prtmark"));
    // Pairs each column with the member it fills, so a further decimal column needs just one more
    // pair.
    for (auto [field, value] : std::initializer_list<std::pair<const char*, Decimal*>>{
             {"taxrate", &h.taxrate},   {"amount", &h.amount},       {"tax", &h.tax},
             {"tamount", &h.tamount},   {"taxamount", &h.taxamount}, {"muamt", &h.muamt},
             {"cashpay", &h.cashpay},   {"retcash", &h.retcash},     {"crdpay", &h.crdpay},
             {"prepay", &h.prepay},     {"ckpay", &h.ckpay},         {"billpay", &h.billpay},
             {"pcardpay", &h.pcardpay}, {"debtamt", &h.debtamt},     {"othpay1", &h.othpay1},
             {"othpay2", &h.othpay2},   {"othpay3", &h.othpay3},     {"discount", &h.discount},
             {"tax3", &h.tax3},         {"saleamo", &h.saleamo},     {"zeroamo", &h.zeroamo},
             {"freeamo", &h.freeamo}})
        *value = c.num(field);
    return h;
}

// Copies the rows first and looks up the goods names after the scan, one query a line. The cursor
// is moved: it ends on its first row, wherever it stood before.
std::vector<SaleLine> readLines(db::Database& db, db::Cursor& c) {
    std::vector<SaleLine> out;
    c.scan([&](db::Cursor& c) {
        SaleLine l;
        l.line_no = c.num("line_no");
        l.saleprice = c.num("saleprice");
        l.tradeqty = c.num("tradeqty");
        l.tax2price = c.num("tax2price");
        l.goodno = c.str("goodno");
        l.goodname2 = c.str("goodname2");
        l.okind = c.str("okind");
        if (c.fieldIndex("dtype") >= 0) l.dtype = c.str("dtype");
        out.push_back(std::move(l));
        return true;
    });
    c.goTop();
    for (SaleLine& l : out) l.goodname = goodsName(db, l.goodno);
    return out;
}

std::string goodsName(db::Database& db, std::string_view goodno) {
    std::string name;
    const std::string key(cp950::rtrim(goodno));
    // A blank key returns an empty name without a query, the same answer an unknown goodno gets.
    if (key.empty()) return name;
    db.query(
        R"(SELECT "goodname" FROM "GOODS" WHERE "_del" = 0 AND "goodno" = ? ORDER BY "_recno" LIMIT 1)",
        {key}, [&](const db::RowReader& r) {
            name = r.text(0);
            return false;
        });
    return name;
}

Seller firstSeller(db::Database& db) {
    return sellerWhere(db, nullptr);
}

Seller sellerOf(db::Database& db, std::string_view titleno) {
    const std::string key(cp950::rtrim(titleno));
    // A blank key gives an empty Seller. It must not reach sellerWhere as nullptr, which would
    // pick the first company instead.
    if (key.empty()) return {};
    return sellerWhere(db, &key);
}

Decimals decimalsInForce() {
    const core::Globals& g = core::globals();
    // Filled by position: quantity, price, amount, invoice price, in the member order of Decimals.
    return {settings::quantityDecimals(g.flags), settings::priceDecimals(g.flags),
            settings::amountDecimals(g.flags), settings::invoicePriceDecimals(g.flags)};
}

// Drops decimals one at a time until the text fits. 1234.1234 with width 7 and 4 decimals goes
// from 9 characters to "1234.123" and then "1234.12", which fits. Each try formats n itself, not
// the shortened text. Whole digits are never cut, so 123456 with width 5 comes back six characters
// long.
std::string fitNumber(const Decimal& n, int width, int decimals) {
    std::string s = n.toString(std::max(0, decimals));
    for (int d = decimals - 1; static_cast<int>(s.size()) > width && d >= 0; --d) s = n.toString(d);
    return s;
}

}  // namespace hd::invoices
