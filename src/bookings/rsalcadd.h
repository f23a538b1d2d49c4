#pragma once
// The batch venue booking `rsalcadd`: one booking a day over a date range, opened by the venue
// booking form in its session.
#include <QLabel>

#include "bookings/window_kit.h"
#include "ui/forms/stdforms.h"

class QGridLayout;

namespace hd::ui {
class BGetKey;
class STextBox;
}  // namespace hd::ui

namespace hd::bookings {

class Rsalcadd : public ui::StdForms {
    Q_OBJECT
public:
    Rsalcadd(db::DataSession& callerSession, QWidget* parent = nullptr);

    ui::BGetKey *ctmno = nullptr, *goodno = nullptr;
    ui::STextBox *from = nullptr, *to = nullptr, *brtno = nullptr, *ertno = nullptr;
    QLabel *ctmname = nullptr, *goodname = nullptr, *rbtime = nullptr, *retime = nullptr;
    QPushButton *memberPic = nullptr, *goodsPic = nullptr, *fromPic = nullptr, *toPic = nullptr,
                *firstSlotPic = nullptr, *lastSlotPic = nullptr, *okPic = nullptr, *cancelPic = nullptr,
                *keyboardPic = nullptr;

    // The OK picture: the batch; closes answering the last number made after a generated batch.
    void okClick();

private:
    void buildBoxes();
    void layOutRowsAndButtons(QGridLayout* lay);
    void bindPictures();
    void refreshNames();
    PickedCodes picked_;
};

}  // namespace hd::bookings
