#include "cashbook/windows.h"

#include "cashbook/cash.h"
#include "cashbook/cashquick.h"
#include "cashbook/costi.h"
#include "cashbook/pcashd.h"
#include "cashbook/pcashfmt.h"
#include "cashbook/pickers.h"
#include "cashbook/vouchers.h"
#include "ui/forms/adjust.h"
#include "ui/forms/window_table.h"

namespace hd::cashbook {

namespace {

// The voucher window's session, for the windows that work on its open voucher; nullptr when the
// opener has none open.
db::DataSession* voucherSession(QWidget* parent) {
    ui::StdForms* f = ui::FrameworkControl::formSetOf(parent);
    if (!f || !f->session().used(kVouchers) || !f->session().used(kLines)) return nullptr;
    return &f->session();
}

}  // namespace

void registerWindows() {
    // Opened by the menu's cash-book page with its column and row, which only place a window.
    ui::registerWindow("costi", "科目檔", [](QWidget* parent, const QVariantList&) {
        Costi w(parent);
        w.run();
        return QVariant();
    });
    ui::registerWindow("cash", "收支檔", [](QWidget* parent, const QVariantList&) {
        Cash w(parent);
        w.run();
        return QVariant();
    });
    ui::registerWindow("pcashd", "收支明細", [](QWidget* parent, const QVariantList&) {
        Pcashd w(parent);
        w.run();
        return QVariant();
    });
    // The voucher window's own: on its buffers, in its session.
    ui::registerWindow("cashquick", {}, [](QWidget* parent, const QVariantList&) {
        if (db::DataSession* s = voucherSession(parent)) {
            CashQuick w(*s, parent);
            w.run();
        }
        return QVariant();
    });
    ui::registerWindow("pcashfmt", {}, [](QWidget* parent, const QVariantList& args) {
        if (db::DataSession* s = voucherSession(parent)) {
            Pcashfmt w(*s, args.value(0).toString(), parent);
            w.run();
        }
        return QVariant();
    });
    // The search answers lcTradeno as its result.
    ui::registerWindow("cashsfmt", {}, [](QWidget* parent, const QVariantList&) {
        ui::StdForms* f = ui::FrameworkControl::formSetOf(parent);
        if (!f) return QVariant();
        ui::CallerVar lcTradeno{"lcTradeno", QString()};
        CashSearch w(f->session(), lcTradeno, parent);
        w.run();
        return lcTradeno.value;
    });
    registerPickers();

    using T = ui::AdjustWindow::Template;
    ui::registerAdjustWindow({"scr_costi", T::Maintenance, "調整處理視窗"});
    ui::registerAdjustWindow({"scr_pcashd", T::Report, "調整處理視窗", {{"收支明細表", "rpcashd"}}});
    ui::registerAdjustWindow({"scr_pcashfmt", T::Report, "調整處理視窗", {{"收支單", "rpcashfmt"}}});
}

}  // namespace hd::cashbook
