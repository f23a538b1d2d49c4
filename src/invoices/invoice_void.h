#pragma once
// Voiding the invoice of a sale or an invoiced prepaid top-up (the window badrecp, and the sale
// adjustment's void box). A sale's void cancels the sale: it is marked void and restocked (stmark),
// and what it moved goes back by its record (cashier::undoMoves): its prepaid write-off to the
// member's balance, its points reversed, its validity days off the end date. A top-up's void takes
// its credited amount off the balance. The invoice number stays used.
//
// Everything one void writes is one write transaction: the document is read again under the lock,
// so two stations voiding the same document give its stock and balances back once; the stock and
// balances move by keyed adds, so moves other stations make meanwhile are kept.
#include <optional>
#include <string>

#include "core/outcome.h"
#include "platform/db/session.h"
#include "platform/text/dates.h"
#include "platform/text/decimal.h"

namespace hd::invoices {

enum class VoidKind { Sale = 1, TopUp = 2 };

// The modules a void follows for a document saved before what it moved was recorded with it
// (cashier::LegacyRule): string 5 position 120 (prepayment), 83 (points) and string 4 position 380
// (validity days). A document saved since gives back what its record says it moved.
struct VoidModules {
    bool prepay = false;
    bool points = false;
    bool validity = false;
    static VoidModules fromSettings();
};

// The work list of the window: tradeno, recpno, taxamount, tradechk (1 sale, 2 top-up), ctmno,
// preamt, pointqty. Made empty in the session; its alias is returned ("" when it could not be made).
std::string createVoidList(db::DataSession& s, const core::Tell& tell);
// Fills the list with the documents of `day` that can be voided: the sales not void (with or
// without an invoice number), then, with the prepayment module, the top-ups not void that carry an
// invoice number; each kind in stored order. Returns the rows listed.
long long loadVoidList(db::DataSession& s, const std::string& alias, const Date& day, const VoidModules& m);

// A document number typed into the window: the sale of that number, else (with the prepayment
// module) the top-up that carries an invoice, its day and whether it is void already; nullopt when
// no document the void takes has that number.
struct VoidFind {
    VoidKind kind = VoidKind::Sale;
    Date day;
    bool isVoid = false;
};
std::optional<VoidFind> findVoidDocument(db::Database& db, const std::string& number, const VoidModules& m);

// What the remark window gives: empty date and blanks without e-invoicing.
struct VoidRemark {
    Date date;
    std::string time, reason;
};
// The remark window's test: none of the three may be empty.
bool voidRemarkComplete(const VoidRemark& r);

enum class VoidOutcome { Voided, AlreadyVoid, NotFound, Returned, TakenOver, Failed };
struct VoidResult {
    VoidOutcome outcome = VoidOutcome::Failed;
    bool gaveBack = false;  // stock, prepayment and points were given back
    std::string error;
    std::string returns;  // Returned: the return documents in force that name the sale; TakenOver:
                          // the reopened sales in force that took over what the return withdrew
    // Voided: what the sale sold that stopped with it (cashier::Withdrawn::notice), or what a return
    // withdrew that came back with its void (cashier::GivenBack::notice)
    std::string withdrawn;
};
// The message the window shows for an outcome.
core::Outcome voidMessage(const VoidResult& r);

// Voids document `number` of `kind`. `today` and `now` ("HH:MM") stamp a sale's editdate and
// edittime. A document already void is refused; a sale restocked before (stmark 1, its outmark set
// back since) is marked void again without giving anything back a second time. A sale that a return
// in force names is refused (Returned): its void would restock what the return restocked already
// and leave the return's refund standing; the returns are voided first. In the same transaction a
// voided sale's tickets with entries left stop admitting and its visits still inside owe their
// time (cashier::withdrawSold); a voided return gives back exactly what it withdrew of its sale
// (cashier::giveBackWithdrawn), and is refused while a 退貨重開's sale in force took that over
// (TakenOver, naming it). The message says which.
VoidResult voidDocument(db::Database& db, VoidKind kind, const std::string& number, const VoidRemark& remark,
                        const VoidModules& m, const Date& today, const std::string& now);

}  // namespace hd::invoices
