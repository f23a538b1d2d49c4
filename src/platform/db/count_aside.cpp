/*
 * Runs one query on a private engine and publishes the outcome under a mutex that the polling and
 * cancelling calls also take. Count, error text and end flag are set in one locked section, so a
 * caller that sees the end sees final values.
 */
#include "platform/db/count_aside.h"

#include <chrono>
#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

namespace hd::db {

CountAside::CountAside(std::string location, std::string sql, SqlParams params)
    : location_(std::move(location)), sql_(std::move(sql)), params_(std::move(params)) {}

void CountAside::run() {
    std::optional<int64_t> n;
    std::string error;
    try {
        std::unique_ptr<Engine> e;
        {
            std::unique_lock<std::mutex> l(m_);
            if (cancelled_) throw std::runtime_error("cancelled");
        }
        // Connected outside the lock: cancel() must not wait for a connection being made.
        e = openEngine(location_);
        {
            std::unique_lock<std::mutex> l(m_);
            // A cancel during connecting found no engine to interrupt and only set the flag, so
            // the flag is checked again in the locked section that publishes the engine.
            if (cancelled_) throw std::runtime_error("cancelled");
            engine_ = e.get();
        }
        try {
            e->query(sql_, params_, [&](const RowReader& r) {
                n = r.int64(0);
                return false;
            });
        } catch (...) {
            // Cleared before unwinding destroys the engine, so cancel() cannot reach a dead
            // pointer.
            std::unique_lock<std::mutex> l(m_);
            engine_ = nullptr;
            throw;
        }
        std::unique_lock<std::mutex> l(m_);
        engine_ = nullptr;
    } catch (const std::exception& x) {
        n.reset();
        error = x.what();
    } catch (...) {
        n.reset();
        error = "the count failed";
    }
    std::unique_lock<std::mutex> l(m_);
    // A cancel arriving after the answer still wins: a count of 500 becomes nullopt with
    // "cancelled", while an earlier error text is kept.
    if (cancelled_) {
        n.reset();
        if (error.empty()) error = "cancelled";
    }
    n_ = n;
    error_ = std::move(error);
    ended_ = true;
    cv_.notify_all();
}

bool CountAside::wait(int ms) {
    std::unique_lock<std::mutex> l(m_);
    return cv_.wait_for(l, std::chrono::milliseconds(ms), [&] { return ended_; });
}

bool CountAside::ended() {
    std::unique_lock<std::mutex> l(m_);
    return ended_;
}

// Also nullopt before the end, so ask ended() or wait() first.
std::optional<int64_t> CountAside::result() {
    std::unique_lock<std::mutex> l(m_);
    return n_;
}

std::string CountAside::error() {
    std::unique_lock<std::mutex> l(m_);
    return error_;
}

void CountAside::cancel() {
    std::unique_lock<std::mutex> l(m_);
    cancelled_ = true;
    if (engine_) engine_->interrupt();
}

}  // namespace hd::db
