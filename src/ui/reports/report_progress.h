#pragma once
// The progress of a long report run (a page count, a print, an export): what is being done, the
// rows read and pages laid out, a bar once the page count is known, and a Cancel button, in the
// window of all long work (dialogs/task_window.h). Rendering draws on the window's thread, so the
// run goes on there and the progress keeps the windows painting while it goes; the window appears
// only when a run lasts (quick runs show nothing) and goes when the run ends.
//
//   ReportProgress progress(tr2("C報表資料整理中,請稍後!....",
//                               "CReport data compilation, please wait!...."));
//   auto r = report::writePdf(layout, rows, path, {values, range, 5000, progress.callback()});
//   if (r.cancelled) return false;  // the user cancelled: nothing is said, nothing is left
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

#include "platform/report/renderer.h"

class QDialog;
class QWidget;

namespace hd::ui {

class ProgressWindow;

class ReportProgress : public QObject {
    Q_OBJECT
public:
    // `text` as the message box takes it: a kind letter (C) first, which is not shown.
    explicit ReportProgress(const QString& text, QWidget* parent = nullptr);
    ~ReportProgress() override;

    // For RenderOptions::progress and the report document's replays.
    report::ProgressFn callback();
    // One step of the run; false once the user has cancelled.
    bool update(const report::RenderProgress& step);
    // The pages the run will lay out, when known: the bar then goes by pages.
    void setTotalPages(int pages);
    void setText(const QString& text);
    QString text() const { return text_; }

    bool cancelled() const { return cancelled_; }
    void cancel();  // the window's Cancel button, its close box and Escape

    // The window, shown at once (the run shows it by itself after kShowAfterMs).
    QDialog* showWindow();
    QDialog* window() const;

    static constexpr int kShowAfterMs = 500;  // runs shorter than this show no window
    static constexpr int kRefreshMs = 100;    // how often the window and the screen are brought up to date

private:
    void refresh();

    QString text_;
    QPointer<QWidget> parent_;
    QPointer<ProgressWindow> window_;
    QElapsedTimer started_;
    QElapsedTimer refreshed_;
    report::RenderProgress last_;
    int totalPages_ = 0;
    bool cancelled_ = false;
};

}  // namespace hd::ui
