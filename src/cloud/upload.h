#pragma once
// The upload run without a window: the run context read from the settings, the steps in their
// fixed order, and the sales step. Each step reads its local rows into a work table, sends them
// through the component and hands back its own failure; an existence query that fails ends the run.
#include <functional>
#include <string>
#include <vector>

#include "cloud/component.h"
#include "core/outcome.h"
#include "platform/text/dates.h"

namespace hd::db {
class Cursor;
class DataSession;
}  // namespace hd::db

namespace hd::cloud {

// What every step of one run shares (string 7 of the settings, read when the run starts).
struct RunContext {
    char mark = '0';      // 7/221: '0' replace, '1' ignore
    int kind = 0;         // 7/223: the back-office kind 0..4
    std::string dept;     // 7/182, 10 places as stored
    std::string company;  // 7/192 (10 places) when 7/224 is '1', else "00"
    std::string clerk;    // 7/202, 10 places
    Keys keys;            // the API keys trimmed, company and department
    std::string mode() const { return kind == 2 ? "1" : "0"; }
};
RunContext readRunContext();

// The company-prefixed key: company and number, each with blanks trimmed at both ends.
std::string prefixedKey(const std::string& company, const std::string& number);

using Progress = std::function<void(const std::string& line)>;

struct DateRange {
    Date from, to;
};

// Which steps run, with their ranges (inclusive).
struct RunChoice {
    bool sales = false, purchases = false, members = false, goods = false, suppliers = false, shifts = false,
         staff = false, warehouses = false, attendance = false;
    DateRange salesRange, purchaseRange, memberRange, goodsRange, supplierRange, attendanceRange;
};

enum class RunEnd {
    Finished,       // every ticked step ran
    NoComponent,    // the component could not be created; nothing was sent
    ChannelFailed,  // an existence query failed; later steps did not run
    Cancelled       // the user cancelled a call: said, with the steps done before it
};

// What a cancelled exchange says: the steps that were done before the cancel (by their captions);
// what they sent stays sent.
core::Outcome cancelledRun(const std::vector<std::string>& done);

// One upload run: the opening audit entry, the component, the ticked steps in order. What each
// step has to say, a missing component and a cancel are said through `tell` as they come; the
// caller shows the end message.
RunEnd uploadRun(db::DataSession& s, const RunChoice& choice, const core::Tell& tell,
                 const Progress& progress = {});

// A step's end: whether the run goes on.
struct StepResult {
    bool runEnded = false;
    std::string failureCode;  // sales: five characters, '1' for each flag still true
    int sent = 0;             // records whose messages all went through
    core::Outcome said;       // the step's failure or its broken channel, for the run to say
};

StepResult uploadSales(db::DataSession& s, WebService& ws, const RunContext& ctx, const DateRange& range,
                       const Progress& progress = {});

// The purchases step: kind 3 only, every header sent (the ignore mark does not act), its lines once
// the back office holds the header.
StepResult uploadPurchases(db::DataSession& s, WebService& ws, const RunContext& ctx, const DateRange& range,
                           const Progress& progress = {});

// The members and goods steps: an existence query, then an insert or an update command.
StepResult uploadMembers(db::DataSession& s, WebService& ws, const RunContext& ctx, const DateRange& range);
StepResult uploadGoods(db::DataSession& s, WebService& ws, const RunContext& ctx, const DateRange& range);

// The steps of one message per record; shifts, staff and warehouses go whole on every run.
StepResult uploadSuppliers(db::DataSession& s, WebService& ws, const RunContext& ctx, const DateRange& range);
StepResult uploadShifts(db::DataSession& s, WebService& ws, const RunContext& ctx);
StepResult uploadStaff(db::DataSession& s, WebService& ws, const RunContext& ctx);
StepResult uploadWarehouses(db::DataSession& s, WebService& ws, const RunContext& ctx);
StepResult uploadAttendance(db::DataSession& s, WebService& ws, const RunContext& ctx, const DateRange& range,
                            const Progress& progress = {});

// The message texts the sales step sends, for one sale (the current row of `sale`) and its lines.
std::string salesHeaderMessage(db::Cursor& sale, const RunContext& ctx, const std::string& dept);
std::string salesLinesMessage(db::DataSession& s, db::Cursor& sale, db::Cursor& lines, const RunContext& ctx);
// The purchase messages, for one purchase (the current row of `inp`) and its lines.
std::string purchaseHeaderMessage(db::Cursor& inp, const RunContext& ctx);
std::string purchaseLinesMessage(db::Cursor& inp, db::Cursor& lines, const RunContext& ctx);

}  // namespace hd::cloud
