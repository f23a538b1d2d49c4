#pragma once
// A real X screen (1024 x 768 unless told) with a window manager, for the tests that need one: Xvfb on a
// display number it picks itself among the free ones (so parallel runs never meet), openbox on it, and what
// the window manager says of the windows (the active one, their stacking, names and places), read
// with xdotool and xprop as a person's session would show it.
#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QThread>
#include <cstring>
#include <string>
#include <vector>

namespace hdtest {

class XScreen {
public:
    // Starts the server and the window manager and sets DISPLAY for this process and its children;
    // false, with `why()`, where either cannot start.
    // `size` is the screen's "<width>x<height>".
    bool start(const QString& size = "1024x768") {
        xvfb_.setProgram("Xvfb");
        // -displayfd: the server takes the first display number whose lock file is free and writes it.
        xvfb_.setArguments({"-displayfd", "1", "-screen", "0", size + "x24", "-nolisten", "tcp", "-noreset"});
        xvfb_.start();
        if (!xvfb_.waitForStarted(5000)) return fail("Xvfb cannot be started: " + xvfb_.errorString());
        QElapsedTimer clock;
        clock.start();
        QByteArray out;
        while (!out.contains('\n') && clock.elapsed() < 10000 && xvfb_.state() == QProcess::Running) {
            xvfb_.waitForReadyRead(200);
            out += xvfb_.readAllStandardOutput();
        }
        if (!out.contains('\n'))
            return fail("Xvfb did not start: " + QString::fromLocal8Bit(xvfb_.readAllStandardError()).trimmed());
        display_ = ":" + QString::fromLatin1(out.trimmed());
        qputenv("DISPLAY", display_.toLatin1());
        wm_.setProgram("openbox");
        wm_.setArguments({"--sm-disable"});
        wm_.start();
        if (!wm_.waitForStarted(5000)) return fail("openbox cannot be started: " + wm_.errorString());
        // The window manager is up once it names its check window on the root.
        while (clock.elapsed() < 15000) {
            if (run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id")) return true;
            if (wm_.state() != QProcess::Running)
                return fail("openbox ended: " + QString::fromLocal8Bit(wm_.readAllStandardError()).trimmed());
            QThread::msleep(50);
        }
        return fail("openbox did not take the screen within 15 s");
    }
    ~XScreen() {
        for (QProcess* p : {&wm_, &xvfb_})
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(3000)) p->kill(), p->waitForFinished(3000);
            }
    }
    const std::string& why() const { return why_; }
    const QString& display() const { return display_; }

    // What a program of the session prints (an empty text when it fails).
    static QByteArray run(const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(10000)) {
            p.kill();
            p.waitForFinished(1000);
            return {};
        }
        return p.readAllStandardOutput();
    }

    // The window the window manager holds active (0 for none).
    static unsigned long activeWindow() { return run("xdotool", {"getactivewindow"}).trimmed().toULong(); }
    // The managed windows from the bottom up, as the window manager stacks them.
    static std::vector<unsigned long> stacking() {
        const QByteArray out = run("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
        std::vector<unsigned long> ids;
        const int hash = out.indexOf('#');
        if (hash < 0) return ids;
        for (const QByteArray& part : out.mid(hash + 1).split(',')) {
            bool ok = false;
            const unsigned long id = part.trimmed().toULong(&ok, 16);
            if (ok) ids.push_back(id);
        }
        return ids;
    }
    static QString name(unsigned long id) {
        return QString::fromUtf8(run("xdotool", {"getwindowname", QString::number(id)})).trimmed();
    }
    // The visible windows whose name holds `part`.
    static std::vector<unsigned long> find(const QString& part) {
        std::vector<unsigned long> ids;
        for (const QByteArray& l : run("xdotool", {"search", "--onlyvisible", "--name", part}).split('\n'))
            if (!l.trimmed().isEmpty()) ids.push_back(l.trimmed().toULong());
        return ids;
    }
    // Whether the X server shows the window now (mapped, and its parents too).
    static bool viewable(unsigned long id) {
        return run("xwininfo", {"-id", QString::number(id)}).contains("Map State: IsViewable");
    }
    // Whether no viewable window stands over any part of the top-level window `id` (the X server's
    // own stacking, so a window the window manager does not manage counts too).
    static bool uncovered(unsigned long id) {
        // The root's children, the top one first, each "0x… name: (…)  WxH+X+Y  +X+Y".
        const QRegularExpression line(R"(^\s+(0x[0-9a-f]+) .*\s(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s)");
        struct Box {
            unsigned long id;
            QRect at;
        };
        std::vector<Box> above;
        for (const QByteArray& l : run("xwininfo", {"-root", "-children"}).split('\n')) {
            const QRegularExpressionMatch m = line.match(QString::fromUtf8(l));
            if (!m.hasMatch()) continue;
            const Box b{m.captured(1).toULong(nullptr, 16),
                        QRect(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(2).toInt(),
                              m.captured(3).toInt())};
            if (b.id == id) {
                for (const Box& o : above)
                    if (o.at.intersects(b.at) && viewable(o.id)) return false;
                return true;
            }
            above.push_back(b);
        }
        return false;  // not a window of the root: under some other
    }
    // "x,y wxh" of a window on the screen.
    static QString geometry(unsigned long id) {
        const QString out =
            QString::fromUtf8(run("xdotool", {"getwindowgeometry", "--shell", QString::number(id)}));
        auto value = [&](const char* key) {
            for (const QString& l : out.split('\n'))
                if (l.startsWith(QString::fromLatin1(key) + "=")) return l.mid(int(std::strlen(key)) + 1);
            return QString();
        };
        return value("X") + "," + value("Y") + " " + value("WIDTH") + "x" + value("HEIGHT");
    }
    // The window's rectangle on the screen with the frame the window manager draws round it (its
    // _NET_FRAME_EXTENTS: left, right, top, bottom); the window's own where it has none. Read with
    // xwininfo, whose corner is the window's own on the root (xdotool counts a frame's offset twice).
    static QRect frame(unsigned long id) {
        const QString info = QString::fromUtf8(run("xwininfo", {"-id", QString::number(id)}));
        auto value = [&](const char* key) {
            for (const QString& l : info.split('\n'))
                if (l.trimmed().startsWith(QString::fromLatin1(key))) return l.section(':', 1).trimmed().toInt();
            return 0;
        };
        QRect r(value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"));
        const QString out =
            QString::fromUtf8(run("xprop", {"-id", QString::number(id), "_NET_FRAME_EXTENTS"}));
        const QStringList e = out.section('=', 1).split(',');
        if (out.contains('=') && e.size() == 4)
            r.adjust(-e[0].trimmed().toInt(), -e[2].trimmed().toInt(), e[1].trimmed().toInt(),
                     e[3].trimmed().toInt());
        return r;
    }
    // The process that owns a window, as it names itself to the window manager (0 when unknown).
    static long long pidOf(unsigned long id) {
        return run("xdotool", {"getwindowpid", QString::number(id)}).trimmed().toLongLong();
    }
    // A touch (a left click) at a point of the screen.
    static void touch(int x, int y) {
        run("xdotool", {"mousemove", "--sync", QString::number(x), QString::number(y), "click", "1"});
    }
    // Keys typed on the keyboard: they go to whatever window has the focus.
    static void type(const QString& text) { run("xdotool", {"type", "--delay", "20", text}); }
    static void key(const QString& name) { run("xdotool", {"key", name}); }

    // The window manager's picture of the session, for a failure's message: the active window and
    // the stacking from the top down, by name.
    static std::string describe() {
        std::string s = "active: " + name(activeWindow()).toStdString() + "; stacked from the top:";
        const std::vector<unsigned long> ids = stacking();
        for (auto it = ids.rbegin(); it != ids.rend(); ++it) s += " [" + name(*it).toStdString() + "]";
        return s;
    }

private:
    bool fail(const QString& why) {
        why_ = why.toStdString();
        return false;
    }
    QProcess xvfb_, wm_;
    QString display_;
    std::string why_;
};

}  // namespace hdtest
