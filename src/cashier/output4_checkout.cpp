// The sales screen's checkout and the buttons whose windows come with it: 結帳 and 存檔, 折扣, 備註,
// 統編輸入, 點數調整, 開啟錢櫃, 發票更換 and 預收作業. Each is thin over SaleDesk and Checkout.
#include <QLineEdit>
#include <QPushButton>

#include "cashier/devices.h"
#include "cashier/id_pad.h"
#include "cashier/keypad_windows.h"
#include "cashier/output4.h"
#include "cashier/payform.h"
#include "cashier/reads.h"
#include "cashier/receipt.h"
#include "cashier/remark_pad.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "core/press.h"
#include "core/rights.h"
#include "invoices/recpseq.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "platform/text/trimmed.h"
#include "settings/setting_place.h"
#include "ui/controls/controls.h"
#include "ui/dialogs/errorhint.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/main_frame.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"
#include "ui/grids/xbrowse.h"

namespace hd::cashier {

void Output4::checkoutButtons() {
    on("checkout", [this] { checkoutButton(); });
    on("discount", [this] { discountButton(); });
    on("remarkbtn", [this] { remarkButton(); });
    on("idnoinput", [this] { idnoButton(); });
    on("pointbtn", [this] { pointsButton(); });
    on("drawer", [this] { drawerButton(); });
    on("invoicechange", [this] { invoiceChangeButton(); });
    on("prepaybtn", [this] { prepayButton(); });
}

CheckoutResult Output4::runCheckout(bool retry) {
    // The checkout and the screen drawn again after it are one press: a server gone is said once.
    const core::PressScope press;
    SaleDesk& d = *desk_;
    CheckoutSeams seams;
    seams.payment = [this, &d]() -> std::optional<PaymentAnswer> {
        // The payment window stands where the first category button is.
        const QPoint at = area("tab1")->mapToGlobal(QPoint(0, 0));
        auto a = openPayform(
            this, {at.y(), at.x(), d.pboxport, 0, d.pmachtype, d.pdispport, d.pcashmark, d.pdebtmark});
        session().select("outp_v");
        refreshBoxes();
        return a;
    };
    seams.askNumber = [this](const std::string& shown) {
        // Numbering mode '1': the number is typed into the sale-number box on the keyboard.
        QLineEdit* b = box("tradeno");
        const QString before = pobjname;
        pobjname = ui::objectPath(b);
        pobjlabel = "帳單單號";
        pdatatype = "C";
        b->setText(q(shown));
        const bool typed = ui::keyboardButton(*this);
        pobjname = before;
        return typed ? std::string(cp950::cut(cp950::trim(b->text().toStdString()), 10)) : std::string();
    };
    seams.invoiceChange = [this] { return invoiceChangeButton(); };
    seams.errorHint = [this] {
        ui::ErrorHint w(this, &session());
        w.run();
    };
    // The receipts after the save ask the right as the button does.
    seams.receipt = [this, &d] {
        if (ui::checkRight(core::FunRight::SendSlips))
            printSaleReceipt(session(), d.outp(), d.items(), d.boxes.taxKind, d.clock()().time(), d.zdmscom,
                             &ui::showOutcome);
    };
    seams.drawerButton = [this] { drawerButton(); };
    seams.newSale = [this] { newbtn(); };
    seams.changeDisplay = [this](const std::string& tradeno) { openChangeDisplay(this, tradeno); };
    seams.deskStatus = [this] { openByName("tcounter"); };
    seams.numbered = [this](const std::string&) { refreshBoxes(); };
    Checkout c(d, std::move(seams), d.clock());
    const CheckoutResult r = retry ? c.retrySave() : c.run();
    session().select("outp_v");
    if (r.resetSearch || r.end == CheckoutResult::End::Saved)
        if (SearchMode m = defaultSearchMode(); m != SearchMode::None) d.boxes.searchMode = modeWord(m);
    refreshBoxes();
    input_->setEnabled(true);
    focusInput();
    return r;
}

void Output4::checkoutButton() {
    if (!ui::checkRight(core::FunRight::Checkout)) return;
    takeInput();
    if (pcondflag != 1) return;
    runCheckout(false);
}

bool Output4::saveButton() {
    takeInput();
    if (!desk_->savePending) {
        // Only a paid and numbered sale is saved; the number shown before checkout is not taken yet.
        core::msgbox("S 請先按結帳完成付款後再存檔");
        return false;
    }
    return runCheckout(true).end == CheckoutResult::End::Saved;
}

bool Output4::dropPaidSale() {
    // The money is taken and nothing of the sale is stored yet: it goes only when the cashier says so.
    return !desk_->savePending || core::askNoFirst("此單已付款但存檔不成功,尚未存入,是否確定放棄?");
}

void Output4::discountButton() {
    if (!ui::checkRight(core::FunRight::Discount)) return;
    takeInput();
    if (saleOpen()) desk_->giveDiscount([this] { return openDiscountKeypad(this); });
    session().select("outp_v");
    refreshBoxes();
    grid_->grid()->setFocus(Qt::OtherFocusReason);
}

void Output4::remarkButton() {
    takeInput();
    if (!saleOpen()) return focusInput();
    db::Cursor& h = desk_->outp();
    const RemarkAnswer a = openRemarkKeypad(this, h.str("remark"));
    session().select("outp_v");
    if (a.lRmark) h.replace("remark", cp950::cut(a.lcRemark, kRemarkWidth));
    refreshBoxes();
    focusInput();
}

void Output4::idnoButton() {
    if (!ui::checkRight(core::FunRight::BuyerTaxNumber)) return;
    takeInput();
    if (!saleOpen()) return focusInput();
    const IdAnswer a = openIdKeypad(this, IdPadKind::BusinessNumber);
    session().select("outp_v");
    if (a.given()) desk_->outp().replace("idno", cp950::cut(cp950::trim(a.cIdno), 10));
    refreshBoxes();
    focusInput();
}

void Output4::pointsButton() {
    if (!ui::checkRight(core::FunRight::PointsAdjust)) return;
    takeInput();
    if (!saleOpen()) return focusInput();
    if (settings::pointsAdded() != 0) {
        core::msgbox("S 加點不為自行輸入，故無法使用本功能");
        focusInput();
        return;
    }
    db::Cursor& h = desk_->outp();
    openByName("getwzpoint",
               {q(std::string(cp950::rtrim(h.str("ctmno")))), q(h.num("amount").toString()), 0});
}

void Output4::drawerButton() {
    if (!ui::checkRight(core::FunRight::OpenDrawer)) return;
    openDrawerAt(*desk_, device::DrawerPlace::DrawerButton);
}

bool Output4::invoiceChangeButton() {
    if (!ui::checkRight(core::FunRight::InvoiceChange)) return false;
    takeInput();
    if (!settings::invoiceWizard() && !settings::einvoiceWizard()) {
        const bool manager = core::globals()._xloginsmark == 1;
        core::Outcome off = settings::moduleOffNotice("發票模組", settings::named::invoiceWizard, manager);
        off.message += "\n(電子發票:" + settings::settingPlace(settings::named::einvoiceWizard) + ")";
        ui::showOutcome(off);
        focusInput();
        return false;
    }
    ui::openWindow("recpall", this, {}, "發票更換");
    session().select("outp_v");
    redrawInvoiceNumbers();
    focusInput();
    return true;
}

void Output4::prepayButton() {
    if (!ui::checkRight(core::FunRight::Prepayment)) return;
    takeInput();
    db::Cursor& h = desk_->outp();
    const std::string ctmno = trimmed(h.str("ctmno"));
    if (ctmno.empty() || ctmno == "9999") {
        core::msgbox("S請選擇客戶代號後方可新增預收!");
        focusInput();
        return;
    }
    ui::openWindow("getpremoney", this, {q(ctmno), q(cp950::pad(h.str("machno"), 10))});
    session().select("outp_v");
    // A top-up that printed an invoice took its number from the allocation in use.
    redrawInvoiceNumbers();
    focusInput();
}

void Output4::receiptButton() {
    if (!ui::checkRight(core::FunRight::SendSlips)) return;
    takeInput();
    SaleDesk& d = *desk_;
    printSaleReceipt(session(), d.outp(), d.items(), d.boxes.taxKind, d.clock()().time(), d.zdmscom,
                     &ui::showOutcome);
    session().select("outp_v");
    refreshBoxes();
    focusInput();
}

void Output4::ticketPrintButton() {
    // No right; the focus stays where it is. Nothing before the first save here.
    ui::showOutcome(printSaleTickets(session(), desk_->ptradeno, &ui::showOutcome));
    session().select("outp_v");
}

void Output4::redrawInvoiceNumbers() {
    SaleDesk& d = *desk_;
    // The allocation in use may have changed: the sale's and the next numbers follow it.
    db::Database& db = d.db();
    d.precpseqno = invoices::allocationInUse(db, d.outp().str("machno"));
    const int taxmark = static_cast<int>(d.outp().integer("taxmark"));
    d.boxes.invoiceNo = invoices::getnowrecp(db, d.precpseqno, taxmark);
    d.boxes.standardInvoiceNo =
        invoices::getnowrecp(db, settings::text(settings::named::invoiceAllocation), taxmark);
    refreshBoxes();
}

}  // namespace hd::cashier
