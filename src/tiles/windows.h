#pragma once
// The windows the tiles open that nothing else provides, in the window table: the process form
// (`prbom1`, `prbom1k`, process_window.h), the tare window (`gettare`, tare_window.h) and the kit
// window (`bomadd`, bomadd_window.h).
// Each answers as a map of the caller's variables.
namespace hd::tiles {

void registerWindows();

}  // namespace hd::tiles
