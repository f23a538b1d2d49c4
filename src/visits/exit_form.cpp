// The check-out form's fields and OK, without its window.
#include "visits/exit_form.h"

#include <set>

#include "core/globals.h"
#include "core/handover.h"
#include "core/named/advanced.h"
#include "core/tables.h"
#include "documents/sale_standing.h"
#include "platform/text/cp950.h"
#include "visits/store.h"

namespace hd::visits {

std::string batchKeyOf(std::string_view typed) {
    return cp950::pad(typed, 20);
}

bool batchInside(db::Database& db, std::string_view midkey) {
    return store::exists(db, "MINDATA", R"(AND "midkey" = ? AND "mltime" = '' LIMIT 1)",
                         {store::bind(db, "MINDATA", "midkey", std::string(midkey))}) ||
           heldByGone(db, midkey);
}

bool seatedBatch(db::Database& db, std::string_view midkey) {
    const std::string key(cp950::rtrim(midkey));
    if (cp950::trim(key).empty()) return false;
    return store::exists(db, "HKITEM", R"(AND "midkey" = ? LIMIT 1)",
                         {store::bind(db, "HKITEM", "midkey", key)});
}

DateSpan cardSearchDates(const core::Flags& f, const Date& systemDate, const Date& businessDate) {
    if (!settings::insideByDays(f)) return {businessDate, businessDate};
    const int days = settings::insideDays(f);
    return {systemDate.addDays(-days), systemDate};
}

long long findCardVisits(db::DataSession& s, std::string_view text, const DateSpan& dates,
                         const std::string& alias) {
    // The whole text, trailing blanks aside: a text longer than the field is no member number.
    const db::SqlValue t = store::key(cp950::trim(text));
    // Visits billed into the sale of a cashier that ended count as inside: their batch keys.
    db::SqlValue waiting = std::string();
    {
        std::set<std::string> keys;
        for (const auto& r : store::select(
                 s.db(), "MINDATA", {"midkey"},
                 R"(AND "mltime" <> '' AND "billkey" <> '' AND "ctmno" <> ''
                        AND ("ctmno" = ?
                            OR "ctmno" IN (SELECT "v"."ctmno" FROM "CTM" AS "v" WHERE "v"."_del" = 0
                            AND "v"."vipno" = ?)))",
                 {t, t}))
            keys.insert(r[0].text());
        for (const std::string& k : keys)
            if (heldByGone(s.db(), k)) {
                waiting = store::bind(s.db(), "MINDATA", "midkey", db::Value(k));
                break;  // a member has one such visit at a time: the batch billed when the cashier ended
            }
    }
    db::Cursor& c = s.query(
        R"(SELECT "m"."ctmno", "m"."indate",
               COALESCE((SELECT "c"."ctmname" FROM "CTM" AS "c" WHERE "c"."_del" = 0
                   AND "c"."ctmno" = "m"."ctmno" ORDER BY "c"."_recno" LIMIT 1), '') AS "ctmname",
               COALESCE((SELECT "c"."vipno" FROM "CTM" AS "c" WHERE "c"."_del" = 0
                   AND "c"."ctmno" = "m"."ctmno" ORDER BY "c"."_recno" LIMIT 1), '') AS "vipno", "m"."midkey"
           FROM "MINDATA" AS "m"
           WHERE "m"."_del" = 0 AND ("m"."mltime" = '' OR ("m"."midkey" = ? AND "m"."midkey" <> ''))
               AND "m"."ctmno" <> '' AND ("m"."ctmno" = ?
                   OR "m"."ctmno" IN (SELECT "v"."ctmno" FROM "CTM" AS "v" WHERE "v"."_del" = 0
                   AND "v"."vipno" = ?)) AND "m"."indate" >= ? AND "m"."indate" <= ?
           ORDER BY "m"."_recno")",
        {waiting, t, t, dates.from.toIso(), dates.to.toIso()}, alias,
        {{"ctmname", db::C(50)}, {"vipno", db::C(40)}});
    c.goTop();
    return c.recCount();
}

void exitBatch(db::DataSession& s, std::string_view midkey, DeskVars& vars, const core::Tell& tell) {
    db::Database& db = s.db();
    // A stay whose pay a 退貨重開's new sale, open on some station, takes over leaves once that sale
    // is stored: billed now it would be paid twice.
    if (const std::string held = cashier::reopenedHolding(db, std::string(midkey)); !held.empty()) {
        tell(core::Outcome::info("此批次之銷售單" + held + "已退貨重開,請先將重開之銷售單結帳後再出場!"));
        return;
    }
    // A member's visit is closed for good without charge; any other waits for the open sale's save.
    const bool member = memberVisit(db, midkey);
    const std::string holder = member ? std::string() : billingOwner(db);
    if (const CloseResult closed = closebatch(db, midkey, vars.clock, std::nullopt, holder); !closed.ok) {
        tell(closed.said);
        return;
    }
    if (member) {
        // The open sale stays as it was.
        tell(kExitDone);
        return;
    }
    const Bill bill = billExit(s, midkey, vars.billed, holder);
    if (bill.lcNowctm) vars.lcNowctm = std::string(cp950::rtrim(*bill.lcNowctm));
    tell(bill.said);
    tell(exitnotice(bill, vars.lOvermark));
}

// ---------------------------------------------------------------- the form

ExitForm::ExitForm(db::DataSession& s, DeskVars& vars, const core::Flags& flags, core::Tell tell)
    : s_(s), vars_(vars), flags_(flags), tell_(std::move(tell)) {}

bool ExitForm::cardFirst() const {
    return settings::on(settings::named::exitByCard, flags_);
}

bool ExitForm::leaveBatch() {
    if (cp950::trim(batch).empty()) return false;
    if (!batchInside(s_.db(), batchKeyOf(batch))) {
        tell_(kBatchLeft);
        batch.clear();
        return false;
    }
    return cp950::trim(card).empty();
}

bool ExitForm::leaveCard(const VisitPicker& pick) {
    if (cp950::trim(card).empty()) return false;
    const std::string selected = s_.selected();
    const std::string alias = core::tempfile('C');
    const Instant now = vars_.clock();
    const long long found =
        findCardVisits(s_, card, cardSearchDates(flags_, now.date, core::globals()._xtoday), alias);
    std::string chosen;
    if (found == 1)
        chosen = s_.at(alias).str("midkey");
    else if (found > 1 && pick)
        chosen = pick(alias);
    s_.close(alias);
    if (!selected.empty() && s_.used(selected)) s_.select(selected);
    if (cp950::trim(chosen).empty()) {
        tell_(kMemberLeft);
        card.clear();
        return false;
    }
    batch = std::string(cp950::rtrim(chosen));
    return leaveBatch();
}

bool ExitForm::ok(const VisitPicker& pick) {
    if (cp950::trim(batch).empty()) {
        if (cp950::trim(card).empty()) {
            tell_(kNothingTyped);
            return false;
        }
        // A card typed and OK touched before the field was left: its lookup first.
        leaveCard(pick);
        if (cp950::trim(batch).empty()) return false;
    }
    const std::string key = batchKeyOf(batch);
    if (settings::deskWizard(flags_) && seatedBatch(s_.db(), key)) {
        tell_(kSeatedBatch);
        return false;
    }
    exitBatch(s_, key, vars_, tell_);
    return true;
}

}  // namespace hd::visits
