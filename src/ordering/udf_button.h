#pragma once
// The program button of an ordering screen: a press runs the site program named after the button
// (its object name, trimmed, then "_click"), so an installation hangs its own action on a button.
#include <QPushButton>
#include <QString>

#include "core/outcome.h"

class QObject;

namespace hd::ordering {

// Runs `<name>_click` from the program's search path through the script host, over `form` (the
// screen the button sits on, as `ooKey`). Yes when it ran to its end; no, with "程式檔<program>未建立,
// 請先建立!", for a program that is missing or stops on an error.
core::Reply programPress(const QString& buttonName, QObject* form);

class ProgramButton : public QPushButton {
public:
    // `name` names the program; the caption stays "Command1" until the host gives another.
    ProgramButton(const QString& name, QWidget* parent = nullptr);
};

}  // namespace hd::ordering
