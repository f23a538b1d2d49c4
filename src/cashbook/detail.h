#pragma once
// The period account detail without a window: the voucher lines of a period and a range of
// accounts (optionally of one member), with one income row a day for the front desk's sales when
// the cash-book settings ask for it, into the detail window's work table.
#include <string>
#include <vector>

#include "core/outcome.h"
#include "platform/db/session.h"
#include "platform/text/dates.h"

namespace hd::cashbook {

// The work table's columns, in order (createdbf clauses).
const std::vector<std::string>& detailFields();

struct DetailCriteria {
    std::string fromItem, toItem;  // accounts, both included
    Date from, to;                 // voucher dates / sales days, both included
    std::string ctmno;             // blank: every member
};

// The cash-book page of the advanced settings: 5/7 '1' adds the front-desk rows, on the account
// of 5/8–17, counting the pay kinds ticked at 5/18–23.
struct FrontDesk {
    bool on = false;
    std::string account;
    bool cash = false, bill = false, card = false, other1 = false, other2 = false, other3 = false;
    static FrontDesk fromSettings();
};

inline constexpr const char* kFrontDeskRemark = "前檯銷售收入";

// Fills the work table `workAlias` with the rows of the criteria: the voucher lines by date and
// number, each day's front-desk row after the day's lines. Finding nothing leaves the table as it
// was. Returns the rows found (0 after `tell` said that the day table could not be made).
long long loadPeriodDetail(db::DataSession& s, const std::string& workAlias, const DetailCriteria& c,
                           const FrontDesk& desk, const core::Tell& tell);

}  // namespace hd::cashbook
