#pragma once
// The start-up and shutdown steps of the cashier program that need no window.
#include <string>
#include <utility>

#include "core/outcome.h"

namespace hd::core {

// After load type 1: the session values before login, the search path list, the web-service
// address, the version upgrade, the audit-log archive, the in-memory settings of every start, the
// reminder mark and the stale display files. Returns false when the program must end (a declined
// or impossible version upgrade). Without the data open (a server out of reach at the start) the
// version upgrade waits for versionUpgrade() once it is. The upgrade asks and says through `tell`
// (the program passes ui::showOutcome).
bool startupSteps(const std::string& version, const Tell& tell);
// The version upgrade alone, when string 1 position 105 asks for the check and the settings file
// records another version: false when the program must end.
bool versionUpgrade(const Tell& tell);

// A completed re-index or structure update asks the program to end once control is back in the
// main event loop: from the main menu, when the user leaves it (the login window's exit steps do
// not run); at start-up the request has no effect and is cleared.
void requestMainLoopEnd();
bool mainLoopEndRequested();
void clearMainLoopEnd();

// The layout mode and width class for a main window of `width` on a display of `displayWidth`.
std::pair<int, int> layoutMode(int width, int displayWidth);
// Main window size by string 5 position 321 (0 0: maximised).
std::pair<int, int> screenSize();
// The main window's caption.
std::string mainCaption();

}  // namespace hd::core
