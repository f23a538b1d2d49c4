// The station's camera through Qt Multimedia, in a library of its own: the program loads it when a
// capture window first asks for a camera, so a station that never takes a photo never loads the
// multimedia libraries. One capture session serves both capture windows.
#include <QCamera>
#include <QCameraDevice>
#include <QElapsedTimer>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMetaObject>
#include <QVideoFrame>
#include <QVideoSink>
#include <memory>

#include "members/frame_source.h"

namespace {

using hd::members::FrameEvents;

class QtCamera final : public hd::members::FrameSource {
public:
    ~QtCamera() override { stop(); }

    void start(FrameEvents events) override {
        stop();
        events_ = std::move(events);
        context_ = std::make_unique<QObject>();
        const QCameraDevice device = QMediaDevices::defaultVideoInput();
        if (device.isNull()) {
            fail(QStringLiteral("no camera on this station"));
            return;
        }
        camera_ = std::make_unique<QCamera>(device);
        sink_ = std::make_unique<QVideoSink>();
        session_ = std::make_unique<QMediaCaptureSession>();
        QObject* context = context_.get();
        QObject::connect(camera_.get(), &QCamera::errorOccurred, context,
                         [this](QCamera::Error, const QString& why) { fail(why); });
        QObject::connect(camera_.get(), &QCamera::activeChanged, context, [this](bool on) {
            if (on && events_.started) events_.started();
            if (!on) fail(QStringLiteral("the camera stopped"));  // unplugged, taken by another program
        });
        // Frames may come on the backend's thread: queued to the window's, where one every 30 ms at
        // most becomes a picture, so frames queued while the window was busy are passed over.
        QObject::connect(
            sink_.get(), &QVideoSink::videoFrameChanged, context,
            [this](const QVideoFrame& f) {
                if (shown_.isValid() && shown_.elapsed() < 30) return;
                shown_.start();
                const QImage picture = f.toImage();
                if (!picture.isNull() && events_.frame) events_.frame(picture);
            },
            Qt::QueuedConnection);
        session_->setCamera(camera_.get());
        session_->setVideoSink(sink_.get());
        camera_->start();  // asynchronous: activeChanged or errorOccurred follow
    }

    void stop() override {
        // The context first: nothing queued for it reaches the window after this.
        context_.reset();
        if (camera_) camera_->stop();
        session_.reset();
        sink_.reset();
        camera_.reset();
        shown_.invalidate();
    }

private:
    // The failure on the window's thread, after the call that found it has returned.
    void fail(const QString& why) {
        if (!context_) return;
        QMetaObject::invokeMethod(
            context_.get(),
            [this, why] {
                if (events_.failed) events_.failed(why);
            },
            Qt::QueuedConnection);
    }

    FrameEvents events_;
    std::unique_ptr<QObject> context_;
    std::unique_ptr<QCamera> camera_;
    std::unique_ptr<QVideoSink> sink_;
    std::unique_ptr<QMediaCaptureSession> session_;
    QElapsedTimer shown_;
};

}  // namespace

extern "C" Q_DECL_EXPORT hd::members::FrameSource* hdCreateFrameSource() {
    return new QtCamera;
}
