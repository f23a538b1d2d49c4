#include "inventory/windows.h"

#include "core/globals.h"
#include "core/rights.h"
#include "inventory/chkqty.h"
#include "inventory/goods.h"
#include "inventory/input.h"
#include "inventory/mach.h"
#include "inventory/period_report.h"
#include "inventory/pgoods.h"
#include "inventory/phrase.h"
#include "inventory/pickers.h"
#include "inventory/posgset.h"
#include "inventory/psup.h"
#include "inventory/psupde3.h"
#include "inventory/stock_master.h"
#include "inventory/stock_reports.h"
#include "inventory/sup.h"
#include "ui/controls/controls.h"
#include "ui/forms/adjust.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"

namespace hd::inventory {

namespace {

// The session a window opened by name works in: its opener's, else the program's.
db::DataSession* openerSession(QWidget* parent) {
    if (ui::StdForms* f = ui::FrameworkControl::formSetOf(parent)) return &f->session();
    return core::globals().session.get();
}

// A report or tool window in its opener's session, opened with no arguments, returning nothing.
template <class W>
void inOpenersSession(const char* name, const char* caption) {
    ui::registerWindow(name, caption, [](QWidget* parent, const QVariantList&) {
        if (db::DataSession* s = openerSession(parent)) {
            W w(*s, parent);
            w.run();
        }
        return QVariant();
    });
}

}  // namespace

void registerWindows() {
    // The menu position and the open type only centre the window; the front-desk right comes first.
    ui::registerWindow("goods", "品項檔", [](QWidget* parent, const QVariantList&) {
        if (!ui::checkRight(core::FunRight::Goods)) return QVariant();
        Goods w(parent);
        w.run();
        return QVariant();
    });
    ui::registerWindow("posgset", "商品目錄", [](QWidget* parent, const QVariantList&) {
        if (!ui::checkRight(core::FunRight::Catalogue)) return QVariant();
        Posgset w(parent);
        w.run();
        return QVariant();
    });
    ui::registerWindow("phrase", "片語建立", [](QWidget* parent, const QVariantList&) {
        Phrase w(parent);
        w.run();
        return QVariant();
    });
    // (menu column, menu row, a supplier to show first, open type)
    ui::registerWindow("sup", "廠商資料", [](QWidget* parent, const QVariantList& args) {
        Sup w(parent, args.value(2).toString(), args.size() >= 4);
        w.run();
        return QVariant();
    });
    ui::registerWindow("mach", "收銀機資料", [](QWidget* parent, const QVariantList&) {
        Mach w(parent);
        w.run();
        return QVariant();
    });
    // Opened by their masters' print commands, in the master's session.
    ui::registerWindow("pgoods", {}, [](QWidget* parent, const QVariantList&) {
        if (db::DataSession* s = openerSession(parent)) {
            PGoods w(*s, parent);
            w.run();
        }
        return QVariant();
    });
    ui::registerWindow("psup", {}, [](QWidget* parent, const QVariantList&) {
        if (db::DataSession* s = openerSession(parent)) {
            PSup w(*s, parent);
            w.run();
        }
        return QVariant();
    });
    // The purchasing page: the warehouses, the purchases, the stock and what it prints.
    ui::registerWindow("stock", "庫別檔", [](QWidget* parent, const QVariantList&) {
        StockMaster w(parent);
        w.run();
        return QVariant();
    });
    ui::registerWindow("input", "進貨資料管理系統", [](QWidget* parent, const QVariantList&) {
        Input w(parent);
        w.run();
        return QVariant();
    });
    inOpenersSession<Chkqty>("chkqty", "庫存檢核處理");
    inOpenersSession<PGqty>("pgqty", "貨品庫存明細");
    inOpenersSession<PDgqty>("pdgqty", "貨品庫存明細");
    inOpenersSession<PDayia>("pdayia", "期間進貨明細");
    inOpenersSession<PDaysis>("pdaysis", "期間付款明細");
    inOpenersSession<PSupde3>("psupde3", "廠商對帳單");
    registerPickers();

    using T = ui::AdjustWindow::Template;
    ui::registerAdjustWindow({"scr_goods", T::Maintenance, "調整處理視窗"});
    std::vector<ui::AdjustWindow::Layout> goodsLayouts;
    for (const PGoods::Layout& l : PGoods::layouts())
        goodsLayouts.push_back({QString::fromUtf8(l.caption), QString::fromUtf8(l.name)});
    ui::registerAdjustWindow({"scr_pgoods", T::Report, "調整處理視窗", goodsLayouts});
    ui::registerAdjustWindow({"scr_sup", T::Maintenance, "調整處理視窗"});
    ui::registerAdjustWindow(
        {"scr_psup", T::Report, "調整處理視窗", {{"一般", "rpsup"}, {"地址", "rpsup1"}}});
    ui::registerAdjustWindow({"scr_stock", T::Maintenance, "調整處理視窗"});
    ui::registerAdjustWindow({"scr_input", T::Maintenance, "調整處理視窗"});
    // A report window's adjust window offers its first layout only.
    for (auto [adjust, layout] : {std::pair{"scr_pinputfmt", "rpinpfmt2"}, std::pair{"scr_pgqty", "rpgqty"},
                                  std::pair{"scr_pdgqty", "rpdgqty"}, std::pair{"scr_pdayia", "rpdayia"},
                                  std::pair{"scr_pdaysis", "rpdaysis"}, std::pair{"scr_psupde3", "rpsupde3"}})
        ui::registerAdjustWindow({adjust, T::Report, "調整處理視窗", {{"報表格式", layout}}});
}

}  // namespace hd::inventory
