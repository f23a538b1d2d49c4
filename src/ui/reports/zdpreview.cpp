/*
 * Shows a report page by page on screen, and prints it, converts it to files or opens saved report
 * documents from the same window. A window starts either from a layout, which is run over the work
 * table selected while the window was being built, or from pages already laid out. The view shows
 * oreport when one is held and rendered_ otherwise. Printing a layout or converting it from the
 * toolbar runs it again through rerun, while pages without a layout are written as they stand. The
 * window is shown first and laid out afterwards, and the progress callback handles its events
 * while the run holds the thread.
 */
#include "ui/reports/zdpreview.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/globals.h"
#include "core/msgbox.h"
#include "platform/report/cursor_source.h"
#include "platform/report/outputs.h"
#include "ui/controls/dialog_kit.h"
#include "ui/dialogs/file_written.h"
#include "ui/forms/cmdmenu.h"
#include "ui/reports/printer.h"
#include "ui/reports/prtseter.h"
#include "ui/reports/mail_ui.h"
#include "ui/reports/report_progress.h"
#include "ui/reports/report_sources.h"
#include "ui/reports/report_ui.h"

namespace hd::ui {

namespace {

// Screen pixels to a millimetre at 96 dots an inch, about 3.78, so at zoom 1.0 a page 210 mm wide
// takes about 793 pixels.
constexpr double kScreenPxPerMm = 96.0 / 25.4;
constexpr int kToolButton = 60;

void say(const QString& text) {
    core::msgbox(text.toStdString());
}

}  // namespace

// ---------------------------------------------------------------- formats and ranges

const std::vector<ExportFormat>& exportFormats() {
    // The order counts: the dialog's combo box is filled from this list, and applyFormat turns its
    // first six positions into codes by number. A format put in before XML would shift those
    // positions, so both lists have to change together.
    static const std::vector<ExportFormat> f = {{"Excel", "XLS"}, {"HTML", "HTML"},    {"PDF", "PDF"},
                                                {"Word", "DOC"},  {"XFF File", "XFF"}, {"XML File", "XML"},
                                                {"TXT", "TXT"},   {"TIF", "TIF"},      {"JPG", "JPG"}};
    return f;
}

// XLS is written as an Xlsx workbook, so its files end in xlsx. For the others the code itself is
// the suffix, as in output.PDF.
QString exportSuffix(const QString& target) {
    return target == "XLS" ? QString("xlsx") : target;
}

// Turns a typed scope into a range with 1 <= first <= last. The first number is settled before the
// last, which falls back on it: 7 and 0 give 7 to 7, 0 and 5 give 1 to 5, and 9 and 5 are swapped
// into 5 to 9. A blank scope does not come here from the callers; they use a default PageRange for
// the whole report.
report::PageRange previewRange(const QString& scope) {
    auto [first, last] = pageScopeNumbers(scope);
    if (first <= 0) first = 1;
    if (last <= 0) last = first;
    if (last < first) std::swap(first, last);
    return {first, last};
}

// ---------------------------------------------------------------- the export dialog

FrmOptions::FrmOptions(CusOptions& options, const QString& hint, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), oOptions(options) {
    // The answer goes back through the options: generate and cancel write into oOptions, and the
    // callers read the file name and the scope from there, not from the dialog's result code.
    setObjectName("frmoptions");
    setWindowTitle(tr2("轉檔處理視窗", "File conversion window"));
    setModal(true);
    auto* g = new QGridLayout(this);
    g->setContentsMargins(20, 16, 20, 16);
    g->setHorizontalSpacing(12);
    g->setVerticalSpacing(10);
    auto label = [&](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        setPixelFont(l, 20);
        return l;
    };
    g->addWidget(label("Label2", tr2("檔案格式:", "Format:")), 0, 0);
    combo1_ = new QComboBox(this);
    combo1_->setObjectName("Combo1");
    for (const auto& f : exportFormats()) combo1_->addItem(QString::fromUtf8(f.text));
    combo1_->setEnabled(false);  // the format is the toolbar button's
    combo1_->setMinimumHeight(52);
    setPixelFont(combo1_, 20);
    g->addWidget(combo1_, 0, 1, 1, 2);
    g->addWidget(label("Label3", tr2("檔案名稱:", "File Name:")), 1, 0);
    text2_ = new QLineEdit(this);
    text2_->setObjectName("Text2");
    text2_->setMinimumHeight(52);
    setPixelFont(text2_, 22);
    g->addWidget(text2_, 1, 1, 1, 2);
    // all_ and range_ are filled in by this call, so it has to come before the connect and the
    // setChecked calls that use them.
    g->addWidget(touchOptionGroup(this, QString::fromUtf8("全部"), QString::fromUtf8("頁次:"), all_, range_),
                 2, 0, 1, 2);
    text1_ = new QLineEdit(this);
    text1_->setObjectName("Text1");
    // Each 0 in the mask takes one digit or none, so 5-9 can be typed as well as 005-009. The dash
    // belongs to the mask: a box left blank reads "-", not an empty string.
    text1_->setInputMask("000-000");
    text1_->setMinimumHeight(52);
    text1_->setFixedWidth(140);
    setPixelFont(text1_, 22);
    g->addWidget(text1_, 2, 2);
    auto* l1 = label("Label1", QString::fromUtf8("請輸入頁次範圍,且以一分開(如 5-9)"));
    setPixelFont(l1, 16);
    g->addWidget(l1, 3, 0, 1, 3);
    label4_ = label("Label4", hint);
    label4_->setWordWrap(true);
    setPixelFont(label4_, 16);
    label4_->setStyleSheet("color: #7a2b00;");
    g->addWidget(label4_, 4, 0, 1, 3);
    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton(accessCaption(tr2("產生檔案", "Generated file"), 'G'), this);
    ok->setObjectName("Command1");
    auto* no = new QPushButton(accessCaption(tr2("取   消", "Canceled"), 'C'), this);
    no->setObjectName("Command2");
    for (QPushButton* b : {ok, no}) {
        b->setMinimumSize(160, 60);
        setPixelFont(b, 20);
        row->addWidget(b);
    }
    ok->setDefault(true);
    g->addLayout(row, 5, 0, 1, 3);
    connect(range_, &QRadioButton::toggled, this, [this](bool on) { text1_->setEnabled(on); });
    connect(ok, &QPushButton::clicked, this, &FrmOptions::generate);
    connect(no, &QPushButton::clicked, this, &FrmOptions::cancel);

    // Finds the row of the wanted format, whatever its letter case: PDF gives 2. A code not in the
    // list stays at 0, and applyFormat below then turns the target into XLS.
    int pos = 0;
    for (size_t i = 0; i < exportFormats().size(); ++i)
        if (oOptions.cTarget.compare(exportFormats()[i].target, Qt::CaseInsensitive) == 0)
            pos = static_cast<int>(i);
    combo1_->setCurrentIndex(pos);
    text2_->setText(oOptions.cOutputFile);
    // Comes after the combo box and the name are set, because it reads both: position 2 and the
    // name "output" give "output.PDF".
    applyFormat();
    if (oOptions.cPagescope.trimmed().isEmpty()) {
        all_->setChecked(true);
        // Checking all_ does not toggle a range_ that was already off, so the connection above
        // would not disable the box; it is done here.
        text1_->setEnabled(false);
    } else {
        range_->setChecked(true);
        text1_->setText(oOptions.cPagescope);
    }
    setFixedWidth(560);
}

void FrmOptions::applyFormat() {
    // The codes of the combo box's first six rows, in the order of exportFormats. For TXT, TIF and
    // JPG, positions 6 to 8, cTarget stays as the caller gave it.
    static const char* const codes[] = {"XLS", "HTML", "PDF", "DOC", "XFF", "XML"};
    const int pos = combo1_->currentIndex();
    if (pos >= 0 && pos < 6) oOptions.cTarget = codes[pos];
    // The name's stem (its folder kept), a dot and the format.
    const QString name = text2_->text();
    const qsizetype slash = std::max(name.lastIndexOf('/'), name.lastIndexOf('\\'));
    // A dot counts as the start of a suffix only after the last slash. "r.old.txt" becomes
    // "r.old.PDF", while "C:/a.b/out", with its last slash at 6 and its dot at 4, keeps its whole
    // name and becomes "C:/a.b/out.PDF". With neither slash nor dot both are -1 and the name is
    // kept as well.
    const qsizetype dot = name.lastIndexOf('.');
    const QString stem = dot > slash ? name.left(dot) : name;
    text2_->setText(stem + "." + exportSuffix(oOptions.cTarget));
}

void FrmOptions::chooseRange(bool range) {
    (range ? range_ : all_)->setChecked(true);
}

// An empty cPagescope means the whole report. A name left blank reaches the caller as an empty
// cOutputFile, which it treats just like a cancel.
void FrmOptions::generate() {
    oOptions.cPagescope = all_->isChecked() ? QString() : text1_->text().trimmed();
    oOptions.cOutputFile = text2_->text().trimmed();
    QDialog::accept();
}

void FrmOptions::cancel() {
    // The empty file name is what tells the caller that nothing is to be written, since ask
    // returns no result.
    oOptions.cOutputFile.clear();
    QDialog::reject();
}

// Sent through cancel so that the file name is cleared on this way out too. Cancel calls
// QDialog::reject by its full name; a plain reject() there would come back here without end.
void FrmOptions::reject() {
    cancel();
}  // Escape

void FrmOptions::closeEvent(QCloseEvent* e) {
    e->ignore();
}  // only its buttons close it

void FrmOptions::ask(CusOptions& options, const QString& hint, QWidget* parent) {
    // When this hook is set it answers in place of the dialog. The options reach it as the caller
    // made them: the constructor has not run, so the name has no suffix added yet.
    if (reportUi().askExportOptions) {
        reportUi().askExportOptions(options, hint);
        return;
    }
    FrmOptions d(options, hint, parent);
    d.exec();
}

// ---------------------------------------------------------------- the page view

PreviewPage::PreviewPage(QWidget* parent) : QWidget(parent) {
    setObjectName("previewpage");
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

// The document is borrowed, not owned, and has to stay alive until another is set. The cached page
// is dropped here because setPage does so only when the number changes, and page 1 of a new
// document would otherwise be painted from the old one. The view always ends on page 1, so a
// caller wanting another page sets it afterwards.
void PreviewPage::setDocument(const report::ReportDocument* doc) {
    doc_ = doc;
    cached_.reset();
    setPage(1);
}

void PreviewPage::setPage(int page) {
    if (page != page_) cached_.reset();
    page_ = page;
    // The scroll area does not resize this widget, so it takes its new size itself whenever the
    // page or the scale changes.
    resize(sizeHint());
    update();
}

// Gives the page to paint, or null without a document, for a number outside it or when the page
// cannot be read. A failed read leaves the cache empty and is tried again at the next paint. The
// pointer is good only until the cache is dropped by setPage or setDocument.
const report::Page* PreviewPage::shown() {
    if (!doc_ || page_ < 1 || page_ > doc_->pageCount()) return nullptr;
    if (!cached_) cached_ = doc_->page(page_);  // read once, painted as often as needed
    return cached_ ? &*cached_ : nullptr;
}

void PreviewPage::setScale(double s) {
    scale_ = s;
    resize(sizeHint());
    update();
}

// The size in pixels of the page plus 12 on each side, the margin paintEvent draws with. Without a
// page it assumes 210 x 297 mm, which at 96 dots an inch gives 817 x 1146.
QSize PreviewPage::sizeHint() const {
    QSizeF mm(210, 297);
    if (doc_ && doc_->pageCount() > 0 && page_ <= doc_->pageCount()) mm = doc_->pageSize(page_);
    return QSize(static_cast<int>(mm.width() * scale_) + 24, static_cast<int>(mm.height() * scale_) + 24);
}

void PreviewPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(110, 110, 110));
    const report::Page* page = shown();
    if (!page) return;
    // The scale is in pixels to a millimetre, and the page's sizes and item rectangles are in
    // millimetres, so one multiplication brings them to the screen.
    const QRectF target(12, 12, page->sizeMm.width() * scale_, page->sizeMm.height() * scale_);
    p.fillRect(target.translated(4, 4), QColor(60, 60, 60));
    p.fillRect(target, Qt::white);
    painter_.paint(p, *page, target);
    // Drawn after the page and half transparent, so the text stays readable under the yellow. The
    // whole text item is marked, not just the letters that match.
    if (!highlight_.isEmpty()) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 220, 0, 90));
        for (const auto& it : page->items)
            if (it.kind == report::PageItem::Kind::Text && it.text.contains(highlight_, Qt::CaseInsensitive))
                p.drawRect(QRectF(target.left() + it.rect.left() * scale_,
                                  target.top() + it.rect.top() * scale_, it.rect.width() * scale_,
                                  it.rect.height() * scale_));
    }
}

// ---------------------------------------------------------------- the toolbar

TbrPreviewer::TbrPreviewer(ZdPreview* w, bool exportTools) : QWidget(w) {
    // The buttons' actions keep w as a plain pointer, which holds because the toolbar is a child
    // of that window. The object names given below are the ones ZdPreview::setBusy looks up, so a
    // button renamed here has to be renamed there too.
    setObjectName("tbrpreviewer");
    setWindowTitle("Report Tool v1.0");
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    auto row = [&](const char* name) {
        auto* r = new QToolBar(this);
        r->setObjectName(name);
        r->setIconSize(QSize(40, 40));
        r->setMovable(false);
        lay->addWidget(r);
        return r;
    };
    QToolBar* view = row("viewrow");
    add(view, "printbtn", reportIcon("print"), QString::fromUtf8("列印文件"), [w] { w->printWithRange(); });
    view->addSeparator();
    add(view, "firstbtn", reportIcon("first"), QString::fromUtf8("第一頁"), [w] { w->firstPage(); });
    add(view, "prevbtn", reportIcon("prev"), QString::fromUtf8("上一頁"), [w] { w->previousPage(); });
    add(view, "nextbtn", reportIcon("next"), QString::fromUtf8("下一頁"), [w] { w->nextPage(); });
    add(view, "lastbtn", reportIcon("last"), QString::fromUtf8("最後頁"), [w] { w->lastPage(); });
    view->addSeparator();
    add(view, "zoomoutbtn", reportIcon("zoomout"), QString::fromUtf8("縮小"), [w] { w->zoomOut(); });
    add(view, "zoominbtn", reportIcon("zoomin"), QString::fromUtf8("放大"), [w] { w->zoomIn(); });
    add(view, "fitbtn", reportIcon("fit"), QString::fromUtf8("符合寬度"), [w] { w->setFitWidth(); });
    view->addSeparator();
    find_ = new QLineEdit(view);
    find_->setObjectName("findtext");
    find_->setFixedSize(170, 48);
    setPixelFont(find_, 20);
    view->addWidget(find_);
    add(view, "findbtn", reportIcon("find"), "Seek string data", [this, w] { w->find(find_->text()); });
    // Enter in the box does the same as the button; both read the text at that moment, so
    // repeating either one searches on from the page last found.
    connect(find_, &QLineEdit::returnPressed, this, [this, w] { w->find(find_->text()); });
    // Takes up the free width, which pushes the quit button to the right end of the row.
    auto* spacer = new QWidget(view);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    view->addWidget(spacer);
    add(view, "quitbtn", reportIcon("quit"), QString::fromUtf8("結束"), [w] { w->quit(); });
    // Without the export tools this row is not made, and button() then returns null for its names.
    if (exportTools) {
        QToolBar* tools = row("toolrow");
        add(tools, "Command1", reportIcon("open"), QString(), [w] { w->cmdOpen(); });
        tools->addSeparator();
        add(tools, "Command5", reportIcon("XLS"), QString::fromUtf8("轉EXCEL"), [w] { w->exportAs("XLS"); });
        add(tools, "Command2", reportIcon("DOC"), QString::fromUtf8("轉WORD"), [w] { w->exportAs("DOC"); });
        add(tools, "Command3", reportIcon("PDF"), QString::fromUtf8("轉PDF"), [w] { w->exportAs("PDF"); });
        add(tools, "Command4", reportIcon("HTML"), QString::fromUtf8("轉HTML"), [w] { w->exportAs("HTML"); });
        add(tools, "Command6", reportIcon("JPG"), QString::fromUtf8("轉JPG"), [w] { w->exportJpg(); });
        add(tools, "txtbtn", reportIcon("TXT"), QString::fromUtf8("轉文字檔TXT"),
            [w] { w->exportAs("TXT"); });
        add(tools, "Xffbtn", reportIcon("XFF"), QString::fromUtf8("轉XFF行動報表檔"),
            [w] { w->exportAs("XFF"); });
        tools->addSeparator();
        add(tools, "zdmailbtn", reportIcon("mail"), QString::fromUtf8("E-MAIL電子郵件"), [w] { w->mail(); });
    }
}

QToolButton* TbrPreviewer::add(QToolBar* row, const QString& name, const QIcon& icon, const QString& tip,
                               std::function<void()> act) {
    auto* b = new QToolButton(row);
    b->setObjectName(name);
    b->setIcon(icon);
    b->setIconSize(QSize(40, 40));
    b->setToolTip(tip);
    b->setFixedSize(kToolButton, kToolButton);
    b->setAutoRaise(true);
    // The action is copied into the connection, as the parameter is gone once add returns.
    connect(b, &QToolButton::clicked, this, [act] { act(); });
    row->addWidget(b);
    return b;
}

QToolButton* TbrPreviewer::button(const QString& name) const {
    return findChild<QToolButton*>(name);
}

// ---------------------------------------------------------------- the window

namespace {
constexpr Qt::WindowFlags kPreviewFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
}  // namespace

ZdPreview::ZdPreview(const QString& reportName, db::DataSession& session, const report::Values& values,
                     bool exportTools, QWidget* parent)
    : QDialog(parent, kPreviewFlags), session_(session), values_(values) {
    preportname = reportName;
    QString err;
    layout_ = loadReportLayout(reportName, &err);
    // The first character of the loader's message is dropped before it goes to the status line.
    // The window is still built without a layout: it then shows this message and no pages.
    if (!layout_) renderError_ = err.mid(1);
    build(exportTools, parent);
}

ZdPreview::ZdPreview(report::Layout layout, db::DataSession& session, const report::Values& values,
                     bool exportTools, QWidget* parent)
    : QDialog(parent, kPreviewFlags), session_(session), values_(values), layout_(std::move(layout)) {
    // Read from layout_, since the parameter has already been moved from. Only the last suffix and
    // the folder go: "a/r.v2.xml" gives "r.v2".
    preportname = QFileInfo(layout_->fileName).completeBaseName();
    build(exportTools, parent);
}

ZdPreview::ZdPreview(std::unique_ptr<report::ReportDocument> pages, db::DataSession& session, bool exportTools,
                     QWidget* parent)
    : QDialog(parent, kPreviewFlags), session_(session) {
    // The title is taken before the move, after which pages is null.
    preportname = pages->title;
    oreport = std::move(pages);
    build(exportTools, parent);
}

void ZdPreview::build(bool exportTools, QWidget* parent) {
    setObjectName("zdpreview");
    setModal(true);
    // The table selected at this moment is the one every later run reads, so a caller selects its
    // work table before making the window. With nothing selected the name is empty and rerun
    // supplies no rows.
    pworkalias = QString::fromStdString(session_.selected());
    const QString caption = tr2("報表預覽器 V1.0", "Report Preview V1.0");
    setWindowTitle(caption);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    toolbar_ = new TbrPreviewer(this, exportTools);
    toolbar_->setWindowTitle(caption);
    lay->addWidget(toolbar_);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("previewcontainer");
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    view_ = new PreviewPage;
    // The scroll area takes ownership of the view, which is why it is made without a parent.
    scroll_->setWidget(view_);
    scroll_->setWidgetResizable(false);
    lay->addWidget(scroll_, 1);
    auto* statusRow = new QHBoxLayout;
    statusRow->setContentsMargins(0, 0, 12, 0);
    status_ = new QLabel(this);
    status_->setObjectName("statuslabel");
    status_->setContentsMargins(12, 6, 12, 6);
    setPixelFont(status_, 18);
    statusRow->addWidget(status_, 1);
    stop_ = touchButton(this, "stopbtn", tr2("停止整理", "Stop"), 140, 48);
    stop_->hide();
    connect(stop_, &QPushButton::clicked, this, &ZdPreview::stopRendering);
    statusRow->addWidget(stop_);
    lay->addLayout(statusRow);

    // The report is laid out into the preview once the window is on show (startRendering).
    // The main window's place; without one a 1024 x 768 screen.
    if (parent && parent->window()->isVisible())
        setGeometry(parent->window()->geometry());
    else
        resize(1024, 768);
    // Gives the view its document before the first paint. Pages handed to the constructor appear
    // at once; for a layout nothing is laid out yet and the status line reads page 0 of 0.
    showDocument();
}

ZdPreview::~ZdPreview() = default;

void ZdPreview::run() {
    setWindowState(windowState() | Qt::WindowMaximized);
    // The timer fires only once exec has its event loop going, so the window is there before the
    // layout begins. A direct call would hold back the window until the whole report was done.
    QTimer::singleShot(0, this, &ZdPreview::startRendering);
    exec();
}

void ZdPreview::startRendering() {
    // The layout runs once for a window; a second call would add to or replace pages already on
    // show.
    if (renderStarted_) return;
    renderStarted_ = true;
    if (!layout_) {
        showDocument();
        return;
    }
    setBusy(true);
    // Started before the run because renderStep compares against this clock from its first call.
    refreshed_.start();
    report::RenderOptions o;
    o.values = values_;
    o.progress = [this](const report::RenderProgress& p) { return renderStep(p); };
    // Lays out straight into rendered_, which the view already points to, so pages can be looked
    // at while later ones are still being made.
    const report::RenderResult r =
        rerun([&](report::RowSource& rows) { return report::renderDocument(*layout_, rows, rendered_, o); });
    // A stopped run is not an error: complete_ stays false with no message, and updateStatus adds
    // that the run was stopped.
    complete_ = r.ok;
    if (!r.ok && !r.cancelled) renderError_ = r.error;
    // Before showDocument, since the status line chooses its wording by rendering_.
    setBusy(false);
    showDocument();
}

void ZdPreview::stopRendering() {
    // Only a flag: the run ends when renderStep next returns false, and the pages made so far
    // stay.
    stopRequested_ = true;
}

// Called by the layout as it goes; returning false stops it. The first finished page is shown at
// once, without waiting for the clock, and later calls do something only every kRefreshMs, so a
// long report does not spend its time on repainting.
bool ZdPreview::renderStep(const report::RenderProgress& p) {
    if (stopRequested_) return false;
    const bool first = !p.counting && !firstShown_ && rendered_.pageCount() > 0 && !oreport;
    if (first) {
        firstShown_ = true;
        showDocument();
        emit firstPageShown();
    }
    if (first || refreshed_.elapsed() >= ReportProgress::kRefreshMs) {
        refreshed_.restart();
        if (p.counting)
            status_->setText(tr2("計算頁數:已讀 %1 筆,%2 頁", "Counting pages: %1 rows, %2 pages")
                                 .arg(QLocale::c().toString(p.rows), QLocale::c().toString(p.pages)));
        else
            updateStatus();
        // The run holds the one thread: the window pages, zooms and closes meanwhile.
        if (isVisible()) QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // Read a second time because the events just handled may include a touch on the stop button or
    // the closing of the window.
    return !stopRequested_;
}

// Paging, zooming, searching and quitting stay usable during the run.
void ZdPreview::setBusy(bool busy) {
    rendering_ = busy;
    stop_->setVisible(busy);
    // What runs the report again, or replaces the document, waits until the pages are there.
    for (const char* b : {"printbtn", "Command1", "Command5", "Command2", "Command3", "Command4", "Command6",
                          "txtbtn", "Xffbtn", "zdmailbtn"})
        if (QToolButton* t = toolbar_->button(b)) t->setEnabled(!busy);
}

// Quit, Escape and the window's close box all end here. When that happens inside processEvents the
// layout is still on the stack, and run() returns only after it has unwound.
void ZdPreview::done(int r) {
    stopRequested_ = true;  // a run still going stops at its next page
    QDialog::done(r);
}

// The reference is good only while oreport stays the same, so showDocument has to be called after
// each change of it.
const report::ReportDocument& ZdPreview::document() const {
    return oreport ? *oreport : rendered_;
}

// Runs `out` over the work table from its first record and selects the table that was selected
// before. The work table is left on its first record, not where it stood.
report::RenderResult ZdPreview::rerun(const std::function<report::RenderResult(report::RowSource&)>& out) {
    const std::string before = session_.selected();
    db::Cursor* c = pworkalias.isEmpty() ? nullptr : session_.cursor(pworkalias.toStdString());
    report::RenderResult r;
    if (c) {
        session_.select(pworkalias.toStdString());
        c->goTop();
        const auto rows =
            withheldRows(std::make_unique<report::CursorRowSource>(*c), report::WithheldColumns::Mode::Empty);
        r = out(*rows);
        c->goTop();
    } else {
        // Without a work table the layout still runs, over a source with no columns and no rows.
        report::MemoryRowSource rows({}, {});
        r = out(rows);
    }
    // The earlier table may have been closed during the run, so it is selected only if the session
    // still has it.
    if (!before.empty() && session_.used(before)) session_.select(before);
    return r;
}

void ZdPreview::showDocument() {
    view_->setDocument(&document());
    // setDocument has gone to page 1, so the window's own page is put back, kept within the
    // document: page 7 of a document with 3 becomes 3. The inner max keeps the upper bound at 1
    // for an empty document, as clamp needs bounds in order.
    page_ = std::clamp(page_, 1, std::max(1, pageCount()));
    view_->setPage(page_);
    applyZoom();
}

// Works out pixels to a millimetre from the zoom, or from the room there is when the page is
// fitted. With a viewport of 1024, a hidden scroll bar of 17 and a page of 210 mm: 1024 - 17 - 30
// = 977, 977 / 210 = 4.65, shown as 123%.
void ZdPreview::applyZoom() {
    double scale = zoom_ * kScreenPxPerMm;
    if (fitWidth_) {
        double wmm = 210;
        if (page_ <= pageCount()) wmm = document().pageSize(page_).width();
        // The room beside the vertical scroll bar, shown or not, so that no horizontal one is needed.
        const int bar =
            scroll_->verticalScrollBar()->isVisible() ? 0 : style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const int avail = scroll_->viewport()->width() - bar - 30;
        // Before the window has its real size the viewport can be tiny; the scale from the current
        // zoom is then kept.
        if (avail > 100) scale = avail / wmm;
        // Kept so that zooming in or out goes on from the size on show, and the status line tells
        // the real percentage.
        zoom_ = scale / kScreenPxPerMm;
    }
    view_->setScale(scale);
    updateStatus();
}

// An error comes before everything else, then the running count, then the final one. Without pages
// the page number reads 0, though page_ is never less than 1 once a document is shown.
void ZdPreview::updateStatus() {
    QString s =
        !renderError_.isEmpty() ? renderError_
        : rendering_
            ? tr2("第 %1 頁 / 已整理 %2 頁…", "Page %1, %2 pages so far…")
                  .arg(pageCount() ? page_ : 0)
                  .arg(pageCount())
            : tr2("第 %1 頁 / 共 %2 頁", "Page %1 of %2").arg(pageCount() ? page_ : 0).arg(pageCount());
    // Only for a layout that was started and broke off: before the start complete_ is false as
    // well, and a document in oreport was never laid out here.
    if (!rendering_ && renderStarted_ && !complete_ && renderError_.isEmpty() && !oreport)
        s += tr2("(整理已停止)", " (stopped)");
    status_->setText(s + QString("    %1%").arg(qRound(zoom_ * 100)));
}

void ZdPreview::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // Only a fitted page follows the window's width; a zoom set by hand stays.
    if (fitWidth_) applyZoom();
}

// Numbers beyond either end go to the nearest page, so callers need not check them.
void ZdPreview::goPage(int page) {
    if (pageCount() == 0) return;
    page_ = std::clamp(page, 1, pageCount());
    view_->setPage(page_);
    // Pages can differ in width, so a fitted scale is worked out anew for each; this also renews
    // the status line.
    applyZoom();
    scroll_->ensureVisible(0, 0);
}

// A zoom set by hand ends the fitting to the width and stays between 25% and 400%: zooming in from
// 3.5 would give 4.375 and stops at 4.0.
void ZdPreview::setZoom(double z) {
    fitWidth_ = false;
    zoom_ = std::clamp(z, 0.25, 4.0);
    applyZoom();
}

void ZdPreview::zoomIn() {
    setZoom(zoom_ * 1.25);
}
void ZdPreview::zoomOut() {
    setZoom(zoom_ / 1.25);
}

void ZdPreview::setFitWidth() {
    fitWidth_ = true;
    applyZoom();
}

// Looks for the text inside single text items, in any letter case, and goes to the first page that
// has it. Words spread over two items do not match.
bool ZdPreview::find(const QString& text) {
    const int n = pageCount();
    if (text.trimmed().isEmpty() || n == 0) return false;
    // From page 3 of 5 the order is 4, 5, 1, 2, 3. Repeating a search thus moves on to the next
    // page with the text, and one found only on the current page is still found, last.
    for (int k = 1; k <= n; ++k) {
        const int page = (page_ - 1 + k) % n + 1;  // the next page on, round to this one
        const auto p = document().page(page);
        if (!p) continue;
        for (const auto& it : p->items)
            if (it.kind == report::PageItem::Kind::Text && it.text.contains(text, Qt::CaseInsensitive)) {
                view_->setHighlight(text);
                goPage(page);
                return true;
            }
    }
    view_->setHighlight(QString());
    // Written to the label directly, so it stands until the next page change, zoom or progress
    // step renews the status line.
    status_->setText(tr2("找不到:", "Not found: ") + text);
    return false;
}

// A relative name is placed in the program's work folder, not the process's current one, which can
// change. An empty name stays empty.
QString ZdPreview::outputPath(const QString& name) {
    const QString n = name.trimmed();
    if (n.isEmpty() || QFileInfo(n).isAbsolute()) return n;
    return QDir(QString::fromStdString(core::globals().workDir.string())).absoluteFilePath(n);
}

QString ZdPreview::hint(const QString& target) const {
    const bool en = core::globals().english();
    auto general = [&](const char* word) {
        return QString(word) +
               (en ? " Conversion information or system computer environment, such as the size of the memory "
                     "or "
                     "statements typesetting, some inaccuracies, you can reduce the number of pages or the "
                     "amount of "
                     "data to reduce the occurrence or export data"
                   : QString::fromUtf8(
                         "轉檔會因資料或系統電腦環境不同如記憶體大小或報表排版方式,產生一些不正確性,"
                         "可以減少頁數或資料量減少發生,或以資料匯出方式進行"));
    };
    if (target == "XLS") return general("Excel");
    if (target == "DOC") return general("WORD");
    if (target == "HTML") return general("HTML");
    if (target == "PDF")
        return tr2("PDF轉檔:依列印版面產生PDF檔,中文與英文皆可正確顯示",
                   "PDF: the report as it prints, Chinese and English text alike");
    if (target == "TXT")
        return tr2(
            "轉文字檔之表頭為欄位排列順序說明,與內容資料非對位,資料內容為對齊",
            "Turn text file header description field order, and content information of non-aligned bit, data "
            "content");
    if (target == "JPG" || target == "TIF")
        return tr2("圖片轉檔可能產生雜點,可以圖片編輯軟體修除",
                   "Pictures may pick up noise, which a picture editor removes");
    // XFF and XML both come down to this text.
    return tr2("XFF行動報表檔可由報表預覽器開啟並列印",
               "A portable report file: the report preview opens and prints it");
}

void ZdPreview::tellWritten(const QStringList& files) {
    if (files.isEmpty()) return;
    if (files.size() == 1)
        tellFileWritten(tr2("S檔案已產生:", "SThe file is written: "), files.front());
    else
        tellFileWritten(
            tr2("S已產生 %1 個檔案,第一個為:", "S%1 files are written, the first: ").arg(files.size()),
            files.front());
}

void ZdPreview::printWithRange() {
    const std::string before = session_.selected();
    // Without a printer nothing is asked: the pages would go nowhere.
    if (const PrinterCheck check = printerInForce(); !check.ok) {
        say(tr2("W無法列印:", "WNothing can be printed: ") + QString::fromStdString(check.why) +
            tr2("。\n可按「轉PDF」存成PDF檔;要印出,請在本機安裝印表機並設為預設印表機",
                ".\nSave it as a PDF with To PDF; to print, install a printer and make it the default"));
        return;
    }
    const QString scope = getppage(this, tr2("列印頁數選擇視窗", "Print Pages Select window"));
    // Cancelled, or closed without an answer: nothing is printed.
    if (scope == "NOPRT" || scope.isEmpty() || (!layout_ && !oreport)) return;
    const report::PageRange range = scope == "ALL" ? report::PageRange{} : previewRange(scope);
    ReportProgress progress(tr2("C列印中,請稍後!....", "CPrinting, please wait!...."), this);
    QPrinter& p = currentPrinter();
    // The pages are chosen by `range`, so the printer's own range is set to all and the two do not
    // cut into each other.
    p.setPrintRange(QPrinter::AllPages);
    // Pages laid out already print as they stand; a layout runs again for the printer.
    const report::RenderResult r =
        !layout_ ? oreport->print(p, range, progress.callback())
                 : rerun([&](report::RowSource& rows) {
                       return report::printReport(*layout_, rows, p, options(range, progress));
                   });
    if (!r.ok && !r.cancelled)
        say(tr2("W列印失敗:", "WPrinting failed: ") + printerTrouble(p.printerName()) +
            tr2("\n請檢查印表機,或按「印表機設定」改選印表機", "\nCheck the printer, or choose another one with Printer setup"));
    // Set only when pages really went out; a cancelled or empty run leaves it as it was.
    if (r.ok && r.pagesWritten > 0) printed_ = true;
    if (!before.empty() && session_.used(before)) session_.select(before);
}

report::RenderOptions ZdPreview::options(const report::PageRange& range, ReportProgress& progress) const {
    report::RenderOptions o;
    o.values = values_;
    o.range = range;
    o.progress = progress.callback();
    // The page count is known only when the preview's own layout ran to its end. Pages in oreport
    // say nothing about how many the layout will give, so no total is set then.
    if (complete_ && !oreport) progress.setTotalPages(rendered_.pageCount());
    return o;
}

bool ZdPreview::exportAs(const QString& target) {
    if (!layout_ && oreport) return cmdExport(target);  // pages laid out already
    CusOptions o{QString(), target, "output"};
    FrmOptions::ask(o, hint(target), this);
    // An empty name means the dialog was cancelled. There is no layout here when loading it
    // failed, and then nothing can be run.
    if (o.cOutputFile.isEmpty() || !layout_) return false;
    const QString scope = o.cPagescope.trimmed();
    const report::PageRange range = scope.isEmpty() ? report::PageRange{} : previewRange(scope);
    if (!scope.isEmpty() && target != "HTML") core::msgbox(("D" + o.cPagescope).toStdString());
    report::ExportRequest req;
    req.path = outputPath(o.cOutputFile);
    req.codePage = target == "TXT" ? QString() : QString("big5");
    // The format follows the button pressed, not the options that came back from the dialog.
    if (target == "XLS") {
        req.format = report::Format::Xlsx;
    } else if (target == "DOC") {
        req.format = report::Format::Html;  // a document the word processor opens
    } else if (target == "HTML") {
        req.format = report::Format::Html;
        req.filePerPage = true;
    } else if (auto f = report::formatFromCode(target)) {
        req.format = *f;
    } else {
        return false;
    }
    ReportProgress progress(tr2("C轉檔中,請稍後!....", "CConverting, please wait!...."), this);
    const report::RenderResult r = rerun([&](report::RowSource& rows) {
        return report::exportReport(*layout_, rows, req, options(range, progress));
    });
    if (r.cancelled) return false;
    if (!r.ok) {
        say(tr2("W轉檔失敗:", "WConversion failed:") + r.error);
        return false;
    }
    tellWritten(r.files);
    return true;
}

bool ZdPreview::exportJpg() {
    if (!layout_ && oreport) return cmdExport("JPG");
    CusOptions o{QString(), "JPG", "output"};
    FrmOptions::ask(o, hint("JPG"), this);
    if (o.cOutputFile.isEmpty() || !layout_) return false;
    // The page files get their number between the name and the suffix, so the suffix added by the
    // dialog comes off: "output.JPG" gives output1.JPG, output2.JPG and so on.
    const QString stem = QString(o.cOutputFile).remove(".JPG");
    ReportProgress progress(tr2("C轉檔中,請稍後!....", "CConverting, please wait!...."), this);
    // A document of its own, so the pages on show are not touched by this run.
    report::ReportDocument doc;
    const report::RenderResult r = rerun([&](report::RowSource& rows) {
        return report::renderDocument(*layout_, rows, doc, options({}, progress));
    });
    if (r.cancelled) return false;
    if (!r.ok) {
        say(tr2("W轉檔失敗:", "WConversion failed:") + r.error);
        return false;
    }
    const QString base = outputPath(stem);
    report::ImageOptions io;
    io.format = "JPG";
    io.quality = 80;
    // The layout has finished and the count is known, so from here the progress runs against the
    // number of pictures.
    progress.setTotalPages(doc.pageCount());
    QStringList written;
    // A run that fails or is cancelled leaves none of its finished pictures behind.
    auto removeWritten = [&] {
        for (const QString& f : written) QFile::remove(f);
    };
    for (int n = 1; n <= doc.pageCount(); ++n) {
        QString err;
        const QString file = base + QString::number(n) + ".JPG";
        if (!doc.savePageImage(n, file, io, &err)) {
            removeWritten();
            say(tr2("W轉檔失敗:", "WConversion failed:") + err);
            return false;
        }
        // Noted before progress is asked, so a cancel after page 3 removes picture 3 as well.
        written << file;
        if (!progress.update({false, 0, n})) {
            removeWritten();
            return false;
        }
    }
    tellFileWritten(tr2("S轉檔完成,共轉", "SConversion complete,") +
                        QString::number(doc.pageCount()).rightJustified(5, ' ') +
                        tr2("張,主檔名為:", " pictures, first file:"),
                    base + "1.JPG", "....");
    return true;
}

void ZdPreview::mail() {
    // The mail hook may change the current folder and the selected table; both are put back
    // afterwards.
    const QString folder = QDir::currentPath();
    const std::string before = session_.selected();
    QString why;
    // Without a hook this counts as a failure with no reason given, and the user is told just the
    // same.
    const bool ok =
        reportUi().sendMail && reportUi().sendMail(QString(), QString(), QString(), QString(), &why);
    if (!ok)
        say(mailFailure(
            tr2("W電子郵件服務程式未安裝完整,請洽硬體資訊人員",
                "W The e-mail service is not install the full Please contact hardware information staff"),
            why));
    QDir::setCurrent(folder);
    if (!before.empty() && session_.used(before)) session_.select(before);
}

void ZdPreview::quit() {
    // Goes through done, so a layout still running is told to stop.
    done(QDialog::Accepted);
}

void ZdPreview::cmdOpen() {
    QString path;
    if (reportUi().askReportFile) {
        path = reportUi().askReportFile(this);
    } else {
        QFileDialog d(this, "Select a report to open");
        d.setOption(QFileDialog::DontUseNativeDialog);
        d.setFileMode(QFileDialog::ExistingFile);
        d.setNameFilters({"XFF File (*.xff)", "XML File (*.xml)"});
        d.setLabelText(QFileDialog::FileName, "Report:");
        d.setLabelText(QFileDialog::Accept, "Open");
        if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty()) path = d.selectedFiles().front();
    }
    if (path.isEmpty()) return;
    // Either form of the report document opens, by its content; a file that does not open
    // leaves the preview as it was.
    QString err;
    auto doc = report::ReportDocument::open(path, &err);
    if (!doc) return;
    // This frees the document held before, which the view may still point to. showDocument gives
    // it the new one before any event, and so any paint, is handled.
    oreport = std::move(doc);
    renderError_.clear();
    page_ = 1;
    showDocument();
}

// Writes the pages on show in the format asked for, where exportAs would run a layout again.
// Formats made from pages go through the document; only a workbook needs the layout and its rows.
bool ZdPreview::cmdExport(const QString& target) {
    CusOptions o{QString(), target, "output"};
    FrmOptions::ask(o, hint(target), this);
    if (o.cOutputFile.isEmpty()) return false;
    const QString path = outputPath(o.cOutputFile);
    const report::PageRange range =
        o.cPagescope.trimmed().isEmpty() ? report::PageRange{} : previewRange(o.cPagescope);
    const report::ReportDocument& doc = document();
    ReportProgress progress(tr2("C轉檔中,請稍後!....", "CConverting, please wait!...."), this);
    progress.setTotalPages(doc.pageCount());
    const report::ProgressFn step = progress.callback();
    report::RenderResult r;
    QString err;
    if (target == "PDF") {
        r = doc.writePdf(path, range, {}, step);
    } else if (target == "HTML" || target == "DOC") {
        r = doc.writeHtml(path, {target == "HTML"}, range, step);
    } else if (target == "TXT") {
        r = doc.writeText(path, {}, range, step);
    } else if (target == "TIF" || target == "JPG") {
        report::ImageOptions io;
        io.format = target == "TIF" ? "TIFF" : "JPG";
        r = doc.writeImages(path, io, range, step);
    } else if (target == "XFF" || target == "XML") {
        // These two give back just true or false, so the result is filled in by hand to go through
        // the same checks as the others below.
        r.ok = target == "XFF" ? doc.save(path, &err) : doc.saveXml(path, &err);
        r.error = err;
        if (r.ok) r.files = {path};
    } else if (target == "XLS" && !oreport && layout_) {
        r = rerun([&](report::RowSource& rows) {
            return report::writeXlsx(*layout_, rows, path, options(range, progress));
        });
    } else {
        // Reached by a workbook asked for from pages alone, as well as by an unknown code; the
        // message below then names the target.
        r.ok = false;
        r.error = tr2("此報表文件無法轉成", "this report document cannot be turned into ") + target;
    }
    if (r.cancelled) return false;
    if (!r.ok) {
        say(tr2("W轉檔失敗:", "WConversion failed:") + r.error);
        return false;
    }
    tellWritten(r.files);
    return true;
}

}  // namespace hd::ui
