#pragma once
// The number a checked-out sale is saved under, by the numbering mode 2/201: '0' head 2/202 and five
// digits from SEQNO.outseqno; '2' the day (yyyymmdd, ROC year in four digits when 1/31 is '0') and two
// digits, '3' head, yymm and four digits, both from the period rows of OSEQNO; '4' head 6/331(2) and
// seven digits past the numbers OUTP holds; '1' the number the cashier gives.
//
// The number is taken from its counter and written at once, outside the sale's save: a number taken
// stays used even when the sale is not saved. In modes '0', '2' and '3' the take is followed by the
// raise: a counter behind the numbers already stored is moved past the highest of them. Take and
// raise are one step under one lock, so two stations numbering at once never get one number.
#include <string>

#include "core/outcome.h"
#include "platform/db/database.h"
#include "platform/text/dates.h"

namespace hd::cashier {

// The mode 2/201 in force ('0' … '4'; another value counts as '1').
char numberingMode();

// The number taken, "" when none was; what the caller says about it once the lock is let go.
struct SaleNumber {
    std::string number;
    core::Outcome said;  // a full counter
};
// Takes the next number for a sale dated `saleDate` in mode '0', '2', '3' or '4'. No number is
// taken when the counter is full (said), the lock was given up, or the mode is '1', which takes
// none.
SaleNumber takeSaleNumber(db::Database& db, const Date& saleDate);

// Mode '1': the number the cashier gives for the sale, checked. Nothing to say when it may be used;
// otherwise the refusal: a blank number, or one a stored sale holds.
core::Outcome customNumberRefusal(db::Database& db, std::string_view number);
core::Outcome customNumberBlank();
core::Outcome customNumberTaken();

// Whether a live sale (OUTP) holds `tradeno`.
bool saleNumberStored(db::Database& db, std::string_view tradeno);

}  // namespace hd::cashier
