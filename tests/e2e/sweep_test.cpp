// Every window the main menu opens, swept as a careless hand or a scanner in the wrong box would:
// each input box and each grid cell on screen that takes typing takes in turn a 20-digit number,
// -1, 200 characters, a character code page 950 cannot hold and nothing, and is left; each button
// is pressed (the boxes typed into once more when a press took the window into adding or editing),
// reopening the window when a press closed it, but never the buttons that leave the program. A
// window a press opens (the batch ticket window of the ticket window) is swept the same way, once a
// visit, and what it opens in turn is closed again. The program must stay up: no error may come out of an
// event (what would end the program), none of the data layer's may be left for the window's error
// place to say (a number is refused where it is typed, a total before it is stored), and the data
// passes its integrity check afterwards. It is the guard of every window, those to come included.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QFileDialog>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <fstream>
#include <map>
#include <set>

#include "app/hourdesk/program.h"
#include "core/fatal.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/startup.h"
#include "menu/funhk.h"
#include "menu_visits.h"
#include "platform/db/database.h"
#include "platform/db/engine.h"
#include "platform/db/server.h"
#include "platform/text/dates.h"
#include "robot.h"
#include "schema/schema.h"
#include "support/pg_cluster.h"
#include "support/tempdir.h"
#include "ui/controls/controls.h"
#include "ui/dialogs/message_drawer.h"
#include "ui/forms/stdforms.h"
#include "ui/forms/window_errors.h"

namespace {

using hdtest::Robot;
using hdtest::Visit;

// What reached the top of the program, where it would have ended: the sweep's failures.
std::vector<std::string> g_faults;
std::string g_where;  // the visit and the step under way

// The program's application with its event guard, but what the guard would end the program for is
// written down and the run goes on, so one sweep finds every such fault.
class SweepApp : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            const std::exception_ptr e = std::current_exception();
            if (!hd::core::eventErrorTaken(receiver, event, e))
                g_faults.push_back(g_where + ": " + hd::core::errorText(e));
            return true;
        }
    }
};

// The messages a user backing out gives: No, Cancel, else the first button; each is kept.
struct BackingOut : hd::core::MessageDrawer {
    std::vector<std::string> said;
    int ask(const hd::core::MsgRequest& r) override {
        said.push_back(r.text);
        for (int b : r.buttons)
            if (b == hd::core::kNo || b == hd::core::kCancel) return b;
        return r.buttons.empty() ? hd::core::kOk : r.buttons.front();
    }
    void textWindow(const std::string& text, bool) override { said.push_back(text); }
};

// What each input box takes in turn. The last, a twenty-digit number (a barcode in the wrong box),
// stays for the presses that follow: OK and save meet it.
const QString kValues[] = {"", "-1", QString(100, QChar(0x6E2C)) + QString(100, 'x'),
                           QString::fromUcs4(U"\U0001F600"), "12345678901234567890"};

// The buttons a press of which would leave the program (the program's end the tour takes apart).
bool leavesProgram(QAbstractButton* b) {
    const QString t = b->text().remove('&').simplified();
    return t == "結束系統" || t == "關機";
}

struct Report {
    int opens = 0, boxes = 0, cells = 0, presses = 0;
    std::set<std::string> windows;
};

class Sweep {
public:
    explicit Sweep(std::vector<Visit> visits) : visits_(std::move(visits)) {
        timer_.setInterval(2);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    }
    void start(QWidget& menu) {
        menu_ = &menu;
        visitStart_ = std::chrono::steady_clock::now();
        timer_.start();
    }
    bool done() const { return done_; }
    std::map<std::string, Report> reports;
    std::vector<std::string> taken;  // errors the window error place had to say

private:
    enum class Phase { Next, Opening, Sweeping, Closing };

    const Visit& visit() const { return visits_[at_]; }
    std::string name() const { return visit().what.toStdString(); }

    static bool isWindow(QWidget* w) { return w && (qobject_cast<QDialog*>(w) || w->isWindow()); }

    // Dismissal out of the tick: what closes may ask something first.
    void dismiss(QWidget* w) {
        if (!w || dismissing_.count(w)) return;
        dismissing_.insert(w);
        QPointer<QWidget> p(w);
        QTimer::singleShot(0, [this, p] {
            if (!p) return;
            reports[name()].windows.insert(p->objectName().toStdString() + " (closed)");
            if (auto* d = qobject_cast<QDialog*>(p.data()))
                d->done(0);
            else
                p->close();
            dismissing_.erase(p.data());
        });
    }

    void tick() {
        if (done_) return;
        // A menu a press popped up is left as a user backing out would, by closing it.
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        QWidget* top = Robot::top();
        const auto now = std::chrono::steady_clock::now();
        if (phase_ != Phase::Next && now - visitStart_ > std::chrono::seconds(300)) {
            g_faults.push_back(name() + ": the window did not finish in 300 s; on top: " +
                               (top ? top->objectName().toStdString() : "nothing"));
            resume_ = SIZE_MAX;  // no more of this one
            if (top && top != menu_) dismiss(top);
            visitStart_ = now;
            return;
        }
        switch (phase_) {
            case Phase::Next: {
                if (top != menu_) return;
                if (resume_ == SIZE_MAX || opens_ >= 12) {
                    if (++at_ >= visits_.size()) {
                        done_ = true;
                        timer_.stop();
                        return;
                    }
                    resume_ = 0;
                    opens_ = 0;
                    typed_.clear();
                    presses_.clear();
                    nestedSwept_.clear();
                    visitStart_ = now;
                }
                ++opens_;
                ++reports[name()].opens;
                phase_ = Phase::Opening;
                pressed_ = false;
                target_ = nullptr;
                auto* menu = static_cast<hd::menu::Funhk*>(menu_);
                QTimer::singleShot(0, [this, menu] {
                    g_where = name() + " opening";
                    act(menu, [&] { visit().press(*menu); });
                    pressed_ = true;
                });
                return;
            }
            case Phase::Opening:
                if (pressed_ && top == menu_) {  // it opened nothing but messages, or closed itself
                    if (!target_) resume_ = SIZE_MAX;
                    phase_ = Phase::Next;
                    return;
                }
                if (!top || top == menu_ || !isWindow(top)) return;
                target_ = top;
                reports[name()].windows.insert(top->objectName().toStdString());
                phase_ = Phase::Sweeping;
                running_ = true;
                QTimer::singleShot(0, [this, t = QPointer<QWidget>(top)] {
                    if (t) sweep(*t);
                    running_ = false;
                });
                return;
            case Phase::Sweeping:
                if (running_) {
                    if (!top || top == target_ || top == menu_ || !isWindow(top) || top == nested_) return;
                    // A window the press opened is swept as well, once a visit; whatever it opens in
                    // turn, and what was swept already, is closed again as a user backing out would.
                    const std::string key = std::string(top->metaObject()->className()) + "/" +
                                            top->objectName().toStdString();
                    if (nested_ || qobject_cast<QFileDialog*>(top) || !nestedSwept_.insert(key).second) {
                        dismiss(top);
                        return;
                    }
                    nested_ = top;
                    reports[name()].windows.insert(top->objectName().toStdString() + " (swept)");
                    QTimer::singleShot(0, [this, t = QPointer<QWidget>(top)] {
                        if (t) sweep(*t, true);
                        if (t && t->isVisible()) dismiss(t);
                        nested_ = nullptr;
                    });
                    return;
                }
                phase_ = Phase::Closing;
                if (target_ && target_->isVisible()) dismiss(target_);
                return;
            case Phase::Closing:
                if (pressed_ && top == menu_) {
                    phase_ = Phase::Next;
                    return;
                }
                if (top && top != menu_ && isWindow(top)) dismiss(top);
                return;
        }
    }

    // One action under the program's own guard: what it would end the program for is a fault.
    void act(QObject* receiver, const std::function<void()>& f) {
        const int before = hd::ui::windowErrorsTaken();
        try {
            f();
        } catch (...) {
            const std::exception_ptr e = std::current_exception();
            if (!hd::core::eventErrorTaken(receiver, nullptr, e))
                g_faults.push_back(g_where + ": " + hd::core::errorText(e));
        }
        if (hd::ui::windowErrorsTaken() != before)
            taken.push_back(g_where + ": " + hd::ui::lastWindowError());
        // A press that signs out (the kiosk's end) would take every window down to the login: the
        // sweep stays signed in, as it presses no button that leaves the program.
        if (hd::core::globals().lcQuitmk == "1") {
            hd::core::globals().lcQuitmk = "0";
            ++signOuts;
        }
    }

public:
    int signOuts = 0;

private:
    static std::vector<QWidget*> inputs(QWidget& w) {
        std::vector<QWidget*> out;
        for (QWidget* c : w.findChildren<QWidget*>()) {
            if (!c->isVisibleTo(&w) || !c->isEnabled() || c->focusPolicy() == Qt::NoFocus) continue;
            if (auto* e = qobject_cast<QLineEdit*>(c); e && !e->isReadOnly()) {
                // A spinner's or a combo box's own line edit is typed into as that control.
                out.push_back(c);
            } else if (auto* t = qobject_cast<QPlainTextEdit*>(c); t && !t->isReadOnly()) {
                out.push_back(c);
            }
        }
        return out;
    }

    static void keys(QWidget* to, const QString& text) {
        if (text.isEmpty()) return;
        bool ascii = true;
        for (QChar c : text) ascii = ascii && c.unicode() < 128;
        if (ascii) return QTest::keyClicks(to, text);
        QKeyEvent down(QEvent::KeyPress, 0, Qt::NoModifier, text);  // as the input method hands it over
        QApplication::sendEvent(to, &down);
        QKeyEvent up(QEvent::KeyRelease, 0, Qt::NoModifier, text);
        QApplication::sendEvent(to, &up);
    }

    // Every box of the window not typed into yet in the window's present mode: on each page of its
    // page frames too.
    void typeAll(QWidget& w) {
        QPointer<QWidget> window(&w);
        typeShown(w);
        for (QTabWidget* pages : w.findChildren<QTabWidget*>()) {
            QPointer<QTabWidget> p(pages);
            for (int i = 0; p && window && window->isVisible() && i < p->count(); ++i) {
                if (!p->isVisibleTo(&w) || !p->isTabEnabled(i)) continue;
                p->setCurrentIndex(i);
                typeShown(w);
            }
        }
    }

    // The cells on screen of the window's grids that take typing.
    static std::vector<std::pair<QAbstractItemView*, QPersistentModelIndex>> cells(QWidget& w) {
        std::vector<std::pair<QAbstractItemView*, QPersistentModelIndex>> out;
        for (QAbstractItemView* view : w.findChildren<QAbstractItemView*>()) {
            if (!view->isVisibleTo(&w) || !view->isEnabled() || !view->model()) continue;
            if (view->editTriggers() == QAbstractItemView::NoEditTriggers) continue;
            QAbstractItemModel* m = view->model();
            const QRect shown = view->viewport()->rect();
            for (int r = 0; r < m->rowCount(); ++r)
                for (int c = 0; c < m->columnCount(); ++c) {
                    const QModelIndex i = m->index(r, c);
                    if (!(m->flags(i) & Qt::ItemIsEditable) || !m->flags(i).testFlag(Qt::ItemIsEnabled)) continue;
                    const QRect at = view->visualRect(i);
                    if (at.isEmpty() || !shown.intersects(at)) continue;
                    out.emplace_back(view, QPersistentModelIndex(i));
                }
        }
        return out;
    }

    // Types `v` into a cell as a hand does: the cell's editor opened, its text replaced, Enter.
    void typeCell(QAbstractItemView* view, const QPersistentModelIndex& i, const QString& v) {
        QPointer<QAbstractItemView> p(view);
        view->setFocus(Qt::MouseFocusReason);
        if (!p || !i.isValid()) return;
        view->setCurrentIndex(i);
        view->edit(i);
        // The cell's editor, which the view opened over its viewport and gave the focus.
        QWidget* editor = QApplication::focusWidget();
        if (!p || !editor || !view->viewport()->isAncestorOf(editor)) return;
        QPointer<QWidget> e(editor);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->selectAll();
            QTest::keyClick(line, Qt::Key_Backspace);
        }
        if (e) keys(editor, v);
        if (e) QTest::keyClick(editor, Qt::Key_Return);  // the cell is left
    }

    void typeShown(QWidget& w) {
        QPointer<QWidget> window(&w);
        std::vector<QWidget*> fresh;
        for (QWidget* box : inputs(w))
            if (typed_.insert({hd::ui::objectPath(box).toStdString(), modeOf(w)}).second)
                fresh.push_back(box);
        std::vector<std::pair<QPointer<QAbstractItemView>, QPersistentModelIndex>> freshCells;
        for (const auto& [view, i] : cells(w))
            if (typed_.insert({hd::ui::objectPath(view).toStdString() + "@" + std::to_string(i.row()) + "," +
                                   std::to_string(i.column()),
                               modeOf(w)})
                    .second)
                freshCells.emplace_back(view, i);
        for (const QString& v : kValues) {
            for (auto& [view, i] : freshCells) {
                if (!window || !window->isVisible()) return;
                if (!view || !i.isValid() || !view->isVisible()) continue;
                g_where = name() + " typing \"" + v.left(24).toStdString() + "\" into a cell of " +
                          view->objectName().toStdString() + " (" + std::to_string(i.row()) + ", " +
                          std::to_string(i.column()) + ")";
                ++reports[name()].cells;
                act(view, [&] { typeCell(view, i, v); });
            }
            for (QWidget* box : fresh) {
                if (!window || !window->isVisible()) return;
                QPointer<QWidget> b(box);
                g_where = name() + " typing \"" + v.left(24).toStdString() + "\" into " +
                          box->objectName().toStdString();
                ++reports[name()].boxes;
                if (!b) continue;
                act(box, [&] {
                    box->setFocus(Qt::MouseFocusReason);
                    if (!b) return;
                    if (auto* e = qobject_cast<QLineEdit*>(box)) {
                        e->selectAll();
                        QTest::keyClick(e, Qt::Key_Backspace);
                    } else if (auto* t = qobject_cast<QPlainTextEdit*>(box)) {
                        t->selectAll();
                        QTest::keyClick(t, Qt::Key_Backspace);
                    }
                    if (b) keys(box, v);
                    if (b) QTest::keyClick(box, Qt::Key_Tab);  // the box is left
                });
            }
        }
    }

    void fill(QWidget& w, const QString& v) {
        QPointer<QWidget> window(&w);
        for (QWidget* box : inputs(w)) {
            if (!window || !window->isVisible()) return;
            QPointer<QWidget> b(box);
            g_where = name() + " filling " + box->objectName().toStdString();
            act(box, [&] {
                box->setFocus(Qt::MouseFocusReason);
                if (auto* e = qobject_cast<QLineEdit*>(box)) e->selectAll();
                if (auto* t = qobject_cast<QPlainTextEdit*>(box)) t->selectAll();
                if (b) keys(box, v);
                if (b) QTest::keyClick(box, Qt::Key_Tab);
            });
        }
    }

    static int modeOf(QWidget& w) {
        auto* f = qobject_cast<hd::ui::StdForms*>(&w);
        return f ? f->pcondflag : 3;
    }

    static std::string keyOf(QAbstractButton* b) {
        return hd::ui::objectPath(b).toStdString() + "|" + b->text().toStdString();
    }
    static QString caption(QAbstractButton* b) { return b->text().remove('&').simplified(); }
    // The order of the presses: into adding or editing first, then the window's own buttons, then
    // what ends the record or the window (delete, save, undo, confirm, cancel, close), so the rest
    // is pressed while the window takes input.
    static int rank(QAbstractButton* b) {
        const QString n = b->objectName().toLower(), c = caption(b);
        auto is = [&](std::initializer_list<const char*> names, std::initializer_list<const char*> captions) {
            for (const char* x : names)
                if (n.endsWith(QString::fromUtf8(x))) return true;
            for (const char* x : captions)
                if (c.startsWith(QString::fromUtf8(x))) return true;
            return false;
        };
        if (is({"newbtn", "editbtn"}, {"新增", "修改"})) return 0;
        if (is({"delbtn"}, {"刪除"})) return 2;
        if (is({"savebtn"}, {"存檔"})) return 3;
        if (is({"abortbtn"}, {"還原"})) return 4;
        if (is({"okbtn"}, {"確定", "確認"})) return 5;
        if (is({"cancelbtn"}, {"取消", "清除"})) return 6;
        if (is({"closebtn", "exitbtn", "quitbtn"}, {"關閉", "結束", "離開", "返回"})) return 7;
        return 1;
    }

    // Presses each button of the window once (those a mode or a panel shows or enables later too:
    // when only such are left, the window is taken into adding or editing first), typing into
    // whatever each press brings. Kept across openings of one visit, so a press that closed the
    // window is not pressed again.
    void sweep(QWidget& w, bool nested = false) {
        QPointer<QWidget> window(&w);
        typeAll(w);
        bool modeTried = false;
        int pressed = 0;
        while (window && window->isVisible() && pressed < 400) {
            QPointer<QAbstractButton> next, modeButton;
            bool waiting = false;  // unpressed buttons that are hidden or greyed now
            int best = 99;
            for (QAbstractButton* b : w.findChildren<QAbstractButton*>()) {
                if (leavesProgram(b) || presses_.count(keyOf(b))) continue;
                if (!b->isVisibleTo(&w) || !b->isEnabled()) {
                    waiting = true;
                    continue;
                }
                if (const int r = rank(b); r < best) {
                    best = r;
                    next = b;
                }
            }
            if (!next && waiting && !modeTried) {
                modeTried = true;
                for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
                    if (b->isVisibleTo(&w) && b->isEnabled() &&
                        (caption(b).startsWith("新增") || caption(b).startsWith("修改")))
                        modeButton = b;
                if (modeButton) next = modeButton;
            }
            if (!next) break;
            QPointer<QAbstractButton> b = next;
            presses_.insert(keyOf(b));
            ++pressed;
            // Save and OK meet a scanned barcode in every box, as a hurried hand leaves them.
            if (const int r = rank(b); r == 3 || r == 5) fill(w, kValues[std::size(kValues) - 1]);
            if (!b || !window || !window->isVisible()) return;
            g_where = name() + (nested ? " > " + w.objectName().toStdString() : std::string()) + " pressing " +
                      b->objectName().toStdString() + " \"" + caption(b).toStdString() + "\"";
            ++reports[name()].presses;
            if (std::getenv("HD_SWEEP_TRACE")) std::printf("  %s (mode %d)\n", g_where.c_str(), modeOf(w));
            act(b, [&] { QTest::mouseClick(b, Qt::LeftButton); });
            if (!window || !window->isVisible()) return;
            // What the press brought (adding or editing, a panel, a page) is typed into as well.
            typeAll(w);
        }
        if (!nested) resume_ = SIZE_MAX;  // every button pressed
    }

    std::vector<Visit> visits_;
    QTimer timer_;
    QWidget* menu_ = nullptr;
    QPointer<QWidget> target_;
    QPointer<QWidget> nested_;             // the window a press opened, being swept
    std::set<std::string> nestedSwept_;    // the windows opened by presses and swept this visit
    size_t at_ = 0, resume_ = 0;
    int opens_ = 0;
    std::set<std::pair<std::string, int>> typed_;  // the boxes typed into (path, window mode)
    std::set<std::string> presses_;                // the buttons pressed (path and caption)
    Phase phase_ = Phase::Next;
    bool pressed_ = false, running_ = false, done_ = false;
    std::set<QWidget*> dismissing_;
    std::chrono::steady_clock::time_point visitStart_;
};

class SweepTest : public ::testing::TestWithParam<bool> {};

TEST_P(SweepTest, NoTypedValueOrPressedButtonEndsTheProgram) {
    const bool server = GetParam();
    if (server && !hdtest::PgCluster::get() && std::getenv("HD_SKIP_POSTGRES"))
        GTEST_SKIP() << hdtest::PgCluster::why();
    hdtest::TempDir dir;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    std::string location = (dir.path() / "data" / "hourdesk.db").string();
    if (server) {
        hdtest::PgCluster* cluster = hdtest::PgCluster::get();
        ASSERT_TRUE(cluster) << hdtest::PgCluster::why();
        location = cluster->createDatabase();
        std::ofstream conf(dir.path() / hd::db::kServerSettingFile);
        for (const auto& [k, v] : hd::db::serverValues(location)) conf << k << " = " << v << "\n";
    }
    std::time_t now = 1767225600;
    hd::setWallClock([&now] { return now; });
    hd::ui::QtMessageDrawer boxes;
    hd::core::setMessageDrawer(&boxes);
    BackingOut drawer;
    int programEnds = 0;
    hd::menu::Funhk::setProgramEnd([&] { ++programEnds; });

    Robot w(hdtest::binDir().parent_path() / (server ? "e2e-shots-server" : "e2e-shots") / "sweep");
    hdtest::firstAccount(w, false);
    w.inWindow("password", "the first login", [](QWidget& login) {
        Robot::type(login, "Stextbox1", "S01");
        Robot::type(login, "Stextbox2", "abc123");
        Robot::press(login, "Shape2");
    });
    Sweep sweep(hdtest::menuVisits(true));
    w.inWindow("funhk", "the sweep", [&](QWidget& m) {
        // The twenty digits typed are a code on file too (a barcode scanned into the wrong box is a
        // real one): the goods, member, supplier and warehouse boxes take it, so the quantity and
        // price boxes and the OK and save after them are reached.
        hd::db::Database& data = *hd::core::globals().data;
        data.execute(
            "INSERT INTO \"GOODS\" (\"goodno\", \"goodname\", \"gbarcode\", \"listprice\") VALUES "
            "('12345678901234567890', '掃描品', '12345678901234567890', 100), "
            "('1234567890', '掃描品十碼', '1234567890', 100)");
        data.execute("INSERT INTO \"CTM\" (\"ctmno\", \"ctmname\") VALUES ('1234567890', '掃描會員')");
        data.execute("INSERT INTO \"SUP\" (\"supno\", \"supname\") VALUES ('1234567890', '掃描廠商')");
        data.execute("INSERT INTO \"STOCK\" (\"stno\", \"stname\") VALUES ('1234567890', '掃描倉')");
        hd::core::setMessageDrawer(&drawer);  // from here every message is backed out of at once
        sweep.start(m);
    });
    w.then(
        "the sweep's end",
        [&] { return sweep.done() && Robot::top() && Robot::top()->objectName() == "funhk"; }, [] {},
        30 * 60 * 1000);
    // Out of the menu and the program; a re-index the sweep completed ends the program as the menu
    // is left, without the login's exit.
    QObject ending;  // what the run leaves pending goes with the test
    w.inWindow("funhk", "leaving the menu", [&ending](QWidget& m) {
        QTimer::singleShot(300, &ending, [] {
            if (QWidget* t = Robot::top(); t && t->objectName() == "password") Robot::press(*t, "Shape1");
        });
        Robot::press(m, "Image4");
    });

    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(hd::app::runHourdesk(*qApp), 0);
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - began).count();
    hd::core::setMessageDrawer(nullptr);
    hd::menu::Funhk::setProgramEnd({});
    hd::core::clearMainLoopEnd();  // a re-index the sweep completed asked for the end of this run only
    EXPECT_TRUE(w.finished());
    EXPECT_FALSE(w.failed());
    EXPECT_EQ(programEnds, 0);

    int boxesTyped = 0, cellsTyped = 0, presses = 0, nested = 0;
    for (const auto& [key, r] : sweep.reports) {
        std::string opened;
        for (const std::string& n : r.windows) {
            opened += " " + n;
            nested += n.size() > 8 && n.compare(n.size() - 8, 8, " (swept)") == 0;
        }
        std::printf("%-24s opened %d, %d boxes and %d cells typed, %d presses:%s\n", key.c_str(), r.opens,
                    r.boxes, r.cells, r.presses, opened.c_str());
        boxesTyped += r.boxes;
        cellsTyped += r.cells;
        presses += r.presses;
    }
    std::printf("swept in %lld s: %d typings into boxes, %d into cells, %d presses, %d windows a press opened, "
                "%zu messages, %d sign-outs undone\n",
                static_cast<long long>(seconds), boxesTyped, cellsTyped, presses, nested, drawer.said.size(),
                sweep.signOuts);
    EXPECT_GT(presses, 0);
    EXPECT_GT(cellsTyped, 0);
    EXPECT_GT(nested, 0);
    for (const std::string& f : g_faults) ADD_FAILURE() << "would have ended the program: " << f;
    for (const std::string& t : sweep.taken) ADD_FAILURE() << "left to the window error place: " << t;

    // The data as the sweep left it is sound.
    auto data = hd::db::Database::open(location, hd::schema::catalogue());
    EXPECT_EQ(data->integrityCheck(), "ok");
    EXPECT_EQ(hd::db::quickCheckFile(location), "ok");
    data.reset();
    std::filesystem::current_path(before);
    hd::setWallClock({});
}

INSTANTIATE_TEST_SUITE_P(Engines, SweepTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "Server" : "DataFile";
                         });

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    SweepApp app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
