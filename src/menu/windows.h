#pragma once
// The main menu's windows in the window table.
namespace hd::menu {

// "funhk": the main menu, opened with the screen's width and height.
void registerWindows();

}  // namespace hd::menu
