#include "sales/reports.h"

#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>

#include "core/by_dates.h"
#include "core/dateform.h"
#include "core/globals.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "core/tables.h"
#include "core/task.h"
#include "documents/sale_document.h"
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

namespace {

// The columns the detail reads of a line and its sale; the names beside the codes come from the
// goods and the members as the rows are made (DetailNames).
const Sql kDetailColumns(
    R"(SELECT i."tradedate", i."tradeno", o."schno", o."tradetime", i."goodno", i."tradeqty", i."tunitqty",
           o."recpno", i."saleprice", o."tamount", i."ctmno", o."cashpay", o."crdpay", o."othpay1", o."othpay2",
           o."othpay3", o."retcash", o."salesno", o."remark", o."outmark", o."tradedate", i."_recno")");
// The sales of one date by its index, then their lines; the lines of one date, then their sales.
const Sql kBySaleDate(
    R"( FROM "OUTP" o
        CROSS JOIN "OPITEM" i
        WHERE i."tradeno" = o."tradeno" AND o."_del" = 0 AND o."tradedate" = ? AND i."_del" = 0
            AND i."tradedate" >= ? AND i."tradedate" <= ?
        ORDER BY i."_recno")");
const Sql kByLineDate(
    R"( FROM "OPITEM" i
        CROSS JOIN "OUTP" o
        WHERE o."tradeno" = i."tradeno" AND o."_del" = 0 AND i."_del" = 0 AND i."tradedate" = ?
            AND (o."tradedate" < ? OR o."tradedate" > ?))");
enum DetailColumn {
    kLineDate,
    kDoc,
    kShift,
    kTime,
    kGoods,
    kQty,
    kMinutes,
    kInvoice,
    kPrice,
    kTotal,
    kMember,
    kCash,
    kCard,
    kOther1,
    kOther2,
    kOther3,
    kChange,
    kStaff,
    kRemark,
    kVoid,
    kDocDate,
    kLineNo
};

// The goods' name and kind, and the members' names, as the first goods or member row of the
// number has them (blank when there is none), each asked once a run. Kept small: a run over a
// year of members lets the ones read go and asks again.
class DetailNames {
public:
    explicit DetailNames(db::Database& db) : db_(db) {}
    const std::pair<std::string, std::string>& goods(const std::string& goodno) {
        if (goods_.size() > kKept) goods_.clear();
        auto it = goods_.find(goodno);
        if (it != goods_.end()) return it->second;
        std::pair<std::string, std::string> v;
        db_.query(
            R"(SELECT "goodname", "kindno" FROM "GOODS" WHERE "_del" = 0 AND "goodno" = ? ORDER BY "_recno"
                     LIMIT 1)",
            {goodno}, [&](const db::RowReader& r) {
                v = {std::string(cp950::rtrim(r.text(0))), std::string(cp950::rtrim(r.text(1)))};
                return false;
            });
        return goods_.emplace(goodno, std::move(v)).first->second;
    }
    const std::string& member(const std::string& ctmno) {
        if (members_.size() > kKept) members_.clear();
        auto it = members_.find(ctmno);
        if (it != members_.end()) return it->second;
        std::string v;
        db_.query(R"(SELECT "ctmname" FROM "CTM" WHERE "_del" = 0 AND "ctmno" = ? ORDER BY "_recno" LIMIT 1)",
                  {ctmno}, [&](const db::RowReader& r) {
                      v = std::string(cp950::rtrim(r.text(0)));
                      return false;
                  });
        return members_.emplace(ctmno, std::move(v)).first->second;
    }

private:
    static constexpr size_t kKept = 20000;
    db::Database& db_;
    std::unordered_map<std::string, std::pair<std::string, std::string>> goods_;
    std::unordered_map<std::string, std::string> members_;
};

// One pass of the detail: the lines of the range as the rows of the work table, handed over a
// batch at a time, each document's values on its first line only.
class DetailPass {
public:
    DetailPass(db::Database& db, const DetailFilter& f, const DetailSink& sink)
        : db_(db),
          f_(f),
          sink_(sink),
          names_(db),
          dates_(core::dateForm()),
          amo_(amountDecimals()),
          shift_(f.shift.trimmed().toStdString()),
          staff_(f.salesno.trimmed().toStdString()),
          member_(f.ctmno.trimmed().toStdString()) {
        rows_.reserve(kBatch);
    }

    // The lines of the range per date, from the date's index, a date at a time (a year of them
    // takes a second, which the bar counts in dates): what the pass goes through.
    void countLines() {
        const std::vector<std::string> days = core::datesOf(db_, "OPITEM", f_.from, f_.to);
        long long done = 0;
        for (const std::string& day : days) {
            if (sink_.progress) sink_.progress(done++, static_cast<long long>(days.size()));
            db_.query(R"(SELECT COUNT(*) FROM "OPITEM" WHERE "_del" = 0 AND "tradedate" = ?)", {day},
                      [&](const db::RowReader& r) {
                          if (r.int64(0) > 0) lines_[day] = r.int64(0);
                          total_ += r.int64(0);
                          return false;
                      });
        }
    }
    long long total() const { return total_; }

    // Every sale of each date of the range, the dates in order and the lines of a date as they
    // were stored: the order of the sale's date. `seen` counts the lines met per line date.
    bool salesOfTheRange() {
        std::vector<std::string> days;
        db_.query(R"(SELECT DISTINCT "tradedate"
                     FROM "OUTP"
                     WHERE "tradedate" >= ? AND "tradedate" <= ?
                     ORDER BY "tradedate")",
                  {f_.from.toIso(), f_.to.toIso()}, [&](const db::RowReader& r) {
                      days.push_back(r.text(0));
                      return true;
                  });
        for (const std::string& day : days) {
            const bool go = read(kDetailColumns + kBySaleDate, {day, f_.from.toIso(), f_.to.toIso()}, true);
            if (!go) return false;
        }
        return true;
    }

    // The lines of the range a sale of another date holds (its date moved by the sale adjustment
    // past either end of the range), found on the line dates where lines were not met: those
    // before the range and those after it, each in the order of the sale's date.
    bool salesOutside(std::vector<db::SqlParams>& before, std::vector<db::SqlParams>& after) {
        struct Held {
            std::string docDate;
            int64_t lineNo;
            db::SqlParams row;  // the query's columns
        };
        std::vector<Held> held;
        for (const auto& [day, n] : lines_) {
            if (seen_[day] >= n) continue;
            db_.query(kDetailColumns + kByLineDate, {day, f_.from.toIso(), f_.to.toIso()},
                      [&](const db::RowReader& r) {
                          db::SqlParams row;
                          for (int c = 0; c < r.columnCount(); ++c) row.push_back(r.value(c));
                          held.push_back({r.text(kDocDate), r.int64(kLineNo), std::move(row)});
                          return true;
                      });
            if (sink_.cancelled && sink_.cancelled()) return false;
        }
        std::stable_sort(held.begin(), held.end(), [](const Held& a, const Held& b) {
            return a.docDate != b.docDate ? a.docDate < b.docDate : a.lineNo < b.lineNo;
        });
        for (Held& h : held) (h.docDate < f_.from.toIso() ? before : after).push_back(std::move(h.row));
        return true;
    }

    // Rows held from salesOutside, made and handed over in their order.
    bool handOver(const std::vector<db::SqlParams>& rows) {
        for (const db::SqlParams& r : rows)
            if (!add(ParamsRow(r), false)) return false;
        return true;
    }

    bool flush() {
        if (rows_.empty()) return true;
        const bool go = sink_.batch(rows_);
        rows_.clear();
        return go;
    }
    long long listed() const { return listed_; }
    void restart() {
        rows_.clear();
        seen_.clear();
        listed_ = done_ = 0;
        haveLast_ = false;
    }

private:
    static constexpr size_t kBatch = 2000;

    // A row of the query, from the engine or held.
    struct Row {
        virtual ~Row() = default;
        virtual std::string text(int i) const = 0;
        virtual Decimal number(int i, int decimals = 4) const = 0;
    };
    struct ReaderRow : Row {
        const db::RowReader& r;
        explicit ReaderRow(const db::RowReader& rr) : r(rr) {}
        std::string text(int i) const override { return r.text(i); }
        Decimal number(int i, int d) const override { return num(r, i, d); }
    };
    struct ParamsRow : Row {
        const db::SqlParams& p;
        explicit ParamsRow(const db::SqlParams& pp) : p(pp) {}
        std::string text(int i) const override {
            const db::SqlValue& v = p[static_cast<size_t>(i)];
            if (const auto* t = std::get_if<std::string>(&v)) return *t;
            return {};
        }
        Decimal number(int i, int d) const override {
            const db::SqlValue& v = p[static_cast<size_t>(i)];
            if (const auto* x = std::get_if<double>(&v)) return Decimal::fromDouble(*x, d);
            if (const auto* n = std::get_if<int64_t>(&v))
                return Decimal::fromDouble(static_cast<double>(*n), d);
            return Decimal();
        }
    };

    bool read(const Sql& sql, const db::SqlParams& params, bool count) {
        bool go = true;
        db_.query(sql, params, [&](const db::RowReader& r) {
            if (count) {
                ++seen_[r.text(kLineDate)];
                ++done_;
            }
            go = add(ReaderRow(r), count);
            return go;
        });
        return go;
    }

    bool passes(const Row& r) const {
        if (r.number(kVoid, 0) == Decimal(1)) return false;
        auto is = [&](int i, const std::string& want) { return want.empty() || trimmed(r.text(i)) == want; };
        return is(kShift, shift_) && is(kStaff, staff_) && is(kMember, member_);
    }

    bool add(const Row& r, bool counted) {
        if (passes(r)) {
            const std::string doc(cp950::rtrim(r.text(kDoc)));
            const bool later = haveLast_ && doc == lastDoc_;
            lastDoc_ = doc;
            haveLast_ = true;
            const Date d = Date::fromIso(r.text(kLineDate)).value_or(Date());
            const Decimal qty = r.number(kQty), tamount = r.number(kTotal);
            const Decimal amount = cashier::lineAmount(qty, r.number(kPrice), amo_);
            auto text = [&](int i) { return later ? std::string() : std::string(cp950::rtrim(r.text(i))); };
            auto money = [&](const Decimal& v) { return later ? 0.0 : v.toDouble(); };
            const Decimal oth = r.number(kOther1) + r.number(kOther2) + r.number(kOther3);
            const std::string goodno(cp950::rtrim(r.text(kGoods))), ctmno(cp950::rtrim(r.text(kMember)));
            const auto& goods = names_.goods(goodno);
            rows_.push_back(
                {d.toIso(),
                 text(kDoc),
                 text(kShift),
                 text(kTime),
                 goods.first,
                 qty.toDouble(),
                 r.number(kMinutes, 0).toDouble(),
                 text(kInvoice),
                 amount.toDouble(),
                 money(tamount),
                 later ? std::string() : dates_.show(d),
                 later ? std::string() : tamount.toString(amo_),
                 ctmno,
                 later || ctmno.empty() ? std::string() : names_.member(ctmno),
                 money(r.number(kCash)),
                 money(r.number(kCard)),
                 money(oth),
                 money(r.number(kChange)),
                 text(kStaff),
                 later ? std::string() : cp950::fit(std::string(cp950::rtrim(r.text(kRemark))), 40),
                 later ? std::string() : goods.second});
            ++listed_;
        }
        if (rows_.size() >= kBatch && !flush()) return false;
        if (counted && sink_.progress && (done_ % 1000 == 0)) sink_.progress(done_, total_);
        return true;
    }

    db::Database& db_;
    const DetailFilter& f_;
    const DetailSink& sink_;
    DetailNames names_;
    const core::DateForm dates_;
    const int amo_;
    const std::string shift_, staff_, member_;
    std::map<std::string, long long> lines_, seen_;  // lines per line date: of the range, met so far
    long long total_ = 0, done_ = 0, listed_ = 0;
    std::vector<db::SqlParams> rows_;
    std::string lastDoc_;
    bool haveLast_ = false;
};

}  // namespace

long long detailRows(db::Database& db, const DetailFilter& f, const DetailSink& sink) {
    // The settings are read once, here, before the pass (which may go on another thread).
    DetailPass pass(db, f, sink);
    pass.countLines();
    if (pass.total() == 0) return 0;
    // The sales dated in the range, by their dates; then the lines of the range whose sale now
    // bears another date. Those dated after the range follow; those dated before it come first,
    // which the pass learns only at its end: it then starts again with them.
    if (!pass.salesOfTheRange()) return pass.listed();
    std::vector<db::SqlParams> before, after;
    if (!pass.salesOutside(before, after)) return pass.listed();
    if (!before.empty()) {
        if (!pass.flush()) return pass.listed();
        if (sink.restart) sink.restart();
        pass.restart();
        if (!pass.handOver(before) || !pass.salesOfTheRange()) return pass.listed();
    }
    if (!pass.handOver(after)) return pass.listed();
    pass.flush();
    if (sink.progress) sink.progress(pass.total(), pass.total());
    return pass.listed();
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
    DetailSink sink;
    sink.batch = [&](std::vector<db::SqlParams>& rows) {
        if (!insert) {
            // Rows found: they replace the list; none at all leaves it as it was.
            insert = insertInto(s, work, names);
            s.execute(Sql("DELETE FROM ") + s.ident(s.at(work).tableName()));
        }
        for (const db::SqlParams& row : rows) s.execute(*insert, row);
        return true;
    };
    sink.restart = [&] {
        if (insert) s.execute(Sql("DELETE FROM ") + s.ident(s.at(work).tableName()));
    };
    const long long total = detailRows(s.db(), f, sink);
    if (total == 0) return 0;
    s.at(work).requery();
    s.at(work).goTop();
    return total;
}

// ---------------------------------------------------------------- goods sales statistics

namespace {

// A report over the totals of a range of dates (core/by_dates.h): the totals, then the report's
// rows over the work table that holds them.
struct DayTotals {
    core::DateTotals totals;
    std::function<Sql(const Sql& groups)> rows;
    db::SqlParams rowParams;
    std::vector<db::FieldDef> hints;
};

core::QueryText sumDays(db::Database& db, const DayTotals& q, const Date& from, const Date& to,
                        std::string& groupsTable, core::TaskControl* t) {
    long long groups = 0;
    groupsTable = core::totalByDates(db, q.totals, from, to, t, &groups);
    return {q.rows(db::DataSession(db).ident(groupsTable)), q.rowParams, q.hints, groups};
}

DayTotals goodsStatisticsTotals(const db::Catalogue& cat, const QString& shift) {
    DayTotals q;
    core::DateTotals& d = q.totals;
    d.table = "OUTP";
    // The goods' kind from their first row; goods no longer on file have none, apart from a blank
    // one.
    d.perDay = Sql(
        R"(SELECT CASE WHEN g."kindno" IS NULL THEN 0 ELSE 1 END, COALESCE(g."kindno", ''), i."goodno",
               MIN(i."_recno"), SUM(i."tradeqty"), SUM(i."tunitqty")
           FROM "OUTP" o
           CROSS JOIN "OPITEM" i
           LEFT JOIN "GOODS" g ON g."_recno" = (SELECT MIN(x."_recno") FROM "GOODS" x WHERE x."_del" = 0
               AND x."goodno" = i."goodno")
           WHERE i."tradeno" = o."tradeno" AND o."_del" = 0 AND o."outmark" = 0 AND o."tradedate" = ?
               AND i."_del" = 0)");
    whenGiven(d.perDay, d.params, shift, Sql(R"(o."schno")"));
    d.perDay += R"( GROUP BY g."kindno", i."goodno")";
    d.groups = {{"named", db::N(1)}, {"k", db::C(25)},    {"gno", db::C(20)},
                {"fr", db::I()},     {"q", db::N(20, 6)}, {"t", db::N(20, 6)}};
    d.keys = 3;
    d.lowest = {true, false, false};
    const db::TableDef& item = *cat.table("OPITEM");
    q.rows = [&item](const Sql& groups) {
        Sql cols("");
        for (const db::FieldDef& f : item.fields) {
            const Sql name = Sql::fieldName(item, f.name);
            cols += f.name == "tunitqty" ? Sql(R"(ROUND(agg."t", 0) AS "tunitqty")")
                                         : Sql("f.") + name + " AS " + name;
            cols += ", ";
        }
        // The kind and the goods number are plain columns, so they sort as every key does; goods
        // no longer on file (no kind at all) come first.
        return Sql("SELECT ") + cols +
               R"(agg."k" AS "kindno", COALESCE((SELECT g."goodname" FROM "GOODS" g WHERE g."_del" = 0
                       AND g."goodno" = agg."gno" ORDER BY g."_recno" LIMIT 1), '') AS "goodname",
                   ROUND(agg."q", 4) AS "sendqty1", COALESCE(fo."outmark", 0) AS "outmark",
                   COALESCE(fo."schno", '') AS "schno"
               FROM )" +
               groups + R"( agg
               JOIN "OPITEM" f ON f."_recno" = agg."fr"
               LEFT JOIN "OUTP" fo ON fo."tradeno" = f."tradeno" AND fo."_del" = 0
               ORDER BY agg."named", agg."k", agg."gno")";
    };
    q.hints = {{"kindno", db::C(25)}, {"goodname", db::C(98)}, {"sendqty1", db::N(14, 4)},
               {"outmark", db::N(1)}, {"schno", db::C(10)},    {"tunitqty", db::N(10)}};
    return q;
}

}  // namespace

core::QueryText goodsStatisticsRows(db::Database& db, const Date& from, const Date& to, const QString& shift,
                                    std::string& groups, core::TaskControl* t) {
    return sumDays(db, goodsStatisticsTotals(db.catalogue(), shift), from, to, groups, t);
}

std::string goodsStatistics(db::DataSession& s, const Date& from, const Date& to, const QString& shift) {
    std::string groups;
    const core::QueryText q = goodsStatisticsRows(s.db(), from, to, shift, groups, nullptr);
    const std::string alias = core::tempfile('C');
    const std::string before = s.selected();
    db::Cursor& c = s.query(q.sql, q.params, alias, q.hints);
    s.db().dropWorkTable(groups);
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
    // Totalled by the kind's text as read; ordered by code page 950 once, over the few kinds.
    std::unordered_map<std::string, KindTotal> byText;
    s.db().query(lines, params, [&](const db::RowReader& r) {
        KindTotal& kind = byText[r.text(0)];
        const Decimal qty = num(r, 2);
        kind.amount += cashier::lineAmount(qty, num(r, 1), amo);
        kind.qty += qty;
        kind.minutes += num(r, 3, 0);
        return true;
    });
    for (auto& [text, total] : byText) {
        const std::string k = trimmed(text);
        KindTotal& kind = kinds[cp950::toCp950(k)];
        kind.text = k;
        kind.amount += total.amount;
        kind.qty += total.qty;
        kind.minutes += total.minutes;
    }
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

core::QueryText profitRowsQuery(db::Database& db, const std::string& fromGoods, const std::string& toGoods,
                                const Date& from, const Date& to, std::string& groups, core::TaskControl* t) {
    DayTotals q;
    core::DateTotals& d = q.totals;
    d.table = "OPITEM";
    // The lines by their own date.
    d.perDay = Sql(
        R"(SELECT i."goodno", MIN(i."_recno"), SUM(i."tradeqty"), SUM(i."gamount")
           FROM "OPITEM" i
           CROSS JOIN "OUTP" o
           WHERE o."tradeno" = i."tradeno" AND o."_del" = 0 AND o."outmark" = 0 AND i."_del" = 0
               AND i."tradedate" = ? AND i."goodno" >= ?)");
    d.params = {std::string(cp950::rtrim(fromGoods))};
    const std::string upTo(cp950::rtrim(toGoods));
    if (!upTo.empty()) {
        d.perDay += R"( AND i."goodno" <= ?)";
        d.params.emplace_back(upTo);
    }
    d.perDay += R"( GROUP BY i."goodno")";
    d.groups = {{"gno", db::C(20)}, {"fr", db::I()}, {"q", db::N(20, 6)}, {"a", db::N(20, 6)}};
    d.keys = 1;
    d.lowest = {true, false, false};
    q.rows = [](const Sql& groups) {
        return Sql(R"(SELECT agg."gno" AS "goodno", ROUND(agg."q", 3) AS "tradeqty", f."saleprice" AS "saleprice",
                          ROUND(agg."a", 4) AS "gamount", f."tradedate" AS "tradedate", 0 AS "outmark",
                          COALESCE(g."goodname", '') AS "goodname", COALESCE(g."kindno", '') AS "kindno",
                          COALESCE(g."unit", '') AS "unit", COALESCE(g."quantity", 0) AS "quantity",
                          COALESCE(g."cost", 0) AS "cost", COALESCE(g."scost", 0) AS "scost"
                      FROM )") +
               groups + R"( agg
                      JOIN "OPITEM" f ON f."_recno" = agg."fr"
                      LEFT JOIN "GOODS" g ON g."_recno" = (SELECT MIN(x."_recno")
                      FROM "GOODS" x
                      WHERE x."_del" = 0 AND x."goodno" = agg."gno")
                      ORDER BY agg."gno")";
    };
    q.hints = {{"goodno", db::C(20)},  {"tradeqty", db::N(13, 3)}, {"gamount", db::N(14, 4)},
               {"outmark", db::N(1)},  {"goodname", db::C(98)},    {"kindno", db::C(25)},
               {"unit", db::C(4)},     {"quantity", db::N(13, 3)}, {"cost", db::N(14, 4)},
               {"scost", db::N(14, 4)}};
    return sumDays(db, q, from, to, groups, t);
}

std::string profitRows(db::DataSession& s, const std::string& fromGoods, const std::string& toGoods,
                       const Date& from, const Date& to) {
    std::string groups;
    const core::QueryText q = profitRowsQuery(s.db(), fromGoods, toGoods, from, to, groups, nullptr);
    const std::string alias = core::tempfile('C');
    db::Cursor& c = s.query(q.sql, q.params, alias, q.hints);
    s.db().dropWorkTable(groups);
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
