#pragma once
// A station program of the tests answers 重試 when told the data file is locked, as a cashier does:
// on a loaded machine one wait for the lock (the engine's own, a couple of seconds) can run out while
// the other stations save in turn, and a station's save is never given up for it. Bounded, so a lock
// that is never let go still ends the program.
#include <string>

#include "platform/db/database.h"

namespace hdtest {

inline void retryWhenLocked(hd::db::Database& db, int tries = 1000) {
    db.setLockWait([tries, n = 0](const std::string&) mutable { return ++n < tries; });
}

}  // namespace hdtest
