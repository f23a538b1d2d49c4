#pragma once
// The shift pickers other windows open.
#include <QString>

#include "platform/db/session.h"

class QWidget;

namespace hd::staff {

// Every shift in name order; answers the chosen shift's name as stored (20 places), "" when cancelled.
QString seekpossch(db::DataSession& callerSession, QWidget* parent = nullptr);

}  // namespace hd::staff
