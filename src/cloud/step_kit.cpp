/*
 * Carries one step's state in a StepResult while its records are walked. A count that finds no
 * channel stores the message and ends the run, a failed reply only raises the caller's flag, and
 * stepFailed then writes code and message once the walk is over.
 */
#include "cloud/step_kit.h"

#include "cloud/message.h"
#include "core/tables.h"

namespace hd::cloud {

WorkRows::WorkRows(db::DataSession& s, const db::Sql& sql, const db::SqlParams& p)
    : s_(s), alias_(core::tempfile('U')) {
    c_ = &s_.query(sql, p, alias_);
}

WorkRows::~WorkRows() {
    // The alias may have been closed before the scope ends, so it is tested first.
    if (s_.used(alias_)) s_.close(alias_);
}

std::optional<long long> backOfficeCount(WebService& ws, const std::string& mode, const std::string& query,
                                         const Keys& keys, const core::Outcome& noChannel, StepResult& res) {
    const CountReply found = countReply(ws.dataCount(mode, query, keys));
    if (found.ok) return found.count;
    res.said = noChannel;
    res.runEnded = true;
    return std::nullopt;
}

bool recordSent(std::string_view reply, StepResult& res, bool& failed) {
    if (replyFailed(reply)) {
        failed = true;
        return false;
    }
    ++res.sent;
    return true;
}

void stepFailed(const std::string& code, core::Outcome said, StepResult& res) {
    res.failureCode = code;
    res.said = std::move(said);
}

}  // namespace hd::cloud
