#pragma once
// hourdesk as one call: start-up on the current folder, every window in the window table, the login
// window and its loop, and the end. Returns the program's exit code.
class QApplication;

namespace hd::app {

int runHourdesk(QApplication& app);

}  // namespace hd::app
