#pragma once
// The cashier's windows in the window table: the sales screen `output4` ("前台收銀"), which the
// login opens for a cashier and the main menu's counter tile for everybody, and its pick windows.
namespace hd::cashier {

void registerWindows();

}  // namespace hd::cashier
