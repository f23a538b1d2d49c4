#pragma once
// The tutorial page of a touch window: swf/<form set name>.htm under the working folder, opened in
// the desktop's web browser.
#include <QString>
#include <functional>

namespace hd::ui {

// Opens the page; says so when it is missing. Returns whether it was handed to the browser.
bool openTutorial(const QString& formSetName);
// Tests replace the browser.
void setUrlOpener(std::function<bool(const QString& path)> open);

}  // namespace hd::ui
