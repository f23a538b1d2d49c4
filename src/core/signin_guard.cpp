#include "core/signin_guard.h"

#include <algorithm>
#include <chrono>
#include <map>

#include "core/auditlog.h"
#include "core/fatal.h"
#include "core/globals.h"
#include "platform/text/cp950.h"

namespace hd::core {

namespace {

constexpr const char* kTable = "SYSLOGIN";

SignInClock& clock() {
    static SignInClock c;
    return c;
}

long long now() {
    if (clock()) return clock()();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

struct Count {
    int failures = 0;
    long long last = 0;  // when the last failure was, ms
};

// The count of this process, for when no free tables are open (or they cannot be written).
std::map<std::string, Count>& kept() {
    static std::map<std::string, Count> m;
    return m;
}

std::string key(const std::string& account) {
    return cp950::fit(account, 10);
}

// The free tables of the station, with the count's table made when missing; nullptr without them.
db::Database* store() {
    Globals& g = globals();
    if (!g.free) return nullptr;
    if (!g.free->hasTable(kTable)) g.free->createFreeTable(kTable);
    return g.free.get();
}

// A write that waits at most a moment for another program of the station (the customer display)
// to finish its own: a sign-in never hangs on the count.
template <class F>
void briefly(db::Database& d, F&& work) {
    const int before = d.lockAttemptMs();
    d.setLockAttemptMs(500);
    try {
        work();
    } catch (...) {
        d.setLockAttemptMs(before);
        throw;
    }
    d.setLockAttemptMs(before);
}

Count read(const std::string& k) {
    Count c = kept().count(k) ? kept()[k] : Count{};
    try {
        if (db::Database* d = store()) {
            d->query(R"(SELECT failures, lastfail FROM SYSLOGIN WHERE "_del" = 0 AND logno = ?)", {k},
                     [&](const db::RowReader& r) {
                         // The larger count wins: one this process kept while the table was busy counts.
                         if (r.int64(0) >= c.failures) {
                             c.failures = static_cast<int>(r.int64(0));
                             c.last = static_cast<long long>(r.real(1));
                         }
                         return false;
                     });
        }
    } catch (const std::exception& e) {
        logError("sign-in count", e.what());
    }
    return c;
}

}  // namespace

void setSignInClock(SignInClock c) {
    clock() = std::move(c);
}

int signInDelaySeconds(int failures) {
    static constexpr int kDelay[] = {0, 0, 0, 1, 2, 4, 8, 15, 20, 25, 30};
    if (failures <= 0) return 0;
    return failures >= static_cast<int>(std::size(kDelay)) ? kDelay[std::size(kDelay) - 1] : kDelay[failures];
}

int signInWait(const std::string& account) {
    const Count c = read(key(account));
    const long long delay = 1000ll * signInDelaySeconds(c.failures);
    if (delay == 0) return 0;
    // A clock set back since the failure does not make the wait longer than the delay itself.
    const long long left = std::clamp(c.last + delay - now(), 0ll, delay);
    return static_cast<int>((left + 999) / 1000);
}

Outcome signInWaitRefusal(int seconds) {
    const std::string n = std::to_string(seconds);
    return Outcome::warning(globals().english()
                                ? "Too many failed sign-ins of this account: try again in " + n + " seconds"
                                : "此帳號登入失敗次數過多,請於 " + n + " 秒後再試");
}

void signInFailed(const std::string& account, const std::string& where, const std::string& why) {
    const std::string k = key(account);
    const long long t = now();
    Count c = read(k);
    ++c.failures;
    c.last = t;
    kept()[k] = c;
    try {
        if (db::Database* d = store()) {
            briefly(*d, [&] {
                // One statement each: two programs of the station never make two rows of one account.
                d->execute(
                    "INSERT INTO SYSLOGIN (logno, failures, lastfail) SELECT ?, 0, 0 WHERE NOT EXISTS "
                    R"((SELECT 1 FROM SYSLOGIN WHERE "_del" = 0 AND logno = ?))",
                    {k, k});
                d->execute(R"(UPDATE SYSLOGIN SET failures = ?, lastfail = ? WHERE "_del" = 0 AND logno = ?)",
                           {int64_t(c.failures), double(t), k});
            });
            kept().erase(k);
        }
    } catch (const std::exception& e) {
        logError("sign-in count", e.what());  // kept in this process meanwhile
    }
    insertlog(where, std::string(cp950::rtrim(k)), globals().english() ? "Sign-in failed" : "登入失敗",
              why + (globals().english() ? ", failure " : ",連續第 ") + std::to_string(c.failures) +
                  (globals().english() ? "" : " 次"),
              "");
}

void signInSucceeded(const std::string& account) {
    const std::string k = key(account);
    kept().erase(k);
    try {
        if (db::Database* d = store())
            briefly(*d, [&] { d->execute("DELETE FROM SYSLOGIN WHERE logno = ?", {k}); });
    } catch (const std::exception& e) {
        logError("sign-in count", e.what());
    }
}

}  // namespace hd::core
