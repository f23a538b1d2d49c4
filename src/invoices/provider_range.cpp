#include "invoices/provider_range.h"

#include <QRegularExpression>
#include <QTextDocumentFragment>

#include "platform/net/qt_exchange.h"
#include "platform/text/cp950.h"

namespace hd::invoices {

std::string rangeAddress(const std::string& base, const InvoicePeriod& period) {
    const std::string b = period.brecpmoth, e = period.erecpmoth;
    return std::string(cp950::trim(base)) + "getrecpseq.aspx?y=" + b.substr(0, 3) + "&bm=" + b.substr(3, 2) +
           "&em=" + e.substr(3, 2);
}

std::optional<TrackEntry> rangeFromReply(const std::string& text) {
    const std::string t(cp950::trim(text));
    const size_t at = t.find("NO:");
    if (at == std::string::npos) return std::nullopt;
    const std::string r = t.substr(at + 3, 23);
    auto part = [&](size_t from, size_t n) { return r.size() > from ? r.substr(from, n) : std::string(); };
    return TrackEntry{part(0, 2), part(3, 8), part(12, 8)};
}

std::optional<TrackEntry> fetchWebRange(const std::string& base, const InvoicePeriod& period, int timeoutMs) {
    // The address rule and the reply cap of every network call: https, or http to this machine alone;
    // no redirect followed; a reply beyond a page of one line is none.
    net::QtExchange get;
    get.url = rangeAddress(base, period);
    get.timeoutMs = timeoutMs;
    const std::optional<QByteArray> reply = net::exchange(get);
    if (!reply) return std::nullopt;
    const QByteArray& body = *reply;
    // The page's text as a browser shows it: the markup dropped.
    const QString text = body.contains('<')
                             ? QTextDocumentFragment::fromHtml(QString::fromUtf8(body)).toPlainText()
                             : QString::fromUtf8(body);
    return rangeFromReply(text.toStdString());
}

}  // namespace hd::invoices
