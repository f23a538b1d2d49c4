#pragma once
// Draws the message boxes of core::msgbox as Qt windows.
#include <QPointer>
#include <QWidget>

#include "core/msgbox.h"

namespace hd::ui {

// A drawn box takes a key only once the keys have paused this long since it appeared (and since the
// last key): the rest of a scan, or a word being typed on, does not answer it unread.
inline constexpr int kBoxKeyPauseMs = 300;

class QtMessageDrawer : public core::MessageDrawer {
public:
    QtMessageDrawer() = default;
    ~QtMessageDrawer() override;
    int ask(const core::MsgRequest& r) override;
    void textWindow(const std::string& text, bool wait) override;
    void passingNote(const std::string& text, int ms) override;

private:
    QPointer<QWidget> text_;  // the one text window of kinds D and C
    QPointer<QWidget> note_;  // the passing note, a window of its own
    int notes_ = 0;           // the notes said so far: a note's time ends only its own
};

}  // namespace hd::ui
