#pragma once
// A count on a connection of its own, on a thread of its own. A list of millions reaches a far
// row by counting the rows before it once (cursor.h, "Far rows of a long list"); on a server that
// one count may take half a second, which the window's thread would otherwise spend in slices.
// Here it runs beside the window's connection while that one goes on serving paints and other
// reads, and the caller looks in on it between its events (wait with a short bound).
//
// The count sees the data as committed when it starts, as a count by another station would: the
// caller uses it only outside a transaction of its own (Database::countAside refuses then).
// Cancelled (the caller's rows changed, the caller closed), the statement is interrupted and the
// thread ends on its own; the database waits for it when it closes.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "platform/db/engine.h"

namespace hd::db {

class CountAside {
public:
    // The count of `sql` (its first column of its first row) with `params`, on a new connection to
    // `location`; run() is its thread's work.
    CountAside(std::string location, std::string sql, SqlParams params);
    CountAside(const CountAside&) = delete;
    CountAside& operator=(const CountAside&) = delete;

    void run();
    // Waits up to `ms` for the count to end; true once it has (answered or failed).
    bool wait(int ms);
    bool ended();
    // The count, once ended; nullopt when it failed or was cancelled (the caller counts otherwise).
    std::optional<int64_t> result();
    // Why it failed ("" when it did not).
    std::string error();
    // The statement ends with an error if it runs; a count not started yet never starts.
    void cancel();

private:
    const std::string location_, sql_;
    const SqlParams params_;
    std::mutex m_;
    std::condition_variable cv_;
    Engine* engine_ = nullptr;  // while the count runs, for cancel()
    bool cancelled_ = false, ended_ = false;
    std::optional<int64_t> n_;
    std::string error_;
};

}  // namespace hd::db
