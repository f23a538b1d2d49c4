#include "tickets/batch.h"

#include <cctype>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string_view>
#include <unordered_set>

#include "core/tables.h"
#include "platform/db/database.h"
#include "platform/db/session.h"
#include "platform/text/cp950.h"
#include "platform/text/decimal.h"
#include "tickets/ticket.h"

namespace hd::tickets {

namespace {

bool allDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// `digits` plus k, in as many places as `digits` has, carries beyond them dropped.
std::string addInPlace(std::string digits, long long k) {
    std::string add = std::to_string(k);
    int carry = 0;
    auto a = static_cast<long long>(add.size()) - 1;
    for (auto i = static_cast<long long>(digits.size()) - 1; i >= 0; --i, --a) {
        int sum =
            (digits[static_cast<size_t>(i)] - '0') + carry + (a >= 0 ? add[static_cast<size_t>(a)] - '0' : 0);
        carry = sum / 10;
        digits[static_cast<size_t>(i)] = static_cast<char>('0' + sum % 10);
        if (a < 0 && carry == 0) break;
    }
    return digits;
}

const char* const kExists = "此票券號碼已產生過";

}  // namespace

double leadingNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    size_t j = i;
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) ++j;
    const size_t digitsFrom = j;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
    if (j < text.size() && text[j] == '.') {
        ++j;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
    }
    if (j == digitsFrom || (j == digitsFrom + 1 && text[digitsFrom] == '.')) return 0;
    std::string n = text.substr(i, j - i);
    if (n[0] == '+') n.erase(0, 1);
    if (n.back() == '.') n.pop_back();
    const auto d = Decimal::parse(n);
    return d ? d->toDouble() : 0;
}

long long ticketCount(const std::string& count) {
    return static_cast<long long>(std::ceil(leadingNumber(count)));
}

int countDigits(long long count) {
    return static_cast<int>(std::to_string(count < 0 ? -count : count).size());
}

core::Outcome startRefusal(const std::string& start, long long count) {
    const std::string s(cp950::trim(start));
    if (static_cast<long long>(s.size()) <= countDigits(count) + 1)
        return core::Outcome::info("起始號碼輸入有誤請檢查");
    return {};
}

NumberRun typedRun(const std::string& start, long long count) {
    NumberRun run;
    const std::string s(cp950::trim(start));
    run.refusal = startRefusal(s, count);
    if (run.refusal) return run;
    const size_t tail = static_cast<size_t>(countDigits(count)) + 1;
    const std::string head = s.substr(0, s.size() - tail), digits = s.substr(s.size() - tail);
    if (!allDigits(digits)) {
        run.refusal = core::Outcome::info("尾碼" + std::to_string(tail) + "碼不為數字,請檢查");
        return run;
    }
    // A start of digits only counts over its whole length; any other keeps its head and counts the tail.
    const bool whole = allDigits(s);
    for (long long k = 0; k < count; ++k)
        run.numbers.push_back(whole ? addInPlace(s, k) : head + addInPlace(digits, k));
    return run;
}

core::Outcome daysRefusal(const Date& issued, const std::string& days) {
    if (issued.isEmpty()) return {};
    static const Date first = *Date::fromYmd(1, 1, 1), last = *Date::fromYmd(9999, 12, 31);
    const double d = leadingNumber(days);
    if (d > issued.daysTo(last))
        return core::Outcome::info("有效天數超出日期範圍,最多" + std::to_string(issued.daysTo(last)) +
                                   "天,請檢查");
    if (d < issued.daysTo(first))
        return core::Outcome::info("有效天數超出日期範圍,最少" + std::to_string(issued.daysTo(first)) +
                                   "天,請檢查");
    return {};
}

std::string storedConflict(db::Database& d, const std::vector<std::string>& numbers) {
    if (numbers.empty()) return {};
    const db::Catalogue& cat = d.catalogue();
    const db::Sql ticketno = db::Sql::fieldName(*cat.table("TICKET"), "ticketno");
    std::unordered_set<std::string_view> run;
    std::set<size_t> lengths;
    std::string_view low = numbers.front(), high = numbers.front();
    for (const std::string& n : numbers) {
        run.insert(n);
        lengths.insert(n.size());
        if (cp950::compare(n, low) < 0) low = n;
        if (cp950::compare(n, high) > 0) high = n;
    }
    // One ordered read of the number's index from the lowest number of the run: a stored number
    // that begins with a number of the run comes at or after it, and once a stored number is past
    // the highest without beginning with one of the run, none after it can.
    std::string found;
    d.query(db::Sql("SELECT ") + ticketno + " FROM " + db::Sql::tableName(cat, "TICKET") +
                R"( WHERE "_del" = 0 AND )" + ticketno + " >= ? ORDER BY " + ticketno,
            {std::string(low)}, [&](const db::RowReader& row) {
                const std::string stored = row.text(0);
                for (size_t n : lengths)
                    if (stored.size() >= n && run.count(std::string_view(stored).substr(0, n))) {
                        found = stored;
                        return false;
                    }
                return cp950::compare(stored, high) <= 0;
            });
    return found;
}

BatchResult generateBatch(db::DataSession& s, const BatchRequest& r) {
    const std::string start(cp950::trim(r.start));
    const double asked = leadingNumber(r.count);
    if (start.empty() || asked == 0) return {BatchOutcome::Nothing, {}};
    // A validity beyond what a date can hold is refused before a serial number is taken.
    if (core::Outcome no = daysRefusal(r.issued, r.days)) return {BatchOutcome::Refused, std::move(no)};
    const long long count = ticketCount(r.count);
    const bool serial = serialTicketNumbers();
    NumberRun run;
    if (serial) {
        run.refusal = startRefusal(start, count);
        if (!run.refusal)
            for (long long k = 0; k < count; ++k) {
                core::Counted no = ticketNumber('1');  // taken under the counter's lock, never given back
                if (!no) return {BatchOutcome::Refused, std::move(no.said)};  // the counter is full
                run.numbers.push_back(std::move(no.number));
            }
    } else {
        run = typedRun(start, count);
    }
    if (run.refusal) return {BatchOutcome::Refused, run.refusal};

    db::Database& d = s.db();
    const db::Catalogue& cat = d.catalogue();
    const db::TableDef& tk = *cat.table("TICKET");
    const std::string goodno(cp950::rtrim(r.goodno));
    int64_t remains = 0;
    if (!cp950::trim(goodno).empty()) {
        const db::TableDef& g = *cat.table("GOODS");
        d.query(db::Sql("SELECT ") + db::Sql::fieldName(g, "ticktimes") + " FROM " +
                    db::Sql::tableName(cat, "GOODS") + R"( WHERE "_del" = 0 AND )" +
                    db::Sql::fieldName(g, "goodno") + " = ? LIMIT 1",
                {goodno}, [&](const db::RowReader& row) {
                    remains = row.int64(0);
                    return false;
                });
    }
    const Date until =
        r.issued.isEmpty() ? Date() : r.issued.addDays(static_cast<int>(leadingNumber(r.days)));
    auto bind = [&](const char* field, const db::Value& v) { return d.fieldValue("TICKET", field, v); };
    const db::SqlValue good = bind("goodno", db::Value(goodno)),
                       issued = bind("datadate", db::Value(r.issued)),
                       valid = bind("atvdate", db::Value(until)), uses = bind("remains", db::Value(remains));

    // The test and the writes in one write transaction: no other station can store one of the
    // numbers in between, and other stations wait only for one read of the index and the rows.
    std::string error;
    std::string taken;
    try {
        core::HeldLock lock(d);  // the save's write lock, waited for as every save waits
        if (!lock.begin()) throw std::runtime_error("locked");
        taken = storedConflict(d, run.numbers);
        if (taken.empty()) {
            // Rows without a number are what an interrupted add leaves behind.
            d.execute(db::Sql("UPDATE ") + db::Sql::tableName(cat, "TICKET") +
                      R"( SET "_del" = 1 WHERE "_del" = 0 AND )" + db::Sql::fieldName(tk, "ticketno") +
                      " = ''");
            const db::Sql insert =
                db::Sql("INSERT INTO ") + db::Sql::tableName(cat, "TICKET") + " (" +
                db::Sql::fieldName(tk, "ticketno") + ", " + db::Sql::fieldName(tk, "goodno") + ", " +
                db::Sql::fieldName(tk, "datadate") + ", " + db::Sql::fieldName(tk, "atvdate") + ", " +
                db::Sql::fieldName(tk, "remains") + ") VALUES (?, ?, ?, ?, ?)";
            for (const std::string& no : run.numbers)
                d.execute(insert, {bind("ticketno", db::Value(no)), good, issued, valid, uses});
            lock.unlockdb();
        }
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!taken.empty()) return {BatchOutcome::Refused, core::Outcome::info(kExists)};
    if (!error.empty()) return {BatchOutcome::Refused, core::Outcome::info("票券資料無法存檔: " + error)};
    return {BatchOutcome::Done, {}};
}

}  // namespace hd::tickets
