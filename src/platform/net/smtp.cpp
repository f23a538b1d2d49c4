/*
 * Hands one finished message to libcurl in a single blocking transfer and turns the outcome into a
 * result with readable text. The host setting is checked before it becomes part of a URL; then the
 * options are set, a read callback feeds the message out piece by piece and a progress callback
 * watches for a cancel. libcurl holds plain pointers to the recipient list, the read position and
 * the cancel flag, so all three must outlive the transfer.
 */
#include "platform/net/smtp.h"

#include <curl/curl.h>

#include <cstring>
#include <mutex>

namespace hd::net {

namespace {

// Global initialisation is not thread-safe in every libcurl build, so simultaneous first senders
// wait here for a single call.
void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Reader {
    const std::string* data;
    size_t pos = 0;
};

// Called until the message is used up: with 10 bytes left and room for 4 it gives 4, 4, 2 and then
// 0, which tells libcurl the upload is complete.
size_t readBody(char* buf, size_t size, size_t n, void* user) {
    auto* r = static_cast<Reader*>(user);
    const size_t room = size * n;
    const size_t left = r->data->size() - r->pos;
    const size_t take = left < room ? left : room;
    std::memcpy(buf, r->data->data() + r->pos, take);
    r->pos += take;
    return take;
}

bool isPort(const std::string& s) {
    // At most five digits reach stoi, so it can neither throw nor overflow; "0" and "70000" fall
    // to the range test.
    if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    const int p = std::stoi(s);
    return p > 0 && p < 65536;
}

// Every occurrence of the secret in a text becomes asterisks.
std::string hide(std::string text, const std::string& secret) {
    if (secret.empty()) return text;
    // The search resumes behind the three asterisks, so a secret that is itself an asterisk cannot
    // match its own replacement and loop forever.
    for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3))
        text.replace(at, secret.size(), "***");
    return text;
}

struct CurlList {
    curl_slist* list = nullptr;
    ~CurlList() { curl_slist_free_all(list); }
};

}  // namespace

// Lets through only characters that cannot open another part of a URL, so '/', '@' and blanks are
// refused. An IPv6 address needs its brackets: "[::1]:465" passes, while bare "::1" leaves ":1"
// after the first colon, which is no port.
bool isPlainHost(const std::string& host) {
    std::string name = host, port;
    if (!name.empty() && name.front() == '[') {
        const size_t close = name.find(']');
        if (close == std::string::npos) return false;
        const std::string rest = name.substr(close + 1);
        if (!rest.empty() && (rest.front() != ':' || !isPort(rest.substr(1)))) return false;
        name = name.substr(1, close - 1);
        return !name.empty() && name.find_first_not_of("0123456789abcdefABCDEF:.") == std::string::npos;
    }
    if (const size_t colon = name.find(':'); colon != std::string::npos) {
        port = name.substr(colon + 1);
        name = name.substr(0, colon);
        if (!isPort(port)) return false;
    }
    if (name.empty() || name.size() > 253 || name.front() == '-' || name.front() == '.') return false;
    return name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-") ==
           std::string::npos;
}

namespace {
// libcurl asks this every so often, also while the server says nothing: a cancel ends the transfer.
int stopWhenCancelled(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A nonzero return makes libcurl give up with CURLE_ABORTED_BY_CALLBACK, the code sendSmtps
    // looks for when it sets `cancelled`.
    const auto* c = static_cast<const std::atomic<bool>*>(cancel);
    return c && c->load() ? 1 : 0;
}
}  // namespace

std::string smtpsUrl(const std::string& host) {
    if (host.empty()) return "smtps://:465";
    const bool hasPort =
        host.front() == '[' ? host.find("]:") != std::string::npos : host.find(':') != std::string::npos;
    return "smtps://" + host + (hasPort ? "" : ":465");
}

SmtpResult sendSmtps(const SmtpRequest& r) {
    SmtpResult res;
    if (!isPlainHost(r.host)) {
        res.code = CURLE_URL_MALFORMAT;
        res.message = "the mail server setting is not a host name: " + hide(r.host, r.password);
        return res;
    }
    globalInit();
    CURL* h = curl_easy_init();
    if (!h) {
        res.code = CURLE_FAILED_INIT;
        res.message = curl_easy_strerror(CURLE_FAILED_INIT);
        return res;
    }
    char errbuf[CURL_ERROR_SIZE] = {0};
    CurlList rcpt;
    for (const std::string& a : r.recipients)
        rcpt.list = curl_slist_append(rcpt.list, ("<" + a + ">").c_str());
    const std::string url = smtpsUrl(r.host);
    const std::string from = "<" + r.from + ">";
    Reader reader{&r.message};

    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtps");
    curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!r.caFile.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, r.caFile.c_str());
    curl_easy_setopt(h, CURLOPT_USERNAME, r.account.c_str());
    curl_easy_setopt(h, CURLOPT_PASSWORD, r.password.c_str());
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, rcpt.list);
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h, CURLOPT_READFUNCTION, readBody);
    curl_easy_setopt(h, CURLOPT_READDATA, &reader);
    curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(r.message.size()));
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(r.connectTimeoutMs));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, long(r.timeoutMs));
    // Keeps libcurl from using process signals for its timeouts, which would be unsuitable with
    // several threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    if (r.cancel) {
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, stopWhenCancelled);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(r.cancel));
        // The progress function is called only while progress reporting is switched on, and it is
        // off by default.
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    }

    const CURLcode rc = curl_easy_perform(h);
    curl_easy_cleanup(h);
    res.code = int(rc);
    res.ok = rc == CURLE_OK;
    res.cancelled = rc == CURLE_ABORTED_BY_CALLBACK && r.cancel && r.cancel->load();
    if (!res.ok) {
        std::string text = curl_easy_strerror(rc);
        // The buffer stays empty when libcurl has no further detail, and a detail equal to the
        // general text is not repeated.
        if (errbuf[0] && text != errbuf) text += ": " + std::string(errbuf);
        res.message = hide(text, r.password);
    }
    return res;
}

}  // namespace hd::net
