#include "sales/windows.h"

#include "core/globals.h"
#include "core/tables.h"
#include "sales/adjust_window.h"
#include "sales/hintform.h"
#include "sales/moreprice.h"
#include "sales/pprofit.h"
#include "sales/returns_window.h"
#include "sales/sales_report_window.h"
#include "ui/forms/window_table.h"

namespace hd::sales {

namespace {

// The session of the window that opens another, or the program's.
db::DataSession& openerSession(QWidget* parent) {
    ui::StdForms* caller = ui::FrameworkControl::formSetOf(parent);
    return caller ? caller->session() : *core::globals().session;
}

template <class W>
void reportWindow(const char* name, const char* caption) {
    ui::registerWindow(name, caption, [](QWidget* parent, const QVariantList&) {
        W w(openerSession(parent), parent);
        w.run();
        return QVariant();
    });
}

}  // namespace

void registerWindows() {
    ui::registerWindow("backoutp", "退貨", [](QWidget* parent, const QVariantList& args) {
        QString lcBadtno;
        Backoutp w(args.value(0).toString(), args.value(1).toString(), lcBadtno, openerSession(parent),
                   parent);
        w.run();
        return QVariant(lcBadtno);
    });
    ui::registerWindow("outpadj", "銷貨調整", [](QWidget* parent, const QVariantList&) {
        Outpadj w(parent);
        w.run();
        return QVariant();
    });
    reportWindow<Chkgoods>("chkgoods", "交易明細");
    reportWindow<Pdaygoods>("pdaygoods", "商品統計");
    reportWindow<Pdateclass2>("pdateclass2", "日銷貨統計");
    reportWindow<Pprofit>("pprofit", "毛利分析");
    ui::registerWindow("moreprice", "盤商價", [](QWidget* parent, const QVariantList& args) {
        Moreprice w(args.value(0).toInt(), openerSession(parent), parent);
        w.run();
        return QVariant();
    });
    ui::registerWindow("hintform", "提醒精靈", [](QWidget* parent, const QVariantList&) {
        Hintform w(parent);
        w.run();
        return QVariant();
    });
}

}  // namespace hd::sales
