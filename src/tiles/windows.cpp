/*
 * Enters openers in the window table by name; those written out here build their window on the
 * stack, run it and return its answer.
 */
#include "tiles/windows.h"

#include <QVariantMap>

#include "tiles/bomadd_window.h"
#include "tiles/process_window.h"
#include "tiles/sale_windows.h"
#include "tiles/tare_window.h"
#include "ui/forms/window_table.h"

namespace hd::tiles {

void registerWindows() {
    for (const char* name : {"prbom1", "prbom1k"})
        ui::registerWindow(name, "加工項目選擇", [name](QWidget* parent, const QVariantList& args) {
            // The first argument is read as a map of variables; a call without arguments gives an
            // empty map.
            ProcessWindow w(name, fromVariables(args.value(0).toMap()), parent);
            return w.run();
        });
    ui::registerWindow("gettare", "載具重量", [](QWidget* parent, const QVariantList&) {
        TareWindow w(parent);
        return w.run();
    });
    registerSaleWindows();
    registerKitWindow();
}

}  // namespace hd::tiles
