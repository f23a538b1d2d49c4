#include "menu/second_screen.h"

#include <QLockFile>
#include <fstream>

#include "core/globals.h"

namespace hd::menu {

namespace fs = std::filesystem;

fs::path displayStartLockPath(const fs::path& workDir) {
    return workDir / "guestview.start.lock";
}
fs::path displayStartedPath(const fs::path& workDir) {
    return workDir / "guestview.started";
}

namespace {

// A start was made within the grace (a mark from the future, after the clock was set back, is none).
bool startedLately(const fs::path& workDir) {
    std::error_code ec;
    const auto when = fs::last_write_time(displayStartedPath(workDir), ec);
    if (ec) return false;
    const auto age = fs::file_time_type::clock::now() - when;
    return age >= fs::file_time_type::duration::zero() && age < kDisplayStartGrace;
}

}  // namespace

core::DisplayStart startSecondScreen() {
    if (!core::dualScreenOn()) return core::DisplayStart::Off;
    core::Globals& g = core::globals();
    // A row table without its row gets one, flag -1, before the flag is read.
    if (!core::ensureHandover() || !g.free) return core::DisplayStart::Failed;
    QLockFile decide(QString::fromStdString(displayStartLockPath(g.workDir).string()));
    decide.setStaleLockTime(30000);
    if (!decide.tryLock(5000)) return core::DisplayStart::Failed;
    if (startedLately(g.workDir)) {
        const std::optional<int> flag = core::readDisplayFlag(*g.free);
        if (flag && *flag >= 0 && !core::displayAlive(g.workDir)) return core::DisplayStart::Running;
    }
    const core::DisplayStart r = core::startCustomerDisplay();
    if (r == core::DisplayStart::Started)
        std::ofstream(displayStartedPath(g.workDir), std::ios::trunc) << "1\n";
    return r;
}

}  // namespace hd::menu
