#pragma once
// The about window `versview`: the program's version, and the developer button.
#include "ui/forms/stdforms.h"

class QPushButton;

namespace hd::ui {

// The program's version; a developer button (shown when the marker file sysinit.set is in the
// working folder) opens the window's site script prg/scr_versview in the text editor and prepares
// it when the editor closes (adjust.h).
class VersView : public StdForms {
    Q_OBJECT
public:
    explicit VersView(QWidget* parent = nullptr, db::DataSession* callerSession = nullptr);

    QString versionText() const;
    QPushButton* developerButton() const { return dev_; }
    void developer();

private:
    QPushButton* dev_ = nullptr;
};

}  // namespace hd::ui
