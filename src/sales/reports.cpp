#include "sales/reports.h"

#include <cstdlib>
#include <functional>
#include <map>
#include <optional>

#include "documents/sale_document.h"
#include "core/dateform.h"
#include "core/globals.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "core/tables.h"
#include "platform/text/cp950.h"
#include "platform/text/trimmed.h"

namespace hd::sales {

namespace {

using db::Sql;

Decimal num(const db::RowReader& r, int i, int decimals = 4) {
    return r.isNull(i) ? Decimal() : Decimal::fromDouble(r.real(i), decimals);
}

// "INSERT INTO work (f1, …) VALUES (?, …)" over the named fields of the work table open as `work`.
Sql insertInto(db::DataSession& s, const std::string& work, const std::vector<std::string>& fields) {
    const std::string table = s.at(work).tableName();
    const db::TableDef& w = *s.db().tableDef(table);
    Sql cols(""), marks("");
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) {
            cols += ", ";
            marks += ", ";
        }
        cols += Sql::fieldName(w, fields[i]);
        marks += "?";
    }
    return Sql("INSERT INTO ") + s.ident(table) + " (" + cols + ") VALUES (" + marks + ")";
}

// A trimmed text compared with a trimmed field, when the text is not blank.
void whenGiven(Sql& sql, db::SqlParams& params, const QString& value, const Sql& field) {
    const std::string v = value.trimmed().toStdString();
    if (v.empty()) return;
    sql += Sql(" AND TRIM(") + field + ") = ?";
    params.emplace_back(v);
}

const Sql kGoodsKind(
    R"(COALESCE((SELECT g."kindno" FROM "GOODS" g WHERE g."_del" = 0
               AND g."goodno" = i."goodno" ORDER BY g."_recno" LIMIT 1), ''))");

const char* const kNoKind = "未分類";

int amountDecimals() {
    return cashier::Decimals::inForce().amount;
}

}  // namespace

// ---------------------------------------------------------------- transaction detail query

const std::vector<std::string>& detailFields() {
    static const std::vector<std::string> f = {
        "tradedate D(8)",   "tradeno C(10)",    "schno C(10)",     "tradetime C(5)", "goodname2 C(100)",
        "tradeqty N(14,4)", "tunitqty N(10,0)", "recpno C(10)",    "amount N(14,4)", "tamount N(14,4)",
        "tradedate2 C(50)", "tamount2 C(20)",   "ctmno C(10)",     "ctmname C(50)",  "cashpay N(14,4)",
        "crdpay N(14,4)",   "othpay N(14,4)",   "retcash N(14,4)", "salesno C(10)",  "remark C(40)",
        "kindno C(25)"};
    return f;
}

db::Sql detailQuery(const DetailFilter& f, db::SqlParams& params) {
    Sql sql(
        R"(SELECT i."tradedate", i."tradeno", o."schno", o."tradetime",
               COALESCE((SELECT g."goodname" FROM "GOODS" g WHERE g."_del" = 0
                   AND g."goodno" = i."goodno" ORDER BY g."_recno" LIMIT 1), ''), i."tradeqty",
               i."tunitqty", o."recpno", i."saleprice", o."tamount", i."ctmno",
               COALESCE((SELECT c."ctmname" FROM "CTM" c WHERE c."_del" = 0
                   AND c."ctmno" = i."ctmno" ORDER BY c."_recno" LIMIT 1), ''), o."cashpay", o."crdpay",
               o."othpay1", o."othpay2", o."othpay3", o."retcash", o."salesno", o."remark", )");
    sql += kGoodsKind;
    sql +=
        R"( FROM "OPITEM" i
           JOIN "OUTP" o ON o."tradeno" = i."tradeno" AND o."_del" = 0
           WHERE i."_del" = 0 AND o."outmark" <> 1 AND i."tradedate" >= ? AND i."tradedate" <= ?)";
    params = {f.from.toIso(), f.to.toIso()};
    whenGiven(sql, params, f.shift, Sql(R"(o."schno")"));
    whenGiven(sql, params, f.salesno, Sql(R"(o."salesno")"));
    whenGiven(sql, params, f.ctmno, Sql(R"(i."ctmno")"));
    // The lines by their own date (an index), in the order of the sale's date, then as stored.
    sql += R"( ORDER BY o."tradedate", i."_recno")";
    return sql;
}

long long detailRows(db::Database& db, const DetailFilter& f,
                     const std::function<bool(std::vector<db::SqlParams>& rows)>& onBatch) {
    // The settings are read once, here, before the pass (which may go on another thread).
    const core::DateForm dates = core::dateForm();
    const int amo = amountDecimals();
    db::SqlParams params;
    const Sql sql = detailQuery(f, params);
    constexpr size_t kBatch = 2000;
    std::vector<db::SqlParams> rows;
    rows.reserve(kBatch);
    std::string lastDoc;
    bool haveLast = false, go = true;
    long long total = 0;
    // One forward pass: the rows go on in batches as they are read, none is read twice.
    db.query(sql, params, [&](const db::RowReader& r) {
        const std::string doc(cp950::rtrim(r.text(1)));
        const bool later = haveLast && doc == lastDoc;
        lastDoc = doc;
        haveLast = true;
        const Date d = Date::fromIso(r.text(0)).value_or(Date());
        const Decimal qty = num(r, 5), price = num(r, 8), tamount = num(r, 9);
        const Decimal amount = cashier::lineAmount(qty, price, amo);
        auto text = [&](int i) { return later ? std::string() : std::string(cp950::rtrim(r.text(i))); };
        auto money = [&](const Decimal& v) { return later ? 0.0 : v.toDouble(); };
        const Decimal oth = num(r, 14) + num(r, 15) + num(r, 16);
        rows.push_back({d.toIso(),
                        text(1),
                        text(2),
                        text(3),
                        std::string(cp950::rtrim(r.text(4))),
                        qty.toDouble(),
                        num(r, 6, 0).toDouble(),
                        text(7),
                        amount.toDouble(),
                        money(tamount),
                        later ? std::string() : dates.show(d),
                        later ? std::string() : tamount.toString(amo),
                        std::string(cp950::rtrim(r.text(10))),
                        text(11),
                        money(num(r, 12)),
                        money(num(r, 13)),
                        money(oth),
                        money(num(r, 17)),
                        text(18),
                        later ? std::string() : cp950::fit(std::string(cp950::rtrim(r.text(19))), 40),
                        text(20)});
        ++total;
        if (rows.size() >= kBatch) {
            go = onBatch(rows);
            rows.clear();
        }
        return go;
    });
    if (go && !rows.empty()) onBatch(rows);
    return total;
}

std::vector<db::FieldDef> detailFieldDefs() {
    static const std::vector<db::FieldDef> f = [] {
        std::vector<db::FieldDef> out;
        for (const std::string& clause : detailFields()) {
            const std::string name = clause.substr(0, clause.find(' '));
            const std::string type = clause.substr(clause.find(' ') + 1);
            const int w = std::atoi(type.c_str() + 2);
            const size_t comma = type.find(',');
            const int d = comma == std::string::npos ? 0 : std::atoi(type.c_str() + comma + 1);
            out.push_back({name, type[0] == 'C' ? db::C(w) : type[0] == 'D' ? db::D() : db::N(w, d)});
        }
        return out;
    }();
    return f;
}

long long readDetails(db::DataSession& s, const std::string& work, const DetailFilter& f) {
    std::vector<std::string> names;
    for (const db::FieldDef& d : detailFieldDefs()) names.push_back(d.name);
    std::optional<Sql> insert;
    const long long total = detailRows(s.db(), f, [&](std::vector<db::SqlParams>& rows) {
        if (!insert) {
            // Rows found: they replace the list; none at all leaves it as it was.
            insert = insertInto(s, work, names);
            s.execute(Sql("DELETE FROM ") + s.ident(s.at(work).tableName()));
        }
        for (const db::SqlParams& row : rows) s.execute(*insert, row);
        return true;
    });
    if (total == 0) return 0;
    s.at(work).requery();
    s.at(work).goTop();
    return total;
}

// ---------------------------------------------------------------- goods sales statistics

ReportQuery goodsStatisticsQuery(const db::Catalogue& cat, const Date& from, const Date& to, const QString& shift) {
    const db::TableDef& item = *cat.table("OPITEM");
    Sql cols("");
    for (const db::FieldDef& f : item.fields) {
        const Sql name = Sql::fieldName(item, f.name);
        cols +=
            f.name == "tunitqty" ? Sql(R"(ROUND(agg.t, 0) AS "tunitqty")") : Sql("f.") + name + " AS " + name;
        cols += ", ";
    }
    Sql sql =
        Sql("SELECT ") + cols +
        R"(COALESCE(agg.k, '') AS "kindno", COALESCE((SELECT g."goodname" FROM "GOODS" g WHERE g."_del" = 0
                   AND g."goodno" = agg.gno ORDER BY g."_recno" LIMIT 1), '') AS "goodname",
               ROUND(agg.q, 4) AS "sendqty1", COALESCE(fo."outmark", 0) AS "outmark",
               COALESCE(fo."schno", '') AS "schno"
           FROM (SELECT g."kindno" AS k, i."goodno" AS gno, MIN(i."_recno") AS fr, SUM(i."tradeqty") AS q,
                   SUM(i."tunitqty") AS t FROM "OPITEM" i JOIN "OUTP" o ON o."tradeno" = i."tradeno"
                   AND o."_del" = 0 LEFT JOIN "GOODS" g ON g."_recno" = (SELECT MIN(x."_recno") FROM
                   "GOODS" x WHERE x."_del" = 0 AND x."goodno" = i."goodno") WHERE i."_del" = 0
                   AND o."outmark" = 0 AND o."tradedate" >= ? AND o."tradedate" <= ?)";
    db::SqlParams params = {from.toIso(), to.toIso()};
    whenGiven(sql, params, shift, Sql(R"(o."schno")"));
    // The kind and the goods number are plain columns, so they sort as every key does; goods no
    // longer on file (no kind at all) come first.
    sql +=
        R"( GROUP BY g."kindno", i."goodno") agg
           JOIN "OPITEM" f ON f."_recno" = agg.fr
           LEFT JOIN "OUTP" fo ON fo."tradeno" = f."tradeno" AND fo."_del" = 0
           ORDER BY CASE WHEN agg.k IS NULL THEN 0 ELSE 1 END, agg.k, agg.gno)";
    return {sql,
            params,
            {{"kindno", db::C(25)},
             {"goodname", db::C(98)},
             {"sendqty1", db::N(14, 4)},
             {"outmark", db::N(1)},
             {"schno", db::C(10)},
             {"tunitqty", db::N(10)}}};
}

std::string goodsStatistics(db::DataSession& s, const Date& from, const Date& to, const QString& shift) {
    const ReportQuery q = goodsStatisticsQuery(s.db().catalogue(), from, to, shift);
    const std::string alias = core::tempfile('C');
    const std::string before = s.selected();
    db::Cursor& c = s.query(q.sql, q.params, alias, q.hints);
    if (c.recCount() == 0) {
        s.close(alias);
        if (!before.empty() && s.used(before)) s.select(before);
        return {};
    }
    c.goTop();
    return alias;
}

// ---------------------------------------------------------------- daily sales statistics

namespace {

// One kind of goods on the day's sales.
struct KindTotal {
    std::string text;
    Decimal amount, qty, minutes;
};

// The day's lines by kind, keyed by the CP950 bytes of the kind; empty when nothing was sold.
std::map<std::string, KindTotal> kindTotals(db::DataSession& s, const Date& day, const QString& shift,
                                            int amo) {
    std::map<std::string, KindTotal> kinds;
    Sql lines = Sql("SELECT ") + kGoodsKind +
                R"(, i."saleprice", i."tradeqty", i."tunitqty"
                   FROM "OPITEM" i
                   JOIN "OUTP" o ON o."tradeno" = i."tradeno" AND o."_del" = 0
                   WHERE i."_del" = 0 AND o."outmark" = 0 AND o."tradedate" = ?)";
    db::SqlParams params = {day.toIso()};
    whenGiven(lines, params, shift, Sql(R"(o."schno")"));
    s.db().query(lines, params, [&](const db::RowReader& r) {
        const std::string k = trimmed(r.text(0));
        KindTotal& kind = kinds[cp950::toCp950(k)];
        kind.text = k;
        const Decimal qty = num(r, 2);
        kind.amount += cashier::lineAmount(qty, num(r, 1), amo);
        kind.qty += qty;
        kind.minutes += num(r, 3, 0);
        return true;
    });
    return kinds;
}

// The day's documents summed; the discount, prepaid card and debt lines show when any document
// has one.
struct DocTotals {
    DailyTotals t;
    bool anyDiscount = false, anyPcard = false, anyDebt = false;
};

DocTotals docTotals(db::DataSession& s, const Date& day, const QString& shift, int amo) {
    DocTotals d;
    DailyTotals& t = d.t;
    Sql docs(
        R"(SELECT "tax", "tamount", "cashpay", "discount", "billpay", "pcardpay", "crdpay", "othpay1",
               "othpay2", "othpay3", "debtamt", "retcash"
           FROM "OUTP" o
           WHERE o."_del" = 0 AND o."outmark" = 0 AND o."tradedate" = ?)");
    db::SqlParams docParams = {day.toIso()};
    whenGiven(docs, docParams, shift, Sql(R"(o."schno")"));
    s.db().query(docs, docParams, [&](const db::RowReader& r) {
        auto v = [&](int i) { return num(r, i).round(amo); };
        t.count += 1;
        t.tax += v(0);
        t.tamount += v(1);
        t.cashpay += v(2);
        t.discount += v(3);
        t.billpay += v(4);
        t.pcardpay += v(5);
        t.crdpay += v(6);
        t.othpay1 += v(7);
        t.othpay2 += v(8);
        t.othpay3 += v(9);
        t.debtamt += v(10);
        t.retcash += v(11);
        d.anyDiscount = d.anyDiscount || !v(3).isZero();
        d.anyPcard = d.anyPcard || !v(5).isZero();
        d.anyDebt = d.anyDebt || !v(10).isZero();
        return true;
    });
    return d;
}

// The report's rows: rem, tradeqty, amount, tunitqty, gmark.
std::vector<db::SqlParams> statisticsRows(const std::map<std::string, KindTotal>& kinds, const DocTotals& d) {
    const DailyTotals& t = d.t;
    std::vector<db::SqlParams> rows;
    auto row = [&](const std::string& rem, const Decimal& qty, const Decimal& amount, const Decimal& minutes,
                   const char* gmark = "") {
        rows.push_back({rem, qty.toDouble(), amount.toDouble(), minutes.toDouble(), std::string(gmark)});
    };
    // Goods without a kind (none given, or the goods gone) come first, under a label of their own
    // rather than an empty one.
    for (const auto& [key, k] : kinds) row(k.text.empty() ? kNoKind : k.text, k.qty, k.amount, k.minutes);
    row("", 0, 0, 0, "1");
    row("銷售張數", t.count, 0, 0);
    row("稅    額", 0, t.tax, 0);
    row("銷售總額", 0, t.tamount, 0);
    row("", 0, 0, 0, "1");
    auto other = [](int n) { return settings::otherPaymentName(n) + "金額"; };
    const std::pair<std::string, std::pair<Decimal, bool>> payments[] = {
        {"收現金額", {t.cashpay, !t.cashpay.isZero()}}, {"折讓金額", {t.discount, d.anyDiscount}},
        {"禮券金額", {t.billpay, !t.billpay.isZero()}}, {"預付卡金額", {t.pcardpay, d.anyPcard}},
        {"刷卡金額", {t.crdpay, !t.crdpay.isZero()}},   {other(1), {t.othpay1, !t.othpay1.isZero()}},
        {other(2), {t.othpay2, !t.othpay2.isZero()}},   {other(3), {t.othpay3, !t.othpay3.isZero()}},
        {"簽帳金額", {t.debtamt, d.anyDebt}},           {"找零金額", {t.retcash, !t.retcash.isZero()}},
    };
    for (const auto& [label, p] : payments)
        if (p.second) row(label, 0, p.first, 0);
    return rows;
}

// The rows go into the report's table in one pass: one uncounted work table filled by one
// statement, no table made and rows added one by one. As bound VALUES lists, in chunks that stay
// well within what the engines take of bound values: the first makes the table, the others go in
// as they are (on the server, values typed by their columns). The table's alias, selected.
std::string statisticsTable(db::DataSession& s, const std::vector<db::SqlParams>& rows) {
    constexpr size_t kChunk = 200;
    auto chunk = [&](size_t from, Sql sql) {
        db::SqlParams cells;
        for (size_t i = from; i < std::min(rows.size(), from + kChunk); ++i) {
            if (i > from) sql += ", ";
            sql += "(?, ?, ?, ?, ?)";
            cells.insert(cells.end(), rows[i].begin(), rows[i].end());
        }
        return std::pair{sql, cells};
    };
    const std::string alias = core::tempfile('C');
    const auto [first, cells] =
        chunk(0, Sql(R"(SELECT v.column1 AS "rem", v.column2 AS "tradeqty", v.column3 AS "amount",
                            v.column4 AS "tunitqty", v.column5 AS "gmark"
                        FROM (VALUES )"));
    s.query(first + ") v", cells, alias,
            {{"rem", db::C(100)},
             {"tradeqty", db::N(14, 4)},
             {"amount", db::N(14, 4)},
             {"tunitqty", db::N(10, 0)},
             {"gmark", db::C(1)}});
    for (size_t from = kChunk; from < rows.size(); from += kChunk) {
        const auto [more, moreCells] =
            chunk(from, Sql("INSERT INTO ") + s.ident(alias) +
                            R"( ("rem", "tradeqty", "amount", "tunitqty", "gmark") VALUES )");
        s.execute(more, moreCells);
    }
    if (rows.size() > kChunk) s.at(alias).requery();
    s.at(alias).goTop();
    s.select(alias);
    return alias;
}

}  // namespace

std::string dailyStatistics(db::DataSession& s, const Date& day, const QString& shift, DailyTotals* totals) {
    const int amo = amountDecimals();
    const std::map<std::string, KindTotal> kinds = kindTotals(s, day, shift, amo);
    if (kinds.empty()) return {};
    const DocTotals docs = docTotals(s, day, shift, amo);
    if (totals) *totals = docs.t;
    return statisticsTable(s, statisticsRows(kinds, docs));
}

// ---------------------------------------------------------------- gross profit

ReportQuery profitQuery(const std::string& fromGoods, const std::string& toGoods, const Date& from, const Date& to) {
    Sql sql(
        R"(SELECT agg.gno AS "goodno", ROUND(agg.q, 3) AS "tradeqty", f."saleprice" AS "saleprice",
               ROUND(agg.a, 4) AS "gamount", f."tradedate" AS "tradedate", 0 AS "outmark",
               COALESCE(g."goodname", '') AS "goodname", COALESCE(g."kindno", '') AS "kindno",
               COALESCE(g."unit", '') AS "unit", COALESCE(g."quantity", 0) AS "quantity",
               COALESCE(g."cost", 0) AS "cost", COALESCE(g."scost", 0) AS "scost"
           FROM (SELECT i."goodno" AS gno, MIN(i."_recno") AS fr, SUM(i."tradeqty") AS q,
                   SUM(i."gamount") AS a FROM "OPITEM" i JOIN "OUTP" o ON o."tradeno" = i."tradeno"
                   AND o."_del" = 0 WHERE i."_del" = 0 AND o."outmark" = 0 AND i."tradedate" >= ?
                   AND i."tradedate" <= ? AND i."goodno" >= ?)");
    db::SqlParams params = {from.toIso(), to.toIso(), std::string(cp950::rtrim(fromGoods))};
    const std::string upTo(cp950::rtrim(toGoods));
    if (!upTo.empty()) {
        sql += R"( AND i."goodno" <= ?)";
        params.emplace_back(upTo);
    }
    sql +=
        R"( GROUP BY i."goodno") agg
           JOIN "OPITEM" f ON f."_recno" = agg.fr
           LEFT JOIN "GOODS" g ON g."_recno" = (SELECT MIN(x."_recno")
           FROM "GOODS" x
           WHERE x."_del" = 0 AND x."goodno" = agg.gno)
           ORDER BY agg.gno)";
    return {sql, params, {{"goodno", db::C(20)},
                             {"tradeqty", db::N(13, 3)},
                             {"gamount", db::N(14, 4)},
                             {"outmark", db::N(1)},
                             {"goodname", db::C(98)},
                             {"kindno", db::C(25)},
                             {"unit", db::C(4)},
                             {"quantity", db::N(13, 3)},
                             {"cost", db::N(14, 4)},
                             {"scost", db::N(14, 4)}}};
}

std::string profitRows(db::DataSession& s, const std::string& fromGoods, const std::string& toGoods,
                       const Date& from, const Date& to) {
    const ReportQuery q = profitQuery(fromGoods, toGoods, from, to);
    const std::string alias = core::tempfile('C');
    db::Cursor& c = s.query(q.sql, q.params, alias, q.hints);
    c.goTop();
    return alias;
}

// ---------------------------------------------------------------- membership expiry reminder

int reminderDays() {
    return settings::number(settings::named::reminderValidityDays);
}

std::string expiringMembers(db::DataSession& s, const Date& today, int days, const Date& now) {
    const db::TableDef& ctm = *s.db().catalogue().table("CTM");
    Sql cols("");
    for (const db::FieldDef& f : ctm.fields) cols += Sql("c.") + Sql::fieldName(ctm, f.name) + ", ";
    const std::string alias = core::tempfile('C');
    db::Cursor& c =
        s.query(Sql("SELECT ") + cols +
                    R"(0 AS "day"
                       FROM "CTM" c
                       WHERE c."_del" = 0 AND c."enddate" <> '' AND c."enddate" >= ? AND c."enddate" <= ?
                       ORDER BY c."_recno")",
                {today.toIso(), today.addDays(std::max(0, days)).toIso()}, alias, {{"day", db::N(6)}});
    // The days left count from the computer's date: a few rows, counted here for every engine.
    c.scan([&](db::Cursor& r) {
        r.replace("day", db::Value(Decimal(now.daysTo(r.date("enddate")))));
        return true;
    });
    c.goTop();
    return alias;
}

}  // namespace hd::sales
