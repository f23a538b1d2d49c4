/*
 * Ties the staff windows to the window table by key and carries out the cashier's punch and shift
 * change buttons. A plain entry builds its window on the stack, runs it and hands back an empty
 * QVariant; the others return an account, a map or a picked code. The punch button opens its
 * window through the table, so registerWindows has to come first, while the shift change button
 * calls class2 directly. Both ways into class2 test for an existing shift beforehand.
 */
#include "staff/windows.h"

#include <QVariantMap>

#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/advanced.h"
#include "core/rights.h"
#include "staff/chklogin.h"
#include "staff/chkpunch.h"
#include "staff/pickers.h"
#include "staff/possch.h"
#include "staff/punch.h"
#include "staff/sales.h"
#include "ui/controls/controls.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"

namespace hd::staff {

void registerWindows() {
    ui::registerWindow("possch", "班別建立", [](QWidget* parent, const QVariantList&) {
        Possch w(parent);
        w.run();
        return QVariant();
    });
    ui::registerWindow("chkpunch", "出勤查詢", [](QWidget* parent, const QVariantList&) {
        Chkpunch w(parent);
        w.run();
        return QVariant();
    });
    ui::registerWindow("punch", "員工打卡", [](QWidget* parent, const QVariantList&) {
        Punch w(parent);
        w.run();
        return QVariant();
    });
    ui::registerWindow("class2", "換班作業", [](QWidget* parent, const QVariantList&) {
        // With no data open the shift test is skipped and class2 runs. With no shift, both keys
        // still come back, ten blanks each, so a caller reads the same map either way.
        if (core::globals().data && !anyShift(*core::globals().data)) {
            ui::showOutcome(noShiftChange());
            return QVariant(QVariantMap{{"cUserno", QString(10, ' ')}, {"cSchno", QString(10, ' ')}});
        }
        const ShiftChangeAnswer a = class2(parent);
        return QVariant(QVariantMap{{"cUserno", a.cUserno}, {"cSchno", a.cSchno}});
    });
    ui::registerWindow("chklogin2", "", [](QWidget* parent, const QVariantList&) {
        return QVariant(chklogin2(parent).account);
    });
    ui::registerWindow("chklogin3", "", [](QWidget* parent, const QVariantList&) {
        return QVariant(chklogin3(parent).account);
    });
    ui::registerPickWindow("seekpossch", [](const ui::PickCall& c) {
        // The picker reads through its caller's session, so a call without a caller answers an
        // empty string.
        return c.caller ? seekpossch(c.caller->session(), c.caller) : QString();
    });
    ui::registerPickWindow("seekpossch2", [](const ui::PickCall& c) {
        return c.caller ? seekpossch2(c.caller->session(), c.caller) : QString();
    });
    ui::registerWindow("sales", "員工建立", [](QWidget* parent, const QVariantList&) {
        Sales w(parent);
        w.run();
        return QVariant();
    });
    ui::registerPickWindow("seeksales", [](const ui::PickCall& c) {
        return c.caller ? seeksales(c.caller->session(), c.value, c.caller) : QString();
    });
}

void punchButton(QWidget* parent) {
    if (!ui::checkRight(core::FunRight::PunchClock)) return;
    // Tested after the right, so a user without the right gets no hint about the switch.
    if (!settings::on(settings::named::attendanceWizard)) {
        core::msgbox("S 出勤精靈未啟動,無法使用員工打卡:" +
                     std::string(core::globals()._xloginsmark == 1 ? "請至" : "請洽系統管理員至") +
                     " 進階參數 → 出勤精靈 → [01]出勤精靈 選「啟動」");
        return;
    }
    ui::openWindow("punch", parent);
}

bool shiftChangeButton(
    QWidget* parent, const std::function<void(const QString& cUserno, const QString& cSchno)>& applyToSale) {
    if (!ui::checkRight(core::FunRight::ShiftChange)) return false;
    if (core::globals().data && !anyShift(*core::globals().data)) {
        ui::showOutcome(noShiftChange());
        return false;
    }
    const ShiftChangeAnswer a = class2(parent);
    // Trimmed because a blank answer may be spaces: ten blanks count as empty. One blank value is
    // enough to refuse, and the session keeps its shift.
    if (a.cUserno.trimmed().isEmpty() || a.cSchno.trimmed().isEmpty()) {
        core::msgbox("S 請輸入正確的登入資訊或班別有誤,無法換班");
        return false;
    }
    // Runs before `_xschno` changes, so the callback still finds the previous shift there. It gets
    // both values untrimmed.
    if (applyToSale) applyToSale(a.cUserno, a.cSchno);
    core::globals()._xschno = a.cSchno.toStdString();
    return true;
}

std::vector<std::pair<QString, std::function<void()>>> counterButtons(QWidget* parent) {
    // The actions keep the bare `parent` pointer, so it must outlive them.
    return {{"員工打卡", [parent] { punchButton(parent); }},
            {"換班作業", [parent] {
                 // No sale is passed on here; only the session's shift changes.
                 if (shiftChangeButton(parent)) core::msgbox("S 目前班別:" + core::globals()._xschno);
             }}};
}

}  // namespace hd::staff
