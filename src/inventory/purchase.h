#pragma once
// Purchase documents without a window: a header in INP and its goods lines in IPITEM. What the
// purchase entry window and its tests drive: the settings of the purchasing page, numbering, the
// default unit price and goods lookup of the entry panel, tax and totals, and the save and delete
// that move stock per warehouse and the goods' moving-average cost in the document's own write
// transaction.
//
// The save writes the document as the window holds it: under the lock it reads the stored version
// (not what the window showed when editing began), backs it out of stock and cost, posts the new
// version, and replaces the stored header and lines by the window's, so the stock moved always
// matches the document stored, whichever station saved last. Its subtotal, tax and total are made
// again from the lines it stores, so a line the save drops (no goods, no quantity) is in no figure
// of the header.
#include <optional>
#include <string>
#include <vector>

#include "core/counters.h"
#include "platform/db/session.h"
#include "platform/text/dates.h"
#include "platform/text/decimal.h"

namespace hd::inventory {

// The settings the purchase windows read (string 5 positions 68-77 are the purchasing page).
struct PurchaseRules {
    int qtyDec = 0, priceDec = 0, amountDec = 0;  // string 1 positions 250, 251, 252
    bool taxTyped = false;                        // 5/69 '1': the tax box is typed
    bool lastPrice = false;                       // 5/70 '1': default price of the last purchase
    bool restoreCost = false;                     // 5/71 '1': edit and delete restore the cost
    bool byBarcode = false;                       // 5/72 '1': the panel looks a barcode up first
    std::string currency = "NTD";                 // 5/73-75
    char numbering = '0';                         // 5/76: '0' serial, '1' typed, '2' day, '3' month
    std::string head = " ";                       // 5/77: head of serial numbers
    int newTaxKind = 0;                           // from 2/205: 1 三聯, 2 二聯, 3 零稅, else 0
    Decimal newTaxRate = 5;                       // 2/206-209, 5 when 0
    char dateFormat = '0';                        // 1/31; '0' Republic of China years
    bool renumberAfterDelete = true;              // 1/26 '0'
    static PurchaseRules inForce();
};

// ---------------------------------------------------------------- amounts

// A document's rate: its taxrate, or 5 when that is 0.
Decimal taxRateOf(const Decimal& taxrate);
// The subtotal of lines: each quantity × unit price, rounded to `perLine` decimals (-1: as it is),
// summed; nullopt when a step is past any amount.
std::optional<Decimal> linesSubtotal(const std::vector<Decimal>& qty, const std::vector<Decimal>& price,
                                     int perLine);
// The tax box: 0, or for kind 1 the subtotal × rate % in whole units; a typed tax (5/69 '1')
// stands, except that a kind 1 document with none typed gets the computed one.
Decimal documentTax(const Decimal& subtotal, int taxKind, const Decimal& rate, bool taxTyped,
                    const Decimal& typedTax);
// The line taxes of a saved document (in line order) and the tax contained in a tax-included
// total: each line's share by its gross value, the rounding difference put on the first line
// with a value, so that they add up to the tax (kind 1) or the contained tax (kind 2).
struct LineTaxes {
    std::vector<Decimal> taxamt;
    Decimal tax2;
};
LineTaxes lineTaxes(const std::vector<Decimal>& qty, const std::vector<Decimal>& price, int taxKind,
                    const Decimal& rate, const Decimal& tax, const Decimal& total, int amountDec);

// "貨到" (paytype 1) or "月結", the payment days in three places and " 天內期票".
std::string paymentTerms(int paytype, int payday);

// ---------------------------------------------------------------- numbers

// Whether a live purchase has exactly this number.
bool purchaseNumberHeld(db::Database& db, const std::string& tradeno);
// The number a new document would take (modes '0', '2' and '3'; '2' and '3' by `date`): nothing is
// locked or advanced; numbers already on file are passed over. "" when none can be given (mode
// '1', no date in modes '2' and '3', or a full counter, said).
core::Counted previewPurchaseNumber(const PurchaseRules& r, const Date& date);
// The same, taken: inside the caller's write transaction (so a save that fails gives it back),
// passing over numbers a live purchase holds. None when the counter is full (said).
core::Counted takePurchaseNumber(const PurchaseRules& r, const Date& date);

// ---------------------------------------------------------------- the entry panel

// The goods number of a typed code: with `byBarcode` a barcode first, then a goods number; ""
// when neither finds an item.
std::string goodsForCode(db::Database& db, const std::string& code, bool byBarcode);
// The default unit price of a new line: the item's average cost at price decimals, or (5/70 '1')
// the unit price of its most recent purchase line by purchase date; 0 without either.
Decimal defaultUnitPrice(db::Database& db, const std::string& goodno, const PurchaseRules& r);

// ---------------------------------------------------------------- posting

// One line backed out of stock and, with `restoreCost`, out of the average cost: the cost before
// that purchase, worked back from the stock and cost as they stand. Sales since the purchase make
// that a guess, and one that can run wild: the cost is restored only while the stock before the
// purchase comes out above 0 and the result lies between 0 and the highest unit price the item was
// bought at (its lines on file, this one among them) or its cost now, whichever is higher; else it
// stays as it is. No DGOODS row is added.
void backOutLine(db::Database& db, const std::string& stno, const std::string& goodno, const Decimal& qty,
                 const Decimal& price, bool restoreCost, const PurchaseRules& r);
// One line posted into stock and, with `average`, into the moving-average cost over the total
// stock of all warehouses (a kind 2 line at its value net of tax; a result of 0 leaves the cost).
void postLine(db::Database& db, const std::string& stno, const std::string& goodno, const Decimal& qty,
              const Decimal& price, bool average, int taxKind, const Decimal& rate, const PurchaseRules& r);

// ---------------------------------------------------------------- save and delete

struct PurchaseResult {
    enum Outcome {
        Saved,    // written (or deleted); the cursors stand on the document
        Refused,  // a check refused it before anything was written: `said` says why
        Failed,   // the write failed and was rolled back: every buffer is as it was
    } outcome = Failed;
    std::string tradeno;
    // Why it was refused or failed, its field the box to type again ("tradeno"); nothing when saved.
    core::Outcome said;
};

// Saves the current row of `header` (the INP_V cursor) with every line of `lines` (IPITEM_V):
// tidies the buffers (lines without goods or quantity dropped, line order, numbers 1..n, taxes),
// then in one write transaction takes the number of a new document (modes '0', '2', '3'), backs
// the stored version out, posts this one and writes header and lines. The subtotal stored is that
// of the lines kept, each rounded as the window's subtotal was last worked out (`lineRounding`
// decimals, -1 not rounded: the entry panel's sum), and the tax and total follow it. On success
// the buffers are dropped, both views re-read and the header positioned on the document; on
// failure the buffers keep what was typed, so the user can save again.
PurchaseResult savePurchase(db::DataSession& s, db::Cursor& header, db::Cursor& lines, bool isNew,
                            const PurchaseRules& r, int lineRounding = -1);
// Deletes the stored document `tradeno` with its lines, backing its stored lines out of stock
// (and cost, with 5/71 '1'), in one write transaction.
PurchaseResult deletePurchase(db::Database& db, const std::string& tradeno, const PurchaseRules& r);

}  // namespace hd::inventory
