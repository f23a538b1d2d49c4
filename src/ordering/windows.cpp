#include "ordering/windows.h"

#include "ordering/choice_windows.h"
#include "ordering/promo_windows.h"
#include "ordering/taste_windows.h"

namespace hd::ordering {

void registerWindows() {
    registerPromotionWindows();
    registerChoiceWindows();
    registerTasteWindows();
}

}  // namespace hd::ordering
