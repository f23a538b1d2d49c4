#include "invoices/invoice_list.h"

#include "core/globals.h"
#include "core/tables.h"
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

long long loadInvoiceList(db::DataSession& s, const std::string& alias, const InvoiceListCriteria& c) {
    const db::Sql work = s.ident(alias);
    s.execute(db::Sql("DELETE FROM ") + work);
    // One selection for both kinds: the date column, the shift, the void mark and the bounds.
    auto append = [&](db::Sql select, const db::Sql& dateColumn) {
        db::SqlParams p = {static_cast<int64_t>(c.voided ? 1 : 0),
                           db::Database::toSql(db::Value(c.to), db::FieldType::D)};
        select += db::Sql(" WHERE \"_del\" = 0 AND \"outmark\" = ? AND ") + dateColumn + " <= ?";
        if (c.from) {
            select += db::Sql(" AND ") + dateColumn + " >= ?";
            p.push_back(db::Database::toSql(db::Value(*c.from), db::FieldType::D));
        }
        const std::string shift(cp950::trim(c.schno));
        if (!shift.empty()) {
            const db::TextCondition t = db::beginsWith(db::Sql("\"schno\""), shift);
            select += db::Sql(" AND ") + t.sql;
            p.insert(p.end(), t.params.begin(), t.params.end());
        }
        select += db::Sql(" ORDER BY ") + dateColumn + ", \"_recno\"";
        s.execute(db::Sql("INSERT INTO ") + work +
                      " (\"tradedate\", \"schno\", \"tradeno\", \"recpno\", \"taxamount\") " + select,
                  p);
    };
    append(db::Sql("SELECT \"tradedate\", \"schno\", \"tradeno\", \"recpno\", \"taxamount\" FROM \"OUTP\""),
           db::Sql("\"tradedate\""));
    if (c.prepay)
        append(
            db::Sql("SELECT \"datadate\", \"schno\", \"cashino\", \"recpno\", \"cashpay\" FROM \"PREOUT\""),
            db::Sql("\"datadate\""));
    db::Cursor& w = s.at(alias);
    w.requery();
    w.goTop();
    return w.recCount();
}

}  // namespace hd::invoices
