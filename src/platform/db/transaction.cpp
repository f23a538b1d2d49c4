/*
 * Ties one transaction level of the Database to a scope. begin() notes the depth it reached and
 * that level's serial, and open() checks both before commit() or rollback() unwinds down to that
 * depth. Depth alone would not do: a level ended elsewhere can be opened anew at the same depth,
 * and only the serial tells the two apart.
 */
#include "platform/db/transaction.h"

#include <exception>

namespace hd::db {

WriteTransaction::~WriteTransaction() {
    if (!open()) return;
    while (db_.depth() >= level_) {
        try {
            db_.rollback();
        } catch (...) {
            // A connection that went took its transaction with it; the layer has counted it down.
        }
    }
}

bool WriteTransaction::begin() {
    if (open() || !db_.begin()) return false;
    level_ = db_.depth();
    serial_ = db_.levelSerial(level_);
    return true;
}

void WriteTransaction::mustBegin() {
    if (open()) throw DbError(DbError::Kind::Generic, "the transaction is already open");
    if (!begin()) throw DbError(DbError::Kind::Busy, "the data file is locked");
}

bool WriteTransaction::open() const {
    return level_ > 0 && db_.depth() >= level_ && db_.levelSerial(level_) == serial_;
}

void WriteTransaction::commit() {
    if (!open()) {
        const bool begun = level_ > 0;
        // Cleared before the throw, so a second commit() reports "commit without a transaction".
        level_ = 0;
        throw DbError(DbError::Kind::Generic,
                      begun ? "the transaction was already rolled back" : "commit without a transaction");
    }
    // A throw leaves the level open: the destructor rolls it back.
    while (db_.depth() >= level_) db_.commit();
    level_ = 0;
}

void WriteTransaction::rollback() {
    // The first failure is kept and thrown after the loop, so an error in an inner level does not
    // stop the outer ones from being rolled back.
    std::exception_ptr failed;
    if (open()) {
        while (db_.depth() >= level_) {
            try {
                db_.rollback();
            } catch (const DbError&) {
                if (!failed) failed = std::current_exception();
            }
        }
    }
    level_ = 0;
    if (failed) std::rethrow_exception(failed);
}

}  // namespace hd::db
