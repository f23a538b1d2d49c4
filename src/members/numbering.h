#pragma once
// Member numbers under serial numbering (string 1 position 299 '0'): the head of position 300 and
// five digits from the counter SEQNO.ctmseqno. Numbers a member already holds (a counter set back
// by hand on the settings page) are passed over.
#include <string>

#include "core/counters.h"
#include "platform/db/database.h"

namespace hd::members {

// Whether a live member has exactly this number.
bool memberNumberHeld(db::Database& db, const std::string& ctmno);

// The number a save would take now: nothing is locked or advanced.
core::Counted previewMemberNumber();
// Takes the next free number under the counter lock and leaves it in the counter; none when the
// counter is full (said).
core::Counted takeMemberNumber();

}  // namespace hd::members
