#pragma once
// The member as the member window keeps it, and the member text of the change log: one line per
// field, "label:value" and a carriage return (no line feed), in a fixed order. The before and the
// after text of a change are built by the same function. The pass word is not among the lines.
#include <string>

#include "core/dateform.h"
#include "platform/db/cursor.h"
#include "platform/text/dates.h"
#include "platform/text/decimal.h"

namespace hd::members {

// The fields of CTM that the member window shows and writes, as stored.
struct MemberRecord {
    std::string ctmno, ctmname, areano, eundem, addressc, email, tel1, fax1, mobtel, attention, ctmnamer,
        ctmidno, ctmkname, rem, photo01, idno, vipno, salesno;
    Date datadate, birthdate, stdate, enddate;
    int sex = 0, marrymk = 0, blood = 0;
    Decimal discrate, outside;
};

// The current row of a cursor over CTM.
MemberRecord memberRecordOf(db::Cursor& ctm);

// The member text: 26 to 28 lines (the sex and blood lines only for a known code), dates in
// `dates` (empty dates as its separators alone), texts without their outer blanks, the discount and
// the dealer level as whole numbers; `salesname` is the name of the member's staff member.
std::string memberText(const MemberRecord& m, const std::string& salesname, const core::DateForm& dates);

}  // namespace hd::members
