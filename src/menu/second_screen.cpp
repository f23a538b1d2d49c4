#include "menu/second_screen.h"

#include <optional>

#include "core/globals.h"

namespace hd::menu {

namespace {
std::optional<std::chrono::steady_clock::time_point>& lastStart() {
    static std::optional<std::chrono::steady_clock::time_point> t;
    return t;
}
}  // namespace

core::DisplayStart startSecondScreen() {
    if (!core::dualScreenOn()) return core::DisplayStart::Off;
    core::Globals& g = core::globals();
    // A row table without its row gets one, flag -1, before the flag is read.
    if (!core::ensureHandover() || !g.free) return core::DisplayStart::Failed;
    const auto now = std::chrono::steady_clock::now();
    if (lastStart() && now - *lastStart() < kDisplayStartGrace) {
        const std::optional<int> flag = core::readDisplayFlag(*g.free);
        if (flag && *flag >= 0 && !core::displayAlive(g.workDir)) return core::DisplayStart::Running;
    }
    const core::DisplayStart r = core::startCustomerDisplay();
    if (r == core::DisplayStart::Started) lastStart() = now;
    return r;
}

void forgetDisplayStart() {
    lastStart().reset();
}

}  // namespace hd::menu
