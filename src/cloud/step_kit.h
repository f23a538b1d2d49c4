#pragma once
// What the upload steps share as they walk their records: the back office's count of a record,
// a record's send, and the step's failure message.
#include <optional>
#include <string>
#include <string_view>

#include "cloud/component.h"
#include "cloud/upload.h"

namespace hd::cloud {

// How many rows the back office holds for a record's existence query; none when the channel could
// not be made, which `channelMessage` says, and the run ends there.
std::optional<long long> backOfficeCount(WebService& ws, const std::string& mode, const std::string& query,
                                         const Keys& keys, const std::string& channelMessage,
                                         StepResult& res);

// A record's send in a step's walk: false, the walk stopping and the step failed, when the reply
// says the send failed; otherwise the record counts as sent.
bool recordSent(std::string_view reply, StepResult& res, bool& failed);

// A failed step keeps its failure code and says `message`.
void stepFailed(const std::string& code, const std::string& message, StepResult& res);

}  // namespace hd::cloud
