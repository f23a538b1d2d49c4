#pragma once
// The member photo capture windows `getcam` (5/377 '0') and `getcam2` (any other value): the
// camera's live picture, frozen on a frame and saved as the member's photo file, whose path the
// window answers. Both take the member number the file is named after (the member window hands
// over a capture name of its own, see member_photo.h) and differ only in when the camera connects:
// `getcam` when the window first shows, `getcam2` at its start button. The camera starts without
// blocking the window; its pictures come through a FrameSource (frame_source.h), the station's
// camera unless a test sets its own.
//
//   QString path = ui::openWindow("getcam2", this, {QString("_k3j2h1a0b")}).toString();
#include <QImage>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "members/frame_source.h"
#include "ui/forms/stdforms.h"

class QLabel;
class QPushButton;
class QTimer;

namespace hd::members {

// The station's camera: the camera library (Qt Multimedia), loaded the first time it is asked
// for; without it, a source that fails at once.
std::unique_ptr<FrameSource> stationCamera();
// Where the capture windows take their pictures from; an empty function gives the station's camera
// back. For tests, whose machines have no camera.
void setFrameSourceFactory(std::function<std::unique_ptr<FrameSource>()> make);

// The photo file of a capture for member number `ctmno` (trimmed): in the folder of 5/240 (joined
// by files::fileInFolder: '\' read as '/', a relative one in the working folder), named by 5/300:
// '0' the number + ".JPG", else the number + "_" + the business date as eight digits + ".JPG". No
// folder when 5/240 is not set; no file when the number cannot name one.
struct PhotoPlace {
    std::filesystem::path folder, file;
};
PhotoPlace photoPlace(const std::string& ctmno);

inline constexpr const char* kCaptureTitle = "會員照片拍攝視窗";
inline constexpr const char* kNoConnection = "連接失敗";

class CaptureWindow : public ui::StdForms {
    Q_OBJECT
public:
    enum class Variant { Getcam, Getcam2 };
    CaptureWindow(Variant variant, const QString& ctmno, QWidget* parent = nullptr);
    ~CaptureWindow() override;

    // The four picture buttons: start (`getcam2` connects first), freeze, save the frame as the
    // member photo and close, close without saving.
    void startClick();
    void freezeClick();
    void captureClick();
    void closeClick();

    QLabel* picture() const { return picture_; }  // the 640 × 480 live picture at (10, 45)
    QPushButton* startButton() const { return start_; }
    QPushButton* freezeButton() const { return freeze_; }
    QPushButton* captureButton() const { return capture_; }
    QPushButton* closeButton() const { return close_; }
    bool live() const { return live_; }
    bool connected() const { return state_ == State::Running; }
    // The path of the file saved; empty until a frame is saved.
    QString lcPhotopath() const { return lcPhotopath_; }

    // How long a camera may take to send its first picture before it counts as not connected.
    static constexpr int kConnectMs = 10000;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    enum class State { Off, Connecting, Running, Failed };
    void connectCamera();
    void disconnectCamera();
    void onFrame(const QImage& frame);
    void onFailed(const QString& why);
    void showFrame(const QImage& frame);
    void showText(const QString& text);

    Variant variant_;
    std::string ctmno_;
    std::unique_ptr<FrameSource> source_;
    State state_ = State::Off;
    bool live_ = false, frozen_ = false;
    QImage latest_, held_;
    QString lcPhotopath_;
    QLabel* picture_;
    QPushButton *start_, *freeze_, *capture_, *close_;
    QTimer* connectTimer_;
};

// `getcam` and `getcam2` in the window table: (member number) -> the photo file's path, or an empty
// text when nothing was saved.
void registerCaptureWindows();

}  // namespace hd::members
