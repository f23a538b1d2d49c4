#pragma once
// The counter tile's start of the customer display on the second screen (core/handover.h decides
// by the run flag and the display's lock file). A display just started holds its lock only once
// its process is up; until then, for a short while, a further press counts it as running, so two
// quick presses start one display. The decision is taken under a lock file of the working folder,
// and the time of the last start is kept there, so two programs of one station start one display
// too.
#include <QRect>
#include <QWidget>
#include <chrono>
#include <string>
#include <filesystem>

#include "core/handover.h"
#include "core/outcome.h"

namespace hd::menu {

core::DisplayStart startSecondScreen();
// The counter tile's start as the cashier sees it: the display started or found running, the
// cashier's window keeps the focus, and once a run, when the display's window lies on the part of
// the screen that the window of `cashier` takes, the cashier is told through `tell` that it needs a
// second screen or its place set. (Two monitors side by side can be one screen of the desktop: the
// display beside the cashier's window is on the customer's.)
core::DisplayStart startSecondScreenFor(QWidget& cashier, const core::Tell& tell);
// Whether a desktop of `screens` screens is two monitors side by side as one screen: the customer
// display's window lies beside another part of it, or it is wider than any one monitor (21:9).
bool wideDesktop(const QRect& desktop, int screens);
inline constexpr int kWidestMonitorTenths = 24;  // width to height, in tenths
// The message of a display on the cashier's screen, naming the settings page (and first, on a
// `wide` desktop while the screen-size setting 一般參數 [09] is left to 自動判斷, that setting: the
// cashier's window then spans both monitors); nothing when the display's window lies on no part of
// `cashierArea`.
core::Outcome displayOnScreenNotice(const QRect& cashierArea, bool wide = false);
// The start's notice of a wide desktop while 一般參數 [09] is left to 自動判斷: every window of the
// program spans both monitors. It names [09]. Nothing when [09] is set or the desktop is not wide.
core::Outcome wideDesktopNotice(const QRect& desktop, int screens);
// How long a display just started counts as running without its lock.
inline constexpr std::chrono::seconds kDisplayStartGrace{10};
// The files of the decision in the working folder: its lock, and the mark of the last start.
std::filesystem::path displayStartLockPath(const std::filesystem::path& workDir);
std::filesystem::path displayStartedPath(const std::filesystem::path& workDir);

}  // namespace hd::menu
