/*
 * Connects the report preview's mail button to the desktop mail program through
 * reportUi().sendMail, and words the message for a mail that was not taken.
 */
#include "ui/reports/mail_ui.h"

#include "core/globals.h"
#include "core/mail.h"
#include "ui/reports/report_ui.h"

namespace hd::ui {

QString mailFailure(const QString& said, const QString& why) {
    if (why.trimmed().isEmpty()) return said;
    return said + (core::globals().english() ? "\nReason: " : "\n原因:") + why.trimmed();
}

void useDesktopMail() {
    reportUi().sendMail = [](const QString& to, const QString& subject, const QString& text,
                             const QString& attachment, QString* why) {
        std::string reason;
        const bool ok = core::zdmail(to.toStdString(), subject.toStdString(), text.toStdString(),
                                     attachment.toStdString(), &reason);
        // A reason is passed on only for a failure, and only when the caller gave a string for it.
        if (!ok && why) *why = QString::fromStdString(reason);
        return ok;
    };
}

}  // namespace hd::ui
