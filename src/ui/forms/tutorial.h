#pragma once
// The tutorial page of a touch window: swf/<form set name>.htm under the working folder, and the
// web pages of providers, opened in the desktop's web browser.
#include <QString>
#include <functional>

namespace hd::ui {

// Opens the page; says so when it is missing. Returns whether it was handed to the browser.
bool openTutorial(const QString& formSetName);
// Opens a web address (http or https only: a setting naming another scheme could start any
// program that handles it) in the desktop's web browser; false when refused or not handed over.
bool openWebAddress(const QString& address);
// Tests replace the browser (it gets the local path or the web address).
void setUrlOpener(std::function<bool(const QString& path)> open);

}  // namespace hd::ui
