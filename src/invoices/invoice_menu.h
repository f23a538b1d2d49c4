#pragma once
// The jobs of the invoice management menu (recpall) and its dialog (recpseqset), without their
// windows: entering a bought range as a new allocation of the station, switching the allocation in
// use, adjusting its counter. Refusals and results are handed back for the window to show.
#include <string>
#include <string_view>

#include "core/outcome.h"
#include "platform/db/database.h"
#include "platform/text/dates.h"

namespace hd::invoices {

// The two-month invoice period a date falls in (January-February … November-December).
struct InvoicePeriod {
    Date first, last;                  // its first and last day
    std::string brecpmoth, erecpmoth;  // its months, ROC year and month
};
InvoicePeriod invoicePeriodOf(const Date& d);

// What the track entry answers (cRecphead, cBno, cEno): letters, first and last number.
struct TrackEntry {
    std::string cRecphead, cBno, cEno;
};

// 購買設定: the typed range becomes an allocation of station `machno` for the period of `today`,
// numbered from the counter SEQNO.recpseqno with the head of 2/204, seller the first COMPANY row,
// both tracks alike with the counter at the first number − 1; it is made the allocation in use, and
// the period and its letters are entered in the register (RPHEAD, RPHITEM). A range whose numbers
// are already on documents of the period, or that another allocation of the period holds (asked
// again inside the write transaction), is refused. Once the allocation is stored (and the lock let
// go) `tell` says its number, "新增購買發票序號:R…", before it is made the one in use.
struct Purchase {
    std::string tradeno;  // the new allocation, "" when refused (nothing written, no number taken)
    core::Outcome said;   // the refusal, or that the settings file could not be written
};
Purchase purchaseAllocation(db::Database& db, std::string_view machno, const TrackEntry& e, const Date& today,
                            const core::Tell& tell);

// The OK of recpseqset: with a new allocation, the switch (into 2/210 and the settings file, or
// MACH.tno of the station), in force at once for the sale open and every sale after it, said by
// switchDoneMessage; without one, the adjust of the counter of the allocation in use. Yes when the
// dialog closes.
std::string switchDoneMessage(std::string_view machno, std::string_view allocation);
core::Reply recpseqsetOk(db::Database& db, std::string_view machno, std::string_view newAllocation,
                         std::string_view typedCounter);

}  // namespace hd::invoices
