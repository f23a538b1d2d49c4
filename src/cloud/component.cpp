/*
 * Turns each cloud operation into a flat list of named form fields and sends it as one post.
 * upload, dataPage and download only arrange the mode, the keys and their own fields, then go
 * through the virtual call(), so a component put in by setComponentFactory serves them too.
 * createComponent picks that factory or the HTTP component at the session's address. Replies come
 * back as raw text for the caller to read.
 */
#include "cloud/component.h"

#include "core/globals.h"
#include "core/task.h"
#include "platform/net/http.h"
#include "platform/text/trimmed.h"

namespace hd::cloud {

namespace {

using Args = std::vector<std::pair<std::string, std::string>>;

void addKeys(Args& a, const Keys& k) {
    a.insert(a.end(),
             {{"apikey", k.apiKey}, {"apisecret", k.apiSecret}, {"company", k.company}, {"dept", k.dept}});
}

class HttpWebService final : public WebService {
public:
    // Trailing slashes go, so that the one added in call() stands alone: "host/api//" becomes
    // "host/api".
    explicit HttpWebService(std::string address) : address_(std::move(address)) {
        while (!address_.empty() && address_.back() == '/') address_.pop_back();
    }
    std::string call(const std::string& method, const Args& args) override {
        net::HttpPost p;
        p.url = address_ + "/" + method;
        p.fields = args;
        // The call on a thread of its own, in the run's window: a back office that never answers
        // is left by the user's cancel, which ends the run (the caller says which steps went).
        net::HttpResult r;
        // False means a cancel: the exception leaves instead of a reply, so it cannot be taken for
        // the failure text "1".
        if (!core::waitOnNetwork(core::globals().english() ? "Cloud data exchange" : "雲端資料交換",
                                 [&](const std::atomic<bool>* cancel) {
                                     p.cancel = cancel;
                                     r = net::postForm(p);
                                 }))
            throw core::TaskCancelled();
        return r.ok ? r.body : "1";
    }

private:
    std::string address_;
};

// A function-local static is built at first use, so a factory can be set whatever the order of
// static initialisation.
ComponentFactory& factory() {
    static ComponentFactory f;
    return f;
}

}  // namespace

std::string WebService::upload(const std::string& method, const std::string& mode, const std::string& text,
                               const Keys& k) {
    Args a = {{"mode", mode}, {"text", text}};
    addKeys(a, k);
    return call(method, a);
}

std::string WebService::dataPage(const std::string& mode, const Keys& k, const std::string& table,
                                 const std::string& keyField, const std::string& condition, int pageSize,
                                 int page) {
    Args a = {{"mode", mode}};
    addKeys(a, k);
    a.insert(a.end(), {{"table", table},
                       {"key", keyField},
                       {"condition", condition},
                       {"pagesize", std::to_string(pageSize)},
                       {"page", std::to_string(page)}});
    return call("Get_data_sqlcmd1", a);
}

std::string WebService::download(const std::string& method, const std::string& mode, const Keys& k,
                                 int pageSize, int page, const std::string& condition) {
    Args a = {{"mode", mode}};
    addKeys(a, k);
    a.insert(
        a.end(),
        {{"pagesize", std::to_string(pageSize)}, {"page", std::to_string(page)}, {"condition", condition}});
    return call(method, a);
}

std::unique_ptr<WebService> httpWebService(const std::string& address) {
    // Trimmed first: a line end after the last slash would hide that slash from the constructor's
    // loop.
    return std::make_unique<HttpWebService>(std::string(trimmedOf(address, " \t\r\n")));
}

void setComponentFactory(ComponentFactory f) {
    factory() = std::move(f);
}

std::unique_ptr<WebService> createComponent() {
    // A null from a set factory is passed on; only an empty factory falls back to HTTP.
    if (factory()) return factory()();
    return httpWebService(core::globals()._xwebapi);
}

}  // namespace hd::cloud
