/*
 * Keeps one process-wide list of window openers and runs them by name. Registration, lookup and
 * opening all go through find(), which ignores case, so "Goods" and "goods" are the same window.
 */
#include "ui/forms/window_table.h"

#include <algorithm>

#include "ui/forms/main_frame.h"

namespace hd::ui {

namespace {
std::vector<WindowEntry>& table() {
    static std::vector<WindowEntry> t;
    // Created on first call, so a registration made during static initialisation still finds a
    // constructed list.
    return t;
}
std::vector<WindowEntry>::iterator find(const QString& name) {
    auto& t = table();
    return std::find_if(t.begin(), t.end(),
                        [&](const WindowEntry& e) { return e.name.compare(name, Qt::CaseInsensitive) == 0; });
}
}  // namespace

void registerWindow(const QString& name, const QString& caption, WindowOpener open) {
    if (auto it = find(name); it != table().end()) {
        // The entry keeps its place and the spelling of its first registration; only caption and
        // opener change.
        it->caption = caption;
        it->open = std::move(open);
        return;
    }
    table().push_back({name, caption, std::move(open)});
}

void unregisterWindow(const QString& name) {
    if (auto it = find(name); it != table().end()) table().erase(it);
}

bool windowRegistered(const QString& name) {
    return find(name) != table().end();
}

std::vector<WindowEntry> registeredWindows() {
    return table();
}

QVariant openWindow(const QString& name, QWidget* parent, const QVariantList& args, const QString& what) {
    // An entry registered with an empty opener is treated like an unknown name and ends in the
    // dialog below.
    if (auto it = find(name); it != table().end() && it->open) {
        const WindowOpener open = it->open;  // the opener may register or unregister windows itself
        return open(parent, args);
    }
    notBuiltDialog(parent, what.isEmpty() ? name : what, {what.isEmpty() ? name : what + " (" + name + ")"});
    return {};
}

}  // namespace hd::ui
