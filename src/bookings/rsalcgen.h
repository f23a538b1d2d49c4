#pragma once
// The weekly class generator `rsalcgen` (整批預約處理) and its weekday picker `lookweek`.
#include <QLabel>
#include <array>
#include <string>

#include "ui/forms/stdforms.h"

class QGridLayout;
class QPushButton;

namespace hd::ui {
class BGetKey;
class FGetKey;
class STextBox;
class TextGet;
class XBrowse;
}  // namespace hd::ui

namespace hd::bookings {

class Rsalcgen : public ui::StdForms {
    Q_OBJECT
public:
    explicit Rsalcgen(QWidget* parent = nullptr);
    ~Rsalcgen() override;

    ui::FGetKey* ctmno = nullptr;
    QLabel* ctmname = nullptr;
    ui::STextBox *start = nullptr, *end = nullptr, *count = nullptr;
    std::array<ui::BGetKey*, 5> slotBoxes{};
    std::array<ui::STextBox*, 5> weeks{};
    std::array<ui::BGetKey*, 5> items{};
    std::array<QLabel*, 5> itemNames{};
    ui::TextGet* remark = nullptr;
    ui::XBrowse* grid = nullptr;
    QPushButton *generatePic = nullptr, *savePic = nullptr, *closePic = nullptr;
    const std::string& workAlias() const { return alias_; }

    void generateClick();
    void saveClick();
    void weekClick(int line);

private:
    void buildDatesAndCount(QGridLayout* lay);
    void buildSlotRows(QGridLayout* lay);
    void buildLinesAndButtons(QGridLayout* lay);
    void bindButtons(QPushButton* memberPic, QPushButton* keyboard);
    void refreshNames();
    std::string alias_;
};

// `lookweek`: the weekdays of the caller's selected list (field weeks). A tap answers the weekday,
// OK and the grid's OK the current row's; the cancel picture answers "", the grid's quit two
// blanks.
QString lookweek(db::DataSession& callerSession, QWidget* parent = nullptr);

}  // namespace hd::bookings
