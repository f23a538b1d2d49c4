#include "invoices/provider_component.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>
#include <QXmlStreamReader>
#include <atomic>
#include <utility>
#include <vector>

#include "core/globals.h"
#include "core/task.h"
#include "platform/text/cp950.h"

namespace hd::invoices {

namespace {

std::string trimmed(std::string_view s) {
    return std::string(cp950::trim(s));
}

// The provider is reached over https with its certificate checked (Qt's default); plain http only
// to this machine's own 127.0.0.1.
bool allowedAddress(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    if (url.scheme() == "https") return true;
    return url.scheme() == "http" && QHostAddress(url.host()) == QHostAddress(QHostAddress::LocalHost);
}

}  // namespace

std::optional<QByteArray> providerExchange(const QUrl& url, const QByteArray* postBody, int timeoutMs,
                                           const std::atomic<bool>* cancel) {
    QNetworkAccessManager net;
    QNetworkRequest request(url);
    if (postBody) request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = postBody ? net.post(request, *postBody) : net.get(request);
    QEventLoop wait;
    QTimer limit, watch;
    limit.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &wait, &QEventLoop::quit);
    QObject::connect(&limit, &QTimer::timeout, &wait, &QEventLoop::quit);
    // A cancel is looked at every tenth of a second, also while the service says nothing.
    QObject::connect(&watch, &QTimer::timeout, &wait, [&] {
        if (cancel && cancel->load()) wait.quit();
    });
    // The answer is outside input: a reply far beyond any message is no answer.
    constexpr qint64 kMaxReply = 1 << 20;
    bool tooLong = false;
    QObject::connect(reply, &QNetworkReply::downloadProgress, &wait, [&](qint64 got, qint64) {
        if (got > kMaxReply && !tooLong) {
            tooLong = true;
            reply->abort();
        }
    });
    limit.start(timeoutMs);
    watch.start(100);
    wait.exec();
    if (!reply->isFinished()) reply->abort();
    const bool ok = !tooLong && reply->error() == QNetworkReply::NoError;
    QByteArray answer = ok ? reply->readAll() : QByteArray();
    delete reply;
    if (!ok) return std::nullopt;
    return answer;
}

namespace {

std::optional<std::string> post(const std::string& base, const std::string& method,
                                const std::vector<std::pair<QString, std::string>>& fields, int timeoutMs) {
    const QUrl url(QString::fromStdString(trimmed(base) + "unirecp/" + method));
    if (!allowedAddress(url)) return std::nullopt;
    // A form body with every value percent-encoded, '+' and '&' included: the message is XML.
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty()) body += '&';
        body += name.toLatin1() + '=' + QUrl::toPercentEncoding(QString::fromStdString(value));
    }
    // On a thread of its own: the window paints on, and a cancel ends the call (and its run).
    std::optional<QByteArray> answer;
    if (!core::waitOnNetwork("電子發票加值中心連線", [&](const std::atomic<bool>* cancel) {
            answer = providerExchange(url, &body, timeoutMs, cancel);
        }))
        throw core::TaskCancelled();
    if (!answer) return std::nullopt;
    return answer->toStdString();
}

}  // namespace

ProviderIdentity ProviderIdentity::fromSettings() {
    const core::Globals& g = core::globals();
    return {trimmed(g.getNmark("6", 229, 1)), trimmed(g.getNmark("5", 381, 10)),
            trimmed(g.getNmark("5", 391, 10)), trimmed(g.getNmark("6", 230, 30))};
}

std::optional<std::string> replyElement(const std::string& xml, const std::string& name) {
    QXmlStreamReader r(QByteArray::fromStdString(xml));
    int depth = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            ++depth;
            if (depth > 1 && r.name() == QString::fromStdString(name)) {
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
    if (!xml || trimmed(replyElement(*xml, "REPLY").value_or("")) != "1") return std::nullopt;
    const auto head = replyElement(*xml, "INVOICEHEADER"), start = replyElement(*xml, "INVOICESTART"),
               end = replyElement(*xml, "INVOICEEND");
    if (!head || !start || !end) return std::nullopt;
    return TrackEntry{trimmed(*head), trimmed(*start), trimmed(*end)};
}

std::optional<std::string> componentUpload(const std::string& base, const std::string& mode,
                                           const std::string& xml, int timeoutMs) {
    return post(base, "UpRecp_or_BadRecp", {{"mode", mode}, {"xml", xml}}, timeoutMs);
}

}  // namespace hd::invoices
