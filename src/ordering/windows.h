#pragma once
// Puts the ordering buttons' own windows into the window table: the promotion pickers `getitemg`
// and `getrnmenui2` (promo_windows.h).
namespace hd::ordering {
void registerWindows();
}
