#pragma once
// The government platform's track-allocation CSV (the window getrecpseq2): one allocation per
// track and range of a chosen period, recorded under a chosen company; and the sample file that
// shows its columns.
#include <string>
#include <vector>

#include "core/outcome.h"
#include "invoices/recpseq.h"
#include "platform/db/database.h"
#include "platform/text/dates.h"

namespace hd::invoices {

// One range of the file: its months (yyyMM), track, first and last number, each trimmed.
struct TrackRow {
    std::string brecpmoth, erecpmoth, head, init, final;
};
// The rows of the file by position (column 4 the period "yyy/mm ~ yyy/mm", 5 the track, 6 and 7 the
// range), each field cut to its width; the heading skipped. The file is read by the imports' one
// rule (platform/text/import_file.h, at most 8 MB) and checked whole: a heading of at least seven
// fields, and on every row a period of that form, a track of two capital letters and first and last
// numbers of eight digits, the last not below the first. A refusal names the line and leaves no row.
struct TrackFile {
    std::vector<TrackRow> rows;
    std::string refusal;   // the message, "" when the file stands
    bool missing = false;  // no such file
};
TrackFile readTrackFile(const std::string& path);

// The allocations an import added (-1 when it was refused or failed) and what it ends with.
struct TrackImport {
    long long added = -1;
    core::Outcome said;
};

// The import, its checks in order, the first refusal handed back; every range of the typed period
// (its begin or its end month) added as an allocation of `titleno` in one transaction, a range
// already recorded for the same months, or sharing numbers with another allocation of the period,
// refused with a message of its own, told through `tell`. The counter of a range is its first
// number − 1 ("-1" for 00000000). Ends with "匯入完成" or "存檔不成功,請重存!".
TrackImport importTracks(db::Database& db, const std::string& path, const std::string& titleno,
                         const std::string& brecpmoth, const std::string& erecpmoth, const Date& today,
                         const core::Tell& tell);

// Ranges of allocations `a` added in one write transaction, each numbered from the counter first
// (so a refused one keeps the number it took); a range already recorded for the same months, track
// and numbers (or added before it here) is refused with its message, and so is one that shares
// numbers with another allocation of the period (overlapRefusal), both asked under the write lock
// and told through `tell`, in file order, once the lock is let go. The rows added, -1 when the
// numbers (with what the counter said) or the save ("存檔不成功,請重存!") failed. `addedKeys` gets their
// numbers.
TrackImport addAllocations(db::Database& db, std::vector<Allocation> a, const core::Tell& tell,
                           std::vector<std::string>* addedKeys = nullptr);

// The sample file `taxrecp.csv` in `folder`; its path, or "" when it could not be written.
std::string writeTrackSample(const std::string& folder);

}  // namespace hd::invoices
