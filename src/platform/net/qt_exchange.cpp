#include "platform/net/qt_exchange.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

#include "platform/net/http.h"

namespace hd::net {

std::optional<QByteArray> exchange(const QtExchange& r) {
    if (!safeUrl(r.url)) return std::nullopt;
    QNetworkAccessManager net;
    QNetworkRequest request(QUrl(QString::fromStdString(r.url)));
    request.setTransferTimeout(r.timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = nullptr;
    if (r.form) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        reply = net.post(request, *r.form);
    } else {
        reply = net.get(request);
    }
    QEventLoop wait;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &wait, &QEventLoop::quit);
    QObject::connect(&limit, &QTimer::timeout, &wait, &QEventLoop::quit);
    // The answer is outside input: one far beyond any answer is none.
    bool tooLong = false;
    QObject::connect(reply, &QNetworkReply::downloadProgress, &wait, [&](qint64 got, qint64) {
        if (got > r.maxReplyBytes && !tooLong) {
            tooLong = true;
            reply->abort();
        }
    });
    limit.start(r.timeoutMs);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    if (!reply->isFinished()) reply->abort();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool ok = !tooLong && reply->error() == QNetworkReply::NoError && status == 200 &&
                    reply->bytesAvailable() <= r.maxReplyBytes;
    std::optional<QByteArray> body;
    if (ok) body = reply->readAll();
    reply->deleteLater();
    return body;
}

}  // namespace hd::net
