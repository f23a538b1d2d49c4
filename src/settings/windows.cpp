#include "settings/windows.h"

#include "core/globals.h"
#include "core/rights.h"
#include "settings/advmark.h"
#include "settings/setmark.h"
#include "settings/setting_place.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"

namespace hd::settings {

void registerWindows() {
    ui::registerWindow("setmark", "一般參數", [](QWidget* parent, const QVariantList&) {
        if (!ui::checkRight(core::FunRight::GeneralSettings)) return QVariant();
        Setmark w(parent, core::globals().session.get());
        w.run();
        return QVariant();
    });
    ui::registerWindow("advmark", "進階參數", [](QWidget* parent, const QVariantList& args) {
        if (!ui::checkRight(core::FunRight::AdvancedSettings)) return QVariant();
        Advmark w(parent, core::globals().session.get(), args);
        w.run();
        return QVariant();
    });
}

}  // namespace hd::settings
