/*
 * Builds the query window for income and expense by period and account, and runs its load, clear
 * and print actions. The constructor opens the tables, creates a work table and binds the list to
 * it. Loading checks the boxes, has loadPeriodDetail fill that table and then redraws the list;
 * printing works from the same table. Its alias, kept in pgridalias, ties these steps together
 * until the destructor erases the table.
 */
#include "cashbook/pcashd.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "cashbook/detail.h"
#include "cashbook/vouchers.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/tables.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/controls/range_selectors.h"
#include "ui/dialogs/calendar.h"
#include "ui/dialogs/ebook.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/tutorial.h"
#include "ui/grids/listgrid.h"
#include "ui/reports/prtseter.h"
#include "ui/reports/report_dispatch.h"
#include "ui/reports/report_window.h"

namespace hd::cashbook {

namespace {

// Gives an amount as text in the configured number of decimals; it is called for each amount cell,
// since those list columns have an expression and no field.
QString amountColumn(db::Cursor& c, const char* field) {
    return QString::fromStdString(amountText(c.num(field), amountDecimals()));
}

}  // namespace

// The order matters: tables and work table come first, because the lookup boxes and the list refer
// to them by alias, and the button row is built after the list and the print panel it is given.
Pcashd::Pcashd(QWidget* parent) : StdForms("pcashd", parent) {
    setWindowTitle("期間科目收支明細查詢");
    pcondflag = 3;
    pxytype = 5;
    core::Globals& g = core::globals();
    session().use("CASHI", "cashi").setOrder("cashin");
    // The alias costi and order itemn are the ones the account boxes below name in keyLookup, so a
    // change here must be made there too.
    session().use("COSTI", "costi").setOrder("itemn");
    session().use("CASH", "cash").setOrder("cashn");
    session().use("CTM", "ctm").setOrder("ctmn");
    // The columns come from detailFields, the same list loadPeriodDetail writes to. Only alias and
    // file name are kept after this local goes out of scope.
    const ui::ReportWork work(session(), detailFields());
    pgridalias = work.alias;
    pgridtfile = work.file;

    auto* lay = new QGridLayout(Form1());
    lay->setContentsMargins(16, 10, 16, 10);
    lay->setVerticalSpacing(8);
    auto* title = ui::titleLabel(Form1(), "期間科目收支明細查詢");
    lay->addWidget(title, 0, 0, 1, 4);

    dates = new ui::PChoiceX(Form1());
    dates->Slabel1->setCaption("查詢期間 從");
    // Both ends start on today, so an unchanged window covers a single day.
    const QString today = QString::fromStdString(g.showDate(g._xtoday));
    dates->xbeginno->setText(today);
    dates->xendno->setText(today);
    lay->addWidget(dates, 1, 0, 1, 2);
    // The flag tells which end is meant: false for the start of the period, true for its end.
    lay->addLayout(ui::calendarPictures(*this, [this](bool end) { dateClick(end); }), 1, 2, 1, 2);

    accounts = new ui::PChoiceW(Form1());
    accounts->Slabel1->setCaption("科目代號 從");
    for (ui::BGetKey* b : {accounts->xbeginno, accounts->xendno}) {
        // The cast assigns only the lookup options part of the box; the widget itself is not
        // replaced.
        static_cast<ui::KeyLookupOptions&>(*b) = ui::keyLookup("seekcosti", "costi", "itemno", "itemn");
        b->pshowcol = 5;
        b->setMaxLength(10);
        b->setMinimumWidth(170);
    }
    accounts->xbeginno->pdispvalue = 0;
    accounts->xendno->pdispvalue = 2;  // the highest code of COSTI
    lay->addWidget(accounts, 2, 0, 1, 2);
    auto* accountPics = new QHBoxLayout;
    auto* fromPic = ui::touchButton(Form1(), "frompic", "查(從)", 110, 44);
    auto* toPic = ui::touchButton(Form1(), "topic", "查(至)", 110, 44);
    accountPics->addWidget(fromPic);
    accountPics->addWidget(toPic);
    accountPics->addStretch(1);
    lay->addLayout(accountPics, 2, 2, 1, 2);

    member = new ui::FGetKey(Form1(), "fgetkey1", "客戶代號");
    member->text1->setMaxLength(10);
    member->label1->setFixedWidth(96);
    lay->addWidget(member, 3, 0, 1, 2);
    auto* memberPic = ui::touchButton(Form1(), "memberpic", "查", 64, 44);
    lay->addWidget(memberPic, 3, 2, Qt::AlignLeft);

    list = new ui::ListGrid(Form1(), "grid1");
    // The field names must match columns of detailFields. The two amount columns leave the field
    // empty and compute their text through amountColumn, reading tpricea and tpriceb.
    list->bind(session(), pgridalias.toStdString(),
               {{"收支日期", "datadate", 120},
                {"收支單號", "tradeno", 120},
                {"科目代號", "itemno", 100},
                {"科目名稱", "itemname", 150},
                {"摘要", "rem", 170},
                {.header = "收入金額",
                 .field = "",
                 .width = 125,
                 .expr = [](db::Cursor& c) { return amountColumn(c, "tpricea"); },
                 .align = Qt::AlignRight | Qt::AlignVCenter},
                {.header = "支出金額",
                 .field = "",
                 .width = 125,
                 .expr = [](db::Cursor& c) { return amountColumn(c, "tpriceb"); },
                 .align = Qt::AlignRight | Qt::AlignVCenter}});
    list->setMinimumHeight(300);
    lay->addWidget(list, 4, 0, 1, 4);
    lay->setRowStretch(4, 1);

    prtseter = new ui::PrtSeter(Form1());
    // The print panel knows nothing of this window's data; its choices come back through this
    // callback into runReport.
    prtseter->runbtn = [this](int k, int b, int e, const QString& x) { runReport(k, b, e, x); };
    // Starts hidden, and sits in row 7, below the list and the button row.
    prtseter->hide();
    lay->addWidget(prtseter, 7, 0, 1, 4);

    lay->addLayout(ui::reportPictures(*this, list, prtseter,
                                      {{"iload", "資料代入", [this] { loadClick(); }},
                                       {"iclear", "清除", [this] { clearClick(); }},
                                       "pcashd"}),
                   5, 0, 1, 4);
    lay->setColumnStretch(3, 1);

    ui::trackKeyboardInput(*this, dates->xbeginno, "查詢期間 從");
    ui::trackKeyboardInput(*this, dates->xendno, "查詢期間 至");
    ui::trackKeyboardInput(*this, accounts->xbeginno, "科目代號 從");
    ui::trackKeyboardInput(*this, accounts->xendno, "科目代號 至");
    ui::trackKeyboardInput(*this, member->text1, "客戶代號");
    ui::listTakesKeyboardTarget(*this, list);
    // As with the calendar buttons, false stands for the lower box and true for the upper one.
    connect(fromPic, &QPushButton::clicked, this, [this] { accountSearch(false); });
    connect(toPic, &QPushButton::clicked, this, [this] { accountSearch(true); });
    connect(memberPic, &QPushButton::clicked, this, [this] { memberSearch(); });
    // The pickers are held as function members, so the search and date steps work with whatever
    // function is set. These are the defaults, which open the real windows.
    pick = [this](const QString& picker, const QString& start) { return ui::pickedKey(this, picker, start); };
    pickDate = [this](const Date& d) { return ui::Calendar::pick(d, this, &session()); };
    resize(1016, 728);
}

// The body runs before the base class is torn down, so the session is still there to drop the work
// table.
Pcashd::~Pcashd() {
    ui::eraseReportWork(session(), pgridalias);
}

void Pcashd::initFormSet() {
    puserright = "1111111111";
}

// Searches all levels below the form and gives null for an unknown name, so the result needs a
// test.
QPushButton* Pcashd::picture(const QString& name) const {
    return Form1()->findChild<QPushButton*>(name);
}

void Pcashd::dateClick(bool end) {
    ui::pickDateInto(end ? dates->xendno : dates->xbeginno, pickDate);
}

// An empty or blank answer, including the one used when no picker is set, leaves the box
// unchanged. The box takes the focus again either way.
void Pcashd::accountSearch(bool end) {
    ui::BGetKey* box = end ? accounts->xendno : accounts->xbeginno;
    const QString a = pick ? pick("seekcosti", QString(10, ' ')) : QString();
    // The answer is tested with blanks off both ends but typed with only the trailing ones
    // removed, so a code starting with a blank keeps it.
    if (!cp950::trim(a.toStdString()).empty())
        box->typeText(QString::fromStdString(std::string(cp950::rtrim(a.toStdString()))));
    box->setFocus();
}

// Works like accountSearch, but on the single member box and with a longer blank starting key.
void Pcashd::memberSearch() {
    const QString a = pick ? pick("seekctm", QString(20, ' ')) : QString();
    if (!cp950::trim(a.toStdString()).empty())
        member->text1->typeText(QString::fromStdString(std::string(cp950::rtrim(a.toStdString()))));
    member->text1->setFocus();
}

// Each check that fails ends the load at once, before the work table is touched, so the rows of
// the last load stay on screen.
void Pcashd::loadClick() {
    // Must come first: the texts read below would otherwise miss input that has not been written
    // yet.
    commitPendingInput();
    core::Globals& g = core::globals();
    // A touch here leaves a box without its leave test: the codes are tested now.
    for (ui::BGetKey* b : {accounts->xbeginno, accounts->xendno})
        if (!cp950::trim(b->text().toStdString()).empty() && !b->check()) return;
    // The member test comes after both accounts, so with several wrong codes the first account is
    // the one reported.
    if (!cp950::trim(member->text().toStdString()).empty() && !member->check()) return;
    core::Outcome refusal;
    // parseDate puts its reason for failing into `refusal`, which is shown as it is; the focus
    // then goes to the date at fault.
    const auto from = g.parseDate(dates->xbeginno->text().trimmed().toStdString(), &refusal);
    if (!from) {
        core::msgbox(refusal);
        dates->xbeginno->setFocus();
        return;
    }
    const auto to = g.parseDate(dates->xendno->text().trimmed().toStdString(), &refusal);
    if (!to) {
        core::msgbox(refusal);
        dates->xendno->setFocus();
        return;
    }
    DetailCriteria c;
    // The texts go over as typed, since loadPeriodDetail removes the trailing blanks itself.
    c.fromItem = accounts->xbeginno->text().toStdString();
    c.toItem = accounts->xendno->text().toStdString();
    c.from = *from;
    c.to = *to;
    c.ctmno = member->text().toStdString();
    // The desk settings are read for this load, so a change made while the window is open counts
    // from the next one. On 0 the work table is unchanged, and the list is not reloaded.
    if (loadPeriodDetail(session(), pgridalias.toStdString(), c, FrontDesk::fromSettings(),
                         &ui::showOutcome) == 0) {
        core::msgbox("S 此期間無收支資料");
        return;
    }
    // The table was refilled outside the list, so the list must reload before it can go to its
    // first row.
    list->reload();
    list->first();
}

// The dates and the account range stay, ready for another load; only the member and the loaded
// rows go.
void Pcashd::clearClick() {
    member->text1->clear();
    member->text1->setModified(false);
    ui::clearReportWork(session(), pgridalias, list);
}

void Pcashd::exitClick() {
    // Goes through the panel's own button, so leaving this way takes the same path as pressing it;
    // if there is no such button, nothing happens.
    if (QAbstractButton* b = prtseter->button("exitbtn")) b->click();  // logs the exit and closes
}

void Pcashd::runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) {
    // Starts from the shared decimal settings and adds this report's own values; the names must
    // match those the report form uses.
    report::Values vars = ui::decimalValues();
    vars["nAmodec"] = amountDecimals();
    // The period and accounts are taken from the boxes at the moment of printing, while the rows
    // come from the work table as last loaded.
    vars["ldBdate"] = dates->xbeginno->text().trimmed();
    vars["ldEdate"] = dates->xendno->text().trimmed();
    vars["cBitemno"] = accounts->xbeginno->text().trimmed();
    vars["cEitemno"] = accounts->xendno->text().trimmed();
    ui::printReportWork(*this, pgridalias, list, lnPrint, "rpcashd", lnBpageno, lnEpageno, lcXr2exp_prg,
                        vars);
}

}  // namespace hd::cashbook
