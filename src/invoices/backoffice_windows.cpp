/*
 * Builds the back-office invoice windows: voiding documents, listing, exporting and uploading
 * invoices, obtaining number ranges, opening the provider's portal and editing its settings. A
 * constructor lays out the controls and sets replaceable function members for calendars, pickers
 * and dialogs; the click handlers read those members when pressed. The windows with a list keep
 * its rows in a temporary work table named by listAlias, which the constructor creates and the
 * destructor drops; an empty alias means there is no table, and the loading handlers then do
 * nothing. Loading fills that table, after which the grid has to be reloaded to show it.
 * InvoiceRangeWindow holds the date range, shift and invoice state that its three derived windows
 * turn into criteria.
 */
#include "invoices/backoffice_windows.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/globals.h"
#include "core/lookup.h"
#include "core/msgbox.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "core/numbers.h"
#include "core/settings_file.h"
#include "core/tables.h"
#include "core/task.h"
#include "invoices/blank_numbers.h"
#include "invoices/einvoice_xml.h"
#include "invoices/invoice_list.h"
#include "invoices/provider_component.h"
#include "invoices/provider_range.h"
#include "invoices/recpseq_window.h"
#include "invoices/track_import.h"
#include "invoices/window_kit.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/controls/range_selectors.h"
#include "ui/controls/small_classes.h"
#include "ui/dialogs/calendar.h"
#include "ui/dialogs/ebook.h"
#include "ui/dialogs/notices.h"
#include "ui/forms/adjust.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/main_frame.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/tutorial.h"
#include "ui/forms/window_table.h"
#include "ui/grids/listgrid.h"
#include "ui/reports/prtseter.h"
#include "ui/reports/report_dispatch.h"
#include "ui/reports/report_window.h"
#include "ui/style.h"
#include "ui/web/web_page.h"

namespace hd::invoices {

namespace {

// The helpers in this unnamed namespace carry the same names and parameters as functions declared
// in backoffice_kit.h. Including that header here as well would make the unqualified calls
// ambiguous.
int amountDecimals() {
    return settings::amountDecimals();
}

ui::GridColumn amountColumn(const char* header, int width) {
    // The column has no field of its own; expr formats the current row's taxamount each time a
    // cell is drawn. getcomma works to a width of 14, so the result is trimmed: with no decimals
    // 12345 shows as 12,345.
    return {.header = header,
            .field = "",
            .width = width,
            .expr =
                [](db::Cursor& c) {
                    return QString::fromStdString(
                        std::string(cp950::trim(core::getcomma(c.num("taxamount"), 14, amountDecimals()))));
                },
            .align = Qt::AlignRight | Qt::AlignVCenter};
}

QString shownDate(const Date& d) {
    return QString::fromStdString(core::globals().showDate(d));
}

std::optional<Date> typedDate(const ui::STextBox* box) {
    const std::string t = box->text().trimmed().toStdString();
    // Blank and unreadable text stay apart: blank gives an optional that holds an empty Date,
    // while text parseDate refuses gives nullopt.
    if (t.empty()) return Date();
    return core::globals().parseDate(t);
}

using ui::Picture;
using ui::pictureRow;

// The opening of the back-office windows here: the caption and mode, a column with the heading.
QVBoxLayout* backOfficeColumn(ui::StdForms& w, const QString& title, int spacing) {
    w.setWindowTitle(title);
    w.pcondflag = 3;
    // 5 is the centred placement that the supplier window uses too.
    w.pxytype = 5;
    auto* lay = new QVBoxLayout(w.Form1());
    lay->setContentsMargins(24, 16, 24, 16);
    lay->setSpacing(spacing);
    lay->addWidget(windowHeading(w.Form1(), title), 0, Qt::AlignHCenter);
    return lay;
}

// The name of the company whose code the field holds; blank for none.
void showCompanyName(db::DataSession& s, ui::FGetKey* key, QLabel* name) {
    // The code is trimmed before the lookup, so a box with nothing but spaces counts as blank: the
    // table is not asked and the name is cleared. The name found loses its trailing padding before
    // it goes into the label.
    const std::string code(cp950::trim(key->text().toStdString()));
    const std::string found =
        code.empty() ? std::string()
                     : core::getfldname(s, db::Value(code), "company", "titleno", "titlename").text();
    name->setText(QString::fromStdString(std::string(cp950::rtrim(found))));
}

// The company of an allocation window: its key field (the caption stands in the window's grid)
// and the company's name beside it, which follows the typed code.
void companyField(ui::StdForms& w, ui::FGetKey*& key, QLabel*& name, int width) {
    // COMPANY has to be open under the alias company before the field is used, because
    // showCompanyName looks the name up there at each change of the text.
    w.session().use("COMPANY", "company").setOrder("companyn");
    key = new ui::FGetKey(w.Form1(), "titleno", "公司代號");
    // Assigns just the lookup options part of the control from companyKey(); the widget itself,
    // its parent and its name stay as constructed.
    static_cast<ui::KeyLookupOptions&>(*key) = companyKey();
    key->label1->hide();
    fitTouch(key->text1, 10);
    key->text1->setFixedWidth(width);
    name = fieldCaption(w.Form1(), "");
    name->setObjectName("titlename");
    ui::trackKeyboardInput(w, key->text1, "公司代號");
    // key and name are references to the window's members, and the lambda copies the pointers they
    // hold now, so both must be assigned before this line. With the window as context the
    // connection ends when the window does.
    QObject::connect(key->text1, &QLineEdit::textChanged, &w,
                     [s = &w.session(), key, name] { showCompanyName(*s, key, name); });
}

// The company picker's answer into the field: a code chosen is typed and its name shown, a cancel
// empties the name and leaves the code.
void takeCompany(ui::StdForms& w, ui::FGetKey* key, QLabel* name, const std::function<QString()>& pick) {
    // A missing pick function counts as a cancel, as does an answer made of blanks.
    const QString code = pick ? pick().trimmed() : QString();
    if (code.isEmpty()) {
        name->clear();
        return;
    }
    key->text1->setText(code);
    // setText reports no change when the field already holds the chosen code. After a cancel has
    // emptied the name, picking that same code again would leave the name blank without this
    // direct call.
    showCompanyName(w.session(), key, name);
}

}  // namespace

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
    // Date and time start at the present moment, so usually just the reason has to be typed. The
    // texts are in the form shownDate gives, which okClick reads back through typedDate.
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
    // pickDate is read when the button is pressed, so a function put in its place after
    // construction is the one used.
    connect(calendarBtn, &QPushButton::clicked, this, [this] { ui::pickDateInto(dateBox, pickDate); });
    connect(okBtn, &QPushButton::clicked, this, &Badrecprem::okClick);
    resize(640, 340);
}

void Badrecprem::okClick() {
    // Takes in what is still being typed before the boxes are read; otherwise the last entry could
    // be missing from the remark.
    commitPendingInput();
    VoidRemark r;
    const std::optional<Date> d = typedDate(dateBox);
    // An unreadable date becomes an empty one here, so the completeness check judges it just like
    // a blank box.
    r.date = d.value_or(Date());
    r.time = std::string(cp950::trim(timeBox->text().toStdString()));
    r.reason = std::string(cp950::trim(reasonBox->text().toStdString()));
    if (!voidRemarkComplete(r)) {
        core::msgbox("S 部份欄位未輸入,請檢查!");
        return;
    }
    // The answer is stored after the check has passed. If the window is closed another way, the
    // caller reads the answer member as it was before, not the half-filled boxes.
    answer = r;
    done(QDialog::Accepted);
}

// ---------------------------------------------------------------- badrecp

Badrecp::Badrecp(QWidget* parent) : StdForms("badrecp", parent) {
    setWindowTitle("單據作廢處理");
    pcondflag = 3;
    pxytype = 5;
    // The list's rows live in a work table created here. When that fails the alias is empty: the
    // grid is left unbound, and queryClick and rowClicked return before they touch the session.
    listAlias = createVoidList(session(), &ui::showOutcome);

    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(16, 10, 16, 10);
    lay->setSpacing(8);
    lay->addWidget(windowHeading(Form1(), "發票作廢處理"), 0, Qt::AlignHCenter);

    auto* top = new QHBoxLayout;
    dateBox = touchBox(Form1(), "tradedate", 10);
    // The query day starts at the program's own date, _xtoday, while voidClick stamps the voiding
    // with Date::today().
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
    lay->addWidget(list, 1);

    lay->addLayout(pictureRow(*this, {{"itop", "最前", [this] { list->first(); }},
                                      {"ipgup", "上頁", [this] { list->pageUp(); }},
                                      {"ipgdn", "下頁", [this] { list->pageDown(); }},
                                      {"iend", "最後", [this] { list->last(); }}}));

    auto* chosenRow = new QHBoxLayout;
    chosenBox = touchBox(Form1(), "chosen", 10);
    // Read-only because rowClicked fills it together with chosen and chosenKind; typing here would
    // not change which document is voided.
    chosenBox->setReadOnly(true);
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
    connect(list, &ui::ListGrid::cellClicked, this, [this](int row, int) { rowClicked(row); });
    connect(calendar, &QPushButton::clicked, this, [this] { ui::pickDateInto(dateBox, pickDate); });
    connect(query, &QPushButton::clicked, this, &Badrecp::queryClick);
    connect(voidBtn, &QPushButton::clicked, this, &Badrecp::voidClick);
    connect(exitBtn, &QPushButton::clicked, this, &Badrecp::exitClick);
    pickDate = [this](const Date& d) { return ui::Calendar::pick(d, this, &session()); };
    // Opens the remark window over this one and hands back its answer member, whichever way that
    // window was closed.
    askRemark = [this] {
        Badrecprem w(this);
        w.run();
        return w.answer;
    };
    resize(1016, 728);
}

Badrecp::~Badrecp() {
    // Covers a window closed without exitClick. After exitClick the alias is empty, so the work
    // table is not dropped a second time; used() guards against one that is no longer open.
    if (!listAlias.empty() && session().used(listAlias)) core::erasetemp(session(), listAlias);
}

void Badrecp::initFormSet() {
    puserright = "1111111111";
}

QPushButton* Badrecp::picture(const QString& name) const {
    // Searches the whole tree under the form by object name, so plain touch buttons such as
    // voidbtn are found as well as the pictures. It answers null when no button has the name.
    return Form1()->findChild<QPushButton*>(name);
}

void Badrecp::queryClick() {
    commitPendingInput();
    // Filled by parseDate when it refuses the text, so the user reads the reason for that text and
    // the focus returns to the box.
    core::Outcome refusal;
    const std::optional<Date> day =
        core::globals().parseDate(dateBox->text().trimmed().toStdString(), &refusal);
    if (!day) {
        core::msgbox(refusal);
        dateBox->setFocus();
        return;
    }
    if (listAlias.empty()) return;
    loadVoidList(session(), listAlias, *day, VoidModules::fromSettings());
    // loadVoidList changes the work table and not the grid, so the grid is reloaded before it
    // moves to the first row.
    list->reload();
    list->first();
}

void Badrecp::rowClicked(int row) {
    if (listAlias.empty() || row < 0) return;
    // The fields below are read from the cursor's current row, so the clicked row has to be made
    // current first.
    list->setCurrent(row);
    db::Cursor& c = session().at(listAlias);
    // The number and kind are remembered at the click, so voidClick does not depend on where the
    // cursor stands later, for example after a query has reloaded the list.
    chosen = std::string(cp950::rtrim(c.str("tradeno")));
    // A tradechk of 2 marks a top-up; any other value is treated as a sale. voidDocument needs the
    // kind along with the number.
    chosenKind = c.num("tradechk") == Decimal(2) ? VoidKind::TopUp : VoidKind::Sale;
    chosenBox->setText(QString::fromStdString(chosen));
}

void Badrecp::voidClick() {
    if (cp950::trim(chosen).empty()) {
        core::msgbox("S未選擇單據!");
        return;
    }
    VoidRemark remark;
    // The remark is asked for only with the e-invoice option on; otherwise voidDocument receives
    // an empty one.
    if (settings::einvoiceWizard() && askRemark) remark = askRemark();
    const VoidResult r = voidDocument(session().db(), chosenKind, chosen, remark, VoidModules::fromSettings(),
                                      Date::today(), timeofday::now(false));
    ui::showOutcome(voidMessage(r));
    // Queried again whether or not the voiding succeeded, so the list shows what the database now
    // holds for the day in the date box.
    queryClick();
}

void Badrecp::exitClick() {
    if (!listAlias.empty() && session().used(listAlias)) core::erasetemp(session(), listAlias);
    // Cleared after the table is dropped, so that the destructor and the handlers see that there
    // is no list any more.
    listAlias.clear();
    done(QDialog::Accepted);
}

// ---------------------------------------------------------------- the range windows

InvoiceRangeWindow::InvoiceRangeWindow(const QString& name, const QString& title, QWidget* parent)
    : StdForms(name, parent) {
    setWindowTitle(title);
    pcondflag = 3;
    pxytype = 5;
    // The base fills rows 0 to 2 with the title, the dates, and the shift with the invoice state.
    // The derived windows put their grid in row 3, which they let stretch, and their buttons below
    // it, so a new row here means moving theirs.
    grid = new QGridLayout(Form1());
    grid->setContentsMargins(16, 10, 16, 10);
    grid->setVerticalSpacing(8);
    grid->addWidget(windowHeading(Form1(), title), 0, 0, 1, 4, Qt::AlignHCenter);

    dates = new ui::PChoiceX(Form1());
    dates->Slabel1->setCaption("交易日期 從");
    // The end date is filled in and the start stays blank, which typedCriteria takes as a range
    // without a start. Erecpup1 fills the start too.
    dates->xendno->setText(shownDate(core::globals()._xtoday));
    grid->addWidget(dates, 1, 0, 1, 2);
    grid->addLayout(ui::calendarPictures(*this, [this](bool end) { dateClick(end); }), 1, 2, 1, 2);

    auto* shiftRow = new QHBoxLayout;
    shiftBox = touchBox(Form1(), "schno", 10);
    shiftBox->setReadOnly(true);
    shiftBox->setFixedWidth(170);
    QPushButton* shiftPic = ui::touchButton(Form1(), "shiftpic", "查", 64, 44);
    QLabel* shiftCaption = fieldCaption(Form1(), "班別選擇");
    shiftCaption->setObjectName("shiftcaption");
    shiftRow->addWidget(shiftCaption);
    shiftRow->addWidget(shiftBox);
    shiftRow->addWidget(shiftPic);
    shiftRow->addSpacing(24);
    shiftRow->addWidget(fieldCaption(Form1(), "發票狀態"));
    inForce = new QRadioButton("交易發票", Form1());
    voided = new QRadioButton("作廢發票", Form1());
    inForce->setObjectName("opt1");
    voided->setObjectName("opt2");
    auto* group = new QButtonGroup(this);
    for (QRadioButton* b : {inForce, voided}) {
        ui::setPixelFont(b, 20);
        group->addButton(b);
        shiftRow->addWidget(b);
    }
    // Set before a derived constructor connects to the voided button, so this first choice sets
    // off none of their handlers.
    inForce->setChecked(true);
    shiftRow->addStretch(1);
    grid->addLayout(shiftRow, 2, 0, 1, 4);
    grid->setColumnStretch(3, 1);

    ui::trackKeyboardInput(*this, dates->xbeginno, "交易日期 從");
    ui::trackKeyboardInput(*this, dates->xendno, "交易日期 至");
    connect(shiftPic, &QPushButton::clicked, this, &InvoiceRangeWindow::shiftClick);
    pickDate = [this](const Date& d) { return ui::Calendar::pick(d, this, &session()); };
    pickShift = [this] { return ui::pickedKey(this, "seekpossch", QString(20, ' ')); };
    resize(1016, 728);
}

InvoiceRangeWindow::~InvoiceRangeWindow() {
    // listAlias belongs to this base, so the derived windows just fill it and need no clean-up of
    // their own.
    if (!listAlias.empty() && session().used(listAlias)) core::erasetemp(session(), listAlias);
}

void InvoiceRangeWindow::initFormSet() {
    puserright = "1111111111";
}

QPushButton* InvoiceRangeWindow::picture(const QString& name) const {
    return Form1()->findChild<QPushButton*>(name);
}

void InvoiceRangeWindow::clearClick() {
    if (!listAlias.empty()) ui::clearReportWork(session(), QString::fromStdString(listAlias), list);
}

void InvoiceRangeWindow::toggle(int row) {
    if (listAlias.empty() || row < 0) return;
    // Moves the cursor to the clicked row, so that the replace below changes that row's mark.
    list->setCurrent(row);
    db::Cursor& c = session().at(listAlias);
    // Flips the selection mark: 0 becomes 1, and anything else becomes 0.
    c.replace("selmk", db::Value(c.num("selmk").isZero() ? 1 : 0));
    list->reload();
    // The row is made current once more after the reload, so the user stays on the line just
    // clicked.
    list->setCurrent(row);
}

void InvoiceRangeWindow::dateClick(bool end) {
    ui::pickDateInto(end ? dates->xendno : dates->xbeginno, pickDate);
}

void InvoiceRangeWindow::shiftClick() {
    // A missing function or a blank answer empties the shift box, so this is also how a shift
    // chosen earlier is taken out of the criteria.
    const QString name = pickShift ? pickShift() : QString();
    shiftBox->setText(QString::fromStdString(std::string(cp950::trim(name.toStdString()))));
}

std::optional<InvoiceListCriteria> InvoiceRangeWindow::typedCriteria() {
    // Pending input is taken in before any box is read. nullopt then means that a date was
    // refused, the reason shown and the focus put on that box, so the callers just return.
    commitPendingInput();
    core::Globals& g = core::globals();
    core::Outcome refusal;
    InvoiceListCriteria c;
    const std::string from = dates->xbeginno->text().trimmed().toStdString();
    // A blank start leaves c.from unset and is no error. With a blank start and an end of the
    // 15th, the criteria carry only the 15th as their limit.
    if (!from.empty()) {
        c.from = g.parseDate(from, &refusal);
        if (!c.from) {
            core::msgbox(refusal);
            dates->xbeginno->setFocus();
            return std::nullopt;
        }
    }
    // The end has no such exception: its text goes to parseDate even when blank, and a refusal
    // stops the load.
    const std::optional<Date> to = g.parseDate(dates->xendno->text().trimmed().toStdString(), &refusal);
    if (!to) {
        core::msgbox(refusal);
        dates->xendno->setFocus();
        return std::nullopt;
    }
    c.to = *to;
    c.schno = shiftBox->text().toStdString();
    c.voided = voided->isChecked();
    c.prepay = settings::prepayWizard();
    return c;
}

// ---------------------------------------------------------------- chkrecp

Chkrecp::Chkrecp(QWidget* parent) : InvoiceRangeWindow("chkrecp", "發票明細查詢系統", parent) {
    session().use("CHKRECP_TV", "chkrecp_tv");
    listAlias = createInvoiceList(session(), &ui::showOutcome);
    list = new ui::ListGrid(Form1(), "grid1");
    if (!listAlias.empty())
        list->bind(session(), listAlias,
                   {{"發票日期", "tradedate", 150},
                    {"班別", "schno", 140},
                    {"帳單編號", "tradeno", 180},
                    {"發票號碼", "recpno", 180},
                    amountColumn("發票金額", 180)});
    list->setMinimumHeight(300);
    grid->addWidget(list, 3, 0, 1, 4);
    grid->setRowStretch(3, 1);

    prtseter = new ui::PrtSeter(Form1());
    // The print panel calls back with the print choice, the page range and the export program,
    // which go to runReport unchanged. The panel starts hidden and is handed to the picture row
    // below together with the list.
    prtseter->runbtn = [this](int k, int b, int e, const QString& x) { runReport(k, b, e, x); };
    prtseter->hide();
    grid->addWidget(prtseter, 6, 0, 1, 4);
    grid->addLayout(ui::reportPictures(*this, list, prtseter,
                                       {{"iload", "資料代入", [this] { loadClick(); }},
                                        {"iclear", "清除資料", [this] { clearClick(); }},
                                        "chkrecp"}),
                    4, 0, 1, 4);
    ui::listTakesKeyboardTarget(*this, list);
}

void Chkrecp::loadClick() {
    // The criteria are read before the alias is checked, so an unreadable date is reported even
    // when there is no work table to load.
    const std::optional<InvoiceListCriteria> c = typedCriteria();
    if (!c || listAlias.empty()) return;
    loadInvoiceList(session(), listAlias, *c);
    list->reload();
    list->first();
}

void Chkrecp::runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) {
    if (listAlias.empty()) return;
    // Starts from the shared decimal settings and adds this report's own values. The keys are the
    // names under which rpchkrecp receives them, so renaming one here means changing the layout as
    // well.
    report::Values vars = ui::decimalValues();
    vars["ldBdate"] = dates->xbeginno->text().trimmed();
    vars["ldEdate"] = dates->xendno->text().trimmed();
    vars["lcSchno"] = shiftBox->text().trimmed();
    vars["lcRecptype"] = voided->isChecked() ? QString("作廢發票") : QString("交易發票");
    vars["nAmodec"] = amountDecimals();
    ui::printReportWork(*this, QString::fromStdString(listAlias), list, lnPrint, "rpchkrecp", lnBpageno,
                        lnEpageno, lcXr2exp_prg, vars);
}

// ---------------------------------------------------------------- erecpupt

Erecpupt::Erecpupt(QWidget* parent) : InvoiceRangeWindow("erecpupt", "電子發票傳輸系統", parent) {
    listAlias = createExportList(session(), &ui::showOutcome);
    list = new ui::ListGrid(Form1(), "grid1");
    // Makes a drawing function for a mark column: blank for 0, a tick for anything else. The inner
    // lambda keeps the pointer to the field name, so the name has to outlive the grid, as the
    // literal passed below does.
    auto tick = [](const char* field) {
        return [field](db::Cursor& c) { return c.num(field).isZero() ? QString() : QStringLiteral("✔"); };
    };
    if (!listAlias.empty())
        list->bind(
            session(), listAlias,
            {{"發票日期", "tradedate", 120},
             {"班別", "schno", 100},
             {"帳單編號", "tradeno", 130},
             {"單據類別", "ttype", 90},
             {"發票號碼", "recpno", 130},
             amountColumn("發票金額", 130),
             {.header = "已傳",
              .field = "",
              .width = 70,
              .expr =
                  [this](db::Cursor& c) {
                      // Voided invoices have their own sent mark. Which of the two is shown
                      // follows loadedVoided, the state the rows were loaded with.
                      return c.num(loadedVoided ? "btransmk" : "transmk").isZero() ? QString()
                                                                                   : QStringLiteral("✔");
                  },
              .align = Qt::AlignCenter},
             {.header = "選擇", .field = "", .width = 70, .expr = tick("selmk"), .align = Qt::AlignCenter}});
    list->setMinimumHeight(300);
    grid->addWidget(list, 3, 0, 1, 4);
    grid->setRowStretch(3, 1);
    auto* pics = new QVBoxLayout;
    pics->addLayout(pictureRow(*this, {{"readbtn", "資料代入", [this] { loadClick(); }},
                                       {"clearbtn", "清除資料", [this] { clearClick(); }},
                                       {"selectall", "全選", [this] { selectAllClick(); }},
                                       {"trsbtn", "轉檔", [this] { transferClick(); }},
                                       {"ptop", "最前", [this] { list->first(); }},
                                       {"ppageup", "上頁", [this] { list->pageUp(); }},
                                       {"ppagedown", "下頁", [this] { list->pageDown(); }},
                                       {"pend", "最後", [this] { list->last(); }}}));
    pics->addLayout(
        pictureRow(*this, {{"keyboard", "鍵盤", [this] { ui::keyboardButton(*this); }},
                           {"help", "說明", [this] { ui::Ebook::help(windowTitle(), this, &session()); }},
                           {"teach", "教學", [] { ui::openTutorial("erecpupt"); }},
                           {"closebtn", "離開", [this] { done(QDialog::Accepted); }}}));
    grid->addLayout(pics, 4, 0, 1, 4);
    connect(list, &ui::ListGrid::cellClicked, this, [this](int row, int col) {
        pobjname.clear();
        pobjlabel.clear();
        // Columns count from 0, so 7 is the eighth one, 選擇. A column added or removed before it
        // means changing this number, or clicks will toggle from the wrong cell.
        if (col == 7) toggle(row);
    });
    // A list loaded for one state is never sent as the other.
    connect(voided, &QRadioButton::toggled, this, [this] {
        // The two state buttons exclude each other, so this one signal reports a switch in either
        // direction. An empty list is left alone.
        if (!listAlias.empty() && session().at(listAlias).recCount() > 0) clearClick();
    });
}

void Erecpupt::loadClick() {
    const std::optional<InvoiceListCriteria> c = typedCriteria();
    if (!c || listAlias.empty()) return;
    // Set before the rows are loaded and drawn, because the 已傳 column and transferClick both go by
    // it.
    loadedVoided = c->voided;
    loadExportList(session(), listAlias, *c);
    list->reload();
    list->first();
}

void Erecpupt::selectAllClick() {
    if (listAlias.empty()) return;
    db::Cursor& c = session().at(listAlias);
    // With no rows there is no first mark to read below.
    if (c.recCount() == 0) return;
    c.goTop();
    // The first row decides for the whole list, so the button works as a switch: marks of 0, 1, 1
    // all become 1, and marks of 1, 0, 0 all become 0.
    const int to = c.num("selmk").isZero() ? 1 : 0;
    // One statement marks every row. The table name cannot be a bound parameter, so it is put in
    // as a quoted identifier, while the mark is bound.
    session().execute(db::Sql("UPDATE ") + session().ident(listAlias) + R"( SET "selmk" = ?)",
                      {static_cast<int64_t>(to)});
    // The UPDATE goes past the open cursor, so the cursor has to fetch its rows again before the
    // grid is redrawn from it.
    c.requery();
    list->reload();
    list->first();
}

void Erecpupt::transferClick() {
    if (listAlias.empty()) return;
    core::Globals& g = core::globals();
    const Decimals d{settings::quantityDecimals(), settings::priceDecimals(), settings::amountDecimals(), 0};
    // Sends the list under the state it was loaded with. The progress callback lets the window
    // repaint during a long run; leaving out user input keeps a click from starting a second run
    // or closing the window in the middle of this one.
    const ExportResult r = transferInvoices(
        session(), listAlias, loadedVoided, d, XmlFolders::fromSettings(), g.workDir.string(),
        [](const std::string&) { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    ui::showOutcome(exportMessage(r));
    // A run that wrote nothing keeps its list, so that it can be sent again once the folder is put right.
    if (r.written > 0) clearClick();
}

// ---------------------------------------------------------------- erecpup1

Erecpup1::Erecpup1(QWidget* parent) : InvoiceRangeWindow("erecpup1", "發票上傳作業", parent) {
    // No shift here: the range and the kind only, both dates today.
    for (const char* name : {"shiftcaption", "schno", "shiftpic"})
        if (QWidget* w = Form1()->findChild<QWidget*>(name)) w->hide();
    dates->xbeginno->setText(shownDate(core::globals()._xtoday));
    listAlias = createUploadList(session(), &ui::showOutcome);
    list = new ui::ListGrid(Form1(), "grid1");
    auto tick = [](const char* field) {
        // Unlike the export window's marks, both states are drawn, as an empty or a ticked box, so
        // the column can be seen to be clickable before anything is selected.
        return [field](db::Cursor& c) {
            return c.num(field).isZero() ? QStringLiteral("☐") : QStringLiteral("☑");
        };
    };
    // The same formatting as amountColumn, for a field named by the caller, since this list shows
    // tax, net and total side by side.
    auto amount = [](const char* header, const char* field, int width) {
        return ui::GridColumn{.header = header,
                              .field = "",
                              .width = width,
                              .expr =
                                  [field](db::Cursor& c) {
                                      return QString::fromStdString(std::string(
                                          cp950::trim(core::getcomma(c.num(field), 14, amountDecimals()))));
                                  },
                              .align = Qt::AlignRight | Qt::AlignVCenter};
    };
    if (!listAlias.empty())
        list->bind(
            session(), listAlias,
            {{.header = "選取", .field = "", .width = 50, .expr = tick("selmk"), .align = Qt::AlignCenter},
             {"發票日期", "tradedate", 100},
             {"客戶統編", "idno", 100},
             {"班別", "schno", 60},
             {"帳單編號", "tradeno", 100},
             {"發票號碼", "recpno", 116},
             amount("外加稅金", "tax", 80),
             amount("未稅金額", "amount", 90),
             amount("發票金額", "tamount", 90),
             {.header = "已上傳",
              .field = "",
              .width = 64,
              .expr =
                  [this](db::Cursor& c) {
                      // Read from the state button each time the cell is drawn, so the column
                      // follows the button rather than a remembered state.
                      return c.num(voided->isChecked() ? "btransmk" : "transmk").isZero()
                                 ? QStringLiteral("☐")
                                 : QStringLiteral("☑");
                  },
              .align = Qt::AlignCenter},
             {.header = "已列",
              .field = "",
              .width = 52,
              .expr = tick("prtmark"),
              .align = Qt::AlignCenter}});
    list->setMinimumHeight(300);
    grid->addWidget(list, 3, 0, 1, 4);
    grid->setRowStretch(3, 1);
    note = fieldCaption(Form1(), "");
    note->setObjectName("note");
    grid->addWidget(note, 4, 0, 1, 4);
    auto* pics = new QVBoxLayout;
    pics->addLayout(pictureRow(*this, {{"readbtn", "資料代入", [this] { loadClick(); }},
                                       {"clearbtn", "清除資料", [this] { clearClick(); }},
                                       {"upload", "上傳", [this] { uploadClick(); }},
                                       {"allchoice", "全選", [this] { tickAll(true); }},
                                       {"allcancel", "全取消", [this] { tickAll(false); }},
                                       {"ptop", "最前", [this] { list->first(); }},
                                       {"ppageup", "上頁", [this] { list->pageUp(); }}}));
    pics->addLayout(
        pictureRow(*this, {{"ppagedown", "下頁", [this] { list->pageDown(); }},
                           {"pend", "最後", [this] { list->last(); }},
                           {"keyboard", "鍵盤", [this] { ui::keyboardButton(*this); }},
                           {"help", "說明", [this] { ui::Ebook::help(windowTitle(), this, &session()); }},
                           {"teach", "教學", [] { ui::openTutorial("erecpup1"); }},
                           {"closebtn", "離開", [this] { done(QDialog::Accepted); }}}));
    grid->addLayout(pics, 5, 0, 1, 4);
    connect(list, &ui::ListGrid::cellClicked, this, [this](int row, int col) {
        pobjname.clear();
        pobjlabel.clear();
        // The selection box is the first column here, not the last as in Erecpupt.
        if (col == 0) toggle(row);
    });
    // The 已上傳 column depends on this button, so the cells have to be drawn again when it changes;
    // the loaded rows themselves stay.
    connect(voided, &QRadioButton::toggled, list, [this] { list->reload(); });
    // The component is made once, when the window opens, from the link settings.
    const std::string base = settings::einvoiceAddress();
    const std::string mode = ProviderIdentity::fromSettings().mode;
    // The lambda holds its own copies of the address and mode, because uploads happen long after
    // the constructor has returned.
    component = [base, mode](const std::string& xml) { return componentUpload(base, mode, xml); };
    showSummary = [this](const QString& text) {
        ui::HintForm1 w(text, this, &session());
        w.exec();
    };
}

void Erecpup1::loadClick() {
    const std::optional<InvoiceListCriteria> c = typedCriteria();
    if (!c || listAlias.empty()) return;
    const bool prepay = settings::prepayWizard();
    // This loader takes a plain start date, so a start left blank is passed as an empty Date. It
    // answers the number of rows found, and 0 gives the message instead of a list.
    if (loadUploadList(session(), listAlias, c->from.value_or(Date()), c->to, c->voided, prepay) == 0) {
        core::msgbox("S查無資料");
        return;
    }
    list->reload();
    list->first();
}

void Erecpup1::tickAll(bool on) {
    if (listAlias.empty()) return;
    // Sets one mark on the whole list, here to the value asked for instead of the opposite of the
    // first row. As there, the cursor is fetched again before the grid.
    session().execute(db::Sql("UPDATE ") + session().ident(listAlias) + R"( SET "selmk" = ?)",
                      {static_cast<int64_t>(on ? 1 : 0)});
    session().at(listAlias).requery();
    list->reload();
    list->first();
}

void Erecpup1::uploadClick() {
    if (listAlias.empty()) return;
    // Each progress text goes into the note under the list. The events processed after it get the
    // text painted while the upload still holds the program, with user input left out so that no
    // button can be pressed meanwhile.
    const UploadSummary sum =
        uploadInvoices(session(), listAlias, voided->isChecked(), decimalsInForce(),
                       ProviderIdentity::fromSettings(), component, [this](const std::string& text) {
                           note->setText(QString::fromStdString(text));
                           QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                       });
    // The progress line is emptied before the summary opens, so no last step is left standing as
    // though the upload were still running.
    note->clear();
    if (showSummary) showSummary(QString::fromStdString(sum.text));
}

// ---------------------------------------------------------------- pblankrecp

Pblankrecp::Pblankrecp(QWidget* parent) : StdForms("pblankrecp", parent) {
    auto* lay = backOfficeColumn(*this, "空白發票轉檔處理", 12);
    auto* grid = new QGridLayout;
    grid->setSpacing(10);
    monthBox = touchBox(Form1(), "recpmonth", 20);
    // Proposes the period month that periodEndMonth works out from today; it can be typed over.
    monthBox->setText(QString::fromStdString(periodEndMonth(Date::today())));
    monthBox->setFixedWidth(200);
    // Creates both the key field and the name label and assigns them to the members, so it has to
    // come before the lines that place them.
    companyField(*this, company, companyName, 200);
    companyName->setMinimumWidth(360);
    grid->addWidget(fieldCaption(Form1(), "發票月份"), 0, 0);
    grid->addWidget(monthBox, 0, 1, Qt::AlignLeft);
    grid->addWidget(fieldCaption(Form1(), "公司代號"), 1, 0);
    grid->addWidget(company, 1, 1, Qt::AlignLeft);
    grid->addWidget(fieldCaption(Form1(), "客戶名稱"), 2, 0);
    grid->addWidget(companyName, 2, 1);
    grid->setColumnStretch(1, 1);
    lay->addLayout(grid);
    status = fieldCaption(Form1(), "");
    status->setObjectName("status");
    lay->addWidget(status);
    lay->addStretch(1);
    lay->addLayout(pictureRow(*this,
                              {{"iconvert", "轉檔", [this] { convertClick(); }},
                               {"ikeyboard", "鍵盤", [this] { ui::keyboardButton(*this); }},
                               {"iexit", "離開", [this] { done(QDialog::Accepted); }}},
                              120));
    ui::trackKeyboardInput(*this, monthBox, "發票月份");
    resize(720, 400);
}

void Pblankrecp::initFormSet() {
    puserright = "1111111111";
}

QPushButton* Pblankrecp::picture(const QString& name) const {
    return Form1()->findChild<QPushButton*>(name);
}

void Pblankrecp::convertClick() {
    commitPendingInput();
    // The company may be left blank. A code that was typed has to pass the field's own check, and
    // a failed check ends the conversion before anything is written.
    if (!cp950::trim(company->text().toStdString()).empty() && !company->check()) return;
    const std::string folder = settings::text(settings::named::einvoiceBlankFolder);
    const core::Outcome said =
        writeBlankFile(session().db(), folder, company->text().toStdString(), monthBox->text().toStdString(),
                       [this](const std::string& text) {
                           // Shows how far the writing has come. Clicks and keys are left out of
                           // the events processed, so the conversion cannot be started again from
                           // within itself.
                           status->setText(QString::fromStdString(text));
                           QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                       });
    // The progress text goes first, then the outcome is shown, whether it reports success or a
    // refusal.
    status->clear();
    ui::showOutcome(said);
}

// ---------------------------------------------------------------- getrecpseq2

Getrecpseq2::Getrecpseq2(QWidget* parent) : StdForms("getrecpseq2", parent) {
    auto* lay = backOfficeColumn(*this, "取號作業", 10);
    auto* grid = new QGridLayout;
    grid->setSpacing(10);
    // A path of any length, typed or chosen: the download may sit deep in a folder.
    path = new QLineEdit(QString::fromStdString(core::globals().tempDir().string() + "/"), Form1());
    path->setObjectName("path");
    fitTouch(path, 0);
    QPushButton* browse = ui::touchButton(Form1(), "browsebtn", "瀏覽", 100, 48);
    companyField(*this, company, companyName, 180);
    QPushButton* companyPic = ui::touchButton(Form1(), "companypic", "查", 64, 48);
    bmonth = touchBox(Form1(), "brecpmoth", 5);
    emonth = touchBox(Form1(), "erecpmoth", 5);
    // The limit of 5 set above is the length of text each month box takes; the width here is just
    // how broad the boxes are drawn.
    for (ui::STextBox* b : {bmonth, emonth}) b->setFixedWidth(120);
    grid->addWidget(fieldCaption(Form1(), "檔案路徑"), 0, 0);
    grid->addWidget(path, 0, 1, 1, 3);
    grid->addWidget(browse, 0, 4);
    grid->addWidget(fieldCaption(Form1(), "公司代號"), 1, 0);
    auto* companyRow = new QHBoxLayout;
    companyRow->addWidget(company);
    companyRow->addWidget(companyPic);
    companyRow->addStretch(1);
    grid->addLayout(companyRow, 1, 1, 1, 4);
    grid->addWidget(fieldCaption(Form1(), "公司名稱"), 2, 0);
    grid->addWidget(companyName, 2, 1, 1, 4);
    grid->addWidget(fieldCaption(Form1(), "起迄月份"), 3, 0);
    auto* months = new QHBoxLayout;
    months->addWidget(bmonth);
    months->addWidget(fieldCaption(Form1(), "～"));
    months->addWidget(emonth);
    months->addStretch(1);
    grid->addLayout(months, 3, 1, 1, 4);
    grid->setColumnStretch(3, 1);
    lay->addLayout(grid);
    for (const char* note :
         {"註:可至財政部平台登入營業人管理專區後台->電子", "發票專用字軌取號->查詢->下載.CSV檔再做匯入"})
        lay->addWidget(fieldCaption(Form1(), note));
    lay->addStretch(1);
    lay->addLayout(pictureRow(*this,
                              {{"iimport", "匯入", [this] { importClick(); }},
                               {"isample", "範例檔", [this] { sampleClick(); }},
                               {"ikeyboard", "鍵盤", [this] { ui::keyboardButton(*this); }},
                               {"iexit", "離開", [this] { done(QDialog::Accepted); }}},
                              120));
    ui::trackKeyboardInput(*this, bmonth, "起迄月份");
    ui::trackKeyboardInput(*this, emonth, "～");
    connect(browse, &QPushButton::clicked, this, &Getrecpseq2::browseClick);
    connect(companyPic, &QPushButton::clicked, this, &Getrecpseq2::companyClick);
    pickCompany = [this] { return ui::pickedKey(this, "seekcompany", QString()); };
    resize(820, 480);
}

void Getrecpseq2::initFormSet() {
    puserright = "1111111111";
}

QPushButton* Getrecpseq2::picture(const QString& name) const {
    return Form1()->findChild<QPushButton*>(name);
}

void Getrecpseq2::browseClick() {
    // A cancelled dialog empties the field.
    path->setText(ui::chooseFile(this, "請選擇欲匯入之資料檔", QString(), "開啟"));
}

void Getrecpseq2::companyClick() {
    // Uses pickCompany, so the picker can be replaced; takeCompany puts the code and the name into
    // the two controls together.
    takeCompany(*this, company, companyName, pickCompany);
}

void Getrecpseq2::sampleClick() {
    // The answer is the path of the file written, or empty when writing failed, and that decides
    // which of the two messages appears.
    const std::string written = writeTrackSample(core::globals().tempDir().string());
    core::msgbox(written.empty() ? "S 範例檔無法寫入,請檢查暫存路徑" : "S 範例檔存放路徑" + written + " ");
}

void Getrecpseq2::importClick() {
    commitPendingInput();
    // As in the blank-number window, no company is allowed but a wrong one is not.
    if (!cp950::trim(company->text().toStdString()).empty() && !company->check()) return;
    // showOutcome is used twice: passed in, it shows what comes up during the import, and around
    // the call it shows the final result. Path, company and months go in as typed, without
    // trimming here.
    ui::showOutcome(importTracks(session().db(), path->text().toStdString(), company->text().toStdString(),
                                 bmonth->text().toStdString(), emonth->text().toStdString(),
                                 core::globals()._xtoday, &ui::showOutcome)
                        .said);
}

// ---------------------------------------------------------------- getrecpseq1

Getrecpseq1::Getrecpseq1(QWidget* parent) : StdForms("getrecpseq1", parent) {
    auto* lay = backOfficeColumn(*this, "取號作業", 10);
    auto* grid = new QGridLayout;
    grid->setSpacing(10);
    companyField(*this, company, companyName, 180);
    QPushButton* companyPic = ui::touchButton(Form1(), "companypic", "查", 64, 48);
    bmonth = touchBox(Form1(), "brecpmoth", 5);
    emonth = touchBox(Form1(), "erecpmoth", 5);
    rphead = touchBox(Form1(), "rphead3", 2);
    init = touchBox(Form1(), "init3", 8);
    final = touchBox(Form1(), "final3", 8);
    nowcount = touchBox(Form1(), "nowcount3", 8);
    for (ui::STextBox* b : {bmonth, emonth, rphead, init, final, nowcount}) b->setFixedWidth(140);
    prefetch = new QCheckBox("預取", Form1());
    ui::setPixelFont(prefetch, 20);
    // Builds one line of the form: a control, an optional text, an optional second control, then a
    // stretch that keeps them to the left. A null `between` or `b` is left out, so the number of
    // items differs from call to call.
    auto pair = [&](QWidget* a, QWidget* b, const char* between) {
        auto* h = new QHBoxLayout;
        h->addWidget(a);
        if (between) h->addWidget(fieldCaption(Form1(), between));
        if (b) h->addWidget(b);
        h->addStretch(1);
        return h;
    };
    grid->addWidget(fieldCaption(Form1(), "公司代號"), 0, 0);
    grid->addLayout(pair(company, companyPic, nullptr), 0, 1);
    grid->addWidget(fieldCaption(Form1(), "公司名稱"), 1, 0);
    grid->addWidget(companyName, 1, 1);
    grid->addWidget(fieldCaption(Form1(), "起迄月份"), 2, 0);
    auto* months = pair(bmonth, emonth, "～");
    // The line holds the first month, the ～, the second month and the stretch as items 0 to 3.
    // Inserting at 3 puts the tick box before the stretch, next to the months.
    months->insertWidget(3, prefetch);
    grid->addLayout(months, 2, 1);
    grid->addWidget(fieldCaption(Form1(), "發票字軌"), 3, 0);
    grid->addLayout(pair(rphead, nullptr, nullptr), 3, 1);
    grid->addWidget(fieldCaption(Form1(), "起迄號碼"), 4, 0);
    grid->addLayout(pair(init, final, "～"), 4, 1);
    grid->addWidget(fieldCaption(Form1(), "目前號碼"), 5, 0);
    grid->addLayout(pair(nowcount, nullptr, nullptr), 5, 1);
    grid->setColumnStretch(1, 1);
    lay->addLayout(grid);
    lay->addStretch(1);
    lay->addLayout(pictureRow(*this,
                              {{"fetchbtn", "取號", [this] { fetchClick(); }},
                               {"savebtn", "存檔", [this] { saveClick(); }},
                               {"keyboard", "鍵盤", [this] { ui::keyboardButton(*this); }},
                               {"closebtn", "離開", [this] { done(QDialog::Rejected); }}},
                              120));
    // Without 6/260 '1' only a fetch fills the track and the range.
    const bool typed = settings::einvoiceNumbersTyped();
    // The current number is not in this loop, so it can be edited under either setting.
    for (ui::STextBox* b : {rphead, init, final}) b->setEnabled(typed);
    for (auto [b, label] : {std::pair{bmonth, "起迄月份"},
                            {emonth, "～"},
                            {rphead, "發票字軌"},
                            {init, "起迄號碼"},
                            {final, "～"},
                            {nowcount, "目前號碼"}})
        ui::trackKeyboardInput(*this, b, label);
    connect(companyPic, &QPushButton::clicked, this, &Getrecpseq1::companyClick);
    pickCompany = [this] { return ui::pickedKey(this, "seekcompany", QString()); };
    resize(760, 520);
}

void Getrecpseq1::initFormSet() {
    puserright = "1111111111";
}

QPushButton* Getrecpseq1::picture(const QString& name) const {
    return Form1()->findChild<QPushButton*>(name);
}

void Getrecpseq1::companyClick() {
    takeCompany(*this, company, companyName, pickCompany);
}

void Getrecpseq1::fetchClick() {
    commitPendingInput();
    const std::string b(cp950::trim(bmonth->text().toStdString())),
        e(cp950::trim(emonth->text().toStdString()));
    // Both months are required before either route is tried, although only the web route is given
    // the period.
    if (b.empty() || e.empty()) {
        core::msgbox("S 始迄月份輸入有問題,請檢查");
        return;
    }
    InvoicePeriod period;
    // The months are filled up to the five places the period's fields are given, so a shorter
    // entry gets trailing blanks.
    period.brecpmoth = cp950::pad(b, 5);
    period.erecpmoth = cp950::pad(e, 5);
    const std::string base = settings::einvoiceAddress();
    std::optional<TrackEntry> got;
    try {
        // Route 2 asks the provider's component, which is told about the prefetch tick; any other
        // value reads the range from the web for the typed period.
        got = settings::choice(settings::named::einvoiceRoute) == 2
                  ? componentRange(base, ProviderIdentity::fromSettings(), prefetch->isChecked())
                  : fetchWebRange(base, period);
    } catch (const core::TaskCancelled&) {
        // A cancel by the user comes as an exception and gets its own message, apart from the
        // empty result below. In both cases the boxes keep what they held.
        core::msgbox("S已取消讀取號碼");
        return;
    }
    if (!got) {
        core::msgbox("S 讀取號碼有誤請檢查網路是否正常或是號碼已取完!");
        return;
    }
    rphead->setText(QString::fromStdString(got->cRecphead));
    init->setText(QString::fromStdString(got->cBno));
    final->setText(QString::fromStdString(got->cEno));
    // The counter starts one below the range, so that the next number after it is the first of the
    // range: a range from 12345650 gives 12345649.
    nowcount->setText(QString::number(numberOf(got->cBno) - 1));
}

void Getrecpseq1::saveClick() {
    commitPendingInput();
    // Reads a box without its surrounding blanks, so the checks and the stored record work on the
    // same text.
    auto t = [](const ui::STextBox* b) { return std::string(cp950::trim(b->text().toStdString())); };
    const std::string code(cp950::trim(company->text().toStdString()));
    // Here the company is required, unlike in the import window, and has to pass its check before
    // the months are looked at.
    if (code.empty()) {
        core::msgbox("S 公司代號未輸入,請檢查");
        return;
    }
    if (!company->check()) return;
    // A month that numberOf reads as 0 counts as not entered.
    if (numberOf(t(bmonth)) == 0 || numberOf(t(emonth)) == 0) {
        core::msgbox("S 起迄月份未輸入,請檢查");
        return;
    }
    // The two months have to follow each other as numbers: 11305 with 11306 passes, 11305 with
    // 11307 or with 11305 again is refused.
    if (numberOf(t(bmonth)) + 1 != numberOf(t(emonth))) {
        core::msgbox("S 起迄月份輸入有誤,請檢查");
        return;
    }
    Allocation a;
    a.titleno = code;
    a.brecpmoth = t(bmonth);
    a.erecpmoth = t(emonth);
    a.datadate = core::globals()._xtoday;
    a.t3 = {t(rphead), t(init), t(final), t(nowcount)};
    // t2 receives the same track, range and counter as t3, so the range check made on t3 holds for
    // both.
    a.t2 = a.t3;
    a.premark = prefetch->isChecked() ? 1 : 0;
    // A counter outside the range would hand out numbers never bought, or none at all.
    if (core::Outcome range = counterRangeRefusal(a.t3)) {
        ui::showOutcome(range);
        return;
    }
    std::vector<std::string> keys;
    // Collects the keys of the records added. A negative count means failure; its reason is shown
    // and the window stays open with the entries in it.
    const TrackImport run = addAllocations(session().db(), {a}, &ui::showOutcome, &keys);
    const long long added = run.added;
    if (added < 0) {
        ui::showOutcome(run.said);
        return;
    }
    // The key goes into the settings only when one record was added and it was a prefetched one;
    // without a key there would be nothing to write.
    if (added == 1 && a.premark && !keys.empty()) {
        core::Globals& g = core::globals();
        // The change is made in a copy, because update is given the old values and the edited ones
        // side by side.
        core::SettingsValues edited = g;
        // Ten places from 261 end at 270, the same span named in the update call below. The key is
        // cut or filled to exactly ten, so both places must change together if the length does.
        edited.flags.setNmark("6", 261, 10, cp950::pad(cp950::trim(keys.front()), 10));
        std::string err;
        if (!core::SettingsFile::update(g.settingsPath(), g, edited, {{{"6", 261, 270}}, {}, {}}, &err))
            core::msgbox("W設定檔無法寫入:" + err);
    }
    core::msgbox("S 匯入完成");
    // Closes as accepted, which tells the caller this apart from the 離開 button, which answers
    // Rejected.
    done(QDialog::Accepted);
}

// ---------------------------------------------------------------- erecpup

Erecpup::Erecpup(QWidget* parent) : StdForms("erecpup", parent) {
    setWindowTitle("電子發票傳輸作業");
    pcondflag = 3;
    pxytype = 5;
    // Kept as a member because openPage later puts the page into it by position: heading 0,
    // waiting strip 1, status 2, address 3, reopen button 4, stretch 5. A widget added before the
    // strip's end moves the place the page goes to.
    layout_ = new QVBoxLayout(Form1());
    layout_->setContentsMargins(8, 6, 8, 8);
    auto* top = new QHBoxLayout;
    top->addWidget(windowHeading(Form1(), "電子發票傳輸作業"));
    top->addStretch(1);
    QPushButton* close = ui::touchButton(Form1(), "closebtn", "離開", 120, 56);
    top->addWidget(close);
    layout_->addLayout(top);
    // While a page loads: that it does, from where, and a way to stop waiting for it.
    waiting = new QFrame(Form1());
    waiting->setObjectName("waiting");
    waiting->setStyleSheet(ui::css("#waiting{background:@noticeGround;border:1px solid #8a7b3a;}"));
    auto* wl = new QHBoxLayout(waiting);
    wl->setContentsMargins(10, 4, 10, 4);
    auto* texts = new QVBoxLayout;
    QLabel* loadingText = fieldCaption(waiting, "正在開啟加值中心網頁,請稍候…");
    loadingText->setObjectName("loadingtext");
    texts->addWidget(loadingText);
    waitAddress = fieldCaption(waiting, QString());
    waitAddress->setObjectName("waitaddress");
    waitAddress->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(waitAddress);
    wl->addLayout(texts, 1);
    QPushButton* cancelLoad = ui::touchButton(waiting, "cancelload", "取消", 120, 56);
    wl->addWidget(cancelLoad);
    waiting->hide();
    layout_->addWidget(waiting);
    connect(cancelLoad, &QPushButton::clicked, this, [this] {
        // There is no page before the engine has been made, hence the test. The reason passed to
        // stop follows the language of the program.
        if (page) page->stop(core::globals().english() ? "cancelled" : "已取消開啟");
    });
    // Shown only when the page cannot be shown here and goes to the desktop's browser instead.
    status = fieldCaption(Form1(), QString());
    status->setObjectName("status");
    status->setWordWrap(true);
    layout_->addWidget(status);
    address = fieldCaption(Form1(), portalAddress());
    address->setObjectName("address");
    address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout_->addWidget(address);
    again = ui::touchButton(Form1(), "openbtn", "重新開啟網頁", 200, 56);
    layout_->addWidget(again, 0, Qt::AlignLeft);
    layout_->addStretch(1);
    // These three belong to the fallback in openPage and stay hidden as long as the page can be
    // shown in the window.
    for (QWidget* w : std::initializer_list<QWidget*>{status, address, again}) w->hide();
    connect(close, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(again, &QPushButton::clicked, this, &Erecpup::openPage);
    resize(1000, 720);
}

void Erecpup::initFormSet() {
    puserright = "1111111111";
    // The first page is opened here and not in the constructor; the reopen button later calls the
    // same method.
    openPage();
}

QPushButton* Erecpup::picture(const QString& name) const {
    return Form1()->findChild<QPushButton*>(name);
}

QString Erecpup::portalAddress() {
    // The page name is joined on directly, so the address from the settings has to end with its
    // slash.
    return QString::fromStdString(settings::einvoiceAddress()) + "webrecphk.aspx";
}

void Erecpup::openPage() {
    // The page inside the window; the engine's module is loaded the first time a portal opens.
    if (!page && !pageRefused) {
        // Tried once per window. A failure is kept in pageRefused with its reason in pageWhy, so
        // the reopen button goes straight to the desktop's browser instead of trying the engine
        // again.
        page = ui::makeWebPage(Form1(), &pageWhy);
        pageRefused = page == nullptr;
        if (page) {
            page->widget()->setObjectName("webpage");
            // Both callbacks are set before the first open below, so the waiting strip also
            // appears for the first page.
            page->loading = [this](const QString& where) {
                waitAddress->setText(where);
                waiting->show();
            };
            // The strip is hidden whether the load succeeded or not, since the waiting is over in
            // either case.
            page->loaded = [this](bool) { waiting->hide(); };
            // Position 2 is right under the waiting strip, and the factor 1 gives the page the
            // free height.
            layout_->insertWidget(2, page->widget(), 1);
            // The stretch is still the last item after the insert. takeAt hands over ownership of
            // the item, so it has to be deleted here.
            delete layout_->takeAt(layout_->count() - 1);  // the page fills the window, not a stretch
        }
    }
    if (page) {
        page->open(portalAddress());
        return;
    }
    // Without the engine here, the desktop's browser; the line above the address says which.
    for (QWidget* w : std::initializer_list<QWidget*>{status, address, again}) w->show();
    // The result picks the status text, and a failure also brings a message box. The controls
    // shown above stay visible either way, so the address can be copied and the button pressed
    // again.
    const bool opened = ui::openWebAddress(portalAddress());
    const QString why = pageWhy.isEmpty() ? QString() : "(" + pageWhy + ")";
    status->setText(opened ? "加值中心網頁已在瀏覽器開啟" + why + ":"
                           : "無法開啟加值中心網頁,請檢查網站位址" + why + ":");
    if (!opened) core::msgbox("S 無法開啟網頁:" + portalAddress().toStdString());
}

// ---------------------------------------------------------------- setunimark

Setunimark::Setunimark(QWidget* parent) : StdForms("setunimark", parent) {
    auto* lay = backOfficeColumn(*this, "汎宇介接設定", 10);
    auto* grid = new QGridLayout;
    grid->setSpacing(10);
    sellerId = touchBox(Form1(), "sellerid", 10);
    posId = touchBox(Form1(), "posid", 10);
    posSn = touchBox(Form1(), "possn", 30);
    // Ties the box to its setting: edits_ fills it now and writes it back in save(), so okClick
    // needs no list of the fields.
    edits_.text(sellerId, settings::named::einvoiceSellerId);
    edits_.text(posId, settings::named::einvoicePosId);
    edits_.text(posSn, settings::named::einvoicePosSn);
    posSn->setMinimumWidth(420);
    int row = 0;
    for (auto [caption, box] : {std::pair{"SELLERID", sellerId}, {"POSID", posId}, {"POSSN", posSn}}) {
        grid->addWidget(fieldCaption(Form1(), caption), row, 0);
        // The row moves on with the second cell, so caption and box share a line; after three
        // boxes row is 3, which the environment choice below uses.
        grid->addWidget(box, row++, 1, Qt::AlignLeft);
        ui::trackKeyboardInput(*this, box, caption);
    }
    auto* mode = new QHBoxLayout;
    test = new QRadioButton("否", Form1());
    production = new QRadioButton("是", Form1());
    auto* group = new QButtonGroup(this);
    for (QRadioButton* b : {test, production}) {
        ui::setPixelFont(b, 20);
        group->addButton(b);
        mode->addWidget(b);
    }
    mode->addStretch(1);
    edits_.onOff(production, settings::named::einvoiceProduction);
    // Only the 是 button is tied to a setting. It has to be loaded first, because 否 is then ticked
    // as its opposite; otherwise neither might be chosen when the setting is off.
    test->setChecked(!production->isChecked());
    grid->addWidget(fieldCaption(Form1(), "正式環境"), row, 0);
    grid->addLayout(mode, row, 1);
    grid->setColumnStretch(1, 1);
    lay->addLayout(grid);
    lay->addStretch(1);
    lay->addLayout(pictureRow(*this,
                              {{"okbtn", "確定", [this] { okClick(); }},
                               {"keyboard", "鍵盤", [this] { ui::keyboardButton(*this); }},
                               {"closebtn", "離開", [this] { done(QDialog::Rejected); }}},
                              120));
    resize(680, 400);
}

QPushButton* Setunimark::picture(const QString& name) const {
    return Form1()->findChild<QPushButton*>(name);
}

void Setunimark::okClick() {
    commitPendingInput();
    std::string err;
    // Writes the tied controls in one go. When that fails the reason is shown and the window stays
    // open, so the entries are not lost and can be saved again.
    if (!edits_.save(&err)) {
        core::msgbox("W設定檔無法寫入:" + err);
        return;
    }
    core::msgbox("S參數更新完成");
    done(QDialog::Accepted);
}

}  // namespace hd::invoices
