#include "invoices/invoice_void.h"

#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/globals.h"
#include "core/named/advanced.h"
#include "core/tables.h"
#include "documents/balances.h"
#include "documents/sale_moves.h"
#include "documents/sale_standing.h"
#include "inventory/stock.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "platform/text/cp950.h"

namespace hd::invoices {

namespace {

db::SqlValue dateParam(const Date& d) {
    return db::Database::toSql(db::Value(d), db::FieldType::D);
}

Decimal numAt(const db::RowReader& r, int i, int decimals) {
    return r.isNull(i) ? Decimal() : Decimal::fromDouble(r.real(i), decimals);
}

struct TopUpRow {
    int outmark = 0;
    std::string ctmno;
    Decimal preamt;
};

struct SaleRow {
    int outmark = 0, stmark = 0;
    std::string stno;
    bool isReturn = false;  // a return document: `mtradeno` names the sale it returned
};

// What a void writes on the document, bound as its fields hold it.
struct VoidWrite {
    db::Database& db;
    const std::string& key;
    const VoidModules& m;
    db::SqlValue bdate, btime, badrem;
};

VoidWrite voidWrite(db::Database& db, VoidKind kind, const std::string& key, const VoidRemark& remark,
                    const VoidModules& m) {
    // The remark as the fields hold it (btime 5, badrem 50 places): the cancel messages send
    // what is stored.
    const db::Value time(std::string(cp950::rtrim(remark.time))),
        reason(std::string(cp950::rtrim(remark.reason)));
    const char* table = kind == VoidKind::Sale ? "OUTP" : "PREOUT";
    const db::SqlValue btime = db.fieldValue(table, "btime", time),
                       badrem = db.fieldValue(table, "badrem", reason);
    return {db, key, m, dateParam(remark.date), btime, badrem};
}

std::optional<SaleRow> saleOf(db::Database& db, const std::string& key) {
    std::optional<SaleRow> sale;
    db.query(
        R"(SELECT "outmark", "stmark", "stno", "mtradeno"
           FROM "OUTP"
           WHERE "_del" = 0 AND "tradeno" = ?
           ORDER BY "_recno" LIMIT 1)",
        {key}, [&](const db::RowReader& row) {
            sale = SaleRow{static_cast<int>(row.int64(0)), static_cast<int>(row.int64(1)), row.text(2),
                           !cp950::trim(row.text(3)).empty()};
            return false;
        });
    return sale;
}

// The return documents in force that name the sale, comma-separated.
std::string returnsOf(db::Database& db, const std::string& key) {
    std::string returns;
    db.query(
        R"(SELECT "tradeno"
           FROM "OUTP"
           WHERE "_del" = 0 AND "outmark" <> 1 AND "mtradeno" = ?
           ORDER BY "_recno")",
        {key}, [&](const db::RowReader& row) {
            returns += (returns.empty() ? "" : ",") + std::string(cp950::trim(row.text(0)));
            return true;
        });
    return returns;
}

// The sale's goods back in stock.
void restock(const VoidWrite& w, const SaleRow& sale) {
    std::vector<std::pair<std::string, Decimal>> lines;
    w.db.query(
        R"(SELECT "goodno", "tradeqty"
           FROM "OPITEM"
           WHERE "_del" = 0 AND "tradeno" = ?
           ORDER BY "_recno")",
        {w.key}, [&](const db::RowReader& row) {
            lines.emplace_back(row.text(0), numAt(row, 1, 3));
            return true;
        });
    for (const auto& [goodno, qty] : lines)
        if (!cp950::trim(goodno).empty())
            inventory::moveStock(w.db, sale.stno, goodno, qty);
}

// Voids a sale under the write lock: the outcome that stops it, nothing when it is voided.
std::optional<VoidOutcome> voidSale(const VoidWrite& w, const Date& today, const std::string& now,
                                    VoidResult& r) {
    db::Database& db = w.db;
    // Read again under the lock: what another station voided meanwhile is not voided twice.
    const std::optional<SaleRow> sale = saleOf(db, w.key);
    if (!sale) return VoidOutcome::NotFound;
    if (sale->outmark == 1) return VoidOutcome::AlreadyVoid;
    // Returns in force of the sale, read under the same lock as the void.
    r.returns = returnsOf(db, w.key);
    if (!r.returns.empty()) return VoidOutcome::Returned;
    // A return whose withdrawals a 退貨重開's sale took over: that sale is voided first.
    if (sale->isReturn) {
        r.returns = cashier::takenOverBy(db, w.key);
        if (!r.returns.empty()) return VoidOutcome::TakenOver;
    }
    // What it moved of the member's goes back by its record, once (read before the void's own
    // marks: a sale an older version voided and restocked gave its balances back then).
    if (cashier::undoMoves(db, w.key, {w.m.prepay, w.m.points, w.m.validity})) r.gaveBack = true;
    db.execute(
        R"(UPDATE "OUTP"
           SET "outmark" = 1, "stmark" = 1, "brecpdate" = ?, "btime" = ?, "badrem" = ?,
               "editdate" = ?, "edittime" = ?
           WHERE "_del" = 0 AND "tradeno" = ?)",
        {w.bdate, w.btime, w.badrem, dateParam(today), db.fieldValue("OUTP", "edittime", db::Value(now)),
         w.key});
    // A sale whose stock was given back by an earlier void (its outmark set back since) gives
    // nothing back again.
    if (sale->stmark != 1) {
        restock(w, *sale);
        r.gaveBack = true;
    }
    // Off the books, the sale leaves in force nothing it sold: tickets and visits inside with it. A
    // return voided puts its sale back in force: what the return withdrew comes back, and only that.
    r.withdrawn = sale->isReturn ? cashier::giveBackWithdrawn(db, w.key).notice()
                                 : cashier::withdrawSold(db, w.key).notice();
    return std::nullopt;
}

// Voids a top-up under the write lock, its amount taken off the member's balance.
std::optional<VoidOutcome> voidTopUp(const VoidWrite& w, VoidResult& r) {
    db::Database& db = w.db;
    std::optional<TopUpRow> topUp;
    db.query(
        R"(SELECT "outmark", "ctmno", "preamt"
           FROM "PREOUT"
           WHERE "_del" = 0 AND "cashino" = ?
           ORDER BY "_recno" LIMIT 1)",
        {w.key}, [&](const db::RowReader& row) {
            topUp = TopUpRow{static_cast<int>(row.int64(0)), row.text(1), numAt(row, 2, 4)};
            return false;
        });
    if (!topUp) return VoidOutcome::NotFound;
    if (topUp->outmark == 1) return VoidOutcome::AlreadyVoid;
    db.execute(
        R"(UPDATE "PREOUT"
           SET "outmark" = 1, "brecpdate" = ?, "btime" = ?, "badrem" = ?
           WHERE "_del" = 0 AND "cashino" = ?)",
        {w.bdate, w.btime, w.badrem, w.key});
    if (w.m.prepay && !topUp->preamt.isZero()) members::movePrepay(db, topUp->ctmno, -topUp->preamt);
    // The validity its renewal moved goes back with it.
    cashier::undoRenewal(db, w.key);
    r.gaveBack = true;
    return std::nullopt;
}

}  // namespace

VoidModules VoidModules::fromSettings() {
    return {settings::prepayWizard(), settings::pointsWizard(),
            settings::on(settings::named::validityByItem)};
}

std::string createVoidList(db::DataSession& s, const core::Tell& tell) {
    const std::string path = core::tempfile('F');
    const std::string alias = core::globals()._xalias;
    if (!core::createdbf(s, path,
                         {"tradeno C(10)", "recpno C(10)", "taxamount N(14,4)", "tradechk I", "ctmno C(10)",
                          "preamt N(14,4)", "pointqty N(13,3)"},
                         tell))
        return {};
    return alias;
}

long long loadVoidList(db::DataSession& s, const std::string& alias, const Date& day, const VoidModules& m) {
    const db::Sql work = s.ident(alias);
    s.execute(db::Sql("DELETE FROM ") + work);
    const db::SqlParams on = {dateParam(day)};
    s.execute(
        db::Sql("INSERT INTO ") + work +
            R"( ("tradeno", "recpno", "taxamount", "tradechk", "ctmno", "preamt", "pointqty")
               SELECT "tradeno", "recpno", "taxamount", 1, "ctmno", "othpay2", "addpoint" - "usepoint"
               FROM "OUTP"
               WHERE "_del" = 0 AND "tradedate" = ? AND "outmark" <> 1
               ORDER BY "_recno")",
        on);
    if (m.prepay)
        s.execute(
            db::Sql("INSERT INTO ") + work +
                R"( ("tradeno", "recpno", "taxamount", "tradechk", "ctmno", "preamt", "pointqty")
                   SELECT "cashino", "recpno", "cashpay", 2, "ctmno", "preamt", 0
                   FROM "PREOUT"
                   WHERE "_del" = 0 AND "datadate" = ? AND "outmark" <> 1 AND TRIM("recpno") <> ''
                   ORDER BY "_recno")",
            on);
    db::Cursor& c = s.at(alias);
    c.requery();
    c.goTop();
    return c.recCount();
}

std::optional<VoidFind> findVoidDocument(db::Database& db, const std::string& number, const VoidModules& m) {
    const std::string key(cp950::trim(number));
    if (key.empty()) return std::nullopt;
    std::optional<VoidFind> found;
    auto take = [&](VoidKind kind) {
        return [&found, kind](const db::RowReader& r) {
            found = VoidFind{kind, Date::fromIso(r.text(0)).value_or(Date()), r.int64(1) == 1};
            return false;
        };
    };
    db.query(R"(SELECT "tradedate", "outmark" FROM "OUTP" WHERE "_del" = 0 AND "tradeno" = ?
                ORDER BY "_recno" LIMIT 1)",
             {key}, take(VoidKind::Sale));
    if (!found && m.prepay)
        db.query(R"(SELECT "datadate", "outmark" FROM "PREOUT"
                    WHERE "_del" = 0 AND "cashino" = ? AND TRIM("recpno") <> ''
                    ORDER BY "_recno" LIMIT 1)",
                 {key}, take(VoidKind::TopUp));
    return found;
}

bool voidRemarkComplete(const VoidRemark& r) {
    return !r.date.isEmpty() && !cp950::trim(r.time).empty() && !cp950::trim(r.reason).empty();
}

core::Outcome voidMessage(const VoidResult& r) {
    switch (r.outcome) {
        case VoidOutcome::Voided:
            return core::Outcome::info(r.withdrawn.empty() ? "作廢成功!" : "作廢成功!\n" + r.withdrawn);
        case VoidOutcome::AlreadyVoid:
            return core::Outcome::info("此單據已作廢!");
        case VoidOutcome::NotFound:
            return core::Outcome::info("查無此單據!");
        case VoidOutcome::Returned:
            return core::Outcome::info("此銷貨單已有退貨單(" + r.returns + "),請先作廢退貨單後再作廢!");
        case VoidOutcome::TakenOver:
            return core::Outcome::info("此退貨單已由退貨重開之銷售單(" + r.returns +
                                       ")接續,請先作廢該銷售單後再作廢!");
        case VoidOutcome::Failed:
            break;
    }
    return core::Outcome::info("作廢不成功,請重存!");
}

VoidResult voidDocument(db::Database& db, VoidKind kind, const std::string& number, const VoidRemark& remark,
                        const VoidModules& m, const Date& today, const std::string& now) {
    VoidResult r;
    const std::string key(cp950::rtrim(number));
    if (cp950::trim(key).empty()) {
        r.outcome = VoidOutcome::NotFound;
        return r;
    }
    try {
        const VoidWrite w = voidWrite(db, kind, key, remark, m);
        // Rolled back when the void leaves early or throws.
        db::WriteTransaction tx(db);
        if (!tx.begin()) {
            r.error = "write lock refused";
            return r;
        }
        const std::optional<VoidOutcome> stop =
            kind == VoidKind::Sale ? voidSale(w, today, now, r) : voidTopUp(w, r);
        if (stop) {
            r.outcome = *stop;
            return r;
        }
        tx.commit();
        r.outcome = VoidOutcome::Voided;
    } catch (const std::exception& e) {
        r = VoidResult{VoidOutcome::Failed, false, e.what(), {}, {}};
    }
    return r;
}

}  // namespace hd::invoices
