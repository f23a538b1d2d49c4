/*
 * Shows the progress of long work and passes the user's wish to cancel back to it. A task's state
 * reaches TaskWindow::update, which turns it into the text, count and bar of the ProgressWindow
 * below it and shows the window at the first state. Cancelling only calls the callback given at
 * construction: the window stays until its owner removes it. useTaskWindows registers the factory
 * through which core tasks get such a window.
 */
#include "ui/dialogs/task_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/controls/dialog_kit.h"

namespace hd::ui {

ProgressWindow::ProgressWindow(const QString& title, const QString& what, std::function<void()> cancel,
                               QWidget* parent)
    : QDialog(parent), cancel_(std::move(cancel)) {
    setWindowTitle(title);
    // Asks for a title bar without further buttons; a close request that still arrives is handled
    // by closeEvent.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::ApplicationModal);  // other windows wait while the work goes on
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(24, 20, 24, 20);
    lay->setSpacing(14);
    what_ = touchLabel(this, "whatlabel", what);
    what_->setWordWrap(true);
    lay->addWidget(what_);
    count_ = touchLabel(this, "countlabel", QString(), 18);
    lay->addWidget(count_);
    bar_ = new QProgressBar(this);
    bar_->setObjectName("progressbar");
    bar_->setMinimumHeight(28);
    // A range of 0 to 0 is Qt's busy bar; it stays so until setBar gets a total above 0.
    bar_->setRange(0, 0);
    lay->addWidget(bar_);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton* button = touchButton(this, "cancelbtn", tr2("取消", "Cancel"), 160);
    connect(button, &QPushButton::clicked, this, [this] { reject(); });
    row->addWidget(button);
    row->addStretch(1);
    lay->addLayout(row);
    setMinimumWidth(480);
}

void ProgressWindow::setWhat(const QString& text) {
    what_->setText(text);
    // A text that wraps to more lines than the window was made for (a long path): the window grows
    // to hold it, else its lines and the button below are cut off.
    if (QLayout* lay = layout(); lay && lay->hasHeightForWidth()) {
        const int need = lay->totalHeightForWidth(width());
        if (need > height()) resize(width(), need);
    }
}

void ProgressWindow::setCount(const QString& text) {
    count_->setText(text);
}

void ProgressWindow::setBar(long long done, long long total) {
    if (total <= 0) {
        bar_->setRange(0, 0);
        return;
    }
    // By thousandths, so that a count past what an int holds still moves it.
    bar_->setRange(0, 1000);
    // For example, 3 of 8 gives 375. The clamp keeps a count beyond its total at 1000 and a
    // negative one at 0.
    bar_->setValue(static_cast<int>(std::clamp<long long>(done * 1000 / total, 0, 1000)));
}

void ProgressWindow::showCancelling() {
    what_->setText(tr2("正在取消…", "Cancelling…"));
}

// Does not call QDialog::reject, so the window stays up while the work winds down. Escape, the
// Cancel button and closeEvent all end here, and the callback may run more than once.
void ProgressWindow::reject() {
    if (cancel_) cancel_();
}

void ProgressWindow::closeEvent(QCloseEvent* e) {
    e->ignore();
    reject();
}

QString timeLeftText(long long seconds) {
    if (seconds < 60) return tr2("約剩 %1 秒", "about %1 s left").arg(seconds);
    // Rounded to the nearest minute: 89 seconds give 1, 90 give 2. From 3570 seconds on m reaches
    // 60 and the text changes to hours, here 1 h 0 min.
    const long long m = (seconds + 30) / 60;
    if (m < 60) return tr2("約剩 %1 分鐘", "about %1 min left").arg(m);
    return tr2("約剩 %1 小時 %2 分鐘", "about %1 h %2 min left").arg(m / 60).arg(m % 60);
}

// The callback holds the task by reference, so the task must outlive this window.
TaskWindow::TaskWindow(core::Task& task, QWidget* parent)
    : ProgressWindow(QString::fromStdString(task.title()), QString::fromStdString(task.title()),
                     [&task] { task.control().cancel(); }, parent) {
    setObjectName("taskwindow");
}

void TaskWindow::update(const core::TaskControl::State& s) {
    // Once cancelled, the task's own texts no longer replace the cancelling message.
    if (s.cancelled)
        showCancelling();
    else if (!s.text.empty())
        setWhat(QString::fromStdString(s.text));
    const QLocale c = QLocale::c();
    setBar(s.done, s.total);
    QString count;
    // A total of exactly 100 is read as a percentage: 40 of 100 shows "40%", while 40 of 200 shows
    // "40 / 200". Without a total the bare count is shown, once it is above 0.
    if (s.total > 0)
        count = s.total == 100 ? QString("%1%").arg(s.done)
                               : QString("%1 / %2").arg(c.toString(s.done), c.toString(s.total));
    else if (s.done > 0)
        count = c.toString(s.done);
    // A negative secondsLeft means no estimate, and none is shown after a cancel.
    if (s.secondsLeft >= 0 && !s.cancelled) count += QStringLiteral("　") + timeLeftText(s.secondsLeft);
    setCount(count);
    if (!isVisible()) {
        show();
        raise();
    }
}

void useTaskWindows() {
    core::setTaskViewFactory([](core::Task& t) -> std::unique_ptr<core::TaskView> {
        // Without a QApplication (a console program) there can be no widgets, so the task gets no
        // view.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
        // An open modal dialog comes first as the parent, so that the progress window stands over
        // it.
        QWidget* parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                            : QApplication::activeWindow();
        return std::make_unique<TaskWindow>(t, parent ? parent->window() : nullptr);
    });
}

}  // namespace hd::ui
