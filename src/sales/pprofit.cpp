/*
 * Asks for a goods range, a sales period and a cost basis, and prints the gross profit of the
 * goods sold. runReport checks the dates, has the rows made in the background under a temporary
 * alias, hands them to the layout and closes them again. The basis plays no part in the query: the
 * rows carry both `cost` and `scost`, and the choice travels to the layout as `lnType`.
 */
#include "sales/pprofit.h"

#include <QGridLayout>

#include "core/globals.h"
#include "core/msgbox.h"
#include "core/tables.h"
#include "core/task.h"
#include "inventory/pickers.h"
#include "inventory/search_dialogs.h"
#include "platform/text/cp950.h"
#include "sales/reports.h"
#include "sales/window_kit.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/range_selectors.h"
#include "ui/dialogs/calendar.h"
#include "ui/forms/adjust.h"

namespace hd::sales {

Pprofit::Pprofit(db::DataSession& callerSession, QWidget* parent)
    : RangeReport("pprofit", "期間貨品銷貨毛利", "貨品代號 從", inventory::goodsKey(), "期間貨品銷貨毛利表",
                  callerSession, parent) {
    setWindowFlag(Qt::FramelessWindowHint);
    // `rpprofit` is also the layout name that runReport gives to dispatch, so a change here has to
    // be made there too.
    ui::registerAdjustWindow({"scr_pprofit",
                              ui::AdjustWindow::Template::Report,
                              "調整處理視窗",
                              {{"期間貨品銷貨毛利", "rpprofit"}}});
    // From the lowest (an empty box) to the highest goods number, read here so that the opener's
    // own goods cursor is left where it is.
    range->xbeginno->pdispvalue = 0;
    range->xendno->pdispvalue = 0;
    // The numbers sort as text, so of 9 and 10 the highest is 9. With no goods on file the
    // function is not called and the box keeps what it had; a blank upper end sets no upper limit
    // in the query.
    session().db().query(
        R"(SELECT "goodno" FROM "GOODS" WHERE "_del" = 0 ORDER BY "goodno" DESC LIMIT 1)", {},
        [this](const db::RowReader& r) {
            range->xendno->setText(QString::fromStdString(std::string(cp950::rtrim(r.text(0)))));
            return false;
        });
    // Both rows take the address of `pickDate`, so the function assigned further down is the one
    // they reach.
    from = dateRow(*this, criteria(), 1, 0, "銷售日期 從", Date(), "bdate", &pickDate);
    to = dateRow(*this, criteria(), 2, 0, "至", core::globals()._xtoday, "edate", &pickDate);
    auto* l = new ui::SLabel(Form1(), "lbl_type", "銷貨毛利計算採");
    ui::setPixelFont(l, 20);
    basis = new ui::OpKey(Form1(), "costtype", 2);
    basis->setCaptions({"平均成本", "標準成本"});
    basis->setValue(1);
    criteria()->addWidget(l, 3, 0);
    criteria()->addWidget(basis, 3, 1, 1, 2);
    pickKey = [this] { return inventory::seekgood(session(), QString(), this); };
    pickDate = [this](const Date& d) { return ui::Calendar::pick(d, this, &session()); };
    resize(760, 520);
}

void Pprofit::runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) {
    commitPendingInput();
    core::Globals& g = core::globals();
    std::optional<Date> dates[2];
    ui::STextBox* boxes[2] = {from, to};
    for (int i = 0; i < 2; ++i) {
        const std::string t = boxes[i]->text().trimmed().toStdString();
        core::Outcome refusal;
        // A blank box gives an empty date, which counts as a value; a text that parseDate refuses
        // leaves the optional empty, and the report stops with the focus on that box.
        dates[i] = t.empty() ? Date() : g.parseDate(t, &refusal);
        if (!dates[i]) {
            core::msgbox(refusal);
            boxes[i]->setFocus();
            return;
        }
    }
    const QString xBgoodno = range->xbeginno->text().trimmed(), xEgoodno = range->xendno->text().trimmed();
    // An empty selection still goes to the layout.
    core::Task task(ui::tr2("期間貨品銷貨毛利", "Gross profit").toStdString());
    task.say(ui::tr2("統計中…", "Counting…").toStdString());
    const std::string rows = core::tempfile('C');
    std::string groups;
    // The work may run on another thread, so it uses the texts and dates read above and its own
    // `reader`, not the boxes. profitRowsQuery puts the name of its totals table into `groups`, by
    // which the last function drops that table.
    if (!core::queryInBackground(
            task, session(),
            [&](db::Database& reader, core::TaskControl& tc) {
                return profitRowsQuery(reader, xBgoodno.toStdString(), xEgoodno.toStdString(), *dates[0],
                                       *dates[1], groups, &tc);
            },
            rows, [&](db::Database& reader) { dropGroups(reader, groups); })) {
        core::msgbox(ui::tr2("S查詢已取消", "SThe query was cancelled").toStdString());
        return;
    }
    // Here `xbeginno` and `xendno` carry the dates, unlike the boxes of the same names in `range`,
    // whose goods numbers go as `xBgoodno` and `xEgoodno`.
    dispatch(session(), rows, lnPrint, "rpprofit", lnBpageno, lnEpageno, lcXr2exp_prg,
             {{"xBgoodno", xBgoodno},
              {"xEgoodno", xEgoodno},
              {"xbeginno", shownDate(*dates[0])},
              {"xendno", shownDate(*dates[1])},
              {"lnType", basis->value()}});
    // Only after dispatch, which works from this alias; left open, it would stay behind in the
    // caller's session.
    session().close(rows);
}

}  // namespace hd::sales
