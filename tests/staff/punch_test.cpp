// The punch clock: its actions over the punch log as one table of cases, the window over them, and
// two stations clocking one person in.
#include "staff/punch.h"

#include <QProcess>

#include "punch_rows.h"
#include "staff/chklogin.h"
#include "staff_site.h"
#include "ui/forms/show_outcome.h"
#include "ui/grids/listgrid.h"

using namespace hd;
using namespace hd::staff;
using hdtest::at;
using hdtest::day;
using hdtest::put;
using hdtest::Row;
using hdtest::rows;
using hdtest::text;

namespace {

// Worked hours are cut to whole hours, while overtime is rounded half up to one decimal. Both
// count from the start date and time to the punch's own date and time, so a stretch over midnight
// needs no special handling by the caller.
TEST(PunchHours, CutAndHalfUp) {
    // 22:00 to 06:30 the next day is 510 minutes, 8.5 hours, cut to 8.
    EXPECT_EQ(workedHours(day(5, 5), "22:00", at(5, 6, "06:30")), 8);
    EXPECT_EQ(workedHours(day(5, 6), "09:00", at(5, 6, "09:00")), 0);
    EXPECT_EQ(workedHours(day(5, 6), "09:00", at(5, 6, "17:59")), 8);
    EXPECT_EQ(workedHours(day(5, 6), "09:00", at(5, 6, "08:00")), 0);  // a clock set back
    // 75 minutes are 1.25 hours, and the half goes up to 1.3; 2:55 is 2.916 and gives 2.9.
    EXPECT_EQ(overtimeHours(day(5, 6), "18:00", at(5, 6, "19:15")).toString(1), "1.3");
    EXPECT_EQ(overtimeHours(day(5, 6), "18:00", at(5, 6, "20:55")).toString(1), "2.9");
    EXPECT_EQ(overtimeHours(day(5, 6), "18:00", at(5, 6, "18:20")).toString(1), "0.3");
    EXPECT_EQ(overtimeHours(day(5, 5), "23:30", at(5, 6, "00:45")).toString(1), "1.3");
}

// A case seeds the log, punches its steps in order and then compares the whole table, so a row
// that should have stayed untouched is checked as well as the one that changed.
TEST(PunchClock, ActionsAsOneTable) {
    struct Step {
        PunchAction action;
        PunchTime now;
        const char* message;  // the refusal, or the greeting's action line
    };
    struct Case {
        const char* what;
        std::vector<Row> before;
        std::vector<Step> steps;
        std::vector<Row> after;
    };
    // The steps are all punched on d6: a row of d5 can still be closed, one of d4 is out of reach.
    const Date d4 = day(5, 4), d5 = day(5, 5), d6 = day(5, 6);
    using A = PunchAction;
    // Two cases show which row is chosen. After a forgotten clock-out, the first clock-out closes
    // today's row and the next falls back to yesterday's: 5 May 09:00 to 6 May 18:00 is 33 hours.
    // With two finished stretches, overtime at 17:30 goes on the later one, at 19:00 on the
    // earlier one, and at 20:00 it is refused because both already hold overtime.
    const Case cases[] = {
        {"a night stretch",
         {{"S01", d5, "22:00"}},
         {{A::ClockOut, at(5, 6, "06:30"), "下班登出OK!"}},
         {{"S01", d5, "22:00", "06:30", "", "", 8, "0.0", d6}}},
        {"the same minute",
         {{"S01", d6, "09:00"}},
         {{A::ClockOut, at(5, 6, "09:00"), "下班登出OK!"}},
         {{"S01", d6, "09:00", "09:00", "", "", 0, "0.0", d6}}},
        {"8:59",
         {{"S01", d6, "09:00"}},
         {{A::ClockOut, at(5, 6, "17:59"), "下班登出OK!"}},
         {{"S01", d6, "09:00", "17:59", "", "", 8, "0.0", d6}}},
        {"a clock-in and a second one",
         {},
         {{A::ClockIn, at(5, 6, "08:00"), "上班登入OK!"}, {A::ClockIn, at(5, 6, "08:01"), "S 目前已上班"}},
         {{"S01", d6, "08:00"}}},
        {"overtime 1:15",
         {{"S01", d6, "08:00", "12:00", "", "", 4, "0.0", d6}},
         {{A::OvertimeStart, at(5, 6, "13:00"), "加班開始OK!"},
          {A::OvertimeEnd, at(5, 6, "14:15"), "加班結束OK!"}},
         {{"S01", d6, "08:00", "12:00", "13:00", "14:15", 4, "1.3", d6, d6}}},
        {"a row two days old stays open",
         {{"S01", d4, "09:00"}},
         {{A::ClockOut, at(5, 6, "09:00"), "S 尚未上班"}, {A::OvertimeEnd, at(5, 6, "09:00"), "S 尚未上班"}},
         {{"S01", d4, "09:00"}}},
        {"forgot to clock out yesterday",
         {{"S01", d5, "09:00"}},
         {{A::ClockIn, at(5, 6, "08:00"), "上班登入OK!"},
          {A::ClockOut, at(5, 6, "17:00"), "下班登出OK!"},
          {A::ClockOut, at(5, 6, "18:00"), "下班登出OK!"},
          {A::ClockOut, at(5, 6, "18:30"), "S 尚未上班"}},
         {{"S01", d5, "09:00", "18:00", "", "", 33, "0.0", d6},
          {"S01", d6, "08:00", "17:00", "", "", 9, "0.0", d6}}},
        {"two stretches",
         {{"S01", d6, "08:00", "12:00", "", "", 4, "0", d6},
          {"S01", d6, "13:00", "17:00", "", "", 4, "0", d6}},
         {{A::OvertimeStart, at(5, 6, "17:30"), "加班開始OK!"},
          {A::OvertimeStart, at(5, 6, "17:40"), "S 目前加班中"},
          {A::OvertimeEnd, at(5, 6, "18:30"), "加班結束OK!"},
          {A::OvertimeStart, at(5, 6, "19:00"), "加班開始OK!"},
          {A::OvertimeEnd, at(5, 6, "19:20"), "加班結束OK!"},
          {A::OvertimeStart, at(5, 6, "20:00"), "S 目前未下班"}},
         {{"S01", d6, "08:00", "12:00", "19:00", "19:20", 4, "0.3", d6, d6},
          {"S01", d6, "13:00", "17:00", "17:30", "18:30", 4, "1.0", d6, d6}}},
        {"no overtime started",
         {{"S01", d6, "09:00"}},
         {{A::OvertimeEnd, at(5, 6, "18:00"), "S 未開始加班"},
          {A::OvertimeStart, at(5, 6, "18:00"), "S 目前未下班"}},
         {{"S01", d6, "09:00"}}},
        {"overtime over midnight",
         {{"S01", d5, "14:00", "22:00", "23:30", "", 8, "0", d5}},
         {{A::OvertimeEnd, at(5, 6, "00:45"), "加班結束OK!"}},
         {{"S01", d5, "14:00", "22:00", "23:30", "00:45", 8, "1.3", d5, d6}}},
        // A row copied twice (same day and time): the action closes the one it chose, not both.
        {"only the chosen row",
         {{"S01", d6, "09:00"}, {"S01", d6, "09:00"}},
         {{A::ClockOut, at(5, 6, "17:00"), "下班登出OK!"}},
         {{"S01", d6, "09:00"}, {"S01", d6, "09:00", "17:00", "", "", 8, "0.0", d6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new site for each case, so the log starts empty and record order depends on this case
        // alone.
        hdtest::StaffSite site;
        site.staff("S01", "王小明");
        for (const Row& r : c.before) put(site.db(), r);
        for (const Step& s : c.steps) {
            // The number is passed padded to ten characters, while the rows were seeded with a
            // bare "S01"; the two must still match.
            const PunchResult r = punch(site.db(), s.action, "S01       ", s.now);
            const std::string m = s.message;
            // The prefix "S " marks a refusal in the table. It is left in the text given to
            // fromText, which builds the expected outcome from the whole string.
            if (m.rfind("S ", 0) == 0) {
                EXPECT_FALSE(r.recorded) << m;
                EXPECT_EQ(r.said, core::Outcome::fromText(m));
            } else {
                EXPECT_TRUE(r.recorded) << m;
                // The greeting takes the name from the staff row seeded above, then the action
                // line, then the punch's date and time in the format the settings choose.
                EXPECT_EQ(r.said,
                          core::Outcome::info("王小明 您好\r\r" + m + "\r\r" +
                                              core::globals().showDate(s.now.date) + "  " + s.now.hhmm));
            }
        }
        std::vector<std::string> want;
        for (const Row& r : c.after) want.push_back(text(r));
        std::vector<std::string> got = rows(site.db());
        // Rows of other staff members are compared as well; the table holds every row in record order.
        EXPECT_EQ(got, want);
    }
}

TEST(PunchClock, TheWindowListsTodayAndClearsTheShiftOnlyWhenRecorded) {
    hdtest::StaffSite site;
    site.staff("S01", "王小明");
    site.staff("S02", "陳美玲");
    put(site.db(), {"S02", day(5, 6), "07:00"});  // on duty today
    put(site.db(),
        {"S03", day(5, 6), "06:00", "10:00", "10:30", "", 4, "0", day(5, 6)});  // in overtime, no staff row
    // Not expected in the list below although still on duty: the stretch began yesterday.
    put(site.db(), {"S04", day(5, 5), "22:00"});                                // on duty since yesterday
    put(site.db(), {"S05", day(5, 6), "06:00", "10:00", "", "", 4, "0", day(5, 6)});  // off duty
    PunchTime now = at(5, 6, "09:00");
    // The clock reads now by reference, so assigning to now later moves the window's time.
    Punch w(nullptr, [&] { return now; });
    QString account = "S01       ";
    // Stands in for the keypad. It reads account by reference, so an assignment changes who
    // punches next.
    w.confirm = [&] { return account; };
    w.show();
    ui::ListGrid* l = w.list;
    // Reads the grid itself, not the table, so the comparisons below also prove that the window
    // refreshed its list after a punch.
    auto lines = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < l->rowCount(); ++i)
            out.push_back((l->cellText(i, 0).trimmed() + "|" + l->cellText(i, 1).trimmed() + "|" +
                           l->cellText(i, 2).trimmed() + "|" + l->cellText(i, 3).trimmed())
                              .toStdString());
        return out;
    };
    // S03 has no staff row and is listed with a blank name; S04 and S05 are left out.
    EXPECT_EQ(lines(), (std::vector<std::string>{"S02|陳美玲|上班|07:00", "S03||加班|10:30"}));
    w.act(PunchAction::ClockIn);
    // S01's 09:00 stands after S03's 10:30, so the list is sorted neither by time nor by staff
    // number.
    EXPECT_EQ(lines(), (std::vector<std::string>{"S02|陳美玲|上班|07:00", "S03||加班|10:30",
                                                 "S01|王小明|上班|09:00"}));
    EXPECT_TRUE(site.said("王小明 您好"));

    // A shift is set first so that a clock-out which wrongly cleared it would show.
    core::globals()._xschno = "早班";
    account = "S09       ";  // never clocked in
    w.act(PunchAction::ClockOut);
    EXPECT_EQ(site.lastText(), "尚未上班");
    EXPECT_EQ(core::globals()._xschno, "早班");  // a refused clock-out leaves the shift
    account = "S01       ";
    now = at(5, 6, "17:00");
    w.act(PunchAction::ClockOut);
    // This clock-out was recorded, so the shift is cleared and S01 leaves the list.
    EXPECT_EQ(core::globals()._xschno, "");
    EXPECT_EQ(lines(), (std::vector<std::string>{"S02|陳美玲|上班|07:00", "S03||加班|10:30"}));
    // Set again, because the recorded clock-out emptied it and the next check needs a value to
    // keep.
    core::globals()._xschno = "早班";
    w.act(PunchAction::OvertimeEnd);
    EXPECT_EQ(site.lastText(), "未開始加班");
    EXPECT_EQ(core::globals()._xschno, "早班");
    account = QString(10, ' ');  // the keypad cancelled
    // A blank account is refused with a text of its own for each of the four actions.
    for (auto [a, m] : {std::pair{PunchAction::ClockIn, "請輸入正確的資訊,否則無法上班"},
                        std::pair{PunchAction::ClockOut, "請輸入正確的資訊,否則無法下班"},
                        std::pair{PunchAction::OvertimeStart, "請輸入正確的資訊,否則無法開始加班"},
                        std::pair{PunchAction::OvertimeEnd, "請輸入正確的資訊,否則無法結束加班"}}) {
        w.act(a);
        EXPECT_EQ(site.lastText(), m);
    }
    hdtest::screenshot(w, "staff-punch.png");
    // Closing must also release the list's work area; the window object still exists, so its
    // session can be asked.
    w.closeClick();
    EXPECT_FALSE(w.session().used(w.listAlias()));
}

// Here confirm is left as it is, so the real keypad opens.
TEST(PunchClock, TheAccountAloneOnTheCardKeypadUnlessTheSwitchAsksThePassword) {
    hdtest::StaffSite site;
    site.account("S01", "abc123", 0);
    EXPECT_FALSE(punchAsksPassword());  // off by default
    Punch w(nullptr, [] { return at(5, 6, "09:00"); });
    w.show();
    // Queued before act, which does not return until the modal keypad is closed.
    hdtest::onModal<Chklogin2>([](Chklogin2& k) {
        // One class serves both keypads, and kind() tells them apart: Chklogin3 takes the account
        // alone, Chklogin2 the password too.
        EXPECT_EQ(k.kind(), PadKind::Chklogin3);
        k.accountBox->setText("S01");
        k.okClick();
    });
    w.act(PunchAction::ClockIn);
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM RNCLASSLOG WHERE salesno = 'S01'"), 1);
    // Switched while the window is open: the next punch must already ask for the password.
    core::globals().flags.setNmark("2", 401, 1, "1");
    EXPECT_TRUE(punchAsksPassword());
    hdtest::onModal<Chklogin2>([](Chklogin2& k) {
        EXPECT_EQ(k.kind(), PadKind::Chklogin2);
        k.accountBox->setText("S01");
        k.passwordBox->setText("abc123");
        k.okClick();
    });
    w.act(PunchAction::ClockOut);
    // The clock stands still at 09:00, so the clock-out carries the same minute as the clock-in.
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM RNCLASSLOG WHERE salesno = 'S01' AND mltime = '09:00'"), 1);
}

TEST(PunchClock, TwoStationsClockingOnePersonInMakeOneRow) {
    hdtest::TempDir dir;
    // Four stations try five times each, which makes 20 lines: one clock-in recorded and 19
    // refused.
    const auto lines = hdtest::runStations(dir.path(), 4, {"clockin", "5", "S01"});
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "1"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "0"), 19);
    core::setDataCatalogue(&schema::catalogue());
    // runStations has shut its own start down again, so the folder is opened anew to count the
    // rows. This is an ASSERT because the next line dereferences the database.
    ASSERT_TRUE(core::Init1(dir.path(), core::Program::Hourdesk, &hd::ui::showOutcome).ok);
    // The table must agree with what the stations printed: a second row would mean two of them had
    // passed the on-duty check together.
    EXPECT_EQ(hdtest::scalar(*core::globals().data, "SELECT COUNT(*) FROM RNCLASSLOG"), 1);
    core::Init0();
}

}  // namespace
