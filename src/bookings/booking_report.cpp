/*
 * Builds the booking report windows and runs their reports. The shared base lays out the title,
 * dates and print bar, and each window's constructor then adds its own ranges and options in
 * between. Pressing the print bar calls the window's runReport, which reads the boxes, has a work
 * table built in the caller's session and hands that table's alias to output. output prints the
 * table and erases it, so a work table lives for one run only. A run that finds nothing to print
 * returns before output is reached.
 */
#include "bookings/booking_report.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "bookings/bookings.h"
#include "bookings/window_kit.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/tables.h"
#include "inventory/master_window.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/range_selectors.h"
#include "ui/dialogs/ebook.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/show_outcome.h"
#include "ui/reports/prtseter.h"
#include "ui/reports/report_dispatch.h"

namespace hd::bookings {

namespace {

using inventory::bare;

// The button count comes from the captions, so the two cannot disagree. Values count from 1, and
// the first option is preset.
ui::OpKey* options(QWidget* parent, const char* name, const QStringList& captions) {
    auto* o = new ui::OpKey(parent, name, static_cast<int>(captions.size()));
    o->setCaptions(captions);
    o->setValue(1);
    return o;
}

// A labelled row of the window's own for BookingReport::addRow.
QWidget* optionRow(QWidget* parent, const QString& label, ui::OpKey*& out, const char* name,
                   const QStringList& captions) {
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(rowCaption(row, label));
    // The new control is handed back through `out`, so the window's own member points at it and
    // runReport can read the choice later.
    out = options(row, name, captions);
    h->addWidget(out);
    h->addStretch(1);
    return row;
}

}  // namespace

// Leaves the layout as heading, date row, stretch, print bar. addRange and addRow rely on the last
// two items staying in that order, so anything added at the end here would shift their rows.
BookingReport::BookingReport(const QString& name, const QString& caption, const QString& title,
                             const QString& manual, db::DataSession& callerSession, QWidget* parent)
    : StdForms(name, parent, &callerSession) {
    setWindowTitle(caption);
    pcondflag = 3;
    pxytype = 5;
    rows_ = new QVBoxLayout(Form1());
    rows_->setContentsMargins(16, 10, 16, 10);
    rows_->setSpacing(10);
    auto* head = new QHBoxLayout;
    head->addWidget(ui::touchLabel(Form1(), "titlelabel", title, 26), 1);
    keyboardPic = ui::touchButton(Form1(), "keyboardpic", ui::tr2("鍵盤", "Keyboard"), 96, 52);
    helpPic = ui::touchButton(Form1(), "helppic", ui::tr2("說明", "Help"), 96, 52);
    head->addWidget(keyboardPic);
    head->addWidget(helpPic);
    rows_->addLayout(head);
    connect(keyboardPic, &QPushButton::clicked, this, [this] { ui::keyboardButton(*this); });
    connect(helpPic, &QPushButton::clicked, this,
            [this, manual] { ui::Ebook::help(manual, this, &session()); });

    dates = new ui::PChoiceX(Form1());
    dates->Slabel1->setCaption("預約日期 從");
    auto* row = new QHBoxLayout;
    row->addWidget(dates);
    // Both date boxes get the same calendar picture and keyboard label. Each lambda captures its
    // own `box`, so a picture fills the box it belongs to.
    for (auto [box, name] : {std::pair{dates->xbeginno, "frompic"}, std::pair{dates->xendno, "topic"}}) {
        QPushButton* p = sidePicture(Form1(), name, "曆");
        row->addWidget(p);
        connect(p, &QPushButton::clicked, this, [this, box] { calendarInto(*this, box); });
        ui::trackKeyboardInput(*this, box, "預約日期");
    }
    row->addStretch(1);
    rows_->addLayout(row);

    printBar = new ui::PrtSeter(Form1());
    printBar->button("exportbtn")->hide();
    // The call is virtual and happens when the bar runs a report, not during construction, so it
    // reaches the derived window's runReport.
    printBar->runbtn = [this](int k, int b, int e, const QString& x) { runReport(k, b, e, x); };
    rows_->addStretch(1);
    rows_->addWidget(printBar);
}

void BookingReport::initFormSet() {
    puserright = "1111111111";
}

ui::PChoiceW* BookingReport::addRange(const QString& caption, const ui::KeyLookupOptions& key,
                                      const QString& picker, int width) {
    auto* r = new ui::PChoiceW(Form1());
    r->Slabel1->setCaption(caption);
    auto* row = new QHBoxLayout;
    row->addWidget(r);
    // The keyboard label is the caption without its closing word: "品項代號 從" becomes "品項代號", which
    // suits the 'to' box as well.
    const QString label = QString(caption).remove(" 從").trimmed();
    for (ui::BGetKey* b : {r->xbeginno, r->xendno}) {
        // The cast assigns only the lookup part of the box. Everything else about the control,
        // such as its name and parent, stays as it was.
        static_cast<ui::KeyLookupOptions&>(*b) = key;
        b->setMaxLength(width);
        b->setMinimumWidth(180);
        ui::trackKeyboardInput(*this, b, label);
        QPushButton* p = sidePicture(Form1(), b->objectName() + "pic", "查");
        row->addWidget(p);
        // `picker` and `width` are captured by value because the click comes long after addRange
        // has returned.
        connect(p, &QPushButton::clicked, this,
                [this, b, picker, width] { putPick(b, pick(*this, picker, b, QString(width, ' '))); });
    }
    // The 'to' box starts at the highest key of the table.
    if (auto top = ui::presetValue(session(), key.pshowselect, key.pshowkey, 2))
        r->xendno->setText(QString::fromStdString(bare(*top)).left(width));
    row->addStretch(1);
    // Inserts just above the stretch and the print bar. With heading, dates, stretch and bar there
    // are 4 items, so the first range goes in at index 2; the next finds 5 items and goes in at 3,
    // which keeps the rows in the order of the calls.
    rows_->insertLayout(rows_->count() - 2, row);
    return r;
}

void BookingReport::addRow(QWidget* w) {
    rows_->insertWidget(rows_->count() - 2, w);
}

// The caller's selected work area is noted first, because printing selects `alias` instead.
// `alias` must not be used after this call.
void BookingReport::output(const std::string& alias, int lnPrint, const QString& layout, int lnBpageno,
                           int lnEpageno, const QString& lcXr2exp_prg, report::Values vars) {
    const std::string before = session().selected();
    vars.insert(ui::decimalValues());
    int nTotpage = -1;  // counted before the output
    session().select(alias);
    session().at(alias).goTop();
    ui::xReport2(session(), lnPrint, layout, lnBpageno, lnEpageno, lcXr2exp_prg, nTotpage, vars);
    core::erasetemp(session(), alias);
    // The earlier area is selected again only if it is still open; it may have been the work table
    // just erased.
    if (!before.empty() && session().used(before)) session().select(before);
}

Pdayrsalc::Pdayrsalc(db::DataSession& callerSession, QWidget* parent)
    : BookingReport("pdayrsalc", "場地預約狀況表", "場地預約狀況表", "場地預約狀況表", callerSession,
                    parent) {
    // Both dates start at today, so an untouched window reports a single day.
    for (ui::STextBox* b : {dates->xbeginno, dates->xendno}) showDate(b, core::globals()._xtoday);
    goods = addRange("品項代號 從", ui::keyLookup("seekgoodp", "goods", "goodno", "goodn"), "seekgoodp", 10);
    auto* row = new QWidget(Form1());
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(rowCaption(row, "分析時段"));
    columns = new ui::OpKey(row, "opkey1", 3);
    columns->setCaptions({"12段", "24段", "48段"});
    columns->setValue(1);
    h->addWidget(columns);
    h->addStretch(1);
    addRow(row);
    resize(900, 520);
}

void Pdayrsalc::runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) {
    // Runs before any box is read, so that the criteria below come from committed input.
    commitPendingInput();
    // No value from boxDate ends the run without a message here. An empty date is a value of its
    // own and is refused further down.
    const auto b = boxDate(dates->xbeginno);
    if (!b) return;
    const auto e = boxDate(dates->xendno);
    if (!e) return;
    // An empty or reversed period has no day to show.
    if (b->isEmpty() || e->isEmpty()) {
        core::msgbox("S預約日期不可為空白");
        return;
    }
    if (*e < *b) {
        core::msgbox("S預約日期區間有誤,請重新確認");
        return;
    }
    static const int kColumns[] = {12, 24, 48};
    static const char* const kLayouts[] = {"rpdayrsalc", "rpdayrsalc2", "rpdayrsalc3"};
    // The option value 1 to 3 becomes an index 0 to 2 into both arrays, which must stay in step:
    // option 2 gives index 1, hence 24 columns and layout rpdayrsalc2.
    const int choice = std::clamp(columns->value(), 1, 3) - 1;
    const int k = kColumns[choice];
    // The bounds are brought to 10 places here so that the values printed in the heading are the
    // ones the grid is built with.
    const std::string lo = bound10(goods->xbeginno->text().toStdString()),
                      hi = bound10(goods->xendno->text().toStdString());
    const StatusGrid g = buildStatusGrid(session(), *b, *e, lo, hi, k, &ui::showOutcome);
    if (g.refusal) {
        ui::showOutcome(g.refusal);
        return;
    }
    // No table and no refusal text: the run ends with nothing to print or erase.
    if (g.alias.empty()) return;
    core::Globals& G = core::globals();
    report::Values v{{"lcBdayno", QString::fromStdString(G.showDate(*b))},
                     {"lcEdayno", QString::fromStdString(G.showDate(*e))},
                     {"lcBgoodno", QString::fromStdString(lo)},
                     {"lcEgoodno", QString::fromStdString(hi)}};
    // Names count from 1 and the vectors from 0, so lcRem1 takes rems[0]. With 12 columns the
    // names run from lcRem1 to lcRem12, and cRtno likewise.
    for (int n = 1; n <= k; ++n) {
        const size_t i = static_cast<size_t>(n - 1);
        // A column without a slot has an empty description and an empty code, so that a layout
        // may name every column.
        v["lcRem" + QString::number(n)] = QString::fromStdString(bare(QString::fromStdString(g.rems[i])));
        v["cRtno" + QString::number(n)] = QString::fromStdString(bare(QString::fromStdString(g.codes[i])));
    }
    output(g.alias, lnPrint, kLayouts[choice], lnBpageno, lnEpageno, lcXr2exp_prg, std::move(v));
}

Pdayrsalc1::Pdayrsalc1(db::DataSession& callerSession, QWidget* parent)
    : BookingReport("pdayrsalc1", "會員預約狀況表", "期間預約明細表", "會員預約狀況表", callerSession,
                    parent) {
    helpPic->hide();
    // Only the 'to' date is preset here, unlike the venue window, which sets both.
    showDate(dates->xendno, core::globals()._xtoday);
    goods = addRange("品項代號 從", ui::keyLookup("seekgood", "goods", "goodno", "goodn"), "seekgood", 10);
    members = addRange("會員代號 從", ui::keyLookup("seekctm", "ctm", "ctmno", "ctmn"), "seekctm", 10);
    slotRange = addRange("時段代號 從", ui::keyLookup("seekhktime1", "hktime1", "rtno", "hktimen"),
                         "seekhktime1", 10);
    addRow(optionRow(Form1(), "報到狀態", checkin, "opkey1", {"已報到", "未報到", "全部"}));
    resize(900, 600);
}

// The dates are not checked for order as in the venue report. A reversed period matches no booking
// and ends in the no-data message.
void Pdayrsalc1::runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) {
    commitPendingInput();
    const auto b = boxDate(dates->xbeginno);
    if (!b) return;
    const auto e = boxDate(dates->xendno);
    if (!e) return;
    DetailReport r;
    r.from = *b;
    r.to = *e;
    r.goodsFrom = goods->xbeginno->text().toStdString();
    r.goodsTo = goods->xendno->text().toStdString();
    r.ctmFrom = members->xbeginno->text().toStdString();
    r.ctmTo = members->xendno->text().toStdString();
    r.slotFrom = slotRange->xbeginno->text().toStdString();
    r.slotTo = slotRange->xendno->text().toStdString();
    // Keeps the choice within the three check-in values that DetailReport defines.
    r.checkin = std::clamp(checkin->value(), 1, 3);
    const std::string alias = buildDetailReport(session(), r, &ui::showOutcome);
    // The work table is made with the first qualifying booking, so an empty alias means there is
    // nothing to print or erase.
    if (alias.empty()) {
        core::msgbox("S查無資料");
        return;
    }
    output(alias, lnPrint, "rpdayrsalc1", lnBpageno, lnEpageno, lcXr2exp_prg, {});
}

}  // namespace hd::bookings
