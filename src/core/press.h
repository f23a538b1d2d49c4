#pragma once
// One press of the user, and whether the database server's outage has been said in it, so that a
// press that meets the server gone says so once. The program's event guard (core/fatal.h) opens a
// press for each press of a button or key, touch or wheel it delivers. One made inside a window
// that a press opened (its payment window) is a press of its own; one that answers a message box
// belongs to the press that showed the box. An action the program runs itself (a checkout) joins
// the press it runs in, or is a press of its own when there is none.
//
// ui/forms/window_errors.h says an outage once per press (later meetings go to the error log, and
// those of repaints and timers inside a press too); outside any press (a timer of an idle window),
// once until the next press.
class QObject;
class QEvent;

namespace hd::core {

// Whether the event is a press of the user: a mouse button, a key, a touch, the wheel, a shortcut.
bool isPressEvent(const QEvent* e);

class PressScope {
public:
    // Joins the press being handled, or opens one.
    PressScope();
    // The event guard's: opens a press for a press event that answers no message box.
    PressScope(QObject* receiver, const QEvent* e);
    ~PressScope();
    PressScope(const PressScope&) = delete;
    PressScope& operator=(const PressScope&) = delete;

private:
    void open();
    bool opened_ = false;
};

// Whether a press is being handled.
bool inPress();
// Whether the server's outage, met now, is to be said: false when the press being handled has said
// it already (outside any press: since the last one); otherwise true, and it counts as said.
bool outageToSay();

}  // namespace hd::core
