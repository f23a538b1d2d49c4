#pragma once
// The rows the stock, purchase, payment and supplier-statement reports print, selected without a
// window into a fresh work cursor of the caller's session (tempfile 'C'); the caller prints it and
// closes it. Bounds are inclusive and taken at their field's width; an empty "from" date takes in
// documents without a date.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/session.h"
#include "platform/text/dates.h"
#include "platform/text/decimal.h"

namespace hd::inventory {

// Drops the rows of a work cursor that `keep` refuses: the cursor at its top, or "" (the cursor
// closed) when no row is left.
std::string keepRows(db::DataSession& s, const std::string& alias,
                     const std::function<bool(db::Cursor&)>& keep);

// ---------------------------------------------------------------- stock

// pgqty: every field of the GOODS rows between the goods bounds whose kind begins with `kind`
// (any kind when it is blank), in goods order. `totcost`/`totprice`: the sums of cost and list
// price over them, before rows of zero stock go (`zeroStock` false drops them). `any` tells whether
// the bounds and kind found a row at all.
struct GoodsStock {
    std::string rows;
    bool any = false;
    Decimal totcost, totprice;
};
GoodsStock selectGoodsStock(db::DataSession& s, const std::string& from, const std::string& to,
                            const std::string& kind, bool zeroStock);

// pdgqty: one row per warehouse and goods pair between both bounds (stno, goodno, quantity, the
// item's goodname, kindno, unit, stopmark, listprice, and stname), in goods then warehouse order;
// "" when no row is left. Stored: the DGOODS rows, a kind begins with `kind`. Recomputed: counted
// from the documents dated up to `upTo` (purchase lines without a header left out), a kind equals
// `kind`.
struct WarehouseStockQuery {
    std::string goodsFrom, goodsTo, stockFrom, stockTo, kind;
    bool zeroStock = true;
    bool recompute = false;
    Date upTo;
};
std::string selectWarehouseStock(db::DataSession& s, const WarehouseStockQuery& q);

// ---------------------------------------------------------------- one purchase printed

// pinputfmt: every field of the lines of `lines` in line order, with the goods item's goodname,
// spec and unit (as `gunit`), filled up to whole pages of ten rows: a row "***以下空白***" after
// the lines, then blank rows; ten, twenty … lines, or none, get no filler.
std::string purchasePrintRows(db::DataSession& s, db::Cursor& lines);

// ---------------------------------------------------------------- purchases and payments

// pdayia: every field of the purchase lines dated from `from` to `to` of the suppliers between the
// bounds, with the supplier's supname, the item's goodname and unit (as `gunit`), and `tax`: the
// document's tax on its last line, 0 on the others; by date, then document number.
std::string selectPurchaseLines(db::DataSession& s, const Date& from, const Date& to,
                                const std::string& supFrom, const std::string& supTo);
// pdaysis: every field of the purchases paid from `from` to `to` of the suppliers between the
// bounds, with supname; by payment date (`way` 1), or payment date then supplier (2 and 3).
std::string selectPayments(db::DataSession& s, const Date& from, const Date& to, const std::string& supFrom,
                           const std::string& supTo, int way);

// inpsfmt's date search: the purchases dated from `from` to `to` (tradeno, tradedate, supno,
// supname, tamount, recpno) of the supplier when it is not blank, compared over the length of the
// shorter of the two (a typed A1 finds A1 and A10; A1 picked at its ten places, A1 alone); by
// date. The cursor is made also when it holds no row.
std::string selectPurchasesByDate(db::DataSession& s, const Date& from, const Date& to,
                                  const std::string& supplier);

// ---------------------------------------------------------------- supplier statements

// The distinct supplier codes of INP between the bounds, ascending.
std::vector<std::string> statementSuppliers(db::Database& db, const std::string& from, const std::string& to);

// The tax split of a tax-included total at a fixed 5 %: the net is the whole part of total / 1.05
// + 0.5 (toward zero), the tax the rest.
std::pair<Decimal, Decimal> splitIncludedTax(const Decimal& tamount);

// One supplier's statement for one accounting month: the work cursor (its open documents of the
// month by date and number, after the carried row "上期未付"; "" when there is nothing to print)
// and the values handed to the layout.
struct SupplierStatement {
    std::string rows;
    std::string supno, supname, tel, fax, addresss;
    Decimal predebt, predent, amount, tax, totpay;
};
SupplierStatement buildStatement(db::DataSession& s, const std::string& supno, const std::string& month,
                                 int amountDec);

}  // namespace hd::inventory
