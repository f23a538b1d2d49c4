#pragma once
// The members subsystem's windows join the window table from here; main() calls it once.
#include "members/sales.h"

namespace hd::members {

inline void registerWindows() {
    registerSalesWindows();
}

}  // namespace hd::members
