#include "invoices/invoice_list.h"

#include "core/globals.h"
#include "core/tables.h"
#include "invoices/einvoice_xml.h"
#include "platform/db/database.h"
#include "platform/db/text_match.h"
#include "platform/text/cp950.h"

namespace hd::invoices {

std::string createInvoiceList(db::DataSession& s) {
    const std::string path = core::tempfile('F');
    const std::string alias = core::globals()._xalias;
    if (!core::createdbf(
            s, path, {"tradedate D", "schno C(10)", "tradeno C(10)", "recpno C(10)", "taxamount N(14,4)"}))
        return {};
    return alias;
}

namespace {

enum class ShiftMatch { BeginsWith, OverShorter };

// The selection both lists share: live rows of the void mark, within the dates, of the shift.
db::Sql selection(const InvoiceListCriteria& c, const db::Sql& dateColumn, ShiftMatch match,
                  db::SqlParams& p) {
    p = {static_cast<int64_t>(c.voided ? 1 : 0), db::Database::toSql(db::Value(c.to), db::FieldType::D)};
    db::Sql where = db::Sql(" WHERE \"_del\" = 0 AND \"outmark\" = ? AND ") + dateColumn + " <= ?";
    if (c.from) {
        where += db::Sql(" AND ") + dateColumn + " >= ?";
        p.push_back(db::Database::toSql(db::Value(*c.from), db::FieldType::D));
    }
    const std::string shift(cp950::trim(c.schno));
    if (!shift.empty()) {
        const db::TextCondition t = match == ShiftMatch::BeginsWith
                                        ? db::beginsWith(db::Sql("\"schno\""), shift)
                                        : db::overShorter(db::Sql("\"schno\""), shift);
        where += db::Sql(" AND ") + t.sql;
        p.insert(p.end(), t.params.begin(), t.params.end());
    }
    return where;
}

long long requeried(db::DataSession& s, const std::string& alias) {
    db::Cursor& w = s.at(alias);
    w.requery();
    w.goTop();
    return w.recCount();
}

}  // namespace

long long loadInvoiceList(db::DataSession& s, const std::string& alias, const InvoiceListCriteria& c) {
    const db::Sql work = s.ident(alias);
    s.execute(db::Sql("DELETE FROM ") + work);
    auto append = [&](const db::Sql& select, const db::Sql& dateColumn) {
        db::SqlParams p;
        const db::Sql where = selection(c, dateColumn, ShiftMatch::BeginsWith, p);
        s.execute(db::Sql("INSERT INTO ") + work +
                      " (\"tradedate\", \"schno\", \"tradeno\", \"recpno\", \"taxamount\") " + select +
                      where + " ORDER BY " + dateColumn + ", \"_recno\"",
                  p);
    };
    append(db::Sql("SELECT \"tradedate\", \"schno\", \"tradeno\", \"recpno\", \"taxamount\" FROM \"OUTP\""),
           db::Sql("\"tradedate\""));
    if (c.prepay)
        append(
            db::Sql("SELECT \"datadate\", \"schno\", \"cashino\", \"recpno\", \"cashpay\" FROM \"PREOUT\""),
            db::Sql("\"datadate\""));
    return requeried(s, alias);
}

std::string createExportList(db::DataSession& s) {
    const std::string path = core::tempfile('F');
    const std::string alias = core::globals()._xalias;
    if (!core::createdbf(
            s, path,
            {"tradedate D", "schno C(10)", "tradeno C(10)", "recpno C(10)", "taxamount N(14,4)",
             "ttype C(10)", "transmk N(1,0)", "btransmk N(1,0)", "selmk N(1,0)", "prtmark N(1,0)"}))
        return {};
    return alias;
}

long long loadExportList(db::DataSession& s, const std::string& alias, const InvoiceListCriteria& c) {
    const db::Sql work = s.ident(alias);
    s.execute(db::Sql("DELETE FROM ") + work);
    auto append = [&](const db::Sql& select, const db::Sql& dateColumn, const std::string& type) {
        db::SqlParams p;
        const db::Sql where = selection(c, dateColumn, ShiftMatch::OverShorter, p);
        p.insert(p.begin(), type);
        s.execute(
            db::Sql("INSERT INTO ") + work +
                " (\"ttype\", \"tradedate\", \"schno\", \"tradeno\", \"recpno\", \"taxamount\", \"transmk\", "
                "\"btransmk\", \"selmk\", \"prtmark\") SELECT ?, " +
                select + where + " AND TRIM(\"recpno\") <> '' ORDER BY " + dateColumn + ", \"_recno\"",
            p);
    };
    append(db::Sql("\"tradedate\", \"schno\", \"tradeno\", \"recpno\", \"taxamount\", \"transmk\", "
                   "\"btransmk\", 0, 0 "
                   "FROM \"OUTP\""),
           db::Sql("\"tradedate\""), "銷貨");
    if (c.prepay)
        append(db::Sql("\"datadate\", \"schno\", \"cashino\", \"recpno\", \"taxamount\", 0, 0, 0, 0 FROM "
                       "\"PREOUT\""),
               db::Sql("\"datadate\""), "預收");
    return requeried(s, alias);
}

ExportResult transferInvoices(db::DataSession& s, const std::string& alias, bool voided, const Decimals& d,
                              const XmlFolders& folders, const std::string& workDir,
                              const std::function<void(const std::string&)>& progress) {
    struct Row {
        std::string tradeno, recpno;
        bool sale;
    };
    std::vector<Row> ticked;
    s.db().query(
        db::Sql("SELECT \"tradeno\", \"recpno\", \"ttype\" FROM ") + s.ident(alias) +
            " WHERE \"selmk\" = 1 ORDER BY \"_recno\"",
        {}, [&](const db::RowReader& r) {
            ticked.push_back({std::string(cp950::rtrim(r.text(0))), std::string(cp950::trim(r.text(1))),
                              cp950::trim(r.text(2)) == "銷貨"});
            return true;
        });
    ExportResult out;
    db::Database& db = s.db();
    for (const Row& r : ticked) {
        if (!r.sale) {
            ++out.skipped;
            continue;
        }
        const std::string type = voided ? "C0501" : "C0401";
        if (progress) progress((voided ? "作廢發票(" : "交易發票(") + r.recpno + ")轉檔" + type + "中....");
        if (recptranxml(db, r.tradeno, type, d, folders, workDir) != "1") {
            ++out.skipped;
            continue;
        }
        if (voided)
            db.execute("UPDATE \"OUTP\" SET \"btransmk\" = 1 WHERE \"_del\" = 0 AND \"tradeno\" = ?",
                       {r.tradeno});
        else
            db.execute("UPDATE \"OUTP\" SET \"transmk\" = 1 WHERE \"_del\" = 0 AND \"tradeno\" = ?",
                       {r.tradeno});
        ++out.written;
    }
    return out;
}

}  // namespace hd::invoices
