#pragma once
// The dealer prices `moreprice` of the goods form's current item and the membership expiry
// reminder `hintform` after a login.
#include "ui/forms/stdforms.h"

class QValidator;

namespace hd::ui {
class ListGrid;
class STextBox;
}  // namespace hd::ui

namespace hd::sales {

// A number of 14 places counting the point, with `decimals` places after it (the pictures of the
// amount and unit-price boxes).
QValidator* pictureValidator(int decimals, QObject* parent);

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

// 提醒精靈視窗: the members whose membership ends within the set days.
class Hintform : public ui::StdForms {
    Q_OBJECT
public:
    explicit Hintform(QWidget* parent = nullptr, db::DataSession* callerSession = nullptr);
    ~Hintform() override;
    ui::ListGrid* grid = nullptr;
    std::string list;  // the alias of the list

private:
    void cellDoubleClicked(int column);
};

}  // namespace hd::sales
