#include "ordering/windows.h"

#include "ordering/choice_windows.h"
#include "ordering/promo_windows.h"
#include "ordering/split_form.h"
#include "ordering/taste_windows.h"
#include "staff/chklogin.h"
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
    // The order's staff keypad of the table button (7/323 not '0'): the shift keypad's account,
    // password and shift, answered as the shift keypad answers.
    ui::registerWindow("class3", "點餐人員", [](QWidget* parent, const QVariantList&) {
        const staff::ShiftChangeAnswer a = staff::class2(parent);
        return QVariant(QVariantMap{{"cUserno", a.cUserno}, {"cSchno", a.cSchno}});
    });
}

}  // namespace hd::ordering
