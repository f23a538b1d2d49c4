#pragma once
// The front desk's quick leave `srest2`, in the caller's session: one leave of a member.
#include <QLabel>
#include <QPushButton>
#include <functional>

#include "members/leave.h"
#include "platform/db/session.h"
#include "platform/text/dates.h"
#include "ui/forms/stdforms.h"

namespace hd::ui {
class STextBox;
}  // namespace hd::ui

namespace hd::members {

// srest2 in the caller's session: one leave from the front desk.
class Srest2 : public ui::StdForms {
    Q_OBJECT
public:
    explicit Srest2(db::DataSession& caller, QWidget* parent = nullptr);
    QLabel *number = nullptr, *batch = nullptr, *name = nullptr, *bdate = nullptr, *edate = nullptr,
           *days = nullptr;
    ui::STextBox *ctmno = nullptr, *vipno = nullptr, *summary = nullptr;
    QPushButton *memberPic = nullptr, *cardPic = nullptr, *bdatePic = nullptr, *edatePic = nullptr,
                *okPic = nullptr, *clearPic = nullptr, *closePic = nullptr, *keyboardPic = nullptr;
    std::function<QString()> pickMember, pickCard;
    std::function<Date(const Date&)> pickDate;
    QuickLeave entry;

    void memberLeft();
    void cardLeft();
    void dateClick(bool end);
    void ok();
    void clear();

private:
    void redraw();
};

}  // namespace hd::members
