#pragma once
// The tare window `gettare` the scale tiles open, answering as a map of the caller's variables.
#include <QString>

#include "platform/text/decimal.h"
#include "ui/forms/stdforms.h"

class QLineEdit;

namespace hd::tiles {

// The tare window: the tare typed on its keys; 確定 leaves it in lnGw, 取消 leaves lnGw 0.
class TareWindow : public ui::StdForms {
    Q_OBJECT
public:
    explicit TareWindow(QWidget* parent = nullptr);
    QLineEdit* box() const { return box_; }
    Decimal answer() const { return answer_; }
    void key(const QString& caption);  // "0" … "9", ".", "←"
    void okClick();
    void cancelClick();

private:
    QLineEdit* box_;
    Decimal answer_;
};

}  // namespace hd::tiles
