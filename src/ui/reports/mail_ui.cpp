#include "ui/reports/mail_ui.h"

#include <cstdio>

#include "core/mail.h"
#include "ui/reports/report_dispatch.h"

namespace hd::ui {

void useDesktopMail() {
    reportUi().sendMail = [](const QString& to, const QString& subject, const QString& text,
                             const QString& attachment) {
        std::string why;
        const bool ok = core::zdmail(to.toStdString(), subject.toStdString(), text.toStdString(),
                                     attachment.toStdString(), &why);
        if (!ok) std::fprintf(stderr, "mail: %s\n", why.c_str());
        return ok;
    };
}

}  // namespace hd::ui
