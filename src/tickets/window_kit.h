#pragma once
// What the ticket and rental windows share: the session they are opened over, and the tables a
// window opens for itself when its opener lacks them.
#include <string>
#include <vector>

class QWidget;

namespace hd::db {
class DataSession;
}  // namespace hd::db

namespace hd::tickets {

// The session of the window a report or dialog is opened over (the program's when there is none).
db::DataSession& openerSession(QWidget* parent);
// Opens `table` under its own name in lower case, in `order`, when the session lacks it, and notes
// it in `opened` for closeOpened.
void openMissing(db::DataSession& s, const char* table, const char* order, std::vector<std::string>& opened);
void closeOpened(db::DataSession& s, const std::vector<std::string>& opened);

}  // namespace hd::tickets
