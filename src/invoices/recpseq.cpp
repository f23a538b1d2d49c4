/*
 * Keeps the allocations of bought invoice numbers in RECPSEQ and hands numbers out from them. A
 * row has two tracks, t3 and t2, each with letters, first and last number, and a counter that
 * holds the last number taken, so the next one is counter + 1. When both tracks cover the same
 * numbers they act as one space and the higher counter rules. Taking or adjusting a number happens
 * under the file lock, with the row read again inside it. The checks compare a range with its
 * counter, with other allocations of the period and with the numbers that saved documents already
 * carry.
 */
#include "invoices/recpseq.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/globals.h"
#include "core/named/basic.h"
#include "core/settings_file.h"
#include "core/tables.h"
#include "platform/text/cp950.h"
#include "platform/text/trimmed.h"
#include "settings/setting_place.h"

namespace hd::invoices {

namespace {

// allocationFrom reads these columns by position and readRow takes "_recno" from position 0, so a
// column added or moved here needs the same change there.
constexpr const char* kColumns =
    R"("_recno", "tradeno", "datadate", "titleno", "brecpmoth", "erecpmoth", "rphead3", "rphead2", "init3",
           "init2", "final3", "final2", "nowcount3", "nowcount2", "rfixmark", "clsmark", "machno",
           "premark")";

Allocation allocationFrom(const db::RowReader& r) {
    Allocation a;
    a.tradeno = r.text(1);
    // A date that cannot be read becomes an empty Date instead of failing the whole row.
    a.datadate = Date::fromIso(r.text(2)).value_or(Date());
    a.titleno = r.text(3);
    a.brecpmoth = r.text(4);
    a.erecpmoth = r.text(5);
    // The columns alternate between the two tracks, hence the even positions 6 to 12 for t3 and
    // the odd ones 7 to 13 for t2, in the order letters, first, last, counter.
    a.t3 = {r.text(6), r.text(8), r.text(10), r.text(12)};
    a.t2 = {r.text(7), r.text(9), r.text(11), r.text(13)};
    a.rfixmark = static_cast<int>(r.int64(14));
    a.clsmark = static_cast<int>(r.int64(15));
    a.machno = r.text(16);
    a.premark = static_cast<int>(r.int64(17));
    return a;
}

// The row of the allocation, first in record order among rows with the key; `recno` for the write.
std::optional<Allocation> readRow(db::Database& db, std::string_view tradeno, int64_t* recno) {
    // A blank key returns nothing without a query, so a row stored with a blank number is never
    // taken for the allocation asked for.
    const std::string key(cp950::rtrim(tradeno));
    std::optional<Allocation> out;
    if (key.empty()) return out;
    db.query(db::Sql("SELECT ") + kColumns +
                 R"( FROM "RECPSEQ" WHERE "_del" = 0 AND "tradeno" = ? ORDER BY "_recno" LIMIT 1)",
             {key}, [&](const db::RowReader& r) {
                 if (recno) *recno = r.int64(0);
                 out = allocationFrom(r);
                 return false;
             });
    return out;
}

// Letters as an invoice number carries them: two places.
std::string letters2(std::string_view head) {
    return cp950::pad(cp950::rtrim(head), 2);
}

// Two blank heads compare equal here. Callers that must not match unset tracks, such as
// sharesNumbers, test for a blank head first.
bool sameLetters(std::string_view a, std::string_view b) {
    return cp950::trim(a) == cp950::trim(b);
}

// Both ends are inclusive: 1–50 and 50–99 overlap because max(1, 50) = 50 is not above min(50, 99)
// = 50, while 1–50 and 51–99 do not.
bool overlaps(long long a0, long long a1, long long b0, long long b1) {
    return std::max(a0, b0) <= std::min(a1, b1);
}

// An invoice number of `letters` in [lo, hi]: its eight digits as a number.
std::optional<long long> numberIn(std::string_view token, const std::string& letters, long long lo,
                                  long long hi) {
    // Page lists can hold other text, so anything that is not the two letters followed by exactly
    // eight digits is passed over instead of being read as a wrong number.
    const std::string_view t = cp950::trim(token);
    if (t.size() != 10 || t.substr(0, 2) != letters) return std::nullopt;
    for (char c : t.substr(2))
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    const long long n = numberOf(t.substr(2));
    if (n < lo || n > hi) return std::nullopt;
    return n;
}

// A LIKE pattern holding `text` anywhere, its wildcards escaped with '\'.
std::string containsPattern(std::string_view text) {
    std::string p = "%";
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\') p += '\\';
        p += c;
    }
    return p + "%";
}

// Every '/'-separated part of a sale's invoice list, and its invoice number.
template <class F>
void eachSaleNumber(const std::string& recpno, const std::string& rem, F&& f) {
    // The list "AB00000001/AB00000002/" yields two parts: the loop ends when nothing follows the
    // last slash. The views point into recpno and rem, so f must copy what it wants to keep.
    f(std::string_view(recpno));
    std::string_view r(rem);
    while (!r.empty()) {
        const size_t cut = r.find('/');
        f(r.substr(0, cut));
        if (cut == std::string_view::npos) break;
        r.remove_prefix(cut + 1);
    }
}

// The days of an allocation's period: from the first day of its first month to the last day of
// its second. Invoice numbers repeat from one period to another, never within one. A month that
// cannot be read leaves that end open.
struct Days {
    Date from, to;  // empty: open
    // An empty date is in no period, even when both ends are open.
    bool holds(const Date& d) const {
        return !d.isEmpty() && (from.isEmpty() || d >= from) && (to.isEmpty() || d <= to);
    }
    // The texts serve as query bounds. An open start is the empty string, which sorts before any
    // ISO date; this also lets an empty trade date through the query, and holds() then drops it.
    std::string fromText() const { return from.isEmpty() ? std::string() : from.toIso(); }
    std::string toText() const { return to.isEmpty() ? std::string("9999-12-31") : to.toIso(); }
};
// Months are ROC year plus two month digits, so "11301" to "11302" becomes 2024-01-01 to
// 2024-02-29: 113 + 1911 = 2024. Fewer than three digits, a non-digit or a month outside 1–12
// counts as unreadable.
Days periodDays(std::string_view brecpmoth, std::string_view erecpmoth) {
    auto month = [](std::string_view m) -> std::optional<std::pair<int, int>> {
        const std::string_view t = cp950::trim(m);
        if (t.size() < 3 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        const int mm = static_cast<int>(numberOf(t.substr(t.size() - 2)));
        if (mm < 1 || mm > 12) return std::nullopt;
        return std::pair{static_cast<int>(numberOf(t.substr(0, t.size() - 2))) + 1911, mm};
    };
    Days d;
    if (auto b = month(brecpmoth)) d.from = *Date::fromYmd(b->first, b->second, 1);
    if (auto e = month(erecpmoth))
        d.to = *Date::fromYmd(e->first, e->second, Date::daysInMonth(e->first, e->second));
    return d;
}

// Blank months match nothing, otherwise two allocations without a period would seem to share one.
bool sameMonth(std::string_view a, std::string_view b) {
    return !cp950::trim(a).empty() && cp950::trim(a) == cp950::trim(b);
}

// Compares the end months as text: 11301–11302 meets 11302–11303 through 11302, but not
// 11303–11304.
bool periodsMeet(const Allocation& a, const Allocation& b) {
    for (std::string_view m : {std::string_view(a.brecpmoth), std::string_view(a.erecpmoth)})
        if (sameMonth(m, b.brecpmoth) || sameMonth(m, b.erecpmoth)) return true;
    return false;
}

// Every invoice number of `letters` in [lo, hi] that a document of the period carries: the
// period's sales whose number lies in the range (with their page lists), its sales whose page lists
// alone hold the letters, and its top-ups whose number lies in the range. A document is numbered
// from an allocation of its own period (the takers refuse any other), so a document of another
// period holds none of this period's numbers, also when its own allocation has since been deleted.
template <class F>
void eachDocumentNumber(db::Database& db, const Days& days, const std::string& letters, long long lo,
                        long long hi, F&& f) {
    // Two letters and eight zero-filled digits give texts of equal width, so the text comparison
    // in the queries follows the order of the numbers: AB00000009 comes before AB00000010.
    const std::string from = letters + eightDigits(lo), to = letters + eightDigits(hi);
    const std::string first = days.fromText(), last = days.toText();
    auto sale = [&](const db::RowReader& r) {
        if (days.holds(Date::fromIso(r.text(2)).value_or(Date())))
            eachSaleNumber(r.text(0), r.text(1), [&](std::string_view t) { f(t); });
        return true;
    };
    db.query(
        R"(SELECT "recpno", "rem", "tradedate"
           FROM "OUTP"
           WHERE "_del" = 0 AND "recpno" >= ? AND "recpno" <= ? AND "tradedate" >= ? AND "tradedate" <= ?)",
        {from, to, first, last}, sale);
    // The NOT condition leaves out the sales the first query has already visited, so their lists
    // are not read twice. The pattern only narrows by letters; the callback still has to test each
    // token for form and range. The dates are bound before the numbers here, as the placeholders
    // stand.
    db.query(
        R"(SELECT "recpno", "rem", "tradedate"
           FROM "OUTP"
           WHERE "_del" = 0 AND "tradedate" >= ? AND "tradedate" <= ?
               AND NOT ("recpno" >= ? AND "recpno" <= ?) AND "rem" LIKE ? ESCAPE '\')",
        {first, last, from, to, containsPattern(cp950::rtrim(letters))}, sale);
    db.query(
        R"(SELECT "recpno", "datadate"
           FROM "PREOUT"
           WHERE "_del" = 0 AND "recpno" >= ? AND "recpno" <= ? AND "datadate" >= ? AND "datadate" <= ?)",
        {from, to, first, last}, [&](const db::RowReader& r) {
            if (days.holds(Date::fromIso(r.text(1)).value_or(Date()))) f(std::string_view(r.text(0)));
            return true;
        });
}

// The numbers of track `track` of `space` that the documents of its period carry.
std::set<long long> usedNumbers(db::Database& db, const Allocation& space, int track) {
    const TrackFields& t = space.track(track);
    const std::string letters = letters2(t.head);
    const long long lo = numberOf(t.init), hi = std::max(lo, numberOf(t.final));
    std::set<long long> used;
    if (cp950::trim(t.head).empty()) return used;
    eachDocumentNumber(db, periodDays(space.brecpmoth, space.erecpmoth), letters, lo, hi,
                       [&](std::string_view token) {
                           if (auto n = numberIn(token, letters, lo, hi)) used.insert(*n);
                       });
    return used;
}

bool blank(std::string_view s) {
    return cp950::trim(s).empty();
}

bool badlySet(const TrackFields& t) {
    return blank(t.head) || blank(t.init) || blank(t.final) || blank(t.nowcount) ||
           numberOf(t.init) > numberOf(t.final);
}

}  // namespace

// Reads the leading digits and stops at the first other character: " 12A4" gives 12, blank text
// gives 0, and a minus sign is honoured. The limit on n stops the loop long before a long digit
// string could overflow.
long long numberOf(std::string_view digits) {
    std::string_view s = cp950::ltrim(digits);
    if (!s.empty() && s.front() == '-') return -numberOf(s.substr(1));
    long long n = 0;
    for (size_t i = 0; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && n < 100000000000LL;
         ++i)
        n = n * 10 + (s[i] - '0');
    return n;
}

// Negative values become 00000000, and values above eight digits are written in full, not cut. Use
// counterText where a negative counter has to stay visible.
std::string eightDigits(long long n) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%08lld", std::max(0LL, n));
    return buf;
}

// Same form as the stored period months, so the two can be compared as text: March of ROC year 113
// gives "11303". An empty date gives an empty text.
std::string rocMonth(const Date& d) {
    if (d.isEmpty()) return {};
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", d.month());
    return std::to_string(d.rocYear()) + buf;
}

// A range that starts at 0 has −1 as its counter before the first take; eightDigits would show
// that as 00000000, which means that number 0 is already taken.
std::string counterText(long long n) {
    return n < 0 ? std::to_string(n) : eightDigits(n);
}

// Same letters are not enough: AB 1–50 and AB 51–99 are two spaces with separate counters, and AB
// 1–50 with AB 1–50 is one.
bool Allocation::oneSpace() const {
    return sameLetters(t3.head, t2.head) &&
           overlaps(numberOf(t3.init), numberOf(t3.final), numberOf(t2.init), numberOf(t2.final));
}

// With t3 at 10 and t2 at 12 in one space, both tracks answer 12, so the next number is 13 for
// either. Using the track's own counter would hand out 11 and 12 twice.
long long Allocation::counterFor(int n) const {
    const long long own = numberOf(track(n).nowcount);
    return oneSpace() ? std::max(own, numberOf(track(n == 1 ? 2 : 1).nowcount)) : own;
}

std::optional<Allocation> readAllocation(db::Database& db, std::string_view tradeno) {
    return readRow(db, tradeno, nullptr);
}

// The place depends on the setting: one allocation for the whole installation in the flags, or one
// per station in MACH. In the second case an unknown or blank station gives an empty text, which
// readAllocation answers with no row.
std::string allocationInUse(db::Database& db, std::string_view machno) {
    const core::Globals& g = core::globals();
    if (!settings::on(settings::named::invoiceByStation, g.flags))
        return settings::text(settings::named::invoiceAllocation, g.flags);
    const std::string station = trimmed(machno);
    std::string tno;
    if (station.empty()) return tno;
    db.query(R"(SELECT "tno" FROM "MACH" WHERE "_del" = 0 AND "machno" = ? ORDER BY "_recno" LIMIT 1)",
             {station}, [&](const db::RowReader& r) {
                 tno = trimmed(r.text(0));
                 return false;
             });
    return tno;
}

bool setAllocationInUse(db::Database& db, std::string_view machno, std::string_view tradeno,
                        std::string* error) {
    core::Globals& g = core::globals();
    const std::string key = trimmed(tradeno);
    if (!settings::on(settings::named::invoiceByStation, g.flags)) {
        // The change is made on a copy, and update() gets the present values, the edited ones and
        // the one range concerned, positions 210 to 219, which is the ten places set above.
        core::SettingsValues edited = g;
        edited.flags.setNmark("2", 210, 10, key);
        std::string err;
        if (!core::SettingsFile::update(g.settingsPath(), g, edited, {{{"2", 210, 219}}, {}, {}}, &err)) {
            if (error) *error = err;
            return false;
        }
        return true;
    }
    const std::string station = trimmed(machno);
    // Without a station there is no row to write, and the call reports success.
    if (station.empty()) return true;
    core::HeldLock lock(db);
    // A lock that is not obtained returns false with the error text untouched, so a caller should
    // not expect a text for every failure.
    if (!lock.lockfdb()) return false;
    db.execute(R"(UPDATE "MACH" SET "tno" = ? WHERE "_del" = 0 AND "machno" = ?)", {key, station});
    lock.unlockdb();
    return true;
}

// Shows the number that would come next, without lock or range check, so it reserves nothing. A
// counter of 12 on letters AB gives AB00000013.
std::string getnowrecp(db::Database& db, std::string_view allocation, int taxmark) {
    const auto a = readAllocation(db, allocation);
    if (!a) return {};
    const int track = taxmark == 1 || a->rfixmark == 1 ? 1 : 2;
    return letters2(a->track(track).head) + eightDigits(a->counterFor(track) + 1);
}

// Type '0' previews the next number as it stands, '2' previews it only if it lies in the range,
// and '1' takes it and moves the counter. Any other type or track, a missing allocation or a
// failed lock gives kNoData, which callers must test before printing.
std::string getrecp(db::Database& db, char type, int track, std::string_view allocation) {
    const std::string none(kNoData);
    if ((type != '0' && type != '1' && type != '2') || (track != 1 && track != 2)) return none;
    if (type != '1') {
        const auto a = readAllocation(db, allocation);
        if (!a) return none;
        const long long c = a->counterFor(track);
        if (type == '2' && (c >= numberOf(a->track(track).final) || c + 1 < numberOf(a->track(track).init)))
            return none;
        return letters2(a->track(track).head) + eightDigits(c + 1);
    }
    // The take: the counter is read only once the lock is held and written before it is let go.
    core::HeldLock lock(db);
    if (!lock.lockfdb()) return none;
    int64_t recno = 0;
    // Read again under the lock, since a value from before it could already have been used by
    // another station.
    const auto a = readRow(db, allocation, &recno);
    if (!a) return none;
    const long long end = numberOf(a->track(track).final);
    const long long c = a->counterFor(track);
    // Used up, or below the range: a number never bought is never handed out.
    if (c >= end || c + 1 < numberOf(a->track(track).init)) return none;
    const long long next = c + 1;
    const bool shared = a->oneSpace();
    const int other = track == 1 ? 2 : 1;
    std::string now3 = a->t3.nowcount, now2 = a->t2.nowcount;
    (track == 1 ? now3 : now2) = eightDigits(next);
    // In one space both stored counters move together, so later readers of either column see the
    // same last number.
    if (shared) (other == 1 ? now3 : now2) = eightDigits(next);
    int clsmark = a->clsmark;
    // Closes the allocation with the take of its last number. For 1–50, taking 50 sets clsmark to
    // 1, and the next call finds c = 50 = end and refuses. In one space, reaching the other
    // track's end closes it too; otherwise the old mark is kept.
    if (next == end || (shared && next >= numberOf(a->track(other).final))) clsmark = 1;
    // Written by record number, so another row with the same allocation number stays unchanged.
    db.execute(R"(UPDATE "RECPSEQ" SET "nowcount3" = ?, "nowcount2" = ?, "clsmark" = ? WHERE "_recno" = ?)",
               {now3, now2, static_cast<int64_t>(clsmark), recno});
    lock.unlockdb();
    return letters2(a->track(track).head) + eightDigits(next);
}

// Returns 1 for t3, 2 for t2 and 0 where no track applies, so test for 0 before passing the result
// to getrecp. The fixed mark sends triplicate and serial devices to track 1, but has no effect for
// EInvoice.
int trackFor(InvoiceDevice device, int taxmark, int rfixmark) {
    switch (device) {
        case InvoiceDevice::Triplicate:
            if (taxmark != 1 && taxmark != 2) return 0;
            return taxmark == 1 || rfixmark == 1 ? 1 : 2;
        case InvoiceDevice::Serial:
            return rfixmark == 1 ? 1 : 2;
        case InvoiceDevice::EInvoice:
            return 2;
    }
    return 0;
}

std::string allocationMissing(std::string_view allocationNo) {
    const std::string no = trimmed(allocationNo);
    const std::string way =
        "請按收銀畫面的「發票更換」:已購買的字軌按「更換發票」選用,新購的字軌按「購買設定」輸入,不必重新進入本系統。";
    if (!no.empty()) return "發票購買序號 " + no + " 不存在。" + way;
    std::string text = "本收銀機尚未指定使用中的發票購買序號。" + way;
    // The place of the setting is added only when one allocation serves the whole installation;
    // per station, the value is not kept there.
    if (!settings::on(settings::named::invoiceByStation))
        text += "\n(設定位置:" + settings::settingPlace(settings::named::invoiceAllocation) + ")";
    return text;
}

// The order of the tests decides which message appears. At checkout a missing allocation and a
// wrong month come first; in the other style wrong data and a used-up range are reported before
// the month. An empty outcome means the allocation can be used.
core::Outcome checkAllocation(const std::optional<Allocation>& a, std::string_view allocationNo,
                              const Date& saleDate, bool bothTracks, CheckStyle style) {
    // Stands in for a missing allocation outside checkout: its blank fields fail badlySet, so the
    // case is reported as wrong data and needs no null checks below.
    const Allocation none;
    const Allocation& r = a ? *a : none;
    const bool checkout = style == CheckStyle::Checkout;
    if (checkout && !a)
        return core::Outcome::info("發票購買序號設定有誤,請檢查<" + trimmed(allocationNo) + ">\n" +
                                   allocationMissing(allocationNo));
    const std::string month = rocMonth(saleDate);
    // Without the test for an empty month, a sale with no date would match an allocation with
    // blank months.
    const bool inPeriod = !month.empty() && (month == trimmed(r.brecpmoth) || month == trimmed(r.erecpmoth));
    const core::Outcome outOfPeriod = core::Outcome::info("發票購買序號不屬於此銷貨月份,請檢查");
    if (checkout && !inPeriod) return outOfPeriod;
    // A counter below its first number − 1 would hand out numbers never bought.
    auto below = [&](int n) { return r.counterFor(n) + 1 < numberOf(r.track(n).init); };
    const bool bad = badlySet(r.t3) || (bothTracks && badlySet(r.t2)) || below(1) || (bothTracks && below(2));
    if (bad) {
        if (checkout) return core::Outcome::info("發票資料設定有誤,請重新確認");
        return core::Outcome::info(bothTracks ? "發票資料設定有誤,請重新確認03"
                                              : "發票資料設定有誤,請重新確認02");
    }
    // The counter is the last number taken, so being equal to the last number already means that
    // none is left.
    const bool usedUp =
        r.counterFor(1) >= numberOf(r.t3.final) || (bothTracks && r.counterFor(2) >= numberOf(r.t2.final));
    if (usedUp) return kUsedUp;
    if (!inPeriod) return outOfPeriod;
    return {};
}

// Takes the higher of two sources: numbers found on saved documents and, if a stored row is given,
// its counters. Documents up to 30 with a stored counter of 32 give 32; with a null stored row the
// answer is 30. No value means that nothing has been taken.
std::optional<long long> highestTaken(db::Database& db, const Allocation& space, int track,
                                      const Allocation* stored) {
    const TrackFields& t = space.track(track);
    const long long lo = numberOf(t.init), hi = std::max(lo, numberOf(t.final));
    std::optional<long long> top;
    if (const std::set<long long> used = usedNumbers(db, space, track); !used.empty()) top = *used.rbegin();
    if (stored) {
        // Both stored tracks are looked at, whichever one was asked for, because either may cover
        // the same letters and numbers.
        for (const TrackFields* s : {&stored->t3, &stored->t2}) {
            if (!sameLetters(s->head, t.head) || blank(s->nowcount)) continue;
            if (!overlaps(numberOf(s->init), numberOf(s->final), lo, hi)) continue;
            const long long c = numberOf(s->nowcount);
            if (c >= numberOf(s->init) && (!top || c > *top)) top = c;  // below its first: nothing taken yet
        }
    }
    return top;
}

void appendAllocation(db::DataSession& s, const Allocation& a) {
    db::Cursor& c = s.use("RECPSEQ");
    c.appendBlank();
    // Pairs each column with a pointer to its text, so the strings in a must stay alive until the
    // loop ends. The marks rfixmark and clsmark are not written, and the new row keeps what
    // appendBlank gave them.
    for (auto [field, value] :
         std::initializer_list<std::pair<const char*, const std::string*>>{{"tradeno", &a.tradeno},
                                                                           {"titleno", &a.titleno},
                                                                           {"brecpmoth", &a.brecpmoth},
                                                                           {"erecpmoth", &a.erecpmoth},
                                                                           {"rphead3", &a.t3.head},
                                                                           {"rphead2", &a.t2.head},
                                                                           {"init3", &a.t3.init},
                                                                           {"init2", &a.t2.init},
                                                                           {"final3", &a.t3.final},
                                                                           {"final2", &a.t2.final},
                                                                           {"nowcount3", &a.t3.nowcount},
                                                                           {"nowcount2", &a.t2.nowcount},
                                                                           {"machno", &a.machno}})
        c.replace(field, db::Value(*value));
    c.replace("datadate", db::Value(a.datadate));
    if (a.premark) c.replace("premark", db::Value(a.premark));
}

std::set<long long> numbersOnDocuments(db::Database& db, const Allocation& space, int track) {
    return usedNumbers(db, space, track);
}

std::vector<Allocation> liveAllocations(db::Database& db) {
    std::vector<Allocation> out;
    db.query(db::Sql("SELECT ") + kColumns + R"( FROM "RECPSEQ" WHERE "_del" = 0 ORDER BY "_recno")", {},
             [&](const db::RowReader& r) {
                 out.push_back(allocationFrom(r));
                 return true;
             });
    return out;
}

// Tells whether a sale may move to another date with the invoice numbers it carries. A number
// passes if any allocation that covers it has a period holding the new date; numbers can repeat
// between periods, so one that does not match proves nothing yet. The first number that fails
// gives the message.
core::Outcome invoiceDateRefusal(db::Database& db, const std::string& recpno, const std::string& rem,
                                 const Date& date, const Date& was) {
    std::vector<Allocation> all;
    bool read = false;
    core::Outcome refusal;
    eachSaleNumber(recpno, rem, [&](std::string_view token) {
        const std::string_view t = cp950::trim(token);
        // Once a refusal is set the remaining numbers are skipped, and parts that are not ten
        // characters long are no invoice numbers.
        if (refusal || t.size() != 10) return;
        const std::string letters(t.substr(0, 2));
        if (!std::all_of(t.begin() + 2, t.end(), [](char c) { return c >= '0' && c <= '9'; })) return;
        const long long n = numberOf(t.substr(2));
        // The allocations are read at the first real invoice number and reused for the others, so
        // a sale without one costs no query.
        if (!read) all = liveAllocations(db), read = true;
        const Allocation* named = nullptr;
        for (const Allocation& a : all) {
            bool holds = false;
            for (const TrackFields* k : {&a.t3, &a.t2})
                holds = holds || (!blank(k->head) && sameLetters(k->head, letters) && n >= numberOf(k->init) &&
                                  n <= numberOf(k->final));
            if (!holds) continue;
            const Days days = periodDays(a.brecpmoth, a.erecpmoth);
            if (days.holds(date)) return;  // a period of its own holds the date
            // Picks the allocation to name in the message: the first that covers the number,
            // replaced by one whose period holds the old date, since that is the one the invoice
            // most likely came from.
            if (!named || (days.holds(was) && !periodDays(named->brecpmoth, named->erecpmoth).holds(was)))
                named = &a;
        }
        // A number that no live allocation covers is not refused, because there is no period to
        // hold it against.
        if (!named) return;
        const std::string b(cp950::trim(named->brecpmoth)), e(cp950::trim(named->erecpmoth));
        // "11301" and "11302" are shown as 113年01-02月, with the year taken from the first month.
        // Texts too short to split are joined as they are.
        const std::string period = b.size() > 2 && e.size() > 2
                                       ? b.substr(0, b.size() - 2) + "年" + b.substr(b.size() - 2) + "-" +
                                             e.substr(e.size() - 2) + "月"
                                       : b + "-" + e;
        refusal = core::Outcome::info("發票" + std::string(t) + "屬於" + period + "的配號,銷貨日期" +
                                      core::globals().showDate(date) + "不在此期間,請檢查");
    });
    return refusal;
}

// Tests all four pairs of tracks, since t3 of one allocation may collide with t2 of the other. The
// period comes first because the same numbers in different periods are not a conflict. A range
// with last below first holds nothing and cannot overlap.
bool sharesNumbers(const Allocation& a, const Allocation& b) {
    if (!periodsMeet(a, b)) return false;
    for (const TrackFields* x : {&a.t3, &a.t2})
        for (const TrackFields* y : {&b.t3, &b.t2}) {
            if (blank(x->head) || !sameLetters(x->head, y->head)) continue;
            const long long x0 = numberOf(x->init), x1 = numberOf(x->final);
            const long long y0 = numberOf(y->init), y1 = numberOf(y->final);
            if (x0 <= x1 && y0 <= y1 && overlaps(x0, x1, y0, y1)) return true;
        }
    return false;
}

core::Outcome overlapRefusal(const std::vector<Allocation>& others, const Allocation& a,
                             std::string_view self, std::string_view ending) {
    const std::string me = trimmed(self);
    for (const Allocation& o : others) {
        // An allocation being edited would always overlap its own stored row, so that row is
        // skipped. With a blank self, as for a new allocation, nothing is skipped.
        if (!me.empty() && trimmed(o.tradeno) == me) continue;
        if (!sharesNumbers(a, o)) continue;
        return core::Outcome::info("發票字軌" + trimmed(a.t3.head) + trimmed(a.t3.init) + "~" +
                                   trimmed(a.t3.final) + "與配號序號" + trimmed(o.tradeno) + "(" +
                                   trimmed(o.brecpmoth) + "~" + trimmed(o.erecpmoth) + " " +
                                   trimmed(o.t3.head) + trimmed(o.t3.init) + "~" + trimmed(o.t3.final) +
                                   ")的號碼重疊,同一號碼不可配給兩組配號" + std::string(ending));
    }
    return {};
}

core::Outcome overlapRefusal(db::Database& db, const Allocation& a, std::string_view self) {
    return overlapRefusal(liveAllocations(db), a, self, ",請檢查");
}

core::Outcome counterRangeRefusal(const TrackFields& t) {
    // Compared as texts padded to eight places, not as numbers.
    if (cp950::compare(cp950::pad(t.final, 8), cp950::pad(t.init, 8)) < 0)
        return core::Outcome::warning("發票終止號碼不可小於啟始號碼");
    if (blank(t.nowcount)) return core::Outcome::warning("目前號碼請填入起始號碼-1");
    // A counter below the first number hands out numbers never bought; one above the last, none.
    const long long first = numberOf(t.init), last = numberOf(t.final);
    const long long counter = numberOf(t.nowcount);
    // Both limits are allowed: for 101–150 the counter may be 100, nothing taken yet, up to 150,
    // all used.
    if (counter < first - 1 || counter > last)
        return core::Outcome::warning("目前號碼須介於起始號碼-1(" + counterText(first - 1) + ")與終止號碼(" +
                                      eightDigits(last) + ")之間");
    return {};
}

// Runs from the entry's own fields to the database: range, overlap with other allocations, then
// numbers already taken. The range and counter tests look at t3 alone. Pass a null stored row for
// a new allocation.
core::Outcome recpseqSaveCheck(db::Database& db, const Allocation& edited, const Allocation* stored) {
    if (core::Outcome range = counterRangeRefusal(edited.t3)) return range;
    if (core::Outcome overlap = overlapRefusal(db, edited, stored ? stored->tradeno : std::string())) {
        // overlapRefusal answers with an information message; here it becomes a warning like the
        // other refusals of the save.
        overlap.kind = core::Outcome::Kind::Warning;
        return overlap;
    }
    // Passing the stored row makes its counter a lower bound as well: with 130 stored and
    // documents up to 120, a new counter of 125 is refused.
    const auto top = highestTaken(db, edited, 1, stored);
    if (top && numberOf(edited.t3.nowcount) < *top)
        return core::Outcome::warning("目前號碼不可小於已開出的發票號碼" + trimmed(edited.t3.head) +
                                      eightDigits(*top));
    return {};
}

void copyTriplicateTrack(Allocation& a) {
    // Afterwards both tracks have the same letters and range, so for a valid range oneSpace()
    // holds and the counters are treated as one.
    a.t2 = a.t3;
}

// Sets the t2 counter to the number before the paper now in the printer. The typed value is the
// last one used, so typing 00000117 makes 00000118 the next invoice. A missing allocation is
// answered with yes, as there is nothing to adjust.
core::Reply adjustDuplicateCounter(db::Database& db, std::string_view allocation,
                                   std::string_view typedCounter) {
    const std::string typed = trimmed(typedCounter);
    const bool digits = std::all_of(typed.begin(), typed.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (typed.size() != 8 || !digits)
        return core::Reply::no(core::Outcome::info("新的購買序號未輸入或輸入長度不為8碼,請檢查"));
    const auto a = readAllocation(db, allocation);
    if (!a) return core::Reply::yes();
    // Within the range bought: below its first number − 1 would hand out numbers never bought.
    const long long first = numberOf(a->t2.init), last = numberOf(a->t2.final);
    if (numberOf(typed) < first - 1 || numberOf(typed) > last)
        return core::Reply::no(core::Outcome::info("調整使用發票須介於" + counterText(first - 1) + "與" +
                                                   eightDigits(last) + "之間,請檢查"));
    const std::string next = trimmed(a->t2.head) + eightDigits(numberOf(typed) + 1);
    // Catches the commonest clash before locking, with a message that names the very number that
    // would be printed next.
    if (usedNumbers(db, *a, 2).count(numberOf(typed) + 1) > 0)
        return core::Reply::no(core::Outcome::info("發票號碼:" + next + "已開過,請檢查"));
    // Checked again with the lock held, so that a number taken in between is seen. Numbers taken for
    // documents that were never saved may be handed out again: the adjust follows the paper in the
    // printer, which did not print them.
    std::optional<long long> top;
    {
        core::HeldLock lock(db);
        if (!lock.lockfdb()) return core::Reply::no({});
        int64_t recno = 0;
        const auto now = readRow(db, allocation, &recno);
        if (!now) return core::Reply::yes();
        // The stored counter is left out by the null argument, which is what lets the counter go
        // back. With 120 stored and documents up to 115, typing 117 is accepted; typing 113 is
        // refused even if 114 is free, because 115 would come up again.
        top = highestTaken(db, *now, 2, nullptr);
        if (!top || numberOf(typed) >= *top) {
            // One number space has one counter: the take goes on from the higher of the two.
            if (now->oneSpace())
                db.execute(R"(UPDATE "RECPSEQ" SET "nowcount2" = ?, "nowcount3" = ? WHERE "_recno" = ?)",
                           {typed, typed, recno});
            else
                db.execute(R"(UPDATE "RECPSEQ" SET "nowcount2" = ? WHERE "_recno" = ?)", {typed, recno});
            lock.unlockdb();
            return core::Reply::yes();
        }
    }
    // Reached only when a higher number was found, so top has a value here. The message is built
    // after the block has ended and the lock object is gone.
    return core::Reply::no(core::Outcome::info("發票號碼:" + trimmed(a->t2.head) + eightDigits(*top) +
                                               "已開出,調整使用發票不可小於此號碼,請檢查"));
}

}  // namespace hd::invoices
