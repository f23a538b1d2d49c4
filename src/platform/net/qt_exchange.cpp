/*
 * A URL that safeUrl rejects returns nullopt before the network module is even looked up.
 */
#include "platform/net/qt_exchange.h"

#include "platform/libs/libs.h"
#include "platform/net/http.h"

namespace hd::net {

std::optional<QByteArray> exchange(const QtExchange& request) {
    if (!safeUrl(request.url)) return std::nullopt;
    // Kept after the first success; a lookup that throws is tried again by the next call.
    static const auto run =
        reinterpret_cast<decltype(&hd_net_exchange)>(libs::moduleSymbol(kExchangeModule, "hd_net_exchange"));
    std::optional<QByteArray> body;
    run(&request, &body);
    return body;
}

}  // namespace hd::net
