/*
 * Runs long work on a thread of its own while the window's thread goes on handling events.
 * Task::run starts the worker and then loops, running one queued batch and pumping events each
 * turn. The two threads meet in TaskControl, whose mutex guards the queue, the cancel hooks and
 * the progress figures. A cancel empties the queue, wakes both sides and calls the hooks, one of
 * which interrupts the companion connection. The background queries build on this: the worker
 * reads rows on the companion, and closures on the window's thread write them into the session.
 */
#include "core/task.h"

#include <QCoreApplication>
#include <QThread>
#include <chrono>
#include <cmath>
#include <optional>

namespace hd::core {

namespace {

TaskViewFactory& viewFactory() {
    static TaskViewFactory f;
    return f;
}

TaskWatch& watch() {
    static TaskWatch w;
    return w;
}

// The head of a chain of nested tasks linked through outer_. It has no lock, so tasks have to be
// made and ended on one thread.
Task*& innermost() {
    static Task* t = nullptr;
    return t;
}

// The steady clock does not jump when the system time is set, so the differences taken from it
// stay valid.
long long nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The work waits while this many batches wait for the window's thread.
constexpr size_t kQueued = 4;

// Also false while no application object exists, and pump() then does nothing.
bool onEventThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

}  // namespace

// ---------------------------------------------------------------- TaskControl

void TaskControl::say(const std::string& text) {
    std::lock_guard<std::mutex> l(m_);
    text_ = text;
}

void TaskControl::progress(long long done, long long total) {
    {
        std::lock_guard<std::mutex> l(m_);
        // A new total (the next stage of the work) counts its pace afresh.
        if (total != total_ || done < done_) {
            paceFromMs_ = nowMs();
            paceFromDone_ = done;
        }
        done_ = done;
        total_ = total;
    }
    // Called after the mutex is released, so the watcher may call state(), which takes the same
    // mutex.
    if (watch()) watch()(*this);
}

void TaskControl::onCancel(std::function<void()> hook) {
    bool now = false;
    {
        // cancel() sets the flag and takes the hooks under this same mutex. A hook is therefore
        // either in the list that cancel() takes or called here, and cannot fall between the two.
        std::lock_guard<std::mutex> l(m_);
        if (cancel_)
            now = true;
        else
            hooks_.push_back(hook);
    }
    if (now && hook) hook();  // cancelled before the hook came: it acts at once
}

void TaskControl::onWindowThread(std::function<void()> work) {
    std::unique_lock<std::mutex> l(m_);
    // Holds the work back when it reads faster than the window's thread can store, which bounds
    // the batches in memory. After a cancel the batch is dropped silently, so long work must look
    // at cancelled() itself.
    cv_.wait(l, [&] { return queued_.size() < kQueued || cancel_; });
    if (cancel_) return;
    queued_.push_back(std::move(work));
    cv_.notify_all();
}

void TaskControl::onWindowThreadWait(std::function<void()> work) {
    // Shared with the closure, because a cancel can end this wait while the closure is still
    // running on the window's thread.
    auto done = std::make_shared<bool>(false);
    std::unique_lock<std::mutex> l(m_);
    if (cancel_) return;
    // Does not wait for room in the queue, as the caller adds nothing more until this is answered.
    // The closure runs without the mutex; if it throws, `done` stays false, and the wait ends
    // through the cancel that run() then makes.
    queued_.push_back([this, work = std::move(work), done] {
        work();
        std::lock_guard<std::mutex> g(m_);
        *done = true;
        cv_.notify_all();
    });
    cv_.notify_all();
    cv_.wait(l, [&] { return *done || cancel_; });
}

namespace {
thread_local TaskControl* t_worker = nullptr;
}

TaskControl* TaskControl::ofThisThread() {
    return t_worker;
}

TaskControl::State TaskControl::state() const {
    std::lock_guard<std::mutex> l(m_);
    State s{text_, done_, total_, cancel_.load()};
    // The pace counts from the last restart, not from zero. With 200 of 1000 done in 4000 ms since
    // a start at 0, each takes 20 ms and the 800 left give 16 seconds. No estimate is made before
    // something is done, which also keeps the division from a zero, or before kPaceAfterMs has
    // passed.
    const long long spent = nowMs() - paceFromMs_, gone = done_ - paceFromDone_;
    if (total_ > 0 && done_ < total_ && gone > 0 && spent >= kPaceAfterMs) {
        const double msEach = static_cast<double>(spent) / static_cast<double>(gone);
        s.secondsLeft =
            static_cast<long long>(std::ceil(static_cast<double>(total_ - done_) * msEach / 1000.0));
    }
    return s;
}

void TaskControl::cancel() {
    std::vector<std::function<void()>> hooks;
    {
        std::lock_guard<std::mutex> l(m_);
        if (cancel_) return;
        cancel_ = true;
        // The hooks are taken out under the mutex and called after it is released, so a hook may
        // use this control. A second cancel returns above, and no hook runs twice.
        hooks.swap(hooks_);
        queued_.clear();
        cv_.notify_all();
    }
    for (auto& h : hooks)
        if (h) h();
}

void TaskControl::begin() {
    // Clears what an earlier run of the same task left. The cancel flag is not reset, so a
    // cancelled task stays cancelled and run() refuses to start it again.
    std::lock_guard<std::mutex> l(m_);
    hooks_.clear();
    queued_.clear();
    workerDone_ = false;
}

bool TaskControl::runQueued(bool all) {
    bool ran = false;
    for (;;) {
        std::function<void()> next;
        {
            std::lock_guard<std::mutex> l(m_);
            if (queued_.empty() || cancel_) return ran;
            // Taken out under the mutex but run without it, so the worker can queue more meanwhile
            // and the batch may use the control itself.
            next = std::move(queued_.front());
            queued_.pop_front();
            cv_.notify_all();
        }
        next();
        ran = true;
        if (!all) return true;
    }
}

void TaskControl::finish() {
    std::lock_guard<std::mutex> l(m_);
    workerDone_ = true;
    // The hooks may refer to objects that end with the work, so a cancel arriving after this must
    // not find them.
    hooks_.clear();
    cv_.notify_all();
}

// ---------------------------------------------------------------- Task

Task::Task(std::string title) : title_(std::move(title)), outer_(innermost()), startedMs_(nowMs()) {
    innermost() = this;
}

Task::~Task() {
    // The view was made from this task, so it goes while the task is still whole.
    view_.reset();
    if (innermost() == this) innermost() = outer_;
}

Task* Task::current() {
    return innermost();
}

void Task::showWhenDue() {
    // Work that ends within kShowAfterMs never shows a window.
    if (view_ || nowMs() - startedMs_ < kShowAfterMs) return;
    if (viewFactory()) view_ = viewFactory()(*this);
    if (view_) view_->update(control_.state());
    refreshedMs_ = nowMs();
}

void Task::pump(bool finishing) {
    if (!onEventThread()) return;
    showWhenDue();
    // Refreshes at most about ten times a second; `finishing` forces one more so that the last
    // figures are seen.
    if (view_ && (finishing || nowMs() - refreshedMs_ >= 100)) {
        view_->update(control_.state());
        refreshedMs_ = nowMs();
    }
    // Until the window shows, a touch waits for the work (it would start something else meanwhile);
    // the window then stands modal over the others.
    QCoreApplication::processEvents(view_ ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents,
                                    kTickMs);
}

void Task::progress(long long done, long long total) {
    control_.progress(done, total);
    // One stamp for all tasks. This path serves work done on the window's thread itself, such as
    // emptyWorkTable, where frequent calls would otherwise spend their time pumping events.
    static long long lastPump = 0;
    const long long now = nowMs();
    if (now - lastPump < kTickMs) return;
    lastPump = now;
    pump(false);
}

bool Task::run(const std::function<void(TaskControl&)>& work) {
    if (control_.cancelled()) return false;
    control_.begin();
    std::exception_ptr error;
    // A thread of Qt's, so the work may run event loops of its own (a network request waits in one).
    std::unique_ptr<QThread> worker(QThread::create([&] {
        t_worker = &control_;
        try {
            work(control_);
        } catch (...) {
            error = std::current_exception();
        }
        t_worker = nullptr;
        control_.finish();
    }));
    worker->start();
    // What the window's thread was handed failing ends the run as the work's own failure would.
    std::exception_ptr queuedError;
    auto drain = [&](bool all) {
        try {
            return control_.runQueued(all);
        } catch (...) {
            // The first failure is kept, and the cancel wakes a worker that may be waiting for
            // room or for an answer.
            if (!queuedError) queuedError = std::current_exception();
            control_.cancel();
            return false;
        }
    };
    for (;;) {
        bool done;
        {
            std::unique_lock<std::mutex> l(control_.m_);
            // Wakes for a batch or the end of the work; the timeout keeps events pumped while the
            // work is silent.
            control_.cv_.wait_for(l, std::chrono::milliseconds(kTickMs),
                                  [&] { return control_.workerDone_ || !control_.queued_.empty(); });
            done = control_.workerDone_;
        }
        // A batch, then the events: the window never waits on more than one.
        drain(false);
        pump(false);
        if (done) break;
    }
    worker->wait();
    // Each turn of the loop ran one batch at most, so several may be left when the worker ends.
    // After wait() no more can be added.
    drain(true);
    if (view_) pump(true);
    // Comes before the work's own error, which may be no more than a result of the cancel this
    // failure caused.
    if (queuedError) std::rethrow_exception(queuedError);
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const TaskCancelled&) {
            return false;
        }
    }
    return !control_.cancelled();
}

bool waitOnNetwork(const std::string& title, const std::function<void(const std::atomic<bool>* cancel)>& call) {
    // Already on a worker, the call runs right here under that task's cancel flag. On another
    // thread it uses the innermost task, or one of its own when there is none.
    if (TaskControl* t = TaskControl::ofThisThread()) {
        call(t->cancelFlag());
        return !t->cancelled();
    }
    auto work = [&](TaskControl& t) { call(t.cancelFlag()); };
    if (Task* t = Task::current()) return t->run(work);
    Task own(title);
    return own.run(work);
}

bool runTask(const std::string& title, const std::function<void(TaskControl&)>& work) {
    Task t(title);
    return t.run(work);
}

bool onCompanion(Task& task, db::Database& data,
                 const std::function<void(db::Database&, TaskControl&)>& work) {
    db::Database& c = data.companion();
    // A write of the work that finds the file locked asks the window's lock question, as the
    // window's own saves do (asked on the window's thread, see LockQuestion).
    c.setLockWait(data.lockWait());
    c.setLockAttemptMs(data.lockAttemptMs());
    try {
        return task.run([&](TaskControl& t) {
            // Stops a statement in the middle instead of waiting for it to end. If the cancel has
            // already come, onCancel calls the hook at once.
            t.onCancel([&c] { c.interrupt(); });
            work(c, t);
        });
    } catch (const db::DbError&) {
        if (task.cancelled()) return false;  // the interrupt of the cancel
        throw;
    }
}

db::Cursor* queryInBackground(Task& task, db::DataSession& s, const db::Sql& sql, const db::SqlParams& params,
                              const std::string& alias, const std::vector<db::FieldDef>& hints) {
    return queryInBackground(
        task, s,
        [&](db::Database&, TaskControl&) {
            return QueryText{sql, params, hints};
        },
        alias);
}

db::Cursor* queryInBackground(Task& task, db::DataSession& s,
                              const std::function<QueryText(db::Database& reader, TaskControl& t)>& make,
                              const std::string& alias,
                              const std::function<void(db::Database& reader)>& after) {
    // Touched only by closures on the window's thread and, after the run, by this function, so the
    // worker never uses the session.
    std::optional<db::DataSession::WorkFill> fill;
    if (s.used(alias)) s.close(alias);
    const bool done = onCompanion(task, s.db(), [&](db::Database& reader, TaskControl& t) {
        // Declared before the read begins, so `after` runs once the read has ended, also on a
        // cancel or a throw. Its exceptions are caught because one leaving a destructor would end
        // the program.
        struct After {
            db::Database& reader;
            const std::function<void(db::Database&)>& run;
            ~After() {
                try {
                    if (run) run(reader);
                } catch (const std::exception&) {
                    // What is left goes with the connection's work tables.
                }
            }
        } cleanUp{reader, after};
        reader.inRead([&] {
            const QueryText q = make(reader, t);
            if (t.cancelled()) return;
            const db::Database::QueryShape shape = reader.queryShape(q.sql, q.params, q.hints);
            std::vector<db::FieldDef> fields = shape.fields;
            const bool none = fields.empty();
            // A statement without result fields still opens the alias, as an empty table with this
            // one column.
            if (none) fields.push_back(db::FieldDef{"exp_1", db::C(1)});
            // Queued before any batch, and the queue keeps its order, so `fill` exists when the
            // first add() runs.
            t.onWindowThread([&fill, &s, &alias, fields] { fill.emplace(s, alias, fields); });
            if (none) return;
            long long read = 0;
            reader.queryRows(q.sql, q.params, shape, 2000, [&](std::vector<db::SqlParams>& rows) {
                read += static_cast<long long>(rows.size());
                t.progress(read, q.rows);
                t.onWindowThread([&fill, batch = std::move(rows)] { fill->add(batch); });
                // The vector was moved from, which leaves its content unspecified; this makes it
                // empty for the next batch.
                rows = {};
                return !t.cancelled();
            });
        });
    });
    if (!done || !fill) return nullptr;
    db::Cursor& c = fill->open();
    c.goTop();
    return &c;
}

void setTaskWatch(TaskWatch w) {
    watch() = std::move(w);
}

void emptyWorkTable(Task& task, db::DataSession& s, const std::string& alias) {
    db::Cursor& c = s.at(alias);
    const db::Sql table = s.ident(c.tableName());
    const long long total = c.recCount();
    // A stretch takes some tens of milliseconds, its rows' counts kept by triggers as they go.
    constexpr long long kStretch = 5000;
    long long done = 0;
    for (;;) {
        // Deletes in stretches so that events are handled in between. With 12000 rows the passes
        // remove 5000, 5000 and 2000, and the short one ends the loop; with exactly 10000 a third
        // pass removes none and ends it.
        const int64_t n = s.execute(db::Sql("DELETE FROM ") + table + R"( WHERE "_recno" IN (SELECT "_recno" FROM )" +
                                    table + R"( ORDER BY "_recno" LIMIT ?))",
                                    {static_cast<int64_t>(kStretch)});
        done += n;
        if (total > 0) task.progress(std::min(done, total), total);
        if (n < kStretch) break;
    }
    // The rows went by SQL behind the cursor's back, so it has to read its table again.
    c.requery();
}

void setTaskViewFactory(TaskViewFactory f) {
    viewFactory() = std::move(f);
}

}  // namespace hd::core
