#include "core/press.h"

#include <QEvent>
#include <QObject>
#include <utility>
#include <vector>

namespace hd::core {

namespace {

struct Press {
    bool outageSaid = false;
};

// The presses being handled, innermost last, and whether an outage was said outside any since the
// last one ended. Each thread has its own (only the window's thread has presses).
thread_local std::vector<Press> t_presses;
thread_local bool t_idleOutageSaid = false;

bool answersMessageBox(QObject* receiver) {
    for (QObject* o = receiver; o; o = o->parent())
        if (o->inherits("QMessageBox")) return true;
    return false;
}

}  // namespace

bool isPressEvent(const QEvent* e) {
    if (!e) return false;
    switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::TouchBegin:
        case QEvent::TouchEnd:
        case QEvent::Wheel:
        case QEvent::Shortcut:
            return true;
        default:
            return false;
    }
}

PressScope::PressScope() {
    if (t_presses.empty()) open();
}

PressScope::PressScope(QObject* receiver, const QEvent* e) {
    if (isPressEvent(e) && !(answersMessageBox(receiver) && !t_presses.empty())) open();
}

void PressScope::open() {
    t_presses.push_back({});
    t_idleOutageSaid = false;
    opened_ = true;
}

PressScope::~PressScope() {
    if (opened_ && !t_presses.empty()) t_presses.pop_back();
}

bool inPress() {
    return !t_presses.empty();
}

bool outageToSay() {
    bool& said = t_presses.empty() ? t_idleOutageSaid : t_presses.back().outageSaid;
    return !std::exchange(said, true);
}

}  // namespace hd::core
