#pragma once
// The timed price list `tpricelist` ("計時價目資料建立") of one goods item: its eight timed prices
// and the mark 採計時價目, opened by the goods master with the item's key (`lcGoodno`). OK writes
// those nine fields of that row alone, so an edit the goods master holds of the row loses nothing.
#include <array>

#include "ui/forms/stdforms.h"
#include "visits/visits.h"

class QPushButton;

namespace hd::ui {
class ChkBox;
class STextBox;
}  // namespace hd::ui

namespace hd::visits {

class Tpricelist : public ui::StdForms {
    Q_OBJECT
public:
    Tpricelist(db::Database& db, const QString& lcGoodno, QWidget* parent = nullptr);

    // In the order of the fields: mgtprice, mgtprice2, mhtprice, mhtprice2, gtprice, gtprice2,
    // htprice, htprice2.
    std::array<ui::STextBox*, 8> boxes{};
    ui::ChkBox* pricemark = nullptr;
    QPushButton *okBtn = nullptr, *closeBtn = nullptr;

    void okClick();
    void closeClick();

private:
    db::Database& db_;
    std::string goodno_;
    TimedPrices shown_;  // as read: a box not typed into writes its value back unchanged
};

}  // namespace hd::visits
