/*
 * Reads the header of one sale from OUTP by its number and writes a corrected header back.
 * loadAdjustment gives the fields as stored; confirmAdjustment takes that same copy beside the
 * edited one, uses it to check the edit, and puts its values in the update's WHERE, so the row
 * must still be as it was read. The payment and invoice checks run before the write transaction
 * opens. Inside it the header is written first, then the kept payments are revised, and last the
 * document is voided if the void box was newly ticked. Each refusal returns before commit() is
 * reached.
 */
#include "sales/adjust.h"

#include "documents/sale_moves.h"
#include "invoices/invoice_void.h"
#include "invoices/recpseq.h"
#include "platform/db/transaction.h"
#include "platform/text/cp950.h"
#include "platform/text/trimmed.h"

namespace hd::sales {

namespace {

// The form in which two sale numbers are compared: blanks around a typed number do not count, so "
// A001" and "A001" are the same sale.
std::string key(const std::string& tradeno) {
    return cp950::fit(trimmed(tradeno), 10);
}

}  // namespace

// Gives nullopt for a blank number without asking the database, and also when no undeleted row has
// the number. Should several rows share it, the one with the lowest _recno is taken.
std::optional<SaleAdjustment> loadAdjustment(db::Database& db, const std::string& tradeno) {
    std::optional<SaleAdjustment> out;
    const std::string no(cp950::rtrim(key(tradeno)));
    if (no.empty()) return out;
    db.query(
        R"(SELECT "tradeno", "tradedate", "recpno", "tradetime", "idno", "tamount", "cashpay", "billpay",
               "crdpay", "crdno", "othpay1", "othpay2", "othpay3", "outmark", "moneypay", "retcash", "rem",
               "editdate", "edittime"
           FROM "OUTP"
           WHERE "_del" = 0 AND "tradeno" = ?
           ORDER BY "_recno" LIMIT 1)",
        {no}, [&](const db::RowReader& r) {
            // Amounts are taken at 4 decimals, and the update compares ROUND(column, 4) with them.
            // Both sides must keep the same 4: a stored 12.34567 is loaded as 12.3457 and still
            // matches its row.
            auto n = [&](int i) { return Decimal::fromDouble(r.real(i), 4); };
            SaleAdjustment a;
            a.tradeno = std::string(cp950::rtrim(r.text(0)));
            // A stored date that cannot be read becomes an empty Date; the sale is loaded all the
            // same.
            a.tradedate = Date::fromIso(r.text(1)).value_or(Date());
            a.recpno = std::string(cp950::rtrim(r.text(2)));
            a.tradetime = std::string(cp950::rtrim(r.text(3)));
            a.idno = trimmed(r.text(4));
            a.tamount = n(5);
            a.cashpay = n(6);
            a.billpay = n(7);
            a.crdpay = n(8);
            a.crdno = trimmed(r.text(9));
            a.othpay1 = n(10);
            a.othpay2 = n(11);
            a.othpay3 = n(12);
            a.outmark = static_cast<int>(r.int64(13));
            a.moneypay = n(14);
            a.retcash = n(15);
            // Kept with its blanks, unlike the texts above, because the update compares the column
            // with this very text.
            a.rem = r.text(16);
            a.editdate = Date::fromIso(r.text(17)).value_or(Date());
            a.edittime = std::string(cp950::rtrim(r.text(18)));
            out = a;
            return false;
        });
    return out;
}

// Takes the total, the change stamp and the old values from `loaded`, never from the boxes, so the
// caller must hand over the sale untouched since loadAdjustment gave it.
core::Reply confirmAdjustment(db::Database& db, const std::optional<SaleAdjustment>& loaded,
                              const SaleAdjustment& b, const Now& now) {
    using core::Outcome;
    using core::Reply;
    // A number retyped after the search is refused here; otherwise the boxes of one sale could be
    // written over another.
    if (!loaded || key(b.tradeno) != key(loaded->tradeno))
        return Reply::no(Outcome::info("請先輸入銷貨單號並查詢"));
    // Change handed back is not payment. Cash 1000, card 500 and change 100 make 1400, and both
    // the settled amount in the boxes and the total of the loaded sale must then be exactly 1400.
    const Decimal paid = b.cashpay + b.billpay + b.crdpay + b.othpay1 + b.othpay2 + b.othpay3 - b.retcash;
    if (paid != b.moneypay) return Reply::no(Outcome::info("付款金額與沖帳金額不符，請檢查"));
    if (paid != loaded->tamount) return Reply::no(Outcome::info("付款金額與銷貨總額不符，請檢查"));
    // A sale moved out of its invoice's period would leave the number blank in that period's file.
    if (b.tradedate != loaded->tradedate || trimmed(b.recpno) != trimmed(loaded->recpno) || b.rem != loaded->rem)
        if (Outcome o = invoices::invoiceDateRefusal(db, trimmed(b.recpno), b.rem, b.tradedate, loaded->tradedate))
            return Reply::no(o);
    // The clock is read once, so date and time of the stamp cannot fall on two sides of midnight;
    // the void gets the same pair. An empty `now` falls back to the system clock.
    const QDateTime at = now ? now() : systemNow();
    const Date today = *Date::fromYmd(at.date().year(), at.date().month(), at.date().day());
    // The stamp goes only to the minute, so two saves within one minute can carry the same one.
    // That is why the update compares the old amounts, date, invoice number and remark as well.
    const std::string hhmm = at.toString("HH:mm").toStdString();
    const SaleAdjustment& l = *loaded;
    auto d = [](const Decimal& v) { return v.toDouble(); };
    // The void box is the invoice void's: ticked, the document is voided as 發票作廢 voids it, in
    // this transaction, with all it gives back and withdraws; cleared, only a document whose void
    // gave nothing back (an older version's bare mark) comes back in force.
    const bool voiding = l.outmark != 1 && b.outmark == 1;
    db::WriteTransaction tx(db);
    if (!tx.begin()) return Reply::no(Outcome::info("存檔不成功!請重存!"));
    if (l.outmark == 1 && b.outmark != 1) {
        // stmark is not among the loaded fields, so it is read here, inside the transaction. A
        // value of 1 refuses the clearing before anything is written.
        bool restored = false;
        db.query(
            R"(SELECT "stmark" FROM "OUTP" WHERE "_del" = 0 AND "tradeno" = ? ORDER BY "_recno" LIMIT 1)",
            {l.tradeno}, [&](const db::RowReader& r) {
                restored = r.int64(0) == 1;
                return false;
            });
        if (restored)
            return Reply::no(Outcome::info(
                "此單據已作廢,其庫存、會員儲值、點數、效期及票券均已回復,不可在此取消作廢;請重新銷貨"));
    }
    // The fields as they were read are part of the key, so a change another station made since
    // the search is never overwritten unseen.
    const int64_t n = db.execute(
        R"(UPDATE "OUTP"
           SET "tradedate" = ?, "recpno" = ?, "tradetime" = ?, "idno" = ?, "cashpay" = ?, "billpay" = ?,
               "crdpay" = ?, "crdno" = ?, "othpay1" = ?, "othpay2" = ?, "othpay3" = ?, "outmark" = ?,
               "moneypay" = ?, "retcash" = ?, "rem" = ?, "editdate" = ?, "edittime" = ?
           WHERE "_del" = 0 AND "tradeno" = ? AND "editdate" = ? AND "edittime" = ? AND "outmark" = ?
               AND ROUND("cashpay", 4) = ? AND ROUND("billpay", 4) = ? AND ROUND("crdpay", 4) = ?
               AND ROUND("othpay1", 4) = ? AND ROUND("othpay2", 4) = ? AND ROUND("othpay3", 4) = ?
               AND ROUND("retcash", 4) = ? AND ROUND("moneypay", 4) = ? AND "recpno" = ?
               AND "tradedate" = ? AND "rem" = ?)",
        {b.tradedate.toIso(),
         cp950::fit(trimmed(b.recpno), 10),
         cp950::fit(b.tradetime, 5),
         cp950::fit(trimmed(b.idno), 10),
         d(b.cashpay),
         d(b.billpay),
         d(b.crdpay),
         cp950::fit(trimmed(b.crdno), 20),
         d(b.othpay1),
         d(b.othpay2),
         d(b.othpay3),
         int64_t{voiding ? l.outmark : (b.outmark ? 1 : 0)},
         d(b.moneypay),
         d(b.retcash),
         std::string(cp950::rtrim(b.rem)),
         today.toIso(),
         hhmm,
         l.tradeno,
         l.editdate.toIso(),
         l.edittime,
         int64_t{l.outmark},
         d(l.cashpay),
         d(l.billpay),
         d(l.crdpay),
         d(l.othpay1),
         d(l.othpay2),
         d(l.othpay3),
         d(l.retcash),
         d(l.moneypay),
         l.recpno,
         l.tradedate.toIso(),
         l.rem});
    // No row matched: it was deleted, or at least one compared field no longer holds what was
    // loaded.
    if (n == 0) return Reply::no(Outcome::info("此銷貨單已由其它機台修改或刪除,請重新查詢"));
    // What each payment kind kept follows the payments as corrected.
    cashier::reviseKept(db, l.tradeno);
    std::string said = "更新完成";
    // The update above wrote the old outmark when voiding, so the document is still unmarked when
    // voidDocument gets it. A refused void returns before the commit, and the corrected header is
    // not kept either.
    if (voiding) {
        const invoices::VoidResult v = invoices::voidDocument(
            db, invoices::VoidKind::Sale, l.tradeno, {}, invoices::VoidModules::fromSettings(), today, hhmm);
        if (v.outcome != invoices::VoidOutcome::Voided) return Reply::no(invoices::voidMessage(v));
        if (!v.withdrawn.empty()) said += "\n" + v.withdrawn;
    }
    tx.commit();
    return Reply::yes(Outcome::info(said));
}

}  // namespace hd::sales
