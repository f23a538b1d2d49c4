#pragma once
// The booking side's reports on one base: the venue status grid `pdayrsalc` (which slots of which
// venues are booked on each day, in 12, 24 or 48 columns) and the member detail report
// `pdayrsalc1` (期間預約明細表).
#include <QString>

#include "platform/report/renderer.h"
#include "ui/controls/keyfields.h"
#include "ui/forms/stdforms.h"

class QPushButton;
class QVBoxLayout;

namespace hd::ui {
class OpKey;
class PChoiceW;
class PChoiceX;
class PrtSeter;
}  // namespace hd::ui

namespace hd::bookings {

// A report window of the booking side: its title, the date range, key ranges with their search
// pictures, its own criteria, the keyboard and help pictures and the print bar (no export).
class BookingReport : public ui::StdForms {
    Q_OBJECT
public:
    ui::PChoiceX* dates = nullptr;
    ui::PrtSeter* printBar = nullptr;
    QPushButton *keyboardPic = nullptr, *helpPic = nullptr;

protected:
    BookingReport(const QString& name, const QString& caption, const QString& title, const QString& manual,
                  db::DataSession& callerSession, QWidget* parent);
    // A key range under the dates: `picker` on the search pictures beside both boxes; the 'to'
    // box starts at the highest key.
    ui::PChoiceW* addRange(const QString& caption, const ui::KeyLookupOptions& key, const QString& picker,
                           int width);
    // A row of the window's own below the ranges.
    void addRow(QWidget* w);
    void initFormSet() override;
    // The report of the rows of `alias` (the work table) with the layout; the table is erased.
    void output(const std::string& alias, int lnPrint, const QString& layout, int lnBpageno, int lnEpageno,
                const QString& lcXr2exp_prg, report::Values vars);
    virtual void runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) = 0;

private:
    QVBoxLayout* rows_ = nullptr;
};

class Pdayrsalc : public BookingReport {
    Q_OBJECT
public:
    explicit Pdayrsalc(db::DataSession& callerSession, QWidget* parent = nullptr);
    ui::PChoiceW* goods = nullptr;
    ui::OpKey* columns = nullptr;  // 12段, 24段, 48段

protected:
    void runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) override;
};

class Pdayrsalc1 : public BookingReport {
    Q_OBJECT
public:
    explicit Pdayrsalc1(db::DataSession& callerSession, QWidget* parent = nullptr);
    ui::PChoiceW *goods = nullptr, *members = nullptr, *slotRange = nullptr;
    ui::OpKey* checkin = nullptr;  // 已報到, 未報到, 全部

protected:
    void runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) override;
};

}  // namespace hd::bookings
