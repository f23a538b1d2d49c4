/*
 * Registers four windows under the names they are opened by. Each entry builds its window on the
 * stack in the caller's session, runs it and destroys it on return.
 */
#include "cashier/desk_windows.h"

#include "cashier/dateopt.h"
#include "cashier/delivery.h"
#include "cashier/printgroup.h"
#include "cashier/ticketlist.h"
#include "core/globals.h"
#include "ui/controls/controls.h"
#include "ui/forms/window_table.h"

namespace hd::cashier {

namespace {

// Without a form set around the parent the global session is used, and it must exist by then.
db::DataSession& sessionOf(QWidget* parent) {
    if (ui::StdForms* f = ui::FrameworkControl::formSetOf(parent)) return f->session();
    return *core::globals().session;
}

}  // namespace

void registerDeskWindows() {
    ui::registerWindow("dateopt", "日報表操作視窗", [](QWidget* parent, const QVariantList&) {
        Dateopt w(sessionOf(parent), parent);
        w.run();
        return QVariant();
    });
    ui::registerWindow("ticketlist", "銷售票券明細", [](QWidget* parent, const QVariantList&) {
        Ticketlist w(sessionOf(parent), parent);
        w.run();
        return QVariant();
    });
    // Only this entry returns the result of run(). A missing argument becomes an empty string, and
    // the window then opens without searching.
    ui::registerWindow("delivery", "外送資料查詢系統", [](QWidget* parent, const QVariantList& args) {
        Delivery w(sessionOf(parent), args.value(0).toString(), parent);
        return w.run();
    });
    ui::registerWindow("printgroup", "列印組別", [](QWidget* parent, const QVariantList& args) {
        Printgroup w(args.value(0).toInt(), sessionOf(parent), parent);
        w.run();
        return QVariant();
    });
}

}  // namespace hd::cashier
