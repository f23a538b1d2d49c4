#pragma once
// The steps of the report windows that show a window or a dialog, one seam for all of them: the
// preview, a run's progress, the page range, the export dialog, the page set-up and the printer
// choice, the page-number prompt, a window's export program and the mail client. The program leaves
// every member empty and gets the real windows; tests set functions that answer them, so nothing
// offscreen ever waits.
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>

#include "platform/db/session.h"
#include "platform/report/renderer.h"

class QWidget;

namespace hd::ui {

class ReportProgress;
class ZdPreview;
struct CusOptions;

// A window's export program `ex_<form set>` as it is run: over the report's data (the selected
// alias of `session`), knowing the layout and the page range.
struct ExportProgram {
    QString name;       // "ex_pctm"
    QStringList files;  // its files in the program folder
    QString layout;
    int firstPage = 0, lastPage = 0;
    db::DataSession* session = nullptr;
    std::string alias;
};

// The steps that show a window or a dialog. Empty members: the real window, modally.
struct ReportUi {
    // The preview window, built; shows it and returns when it is closed. Its pages are rendered
    // once it is on show (ZdPreview::run), or by finishRendering().
    std::function<void(ZdPreview&)> showPreview;
    // A run's progress as it begins, and every step of it before its window is brought up to date
    // (tests read the text and cancel here).
    std::function<void(ReportProgress&)> progressStarted;
    std::function<void(ReportProgress&, const report::RenderProgress&)> progressStep;
    // The page-range window of the print bar and of the preview's print; answers lcPagescope.
    std::function<QString(QWidget* parent, const QString& caption)> askPageScope;
    // The export dialog over one options record; the answer is left in the record.
    std::function<void(CusOptions& options, const QString& hint)> askExportOptions;
    // The file of the preview's open command; empty: cancelled.
    std::function<QString(QWidget* parent)> askReportFile;
    // The page set-up and printer-choice dialogs over a printer; false: cancelled.
    std::function<bool(QPrinter&)> pageSetupDialog;
    std::function<bool(QPrinter&)> printerDialog;
    // The printer choice of a name box (choosePrinterName): the chosen name, nullopt: cancelled.
    std::function<std::optional<QString>(const QString& preset)> printerNameDialog;
    // The page-number prompt of xReport: the fields come preset and are read back.
    std::function<void(int total, int& first, int& last)> askPageNumbers;
    // Runs a window's export program. Empty: the script host runs it (export_program.h).
    std::function<bool(const ExportProgram&)> runExportProgram;
    // Hands a message to the mail client; false: the mail service failed, with the reason as the
    // user reads it in `why`. Empty: none installed.
    std::function<bool(const QString& to, const QString& subject, const QString& text,
                       const QString& attachment, QString* why)>
        sendMail;
};
ReportUi& reportUi();

}  // namespace hd::ui
