// Numbers, the text rules and the slot lists both booking families share.
#include <algorithm>

#include "bookings/bookings.h"
#include "core/counters.h"
#include "core/globals.h"
#include "platform/text/cp950.h"

namespace hd::bookings {

// Both records are built once and live as long as the program, so the returned reference may be
// kept.
const FamilyDef& familyDef(Family f) {
    namespace named = settings::named;
    static const FamilyDef venue{"RSALC", "HKTIME", "rsseqno", named::venueBookingNumbersSerial,
                                 named::venueBookingNumberHead};
    static const FamilyDef member{"RSALC1", "HKTIME1", "rsseqno1", named::memberBookingNumbersSerial,
                                  named::memberBookingNumberHead};
    return f == Family::Venue ? venue : member;
}

bool serialNumbers(Family f) {
    return settings::on(familyDef(f).serialNumbers);
}

std::string numberHead(Family f) {
    return settings::storedText(familyDef(f).numberHead);
}

core::Counted previewNumber(Family f) {
    return core::getbotno("HKSEQNO", familyDef(f).counter, numberHead(f), '0');
}

// Differs from previewNumber only in the last argument; counter and head are the same, so both
// work on one number series.
core::Counted takeNumber(Family f) {
    return core::getbotno("HKSEQNO", familyDef(f).counter, numberHead(f), '1');
}

// Compares only over the shorter of the two widths: stored `A105` against bound `A1` is compared
// over 2 places and counts as equal. An empty bound leaves 0 places and equals everything.
int compareOver(std::string_view stored, std::string_view bound) {
    const int places = std::min(cp950::width(stored), cp950::width(bound));
    return cp950::compare(cp950::pad(stored, places), cp950::pad(bound, places));
}

// Both ends are included, and the upper one works as a prefix: from `A` to `B` takes in `B27`.
bool withinOver(std::string_view stored, std::string_view from, std::string_view to) {
    return compareOver(stored, from) >= 0 && compareOver(stored, to) <= 0;
}

std::string bound10(std::string_view text) {
    return cp950::pad(text, 10);
}

// Reads in a session of its own, so the caller's cursors keep their places. The `hktimen` order is
// kept in the result, and slotSpan passes it on.
std::vector<Slot> readSlots(db::Database& db, const char* table) {
    std::vector<Slot> out;
    db::DataSession s(db);
    db::Cursor& c = s.use(table, "allSlots");
    c.setOrder("hktimen");
    c.scan([&](db::Cursor& r) {
        out.push_back({r.padded("rtno"), r.str("rbtime"), r.str("retime"), r.str("rem"), r.integer("pkno")});
        return true;
    });
    return out;
}

// The pointer leads into `allSlots` and is good only while that vector lives unchanged. Blank or
// unknown codes give null; of duplicates the first is found.
const Slot* findSlot(const std::vector<Slot>& allSlots, std::string_view code) {
    if (cp950::trim(code).empty()) return nullptr;
    for (const Slot& s : allSlots)
        if (cp950::equalExact(s.rtno, code)) return &s;
    return nullptr;
}

bool holdsSlot(std::string_view rtlist, std::string_view code) {
    const std::string_view c = cp950::trim(code);
    // A blank code is in every text: it would hold every slot of every booking.
    return !c.empty() && rtlist.find(c) != std::string_view::npos;
}

// With Bounds::Stored whole ten-place codes are compared, so `A1` to `A2` leaves out `A25`;
// otherwise only the shorter width counts and `A25` is in. `codes` keeps the padded codes, `list`
// the trimmed ones, as in `A1,A2`.
SlotSpan slotSpan(const std::vector<Slot>& allSlots, std::string_view first, std::string_view last,
                  Bounds b) {
    SlotSpan out;
    const std::string lo = b == Bounds::Stored ? cp950::pad(first, 10) : std::string(first);
    const std::string hi = b == Bounds::Stored ? cp950::pad(last, 10) : std::string(last);
    for (const Slot& s : allSlots) {
        // A slot row without a code names no slot (the slot window drops such rows).
        if (cp950::trim(s.rtno).empty()) continue;
        const bool in = b == Bounds::Stored
                            ? cp950::compare(s.rtno, lo) >= 0 && cp950::compare(s.rtno, hi) <= 0
                            : withinOver(s.rtno, lo, hi);
        if (!in) continue;
        out.codes.push_back(s.rtno);
        if (!out.list.empty()) out.list += ',';
        out.list += std::string(cp950::trim(s.rtno));
    }
    return out;
}

// Lists the code once for each row that bears it, so two rows coded `A1` give `A1,A1`; an unknown
// or blank code gives an empty text.
std::string memberSlotList(const std::vector<Slot>& allSlots, std::string_view code) {
    std::string list;
    if (cp950::trim(code).empty()) return list;
    for (const Slot& s : allSlots) {
        if (!cp950::equalExact(s.rtno, code)) continue;
        if (!list.empty()) list += ',';
        list += std::string(cp950::trim(s.rtno));
    }
    return list;
}

std::string weekdayChar(const Date& d) {
    static const char* const names[] = {"日", "一", "二", "三", "四", "五", "六"};
    if (d.isEmpty()) return {};
    // dayOfWeek counts Sunday as 1, so Sunday takes index 0 and Saturday, 7, takes index 6.
    return names[(d.dayOfWeek() - 1) % 7];
}

// Without leading zeros: the fifth of March on a Tuesday gives `3/5(二)`.
std::string dayHeader(const Date& d) {
    if (d.isEmpty()) return {};
    return std::to_string(d.month()) + "/" + std::to_string(d.day()) + "(" + weekdayChar(d) + ")";
}

}  // namespace hd::bookings
