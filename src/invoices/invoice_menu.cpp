#include "invoices/invoice_menu.h"

#include "core/counters.h"
#include "core/globals.h"
#include "core/named/basic.h"
#include "core/tables.h"
#include "invoices/recpseq.h"
#include "invoices/sale_data.h"
#include "platform/db/session.h"
#include "platform/text/cp950.h"
#include "platform/text/trimmed.h"
#include "settings/setting_place.h"

namespace hd::invoices {

namespace {

// Adds the period and the letters to the register: a new period with its two rows of letters, or
// two more rows numbered after the period's last when the letters are new to it.
void registerLetters(db::DataSession& s, const InvoicePeriod& p, const std::string& letters) {
    db::Database& db = s.db();
    const std::string e = p.erecpmoth;
    std::optional<std::pair<Date, Date>> days;
    db.query(
        R"(SELECT "rpbdate", "rpedate"
           FROM "RPHEAD"
           WHERE "_del" = 0 AND TRIM("monthno") = ?
           ORDER BY "_recno" LIMIT 1)",
        {e}, [&](const db::RowReader& r) {
            days = std::pair{Date::fromIso(r.text(0)).value_or(Date()),
                             Date::fromIso(r.text(1)).value_or(Date())};
            return false;
        });
    double lastLine = 0;
    if (days) {
        bool known = false;
        db.query(
            R"(SELECT "line_no", "taxtype", "recphead"
               FROM "RPHITEM"
               WHERE "_del" = 0 AND TRIM("monthno") = ?)",
            {e}, [&](const db::RowReader& r) {
                lastLine = std::max(lastLine, r.real(0));
                known = known || (trimmed(r.text(1)) == "2" && trimmed(r.text(2)) == letters);
                return true;
            });
        if (known) return;
    } else {
        days = std::pair{p.first, p.last};
        db::Cursor& h = s.use("RPHEAD");
        h.appendBlank();
        h.replace("monthno", db::Value(e));
        h.replace("rpbdate", db::Value(p.first));
        h.replace("rpedate", db::Value(p.last));
    }
    db::Cursor& items = s.use("RPHITEM");
    for (const char* taxtype : {"2", "3"}) {
        items.appendBlank();
        items.replace("monthno", db::Value(e));
        items.replace("rpbdate", db::Value(days->first));
        items.replace("rpedate", db::Value(days->second));
        items.replace("line_no", db::Value(Decimal::fromDouble(++lastLine, 1)));
        items.replace("taxtype", db::Value(taxtype));
        items.replace("recphead", db::Value(letters));
    }
}

// The settings file would not take the allocation in use.
core::Outcome writeRefused(const std::string& err) {
    return core::Outcome::warning("設定檔無法寫入:" + err);
}

}  // namespace

InvoicePeriod invoicePeriodOf(const Date& d) {
    InvoicePeriod p;
    const Date firstOfMonth = *Date::fromYmd(d.year(), d.month(), 1);
    p.first = d.month() % 2 == 1 ? firstOfMonth : firstOfMonth.addMonths(-1);
    p.last = p.first.addMonths(2).addDays(-1);
    p.brecpmoth = rocMonth(p.first);
    p.erecpmoth = rocMonth(p.first.addMonths(1));
    return p;
}

Purchase purchaseAllocation(db::Database& db, std::string_view machno, const TrackEntry& e, const Date& today,
                            const core::Tell& tell) {
    const std::string letters = trimmed(e.cRecphead), first = trimmed(e.cBno), last = trimmed(e.cEno);
    if (letters.empty() || first.empty() || last.empty())
        return {{}, core::Outcome::info("輸入資料不完整,請檢查")};
    const std::string seller = trimmed(firstSeller(db).titleno);
    // The seller of the range's invoices is the store the general settings keep.
    if (seller.empty())
        return {{},
                core::Outcome::info("未設定餐廳編號,請檢查\n請至 " + settings::settingPage(settings::named::invoiceAllocation) +
                                    " 的「門市資料設定」填寫門市編號,存檔後再購買設定")};
    const InvoicePeriod period = invoicePeriodOf(today);
    const long long n = numberOf(first);
    Allocation a;
    a.datadate = today;
    a.titleno = seller;
    a.brecpmoth = period.brecpmoth;
    a.erecpmoth = period.erecpmoth;
    a.machno = trimmed(machno);
    a.t3 = {letters, first, last, eightDigits(n > 0 ? n - 1 : 0)};
    a.t2 = a.t3;
    // A range already in use this period (entered twice, or at another station) would give its
    // numbers out again.
    if (const auto top = highestTaken(db, a, 1, nullptr); top && *top > numberOf(a.t3.nowcount))
        return {{},
                core::Outcome::info("發票號碼:" + letters + eightDigits(*top) +
                                    "已開過,此字軌號碼已在使用中,請檢查")};
    // Asked first so that a refused range takes no allocation number, and again under the lock.
    if (core::Outcome overlap = overlapRefusal(db, a, "")) return {{}, std::move(overlap)};
    core::Counted no =
        core::getbotno("SEQNO", "recpseqno", settings::storedText(settings::named::invoiceSettingHead), '1');
    if (!no) return {{}, std::move(no.said)};
    a.tradeno = std::move(no.number);
    {
        db::DataSession s(db);
        core::HeldLock lock(db);
        if (!lock.begin()) return {};
        // Another station may have entered the same range since: one range, one allocation.
        if (core::Outcome overlap = overlapRefusal(db, a, "")) {
            lock.unlockdb();
            return {{}, std::move(overlap)};
        }
        appendAllocation(s, a);
        registerLetters(s, period, letters);
        lock.unlockdb();
    }
    if (tell) tell(core::Outcome::info("新增購買發票序號:" + a.tradeno));
    std::string err;
    if (!setAllocationInUse(db, machno, a.tradeno, &err)) return {a.tradeno, writeRefused(err)};
    return {a.tradeno, {}};
}

std::string switchDoneMessage(std::string_view machno, std::string_view allocation) {
    // The checkout reads the allocation in use afresh for every sale: the sale open goes on with it.
    const std::string no = trimmed(allocation);
    if (settings::on(settings::named::invoiceByStation))
        return "系統參數更新完成:收銀機 " + trimmed(machno) + " 即起使用發票購買序號 " + no + ",不必重新進入本系統";
    return "系統參數更新完成:本機即起使用發票購買序號 " + no +
           ",不必重新進入本系統\n其他收銀機請關閉本系統,重新進入後使用";
}

core::Reply recpseqsetOk(db::Database& db, std::string_view machno, std::string_view newAllocation,
                         std::string_view typedCounter) {
    const std::string chosen = trimmed(newAllocation);
    if (chosen.empty()) return adjustDuplicateCounter(db, allocationInUse(db, machno), typedCounter);
    if (!readAllocation(db, chosen))
        return core::Reply::no(core::Outcome::info("發票購買序號:" + chosen + "不存在,請檢查"));
    // By station, the allocation is the station's: without one nothing would be switched.
    if (settings::on(settings::named::invoiceByStation) && trimmed(machno).empty())
        return core::Reply::no(core::Outcome::info(
            "發票取號為「依機台」,但這筆銷售沒有收銀機台,無法更換發票:請至 密碼建立 為登入的帳號選擇機台,重新登入後再更換"));
    std::string err;
    if (!setAllocationInUse(db, machno, chosen, &err)) return core::Reply::no(writeRefused(err));
    return core::Reply::yes(core::Outcome::info(switchDoneMessage(machno, chosen)));
}

}  // namespace hd::invoices
