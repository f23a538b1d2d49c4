#pragma once
// One HTTP POST of form fields, answered by the reply's body. Secrets travel in the body, never in
// the address, and nothing here writes a field's value to any text it gives back. Certificates and
// host names are always checked; plain http is refused except to the machine itself.
#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/wait_limit.h"

namespace hd::net {

struct HttpPost {
    std::string url;                                          // http(s)://host[:port]/path
    std::vector<std::pair<std::string, std::string>> fields;  // sent as application/x-www-form-urlencoded
    int connectTimeoutMs = kAnswerWaitMs;
    int timeoutMs = 300000;                // the whole exchange
    long long maxReplyBytes = 64ll << 20;  // a longer reply is a failure, not a cut text
    const std::atomic<bool>* cancel = nullptr;  // becoming true ends the exchange (a failure)
};

struct HttpResult {
    bool ok = false;      // the exchange completed with status 200
    long status = 0;      // the HTTP status, 0 when none came
    std::string body;     // the reply as sent
    std::string message;  // what went wrong (never a field value)
    bool cancelled = false;  // ended by `cancel`
};

// Whether a URL may carry secrets: https, or http to 127.0.0.1, ::1 or localhost.
bool safeUrl(const std::string& url);

HttpResult postForm(const HttpPost& request);

}  // namespace hd::net
