/*
 * Prints the document shown in its window by handing the report a set of named header values and a
 * work table of lines. printValues reads the header row and looks up the member, while runReport
 * builds the table, selects it, runs the layout and then restores the caller's selection. Without
 * a document the same steps run with blank values and an empty table.
 */
#include "consignment/consign_print.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/globals.h"
#include "core/named/basic.h"
#include "core/tables.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/dialogs/ebook.h"
#include "ui/forms/adjust.h"
#include "ui/reports/prtseter.h"
#include "ui/reports/report_dispatch.h"

namespace hd::consignment {

namespace {

QString text(const std::string& s) {
    return QString::fromStdString(std::string(cp950::rtrim(s)));
}

// An empty date becomes a null QDate inside the variant, so the value keeps its date type.
QVariant dateValue(const Date& d) {
    return d.isEmpty() ? QVariant(QDate()) : QVariant(QDate(d.year(), d.month(), d.day()));
}

}  // namespace

report::Values printValues(db::Database& db, db::Cursor* h) {
    // Covers a missing cursor, an empty one and one standing past its last row; the header is read
    // below only when this holds.
    const bool shown = h && !h->eof() && h->recCount() > 0;
    const std::string ctmno = shown ? h->str("ctmno") : std::string();
    std::string name, tel, attention, mobtel;
    // With a blank member, or one not on file, the four texts stay empty.
    if (!cp950::trim(ctmno).empty())
        db.query(
            R"(SELECT "ctmname", "tel1", "attention", "mobtel"
               FROM "CTM"
               WHERE "_del" = 0 AND "ctmno" = ?
               ORDER BY "_recno" LIMIT 1)",
            {std::string(cp950::rtrim(ctmno))}, [&](const db::RowReader& r) {
                name = r.text(0);
                tel = r.text(1);
                attention = r.text(2);
                mobtel = r.text(3);
                return false;
            });
    // The same names are returned whether or not a document is shown, so a layout can rely on
    // finding them.
    return {
        {"cTradeno", shown ? text(h->str("tradeno")) : QString()},
        {"cCtmno", text(ctmno)},
        {"dDatadate", dateValue(shown ? h->date("datadate") : Date())},
        {"cRemark", shown ? text(h->str("remark")) : QString()},
        {"cCtmname", text(name)},
        {"cTel", text(tel)},
        {"cAttention", text(attention)},
        {"cMobtel", text(mobtel)},
        {"cQtydec", QString::number(settings::quantityDecimals())},
    };
}

// The kind is kept by reference and must outlive the window, as the static ones do.
DocPrint::DocPrint(const DocKind& k, db::DataSession& callerSession, const QString& cTradeno, QWidget* parent)
    : DocumentPrint(k.printName, k.printCaption, k.numberCaption, callerSession, cTradeno, parent),
      kind_(k) {}

void DocPrint::runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) {
    db::DataSession& s = session();
    const std::string before = s.selected();
    db::Cursor* h = s.cursor(kind_.headerAlias);
    db::Cursor* l = s.cursor(kind_.lineAlias);
    const report::Values values = printValues(s.db(), h);
    // No document shown: the layout gets blank values and no lines.
    std::string rows;
    if (l && h && !h->eof() && h->recCount() > 0) {
        rows = printRows(s, kind_, *l);
    } else {
        rows = core::tempfile('C');
        s.query(db::Sql("SELECT ") + db::Sql::fieldList(*s.db().tableDef(kind_.lines)) + " FROM " +
                    db::Sql::tableName(s.db().catalogue(), kind_.lines) + " WHERE 1 = 0",
                {}, rows);
    }
    // The report takes its lines from the selected table, so this has to precede the run.
    s.select(rows);
    int nTotpage = -1;  // counted by a run of its own first
    ui::xReport2(s, lnPrint, kind_.layout, lnBpageno, lnEpageno, lcXr2exp_prg, nTotpage, values);
    s.close(rows);
    // The alias is checked again because selecting one that has since been closed would not bring
    // the caller's table back.
    if (!before.empty() && s.used(before)) s.select(before);
}

}  // namespace hd::consignment
