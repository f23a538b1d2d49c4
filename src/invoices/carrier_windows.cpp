/*
 * Runs the touch windows that take an invoice carrier and a donation code, let the user look a
 * code up, and replace the stored code list from a file. The entry window asks its search hook for
 * a code; that opens the search window, which queries hits into a temporary cursor and hands them
 * to a picker, and the chosen code travels back through a shared CallerVar. These windows work in
 * the caller's data session, so the selected cursor is put back after a search. Format and lookup
 * rules stay in the carrier functions; the code here gathers input, shows their outcomes and
 * writes accepted values to the open sale.
 */
#include "invoices/carrier_windows.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/globals.h"
#include "core/tables.h"
#include "invoices/window_kit.h"
#include "platform/text/cp950.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/small_classes.h"
#include "ui/dialogs/console_login.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"
#include "ui/maintenance/dbmaint.h"

namespace hd::invoices {

// ---------------------------------------------------------------- the carrier box

CarrierBox::CarrierBox(QWidget* parent, const QString& name, bool sayWhenLeft)
    : STextBox(parent, name), say_(sayWhenLeft) {}

// The carrier message is advice only: the base class alone decides whether the box may be left, so
// a malformed carrier such as "/AB12" is reported here and stopped later by okClick. A blank box
// brings no message.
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
    // Decided once, at opening. okClick later fetches outp_v on the strength of this flag, so the
    // cursor has to stay open as long as the window does. A top-up never binds, even when a sale
    // happens to be open in the session.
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
    // In the top-up window donamark and clearBtn stay null, so code shared by both variants has to
    // test them before use.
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
    // The answer is read from the CallerVar, not from how the dialog closed: confirming without a
    // choice and cancelling both count as no code. The variable is held by reference in the dialog
    // and must outlive run().
    search = [this] {
        ui::CallerVar cLoveid{"cLoveid", QString()};
        Lovecodesfmt d(session(), cLoveid, this);
        d.run();
        return cLoveid.value.toString();
    };
    resize(620, 330);
}

// With no donation box the mark reads as false; the null test has to come first.
CarrierEntry Mocodeadd::entry() const {
    return {carryid->text().toStdString(), loveid->text().toStdString(), donamark && donamark->isChecked()};
}

namespace {

// Sets the box and also writes "1" or "0" through its binding, so that a bound donamark field
// follows a change made by code. Without a box, as in the top-up window, it does nothing.
void setDonate(ui::ChkBox* box, bool on) {
    if (!box) return;
    box->setChecked(on);
    if (box->binding.bound()) box->binding.write(box, QString(on ? "1" : "0"));
}

// Typing alone would leave the change pending in the box; the commit carries it on to the bound
// field, if there is one.
void typeInto(ui::InputBox* box, const QString& text) {
    box->typeText(text);
    box->commitToData();
}

}  // namespace

// Puts a looked-up code in the box and ticks the donation with it, since the checkout test refuses
// a code without the tick. A search that ends blank leaves the code and the tick as they were.
void Mocodeadd::searchClick() {
    commitPendingInput();
    const std::string before = session().selected();
    const QString got = search ? search() : QString();
    // The search may move the selection, and the earlier cursor is reselected only if it is still
    // open.
    if (!before.empty() && session().used(before)) session().select(before);
    // Trimming matters because a cancelled picker can answer ten blanks, which must count as no
    // code.
    const std::string code(cp950::trim(got.toStdString()));
    if (code.empty()) {
        if (variant_ == CarrierWindow::TopUp) loveid->setFocus();
        return;
    }
    typeInto(loveid, QString::fromStdString(code));
    setDonate(donamark, true);
}

// The code and the tick are cleared together: at checkout either one without the other is refused
// on confirming.
void Mocodeadd::clearClick() {
    typeInto(carryid, QString());
    typeInto(loveid, QString());
    setDonate(donamark, false);
}

// Pending typing is committed first so that entry() sees the last keystrokes. A refusal keeps the
// window open with result and the sale untouched by this method.
void Mocodeadd::okClick() {
    commitPendingInput();
    const CarrierEntry e = entry();
    if (const core::Outcome refusal = carrierConfirmCheck(session().db(), e, variant_)) {
        ui::showOutcome(refusal);
        return;
    }
    // The values are normalised here: a code typed as "919" becomes "919" plus seven blanks, the
    // carrier is trimmed, and the mark becomes 1 or 0.
    result = carrierResult(e);
    // The bound boxes have already written what was typed; this overwrites it with the normalised
    // values. An unbound window hands them over in result alone.
    if (bound_) {
        db::Cursor& sale = session().at("outp_v");
        sale.replace("carryid", db::Value(result.cCarryid));
        sale.replace("loveid", db::Value(result.cLoveid));
        sale.replace("donamark", db::Value(result.nDonamark));
    }
    done(QDialog::Accepted);
}

// ---------------------------------------------------------------- lovecodesfmt, looklovecode

Lovecodesfmt::Lovecodesfmt(db::DataSession& callerSession, ui::CallerVar& cLoveid, QWidget* parent)
    : StdForms("lovecodesfmt", parent, &callerSession), cLoveid_(cLoveid) {
    frontDeskWindow(*this, "愛心碼查詢視窗", false);
    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(24, 16, 24, 16);
    lay->setSpacing(12);
    lay->addWidget(windowHeading(Form1(), "愛心碼查詢視窗"), 0, Qt::AlignHCenter);
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(12);
    grid->addWidget(fieldCaption(Form1(), "愛 心 碼"), 0, 0);
    code = touchBox(Form1(), "loveid", 10);
    grid->addWidget(code, 0, 1);
    grid->addWidget(fieldCaption(Form1(), "社福團體名稱"), 1, 0);
    name = touchBox(Form1(), "lovename", 20);
    grid->addWidget(name, 1, 1);
    grid->setColumnStretch(1, 1);
    lay->addLayout(grid);
    ui::trackKeyboardInput(*this, code, "愛 心 碼");
    ui::trackKeyboardInput(*this, name, "社福團體名稱");
    const DialogButtons row = dialogButtons(*this, lay);
    keyboardBtn = row.keyboard;
    okBtn = row.ok;
    cancelBtn = row.cancel;
    connect(okBtn, &QPushButton::clicked, this, &Lovecodesfmt::okClick);
    connect(cancelBtn, &QPushButton::clicked, this, &Lovecodesfmt::cancelClick);
    showHits = [this](ui::CallerVar& v) { looklovecode(session(), v, this); };
    resize(600, 300);
}

// Two blank boxes match the whole list. The window closes as accepted even when nothing was
// picked, so the caller must look at cLoveid_.
void Lovecodesfmt::okClick() {
    commitPendingInput();
    db::DataSession& s = session();
    const std::string before = s.selected();
    const std::string alias = core::tempfile('C');
    lovecodeSearch(s, code->text().toStdString(), name->text().toStdString(), alias);
    // The picker lists the selected cursor, so the hits must be selected before showHits runs and
    // closed only after it returns.
    s.select(alias);
    if (showHits) showHits(cLoveid_);
    s.close(alias);
    if (!before.empty() && s.used(before)) s.select(before);
    done(QDialog::Accepted);
}

void Lovecodesfmt::cancelClick() {
    cLoveid_.value = QString();
    done(QDialog::Rejected);
}

// The choice leaves by two ways, the return value and cLoveid; the search window above uses only
// cLoveid.
QString looklovecode(db::DataSession& s, ui::CallerVar& cLoveid, QWidget* parent) {
    ui::LookPicker p("looklovecode", s, {{"愛心碼", "loveid", 160}, {"社福團體名稱", "lovename", 560}},
                     &cLoveid, parent);
    p.setWindowTitle("愛心碼選擇視窗");
    p.setTouchLayout(true);
    p.quitAnswer = ui::PickerForm::QuitAnswer::Blanks;
    ui::ShowGrid* g = p.showGrid();
    g->tapToPick = false;  // a double tap, Enter on a code or OK picks
    g->command1()->setVisible(true);
    g->command2()->setVisible(true);
    const std::pair<const char*, const char*> captions[] = {
        {"topbtn", "最前"}, {"pgupbtn", "上頁"}, {"pgdnbtn", "下頁"}, {"endbtn", "最後"}};
    for (const auto& [button, text] : captions) p.sideButton(button)->setText(QString::fromUtf8(text));
    p.resize(940, 600);
    return p.open().toString();
}

// ---------------------------------------------------------------- loveimport

Loveimport::Loveimport(QWidget* parent) : StdForms("loveimport", parent) {
    frontDeskWindow(*this, "愛心碼資料匯入", false);
    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(24, 16, 24, 16);
    lay->setSpacing(10);
    lay->addWidget(windowHeading(Form1(), "愛心碼資料匯入"), 0, Qt::AlignHCenter);
    lay->addWidget(fieldCaption(Form1(), "匯入說明:"));
    for (const char* note : {"1.資料檔案採用CSV格式匯入", "2.下載請至國稅局的網站->查詢愛心碼頁面",
                             "->下載社福團體愛心碼清冊(.CSV)"}) {
        QLabel* l = fieldCaption(Form1(), note);
        l->setIndent(24);
        lay->addWidget(l);
    }
    lay->addSpacing(8);
    lay->addWidget(fieldCaption(Form1(), "匯入檔案路徑及名稱"));
    // The list may sit deep in a download folder.
    lay->addLayout(
        ui::pathRow(Form1(), QString::fromStdString(core::globals()._xtemppath), 20, path, browseBtn));
    lay->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    importBtn = ui::touchButton(Form1(), "importbtn", "匯入資料", 150, 60);
    exitBtn = ui::touchButton(Form1(), "exitbtn", "結束作業", 150, 60);
    buttons->addWidget(importBtn);
    buttons->addWidget(exitBtn);
    lay->addLayout(buttons);
    connect(browseBtn, &QPushButton::clicked, this, &Loveimport::browseClick);
    connect(importBtn, &QPushButton::clicked, this, &Loveimport::importClick);
    connect(exitBtn, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    resize(760, 420);
}

void Loveimport::browseClick() {
    // A cancelled dialog empties the field.
    path->setText(ui::chooseFile(this, "請選擇欲匯入之資料檔", QString(), "開啟"));
}

// Shows the outcome and leaves the window open, so another file can be tried; only the exit button
// closes it.
void Loveimport::importClick() {
    // The whole list goes: once the file has passed, the guard, the question with No ready and the
    // copy of the data file.
    const auto ready = ui::replacingWhole(session().db(), "清冊", "愛心碼資料",
                                          [this] { return ui::backOfficeUserFor(this, signIn); });
    ui::showOutcome(loveimport(session().db(), path->text().toStdString(), ready).said);
}

}  // namespace hd::invoices
