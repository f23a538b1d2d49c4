#pragma once
// The rental record window `borrow` (借貨單): BORROW rows kept by hand, one at a time in the order
// they were stored, in a data session of its own with CTM and GOODS for the names and checks. It
// writes BORROW alone: the loan state of the items on GOODS belongs to the counter's dialogs.
// Serial numbers (5/159 '0', head 5/160) are peeked at New and taken at Save from the counter the
// lend dialog uses; typed numbers are tested when typed and again inside the save's transaction.
#include <QPushButton>
#include <array>
#include <functional>

#include "inventory/master_window.h"
#include "platform/text/dates.h"

class QGridLayout;

namespace hd::ui {
class FGetKey;
class GetKey;
class TextGet;
}  // namespace hd::ui

namespace hd::tickets {

class Borrow : public inventory::MasterWindow {
    Q_OBJECT
public:
    explicit Borrow(QWidget* parent = nullptr);
    db::Cursor& borrow();

    ui::FGetKey *tradeno = nullptr, *ctmno = nullptr, *goodno = nullptr;
    ui::GetKey *tradedate = nullptr, *pretdate = nullptr, *rretdate = nullptr;
    inventory::ShownText *ctmname = nullptr, *goodname = nullptr;
    ui::TextGet* rem1 = nullptr;
    QPushButton *memberPic = nullptr, *itemPic = nullptr;
    std::array<QPushButton*, 3> datePics{};  // 借貨日期, 預計歸還日, 實際歸還日

    // Replaceable by tests: borrowsfmt (through cTradeno), seekctm and seekgoodr with blanks, the
    // date picker.
    std::function<void(ui::CallerVar& cTradeno)> searchDialog;
    std::function<QString()> pickMember, pickItem;
    std::function<Date(const Date&)> pickDate;

    void searchAction();

private:
    void buildLoanRows(QWidget* w, QGridLayout* grid, const auto& withPicture, const auto& dateField,
                       const auto& name);
    void bindDialogsAndBar();
    bool serial_ = false;
};

}  // namespace hd::tickets
