// The sales screen's hand-offs to the visit windows: 入場, 出場 and 進出狀況.
#include <QLineEdit>

#include "cashier/output4.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/advanced.h"
#include "core/rights.h"
#include "core/tables.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"
#include "visits/desk_vars.h"
#include "visits/inside.h"

namespace hd::cashier {

namespace {

constexpr const char* kBilledKept = "此單含出場計費明細,未清除,請先結帳!";
constexpr const char* kDropBilled = "此單含出場計費明細尚未結帳,是否確定放棄?";

}  // namespace

bool Output4::dropBilledLines() {
    if (!desk_->holdsBilledLines()) return true;
    // A sale with billed lines is never dropped unasked.
    return core::askNoFirst(kDropBilled);
}

// Unlike 出場 this asks no overtime rule, and an unbuilt "custin" is caught before anything of the
// sale is sent or changed.
void Output4::checkInButton() {
    if (!ui::checkRight(core::FunRight::CheckIn)) return;
    takeInput();
    if (!saleOpen()) return focusInput();
    if (!ui::windowRegistered("custin")) {
        // Said not built; no check-in ran, so the sale is not cleared after it.
        ui::openWindow("custin", this, {}, "入場");
        focusInput();
        return;
    }
    // What was sent is kept past the call, because deskVars takes it together with the answer to
    // make the values afterCheckIn works from.
    const visits::DeskVars sent = desk_->visitVars();
    const QVariant answer = ui::openWindow("custin", this, {visits::toVariant(sent)}, "入場");
    session().select("outp_v");
    desk_->afterCheckIn(visits::deskVars(answer, sent));
    if (settings::on(settings::named::checkinClearsDesk)) {
        // The window starts afresh after each check-in, but billed lines wait for their checkout.
        if (!desk_->holdsBilledLines()) return cancelSaleButton();
        ui::showOutcome(core::Outcome::info(kBilledKept));
    }
    // None means no default mode is set, so the mode in use stays.
    if (SearchMode m = defaultSearchMode(); m != SearchMode::None) desk_->boxes.searchMode = modeWord(m);
    input_->setEnabled(true);
    refreshBoxes();
    focusInput();
}

void Output4::checkOutButton() {
    if (!ui::checkRight(core::FunRight::CheckOut)) return;
    // Asked before takeInput, so a refusal leaves the typed text in the input box.
    if (overtimeRefuses(visits::SaleAct::CheckOut)) return;
    takeInput();
    if (!saleOpen()) return focusInput();
    const visits::DeskVars sent = desk_->visitVars();
    const QVariant answer = ui::openWindow("custout", this, {visits::toVariant(sent)}, "出場");
    session().select("outp_v");
    desk_->afterCheckOut(visits::deskVars(answer, sent));
    input_->setEnabled(true);
    refreshBoxes();
    focusInput();
}

void Output4::insideButton() {
    if (!ui::checkRight(core::FunRight::VisitsInside)) return;
    takeInput();
    core::Globals& g = core::globals();
    // The name of a work table: visitorsInside fills it, the list window reads it by that name,
    // and it is closed below whether or not there were rows. One instant serves both the dates and
    // the list.
    const std::string cTaliasIO = core::tempfile('C');
    const visits::Instant now = desk_->clock()();
    const visits::InsideList list =
        visits::visitorsInside(session(), visits::insideDates(g.flags, now, g._xtoday), now, cTaliasIO);
    if (list.rows == 0)
        core::msgbox("S 查無資料!");
    else
        ui::openWindow("inoutlist", this,
                       {QString::fromStdString(cTaliasIO), QVariant::fromValue<qlonglong>(list.groups)},
                       "進出狀況");
    session().close(cTaliasIO);
    session().select("outp_v");
    refreshBoxes();
    focusInput();
}

}  // namespace hd::cashier
