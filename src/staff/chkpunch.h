#pragma once
// The attendance query `chkpunch`: the punch-log rows of a range of clock-in dates, for all staff
// or the staff numbers that agree with a typed prefix, in a work table shown in a grid and printed
// through the layout rpchkpunch.
#include <QPushButton>
#include <functional>
#include <string>

#include "platform/text/dates.h"
#include "ui/forms/stdforms.h"

namespace hd::ui {
class ListGrid;
class PChoiceX;
class PrtSeter;
class STextBox;
}  // namespace hd::ui

namespace hd::staff {

// The columns of the attendance work table.
const std::vector<std::string>& attendanceFields();

// The punch-log rows whose clock-in date lies from `from` to `to` (both included; an empty `from`
// takes every row up to `to`, an empty `to` none), and, when `staff` is not blank, whose staff
// number agrees with its trimmed text over the length of the shorter; each with the name of its
// staff row (blank without one), in clock-in date order. When there are rows they replace those of
// the work table `workAlias`; without rows it is left as it was. Answers how many there were.
long long readAttendance(db::DataSession& s, const std::string& workAlias, const QString& staff,
                         const Date& from, const Date& to);

class Chkpunch : public ui::StdForms {
    Q_OBJECT
public:
    explicit Chkpunch(QWidget* parent = nullptr, db::DataSession* callerSession = nullptr);
    ~Chkpunch() override;

    ui::STextBox* staff = nullptr;  // "員工選擇"
    ui::PChoiceX* dates = nullptr;  // "出勤日期 從" … "至"
    ui::ListGrid* grid = nullptr;
    ui::PrtSeter* prtseter = nullptr;
    QString pgridalias, pgridtfile;  // the work table: alias and file name

    // Seams (the real windows unless set): the staff picker answers a staff number or ""; the
    // date picker a date for a date.
    std::function<QString()> pickStaff;
    std::function<Date(const Date&)> pickDate;

    void readClick();   // 資料代入
    void clearClick();  // 清除資料
    void staffSeekClick();
    void dateClick(bool end);
    // The print bar's run hook.
    void runReport(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg);

protected:
    void initFormSet() override;
};

}  // namespace hd::staff
