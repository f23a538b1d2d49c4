#pragma once
// The windows of the settings subsystem in the window table.
namespace hd::settings {

// "setmark" (一般參數, after the right of that name).
void registerWindows();

}  // namespace hd::settings
