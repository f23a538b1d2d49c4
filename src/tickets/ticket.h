#pragma once
// The ticket master `ticket` (票券資料建立): one TICKET row at a time in the order the rows were
// stored, in a data session of its own with GOODS, CTM, SALES, OUTP and the view TICKET_UV. Serial
// numbers (5/4 '0', head 5/5) are peeked from HKSEQNO.tickseqno at New and taken at Save; typed
// numbers (5/4 '1') are tested when typed and again inside the save's transaction. Leaving the item
// sets the valid-until date (issue date + the item's validity days) and, while adding, the entries
// left (the item's entries per ticket).
//
// The life of a ticket that every part of the system keeps:
//   made     here, in a batch (ttickadd) or at checkout; entries left = the item's `ticktimes`
//   sold     a sale number and date written by the cashier
//   used     at check-in: `usedate` the entry date, `remains` one less while above 0; refused when
//            the item counts entries and none is left, when used with none left, expired, stopped
//   expired  from the day after `atvdate`; a blank date never expires
//   stopped  `stopmk` 1, set and cleared only here
//   deleted  only here, sold or used
#include <QPushButton>
#include <array>
#include <functional>

#include "core/counters.h"
#include "inventory/master_window.h"
#include "platform/text/dates.h"
#include "ui/grids/showgrid.h"

class QGridLayout;

namespace hd::ui {
class ChkBox;
class FGetKey;
class GetKey;
class TextGet;
}  // namespace hd::ui

namespace hd::tickets {

// Serial ticket numbers (5/4 '0') and the number a counter call gives: type '0' a peek, '1' taken
// under the counter's lock (none when the counter is full, said).
bool serialTicketNumbers();
core::Counted ticketNumber(char type);
// `many` consecutive ticket numbers taken under one lock; the first of them.
core::Counted ticketNumbers(long long many);

class Ticket : public inventory::MasterWindow {
    Q_OBJECT
public:
    explicit Ticket(QWidget* parent = nullptr);
    db::Cursor& ticket();

    ui::FGetKey *ticketno = nullptr, *goodno = nullptr, *tradeno = nullptr, *ctmno = nullptr;
    ui::GetKey *datadate = nullptr, *atvdate = nullptr, *tradedate = nullptr, *usedate = nullptr,
               *usetime = nullptr;
    inventory::ShownText *goodname = nullptr, *tunitqty = nullptr, *ctmname = nullptr, *remains = nullptr;
    ui::ChkBox* stopmk = nullptr;
    ui::TextGet* remark = nullptr;
    QPushButton *itemPic = nullptr, *salePic = nullptr, *memberPic = nullptr;
    std::array<QPushButton*, 4> datePics{};  // 發行日期, 有效日期, 銷售日期, 使用日期

    // The windows it opens, replaceable by tests: ticketsfmt (through cTicketno), the ticket item
    // list, the sale list, the member search (answering its cCtmno) and the date picker.
    std::function<void(ui::CallerVar& cTicketno)> searchDialog;
    std::function<QString()> pickItem, pickSale, searchMember;
    std::function<Date(const Date&)> pickDate;

    void searchAction();
    void itemListClick();
    void saleListClick();
    void memberClick();
    void dateClick(int which);  // 0 … 3 as datePics
    void batchClick();          // ttickadd, while browsing
    void printAction();         // pticktot

private:
    void buildTicketAndItemRows(QWidget* b, QGridLayout* grid, const auto& withPicture, const auto& dateField,
                                const auto& shown, const auto& caption);
    void buildSaleUseAndMemberRows(QWidget* b, QGridLayout* grid, const auto& withPicture,
                                   const auto& dateField, const auto& shown, const auto& caption);
    void buildRemainsAndRemark(QWidget* b, QGridLayout* grid, const auto& shown, const auto& caption);
    void bindDialogsAndBar();
    void itemDefaults();
    bool prepareSave();
    bool serial_ = false;  // the numbering of the ticket being added
};

}  // namespace hd::tickets
