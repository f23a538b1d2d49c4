#pragma once
// The dealer prices `moreprice` of the goods form's current item.
#include "ui/forms/stdforms.h"

namespace hd::ui {
class STextBox;
}  // namespace hd::ui

namespace hd::sales {

// 品項資料建立 / 盤 商 價: the five level prices and the discount rate, bound to the current row of
// the goods form's `goods`; the goods form saves or reverts them with the item.
class Moreprice : public ui::StdForms {
    Q_OBJECT
public:
    Moreprice(int mode, db::DataSession& goodsSession, QWidget* parent = nullptr);
    ui::STextBox* prices[5] = {};
    ui::STextBox* levels[5] = {};
    ui::STextBox* discrate = nullptr;
    void clearClick();
    void okClick();
};

}  // namespace hd::sales
