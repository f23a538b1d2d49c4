#include "platform/libs/libs.h"

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <stdexcept>

namespace hd::libs {

void* symbol(const char* soname, const char* name) {
    static std::mutex m;
    static std::map<std::string, void*> opened;
    std::lock_guard<std::mutex> lock(m);
    void*& lib = opened[soname];
    if (!lib) {
        // Its own functions first: a library this process has loaded already answers with its own.
        lib = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
        if (!lib) throw std::runtime_error(std::string("the library ") + soname + " cannot be loaded: " + dlerror());
    }
    void* f = dlsym(lib, name);
    if (!f) throw std::runtime_error(std::string("the library ") + soname + " has no " + name);
    return f;
}

}  // namespace hd::libs
