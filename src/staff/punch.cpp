/*
 * Records clock-ins, clock-outs and overtime in RNCLASSLOG and shows today's open stretches in a
 * touch window. A tapped button goes to act, which asks for the account, reads the clock and calls
 * punch; the chosen action runs inside underLock, where latest finds the row and update or an
 * INSERT writes it. The PunchResult that comes back tells act how to change the on-screen list and
 * what to say. That list is a temporary table under listAlias_: buildList fills it from the log
 * when the window opens, act then adds or removes single lines, and closing erases it.
 */
#include "staff/punch.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "core/globals.h"
#include "core/lookup.h"
#include "core/named/basic.h"
#include "core/tables.h"
#include "platform/text/cp950.h"
#include "staff/chklogin.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/show_outcome.h"
#include "ui/grids/listgrid.h"
#include "ui/style.h"

namespace hd::staff {

PunchTime stationClock() {
    return {Date::today(), timeofday::now(false).substr(0, 5)};
}

namespace {

// Counts whole days as 1440 minutes each and adds the difference between the two times of day.
// From 22:30 to 06:15 the next day this is 1440 + 375 - 1350 = 465. A time that cannot be read
// counts as 00:00, and an end before the start (a station clock set back) gives 0 instead of
// negative hours.
long long minutesFrom(const Date& from, std::string_view fromTime, const PunchTime& to) {
    const long long m = static_cast<long long>(from.daysTo(to.date)) * 1440 +
                        timeofday::toMinutes(to.hhmm).value_or(0) -
                        timeofday::toMinutes(cp950::trim(fromTime)).value_or(0);
    return m < 0 ? 0 : m;
}

// One row of the punch log as an action reads it.
struct LogRow {
    // The key by which update finds the chosen row again.
    long long recno = 0;
    Date datadate, datadate2;
    std::string mtime, mltime, ovmtime;
};

// Precondition: the catalogue knows RNCLASSLOG, since the pointer is dereferenced at once.
const db::TableDef& logTable(db::Database& d) {
    return *d.catalogue().table("RNCLASSLOG");
}

// Fits the value to the field's definition before binding it. Searches and writes of the log both
// pass through here, so a staff number, date or time is compared in the same form in which it was
// written.
db::SqlValue bound(db::Database& d, const char* field, const db::Value& v) {
    const db::FieldDef& f = *logTable(d).field(field);
    return db::Database::toSql(v.fitted(f), f.type());
}

// The latest row (clock-in date, then time, descending) that `where` chooses among this staff
// member's live rows.
std::optional<LogRow> latest(db::Database& d, const std::string& salesno, db::SqlLiteral where,
                             db::SqlParams params) {
    std::optional<LogRow> out;
    // The staff number's placeholder stands before those of `where`, so its value goes in front.
    // Callers pass just the values for their own placeholders, in order.
    params.insert(params.begin(), bound(d, "salesno", db::Value(salesno)));
    d.query(
        db::Sql(R"(SELECT "_recno", "datadate", "datadate2", "mtime", "mltime", "ovmtime"
                   FROM "RNCLASSLOG"
                   WHERE "_del" = 0 AND "salesno" = ? AND )") +
            where + R"( ORDER BY "datadate" DESC, "mtime" DESC, "_recno" DESC LIMIT 1)",
        params, [&](const db::RowReader& r) {
            out = LogRow{r.int64(0),
                         Date::fromIso(r.text(1)).value_or(Date()),
                         Date::fromIso(r.text(2)).value_or(Date()),
                         r.text(3),
                         r.text(4),
                         r.text(5)};
            return false;
        });
    // Empty when no row fits; each action turns that into its own answer.
    return out;
}

// The day the overtime of a row began: its clock-out day, or the day after when it began at an
// earlier time of day than the clock-out (it starts within a day of the clock-out).
Date overtimeStartDate(const LogRow& row) {
    const auto start = timeofday::toMinutes(cp950::trim(row.ovmtime));
    const auto out = timeofday::toMinutes(cp950::trim(row.mltime));
    // Clocked out at 23:50 and overtime from 00:10: 10 minutes is less than 1430, so the overtime
    // began on the day after datadate2. With 18:00 and 18:30 it stays on datadate2, as it does
    // when either time cannot be read.
    return start && out && *start < *out ? row.datadate2.addDays(1) : row.datadate2;
}

// Builds one UPDATE from pairs of field and value. `fields` must not be empty, or the SET clause
// has nothing in it. Placeholders and values are added in the same loop so that they stay in step.
void update(db::Database& d, long long recno, const std::vector<std::pair<const char*, db::Value>>& fields) {
    db::Sql sql(R"(UPDATE "RNCLASSLOG" SET )");
    db::SqlParams params;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) sql += ", ";
        sql += db::Sql::fieldName(logTable(d), fields[i].first) + " = ?";
        params.push_back(bound(d, fields[i].first, fields[i].second));
    }
    // The record number is bound last because its placeholder is in the WHERE clause, after the
    // SET list.
    params.emplace_back(static_cast<int64_t>(recno));
    d.execute(sql + R"( WHERE "_recno" = ? AND "_del" = 0)", params);
}

// The number is fitted to ten characters before the search. Should several live rows share it, the
// lowest _recno decides; without a row the name is "" and the punch still goes on.
std::string staffName(db::Database& d, const std::string& salesno) {
    std::string name;
    d.query(
        R"(SELECT "salesname" FROM "SALES" WHERE "_del" = 0 AND "salesno" = ? ORDER BY "_recno" LIMIT 1)",
        {cp950::fit(salesno, 10)}, [&](const db::RowReader& r) {
            name = r.text(0);
            return false;
        });
    return std::string(cp950::trim(name));
}

// Three paragraphs parted by blank lines: the name with its salutation, the line of the action,
// then the date and time recorded.
core::Outcome greeting(const std::string& name, const char* line, const PunchTime& now) {
    return core::Outcome::info(name + " 您好\r\r" + line + "\r\r" + core::globals().showDate(now.date) +
                               "  " + now.hhmm);
}

db::SqlValue dateParam(db::Database& d, const Date& day) {
    return bound(d, "datadate", db::Value(day));
}

// Runs one action in one write transaction; `body` answers the outcome and writes under the lock.
PunchResult underLock(db::Database& d, const std::string& salesno,
                      const std::function<PunchResult(const std::string&)>& body) {
    core::HeldLock lock(d);
    // Giving up the wait returns a default result: nothing recorded and no message, so act leaves
    // the list as it is.
    if (!lock.lockfdb(true)) return {};
    // The name is read and the body run while the lock is held. The body's search and its write
    // must stay together here: with the search outside, two stations could both find no open row
    // and both insert one.
    PunchResult r = body(staffName(d, salesno));
    lock.unlockdb();
    return r;
}

}  // namespace

// Integer division cuts the fraction: 22:30 to 06:15 the next day is 465 minutes and gives 7.
int workedHours(const Date& from, std::string_view fromTime, const PunchTime& to) {
    return static_cast<int>(minutesFrom(from, fromTime, to) / 60);
}

// Divides as Decimal so that the fraction survives until the rounding: 465 minutes are 7.75 hours
// and give 7.8.
Decimal overtimeHours(const Date& from, std::string_view fromTime, const PunchTime& to) {
    return (Decimal(minutesFrom(from, fromTime, to)) / Decimal(60)).round(1);
}

// Refuses when an open row dated today exists. A stretch already clocked out today does not block,
// so a second stretch on one day gets its own row; neither does a row left open yesterday.
PunchResult clockIn(db::Database& d, const std::string& salesno, const PunchTime& now) {
    return underLock(d, salesno, [&](const std::string& name) -> PunchResult {
        if (latest(d, salesno,
                   R"("datadate" = ? AND "mltime" = '' AND "ovmtime" = '' AND "ovmltime" = '')",
                   {dateParam(d, now.date)}))
            return {false, core::Outcome::info("目前已上班"), name};
        // Just the number, day and start are written. The clock-out and overtime times have to
        // read as '' afterwards, because the other actions recognise an open row by those blanks.
        d.execute(R"(INSERT INTO "RNCLASSLOG" ("salesno", "datadate", "mtime") VALUES (?, ?, ?))",
                        {bound(d, "salesno", db::Value(salesno)), dateParam(d, now.date),
                         bound(d, "mtime", db::Value(now.hhmm))});
        return {true, greeting(name, "上班登入OK!", now), name};
    });
}

// Yesterday is searched too, for a stretch that runs past midnight: clocked in at 22:30, clocked
// out at 06:15. The latest open row wins, so today's comes before yesterday's; one opened earlier
// than yesterday is not found and the answer is "not on duty".
PunchResult clockOut(db::Database& d, const std::string& salesno, const PunchTime& now) {
    return underLock(d, salesno, [&](const std::string& name) -> PunchResult {
        auto row =
            latest(d, salesno,
                   R"("datadate" IN (?, ?) AND "mltime" = '' AND "ovmtime" = '' AND "ovmltime" = '')",
                   {dateParam(d, now.date), dateParam(d, now.date.addDays(-1))});
        if (!row) return {false, core::Outcome::info("尚未上班"), name};
        // datadate2 keeps the clock-out day apart from the clock-in day; overtimeStart searches by
        // it and overtimeStartDate counts from it. The hours come from the row's own start, before
        // midnight or not.
        update(d, row->recno,
               {{"mltime", db::Value(now.hhmm)},
                {"datadate2", db::Value(now.date)},
                {"mhour", db::Value(Decimal(workedHours(row->datadate, row->mtime, now)))}});
        return {true, greeting(name, "下班登出OK!", now), name};
    });
}

PunchResult overtimeStart(db::Database& d, const std::string& salesno, const PunchTime& now) {
    // The times are compared as text, which works because 'HH:MM' has fixed width. At 00:10 a
    // clock-out of yesterday 23:50 passes, being the greater text and so less than a day old; at
    // 09:00 one of yesterday 08:00 does not.
    return underLock(d, salesno, [&](const std::string& name) -> PunchResult {
        // A stretch clocked out today, or yesterday less than a day ago (a clock-out just before
        // midnight) when no later stretch began since.
        auto row = latest(d, salesno,
                          R"("mltime" <> '' AND "ovmltime" = '' AND ("datadate2" = ? OR ("datadate2" = ?
                              AND "mltime" > ? AND NOT EXISTS (SELECT 1 FROM "RNCLASSLOG" "n"
                                  WHERE "n"."_del" = 0 AND "n"."salesno" = "RNCLASSLOG"."salesno"
                                      AND ("n"."datadate" > "RNCLASSLOG"."datadate" OR ("n"."datadate" =
                                          "RNCLASSLOG"."datadate" AND "n"."mtime" > "RNCLASSLOG"."mtime"))))))",
                          {bound(d, "datadate2", db::Value(now.date)),
                           bound(d, "datadate2", db::Value(now.date.addDays(-1))),
                           bound(d, "mltime", db::Value(now.hhmm))});
        if (!row) return {false, core::Outcome::info("目前未下班"), name};
        // The query leaves ovmtime open on purpose of this test: a row whose overtime is running
        // is found and answered as "in overtime", not as "not clocked out".
        if (!cp950::trim(row->ovmtime).empty()) return {false, core::Outcome::info("目前加班中"), name};
        update(d, row->recno, {{"ovmtime", db::Value(now.hhmm)}});
        return {true, greeting(name, "加班開始OK!", now), name};
    });
}

// Searches by the clock-in day, today or yesterday, so overtime that follows a night stretch can
// still be ended. The newest row without an overtime end decides which of the two refusals or the
// write follows.
PunchResult overtimeEnd(db::Database& d, const std::string& salesno, const PunchTime& now) {
    return underLock(d, salesno, [&](const std::string& name) -> PunchResult {
        auto row = latest(d, salesno, R"("ovmltime" = '' AND "datadate" IN (?, ?))",
                          {dateParam(d, now.date), dateParam(d, now.date.addDays(-1))});
        if (!row) return {false, core::Outcome::info("尚未上班"), name};
        if (cp950::trim(row->ovmtime).empty()) return {false, core::Outcome::info("未開始加班"), name};
        // Clocked out at 23:50, overtime from 00:10 to 02:40: counted from overtimeStartDate this
        // is 150 minutes, 2.5 hours; counted from the clock-out day it would be 26.5. Filling
        // ovmltime finishes the row, since all four actions look for rows where it is blank.
        update(d, row->recno,
               {{"ovmltime", db::Value(now.hhmm)},
                {"ovmhour", db::Value(overtimeHours(overtimeStartDate(*row), row->ovmtime, now))},
                {"datadate3", db::Value(now.date)}});
        return {true, greeting(name, "加班結束OK!", now), name};
    });
}

PunchResult punch(db::Database& d, PunchAction a, const std::string& salesno, const PunchTime& now) {
    switch (a) {
        case PunchAction::ClockIn:
            return clockIn(d, salesno, now);
        case PunchAction::ClockOut:
            return clockOut(d, salesno, now);
        case PunchAction::OvertimeStart:
            return overtimeStart(d, salesno, now);
        case PunchAction::OvertimeEnd:
            return overtimeEnd(d, salesno, now);
    }
    // Reached just by a value outside the enum: nothing recorded, nothing said.
    return {};
}

bool punchAsksPassword() {
    return settings::on(settings::named::punchClock);
}

// ---------------------------------------------------------------- the window

Punch::Punch(QWidget* parent, std::function<PunchTime()> clock)
    : StdForms("punch", parent), clock_(std::move(clock)) {
    setWindowTitle("員工打卡系統");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    pxytype = 5;
    session().use("RNCLASSLOG", "rnclasslog");
    session().use("SALES", "sales").setOrder("salesn");

    auto* lay = new QGridLayout(Form1());
    lay->setContentsMargins(18, 14, 18, 14);
    auto* title = new QLabel("員工打卡系統", Form1());
    title->setStyleSheet(ui::headingStyle(28));
    lay->addWidget(title, 0, 0, 1, 3);
    lay->addWidget(ui::touchLabel(Form1(), "daylabel", "營  業  日", 20), 1, 0);
    businessDay = new QLineEdit(Form1());
    businessDay->setObjectName("bday");
    businessDay->setReadOnly(true);
    businessDay->setFocusPolicy(Qt::NoFocus);
    businessDay->setText(QString::fromStdString(core::globals().showDate(core::globals()._xtoday)));
    ui::setPixelFont(businessDay, 22);
    lay->addWidget(businessDay, 1, 1);

    auto* actions = new QHBoxLayout;
    struct A {
        const char* name;
        const char* caption;
        PunchAction action;
    };
    for (const A& a :
         {A{"clockin", "上班打卡", PunchAction::ClockIn}, A{"clockout", "下班打卡", PunchAction::ClockOut},
          A{"ovstart", "加班開始", PunchAction::OvertimeStart},
          A{"ovend", "加班結束", PunchAction::OvertimeEnd}}) {
        QPushButton* b = ui::touchButton(Form1(), a.name, a.caption, 190, 90);
        ui::setPixelFont(b, 26);
        // The action is captured by copy, because the loop's list of buttons no longer exists when
        // a click arrives.
        connect(b, &QPushButton::clicked, this, [this, which = a.action] { act(which); });
        actions->addWidget(b);
    }
    lay->addLayout(actions, 2, 0, 1, 3);

    const std::string path = core::tempfile('F');
    // Taken right after tempfile, which has to come first: the grid, the refill, the changes in
    // act and the erasing all reach the list by this alias.
    listAlias_ = core::globals()._xalias;
    core::createdbf(session(), path, {"salesno C(10)", "mtime C(10)", "salesname C(10)", "worktype C(6)"},
                    &ui::showOutcome);
    list = new ui::ListGrid(Form1(), "grid1");
    list->bind(session(), listAlias_,
               {{"員工編號", "salesno", 170},
                {"員工名稱", "salesname", 220},
                {"狀態", "worktype", 120},
                {"起始時間", "mtime", 160}});
    list->setMinimumHeight(300);
    lay->addWidget(list, 3, 0, 1, 3);

    auto* moves = new QHBoxLayout;
    struct M {
        const char* name;
        const char* caption;
        void (ui::ListGrid::*move)();
    };
    for (const M& m :
         {M{"topbtn", "最前", &ui::ListGrid::first}, M{"pgupbtn", "上頁", &ui::ListGrid::pageUp},
          M{"pgdnbtn", "下頁", &ui::ListGrid::pageDown}, M{"endbtn", "最後", &ui::ListGrid::last}}) {
        QPushButton* b = ui::touchButton(Form1(), m.name, m.caption, 110, 60);
        connect(b, &QPushButton::clicked, this, [this, mv = m.move] { (list->*mv)(); });
        moves->addWidget(b);
    }
    moves->addStretch(1);
    QPushButton* close = ui::touchButton(Form1(), "closebtn", "離開", 130, 60);
    connect(close, &QPushButton::clicked, this, &Punch::closeClick);
    moves->addWidget(close);
    lay->addLayout(moves, 4, 0, 1, 3);
    lay->setColumnStretch(2, 1);

    // The password switch is asked at each confirmation, not when the window is built. Setting
    // `confirm` from outside replaces the whole keypad step.
    confirm = [this] { return punchAsksPassword() ? chklogin2(this).account : chklogin3(this).account; };
    // Has to follow the binding of the grid, as it fills the list and then reloads that grid.
    buildList();
    resize(860, 640);
}

Punch::~Punch() {
    // closeClick may have erased the list already; the test keeps it from being erased twice.
    if (session().used(listAlias_)) core::erasetemp(session(), listAlias_);
}

// Empties the list first, so a second call would not double the lines. It takes rows by today's
// clock-in day; a stretch begun yesterday is not listed even if it is still open.
void Punch::buildList() {
    db::Cursor& l = session().at(listAlias_);
    db::Database& d = session().db();
    session().execute(db::Sql("DELETE FROM ") + session().ident(listAlias_));
    const Date today = clock_().date;
    d.query(
        R"(SELECT "salesno", "mtime", "mltime", "ovmtime", "ovmltime"
           FROM "RNCLASSLOG"
           WHERE "_del" = 0 AND "datadate" = ?
           ORDER BY "_recno")",
        {dateParam(d, today)}, [&](const db::RowReader& r) {
            const bool onDuty = r.text(2).empty() && r.text(3).empty() && r.text(4).empty();
            // No clock-out gives an on-duty line from mtime. Clocked out 18:00 with overtime from
            // 18:30 and no end gives an overtime line from 18:30. Clocked out without overtime, or
            // overtime ended, gives no line.
            const bool inOvertime = !r.text(2).empty() && !r.text(3).empty() && r.text(4).empty();
            if (!onDuty && !inOvertime) return true;
            session().execute(
                db::Sql("INSERT INTO ") + session().ident(listAlias_) +
                    R"( ("salesno", "mtime", "salesname", "worktype") VALUES (?, ?, ?, ?))",
                {r.text(0), onDuty ? r.text(1) : r.text(3), staffName(d, r.text(0)),
                 std::string(onDuty ? "上班" : "加班")});
            return true;
        });
    // The lines were written by SQL, past the cursor, so it is read again before the grid is
    // reloaded from it.
    l.requery();
    list->reload();
    list->first();
}

// These are the answers when nobody confirmed an account; refusals that depend on the log come
// from the actions themselves.
core::Outcome Punch::refusalOf(PunchAction a) const {
    switch (a) {
        case PunchAction::ClockIn:
            return core::Outcome::info("請輸入正確的資訊,否則無法上班");
        case PunchAction::ClockOut:
            return core::Outcome::info("請輸入正確的資訊,否則無法下班");
        case PunchAction::OvertimeStart:
            return core::Outcome::info("請輸入正確的資訊,否則無法開始加班");
        case PunchAction::OvertimeEnd:
            return core::Outcome::info("請輸入正確的資訊,否則無法結束加班");
    }
    return {};
}

// Confirms, punches, then brings the list into line with what was recorded. A blank account ends
// it before the log is touched.
void Punch::act(PunchAction a) {
    const QString account = confirm ? confirm() : QString();
    if (account.trimmed().isEmpty()) {
        ui::showOutcome(refusalOf(a));
        list->first();
        return;
    }
    const std::string salesno = account.toStdString();
    // Read after the confirmation, so the time spent at the keypad counts and the recorded time is
    // that of the punch, not of the tap.
    const PunchTime now = clock_();
    const PunchResult r = punch(session().db(), a, salesno, now);
    if (r.recorded) {
        // A shift ends with the stretch it belongs to: only a recorded clock-out or overtime end
        // clears it, never a refused one.
        if (a == PunchAction::ClockOut || a == PunchAction::OvertimeEnd) core::globals()._xschno.clear();
        const std::string no = cp950::fit(salesno, 10);
        const db::Sql lines = session().ident(listAlias_);
        // A start adds a line and an end removes the one of its own state: clock-out the on-duty
        // line, overtime end the overtime line. Ending a stretch begun yesterday may find no line,
        // and the DELETE then changes nothing.
        if (a == PunchAction::ClockIn || a == PunchAction::OvertimeStart)
            session().execute(
                db::Sql("INSERT INTO ") + lines +
                    R"( ("salesno", "mtime", "salesname", "worktype") VALUES (?, ?, ?, ?))",
                {no, now.hhmm, r.staffName, std::string(a == PunchAction::ClockIn ? "上班" : "加班")});
        else
            session().execute(db::Sql("DELETE FROM ") + lines + R"( WHERE "salesno" = ? AND "worktype" = ?)",
                              {no, std::string(a == PunchAction::ClockOut ? "上班" : "加班")});
        session().at(listAlias_).requery();
        list->reload();
    }
    // Shown for recorded and refused punches alike; a refusal has left both the list and the
    // current shift untouched.
    ui::showOutcome(r.said);
    list->first();
}

// Erases the list while the session still has it open, then ends the dialog; the destructor finds
// the alias unused and does nothing more.
void Punch::closeClick() {
    if (session().used(listAlias_)) core::erasetemp(session(), listAlias_);
    done(QDialog::Accepted);
}

}  // namespace hd::staff
