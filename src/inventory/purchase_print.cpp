/*
 * Prints the purchase that is current in the calling window. The header fields, the supplier's
 * fields and an amount built from the totals are gathered into a map of named values, while
 * purchasePrintRows copies the goods lines into a temporary cursor. The layout call is given no
 * cursor name, so those rows are selected just before it. Afterwards the temporary cursor is
 * closed and the earlier selection put back.
 */
#include "inventory/purchase_print.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/globals.h"
#include "core/lookup.h"
#include "core/msgbox.h"
#include "core/numbers.h"
#include "inventory/purchase_reports.h"
#include "platform/text/cp950.h"
#include "ui/controls/dialog_kit.h"
#include "ui/dialogs/ebook.h"
#include "ui/reports/prtseter.h"
#include "ui/reports/report_dispatch.h"

namespace hd::inventory {

namespace {

// An empty date still yields a date-typed variant, holding a null QDate, so no year, month or day
// is read from it.
QVariant dateValue(const Date& d) {
    return d.isEmpty() ? QVariant(QDate()) : QVariant(QDate(d.year(), d.month(), d.day()));
}

QString text(db::Cursor& c, const char* field) {
    return QString::fromStdString(std::string(cp950::rtrim(c.str(field))));
}

}  // namespace

PInputFmt::PInputFmt(db::DataSession& callerSession, const QString& cTradeno, QWidget* parent)
    : DocumentPrint("pinputfmt", "進貨單列印", "進貨單號", callerSession, cTradeno, parent) {}

void PInputFmt::runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) {
    db::DataSession& s = session();
    const std::string before = s.selected();
    db::Cursor* h = s.cursor("inp_v");
    db::Cursor* l = s.cursor("ipitem_v");
    if (!h || !l || h->eof()) {
        core::msgbox("W無此資料");
        return;
    }
    const std::string supno = h->str("supno");
    // Each call runs its own query for one supplier field. Should a number be on file twice, the
    // live row with the lowest _recno wins, so the name, telephone and fax come from the same row.
    auto sup = [&](const char* field) {
        db::Value v;
        s.db().query(db::Sql("SELECT ") + db::Sql::fieldName(*s.db().tableDef("SUP"), field) +
                         R"( FROM "SUP" WHERE "_del" = 0 AND "supno" = ? ORDER BY "_recno" LIMIT 1)",
                     {std::string(cp950::rtrim(supno))}, [&](const db::RowReader& r) {
                         v = db::Value(r.text(0));
                         return false;
                     });
        return QString::fromStdString(std::string(cp950::rtrim(v.text())));
    };
    report::Values values = {
        {"cCurtype", text(*h, "curtype")},
        {"cTradeno", text(*h, "tradeno")},
        {"cSupno", text(*h, "supno")},
        {"dTradedate", dateValue(h->date("tradedate"))},
        {"cSupname", sup("supname")},
        {"cTel", sup("tel1")},
        {"cFax", sup("fax1")},
        {"cPayment", text(*h, "payment")},
        {"cRecpno", text(*h, "recpno")},
        {"cAddresss", text(*h, "addresss")},
        {"cStno", text(*h, "stno")},
        {"nAmount", QVariant::fromValue(h->num("amount"))},
        {"nTax", QVariant::fromValue(h->num("tax"))},
        {"cCapprice", QString::fromStdString(core::capprice(h->num("amount") + h->num("tax")))},
        {"cMonthsec", text(*h, "monthsec")},
        {"cSendtype", text(*h, "sendtype")},
        {"cRemark", text(*h, "remark")},
    };
    values.insert(ui::decimalValues());
    const std::string rows = purchasePrintRows(s, *l);
    s.select(rows);
    int nTotpage = -1;  // counted by a run of its own first
    ui::xReport2(s, lnPrint, "rpinpfmt2", lnBpageno, lnEpageno, lcXr2exp_prg, nTotpage, values);
    s.close(rows);
    // The caller's cursor is selected again only if one was selected before and its alias is still
    // in use.
    if (!before.empty() && s.used(before)) s.select(before);
}

}  // namespace hd::inventory
