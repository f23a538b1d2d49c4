#include "ui/forms/first_paint.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace hd::ui {

namespace {

// Watches every paint of the application (a window's children paint its first frame) until the
// one it waits for.
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget* window, std::function<void()> work)
        : QObject(window ? static_cast<QObject*>(window) : qApp), window_(window), work_(std::move(work)) {}

    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Paint || done_) return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || (window_ && w->window() != window_)) return false;
        done_ = true;
        qApp->removeEventFilter(this);
        QTimer::singleShot(0, parent(), [work = std::move(work_)] { work(); });
        deleteLater();
        return false;
    }

private:
    QPointer<QWidget> window_;
    std::function<void()> work_;
    bool done_ = false;
};

}  // namespace

void afterFirstPaint(QWidget* window, std::function<void()> work) {
    qApp->installEventFilter(new FirstPaint(window, std::move(work)));
}

}  // namespace hd::ui
