/*
 * Keeps a process-wide table from driver name to a library object it does not own; setting a null
 * pointer removes the name, so lookups give nullptr again.
 */
#include "platform/device/label_library.h"

#include <map>

namespace hd::device {

namespace {

std::map<std::string, LabelLibrary*>& bound() {
    static std::map<std::string, LabelLibrary*> m;
    return m;
}

}  // namespace

LabelLibrary* labelLibrary(const std::string& name) {
    auto it = bound().find(name);
    return it == bound().end() ? nullptr : it->second;
}

void setLabelLibrary(const std::string& name, LabelLibrary* library) {
    if (library)
        bound()[name] = library;
    else
        bound().erase(name);
}

}  // namespace hd::device
