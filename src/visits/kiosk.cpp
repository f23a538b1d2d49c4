// The card kiosk's scan: leave when inside today and owing nothing, else enter.
#include "documents/sale_standing.h"
#include "platform/text/cp950.h"
#include "visits/exit_form.h"
#include "visits/store.h"
#include "visits/visits.h"

namespace hd::visits {

core::Outcome kioskExitRefusal(db::Database& db, std::string_view midkey, const Instant& at,
                               const BillingSettings& billing) {
    if (!cashier::reopenedHolding(db, std::string(midkey)).empty()) return kKioskSettle;
    if (seatedBatch(db, midkey)) return kKioskSettle;
    if (memberVisit(db, midkey)) return {};
    if (!priceLeaving(db, midkey, at, billing).lines.empty()) return kKioskSettle;
    return {};
}

KioskScan kioskScan(db::Database& db, std::string_view text, const Date& today, const Clock& clock,
                    std::string_view goodno, const BillingSettings& billing) {
    KioskScan r;
    const std::string typed(cp950::trim(text));
    if (typed.empty()) return r;
    // Inside today: by member number or by the card number of the row's member.
    const auto open = store::first(
        db, "MINDATA", {"midkey"},
        R"(AND "indate" = ? AND "mltime" = '' AND ("ctmno" = ?
                   OR "ctmno" IN (SELECT "ctmno" FROM "CTM" WHERE "_del" = 0 AND "vipno" = ?
                   AND "ctmno" <> ''))
           ORDER BY "_recno" LIMIT 1)",
        {today.toIso(), store::key(typed), store::key(typed)});
    if (open) {
        r.midkey = std::string(cp950::rtrim((*open)[0].text()));
        const Instant now = clock();
        core::Outcome owes;
        CloseResult closed;
        // What the stay owes is judged under the write lock, on the rows as they stand when they
        // close: a void at another station meanwhile cannot let an unpaid stay out.
        const store::Write w = store::inWrite(db, [&] {
            owes = kioskExitRefusal(db, r.midkey, now, billing);
            if (owes) return false;
            closed = closebatch(db, r.midkey, fixedClock(now));
            return closed.ok;
        });
        if (owes) {
            r.outcome = KioskScan::Outcome::Refused;
            r.said = owes;
            return r;
        }
        if (w != store::Write::Committed) {
            r.outcome = KioskScan::Outcome::Failed;
            r.said = closed.said ? closed.said : core::Outcome::info("出場失敗");
            return r;
        }
        r.outcome = KioskScan::Outcome::Left;
        r.said = kKioskLeft;
        return r;
    }
    r.member = findMember(db, typed);
    const auto refuse = [&](core::Outcome why) {
        r.outcome = KioskScan::Outcome::Refused;
        r.said = std::move(why);
        return r;
    };
    if (!r.member) return refuse(core::Outcome::info("無此會員!"));
    if (core::Outcome no = validityRefusal(*r.member, today)) return refuse(no);
    const Instant now = clock();
    // The kiosk's business date is the visit's, whatever the clock says after midnight; one open
    // visit a day, also against a second kiosk scanning the same card at once. A visit left open on
    // an earlier day is not the kiosk's to close: the member enters anew and it stays as it is.
    const CheckinStart start{batchStamp(now), today};
    Prepared p = prepareMemberCheckin(db, start, now, {}, r.member->ctmno, goodno, today, false);
    if (p.refusal) return refuse(p.refusal);
    p.save.openVisitMember = r.member->ctmno;
    p.save.openVisitOfToday = true;
    const SaveResult saved = saveCheckin(db, p.save);
    r.said = saved.said;
    r.midkey = saved.midkey;
    r.outcome = saved.outcome == SaveOutcome::Saved     ? KioskScan::Outcome::Entered
                : saved.outcome == SaveOutcome::Refused ? KioskScan::Outcome::Refused
                                                        : KioskScan::Outcome::Failed;
    return r;
}

}  // namespace hd::visits
