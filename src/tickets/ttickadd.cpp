/*
 * Collects the inputs of a ticket batch in a one-row work cursor and passes them to generateBatch
 * when OK is pressed. The row is made before the boxes, because each box binds to a field through
 * the row's alias. Reading the request and both pickers first commit what is still being typed, so
 * that the row and the screen agree. The session is the ticket window's, and the handlers select
 * the row's area again after a dialog or a batch run.
 */
#include "tickets/ttickadd.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/globals.h"
#include "core/lookup.h"
#include "core/tables.h"
#include "inventory/search_dialogs.h"
#include "platform/db/session.h"
#include "platform/text/cp950.h"
#include "tickets/pickers.h"
#include "tickets/ticket.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/dialogs/calendar.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"

namespace hd::tickets {

Ttickadd::Ttickadd(db::DataSession& ticketSession, QWidget* parent)
    : StdForms("ttickadd", parent, &ticketSession) {
    setWindowTitle("整批票券產生處理");
    pcondflag = 3;
    db::DataSession& s = session();
    // Read once, so the start number's first value, its entry test and its enabled state all
    // follow the same numbering mode.
    const bool serial = serialTicketNumbers();
    // One row holding what is typed; the serial start is a look at the counter that takes nothing.
    row_ = std::make_unique<FormRow>(s, std::vector<db::FieldDef>{{"datadate", db::D()},
                                                                  {"days", db::C(10)},
                                                                  {"startno", db::C(20)},
                                                                  {"qty", db::C(10)},
                                                                  {"goodno", db::C(20)}});
    form().replace("datadate", db::Value(core::globals()._xtoday));
    // Under typed numbering the start number stays blank for the user to fill in.
    if (serial) form().replace("startno", db::Value(ticketNumber('0').told(&ui::showOutcome)));

    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(24, 18, 24, 18);
    lay->setSpacing(12);
    QLabel* title = ui::touchLabel(Form1(), "title", "整批票券產生處理", 28);
    title->setAlignment(Qt::AlignCenter);
    lay->addWidget(title);

    const QString a = QString::fromStdString(row_->alias()) + ".";
    // Makes one box bound to a field of the row and known to the on-screen keyboard. For the text
    // fields the places equal the field's width in the row, 10 for days and qty and 20 for
    // startno; a longer box would accept more than the field holds.
    auto box = [&](const char* name, const char* caption, const char* field, int places) {
        auto* f = new ui::GetKey(Form1(), name, caption);
        f->bind(a + field);
        f->text1->setMaxLength(places);
        ui::trackKeyboardInput(*this, f->text1, caption);
        return f;
    };
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    datadate = box("datadate", "發行日期", "datadate", 10);
    datePic = ui::touchButton(Form1(), "datepic", "曆", 56, 44);
    connect(datePic, &QPushButton::clicked, this, [this] { dateClick(); });
    grid->addWidget(datadate, 0, 0);
    grid->addWidget(datePic, 0, 1);
    days = box("effdays", "有效天數", "days", 10);
    grid->addWidget(days, 1, 0);
    start = box("startno", "起始號碼", "startno", 20);
    start->text1->when = [serial] { return !serial; };
    start->setEnabled(!serial);
    grid->addWidget(start, 2, 0);
    count = box("qty", "產生張數", "qty", 10);
    grid->addWidget(count, 3, 0);
    goodno = new ui::FGetKey(Form1(), "goodno", "品項代號");
    // Assigns only the lookup options part of the box; its name, caption and parent stay as
    // constructed.
    static_cast<ui::KeyLookupOptions&>(*goodno) = inventory::goodsKey();
    goodno->bind(a + "goodno");
    goodno->text1->setMaxLength(20);
    ui::trackKeyboardInput(*this, goodno->text1, "品項代號");
    itemPic = ui::touchButton(Form1(), "itempic", "品項", 56, 44);
    connect(itemPic, &QPushButton::clicked, this, [this] { itemClick(); });
    grid->addWidget(goodno, 4, 0);
    grid->addWidget(itemPic, 4, 1);
    grid->setColumnStretch(0, 1);
    lay->addLayout(grid);
    lay->addStretch(1);

    auto* buttons = new QHBoxLayout;
    keyBtn = ui::touchButton(Form1(), "keybtn", "鍵盤", 120, 64);
    okBtn = ui::touchButton(Form1(), "okbtn", "確定", 120, 64);
    cancelBtn = ui::touchButton(Form1(), "cancelbtn", "取消", 120, 64);
    connect(keyBtn, &QPushButton::clicked, this, [this] { ui::keyboardButton(*this); });
    connect(okBtn, &QPushButton::clicked, this, [this] { okClick(); });
    connect(cancelBtn, &QPushButton::clicked, this, [this] { cancelClick(); });
    buttons->addWidget(keyBtn);
    buttons->addStretch(1);
    buttons->addWidget(okBtn);
    buttons->addWidget(cancelBtn);
    lay->addLayout(buttons);

    // Looked up at each click, so a replacement set after construction takes effect.
    pickItem = [this] { return ticketItemList(session(), goodno->text1); };
    // Comes after the row is filled and the boxes are bound, so the date and the start number show
    // at once.
    refreshForm();
    resize(620, 520);
}

Ttickadd::~Ttickadd() = default;

db::Cursor& Ttickadd::form() {
    return row_->cursor();
}

// Without the commit, text still in the focused box would be missing from the request. The days,
// the start number and the quantity go on as typed text; nothing is checked or converted here.
BatchRequest Ttickadd::request() {
    commitPendingInput();
    db::Cursor& f = form();
    return {f.date("datadate"), f.str("days"), f.str("startno"), f.str("qty"), f.str("goodno")};
}

void Ttickadd::okClick() {
    const BatchRequest r = request();
    const BatchResult run = generateBatch(session(), r);
    ui::showOutcome(run.said);
    // The outcome is shown in either case, but only a finished batch closes the window. After any
    // other outcome it stays open with the entries in place, to be changed and tried again.
    if (run.outcome == BatchOutcome::Done) StdForms::done(QDialog::Accepted);
    // The batch works in the same session and may leave another area current; the alias is tested
    // first because only an open one can be selected.
    if (session().used(row_->alias())) session().select(row_->alias());
}

void Ttickadd::cancelClick() {
    StdForms::done(QDialog::Rejected);
}

void Ttickadd::itemClick() {
    commitPendingInput();  // what is typed stays when the pick redraws the boxes
    const QString answer = pickItem ? pickItem() : QString();
    session().select(row_->alias());
    const std::string no(cp950::rtrim(answer.toStdString()));
    // A blank answer keeps the item already in the row.
    if (cp950::trim(no).empty()) return;
    form().replace("goodno", db::Value(no));
    refreshForm();
    goodno->text1->setFocus();
}

// The commit comes first so that the picker starts from the date as typed and the redraw does not
// drop text from the other boxes.
void Ttickadd::dateClick() {
    commitPendingInput();
    const Date was = form().date("datadate");
    const Date picked = pickDate ? pickDate(was) : ui::Calendar::pick(was, this, &session());
    session().select(row_->alias());
    form().replace("datadate", db::Value(picked));
    refreshForm();
}

}  // namespace hd::tickets
