#include "invoices/provider_component.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QXmlStreamReader>

#include "core/globals.h"
#include "platform/text/cp950.h"

namespace hd::invoices {

namespace {

std::string trimmed(std::string_view s) {
    return std::string(cp950::trim(s));
}

std::optional<std::string> post(const std::string& base, const std::string& method,
                                const ProviderIdentity& id, int timeoutMs) {
    const QUrl url(QString::fromStdString(trimmed(base) + "unirecp/" + method));
    if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https")) return std::nullopt;
    QUrlQuery form;
    form.addQueryItem("mode", QString::fromStdString(id.mode));
    form.addQueryItem("sellerid", QString::fromStdString(id.sellerId));
    form.addQueryItem("posid", QString::fromStdString(id.posId));
    form.addQueryItem("possn", QString::fromStdString(id.posSn));
    QNetworkAccessManager net;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = net.post(request, form.toString(QUrl::FullyEncoded).toUtf8());
    QEventLoop wait;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &wait, &QEventLoop::quit);
    QObject::connect(&limit, &QTimer::timeout, &wait, &QEventLoop::quit);
    limit.start(timeoutMs);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    if (!reply->isFinished()) reply->abort();
    const bool ok = reply->error() == QNetworkReply::NoError;
    const std::string body = ok ? reply->readAll().toStdString() : std::string();
    reply->deleteLater();
    if (!ok) return std::nullopt;
    return body;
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
    const std::optional<std::string> xml = post(base, next ? "GetRecpnoNext" : "GetRecpno", id, timeoutMs);
    if (!xml || trimmed(replyElement(*xml, "REPLY").value_or("")) != "1") return std::nullopt;
    const auto head = replyElement(*xml, "INVOICEHEADER"), start = replyElement(*xml, "INVOICESTART"),
               end = replyElement(*xml, "INVOICEEND");
    if (!head || !start || !end) return std::nullopt;
    return TrackEntry{trimmed(*head), trimmed(*start), trimmed(*end)};
}

}  // namespace hd::invoices
