#pragma once
// The remark keypad `outpremark`: the sale's remark (OUTP.remark) with the keyboard picture, OK and
// the delete image.
#include <QString>
#include <string>

#include "ui/forms/stdforms.h"

class QLineEdit;
class QPushButton;

namespace hd::cashier {

struct RemarkAnswer {
    bool lRmark = true;    // false when closed by the delete image
    std::string lcRemark;  // the box's text without the blanks around it (the caller's after delete)
};
inline constexpr int kRemarkWidth = 50;  // OUTP.remark

class RemarkPad : public ui::StdForms {
    Q_OBJECT
public:
    RemarkPad(const std::string& lcRemark, QWidget* parent = nullptr,
              db::DataSession* callerSession = nullptr);
    QLineEdit* box() const { return box_; }
    QPushButton* key(const QString& name) const;  // "backspace", "keyboardimg", "okimg", "delimg"
    const RemarkAnswer& answer() const { return answer_; }

    void backspaceKey();
    void keyboardClick();
    void okClick();
    void deleteClick();

private:
    QLineEdit* box_ = nullptr;
    RemarkAnswer answer_;
};

}  // namespace hd::cashier
