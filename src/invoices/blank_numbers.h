#pragma once
// The blank-number file E0402: the invoice numbers of a company's allocations of one period that no
// document carries, as runs of consecutive numbers per track, in a CSV file for the government
// platform (the window pblankrecp).
#include <functional>
#include <string>
#include <vector>

#include "core/outcome.h"
#include "platform/db/database.h"
#include "platform/text/dates.h"

namespace hd::invoices {

struct BlankRun {
    std::string head;      // the track
    std::string bno, eno;  // first and last number, eight digits
};

// The runs of the allocations of company `titleno` whose end month is `month` (yyyMM), their first
// track only, in allocation-number order. A number counts as used when a sale (its number or page
// list, void or not) or a prepaid top-up of the allocation's period carries it. Runs join across
// allocations of one track and stand in the order their first numbers have among the allocations.
std::vector<BlankRun> blankRuns(db::Database& db, const std::string& titleno, const std::string& month);

// The file in `folder` (files::fileInFolder: a relative folder under the working folder; with its
// separator at the end or without, the same folder); empty when the code or the month would lead
// out of it.
std::string blankFilePath(const std::string& folder, const std::string& titleno, const std::string& month);

// The conversion, its checks in order; what it ends with for the window to show ("轉檔完成!" on
// success). `progress` is told the wait text while the lines are written.
core::Outcome writeBlankFile(db::Database& db, const std::string& folder, const std::string& titleno,
                             const std::string& month,
                             const std::function<void(const std::string&)>& progress = {});

// The end month yyyMM of the two-month period of `d`: the next month in an odd month.
std::string periodEndMonth(const Date& d);

}  // namespace hd::invoices
