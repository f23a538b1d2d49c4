#pragma once
// One write transaction for one scope: the way every writer of the program opens one.
//
//   db::WriteTransaction tx(db);
//   if (!tx.begin()) return core::Outcome::info("存檔不成功!請重存!");  // the lock-wait handler gave up
//   writeVoucher(db, voucher);  // every write of the save, on the same Database
//   tx.commit();                // what was written stands; a scope left without it rolls it back
//   return core::Outcome();
//
// begin() takes the write lock as Database::begin does (SQLite: BEGIN IMMEDIATE; a server: its
// write lock), waiting and asking the database's lock-wait handler; inside a transaction already
// open it is a savepoint, so a rollback of the inner object undoes only its own part. Leaving the
// scope without commit() (an early return, a throw) rolls its level back, with every level a
// callee left open above it, so no write lock outlives its taker. A commit that fails throws and
// leaves the level to the destructor, which rolls it back: a failed commit is never taken for one
// that stood. A level something else ended (the window's error place rolls back what an action
// left open) is not committed again: commit() throws.
#include <cstdint>

#include "platform/db/database.h"

namespace hd::db {

class WriteTransaction {
public:
    explicit WriteTransaction(Database& db) : db_(db) {}
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    // Takes the lock (or the savepoint); false when the lock-wait handler gave up, nothing begun.
    // Refused (false) while this object already holds its level.
    bool begin();
    // The same, where giving up is an error of the data layer: DbError (Busy) "the data file is
    // locked".
    void mustBegin();
    // Commits its level and any a callee left open above it. Throws DbError when the engine
    // refuses (the destructor then rolls back) or the level is no longer this object's.
    void commit();
    // Rolls its level back now (the cursors take back what they wrote in it).
    void rollback();
    // Hands the open level over to whoever ends it later (the lock procedures' unlockdb): this
    // object no longer rolls it back.
    void leaveOpen() { level_ = 0; }
    // Whether this object holds an open level.
    bool open() const;
    // Whether begin() took a level that neither commit() nor rollback() has ended since (something
    // else may have: then open() is false).
    bool taken() const { return level_ > 0; }
    Database& db() const { return db_; }

private:
    Database& db_;
    int level_ = 0;        // the transaction level this object opened
    uint64_t serial_ = 0;  // which opening of that level it was
};

}  // namespace hd::db
