/*
 * Turns requests for a number range or an upload into form posts to the provider's service and
 * reads fields out of the XML that comes back. Both public calls go through post, where a missing
 * answer becomes nullopt and a cancel becomes an exception. componentRange reads its reply here
 * through replyElement, while componentUpload hands the raw text back for the caller to sort.
 */
#include "invoices/provider_component.h"

#include <QUrl>
#include <QXmlStreamReader>
#include <atomic>
#include <utility>
#include <vector>

#include "core/globals.h"
#include "core/named/advanced.h"
#include "core/task.h"
#include "platform/net/qt_exchange.h"
#include "platform/text/cp950.h"
#include "platform/text/trimmed.h"

namespace hd::invoices {

namespace {

std::optional<std::string> post(const std::string& base, const std::string& method,
                                const std::vector<std::pair<QString, std::string>>& fields, int timeoutMs) {
    // A form body with every value percent-encoded, '+' and '&' included: the message is XML.
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty()) body += '&';
        // Only the values are encoded; the names are plain literals from the callers below. The
        // value "a+b&c" goes out as "a%2Bb%26c", so it cannot split into a second field.
        body += name.toLatin1() + '=' + QUrl::toPercentEncoding(QString::fromStdString(value));
    }
    // The provider is reached as every network call is: https with its certificate checked, plain
    // http only to this machine, the reply capped. On a thread of its own: the window paints on,
    // and a cancel ends the call (and its run).
    net::QtExchange call;
    // Nothing is put between the trimmed base and "unirecp/", so the base must end in a slash.
    call.url = trimmed(base) + "unirecp/" + method;
    call.form = body;
    call.timeoutMs = timeoutMs;
    std::optional<QByteArray> answer;
    if (!core::waitOnNetwork("電子發票加值中心連線", [&](const std::atomic<bool>* cancel) {
            call.cancel = cancel;
            answer = net::exchange(call);
        }))
        throw core::TaskCancelled();
    if (!answer) return std::nullopt;
    return answer->toStdString();
}

}  // namespace

ProviderIdentity ProviderIdentity::fromSettings() {
    // The braces fill the struct by position, so this order must follow its declaration: mode,
    // sellerId, posId, posSn.
    return {settings::on(settings::named::einvoiceProduction) ? "1" : "0",
            settings::text(settings::named::einvoiceSellerId), settings::text(settings::named::einvoicePosId),
            settings::text(settings::named::einvoicePosSn)};
}

std::optional<std::string> replyElement(const std::string& xml, const std::string& name) {
    QXmlStreamReader r(QByteArray::fromStdString(xml));
    int depth = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            ++depth;
            // The root sits at depth 1 and is passed over even when it bears the name: a document
            // whose root is REPLY matches only a second REPLY nested inside it.
            if (depth > 1 && r.name() == QString::fromStdString(name)) {
                // Text inside child elements is joined in instead of raising an error. Parsing
                // stops with this element, so anything malformed after it is not seen.
                const QString text = r.readElementText(QXmlStreamReader::IncludeChildElements);
                if (r.hasError()) return std::nullopt;
                return text.toStdString();
            }
        } else if (r.isEndElement()) {
            --depth;
        }
    }
    return std::nullopt;
}

std::optional<TrackEntry> componentRange(const std::string& base, const ProviderIdentity& id, bool next,
                                         int timeoutMs) {
    const std::optional<std::string> xml = post(
        base, next ? "GetRecpnoNext" : "GetRecpno",
        {{"mode", id.mode}, {"sellerid", id.sellerId}, {"posid", id.posId}, {"possn", id.posSn}}, timeoutMs);
    // A reply without REPLY reads as "" here and so counts as a refusal.
    if (!xml || trimmed(replyElement(*xml, "REPLY").value_or("")) != "1") return std::nullopt;
    const auto head = replyElement(*xml, "INVOICEHEADER"), start = replyElement(*xml, "INVOICESTART"),
               end = replyElement(*xml, "INVOICEEND");
    // Presence is what is tested: an element that is there but empty passes and gives an empty
    // field.
    if (!head || !start || !end) return std::nullopt;
    return TrackEntry{trimmed(*head), trimmed(*start), trimmed(*end)};
}

std::optional<std::string> componentUpload(const std::string& base, const std::string& mode,
                                           const std::string& xml, int timeoutMs) {
    return post(base, "UpRecp_or_BadRecp", {{"mode", mode}, {"xml", xml}}, timeoutMs);
}

}  // namespace hd::invoices
