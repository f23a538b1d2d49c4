#pragma once
// The shift and staff pickers other windows open.
#include <QString>

#include "core/outcome.h"
#include "platform/db/session.h"

class QWidget;

namespace hd::staff {

// Whether the shift master holds a shift (a shift change and the shift pickers need one), and what is
// said when it holds none: that no shift exists and where one is made.
bool anyShift(db::Database& db);
inline core::Outcome noShiftNotice() {
    return core::Outcome::info("尚未建立任何班別:請先至 主選單 →「班別建立」建立班別");
}
inline core::Outcome noShiftChange() {
    return core::Outcome::info("尚未建立任何班別,無法換班:請先至 主選單 →「班別建立」建立班別");
}

// Every shift in name order; answers the chosen shift's name as stored (20 places), "" when cancelled.
// With no shift at all it says so (noShiftNotice) and answers "".
QString seekpossch(db::DataSession& callerSession, QWidget* parent = nullptr);
// Every shift in name order; a tap on the number (or OK) answers the shift's number as stored
// (10 places); a tap elsewhere only makes the row current; "" when cancelled.
QString seekpossch2(db::DataSession& callerSession, QWidget* parent = nullptr);
// The shifts of the cursor selected in the caller's session (fields schno, schname, scbdate,
// scedate), in its order; a tap on the name (or OK) answers that row's number, cancel 10 blanks.
QString lookpossch(db::DataSession& callerSession, QWidget* parent = nullptr);

// Staff from the start text on, in number order; answers the chosen staff number, "" when cancelled.
QString seeksales(db::DataSession& callerSession, const QString& start = QString(),
                  QWidget* parent = nullptr);

}  // namespace hd::staff
