/*
 * Enters the consignment windows, their pickers and the layout-adjust windows in the window table.
 * Each entry stores a function that builds its window when it is opened, so nothing is created
 * here.
 */
#include "consignment/windows.h"

#include "consignment/consign_search.h"
#include "consignment/consign_window.h"
#include "consignment/pcgoods.h"
#include "core/globals.h"
#include "ui/controls/controls.h"
#include "ui/forms/adjust.h"
#include "ui/forms/window_table.h"

namespace hd::consignment {

void registerWindows() {
    for (const DocKind* k : {&consignmentIn(), &consumption()}) {
        // The kind is captured as a pointer and used when the window opens, so the DocKind must
        // last as long as the registration.
        ui::registerWindow(k->formSet, k->caption, [k](QWidget* parent, const QVariantList&) {
            DocWindow w(*k, parent);
            w.run();
            return QVariant();
        });
    }
    ui::registerWindow("pcgoods", "會員寄倉庫存", [](QWidget* parent, const QVariantList&) {
        db::DataSession* s = core::globals().session.get();
        // The calling form set's session takes precedence over the global one; with neither, no
        // report opens.
        if (ui::StdForms* f = ui::FrameworkControl::formSetOf(parent)) s = &f->session();
        if (s) {
            StoredGoodsReport w(*s, parent);
            w.run();
        }
        return QVariant();
    });
    registerPickers();
    using T = ui::AdjustWindow::Template;
    for (auto [adjust, layout] : {std::pair{"scr_pctmsin", "rpctmsin"}, std::pair{"scr_pujmop", "rpujmop"},
                                  std::pair{"scr_pcgoods", "rpcgoods"}})
        ui::registerAdjustWindow({adjust, T::Report, "調整處理視窗", {{"報表格式", layout}}});
}

}  // namespace hd::consignment
