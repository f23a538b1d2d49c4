// Long work off the window's thread: the work runs on a thread of its own while the window's thread
// keeps its events going, hands rows over in order, asks its questions through the window's thread,
// and a cancel stops it, runs its hooks and drops what it had queued.
#include "core/task.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>

#include "core/msgbox.h"
#include "scripted_drawer.h"

using namespace hd;
using namespace hd::core;

namespace {

struct Watch {
    explicit Watch(TaskWatch w) { setTaskWatch(std::move(w)); }
    ~Watch() { setTaskWatch({}); }
};

void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

TEST(Task, WorkRunsOffTheWindowsThreadWhileItsTimersGoOn) {
    QThread* window = QThread::currentThread();
    QThread* worker = nullptr;
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    Task task("work");
    EXPECT_EQ(Task::current(), &task);
    const bool done = task.run([&](TaskControl& t) {
        worker = QThread::currentThread();
        EXPECT_EQ(TaskControl::ofThisThread(), &t);
        sleepMs(300);
    });
    EXPECT_TRUE(done);
    EXPECT_NE(worker, window);
    EXPECT_EQ(TaskControl::ofThisThread(), nullptr);
    EXPECT_GT(ticks, 5) << "the window's thread went on with its timers";
}

TEST(Task, RowsHandedOverRunOnTheWindowsThreadInOrder) {
    std::vector<int> got;
    bool onWindow = true;
    QThread* window = QThread::currentThread();
    const bool done = runTask("rows", [&](TaskControl& t) {
        for (int i = 0; i < 50; ++i)
            t.onWindowThread([&, i] {
                onWindow = onWindow && QThread::currentThread() == window;
                got.push_back(i);
            });
    });
    ASSERT_TRUE(done);
    ASSERT_EQ(got.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(got[static_cast<size_t>(i)], i);
    EXPECT_TRUE(onWindow);
}

TEST(Task, AFailureOfTheWorkIsThrownWhereItWasRun) {
    EXPECT_THROW(runTask("fails", [](TaskControl&) { throw std::runtime_error("broken"); }), std::runtime_error);
    // A failure of what the window's thread was handed ends the run the same way.
    EXPECT_THROW(runTask("fails too",
                         [](TaskControl& t) {
                             t.onWindowThread([] { throw std::runtime_error("refused"); });
                             while (!t.cancelled()) sleepMs(5);
                         }),
                 std::runtime_error);
}

TEST(Task, ACancelStopsTheWorkRunsItsHooksAndDropsWhatWasQueued) {
    std::atomic<bool> interrupted{false};
    int handedOver = 0, reports = 0;
    Watch w([&](TaskControl& t) {
        if (++reports == 3) t.cancel();  // as the Cancel button does
    });
    Task task("cancel");
    const bool done = task.run([&](TaskControl& t) {
        t.onCancel([&] { interrupted = true; });
        for (int i = 0; i < 1000 && !t.cancelled(); ++i) {
            t.progress(i, 1000);
            t.onWindowThread([&] { ++handedOver; });
        }
    });
    EXPECT_FALSE(done);
    EXPECT_TRUE(task.cancelled());
    EXPECT_TRUE(interrupted);
    EXPECT_LE(handedOver, 3) << "nothing queued after the cancel ran";
    // A cancelled task runs nothing more.
    bool ran = false;
    EXPECT_FALSE(task.run([&](TaskControl&) { ran = true; }));
    EXPECT_FALSE(ran);
    // Work that stops by throwing TaskCancelled ends as cancelled too.
    EXPECT_FALSE(runTask("thrown", [](TaskControl&) { throw TaskCancelled(); }));
}

TEST(Task, AQuestionOfTheWorkIsAskedOnTheWindowsThread) {
    hdtest::ScriptedDrawer drawer;
    drawer.answers = {kNo};
    int answer = 0;
    ASSERT_TRUE(runTask("asks", [&](TaskControl&) { answer = msgbox("Y繼續嗎?"); }));
    EXPECT_EQ(answer, kNo);
    ASSERT_EQ(drawer.asked.size(), 1u);
    EXPECT_EQ(drawer.asked[0].text, "繼續嗎?");
}

// The time left comes from the pace since the total was given, once there is a pace; a count
// without a total, or a new total (the next stage), has none yet.
TEST(Task, TheTimeLeftIsToldFromThePaceOnceThereIsOne) {
    TaskControl t;
    t.progress(0, 100);
    EXPECT_EQ(t.state().secondsLeft, -1);
    sleepMs(TaskControl::kPaceAfterMs + 100);
    EXPECT_EQ(t.state().secondsLeft, -1) << "nothing done yet";
    t.progress(40, 100);
    // 40 in about 1.6 s: 60 more in about 2.4 s.
    EXPECT_GE(t.state().secondsLeft, 2);
    EXPECT_LE(t.state().secondsLeft, 6);
    t.progress(100, 100);
    EXPECT_EQ(t.state().secondsLeft, -1);
    t.progress(10, 0);
    EXPECT_EQ(t.state().secondsLeft, -1);
    t.progress(10, 20);
    EXPECT_EQ(t.state().secondsLeft, -1);
}

TEST(Task, NetworkWaitsShareTheTaskTheyAreIn) {
    Task task("calls");
    int calls = 0;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(waitOnNetwork("one call", [&](const std::atomic<bool>* cancel) {
            EXPECT_EQ(cancel, task.control().cancelFlag());
            ++calls;
        }));
    EXPECT_EQ(calls, 3);
    task.control().cancel();
    EXPECT_FALSE(waitOnNetwork("after the cancel", [&](const std::atomic<bool>*) { ++calls; }));
    EXPECT_EQ(calls, 3);
    // From a task's own work the wait simply runs there.
    ASSERT_TRUE(runTask("inner", [&](TaskControl& t) {
        EXPECT_TRUE(waitOnNetwork("nested", [&](const std::atomic<bool>* cancel) {
            EXPECT_EQ(cancel, t.cancelFlag());
            ++calls;
        }));
    }));
    EXPECT_EQ(calls, 4);
}
