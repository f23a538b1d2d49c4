#pragma once
// The report preview's mail button on the desktop's mail program (core::zdmail).

namespace hd::ui {

// Sets reportUi().sendMail to hand the message to the mail program; a failure's reason goes with
// it, for the caller's message to say under its own.
void useDesktopMail();

}  // namespace hd::ui
