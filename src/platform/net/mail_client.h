#pragma once
// Handing a message to the desktop's mail program (xdg-email), where the user finishes and sends it.
// The texts go to the program as separate arguments, never through a shell.
#include <QString>
#include <QStringList>

namespace hd::net {

struct MailDraft {
    QString to, subject, body, attachment;  // each may be blank; blanks are left out
};

// The arguments for xdg-email.
QStringList mailClientArguments(const MailDraft& d);

struct MailClientResult {
    bool ok = false;
    QString error;  // why the mail program could not take the message, as the user reads it
};

// Runs `program` (xdg-email by default) with the draft. It waits a few seconds for the program's
// answer; a mail program still open after that has taken the message.
MailClientResult openMailClient(const MailDraft& d, const QString& program = "xdg-email");

}  // namespace hd::net
