#pragma once
// The windows of goods, suppliers and the touch catalogue in the window table, their pickers as
// pick windows and their layout-adjust windows.
namespace hd::inventory {

void registerWindows();

}  // namespace hd::inventory
