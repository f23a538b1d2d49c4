#pragma once
// The windows of the members subsystem in the window table, and its pick windows by name.
namespace hd::members {

void registerWindows();

}  // namespace hd::members
