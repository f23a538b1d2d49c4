// What every check-in window shares: the heading, the entry date and batch key, the buttons, the
// save, the customer display's member block and the entry slip.
#include "visits/checkin_form.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "core/globals.h"
#include "core/handover.h"
#include "core/msgbox.h"
#include "core/named/advanced.h"
#include "core/tables.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"
#include "ui/reports/printer.h"
#include "ui/reports/report_dispatch.h"
#include "visits/checkin_parts.h"

namespace hd::visits {

namespace {

// An empty date becomes an invalid QVariant, so a report value without a date stays null instead
// of holding a QDate built from empty parts.
QVariant dateValue(const Date& d) {
    if (d.isEmpty()) return QVariant();
    return QDate(d.year(), d.month(), d.day());
}

}  // namespace

// One value for every check-in window of the process. It is read when the pause starts, so a
// change takes effect from the next save.
int CheckinForm::displayPauseMs = 2000;

// clock_ is declared before start_ in the class, so it is already initialised when startCheckin()
// reads it. Swapping the two members would read a clock that is not there yet.
CheckinForm::CheckinForm(const QString& name, db::DataSession& cashier, Clock clock, QWidget* parent)
    : StdForms(name, parent, &cashier), clock_(std::move(clock)), start_(startCheckin(clock_)) {
    setWindowTitle("入場處理");
    setWindowFlag(Qt::FramelessWindowHint, true);
    pcondflag = 3;  // a dialog: its boxes take input
    pxytype = 5;
    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(18, 12, 18, 14);
    lay->setSpacing(10);
    QLabel* heading = ui::touchLabel(Form1(), "heading", "入場處理", 28);
    heading->setAlignment(Qt::AlignCenter);
    lay->addWidget(heading);
    fields_ = new QGridLayout;
    fields_->setHorizontalSpacing(checkin::kFieldSpacing);
    fields_->setColumnMinimumWidth(0, checkin::kCaptionWidth);
    fields_->setVerticalSpacing(8);
    lay->addLayout(fields_);
    lay->addStretch(1);
    auto caption = [this](const QString& text) {
        QLabel* l = ui::touchLabel(Form1(), {}, text, 18);
        return l;
    };
    date_ = readOnlyBox("indate");
    date_->setText(q(core::globals().showDate(start_.indate)));
    key_ = readOnlyBox("midkey");
    key_->setText(q(start_.stamp));
    // Row 0 of the grid is filled here, so the rows of a derived window belong below it.
    fields_->addWidget(caption("入場日期"), 0, 0);
    fields_->addWidget(date_, 0, 1);
    fields_->addWidget(caption("批次序號"), 0, 2);
    fields_->addWidget(key_, 0, 3);
    buttons_ = new QWidget(Form1());
    buttons_->setObjectName("buttons");
    auto* row = new QHBoxLayout(buttons_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // The stretch and the three standard buttons make four items in this row, and addButton()
    // counts on exactly that number.
    row->addStretch(1);
    lay->addWidget(buttons_);
    auto standard = [this, row](const char* n, const char* c, std::function<void()> act) {
        QPushButton* b = ui::touchButton(buttons_, n, c, 110, 64);
        connect(b, &QPushButton::clicked, this, [act = std::move(act)] { act(); });
        row->addWidget(b);
    };
    standard("keybtn", "鍵盤", [this] { ui::keyboardButton(*this); });
    standard("closebtn", "關閉", [this] { closeClick(); });
    // confirm() is pure virtual in this class. The call sits in a lambda that runs at the click,
    // when the derived window is complete, so it reaches that window's own confirm().
    standard("okbtn", "確定", [this] { confirm(); });
    pause_ = new QTimer(this);
    pause_->setSingleShot(true);
    pause_->setTimerType(Qt::PreciseTimer);  // never before its time
    connect(pause_, &QTimer::timeout, this, [this] { afterDisplay(); });
    resize(760, 460);
}

// Searches all descendants of Form1(), so the buttons inside the buttons_ widget are found too.
// Gives nullptr for a name no button has.
QPushButton* CheckinForm::button(const QString& name) const {
    return Form1()->findChild<QPushButton*>(name);
}

QLineEdit* CheckinForm::readOnlyBox(const QString& name) {
    auto* b = new QLineEdit(Form1());
    b->setObjectName(name);
    b->setReadOnly(true);  // it still takes the focus, so Enter leaves the box before it
    b->setMinimumHeight(44);
    ui::setPixelFont(b, 18);
    b->setStyleSheet("QLineEdit{background:#eef2f3;}");
    return b;
}

QPushButton* CheckinForm::addButton(const QString& name, const QString& caption, std::function<void()> act) {
    QPushButton* b = ui::touchButton(buttons_, name, caption, 110, 64);
    connect(b, &QPushButton::clicked, this, [act = std::move(act)] { act(); });
    auto* row = static_cast<QHBoxLayout*>(buttons_->layout());
    // With the four items of the constructor the index is 0. The next button finds five items and
    // goes to index 1, so added buttons stand left of the stretch in the order they were added.
    row->insertWidget(row->count() - 4, b);  // before the stretch and the three of every window
    return b;
}

void CheckinForm::track(QWidget* input, const QString& label) {
    ui::trackKeyboardInput(*this, input, label);
}

void CheckinForm::closeClick() {
    // Closing during the pause would end the dialog before afterDisplay() has asked its question
    // and dealt with the slip of a batch that is already stored.
    if (pause_->isActive()) return;  // a check-in is being finished
    finish();
}

// The result is Accepted on every path, a failed save included, so it does not tell the opener
// whether a check-in was stored. OUTP_V is selected only while it is open.
void CheckinForm::finish() {
    if (session().used("outp_v")) session().select("outp_v");
    done(QDialog::Accepted);
}

void CheckinForm::saveAndClose(Prepared p, Display display, bool memberSlip) {
    if (p.refusal) {
        ui::showOutcome(p.refusal);
        return;
    }
    const SaveResult r = saveCheckin(session().db(), p.save);
    if (r.outcome != SaveOutcome::Saved) ui::showOutcome(r.said);
    if (r.outcome == SaveOutcome::Refused) {  // the window stays for another try
        // but a seat taken meanwhile is not to be had
        if (r.said == kSeatTaken) finish();
        return;
    }
    if (r.outcome == SaveOutcome::Failed) {  // "S 入場失敗" said; nothing remains
        finish();
        return;
    }
    // The slip was prepared with the stamp taken at opening. The print and the closing note both
    // read the key from the slip, so it takes the stored key before anything is shown.
    p.slip.midkey = r.midkey;
    key_->setText(q(r.midkey));  // the key stored: another batch of the same second adds its sequence
    // Kept in members because afterDisplay() may run from the timer, after this method has
    // returned and `p` is gone.
    slip_ = std::move(p.slip);
    memberSlip_ = memberSlip;
    // With the second screen off every kind of display counts as None, so the slip follows at
    // once, without pause or question.
    display_ = display == Display::None || !core::dualScreenOn() ? Display::None : display;
    if (display_ == Display::None) {
        afterDisplay();
        return;
    }
    core::MemberBlock block = core::memberBlock(slip_.ctmno);
    block.ctmno = slip_.ctmno;  // the visit's member, also a text no member has
    if (display_ == Display::Ticket)
        core::showTicketCheckin(block, r.ticktime);
    else
        core::showCheckinMember(block);
    // Nothing more is taken while the customer looks at the screen; the question comes after it.
    Form1()->setEnabled(false);
    // Returns immediately; the event loop goes on and the timeout calls afterDisplay(), which
    // prints the slip and closes the window.
    pause_->start(displayPauseMs);
}

void CheckinForm::afterDisplay() {
    // The question is asked only if a block was put on the customer display. Yes blanks it with
    // the call that matches its kind; another answer leaves it standing.
    if (display_ != Display::None && ui::showOutcome(core::checkinQuestion()) == core::kYes) {
        if (display_ == Display::Ticket)
            core::clearTicketCheckin();
        else
            core::showCheckinMember({});
    }
    // The guest leaves with the batch key: on the slip, or said until it closes by itself.
    const invoices::DocumentPrint slipPrint = printEntrySlip(session(), slip_, memberSlip_, &ui::showOutcome);
    ui::showOutcome(slipPrint.said);
    if (!slipPrint.printed) core::passingNote(checkinDoneNote(slip_.midkey));
    finish();
}

// ---------------------------------------------------------------- the entry slip

QVariantMap slipValues(const Slip& slip) {
    QVariantMap v;
    v.insert("lcMidkey", q(slip.midkey));
    v.insert("ldIndate", dateValue(slip.indate));
    v.insert("lcMtime", q(slip.mtime));
    // Both leave values are inserted even without an expected leave, as an invalid QVariant and an
    // empty string, so a layout naming them still finds them.
    v.insert("ldOutdate", slip.leave ? dateValue(slip.leave->date) : QVariant());
    v.insert("lcOuttime", slip.leave ? q(slip.leave->time) : QString());
    v.insert("lcTradeno", q(slip.tradeno));
    v.insert("lcSalesno", q(slip.salesno));
    v.insert("lcCtmno", q(slip.ctmno));
    v.insert("lcSchno", q(slip.schno));
    return v;
}

std::string checkinDoneNote(const std::string& midkey) {
    return "入場完成\n批次序號 " + std::string(cp950::trim(midkey)) + "\n出場結帳時請出示此批次序號";
}

invoices::DocumentPrint printEntrySlip(db::DataSession& s, const Slip& slip, bool memberCheckin,
                                       const core::Tell& tell, const char* layout) {
    std::optional<SlipPrint> where = slipPrinting(core::globals().flags, memberCheckin);
    // Leaves before a work table is made, so there is nothing to erase on this path.
    if (!where) return {};
    // A given layout replaces the layout alone. Whether a slip is printed, and on which printer,
    // still comes from the settings.
    if (layout) where->layout = layout;
    // Read before slipCursor() makes the work table, which may change the selected alias.
    const std::string before = s.selected();
    const std::string alias = core::tempfile('C');
    slipCursor(s, slip, alias);
    const invoices::Document doc{.caption = "入場單",
                                 .layout = q(where->layout),
                                 .printer = where->printer,
                                 .printerSetting = settings::named::entrySlipPrinter.e};
    const invoices::DocumentPrint printed =
        invoices::printDocument(s, alias, doc, ui::reportValues(slipValues(slip), 0), tell);
    // Erased only after printDocument() has returned, because the print reads its rows from this
    // alias.
    core::erasetemp(s, alias);
    // The earlier alias is selected again only if there was one and it is still open.
    if (!before.empty() && s.used(before)) s.select(before);
    return printed;
}

}  // namespace hd::visits
