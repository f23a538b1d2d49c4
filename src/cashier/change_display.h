#pragma once
// The change display `dispret`: the change of the saved sale, which it reads; it closes by itself.
#include <string>

#include "ui/forms/stdforms.h"

class QLineEdit;
class QPushButton;
class QTimer;

namespace hd::cashier {

class ChangeDisplay : public ui::StdForms {
    Q_OBJECT
public:
    // The change of the saved sale `tradeno` (OUTP); an empty box when none is stored. Closes
    // itself after `ms` milliseconds, or when its OK image is touched.
    ChangeDisplay(const std::string& tradeno, QWidget* parent = nullptr,
                  db::DataSession* callerSession = nullptr, int ms = 10000);
    QLineEdit* box() const { return box_; }
    QPushButton* okImage() const { return ok_; }
    QTimer* closeTimer() const { return timer_; }

private:
    QLineEdit* box_ = nullptr;
    QPushButton* ok_ = nullptr;
    QTimer* timer_ = nullptr;
};
// How long the change display stays; 10 seconds unless a test sets another.
int changeDisplayMs();
void setChangeDisplayMs(int ms);

}  // namespace hd::cashier
