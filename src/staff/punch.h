#pragma once
// The punch clock: clock-in, clock-out, overtime start and end over the punch log RNCLASSLOG, as
// functions over the data file with the clock passed in, and the window `punch` over them.
//
// A row's state follows from its blank fields: on duty (no clock-out), off duty (clocked out),
// in overtime (overtime started), overtime done (ended). Each action reads and writes in one
// write transaction and writes only the row it chose, so a double tap or two stations never make
// two rows or change rows the action did not choose.
#include <QPushButton>
#include <functional>
#include <string>

#include "core/outcome.h"
#include "platform/text/dates.h"
#include "platform/text/decimal.h"
#include "ui/forms/stdforms.h"

class QLineEdit;

namespace hd::ui {
class ListGrid;
}

namespace hd::staff {

// The station's clock at an action: its date and 'HH:MM' (seconds dropped).
struct PunchTime {
    Date date;
    std::string hhmm;
};
PunchTime stationClock();

enum class PunchAction { ClockIn, ClockOut, OvertimeStart, OvertimeEnd };

struct PunchResult {
    bool recorded = false;
    core::Outcome said;     // the greeting or the refusal; nothing when the user gave up the lock wait
    std::string staffName;  // SALES.salesname, trimmed; "" without a staff row
};

// Whole hours from `from` at 'HH:MM' to `to`, the fraction cut (8:59 gives 8); never below 0.
int workedHours(const Date& from, std::string_view fromTime, const PunchTime& to);
// Hours from `from` at 'HH:MM' to `to`, rounded half up to one decimal (1:15 gives 1.3).
Decimal overtimeHours(const Date& from, std::string_view fromTime, const PunchTime& to);

PunchResult clockIn(db::Database& data, const std::string& salesno, const PunchTime& now);
PunchResult clockOut(db::Database& data, const std::string& salesno, const PunchTime& now);
// Overtime starts on the latest stretch clocked out today, or on one clocked out yesterday less than
// a day before (a clock-out just before midnight) when no later stretch began since; its end counts
// from the day it began, the day after the clock-out's when it began at an earlier time of day.
PunchResult overtimeStart(db::Database& data, const std::string& salesno, const PunchTime& now);
PunchResult overtimeEnd(db::Database& data, const std::string& salesno, const PunchTime& now);
PunchResult punch(db::Database& data, PunchAction a, const std::string& salesno, const PunchTime& now);

// Whether the punch clock asks the password too (chklogin2): string 2 position 401 '1'. Off by
// default: the account alone (chklogin3), typed or read from a card.
bool punchAsksPassword();

class Punch : public ui::StdForms {
    Q_OBJECT
public:
    // `clock` reads the station's time (tests give a fixed one).
    explicit Punch(QWidget* parent = nullptr, std::function<PunchTime()> clock = stationClock);
    ~Punch() override;

    QLineEdit* businessDay = nullptr;
    ui::ListGrid* list = nullptr;
    const std::string& listAlias() const { return listAlias_; }

    // The keypad: answers the confirming account or blanks (chklogin3, or chklogin2 by the
    // punch-password switch, unless set).
    std::function<QString()> confirm;

    void act(PunchAction a);
    void closeClick();

private:
    void buildList();
    core::Outcome refusalOf(PunchAction a) const;
    std::function<PunchTime()> clock_;
    std::string listAlias_;
};

}  // namespace hd::staff
