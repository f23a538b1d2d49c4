/*
 * Fills the tables of windows, pick windows and adjust windows with openers that are looked up by
 * name later. An opener builds its window on the stack, runs it and turns the outcome into its
 * answer, so nothing is created while registering. Venue and member twins share one class or
 * function and differ only in the Family value handed to it. The pickers work in the caller's data
 * session when there is a caller, else in the global one.
 */
#include "bookings/windows.h"

#include "bookings/booking_form.h"
#include "bookings/booking_report.h"
#include "bookings/rsalcadd.h"
#include "bookings/rsalcgen.h"
#include "bookings/search_windows.h"
#include "bookings/slot_master.h"
#include "bookings/srsalce.h"
#include "core/globals.h"
#include "ui/controls/controls.h"
#include "ui/forms/adjust.h"
#include "ui/forms/window_table.h"

namespace hd::bookings {

namespace {

// Without a caller the global session pointer is dereferenced directly, so it must be set before a
// pick window is opened that way.
db::DataSession& sessionOf(const ui::PickCall& c) {
    return c.caller ? c.caller->session() : *core::globals().session;
}

// A window opener gets only a parent widget, so the session is found through the form set that
// widget belongs to.
db::DataSession& sessionOf(QWidget* parent) {
    ui::StdForms* caller = ui::FrameworkControl::formSetOf(parent);
    return caller ? caller->session() : *core::globals().session;
}

// A list window lists the cursor its caller selected for it.
db::DataSession& listed(const ui::PickCall& c) {
    db::DataSession& s = sessionOf(c);
    // An empty alias, or one not open in this session, leaves the selection as it was, and the
    // list then shows whatever cursor is current. The selection made here is not put back
    // afterwards.
    if (!c.listAlias.isEmpty() && s.used(c.listAlias.toStdString())) s.select(c.listAlias.toStdString());
    return s;
}

template <class W, class... A>
ui::WindowOpener plain(A... a) {
    // The arguments are captured by value because the opener is called long after registerWindows
    // has returned. The empty QVariant means these windows answer nothing.
    return [a...](QWidget* parent, const QVariantList&) {
        W w(a..., parent);
        w.run();
        return QVariant();
    };
}

template <class W>
ui::WindowOpener inCallerSession() {
    return [](QWidget* parent, const QVariantList&) {
        W w(sessionOf(parent), parent);
        // Unlike plain, this hands the result of run() on as the opener's answer.
        return w.run();
    };
}

}  // namespace

void registerWindows() {
    using F = Family;
    ui::registerWindow("hktime", "時段建立", plain<SlotMaster>(F::Venue));
    ui::registerWindow("hktime1", "時段建立", plain<SlotMaster>(F::Member));
    ui::registerWindow("rsalc", "場地預約單", plain<BookingForm>(F::Venue));
    ui::registerWindow("rsalc1", "會員預約單", plain<BookingForm>(F::Member));
    ui::registerWindow("rsalcadd", "整批預約產生處理", inCallerSession<Rsalcadd>());
    ui::registerWindow("pdayrsalc", "預約狀況表", inCallerSession<Pdayrsalc>());
    ui::registerWindow("pdayrsalc1", "預約明細表", inCallerSession<Pdayrsalc1>());
    ui::registerWindow("srsalce", "預約查詢", [](QWidget* parent, const QVariantList& args) {
        Srsalce w(args, parent);
        w.run();
        return QVariant();
    });
    ui::registerWindow("rsalcgen", "整批預約", plain<Rsalcgen>());

    // Both lookhktime names run the same function; what they list depends on the cursor named by
    // the caller.
    ui::registerPickWindow("lookhktime",
                           [](const ui::PickCall& c) { return lookhktime(listed(c), c.caller); });
    ui::registerPickWindow("lookhktime1",
                           [](const ui::PickCall& c) { return lookhktime(listed(c), c.caller); });
    ui::registerPickWindow(
        "seekhktime1", [](const ui::PickCall& c) { return seekhktime1(sessionOf(c), c.value, c.caller); });
    for (F f : {F::Venue, F::Member}) {
        const bool venue = f == F::Venue;
        ui::registerPickWindow(venue ? "seekrsalc" : "seekrsalc1", [f](const ui::PickCall& c) {
            return seekrsalc(f, sessionOf(c), c.value, c.caller);
        });
        // rsalcsfmt answers through cTradeno, which starts as the caller's value, so a window that
        // leaves it alone gives that value back.
        ui::registerPickWindow(venue ? "rsalcsfmt" : "rsalcsfmt1", [f](const ui::PickCall& c) {
            ui::CallerVar cTradeno{"cTradeno", c.value};
            rsalcsfmt(f, sessionOf(c), cTradeno, c.caller);
            return cTradeno.value.toString();
        });
        ui::registerPickWindow(venue ? "lookrsalc" : "lookrsalc1", [f](const ui::PickCall& c) {
            ui::CallerVar cTradeno{"cTradeno", c.value};
            return lookrsalc(f, listed(c), cTradeno, c.caller);
        });
    }
    ui::registerPickWindow("seekgoodp",
                           [](const ui::PickCall& c) { return seekgoodp(sessionOf(c), c.caller); });
    ui::registerPickWindow("lookweek", [](const ui::PickCall& c) { return lookweek(listed(c), c.caller); });

    // The adjust windows: the member booking form's, the overview's and the two reports'. The slot
    // masters and the venue booking form fall back on scr_stdadj.
    ui::registerAdjustWindow({"scr_rsalc1", ui::AdjustWindow::Template::Maintenance, "調整處理視窗"});
    ui::registerAdjustWindow({"scr_srsalce", ui::AdjustWindow::Template::Maintenance, "調整處理視窗"});
    ui::registerAdjustWindow({"scr_pdayrsalc",
                              ui::AdjustWindow::Template::Report,
                              "調整處理視窗",
                              {{"12段", "rpdayrsalc"}, {"24段", "rpdayrsalc2"}, {"48段", "rpdayrsalc3"}}});
    ui::registerAdjustWindow({"scr_pdayrsalc1",
                              ui::AdjustWindow::Template::Report,
                              "調整處理視窗",
                              {{"期間預約明細表", "rpdayrsalc1"}}});
}

}  // namespace hd::bookings
