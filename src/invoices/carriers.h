#pragma once
// E-invoice carriers and donation codes: the tests of the carrier entry windows (at checkout and
// at a prepaid top-up), and the tax office's list of donation codes in LOVECODE, its import and
// its search.
#include <optional>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/outcome.h"
#include "platform/db/session.h"

namespace hd::invoices {

// What a carrier entry window holds when it is confirmed.
struct CarrierEntry {
    std::string carryid;  // mobile barcode carrier, '/' and seven of 0-9 A-Z + - .
    std::string loveid;   // donation code, up to seven digits held by LOVECODE
    bool donate = false;  // the donation box (checkout window only)
};

enum class CarrierWindow {
    Checkout,  // mocodeadd, for the sale being paid: with the donation box
    TopUp,     // mocodeadd2, for a prepaid top-up: no box
};

// Leaving the carrier field of the checkout window: what to say of a carrier that is not one
// (nothing for a good or blank one).
core::Outcome carrierFieldCheck(std::string_view carryid);
// The confirm tests, in order; the first refusal with the field it names, nothing when the window
// may close. Both windows test the carrier and the code alike; only the checkout window has the
// donation box.
core::Outcome carrierConfirmCheck(db::Database& db, const CarrierEntry& e, CarrierWindow w);

// What the window hands back: the carrier trimmed, the code padded to 10, the donation mark.
struct CarrierResult {
    std::string cCarryid, cLoveid;
    int nDonamark = 0;
};
CarrierResult carrierResult(const CarrierEntry& e);

bool loveCodeKnown(db::Database& db, std::string_view code);

// The tax office's list (a CSV file read by the imports' one rule, platform/text/import_file.h):
// its first line is a heading; each further record is one charity, by position: 2 name, 3 code,
// 4 short name, 5 business number, 6 city, each trimmed and cut to its field. The whole file is
// read and checked first (at most 8 MB, text, a heading of at least three fields, at least one
// charity, every code one of up to seven digits as the carrier windows take it: a file of its
// heading alone, or empty, is refused before anything is asked); only then are the LOVECODE rows replaced, in
// one transaction. Answers the rows stored (-1 when nothing changed) and how it went ("匯入完成:共N筆",
// or why not, with the line), said once the write lock is let go. `ready`, once the file has passed
// and before a row changes, is handed the list's rows and those LOVECODE holds now: false (it said
// why; `said` is none) changes nothing.
struct LoveImport {
    long long stored = -1;
    core::Outcome said;
};
LoveImport loveimport(db::Database& db, const std::string& path,
                      const std::function<bool(long long rows, long long onFile)>& ready = {});

// The rows of LOVECODE, in stored order, whose code holds `code` and whose name holds `name` (each
// as typed, case counted; a blank one matches every row), into the cursor `alias`.
db::Cursor& lovecodeSearch(db::DataSession& s, std::string_view code, std::string_view name,
                           const std::string& alias);

}  // namespace hd::invoices
