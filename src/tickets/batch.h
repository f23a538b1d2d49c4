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

// The typed numbers of a run: `count` numbers from `start` (trimmed), or the refusal to show. The
// last digits() + 1 characters count up and wrap from all nines to all zeros; a start made of digits
// only counts up over its whole length. Exact for starts up to the field's 20 characters.
struct NumberRun {
    std::vector<std::string> numbers;
    core::Outcome refusal;  // none when the run stands
};
int countDigits(long long count);
NumberRun typedRun(const std::string& start, long long count);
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

// The first live stored ticket number that equals a number of `numbers` or begins with one, ""
// when there is none.
std::string storedConflict(db::Database& d, const std::vector<std::string>& numbers);

struct BatchResult {
    BatchOutcome outcome = BatchOutcome::Nothing;
    core::Outcome said;  // why a run is refused, for the window to show
};
// Runs OK of the batch window: builds the numbers (serial ones taken from the counter one by one
// under its lock; they stay used when the run is refused), tests and stores the run.
BatchResult generateBatch(db::DataSession& s, const BatchRequest& r);

// The whole number of tickets a count asks for: a fraction goes to the next whole number above.
long long ticketCount(const std::string& count);

}  // namespace hd::tickets
