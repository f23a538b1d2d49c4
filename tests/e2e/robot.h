#pragma once
// A cashier at the keyboard of the real program running in this process: a queue of steps, each
// waiting until the screen shows what it needs (a window, a message, a line) and then pressing the
// buttons and typing the keys a person would. Steps run from a timer, so they act inside whatever
// modal window the program has open; a step that never becomes ready fails the test, closes every
// window and ends the program, so a walk never hangs.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>

#include "menu/tile.h"
#include "ui/controls/controls.h"

namespace hdtest {

class Robot {
public:
    struct Step {
        std::string what;
        std::function<bool()> ready;
        std::function<void()> act;
        int waitMs = 15000;  // how long it may take to become ready
        std::function<std::string()> why;  // what stands in the way, said when it never becomes ready
    };

    explicit Robot(std::filesystem::path shots) : shots_(std::move(shots)) {
        std::filesystem::create_directories(shots_);
        timer_.setInterval(15);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start();
    }

    // A step that acts once `ready` holds (within `waitMs`).
    void then(std::string what, std::function<bool()> ready, std::function<void()> act, int waitMs = 15000,
              std::function<std::string()> why = {}) {
        steps_.push_back({std::move(what), std::move(ready), std::move(act), waitMs, std::move(why)});
    }
    // A step that acts once the modal window of that name (its object name) is on top.
    void inWindow(const QString& window, std::string what, std::function<void(QWidget&)> act) {
        then(what + " (" + window.toStdString() + ")", [window] { return top() && top()->objectName() == window; },
             [act] { act(*top()); });
    }
    // Answers the message box on top, which must say `part`, by the button captioned `button`.
    void answer(const QString& part, const QString& button) {
        then("the message " + part.toStdString(),
             [part] {
                 auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                 return b && b->text().contains(part);
             },
             [part, button] {
                 auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                 for (QAbstractButton* x : b->buttons())
                     if (x->text() == button) return x->click();
                 ADD_FAILURE() << "no button " << button.toStdString() << " on " << b->text().toStdString();
                 b->done(0);
             });
    }

    bool finished() const { return steps_.empty(); }
    bool failed() const { return failed_; }
    std::vector<std::string> messages;  // every message box the walk saw, in order

    // The window that takes the input now: the modal one on top, else the active one.
    // With no modal window up, the one visible window of the program (the login, which is not
    // modal) is it.
    static QWidget* top() {
        if (QWidget* m = QApplication::activeModalWidget()) return m;
        if (QWidget* a = QApplication::activeWindow(); a && a->isVisible()) return a;
        QWidget* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && qobject_cast<QDialog*>(w)) found = w;
        return found;
    }

    // The child of that name; where several share it, the one on screen.
    template <class T = QWidget>
    static T* child(QWidget& in, const QString& name) {
        T* w = nullptr;
        for (T* c : in.findChildren<T*>(name))
            if (!w || (c->isVisible() && !w->isVisible())) w = c;
        if (!w) ADD_FAILURE() << "no " << name.toStdString() << " in " << in.objectName().toStdString();
        return w;
    }
    static void press(QWidget& in, const QString& button) {
        if (auto* b = child<QAbstractButton>(in, button)) {
            EXPECT_TRUE(b->isEnabled()) << button.toStdString() << " is greyed";
            b->click();
        }
    }
    // Key presses as a keyboard (or the input method, for a character no key has) sends them.
    static void keys(QWidget* to, const QString& text) {
        for (QChar c : text) {
            if (c.unicode() < 128) {
                QTest::keyClick(to, c.toLatin1());
                continue;
            }
            QKeyEvent down(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(to, &down);
            QKeyEvent up(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(to, &up);
        }
    }
    // Types into a box as keys, after taking the focus to it; `enter` ends with the Enter key.
    static void type(QWidget& in, const QString& box, const QString& text, bool enter = false) {
        auto* e = child<QLineEdit>(in, box);
        if (!e) return;
        e->setFocus(Qt::MouseFocusReason);
        e->selectAll();
        keys(e, text);
        if (enter) QTest::keyClick(e, Qt::Key_Return);
    }

    // The window as it is on screen, into the shots folder.
    void shoot(QWidget& w, const char* file) {
        EXPECT_TRUE(w.grab().save(QString::fromStdString((shots_ / file).string())));
    }

private:
    void tick() {
        if (auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            b && (messages.empty() || messages.back() != b->text().toStdString()))
            messages.push_back(b->text().toStdString());
        if (failed_) return closeEverything();
        if (steps_.empty()) return;
        if (!steps_.front().ready()) {
            if (++waited_ * timer_.interval() > steps_.front().waitMs) {
                ADD_FAILURE() << "the walk stopped at: " << steps_.front().what << "; on top: "
                              << (top() ? top()->objectName().toStdString() : "nothing")
                              << (messages.empty() ? "" : "; last message: " + messages.back())
                              << (steps_.front().why ? "; " + steps_.front().why() : std::string());
                failed_ = true;
            }
            return;
        }
        auto act = std::move(steps_.front().act);
        steps_.pop_front();
        waited_ = 0;
        // Out of the tick: an act that opens a window runs the next ticks from that window's event
        // loop, and a timer does not fire again while its own tick is still running.
        QTimer::singleShot(0, [act = std::move(act)] { act(); });
    }
    void closeEverything() {
        // A window that opens again as soon as it is closed (one that takes a closing as "once
        // more") would keep a failed walk going for ever: after a while the test ends the process.
        if (!closing_.isValid()) closing_.start();
        if (closing_.elapsed() > 10000) {
            std::fprintf(stderr, "the walk failed and its windows did not close within 10 s: ended\n");
            std::fflush(stdout);
            std::fflush(stderr);
            std::_Exit(99);
        }
        if (QWidget* m = QApplication::activeModalWidget()) {
            if (auto* d = qobject_cast<QDialog*>(m)) d->done(0);
            else m->close();
            return;
        }
        QApplication::exit(99);
    }

    std::filesystem::path shots_;
    QTimer timer_;
    std::deque<Step> steps_;
    int waited_ = 0;
    bool failed_ = false;
    QElapsedTimer closing_;  // since the failed walk began closing its windows
};

// A first start: the bootstrap code signs in once, the first account S01 (password abc123) is made and
// signs in; `shots` keeps pictures of the two windows.
// The login of a new installation says how the first account is made; once it exists, it does not.
inline void firstAccount(Robot& w, bool shots) {
    // The login reads the accounts once it has been painted: the hint follows the window.
    auto hintRead = [] {
        QWidget* login = Robot::top();
        if (!login || login->objectName() != "password") return false;
        auto* hint = Robot::child<QLabel>(*login, "firsthint");
        return !hint || hint->isVisible();
    };
    w.then("the bootstrap code (password)", hintRead, [&w, shots] {
        QWidget& login = *Robot::top();
        if (shots) w.shoot(login, "01-login.png");
        if (auto* hint = Robot::child<QLabel>(login, "firsthint")) {
            EXPECT_TRUE(hint->isVisible());
            for (const char* part : {"7319", "第一個帳號建立"})
                EXPECT_TRUE(hint->text().contains(QString::fromUtf8(part))) << hint->text().toStdString();
        }
        Robot::type(login, "Stextbox1", "7319");
        Robot::type(login, "Stextbox2", "7319");
        Robot::press(login, "Shape2");
    });
    w.inWindow("firstacct", "the first account", [&w, shots](QWidget& f) {
        if (shots) w.shoot(f, "02-first-account.png");
        Robot::type(f, "salesno", "S01");
        Robot::type(f, "salesname", "店長");
        Robot::type(f, "pw1", "abc123");
        Robot::type(f, "pw2", "abc123");
        Robot::press(f, "okbtn");
    });
    w.answer("帳號建立完成", "確定");
    w.then(
        "the login without the hint", [] { return Robot::top() && Robot::top()->objectName() == "password"; },
        [] {
            if (auto* hint = Robot::child<QLabel>(*Robot::top(), "firsthint")) {
                EXPECT_FALSE(hint->isVisible());
            }
        });
}

// The helpers below act on a window as a finger on the touch screen would.

// The text box of a labelled field (the box itself, or the one inside a labelled field widget).
inline QLineEdit* box(QWidget& in, const QString& name) {
    QWidget* w = Robot::child(in, name);
    if (!w) return nullptr;
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e;
    auto* e = w->findChild<QLineEdit*>();
    if (!e) ADD_FAILURE() << name.toStdString() << " has no text box";
    return e;
}

inline void fill(QWidget& in, const QString& name, const QString& text) {
    QLineEdit* e = box(in, name);
    if (!e) return;
    e->setFocus(Qt::MouseFocusReason);
    e->selectAll();
    Robot::keys(e, text);
    QTest::keyClick(e, Qt::Key_Tab);  // leaving the box hands its text to the record
}

// The menu tile with that caption, touched.
inline void tile(QWidget& menu, const QString& caption) {
    for (auto* t : menu.findChildren<hd::menu::MenuTile*>())
        if (t->caption() == caption && t->isVisible()) return t->Shape1->click();
    ADD_FAILURE() << "no tile " << caption.toStdString();
}

// A picture of a touch picture bar ("i" and its button's name).
inline void touch(QWidget& w, const QString& picture) {
    Robot::press(w, picture);
}

// The key of a keypad with that caption.
inline void key(QWidget& w, const QString& caption) {
    for (auto* b : w.findChildren<QAbstractButton*>())
        if (b->text() == caption && b->isVisible()) return b->click();
    ADD_FAILURE() << "no key " << caption.toStdString() << " on " << w.objectName().toStdString();
}

// The page of a settings window with that tab caption, as its tab is touched.
inline void tab(QWidget& w, const QString& caption) {
    for (auto* b : w.findChildren<QPushButton*>())
        if (b->text() == caption && b->objectName().startsWith("tab")) return b->click();
    for (auto* t : w.findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i)
            if (t->tabText(i) == caption) return t->setCurrentIndex(i);
    ADD_FAILURE() << "no page " << caption.toStdString();
}

// One choice of a settings option (from 1, in the order shown).
inline void choose(QWidget& w, const QString& option, int number) {
    if (auto* o = Robot::child<hd::ui::OpKey>(w, option)) o->button(number)->click();
}

// The sales screen on top, when its total shows `total`.
inline bool cashierShows(const char* total) {
    QWidget* o = Robot::top();
    auto* t = o && o->objectName() == "output4" ? o->findChild<QLineEdit*>("amount") : nullptr;
    return t && t->text() == total;
}

}  // namespace hdtest
