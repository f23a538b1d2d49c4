/*
 * Fills the window table, so that other code can open the invoice windows by name without knowing
 * their classes. Each entry is a lambda that builds the window on the stack, runs it, and turns
 * what it left behind into a QVariant. Entries that need a session take the opener's through
 * openerSession and open nothing when there is none. The same call hooks up the range fetcher for
 * the keypad, the pick windows and the layout-adjust windows.
 */
#include "invoices/windows.h"

#include <QVariantMap>

#include "core/globals.h"
#include "core/named/advanced.h"
#include "core/task.h"
#include "invoices/badrecp.h"
#include "invoices/erecpup.h"
#include "invoices/getrecpseq1.h"
#include "invoices/getrecpseq2.h"
#include "invoices/invoice_range_windows.h"
#include "invoices/lovecodesfmt.h"
#include "invoices/loveimport.h"
#include "invoices/mocodeadd.h"
#include "invoices/pblankrecp.h"
#include "invoices/pickers.h"
#include "invoices/provider_component.h"
#include "invoices/provider_range.h"
#include "invoices/recpadd.h"
#include "invoices/recpall.h"
#include "invoices/recpseq_window.h"
#include "invoices/setunimark.h"
#include "ui/controls/controls.h"
#include "ui/forms/adjust.h"
#include "ui/forms/window_table.h"

namespace hd::invoices {

namespace {

// The session a window opened by name works in: its opener's, else the program's.
db::DataSession* openerSession(QWidget* parent) {
    // The form that holds the parent widget comes first, so the window sees the same open tables
    // and selection as its opener. The result can be null when no form is found and the program
    // has no session, so callers test it.
    if (ui::StdForms* f = ui::FrameworkControl::formSetOf(parent)) return &f->session();
    return core::globals().session.get();
}

QVariant carrierWindow(QWidget* parent, CarrierWindow variant) {
    db::DataSession* s = openerSession(parent);
    // Without a session the answer is an invalid QVariant, which a caller reading it as a map sees
    // as empty.
    if (!s) return {};
    Mocodeadd w(*s, variant, parent);
    w.run();
    // Read after run() has returned and while w still exists: the answer lives in the window
    // object, which ends with this function.
    QVariantMap out{{"cCarryid", QString::fromStdString(w.result.cCarryid)},
                    {"cLoveid", QString::fromStdString(w.result.cLoveid)}};
    // The donation mark goes out for the checkout variant alone; a top-up caller finds no such key
    // in the map.
    if (variant == CarrierWindow::Checkout) out.insert("nDonamark", w.result.nDonamark);
    return out;
}

}  // namespace

// Lambdas registered here run later, at each opening, so sessions and settings are looked up then
// and not at registration.
void registerWindows() {
    ui::registerWindow("recpall", "發票管理視窗", [](QWidget* parent, const QVariantList&) {
        if (db::DataSession* s = openerSession(parent)) {
            Recpall w(*s, parent);
            w.run();
        }
        return QVariant();
    });
    ui::registerWindow("recpseqset", "發票購買序號參數設定", [](QWidget* parent, const QVariantList& args) {
        if (db::DataSession* s = openerSession(parent)) {
            const QString mode = args.value(0).toString();
            // Anything but "2" counts as mode '1', a missing argument included: args.value() past
            // the end gives an invalid QVariant, whose string is empty. A missing station likewise
            // arrives as an empty string.
            Recpseqset w(*s, args.value(1).toString().toStdString(), mode == "2" ? '2' : '1', parent);
            w.run();
        }
        return QVariant();
    });
    ui::registerWindow("recpseq", "發票配號資料", [](QWidget* parent, const QVariantList&) {
        Recpseq w(parent);
        w.run();
        return QVariant();
    });
    ui::registerWindow("mocodeadd", "載具輸入視窗", [](QWidget* parent, const QVariantList&) {
        return carrierWindow(parent, CarrierWindow::Checkout);
    });
    ui::registerWindow("mocodeadd2", "載具愛心碼輸入視窗", [](QWidget* parent, const QVariantList&) {
        return carrierWindow(parent, CarrierWindow::TopUp);
    });
    ui::registerWindow("lovecodesfmt", "愛心碼查詢視窗", [](QWidget* parent, const QVariantList&) {
        db::DataSession* s = openerSession(parent);
        if (!s) return QVariant(QString());
        ui::CallerVar cLoveid{"cLoveid", QString()};
        Lovecodesfmt w(*s, cLoveid, parent);
        w.run();
        return cLoveid.value;
    });
    ui::registerWindow("loveimport", "愛心碼資料匯入", [](QWidget* parent, const QVariantList&) {
        Loveimport w(parent);
        w.run();
        return QVariant();
    });
    ui::registerWindow("badrecp", "單據作廢處理", [](QWidget* parent, const QVariantList&) {
        Badrecp w(parent);
        w.run();
        return QVariant();
    });
    ui::registerWindow("badrecprem", "作廢發票說明視窗", [](QWidget* parent, const QVariantList&) {
        Badrecprem w(parent);
        w.run();
        return QVariantMap{{"ldBrecpdate", QString::fromStdString(w.answer.date.toIso())},
                           {"lcBtime", QString::fromStdString(w.answer.time)},
                           {"lcBadrem", QString::fromStdString(w.answer.reason)}};
    });
    ui::registerWindow("chkrecp", "發票明細查詢系統", [](QWidget* parent, const QVariantList&) {
        Chkrecp w(parent);
        w.run();
        return QVariant();
    });
    ui::registerWindow("pblankrecp", "空白發票轉檔處理", [](QWidget* parent, const QVariantList&) {
        Pblankrecp w(parent);
        w.run();
        return QVariant();
    });
    ui::registerWindow("getrecpseq2", "取號作業", [](QWidget* parent, const QVariantList&) {
        Getrecpseq2 w(parent);
        w.run();
        return QVariant();
    });
    ui::registerWindow("recpadd", "發票購買設定", [](QWidget* parent, const QVariantList&) {
        Recpadd w(parent);
        w.run();
        return QStringList{QString::fromStdString(w.answer.cRecphead), QString::fromStdString(w.answer.cBno),
                           QString::fromStdString(w.answer.cEno)};
    });
    ui::registerWindow("erecpupt", "電子發票傳輸系統", [](QWidget* parent, const QVariantList&) {
        Erecpupt w(parent);
        w.run();
        return QVariant();
    });
    ui::registerWindow("erecpup1", "發票上傳作業", [](QWidget* parent, const QVariantList&) {
        Erecpup1 w(parent);
        w.run();
        return QVariant();
    });
    ui::registerWindow("getrecpseq1", "取號作業", [](QWidget* parent, const QVariantList&) {
        Getrecpseq1 w(parent);
        w.run();
        return QVariant();
    });
    ui::registerWindow("erecpup", "電子發票傳輸作業", [](QWidget* parent, const QVariantList&) {
        Erecpup w(parent);
        w.run();
        return QVariant();
    });
    ui::registerWindow("setunimark", "汎宇介接設定", [](QWidget* parent, const QVariantList&) {
        Setunimark w(parent);
        w.run();
        return QVariant();
    });
    // The keypad's 取號: the web page, or the component (which always asks the current period).
    setRangeFetcher([](char route, const InvoicePeriod& period) -> std::optional<TrackEntry> {
        // Read at each fetch, so the address in force at that moment is used.
        const std::string base = settings::einvoiceAddress();
        try {
            // Route '2' goes to the component and does not pass the period on; every other route
            // asks the web address for the given period.
            if (route == '2') return componentRange(base, ProviderIdentity::fromSettings(), false);
            // Only a cancelled wait is turned into "no range" below; other exceptions pass through
            // to whoever asked for the fetch.
            return fetchWebRange(base, period);
        } catch (const core::TaskCancelled&) {
            return std::nullopt;  // the user stopped the wait: no range, as when none came
        }
    });
    registerPickers();
    // This picker works on the caller's session, so the call must name a caller form.
    ui::registerPickWindow("looklovecode", [](const ui::PickCall& c) {
        db::DataSession& s = c.caller->session();
        // The list to pick from is selected first, when one is named and open; otherwise the
        // current selection stands.
        if (!c.listAlias.isEmpty() && s.used(c.listAlias.toStdString())) s.select(c.listAlias.toStdString());
        ui::CallerVar cLoveid{"cLoveid", QString()};
        return looklovecode(s, cLoveid, c.caller);
    });
    using T = ui::AdjustWindow::Template;
    // The two maintenance layouts name no reports; the list window uses the report template and so
    // also names its printed layout with the caption shown for it.
    ui::registerAdjustWindow({"scr_recpseq", T::Maintenance, "調整處理視窗"});
    ui::registerAdjustWindow({"scr_badrecp", T::Maintenance, "調整處理視窗"});
    ui::registerAdjustWindow({"scr_chkrecp", T::Report, "調整處理視窗", {{"發票明細表", "rpchkrecp"}}});
}

}  // namespace hd::invoices
