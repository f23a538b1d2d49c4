#pragma once
// The report preview window `zdpreview`: the report's pages on screen, with paging and zoom, and
// its toolbar `tbrpreviewer` to print a page range and to export (spreadsheet, word processor,
// PDF, HTML, pictures, text, report document) through the export dialog `frmoptions`. It shows
// the layout `preportname` over the cursor `pworkalias` that was selected when it opened; print
// and export run the layout again over that cursor, from its first row.
#include <QDialog>
#include <QElapsedTimer>
#include <QToolBar>
#include <functional>
#include <memory>
#include <optional>

#include "platform/db/session.h"
#include "platform/report/document.h"
#include "platform/report/layout.h"
#include "platform/report/painter.h"
#include "platform/report/renderer.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollArea;
class QToolButton;
class QPushButton;

namespace hd::ui {

// One export's settings between the toolbar and the dialog.
struct CusOptions {
    QString cPagescope;   // blank: the whole report; otherwise "first-last" as typed
    QString cTarget;      // XLS HTML PDF DOC XFF XML TXT TIF JPG
    QString cOutputFile;  // empty: cancelled
};

// The format list of the dialog, in its order: list text and target code.
struct ExportFormat {
    const char* text;
    const char* target;
};
const std::vector<ExportFormat>& exportFormats();
// The file suffix written for a target: "xlsx" for XLS, otherwise the code itself.
QString exportSuffix(const QString& target);

// The export dialog: file name and page range for a format fixed by the caller.
class FrmOptions : public QDialog {
    Q_OBJECT
public:
    FrmOptions(CusOptions& options, const QString& hint, QWidget* parent = nullptr);
    CusOptions& oOptions;

    QComboBox* combo1() const { return combo1_; }
    QLineEdit* text1() const { return text1_; }  // page range
    QLineEdit* text2() const { return text2_; }  // file name
    QRadioButton* allOption() const { return all_; }
    QRadioButton* rangeOption() const { return range_; }
    QLabel* hintLabel() const { return label4_; }

    void chooseRange(bool range);  // Optiongroup1: "頁次:" or "全部"
    void generate();               // Command1
    void cancel();                 // Command2, Escape

    // Shows the dialog (or the test's answer) over `options`.
    static void ask(CusOptions& options, const QString& hint, QWidget* parent = nullptr);

protected:
    void reject() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void applyFormat();
    QComboBox* combo1_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QLineEdit* text2_ = nullptr;
    QRadioButton* all_ = nullptr;
    QRadioButton* range_ = nullptr;
    QLabel* label4_ = nullptr;
};

// The pages of a document at a zoom, one page at a time.
class PreviewPage : public QWidget {
    Q_OBJECT
public:
    explicit PreviewPage(QWidget* parent = nullptr);
    void setDocument(const report::ReportDocument* doc);
    void setPage(int page);
    void setScale(double pixelsPerMm);
    void setHighlight(const QString& text) {
        highlight_ = text;
        update();
    }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    const report::Page* shown();  // the page on show, read from the document once

    const report::ReportDocument* doc_ = nullptr;
    std::optional<report::Page> cached_;
    report::PagePainter painter_;
    int page_ = 1;
    double scale_ = 3.0;
    QString highlight_;
};

class ReportProgress;
class ZdPreview;

// The toolbar of the preview window: the viewer's own buttons (print, paging, zoom, find, quit)
// on its first row and the system's (open, the seven exports, mail) on its second, pictures
// without captions, each a finger's size.
class TbrPreviewer : public QWidget {
    Q_OBJECT
public:
    TbrPreviewer(ZdPreview* window, bool exportTools);
    QToolButton* button(const QString& name) const;
    QLineEdit* findBox() const { return find_; }

private:
    QToolButton* add(QToolBar* row, const QString& name, const QIcon& icon, const QString& tip,
                     std::function<void()> act);
    QLineEdit* find_ = nullptr;
};

class ZdPreview : public QDialog {
    Q_OBJECT
public:
    // Shows `reportName` over the cursor selected in `session`, with the layout's values.
    // `exportTools` false gives the plain preview: print, paging, zoom and find only. The pages are
    // laid out once the window is on show: the first appears at once, the others follow while the
    // window can already be paged, zoomed, searched and closed; printing and exports wait for
    // them, and the status row's stop button ends the laying out where it is.
    ZdPreview(const QString& reportName, db::DataSession& session, const report::Values& values,
              bool exportTools = true, QWidget* parent = nullptr);
    // The same over a layout already read: a document that prints without a dialog is shown as the
    // layout it would have printed.
    ZdPreview(report::Layout layout, db::DataSession& session, const report::Values& values,
              bool exportTools = true, QWidget* parent = nullptr);
    // The same over pages already laid out (the documents of one run, ui::PreviewRun): shown,
    // printed and exported as they stand, the layouts not run again; a spreadsheet is not made.
    ZdPreview(std::unique_ptr<report::ReportDocument> pages, db::DataSession& session, bool exportTools = true,
              QWidget* parent = nullptr);
    ~ZdPreview() override;

    // ---- the window's properties
    QString preportname;
    QString pworkalias;
    std::unique_ptr<report::ReportDocument> oreport;  // set by the open command

    // Shown maximised, modally; returns when the window is closed.
    void run();

    // ---- laying the pages out (run() starts it once the window is up)
    void startRendering();  // returns when every page is there, or it was stopped or the window closed
    void finishRendering() { startRendering(); }
    void stopRendering();
    bool rendering() const { return rendering_; }
    bool renderComplete() const { return complete_; }
    int renderedPages() const { return rendered_.pageCount(); }

    TbrPreviewer* toolbar() const { return toolbar_; }
    const report::ReportDocument& document() const;  // the one on show
    int pageCount() const { return document().pageCount(); }
    int currentPage() const { return page_; }
    double zoom() const { return zoom_; }  // 1.0: the page at its size on a 96 dpi screen
    bool fitWidth() const { return fitWidth_; }
    QString renderError() const { return renderError_; }
    QLabel* statusLabel() const { return status_; }
    // Whether its print button printed it (a page or more went to the printer).
    bool printedHere() const { return printed_; }

    // ---- paging and zoom
    void goPage(int page);
    void firstPage() { goPage(1); }
    void previousPage() { goPage(page_ - 1); }
    void nextPage() { goPage(page_ + 1); }
    void lastPage() { goPage(pageCount()); }
    void zoomIn();
    void zoomOut();
    void setFitWidth();
    void setZoom(double z);
    // The next page from the current one holding `text`; false when none does.
    bool find(const QString& text);

    // ---- the toolbar's actions
    void printWithRange();                 // the print button: page range, then the printer
    bool exportAs(const QString& target);  // Command5 XLS, Command2 DOC, Command3 PDF, Command4 HTML, txtbtn
                                           // TXT, Xffbtn XFF
    bool exportJpg();                      // Command6
    void mail();                           // zdmailbtn
    void quit();
    // ---- the window's commands
    void cmdOpen();
    bool cmdExport(const QString& target);  // the document on show into a file

    // The file a typed name stands for (a bare name lies in the working folder).
    static QString outputPath(const QString& name);

signals:
    void firstPageShown();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void done(int r) override;

private:
    void build(bool exportTools, QWidget* parent);
    bool renderStep(const report::RenderProgress& p);
    void setBusy(bool busy);
    report::RenderOptions options(const report::PageRange& range, ReportProgress& progress) const;
    void tellWritten(const QStringList& files);  // where an export went
    void showDocument();
    void applyZoom();
    void updateStatus();  // the page, the count and the zoom in the status row
    report::RenderResult rerun(const std::function<report::RenderResult(report::RowSource&)>& out);
    QString hint(const QString& target) const;

    db::DataSession& session_;
    report::Values values_;
    std::optional<report::Layout> layout_;
    report::ReportDocument rendered_;
    QString renderError_;
    TbrPreviewer* toolbar_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    PreviewPage* view_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* stop_ = nullptr;
    QElapsedTimer refreshed_;
    bool renderStarted_ = false;
    bool rendering_ = false;
    bool stopRequested_ = false;
    bool complete_ = false;
    bool firstShown_ = false;
    bool printed_ = false;
    int page_ = 1;
    double zoom_ = 1.0;
    bool fitWidth_ = true;
};

// The range of a typed page scope as the preview's print and export read it: a first page of 0
// is 1, a last page of 0 the first page, a reversed range is swapped.
report::PageRange previewRange(const QString& scope);

}  // namespace hd::ui
