/*
 * Runs a dialog that enters one leave for one member and hands it to saveQuickLeave. The leave
 * number, dates and day count live in `entry`, and redraw() copies them to the labels. The member
 * number, card number and summary stay in their boxes until ok() copies the number and summary
 * into `entry`. The member and card boxes look each other up, and the touch buttons feed their
 * picks through the same handlers as typing. A change to `entry` shows only after redraw().
 */
#include "members/srest2.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/advanced.h"
#include "core/tables.h"
#include "inventory/master_window.h"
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

Srest2::Srest2(db::DataSession& caller, QWidget* parent) : StdForms("srest2", parent, &caller) {
    QGridLayout* lay = entryGrid(*this, "請假處理", "請假處理");
    // The table is opened only when the caller has no "srest" open, and the alias selected before
    // is selected again, so the caller's later work still meets the table it left current.
    if (!session().used("srest")) {
        const std::string before = session().selected();
        session().use("SREST", "srest").setOrder("srestn");
        if (!before.empty()) session().select(before);
    }
    number = shown(Form1(), "srno");
    batch = shown(Form1(), "batchno");
    name = shown(Form1(), "ctmname");
    bdate = shown(Form1(), "bdate");
    edate = shown(Form1(), "edate");
    days = shown(Form1(), "srtday");
    ctmno = new ui::STextBox(Form1(), "ctmno");
    ctmno->setMaxLength(10);
    vipno = new ui::STextBox(Form1(), "vipno");
    vipno->setMaxLength(40);
    summary = new ui::STextBox(Form1(), "summary");
    summary->setMaxLength(50);
    summary->penablephrase = true;
    for (ui::STextBox* b : {ctmno, vipno, summary}) ui::setPixelFont(b, 20);
    memberPic = ui::touchButton(Form1(), "memberpic", "查", 64, 44);
    cardPic = ui::touchButton(Form1(), "cardpic", "查", 64, 44);
    bdatePic = ui::touchButton(Form1(), "bdatepic", "日曆", 64, 44);
    edatePic = ui::touchButton(Form1(), "edatepic", "日曆", 64, 44);
    const int r = entryRows(*this, lay, 1,
                            {EntryRow{"請假單號", number, nullptr},
                             {"批次序號", batch, nullptr},
                             {"會員代號", ctmno, memberPic},
                             {"會員卡號", vipno, cardPic},
                             {"會員名稱", name, nullptr},
                             {"請假起日", bdate, bdatePic},
                             {"請假止日", edate, edatePic},
                             {"請假天數", days, nullptr},
                             {"摘要說明", summary, nullptr}});
    // The unit stands beside the day count, which is the eighth entry of the list above in a grid
    // that starts at row 1. A row put in before it moves this 8 as well.
    lay->addWidget(entryCaption(*this, "天"), 8, 2);
    ui::trackKeyboardInput(*this, ctmno, "會員代號");
    ui::trackKeyboardInput(*this, vipno, "會員卡號");
    ui::trackKeyboardInput(*this, summary, "摘要說明");
    auto* buttons = new QHBoxLayout;
    keyboardPic = ui::touchButton(Form1(), "keyboardpic", "鍵盤", 110, 56);
    okPic = ui::touchButton(Form1(), "okpic", "確定", 110, 56);
    clearPic = ui::touchButton(Form1(), "clearpic", "清除", 110, 56);
    closePic = ui::touchButton(Form1(), "closepic", "關閉", 110, 56);
    for (QPushButton* p : {keyboardPic, okPic, clearPic, closePic}) buttons->addWidget(p);
    lay->addLayout(buttons, r, 0, 1, 3);

    entry.srno = previewLeaveNumber().told(&ui::showOutcome);
    const QDateTime at = QDateTime::currentDateTime();
    // The batch number is the moment the window opened, down to the second: 5 March 2024 at
    // 09:07:02 gives 20240305090702. clear() leaves it standing.
    batch->setText(at.toString("yyyyMMddHHmmss"));
    // The pickers are replaceable members, and the click handlers call them only through these.
    // The blank strings passed in are as long as the boxes allow, 10 for the number and 40 for the
    // card.
    pickMember = [this] { return seekctm(session(), QString(10, ' '), this); };
    pickCard = [this] { return seekvipno(session(), QString(40, ' '), this); };
    pickDate = [this](const Date& d) { return ui::Calendar::pick(d, this); };
    // setText() does not emit editingFinished, so the two lookups can fill each other's box
    // without calling each other in a loop. For the same reason the pick handlers below must call
    // memberLeft() or cardLeft() themselves.
    connect(ctmno, &QLineEdit::editingFinished, this, [this] { memberLeft(); });
    connect(vipno, &QLineEdit::editingFinished, this, [this] { cardLeft(); });
    connect(memberPic, &QPushButton::clicked, this, [this] {
        const QString got = pickMember();
        // A blank pick leaves the typed number and the name as they are.
        if (!inventory::blank(got)) {
            ctmno->setText(got.trimmed());
            memberLeft();
        }
        ctmno->setFocus();
    });
    connect(cardPic, &QPushButton::clicked, this, [this] {
        const QString got = pickCard();
        if (!inventory::blank(got)) {
            vipno->setText(got.trimmed());
            cardLeft();
        }
        vipno->setFocus();
    });
    connect(bdatePic, &QPushButton::clicked, this, [this] { dateClick(false); });
    connect(edatePic, &QPushButton::clicked, this, [this] { dateClick(true); });
    connect(keyboardPic, &QPushButton::clicked, this, [this] { ui::keyboardButton(*this); });
    connect(okPic, &QPushButton::clicked, this, [this] { ok(); });
    connect(clearPic, &QPushButton::clicked, this, [this] { clear(); });
    connect(closePic, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    redraw();
    resize(760, 700);
}

// Empty dates are shown as blank labels and the days without decimals. The boxes are not touched,
// so typed text survives a redraw.
void Srest2::redraw() {
    const core::Globals& g = core::globals();
    number->setText(q(entry.srno));
    bdate->setText(q(entry.bdate.isEmpty() ? std::string() : g.showDate(entry.bdate)));
    edate->setText(q(entry.edate.isEmpty() ? std::string() : g.showDate(entry.edate)));
    days->setText(q(entry.days.toString(0)));
}

// Fills name and card from the member number. A number not on file empties both but stays in its
// own box, so the user can correct it.
void Srest2::memberLeft() {
    const auto m = bal::readMember(session().db(), ctmno->text().toStdString());
    name->setText(q(m ? m->ctmname : std::string()));
    vipno->setText(q(m ? std::string(cp950::rtrim(m->vipno)) : std::string()));
}

// Finds the member by card. When several members carry the same card, the one with the lowest
// _recno is taken; a card not on file empties the number and name, so the member shown before does
// not stay beside a card that is not theirs.
void Srest2::cardLeft() {
    // An empty card box changes nothing: it would match every member without a card.
    const std::string card = bal::stored(vipno->text().toStdString());
    if (cp950::trim(card).empty()) return;
    std::string no, nm;
    session().db().query(
        R"(SELECT "ctmno", "ctmname"
           FROM "CTM"
           WHERE "_del" = 0 AND "vipno" = ?
           ORDER BY "vipno", "_recno" LIMIT 1)",
        {card}, [&](const db::RowReader& r) {
            no = r.text(0);
            nm = r.text(1);
            return false;
        });
    ctmno->setText(q(no));
    name->setText(q(nm));
}

// `d` refers to the start or end date inside `entry`, so the pick is stored before leaveDays
// counts from both dates. The count so far goes in as its third argument.
void Srest2::dateClick(bool end) {
    Date& d = end ? entry.edate : entry.bdate;
    d = pickDate ? pickDate(d) : d;
    entry.days = leaveDays(entry.bdate, entry.edate, entry.days);
    redraw();
}

// The boxes are copied into `entry` only here, so the save sees the text as it stands now. A
// refused save leaves the window open with everything typed; done() merely ends the dialog, so
// redraw() still runs after a successful one.
void Srest2::ok() {
    entry.ctmno = ctmno->text().toStdString();
    entry.rem = summary->text().toStdString();
    const core::Reply saved = saveQuickLeave(session(), "srest", entry);
    ui::showOutcome(saved.said);
    if (saved) done(QDialog::Accepted);
    redraw();
}

// `entry` must be replaced before redraw(), which writes the number, dates and days back from it;
// clearing the labels alone would let the old values return.
void Srest2::clear() {
    entry = QuickLeave{};
    for (QLabel* l : {number, name}) l->clear();
    for (ui::STextBox* b : {ctmno, vipno, summary}) b->clear();
    redraw();
    ctmno->setFocus();
}

}  // namespace hd::members
