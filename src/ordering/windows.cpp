#include "ordering/windows.h"

#include "ordering/split_form.h"
#include "ui/forms/window_table.h"

namespace hd::ordering {

void registerWindows() {
    ui::registerWindow("sptable", "拆桌", [](QWidget* parent, const QVariantList& args) {
        Sptable w(args, parent);
        return w.run();
    });
}

}  // namespace hd::ordering
