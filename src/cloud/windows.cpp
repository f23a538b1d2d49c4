/*
 * Enters the cloud windows in the window table under the names they are opened by. Each opening
 * builds a fresh window that lives only until its run() returns, so no state carries over.
 */
#include "cloud/windows.h"

#include "cloud/downsys.h"
#include "cloud/updsys.h"
#include "cloud/updsysfire.h"
#include "ui/forms/window_table.h"

namespace hd::cloud {

void registerWindows() {
    ui::registerWindow("updsys", "上傳精靈", [](QWidget* parent, const QVariantList& args) {
        // Without an argument the mark is 0.
        Updsys w(args.isEmpty() ? 0 : args.front().toInt(), parent);
        w.run();
        return QVariant();
    });
    ui::registerWindow("updsysfire", "上傳精靈", [](QWidget* parent, const QVariantList&) {
        Updsysfire w(parent);
        w.run();
        return QVariant();
    });
    ui::registerWindow("downsys", "下載精靈", [](QWidget* parent, const QVariantList&) {
        Downsys w(parent);
        w.run();
        return QVariant();
    });
}

}  // namespace hd::cloud
