/*
 * Builds the row sets behind the stock lists, the printed purchase, the purchase and payment lists
 * and the supplier statements. A selection usually runs its query into a temporary cursor under a
 * fresh alias, adjusts or drops rows in code where the query does not decide, and hands the alias
 * back. Those cursors stay open in the session passed in, so closing them is left to whoever asked
 * for them. The range bounds of the queries here are first cut to the width of the field they are
 * compared with.
 */
#include "inventory/purchase_reports.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <tuple>

#include "core/tables.h"
#include "inventory/document_store.h"
#include "inventory/stock.h"
#include "platform/db/text_match.h"
#include "platform/text/cp950.h"

namespace hd::inventory {

namespace {

// The name has to be that of a defined table, since the pointer is dereferenced at once.
const db::TableDef& table(db::Database& db, const char* name) {
    return *db.tableDef(name);
}

// A bound as its field holds it: cut at the width, trailing blanks off.
db::SqlValue bound(const db::TableDef& t, const char* field, const std::string& v) {
    return db::Database::toSql(db::Value(v).fitted(*t.field(field)), db::FieldType::C);
}

// Every field of `t` under the table alias `as` ("i."), for a select list.
db::Sql everyField(const db::TableDef& t, const db::Sql& as) {
    db::Sql out("");
    for (size_t i = 0; i < t.fields.size(); ++i) {
        if (i) out += ", ";
        out += as + db::Sql::fieldName(t, t.fields[i].name);
    }
    return out;
}

std::string bare(std::string_view v) {
    return std::string(cp950::rtrim(v));
}

}  // namespace

// Filters a cursor in place. A null `keep` leaves the rows alone. When no row is left the cursor
// is closed here and "" returned, so a caller tests the string alone and must not use the old
// alias after an empty answer; otherwise the same alias comes back, positioned on the first row.
std::string keepRows(db::DataSession& s, const std::string& alias,
                     const std::function<bool(db::Cursor&)>& keep) {
    db::Cursor& c = s.at(alias);
    if (keep)
        c.scan([&](db::Cursor& r) {
            if (!keep(r)) r.deleteRow();
            return true;
        });
    if (c.recCount() == 0) {
        s.close(alias);
        return {};
    }
    c.goTop();
    return alias;
}

// ---------------------------------------------------------------- stock

GoodsStock selectGoodsStock(db::DataSession& s, const std::string& from, const std::string& to,
                            const std::string& kind, bool zeroStock) {
    const db::TableDef& t = table(s.db(), "GOODS");
    const db::TextCondition k =
        db::beginsWith(db::Sql::fieldName(t, "kindno"), std::string(cp950::trim(kind)));
    // The parameters must follow the order of the question marks in the statement: the two goods
    // bounds first, then those of the kind condition.
    db::SqlParams p = {bound(t, "goodno", from), bound(t, "goodno", to)};
    p.insert(p.end(), k.params.begin(), k.params.end());
    GoodsStock g;
    g.rows = core::tempfile('C');
    db::Cursor& c =
        s.query(db::Sql("SELECT ") + db::Sql::fieldList(t) +
                    R"( FROM "GOODS" WHERE "_del" = 0 AND "goodno" >= ? AND "goodno" <= ? AND ()" +
                    k.sql + R"() ORDER BY "goodno")",
                p, g.rows);
    // The sums are taken before the zero-stock test, so they and `any` cover every item selected,
    // also those dropped from the list. With costs 10 and 20 and stocks 0 and 5, the list without
    // zero stock shows one row but totcost is 30. `any` can therefore be true while no row is
    // left.
    c.scan([&](db::Cursor& r) {
        g.any = true;
        g.totcost += r.num("cost");
        g.totprice += r.num("listprice");
        if (!zeroStock && r.num("quantity").isZero()) r.deleteRow();
        return true;
    });
    c.goTop();
    return g;
}

std::string selectWarehouseStock(db::DataSession& s, const WarehouseStockQuery& q) {
    std::string rows;
    const std::string kind = bare(cp950::trim(q.kind));
    // Either the stock is counted anew up to the given date, or the stored DGOODS quantities are
    // taken; `upTo` has no effect on the second way. Both ways then pass through the same filter
    // below.
    if (q.recompute) {
        rows = countStock(s, {.goods = {{q.goodsFrom, q.goodsTo}},
                              .stock = {{q.stockFrom, q.stockTo}},
                              .upTo = q.upTo,
                              .headerlessPurchases = false});
    } else {
        const db::TableDef& t = table(s.db(), "DGOODS");
        rows =
            stockRows(s,
                      db::Sql(R"(SELECT "stno" AS stno, "goodno" AS goodno, "quantity" AS quantity
                                 FROM "DGOODS"
                                 WHERE "_del" = 0 AND "goodno" >= ? AND "goodno" <= ? AND "stno" >= ?
                                     AND "stno" <= ?)"),
                      {bound(t, "goodno", q.goodsFrom), bound(t, "goodno", q.goodsTo),
                       bound(t, "stno", q.stockFrom), bound(t, "stno", q.stockTo)});
    }
    // The filter reads kindno, which the DGOODS query does not select, so the rows from stockRows
    // and countStock must carry it.
    return keepRows(s, rows, [&](db::Cursor& r) {
        if (!q.zeroStock && r.num("quantity").isZero()) return false;
        if (kind.empty()) return true;
        // The stored stock takes every kind that begins with the text; the count the kind itself.
        const std::string k = bare(r.str("kindno"));
        // With kind "A1", an item of kind "A12" stays in the stored list but is dropped from the
        // recomputed one.
        return q.recompute ? k == kind : db::textBeginsWith(k, kind);
    });
}

// ---------------------------------------------------------------- one purchase printed

std::string purchasePrintRows(db::DataSession& s, db::Cursor& lines) {
    const db::TableDef& t = table(s.db(), "IPITEM");
    const std::string alias = core::tempfile('C');
    // The condition 1 = 0 selects nothing: the query only creates an empty cursor with the fields
    // of IPITEM and three more. An empty text literal has no width of its own, so the widths of
    // those three are given explicitly.
    db::Cursor& w = s.query(db::Sql("SELECT ") + db::Sql::fieldList(t) +
                                R"(, '' AS goodname, '' AS spec, '' AS gunit FROM "IPITEM" WHERE 1 = 0)",
                            {}, alias, {{"goodname", db::C(98)}, {"spec", db::C(98)}, {"gunit", db::C(4)}});
    // The lines as the window holds them, in line order.
    size_t n = 0;
    // The callback completes each row as it is added and counts it for the page filling below.
    // Goods that are no longer on file leave the name, specification and unit blank, and the line
    // still prints.
    appendInLineOrder(w, lines, [&](db::Cursor& row) {
        ++n;
        s.db().query(
            R"(SELECT "goodname", "spec", "unit"
               FROM "GOODS"
               WHERE "_del" = 0 AND "goodno" = ?
               ORDER BY "_recno" LIMIT 1)",
            {bare(row.str("goodno"))}, [&](const db::RowReader& g) {
                row.replace("goodname", db::Value(g.text(0)));
                row.replace("spec", db::Value(g.text(1)));
                row.replace("gunit", db::Value(g.text(2)));
                return false;
            });
    });
    // Fills the last page up to ten rows, the marker row being one of them. With 13 lines the
    // marker is row 14 and k runs from 14 to 19, adding six blanks, 20 rows in all. With 9 lines
    // the marker itself is row 10 and no blank follows. A full page gets no marker, and neither
    // does a purchase without lines.
    if (n % 10 != 0) {
        w.appendBlank();
        w.replace("goodno", db::Value("***以下空白***"));
        for (size_t k = n + 1; k % 10 != 0; ++k) w.appendBlank();
    }
    w.goTop();
    return alias;
}

// ---------------------------------------------------------------- purchases and payments

std::string selectPurchaseLines(db::DataSession& s, const Date& from, const Date& to,
                                const std::string& supFrom, const std::string& supTo) {
    const db::TableDef& t = table(s.db(), "IPITEM");
    const std::string alias = core::tempfile('C');
    // The names, unit and tax come from subqueries limited to one row instead of joins, so a
    // supplier, item or header on file twice cannot repeat a purchase line. A missing one gives ""
    // or 0, and the line stays in the list.
    db::Cursor& c = s.query(
        db::Sql("SELECT ") + everyField(t, db::Sql("i.")) +
            R"(, COALESCE((SELECT x."supname" FROM "SUP" x WHERE x."_del" = 0
                       AND x."supno" = i."supno" LIMIT 1), '') AS supname,
                   COALESCE((SELECT g."goodname" FROM "GOODS" g WHERE g."_del" = 0
                       AND g."goodno" = i."goodno" LIMIT 1), '') AS goodname,
                   COALESCE((SELECT g."unit" FROM "GOODS" g WHERE g."_del" = 0
                       AND g."goodno" = i."goodno" LIMIT 1), '') AS gunit,
                   COALESCE((SELECT h."tax" FROM "INP" h WHERE h."_del" = 0
                       AND h."tradeno" = i."tradeno" LIMIT 1), 0) AS tax
               FROM "IPITEM" i
               WHERE i."_del" = 0 AND i."tradedate" >= ? AND i."tradedate" <= ? AND i."supno" >= ?
                   AND i."supno" <= ?
               ORDER BY i."tradedate", i."tradeno", i."line_no")",
        {from.toIso(), to.toIso(), bound(t, "supno", supFrom), bound(t, "supno", supTo)}, alias,
        {{"supname", db::C(50)}, {"goodname", db::C(98)}, {"gunit", db::C(4)}, {"tax", db::N(10, 0)}});
    // The document's tax once, on its last line.
    std::vector<std::pair<long long, std::string>> order;
    // Record numbers and document numbers are collected first, because the next step compares each
    // row with its successor while moving the cursor itself.
    c.scan([&](db::Cursor& r) {
        order.emplace_back(r.recno(), r.str("tradeno"));
        return true;
    });
    // A row loses its tax when the next row has the same document number, which relies on the sort
    // keeping a document's lines together. Three lines of a document with tax 50 become 0, 0 and
    // 50, so adding up the column counts the tax once. Writing i + 1 < size() also keeps an empty
    // list from wrapping below zero.
    for (size_t i = 0; i + 1 < order.size(); ++i)
        if (order[i].second == order[i + 1].second && c.goRecord(order[i].first))
            c.replace("tax", db::Value(Decimal()));
    c.goTop();
    return alias;
}

// Selects by payment date, both ends included. Within a date, `way` 1 sorts by document number;
// any other value groups by supplier first.
std::string selectPayments(db::DataSession& s, const Date& from, const Date& to, const std::string& supFrom,
                           const std::string& supTo, int way) {
    const db::TableDef& t = table(s.db(), "INP");
    const std::string alias = core::tempfile('C');
    s.query(db::Sql("SELECT ") + everyField(t, db::Sql("h.")) +
                R"(, COALESCE((SELECT x."supname" FROM "SUP" x WHERE x."_del" = 0
                           AND x."supno" = h."supno" LIMIT 1), '') AS supname
                   FROM "INP" h
                   WHERE h."_del" = 0 AND h."paydate" >= ? AND h."paydate" <= ? AND h."supno" >= ?
                       AND h."supno" <= ?
                   ORDER BY h."paydate", )" +
                (way == 1 ? db::Sql(R"(h."tradeno")") : db::Sql(R"(h."supno", h."tradeno")")),
            {from.toIso(), to.toIso(), bound(t, "supno", supFrom), bound(t, "supno", supTo)}, alias,
            {{"supname", db::C(50)}});
    return alias;
}

// The supplier text is matched from its beginning, not as a range, and a blank one takes all
// suppliers.
std::string selectPurchasesByDate(db::DataSession& s, const Date& from, const Date& to,
                                  const std::string& supplier) {
    const std::string alias = core::tempfile('C');
    db::Cursor& c = s.query(
        R"(SELECT h."tradeno" AS tradeno, h."tradedate" AS tradedate, h."supno" AS supno,
               COALESCE((SELECT x."supname" FROM "SUP" x WHERE x."_del" = 0
                   AND x."supno" = h."supno" LIMIT 1), '') AS supname, h."tamount" AS tamount,
               h."recpno" AS recpno
           FROM "INP" h
           WHERE h."_del" = 0 AND h."tradedate" >= ? AND h."tradedate" <= ?
           ORDER BY h."tradedate", h."tradeno")",
        {from.toIso(), to.toIso()}, alias, {{"supname", db::C(50)}});
    if (!cp950::trim(supplier).empty()) {
        // Both at the number's ten places, as the box and the field hold them.
        const std::string v = cp950::cut(supplier, 10);
        // The comparison runs over the length of the typed text, so trailing blanks in it count.
        // "A1" alone matches both "A1" and "A12", while "A1" followed by eight blanks matches only
        // "A1".
        c.scan([&](db::Cursor& r) {
            const std::string stored = cp950::pad(r.str("supno"), 10);
            const size_t n = std::min(stored.size(), v.size());
            if (stored.compare(0, n, v, 0, n) != 0) r.deleteRow();
            return true;
        });
    }
    c.goTop();
    return alias;
}

// ---------------------------------------------------------------- supplier statements

std::vector<std::string> statementSuppliers(db::Database& db, const std::string& from,
                                            const std::string& to) {
    // The numbers come from the purchases, not from the supplier file, so a supplier without a
    // live purchase is not listed. No month is looked at here, so a listed supplier may still get
    // a statement without rows.
    const db::TableDef& t = table(db, "INP");
    std::vector<std::string> out;
    db.query(
        R"(SELECT DISTINCT "supno"
           FROM "INP"
           WHERE "_del" = 0 AND "supno" >= ? AND "supno" <= ?
           ORDER BY "supno")",
        {bound(t, "supno", from), bound(t, "supno", to)}, [&](const db::RowReader& r) {
            out.push_back(r.text(0));
            return true;
        });
    return out;
}

// Splits a total that includes 5 % tax into a net amount in whole units and the remainder as tax,
// so the two always add up to the total again. For 1000: 1000 / 1.05 is 952.38, plus 0.5 is
// 952.88, cut to 952, which leaves a tax of 48.
std::pair<Decimal, Decimal> splitIncludedTax(const Decimal& tamount) {
    const Decimal net = (tamount / *Decimal::parse("1.05") + *Decimal::parse("0.5")).trunc(0);
    return {net, tamount - net};
}

// Works in two passes. The first reads the supplier's documents up to the month and forms the
// sums; the second, run only if something is owed, builds the rows: one for the carried debt, then
// the month's open documents.
SupplierStatement buildStatement(db::DataSession& s, const std::string& supno, const std::string& month,
                                 int amountDec) {
    db::Database& db = s.db();
    const db::TableDef& inp = table(db, "INP");
    const db::TableDef& sup = table(db, "SUP");
    SupplierStatement st;
    st.supno = supno;
    db.query(
        R"(SELECT "supname", "tel1", "fax1", "addresss"
           FROM "SUP"
           WHERE "_del" = 0 AND "supno" = ?
           ORDER BY "_recno" LIMIT 1)",
        {bound(sup, "supno", supno)}, [&](const db::RowReader& r) {
            st.supname = r.text(0);
            st.tel = r.text(1);
            st.fax = r.text(2);
            st.addresss = r.text(3);
            return false;
        });
    const std::string m = bare(month);
    const db::SqlValue key = bound(inp, "supno", supno), monthKey = bound(inp, "monthsec", month);
    int open = 0;
    std::set<std::pair<std::string, std::string>> counted;
    db.query(
        R"(SELECT "tradeno", "monthsec", "tamount", "moneypay", "discount", "amount", "tax", "taxmark",
               "clsmark", "exrate"
           FROM "INP"
           WHERE "_del" = 0 AND "supno" = ? AND "monthsec" <= ?)",
        {key, monthKey}, [&](const db::RowReader& r) {
            // Amounts arrive as floating point and are turned into decimals of fixed places at
            // once, so that the zero tests on `owed` below are exact.
            auto num = [&](int i, int d) { return Decimal::fromDouble(r.real(i), d); };
            // An exchange rate of 0 counts as 1, otherwise such a document would vanish from the
            // sums.
            const Decimal rate = num(9, 4).isZero() ? Decimal(1) : num(9, 4);
            // Each figure is converted and rounded by itself before it is added, so the totals are
            // sums of rounded figures.
            auto conv = [&](const Decimal& v) { return (v * rate).round(amountDec); };
            const Decimal tamount = num(2, 4), paid = num(3, 4), discount = num(4, 4);
            const Decimal owed = tamount - paid - discount;
            const std::string ms = bare(r.text(1));
            // The query stops at the statement's month, so a different month here is an earlier
            // one, and a blank month sorts among them. Such a document adds only what is still
            // owed to the carried debt and takes no part in the month's figures.
            if (ms != m) {
                if (!owed.isZero()) st.predebt += conv(owed);
                return true;
            }
            st.predent += conv(owed);
            if (!owed.isZero()) ++open;
            const std::string cls = bare(r.text(8));
            // From here on a document number counts once per clsmark. A repeated pair has already
            // added to `predent` and `open` above, but adds nothing to the amount, tax or paid
            // sums.
            if (!counted.insert({bare(r.text(0)), cls}).second) return true;
            Decimal net = num(5, 4), tax = num(6, 0);
            // With taxmark 2 the stored amount and tax are set aside and both are split out of the
            // total.
            if (r.int64(7) == 2) std::tie(net, tax) = splitIncludedTax(tamount);
            // The sign is turned after the split, so splitIncludedTax sees the total as stored.
            // Only the net amount and the tax are turned.
            if (cls == "a") {
                net = -net;
                tax = -tax;
            }
            st.amount += conv(net);
            st.tax += conv(tax);
            st.totpay += conv(paid + discount);
            return true;
        });
    // Without an open document or carried debt `rows` stays empty and no cursor is opened. The
    // sums may be filled all the same, for instance when everything in the month is paid. Earlier
    // debts of 100 and -100 cancel out and also count as none.
    if (open == 0 && st.predebt.isZero()) return st;
    st.rows = core::tempfile('C');
    db::Cursor& c =
        s.query(db::Sql("SELECT ") + db::Sql::fieldList(inp) + R"( FROM "INP" WHERE 1 = 0)", {}, st.rows);
    // The carried row first; it has no date.
    c.appendBlank();
    c.replace("tradeno", db::Value("上期未付"));
    // The carried row is written even when the debt is 0, as long as the month has an open
    // document.
    c.replace("tamount", db::Value(st.predebt));
    c.replace("clsmark", db::Value("u"));
    // Rounding to four places here matches the four places used for `owed` above, so the rows
    // inserted are the same documents that were counted as open.
    s.execute(
        db::Sql("INSERT INTO ") + s.ident(st.rows) + " (" + db::Sql::fieldList(inp) + ") SELECT " +
            db::Sql::fieldList(inp) +
            R"( FROM "INP"
               WHERE "_del" = 0 AND "supno" = ? AND "monthsec" = ?
                   AND round("tamount" - "moneypay" - "discount", 4) <> 0
               ORDER BY "tradedate", "tradeno")",
        {key, monthKey});
    // The insert wrote to the cursor's table by SQL and not through the cursor, which has to read
    // its rows again to show them.
    c.requery();
    c.goTop();
    return st;
}

}  // namespace hd::inventory
