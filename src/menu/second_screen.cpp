#include "menu/second_screen.h"

#include <QLockFile>
#include <QGuiApplication>
#include <QScreen>
#include <fstream>

#include "core/globals.h"
#include "core/named/advanced.h"
#include "core/startup.h"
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

namespace {

// The screen-size setting is left to 自動判斷: the frame takes the whole desktop.
bool screenSizeUnset() {
    return core::screenSize().first == 0;
}

std::string screenSizeRemedy() {
    return "請至 " + settings::settingPlace(settings::named::screenSize) +
           " 選收銀螢幕的解析度(例如 1024x768),關閉本系統重新進入後,本系統的視窗就只在收銀的螢幕上";
}

}  // namespace

bool wideDesktop(const QRect& desktop, int screens) {
    if (screens != 1 || !desktop.isValid()) return false;
    const core::DisplayPlace p = core::displayPlace();
    const QRect display(p.left, p.top, p.width, p.height);
    // The customer's monitor beside the cashier's on this desktop, or a desktop wider than any one
    // monitor is.
    const bool beside = core::dualScreenOn() && desktop.contains(display) && display != desktop;
    return beside || desktop.width() * 10 > desktop.height() * kWidestMonitorTenths;
}

core::Outcome displayOnScreenNotice(const QRect& cashierArea, bool wide) {
    const core::DisplayPlace p = core::displayPlace();
    if (!cashierArea.intersects(QRect(p.left, p.top, p.width, p.height))) return {};
    std::string text = "客戶顯示的視窗(左 " + std::to_string(p.left) + "、上 " + std::to_string(p.top) + "、寬 " +
                       std::to_string(p.width) + "、高 " + std::to_string(p.height) +
                       ")落在收銀的視窗上,客戶看不到它,它也不會蓋住收銀畫面。\n";
    // Two monitors as one desktop: the cashier's window spans both until its size is set.
    if (wide && screenSizeUnset()) text += "收銀的視窗橫跨兩個螢幕:" + screenSizeRemedy() + "。\n";
    text += "客戶顯示需要第二個螢幕,或請至 " + settings::settingPage(settings::named::secondScreenWidth) +
            " 設定「[03]視窗版面」與「[04]視窗位置」,讓它落在客戶的螢幕上。";
    return core::Outcome::info(text);
}

core::Outcome wideDesktopNotice(const QRect& desktop, int screens) {
    if (!screenSizeUnset() || !wideDesktop(desktop, screens)) return {};
    return core::Outcome::info("這個桌面寬 " + std::to_string(desktop.width()) + "、高 " +
                               std::to_string(desktop.height()) +
                               ",是並排的兩個螢幕,而收銀螢幕的解析度是「自動判斷」:本系統的視窗會橫跨兩個螢幕。\n" +
                               screenSizeRemedy() + "。");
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
    const bool wide = wideDesktop(screen->geometry(), static_cast<int>(QGuiApplication::screens().size()));
    if (const core::Outcome notice = displayOnScreenNotice(area, wide)) {
        said = true;
        tell(notice);
    }
    return r;
}

}  // namespace hd::menu
