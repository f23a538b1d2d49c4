#include "ordering/windows.h"

#include "ordering/choice_windows.h"
#include "ordering/promo_windows.h"
#include "ordering/split_form.h"
#include "ordering/taste_windows.h"
#include "ui/forms/window_table.h"

namespace hd::ordering {

void registerWindows() {
    registerPromotionWindows();
    registerChoiceWindows();
    ui::registerWindow("sptable", "拆桌", [](QWidget* parent, const QVariantList& args) {
        Sptable w(args, parent);
        return w.run();
    });
    registerTasteWindows();
}

}  // namespace hd::ordering
