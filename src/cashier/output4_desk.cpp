// The sales screen's buttons over saved sales: 退貨 (the returns window, and a returned sale's lines
// reopened) and 查單 (the order history with its reprint).
#include <QLineEdit>

#include "cashier/lookups.h"
#include "cashier/output4.h"
#include "cashier/pickers.h"
#include "cashier/reads.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/basic.h"
#include "core/rights.h"
#include "core/tables.h"
#include "platform/text/cp950.h"
#include "platform/text/trimmed.h"
#include "staff/chklogin.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"

namespace hd::cashier {

void Output4::returnsButton() {
    if (!ui::checkRight(core::FunRight::Returns)) return;
    takeInput();
    SaleDesk& d = *desk_;
    db::Cursor& items = d.items();
    // Returns start from an empty sale.
    if (items.goTop() && !items.eof() && !trimmed(items.str("goodno")).empty()) {
        core::msgbox("S 有消費明細,故不可做作廢");
        focusInput();
        return;
    }
    // A manager confirms: by card, or account and password, by 2/244.
    if (!staff::confirmManager(this, &session()).manager()) {
        core::msgbox("S 非管理者權限,無法進入後檯");
        focusInput();
        return;
    }
    const std::string work = returnsWorkTable(session(), &ui::showOutcome);
    // backoutp answers a return-and-reopen with the sale returned (lcBadtno), blank otherwise.
    const QVariant back =
        ui::openWindow("backoutp", this,
                       {QString::fromStdString(std::string(cp950::rtrim(d.outp().str("salesno")))),
                        QString::fromStdString(work)});
    core::erasetemp(session(), work);
    session().select("outp_v");
    const std::string lcBadtno = back.isValid() ? trimmed(back.toString().toStdString()) : std::string();
    if (!lcBadtno.empty() && saleOpen()) reopenSaleLines(d, lcBadtno);
    refreshBoxes();
    focusInput();
}

void Output4::historyButton() {
    if (!ui::checkRight(core::FunRight::LookupSales)) return;
    takeInput();
    const bool all = settings::on(settings::named::lookupAllMembers);
    const std::string list = historyList(session(), cp950::pad(desk_->outp().str("ctmno"), 10), all);
    if (session().at(list).eof())
        core::msgbox("S 目前尚無銷售資料");
    else
        lookoutph(session(), list, all, desk_->zdmscom, this);
    core::erasetemp(session(), list);
    session().select("outp_v");
    refreshBoxes();
    focusInput();
}

}  // namespace hd::cashier
