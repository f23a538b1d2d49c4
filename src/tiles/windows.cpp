#include "tiles/windows.h"

#include "tiles/sale_windows.h"

namespace hd::tiles {

void registerWindows() {
    registerSaleWindows();
}

}  // namespace hd::tiles
