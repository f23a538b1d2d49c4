#pragma once
// The windows of the settings subsystem in the window table.
namespace hd::settings {

// "setmark" (一般參數) and "advmark" (進階參數), each after the right of that name.
void registerWindows();

}  // namespace hd::settings
