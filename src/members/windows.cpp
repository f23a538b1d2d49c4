/*
 * Fills the window table for the members subsystem: window names are tied to lambdas that build a
 * window, run it and turn its outcome into a QVariant, and pick-window names to functions that
 * return the picked text. registerWindows is the entry point; it runs the group registrations
 * first and then adds the rest itself. Windows opened by name take their data session from the
 * parent's form set, pick windows from their caller, and both fall back on the program's session.
 */
#include "members/windows.h"

#include "core/globals.h"
#include "members/addr_edit.h"
#include "members/address.h"
#include "members/address_file_window.h"
#include "members/balance_documents.h"
#include "members/capture.h"
#include "members/change_log_query.h"
#include "members/ctm.h"
#include "members/ctm_pickers.h"
#include "members/getpremoney.h"
#include "members/history_window.h"
#include "members/labels.h"
#include "members/member_import.h"
#include "members/member_range_window.h"
#include "members/member_reports.h"
#include "members/srest2.h"
#include "ui/controls/controls.h"
#include "ui/forms/adjust.h"
#include "ui/forms/window_table.h"

namespace hd::members {

namespace {

// The caller's session comes first, so that a picker works on the same open tables and selection
// as the form that asked. Without a caller the program's session is dereferenced, so it must have
// been set by then.
db::DataSession& sessionOf(const ui::PickCall& c) {
    return c.caller ? c.caller->session() : *core::globals().session;
}

// A window answering through the caller's variable, reached as a pick window: the variable starts
// as the value handed over and its end value is the answer.
ui::Picker throughVariable(void (*open)(db::DataSession&, ui::CallerVar&, QWidget*)) {
    // The lambda keeps just the function pointer. The CallerVar lives on the stack for the length
    // of the call, so `open` must be done with it when it returns. A window that leaves the
    // variable alone hands the starting value back as the answer.
    return [open](const ui::PickCall& c) {
        ui::CallerVar cCtmno{"cCtmno", c.value};
        open(sessionOf(c), cCtmno, c.caller);
        return cCtmno.value.toString();
    };
}

// The session a window opened by name works in: its opener's, else the program's.
db::DataSession* openerOf(QWidget* parent) {
    // The pointer is borrowed: the form set or the globals keep the ownership, and nobody here may
    // delete it.
    if (ui::StdForms* f = ui::FrameworkControl::formSetOf(parent)) return &f->session();
    return core::globals().session.get();
}

// The balance windows: points, prepaid balances and member leave.
void registerBalanceWindows() {
    registerBalancePickers();
    // The layout-adjust windows: the maintenance windows' scripts, the reports' layouts too.
    using T = ui::AdjustWindow::Template;
    for (const char* name : {"scr_adpoint", "scr_preout"})
        ui::registerAdjustWindow({name, T::Maintenance, "調整處理視窗"});
    // Pairs an adjust window with the report layout it edits: "scr_ppreout" works on "rppreout",
    // the top-up receipt.
    const std::pair<const char*, const char*> layouts[] = {
        {"scr_pctmpoint", "rpctmpoint"}, {"scr_ppointio", "rppointio"},     {"scr_ppreout", "rppreout"},
        {"scr_pdpreout", "rpdpreout"},   {"scr_pctmprepay", "rpctmprepay"}, {"scr_ppreoutio", "rppreoutio"},
        {"scr_psrest", "rpsrest"}};
    for (const auto& [name, layout] : layouts)
        ui::registerAdjustWindow({name, T::Report, "調整處理視窗", {{"報表格式", layout}}});
    // Wraps a maker: the window lives in a unique_ptr while it runs and is destroyed before the
    // lambda returns. The answer is an empty QVariant, so an opener learns nothing from it.
    auto plain = [](auto make) {
        return [make](QWidget* parent, const QVariantList& args) {
            auto w = make(parent, args);
            w->run();
            return QVariant();
        };
    };
    ui::registerWindow("adpoint", "點數異動管理系統",
                       plain([](QWidget* p, const QVariantList&) { return std::make_unique<Adpoint>(p); }));
    // Preout is handed the opener's arguments; the two other windows made through `plain` drop
    // them.
    ui::registerWindow("preout", "預收款管理系統", plain([](QWidget* p, const QVariantList& a) {
                           return std::make_unique<Preout>(a, p);
                       }));
    ui::registerWindow("srest", "請假處理資料建立系統",
                       plain([](QWidget* p, const QVariantList&) { return std::make_unique<Srest>(p); }));
    ui::registerWindow("getpremoney", "預收收款處理視窗", [](QWidget* parent, const QVariantList& args) {
        // QList::value gives an invalid QVariant past the end, so a missing argument arrives as an
        // empty string. The opener learns from the answer whether the window saved.
        GetPremoney w(*openerOf(parent), args.value(0).toString(), args.value(1).toString(), parent);
        w.run();
        return QVariant(w.saved());
    });
    ui::registerWindow("srest2", "請假處理", [](QWidget* parent, const QVariantList&) {
        Srest2 w(*openerOf(parent), parent);
        w.run();
        return QVariant();
    });
    ui::registerWindow("chkctmpoint", "客戶點數檢核計算", [](QWidget* parent, const QVariantList&) {
        BalanceCheck w(BalanceCheck::Kind::Points, *openerOf(parent), parent);
        w.run();
        return QVariant();
    });
    ui::registerWindow("chkpreout", "預收檢核處理", [](QWidget* parent, const QVariantList&) {
        BalanceCheck w(BalanceCheck::Kind::Prepaid, *openerOf(parent), parent);
        w.run();
        return QVariant();
    });
    const std::pair<const char*, BalanceReport::Kind> reports[] = {
        {"pctmpoint", BalanceReport::Kind::PointBalance},
        {"ppointio", BalanceReport::Kind::PointMovements},
        {"pdpreout", BalanceReport::Kind::PrepaidPeriod},
        {"pctmprepay", BalanceReport::Kind::PrepaidBalance},
        {"ppreoutio", BalanceReport::Kind::PrepaidMovements},
        {"psrest", BalanceReport::Kind::Leave}};
    for (const auto& [name, kind] : reports) {
        // `kind = kind` makes a copy inside the lambda: C++17 cannot capture a structured binding
        // by its plain name, and the lambda runs long after the loop variable has gone.
        ui::registerWindow(name, BalanceReport::caption(kind),
                           [kind = kind](QWidget* parent, const QVariantList&) {
                               BalanceReport w(kind, *openerOf(parent), parent);
                               w.run();
                               return QVariant();
                           });
    }
}

}  // namespace

// Nothing opens here; the lambdas run when a name is asked for. The main menu opens "ctm",
// "addredit" and "ctmhis" by these names, so a name changed here must be changed there too.
void registerWindows() {
    registerBalanceWindows();  // points, prepaid balances and member leave
    registerReportWindows();   // member list, member cards, mailing labels
    registerLabelWindows();    // member and goods barcode labels
    registerCaptureWindows();  // getcam and getcam2, the member photo capture
    // (menu column, menu row[, member number[, open type]])
    ui::registerWindow("ctm", "會員檔", [](QWidget* parent, const QVariantList& args) {
        Ctm w(args, parent);
        w.run();
        return QVariant();
    });
    ui::registerWindow("ctmimport", "會員資料匯入", [](QWidget* parent, const QVariantList&) {
        Ctmimport w(parent, openerOf(parent));
        w.run();
        return QVariant();
    });
    ui::registerWindow("msearchlog", "異動資料查詢", [](QWidget* parent, const QVariantList&) {
        Msearchlog w(parent, openerOf(parent));
        w.run();
        return QVariant();
    });
    // (cTaliasHis: the alias of the history table the caller built and selected)
    ui::registerWindow("ctmhis", " 會員歷史交易明細", [](QWidget* parent, const QVariantList& args) {
        db::DataSession* s = openerOf(parent);
        const std::string alias = args.value(0).toString().toStdString();
        // The table must be open under this alias in the session found from the parent; otherwise
        // no window appears and the answer is empty. Funhk::historyClick meets this by building
        // the table in its own session and passing itself as parent.
        if (!s || !s->used(alias)) return QVariant();
        Ctmhis w(*s, alias, parent);
        w.run();
        return QVariant();
    });
    ui::registerWindow("addredit", "地址建立系統", [](QWidget* parent, const QVariantList&) {
        Addredit w(parent, openerOf(parent));
        w.run();
        return QVariant();
    });
    // One class serves both jobs. `k` is copied into the lambda, because it decides the name and
    // title now and the work when the window is opened.
    for (auto k : {AddressFileWindow::Kind::Import, AddressFileWindow::Kind::Convert}) {
        const bool import = k == AddressFileWindow::Kind::Import;
        ui::registerWindow(import ? "addrtran" : "addrtran2",
                           import ? "全省地址匯入系統" : "全省地址轉檔處理",
                           [k](QWidget* parent, const QVariantList&) {
                               AddressFileWindow w(k, parent, openerOf(parent));
                               w.run();
                               // A number, not a bool: 1 when the window marked something as
                               // imported, else 0.
                               return QVariant(w.imported ? 1 : 0);
                           });
    }
    // The member key fields' default picker, and the other pickers other windows name.
    ui::registerPickWindow("seekctm",
                           [](const ui::PickCall& c) { return seekctm(sessionOf(c), c.value, c.caller); });
    ui::registerPickWindow("seekvipno",
                           [](const ui::PickCall& c) { return seekvipno(sessionOf(c), c.value, c.caller); });
    ui::registerPickWindow("ctmsfmt", throughVariable(&ctmsfmt));
    // The inner lambda captures nothing, so it converts to the plain function pointer that
    // throughVariable takes.
    ui::registerPickWindow("lookctm", throughVariable([](db::DataSession& s, ui::CallerVar& v, QWidget* p) {
                               lookctm(s, v, p);
                           }));
    ui::registerPickWindow("ctmcopy", [](const ui::PickCall& c) { return ctmcopy(sessionOf(c), c.caller); });
    auto list = [](MemberList which) {
        return [which](const ui::PickCall& c) {
            db::DataSession& s = sessionOf(c);
            // A list the caller has open is selected first, since lookMemberList gets the session
            // but no alias. With an empty or closed alias the selection stays as it was.
            if (!c.listAlias.isEmpty() && s.used(c.listAlias.toStdString()))
                s.select(c.listAlias.toStdString());
            return lookMemberList(which, s, c.caller);
        };
    };
    ui::registerPickWindow("lookctmkname", list(MemberList::Class));
    ui::registerPickWindow("lookeundem", list(MemberList::Education));
    // The touch address entry of every address box (members, staff, suppliers, the store).
    ui::registerPickWindow("getaddr", [](const ui::PickCall& c) { return getaddr(sessionOf(c), c.caller); });
    ui::registerPickWindow("seekcity1", [](const ui::PickCall& c) {
        db::DataSession& s = sessionOf(c);
        // The same step as in `list`: seekcity1 is told no alias either, so the selection must be
        // made before the call.
        if (!c.listAlias.isEmpty() && s.used(c.listAlias.toStdString())) s.select(c.listAlias.toStdString());
        return seekcity1(s, c.caller);
    });
}

}  // namespace hd::members
