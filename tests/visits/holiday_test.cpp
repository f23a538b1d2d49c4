// The holiday calendar on a real data file, pressed offscreen by its pictures and buttons: month
// keys, the input panel, the row operations, the weekend fill, the search and the line keys.
#include "visits/holiday.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <set>

#include "../core/site.h"
#include "../ui/window_env.h"
#include "core/globals.h"
#include "ui/controls/controls.h"
#include "ui/controls/keyfields.h"
#include "ui/forms/cmdmenu.h"
#include "ui/grids/xbrowse.h"
#include "visits/holiday_calendar.h"
#include "visits/windows.h"

using namespace hd;
using namespace hd::visits;

namespace {

// Gives a date for tests to compare with; the text must be a valid ISO date, since the result is
// dereferenced without a test.
Date day(const char* iso) {
    return *Date::fromIso(iso);
}

// Rows are seeded with plain SQL before run() opens the window, act works the window inside run(),
// and stored() and counter() then read the tables directly. What the window shows and what it
// saved are so checked by separate paths.
struct Calendar : hdtest::StartedSite {
    Calendar() {
        registerWindows();
        core::globals().flags.setNmark("", 31, 1, "2");   // Western month keys
        core::globals().flags.setNmark("", 113, 1, "1");  // no question after a save
    }
    core::Globals& g() { return core::globals(); }
    void exec(const std::string& sql, const db::SqlParams& p = {}) { data().execute(hdtest::sql(sql), p); }
    // The counter is text, right-aligned to ten places as counterText() writes it, so callers pass
    // the blanks themselves. An empty text stands for a month whose days have not been counted
    // yet.
    void month(const std::string& m, const std::string& imaxno) {
        exec("INSERT INTO HOLIDAY (hmonth, imaxno) VALUES (?, ?)", {m, imaxno});
    }
    // One number fills both the item number and the key, so seeded rows start with the two equal.
    // A row such as "42:1:..." in a later check can therefore only come from the window's own
    // work.
    void holiday(const std::string& m, int pkno, const std::string& date, const std::string& note) {
        exec("INSERT INTO HOLITEM (hmonth, line_no, pkno, holdate, holdnote) VALUES (?, ?, ?, ?, ?)",
             {m, static_cast<int64_t>(pkno), static_cast<int64_t>(pkno), date, note});
    }
    // The stored days of a month in key order: "pkno:line_no:date:note".
    std::vector<std::string> stored(const std::string& m) {
        std::vector<std::string> out;
        // Rows marked deleted are left out, and _recno settles ties, so even two rows with the
        // same key would come back in a fixed order.
        data().query(
            hdtest::sql("SELECT pkno, line_no, holdate, holdnote FROM HOLITEM WHERE _del = 0 AND hmonth = ? "
                        "ORDER BY pkno, _recno"),
            {m}, [&](const db::RowReader& r) {
                out.push_back(std::to_string(r.int64(0)) + ":" + std::to_string(r.int64(1)) + ":" +
                              r.text(2) + ":" + r.text(3));
                return true;
            });
        return out;
    }
    std::string counter(const std::string& m) {
        // "none" tells a month without a row from one whose counter is blank. The padding is
        // returned as stored, so expected values must carry it too.
        std::string c = "none";
        data().query(hdtest::sql("SELECT imaxno FROM HOLIDAY WHERE _del = 0 AND hmonth = ?"), {m},
                     [&](const db::RowReader& r) {
                         c = r.text(0);
                         return false;
                     });
        return c;
    }
    // The boxes pile up over a test, so this may still give an earlier one. To show that no box
    // came, compare the size of drawer.asked before and after, as the weekend test does.
    std::string last() const { return drawer.asked.empty() ? "" : drawer.asked.back().text; }
    // Opens the window, acts once it is up and shown, and leaves it.
    void run(const std::function<void(Holiday&)>& act) {
        Holiday w;
        // The action is handed over before w.run() because it has to work on the window while that
        // call is still running.
        hdtest::onModal<Holiday>([&](Holiday& h) {
            h.activateWindow();
            // Qt gives a widget the keyboard focus only in the active window. The tests that call
            // setFocus() depend on this and on the events being handled before act starts.
            QApplication::setActiveWindow(&h);
            QApplication::processEvents();
            act(h);
            // Flag 2 is browsing. If act leaves the month in edit, the changes are dropped here,
            // so a test must press isavebtn itself for its work to reach stored().
            if (h.pcondflag != 2) h.touch("iabortbtn");
            if (h.isVisible()) h.touch("iclosebtn");
            // The last resort: a window still open after its close button is ended by force, so
            // that the run can finish.
            if (h.isVisible()) h.done(0);
        });
        w.run();
    }
    // The shown days: "pkno:line_no:date:note" in list order.
    static std::vector<std::string> shown(Holiday& w) {
        std::vector<std::string> out;
        // This walks the window's own cursor, so unsaved changes are included, and it leaves the
        // cursor past the last row. Code that then writes through days() must first move to the
        // row it means.
        db::Cursor& d = w.days();
        for (bool more = d.goTop(); more && !d.eof(); more = d.skip())
            out.push_back(std::to_string(d.integer("pkno")) + ":" + std::to_string(d.num("line_no").toInt()) +
                          ":" + d.date("holdate").toIso() + ":" + d.str("holdnote"));
        return out;
    }
    // The panel must already be open, and whether OK adds a day or changes one depends on how it
    // was opened: detailClick() leads to a new row, while cellClicked() and insertRow() load an
    // existing one. The date is typed in the program's display form, which showDate() supplies.
    static void panel(Holiday& w, const char* date, const char* note) {
        w.panelDate->setText(QString::fromStdString(core::globals().showDate(day(date))));
        w.panelNote->setText(QString::fromUtf8(note));
        w.panelOk->click();
    }
    static void newMonth(Holiday& w, const char* key) {
        w.touch("inewbtn");
        w.hmonth->text1->setFocus();
        w.hmonth->text1->selectAll();
        QTest::keyClicks(w.hmonth->text1, key);
        w.grid->grid()->setFocus();  // the key field left: tested
    }
};

TEST(HolidayCalendar, MonthKeysAndTheWeekendDays) {
    EXPECT_EQ(monthKey(day("2024-05-15"), false), "202405");
    // The Taiwan year is the Western year less 1911: 2024 gives 113, padded to 0113, then the
    // month 05.
    EXPECT_EQ(monthKey(day("2024-05-15"), true), "011305");
    struct Case {
        const char* key;
        bool taiwan;
        // June 2024 starts on a Saturday and has five Saturdays and five Sundays, so 10; February
        // 2025 has four of each, so 8. A month 13 or a blank inside the key gives an empty list.
        size_t days;
        const char* first;
        const char* last;
    } cases[] = {
        {"202406", false, 10, "2024-06-01", "2024-06-30"},
        {"011306", true, 10, "2024-06-01", "2024-06-30"},
        {"202502", false, 8, "2025-02-01", "2025-02-23"},
        {"202413", false, 0, "", ""},
        {"2024 6", false, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::vector<HolidayDay> d = weekendDays(c.key, c.taiwan);
        ASSERT_EQ(d.size(), c.days);
        // front() and back() may not be called on an empty vector, so the cases without days stop
        // here.
        if (d.empty()) continue;
        EXPECT_EQ(d.front().holdate, day(c.first));
        EXPECT_EQ(d.back().holdate, day(c.last));
        for (size_t i = 0; i < d.size(); ++i) {
            EXPECT_EQ(d[i].pkno, static_cast<long long>(i) + 1);
            // In this numbering Saturday is 7, unlike Qt's, where it is 6.
            EXPECT_EQ(d[i].holdnote, d[i].holdate.dayOfWeek() == 7 ? "星期六" : "星期日");
        }
    }
    EXPECT_EQ(counterText(10), "        10");
    EXPECT_EQ(counterValue("         3"), 3);
    EXPECT_EQ(counterValue(""), 0);
    // The new key is one past the highest of the three numbers, here 12.
    EXPECT_EQ(nextDayKey(3, 12, 5), 13);
}

TEST(HolidayCalendar, ANewMonthTakesTheBusinessMonthInEitherYearForm) {
    for (const char* form : {"2", "0"}) {
        SCOPED_TRACE(form);
        Calendar s;
        // The constructor has set the Western form, so the form under test must be set after it
        // and before the window opens.
        s.g().flags.setNmark("", 31, 1, form);
        s.run([&](Holiday& w) {
            // The business date must be in place before inewbtn, since the key offered for the new
            // month is made from it.
            s.g()._xtoday = day("2024-05-15");
            w.touch("inewbtn");
            EXPECT_EQ(w.pcondflag, 1);
            w.hmonth->text1->setFocus();
            EXPECT_EQ(w.hmonth->text(), std::string(form) == "0" ? "011305" : "202405");
            // OK on a blank counter: key 1, item 1, counter 1.
            w.detailClick();
            EXPECT_TRUE(w.panelOpen());
            EXPECT_FALSE(w.pics->isVisibleTo(&w));
            EXPECT_TRUE(w.detailBar->isVisibleTo(&w));
            Calendar::panel(w, "2024-05-01", "勞動節");
            // OK stores the day and empties the panel but leaves it open for the next one; number
            // 0 means that no row is loaded.
            EXPECT_EQ(w.panelNumber(), 0);
            EXPECT_EQ(w.panelDate->text(), "");
            w.closePanel();
            EXPECT_TRUE(w.pics->isVisibleTo(&w));
            w.touch("isavebtn");
            EXPECT_EQ(w.pcondflag, 2) << s.last();
        });
        const std::string m = std::string(form) == "0" ? "011305" : "202405";
        EXPECT_EQ(s.stored(m), (std::vector<std::string>{"1:1:2024-05-01:勞動節"}));
        EXPECT_EQ(s.counter(m), "         1");
    }
}

TEST(HolidayCalendar, WeekendFillAsksOnAFilledMonthAndUndoLeavesItAsStored) {
    Calendar s;
    s.month("202406", "         1");
    s.holiday("202406", 1, "2024-06-10", "端午節");
    s.month("202502", "");
    s.month("202413", "");
    s.run([&](Holiday& w) {
        w.weekendBtn->click();  // browsing: nothing
        EXPECT_EQ(Calendar::shown(w).size(), 1u);
        w.touch("ieditbtn");
        s.drawer.answers = {core::kNo};
        w.weekendBtn->click();
        EXPECT_EQ(s.last(), "此單已有資料,是否刪除重新抓入");
        EXPECT_EQ(Calendar::shown(w), (std::vector<std::string>{"1:1:2024-06-10:端午節"}));
        s.drawer.answers = {core::kYes};
        w.weekendBtn->click();
        std::vector<std::string> june = Calendar::shown(w);
        // A failing ASSERT leaves only this lambda, so june[9] is not read from a short list and
        // run() still closes the window.
        ASSERT_EQ(june.size(), 10u);
        EXPECT_EQ(june[0], "1:1:2024-06-01:星期六");
        EXPECT_EQ(june[1], "2:2:2024-06-02:星期日");
        EXPECT_EQ(june[9], "10:10:2024-06-30:星期日");
        // The fill replaces the old day, a Monday, and sets the counter to the number of days,
        // both unsaved: the abort below brings the old row back.
        EXPECT_EQ(w.months().str("imaxno"), "        10");
        w.touch("iabortbtn");
        EXPECT_EQ(Calendar::shown(w), (std::vector<std::string>{"1:1:2024-06-10:端午節"}));

        w.touch("iendbtn");  // 202502? the months in key order: 202406, 202413, 202502
        EXPECT_EQ(w.hmonth->text(), "202502");
        w.touch("ieditbtn");
        // The number of boxes is compared because last() would still return the question asked for
        // June.
        const size_t asked = s.drawer.asked.size();
        w.weekendBtn->click();  // an empty month: no question
        EXPECT_EQ(s.drawer.asked.size(), asked);
        EXPECT_EQ(Calendar::shown(w).size(), 8u);
        w.touch("isavebtn");
        w.touch("ibackbtn");
        EXPECT_EQ(w.hmonth->text(), "202413");
        w.touch("ieditbtn");
        w.weekendBtn->click();
        EXPECT_EQ(s.last(), "無資料");
        EXPECT_TRUE(Calendar::shown(w).empty());
    });
    EXPECT_EQ(s.stored("202502").size(), 8u);
    EXPECT_EQ(s.stored("202502").back(), "8:8:2025-02-23:星期日");
    EXPECT_EQ(s.counter("202502"), "         8");
    EXPECT_EQ(s.stored("202406"), (std::vector<std::string>{"1:1:2024-06-10:端午節"}));
}

// The highest key, 40, lies in another month than the one edited. The fill numbers its days 1 to
// 10, then the added day takes 41, the copy 42 and the inserted row 43: thirteen rows and a
// counter of 43. Taking the next key from the month's counter alone would give 11.
TEST(HolidayCalendar, KeysStayUniqueWhicheverWayDaysAreAdded) {
    Calendar s;
    s.month("202406", "         2");
    s.holiday("202406", 1, "2024-06-10", "端午節");
    s.holiday("202406", 2, "2024-06-11", "補假");
    s.holiday("202407", 40, "2024-07-01", "");  // the running key starts at the table's highest
    s.month("202407", "        40");
    s.run([&](Holiday& w) {
        EXPECT_EQ(w.pimaxno, 40);
        w.touch("ieditbtn");
        s.drawer.answers = {core::kYes};
        w.weekendBtn->click();  // keys 1 … 10, counter 10; the running key stays 40
        w.detailClick();
        Calendar::panel(w, "2024-06-14", "颱風假");  // OK: one past both
        // goRow() moves the data to the first row and followCursor() brings the grid along, so
        // that copyRow() copies the Saturday of June 1.
        w.grid->model()->goRow(0);
        w.grid->grid()->followCursor();
        w.copyRow();
        EXPECT_EQ(w.panelNumber(), 42);  // the copy, loaded into the panel
        w.grid->grid()->setCurrentIndex(w.grid->model()->index(1, 1));
        w.insertRow();
        EXPECT_EQ(w.panelNumber(), 43);
        Calendar::panel(w, "2024-06-20", "店休");  // fills the inserted row
        w.closePanel();
        w.touch("isavebtn");
        EXPECT_EQ(w.pcondflag, 2);
    });
    const std::vector<std::string> june = s.stored("202406");
    std::set<std::string> keys;
    // The text before the first colon is the key. A set drops repeats, so it is as large as the
    // list only if no key occurs twice.
    for (const std::string& r : june) keys.insert(r.substr(0, r.find(':')));
    EXPECT_EQ(june.size(), 13u);
    EXPECT_EQ(keys.size(), june.size());
    EXPECT_EQ(june[10], "41:41:2024-06-14:颱風假");
    EXPECT_EQ(june[11], "42:1:2024-06-01:星期六");  // the copy keeps its item number
    EXPECT_EQ(june[12], "43:0:2024-06-20:店休");    // the inserted row: item 0, the month's key
    EXPECT_EQ(s.counter("202406"), "        43");
}

TEST(HolidayCalendar, PanelRowOperationsAndTheirModes) {
    Calendar s;
    s.month("202406", "         3");
    for (int k = 1; k <= 3; ++k)
        s.holiday("202406", k, "2024-06-0" + std::to_string(k), "日" + std::to_string(k));
    s.run([&](Holiday& w) {
        w.detailClick();
        EXPECT_EQ(s.last(), "本功能須於修改功能下才能執行!");
        EXPECT_FALSE(w.panelOpen());
        w.cellClicked(1);  // browsing: no panel
        EXPECT_FALSE(w.panelOpen());
        w.touch("ieditbtn");
        // The argument counts rows from 0, so 1 loads the day with key 2.
        w.cellClicked(1);  // a click loads the row into the panel
        EXPECT_TRUE(w.panelOpen());
        EXPECT_EQ(w.panelNumber(), 2);
        EXPECT_EQ(w.panelNote->text(), "日2");
        w.panelNote->setText("改");
        w.panelOk->click();
        EXPECT_EQ(Calendar::shown(w)[1], "2:2:2024-06-02:改");
        // A key no row of the month has: nothing changes, the panel is cleared.
        w.cellClicked(0);
        w.days().goTop();
        // The panel was loaded with key 1. Changing the row's key to 99 behind it leaves OK with
        // no row to find, so the note stays as it was.
        w.days().replace("pkno", db::Value(int64_t{99}));
        w.panelOk->click();
        EXPECT_EQ(w.panelNumber(), 0);
        EXPECT_EQ(Calendar::shown(w)[0], "99:1:2024-06-01:日1");
        // Giving up the edit takes back both the key 99 and the changed note, so the delete below
        // starts from the three stored days.
        w.touch("iabortbtn");
        w.touch("ieditbtn");
        // Delete keeps the others' items and keys; the row before becomes current.
        w.grid->grid()->setCurrentIndex(w.grid->model()->index(2, 0));
        w.cellClicked(2);
        w.deleteRow();
        EXPECT_EQ(Calendar::shown(w), (std::vector<std::string>{"1:1:2024-06-01:日1", "2:2:2024-06-02:日2"}));
        EXPECT_EQ(w.grid->grid()->currentIndex().row(), 1);
        EXPECT_TRUE(w.panelOpen());
        w.closePanel();
        w.touch("isavebtn");
    });
    EXPECT_EQ(s.stored("202406").size(), 2u);
}

TEST(HolidayCalendar, TheKeyboardEditsTheListsFirstTwoColumnsOnly) {
    Calendar s;
    s.month("202406", "         1");
    s.holiday("202406", 1, "2024-06-10", "端午節");
    s.run([&](Holiday& w) {
        w.touch("ieditbtn");
        ui::GridView* g = w.grid->grid();
        g->setFocus();
        QApplication::processEvents();
        g->setCurrentIndex(g->model()->index(0, 1));
        // pobjname holds the grid's path while the current cell is in column 0 or 1 and is empty
        // in column 3. Going back to column 0 at the end shows that it is set again, not just
        // cleared.
        EXPECT_EQ(w.pobjname, ui::objectPath(g));
        g->setCurrentIndex(g->model()->index(0, 3));
        EXPECT_EQ(w.pobjname, "");
        g->setCurrentIndex(g->model()->index(0, 0));
        EXPECT_EQ(w.pobjname, ui::objectPath(g));
    });
}

TEST(HolidayCalendar, SearchByPickerTypingOrNothing) {
    Calendar s;
    for (const char* m : {"202404", "202405", "202406"}) s.month(m, "");
    s.run([&](Holiday& w) {
        // Picked in seekhold, then closed: that month.
        hdtest::onModal<Holdfmt>([](Holdfmt& f) {
            f.activateWindow();
            // The picker opens from inside lookup(), so its handler must be registered before that
            // call.
            hdtest::onModal<ui::SeekPicker>([](ui::SeekPicker& p) {
                EXPECT_EQ(p.windowTitle(), "公休日期資料選擇視窗");
                ui::CursorModel* m = p.showGrid()->model();
                ASSERT_EQ(m->rowCount(), 2);  // from 202405 on
                EXPECT_EQ(m->data(m->index(0, 0), Qt::DisplayRole).toString(), "202405");
                p.showGrid()->setCurrentRow(1);
                p.sideButton("okbtn")->click();
            });
            f.month->text1->setText("202405");
            f.month->lookup();
            EXPECT_EQ(f.month->text(), "202406");
            // Closing without OK still takes the month standing in the field, here the one picked.
            f.quit();
        });
        w.touch("iseabtn");
        EXPECT_EQ(w.hmonth->text(), "202406");
        // Typed, then OK.
        hdtest::onModal<Holdfmt>([](Holdfmt& f) {
            EXPECT_EQ(f.windowTitle(), "公休日期設定查詢");
            f.month->text1->setText("202405");
            f.ok();
        });
        w.touch("iseabtn");
        EXPECT_EQ(w.hmonth->text(), "202405");
        // A month not on file is refused by the field; closed with nothing: the first month.
        hdtest::onModal<Holdfmt>([&](Holdfmt& f) {
            f.month->text1->setText("209901");
            f.ok();
            EXPECT_TRUE(s.last().find("此資料不在檔內") != std::string::npos);
            EXPECT_TRUE(f.isVisible());
            f.quit();
        });
        w.touch("iseabtn");
        // The calendar stood on 202405 before this search, so 202404 shows a real move to the
        // first month.
        EXPECT_EQ(w.hmonth->text(), "202404");
    });
}

TEST(HolidayCalendar, AShotOfAFilledMonth) {
    Calendar s;
    s.month("202406", "");
    // The lambda holds no check of its own, so without this flag the test would pass even if the
    // window never came up.
    bool shot = false;
    s.run([&](Holiday& w) {
        w.touch("ieditbtn");
        w.weekendBtn->click();
        w.detailClick();
        w.cellClicked(2);
        hdtest::screenshot(w, "visits_holiday.png");
        shot = true;
    });
    EXPECT_TRUE(shot);
}

}  // namespace
