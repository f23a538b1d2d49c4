#include "members/numbering.h"

#include "core/counters.h"
#include "core/globals.h"
#include "core/named/basic.h"
#include "core/tables.h"
#include "platform/db/session.h"
#include "platform/text/cp950.h"

namespace hd::members {

namespace {

// A blank head is no head: a number that began with a blank could not be typed back at the
// counter or in a search.
std::string head() {
    return settings::text(settings::named::memberHead);
}

std::string next(const std::string& number) {
    const std::string h = head();
    const std::string digits = number.substr(std::min(h.size(), number.size()));
    long long n = 0;
    for (char ch : digits) {
        if (ch < '0' || ch > '9') return {};
        n = n * 10 + (ch - '0');
    }
    if (digits.empty() || n >= 99999) return {};
    std::string d = std::to_string(n + 1);
    return h + std::string(5 - d.size(), '0') + d;
}

}  // namespace

bool memberNumberHeld(db::Database& db, const std::string& ctmno) {
    db::DataSession s(db);
    const db::TableDef& t = *db.tableDef("CTM");
    const std::string alias = core::tempfile('C');  // work tables are the connection's: a name of its own
    db::Cursor& c =
        s.query(db::Sql("SELECT count(*) AS n FROM ") + db::Sql::tableName(db.catalogue(), "CTM") +
                    R"( WHERE "_del" = 0 AND )" + db::Sql::fieldName(t, "ctmno") + " = ?",
                {db::Database::toSql(db::Value(ctmno).fitted(*t.field("ctmno")), db::FieldType::C)}, alias);
    const bool held = c.integer("n") > 0;
    s.close(alias);
    return held;
}

core::Counted previewMemberNumber() {
    db::Database& db = *core::globals().data;
    core::Counted n = core::getbotno("SEQNO", "ctmseqno", head(), '0');
    while (n && memberNumberHeld(db, n.number)) n.number = next(n.number);
    return n;
}

core::Counted takeMemberNumber() {
    db::Database& db = *core::globals().data;
    // One lock over the whole walk: each number passed over is taken like any other, and all of
    // them become final together.
    core::HeldLock lock(db);
    if (!lock.lockfdb()) return {};
    core::Counted n;
    do {
        n = core::getbotno("SEQNO", "ctmseqno", head(), '1');
    } while (n && memberNumberHeld(db, n.number));
    if (!n) return n;  // said once the lock is let go
    lock.unlockdb();
    return n;
}

}  // namespace hd::members
