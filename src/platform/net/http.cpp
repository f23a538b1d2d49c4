/*
 * Sends form fields in one blocking POST through libcurl and sorts the outcome into one result.
 * The address is checked before a handle is made or a field encoded, so a refused one sends
 * nothing. During the transfer libcurl calls back into this code, to gather the reply up to a
 * limit and to ask about a cancel. Both callbacks work on data owned by the caller of the
 * transfer, which has to outlive it.
 */
#include "platform/net/http.h"

#include <curl/curl.h>

#include <QUrl>
#include <mutex>

namespace hd::net {

namespace {

// What `collect` needs between its calls; `tooLong` tells a reply cut off by the limit from other
// write failures.
struct Sink {
    std::string* body;
    long long limit;
    bool tooLong = false;
};

size_t collect(char* data, size_t size, size_t n, void* user) {
    auto* s = static_cast<Sink*>(user);
    const size_t len = size * n;
    // A reply of exactly `limit` bytes still passes; the piece that would go beyond it is not
    // stored at all.
    if (static_cast<long long>(s->body->size() + len) > s->limit) {
        s->tooLong = true;
        return 0;  // ends the transfer
    }
    s->body->append(data, len);
    return len;
}

// libcurl asks this every so often (also while it waits on a silent peer): a cancel ends the transfer.
int stopWhenCancelled(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* c = static_cast<const std::atomic<bool>*>(cancel);
    return c && c->load() ? 1 : 0;
}

}  // namespace

bool safeUrl(const std::string& url) {
    const QUrl u(QString::fromStdString(url), QUrl::StrictMode);
    if (!u.isValid() || u.host().isEmpty() || !u.userInfo().isEmpty()) return false;
    const QString scheme = u.scheme().toLower();
    if (scheme == "https") return true;
    if (scheme != "http") return false;
    const QString host = u.host().toLower();
    return host == "127.0.0.1" || host == "::1" || host == "localhost";
}

HttpResult postForm(const HttpPost& r) {
    static std::once_flag once;
    // If libcurl cannot be loaded this throws, and `call_once` then leaves the flag unset, so the
    // next request tries again.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    HttpResult res;
    if (!safeUrl(r.url)) {
        res.message = "the address is not https (or http to this machine)";
        return res;
    }
    CURL* h = curl_easy_init();
    if (!h) {
        res.message = curl_easy_strerror(CURLE_FAILED_INIT);
        return res;
    }
    std::string body;
    for (const auto& [name, value] : r.fields) {
        char* n = curl_easy_escape(h, name.data(), static_cast<int>(name.size()));
        char* v = curl_easy_escape(h, value.data(), static_cast<int>(value.size()));
        if (!body.empty()) body += '&';
        body += std::string(n ? n : "") + "=" + (v ? v : "");
        curl_free(n);
        curl_free(v);
    }
    char errbuf[CURL_ERROR_SIZE] = {0};
    Sink sink{&res.body, r.maxReplyBytes};
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(h, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect ends as a failure such as "status 302": the fields never go on to an address that
    // `safeUrl` has not seen.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    // libcurl keeps only the pointer, so `body` must stay unchanged until the transfer is over.
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    // The cast counts: the forwarder of curl_easy_setopt reads a whole machine word, which an int
    // does not fill.
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(r.connectTimeoutMs));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, long(r.timeoutMs));
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    if (r.cancel) {
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, stopWhenCancelled);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(r.cancel));
        // Without this libcurl does not call the progress function, and a cancel would go unseen.
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    }
    const CURLcode code = curl_easy_perform(h);
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &res.status);
    curl_easy_cleanup(h);
    // Tested first, since libcurl reports the stop by `collect` as a mere write error.
    if (sink.tooLong) {
        res.body.clear();
        res.message = "the reply is longer than allowed";
    } else if (code == CURLE_ABORTED_BY_CALLBACK && r.cancel && r.cancel->load()) {
        res.body.clear();
        res.cancelled = true;
        res.message = "cancelled";
    } else if (code != CURLE_OK) {
        res.body.clear();
        res.message = errbuf[0] ? errbuf : curl_easy_strerror(code);
    } else if (res.status != 200) {
        // The body is kept here, unlike in the failures above: it is the server's own answer.
        res.message = "status " + std::to_string(res.status);
    } else {
        res.ok = true;
    }
    return res;
}

}  // namespace hd::net
