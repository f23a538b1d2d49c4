#pragma once
// Checkout of the open sale (結帳) as a sequence with seams, in this order:
//   1. the checks of the sale (a first line with goods, the ticket rules) and of the invoice settings;
//   2. the total on the pole display, then the payment window until it is confirmed or cancelled;
//   3. the cashier's choices (print, receipt, entry), the stamps and `muamt`;
//   4. the checks that would refuse the sale later, before anything is taken: the points shortage,
//      the invoice printer and the invoice allocation;
//   5. the sale number, then the invoice numbers by the invoice path of the station (A none; B the
//      triplicate printer's print button; C one per form of the serial invoice; D none yet);
//   6. the one save (sale_save.h), which on path D takes the one e-invoice number of a printed sale
//      inside its transaction, so a save that does not commit spends none;
//   7. only once it is stored: the drawer, the invoice or e-invoice proof, the receipt, the drawer
//      button of 4/66, the entry slip and the tickets, a new sale, the change display, the desk
//      question, and the pole display and the customer display reset.
// A save that does not commit keeps everything: the sale stays adding with its payments and
// numbers, the displays keep showing it, the drawer stays shut, and the save can be run again
// (`retrySave`, the command bar's 存檔), under a new number only when another sale took this one.
// So does an error of the data layer (the server gone) anywhere after the payment was taken: the
// sale counts as paid, and the next 結帳 or 存檔 goes on from the payment (the numbers, then the
// save) without asking for it again. One press says the outage once.
//
// Windows and printouts the sequence needs come in as seams, so it runs the same with the window
// and in tests.
#include <functional>
#include <optional>
#include <string>

#include "cashier/payment.h"
#include "cashier/sale_desk.h"
#include "cashier/sale_save.h"
#include "invoices/checkout_numbers.h"

namespace hd::cashier {

// The invoice path of the station's settings.
enum class InvoicePath { A, B, C, D };
struct PathChoice {
    std::optional<InvoicePath> path;
    core::Outcome refusal;  // the settings that match no path, named
};
PathChoice invoicePath();
// On a station that issues no invoice (path A), the message that the invoice number `shown` will not
// be taken, naming the settings that would issue one: an invoice printer in the general settings,
// or the e-invoice proof in the advanced settings (and a module switch, when both are off).
core::Outcome noInvoiceNotice(const std::string& shown);

struct CheckoutSeams {
    // The payment window `payform`; nullopt when it could not be opened (counts as a cancel).
    std::function<std::optional<PaymentAnswer>()> payment;
    // Numbering mode '1': the number the cashier gives for the sale ("" when cancelled).
    std::function<std::string(const std::string& shown)> askNumber;
    // The invoice-change button 發票更換 (path C, when a track runs out); false when refused.
    invoices::InvoiceChange invoiceChange;
    // The printer troubleshooting window `errorhint` (path C, a printer that does not answer).
    std::function<void()> errorHint;
    // After the save: the receipt (a print group of receipt printers), the drawer button's own
    // action (its right checked there), the tickets of the sale, a new sale, the change display, and
    // the desk-status counter `tcounter` the cashier may go back to.
    std::function<void()> receipt;
    std::function<void()> drawerButton;
    std::function<void(const std::string& tradeno)> tickets;
    std::function<void()> newSale;
    std::function<void(const std::string& tradeno)> changeDisplay;
    std::function<void()> deskStatus;
    // The sale's number taken (or given, numbering mode '1'): the header shows it from here on.
    std::function<void(const std::string& tradeno)> numbered;
    // Test places: "numbered" once the numbers are taken, those inside the save, then "printing"
    // once the drawer has opened.
    SaveProbe probe;
};

struct CheckoutResult {
    enum class End {
        Refused,     // a check said no: the sale as it was, with what the steps before wrote
        Cancelled,   // the payment window was cancelled
        Saved,       // stored and finished
        SaveFailed,  // paid, not stored: the next run() or `retrySave` stores it without the payment
    };
    End end = End::Refused;
    core::Outcome said;        // the refusal shown (none where a window of its own said it)
    bool resetSearch = false;  // the search mode goes back to 4/381 and the focus to the input box
    SaveResult save;
};

inline const core::Outcome kNegativeSale = core::Outcome::info("銷貨總計不可小於0,退貨請用退貨作業");
inline const core::Outcome kPaidNoLonger = core::Outcome::info("付款金額已不足應收總計,請重新結帳");

// The test places of every checkout whose seams bring none, as the cashier window's do not: a test
// that drives the whole program sets it (empty: none).
void setCheckoutProbe(SaveProbe probe);

class Checkout {
public:
    Checkout(SaleDesk& desk, CheckoutSeams seams, visits::Clock clock = visits::systemClock());

    // 結帳, after its right and the main input box were taken care of. While a save failed, it tries
    // the save again instead.
    CheckoutResult run();
    // 存檔 after a failed save: the sale saved as it stands (a new number first when another sale
    // now holds its number).
    CheckoutResult retrySave();

private:
    // The steps of run() and retrySave(). An error of the data layer on the way (the server out of
    // reach, a refused write) is said as a failed save, "存檔不成功!請重存!" and the reason, with
    // every buffer kept: a sale already paid and numbered stays for 存檔, which stores it once.
    CheckoutResult steps();
    // What the first step of run() finds of the sale, for the steps after it.
    struct SaleFacts {
        bool tickets = false;  // the tickets module is on
        Decimal units;         // the ticket units the sale sells
        PathChoice path;       // the invoice path, chosen
    };
    // The steps of run(), in order; a step that stops the checkout answers its result.
    std::optional<CheckoutResult> checkSale(SaleFacts& f);                   // the sale and the settings
    std::optional<CheckoutResult> takePayment(const SaleFacts& f);           // the pole total, the payment
    std::optional<CheckoutResult> checkBeforeNumbering(const SaleFacts& f);  // what would refuse later
    CheckoutResult afterPayment(const SaleFacts& f);                         // the steps after it
    CheckoutResult numberAndSave(const SaleFacts& f);                        // the numbers, then the save
    CheckoutResult retrySteps();
    CheckoutResult guarded(const std::function<CheckoutResult()>& steps);
    CheckoutResult refuse(const core::Outcome& said, bool resetSearch = false);
    CheckoutResult saveAndFinish();
    // The sale number, then the invoice numbers: each says what it has to say and answers it too.
    core::Reply takeNumber();
    core::Reply invoiceStep(InvoicePath path);
    CheckoutResult stopped(const core::Reply& step);  // a numbering step said no
    void afterSave(const SaveResult& r);
    void finishSaved(const SaveResult& r);  // afterSave, a lost server after the commit said
    void printInvoice();
    void printEntrySlip(const SaveResult& r);
    // One printing of a stored sale: a library it needs that cannot be loaded is said under `what`
    // and the checkout goes on to the next step (an error of the data goes on to finishSaved).
    void printStep(const char* what, const std::function<void()>& print);
    void printTickets(const std::string& tradeno);
    void resetDisplays();

    SaleDesk& d_;
    CheckoutSeams seams_;
    visits::Clock clock_;
};

// The ticket print of a saved sale (5/28 names the printer): one run of the layout rpticktot for
// each of its numbered tickets, in number order; without that printer the tickets show in one
// preview together (invoices::DocumentRun; `tell` told so once). What to say when a run failed (the
// runs after it are not made); nothing when all printed.
core::Outcome printSaleTickets(db::DataSession& s, const std::string& tradeno, const core::Tell& tell);

}  // namespace hd::cashier
