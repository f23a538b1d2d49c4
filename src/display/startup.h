#pragma once
// The start-up of the customer display program `guestview`, after load type 1: the program-wide
// values, the lock file that tells the cashier program a display is alive, the hand-over tables
// and the run flag, the main window on the customer's monitor and the display form.
#include <QRect>
#include <QWidget>
#include <string>

#include "core/outcome.h"
#include "display/guestview_form.h"

namespace hd::display {

// The main window by string 5 (core::displayPlace): the form's own size, width 180 by height 185
// (1024 by 768 when they are 0 or blank), at top 190 and left 195; the form fills it.
struct DisplayGeometry {
    QRect main;
    QSize form;
};
DisplayGeometry displayGeometry();

// The main window: no title bar, no border, in the form colour.
class DisplayScreen : public QWidget {
    Q_OBJECT
public:
    DisplayScreen();
};

// Runs the display until it ends; returns the program's exit code: 0, or 2 when the hand-over
// tables cannot be made or written (said once through `tell`, the program's: no window stands yet).
// `version` is the one `--version` prints.
int runGuestview(const std::string& version, DisplayMode mode, const core::Tell& tell);

}  // namespace hd::display
