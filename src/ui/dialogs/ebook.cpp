/*
 * Shows a PDF manual in a window that can be narrowed, widened and set back. The path box holds
 * the file to show: the constructor and openList write it, then call showStep, which loads it and
 * turns the stacked layout to the PDF or to a note saying what is wrong. The size is kept in
 * columns and rows, and the size buttons change those figures before applySize turns them into
 * pixels.
 */
#include "ui/dialogs/ebook.h"

#include <QAbstractScrollArea>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/fatal.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/tables.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/dialogs/pdf_pages.h"
#include "ui/forms/show_outcome.h"
#include "ui/style.h"

namespace hd::ui {

namespace {

// Strips the plain space only, so tabs and full-width blanks stay, unlike QString::trimmed. "  A B
// " gives b = 2 and e = 5, hence "A B"; a text of blanks alone gives an empty string.
QString trimBlanks(const QString& s) {
    int b = 0, e = static_cast<int>(s.size());
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    return s.mid(b, e - b);
}

// Half a row is 10 pixels: with _xtop1 at 100 the window's top lies at 110.
QPoint anchor() {
    const core::Globals& g = core::globals();
    return {static_cast<int>(g._xleft1.toInt()), static_cast<int>(g._xtop1.toInt() + std::lround(0.5 * Ebook::kRowPx))};
}

}  // namespace

// The exact name wins over other spellings such as "Doc". With no such folder the DOC path is
// returned all the same; showStep then finds no file there and says so.
QString Ebook::docFolder() {
    const QDir work(QString::fromStdString(core::globals().workDir.string()));
    if (work.exists("DOC")) return work.filePath("DOC");
    for (const QString& d : work.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (d.compare("doc", Qt::CaseInsensitive) == 0) return work.filePath(d);
    return work.filePath("DOC");
}

Ebook::Ebook(const QString& caption, QWidget* parent, db::DataSession* callerSession)
    : StdForms("ebook", parent, callerSession), callerSession_(callerSession) {
    setWindowTitle(QString::fromUtf8("朔禾教學手冊"));
    pcondflag = 3;
    pxytype = 1;

    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(6, 6, 6, 6);
    lay->setSpacing(6);
    auto* keys = new QHBoxLayout;
    keys->setSpacing(6);
    QPushButton* narrow = touchButton(Form1(), "ebook1", QString::fromUtf8("縮小"), 56);
    QPushButton* wide = touchButton(Form1(), "ebook4", QString::fromUtf8("放大"), 56);
    QPushButton* normal = touchButton(Form1(), "ebook2", QString::fromUtf8("還原"), 56);
    QPushButton* list = touchButton(Form1(), "ebook5", QString::fromUtf8("目錄"), 56);
    QPushButton* close = touchButton(Form1(), "ebook3", QString::fromUtf8("關閉"), 56);
    for (QPushButton* b : {narrow, wide, normal, list}) keys->addWidget(b);
    keys->addStretch(1);
    keys->addWidget(close);
    lay->addLayout(keys);

    // Held down, the narrow button narrows every 100 ms; the click that ends the press follows.
    repeat_ = new QTimer(this);
    // Held for 350 ms from 60 columns, the ticks give 57, 54 and 51, and the click on release
    // gives 48.
    repeat_->setInterval(100);
    connect(repeat_, &QTimer::timeout, this, &Ebook::narrowTick);
    connect(narrow, &QPushButton::pressed, repeat_, qOverload<>(&QTimer::start));
    connect(narrow, &QPushButton::released, repeat_, &QTimer::stop);
    connect(narrow, &QPushButton::clicked, this, &Ebook::narrowClick);
    connect(wide, &QPushButton::clicked, this, &Ebook::widen);
    connect(normal, &QPushButton::clicked, this, &Ebook::normalSize);
    connect(list, &QPushButton::clicked, this, &Ebook::openList);
    connect(close, &QPushButton::clicked, this, &Ebook::closeViewer);

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(touchLabel(Form1(), "slabel1", QString::fromUtf8("檔案路徑"), 18));
    path_ = new QLineEdit(Form1());
    path_->setObjectName("stextbox1");
    path_->setMaxLength(200);
    // The box only displays the path; it is changed from code, never by typing.
    path_->setEnabled(false);
    path_->setMinimumWidth(100);
    QFont f = path_->font();
    f.setPixelSize(18);
    path_->setFont(f);
    pathRow->addWidget(path_, 1);
    lay->addLayout(pathRow);
    QPushButton* browse = touchButton(Form1(), "cmdbrowse", "Browse");
    browse->hide();
    connect(browse, &QPushButton::clicked, this, &Ebook::showStep);

    auto* holder = new QWidget(Form1());
    holder->setObjectName("olecontrol1");
    pages_ = new QStackedLayout(holder);
    QString why;
    pdf_ = makePdfPages(holder, &why);
    missing_ = touchLabel(holder, "nomanual", QString(), 20);
    missing_->setAlignment(Qt::AlignCenter);
    missing_->setWordWrap(true);
    missing_->setStyleSheet(ui::css("QLabel{background:@noticeGround;color:#5a4a10;padding:12px;}"));
    // Without a PDF viewer the stack holds the note alone and the reason goes to the log. That is
    // why later uses of pdf_ test it first.
    if (pdf_) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(pdf_->widget())) touchScrollBars(area);
        pages_->addWidget(pdf_->widget());
    } else {
        core::logError("manual viewer", why.toStdString());
    }
    pages_->addWidget(missing_);
    lay->addWidget(holder, 1);

    resize(static_cast<int>(std::lround(width_ * kColumnPx)), static_cast<int>(std::lround(height_ * kRowPx)));

    // The manual named after the caller's caption, from the working folder.
    path_->setText(docFolder() + "/" + trimBlanks(caption) + ".pdf");
    // Must come last, since it uses the path box, the stack and the note built above. A missing
    // manual is therefore reported before the window is run.
    showStep();
}

// Defined here, where pdf_pages.h is included: the header only declares PdfPages, and unique_ptr
// needs the full type to delete it.
Ebook::~Ebook() = default;

void Ebook::help(const QString& caption, QWidget* parent, db::DataSession* callerSession) {
    Ebook e(caption, parent, callerSession);
    e.run();
}

void Ebook::initFormSet() { move(anchor()); }

QString Ebook::path() const { return path_->text(); }

bool Ebook::showingManual() const { return pdf_ && pages_->currentWidget() == pdf_->widget(); }

int Ebook::pageCount() const { return pdf_ && showingManual() ? pdf_->pageCount() : 0; }

void Ebook::showStep() {
    const QString file = path_->text();
    const bool exists = QFileInfo(file).isFile();
    // The order matters: load() is tried only on a file that exists and with a viewer present.
    // Everything after this block handles failure.
    if (exists && pdf_ && pdf_->load(file)) {
        pages_->setCurrentWidget(pdf_->widget());
        return;
    }
    if (pdf_) pdf_->close();
    // The viewer is built in: what is wrong is the file, and that is what the user is told.
    const bool en = core::globals().english();
    const QString name = QFileInfo(file).fileName();
    const QString why = exists ? (en ? "The manual cannot be read (damaged?)"
                                     : QString::fromUtf8("教學手冊無法讀取(檔案損壞?)"))
                               : (en ? "The manual is not there" : QString::fromUtf8("找不到教學手冊"));
    // The note carries the file name, the message the whole path. The note is put up first, so it
    // already stands behind the message.
    missing_->setText(why + "\n\n" + name);
    pages_->setCurrentWidget(missing_);
    core::msgbox(("S" + why + ": " + file).toStdString());
}

// The normal 40 x 36.11 becomes 320 x 722 pixels, 722.2 being rounded.
void Ebook::applySize() {
    resize(static_cast<int>(std::lround(width_ * kColumnPx)), static_cast<int>(std::lround(height_ * kRowPx)));
}

// The click stops at 39.88 columns, a little below the tick's limit. From 40 one click gives
// max(39.88, 37) = 39.88, or 319 pixels, and further clicks do nothing.
void Ebook::narrowClick() {
    if (width_ <= 39.88) return;
    width_ = std::max(39.88, width_ - 3);
    applySize();
}

// Stops at 40 columns: from 41 a tick gives 40, not 38. Only the click that ends the press can go
// below that.
void Ebook::narrowTick() {
    if (width_ <= 40.0) return;
    width_ = std::max(40.0, width_ - 3);
    applySize();
}

// Sets one width instead of adding a step, so pressing again changes nothing. A _helpwidth of 1024
// gives 128 - 4 = 124 columns, or 992 pixels; the height stays.
void Ebook::widen() {
    width_ = core::globals()._helpwidth / 8.0 - 4;
    applySize();
}

// Also moves the window back to its opening place. The two figures repeat the starting values of
// width_ and height_ in the header and must change with them.
void Ebook::normalSize() {
    move(anchor());
    width_ = 40.0;
    height_ = 36.11;
    applySize();
}

void Ebook::closeViewer() { done(QDialog::Accepted); }

void Ebook::openList() {
    // The manuals of DOC as a work table of the session, listed from the first.
    if (!sessionAvailable(callerSession_)) return;
    // QDir matches name filters without regard to case here, so "A.PDF" is listed too. A missing
    // folder gives an empty list.
    const QStringList files =
        QDir(docFolder()).entryList({"*.pdf"}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    db::DataSession& s = session();
    // Remembered because the work table becomes the selected one below; it is selected again at
    // the end if still in use.
    const std::string before = s.selected();
    const std::string tablePath = core::tempfile('F');
    db::Cursor* table = core::createdbf(s, tablePath, {"pdfname C(100)"}, &showOutcome);
    if (!table) return;
    // The names as the list table holds them: at most 100 places.
    for (const QString& f : files) {
        table->appendBlank();
        table->replace("pdfname", db::Value(f.toStdString()));
    }
    s.select(table->alias());
    table->goTop();

    // Cleared first, so that leaving the list without a choice cannot bring back an earlier
    // answer.
    lcNowpdfname.clear();
    {
        // The inner block destroys the list window before the table it reads is closed.
        PickList list(
            "lookpdf", QString::fromUtf8("專屬欄位選擇視窗"), QString::fromUtf8("教學手冊選擇視窗"),
            QString::fromUtf8("欄位名稱"), s, table->alias(), "pdfname",
            [this](const QString& v) { lcNowpdfname = v; }, this);
        list.run();
    }

    // The alias is copied because it is needed to close the cursor it comes from. The table is
    // closed before its file is erased.
    const std::string alias = table->alias();
    s.close(alias);
    core::erasetemp(s, tablePath);
    if (!before.empty() && s.used(before)) s.select(before);
    if (!lcNowpdfname.isEmpty()) {
        // The listed names already end in .pdf, so no ending is added; blanks around the name are
        // cut off.
        path_->setText(docFolder() + "/" + trimBlanks(lcNowpdfname));
        showStep();
    }
}

}  // namespace hd::ui
