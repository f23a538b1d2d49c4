/*
 * Builds two printed reports, purchases and payments, over one shared form with a supplier range
 * and a period. The base constructor lays out both criteria, and each report adds its own
 * selection, layout and size. Printing goes through runReport, which commits pending input, reads
 * the boxes, selects rows in the opener's session and hands them to print. The period is kept
 * nowhere but in the text of the two date boxes, so showDate and parseDate of the globals must
 * agree on its form.
 */
#include "inventory/period_report.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

#include "core/globals.h"
#include "inventory/master_window.h"
#include "inventory/pickers.h"
#include "inventory/purchase_reports.h"
#include "inventory/search_dialogs.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/range_selectors.h"
#include "ui/dialogs/calendar.h"
#include "ui/forms/keyboard_button.h"
#include "ui/reports/report_dispatch.h"

namespace hd::inventory {

PeriodReport::PeriodReport(const QString& name, const QString& title, const QString& dateCaption,
                           db::DataSession& callerSession, QWidget* parent)
    : RangeReport(name, title, "廠商代號 從", supplierKey(), title, callerSession, parent) {
    for (ui::BGetKey* b : {range->xbeginno, range->xendno}) b->setMaxLength(10);
    pickKey = [this] { return seeksup(session(), QString(10, ' '), this); };
    auto* row = new QHBoxLayout;
    row->addWidget(captionLabel(Form1(), dateCaption));
    // Makes one date box with its calendar button and adds both to the row. The box is returned
    // and the button comes back through the pic reference, so one call fills two members. The
    // click handler copies the pointer b, because this lambda's locals are gone by the time of a
    // click.
    auto box = [this, row](const char* name, QPushButton*& pic, const char* picName, const Date& start) {
        auto* b = new ui::STextBox(Form1(), name);
        b->setMinimumHeight(44);
        b->setText(QString::fromStdString(core::globals().showDate(start)));
        ui::trackKeyboardInput(*this, b, "日期");
        pic = ui::touchButton(Form1(), picName, "曆", 52, 44);
        connect(pic, &QPushButton::clicked, this, [this, b] {
            // Text that does not parse opens the calendar on a default Date instead of blocking
            // the click. A datePicker, when set, answers in place of the calendar.
            const Date was = core::globals().parseDate(b->text().toStdString()).value_or(Date());
            const Date d = datePicker ? datePicker(was) : ui::Calendar::pick(was, this, &session());
            b->setText(QString::fromStdString(core::globals().showDate(d)));
        });
        row->addWidget(b);
        row->addWidget(pic);
        return b;
    };
    dateFrom = box("datefrom", dateFromPic, "datefrompic", Date());
    row->addWidget(captionLabel(Form1(), "至"));
    dateTo = box("dateto", dateToPic, "datetopic", core::globals()._xtoday);
    row->addStretch(1);
    criteria()->addLayout(row, 1, 0, 1, 3);
}

// Parses the box anew on each call, so it follows what is shown; text that is no date gives a
// default Date, not an error.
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
    // Row 1 of the criteria grid already holds the dates from the base constructor.
    criteria()->addLayout(row, 2, 0, 1, 3);
    resize(980, 500);
}

void PDaysis::runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) {
    commitPendingInput();
    // A value outside 1 to 3 counts as 1, which keeps w - 1 inside the three layouts. With 2, the
    // rows are selected for way 2 and printed with layouts[1], rpdaysis.
    const int w = way->value() >= 1 && way->value() <= 3 ? way->value() : 1;
    static const char* const layouts[] = {"rpdaysid", "rpdaysis", "rpdaysig"};
    print(selectPayments(session(), from(), to(), range->xbeginno->text().toStdString(),
                         range->xendno->text().toStdString(), w),
          lnPrint, layouts[w - 1], lnBpageno, lnEpageno, lcXr2exp_prg, ui::decimalValues());
}

}  // namespace hd::inventory
