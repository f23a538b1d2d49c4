#pragma once
// The system's folder picker, behind a seam that tests answer.
#include <QString>
#include <functional>

class QWidget;

namespace hd::ui {

// A folder chosen from `start` under the prompt; "" when cancelled.
QString getDir(QWidget* parent, const QString& start, const QString& prompt);

// Replaces the picker; an empty function restores the real one.
using FolderPicker = std::function<QString(QWidget* parent, const QString& start, const QString& prompt)>;
void setFolderPicker(FolderPicker picker);

}  // namespace hd::ui
