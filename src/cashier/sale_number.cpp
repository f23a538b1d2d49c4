#include "cashier/sale_number.h"

#include <cstdio>

#include "cashier/reads.h"
#include "core/counters.h"
#include "core/globals.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "core/tables.h"
#include "platform/text/cp950.h"

namespace hd::cashier {

namespace {

std::string zeroPad(long long n, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld", width, n);
    return buf;
}

long long digitsAt(const std::string& s, size_t from, size_t count) {
    if (s.size() < from + count) return -1;
    long long n = 0;
    for (size_t i = from; i < from + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return -1;
        n = n * 10 + (s[i] - '0');
    }
    return n;
}

// The highest serial of `digits` digits right after `prefix` among stored sale numbers that are
// exactly the prefix and the serial; -1 when none is. Numbers of another form take no part.
long long highestStored(db::Database& db, const std::string& prefix, int digits) {
    const int64_t width = static_cast<int64_t>(prefix.size()) + digits;
    // Numbers of one width with the same head sort as their serials do, so the first of the head's
    // range, from the top, whose serial is all digits holds the highest. The range runs over the
    // number's tag; with no head it is the numbers that start with a digit. Plain comparisons only,
    // so both engines answer it alike.
    std::string from = prefix, to = prefix;
    if (prefix.empty()) {
        from = "0";
        to = ":";  // the character after '9'
    } else if (static_cast<unsigned char>(prefix.back()) < 0x7e) {
        ++to.back();
    } else {
        to.clear();  // no bound above: the head alone decides, row by row
    }
    long long best = -1;
    auto consider = [&](const db::RowReader& r) {
        const std::string no = r.text(0);
        if (static_cast<int64_t>(no.size()) != width || no.compare(0, prefix.size(), prefix) != 0) return true;
        best = digitsAt(no, prefix.size(), static_cast<size_t>(digits));
        return best < 0;  // on to the next lower number while this one's serial is not digits
    };
    if (!to.empty())
        db.query(R"(SELECT "tradeno"
                    FROM "OUTP"
                    WHERE "_del" = 0 AND "tradeno" >= ? AND "tradeno" < ? AND length("tradeno") = ?
                    ORDER BY "tradeno" DESC)",
                 {from, to, width}, consider);
    else
        db.query(R"(SELECT "tradeno"
                    FROM "OUTP"
                    WHERE "_del" = 0 AND "tradeno" >= ? AND length("tradeno") = ?
                    ORDER BY "tradeno" DESC)",
                 {from, width}, consider);
    return best;
}

// Mode '0': head and five digits, raised past the stored numbers of the head.
SaleNumber serialNumber(db::Database& db, const std::string& head) {
    core::Counted taken = core::getbotno("SEQNO", "outseqno", head, '1');
    if (!taken) return {{}, std::move(taken.said)};
    long long serial = digitsAt(taken.number, head.size(), 5);
    const long long stored = highestStored(db, head, 5);
    if (stored >= 0 && serial <= stored) {
        serial = stored + 1;
        if (serial > 99999) return {{}, core::counterFull("outseqno", 99999)};
        db.execute(R"(UPDATE "SEQNO" SET "outseqno" = ? WHERE "_del" = 0)", {head + zeroPad(serial, 5)});
    }
    return {head + zeroPad(serial, 5), {}};
}

// Modes '2' and '3': the period's serial from OSEQNO, raised past the stored numbers of the period.
SaleNumber periodNumber(db::Database& db, const std::string& head, const std::string& period, int digits) {
    core::Counted taken =
        core::getbotn("OSEQNO", "seqno", head, '1', "", period, digits, digits == 2 ? '0' : '1');
    if (!taken) return {{}, std::move(taken.said)};
    long long serial = digitsAt(taken.number, head.size() + period.size(), static_cast<size_t>(digits));
    const long long stored = highestStored(db, head + period, digits);
    if (stored >= 0 && serial <= stored) {
        serial = stored + 1;
        const long long limit = digits == 2 ? 99 : 9999;
        if (serial > limit) return {{}, core::counterFull("seqno", limit)};
        db.execute(R"(UPDATE "OSEQNO" SET "seqno" = ? WHERE "_del" = 0 AND substr("seqno", 1, ?) = ?)",
                   {period + zeroPad(serial, digits), static_cast<int64_t>(period.size()), period});
    }
    return {head + period + zeroPad(serial, digits), {}};
}

}  // namespace

char numberingMode() {
    const int m = settings::choice(settings::named::saleNumbering);
    return m >= 0 && m <= 4 ? char('0' + m) : '1';
}

SaleNumber takeSaleNumber(db::Database& db, const Date& saleDate) {
    core::Globals& g = core::globals();
    const char mode = numberingMode();
    if (mode == '1') return {};
    const bool roc = settings::rocYears(g.flags);
    const std::string head = settings::text(settings::named::saleHead, g.flags);
    // The take and the raise under one lock: no station takes from the counter in between. What
    // there is to say is said by the caller, once the lock is let go.
    core::HeldLock lock(db);
    if (!lock.lockfdb()) return {};
    SaleNumber number;
    switch (mode) {
        case '0':
            number = serialNumber(db, head);
            break;
        case '2':
            number = periodNumber(db, "", core::periodPrefix(saleDate, '2', roc), 2);
            break;
        case '3':
            number = periodNumber(db, head, core::periodPrefix(saleDate, '3', roc), 4);
            break;
        case '4': {
            core::Counted taken = core::getbotnom2("SEQNO", "outseqno", settings::einvoiceShortCode(), '1',
                                                   "", "OUTP", "tradeno");
            number = {std::move(taken.number), std::move(taken.said)};
            break;
        }
        default:
            break;
    }
    if (number.number.empty()) return number;  // the lock's scope rolls back anything half done
    lock.unlockdb();
    return number;
}

bool saleNumberStored(db::Database& db, std::string_view tradeno) {
    const std::string key(cp950::rtrim(tradeno));
    if (key.empty()) return false;
    return readFirst(db, "OUTP", db::Sql(R"("tradeno" = ?)"), {keyText(key, 10)}, R"("tradeno")").has_value();
}

core::Outcome customNumberBlank() {
    return core::Outcome::info("請輸入銷售單號");
}

core::Outcome customNumberTaken() {
    return core::Outcome::info("此銷售單號已存在,請重新輸入");
}

core::Outcome customNumberRefusal(db::Database& db, std::string_view number) {
    if (cp950::trim(number).empty()) return customNumberBlank();
    if (saleNumberStored(db, number)) return customNumberTaken();
    return {};
}

}  // namespace hd::cashier
