#pragma once
// Long work off the window's thread: reports over a large history, backups, checks of the data
// file, the stock rebuild, every exchange over the network. The work runs on a worker thread of its
// own; the window's thread keeps painting and its timers keep running, and once the work lasts it
// shows a window with what is being done, a bar (a count or a percent) and a Cancel button.
//
//   core::Task task("上傳資料處理");              // one window for the whole run
//   task.progress(n, total);                       // on the window's thread between calls
//   std::string reply;
//   if (!task.run([&](core::TaskControl& t) {      // on a worker thread
//           reply = post(request, t.cancelFlag());
//       }))
//       return {};                                 // the user cancelled
//
// Work that reads the data file does so on a connection of its own (Database::companion()); rows
// that belong in a work table of the window's session are handed over with onWindowThread, a batch
// at a time. A cancel sets the flag the work reads, runs its onCancel hooks (a query is
// interrupted, a transfer aborted) and drops what it still had queued for the window's thread.
// Without a window (the tests, a program without one) the work runs the same and nothing is shown.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/db/session.h"

namespace hd::core {

// What the work and the window share; its calls are safe from any thread.
class TaskControl {
public:
    // What is being done now, shown above the bar.
    void say(const std::string& text);
    // Done so far out of `total` (rows, days, pages, records, or a percent with total 100); a
    // total of 0 or less gives a bar that only shows the work is going on. From the pace since the
    // total was first given the window tells the time left, once there is a pace to tell it by.
    void progress(long long done, long long total);
    bool cancelled() const { return cancel_.load(); }
    // For layers below this one (a transfer, a check) that look at the flag themselves.
    const std::atomic<bool>* cancelFlag() const { return &cancel_; }
    // Runs on the window's thread when the user cancels (an interrupt of the query the work waits
    // in, the abort of a transfer). Registered for the run under way.
    void onCancel(std::function<void()> hook);
    // Runs `work` on the window's thread, in order, as that thread comes by (a few milliseconds).
    // Waits while several are waiting already, so a fast reader never holds much in memory. Work
    // queued after a cancel is dropped.
    void onWindowThread(std::function<void()> work);
    // The same, waiting until it has run (a question the work asks). Returns at once, without
    // running it, when the task is cancelled.
    void onWindowThreadWait(std::function<void()> work);
    // The task whose work runs on this thread, or nullptr (message boxes asked from the work are
    // shown by the window's thread through it).
    static TaskControl* ofThisThread();

    // The state as the window shows it.
    struct State {
        std::string text;
        long long done = 0, total = 0;
        bool cancelled = false;
        long long secondsLeft = -1;  // -1: not known yet
    };
    // The time left is told once the work has gone on this long at one total, and done something.
    static constexpr long long kPaceAfterMs = 1500;
    State state() const;

    // The window's Cancel button.
    void cancel();

private:
    friend class Task;
    void begin();  // a new run: hooks and queue cleared
    bool runQueued(bool all);  // false when nothing was queued
    void finish();             // the worker ended: waiting posters let go

    mutable std::mutex m_;
    std::condition_variable cv_;
    std::atomic<bool> cancel_{false};
    std::string text_;
    long long done_ = 0, total_ = 0;
    long long paceFromMs_ = 0, paceFromDone_ = 0;  // where the pace is counted from
    std::vector<std::function<void()>> hooks_;
    std::deque<std::function<void()>> queued_;
    bool workerDone_ = false;
};

// What shows a task on the screen (the windows layer gives one, see setTaskViewFactory).
class TaskView {
public:
    virtual ~TaskView() = default;
    // Brought up to date (on the window's thread) every so often while the window shows.
    virtual void update(const TaskControl::State& s) = 0;
};

// A task: one window for work that may call run() several times (an upload's calls), made on the
// window's thread. Tasks nest; the innermost one shows.
class Task {
public:
    explicit Task(std::string title);
    ~Task();
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    // Runs `work` on a worker thread and returns when it has ended; meanwhile the window's thread
    // keeps its events going. An exception `work` throws is thrown here. False when the task was
    // cancelled (before or during the run): the caller then keeps nothing half done.
    bool run(const std::function<void(TaskControl&)>& work);

    // On the window's thread, between runs or around them: what the window says next.
    void say(const std::string& text) { control_.say(text); }
    void progress(long long done, long long total);
    bool cancelled() const { return control_.cancelled(); }
    TaskControl& control() { return control_; }
    const std::string& title() const { return title_; }

    // The innermost task of the window's thread, or nullptr.
    static Task* current();

    static constexpr int kShowAfterMs = 400;  // shorter work shows no window
    static constexpr int kTickMs = 10;        // how often the window's thread comes by

private:
    void pump(bool finishing);  // one turn of the window's thread while work runs
    void showWhenDue();

    std::string title_;
    TaskControl control_;
    std::unique_ptr<TaskView> view_;
    Task* outer_ = nullptr;
    long long startedMs_ = 0, refreshedMs_ = 0;
};

// One run in a task of its own.
bool runTask(const std::string& title, const std::function<void(TaskControl&)>& work);

// The tests' seam: called after each progress report (on the thread that reports it), so that a
// test cancels at a point of its choosing. Empty: nothing is called.
using TaskWatch = std::function<void(TaskControl& t)>;
void setTaskWatch(TaskWatch w);

// How the windows layer shows a task (nullptr: it is not shown).
using TaskViewFactory = std::function<std::unique_ptr<TaskView>(Task& task)>;
void setTaskViewFactory(TaskViewFactory f);

// A query as DataSession::query takes it: its text, its values, the types of its computed columns,
// and the rows it is known to give (0: not known), which its bar counts.
struct QueryText {
    db::Sql sql;
    db::SqlParams params;
    std::vector<db::FieldDef> hints;
    long long rows = 0;
};

// A query into a work table of `s` under `alias` as DataSession::query makes it, the rows read on
// the data's companion connection by a run of `task` and written a batch at a time on the window's
// thread; the cursor, at its first row and selected. nullptr when the task was cancelled: nothing
// is left (an alias that was open under the name is closed all the same). A failure throws.
db::Cursor* queryInBackground(Task& task, db::DataSession& s, const db::Sql& sql, const db::SqlParams& params,
                              const std::string& alias, const std::vector<db::FieldDef>& hints = {});
// The same for a query that `make` works out on the companion in the same run, with the same view
// of the data (totals it gathers there first, telling their progress); `after` runs there when the
// rows are read, or the run ends otherwise (to drop what `make` made).
db::Cursor* queryInBackground(Task& task, db::DataSession& s,
                              const std::function<QueryText(db::Database& reader, TaskControl& t)>& make,
                              const std::string& alias,
                              const std::function<void(db::Database& reader)>& after = {});

// Empties the work table open as `alias` a stretch of rows at a time, on the window's thread in
// `task` (its window keeps painting between stretches): a list of a million rows goes without a
// freeze, which one DELETE or DROP of it would be. The table stays open, empty.
void emptyWorkTable(Task& task, db::DataSession& s, const std::string& alias);

// Work on the data's companion connection in a run of `task`: a query the user cancels is
// interrupted; a write that waits for the file's lock asks the data's own lock-wait question (the
// window's thread shows it). False when cancelled.
bool onCompanion(Task& task, db::Database& data, const std::function<void(db::Database&, TaskControl&)>& work);

// A wait on the network (an exchange with the cloud back office, the e-invoice provider, a mail
// server): `call` runs on a worker thread with the cancel flag to pass to the transfer, in the task
// the window's thread is in (one window for a run of many calls), else in a task of its own named
// `title`; from a task's own worker it simply runs there. False when the user cancelled.
bool waitOnNetwork(const std::string& title, const std::function<void(const std::atomic<bool>* cancel)>& call);

// Thrown by work that notices the cancel in the middle of something it cannot otherwise leave.
struct TaskCancelled : std::exception {
    const char* what() const noexcept override { return "cancelled"; }
};

}  // namespace hd::core
