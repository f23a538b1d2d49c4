#pragma once
// The report preview's mail button on the desktop's mail program (core::zdmail), and what a
// window says when the mail client did not take a message.
#include <QString>

namespace hd::ui {

// Sets reportUi().sendMail to hand the message to the mail program; a failure's reason goes with
// it, for the caller's message to say under its own.
void useDesktopMail();

// The message of a mail the mail client did not take: `said` as the window words it, with the
// client's reason on the line below ("原因:…") when it gave one.
QString mailFailure(const QString& said, const QString& why);

}  // namespace hd::ui
