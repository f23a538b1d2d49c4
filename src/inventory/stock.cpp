/*
 * Keeps the quantities of GOODS and DGOODS in two ways: moveStock adds one change to the stored
 * figures, and rebuildStock works them out again from the sale and purchase lines. The report's
 * count and the rebuild's both take purchase lines from purchaseMovements, but the conditions on
 * sale lines are written twice, in movements and in countedPairs, and have to stay alike or the
 * two counts disagree. countStock passes its pairs through stockRows, which adds names and prices.
 * rebuildStock holds one lock from the count to the last width check, so a run that fails or is
 * cancelled stores nothing.
 */
#include "inventory/stock.h"

#include <stdexcept>

#include "core/by_dates.h"
#include "core/data_errors.h"
#include "core/globals.h"
#include "core/tables.h"
#include "core/task.h"
#include "platform/text/cp950.h"

namespace hd::inventory {

namespace {

// Trailing blanks go before a key is bound: "A01" padded to ten places is compared as "A01".
db::SqlValue text(const std::string& s) {
    return std::string(cp950::rtrim(s));
}

db::SqlValue number(const Decimal& d) {
    return d.toDouble();
}

// The bounds of a scope on the columns of one branch of the movements.
void restrict(db::Sql& q, db::SqlParams& p, const StockScope& sc, const db::Sql& goods, const db::Sql& stock,
              const db::Sql& date) {
    // Each bound adds its placeholders and its values in the same step, and the order goods,
    // warehouse, date holds for both. Bounds of "A01" and "A99" add two question marks and push
    // "A01", then "A99"; a clause added without its value would shift all the later ones.
    if (sc.goods) {
        q += db::Sql(" AND ") + goods + " >= ? AND " + goods + " <= ?";
        p.push_back(text(sc.goods->first));
        p.push_back(text(sc.goods->second));
    }
    if (sc.stock) {
        q += db::Sql(" AND ") + stock + " >= ? AND " + stock + " <= ?";
        p.push_back(text(sc.stock->first));
        p.push_back(text(sc.stock->second));
    }
    // A line whose header is missing has a NULL date in the LEFT JOIN branch, and NULL passes no
    // comparison. Once upTo is set, such lines drop out even when headerlessPurchases is true.
    if (sc.upTo) {
        q += db::Sql(" AND ") + date + " <= ?";
        p.push_back(sc.upTo->toIso());
    }
}

// The counted purchase lines as (goodno, stno, qty).
db::Sql purchaseMovements(const StockScope& sc, db::SqlParams& p) {
    db::Sql q("");
    // The test for a deleted header sits in the join condition, not in WHERE, so here a line under
    // a deleted header counts like one without a header, under warehouse ''. The plain join in the
    // other branch leaves both kinds out.
    if (sc.headerlessPurchases) {
        q += R"(SELECT i."goodno" AS goodno, COALESCE(h."stno", '') AS stno, i."tradeqty" AS qty
                FROM "IPITEM" i
                LEFT JOIN "INP" h ON h."tradeno" = i."tradeno" AND h."_del" = 0
                WHERE i."_del" = 0)";
        // The bound uses the same COALESCE as the column, so a headerless line is compared as ''.
        // A range that starts at "01" leaves it out, one that starts blank lets it in.
        restrict(q, p, sc, db::Sql(R"(i."goodno")"), db::Sql(R"(COALESCE(h."stno", ''))"),
                 db::Sql(R"(h."tradedate")"));
    } else {
        q += R"(SELECT i."goodno" AS goodno, h."stno" AS stno, i."tradeqty" AS qty
                FROM "IPITEM" i
                JOIN "INP" h ON h."tradeno" = i."tradeno" AND h."_del" = 0
                WHERE i."_del" = 0)";
        restrict(q, p, sc, db::Sql(R"(i."goodno")"), db::Sql(R"(h."stno")"), db::Sql(R"(h."tradedate")"));
    }
    return q;
}

// Every counted line as (goodno, stno, qty): sale lines negated, then purchase lines.
db::Sql movements(const StockScope& sc, db::SqlParams& p) {
    db::Sql q(
        R"(SELECT o."goodno" AS goodno, h."stno" AS stno, -o."tradeqty" AS qty
           FROM "OPITEM" o
           JOIN "OUTP" h ON h."tradeno" = o."tradeno" AND h."_del" = 0
           WHERE o."_del" = 0 AND h."outmark" <> 1 AND h."stmark" <> 1)");
    restrict(q, p, sc, db::Sql(R"(o."goodno")"), db::Sql(R"(h."stno")"), db::Sql(R"(h."tradedate")"));
    // UNION ALL, because two equal lines (same goods, warehouse and quantity) are two movements,
    // and a plain UNION would merge them. The sale branch has already pushed its values, so those
    // of the purchases follow in placeholder order.
    return q + " UNION ALL " + purchaseMovements(sc, p);
}

// The counted pairs of every movement into the work table `pw` (stno, goodno, quantity): the sales
// a date at a time (the history's bulk, so `t` counts its dates), then the purchases. Answers the
// pairs.
int64_t countedPairs(db::Database& db, const db::Sql& pw, core::TaskControl* t) {
    core::DateTotals sales;
    sales.table = "OUTP";
    sales.perDay = db::Sql(
        R"(SELECT h."stno", o."goodno", SUM(-o."tradeqty")
           FROM "OUTP" h
           CROSS JOIN "OPITEM" o
           WHERE o."tradeno" = h."tradeno" AND h."_del" = 0 AND h."tradedate" = ? AND o."_del" = 0
               AND h."outmark" <> 1 AND h."stmark" <> 1
           GROUP BY h."stno", o."goodno")");
    // Six decimals, so the sales sums are not cut to three places before the purchases join them;
    // the INSERT below rounds once, at the end.
    sales.groups = {{"stno", db::C(10)}, {"goodno", db::C(20)}, {"quantity", db::N(20, 6)}};
    sales.keys = 2;
    sales.lowest = {false};
    const std::string sold = core::totalByDates(db, sales, Date(), *Date::fromYmd(9999, 12, 31), t);
    // A cancelled total may cover only part of the dates, so it must not reach the INSERT. The
    // throw leaves the sales work table to the caller's rollback.
    if (t && t->cancelled()) throw core::TaskCancelled();
    const db::Sql sw = db::DataSession(db).ident(sold);
    db::SqlParams p;
    // Sales are already negative here, so one SUM nets both sides: sales of -2 and a purchase of
    // 10 give 8 for the pair. The default scope has no bounds, so `p` stays empty, and headerless
    // purchases are counted. The number of rows inserted is the number of pairs.
    const int64_t n = db.execute(db::Sql("INSERT INTO ") + pw +
                                     R"( ("stno", "goodno", "quantity")
               SELECT m.stno, m.goodno, round(SUM(m.qty), 3)
               FROM (SELECT w."goodno" AS goodno, w."stno" AS stno, w."quantity" AS qty FROM )" +
                                     sw + " w UNION ALL " + purchaseMovements(StockScope{}, p) +
                                     ") m GROUP BY m.stno, m.goodno",
                                 p);
    db.dropWorkTable(sold);
    return n;
}

// The movements summed per warehouse and goods code.
db::Sql perPair(const StockScope& sc, db::SqlParams& p) {
    // Rounding follows the SUM, so the tiny remainders of floating-point addition do not show as
    // stock: 0.1 + 0.2 - 0.3 comes out as 0, not as a sliver above it.
    return db::Sql("SELECT m.stno AS stno, m.goodno AS goodno, round(SUM(m.qty), 3) AS quantity FROM (") +
           movements(sc, p) + ") m GROUP BY m.stno, m.goodno";
}

}  // namespace

void moveStock(db::Database& db, const std::string& stno, const std::string& goodno, const Decimal& qty,
               StockStep* at) {
    if (db.depth() == 0) throw std::logic_error("stock moves only inside the document's save");
    // The step is noted before its table is written, so when a write throws, the caller's variable
    // still names the table that failed.
    auto step = [at](StockStep s) {
        if (at) *at = s;
    };
    // A zero move writes nothing, so it makes no DGOODS row for a pair that has none.
    if (qty.isZero()) return step(StockStep::Done);
    step(StockStep::Goods);
    // The count of rows changed is not looked at here: goods missing from GOODS do not stop the
    // warehouse move below.
    db.addTo("GOODS", {{"goodno", db::Value(goodno)}}, {{"quantity", qty}});
    step(StockStep::Warehouse);
    if (db.addTo("DGOODS", {{"stno", db::Value(stno)}, {"goodno", db::Value(goodno)}}, {{"quantity", qty}}) ==
        0) {
        // The INSERT is written by hand, so the width is tested here first and a quantity too wide
        // for the field throws FieldOverflow instead of being stored.
        const db::TableDef& t = *db.tableDef("DGOODS");
        const db::FieldDef& quantity = *t.field("quantity");
        if (!qty.fits(quantity.width(), quantity.decimals()))
            throw db::FieldOverflow(t.name, quantity, qty.round(quantity.decimals()).toString());
        // A new row starts from nothing, so its quantity is the move itself: taking 3 out of a
        // warehouse without a row stores -3. The keys are fitted to their fields' widths first.
        db.execute(R"(INSERT INTO "DGOODS" ("stno", "goodno", "quantity") VALUES (?, ?, ?))",
                   {db::Database::toSql(db::Value(stno).fitted(*t.field("stno")), db::FieldType::C),
                    db::Database::toSql(db::Value(goodno).fitted(*t.field("goodno")), db::FieldType::C),
                    number(qty.round(3))});
    }
    step(StockStep::Done);
}

Decimal warehouseStock(db::Database& db, const std::string& stno, const std::string& goodno) {
    Decimal q;
    db.query(R"(SELECT "quantity" FROM "DGOODS" WHERE "_del" = 0 AND "stno" = ? AND "goodno" = ?)",
             {text(stno), text(goodno)}, [&](const db::RowReader& r) {
                 // Each value is read at three places before it is added, so the sum is exact in
                 // decimals. Should a pair have several live rows, their quantities are added up.
                 q += Decimal::fromDouble(r.real(0), 3);
                 return true;
             });
    return q;
}

std::string countStock(db::DataSession& s, const StockScope& scope) {
    db::SqlParams p;
    // perPair fills `p` while it builds the text, so it has to run before stockRows is given both.
    const db::Sql pairs = perPair(scope, p);
    return stockRows(s, pairs, p);
}

std::string stockRows(db::DataSession& s, const db::Sql& pairs, const db::SqlParams& p) {
    const std::string alias = core::tempfile('C');
    // The names come from subqueries with LIMIT 1 rather than joins, so a code held twice in GOODS
    // or STOCK cannot double a pair's row, and a code held in neither still gets its row, with
    // blanks and zeros. The only placeholders are those inside `pairs`.
    s.query(
        db::Sql(R"(SELECT g.stno AS stno, g.goodno AS goodno, g.quantity AS quantity,
                       COALESCE((SELECT x."goodname" FROM "GOODS" x WHERE x."_del" = 0
                           AND x."goodno" = g.goodno LIMIT 1), '') AS goodname,
                       COALESCE((SELECT x."kindno" FROM "GOODS" x WHERE x."_del" = 0
                           AND x."goodno" = g.goodno LIMIT 1), '') AS kindno,
                       COALESCE((SELECT x."unit" FROM "GOODS" x WHERE x."_del" = 0
                           AND x."goodno" = g.goodno LIMIT 1), '') AS unit,
                       COALESCE((SELECT x."stopmark" FROM "GOODS" x WHERE x."_del" = 0
                           AND x."goodno" = g.goodno LIMIT 1), 0) AS stopmark,
                       COALESCE((SELECT x."listprice" FROM "GOODS" x WHERE x."_del" = 0
                           AND x."goodno" = g.goodno LIMIT 1), 0) AS listprice,
                       COALESCE((SELECT t."stname" FROM "STOCK" t WHERE t."_del" = 0
                           AND t."stno" = g.stno LIMIT 1), '') AS stname
                   FROM ()") +
            pairs + ") g ORDER BY g.goodno, g.stno",
        p, alias,
        {{"stno", db::C(10)},
         {"goodno", db::C(20)},
         {"quantity", db::N(13, 3)},
         {"goodname", db::C(98)},
         {"kindno", db::C(25)},
         {"unit", db::C(4)},
         {"stopmark", db::N(1, 0)},
         {"listprice", db::N(14, 4)},
         {"stname", db::C(20)}});
    return alias;
}

RebuildResult rebuildStock(db::Database& db, core::TaskControl* t) {
    RebuildResult r;
    core::HeldLock lock(db);
    // The lock is taken before anything is counted. Without it the function returns "lock" as the
    // error and has changed nothing.
    if (!lock.lockfdb(true)) {
        r.error = "lock";
        return r;
    }
    std::string pairs;
    try {
        // The counted pairs once, into a work table the steps below share.
        pairs = core::tempfile('C');
        db.createWorkTable(pairs, {{"stno", db::C(10)}, {"goodno", db::C(20)}, {"quantity", db::N(13, 3)}});
        const db::Sql pw = db::DataSession(db).ident(pairs);
        r.pairs = countedPairs(db, pw, t);
        if (t) t->say(core::globals().english() ? "Writing the stock…" : "寫入庫存…");
        // The rows are replaced in place, so the table keeps one row per pair however often this
        // runs: rows marked deleted (by rebuilds of earlier versions) and a pair's second row go for
        // good, then the pairs no counted line has; the others take their counted quantity, and
        // pairs without a row get one.
        db.execute(R"(DELETE FROM "DGOODS" WHERE "_del" <> 0)");
        // Of a pair's rows the one with the lowest record number stays. Rows marked deleted have
        // to be gone by now: with a deleted row 4 and a live row 9, this step would otherwise keep
        // row 4 and drop the live one.
        db.execute(
            R"(DELETE FROM "DGOODS"
               WHERE "_recno" NOT IN (SELECT MIN(d."_recno") FROM "DGOODS" d GROUP BY d."stno",
                       d."goodno"))");
        db.execute(db::Sql(R"(DELETE FROM "DGOODS"
                              WHERE ("stno", "goodno") NOT IN (SELECT w."stno", w."goodno" FROM )") +
                   pw + " w)");
        // Rows whose quantity is already right are not written again.
        db.execute(db::Sql(R"(UPDATE "DGOODS" SET "quantity" = w."quantity" FROM )") + pw +
                   R"( w
                      WHERE w."stno" = "DGOODS"."stno" AND w."goodno" = "DGOODS"."goodno"
                          AND "DGOODS"."quantity" <> w."quantity")");
        db.execute(db::Sql(R"(INSERT INTO "DGOODS" ("stno", "goodno", "quantity")
                              SELECT w."stno", w."goodno", w."quantity"
                              FROM )") +
                   pw +
                   R"( w
                      WHERE NOT EXISTS (SELECT 1 FROM "DGOODS" d WHERE d."stno" = w."stno"
                              AND d."goodno" = w."goodno")
                      ORDER BY w."stno", w."goodno")");
        // Each item's total over its warehouses; an item without counted lines holds none.
        db.execute(
            R"(UPDATE "GOODS"
               SET "quantity" = COALESCE((SELECT round(SUM(d."quantity"),
                       3) FROM "DGOODS" d WHERE d."_del" = 0 AND d."goodno" = "GOODS"."goodno"), 0)
               WHERE "_del" = 0)");
        // Counted totals their fields cannot hold are not stored: the rebuild goes back whole.
        db.refuseWide("DGOODS", {"quantity"});
        // GOODS needs its own test: each warehouse's quantity may fit its field while their total
        // does not fit the item's.
        db.refuseWide("GOODS", {"quantity"});
    } catch (const core::TaskCancelled&) {
        // Caught ahead of the general handler, so a cancel reaches the caller as a cancel and not
        // as text in `error`.
        throw;  // the lock's scope rolls everything back
    } catch (const std::exception& e) {
        r.error = core::isDataError(std::current_exception()) ? core::errorReason(std::current_exception())
                                                              : e.what();
        return r;  // the lock's scope rolls everything back, the work table's making too
    }
    // Only a finished rebuild gets here; the failing paths leave the lock to its destructor, which
    // undoes their work.
    lock.unlockdb();
    db.dropWorkTable(pairs);
    r.ok = true;
    return r;
}

std::optional<RebuildResult> rebuildStockInBackground(db::Database& db) {
    const bool en = core::globals().english();
    core::Task task(en ? "Stock recalculation" : "重新計算庫存");
    RebuildResult r;
    // The lambda fills `r` by reference, and `r` is read only after onCompanion has returned. A
    // rebuild that failed still comes back as a result, with ok false and the error set, so
    // callers have to tell that from nullopt.
    const bool done = core::onCompanion(task, db, [&](db::Database& c, core::TaskControl& t) {
        t.say(en ? "Recalculating the stock, please wait.." : "重新計算庫存,請耐心等待..");
        r = rebuildStock(c, &t);
    });
    if (!done) return std::nullopt;
    return r;
}

}  // namespace hd::inventory
