#pragma once
// What the upload steps share as they walk their records: the back office's count of a record,
// a record's send, the step's failure message, and the work tables the steps walk.
#include <optional>
#include <string>
#include <string_view>

#include "cloud/component.h"
#include "cloud/upload.h"
#include "platform/db/session.h"

namespace hd::cloud {

// A work table of the query's rows, closed when it goes out of scope.
class WorkRows {
public:
    WorkRows(db::DataSession& s, const db::Sql& sql, const db::SqlParams& p);
    ~WorkRows();
    WorkRows(const WorkRows&) = delete;
    WorkRows& operator=(const WorkRows&) = delete;
    db::Cursor& operator*() { return *c_; }
    db::Cursor* operator->() { return c_; }

private:
    db::DataSession& s_;
    std::string alias_;
    db::Cursor* c_ = nullptr;
};

// How many rows the back office holds for a record's existence query; none when the channel could
// not be made: the step says `noChannel` and the run ends there.
std::optional<long long> backOfficeCount(WebService& ws, const std::string& mode, const std::string& query,
                                         const Keys& keys, const core::Outcome& noChannel, StepResult& res);

// A record's send in a step's walk: false, the walk stopping and the step failed, when the reply
// says the send failed; otherwise the record counts as sent.
bool recordSent(std::string_view reply, StepResult& res, bool& failed);

// A failed step keeps its failure code and says `said`.
void stepFailed(const std::string& code, core::Outcome said, StepResult& res);

}  // namespace hd::cloud
