/*
 * Report windows over a supplier range: two for a period, one for monthly statements, all resting
 * on RangeReport's range boxes and print bar. The print bar calls runReport, which commits the
 * input, reads the boxes and asks the purchase_reports selections for a work cursor. The period
 * windows hand that cursor to print(), which outputs and closes it. The statement window loops
 * over suppliers and does the selecting, printing and closing itself, since print() would show its
 * no-data message for each supplier without rows. F4 raises a flag that this loop polls between
 * its steps.
 */
#include "inventory/purchase_windows.h"

#include <QApplication>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/basic.h"
#include "core/numbers.h"
#include "inventory/master_window.h"
#include "inventory/pickers.h"
#include "inventory/purchase_reports.h"
#include "inventory/search_dialogs.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/range_selectors.h"
#include "ui/dialogs/calendar.h"
#include "ui/forms/keyboard_button.h"
#include "ui/reports/report_dispatch.h"

namespace hd::inventory {

namespace {

int amountDecimals() {
    return settings::amountDecimals();
}

// Trailing blanks of a stored field go before the layout gets it; leading blanks stay.
QString shown(const std::string& s) {
    return QString::fromStdString(std::string(cp950::rtrim(s)));
}

}  // namespace

// ---------------------------------------------------------------- the period

PeriodReport::PeriodReport(const QString& name, const QString& title, const QString& dateCaption,
                           db::DataSession& callerSession, QWidget* parent)
    : RangeReport(name, title, "廠商代號 從", supplierKey(), title, callerSession, parent) {
    for (ui::BGetKey* b : {range->xbeginno, range->xendno}) b->setMaxLength(10);
    pickKey = [this] { return seeksup(session(), QString(10, ' '), this); };
    auto* row = new QHBoxLayout;
    row->addWidget(captionLabel(Form1(), dateCaption));
    // Builds one date box with its calendar button and adds both to the row. `pic` refers to the
    // member pointer, so the button is stored before it is connected.
    auto box = [this, row](const char* name, QPushButton*& pic, const char* picName, const Date& start) {
        auto* b = new ui::STextBox(Form1(), name);
        b->setMinimumHeight(44);
        b->setText(QString::fromStdString(core::globals().showDate(start)));
        ui::trackKeyboardInput(*this, b, "日期");
        pic = ui::touchButton(Form1(), picName, "曆", 52, 44);
        connect(pic, &QPushButton::clicked, this, [this, b] {
            // Text that is not a date opens the calendar at an empty date. A datePicker, when set,
            // answers in place of the calendar, and whatever comes back is written to the box, an
            // empty date included.
            const Date was = core::globals().parseDate(b->text().toStdString()).value_or(Date());
            const Date d = datePicker ? datePicker(was) : ui::Calendar::pick(was, this, &session());
            b->setText(QString::fromStdString(core::globals().showDate(d)));
        });
        row->addWidget(b);
        row->addWidget(pic);
        return b;
    };
    // With no lower date and today as the upper one, an untouched window covers everything up to
    // today.
    dateFrom = box("datefrom", dateFromPic, "datefrompic", Date());
    row->addWidget(captionLabel(Form1(), "至"));
    dateTo = box("dateto", dateToPic, "datetopic", core::globals()._xtoday);
    row->addStretch(1);
    // Row 0 holds the supplier range, so the dates take row 1 across its three columns; a
    // subclass's own criteria start at row 2.
    criteria()->addLayout(row, 1, 0, 1, 3);
}

// Unreadable text gives an empty date instead of an error, which as the lower bound leaves the
// period open at its start.
Date PeriodReport::from() const {
    return core::globals().parseDate(dateFrom->text().toStdString()).value_or(Date());
}
Date PeriodReport::to() const {
    return core::globals().parseDate(dateTo->text().toStdString()).value_or(Date());
}

PDayia::PDayia(db::DataSession& callerSession, QWidget* parent)
    : PeriodReport("pdayia", "期間進貨明細", "進貨日期 從", callerSession, parent) {
    resize(980, 460);
}

void PDayia::runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) {
    // Input still pending has to reach its box first, because the dates and bounds are read from
    // the boxes right after.
    commitPendingInput();
    // An empty period prints an empty list.
    print(selectPurchaseLines(session(), from(), to(), range->xbeginno->text().toStdString(),
                              range->xendno->text().toStdString()),
          lnPrint, "rpdayia", lnBpageno, lnEpageno, lcXr2exp_prg, ui::decimalValues());
}

PDaysis::PDaysis(db::DataSession& callerSession, QWidget* parent)
    : PeriodReport("pdaysis", "期間付款明細", "付款時間 從", callerSession, parent) {
    auto* row = new QHBoxLayout;
    row->addWidget(captionLabel(Form1(), "查詢方式"));
    way = new ui::OpKey(Form1(), "opkey1", 3);
    way->setCaptions({"依日小計", "依廠商做小計", "一般"});
    way->setValue(1);
    row->addWidget(way);
    row->addStretch(1);
    criteria()->addLayout(row, 2, 0, 1, 3);
    resize(980, 500);
}

void PDaysis::runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) {
    commitPendingInput();
    // A value outside 1 to 3 counts as 1, which keeps w - 1 inside the three layouts below.
    const int w = way->value() >= 1 && way->value() <= 3 ? way->value() : 1;
    // Same order as the captions of `way`: choice 2, by supplier, takes index 1, "rpdaysis". The
    // same number goes to selectPayments, so the row order suits the layout's grouping; change
    // captions, layouts and sorting together.
    static const char* const layouts[] = {"rpdaysid", "rpdaysis", "rpdaysig"};
    print(selectPayments(session(), from(), to(), range->xbeginno->text().toStdString(),
                         range->xendno->text().toStdString(), w),
          lnPrint, layouts[w - 1], lnBpageno, lnEpageno, lcXr2exp_prg, ui::decimalValues());
}

// ---------------------------------------------------------------- psupde3

PSupde3::PSupde3(db::DataSession& callerSession, QWidget* parent)
    : RangeReport("psupde3", "廠商對帳單", "廠商代號 從", supplierKey(), "廠商對帳單", callerSession,
                  parent) {
    for (ui::BGetKey* b : {range->xbeginno, range->xendno}) b->setMaxLength(10);
    pickKey = [this] { return seeksup(session(), QString(10, ' '), this); };
    month = new ui::GetKey(Form1(), "monthsec", "對帳月份");
    month->text1->setMaxLength(10);
    // The accounting month of today for a month-end closing.
    month->text1->setText(QString::fromStdString(core::getdebtm(31, core::globals()._xtoday, settings::dateFormChar())));
    ui::trackKeyboardInput(*this, month->text1, "對帳月份");
    criteria()->addWidget(month, 1, 0);
    // runReport keeps the GUI thread busy, so a pressed F4 would wait in the event queue until the
    // run ended. Processing events here delivers it to keyPressEvent, which sets the flag returned
    // next. Another function can be put in its place.
    stopAsked = [this] {
        QApplication::processEvents();
        return f4_;
    };
    resize(980, 440);
}

// F4 just sets the flag; the run ends at its next stop() and a statement already being printed is
// finished first. Other keys go to the base window.
void PSupde3::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F4) {
        f4_ = true;
        e->accept();
        return;
    }
    RangeReport::keyPressEvent(e);
}

void PSupde3::runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) {
    commitPendingInput();
    // An F4 pressed before this run must not end it at the first supplier.
    f4_ = false;
    db::DataSession& s = session();
    const std::string before = s.selected();
    const std::vector<std::string> suppliers = statementSuppliers(
        s.db(), range->xbeginno->text().toStdString(), range->xendno->text().toStdString());
    if (suppliers.empty()) {
        core::msgbox("S無此查詢資料");
        return;
    }
    const std::string m = month->text().toStdString();
    const int ad = amountDecimals();
    auto stop = [this] { return stopAsked && stopAsked(); };
    for (const std::string& supno : suppliers) {
        if (stop()) break;
        const SupplierStatement st = buildStatement(s, supno, m, ad);
        // Asked again because F4 may have come while the statement was built. This exit skips the
        // close further down, so the cursor is closed here.
        if (stop()) {
            if (!st.rows.empty()) s.close(st.rows);
            break;
        }
        if (st.rows.empty()) continue;  // nothing open in the month, nothing carried
        const QString pmark = QString::fromStdString(settings::storedText(settings::named::statementMark));
        report::Values v = {{"lcSupno", shown(st.supno)},
                            {"lcSupname", shown(st.supname)},
                            {"lcTel", shown(st.tel)},
                            {"lcFax", shown(st.fax)},
                            {"lcAddresss", shown(st.addresss)},
                            {"lcMonthsec", QString::fromStdString(cp950::pad(cp950::cut(m, 10), 10))},
                            {"lnPredebt", QVariant::fromValue(st.predebt)},
                            {"lnPredent", QVariant::fromValue(st.predent)},
                            {"lnAmount", QVariant::fromValue(st.amount)},
                            {"lnTax", QVariant::fromValue(st.tax)},
                            {"lnTotpay", QVariant::fromValue(st.totpay)},
                            {"cPmark", pmark}};
        v.insert(ui::decimalValues());
        // xReport2 receives the session but no cursor name, so the statement's rows must be the
        // selected ones.
        s.select(st.rows);
        // Declared inside the loop, so each supplier's statement starts its own page count.
        int nTotpage = -1;
        ui::xReport2(s, lnPrint, "rpsupde3", lnBpageno, lnEpageno, lcXr2exp_prg, nTotpage, v);
        s.close(st.rows);
        if (stop()) break;
    }
    // The caller's alias is selected again after a full run as well as after a stop, provided it
    // is still open.
    if (!before.empty() && s.used(before)) s.select(before);
}

}  // namespace hd::inventory
