#include "sales/adjust.h"

#include "invoices/recpseq.h"
#include "platform/text/cp950.h"
#include "platform/text/trimmed.h"

namespace hd::sales {

namespace {

std::string key(const std::string& tradeno) {
    return cp950::fit(trimmed(tradeno), 10);
}

}  // namespace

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
            auto n = [&](int i) { return Decimal::fromDouble(r.real(i), 4); };
            SaleAdjustment a;
            a.tradeno = std::string(cp950::rtrim(r.text(0)));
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
            a.rem = r.text(16);
            a.editdate = Date::fromIso(r.text(17)).value_or(Date());
            a.edittime = std::string(cp950::rtrim(r.text(18)));
            out = a;
            return false;
        });
    return out;
}

core::Reply confirmAdjustment(db::Database& db, const std::optional<SaleAdjustment>& loaded,
                              const SaleAdjustment& b, const Now& now) {
    using core::Outcome;
    using core::Reply;
    if (!loaded || key(b.tradeno) != key(loaded->tradeno))
        return Reply::no(Outcome::info("請先輸入銷貨單號並查詢"));
    const Decimal paid = b.cashpay + b.billpay + b.crdpay + b.othpay1 + b.othpay2 + b.othpay3 - b.retcash;
    if (paid != b.moneypay) return Reply::no(Outcome::info("付款金額與沖帳金額不符，請檢查"));
    if (paid != loaded->tamount) return Reply::no(Outcome::info("付款金額與銷貨總額不符，請檢查"));
    // A sale moved out of its invoice's period would leave the number blank in that period's file.
    if (b.tradedate != loaded->tradedate || trimmed(b.recpno) != trimmed(loaded->recpno) || b.rem != loaded->rem)
        if (Outcome o = invoices::invoiceDateRefusal(db, trimmed(b.recpno), b.rem, b.tradedate, loaded->tradedate))
            return Reply::no(o);
    const QDateTime at = now ? now() : systemNow();
    const Date today = *Date::fromYmd(at.date().year(), at.date().month(), at.date().day());
    const SaleAdjustment& l = *loaded;
    auto d = [](const Decimal& v) { return v.toDouble(); };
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
         int64_t{b.outmark ? 1 : 0},
         d(b.moneypay),
         d(b.retcash),
         std::string(cp950::rtrim(b.rem)),
         today.toIso(),
         at.toString("HH:mm").toStdString(),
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
    if (n == 0) return Reply::no(Outcome::info("此銷貨單已由其它機台修改或刪除,請重新查詢"));
    return Reply::yes(Outcome::info("更新完成"));
}

}  // namespace hd::sales
