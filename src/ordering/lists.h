#pragma once
// The lists of the ordering screen: the menu, category, flavour-group and set-meal-group presses that
// fill a container with the first page of their list, and the pager that turns its pages. Each press
// answers no, with kNoChannel for its window to show, when the data cannot be read; what it did by
// then stays.
#include <string>

#include "core/outcome.h"
#include "ordering/host.h"

namespace hd::ordering {

inline const core::Outcome kNoChannel = core::Outcome::info("無法建立通道,請重新進入系統");
// The restaurant data not read or not written, as the ordering rules hand it back.
inline core::Outcome noChannel() {
    return kNoChannel;
}

// The page rule: R rows on N buttons take ceil(R / (N - 1)) pages.
int pageCount(long long rows, int buttons);

// The number of menus, for the host's first page of them.
long long menuCount(db::Database& d);

// Clears a container: every button hidden and reset, default font and back colour, pager hidden.
void clearList(OrderingHost& host, Container c);

// Menu button: current menu, its categories on kindctn and the first category's goods on goodctn.
core::Reply menuPress(OrderingHost& host, const std::string& tsmno);
// Category button: current menu and category, the category's goods on goodctn (page 1).
core::Reply categoryPress(OrderingHost& host, const std::string& tsmno, long long kpkno);
// Flavour-group and set-meal-group buttons: the group's items, marked from the choice strings.
core::Reply flavourGroupPress(OrderingHost& host, const std::string& grntno);
core::Reply setMealGroupPress(OrderingHost& host, const std::string& grntno);

// The menu pager `point1` of a container: ppmode 1 menus, 2 categories, 3 goods; other modes only
// refresh. `forward` is the next button, otherwise the back button.
core::Reply menuPagerPress(OrderingHost& host, int ppmode, bool forward);

// The pagers of the flavour items (flavour window) and the set-meal items (set-meal window): mode 3
// turns the items of the group in view, marked from the choice string; other modes only refresh.
core::Reply itemPagerPress(OrderingHost& host, Container c, int ppmode, bool forward);

}  // namespace hd::ordering
