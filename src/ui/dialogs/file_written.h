#pragma once
// The one way the windows say that a file was written: the message names the file alone (its
// folder is not spelled out) and its box carries a button that opens the folder holding it; on a
// desktop without a file manager the button says where the file is instead.
#include <QString>

namespace hd::ui {

// Shows `lead` + the file's name + `tail` (`lead` begins with the message kind, "S…"), offering the
// file's folder. Returns the button pressed, as msgbox does.
int tellFileWritten(const QString& lead, const QString& path, const QString& tail = {});

}  // namespace hd::ui
