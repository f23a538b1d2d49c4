// Qt's network access, in a module of its own (libhdnet.so) so that no program maps it, and the
// Kerberos and proxy libraries it brings, before its first exchange. It links Qt alone: the
// address has been checked by the caller (exchange()).
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

#include "platform/net/qt_exchange.h"

extern "C" void hd_net_exchange(const hd::net::QtExchange* asked, std::optional<QByteArray>* answer) {
    const hd::net::QtExchange& r = *asked;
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
    QTimer limit, watch;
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
    // A cancel is looked at every tenth of a second, also while the other side says nothing.
    QObject::connect(&watch, &QTimer::timeout, &wait, [&] {
        if (r.cancel && r.cancel->load()) wait.quit();
    });
    limit.start(r.timeoutMs);
    if (r.cancel) watch.start(100);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    if (!reply->isFinished()) reply->abort();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool ok = !tooLong && reply->error() == QNetworkReply::NoError && status == 200 &&
                    reply->bytesAvailable() <= r.maxReplyBytes;
    answer->reset();
    if (ok) *answer = reply->readAll();
    reply->deleteLater();
}
