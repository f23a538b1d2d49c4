#pragma once
// The current printer of the program: the one print jobs go to without a dialog.
#include <QPrinter>

namespace hd::ui {

QPrinter& currentPrinter();

}  // namespace hd::ui
