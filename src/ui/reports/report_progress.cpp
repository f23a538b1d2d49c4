#include "ui/reports/report_progress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/controls/dialog_kit.h"
#include "ui/reports/report_dispatch.h"

namespace hd::ui {

namespace {

// The window: closing it or Escape cancels the run.
class ProgressWindow : public QDialog {
public:
    ProgressWindow(ReportProgress& p, QWidget* parent) : QDialog(parent), p_(p) {}

protected:
    void reject() override { p_.cancel(); }
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        p_.cancel();
    }

private:
    ReportProgress& p_;
};

}  // namespace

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
    if (what_) what_->setText(text_);
}

report::ProgressFn ReportProgress::callback() {
    return [this](const report::RenderProgress& step) { return update(step); };
}

void ReportProgress::setTotalPages(int pages) {
    totalPages_ = pages;
    if (bar_) bar_->setRange(0, std::max(0, pages));
}

bool ReportProgress::update(const report::RenderProgress& step) {
    last_ = step;
    if (reportUi().progressStep) reportUi().progressStep(*this, step);
    if (cancelled_) return false;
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
    if (what_) what_->setText(tr2("正在取消…", "Cancelling…"));
}

QDialog* ReportProgress::showWindow() {
    if (window_) return window_;
    auto* w = new ProgressWindow(*this, parent_ ? parent_->window() : nullptr);
    w->setObjectName("reportprogress");
    w->setWindowTitle(tr2("報表處理中", "Report in progress"));
    w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    w->setWindowModality(Qt::ApplicationModal);  // other windows wait while the run goes on
    auto* lay = new QVBoxLayout(w);
    lay->setContentsMargins(24, 20, 24, 20);
    lay->setSpacing(14);
    what_ = touchLabel(w, "whatlabel", text_);
    what_->setWordWrap(true);
    lay->addWidget(what_);
    count_ = touchLabel(w, "countlabel", QString(), 18);
    lay->addWidget(count_);
    bar_ = new QProgressBar(w);
    bar_->setObjectName("progressbar");
    bar_->setMinimumHeight(28);
    bar_->setRange(0, std::max(0, totalPages_));  // no count yet: a bar that only shows it is busy
    lay->addWidget(bar_);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton* cancelButton = touchButton(w, "cancelbtn", tr2("取消", "Cancel"), 160);
    connect(cancelButton, &QPushButton::clicked, this, &ReportProgress::cancel);
    row->addWidget(cancelButton);
    row->addStretch(1);
    lay->addLayout(row);
    w->setMinimumWidth(480);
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
    count_->setText(s);
    if (totalPages_ > 0 && !last_.counting) bar_->setValue(std::min(last_.pages, totalPages_));
}

}  // namespace hd::ui
