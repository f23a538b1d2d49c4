/*
 * Builds the window that voids one sales or top-up document at a time, and the small window that
 * asks for the void's date, time and reason. A query fills a temporary list, and the list's
 * current row drives choose, which keeps the chosen number, its kind and the number box in step. A
 * row tapped and a number looked up both end as that current row, so a void has one source for its
 * target. After a void the query runs again and leaves nothing chosen. The temporary list lives
 * from the constructor until exit or destruction.
 */
#include "invoices/badrecp.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "core/settings_file.h"
#include "core/tables.h"
#include "core/task.h"
#include "invoices/backoffice_kit.h"
#include "invoices/einvoice_xml.h"
#include "invoices/provider_component.h"
#include "invoices/recpseq_window.h"
#include "invoices/window_kit.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/controls/small_classes.h"
#include "ui/dialogs/calendar.h"
#include "ui/dialogs/ebook.h"
#include "ui/forms/adjust.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/tutorial.h"
#include "ui/forms/window_table.h"
#include "ui/grids/listgrid.h"
#include "ui/reports/prtseter.h"
#include "ui/reports/report_dispatch.h"
#include "ui/reports/report_window.h"
#include "ui/web/web_page.h"

namespace hd::invoices {

using ui::pictureRow;

// ---------------------------------------------------------------- badrecprem

Badrecprem::Badrecprem(QWidget* parent) : StdForms("badrecprem", parent) {
    frontDeskWindow(*this, "作廢發票說明視窗", false);
    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(24, 16, 24, 16);
    lay->setSpacing(12);
    lay->addWidget(windowHeading(Form1(), "作廢發票說明視窗"), 0, Qt::AlignHCenter);
    auto* grid = new QGridLayout;
    grid->setSpacing(10);
    dateBox = touchBox(Form1(), "brecpdate", 10);
    timeBox = touchBox(Form1(), "btime", 5);
    reasonBox = touchBox(Form1(), "badrem", 50);
    reasonBox->setMinimumWidth(420);
    calendarBtn = ui::touchButton(Form1(), "calendarbtn", "日曆", 90, 48);
    // Today and the present time are filled in beforehand, so as a rule only the reason is left to
    // type; all three stay editable.
    dateBox->setText(shownDate(Date::today()));
    timeBox->setText(QString::fromStdString(timeofday::now(false)));
    grid->addWidget(fieldCaption(Form1(), "作廢日期"), 0, 0);
    grid->addWidget(dateBox, 0, 1);
    grid->addWidget(calendarBtn, 0, 2, Qt::AlignLeft);
    grid->addWidget(fieldCaption(Form1(), "作廢時間"), 1, 0);
    grid->addWidget(timeBox, 1, 1);
    grid->addWidget(fieldCaption(Form1(), "作廢原因"), 2, 0);
    grid->addWidget(reasonBox, 2, 1, 1, 2);
    grid->setColumnStretch(2, 1);
    lay->addLayout(grid);
    auto* row = new QHBoxLayout;
    QPushButton* keyboard = ui::touchButton(Form1(), "keyboardbtn", "鍵盤", 120, 60);
    okBtn = ui::touchButton(Form1(), "okbtn", "確定", 120, 60);
    row->addWidget(keyboard);
    row->addStretch(1);
    row->addWidget(okBtn);
    lay->addLayout(row);
    ui::trackKeyboardInput(*this, dateBox, "作廢日期");
    ui::trackKeyboardInput(*this, timeBox, "作廢時間");
    ui::trackKeyboardInput(*this, reasonBox, "作廢原因");
    pickDate = [this](const Date& d) { return ui::Calendar::pick(d, this, &session()); };
    connect(keyboard, &QPushButton::clicked, this, [this] { ui::keyboardButton(*this); });
    connect(calendarBtn, &QPushButton::clicked, this, [this] { ui::pickDateInto(dateBox, pickDate); });
    connect(okBtn, &QPushButton::clicked, this, &Badrecprem::okClick);
    resize(640, 340);
}

void Badrecprem::okClick() {
    commitPendingInput();
    VoidRemark r;
    const std::optional<Date> d = typedDate(dateBox);
    // An unreadable date is carried on as a default Date, which leaves voidRemarkComplete to judge
    // the three fields together.
    r.date = d.value_or(Date());
    r.time = std::string(cp950::trim(timeBox->text().toStdString()));
    r.reason = std::string(cp950::trim(reasonBox->text().toStdString()));
    if (!voidRemarkComplete(r)) {
        core::msgbox("S 部份欄位未輸入,請檢查!");
        return;
    }
    // Written only once the remark has passed the check, so a window closed in another way still
    // holds the default remark it was built with. The caller reads answer without looking at how
    // the window ended.
    answer = r;
    done(QDialog::Accepted);
}

// ---------------------------------------------------------------- badrecp

Badrecp::Badrecp(QWidget* parent) : StdForms("badrecp", parent) {
    setWindowTitle("單據作廢處理");
    pcondflag = 3;
    pxytype = 5;
    // The table is made before the controls because the grid binds to it by alias. With an empty
    // alias the window still opens, its grid unbound, and the handlers that touch the table test
    // for that.
    listAlias = createVoidList(session(), &ui::showOutcome);

    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(16, 10, 16, 10);
    lay->setSpacing(8);
    lay->addWidget(windowHeading(Form1(), "發票作廢處理"), 0, Qt::AlignHCenter);

    auto* top = new QHBoxLayout;
    dateBox = touchBox(Form1(), "tradedate", 10);
    dateBox->setText(shownDate(core::globals()._xtoday));
    dateBox->setFixedWidth(170);
    QPushButton* calendar = ui::touchButton(Form1(), "calendarbtn", "日曆", 90, 48);
    QPushButton* query = ui::touchButton(Form1(), "querybtn", "查　詢", 120, 48);
    top->addWidget(fieldCaption(Form1(), "交易日期"));
    top->addWidget(dateBox);
    top->addWidget(calendar);
    top->addSpacing(12);
    top->addWidget(query);
    top->addStretch(1);
    lay->addLayout(top);

    list = new ui::ListGrid(Form1(), "grid1");
    if (!listAlias.empty())
        list->bind(
            session(), listAlias,
            {{"單據單號", "tradeno", 220}, {"發票號碼", "recpno", 220}, amountColumn("發票金額", 220)});
    list->setMinimumHeight(360);
    list->cursorModel()->highlight = QColor(128, 255, 255);  // the chosen row, as the pick lists draw it
    lay->addWidget(list, 1);

    // The paging pictures only scroll: a void acts on the row the user tapped or typed, never on
    // one a page button happened to land on.
    lay->addLayout(pictureRow(*this, {{"itop", "最前", [this] { list->scrollFirst(); }},
                                      {"ipgup", "上頁", [this] { list->scrollPageUp(); }},
                                      {"ipgdn", "下頁", [this] { list->scrollPageDown(); }},
                                      {"iend", "最後", [this] { list->scrollLast(); }}}));

    auto* chosenRow = new QHBoxLayout;
    // The chosen document; a number typed here is looked up and chosen.
    chosenBox = touchBox(Form1(), "chosen", 10);
    chosenBox->setFixedWidth(200);
    QPushButton* voidBtn = ui::touchButton(Form1(), "voidbtn", "作　廢", 120, 56);
    QPushButton* exitBtn = ui::touchButton(Form1(), "exitbtn", "離　開", 120, 56);
    chosenRow->addWidget(fieldCaption(Form1(), "單據單號"));
    chosenRow->addWidget(chosenBox);
    chosenRow->addSpacing(12);
    chosenRow->addWidget(voidBtn);
    chosenRow->addWidget(exitBtn);
    chosenRow->addStretch(1);
    lay->addLayout(chosenRow);

    lay->addLayout(
        pictureRow(*this, {{"iadjust", "調整", [this] { ui::adjustFromCommandBar(*this); }},
                           {"ihelp", "說明", [this] { ui::Ebook::help(windowTitle(), this, &session()); }},
                           {"iteach", "教學", [] { ui::openTutorial("badrecp"); }},
                           {"ikeyboard", "鍵盤", [this] { ui::keyboardButton(*this); }},
                           {"iclose", "關閉", [this] { exitClick(); }}}));

    ui::trackKeyboardInput(*this, dateBox, "交易日期");
    ui::trackKeyboardInput(*this, chosenBox, "單據單號");
    // The row drawn as chosen is the document the void acts on.
    ui::followChosenRow(*list, this, [this](db::Cursor* row) { choose(row); });
    // The filter lets eventFilter see Enter in this box before the box itself handles the key.
    chosenBox->installEventFilter(this);
    connect(calendar, &QPushButton::clicked, this, [this] { ui::pickDateInto(dateBox, pickDate); });
    connect(query, &QPushButton::clicked, this, &Badrecp::queryClick);
    connect(voidBtn, &QPushButton::clicked, this, &Badrecp::voidClick);
    connect(exitBtn, &QPushButton::clicked, this, &Badrecp::exitClick);
    pickDate = [this](const Date& d) { return ui::Calendar::pick(d, this, &session()); };
    askRemark = [this] {
        Badrecprem w(this);
        w.run();
        return w.answer;
    };
    resize(1016, 728);
}

Badrecp::~Badrecp() {
    // exitClick clears the alias after erasing the table, so the erase happens here only when the
    // window ends in another way. The test of used covers a table already closed in the session.
    if (!listAlias.empty() && session().used(listAlias)) core::erasetemp(session(), listAlias);
}

bool Badrecp::eventFilter(QObject* o, QEvent* e) {
    // Enter in 單據單號 looks the number typed up; the box then hands the focus on as every box does.
    if (o == chosenBox && e->type() == QEvent::KeyPress) {
        // Qt reports the main key as Return and the keypad's as Enter, so both are tested. Enter
        // on the number already chosen looks nothing up. The key is passed on whatever findTyped
        // answers.
        const int key = static_cast<QKeyEvent*>(e)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && typedNumber() != chosen) findTyped();
    }
    return StdForms::eventFilter(o, e);
}

void Badrecp::initFormSet() {
    puserright = "1111111111";
}

// Searches the form's children at any depth by object name, such as voidbtn; nullptr when no
// button has that name.
QPushButton* Badrecp::picture(const QString& name) const {
    return Form1()->findChild<QPushButton*>(name);
}

void Badrecp::queryClick() {
    commitPendingInput();
    core::Outcome refusal;
    const std::optional<Date> day =
        core::globals().parseDate(dateBox->text().trimmed().toStdString(), &refusal);
    // A date that cannot be read leaves the list and the choice as they were and puts the focus
    // back in the date box.
    if (!day) {
        core::msgbox(refusal);
        dateBox->setFocus();
        return;
    }
    if (listAlias.empty()) return;
    // The table is refilled before the grid reloads, since the grid shows what the alias holds.
    loadVoidList(session(), listAlias, *day, VoidModules::fromSettings());
    list->reload();
    // A new list: nothing chosen until a row is tapped or a number typed.
    list->clearCurrentRow();
    list->scrollFirst();
}

// Sets the number, its kind and the box together, since voidDocument takes number and kind as a
// pair. A null row empties the number and falls back to Sale; a row with tradechk 2 is a top-up,
// and one with another value is a sale.
void Badrecp::choose(db::Cursor* row) {
    chosen = row ? std::string(cp950::trim(row->str("tradeno"))) : std::string();
    chosenKind = row && row->num("tradechk") == Decimal(2) ? VoidKind::TopUp : VoidKind::Sale;
    chosenBox->setText(QString::fromStdString(chosen));
}

// Trimmed the same way as the number in choose, so a difference from chosen means that the user
// has typed since the last choice.
std::string Badrecp::typedNumber() const {
    return std::string(cp950::trim(chosenBox->text().toStdString()));
}

// Goes through the list instead of calling choose, so that the highlighted row and the chosen
// document change together.
void Badrecp::rowClicked(int row) {
    if (listAlias.empty() || row < 0) return;
    list->setCurrent(row);
}

// Position of a document counted from 0 in the table's scan order, or -1 when it is absent. The
// result goes to setCurrent, so the scan order has to match the order of the grid's rows. A
// document found third gives 2.
int Badrecp::listRowOf(const std::string& number) {
    if (listAlias.empty()) return -1;
    int row = -1, i = 0;
    session().at(listAlias).scan([&](db::Cursor& c) {
        if (cp950::trim(c.str("tradeno")) == number) {
            row = i;
            // Returning false ends the scan at the first match.
            return false;
        }
        ++i;
        return true;
    });
    return row;
}

// Looks in the loaded list first; only a number missing there is sought in the database, after
// which the date box moves to that document's day and the query runs again. The number is kept in
// a local copy because queryClick clears the choice and with it the box. An empty box drops the
// current row and returns false without a message.
bool Badrecp::findTyped() {
    const std::string number = typedNumber();
    if (number.empty()) {
        list->clearCurrentRow();
        return false;
    }
    int row = listRowOf(number);
    if (row < 0) {
        // Not among the documents of the day shown: the document's own day, when the void takes it.
        const std::optional<VoidFind> found = findVoidDocument(session().db(), number, VoidModules::fromSettings());
        if (!found || found->isVoid) {
            ui::showOutcome(core::Outcome::info((found ? "單據單號 " + number + " 已作廢!"
                                                       : "查無單據單號 " + number + "!") +
                                                "\n請輸入要作廢的銷貨單號或預收單號,或在清單中點選單據。"));
            // Called directly, so the refused number leaves the box even if the list had no
            // current row to clear.
            choose(nullptr);
            list->clearCurrentRow();
            return false;
        }
        dateBox->setText(shownDate(found->day));
        queryClick();
        // Searched again because the query replaced the rows.
        row = listRowOf(number);
        if (row < 0) return false;
    }
    list->setCurrent(row);
    // setCurrent reaches choose through followChosenRow; the comparison confirms that the choice
    // has arrived before voidClick relies on it.
    return chosen == number;
}

void Badrecp::voidClick() {
    commitPendingInput();
    // A number typed and not yet looked up is looked up first.
    if (typedNumber() != chosen && !findTyped()) return;
    // Box and choice agree by now, so an empty number means nothing was picked. A box emptied
    // after a row was chosen does not get this far: findTyped drops the row and returns false.
    if (cp950::trim(chosen).empty()) {
        core::msgbox("S未選擇單據!");
        return;
    }
    // Stays at its defaults when e-invoicing is off or askRemark is not set.
    VoidRemark remark;
    if (settings::einvoiceWizard() && askRemark) remark = askRemark();
    const VoidResult r = voidDocument(session().db(), chosenKind, chosen, remark, VoidModules::fromSettings(),
                                      Date::today(), timeofday::now(false));
    ui::showOutcome(voidMessage(r));
    // Runs after a refusal too, and has to follow voidDocument because it clears chosen. A further
    // void then needs a new choice.
    queryClick();
}

void Badrecp::exitClick() {
    if (!listAlias.empty() && session().used(listAlias)) core::erasetemp(session(), listAlias);
    // An empty alias tells the destructor and the other handlers that the table is gone.
    listAlias.clear();
    done(QDialog::Accepted);
}

}  // namespace hd::invoices
