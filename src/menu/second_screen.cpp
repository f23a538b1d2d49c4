#include "menu/second_screen.h"

#include <QLockFile>
#include <QScreen>
#include <fstream>

#include "core/globals.h"
#include "core/named/advanced.h"
#include "settings/setting_place.h"
#include "ui/forms/main_frame.h"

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

namespace hd::menu {

core::Outcome displayOnScreenNotice(const QRect& cashierArea) {
    const core::DisplayPlace p = core::displayPlace();
    if (!cashierArea.intersects(QRect(p.left, p.top, p.width, p.height))) return {};
    return core::Outcome::info("客戶顯示的視窗(左 " + std::to_string(p.left) + "、上 " +
                               std::to_string(p.top) + "、寬 " + std::to_string(p.width) + "、高 " +
                               std::to_string(p.height) +
                               ")落在收銀的螢幕上,客戶看不到它,它也不會蓋住收銀畫面:客戶顯示需要第二個螢幕,"
                               "或請至 " +
                               settings::settingPage(settings::named::secondScreenWidth) +
                               " 設定「[03]視窗版面」與「[04]視窗位置」,"
                               "讓它落在客戶的螢幕上。");
}

core::DisplayStart startSecondScreenFor(QWidget& cashier, const core::Tell& tell) {
    const core::DisplayStart r = startSecondScreen();
    if (r != core::DisplayStart::Started && r != core::DisplayStart::Running) return r;
    // The display never takes the focus itself; where a window manager gives it all the same, the
    // cashier takes it back.
    if (r == core::DisplayStart::Started) ui::keepFocusFor(std::chrono::seconds(10));
    static bool said = false;
    if (said) return r;
    const QScreen* screen = cashier.screen();
    if (!screen) return r;
    const QRect area = cashier.window()->frameGeometry() & screen->geometry();
    if (const core::Outcome notice = displayOnScreenNotice(area)) {
        said = true;
        tell(notice);
    }
    return r;
}

}  // namespace hd::menu
