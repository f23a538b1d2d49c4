/*
 * Prints one statement per supplier for a number range and a month. runReport gets the supplier
 * list, then for each one builds the rows in a cursor, prints them and closes the cursor again.
 * Between these steps it asks stopAsked, which lets waiting key presses through so that F4 can set
 * f4_ and end the run.
 */
#include "inventory/psupde3.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>

#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/basic.h"
#include "core/numbers.h"
#include "inventory/pickers.h"
#include "inventory/purchase_reports.h"
#include "inventory/search_dialogs.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/range_selectors.h"
#include "ui/forms/keyboard_button.h"
#include "ui/reports/report_dispatch.h"

namespace hd::inventory {

namespace {

int amountDecimals() {
    return settings::amountDecimals();
}

// Stored text without its trailing blanks, for the report values; leading blanks stay.
QString shown(const std::string& s) {
    return QString::fromStdString(std::string(cp950::rtrim(s)));
}

}  // namespace

PSupde3::PSupde3(db::DataSession& callerSession, QWidget* parent)
    : RangeReport("psupde3", "廠商對帳單", "廠商代號 從", supplierKey(), "廠商對帳單", callerSession,
                  parent) {
    for (ui::BGetKey* b : {range->xbeginno, range->xendno}) b->setMaxLength(10);
    pickKey = [this] { return seeksup(session(), QString(10, ' '), this); };
    month = new ui::GetKey(Form1(), "monthsec", "對帳月份");
    month->text1->setMaxLength(10);
    // The accounting month of today for a month-end closing.
    month->text1->setText(
        QString::fromStdString(core::getdebtm(31, core::globals()._xtoday, settings::dateFormChar())));
    ui::trackKeyboardInput(*this, month->text1, "對帳月份");
    criteria()->addWidget(month, 1, 0);
    // The run holds the event loop, so an F4 press would wait until the end. processEvents
    // delivers it to keyPressEvent, which sets f4_ before it is read here.
    stopAsked = [this] {
        QApplication::processEvents();
        return f4_;
    };
    resize(980, 440);
}

// F4 only leaves a mark; the run ends at its next check, not in the middle of a report. Other keys
// go to the base class.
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
    // Cleared at the start, or an F4 pressed before this run would end it at the first check.
    f4_ = false;
    db::DataSession& s = session();
    // The loop selects cursors of its own in the opener's session, so the opener's selection is
    // remembered here.
    const std::string before = s.selected();
    const std::vector<std::string> suppliers = statementSuppliers(
        s.db(), range->xbeginno->text().toStdString(), range->xendno->text().toStdString());
    if (suppliers.empty()) {
        core::msgbox("S無此查詢資料");
        return;
    }
    const std::string m = month->text().toStdString();
    const int ad = amountDecimals();
    // An empty stopAsked means the run is never interrupted.
    auto stop = [this] { return stopAsked && stopAsked(); };
    for (const std::string& supno : suppliers) {
        if (stop()) break;
        const SupplierStatement st = buildStatement(s, supno, m, ad);
        // Building may take a while, so F4 is checked again before printing. The rows already
        // exist at this point and must be closed here, because the break skips the close below.
        if (stop()) {
            if (!st.rows.empty()) s.close(st.rows);
            break;
        }
        if (st.rows.empty()) continue;  // nothing open in the month, nothing carried
        const QString pmark = QString::fromStdString(settings::storedText(settings::named::statementMark));
        // Texts go in trimmed and amounts as numbers. The month is cut and padded to ten places: a
        // month of seven characters gets three blanks.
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
        // xReport2 is given the session but no cursor name, so the statement's rows are selected
        // first.
        s.select(st.rows);
        // Starts at -1 anew for each supplier, so no page total carries over from the statement
        // before.
        int nTotpage = -1;
        ui::xReport2(s, lnPrint, "rpsupde3", lnBpageno, lnEpageno, lcXr2exp_prg, nTotpage, v);
        s.close(st.rows);
        if (stop()) break;
    }
    // Selects the opener's cursor again, provided there was one and it is still open.
    if (!before.empty() && s.used(before)) s.select(before);
}

}  // namespace hd::inventory
