/*
 * Turns the steps of a report run into a progress window that can stop the run. The renderer calls
 * update() through callback(); it stores the step and, at intervals, shows the window, has
 * refresh() fill it and lets events through. cancel() only sets a flag, which update() hands back
 * as false.
 */
#include "ui/reports/report_progress.h"

#include <QApplication>
#include <QLocale>

#include "ui/controls/dialog_kit.h"
#include "ui/dialogs/task_window.h"
#include "ui/reports/report_ui.h"

namespace hd::ui {

ReportProgress::ReportProgress(const QString& text, QWidget* parent)
    : parent_(parent ? parent : QApplication::activeWindow()) {
    setText(text);
    started_.start();
    refreshed_.start();
    if (reportUi().progressStarted) reportUi().progressStarted(*this);
}

ReportProgress::~ReportProgress() {
    delete window_.data();
}

void ReportProgress::setText(const QString& text) {
    text_ = text.isEmpty() ? text : text.mid(1);
    if (window_) window_->setWhat(text_);
}

// The function holds a bare `this`, so the progress object has to outlive the run that uses it.
report::ProgressFn ReportProgress::callback() {
    return [this](const report::RenderProgress& step) { return update(step); };
}

void ReportProgress::setTotalPages(int pages) {
    totalPages_ = pages;
    refresh();
}

bool ReportProgress::update(const report::RenderProgress& step) {
    last_ = step;
    if (reportUi().progressStep) reportUi().progressStep(*this, step);
    // Checked after the hook, so a cancel made inside progressStep stops the run at this same
    // step.
    if (cancelled_) return false;
    // With a step every 60 ms, those at 120, 240, 360, 480 and 600 ms pass, so the window opens at
    // 600, the first of them past 500.
    if (refreshed_.elapsed() < kRefreshMs) return true;
    refreshed_.restart();
    if (!window_ && started_.elapsed() >= kShowAfterMs) showWindow();
    if (!window_) return true;
    refresh();
    // The run holds the one thread: the windows paint and the Cancel button can be pressed; the
    // window is modal, so nothing else is started meanwhile.
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    return !cancelled_;
}

void ReportProgress::cancel() {
    cancelled_ = true;
    if (window_) window_->showCancelling();
}

QDialog* ReportProgress::window() const {
    return window_.data();
}

QDialog* ReportProgress::showWindow() {
    if (window_) return window_;
    auto* w = new ProgressWindow(tr2("報表處理中", "Report in progress"), text_, [this] { cancel(); },
                                 parent_ ? parent_->window() : nullptr);
    w->setObjectName("reportprogress");
    // Set before refresh(), which returns at once while there is no window.
    window_ = w;
    refresh();
    w->show();
    w->raise();
    return w;
}

void ReportProgress::refresh() {
    if (!window_) return;
    const QLocale c = QLocale::c();
    const QString rows = c.toString(last_.rows);
    const QString pages = c.toString(last_.pages);
    QString s;
    if (last_.counting)
        s = tr2("計算頁數:已讀 %1 筆,%2 頁", "Counting pages: %1 rows, %2 pages").arg(rows, pages);
    else if (last_.pages > 0)
        s = tr2("已整理 %1 頁", "%1 pages done").arg(pages) +
            (totalPages_ > 0 ? QString(" / %1").arg(c.toString(totalPages_)) : QString());
    else
        s = tr2("已處理 %1 筆", "%1 rows done").arg(rows);
    window_->setCount(s);
    // With 12 pages known and 3 done the bar stands at 3 of 12; a 13th page leaves it at 12.
    window_->setBar(last_.counting ? 0 : std::min(last_.pages, totalPages_), last_.counting ? 0 : totalPages_);
}

}  // namespace hd::ui
