#pragma once
// What the one-touch notice windows (`errorhint`, `hintform1`) share.
#include <QString>

#include "ui/forms/stdforms.h"

class QHBoxLayout;

namespace hd::ui {

// The row of the notice's one button (OK unless named), centred; a touch closes the notice
// accepted.
QHBoxLayout* noticeOkRow(StdForms* w, const QString& caption = QString::fromUtf8("確定"));

}  // namespace hd::ui
