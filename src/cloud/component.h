#pragma once
// The web-service component: every exchange with the cloud back office. The wizards build the
// messages and texts; the component sends them and answers the reply text. Our transport is one
// HTTPS form post per call to "<address>/<method>"; the keys go in the body, never in the address,
// and nothing here writes them anywhere. A call that does not complete answers "1" (the channel
// failed), so a lost exchange never reads as success.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace hd::cloud {

// The identities of every call, in this order on the wire: API key, API encryption key, company
// code, department code.
struct Keys {
    std::string apiKey, apiSecret, company, dept;
};

class WebService {
public:
    virtual ~WebService() = default;
    // One call: `method` with its named arguments; answers the reply text. The HTTP component
    // waits off the window's thread (core::waitOnNetwork) and throws core::TaskCancelled when the
    // user cancels; the runs catch it and say which of their steps were done.
    virtual std::string call(const std::string& method,
                             const std::vector<std::pair<std::string, std::string>>& args) = 0;

    // Upload_jv_* and Send_sqlcmd: mode, message or command text, K.
    std::string upload(const std::string& method, const std::string& mode, const std::string& text,
                       const Keys& k);
    std::string sendSqlcmd(const std::string& mode, const std::string& command, const Keys& k) {
        return upload("Send_sqlcmd", mode, command, k);
    }
    // Get_data_count: "status/count".
    std::string dataCount(const std::string& mode, const std::string& query, const Keys& k) {
        return upload("Get_data_count", mode, query, k);
    }
    // Get_data_sqlcmd1: one page of a remote table.
    std::string dataPage(const std::string& mode, const Keys& k, const std::string& table,
                         const std::string& keyField, const std::string& condition, int pageSize, int page);
    // Download_jv_sup, _possch, _stock, _sales: one page.
    std::string download(const std::string& method, const std::string& mode, const Keys& k, int pageSize,
                         int page, const std::string& condition);
};

// The component over HTTP(S) at `address` (the text of Webapi.dat, blanks and line ends trimmed).
std::unique_ptr<WebService> httpWebService(const std::string& address);

// How the wizards create the component at the start of each run: by default the HTTP one at the
// session's address. A factory answering null means the component cannot be created.
using ComponentFactory = std::function<std::unique_ptr<WebService>()>;
void setComponentFactory(ComponentFactory f);  // an empty one restores the default
std::unique_ptr<WebService> createComponent();

}  // namespace hd::cloud
