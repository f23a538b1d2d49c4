/*
 * Fills the window table for the cashier: `output4` here, the rest through one register call per
 * group.
 */
#include "cashier/windows.h"

#include "cashier/checkrecp.h"
#include "cashier/desk_windows.h"
#include "cashier/keypad_windows.h"
#include "cashier/output4.h"
#include "cashier/payform.h"
#include "cashier/pickers.h"
#include "cashier/points_windows.h"
#include "ui/forms/window_table.h"

namespace hd::cashier {

void registerWindows() {
    ui::registerWindow("output4", "前台收銀", [](QWidget* parent, const QVariantList& args) {
        // An argument left out counts as 0, because value() past the list's end gives an invalid
        // QVariant.
        Output4 w(parent, args.value(0).toInt(), args.value(1).toInt());
        w.run();
        return QVariant();
    });
    registerPickers();
    registerKeypadWindows();
    registerPayform();
    registerPointWindows();
    registerCheckrecp();
    registerDeskWindows();
}

}  // namespace hd::cashier
