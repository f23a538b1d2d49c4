/*
 * Builds the carrier entry window in its two variants, one for the sale being paid and one for a
 * prepaid top-up. The boxes are read together as one entry, which is tested on confirm and turned
 * into the result the caller picks up after closing. When the checkout variant finds the open
 * sale's cursor, its boxes are also bound to that row, so entries reach the sale as they are
 * committed and confirm writes the final values over them. The code search opens another window on
 * the same session, so the selection is restored after it.
 */
#include "invoices/mocodeadd.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "invoices/lovecodesfmt.h"
#include "invoices/window_kit.h"
#include "platform/text/cp950.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"

namespace hd::invoices {

// ---------------------------------------------------------------- the carrier box

CarrierBox::CarrierBox(QWidget* parent, const QString& name, bool sayWhenLeft)
    : STextBox(parent, name), say_(sayWhenLeft) {}

// Only informs: the base class's answer is returned unchanged, so a malformed carrier does not
// hold the user in the box. Whether the window may close is decided in okClick.
bool CarrierBox::leaving() {
    const bool ok = STextBox::leaving();
    if (say_) ui::showOutcome(carrierFieldCheck(text().toStdString()));
    return ok;
}

// ---------------------------------------------------------------- mocodeadd, mocodeadd2

Mocodeadd::Mocodeadd(db::DataSession& callerSession, CarrierWindow variant, QWidget* parent)
    : StdForms(variant == CarrierWindow::Checkout ? "mocodeadd" : "mocodeadd2", parent, &callerSession),
      variant_(variant) {
    const bool checkout = variant == CarrierWindow::Checkout;
    const QString title = checkout ? "載具輸入視窗" : "載具愛心碼輸入視窗";
    frontDeskWindow(*this, title, false);
    // The top-up variant stays unbound even if an `outp_v` is open in the session, so it cannot
    // write into a sale. A checkout without that cursor works too and hands back only `result`.
    bound_ = checkout && session().cursor("outp_v") != nullptr;

    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(24, 16, 24, 16);
    lay->setSpacing(12);
    lay->addWidget(windowHeading(Form1(), title), 0, Qt::AlignHCenter);
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(12);
    const QString carrierLabel = checkout ? "載具編號" : "手機條碼";
    grid->addWidget(fieldCaption(Form1(), carrierLabel), 0, 0);
    carryid = new CarrierBox(Form1(), "carryid", checkout);
    fitTouch(carryid, 10);
    grid->addWidget(carryid, 0, 1);
    grid->addWidget(fieldCaption(Form1(), "愛 心 碼"), 1, 0);
    loveid = touchBox(Form1(), "loveid", 10);
    grid->addWidget(loveid, 1, 1);
    // In the top-up variant the mark and the clear button stay null, so code shared by both
    // variants has to test them before use.
    if (checkout) {
        donamark = new ui::ChkBox(Form1(), "donamark", "是否捐贈");
        ui::setPixelFont(donamark, 20);
        grid->addWidget(donamark, 2, 1);
    }
    if (bound_) {
        // The open sale's own fields: a second opening shows what was entered before.
        carryid->bind("outp_v.carryid");
        loveid->bind("outp_v.loveid");
        donamark->bind("outp_v.donamark");
    }
    grid->setColumnStretch(1, 1);
    lay->addLayout(grid);
    ui::trackKeyboardInput(*this, carryid, carrierLabel);
    ui::trackKeyboardInput(*this, loveid, "愛 心 碼");

    // No cancel: a wrong entry is put right or cleared before the window can be left.
    auto* buttons = new QHBoxLayout;
    keyboardBtn = ui::touchButton(Form1(), "keyboardbtn", "鍵盤", 110, 60);
    searchBtn = ui::touchButton(Form1(), "searchbtn", "查詢", 110, 60);
    buttons->addWidget(keyboardBtn);
    buttons->addWidget(searchBtn);
    if (checkout) {
        clearBtn = ui::touchButton(Form1(), "clearbtn", "清除", 110, 60);
        buttons->addWidget(clearBtn);
        connect(clearBtn, &QPushButton::clicked, this, &Mocodeadd::clearClick);
    }
    buttons->addStretch(1);
    okBtn = ui::touchButton(Form1(), "okbtn", "確定", 130, 60);
    buttons->addWidget(okBtn);
    lay->addLayout(buttons);
    connect(keyboardBtn, &QPushButton::clicked, this, [this] { ui::keyboardButton(*this); });
    connect(searchBtn, &QPushButton::clicked, this, &Mocodeadd::searchClick);
    connect(okBtn, &QPushButton::clicked, this, &Mocodeadd::okClick);
    // The variable lives on this lambda's stack and the search window holds a reference to it, so
    // the text is taken out only after run() has returned.
    search = [this] {
        ui::CallerVar cLoveid{"cLoveid", QString()};
        Lovecodesfmt d(session(), cLoveid, this);
        d.run();
        return cLoveid.value.toString();
    };
    resize(620, 330);
}

// Reads the boxes as they stand, so input still pending has to be committed first, as okClick
// does. Without a donation box the mark counts as not set.
CarrierEntry Mocodeadd::entry() const {
    return {carryid->text().toStdString(), loveid->text().toStdString(), donamark && donamark->isChecked()};
}

namespace {

// Changes the box and, when it is bound, writes "1" or "0" to its field explicitly, so the sale's
// row follows a change made by code. Does nothing in the variant without the box.
void setDonate(ui::ChkBox* box, bool on) {
    if (!box) return;
    box->setChecked(on);
    if (box->binding.bound()) box->binding.write(box, QString(on ? "1" : "0"));
}

// Commits straight after typing, so a bound field takes the text without waiting for the user to
// leave the box.
void typeInto(ui::InputBox* box, const QString& text) {
    box->typeText(text);
    box->commitToData();
}

}  // namespace

void Mocodeadd::searchClick() {
    commitPendingInput();
    const std::string before = session().selected();
    const QString got = search ? search() : QString();
    if (!before.empty() && session().used(before)) session().select(before);
    // A cancelled list answers ten blanks, which trim to an empty string and so count as no
    // choice. The code and the donation mark entered before then stay as they are.
    const std::string code(cp950::trim(got.toStdString()));
    if (code.empty()) {
        if (variant_ == CarrierWindow::TopUp) loveid->setFocus();
        return;
    }
    typeInto(loveid, QString::fromStdString(code));
    // A code picked from the search implies a donation, so the mark is set along with it.
    setDonate(donamark, true);
}

// In a bound window this empties the open sale's fields at once, not on confirm.
void Mocodeadd::clearClick() {
    typeInto(carryid, QString());
    typeInto(loveid, QString());
    setDonate(donamark, false);
}

void Mocodeadd::okClick() {
    commitPendingInput();
    const CarrierEntry e = entry();
    // An outcome that tests true is a refusal: it is shown and the window stays open, with
    // `result` not yet touched.
    if (const core::Outcome refusal = carrierConfirmCheck(session().db(), e, variant_)) {
        ui::showOutcome(refusal);
        return;
    }
    result = carrierResult(e);
    // Typing has already reached the row through the bindings; these writes replace it with the
    // values of `result`, so the sale and what the caller reads agree.
    if (bound_) {
        db::Cursor& sale = session().at("outp_v");
        sale.replace("carryid", db::Value(result.cCarryid));
        sale.replace("loveid", db::Value(result.cLoveid));
        sale.replace("donamark", db::Value(result.nDonamark));
    }
    done(QDialog::Accepted);
}

}  // namespace hd::invoices
