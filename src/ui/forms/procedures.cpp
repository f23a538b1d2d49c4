/*
 * Free functions that act on the widget or window Qt reports as focused, active or top-level at
 * the moment of the call; Showinit is handed its window instead. They keep no state of their own,
 * and lookups by object name ignore letter case.
 */
#include "ui/forms/procedures.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

#include "core/globals.h"
#include "core/named/basic.h"
#include "ui/forms/stdforms.h"
#include "ui/reports/printer.h"

namespace hd::ui {

void appendkey(int keyCode, int mode) {
    if (keyCode != 13 || (mode != 1 && mode != 3)) return;
    QWidget* w = QApplication::focusWidget();
    if (!w) return;
    // Both events are posted, not sent, so they are handled after the current key press has
    // finished. The event queue takes ownership of them and deletes them.
    QApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
    QApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier));
}

bool getPrn() {
    QPrinter& p = currentPrinter();
    if (settings::on(settings::named::pageSetupOnPick)) {
        QPageSetupDialog d(&p, QApplication::activeWindow());
        return d.exec() == QDialog::Accepted;
    }
    QPrintDialog d(&p, QApplication::activeWindow());
    return d.exec() == QDialog::Accepted;
}

bool isnullobj(const QString& name) {
    QString head = name.section('.', 0, 0).trimmed();
    // Without this an empty name would match any top-level widget that has no object name.
    if (head.isEmpty()) return false;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName().compare(head, Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool isSenabled(const QString& path) {
    QWidget* w = QApplication::activeWindow();
    if (!w) return false;
    QStringList parts = path.split('.', Qt::SkipEmptyParts);
    if (parts.isEmpty()) return false;
    QString member = parts.takeLast();
    QObject* o = w;
    for (const QString& p : parts) {
        // A step that names the object already reached is skipped, so the path may begin with the
        // window's own name.
        if (o->objectName().compare(p, Qt::CaseInsensitive) == 0) continue;
        QObject* child = nullptr;
        for (QObject* c : o->findChildren<QObject*>())
            if (c->objectName().compare(p, Qt::CaseInsensitive) == 0) {
                child = c;
                break;
            }
        if (!child) return false;
        o = child;
    }
    // A property the object does not have gives an invalid QVariant, which is answered as false.
    QVariant v = o->property(member.toLatin1().constData());
    return v.isValid() && v.toBool();
}

void Showinit(StdForms& w, const QVariant& key, int top, int left) {
    w.pkeyvalue = key;
    w.move(left, top);
    if (db::Cursor* c = w.session().cursor("ctm_sv")) c->requery();
}

}  // namespace hd::ui
