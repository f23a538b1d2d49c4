#pragma once
// The booking forms: `rsalc` (場地預約單, venue bookings of RSALC over a range of HKTIME slots,
// with the clash test) and `rsalc1` (會員預約單, member bookings of RSALC1 on one HKTIME1 slot,
// with the check-in mark). Each shows one booking, browsed in entry order (venue) or number order
// (member), created, edited and deleted through the record command bar.
//
// The save takes the serial number, builds the slot list and, for a venue, tests the clash, all
// inside the save's write transaction: what another station saves meanwhile waits for it, so two
// stations never book one slot twice, and a refused save takes no number.
#include <functional>

#include "bookings/bookings.h"
#include "inventory/master_window.h"

class QGridLayout;
class QString;

namespace hd::ui {
class ChkBox;
class TextGet;
}  // namespace hd::ui

namespace hd::bookings {

class BookingForm : public inventory::MasterWindow {
    Q_OBJECT
public:
    BookingForm(Family f, QWidget* parent = nullptr);

    db::Cursor& booking();
    Family family() const { return family_; }

    ui::FGetKey *tradeno = nullptr, *ctmno = nullptr, *goodno = nullptr;
    ui::GetKey *datadate = nullptr, *brtno = nullptr, *ertno = nullptr, *chkdate = nullptr;
    ui::ChkBox* chkmk = nullptr;
    ui::TextGet* remark = nullptr;
    inventory::ShownText *ctmname = nullptr, *goodname = nullptr, *rbtime = nullptr, *retime = nullptr;
    QPushButton *datePic = nullptr, *memberPic = nullptr, *goodsPic = nullptr, *firstSlotPic = nullptr,
                *lastSlotPic = nullptr, *checkDatePic = nullptr;

    void memberClick();
    void goodsClick();
    void slotClick(bool last);
    void batchClick();
    void searchStep();

private:
    void buildBookingRows(Family f, bool venue, QWidget* b, QGridLayout* grid, const QString& a,
                          const auto& lookup, const auto& withPicture);
    void buildSlotAndRemarkRows(bool venue, QWidget* b, QGridLayout* grid, const QString& a,
                                const auto& withPicture);
    void followBoxes(bool venue);
    void afterNew();
    bool beforeSave();
    core::Reply inSave();
    void afterSave(bool ok);
    QString slotTime(bool last);
    Family family_;
    std::string alias_, slotsAlias_;
    std::string preview_;  // the number New showed
};

}  // namespace hd::bookings
