#include "platform/libs/libs.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <mutex>

namespace hd::libs {

namespace {

// This system's own modules, and what each serves.
const std::vector<Library>& modules() {
    static const std::vector<Library> all = {
        {"libhdjs.so", "報表運算式與網站程式"},
        {"libhdnet.so", "網路交換"},
    };
    return all;
}

std::string servedBy(const std::string& soname) {
    for (const Library& l : libraries())
        if (l.soname == soname) return l.serves;
    for (const Library& l : modules())
        if (l.soname == soname) return l.serves;
    return {};
}

// The folder of the running program.
std::string programFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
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

namespace {

// The function `name` of the library known as `library`, opened the first time by `open` (which
// answers the handle, or nullptr with the reason in its argument) and kept.
void* functionOf(const char* library, const char* name, void* (*open)(const char*, std::string&)) {
    static std::mutex m;
    static std::map<std::string, void*> opened;
    std::lock_guard<std::mutex> lock(m);
    void*& lib = opened[library];
    if (!lib) {
        std::string why;
        lib = open(library, why);
        if (!lib) throw Unavailable(library, why.empty() ? "unknown" : why);
    }
    void* f = dlsym(lib, name);
    if (!f) throw Unavailable(library, std::string("no function ") + name);
    return f;
}

void* openSystemLibrary(const char* soname, std::string& why) {
    // Its own functions first: a library this process has loaded already answers with its own.
    void* lib = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (const char* e = lib ? nullptr : dlerror()) why = e;
    return lib;
}

void* openModule(const char* file, std::string& why) {
    for (const std::string& folder : {programFolder(), std::string(HD_MODULE_DIR)}) {
        if (folder.empty()) continue;
        const std::string path = folder + "/" + file;
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) {
            if (why.empty()) why = path + " not found";
            continue;
        }
        if (void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return lib;
        const char* e = dlerror();
        why = path + ": " + (e ? e : "unknown");
    }
    return nullptr;
}

}  // namespace

void* symbol(const char* soname, const char* name) {
    return functionOf(soname, name, openSystemLibrary);
}

void* moduleSymbol(const char* file, const char* name) {
    return functionOf(file, name, openModule);
}

}  // namespace hd::libs
