/*
 * Lets the user find a voucher or an account, through touch pickers or through a search dialog by
 * number or by dates. The search dialog writes its result into a variable of the caller: a typed
 * number goes there directly, while a blank one makes okClick collect the vouchers of the date
 * range into a temporary cursor and show them in lookcash, which overwrites the variable with the
 * choice. Everything runs in the caller's session, so the dialog closes its cursor and restores
 * the selected alias. The key fields reach the two touch pickers by name, once registerPickers has
 * run.
 */
#include "cashbook/pickers.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "cashbook/vouchers.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/tables.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/dialogs/calendar.h"
#include "ui/forms/keyboard_button.h"
#include "ui/style.h"

namespace hd::cashbook {

namespace {

QString amountCell(db::Cursor& c, const char* field) {
    return QString::fromStdString(amountText(c.num(field), amountDecimals()));
}

}  // namespace

QString seekcash(db::DataSession& s, const QString& start, QWidget* parent) {
    return ui::touchSeek("seekcash", s, "CASH_SV", "收支單據選擇視窗",
                         {{"收支單號", "tradeno", 200}, {"傳票日期", "datadate", 180}}, start, parent,
                         {640, 600});
}

QString seekcosti(db::DataSession& s, const QString& start, QWidget* parent) {
    return ui::touchSeek("seekcosti", s, "COSTI_SV", "科目資料選擇視窗",
                         {{"科目代號", "itemno", 170}, {"科目名稱", "itemname", 300}}, start, parent,
                         {640, 600});
}

// The rows to show must be the selected cursor before the call. The variable is overwritten on
// each way out, so the caller never finds its old value there.
void lookcash(db::DataSession& s, ui::CallerVar& lcTradeno, QWidget* parent) {
    ui::LookPicker p("lookcash", s,
                     {{"收支單號", "tradeno", 140},
                      {"傳票日期", "datadate", 130},
                      {"摘要說明", "rem", 240},
                      {.header = "收入",
                       .field = "",
                       .width = 140,
                       .expr = [](db::Cursor& c) { return amountCell(c, "tpricea"); },
                       .align = Qt::AlignRight | Qt::AlignVCenter},
                      {.header = "支出",
                       .field = "",
                       .width = 140,
                       .expr = [](db::Cursor& c) { return amountCell(c, "tpriceb"); },
                       .align = Qt::AlignRight | Qt::AlignVCenter}},
                     nullptr, parent);
    p.setWindowTitle("收支資料選擇視窗");
    p.setTouchLayout(true);
    // Turned off so that the click handler below decides alone; otherwise a tap on another column
    // could choose too.
    p.showGrid()->tapToPick = false;
    p.quitAnswer = ui::PickerForm::QuitAnswer::Blanks;
    // A touch on a number chooses; a double click on a date is a cancel; Enter chooses nothing.
    QObject::connect(p.showGrid()->grid(), &QAbstractItemView::clicked, &p, [&p](const QModelIndex& i) {
        // Column 0 is the voucher number; clicks on the other columns end here.
        if (!i.isValid() || i.column() != 0) return;
        // choose() takes no row, so the touched row is made the current one first.
        p.showGrid()->setCurrentRow(i.row());
        p.choose();
    });
    p.showGrid()->column2DblClick = [&p] { p.cancel(); };
    // Catches both the main Return key and the Enter key of the number pad.
    p.showGrid()->grid()->keyHook = [](QKeyEvent* e) {
        return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    };
    p.resize(1000, 620);
    const QString answer = p.open().toString();
    // An empty answer becomes ten blanks, the same width as a padded voucher number.
    lcTradeno.value = answer.isEmpty() ? kNoChoice : answer;
}

// Keeps a reference to lcTradeno, not a copy, so the caller's variable must live as long as the
// dialog.
CashSearch::CashSearch(db::DataSession& s, ui::CallerVar& lcTradeno, QWidget* parent)
    : StdForms("cashsfmt", parent, &s), var_(lcTradeno) {
    setWindowTitle("收支查詢視窗");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    pcondflag = 3;
    pxytype = 5;
    setStyleSheet(ui::css("QDialog{border:2px solid @heading;}"));
    auto* lay = new QGridLayout(Form1());
    lay->setContentsMargins(20, 14, 20, 14);
    lay->setHorizontalSpacing(8);
    lay->setVerticalSpacing(14);
    auto* title = ui::titleLabel(Form1(), "收支查詢視窗");
    lay->addWidget(title, 0, 0, 1, 5);

    number = new ui::FGetKey(Form1(), "fgetkey1", "收支單號");
    // The cast assigns just the lookup options part of the key field and leaves the rest of the
    // control as constructed.
    static_cast<ui::KeyLookupOptions&>(*number) = ui::keyLookup("seekcash", "cash", "tradeno", "cashn");
    number->pshowrow = 3;
    number->pshowcol = 5;
    number->label1->setFixedWidth(96);
    number->text1->setMaxLength(10);
    lay->addWidget(number, 1, 0, 1, 3);
    searchPic = ui::touchButton(Form1(), "searchpic", "查", 64, 44);
    lay->addWidget(searchPic, 1, 3);

    auto* dateLabel = new ui::SLabel(Form1(), "slabel1", "傳票日期");
    lay->addWidget(dateLabel, 2, 0);
    auto* dates = new QHBoxLayout;
    // Both dates start as today, so OK on an untouched dialog searches that single day.
    const std::string today = core::globals().showDate(core::globals()._xtoday);
    auto dateBox = [&](const QString& name) {
        auto* b = new ui::STextBox(Form1(), name);
        b->setText(QString::fromStdString(today));
        b->setMinimumWidth(150);
        return b;
    };
    fromDate = dateBox("xbeginno");
    toDate = dateBox("xendno");
    fromPic = ui::touchButton(Form1(), "frompic", "曆", 52, 44);
    toPic = ui::touchButton(Form1(), "topic", "曆", 52, 44);
    dates->addWidget(new ui::SLabel(Form1(), "slabel2", "從"));
    dates->addWidget(fromDate);
    dates->addWidget(fromPic);
    dates->addSpacing(12);
    dates->addWidget(new ui::SLabel(Form1(), "slabel3", "至"));
    dates->addWidget(toDate);
    dates->addWidget(toPic);
    dates->addStretch(1);
    lay->addLayout(dates, 2, 1, 1, 4);

    auto* pics = new QHBoxLayout;
    keyboardPic = ui::touchButton(Form1(), "keyboardpic", ui::tr2("鍵盤", "Keyboard"), 96, 56);
    okPic = ui::touchButton(Form1(), "okpic", ui::tr2("確定", "OK"), 110, 56);
    cancelPic = ui::touchButton(Form1(), "cancelpic", ui::tr2("取消", "Cancel"), 110, 56);
    pics->addWidget(keyboardPic);
    pics->addStretch(1);
    pics->addWidget(okPic);
    pics->addWidget(cancelPic);
    lay->addLayout(pics, 3, 0, 1, 5);

    ui::trackKeyboardInput(*this, number->text1, "收支單號");
    ui::trackKeyboardInput(*this, fromDate, "傳票日期 從");
    ui::trackKeyboardInput(*this, toDate, "傳票日期 至");
    connect(searchPic, &QPushButton::clicked, this, &CashSearch::searchClick);
    connect(fromPic, &QPushButton::clicked, this, [this] { dateClick(false); });
    connect(toPic, &QPushButton::clicked, this, [this] { dateClick(true); });
    connect(keyboardPic, &QPushButton::clicked, this, [this] { ui::keyboardButton(*this); });
    connect(okPic, &QPushButton::clicked, this, &CashSearch::okClick);
    connect(cancelPic, &QPushButton::clicked, this, &CashSearch::cancelClick);
    // While the number has the focus both dates take input; left with a number they do not.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // The signal reports focus changes of the whole application; moves that do not touch the
        // number box are ignored. Either pointer may be null, which matches neither test.
        if (now == number->text1)
            followNumber(true);
        else if (old == number->text1)
            followNumber(false);
    });
    // The defaults are set last and can be replaced after construction. Ten blanks as the start
    // value list the vouchers from the first one.
    pickAll = [this] { return seekcash(session(), QString(10, ' '), this); };
    pickDate = [this](const Date& d) { return ui::Calendar::pick(d, this, &session()); };
    showList = [this](ui::CallerVar& v) { lookcash(session(), v, this); };
    resize(640, 300);
}

void CashSearch::initFormSet() {
    puserright = "1111111111";
}

// The dates count only when no number is given. Leaving the box with A001 in it disables both date
// boxes and their calendar buttons; leaving it blank, or returning to it, enables them.
void CashSearch::followNumber(bool focused) {
    const bool on = focused || cp950::trim(number->text().toStdString()).empty();
    for (QWidget* w : {static_cast<QWidget*>(fromDate), static_cast<QWidget*>(toDate),
                       static_cast<QWidget*>(fromPic), static_cast<QWidget*>(toPic)})
        w->setEnabled(on);
}

void CashSearch::searchClick() {
    const QString picked = pickAll ? pickAll() : QString();
    // A blank pick keeps what was typed before. A picked number loses its trailing blanks before
    // it is entered.
    if (!cp950::trim(picked.toStdString()).empty())
        number->text1->typeText(QString::fromStdString(std::string(cp950::rtrim(picked.toStdString()))));
    number->text1->setFocus();
}

void CashSearch::dateClick(bool end) {
    ui::STextBox* box = end ? toDate : fromDate;
    // The button is disabled along with its box, but this method can also be called directly, so
    // the box is tested here too.
    if (box->isEnabled()) ui::pickDateInto(box, pickDate);
}

// A given number is checked and closes the dialog without a search. With a blank number the dates
// are parsed, and a refused date shows its message, takes the focus and keeps the dialog open.
void CashSearch::okClick() {
    // Comes first because the number and the dates are read from the boxes below.
    commitPendingInput();
    // A touch on OK leaves the number box without its leave test: it is made here.
    if (!cp950::trim(number->text().toStdString()).empty() && !number->check()) return;
    // The answer is ten places wide: A001 goes out with six blanks after it.
    const std::string typed = cp950::pad(number->text().toStdString(), 10);
    // A blank number stores ten blanks, equal to kNoChoice. If the search then finds no rows, no
    // list opens and the dialog still closes as accepted with that answer.
    var_.value = QString::fromStdString(typed);
    if (cp950::trim(typed).empty()) {
        core::Globals& g = core::globals();
        core::Outcome refusal;
        const auto from = g.parseDate(fromDate->text().trimmed().toStdString(), &refusal);
        if (!from) {
            core::msgbox(refusal);
            fromDate->setFocus();
            return;
        }
        const auto to = g.parseDate(toDate->text().trimmed().toStdString(), &refusal);
        if (!to) {
            core::msgbox(refusal);
            toDate->setFocus();
            return;
        }
        const std::string before = session().selected();
        const std::string rows = core::tempfile('C');
        if (voucherSearchRows(session(), *from, *to, rows) > 0) {
            // lookcash shows the selected cursor, so the rows are selected and rewound before the
            // list opens.
            session().select(rows);
            session().at(rows).goTop();
            if (showList) showList(var_);
        }
        // Closed whether or not rows were found, and before the former alias is selected again.
        if (session().used(rows)) session().close(rows);
        if (!before.empty() && session().used(before)) session().select(before);
    }
    done(QDialog::Accepted);
}

// Stores a marker instead of blanks, so the caller can tell a cancelled search from one without a
// choice.
void CashSearch::cancelClick() {
    var_.value = kSearchCancelled;
    done(QDialog::Rejected);
}

// The names must match those given to keyLookup, as in the number box of CashSearch. The field's
// value becomes the start of the list and its form supplies the session.
void registerPickers() {
    ui::registerPickWindow(
        "seekcash", [](const ui::PickCall& c) { return seekcash(c.caller->session(), c.value, c.caller); });
    ui::registerPickWindow(
        "seekcosti", [](const ui::PickCall& c) { return seekcosti(c.caller->session(), c.value, c.caller); });
}

}  // namespace hd::cashbook
