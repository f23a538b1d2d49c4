#pragma once
// What the invoice prints read of a sale: its header (an OUTP row), its lines (OPITEM rows) and the
// seller (a COMPANY row), as plain values, so that the texts of an invoice are functions of them.
#include <string>
#include <vector>

#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/text/dates.h"
#include "platform/text/decimal.h"

namespace hd::invoices {

struct SaleHeader {
    std::string tradeno, tradetime, ctmno, idno, salesno, recpno, addresss, sendtype, remark, deptno, machno,
        crdno, chkcode, loveid, carryid;
    Date tradedate;
    int taxmark = 0;
    int prtmark = 0;  // 1 once its e-invoice proof went to paper
    Decimal taxrate, amount, tax, tamount, taxamount, muamt, cashpay, retcash, crdpay, prepay, ckpay, billpay,
        pcardpay, debtamt, othpay1, othpay2, othpay3, discount, tax3, saleamo, zeroamo, freeamo;

    // Payments other than cash: discount, card, vouchers, cheque, prepaid card, on account and the
    // three other kinds.
    Decimal otherPayments() const;
    // Whether its invoice is an e-invoice: its save drew the four-digit random code that e-invoices
    // carry (a sale saved while e-invoices were off has none: a paper invoice, whatever the station
    // prints now).
    bool einvoice() const;
    // The part of the total kept off the invoice: the prepayment written off when 5/121 is '1', at
    // most the total; 0 otherwise.
    Decimal notInvoiced(bool prepaymentOffInvoice) const;
};

struct SaleLine {
    Decimal line_no, saleprice, tradeqty, tax2price;
    std::string goodno, goodname2, okind;
    std::string dtype;     // "TZ" zero-rated, "TN" tax-free, blank taxable; blank where the table has none
    std::string goodname;  // GOODS.goodname of the goods, "" when it is missing
};

struct Seller {
    std::string titleno, titlename, idno, addresss, tel1;
    Decimal chkrpno, recpform;
};

// The current row of a sale cursor (OUTP, OUTP_V).
SaleHeader readSale(db::Cursor& outp);
// Every row of a line cursor (OPITEM, OPITEM_V) in its order, with the goods names looked up.
std::vector<SaleLine> readLines(db::Database& db, db::Cursor& lines);
// GOODS.goodname of the goods, "" when there is no such goods.
std::string goodsName(db::Database& db, std::string_view goodno);
// The first COMPANY row in stored order, or the one with `titleno`; blank when none.
Seller firstSeller(db::Database& db);
Seller sellerOf(db::Database& db, std::string_view titleno);

// Decimals of the settings: quantities 1/250, prices 1/251, amounts 1/252, e-invoice unit prices 6/96.
struct Decimals {
    int qty = 0, price = 0, amount = 0, unitPrice = 0;
};
Decimals decimalsInForce();

// The number as text with `decimals` places, fewer when it would not fit `width` places; never cut
// below its whole part (a fixed-width field of the system shows such a number with fewer decimals).
std::string fitNumber(const Decimal& n, int width, int decimals);

}  // namespace hd::invoices
