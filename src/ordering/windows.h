#pragma once
// Puts the ordering buttons' own windows into the window table: the promotion pickers `getitemg`
// and `getrnmenui2` (promo_windows.h), the size-and-flavour window `rnbomadd1` and the set-meal
// window `rnbomadd2` (choice_windows.h).
namespace hd::ordering {
void registerWindows();
}
