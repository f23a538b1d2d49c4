/*
 * Builds two stock report windows on a shared base, StockReport, which adds the goods kind and the
 * zero-stock choice to the range of goods codes. PGqty prints stock per item with totals of cost
 * and price; PDgqty adds a warehouse range, a closing date and the switches for recounting and
 * subtotals. In both, runReport first commits pending input, then reads the boxes, has a select
 * function gather the rows and passes their alias to print with the values the report layout
 * needs.
 */
#include "inventory/stock_reports.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "core/accounts.h"
#include "core/globals.h"
#include "inventory/master_window.h"
#include "inventory/pickers.h"
#include "inventory/purchase_reports.h"
#include "ui/reports/report_dispatch.h"
#include "inventory/search_dialogs.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/range_selectors.h"
#include "ui/dialogs/calendar.h"
#include "ui/forms/keyboard_button.h"

namespace hd::inventory {


// `firstRow` is where the kind goes, with the zero-stock choice one row below. PGqty passes 1;
// PDgqty passes 2, because its warehouse range takes row 1.
StockReport::StockReport(const QString& name, db::DataSession& callerSession, QWidget* parent, int firstRow)
    : RangeReport(name, "貨品庫存明細", "貨品代號 從", goodsKey(), "貨品庫存明細", callerSession, parent) {
    kind = new ui::GetKey(Form1(), "kindno", "類　　別");
    kind->text1->setMaxLength(25);
    ui::trackKeyboardInput(*this, kind->text1, "類　　別");
    criteria()->addWidget(kind, firstRow, 0);
    kindPic = ui::touchButton(Form1(), "kindpic", "選", 64, 44);
    criteria()->addWidget(kindPic, firstRow, 1, Qt::AlignLeft);
    auto* zero = new QHBoxLayout;
    zero->addWidget(captionLabel(Form1(), "庫存為零是否列印"));
    zeroStock = new ui::OpKey(Form1(), "opkey1", 2);
    zeroStock->setCaptions({"是", "否"});
    // The choices count from 1: 1 is 是 (print goods with zero stock) and 2 is 否. The reports start
    // with 1 and leave zero stock out only on 2.
    zeroStock->setValue(1);
    zero->addWidget(zeroStock);
    zero->addStretch(1);
    criteria()->addLayout(zero, firstRow + 1, 0, 1, 3);
    pickKey = [this] { return seekgood(session(), QString(20, ' '), this); };
    pickKind = [this] { return lookkind(session(), this); };
    connect(kindPic, &QPushButton::clicked, this, &StockReport::kindClick);
}

void StockReport::kindClick() {
    // While the form takes no input, the picture does nothing.
    if (acceptsInput()) kindInto(kind, pickKind);
}

// ---------------------------------------------------------------- pgqty

PGqty::PGqty(db::DataSession& callerSession, QWidget* parent)
    : StockReport("pgqty", callerSession, parent, 1) {
    resize(980, 520);
}

void PGqty::runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) {
    // Must come before the boxes are read, or a value still being typed could be missed.
    commitPendingInput();
    GoodsStock g = selectGoodsStock(session(), range->xbeginno->text().toStdString(),
                                    range->xendno->text().toStdString(), kind->text().toStdString(),
                                    zeroStock->value() != 2);
    // No goods in the bounds is said; goods that all have no stock print an empty list.
    if (!g.any) {
        // Clearing the alias after closing its cursor is what tells the two cases apart: print
        // gets an empty alias when no goods lie in the bounds, and an open cursor without rows
        // when the goods are there but have no stock.
        session().close(g.rows);
        g.rows.clear();
    }
    report::Values v = ui::decimalValues();
    // The sum of the costs is a cost too: as empty as the cost column for an account without the right.
    v["nTotcost"] = core::withheldFields().empty() ? QVariant::fromValue(g.totcost) : QVariant();
    v["nTotprice"] = QVariant::fromValue(g.totprice);
    print(g.rows, lnPrint, "rpgqty", lnBpageno, lnEpageno, lcXr2exp_prg, v);
}

// ---------------------------------------------------------------- pdgqty

PDgqty::PDgqty(db::DataSession& callerSession, QWidget* parent)
    : StockReport("pdgqty", callerSession, parent, 2) {
    // The lambda looks pickStock up when the picture is clicked, not now: the member is set
    // further down and may be replaced later. While it is unset, the answer is "", as if nothing
    // had been chosen.
    stockRange = addRange("pchoice_w2", "庫別代號 從", stockKey(), 1, &stockFromPic, &stockToPic,
                          [this] { return pickStock ? pickStock() : QString(); });
    auto* day = new QHBoxLayout;
    day->addWidget(captionLabel(Form1(), "營業日期"));
    enddate = new ui::STextBox(Form1(), "enddate");
    enddate->setText(QString::fromStdString(core::globals().showDate(core::globals()._xtoday)));
    enddate->setMinimumHeight(44);
    ui::trackKeyboardInput(*this, enddate, "營業日期");
    day->addWidget(enddate);
    datePic = ui::touchButton(Form1(), "datepic", "曆", 52, 44);
    day->addWidget(datePic);
    day->addSpacing(24);
    recompute = new ui::ChkBox(Form1(), "chkbox1", "重新計算庫存量");
    noSubtotal = new ui::ChkBox(Form1(), "chkbox2", "不印小計");
    day->addWidget(recompute);
    day->addWidget(noSubtotal);
    day->addStretch(1);
    criteria()->addLayout(day, 4, 0, 1, 3);
    pickStock = [this] { return seekstock(session(), QString(10, ' '), this); };
    connect(datePic, &QPushButton::clicked, this, [this] {
        // The calendar opens on the date in the box, and its answer is written back in the display
        // format that endDate() parses.
        const Date was = endDate();
        const Date d = datePicker ? datePicker(was) : ui::Calendar::pick(was, this, &session());
        enddate->setText(QString::fromStdString(core::globals().showDate(d)));
    });
    resize(980, 620);
}

Date PDgqty::endDate() const {
    // Text that is not a date gives the empty Date, the same as a blank box, so no error is raised
    // here.
    return core::globals().parseDate(enddate->text().toStdString()).value_or(Date());
}

void PDgqty::runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) {
    commitPendingInput();
    WarehouseStockQuery q;
    q.goodsFrom = range->xbeginno->text().toStdString();
    q.goodsTo = range->xendno->text().toStdString();
    q.stockFrom = stockRange->xbeginno->text().toStdString();
    q.stockTo = stockRange->xendno->text().toStdString();
    q.kind = kind->text().toStdString();
    q.zeroStock = zeroStock->value() != 2;
    q.recompute = recompute->isChecked();
    // An empty date is handed on as it is, and the report value dEnddate is then a null QDate.
    q.upTo = endDate();
    const std::string k(cp950::trim(q.kind));
    report::Values v = ui::decimalValues();
    // A blank kind prints as 全部 (all), while the query itself gets the text as typed.
    v["cK"] = k.empty() ? QString("全部") : QString::fromStdString(k);
    const Date d = q.upTo;
    v["dEnddate"] = d.isEmpty() ? QDate() : QDate(d.year(), d.month(), d.day());
    // The subtotal switch changes the layout only: rpdgqty2 when it is ticked, rpdgqty otherwise,
    // over the same selected rows.
    print(selectWarehouseStock(session(), q), lnPrint, noSubtotal->isChecked() ? "rpdgqty2" : "rpdgqty",
          lnBpageno, lnEpageno, lcXr2exp_prg, v);
}

}  // namespace hd::inventory
