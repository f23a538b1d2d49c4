#pragma once
// The member side's other windows: the detail report `pdayrsalc1` (期間預約明細表), the 30-day
// overview `srsalce` (預約查詢作業), the weekly class generator `rsalcgen` (整批預約處理) and its
// weekday picker `lookweek`.
#include <array>

#include "bookings/venue_windows.h"

class QGridLayout;
class QPushButton;
class QVBoxLayout;

namespace hd::ui {
class FGetKey;
class ListGrid;
class TextGet;
class XBrowse;
}  // namespace hd::ui

namespace hd::bookings {

class Pdayrsalc1 : public BookingReport {
    Q_OBJECT
public:
    explicit Pdayrsalc1(db::DataSession& callerSession, QWidget* parent = nullptr);
    ui::PChoiceW *goods = nullptr, *members = nullptr, *slotRange = nullptr;
    ui::OpKey* checkin = nullptr;  // 已報到, 未報到, 全部

protected:
    void runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) override;
};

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
