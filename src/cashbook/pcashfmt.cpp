/*
 * Shows the print window of one voucher and runs its report. The picture buttons do no printing
 * themselves: apart from the manual, each clicks its counterpart on a hidden print bar, and the
 * bar calls back into runReport with the output kind, the pages and the export program. runReport
 * copies the voucher lines from the shared session into a temporary work table, lets the site's
 * columns turn them into text if there are any, and hands table and totals to the report. The
 * voucher and line cursors must already be open in that session, whose selected alias is put back
 * afterwards.
 */
#include "cashbook/pcashfmt.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "cashbook/voucher_print.h"
#include "cashbook/vouchers.h"
#include "core/globals.h"
#include "core/tables.h"
#include "platform/report/row_source.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/dialogs/ebook.h"
#include "ui/forms/show_outcome.h"
#include "ui/reports/prtseter.h"
#include "ui/reports/report_dispatch.h"

namespace hd::cashbook {

// The session is borrowed from the caller and must outlive this window. lcTradeno only fills the
// number box; runReport reads the number from the current voucher record.
Pcashfmt::Pcashfmt(db::DataSession& s, const QString& lcTradeno, QWidget* parent)
    : StdForms("pcashfmt", parent, &s) {
    setWindowTitle("收支帳款列印");
    pcondflag = 3;
    pxytype = 5;
    columnTable = core::globals().workDir / "rpt" / "rptset.csv";
    auto* lay = new QGridLayout(Form1());
    lay->setContentsMargins(20, 14, 20, 14);
    lay->setVerticalSpacing(14);
    auto* title = ui::titleLabel(Form1(), "收支單列印");
    lay->addWidget(title, 0, 0, 1, 4);
    number = new ui::FGetKey(Form1(), "fgetkey1", "收支單號");
    number->label1->setFixedWidth(96);
    number->text1->when = [] { return false; };
    number->text1->setText(lcTradeno.trimmed());
    lay->addWidget(number, 1, 0, 1, 3);

    prtseter = new ui::PrtSeter(Form1());
    prtseter->runbtn = [this](int k, int b, int e, const QString& x) { runReport(k, b, e, x); };
    // The bar stays hidden for good, yet its buttons still work, because click() needs an enabled
    // button, not a visible one.
    prtseter->hide();
    lay->addWidget(prtseter, 4, 0, 1, 4);

    struct P {
        const char* name;
        const char* caption;
        const char* button;  // of the print bar; nullptr: the help manual
    };
    const P pics[] = {{"iprint", "列印", "prtbtn"},     {"ipreview", "預覽", "prvbtn"},
                      {"iconvert", "轉檔", "trsbtn"},   {"iprtset", "印表設定", "prtsetbtn"},
                      {"iexport", "匯出", "exportbtn"}, {"iadjust", "調整", "prgsetbtn"},
                      {"ihelp", "說明", nullptr},       {"iexit", "離開", "exitbtn"}};
    auto* row = new QGridLayout;
    row->setSpacing(6);
    int at = 0;
    for (const P& p : pics) {
        QPushButton* b = ui::touchButton(Form1(), p.name, p.caption, 112, 56);
        // Copied out of the loop variable so the lambda holds the pointer itself; the string
        // literal behind it outlives the window.
        const char* button = p.button;
        connect(b, &QPushButton::clicked, this, [this, button] {
            if (!button) {
                ui::Ebook::help("收支帳款列印", this, &session());
            } else if (QAbstractButton* pb = prtseter->button(button)) {
                pb->click();
            }
        });
        // Four buttons a row: the eighth, with at = 7, lands in row 1, column 3.
        row->addWidget(b, at / 4, at % 4);
        ++at;
    }
    lay->addLayout(row, 2, 0, 1, 4);
    lay->setRowStretch(3, 1);
    resize(560, 340);
}

void Pcashfmt::initFormSet() {
    puserright = "1111111111";
}

QPushButton* Pcashfmt::picture(const QString& name) const {
    return Form1()->findChild<QPushButton*>(name);
}

void Pcashfmt::runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) {
    db::DataSession& s = session();
    // Leaves before a temporary file is made when either cursor is not open.
    if (!s.used(kVouchers) || !s.used(kLines)) return;
    const int decimals = amountDecimals();
    const std::string before = s.selected();
    const std::string lcTradeno(cp950::rtrim(s.at(kVouchers).str("tradeno")));
    const std::string path = core::tempfile('F');
    const std::string alias = core::globals()._xalias;
    db::Cursor* work = core::createdbf(s, path, printFields(), &ui::showOutcome);
    if (!work) return;
    // Has to run before the values are set and before any line text is made, since both draw on
    // the totals or rows it leaves.
    const PrintValues v = fillPrintTable(s, s.at(kLines), *work);
    const std::vector<PrintColumn> cols = readPrintColumns(columnTable);
    report::Values vars;
    vars["nTpricea"] = report::decimalValue(v.nTpricea);
    vars["nTpriceb"] = report::decimalValue(v.nTpriceb);
    vars["nTotrecno"] = v.nTotrecno;
    vars["nTotalpage"] = v.nTotalpage;
    vars["lcTradeno"] = QString::fromStdString(lcTradeno);
    vars["cAmodec"] = QString::number(decimals);
    vars["nAmodec"] = decimals;
    vars["ldDatadate"] = QString::fromStdString(core::globals().showDate(s.at(kVouchers).date("datadate")));
    // The site's own layout when its column table lays the lines out.
    lastLayout = cols.empty() ? "rpcashfmt" : "udf_rpcashfmt";
    // Only the site's layout gets line texts and the caption line; both come from the same column
    // list, so they line up.
    if (!cols.empty()) {
        fillLineTexts(*work, cols, decimals);
        vars["cBindfldcap"] = QString::fromStdString(captionLine(cols));
    }
    // xReport2 is given no cursor, so the work table is selected and set to its first row
    // beforehand.
    s.select(alias);
    work->goTop();
    int nTotpage = -1;
    ui::xReport2(s, lnPrint, lastLayout, lnBpageno, lnEpageno, lcXr2exp_prg, nTotpage, vars);
    core::erasetemp(s, alias);
    // The former alias is selected again only if it is still open.
    if (!before.empty() && s.used(before)) s.select(before);
}

}  // namespace hd::cashbook
