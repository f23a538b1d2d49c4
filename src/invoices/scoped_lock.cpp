#include "invoices/scoped_lock.h"

#include "core/tables.h"

namespace hd::invoices {

ScopedLock::~ScopedLock() {
    try {
        while (level_ > 0 && db_.depth() >= level_) db_.rollback();
    } catch (...) {
        // A failed rollback leaves nothing to undo here: the engine has ended the transaction.
    }
}

bool ScopedLock::took(bool ok) {
    if (ok) level_ = db_.depth();
    return ok;
}

bool ScopedLock::lockfdb() {
    return !held() && took(core::lockfdb(db_));
}

bool ScopedLock::begin() {
    return !held() && took(db_.begin());
}

void ScopedLock::release() {
    while (level_ > 0 && db_.depth() >= level_) db_.commit();
    level_ = 0;
}

}  // namespace hd::invoices
