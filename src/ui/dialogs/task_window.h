#pragma once
// The window of long work: its title, what is being done, the count or percent as a bar, and a
// Cancel button (its close box and Escape cancel too). Modal over every other window while it
// stands, so nothing else is started meanwhile. `ProgressWindow` is the window itself; a task's
// (core/task.h) is `TaskWindow`, and the report engine's runs on the window's thread show one too
// (reports/report_progress.h).
#include <QDialog>
#include <functional>

#include "core/task.h"

class QLabel;
class QProgressBar;

namespace hd::ui {

class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    ProgressWindow(const QString& title, const QString& what, std::function<void()> cancel, QWidget* parent);
    void setWhat(const QString& text);
    void setCount(const QString& text);
    // A bar of `total` steps at `done`; a total of 0 or less: a bar that only shows it is busy.
    void setBar(long long done, long long total);
    void showCancelling();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* e) override;

private:
    std::function<void()> cancel_;
    QLabel* what_ = nullptr;
    QLabel* count_ = nullptr;
    QProgressBar* bar_ = nullptr;
};

class TaskWindow : public ProgressWindow, public core::TaskView {
    Q_OBJECT
public:
    TaskWindow(core::Task& task, QWidget* parent);
    void update(const core::TaskControl::State& s) override;
};

// The time left as the task window tells it: "約剩 40 秒", "約剩 3 分鐘", "約剩 1 小時 5 分鐘".
QString timeLeftText(long long seconds);

// Tasks show a TaskWindow from now on (the programs call it once at start).
void useTaskWindows();

}  // namespace hd::ui
