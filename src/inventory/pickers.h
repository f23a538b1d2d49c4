#pragma once
// The cashier station picker other windows open.
#include <QString>

#include "platform/db/session.h"

class QWidget;

namespace hd::inventory {

// Stations from the start code on; answers the chosen station code, "" when cancelled.
QString seekmach(db::DataSession& callerSession, const QString& start = QString(), QWidget* parent = nullptr);

}  // namespace hd::inventory
