#pragma once
// One HTTP exchange through Qt's network access, for a caller on the event loop: the loop goes on
// painting while the window's input waits. The address rule and the reply cap are those of every
// network call of the system (http.h): https with its certificate checked, plain http only to this
// machine (safeUrl); no redirect is followed; a reply longer than the cap is no answer.
#include <QByteArray>
#include <optional>
#include <string>

namespace hd::net {

struct QtExchange {
    std::string url;
    std::optional<QByteArray> form;  // a POST of this application/x-www-form-urlencoded body; none: a GET
    int timeoutMs = 15000;           // the whole exchange
    long long maxReplyBytes = 1 << 20;
};

// The reply's body when the exchange completed with status 200 within the time; nullopt when the
// address is refused, nothing or an error came, or the reply was longer than allowed.
std::optional<QByteArray> exchange(const QtExchange& request);

}  // namespace hd::net
