#pragma once
// The 30-day overview `srsalce` (預約查詢作業): the member bookings of each item and slot over
// thirty days from a start date.
#include <QVariantList>
#include <string>

#include "ui/forms/stdforms.h"

class QPushButton;
class QVBoxLayout;

namespace hd::ui {
class ListGrid;
class PChoiceW;
class STextBox;
}  // namespace hd::ui

namespace hd::bookings {

class Srsalce : public ui::StdForms {
    Q_OBJECT
public:
    // (menu column, menu row, open type): at the fourth window position, centred with a numeric
    // open type or on other screens than the first layout.
    explicit Srsalce(const QVariantList& args = {}, QWidget* parent = nullptr);
    ~Srsalce() override;

    ui::PChoiceW *goods = nullptr, *slotRange = nullptr;
    ui::STextBox* start = nullptr;
    ui::ListGrid* grid = nullptr;
    QPushButton *searchPic = nullptr, *batchPic = nullptr, *quitPic = nullptr;
    const std::string& overviewAlias() const { return alias_; }

    void searchClick();
    // The day headers from the start date shown now.
    void showHeaders();

private:
    void buildRangeAndDayRows(QVBoxLayout* lay);
    void buildOverviewGrid(QVBoxLayout* lay);
    void bindButtons(QPushButton* keyboard, QPushButton* adjust, QPushButton* close);
    std::string alias_;
};

}  // namespace hd::bookings
