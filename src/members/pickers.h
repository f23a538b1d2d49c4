#pragma once
// The staff picker other windows open.
#include <QString>

#include "platform/db/session.h"

class QWidget;

namespace hd::members {

// Staff from the start text on, in number order; answers the chosen staff number, "" when cancelled.
QString seeksales(db::DataSession& callerSession, const QString& start = QString(),
                  QWidget* parent = nullptr);

}  // namespace hd::members
