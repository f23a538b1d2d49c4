#include "platform/net/mail_client.h"

#include <QProcess>

namespace hd::net {

namespace {
constexpr int kStartMs = 5000;
constexpr int kAnswerMs = 5000;

bool blank(const QString& s) {
    return s.trimmed().isEmpty();
}
}  // namespace

QStringList mailClientArguments(const MailDraft& d) {
    // --utf8: the texts are UTF-8 already. --to takes the address as a value, so one starting with
    // '-' or "mailto:" is still just an address.
    QStringList a{"--utf8"};
    if (!blank(d.subject)) a << "--subject" << d.subject;
    if (!blank(d.body)) a << "--body" << d.body;
    if (!blank(d.attachment)) a << "--attach" << d.attachment;
    if (!blank(d.to)) a << "--to" << d.to.trimmed();
    return a;
}

MailClientResult openMailClient(const MailDraft& d, const QString& program) {
    MailClientResult r;
    auto* p = new QProcess;
    p->setProgram(program);
    p->setArguments(mailClientArguments(d));
    p->setStandardInputFile(QProcess::nullDevice());
    p->setStandardOutputFile(QProcess::nullDevice());
    p->start();
    if (!p->waitForStarted(kStartMs)) {
        r.error = "no mail program (" + program + "): " + p->errorString();
        delete p;
        return r;
    }
    if (!p->waitForFinished(kAnswerMs)) {
        // The mail program runs in the foreground of its launcher: the message is in its hands.
        QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
        r.ok = true;
        return r;
    }
    r.ok = p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0;
    if (!r.ok) {
        const QString err = QString::fromLocal8Bit(p->readAllStandardError()).trimmed().left(300);
        switch (p->exitCode()) {
            case 2:
                r.error = "the attachment does not exist";
                break;
            case 3:
                r.error = "no mail program is set up on this desktop";
                break;
            default:
                r.error = "the mail program failed (" + QString::number(p->exitCode()) + ")";
                break;
        }
        if (!err.isEmpty()) r.error += ": " + err;
    }
    delete p;
    return r;
}

}  // namespace hd::net
