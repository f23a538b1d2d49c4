// The card kiosk's scan: leave when inside today, else enter.
#include "platform/text/cp950.h"
#include "visits/store.h"
#include "visits/visits.h"

namespace hd::visits {

KioskScan kioskScan(db::Database& db, std::string_view text, const Date& today, const Clock& clock,
                    std::string_view goodno) {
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
        if (const CloseResult closed = closebatch(db, r.midkey, clock); !closed.ok) {
            r.outcome = KioskScan::Outcome::Failed;
            r.said = closed.said;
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
    // visit a day, also against a second kiosk scanning the same card at once.
    const CheckinStart start{batchStamp(now), today};
    Prepared p = prepareMemberCheckin(db, start, now, {}, r.member->ctmno, goodno, today, true);
    if (p.refusal) return refuse(p.refusal);
    const SaveResult saved = saveCheckin(db, p.save);
    r.said = saved.said;
    r.midkey = saved.midkey;
    r.outcome = saved.outcome == SaveOutcome::Saved     ? KioskScan::Outcome::Entered
                : saved.outcome == SaveOutcome::Refused ? KioskScan::Outcome::Refused
                                                        : KioskScan::Outcome::Failed;
    return r;
}

}  // namespace hd::visits
