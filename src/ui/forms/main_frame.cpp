#include "ui/forms/main_frame.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/globals.h"
#include "core/named/advanced.h"
#include "core/startup.h"
#include "ui/controls/dialog_kit.h"
#include "ui/style.h"

namespace hd::ui {

namespace {
QPointer<MainFrame>& theFrame() {
    static QPointer<MainFrame> frame;
    return frame;
}
}  // namespace

MainFrame::MainFrame() {
    setObjectName("zdmain");
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    theFrame() = this;
}

namespace {

// A window of one plain colour filled by the X server itself: it keeps no picture in the program and
// sends none, so the frame behind every window costs the start nothing to draw. Only where the
// display is X with true colour; elsewhere the program paints it.
bool fillOnDisplayServer(QWidget& w, const QColor& colour) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!x11 || !x11->connection() || !screen || screen->depth() < 24) return false;
    w.setAttribute(Qt::WA_PaintOnScreen);
    w.setAttribute(Qt::WA_NoSystemBackground);
    w.setAttribute(Qt::WA_OpaquePaintEvent);
    const uint32_t pixel = (static_cast<uint32_t>(colour.red()) << 16) |
                           (static_cast<uint32_t>(colour.green()) << 8) |
                           static_cast<uint32_t>(colour.blue());
    xcb_change_window_attributes(x11->connection(), static_cast<xcb_window_t>(w.winId()), XCB_CW_BACK_PIXEL,
                                 &pixel);
    return true;
}

}  // namespace

QPaintEngine* MainFrame::paintEngine() const {
    return filledByServer_ ? nullptr : QMainWindow::paintEngine();
}

bool MainFrame::event(QEvent* e) {
    if (filledByServer_ && e->type() == QEvent::Paint) return true;  // the server has drawn it
    return QMainWindow::event(e);
}

QRect programArea() {
    if (MainFrame* f = theFrame(); f && f->isVisible()) return f->geometry();
    QScreen* s = QGuiApplication::primaryScreen();
    const QRect screen = s ? s->geometry() : QRect(0, 0, 1024, 768);
    // Where setUp will put the frame: the screen-size setting at the primary screen's corner.
    if (const auto [w, h] = core::screenSize(); w > 0) return QRect(screen.topLeft(), QSize(w, h));
    return screen;
}

QRect placedInside(const QRect& frame, const QRect& area, const QSize& least) {
    if (!area.isValid() || area.contains(frame)) return frame;
    QRect r(QPoint(), frame.size().boundedTo(area.size()).expandedTo(least));
    r.moveCenter(area.center());
    // Larger than the area even at its least: from the area's corner, as much of it on show as can be.
    if (r.width() > area.width()) r.moveLeft(area.left());
    if (r.height() > area.height()) r.moveTop(area.top());
    return r;
}

namespace {

// An application-wide rule, installed once whoever asks again.
template <class Filter>
void installOnce() {
    static QPointer<Filter> filter;
    if (filter || !qApp) return;
    filter = new Filter(qApp);
    qApp->installEventFilter(filter);
}

// Whether the program-area rule places this widget: a top-level window of its own that the user
// works in, not the frame, a pop-up list, a tool tip or a picture never shown on the screen.
bool placedWindow(const QWidget& w) {
    if (!w.isWindow() || &w == theFrame().data() || w.testAttribute(Qt::WA_DontShowOnScreen)) return false;
    switch (w.windowType()) {
        case Qt::Popup:
        case Qt::ToolTip:
        case Qt::SplashScreen:
        case Qt::Desktop:
        case Qt::SubWindow:
            return false;
        default:
            return true;
    }
}

// The window put inside the area: a maximised or full-screen one made to fill it, any other moved
// and made smaller as placedInside says. Its frame as the window manager draws it is counted where
// it is known (once it is mapped); before that the window's own rectangle stands for it.
void keepInside(QWidget& w) {
    const QRect area = programArea();
    const QScreen* sc = w.screen();
    const QRect screen = sc ? sc->geometry() : area;
    const Qt::WindowStates wide = Qt::WindowMaximized | Qt::WindowFullScreen;
    const QRect frame = w.frameGeometry(), inner = w.geometry();
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                           frame.bottom() - inner.bottom());
    QRect to;
    if (w.windowState() & wide) {
        if (area == screen) return;  // the window manager fills the area itself
        w.setWindowState(w.windowState() & ~wide);
        to = area;
    } else {
        to = placedInside(frame, area, w.minimumSize().grownBy(margins));
        if (to == frame) return;
    }
    w.resize(to.size().shrunkBy(margins).expandedTo(w.minimumSize()));
    w.move(to.topLeft());  // the frame's corner
}

class AreaKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        const QEvent::Type t = e->type();
        if ((t != QEvent::Show && t != QEvent::WindowStateChange) || !o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        if (!placedWindow(*w)) return false;
        if (t == QEvent::WindowStateChange) {
            // Maximised while it is on show: put in the area once the change has been taken.
            if (w->isVisible() && (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
                QTimer::singleShot(0, w, [w] { keepInside(*w); });
            return false;
        }
        // Before it is mapped: where it asks to stand. Then while the window manager gives it its
        // frame and its place, the frame as it now stands.
        keepInside(*w);
        for (int ms : {0, 100, 400, 1200})
            QTimer::singleShot(ms, w, [w] {
                if (w->isVisible()) keepInside(*w);
            });
        return false;
    }
};

}  // namespace

void installProgramArea() {
    installOnce<AreaKeeper>();
}

void MainFrame::setUp() {
    core::Globals& g = core::globals();
    setWindowTitle(QString::fromStdString(core::mainCaption()));
    long rgb = static_cast<long>(g._xformrgb.toInt());
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(static_cast<int>(rgb & 0xff), static_cast<int>((rgb >> 8) & 0xff),
                                        static_cast<int>((rgb >> 16) & 0xff)));
    setPalette(p);
    if (!settings::on(settings::named::windowed)) setWindowFlag(Qt::FramelessWindowHint, true);
    filledByServer_ = fillOnDisplayServer(*this, p.color(QPalette::Window));
    setAutoFillBackground(!filledByServer_);
    auto [w, h] = core::screenSize();
    if (w > 0) {
        // At the screen's corner: on a desktop of two screens side by side, the cashier's own.
        if (QScreen* sc = QGuiApplication::primaryScreen()) move(sc->geometry().topLeft());
        resize(w, h);
        show();
    } else {
        // Fill the screen also where no window manager maximises.
        if (QScreen* sc = QGuiApplication::primaryScreen()) setGeometry(sc->geometry());
        showMaximized();
    }
}

void bringToFront(QWidget& window) {
    if (!window.isVisible()) return;
    window.raise();
    window.activateWindow();
}

namespace {

// The window the user is back in: the modal one on top, when it is shown and not active.
void returnFocus() {
    if (QApplication::activeWindow()) return;
    QWidget* top = QApplication::activeModalWidget();
    if (top && !top->isActiveWindow()) bringToFront(*top);
}

class FocusReturn : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Hide || !o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        if (!w->isWindow()) return false;
        const Qt::WindowType type = w->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen || type == Qt::Desktop) return false;
        // The window manager hands the focus on when the window is unmapped; what it chose shows
        // only later, so look twice: at once, and once it has had time to answer.
        QTimer::singleShot(0, qApp, returnFocus);
        QTimer::singleShot(300, qApp, returnFocus);
        return false;
    }
};

}  // namespace

void installFocusReturn() {
    installOnce<FocusReturn>();
}

void keepFocusFor(std::chrono::milliseconds span) {
    auto* timer = new QTimer(qApp);
    auto* clock = new QElapsedTimer;
    clock->start();
    timer->setInterval(200);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, span] {
        if (clock->elapsed() > span.count()) {
            delete clock;
            timer->deleteLater();
            return;
        }
        returnFocus();  // nothing when this program has the focus
    });
    timer->start();
}

void notBuiltDialog(QWidget* parent, const QString& what, const QStringList& missing,
                    const std::vector<std::pair<QString, std::function<void()>>>& actions) {
    QDialog d(parent);
    d.setObjectName("notbuiltdialog");
    d.setWindowTitle(what);
    auto* lay = new QVBoxLayout(&d);
    auto* head = new QLabel(what + " 尚未建置。", &d);
    head->setStyleSheet(ui::headingStyle(22));
    lay->addWidget(head);
    auto* list = new QLabel("尚未建置的視窗：\n" + missing.join("\n"), &d);
    list->setStyleSheet("font-size:18px;");
    lay->addWidget(list);
    if (!actions.empty()) {
        auto* grid = new QGridLayout;
        int i = 0;
        for (const auto& [caption, run] : actions) {
            QPushButton* b = touchButton(&d, QString(), caption, 160, 64);
            QObject::connect(b, &QPushButton::clicked, &d, [run = run] { run(); });
            grid->addWidget(b, i / 5, i % 5);  // five to a row, so a long list still fits the screen
            ++i;
        }
        lay->addLayout(grid);
    }
    QPushButton* back = touchButton(&d, "cmdback", "返回", 160, 64);
    lay->addWidget(back, 0, Qt::AlignRight);
    QObject::connect(back, &QPushButton::clicked, &d, &QDialog::accept);
    d.resize(880, std::max(360, 260 + 72 * static_cast<int>((actions.size() + 4) / 5)));
    if (qEnvironmentVariableIsSet("HD_QUIT_AFTER_MS")) return;  // scripted runs never wait here
    d.exec();
}

}  // namespace hd::ui
