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
    // The reasons are said to the user under the window's own message.
    if (!p->waitForStarted(kStartMs)) {
        r.error = "本機沒有郵件程式的啟動程式 " + program + "(" + p->errorString() + ")";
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
                r.error = "附件不存在";
                break;
            case 3:
                r.error = "本機桌面沒有設定預設的郵件程式";
                break;
            default: {
                // The launcher's own last word says which program failed.
                const QStringList lines = err.split('\n', Qt::SkipEmptyParts);
                r.error = "郵件程式無法開啟(結束代碼 " + QString::number(p->exitCode()) + ")";
                if (!lines.isEmpty()) r.error += ":" + lines.last().trimmed();
                break;
            }
        }
    }
    delete p;
    return r;
}

}  // namespace hd::net
