#pragma once
// The member change log MSEARCHLOG: one row for every save and delete of the member window while
// string 4 position 400 is '1'. Rows are only appended, each on its own, outside the member's own
// transaction: a failed save still leaves its row, and a failed append never stops the member
// window.
#include <QDateTime>
#include <string>

#include "platform/db/session.h"
#include "platform/text/dates.h"

namespace hd::members {

bool changeLogOn();

struct LogRow {
    Date datadate;
    std::string ttime;  // 'HH:MM:SS'; 'HH:MM' on the row of a failed save
    std::string psalesno, ctmno, ctmname, chgtype, bchgmemo, echgmemo, chgmemo;
};

inline constexpr const char* kLogNew = "新增";
inline constexpr const char* kLogEdit = "修改";
inline constexpr const char* kLogDelete = "刪除";
inline constexpr const char* kLogSaved = "存檔成功";
inline constexpr const char* kLogSaveFailed = "存檔失敗!";
inline constexpr const char* kLogDeleted = "刪除成功";
inline constexpr const char* kLogNotDeleted = "放棄刪除/刪除失敗";

// The date and the time of a moment as the log writes them.
LogRow logRowAt(const QDateTime& when, bool withSeconds);

// Appends the row to the cursor over MSEARCHLOG (alias `alias` of the session); false when the
// row could not be written (nothing else changes).
bool appendLog(db::DataSession& s, const std::string& alias, const LogRow& row);

}  // namespace hd::members
