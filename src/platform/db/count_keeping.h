#pragma once
// The engines' own: how a live-row count is answered. Each engine keeps the counts in a table of
// its own by triggers; what is the same in both is which tables are known to keep them, and what
// happens with one that is not known yet (a work table starts counting; a table of a file made
// before counts were kept starts when the write lock can be had at once).
#include <cctype>
#include <optional>
#include <string>
#include <unordered_set>

#include "platform/db/engine.h"

namespace hd::db {

class CountKeeping {
public:
    virtual ~CountKeeping() = default;

protected:
    // Whether the table's count is kept now (its triggers and its count row are there).
    virtual bool isCounting(const std::string& table, bool work) = 0;
    // Counts the table's live rows and keeps the count from now on, in the caller's transaction.
    virtual void startCounting(const std::string& table, bool work) = 0;
    // The count kept, as it stands.
    virtual std::optional<int64_t> countRow(const std::string& table, bool work) = 0;
    // The same as a subquery of one value.
    virtual std::string countSql(const std::string& table, bool work) const = 0;
    virtual bool inTransaction() const = 0;
    // Outside a transaction: begins a write transaction if the write lock is free now (false when
    // another station holds it). Inside one: whether it may write the count.
    virtual bool beginWriteNow() = 0;
    virtual bool mayWriteInTransaction() const = 0;
    virtual Engine& engine() = 0;

    static std::string countKey(const std::string& table, bool work) {
        std::string k = work ? "temp." : "";
        for (char c : table) k += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return k;
    }
    void counting(const std::string& table, bool work) { counted_.insert(countKey(table, work)); }
    void notCounting(const std::string& table, bool work) { counted_.erase(countKey(table, work)); }

    std::optional<int64_t> keptCount(const std::string& table, bool work) {
        if (!counted_.count(countKey(table, work))) {
            if (isCounting(table, work))
                counting(table, work);
            else if (work)
                startCounting(table, work);
            else if (!countLate(table))
                return std::nullopt;
        }
        return countRow(table, work);
    }
    std::string keptCountSql(const std::string& table, bool work) const {
        return counted_.count(countKey(table, work)) ? countSql(table, work) : std::string();
    }

private:
    // A table of the data whose count is not kept: counting starts if the write lock is free now,
    // never waiting on another station; false when it is not.
    bool countLate(const std::string& table) {
        Engine& e = engine();
        const bool own = !inTransaction();
        try {
            if (own && !beginWriteNow()) return false;
            if (!own) {
                if (!mayWriteInTransaction()) return false;
                e.savepoint("hd_count");
            }
        } catch (const DbError&) {
            return false;
        }
        try {
            startCounting(table, false);
            if (own)
                e.commit();
            else
                e.release("hd_count");
            return true;
        } catch (const DbError&) {
            notCounting(table, false);
            if (own)
                e.rollback();
            else
                e.rollbackTo("hd_count");
            return false;
        }
    }

    std::unordered_set<std::string> counted_;  // tables whose count is known to be kept
};

}  // namespace hd::db
