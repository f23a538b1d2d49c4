/*
 * Implements a set of small window controls: a picture chosen by path, a photo kept inside a
 * record, a bar for calculator, help and calendar, a mail button, an output choice and several
 * grids of captions and boxes. The constructors build the child widgets and connect the clicks;
 * the handlers reach the window's session and refresh through formSetOf. Handlers that change a
 * record first check inputMode, then write through typeText and commitToData or through the
 * cursor's replace, and show the new picture afterwards. The file chooser and the calculator sit
 * in process-wide holders which their setters replace.
 */
#include "ui/controls/small_classes.h"

#include <QApplication>
#include <QBuffer>
#include <QCalendarWidget>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QStyle>
#include <QVBoxLayout>

#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/basic.h"
#include "core/tables.h"
#include "platform/report/desktop.h"
#include "ui/controls/dialog_kit.h"
#include "ui/dialogs/ebook.h"
#include "ui/forms/show_outcome.h"
#include "ui/reports/mail_ui.h"
#include "ui/reports/pagesetup.h"
#include "ui/reports/printer.h"
#include "ui/reports/report_sources.h"
#include "ui/reports/report_ui.h"
#include "ui/style.h"

namespace hd::ui {

namespace {

// Empty until setFileChooser fills it; chooseFile tests for that and then opens its own dialog.
FileChooser& chooser() {
    static FileChooser c;
    return c;
}

FHelp::Calculator& calculator() {
    static FHelp::Calculator c;
    return c;
}

// Modes 1 and 3 are the ones in which a record takes input; in any other mode the controls here
// must not write.
bool inputMode(const QObject* o) {
    const int m = windowMode(o);
    return m == 1 || m == 3;
}

}  // namespace

void setFileChooser(FileChooser c) {
    chooser() = std::move(c);
}

QString chooseFile(QWidget* parent, const QString& prompt, const QString& type, const QString& accept) {
    // An installed chooser replaces the dialog completely and is not given the accept caption.
    // Callers in this file take an empty answer as cancelled.
    if (chooser()) return chooser()(parent, prompt, type);
    QFileDialog d(parent, prompt);
    d.setFileMode(QFileDialog::ExistingFile);
    // Both spellings are listed because name matching may depend on case: "JPG" gives the filter
    // "JPG (*.jpg *.JPG)". An empty type sets no filter.
    if (!type.isEmpty()) d.setNameFilter(type + " (*." + type.toLower() + " *." + type.toUpper() + ")");
    d.setLabelText(QFileDialog::Accept, accept);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
    return d.selectedFiles().front();
}

// Box and button come back through the reference parameters, with no click connected. The row
// itself is created without a parent, so the caller must add it to a layout, which then owns it.
QHBoxLayout* pathRow(QWidget* parent, const QString& path, int px, QLineEdit*& box, QPushButton*& browse) {
    auto* row = new QHBoxLayout;
    box = new QLineEdit(path, parent);
    box->setObjectName("path");
    box->setMinimumHeight(48);
    setPixelFont(box, px);
    row->addWidget(box, 1);
    browse = touchButton(parent, "browsebtn", "瀏覽", 100, 52);
    row->addWidget(browse);
    return row;
}

// ---------------------------------------------------------------- getimage

GetImage::GetImage(QWidget* parent, const QString& name) : QWidget(parent) {
    setObjectName(name);
    auto* lay = new QGridLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setMinimumSize(160, 160);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setStyleSheet(ui::css("QLabel{border:1px solid @fieldFrame;background:@fieldGround;}"));
    Scmdbtn1 = new SCmdBtn(this, "Scmdbtn1", QString());
    Scmdbtn1->setIcon(QIcon::fromTheme("document-open"));
    Scmdbtn1->setText(QString::fromUtf8("…"));
    Scmdbtn1->setFixedSize(56, 56);
    const bool en = core::globals().english();
    Getkey1 = new GetKey(this, "Getkey1", en ? "ImagePath" : QString::fromUtf8("照片檔名"));
    // Blanks count as no path, since path() trims what it reads.
    Getkey1->text1->setText(QString(40, ' '));
    lay->addWidget(Image1, 0, 0, 1, 2);
    lay->addWidget(Getkey1, 1, 0);
    lay->addWidget(Scmdbtn1, 1, 1);
    connect(Scmdbtn1, &QPushButton::clicked, this, &GetImage::pickClick);
    // Reads Getkey1 and draws into Image1, so it has to come after both are created.
    showPicture(path());
}

QString GetImage::path() const {
    InputBox* box = Getkey1->text1;
    // Read from the record itself: this container redraws before its own box does.
    const QString p = box->binding.bound() ? box->binding.shown(box) : box->text();
    return p.trimmed();
}

bool GetImage::showing() const {
    return !picture_.isNull();
}

void GetImage::showPicture(const QString& p) {
    QString file = p;
    // A relative path is taken from the work directory, not from the process's current one:
    // "pics/a.jpg" under /data/shop loads /data/shop/pics/a.jpg. The tooltip still shows the path
    // as it was given.
    if (!p.isEmpty() && QFileInfo(p).isRelative())
        file = QString::fromStdString((core::globals().workDir / p.toStdString()).string());
    picture_ = p.isEmpty() ? QPixmap() : QPixmap(file);
    Image1->setToolTip(p);
    // An empty path, a file that does not exist and a file that is no picture all end here, with
    // the label cleared and showing() false.
    if (picture_.isNull()) {
        Image1->clear();
        return;
    }
    // The label gets a scaled copy while picture_ keeps the full size. With proportional off the
    // picture is stretched to fill the label.
    Image1->setPixmap(picture_.scaled(Image1->size(),
                                      proportional ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio,
                                      Qt::SmoothTransformation));
}

void GetImage::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Loads the file again and scales it to the new label size; without a picture there is nothing
    // to redo.
    if (!picture_.isNull()) showPicture(path());
}

void GetImage::refreshFromData() {
    Scmdbtn1->setEnabled(inputMode(this));  // the pick button is entered only while adding or editing
    showPicture(path());
}

void GetImage::pickClick() {
    // Checked again although refreshFromData disables the button, because the mode may have
    // changed since the last refresh.
    if (!inputMode(this)) return;
    const QString file = chooseFile(this, QString::fromUtf8("請選一張圖形檔:"), "JPG");
    if (file.isEmpty()) return;  // cancelled: nothing changes
    const QString full = QFileInfo(file).absoluteFilePath();
    QString stored = full;
    if (storedPath) {
        // storedPath, when set, decides what goes into the record: it answers either the text to
        // store or an Outcome that refuses the file, which is shown and leaves the record
        // unchanged. Without it the absolute path is stored.
        const auto s = storedPath(full);
        if (const auto* refused = std::get_if<core::Outcome>(&s)) {
            showOutcome(*refused);
            return;
        }
        stored = std::get<QString>(s);
    }
    // The commit must come before the refresh below: path() reads a bound box from its record, so
    // an uncommitted text would give way to the old path.
    Getkey1->text1->typeText(stored);
    Getkey1->text1->commitToData();
    showPicture(stored);
    if (StdForms* f = formSetOf(this)) f->refreshForm();
}

// ---------------------------------------------------------------- fhelp

void FHelp::setCalculator(const Calculator& c) {
    calculator() = c;
}

FHelp::FHelp(QWidget* parent, const QString& name) : QFrame(parent) {
    setObjectName(name);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    struct Def {
        SCmdBtn** button;
        QLabel** image;
        const char *name, *caption, *tip;
        QStyle::StandardPixmap picture;
        const char* imageName;
    };
    // The order here is the order on screen: calculator, help, calendar. The image numbers do not
    // follow it, as Image3 belongs to help and Image2 to the calendar, so eventFilter goes by
    // member and not by position.
    const Def defs[] = {
        {&cacul, &Image1, "cacul", "計算\\<X", "計算機", QStyle::SP_ComputerIcon, "Image1"},
        {&zdhelp, &Image3, "zdhelp", "說明\\<Z", "操作說明", QStyle::SP_DialogHelpButton, "Image3"},
        {&cale, &Image2, "cale", "日曆\\<Y", "萬年曆", QStyle::SP_FileDialogDetailedView, "Image2"}};
    for (const Def& d : defs) {
        *d.image = new QLabel(this);
        (*d.image)->setPixmap(style()->standardIcon(d.picture).pixmap(40, 40));
        (*d.image)->setObjectName(d.imageName);
        (*d.image)->installEventFilter(this);
        *d.button = new SCmdBtn(this, d.name, QString::fromUtf8(d.caption));
        (*d.button)->setToolTip(QString::fromUtf8(d.tip));
        lay->addWidget(*d.image);
        lay->addWidget(*d.button);
    }
    lay->addStretch(1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(cacul, &QPushButton::clicked, this, &FHelp::caculClick);
    connect(zdhelp, &QPushButton::clicked, this, &FHelp::zdhelpClick);
    connect(cale, &QPushButton::clicked, this, &FHelp::caleClick);
}

// Makes the pictures work like the buttons beside them. A handled release returns true and goes no
// further; everything else takes the normal way.
bool FHelp::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        if (o == Image1)
            caculClick();
        else if (o == Image2)
            caleClick();
        else if (o == Image3)
            zdhelpClick();
        else
            return QFrame::eventFilter(o, e);
        return true;
    }
    return QFrame::eventFilter(o, e);
}

void FHelp::caculClick() {
    // A copy, so a program found by the search is not remembered: without a configured one, each
    // click searches the path again and takes the first candidate present. Configured arguments
    // are passed to a found program too.
    Calculator c = calculator();
    if (c.program.isEmpty())
        for (const char* p :
             {"gnome-calculator", "kcalc", "galculator", "qalculate-gtk", "mate-calc", "xcalc"})
            if (const QString found = QStandardPaths::findExecutable(p); !found.isEmpty()) {
                c.program = found;
                break;
            }
    // Started without waiting, and without a shell.
    if (c.program.isEmpty() || !QProcess::startDetached(c.program, c.arguments))
        core::msgbox(core::globals().english() ? "SThe calculator cannot be started!" : "S無法啟動計算機!");
}

void FHelp::zdhelpClick() {
    // A blank topic makes the button do nothing, without a message.
    if (ptopic.trimmed().isEmpty()) return;
    Ebook::help(ptopic.trimmed(), window());
}

void FHelp::caleClick() {
    PerpetualCalendar c(window());
    // Blocks until the calendar is closed; the form is refreshed after that.
    c.exec();
    if (StdForms* f = FrameworkControl::formSetOf(this)) f->refreshForm();
}

PerpetualCalendar::PerpetualCalendar(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMaximizeButtonHint |
                         Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("calendar");
    setWindowTitle(core::globals().english() ? "Calendar" : QString::fromUtf8("萬年曆"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    cal_ = new QCalendarWidget(this);
    cal_->setObjectName("olecontrol1");
    cal_->setFixedSize(300, 192);
    cal_->setGridVisible(true);
    cal_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    cal_->setFirstDayOfWeek(Qt::Sunday);
    if (!core::globals().english()) cal_->setLocale(QLocale(QLocale::Chinese, QLocale::Taiwan));
    lay->addWidget(cal_);
    // Takes over the owner's ground colour and window icon; without an owner the defaults stay.
    if (owner) {
        QPalette p = palette();
        p.setColor(QPalette::Window, owner->palette().color(QPalette::Window));
        setPalette(p);
        setWindowIcon(owner->window()->windowIcon());
    }
    // The same size as the calendar widget, which fills the dialog because the margins are zero.
    // Change both sizes together.
    setFixedSize(300, 192);
}

// ---------------------------------------------------------------- msmail

MsMail::MsMail(QWidget* parent, const QString& name) : QWidget(parent) {
    setObjectName(name);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    SCMDBTN1 =
        new SCmdBtn(this, "SCMDBTN1", core::globals().english() ? "Mail" : QString::fromUtf8("傳郵件"));
    lay->addWidget(SCMDBTN1);
    connect(SCMDBTN1, &QPushButton::clicked, this, [this] { sendClick(); });
}

// The result is given twice, as the return value and in the form's pkeyvalue. That is set to true
// in advance and put back to false by each failure, so it stays true after a successful send.
bool MsMail::sendClick() {
    StdForms* f = FrameworkControl::formSetOf(this);
    if (f) f->pkeyvalue = true;
    auto failed = [&](const QString& why) {
        if (f) f->pkeyvalue = false;
        core::msgbox(("W" + why).toStdString());
        return false;
    };
    const auto& send = reportUi().sendMail;
    if (!send) return failed(QString::fromUtf8("郵件程式未設定,無法傳送"));
    // The attachment is checked before the mail is handed over, so a wrong path gets its own
    // message. An empty one means a mail without attachment.
    const QString attach = pmailattach.trimmed();
    if (!attach.isEmpty() && !QFileInfo::exists(attach))
        return failed(QString::fromUtf8("附件不存在:") + attach);
    QString why;
    // Address and subject go out trimmed, the text exactly as it stands. On failure the sender's
    // reason in why becomes part of the message.
    if (!send(pmailaddr.trimmed(), pmaisub.trimmed(), pmailtext, attach, &why))
        return failed(mailFailure(QString::fromUtf8("郵件無法傳送"), why));
    core::msgbox(core::globals().english() ? "SThe transfer is complete!" : "S傳送完成!");
    return true;
}

// ---------------------------------------------------------------- layout-only containers

template <class Box>
LabelledBoxes<Box>::LabelledBoxes(QWidget* parent, const QString& name, int n, const char* boxName)
    : QWidget(parent) {
    setObjectName(name);
    auto* lay = new QGridLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    for (int i = 1; i <= n; ++i) {
        // Names count from 1, vectors and grid rows from 0: with n = 3 the labels are Slabel1 to
        // Slabel3 in rows 0 to 2, and labels[0] is Slabel1.
        labels.push_back(new SLabel(this, QString("Slabel%1").arg(i), QString::fromUtf8("說明")));
        boxes.push_back(new Box(this, QString("%1%2").arg(boxName).arg(i)));
        lay->addWidget(labels.back(), i - 1, 0);
        lay->addWidget(boxes.back(), i - 1, 1);
    }
}

// The constructor's body is in this source file, so both kinds of box are instantiated here for
// use elsewhere.
template class LabelledBoxes<STextBox>;
template class LabelledBoxes<BGetKey>;

DbwGetKey::DbwGetKey(QWidget* parent, const QString& name) : QWidget(parent) {
    setObjectName(name);
    auto* lay = new QGridLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    label = new SLabel(this, "Slabel1", QString());
    lay->addWidget(label, 0, 0, 1, 4);
    for (int i = 1; i <= 4; ++i) {
        buttons.push_back(new SCmdBtn(this, QString("Scmdbtn%1").arg(i), QString()));
        lay->addWidget(buttons.back(), 1, i - 1);
    }
    for (int i = 1; i <= 7; ++i) {
        auto* b = new STextBox(this, QString("Stextbox%1").arg(i));
        b->setInputMask("9999/99/99");  // strict date entry
        // The third box is hidden but still created, so the numbers of the later ones match their
        // places in boxes.
        if (i == 3) b->hide();
        boxes.push_back(b);
        // Four boxes to a row, below the caption and the buttons: box 4 goes to row 2, column 3,
        // and box 5 to row 2 + 4 / 4 = 3, column 0.
        lay->addWidget(b, 2 + (i - 1) / 4, (i - 1) % 4);
    }
}

GetSlider::GetSlider(QWidget* parent, const QString& name) : QWidget(parent) {
    setObjectName(name);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName("olecontrol1");
    slider->setMinimumHeight(40);
    Getkey1 = new GetKey(this, "Getkey1", QString::fromUtf8("目前刻度"));
    lay->addWidget(slider, 1);
    lay->addWidget(Getkey1);
    connect(slider, &QSlider::valueChanged, this, [this](int v) {
        // valueChanged also fires when code moves the slider, so this check keeps such a move from
        // writing to a record that is merely being viewed.
        if (!inputMode(this)) return;
        Getkey1->text1->typeText(QString::number(v));
        Getkey1->text1->commitToData();
    });
}

// ---------------------------------------------------------------- getphoto

GetPhoto::GetPhoto(QWidget* parent, const QString& name) : QWidget(parent) {
    setObjectName(name);
    auto* lay = new QGridLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    label = new SLabel(this, "Slabel1", QString::fromUtf8("照片處理"));
    photokey = new QLabel(this);
    photokey->setObjectName("photokey");
    photokey->setMinimumSize(160, 160);
    photokey->setAlignment(Qt::AlignCenter);
    photokey->setStyleSheet(ui::css("QLabel{border:1px solid @fieldFrame;background:@fieldGround;}"));
    addbtn = new SCmdBtn(this, "Scmdbtn1", QString::fromUtf8("新增"));
    editbtn = new SCmdBtn(this, "Scmdbtn2", QString::fromUtf8("修改"));
    zoombtn = new SCmdBtn(this, "Scmdbtn3", QString::fromUtf8("放大"));
    lay->addWidget(label, 0, 0, 1, 3);
    lay->addWidget(photokey, 1, 0, 1, 3);
    lay->addWidget(addbtn, 2, 0);
    lay->addWidget(editbtn, 2, 1);
    lay->addWidget(zoombtn, 2, 2);
    connect(addbtn, &QPushButton::clicked, this, &GetPhoto::addClick);
    connect(editbtn, &QPushButton::clicked, this, &GetPhoto::editClick);
}

// Finds the photo's cursor and puts the field name into *field, which must not be null.
// "goods.photo" names alias goods and field photo; a plain "photo" is looked for in the selected
// work area. Null comes back without a form set, an open cursor or a field of that name.
db::Cursor* GetPhoto::cursor(std::string* field) const {
    StdForms* f = formSetOf(this);
    if (!f) return nullptr;
    const QString p = pphofield.trimmed().toLower();
    const QString alias =
        p.contains('.') ? p.section('.', 0, 0) : QString::fromStdString(f->session().selected());
    *field = (p.contains('.') ? p.section('.', 1) : p).toStdString();
    db::Cursor* c = f->session().cursor(alias.toStdString());
    return c && c->fieldIndex(*field) >= 0 ? c : nullptr;
}

void GetPhoto::refreshFromData() {
    const bool on = inputMode(this);
    addbtn->setEnabled(on);
    editbtn->setEnabled(on);
    zoombtn->setEnabled(on);
    std::string field;
    db::Cursor* c = cursor(&field);
    QPixmap pm;
    // The field holds the image file as base64 text, and the image format is recognised from the
    // decoded bytes. At the end of the table, or with bytes that are no image, the pixmap stays
    // null and the label is cleared.
    if (c && !c->eof()) pm.loadFromData(QByteArray::fromBase64(QByteArray::fromStdString(c->str(field))));
    if (pm.isNull())
        photokey->clear();
    else
        photokey->setPixmap(pm.scaled(photokey->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void GetPhoto::addClick() {
    if (!inputMode(this)) return;
    std::string field;
    db::Cursor* c = cursor(&field);
    // Tested before the dialog opens, so nobody picks a file that has no row to go to.
    if (!c || c->eof()) return;
    const QString file = chooseFile(this, QString::fromUtf8("請選一張圖形檔:"), "BMP");
    if (file.isEmpty()) return;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        core::msgbox(("W檔案無法讀取:" + file).toStdString());
        return;
    }
    // Stores the file's bytes unchanged as base64, which takes four characters for every three
    // bytes: a file of 300,000 bytes needs 400,000 characters in the field.
    c->replace(field, db::Value(in.readAll().toBase64().toStdString()));
    refreshFromData();
}

void GetPhoto::editClick() {
    if (!inputMode(this)) return;
    std::string field;
    db::Cursor* c = cursor(&field);
    if (!c || c->eof()) return;
    const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(c->str(field)));
    if (bytes.isEmpty()) return;
    const QString path = tempPath(".bmp");
    QFile out(path);
    // The desktop program is started just when every byte was accepted, and after the close, which
    // flushes the buffer so that it finds the complete file.
    if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size()) {
        out.close();
        report::openWithDesktop(path);
    }
}

// ---------------------------------------------------------------- pchoice_p, txtobj

PChoiceP::PChoiceP(QWidget* parent, const QString& name) : QWidget(parent) {
    setObjectName(name);
    auto* lay = new QGridLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    label = new SLabel(this, "Slabel1", QString::fromUtf8("輸出方式"));
    devset = new OpKey(this, "devset", 3, Qt::Horizontal);
    devset->setCaptions(
        {QString::fromUtf8("印表機"), QString::fromUtf8("螢光幕"), QString::fromUtf8("檔  案")});
    devset->setValue(2);
    okbtn = new SCmdBtn(this, "Scmdbtn1", QString::fromUtf8("確 定"));
    setbtn = new SCmdBtn(this, "Scmdbtn2", QString::fromUtf8("設 定"));
    endbtn = new SCmdBtn(this, "Scmdbtn3", QString::fromUtf8("結 束"));
    lay->addWidget(label, 0, 0);
    lay->addWidget(devset, 0, 1, 1, 3);
    lay->addWidget(okbtn, 1, 1);
    lay->addWidget(setbtn, 1, 2);
    lay->addWidget(endbtn, 1, 3);
    connect(setbtn, &QPushButton::clicked, this, &PChoiceP::setClick);
    connect(endbtn, &QPushButton::clicked, this, [this] {
        // Leaves with Accepted, so the form's result code alone does not say that the user chose
        // to end.
        if (StdForms* f = FrameworkControl::formSetOf(this)) f->done(QDialog::Accepted);
    });
}

void PChoiceP::setClick() {
    StdForms* f = FrameworkControl::formSetOf(this);
    // The program's own page setup needs the form's data session; outside a form set the page
    // setup dialog for the current printer opens even if the setting is on.
    if (settings::on(settings::named::ownPageSetup) && f) {
        setprinter(f->session());
        return;
    }
    pageSetupDialog(currentPrinter());
}

TxtObj::TxtObj(QWidget* parent, const QString& name) : QWidget(parent) {
    setObjectName(name);
    Shape1 = new QFrame(this);
    Shape1->setObjectName("Shape1");
    Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Stextbox1 = new STextBox(this, "Stextbox1");
    auto* lay = new QGridLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    // Both share one cell. The box is created after the frame and so lies above it and receives
    // the input.
    lay->addWidget(Shape1, 0, 0);
    lay->addWidget(Stextbox1, 0, 0);
}

}  // namespace hd::ui
