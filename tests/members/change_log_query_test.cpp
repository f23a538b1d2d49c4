// The member change-log query over a real data file: the filters, the order by date and time
// text, the staff name, reading twice; the window pressed by its pictures and a screenshot.
#include "members/change_log_query.h"

#include <gtest/gtest.h>

#include "core/globals.h"
#include "core/tables.h"
#include "member_site.h"
#include "members/member_log.h"
#include "members/windows.h"
#include "ui/controls/range_selectors.h"
#include "ui/forms/show_outcome.h"
#include "ui/grids/listgrid.h"

using namespace hd;
using hdtest::MemberSite;

namespace {

// The log holds five rows put in out of time order: four dated 2024-05-06 and one dated the day
// before. Staff S09 has no SALES row, so the name for the B2 delete must come out blank.
struct Site : MemberSite {
    Site() {
        exec("INSERT INTO SALES (salesno, salesname) VALUES ('S01', '王經理'), ('S05', '李店員')");
        db::DataSession s(db());
        s.use("MSEARCHLOG", "log");
        auto row = [&](const char* date, const char* time, const char* staff, const char* ctmno,
                       const char* kind, const char* after, const char* memo) {
            members::LogRow r;
            r.datadate = *Date::fromIso(date);
            r.ttime = time;
            r.psalesno = staff;
            r.ctmno = ctmno;
            r.ctmname = std::string("名") + ctmno;
            r.chgtype = kind;
            r.bchgmemo = "會員名稱:舊";
            r.echgmemo = after;
            r.chgmemo = memo;
            // ASSERT_TRUE returns from the function around it, which must return void, so it can
            // stand in this lambda but not directly in the constructor. A failed row ends only its
            // own call; the next ones are still tried.
            ASSERT_TRUE(members::appendLog(s, "log", r));
        };
        row("2024-05-06", "10:15:30", "S01", "A1", "修改", "會員名稱:新", "存檔成功");
        row("2024-05-06", "10:15", "S01", "A1", "修改", "會員名稱:新", "存檔失敗!");
        row("2024-05-06", "09:00:00", "S09", "B2", "刪除", "", "刪除成功");
        row("2024-05-06", "11:00:00", "S05", "C3", "新增", "會員名稱:C", "存檔成功");
        row("2024-05-05", "08:00:00", "S01", "A1", "新增", "會員名稱:A", "存檔成功");
    }
    // Each call works in a session and work table of its own, so one case's rows can't show up in
    // the next.
    std::vector<std::string> read(const members::ChangeLogFilter& f) {
        db::DataSession s(db());
        core::createdbf(s, core::tempfile('F'), members::changeLogFields(), &hd::ui::showOutcome);
        // The new table's alias is picked up from the globals right after createdbf, and copied so
        // that later changes there don't matter.
        const std::string alias = core::globals()._xalias;
        members::readChangeLog(s, alias, f);
        std::vector<std::string> out;
        s.at(alias).scan([&](db::Cursor& c) {
            // A blank staff name leaves the blank at the end, as in "09:00:00 刪除 ".
            out.push_back(c.str("ttime") + " " + c.str("chgtype") + " " + c.str("salesname"));
            return true;
        });
        return out;
    }
};

Date day(int d) {
    return *Date::fromYmd(2024, 5, d);
}

}  // namespace

// Times are compared as text: "10:15" is the beginning of "10:15:30" and so sorts before it. In
// the filters an empty bound leaves that side open, and both "" and "全部" let every kind through;
// an empty date is no open bound.
TEST(ChangeLogQuery, FiltersAndOrder) {
    Site site;
    struct Case {
        const char* what;
        members::ChangeLogFilter f;
        std::vector<std::string> rows;
    } cases[] = {
        {"today, every kind: by time text, the failed save's 'HH:MM' before its minute's seconds",
         {day(6), day(6), "", "", "", "", "全部"},
         {"09:00:00 刪除 ", "10:15 修改 王經理", "10:15:30 修改 王經理", "11:00:00 新增 李店員"}},
        {"deletes only", {day(6), day(6), "", "", "", "", "刪除"}, {"09:00:00 刪除 "}},
        {"two days, staff S01 to S01",
         {day(5), day(6), "S01", "S01", "", "", "全部"},
         {"08:00:00 新增 王經理", "10:15 修改 王經理", "10:15:30 修改 王經理"}},
        {"members from B2",
         {day(5), day(6), "", "", "B2", "", ""},
         {"09:00:00 刪除 ", "11:00:00 新增 李店員"}},
        {"members up to A1",
         {day(6), day(6), "", "", "", "A1", "全部"},
         {"10:15 修改 王經理", "10:15:30 修改 王經理"}},
        {"an empty end date finds nothing", {day(5), Date(), "", "", "", "", "全部"}, {}},
    };
    // The cases share one site because reading leaves the log as it was.
    for (const auto& c : cases) EXPECT_EQ(site.read(c.f), c.rows) << c.what;
}

TEST(ChangeLogQuery, WindowReadsClearsAndShowsTheTexts) {
    Site site;
    members::registerWindows();
    members::Msearchlog w;
    w.readClick();  // the default dates: today only
    EXPECT_EQ(site.said(), std::vector<std::string>{});
    // This reference is used for the rest of the test, so each read has to refill the same work
    // table, not open another.
    db::Cursor& c = w.session().at(w.workAlias);
    EXPECT_EQ(c.recCount(), 4);
    EXPECT_EQ(w.currentTexts().first, "會員名稱:舊");
    EXPECT_EQ(w.currentTexts().second, "");  // the delete has no after text
    hdtest::screenshot(w, "msearchlog.png");
    // A second read shows only its own rows.
    w.kind->setCurrentText("新增");
    // A1's 新增 row is dated the day before, so C3's is the one left.
    w.readClick();
    EXPECT_EQ(c.recCount(), 1);
    EXPECT_EQ(c.str("ctmno"), "C3");
    // Nothing found: the message and an empty grid.
    w.kind->setCurrentText("刪除");
    // No member number here reaches Z, so the delete of B2 drops out; with the box emptied it is
    // found again.
    w.members->xbeginno->setText("Z");
    w.readClick();
    EXPECT_EQ(site.said(), std::vector<std::string>{"S 查無資料!"});
    EXPECT_EQ(c.recCount(), 0);
    w.members->xbeginno->setText("");
    w.readClick();
    EXPECT_EQ(c.recCount(), 1);
    w.clearClick();
    EXPECT_EQ(c.recCount(), 0);
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM MSEARCHLOG"), 5);  // the log is only read
}
