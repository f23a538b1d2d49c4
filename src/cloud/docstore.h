#pragma once
// The document-store upload: for each kind of data one JSON file of every selected row, in the
// site's folder `firestore`, handed to the site's helper program there, which writes the items to
// the store. The helper is started with an argument list (no shell) and only from that folder.
#include <string>

#include "cloud/upload.h"

namespace hd::db {
class DataSession;
}

namespace hd::cloud {

enum class DocKind { Members, Goods, Suppliers, Sales, Purchases, BranchStock };

// What every step shares (string 7 and string 1, read when the upload starts).
struct DocContext {
    std::string mode;        // "C1" replace (7/221 '0'), else "C0"
    std::string company;     // 7/192 (10 places) when 7/224 is '1', else "00"
    std::string dept;        // 7/182, 10 places
    std::string clerk;       // 7/202, 10 places
    int amountDecimals = 0;  // 1/252
};
DocContext readDocContext();

// The JSON text of one step (one line: "DataCount" and "DataItem").
std::string docJson(db::DataSession& s, DocKind k, const DocContext& ctx, const DateRange& range,
                    const std::string& goodsFrom = {}, const std::string& goodsTo = {},
                    const Progress& progress = {});

// One step: the JSON files, one helper run; yes when it stood, else no with the step's message.
core::Reply docUpload(db::DataSession& s, DocKind k, const DocContext& ctx, const DateRange& range,
                      const std::string& goodsFrom = {}, const std::string& goodsTo = {},
                      const Progress& progress = {});

}  // namespace hd::cloud
