// The upload steps that send one message per record (suppliers, shifts, warehouses, attendance):
// an existence query where the step asks one, then the record's message.
#include <optional>

#include "cloud/message.h"
#include "cloud/step_kit.h"
#include "cloud/upload.h"
#include "core/msgbox.h"
#include "core/tables.h"
#include "platform/db/cursor.h"
#include "platform/db/session.h"
#include "platform/text/cp950.h"

namespace hd::cloud {

namespace {

std::string trim(std::string_view s) {
    return std::string(cp950::trim(s));
}

// One upload step as data for runMessageStep. The steps below fill it by position, so a field
// added or moved in the middle shifts the values after it in each of them; the neighbouring bools
// and strings would still compile in the wrong places.
struct MessageStep {
    db::Sql selection;
    db::SqlParams params;
    const char* root;
    const char* list;
    const char* item;
    std::vector<Element> elements;
    std::function<void(db::Cursor&, Record&)> values;
    // The existence query of a record; none: the step asks nothing.
    std::function<std::optional<std::string>(db::Cursor&)> query;
    bool countDecides = true;  // a record present and the ignore mark: nothing is sent
    // When set, the step sends for kind 3 only and always in mode "0"; otherwise it sends for
    // kinds 2 and 3 in the mode of the run context.
    bool kind3Only = false;
    const char* method;
    core::Outcome noChannel;   // said when the existence query finds no channel
    core::Outcome failure;     // ending in "(": the failure code and ")" follow
    std::string failureCode;   // the code a failed upload shows
    bool trimmedDept = false;  // the department argument with blanks removed
    std::function<std::string(db::Cursor&)> progressLine;
};

// Walks the selected rows once. Each row gives one message, which is sent unless the kind does not
// act or the existence count holds it back. The walk stops early in two ways that end differently:
// no channel, where backOfficeCount has already filled the result, and a failed reply, where the
// failure is written after the walk.
StepResult runMessageStep(db::DataSession& s, WebService& ws, const RunContext& ctx, const MessageStep& m,
                          const Progress& progress) {
    StepResult res;
    const std::string alias = core::tempfile('U');
    db::Cursor& rows = s.query(m.selection, m.params, alias);
    const Keys k{ctx.keys.apiKey, ctx.keys.apiSecret, ctx.company, m.trimmedDept ? trim(ctx.dept) : ctx.dept};
    const bool acts = m.kind3Only ? ctx.kind == 3 : (ctx.kind == 2 || ctx.kind == 3);
    const std::string mode = m.kind3Only ? "0" : ctx.mode();
    bool failed = false;
    rows.goTop();
    rows.scan([&](db::Cursor& r) {
        if (progress && m.progressLine) progress(m.progressLine(r));
        // The record points at the live cursor, so its text has to be built before the walk moves
        // on. Entries put into values take the place of the row's fields of the same element name.
        Record rec{&r, {}};
        if (m.values) m.values(r, rec);
        const std::string text = message(m.root, m.list, m.item, itemBody(m.elements, rec));
        // For a kind that does not act, the walk still reads each row, shows its progress line and
        // builds its text, but neither asks nor sends anything; returning true goes on to the next
        // row.
        if (!acts) return true;
        if (m.query) {
            if (const auto q = m.query(r)) {
                const std::optional<long long> found =
                    backOfficeCount(ws, mode, *q, k, m.noChannel, res);
                // The walk stops with failed still false, so the failure text below does not
                // replace the noChannel message already in the result.
                if (!found) return false;
                // With countDecides, a count of 1 and mark '1', the row is passed over and not
                // counted as sent. With a count of 0 or another mark it goes on to the upload.
                if (m.countDecides && *found > 0 && ctx.mark == '1') return true;
            }
        }
        // The first failed reply ends the walk; the rows sent before it stay in res.sent.
        return recordSent(ws.upload(m.method, mode, text, k), res, failed);
    });
    // The reference rows must not be used after this, as its work table is closed.
    if (s.used(alias)) s.close(alias);
    if (failed) {
        core::Outcome said = m.failure;
        // A text ending in "(" with code "01" becomes "…(01)". A text without the bracket, as for
        // the suppliers, is said unchanged, while its code still goes into the result.
        if (said.message.ends_with('(')) said.message += m.failureCode + ")";
        stepFailed(m.failureCode, std::move(said), res);
    }
    return res;
}

}  // namespace

// Takes the suppliers whose datadate lies in the range, both end days included. The dates are
// bound in the order of the two question marks.
StepResult uploadSuppliers(db::DataSession& s, WebService& ws, const RunContext& ctx,
                           const DateRange& range) {
    MessageStep m{
        db::Sql(
            R"(SELECT * FROM "SUP" WHERE "_del" = 0 AND "datadate" BETWEEN ? AND ? ORDER BY "supno")"),
        {range.from.toIso(), range.to.toIso()},
        "Sup",
        "Sups",
        "SupItem",
        elements("T:SupNo,SupName,Tel1,Fax1,Mobtel,Addresss,Addressc,Addressr,Attention,Idno 1/0:Paytype "
                 "3/0:Payday 2/0:Debtday D:DataDate 10/4:Discrate 1/0:Taxmark T:Email,Titleno,Snokey"),
        [&ctx](db::Cursor& r, Record& rec) {
            // Text given here is written as it stands, without being brought to the field's width,
            // so number and name are passed already padded.
            rec.values["SupNo"] = r.padded("supno");
            rec.values["SupName"] = r.padded("supname");
            rec.values["DataDate"] = r.date("datadate");
            rec.values["Titleno"] = ctx.company;
            rec.values["Snokey"] = prefixedKey(ctx.company, r.str("supno"));
        },
        [&ctx](db::Cursor& r) -> std::optional<std::string> {
            // Kind 2 asks by the company-prefixed key, built just as the Snokey element above; the
            // other kinds ask by the padded number, as SupNo carries it. Key and element have to
            // change together, or a supplier already sent would not be found.
            return ctx.kind == 2 ? "SELECT supno FROM lq_sup WHERE snokey = " +
                                       sqlLiteral(prefixedKey(ctx.company, r.str("supno")))
                                 : "SELECT supno FROM lq_sup WHERE supno = " + sqlLiteral(r.padded("supno"));
        },
        true,
        false,
        "Upload_jv_sup",
        core::Outcome::info("無法建立通道,請重新進入系統SUP"),
        core::Outcome::info("廠商檔上傳有問題,請再重新上傳"),
        "0",
        false,
        {}};
    return runMessageStep(s, ws, ctx, m, {});
}

// Sends all undeleted shifts, with no date range. countDecides is false, so a shift the back
// office already holds is sent again whatever the mark; the existence query still matters, because
// a count that cannot be had ends the run.
StepResult uploadShifts(db::DataSession& s, WebService& ws, const RunContext& ctx) {
    MessageStep m{
        db::Sql(R"(SELECT * FROM "POSSCH" WHERE "_del" = 0 ORDER BY "_recno")"),
        {},
        "Possch",
        "Items",
        "Item",
        elements("T:SchNo,SchName,Scbdate,Scedate,Snokey"),
        [&ctx](db::Cursor& r, Record& rec) {
            rec.values["SchNo"] = r.padded("schno");
            rec.values["SchName"] = r.padded("schname");
            rec.values["Snokey"] = prefixedKey(ctx.company, r.str("schno"));
        },
        [&ctx](db::Cursor& r) -> std::optional<std::string> {
            return ctx.kind == 2
                       ? "SELECT schno FROM lq_possch WHERE snokey = " +
                             sqlLiteral(prefixedKey(ctx.company, r.str("schno")))
                       : "SELECT schno FROM lq_possch WHERE schno = " + sqlLiteral(r.padded("schno"));
        },
        false,
        false,
        "Upload_jv_possch",
        core::Outcome::info(ctx.kind == 2 ? "無法建立通道,請重新進入系統lq_possch"
                                          : "無法建立通道,請重新進入系統 lq_possch"),
        core::Outcome::info("班別檔上傳有問題,請再重新上傳("),
        "01",
        false,
        {}};
    return runMessageStep(s, ws, ctx, m, {});
}

// Runs for kind 3 only. With no existence query nothing can hold a warehouse back, so countDecides
// has no effect here and the noChannel message can stay empty.
StepResult uploadWarehouses(db::DataSession& s, WebService& ws, const RunContext& ctx) {
    MessageStep m{db::Sql(R"(SELECT * FROM "STOCK" WHERE "_del" = 0 ORDER BY "_recno")"),
                  {},
                  "Stock",
                  "Stocks",
                  "StockItem",
                  elements("T:StNo,StName"),
                  [](db::Cursor& r, Record& rec) {
                      rec.values["StNo"] = r.padded("stno");
                      rec.values["StName"] = r.padded("stname");
                  },
                  {},
                  true,
                  true,
                  "Upload_jv_stno",
                  {},
                  core::Outcome::info("庫別檔上傳有問題,請再重新上傳("),
                  "01",
                  false,
                  {}};
    return runMessageStep(s, ws, ctx, m, {});
}

StepResult uploadAttendance(db::DataSession& s, WebService& ws, const RunContext& ctx, const DateRange& range,
                            const Progress& progress) {
    // Datadate3 is sent for kind 2 only. The piece goes into the middle of the list because the
    // elements are written in list order: kind 2 gives "… 10/2:Mhour,Ovmhour D:Datadate2,Datadate3
    // T:Schno,…".
    const std::string dates = ctx.kind == 2 ? "D:Datadate2,Datadate3" : "D:Datadate2";
    MessageStep m{
        db::Sql(R"(SELECT *
                   FROM "RNCLASSLOG"
                   WHERE "_del" = 0 AND "datadate" BETWEEN ? AND ?
                   ORDER BY "salesno", "_recno")"),
        {range.from.toIso(), range.to.toIso()},
        "Rnclasslog",
        "Rnclasslogs",
        "RnclasslogItem",
        elements("T:Salesno D:Datadate T:Mtime,Mltime,Ovmtime,Ovmltime 10/2:Mhour,Ovmhour " + dates +
                 " T:Schno,Titleno,Deptno,Psalesno"),
        [&ctx](db::Cursor& r, Record& rec) {
            // These fields go out trimmed instead of at their field width. The values are looked
            // up by element name, so the first letter is raised: "salesno" becomes "Salesno"
            // through 's' - 'a' + 'A' = 'S'. A field added here must be spelled that way in the
            // element list too.
            for (const char* f : {"salesno", "mtime", "mltime", "ovmtime", "ovmltime", "schno"}) {
                std::string name = f;
                name[0] = static_cast<char>(name[0] - 'a' + 'A');
                rec.values[name] = trim(r.str(f));
            }
            rec.values["Titleno"] = ctx.company;
            rec.values["Deptno"] = ctx.dept;
            rec.values["Psalesno"] = ctx.clerk;
        },
        [](db::Cursor& r) -> std::optional<std::string> {
            // The count is by salesno and day. The number is trimmed as in the message, so that
            // both name the same record.
            return "SELECT salesno FROM rn_rnclasslog WHERE salesno = " + sqlLiteral(trim(r.str("salesno"))) +
                   " AND datadate = " + sqlLiteral(r.date("datadate").dtos());
        },
        true,
        false,
        "Upload_jv_rnclasslog",
        core::Outcome::info("無法建立通道,請重新進入系統rn_rnclasslog"),
        core::Outcome::info("出勤檔上傳有問題,請再重新上傳("),
        "10",
        true,
        [](db::Cursor& r) { return "出勤檔資料上傳中.." + trim(r.str("salesno")); }};
    return runMessageStep(s, ws, ctx, m, progress);
}

}  // namespace hd::cloud
