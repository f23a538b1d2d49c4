#pragma once
// Work a window does not need to stand, done once it has been painted for the first time: the
// window comes up without waiting for it (a zero timer would run before the window's first
// paint, which waits for the display to expose it).
#include <functional>

class QWidget;

namespace hd::ui {

// Runs `work` on the event loop's next turn after the first paint of `window`, or, with nullptr,
// of any window. Nothing runs when `window` goes before it was painted.
void afterFirstPaint(QWidget* window, std::function<void()> work);

}  // namespace hd::ui
