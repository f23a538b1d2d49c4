#pragma once
// The windows of the goods tiles, in the window table.
namespace hd::tiles {

void registerWindows();

}  // namespace hd::tiles
