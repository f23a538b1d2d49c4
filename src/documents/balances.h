#pragma once
// Moving a member's point balance (CTM.pointqty) and prepaid balance (CTM.prepay). Every move of
// the two balances goes through here: the point adjustments, the prepaid receipts and top-ups, the
// cashier's save (the points a sale earns and spends, the prepayment it writes off), the returns,
// the voids. Each move is one keyed relative add (Database::addTo) inside the caller's write
// transaction, the document's own save: a rolled-back save moves nothing, and a move another
// station makes of the same member meanwhile is never written over. Only the rebuilds of members'
// windows (recalcPoints, recheckPrepay) set the balances outright, from the documents themselves.
//
//   db::WriteTransaction tx(db);                  // the sale's save
//   if (!tx.begin()) return core::Outcome::info("存檔不成功!請重存!");
//   writeSale(db, tradeno);
//   members::movePoints(db, ctmno, addpoint - usepoint);
//   members::movePrepay(db, ctmno, -othpay2);
//   tx.commit();
//   return core::Outcome();
//
// Header only, below every subsystem that saves such a document, so that each may call it.
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/db/database.h"
#include "platform/text/cp950.h"
#include "platform/text/decimal.h"

namespace hd::members {

namespace detail {
inline bool moveBalance(db::Database& db, std::string_view ctmno, const char* field, const Decimal& amount) {
    if (db.depth() == 0)
        throw std::logic_error(std::string("a member's ") + field + " moves only inside a save");
    const std::string_view no = cp950::rtrim(ctmno);
    if (cp950::trim(no).empty()) return false;
    return db.addTo("CTM", {{"ctmno", db::Value(std::string(no))}}, {{field, amount}}) > 0;
}
}  // namespace detail

// Adds `points` (negative: takes them off) to the member's point balance. True when a member with
// that number was moved; a blank number, or one no member has, moves nothing. Throws
// std::logic_error outside a write transaction.
inline bool movePoints(db::Database& db, std::string_view ctmno, const Decimal& points) {
    return detail::moveBalance(db, ctmno, "pointqty", points);
}

// The same for the prepaid balance: a top-up adds its credited amount, a sale paid from the
// balance takes its write-off, a void takes its document's amount back.
inline bool movePrepay(db::Database& db, std::string_view ctmno, const Decimal& amount) {
    return detail::moveBalance(db, ctmno, "prepay", amount);
}

}  // namespace hd::members
