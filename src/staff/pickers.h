#pragma once
// The shift pickers other windows open.
#include <QString>

#include "platform/db/session.h"

class QWidget;

namespace hd::staff {

// Every shift in name order; answers the chosen shift's name as stored (20 places), "" when cancelled.
QString seekpossch(db::DataSession& callerSession, QWidget* parent = nullptr);
// Every shift in name order; a tap on the number (or OK) answers the shift's number as stored
// (10 places); a tap elsewhere only makes the row current; "" when cancelled.
QString seekpossch2(db::DataSession& callerSession, QWidget* parent = nullptr);
// The shifts of the cursor selected in the caller's session (fields schno, schname, scbdate,
// scedate), in its order; a tap on the name (or OK) answers that row's number, cancel 10 blanks.
QString lookpossch(db::DataSession& callerSession, QWidget* parent = nullptr);

}  // namespace hd::staff
