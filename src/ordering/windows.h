#pragma once
// Puts the ordering buttons' own windows into the window table: the promotion pickers `getitemg`
// and `getrnmenui2` (promo_windows.h), the size-and-flavour window `rnbomadd1` and the set-meal
// window `rnbomadd2` (choice_windows.h), the split form `sptable` "拆桌" (split_form.h), and the
// taste-set window `flavorform` and the promotion picker `getpromo` of the picture menus
// (taste_windows.h).
namespace hd::ordering {
void registerWindows();
}
