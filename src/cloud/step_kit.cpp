#include "cloud/step_kit.h"

#include "cloud/message.h"
#include "core/msgbox.h"

namespace hd::cloud {

std::optional<long long> backOfficeCount(WebService& ws, const std::string& mode, const std::string& query,
                                         const Keys& keys, const std::string& channelMessage,
                                         StepResult& res) {
    const CountReply found = countReply(ws.dataCount(mode, query, keys));
    if (found.ok) return found.count;
    core::msgbox(channelMessage);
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

void stepFailed(const std::string& code, const std::string& message, StepResult& res) {
    res.failureCode = code;
    core::msgbox(message);
}

}  // namespace hd::cloud
