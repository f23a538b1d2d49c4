// Check-in by ticket custin3: tickets read one after another (scanned, typed or picked) into the
// list 票券明細, merged into one visit with 合併; the uses are spent in the save's transaction.
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

#include "core/tables.h"
#include "platform/db/text_match.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/show_outcome.h"
#include "visits/checkin_form.h"
#include "visits/checkin_parts.h"

namespace hd::visits {

// Tickets gather in tickets_, which the list mirrors and confirm hands over as a whole. Each
// number, whether scanned, typed or picked, goes through readTicketNumber, which ends by emptying
// the box for the next one.
Custin3::Custin3(db::DataSession& cashier, Clock clock, QWidget* parent)
    : CheckinForm("custin3", cashier, std::move(clock), parent) {
    ticketno = checkin::keyField(Form1(), "ticketno", "票券號碼",
                                 ui::keyLookup("seektick", "ticket", "ticketno", "ticketn"), 20);
    ticketno->pshowrow = 0;
    ticketno->pshowcol = 0;
    ticketno->text1->afterLeave = [this] {
        const QString t = ticketno->text();
        // Leaving an empty box is no reading. trapFocus empties it after each ticket, so this
        // happens all the time.
        if (!checkin::blank(t)) readTicketNumber(t);
    };
    track(ticketno->text1, "票券號碼");
    // The focus trap: the next stop after the ticket box, so a scan's Enter empties the box and
    // brings the focus back for the next ticket.
    trap = new QPushButton(Form1());
    trap->setObjectName("focustrap");
    trap->setFlat(true);
    // Tiny but visible: Qt skips hidden widgets in the tab order, and the trap works only if the
    // focus can land on it.
    trap->setFixedSize(2, 2);
    trap->setFocusPolicy(Qt::StrongFocus);
    trap->installEventFilter(this);
    ctmno =
        checkin::keyField(Form1(), "ctmno", "客戶代號", ui::keyLookup("seekctm", "ctm", "ctmno", "ctmn"), 10);
    track(ctmno->text1, "客戶代號");
    merge = new QCheckBox("合併", Form1());
    merge->setObjectName("merge");
    ui::setPixelFont(merge, 20);
    merge->setMinimumHeight(44);
    merge->setStyleSheet("QCheckBox::indicator{width:28px;height:28px;}");
    // The merge setting is passed to readTicket for each ticket, so changing it drops those read
    // under the other setting.
    connect(merge, &QCheckBox::toggled, this, [this] { clearClick(); });
    list = new QListWidget(Form1());
    list->setObjectName("ticketlist");
    // Touching the list must not take the focus from the ticket box, which would count as leaving
    // it and read a half-typed number.
    list->setFocusPolicy(Qt::NoFocus);
    ui::setPixelFont(list, 18);
    list->setMinimumHeight(150);
    QGridLayout* g = fields();
    g->addWidget(ticketno, 1, 0, 1, 3);
    g->addWidget(trap, 1, 3, Qt::AlignRight | Qt::AlignBottom);
    g->addWidget(ctmno, 2, 0, 1, 3);
    g->addWidget(merge, 2, 3);
    g->addWidget(checkin::caption(Form1(), "票券明細"), 3, 0, Qt::AlignTop);
    g->addWidget(list, 3, 1, 1, 3);
    // The trap has to follow the ticket box directly. As it sends the focus back, Tab from there
    // does not reach the customer box; a touch does.
    QWidget::setTabOrder(ticketno->text1, trap);
    QWidget::setTabOrder(trap, ctmno->text1);
    addButton("seekbtn", "票券查詢", [this] { ticketSearchClick(); });
    addButton("ctmseekbtn", "會員查詢", [this] { memberSearchClick(); });
    addButton("clearbtn", "清除", [this] { clearClick(); });
    resize(780, 560);
    ticketno->text1->setFocus();
}

bool Custin3::eventFilter(QObject* o, QEvent* e) {
    if (o == trap && e->type() == QEvent::FocusIn) trapFocus();
    // Passed on in any case, so the button still handles its own focus event.
    return CheckinForm::eventFilter(o, e);
}

void Custin3::trapFocus() {
    ticketno->text1->setText(QString());
    ticketno->text1->setModified(false);
    // Delayed until the event loop runs again, because this can be called while the trap is still
    // receiving the focus. With the box as context, the call is dropped if the box is destroyed
    // first.
    QTimer::singleShot(0, ticketno->text1, [box = ticketno->text1] { box->setFocus(Qt::OtherFocusReason); });
}

// Returns true when the ticket was accepted. The list is redrawn before any refusal is shown, so
// it is current while the message is open.
bool Custin3::readTicketNumber(const QString& number) {
    const std::string no(cp950::rtrim(number.toStdString()));
    const core::Outcome refusal = readTicket(session().db(), tickets_, no, merge->isChecked(), now().date);
    showList();
    ui::showOutcome(refusal);
    // Read or refused, the box is ready for the next ticket.
    trapFocus();
    return !refusal;
}

// Rebuilt from tickets_ each time. The remaining uses are those held in tickets_; displaying them
// spends nothing.
void Custin3::showList() {
    list->clear();
    for (const TicketInfo& t : tickets_.tickets)
        list->addItem(QString::fromStdString(std::string(cp950::rtrim(t.ticketno)) + "　" + t.goodname +
                                             "　剩餘 " + std::to_string(t.remains) + " 次"));
}

void Custin3::ticketSearchClick() {
    db::DataSession& s = session();
    const db::TableDef& t = *s.db().catalogue().table("TICKET");
    std::vector<db::TextCondition> parts;
    const std::string number(cp950::trim(ticketno->text().toStdString()));
    const std::string member(cp950::trim(ctmno->text().toStdString()));
    // The ticket number matches as a prefix, the customer number exactly. With "A1" and "C5"
    // entered, the list holds C5's tickets beginning with A1; an empty box adds no condition.
    if (!number.empty()) parts.push_back(db::beginsWith(db::Sql::fieldName(t, "ticketno"), number));
    if (!member.empty()) parts.push_back({db::Sql::fieldName(t, "ctmno") + " = ?", {member}});
    const db::TextCondition where = db::allOf(parts);
    // The query and the select below move the session's selected cursor, so the earlier one is
    // remembered and selected again after the temporary cursor is erased.
    const std::string before = s.selected();
    const std::string alias = core::tempfile('C');
    s.query(db::Sql("SELECT * FROM ") + db::Sql::tableName(s.db().catalogue(), "TICKET") +
                R"( WHERE "_del" = 0 AND )" + where.sql + " ORDER BY " + db::Sql::fieldName(t, "ticketno"),
            where.params, alias);
    s.select(alias);
    const QString answer = ui::openPickWindow(
        "looktick", {}, ui::PickCall{this, ticketno->text1, QString(), 0, 0, QString::fromStdString(alias)});
    core::erasetemp(s, alias);
    if (!before.empty() && s.used(before)) s.select(before);
    // A picked ticket is read at once, just like a scanned one. Without a pick, the typed search
    // text is emptied so that it is not taken for a ticket.
    if (!checkin::blank(answer))
        readTicketNumber(checkin::bare(answer));
    else
        trapFocus();
}

void Custin3::memberSearchClick() {
    const QString answer =
        ui::openPickWindow("ctmsfmt", {}, ui::PickCall{this, ctmno->text1, QString(10, ' '), 0, 0, {}});
    // A blank answer changes neither the customer nor a number typed in the ticket box.
    if (checkin::blank(answer)) return;
    ctmno->text1->typeText(checkin::bare(answer));
    trapFocus();
}

void Custin3::clearClick() {
    // Emptied before showList, which draws from it. The customer number stays.
    tickets_.tickets.clear();
    showList();
    trapFocus();
}

void Custin3::confirm() {
    if (!ctmno->check()) return;
    // A number typed and not read yet: 確定 leaves the box as a click would.
    if (ticketno->text1->hasFocus() && !checkin::blank(ticketno->text())) {
        if (!ticketno->check()) return;
        // A refused last ticket stops the save, so the visit is not stored without a ticket the
        // cashier believes is included.
        if (!readTicketNumber(ticketno->text())) return;
    }
    saveAndClose(
        prepareTicketCheckin(session().db(), start(), now(), sale(), tickets_, ctmno->text().toStdString()),
        Display::Ticket, false);
}

}  // namespace hd::visits
