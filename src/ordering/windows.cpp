#include "ordering/windows.h"

#include "ordering/choice_windows.h"
#include "ordering/promo_windows.h"

namespace hd::ordering {

void registerWindows() {
    registerPromotionWindows();
    registerChoiceWindows();
}

}  // namespace hd::ordering
