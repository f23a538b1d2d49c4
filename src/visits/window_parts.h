#pragma once
// What the visit windows share in their look: the window's column with its title shown inside, and
// touch buttons that take no focus, so a touch never runs the leave test of the field being typed in.
#include <QBoxLayout>
#include <QPushButton>
#include <functional>

#include "ui/forms/stdforms.h"

namespace hd::visits {

QVBoxLayout* titledColumn(ui::StdForms& f, const QString& title, int px = 26);
QPushButton* rowButton(QWidget* parent, QBoxLayout* row, const char* name, const QString& caption,
                       std::function<void()> act, int width = 120, int height = 64);

}  // namespace hd::visits
