#pragma once
// What feeds the member photo capture window its pictures: the station's camera, or in tests a
// source of their own. Header only and free of the program's own classes, so that the camera
// library (camera/qt_camera.cpp), loaded when a capture window first asks for a camera, shares it
// with the program without linking anything of the program.
#include <QImage>
#include <QString>
#include <functional>

namespace hd::members {

// What a source tells its window, always on the window's thread: a picture of the live stream,
// that the camera runs, or that it did not connect or stopped (its reason, for the log).
struct FrameEvents {
    std::function<void(const QImage&)> frame;
    std::function<void()> started;
    std::function<void(const QString& why)> failed;
};

class FrameSource {
public:
    virtual ~FrameSource() = default;
    // Connects and starts the stream without waiting for either; the events tell what follows.
    virtual void start(FrameEvents events) = 0;
    // Stops the stream and lets the camera go; no event follows.
    virtual void stop() = 0;
};

// The entry of the camera library: a new source over the station's first camera, or one that
// fails at once when the station has none. The caller owns it.
using CreateFrameSource = FrameSource* (*)();
inline constexpr const char* kCreateFrameSource = "hdCreateFrameSource";

}  // namespace hd::members
