#pragma once
// A write transaction for one scope. release() commits what was written under it; leaving the
// scope any other way (an early return, a throw) rolls it back, so no lock outlives its taker.
#include "platform/db/database.h"

namespace hd::invoices {

class ScopedLock {
public:
    explicit ScopedLock(db::Database& db) : db_(db) {}
    ~ScopedLock();
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

    // The counters' file lock (core lockfdb): waits, saying so after each refused attempt, until held.
    bool lockfdb();
    // The save's transaction: one wait through the database's own lock-wait handler.
    bool begin();
    void release();
    bool held() const { return level_ > 0; }

private:
    bool took(bool ok);
    db::Database& db_;
    int level_ = 0;  // the transaction level this lock opened
};

}  // namespace hd::invoices
