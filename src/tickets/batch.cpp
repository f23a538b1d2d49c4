#include "tickets/batch.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string_view>
#include <unordered_set>

#include "core/data_errors.h"
#include "core/tables.h"
#include "core/task.h"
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

using Wide = unsigned __int128;

Wide valueOf(std::string_view digits) {
    Wide v = 0;
    for (char c : digits) v = v * 10 + static_cast<unsigned>(c - '0');
    return v;
}

// `v` written in exactly `width` places, zero-padded.
std::string placesOf(Wide v, size_t width) {
    std::string out(width, '0');
    for (size_t i = width; i-- > 0 && v > 0; v /= 10) out[i] = static_cast<char>('0' + static_cast<int>(v % 10));
    return out;
}

// The numbers of a counter or a caller, held as they are.
class ListedNumbers final : public RunNumbers {
public:
    explicit ListedNumbers(const std::vector<std::string>& n) : n_(n), set_(n.begin(), n.end()) {
        for (const std::string& x : n) lengths_.insert(x.size());
    }
    long long size() const override { return static_cast<long long>(n_.size()); }
    std::string at(long long k) const override { return n_[static_cast<size_t>(k)]; }
    bool holds(std::string_view number) const override { return set_.count(std::string(number)) > 0; }
    std::string lowest() const override {
        return *std::min_element(n_.begin(), n_.end(),
                                 [](const auto& a, const auto& b) { return cp950::compare(a, b) < 0; });
    }
    std::string highest() const override {
        return *std::max_element(n_.begin(), n_.end(),
                                 [](const auto& a, const auto& b) { return cp950::compare(a, b) < 0; });
    }
    std::vector<size_t> lengths() const override { return {lengths_.begin(), lengths_.end()}; }

private:
    const std::vector<std::string>& n_;
    std::unordered_set<std::string> set_;
    std::set<size_t> lengths_;
};

const char* const kExists = "此票券號碼已產生過";
const char* const kCancelled = "票券產生已取消,未存入任何票券";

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

TypedNumbers::TypedNumbers(std::string head, const std::string& tail, long long count)
    : head_(std::move(head)), width_(tail.size()), first_(valueOf(tail)), modulus_(1), count_(count) {
    for (size_t i = 0; i < width_; ++i) modulus_ *= 10;
}

std::string TypedNumbers::at(long long k) const {
    return head_ + placesOf((first_ + static_cast<Wide>(k)) % modulus_, width_);
}

bool TypedNumbers::holds(std::string_view number) const {
    if (number.size() != head_.size() + width_ || number.substr(0, head_.size()) != head_) return false;
    const std::string_view tail = number.substr(head_.size());
    if (!allDigits(std::string(tail))) return false;
    return (valueOf(tail) + modulus_ - first_) % modulus_ < static_cast<Wide>(count_);
}

// A run that wraps from all nines to all zeros covers the whole of its head's stretch.
std::string TypedNumbers::lowest() const {
    return first_ + static_cast<Wide>(count_) > modulus_ ? head_ + std::string(width_, '0') : at(0);
}
std::string TypedNumbers::highest() const {
    return first_ + static_cast<Wide>(count_) > modulus_ ? head_ + std::string(width_, '9') : at(count_ - 1);
}

TypedRun typedNumbers(const std::string& start, long long count) {
    TypedRun run;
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
    if (allDigits(s))
        run.numbers.emplace("", s, std::max(count, 0LL));
    else
        run.numbers.emplace(head, digits, std::max(count, 0LL));
    return run;
}

NumberRun typedRun(const std::string& start, long long count) {
    NumberRun run;
    const TypedRun typed = typedNumbers(start, count);
    run.refusal = typed.refusal;
    if (typed.numbers)
        for (long long k = 0; k < typed.numbers->size(); ++k) run.numbers.push_back(typed.numbers->at(k));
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

std::string storedConflict(db::Database& d, const RunNumbers& run) {
    if (run.size() <= 0) return {};
    const db::Catalogue& cat = d.catalogue();
    const db::Sql ticketno = db::Sql::fieldName(*cat.table("TICKET"), "ticketno");
    const std::vector<size_t> lengths = run.lengths();
    const std::string low = run.lowest(), high = run.highest();
    // One ordered read of the number's index from the lowest number of the run: a stored number
    // that begins with a number of the run comes at or after it, and once a stored number is past
    // the highest without beginning with one of the run, none after it can.
    std::string found;
    d.query(db::Sql("SELECT ") + ticketno + " FROM " + db::Sql::tableName(cat, "TICKET") +
                R"( WHERE "_del" = 0 AND )" + ticketno + " >= ? ORDER BY " + ticketno,
            {low}, [&](const db::RowReader& row) {
                const std::string stored = row.text(0);
                for (size_t n : lengths)
                    if (stored.size() >= n && run.holds(std::string_view(stored).substr(0, n))) {
                        found = stored;
                        return false;
                    }
                return cp950::compare(stored, high) <= 0;
            });
    return found;
}

std::string storedConflict(db::Database& d, const std::vector<std::string>& numbers) {
    if (numbers.empty()) return {};
    return storedConflict(d, ListedNumbers(numbers));
}

namespace {

// Serial numbers for a run of `count`: refused up front when the counter cannot give that many
// (it gives 5 digits after its head), else taken together under one hold of the counter's lock, so
// the run is consecutive and a long run holds the other stations' counters for one write only.
BatchResult takeSerial(long long count, std::optional<TypedNumbers>& numbers) {
    core::Counted next = ticketNumber('0');
    if (!next) return {BatchOutcome::Refused, std::move(next.said)};
    const std::string& peeked = next.number;
    const long long first = peeked.size() >= 5 ? std::stoll(peeked.substr(peeked.size() - 5)) : 0;
    if (count > 0 && first + count - 1 > 99999)
        return {BatchOutcome::Refused, core::counterFull("tickseqno", 99999)};
    if (count <= 0) {
        numbers.emplace("", "0", 0);
        return {BatchOutcome::Done, {}};
    }
    // Taken under the counter's lock, never given back; another station may have taken the rest.
    core::Counted taken = ticketNumbers(count);
    if (!taken) return {BatchOutcome::Refused, std::move(taken.said)};
    const std::string& no = taken.number;
    numbers.emplace(no.substr(0, no.size() - 5), no.substr(no.size() - 5), count);
    return {BatchOutcome::Done, {}};
}

// Tests and stores the run in one write transaction: no other station can store one of the numbers
// in between, and other stations wait only for one read of the index and the rows. The numbers are
// made one at a time as they are written, the bar counting them. What clashes comes back in
// `taken`, a failure in `error`; a cancel rolls back and ends the work (core::TaskCancelled).
void storeRun(db::Database& d, const RunNumbers& numbers, const std::string& goodno, const Date& issuedOn,
              const Date& until, core::TaskControl& t, std::string& taken, std::string& error) {
    const db::Catalogue& cat = d.catalogue();
    const db::TableDef& tk = *cat.table("TICKET");
    try {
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
        auto bind = [&](const char* field, const db::Value& v) { return d.fieldValue("TICKET", field, v); };
        const db::SqlValue good = bind("goodno", db::Value(goodno)),
                           issued = bind("datadate", db::Value(issuedOn)),
                           valid = bind("atvdate", db::Value(until)),
                           uses = bind("remains", db::Value(remains));
        core::HeldLock lock(d);  // the save's write lock, waited for as every save waits
        if (!lock.begin()) throw std::runtime_error("locked");
        taken = storedConflict(d, numbers);
        if (!taken.empty()) return;
        // Rows without a number are what an interrupted add leaves behind.
        d.execute(db::Sql("UPDATE ") + db::Sql::tableName(cat, "TICKET") +
                  R"( SET "_del" = 1 WHERE "_del" = 0 AND )" + db::Sql::fieldName(tk, "ticketno") + " = ''");
        const db::Sql insert = db::Sql("INSERT INTO ") + db::Sql::tableName(cat, "TICKET") + " (" +
                               db::Sql::fieldName(tk, "ticketno") + ", " + db::Sql::fieldName(tk, "goodno") +
                               ", " + db::Sql::fieldName(tk, "datadate") + ", " +
                               db::Sql::fieldName(tk, "atvdate") + ", " + db::Sql::fieldName(tk, "remains") +
                               ") VALUES (?, ?, ?, ?, ?)";
        const long long n = numbers.size();
        for (long long k = 0; k < n; ++k) {
            if (k % 500 == 0) {
                if (t.cancelled()) throw core::TaskCancelled();
                t.progress(k, n);
            }
            d.execute(insert, {bind("ticketno", db::Value(numbers.at(k))), good, issued, valid, uses});
        }
        t.progress(n, n);
        lock.unlockdb();
    } catch (const core::TaskCancelled&) {
        throw;
    } catch (const std::exception& e) {
        if (t.cancelled()) throw core::TaskCancelled();  // the interrupt of the cancel
        error = e.what();
    }
}

}  // namespace

BatchResult generateBatch(db::DataSession& s, const BatchRequest& r) {
    const std::string start(cp950::trim(r.start));
    const double asked = leadingNumber(r.count);
    if (start.empty() || asked == 0) return {BatchOutcome::Nothing, {}};
    // A count the box does not take, or a validity beyond what a date can hold, is refused before a
    // serial number is taken.
    if (asked > static_cast<double>(kMostTickets))
        return {BatchOutcome::Refused, core::tooLargeMessage("產生張數", kMostTicketsDigits, 0)};
    if (core::Outcome no = daysRefusal(r.issued, r.days)) return {BatchOutcome::Refused, std::move(no)};
    const long long count = ticketCount(r.count);
    std::optional<TypedNumbers> numbers;
    if (serialTicketNumbers()) {
        if (core::Outcome no = startRefusal(start, count)) return {BatchOutcome::Refused, std::move(no)};
        if (BatchResult taken = takeSerial(count, numbers); taken.outcome == BatchOutcome::Refused)
            return taken;
    } else {
        TypedRun run = typedNumbers(start, count);
        if (run.refusal) return {BatchOutcome::Refused, run.refusal};
        numbers = std::move(run.numbers);
    }
    const std::string goodno(cp950::rtrim(r.goodno));
    const Date until =
        r.issued.isEmpty() ? Date() : r.issued.addDays(static_cast<int>(leadingNumber(r.days)));

    // Tested and written on the data's companion connection, the window painting, with a bar over
    // the run and 取消: a cancel rolls the run back whole (serial numbers taken stay used).
    core::Task task("整批票券產生處理");
    std::string error, taken;
    bool stored = false;
    const bool done = core::onCompanion(task, s.db(), [&](db::Database& d, core::TaskControl& t) {
        t.say("票券產生中…");
        t.progress(0, numbers->size());
        storeRun(d, *numbers, goodno, r.issued, until, t, taken, error);
        stored = taken.empty() && error.empty();
    });
    if (!taken.empty()) return {BatchOutcome::Refused, core::Outcome::info(kExists)};
    if (!error.empty()) return {BatchOutcome::Refused, core::Outcome::info("票券資料無法存檔: " + error)};
    // A cancel that came after the run was stored leaves it stored, and the window closes as ever.
    if (!done && !stored) return {BatchOutcome::Refused, core::Outcome::info(kCancelled)};
    return {BatchOutcome::Done, {}};
}

}  // namespace hd::tickets
