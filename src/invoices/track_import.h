#pragma once
// The government platform's track-allocation CSV (the window getrecpseq2): one allocation per
// track and range of a chosen period, recorded under a chosen company; and the sample file that
// shows its columns.
#include <string>
#include <vector>

#include "invoices/recpseq.h"
#include "platform/db/database.h"
#include "platform/text/dates.h"

namespace hd::invoices {

// One range of the file: its months (yyyMM), track, first and last number, each trimmed.
struct TrackRow {
    std::string brecpmoth, erecpmoth, head, init, final;
};
// The rows of the file by position (column 4 the period "yyy/mm ~ yyy/mm", 5 the track, 6 and 7 the
// range), each field cut to its width; the heading skipped. nullopt when it cannot be read.
std::optional<std::vector<TrackRow>> readTrackFile(const std::string& path);

// The import, its checks in order, each refusal said; every range of the typed period (its begin
// or its end month) added as an allocation of `titleno` in one transaction, a range already
// recorded for the same months, or sharing numbers with another allocation of the period, refused
// with a message of its own. The counter of a range is its first number − 1 ("-1" for 00000000). Ends with "S
// 匯入完成" or "S存檔不成功,請重存!". Returns the allocations added, -1 when refused or failed.
long long importTracks(db::Database& db, const std::string& path, const std::string& titleno,
                       const std::string& brecpmoth, const std::string& erecpmoth, const Date& today);

// Ranges of allocations `a` added in one write transaction, each numbered from the counter first
// (so a refused one keeps the number it took); a range already recorded for the same months, track
// and numbers (or added before it here) is refused with its message, and so is one that shares
// numbers with another allocation of the period (overlapRefusal), both under the write lock. Returns the rows
// added, -1 when the numbers or the save failed ("S存檔不成功,請重存!" said). `addedKeys` gets their numbers.
long long addAllocations(db::Database& db, std::vector<Allocation> a,
                         std::vector<std::string>* addedKeys = nullptr);

// The sample file `taxrecp.csv` in `folder`; its path, or "" when it could not be written.
std::string writeTrackSample(const std::string& folder);

}  // namespace hd::invoices
