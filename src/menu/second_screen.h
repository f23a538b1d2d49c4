#pragma once
// The counter tile's start of the customer display on the second screen (core/handover.h decides
// by the run flag and the display's lock file). A display this program has just started holds its
// lock only once its process is up; until then, for a short while, a further press counts it as
// running, so two quick presses start one display.
#include <chrono>

#include "core/handover.h"

namespace hd::menu {

core::DisplayStart startSecondScreen();
// How long a display just started counts as running without its lock.
inline constexpr std::chrono::seconds kDisplayStartGrace{10};
// Forgets the last start (a new working folder in tests).
void forgetDisplayStart();

}  // namespace hd::menu
