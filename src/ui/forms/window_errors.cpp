#include "ui/forms/window_errors.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QWidget>

#include "core/fatal.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/press.h"
#include "platform/db/engine.h"
#include "platform/db/server.h"
#include "platform/db/value.h"
#include "platform/text/decimal.h"
#include "ui/forms/number_put.h"
#include "ui/forms/stdforms.h"

namespace hd::ui {

namespace {

bool english() {
    return core::globals().english();
}

int g_taken = 0;
std::string g_last;
bool g_saying = false;   // a message of the place is open
std::string g_lastSaid;  // what it said last, and when
qint64 g_lastSaidAt = 0;

}  // namespace

void rollBackOpenWrites() {
    core::Globals& g = core::globals();
    for (db::Database* d : {g.data.get(), g.free.get()}) {
        if (!d) continue;
        for (int guard = 0; d->depth() > 0 && guard < 64; ++guard) {
            try {
                d->rollback();
            } catch (...) {
                // A connection that is gone took its transaction with it; the layer counts down.
            }
        }
    }
}

core::Outcome actionFailure(const core::Outcome& message, std::exception_ptr e) {
    core::Outcome said = message;
    if (const std::string reason = core::errorReason(e); !reason.empty()) said.message += "\n" + reason;
    return said;
}

void sayActionFailed(const core::Outcome& message, std::exception_ptr e, bool unasked) {
    rollBackOpenWrites();
    const core::Outcome said = actionFailure(message, e);
    ++g_taken;
    g_last = core::errorReason(e);
    core::logError("action", message.message + ": " + core::errorText(e));
    // The server out of reach is said once a press: the press's own action says it, not a repaint
    // or a timer meeting it on the way, nor the steps after the one that said it.
    if (core::isServerUnreachable(e) && ((unasked && core::inPress()) || !core::outageToSay())) return;
    const std::string text = said.boxText();
    // One box at a time: an error met while one is open (the window behind it repainting from a
    // server that is gone) is logged only; one that no press brought is not said twice at once.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (g_saying || (unasked && text == g_lastSaid && now - g_lastSaidAt < 1500)) return;
    g_saying = true;
    try {
        core::msgbox(said);
    } catch (...) {
    }
    g_saying = false;
    g_lastSaid = text;
    g_lastSaidAt = QDateTime::currentMSecsSinceEpoch();
}

namespace {

core::Outcome failedMessage(const std::string& what) {
    if (what.empty()) return core::Outcome::info(english() ? "The action was not done!" : "作業未完成!");
    return core::Outcome::info(english() ? what + " was not done!" : "「" + what + "」未完成!");
}

}  // namespace

bool runAction(const std::function<void()>& act, const core::Outcome& failMessage, const std::string& what) {
    try {
        act();
        return true;
    } catch (...) {
        std::exception_ptr e = std::current_exception();
        if (!core::isOutsideError(e)) throw;
        sayActionFailed(failMessage ? failMessage : failedMessage(what), e);
        return false;
    }
}

std::string actionName(QObject* receiver) {
    for (QObject* o = receiver; o; o = o->parent()) {
        if (auto* b = qobject_cast<QAbstractButton*>(o)) {
            QString t = b->text().remove('&').simplified();
            if (t.isEmpty()) t = b->toolTip().simplified();
            if (!t.isEmpty()) return t.toStdString();
        }
        if (auto* w = qobject_cast<QWidget*>(o)) {
            if (w->isWindow()) {
                QString t = w->windowTitle().simplified();
                return t.isEmpty() ? std::string() : t.toStdString();
            }
            if (QString c = boxCaption(w);
                !c.isEmpty() && w->focusPolicy() != Qt::NoFocus && w->inherits("QLineEdit"))
                return c.toStdString();
        }
    }
    return {};
}

namespace {

// Whether the event is the user's own: a press, a key, a touch, a wheel, a shortcut, typing, the
// focus moved.
bool userEvent(const QEvent* e) {
    if (!e || core::isPressEvent(e)) return true;
    switch (e->type()) {
        case QEvent::InputMethod:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            return true;
        default:
            return false;
    }
}

bool takeEventError(QObject* receiver, QEvent* event, std::exception_ptr e) {
    if (!core::isOutsideError(e)) return false;
    sayActionFailed(failedMessage(actionName(receiver)), e, !userEvent(event));
    return true;
}

}  // namespace

void installWindowErrorPlace() {
    core::setEventErrorPlace(&takeEventError);
}

int windowErrorsTaken() {
    return g_taken;
}

const std::string& lastWindowError() {
    return g_last;
}

}  // namespace hd::ui
