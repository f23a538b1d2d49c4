#pragma once
// One HTTP exchange through Qt's network access, waited for in an event loop of the calling thread
// (the window's, which goes on painting while its input waits, or a task's). The address rule and the reply
// cap are those of every network call of the system (http.h): https with its certificate checked, plain http
// only to this machine (safeUrl); no redirect is followed; a reply longer than the cap is no answer.
//
// Qt's network access is the module libhdnet.so beside the programs (module/), opened by the first
// exchange, so that a start maps neither it nor the Kerberos and proxy libraries it needs. A module
// that cannot be had throws libs::Unavailable naming it.
#include <QByteArray>
#include <atomic>
#include <optional>
#include <string>

#include "platform/net/wait_limit.h"

namespace hd::net {

struct QtExchange {
    std::string url;
    std::optional<QByteArray> form;  // a POST of this application/x-www-form-urlencoded body; none: a GET
    int timeoutMs = kAnswerWaitMs;   // the whole exchange
    long long maxReplyBytes = 1 << 20;
    // Ends the wait early when it becomes true (looked at every tenth of a second), for a caller on a
    // thread of its own whose window offers Cancel (core::waitOnNetwork).
    const std::atomic<bool>* cancel = nullptr;
};

// The reply's body when the exchange completed with status 200 within the time; nullopt when the
// address is refused, nothing or an error came, or the reply was longer than allowed.
std::optional<QByteArray> exchange(const QtExchange& request);

inline constexpr const char* kExchangeModule = "libhdnet.so";

}  // namespace hd::net

// The module's one function: the exchange of a request whose address has been let through, its
// answer as exchange() gives it.
extern "C" void hd_net_exchange(const hd::net::QtExchange* request, std::optional<QByteArray>* answer);
