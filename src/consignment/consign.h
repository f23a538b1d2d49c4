#pragma once
// Members' stored goods without a window: consignment-in documents (CTMSIN with UJITEM) add their
// lines to the member's balance in CGOODS, consumption documents (UJMOP with UJPITEM) take them
// off. Both are one shape that differs only in names and sign (`DocKind`).
//
// A save writes the document as the window holds it: inside one write transaction it reads the
// lines stored under the number (not what the window showed when editing began), takes them back
// from the balance, applies the window's lines and replaces the stored header and lines, so the
// balance always matches the documents stored, whichever station saved last. Balances move by
// keyed adds, so two stations drawing on one member's goods at once both count.
#include <string>
#include <vector>

#include "core/counters.h"
#include "core/named/advanced.h"
#include "platform/db/session.h"
#include "platform/text/dates.h"
#include "platform/text/decimal.h"

namespace hd::consignment {

// What differs between the two document kinds.
struct DocKind {
    const char* formSet;        // ctmsin, ujmop
    const char* header;         // CTMSIN, UJMOP
    const char* lines;          // UJITEM, UJPITEM
    const char* headerView;     // CTMSIN_V
    const char* lineView;       // UJITEM_V
    const char* headerAlias;    // ctmsin_v
    const char* lineAlias;      // ujitem_v
    const char* pickView;       // CTMSIN_SV
    const char* tag;            // ctmsinn
    const char* counter;        // SEQNO field
    settings::named::Switch serialNumbers;  // numbers are taken from the counter
    settings::named::Text numberHead;       // the head character of those numbers
    int sign;                   // +1 stores, -1 draws
    const char* caption;        // the window's caption and help manual
    const char* title;          // its function-bar label
    const char* numberCaption;  // 寄倉單號
    const char* dateCaption;    // 寄倉日期
    const char* qtyCaption;     // 寄倉數量
    const char* blankNumber;    // what a save with no number is refused with (an information box)
    const char* searchName;     // ctmsinsfmt
    const char* searchTitle;
    const char* searchCaption;
    const char* listName;  // lookctmsin
    const char* listTitle;
    const char* pickerName;  // seekctmsin
    const char* pickerTitle;
    const char* printName;  // pctmsin
    const char* printCaption;
    const char* layout;  // rpctmsin
};
const DocKind& consignmentIn();
const DocKind& consumption();

// The numbering of a kind: automatic ('0') with its head, or typed.
struct Numbering {
    bool automatic = true;
    std::string head = " ";
    static Numbering inForce(const DocKind& k);
};

// The number a new document would take: nothing locked or advanced; none when typed or the counter
// is full (said).
core::Counted previewNumber(const DocKind& k);
// Whether a live document of the kind has exactly this number.
bool numberHeld(db::Database& db, const DocKind& k, const std::string& tradeno);

// One line as the balance sees it.
struct BalanceLine {
    std::string ctmno, goodno;
    Decimal qty;
};
// Inside the caller's write transaction. Take back: each existing balance row loses sign × qty,
// a missing one stays missing. Apply: each row gains sign × qty, appended when missing. Lines
// without goods or quantity are passed over.
void takeBack(db::Database& db, const std::vector<BalanceLine>& lines, int sign);
void apply(db::Database& db, const std::vector<BalanceLine>& lines, int sign);
// The lines stored under a document number, as committed.
std::vector<BalanceLine> storedLines(db::Database& db, const DocKind& k, const std::string& tradeno);
// A balance; 0 and `found` false when there is no row.
Decimal balance(db::Database& db, const std::string& ctmno, const std::string& goodno, bool* found = nullptr);

struct DocResult {
    enum Outcome {
        Saved,    // written (or deleted)
        Refused,  // a check refused it before anything was written: `said` says why
        Failed,   // the write failed and was rolled back: every buffer is as it was
    } outcome = Failed;
    std::string tradeno;
    // Why it was refused or failed, its field the box to type again ("tradeno"); nothing when saved.
    core::Outcome said;
};

// Saves the current row of `header` with every line of `lines` (the window's views): lines without
// goods or quantity dropped, the rest in line order 1..n, keys for lines without one; then in one
// write transaction the number of a new automatic document (numbers on file passed over; a typed
// one on file refused), the balance and the document. On success the buffers are dropped and
// both views re-read, the header on the document; on failure they keep what was typed.
DocResult saveDocument(db::DataSession& s, const DocKind& k, db::Cursor& header, db::Cursor& lines,
                       bool isNew);
// Deletes the stored document and gives its stored lines back to the balance, in one transaction.
DocResult deleteDocument(db::Database& db, const DocKind& k, const std::string& tradeno);

// The documents of a date range (an empty from date no bound) whose member begins with `member`
// (blank: all), with the member's name, by date: a work cursor of `s`; its alias.
std::string selectDocuments(db::DataSession& s, const DocKind& k, const Date& from, const Date& to,
                            const std::string& member);
// The balances of the member range and the goods range (goods compared over their first ten
// places), with member and goods names, by member and goods: a work cursor; its alias.
std::string selectStoredGoods(db::DataSession& s, const std::string& fromMember, const std::string& toMember,
                              const std::string& fromGoods, const std::string& toGoods);
// A copy of every row of the lines cursor (the print's table): a work cursor; its alias.
std::string printRows(db::DataSession& s, const DocKind& k, db::Cursor& lines);

}  // namespace hd::consignment
