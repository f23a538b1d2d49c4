/*
 * Runs the window that takes a member's prepayment: it shows the balance, takes a paid amount and
 * a bonus, saves them as one top-up and then prints. The constructor builds the boxes, after which
 * buildButtons and bindPadsAndButtons add the buttons and the functions behind them. paidLeft and
 * bonusLeft keep the total in step with the two amounts, which live as text in the boxes and are
 * parsed at each read. confirm gathers the boxes into a TopUp, has saveTopUp write it through a
 * cursor in the cashier's session, restores the cashier's selection and closes the window.
 */
#include "members/getpremoney.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/advanced.h"
#include "core/tables.h"
#include "invoices/invoice_print.h"
#include "invoices/sale_data.h"
#include "members/balance_data.h"
#include "members/ctm_pickers.h"
#include "members/entry_rows.h"
#include "members/point_documents.h"
#include "members/prepaid.h"
#include "members/topup_print.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/controls/range_selectors.h"
#include "ui/controls/shown_decimals.h"
#include "ui/dialogs/calendar.h"
#include "ui/forms/adjust.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"
#include "ui/reports/prtseter.h"
#include "ui/reports/report_dispatch.h"
#include "ui/style.h"

namespace hd::members {

namespace {

// "1,200" becomes 1200; empty or unreadable text counts as zero, without a message.
Decimal parseAmount(const QString& t) {
    QString s = t.trimmed();
    s.remove(',');
    return Decimal::parse(s.toStdString()).value_or(Decimal(0));
}

ui::STextBox* amountBox(QWidget* parent, const QString& name) {
    auto* b = new ui::STextBox(parent, name);
    b->setAlignment(Qt::AlignRight);
    b->setMinimumWidth(220);
    ui::setPixelFont(b, 20);
    return b;
}

}  // namespace

// Both numbers are padded to ten places at once, the form in which readMember and the top-up
// receive them. When the member can't be read the window still opens, with an empty name and a
// balance of zero.
GetPremoney::GetPremoney(db::DataSession& cashier, const QString& ctmno, const QString& machno,
                         QWidget* parent)
    : StdForms("getpremoney", parent, &cashier),
      ctmno_(cp950::pad(ctmno.toStdString(), 10)),
      machno_(cp950::pad(machno.toStdString(), 10)) {
    QGridLayout* lay = entryGrid(*this, "預收收款處理視窗", "預收收款輸入視窗");
    const std::optional<bal::Member> m = bal::readMember(cashier.db(), ctmno_);
    ctmnoText = shown(Form1(), "ctmno");
    ctmnoText->setText(q(std::string(cp950::rtrim(ctmno_))));
    ctmnameText = shown(Form1(), "ctmname");
    ctmnameText->setText(q(m ? m->ctmname : std::string()));
    prepayText = shown(Form1(), "prepay");
    prepayText->setText(q((m ? m->prepay : Decimal(0)).toString(invoices::decimalsInForce().amount)));
    cashpay = amountBox(Form1(), "cashpay");
    subpay = amountBox(Form1(), "subpay");
    preamt = amountBox(Form1(), "preamt");
    // Worked out, never typed: read-only, in the text colour of the amounts beside it.
    preamt->when = [] { return false; };
    preamt->setReadOnly(true);
    preamt->setFocusPolicy(Qt::NoFocus);
    ctmidno = new ui::STextBox(Form1(), "ctmidno");
    ctmidno->setMaxLength(16);
    ui::setPixelFont(ctmidno, 20);
    // Written through put, so that the zeros appear with the decimals in force.
    for (ui::STextBox* b : {cashpay, subpay, preamt}) put(b, Decimal(0));
    cashPad = ui::touchButton(Form1(), "cashpad", "鍵盤", 80, 44);
    subPad = ui::touchButton(Form1(), "subpad", "鍵盤", 80, 44);
    idPad = ui::touchButton(Form1(), "idpad", "鍵盤", 80, 44);
    // Seven rows from row 1 on make `r` 8, the row of the buttons.
    const int r = entryRows(*this, lay, 1,
                            {EntryRow{"會員代號", ctmnoText, nullptr},
                             {"會員名稱", ctmnameText, nullptr},
                             {"預收餘額", prepayText, nullptr},
                             {"預收金額", cashpay, cashPad},
                             {"贈送金額", subpay, subPad},
                             {"合計預收", preamt, nullptr},
                             {"統一編號", ctmidno, idPad}});
    buildButtons(lay, r);
    bindPadsAndButtons();
    resize(720, 640);
}

void GetPremoney::buildButtons(QGridLayout* lay, int r) {
    auto* buttons = new QHBoxLayout;
    carrierPic = ui::touchButton(Form1(), "carrierpic", "載具", 110, 56);
    invoiceToggle = ui::touchButton(Form1(), "invoicetoggle", "發票列印", 120, 56);
    receiptToggle = ui::touchButton(Form1(), "receipttoggle", "收據列印", 120, 56);
    okPic = ui::touchButton(Form1(), "okpic", "確定", 110, 56);
    cancelPic = ui::touchButton(Form1(), "cancelpic", "取消", 110, 56);
    adjustPic = ui::touchButton(Form1(), "adjustpic", "調整", 90, 56);
    for (QPushButton* p : {carrierPic, invoiceToggle, receiptToggle, okPic, cancelPic, adjustPic})
        buttons->addWidget(p);
    connect(adjustPic, &QPushButton::clicked, this, [this] {
        ui::reportFolder();  // the receipt layout that ships, to edit
        ui::editReportLayout("rppreout", this);
    });
    lay->addLayout(buttons, r, 0, 1, 3);
    // Either setting shows the invoice toggle and starts with invoice printing on; the carrier
    // button needs the second one. With neither, printInvoice starts false and the hidden toggle
    // gives the user no way to turn it on.
    const bool wizard = settings::invoiceWizard() || settings::einvoiceWizard();
    carrierPic->setVisible(settings::einvoiceWizard());
    invoiceToggle->setVisible(wizard);
    printInvoice = wizard;
    if (!wizard) invoiceToggle->setText("不列發票");
}

void GetPremoney::bindPadsAndButtons() {
    // Zero means no entry: an empty answer and a 0 both give nothing, and the box keeps its
    // amount.
    amountPad = [this]() -> std::optional<Decimal> {
        const QVariant got = ui::openWindow("priceadd3", this, {110, 515, 0}, "金額輸入視窗");
        const Decimal n = parseAmount(got.toString());
        return n.isZero() ? std::nullopt : std::optional<Decimal>(n);
    };
    idPad_ = [this] { return ui::openWindow("idnoadd3", this, {}, "統一編號輸入視窗").toString(); };
    // A key absent from the answer gives an empty code. The click handler below stores both codes
    // as they come, replacing earlier ones.
    carrierWindow = [this] {
        const QVariantMap got = ui::openWindow("mocodeadd2", this, {}, "載具愛心碼輸入視窗").toMap();
        return std::pair{got.value("cCarryid").toString().toStdString(),
                         got.value("cLoveid").toString().toStdString()};
    };
    afterSave = [this](const std::string& cashino, bool invoice, bool receipt) {
        printTopUp(session(), cashino, machno_, invoice, receipt, &ui::showOutcome);
    };
    connect(cashpay, &QLineEdit::editingFinished, this, [this] { paidLeft(); });
    connect(subpay, &QLineEdit::editingFinished, this, [this] { bonusLeft(); });
    // setText doesn't raise editingFinished, so the pad's handler calls paidLeft itself; otherwise
    // the bonus and total would keep their old values until the box is left.
    connect(cashPad, &QPushButton::clicked, this, [this] {
        if (auto n = amountPad()) {
            put(cashpay, *n);
            paidLeft();
            cashpay->setFocus();
        }
    });
    connect(subPad, &QPushButton::clicked, this, [this] {
        if (auto n = amountPad()) {
            put(subpay, *n);
            bonusLeft();
            subpay->setFocus();
        }
    });
    connect(idPad, &QPushButton::clicked, this, [this] {
        const QString got = idPad_();
        if (!got.trimmed().isEmpty()) ctmidno->setText(got.trimmed());
    });
    connect(carrierPic, &QPushButton::clicked, this, [this] {
        const auto [carry, love] = carrierWindow();
        pcarryid = carry;
        ploveid = love;
    });
    connect(invoiceToggle, &QPushButton::clicked, this, [this] {
        printInvoice = !printInvoice;
        invoiceToggle->setText(printInvoice ? "發票列印" : "不列發票");
    });
    connect(receiptToggle, &QPushButton::clicked, this, [this] {
        printReceipt = !printReceipt;
        receiptToggle->setText(printReceipt ? "收據列印" : "不列收據");
    });
    connect(okPic, &QPushButton::clicked, this, [this] { confirm(); });
    connect(cancelPic, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

Decimal GetPremoney::amount(ui::STextBox* box) const {
    return parseAmount(box->text());
}

void GetPremoney::put(ui::STextBox* box, const Decimal& d) {
    box->setText(q(d.toString(invoices::decimalsInForce().amount)));
}

// The order matters: the bonus is written first, then the total reads it back from its box and so
// agrees with the decimals shown. Paid 1000 with a bonus of 100 gives 1100.
void GetPremoney::paidLeft() {
    put(subpay, topUpBonus(amount(cashpay), amount(subpay)));
    put(preamt, amount(cashpay) + amount(subpay));
}

// Leaves the bonus as entered and renews just the total; going through paidLeft would write
// topUpBonus's answer over it.
void GetPremoney::bonusLeft() {
    put(preamt, amount(cashpay) + amount(subpay));
}

void GetPremoney::confirm() {
    // Has to come before the amounts are read, so that input still pending in a box counts.
    commitPendingInput();
    db::Database& db = session().db();
    const Date today = Date::today();
    // Asked before the cursor is opened, so a refusal can return at once with the window and its
    // entries intact. The same `today` goes to the save, so the two can't fall on different days
    // around midnight.
    if (const core::Outcome refusal = topUpAllocationRefusal(db, machno_, today)) {
        ui::showOutcome(refusal);
        return;
    }
    // Remembered because the session is the cashier's own and has to get its selection back after
    // the work on PREOUT.
    const std::string before = session().selected();
    const std::string alias = "getpremoney_preout";
    db::Cursor& c = session().use("PREOUT", alias);
    c.setOrder("preoutn");
    c.setBuffering(db::Buffering::Table);
    TopUp t;
    t.ctmno = ctmno_;
    t.machno = machno_;
    t.ctmidno = ctmidno->text().toStdString();
    t.carryid = pcarryid;
    t.loveid = ploveid;
    t.cashpay = amount(cashpay);
    t.subpay = amount(subpay);
    t.preamt = amount(preamt);
    const TopUpResult r = saveTopUp(session(), alias, t, today, timeofday::now(false));
    // What the save has to say is shown whether or not it succeeded.
    for (const core::Outcome& o : r.said) ui::showOutcome(o);
    session().close(alias);
    if (!before.empty() && session().used(before)) session().select(before);  // the cashier's open sale
    saved_ = r.saved;
    // Printing comes once PREOUT is closed and the selection is back. A failed save skips it, and
    // the window closes either way, then as Rejected.
    if (r.saved && afterSave) afterSave(r.cashino, printInvoice, printReceipt);
    done(r.saved ? QDialog::Accepted : QDialog::Rejected);
}

}  // namespace hd::members
