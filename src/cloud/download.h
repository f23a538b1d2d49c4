#pragma once
// The download run without a window: counted, paged fetches of the back office's masters, each
// page read and applied in one write transaction (a page is written whole or not at all), and the
// stock rebuild after goods.
#include <string>

#include "cloud/component.h"
#include "cloud/upload.h"

namespace hd::db {
class Database;
class DataSession;
}  // namespace hd::db

namespace hd::cloud {

enum class Master { Members, Goods, Suppliers, Shifts, Warehouses, Staff };

// String 8 of the settings, read when a run starts.
struct DownloadContext {
    char mode = '0';  // 8/215: '0' replace, anything else adds missing rows only
    int kind = 0;     // 8/216
    Keys keys;        // trimmed keys; company and department with trailing blanks removed
    int pageSize = 100;
    bool companyFilter = false;  // 8/223
    std::string callMode() const { return kind == 3 ? "0" : "1"; }
};
DownloadContext readDownloadContext();

struct PageResult {
    bool ok = false;     // false: nothing of the page was written
    long long rows = 0;  // rows read from the page
    std::string error;
};
// Reads an XML page of `m` and writes its rows in one write transaction. A page that is not well
// formed, lacks a stored column for one of its items, or holds a value too wide for its field
// writes nothing.
PageResult applyPage(db::DataSession& s, Master m, const std::string& xml, char mode, int kind);

struct DownloadChoice {
    bool members = false, goods = false, suppliers = false, shifts = false, warehouses = false, staff = false;
    DateRange memberRange, goodsRange, supplierRange;  // an empty from-date is open
    std::string memberClass, goodsKind, memberFrom, memberTo;
};

enum class DownloadEnd { Finished, NoComponent, Ended, Cancelled };

// One download run; what it has to say goes through `tell` as it comes, the end message included.
DownloadEnd downloadRun(db::DataSession& s, const DownloadChoice& choice, const core::Tell& tell,
                        const Progress& progress = {});

// The query and page condition of a table (the back office's dialect; every value a literal).
struct Selection {
    std::string countQuery, condition;
};
Selection selection(Master m, const DownloadChoice& c, const DownloadContext& ctx);

// The stock rebuild through the purchasing work's own; yes when it stood, and what to say either way.
core::Reply recalculateStock(db::Database& db);

}  // namespace hd::cloud
