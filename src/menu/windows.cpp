/*
 * Registers the main menu as "funhk"; the opener reads two integers, runs the window and returns
 * an empty variant.
 */
#include "menu/windows.h"

#include "menu/funhk.h"
#include "ui/forms/window_table.h"

namespace hd::menu {

void registerWindows() {
    ui::registerWindow("funhk", "主選單", [](QWidget* parent, const QVariantList& args) {
        Funhk w(args.value(0).toInt(), args.value(1).toInt(), parent);
        w.run();
        return QVariant();
    });
}

}  // namespace hd::menu
