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
#include "ui/controls/keyfields.h"
#include "ui/controls/range_selectors.h"
#include "ui/dialogs/ebook.h"
#include "ui/forms/adjust.h"
#include "ui/reports/prtseter.h"
#include "ui/reports/report_dispatch.h"

namespace hd::consignment {

namespace {

QString text(const std::string& s) {
    return QString::fromStdString(std::string(cp950::rtrim(s)));
}

QVariant dateValue(const Date& d) {
    return d.isEmpty() ? QVariant(QDate()) : QVariant(QDate(d.year(), d.month(), d.day()));
}

}  // namespace

report::Values printValues(db::Database& db, db::Cursor* h) {
    const bool shown = h && !h->eof() && h->recCount() > 0;
    const std::string ctmno = shown ? h->str("ctmno") : std::string();
    std::string name, tel, attention, mobtel;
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
    s.select(rows);
    int nTotpage = -1;  // counted by a run of its own first
    ui::xReport2(s, lnPrint, kind_.layout, lnBpageno, lnEpageno, lcXr2exp_prg, nTotpage, values);
    s.close(rows);
    if (!before.empty() && s.used(before)) s.select(before);
}

StoredGoodsReport::StoredGoodsReport(db::DataSession& callerSession, QWidget* parent)
    : RangeReport("pcgoods", "會員寄倉庫存", "會員代號 從", ui::keyLookup("seekctm", "ctm", "ctmno", "ctmn"),
                  "會員寄倉庫存", callerSession, parent) {
    goodsRange =
        addRange("pchoice_w2", "貨品代號 從", ui::keyLookup("seekgood", "goods", "goodno", "goodn"), 1,
                 &goodsFromPic, &goodsToPic, [this] { return pickGoods ? pickGoods() : QString(); });
    // The from boxes start empty, the to boxes at the highest number on file.
    for (ui::PChoiceW* r : {range, goodsRange}) {
        r->xbeginno->pdispvalue = 0;
        for (ui::BGetKey* b : {r->xbeginno, r->xendno}) b->setMaxLength(10);
    }
    auto pick = [this](const char* name) {
        const QString got = ui::openPickWindow(name, {}, {this, nullptr, QString(10, ' '), 0, 0, {}});
        return got == ui::kNoShow ? QString() : got;
    };
    pickKey = [pick] { return pick("seekctm"); };
    // No export from this report.
    printBar->button("exportbtn")->hide();
    pickGoods = [pick] { return pick("seekgood"); };
    resize(860, 420);
}

void StoredGoodsReport::runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) {
    const std::string bc = range->xbeginno->text().toStdString(), ec = range->xendno->text().toStdString();
    const std::string bg = goodsRange->xbeginno->text().toStdString(),
                      eg = goodsRange->xendno->text().toStdString();
    report::Values v = ui::decimalValues();
    auto ten = [](const std::string& s) { return QString::fromStdString(cp950::pad(cp950::cut(s, 10), 10)); };
    v["lcBctmno"] = ten(bc);
    v["lcEctmno"] = ten(ec);
    v["lcBgoodno"] = ten(bg);
    v["lcEgoodno"] = ten(eg);
    const std::string rows = selectStoredGoods(session(), bc, ec, bg, eg);
    // Every run prints, also an empty one: the layout says there is nothing.
    const std::string before = session().selected();
    int nTotpage = -1;
    session().select(rows);
    ui::xReport2(session(), lnPrint, "rpcgoods", lnBpageno, lnEpageno, lcXr2exp_prg, nTotpage, v);
    session().close(rows);
    if (!before.empty() && session().used(before)) session().select(before);
}

}  // namespace hd::consignment
