/*
 * Builds a row of the change log and appends it through a cursor the session already has open.
 * logRowAt fills in the moment and the current user and leaves the other fields to the caller;
 * appendLog then writes that row, or takes it back when a step fails. The session's selected alias
 * is noted first and selected again at the end.
 */
#include "members/member_log.h"

#include "core/globals.h"
#include "core/named/advanced.h"
#include "platform/text/cp950.h"

namespace hd::members {

bool changeLogOn() {
    return settings::on(settings::named::changeLog);
}

LogRow logRowAt(const QDateTime& when, bool withSeconds) {
    LogRow r;
    const QDate d = when.date();
    r.datadate = Date::fromYmd(d.year(), d.month(), d.day()).value_or(Date());
    r.ttime = when.time().toString(withSeconds ? "HH:mm:ss" : "HH:mm").toStdString();
    r.psalesno = core::globals()._xnowuser;
    return r;
}

bool appendLog(db::DataSession& s, const std::string& alias, const LogRow& row) {
    db::Cursor* c = s.cursor(alias);
    if (!c) return false;
    const std::string before = s.selected();
    bool ok = false;
    try {
        // Buffered for the few statements of one row, so a row is written whole or not at all.
        if (c->buffering() == db::Buffering::None) c->setBuffering(db::Buffering::Row);
        ok = c->appendBlank();
        const std::pair<const char*, db::Value> values[] = {
            {"datadate", db::Value(row.datadate)},
            {"ttime", db::Value(row.ttime)},
            {"psalesno", db::Value(row.psalesno)},
            {"ctmno", db::Value(std::string(cp950::trim(row.ctmno)))},
            {"ctmname", db::Value(std::string(cp950::trim(row.ctmname)))},
            {"chgtype", db::Value(row.chgtype)},
            {"bchgmemo", db::Value(row.bchgmemo)},
            {"echgmemo", db::Value(row.echgmemo)},
            {"chgmemo", db::Value(row.chgmemo)},
        };
        // After one failed replace ok stays false, so the && skips the remaining fields and the
        // commit, and the revert below drops the new row.
        for (const auto& [field, v] : values) ok = ok && c->replace(field, v);
        ok = ok && c->commit(false, true).ok;
        if (!ok) c->revert(false);
    } catch (const std::exception&) {
        // An exception ends as a plain false, so a caller handles it like a refused write.
        c->revert(false);
        ok = false;
    }
    if (!before.empty() && s.used(before)) s.select(before);
    return ok;
}

}  // namespace hd::members
