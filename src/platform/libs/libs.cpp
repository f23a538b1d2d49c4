#include "platform/libs/libs.h"

#include <dlfcn.h>

#include <map>
#include <mutex>

namespace hd::libs {

namespace {

std::string servedBy(const std::string& soname) {
    for (const Library& l : libraries())
        if (l.soname == soname) return l.serves;
    return {};
}

std::string toldIn(const std::string& library, const std::string& reason, bool english) {
    if (english) return "The library " + library + " cannot be loaded: " + reason;
    const std::string serves = servedBy(library);
    return "無法載入程式庫 " + library + (serves.empty() ? "" : "(" + serves + ")") + ":" + reason;
}

}  // namespace

// The text of the error is the user's, as every place that shows an error's text says it.
Unavailable::Unavailable(std::string lib, std::string why)
    : std::runtime_error(toldIn(lib, why, false)), library(std::move(lib)), reason(std::move(why)) {}

const std::vector<Library>& libraries() {
    static const std::vector<Library> all = {
        {HD_SONAME_PQ, "資料庫伺服器連線"}, {HD_SONAME_CURL, "網路連線與郵件"},
        {HD_SONAME_CUPS, "印表機"},         {HD_SONAME_XLSXWRITER, "Excel檔匯出"},
        {HD_SONAME_ZINT, "條碼"},           {HD_SONAME_QRENCODE, "QR碼"},
        {HD_SONAME_OPENCC, "繁簡轉換"},     {HD_SONAME_CRYPTO, "密碼與加密"},
    };
    return all;
}

std::string Unavailable::told(bool english) const {
    return toldIn(library, reason, english);
}

void* symbol(const char* soname, const char* name) {
    static std::mutex m;
    static std::map<std::string, void*> opened;
    std::lock_guard<std::mutex> lock(m);
    void*& lib = opened[soname];
    if (!lib) {
        // Its own functions first: a library this process has loaded already answers with its own.
        lib = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            const char* why = dlerror();
            throw Unavailable(soname, why ? why : "unknown");
        }
    }
    void* f = dlsym(lib, name);
    if (!f) throw Unavailable(soname, std::string("no function ") + name);
    return f;
}

}  // namespace hd::libs
