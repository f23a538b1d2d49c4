#pragma once
// The report preview's mail button on the desktop's mail program (core::zdmail).

namespace hd::ui {

// Sets reportUi().sendMail to hand the message to the mail program; a failure's reason goes to
// standard error beside the preview's own message.
void useDesktopMail();

}  // namespace hd::ui
