/*
 * Numbers, books, prints and reports the prepaid receipts in PREOUT and keeps the member's prepaid
 * balance in step with them. Receipts raise the balance and the part of a sale paid from it
 * (OUTP.othpay2) lowers it. A top-up at the front desk goes through saveTopUp, which holds one
 * lock while it takes the number, writes the receipt, moves the balance and renews the validity
 * dates. An edit or a delete of a receipt uses the moveForPreout functions, which read the stored
 * row and therefore have to run before it is changed. recheckPrepay sets the balances anew from
 * the documents, and the table functions only read them.
 */
#include "members/prepaid.h"

#include <cctype>
#include <random>

#include "core/counters.h"
#include "core/globals.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "core/tables.h"
#include "invoices/invoice_print.h"
#include "invoices/recpseq.h"
#include "invoices/sale_data.h"
#include "members/balance_data.h"
#include "documents/balances.h"
#include "documents/sale_moves.h"
#include "platform/text/cp950.h"

namespace hd::members {

namespace {

// Trimmed because highestSerial compares it with trimmed receipt numbers and expects exactly its
// length plus five digits; an outer blank in the setting would make every comparison fail.
std::string serialHead() {
    return bal::trimmed(settings::storedText(settings::named::prepayNumberHead));
}
std::string shortCode() {
    return settings::text(settings::named::prepayShortCode);
}

// The highest five-digit part of the serial numbers of this head on file, -1 when there is none.
long long highestSerial(db::Database& db, const std::string& head) {
    // With the head P, P00042 counts as 42, while P0042 (wrong length) and P00A42 (a letter among
    // the digits) are passed over. Returning true moves on to the next row. Voided receipts are
    // not filtered out, so their numbers stay used. The start value -1 keeps "none on file" apart
    // from a receipt numbered 00000.
    long long best = -1;
    db.query(R"(SELECT "cashino" FROM "PREOUT" WHERE "_del" = 0)", {}, [&](const db::RowReader& r) {
        const std::string n = bal::trimmed(r.text(0));
        if (n.size() != head.size() + 5 || n.compare(0, head.size(), head) != 0) return true;
        long long v = 0;
        for (size_t i = head.size(); i < n.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(n[i]))) return true;
            v = v * 10 + (n[i] - '0');
        }
        best = std::max(best, v);
        return true;
    });
    return best;
}

std::string fiveDigits(long long n) {
    std::string s = std::to_string(n);
    // 43 becomes 00043. The size is compared before subtracting because the lengths are unsigned:
    // a number of six digits would otherwise ask for a huge run of zeros. Longer numbers come back
    // uncut.
    return std::string(s.size() < 5 ? 5 - s.size() : 0, '0') + s;
}

int amountDecimals() {
    return invoices::decimalsInForce().amount;
}

QVariant text(const std::string& s) {
    return invoices::layoutText(s);
}

}  // namespace

char preoutNumbering() {
    // As the settings read a choice: what is no digit (a blank) is the first, serial numbers.
    return static_cast<char>('0' + settings::choice(settings::named::prepayNumbering));
}

core::Counted previewPreoutNumber() {
    switch (preoutNumbering()) {
        case '0':
            return bal::previewNumber("preoseqno", serialHead(), false);
        case '2':
            return bal::previewNumber("preoseqno", shortCode(), true);
        // Typed numbers have nothing to preview.
        default:
            return {};
    }
}

TakenNumber takePreoutNumber(db::Database& db) {
    const char mode = preoutNumbering();
    if (mode == '2') return bal::takeFreeNumber(db, "preoseqno", shortCode(), true, "PREOUT", "cashino");
    if (mode != '0') return {};
    // The counter, the search for the highest number and the correction of the counter share one
    // lock, so no other station can take a number between these steps. Each early return below
    // skips unlockdb, and the lock's end then undoes the advance of the counter.
    core::HeldLock lock(db);
    if (!lock.lockfdb()) return {};
    const std::string head = serialHead();
    core::Counted counted = core::getbotno("SEQNO", "preoseqno", head, '1');
    if (!counted) return counted;  // said once the lock is let go
    std::string n = bal::trimmed(counted.number);
    // Numbers typed or restored by hand may lie past the counter: go on after the highest.
    const long long taken = std::stoll(n.substr(n.size() - 5));
    const long long high = highestSerial(db, head);
    // If the counter gives 00007 while 00042 is on file, the receipt gets 00043. If it gives
    // 00043, that is already past the highest and is kept. When the highest is 99999 there is no
    // five-digit number left, and the message goes back without a number.
    if (high >= 0 && taken <= high) {
        if (high >= 99999) return {{}, core::Outcome::info("預收單號已用完,請檢查目前編號")};
        n = head + fiveDigits(high + 1);
        // The counter is moved along with the number, so the next take continues from here instead
        // of meeting the same gap again.
        db.execute(R"(UPDATE "SEQNO" SET "preoseqno" = ?)", {n});
    }
    lock.unlockdb();
    return {n, {}};
}

void renewValidity(db::Database& db, std::string_view ctmno, std::string_view cashino, const Date& from) {
    if (!settings::on(settings::named::prepayValidity)) return;
    const Decimal days(settings::number(settings::named::prepayValidityDays));
    // No positive number of days, no receipt date or no member means there is nothing to renew.
    if (days.sign() <= 0 || from.isEmpty() || bal::trimmed(ctmno).empty()) return;
    // A fraction of a day is dropped: 30.7 counts as 30, which takes a receipt of 1 January to 31
    // January.
    const Date end = from.addDays(static_cast<int>(days.trunc(0).toDouble()));
    // What it moves is kept with the receipt, for its void to put back.
    cashier::renewDates(db, std::string(cashino), bal::stored(ctmno), from, end);
}

namespace {

// Whether the stored receipt was voided: its void took its credit back already.
bool voidedReceipt(db::Database& db, long long recno) {
    // Stays false when no live row has this record number.
    bool voided = false;
    db.query(R"(SELECT "outmark" FROM "PREOUT" WHERE "_del" = 0 AND "_recno" = ?)",
             {static_cast<int64_t>(recno)}, [&](const db::RowReader& r) {
                 voided = r.int64(0) == 1;
                 return false;
             });
    return voided;
}

}  // namespace

// For an edit the stored amount goes back first and the new one is added after it: 1000 changed to
// 1200 moves -1000 and +1200, and a changed member number moves the credit to the other member.
// The check for a void has to come first, because moveForPreoutDelete takes nothing back for a
// voided receipt, and adding preamt after that would bring the voided credit to life again.
void moveForPreoutSave(db::Database& db, long long recno, std::string_view member, std::string_view cashino,
                       const Decimal& preamt, const Date& docDate) {
    // A voided receipt counts for nothing: editing it moves no balance and renews nothing.
    if (recno > 0 && voidedReceipt(db, recno)) return;
    if (recno > 0) moveForPreoutDelete(db, recno);
    movePrepay(db, member, preamt);
    // Only a new receipt renews: an edit (an invoice number typed into last year's receipt) is no
    // payment, and must not move the end date its member has since paid for.
    if (recno == 0) renewValidity(db, member, cashino, docDate);
}

// The condition on outmark makes deleting a voided receipt move nothing, since its void has
// already taken the credit back. The amount comes from the stored row and not from the caller, so
// unsaved edits on a form cannot change what is given back.
void moveForPreoutDelete(db::Database& db, long long recno) {
    db.query(
        R"(SELECT "ctmno", "preamt" FROM "PREOUT" WHERE "_del" = 0 AND "outmark" <> 1 AND "_recno" = ?)",
        {static_cast<int64_t>(recno)}, [&](const db::RowReader& r) {
            movePrepay(db, r.text(0), -Decimal::fromDouble(r.real(1), 4));
            return false;
        });
}

// With a rate of 5, a payment of 1000 earns 1000 * 5 * 0.01 = 50, rounded to the amount decimals.
// When the rule is off or the rate is 0 the bonus already entered is returned, so a typed bonus
// survives.
Decimal topUpBonus(const Decimal& paid, const Decimal& bonusNow) {
    const Decimal pct = settings::decimalNumber(settings::named::prepayBonusRate);
    if (!settings::on(settings::named::prepayBonusByRate) || pct.isZero()) return bonusNow;
    return (paid * pct * Decimal::parse("0.01").value()).round(amountDecimals());
}

// An empty outcome means no refusal. With both invoice wizards off no invoice number is needed, so
// the allocation is not looked at; otherwise the one in use at this machine is judged by the rules
// of a checkout.
core::Outcome topUpAllocationRefusal(db::Database& db, std::string_view machno, const Date& today) {
    if (!settings::invoiceWizard() && !settings::einvoiceWizard()) return {};
    const std::string no = invoices::allocationInUse(db, machno);
    return invoices::checkAllocation(invoices::readAllocation(db, no), no, today, true,
                                     invoices::CheckStyle::Checkout);
}

// The caller passes the alias of an open receipt cursor, to which the new row is appended. The
// result has saved set only after the lock was released with everything written; in the other
// cases said holds the messages to show, the particular reason before the general failure.
TopUpResult saveTopUp(db::DataSession& s, const std::string& alias, const TopUp& t, const Date& today,
                      const std::string& hhmm) {
    db::Database& db = s.db();
    TopUpResult out;
    db::Cursor& c = s.at(alias);
    const core::Outcome failed = core::Outcome::info("預收收款失敗");
    if (preoutNumbering() == '1') {
        // The front desk has no box for a typed number: such receipts are made in the back office.
        out.said = {core::Outcome::info("預收單號設定為自行輸入,請至預收檔輸入收款單號")};
        return out;
    }
    // Taken before the number, so that the number, the receipt and the balance belong to one
    // transaction. takePreoutNumber sets its own lock inside this one.
    core::HeldLock lock(db);
    if (!lock.lockfdb()) {
        out.said = {failed};
        return out;
    }
    TakenNumber n = takePreoutNumber(db);
    out.cashino = n.number;
    if (out.cashino.empty()) {
        if (n.said) out.said.push_back(std::move(n.said));
        out.said.push_back(failed);
        return out;
    }
    // Padded to ten characters once, so that the receipt, the balance move and the renewal all use
    // the same key.
    const std::string ctmno = cp950::pad(t.ctmno, 10);
    c.appendBlank();
    c.replace("cashino", db::Value(out.cashino));
    c.replace("ctmno", db::Value(ctmno));
    c.replace("datadate", db::Value(today));
    c.replace("tradetime", db::Value(hhmm));
    c.replace("cashpay", db::Value(t.cashpay));
    c.replace("subpay", db::Value(t.subpay));
    c.replace("preamt", db::Value(t.preamt));
    // The taxable amount is the money paid, not preamt, the credit that the member receives.
    c.replace("taxamount", db::Value(t.cashpay));
    c.replace("ctmidno", db::Value(cp950::cut(bal::trimmed(t.ctmidno), 10)));
    c.replace("schno", db::Value(core::globals()._xschno));
    c.replace("salesno", db::Value(core::globals()._xnowuser));
    if (settings::einvoiceWizard()) {
        // Seeded once per thread and then reused. The result lies between 0 and 9999 and is filled
        // to four digits, so 42 is stored as 0042.
        static thread_local std::mt19937 rng{std::random_device{}()};
        const int random = static_cast<int>(rng() % 10000);
        std::string chk = std::to_string(random);
        chk = std::string(4 - chk.size(), '0') + chk;
        const invoices::Decimals d = invoices::decimalsInForce();
        const Decimal rate = settings::cashierTaxRate();
        // A buyer's tax number decides whether the tax is shown apart. With a rate of 5 and 1050
        // paid, the divisor is 1.05, the price before tax 1000 and the tax 50. Without a tax
        // number the full 1050 stands as the price and the tax is 0.
        const bool buyer = !bal::trimmed(t.ctmidno).empty();
        const Decimal divisor = Decimal(1) + rate * Decimal::parse("0.01").value();
        const Decimal unit = buyer ? (t.cashpay / divisor).round(d.unitPrice) : t.cashpay;
        c.replace("chkcode", db::Value(chk));
        c.replace("tax2price", db::Value(unit));
        // Taken as the remainder, so price and tax add up to the money paid whatever the rounding
        // did.
        c.replace("tax3", db::Value(buyer ? t.cashpay - unit : Decimal(0)));
        // For a buyer this rounds the quotient itself and not the unit price, which avoids
        // rounding twice when the two settings have different decimals.
        c.replace("saleamo", db::Value(buyer ? (t.cashpay / divisor).round(d.amount) : unit.round(d.amount)));
        c.replace("zeroamo", db::Value(Decimal(0)));
        c.replace("dtype", db::Value(settings::choice(settings::named::taxKind) == 2 ? "TZ" : ""));
        c.replace("carryid", db::Value(t.carryid));
        c.replace("loveid", db::Value(t.loveid));
        c.replace("goodname2", db::Value(settings::prepayInvoiceItem()));
    }
    // The balance and the validity are moved as part of saving the row, with the same two steps
    // that moveForPreoutSave takes for a new receipt. They use the padded member number and the
    // full credit, preamt.
    const auto r = s.saveTogether({&c}, true, {}, [&] {
        movePrepay(db, ctmno, t.preamt);
        renewValidity(db, ctmno, out.cashino, today);
    });
    if (!r.front().ok) {
        // Drops the appended row from the cursor, so that a later save through the same alias does
        // not write it.
        c.revert(true);
        out.said = {failed};
        return out;  // the lock's end gives the number back with the rest
    }
    lock.unlockdb();
    out.saved = true;
    return out;
}

bool recheckPrepay(db::Database& db, std::string_view from, std::string_view to) {
    core::HeldLock lock(db);
    if (!lock.lockfdb(true)) return false;
    try {
        // One statement under the write lock: no top-up or sale of another station falls between
        // the sums and the write.
        db.execute(
            R"(UPDATE "CTM"
               SET "prepay" = round((SELECT COALESCE(SUM("p"."preamt"),
                       0) FROM "PREOUT" AS "p" WHERE "p"."_del" = 0 AND "p"."outmark" <> 1
                       AND "p"."ctmno" = "CTM"."ctmno") - (SELECT COALESCE(SUM("o"."othpay2"),
                       0) FROM "OUTP" AS "o" WHERE "o"."_del" = 0 AND "o"."outmark" = 0
                       AND "o"."ctmno" = "CTM"."ctmno"), 4)
               WHERE "_del" = 0 AND "ctmno" >= ? AND "ctmno" <= ?)",
            {bal::stored(from), bal::stored(to)});
    } catch (const std::exception&) {
        // Leaving without unlockdb lets the lock's end take the update back, as in recalcPoints.
        return false;
    }
    lock.unlockdb();
    return true;
}

// Fills the named values of the slip and returns the alias of the receipt row, which stays open
// for the caller. The member is read separately, so a receipt whose member no longer exists still
// prints, with blank name and telephones.
std::string slipTable(db::DataSession& s, std::string_view cashino, report::Values& v) {
    const std::string alias = core::tempfile('C');
    db::Cursor& c =
        s.query(db::Sql(R"(SELECT * FROM "PREOUT" WHERE "_del" = 0 AND "cashino" = ? ORDER BY "_recno")"),
                {bal::stored(cashino)}, alias);
    c.goTop();
    const std::optional<bal::Member> m = bal::readMember(s.db(), c.str("ctmno"));
    v["lcCashino"] = text(c.str("cashino"));
    v["ldDatadate"] = invoices::layoutDate(c.date("datadate"));
    v["lcTradetime"] = text(c.str("tradetime"));
    v["lcCtmno"] = text(c.str("ctmno"));
    v["lcCtmname"] = text(m ? m->ctmname : "");
    v["lcTel1"] = text(m ? m->tel1 : "");
    v["lcMobtel"] = text(m ? m->mobtel : "");
    v["lnCashpay"] = invoices::layoutMoney(c.num("cashpay"));
    v["lnSubpay"] = invoices::layoutMoney(c.num("subpay"));
    v["lnPreamt"] = invoices::layoutMoney(c.num("preamt"));
    v["lcRemark"] = text(c.str("remark"));
    v["lcSchno"] = text(c.str("schno"));
    v["lcRecpno"] = text(c.str("recpno"));
    v["lcSalesno"] = text(c.str("salesno"));
    // This is the member's balance at the time of printing, not at the time of the receipt; a slip
    // printed again later can show another figure.
    v["lnCprepay"] = invoices::layoutMoney(m ? m->prepay : Decimal(0));
    return alias;
}

// Lists the receipts that are not void for a range of members and dates, by date and then member.
// The three amounts are selected a second time under the names totcash, totsub and totamo, and
// these added columns get their types stated in the query call.
std::string periodTable(db::DataSession& s, std::string_view fromCtm, std::string_view toCtm,
                        const Date& from, const Date& to, report::Values& v) {
    const db::Catalogue& cat = s.db().catalogue();
    const db::Sql p = db::Sql::tableName(cat, "PREOUT");
    db::Sql sql = db::Sql("SELECT ") + bal::selectList(cat, "PREOUT", {}) + ", " +
                  bal::memberField(cat, p + R"(."ctmno")", "ctmname", "ctmname") + ", " +
                  bal::memberField(cat, p + R"(."ctmno")", "tel1", "tel1") + ", " +
                  bal::memberField(cat, p + R"(."ctmno")", "mobtel", "mobtel") + ", " + p +
                  R"(."cashpay" AS "totcash", )" + p + R"(."subpay" AS "totsub", )" + p +
                  R"(."preamt" AS "totamo" FROM )" + p + " WHERE " + p + R"(."_del" = 0 AND )" + p +
                  R"(."outmark" <> 1)";
    db::SqlParams params;
    bal::andWhere(sql, params, bal::textRange(p + R"(."ctmno")", fromCtm, toCtm));
    bal::andWhere(sql, params, bal::dateRange(p + R"(."datadate")", from, to));
    sql += db::Sql(" ORDER BY ") + p + R"(."datadate", )" + p + R"(."ctmno", )" + p + R"(."_recno")";
    const std::string alias = core::tempfile('C');
    db::Cursor& c = s.query(sql, params, alias,
                            {{"ctmname", db::C(50)},
                             {"tel1", db::C(20)},
                             {"mobtel", db::C(20)},
                             {"totcash", db::N(14, 4)},
                             {"totsub", db::N(14, 4)},
                             {"totamo", db::N(14, 4)}});
    // An empty alias tells the caller that there is nothing to print; v has not been touched at
    // this point.
    if (c.recCount() == 0) {
        s.close(alias);
        return {};
    }
    Decimal cash, sub, amo;
    // Summing the work table instead of PREOUT makes the totals agree with the listed rows, even
    // if another station saves a receipt in the meantime.
    s.db().query(db::Sql(R"(SELECT SUM("cashpay"), SUM("subpay"), SUM("preamt") FROM )") + s.ident(alias) +
                     R"( WHERE "_del" = 0)",
                 {}, [&](const db::RowReader& r) {
                     cash = Decimal::fromDouble(r.real(0), 4);
                     sub = Decimal::fromDouble(r.real(1), 4);
                     amo = Decimal::fromDouble(r.real(2), 4);
                     return false;
                 });
    v["nTotcash"] = invoices::layoutMoney(cash);
    v["nTotsub"] = invoices::layoutMoney(sub);
    v["nTotamo"] = invoices::layoutMoney(amo);
    v["lcBctmno"] = text(std::string(fromCtm));
    v["lcEctmno"] = text(std::string(toCtm));
    v["lcBdayno"] = invoices::layoutDate(from);
    v["lcEdayno"] = invoices::layoutDate(to);
    s.select(alias);
    c.goTop();
    return alias;
}

// The bounds are padded to ten characters, the width in which saveTopUp writes member numbers.
// Unlike periodTable this returns an alias even when no member matches.
std::string prepayBalanceTable(db::DataSession& s, std::string_view from, std::string_view to,
                               bool skipZero) {
    const db::Catalogue& cat = s.db().catalogue();
    const db::Sql c = db::Sql::tableName(cat, "CTM");
    db::Sql sql = db::Sql("SELECT ") + bal::selectList(cat, "CTM", {"password"}) + " FROM " + c + " WHERE " +
                  c + R"(."_del" = 0)";
    db::SqlParams p;
    bal::andWhere(sql, p, bal::textRange(c + R"(."ctmno")", cp950::pad(from, 10), cp950::pad(to, 10)));
    // Tests for unequal and not for greater, so members with a negative balance stay in the list.
    if (skipZero) sql += db::Sql(" AND ") + c + R"(."prepay" <> 0)";
    sql += db::Sql(" ORDER BY ") + c + R"(."ctmno", )" + c + R"(."_recno")";
    const std::string alias = core::tempfile('C');
    s.query(sql, p, alias).goTop();
    return alias;
}

// Receipts, sales paid from the balance and the amount brought forward are gathered in one
// temporary table and then sorted into a second one, whose alias is returned. Both queries share
// the same member and period parameters.
std::string prepayMovementTable(db::DataSession& s, std::string_view member, const Date& from, const Date& to,
                                const core::Tell& tell) {
    db::Database& db = s.db();
    const std::string no = bal::stored(member);
    const std::string work = core::tempfile('C');
    const std::string path = core::tempfile('F');
    // Copied here because the table is filled, queried and erased through this alias further down,
    // after other calls that might change the global.
    const std::string alias = core::globals()._xalias;
    core::createdbf(s, path,
                    {"tradeno C(20)", "kindno C(20)", "cashpay N(14,4)", "subpay N(14,4)", "preamt N(14,4)",
                     "useprepay N(14,4)"},
                    tell);
    db::Cursor& w = s.at(alias);
    const db::SqlParams period = {no, from.toIso(), to.toIso()};
    db.query(
        R"(SELECT "cashino", "cashpay", "subpay", "preamt"
           FROM "PREOUT"
           WHERE "_del" = 0 AND "outmark" <> 1 AND "ctmno" = ? AND "datadate" >= ? AND "datadate" <= ?
           ORDER BY "_recno")",
        period, [&](const db::RowReader& r) {
            w.appendBlank();
            w.replace("tradeno", db::Value(r.text(0)));
            w.replace("kindno", db::Value("預收單"));
            w.replace("cashpay", db::Value(Decimal::fromDouble(r.real(1), 4)));
            w.replace("subpay", db::Value(Decimal::fromDouble(r.real(2), 4)));
            w.replace("preamt", db::Value(Decimal::fromDouble(r.real(3), 4)));
            return true;
        });
    db.query(
        R"(SELECT "tradeno", "othpay2"
           FROM "OUTP"
           WHERE "_del" = 0 AND "outmark" <> 1 AND "othpay2" <> 0 AND "ctmno" = ? AND "tradedate" >= ?
               AND "tradedate" <= ?
           ORDER BY "_recno")",
        period, [&](const db::RowReader& r) {
            w.appendBlank();
            w.replace("tradeno", db::Value(r.text(0)));
            w.replace("kindno", db::Value("銷貨單"));
            // Stored negative, so that preamt and useprepay of all rows add up to the balance: a
            // receipt of 1000 and a sale using 300 leave 1000 - 300 = 700.
            w.replace("useprepay", db::Value(-Decimal::fromDouble(r.real(1), 4)));
            return true;
        });
    // Everything before the period, receipts less prepaid use, becomes one row. The row is added
    // even when the sum is 0, so with a start date the result has at least one line; without one
    // there is no earlier time to bring forward.
    if (!from.isEmpty()) {
        const db::SqlParams before = {no, from.toIso()};
        const Decimal forward =
            bal::sumOf(
                db,
                db::Sql(R"(SELECT SUM("preamt")
                           FROM "PREOUT"
                           WHERE "_del" = 0 AND "outmark" <> 1 AND "ctmno" = ? AND "datadate" < ?)"),
                before) -
            bal::sumOf(
                db,
                db::Sql(R"(SELECT SUM("othpay2")
                           FROM "OUTP"
                           WHERE "_del" = 0 AND "outmark" <> 1 AND "ctmno" = ? AND "tradedate" < ?)"),
                before);
        w.appendBlank();
        w.replace("kindno", db::Value("前期預收"));
        w.replace("preamt", db::Value(forward));
    }
    // The brought-forward row has a blank tradeno, so this order puts it first although it was
    // appended last. The other rows follow by document number, not by date.
    s.query(
        db::Sql(R"(SELECT "tradeno", "kindno", "cashpay", "subpay", "preamt", "useprepay" FROM )") +
            s.ident(alias) + R"( WHERE "_del" = 0 ORDER BY "tradeno", "_recno")",
        {}, work);
    core::erasetemp(s, alias);
    db::Cursor& out = s.at(work);
    if (out.recCount() == 0) {
        s.close(work);
        return {};
    }
    s.select(work);
    out.goTop();
    return work;
}

}  // namespace hd::members
