#include "visits/windows.h"

#include "core/globals.h"
#include "core/msgbox.h"
#include "ui/controls/controls.h"
#include "ui/forms/adjust.h"
#include "ui/forms/window_table.h"
#include "visits/checkin_form.h"
#include "visits/custin.h"
#include "visits/custout.h"
#include "visits/hktable.h"
#include "visits/holiday.h"
#include "visits/inout_windows.h"
#include "visits/inoutlist.h"
#include "visits/kiosk_window.h"
#include "visits/tcounter.h"
#include "visits/tpricelist.h"

namespace hd::visits {

namespace {

db::DataSession* callerSession(QWidget* parent) {
    ui::StdForms* caller = ui::FrameworkControl::formSetOf(parent);
    return caller ? &caller->session() : nullptr;
}

db::DataSession& sessionOf(const ui::PickCall& c) {
    return c.caller ? c.caller->session() : *core::globals().session;
}

}  // namespace

void registerWindows() {
    registerCheckinWindows();
    ui::registerWindow("custout", "出場", [](QWidget* parent, const QVariantList& args) {
        // It fills the cashier's open sale, in the cashier's session.
        db::DataSession* s = callerSession(parent);
        if (!s || !s->cursor("outp_v") || !s->cursor("opitem_v")) {
            core::msgbox("S 出場處理須由前台收銀開啟");
            return QVariant();
        }
        const std::string selected = s->selected();
        Custout w(*s, deskVars(args.value(0)), parent);
        w.run();
        if (!selected.empty() && s->used(selected)) s->select(selected);
        return toVariant(w.vars());
    });
    // The desk counter: from the entry chooser with the cashier's variables, answered the same way;
    // from the cashier after a save with none.
    ui::registerWindow("tcounter", "桌況前檯", [](QWidget* parent, const QVariantList& args) {
        db::DataSession* s = callerSession(parent);
        if (!s || !s->cursor("outp_v") || !s->cursor("opitem_v")) {
            core::msgbox("S 桌況櫃台須由前台收銀開啟");
            return args.value(0);
        }
        const std::string selected = s->selected();
        Tcounter w(*s, deskVars(args.value(0)), parent);
        w.run();
        if (!selected.empty() && s->used(selected)) s->select(selected);
        return toVariant(w.vars());
    });
    // (desk number, seat number[, clock]): the seat check-in in the desk counter's session, on the
    // cashier's clock when the desk counter hands it on.
    ui::registerWindow("tcustin", "入場處理", [](QWidget* parent, const QVariantList& args) {
        db::DataSession* s = callerSession(parent);
        if (!s || !s->cursor("outp_v")) {
            core::msgbox("S 入場處理須由前台收銀開啟");
            return QVariant();
        }
        const Clock clock = args.value(2).canConvert<Clock>() ? args.value(2).value<Clock>() : systemClock();
        Tcustin w(*s, clock ? clock : systemClock(), args.value(0).toString(), args.value(1).toString(),
                  parent);
        w.run();
        if (s->used("outp_v")) s->select("outp_v");
        return QVariant();
    });
    registerDeskWindows();
    registerInOutWindows();
    // The card kiosk, from the cashier's date options: a session of its own.
    ui::registerWindow("counter", "入場前檯", [](QWidget* parent, const QVariantList&) {
        Counter w(systemClock(), parent);
        w.run();
        return QVariant();
    });
    // (the list cursor's alias, the number of groups) from the cashier, in its session.
    ui::registerWindow("inoutlist", "進出狀況", [](QWidget* parent, const QVariantList& args) {
        db::DataSession* s = callerSession(parent);
        const std::string alias = args.value(0).toString().toStdString();
        if (!s || alias.empty() || !s->cursor(alias)) {
            core::msgbox("S 進出狀況須由前台收銀開啟");
            return QVariant();
        }
        const std::string selected = s->selected();
        Inoutlist w(*s, args.value(0).toString(), args.value(1).toLongLong(), parent);
        w.run();
        if (!selected.empty() && s->used(selected)) s->select(selected);
        return QVariant();
    });
    ui::registerPickWindow("lookctmin", [](const ui::PickCall& c) {
        db::DataSession& s = sessionOf(c);
        if (!c.listAlias.isEmpty()) s.select(c.listAlias.toStdString());
        return lookctmin(s, c.caller);
    });
    ui::registerWindow("holiday", "公休檔建立", [](QWidget* parent, const QVariantList&) {
        Holiday w(parent);
        w.run();
        return QVariant();
    });
    ui::registerPickWindow("seekhold",
                           [](const ui::PickCall& c) { return seekhold(sessionOf(c), c.value, c.caller); });
    ui::registerAdjustWindow({"scr_holiday", ui::AdjustWindow::Template::Maintenance, "調整處理視窗"});
    ui::registerWindow("tpricelist", "計時價目", [](QWidget* parent, const QVariantList& args) {
        db::DataSession* s = callerSession(parent);
        Tpricelist w(s ? s->db() : *core::globals().data, args.value(0).toString(), parent);
        w.run();
        return QVariant();
    });
}

}  // namespace hd::visits
