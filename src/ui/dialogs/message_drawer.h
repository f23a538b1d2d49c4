#pragma once
// Draws the message boxes of core::msgbox as Qt windows.
#include <QPointer>
#include <QWidget>

#include "core/msgbox.h"

namespace hd::ui {

class QtMessageDrawer : public core::MessageDrawer {
public:
    int ask(const core::MsgRequest& r) override;
    void textWindow(const std::string& text, bool wait) override;
    void passingNote(const std::string& text, int ms) override;

private:
    QPointer<QWidget> text_;  // the one text window of kinds D and C
};

}  // namespace hd::ui
