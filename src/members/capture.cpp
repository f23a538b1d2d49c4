/*
 * Connects to a camera, shows its pictures in a dialog and writes the chosen one to the member's
 * photo file. connectCamera takes a source from the factory, if one is set, or from stationCamera
 * and sets the state to Connecting; the first frame makes it Running, and an error or the timer
 * makes it Failed. Each frame is kept in latest_, while live_ decides whether it is also drawn and
 * held_ keeps the one frozen by the user. Saving writes one of these two images and closes the
 * window with the path as its answer. Both done and the destructor disconnect, so the window's
 * source ends with it.
 */
#include "members/capture.h"

#include <QCoreApplication>
#include <QImageWriter>
#include <QLabel>
#include <QLibrary>
#include <QPushButton>
#include <QSaveFile>
#include <QShowEvent>
#include <QTimer>
#include <system_error>

#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/advanced.h"
#include "members/member_photo.h"
#include "platform/files/folder_path.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/window_table.h"

#ifndef HD_CAMERA_DIR
#define HD_CAMERA_DIR ""
#endif

namespace hd::members {

namespace fs = std::filesystem;

namespace {

// A source for a station without the camera library: it fails as soon as it is started.
class NoCamera final : public FrameSource {
public:
    explicit NoCamera(QString why) : why_(std::move(why)) {}
    void start(FrameEvents events) override {
        // The failure goes through the event loop, so start has returned before failed is called.
        // The lambda holds its own copies of the callbacks and the reason, and context_ ties the
        // pending call to this object.
        context_ = std::make_unique<QObject>();
        QTimer::singleShot(0, context_.get(), [events = std::move(events), why = why_] {
            if (events.failed) events.failed(why);
        });
    }
    // Destroying the context cancels a failure that is still waiting, so a window that disconnects
    // at once hears nothing more.
    void stop() override { context_.reset(); }

private:
    QString why_;
    std::unique_ptr<QObject> context_;
};

std::function<std::unique_ptr<FrameSource>()>& factory() {
    static std::function<std::unique_ptr<FrameSource>()> f;
    return f;
}

}  // namespace

std::unique_ptr<FrameSource> stationCamera() {
    // Loaded once, on the first capture: beside the program, else where the build puts it. A library
    // that is loaded stays so.
    struct Loaded {
        CreateFrameSource create = nullptr;
        QString why;
    };
    // The result is kept for the life of the program, a failure too: later calls then return a
    // NoCamera with the same reason and do not look again.
    static const Loaded loaded = [] {
        Loaded l;
        for (const QString& dir :
             {QCoreApplication::applicationDirPath(), QString::fromUtf8(HD_CAMERA_DIR)}) {
            if (dir.isEmpty()) continue;
            QLibrary lib(dir + "/hd_camera");
            // resolve loads the library itself when needed and gives null when the file or the
            // function is not found. The QLibrary object going out of scope does not unload it, so
            // the pointer stays valid.
            l.create = reinterpret_cast<CreateFrameSource>(lib.resolve(kCreateFrameSource));
            if (l.create) return l;
            l.why = lib.errorString();
        }
        return l;
    }();
    if (!loaded.create)
        return std::make_unique<NoCamera>("the camera library cannot be loaded: " + loaded.why);
    return std::unique_ptr<FrameSource>(loaded.create());
}

void setFrameSourceFactory(std::function<std::unique_ptr<FrameSource>()> make) {
    factory() = std::move(make);
}

PhotoPlace photoPlace(const std::string& ctmno) {
    core::Globals& g = core::globals();
    const std::string folder = settings::photoFolder();
    std::string name(cp950::trim(ctmno));
    // With the setting on, number A001 gives A001_ followed by the eight digits of the business
    // date; a second photo on that day gets the same name and replaces the first.
    if (settings::on(settings::named::photoNameDated)) name += "_" + g._xtoday.dtos();
    PhotoPlace p;
    if (!cp950::trim(folder).empty()) p.folder = files::folderOf(folder, g.workDir);
    p.file = files::fileInFolder(folder, name + ".JPG", g.workDir);
    return p;
}

// ---------------------------------------------------------------- the window

CaptureWindow::CaptureWindow(Variant variant, const QString& ctmno, QWidget* parent)
    : StdForms(variant == Variant::Getcam ? "getcam" : "getcam2", parent,
               ui::FrameworkControl::formSetOf(parent) ? &ui::FrameworkControl::formSetOf(parent)->session()
                                                       : core::globals().session.get()),
      variant_(variant),
      ctmno_(cp950::trim(ctmno.toStdString())) {
    setWindowTitle(QString::fromUtf8(kCaptureTitle));
    pkeyvalue = QString();
    QWidget* f = Form1();
    f->setFixedSize(660, 610);
    QLabel* title = ui::titleLabel(f, QString::fromUtf8(kCaptureTitle), 24);
    title->setGeometry(10, 4, 640, 38);
    picture_ = new QLabel(f);
    picture_->setObjectName("camview");
    picture_->setGeometry(10, 45, 640, 480);
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setStyleSheet("QLabel#camview { background: #1d1d1d; color: #d8d8d8; font-size: 22px; }");
    struct Key {
        const char* name;
        const char* caption;
        const char* picture;
        void (CaptureWindow::*click)();
    } keys[] = {{"photobtn", "開始", "photobtn.jpg", &CaptureWindow::startClick},
                {"paubtn", "暫停", "paubtn.jpg", &CaptureWindow::freezeClick},
                {"capbtn", "拍照存檔", "capbtn.jpg", &CaptureWindow::captureClick},
                {"closebtn", "關閉", "closebtn.jpg", &CaptureWindow::closeClick}};
    // In the same order as keys: entry i here is the member that receives the button built from
    // entry i there.
    QPushButton** buttons[] = {&start_, &freeze_, &capture_, &close_};
    for (int i = 0; i < 4; ++i) {
        QPushButton* b =
            ui::touchPicture(f, keys[i].name, QString::fromUtf8(keys[i].caption), keys[i].picture, 150, 64);
        // Steps of 163 put the left edges at 10, 173, 336 and 499, so the last button ends at 649
        // in the 660 wide form.
        b->setGeometry(10 + i * 163, 536, 150, 64);
        connect(b, &QPushButton::clicked, this, keys[i].click);
        *buttons[i] = b;
    }
    connectTimer_ = new QTimer(this);
    connectTimer_->setSingleShot(true);
    connect(connectTimer_, &QTimer::timeout, this, [this] {
        if (state_ == State::Connecting) onFailed("no picture came from the camera in time");
    });
    showText(variant_ == Variant::Getcam ? QString::fromUtf8("相機連接中…")
                                         : QString::fromUtf8("請按「開始」"));
    adjustSize();
}

CaptureWindow::~CaptureWindow() {
    // The timer is a child object, deleted later by the QObject base destructor, so
    // disconnectCamera can still use it here.
    disconnectCamera();
}

void CaptureWindow::showEvent(QShowEvent* e) {
    StdForms::showEvent(e);
    // The first variant connects when the window first shows, the live picture waiting for start.
    if (variant_ == Variant::Getcam && state_ == State::Off && !e->spontaneous()) connectCamera();
}

void CaptureWindow::done(int r) {
    disconnectCamera();  // however the window closes
    StdForms::done(r);
}

void CaptureWindow::connectCamera() {
    disconnectCamera();
    latest_ = QImage();  // only a picture of this connection is saved
    source_ = factory() ? factory()() : stationCamera();
    state_ = State::Connecting;
    connectTimer_->start(kConnectMs);
    // started is left out because the camera counts as connected only when a frame arrives; one
    // that is active but sends nothing runs into the timer.
    source_->start({.frame = [this](const QImage& img) { onFrame(img); },
                    .started = nullptr,
                    .failed = [this](const QString& why) { onFailed(why); }});
}

void CaptureWindow::disconnectCamera() {
    connectTimer_->stop();
    if (source_) source_->stop();
    source_.reset();
    // Failed is kept, so showing the window again does not reconnect by itself: showEvent acts
    // only on Off, and the start button is what tries again.
    if (state_ != State::Failed) state_ = State::Off;
}

void CaptureWindow::onFrame(const QImage& frame) {
    connectTimer_->stop();
    latest_ = frame;
    if (state_ == State::Connecting) {
        state_ = State::Running;
        // Connected before start was pressed (the first variant): the picture waits for it.
        if (!live_ && !frozen_) showText(QString::fromUtf8("請按「開始」"));
    }
    if (live_) showFrame(frame);
}

void CaptureWindow::onFailed(const QString& why) {
    // Read before live_ is cleared below, as it decides whether the message box appears.
    const bool asked = live_;
    connectTimer_->stop();
    if (source_) source_->stop();
    source_.reset();
    state_ = State::Failed;
    live_ = false;
    // The last picture of a camera that stopped is no picture of now: nothing is saved from it. A
    // frame frozen before is what the window shows, and stays.
    latest_ = QImage();
    qWarning("camera: %s", qPrintable(why));
    if (!frozen_) showText(QString::fromUtf8(kNoConnection));
    // The first variant connects unasked when it opens: its failure is said once the user asks for
    // the picture, which tries again.
    if (asked) core::msgbox(std::string("S") + kNoConnection);
}

void CaptureWindow::startClick() {
    frozen_ = false;
    held_ = QImage();
    live_ = true;
    if (state_ != State::Running && state_ != State::Connecting) connectCamera();
    // A getcam window already Running can have a frame to show at once; after a fresh connect
    // latest_ is empty, and the text stays until onFrame draws.
    if (!latest_.isNull() && state_ == State::Running)
        showFrame(latest_);
    else
        showText(QString::fromUtf8("相機連接中…"));
}

void CaptureWindow::freezeClick() {
    if (!live_) return;
    live_ = false;
    // Freezing before a frame has come only ends the live display: frozen_ stays false, and the
    // first frame then makes onFrame show the text asking for start.
    frozen_ = !latest_.isNull();
    held_ = latest_;
    if (frozen_) showFrame(held_);
}

void CaptureWindow::captureClick() {
    const PhotoPlace place = photoPlace(ctmno_);
    std::error_code ec;
    if (place.folder.empty()) {
        core::msgbox("S 照片存檔位置尚未設定,請先至「進階參數 → 照相精靈 → [02]照片存檔位置」設定");
        return;
    }
    if (!fs::is_directory(place.folder, ec)) {
        core::msgbox("S 請先建立「" + settings::photoFolder() + "」目錄");
        return;
    }
    if (!numberNamesAFile(ctmno_)) {
        core::msgbox("S 會員代號無法作為照片檔名,請先輸入會員代號");
        return;
    }
    // The first variant grabs the frame of the moment; the second keeps the one frozen.
    const QImage frame = variant_ == Variant::Getcam2 && frozen_ ? held_ : latest_;
    if (frame.isNull()) {
        core::msgbox("S 尚未取得相機畫面,無法存檔,請先按「開始」");
        return;
    }
    // A bitmap under the .JPG name, as the member window and the displays read it by its content;
    // written whole or not at all.
    const QString path = q(place.file.string());
    // The data goes to a temporary file that commit renames over the target, so an older photo
    // under this name survives a failure before that.
    QSaveFile out(path);
    QString why;
    if (!out.open(QIODevice::WriteOnly)) {
        why = out.errorString();
    } else {
        QImageWriter writer(&out, "BMP");
        if (!writer.write(frame.convertToFormat(QImage::Format_RGB888))) why = writer.errorString();
        if (why.isEmpty() && !out.commit()) why = out.errorString();
    }
    if (!why.isEmpty()) {
        if (out.isOpen()) out.cancelWriting();
        core::msgbox("S 照片無法寫入「" + place.file.string() + "」:" + why.toStdString());
        return;
    }
    lcPhotopath_ = path;
    pkeyvalue = path;
    done(1);
}

void CaptureWindow::closeClick() {
    pkeyvalue = QString();
    done(0);
}

// Fits the frame into the label without distorting it: a 1280 × 720 frame is drawn as 640 × 360,
// leaving 60 pixels of background above and below.
void CaptureWindow::showFrame(const QImage& frame) {
    picture_->setPixmap(
        QPixmap::fromImage(frame.scaled(picture_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void CaptureWindow::showText(const QString& text) {
    picture_->setPixmap(QPixmap());
    picture_->setText(text);
}

void registerCaptureWindows() {
    for (const auto& [name, variant] : {std::pair{"getcam", CaptureWindow::Variant::Getcam},
                                        std::pair{"getcam2", CaptureWindow::Variant::Getcam2}})
        ui::registerWindow(name, kCaptureTitle, [variant](QWidget* parent, const QVariantList& args) {
            // A call without arguments gives an empty number, since value(0) past the end of the
            // list is an invalid variant.
            CaptureWindow w(variant, args.value(0).toString(), parent);
            return w.run();
        });
}

}  // namespace hd::members
