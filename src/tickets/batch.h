#pragma once
// Batch ticket generation (ttickadd): a run of consecutive TICKET rows of one item in one step.
// Logic over the ticket window's data session; the window is thin over it.
//
// The run is stored in one write transaction that tests it first: no number of the run may equal a
// live stored number or be the beginning of one. A test outside that transaction would let two
// stations store the same typed run between test and write. The test is one ordered read of the
// number's index over the run's stretch, so a run costs the same however many tickets are stored.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/outcome.h"
#include "platform/text/dates.h"

namespace hd::db {
class DataSession;
class Database;
}  // namespace hd::db

namespace hd::tickets {

// A text read as a number the way the form's number boxes read it: the leading number after blanks
// ("12ab" is 12), 0 when the text does not begin with one.
double leadingNumber(const std::string& text);

// What the operator typed.
struct BatchRequest {
    Date issued;         // 發行日期
    std::string days;    // 有效天數
    std::string start;   // 起始號碼 (the peeked serial number in serial mode)
    std::string count;   // 產生張數
    std::string goodno;  // 品項代號, possibly blank
};

// The numbers of a run, made one at a time so that a run is never held whole: how many, the k-th,
// whether a number is one of them, and the lowest and highest of them in the order of the number's
// index (code page 950 bytes).
class RunNumbers {
public:
    virtual ~RunNumbers() = default;
    virtual long long size() const = 0;
    virtual std::string at(long long k) const = 0;
    virtual bool holds(std::string_view number) const = 0;
    virtual std::string lowest() const = 0;
    virtual std::string highest() const = 0;
    virtual std::vector<size_t> lengths() const = 0;  // the lengths the numbers have
};

// The typed numbers of a run: `count` numbers from `start` (trimmed). The last digits() + 1
// characters count up and wrap from all nines to all zeros; a start made of digits only counts up
// over its whole length. Exact for starts up to the field's 20 characters.
class TypedNumbers final : public RunNumbers {
public:
    TypedNumbers(std::string head, const std::string& tail, long long count);
    long long size() const override { return count_; }
    std::string at(long long k) const override;
    bool holds(std::string_view number) const override;
    std::string lowest() const override;
    std::string highest() const override;
    std::vector<size_t> lengths() const override { return {head_.size() + width_}; }

private:
    std::string head_;
    size_t width_;
    unsigned __int128 first_, modulus_;
    long long count_;
};

// The typed run of `start` and `count` as the batch window makes it, or the refusal to show.
struct TypedRun {
    std::optional<TypedNumbers> numbers;
    core::Outcome refusal;  // none when the run stands
};
TypedRun typedNumbers(const std::string& start, long long count);

// The same run written out, for a few numbers (tests, small runs).
struct NumberRun {
    std::vector<std::string> numbers;
    core::Outcome refusal;  // none when the run stands
};
int countDigits(long long count);
NumberRun typedRun(const std::string& start, long long count);

// The most tickets one run makes: "產生張數" takes no more (a barcode scanned into it is refused, not
// made into a run that holds the other stations' saves for minutes).
inline constexpr long long kMostTickets = 99999;
inline constexpr int kMostTicketsDigits = 5;
// The length test both modes share (none when the start is long enough for the count).
core::Outcome startRefusal(const std::string& start, long long count);

enum class BatchOutcome {
    Nothing,  // blank start or a count of 0: the window stays open without a word
    Refused,  // nothing added (why in `said`); the window stays open
    Done,     // the rows are stored (none for a negative count); the window closes
};

// The refusal of a validity ("有效天數") that takes the issue date past what a date can hold
// (9999-12-31, or before 0001-01-01), naming the most days the box may take; none when it fits.
core::Outcome daysRefusal(const Date& issued, const std::string& days);

// The first live stored ticket number that equals a number of the run or begins with one, ""
// when there is none.
std::string storedConflict(db::Database& d, const RunNumbers& numbers);
std::string storedConflict(db::Database& d, const std::vector<std::string>& numbers);

struct BatchResult {
    BatchOutcome outcome = BatchOutcome::Nothing;
    core::Outcome said;  // why a run is refused, for the window to show
};
// Runs OK of the batch window: refuses a count over kMostTickets, or more serial numbers than the
// counter has left, before anything is taken; builds the numbers (serial ones taken from the
// counter together under one lock; they stay used when the run is refused or cancelled); tests and
// stores the run in one write transaction on the data's companion connection, in a task with a bar
// over the run and 取消, a number made at a time as it is written. A cancel stores none of the run.
BatchResult generateBatch(db::DataSession& s, const BatchRequest& r);

// The whole number of tickets a count asks for: a fraction goes to the next whole number above.
long long ticketCount(const std::string& count);

}  // namespace hd::tickets
