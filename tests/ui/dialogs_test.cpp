// The shared dialogs driven through their buttons offscreen: date picker and year list, on-screen
// keyboard with its phonetic pad over WORDSET, help viewer and manual list, notice windows.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <chrono>
#include <functional>
#include <thread>

#include "../core/scripted_drawer.h"
#include "core/auditlog.h"
#include "core/free_tables.h"
#include "core/globals.h"
#include "core/task.h"
#include "platform/db/database.h"
#include "platform/db/session.h"
#include "platform/text/cp950.h"
#include "schema/schema.h"
#include "support/tempdir.h"
#include "ui/controls/dialog_kit.h"
#include "ui/dialogs/calendar.h"
#include "ui/dialogs/ebook.h"
#include "ui/dialogs/errorhint.h"
#include "ui/dialogs/hintform1.h"
#include "ui/dialogs/task_window.h"
#include "ui/dialogs/text_editor.h"
#include "ui/dialogs/versview.h"
#include "ui/dialogs/zdkeyboard.h"
#include "ui/grids/listgrid.h"

using namespace hd;
using namespace hd::ui;

namespace {

struct Env {
    hdtest::TempDir dir;
    hdtest::ScriptedDrawer drawer;
    Env() {
        core::resetGlobals();
        core::Globals& g = core::globals();
        g.workDir = dir.path();
        g.data = db::Database::open((dir / "data.db").string(), schema::catalogue());
        g.data->createMissing();
    }
    ~Env() { core::globals().data.reset(); }
    db::Database& db() { return *core::globals().data; }
    void dateFormat(const char* f) { core::globals().flags.setNmark("", 31, 1, f); }
    long long count(db::SqlLiteral sql) {
        long long n = -1;
        db().query(sql, {}, [&](const db::RowReader& r) {
            n = r.int64(0);
            return false;
        });
        return n;
    }
};

// Presses a key or button by its object path; it must be one the user can see.
void press(StdForms& w, const QString& path) {
    auto* b = qobject_cast<QAbstractButton*>(w.resolve(path));
    ASSERT_NE(b, nullptr) << path.toStdString();
    ASSERT_TRUE(b->isVisibleTo(&w)) << path.toStdString() << " is not on show";
    b->click();
}

void pressAll(StdForms& w, const QStringList& paths) {
    for (const QString& p : paths) {
        press(w, p);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

// Acts on the modal window of type W once its event loop runs; a window that never comes fails the
// test and whatever modal window is up is closed, so nothing hangs.
template <class W>
void onModal(std::function<void(W&)> act, int tries = 500) {
    QTimer::singleShot(0, [act, tries] {
        QWidget* m = QApplication::activeModalWidget();
        if (auto* w = qobject_cast<W*>(m)) {
            act(*w);
            return;
        }
        if (tries > 0) return onModal<W>(act, tries - 1);
        ADD_FAILURE() << "the modal window did not open";
        if (auto* d = qobject_cast<QDialog*>(m)) d->done(0);
    });
}

void tap(QWidget* w) {
    const QPointF at(5, 5);
    QMouseEvent down(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(w, &down);
    QApplication::sendEvent(w, &up);
}

int rowOf(PickList& l, const QString& text) {
    for (int r = 0; r < l.grid()->rowCount(); ++r)
        if (l.grid()->cellText(r, 0) == text) return r;
    return -1;
}

Date ymd(int y, int m, int d) {
    return *Date::fromYmd(y, m, d);
}

// The cell a day of the shown month stands in: Sunday-first weekday of the 1st, plus the day.
int cellOf(int y, int m, int d) {
    return ymd(y, m, 1).dayOfWeek() + d - 1;
}

QString out(const char* file) {
    return QString::fromStdString((hdtest::binDir().parent_path() / file).string());
}

// The window as it sits centred on a 1024 x 768 screen.
void screenshot(QWidget& w, const char* file) {
    w.show();
    QApplication::processEvents();
    const QPixmap pm = w.grab();
    EXPECT_LE(pm.width(), 1024);
    EXPECT_LE(pm.height(), 768);
    QImage screen(1024, 768, QImage::Format_RGB32);
    screen.fill(QColor(70, 70, 70));
    QPainter p(&screen);
    p.drawPixmap((1024 - pm.width()) / 2, (768 - pm.height()) / 2, pm);
    p.end();
    EXPECT_TRUE(screen.save(out(file)));
}

// Every button on show that takes a touch is large enough for a finger and readable.
void expectTouchSized(QWidget& w) {
    int seen = 0;
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(&w) || !b->isEnabled()) continue;
        ++seen;
        EXPECT_GE(b->height(), 56) << b->objectName().toStdString();
        EXPECT_GE(b->width(), 56) << b->objectName().toStdString();
        if (!b->text().isEmpty()) {
            EXPECT_GE(b->font().pixelSize(), 18) << b->objectName().toStdString();
        }
    }
    EXPECT_GT(seen, 0);
}

// ================================================================ date picker

// The task's window says what is done of how much, fills its bar by it and, once the pace is
// known, the time left; a text told later that wraps to more lines is shown whole.
TEST(TaskWindow, ShowsTheCountItsBarAndTheTimeLeft) {
    Env env;
    ui::useTaskWindows();
    QString count;
    int bar = -1;
    int labelHeight = 0, labelNeeds = 0, buttonBottom = 0, windowHeight = 0;
    const bool done = core::runTask("讀取", [&](core::TaskControl& t) {
        t.progress(0, 2000);
        std::this_thread::sleep_for(std::chrono::milliseconds(core::TaskControl::kPaceAfterMs + 100));
        t.progress(800, 2000);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the window comes round
        t.onWindowThreadWait([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == "taskwindow" && w->isVisible()) {
                    count = w->findChild<QLabel*>("countlabel")->text();
                    bar = w->findChild<QProgressBar*>("progressbar")->value();
                }
        });
        t.say("移除上次的備份 /media/usb/ZD_BACK/QW_HKV80/3 移除上次的備份 /media/usb/ZD_BACK/QW_HKV80/3");
        t.progress(900, 2000);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        t.onWindowThreadWait([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == "taskwindow" && w->isVisible()) {
                    auto* what = w->findChild<QLabel*>("whatlabel");
                    labelHeight = what->height();
                    labelNeeds = what->heightForWidth(what->width());
                    QWidget* button = w->findChild<QWidget*>("cancelbtn");
                    buttonBottom = button->geometry().bottom();
                    windowHeight = w->height();
                }
        });
    });
    core::setTaskViewFactory({});
    EXPECT_TRUE(done);
    EXPECT_TRUE(count.startsWith("800 / 2000")) << count.toStdString();
    EXPECT_TRUE(count.contains(QString::fromUtf8("約剩 "))) << count.toStdString();
    EXPECT_EQ(bar, 400);
    EXPECT_GT(labelNeeds, 0);
    EXPECT_GE(labelHeight, labelNeeds);
    EXPECT_LT(buttonBottom, windowHeight);
    EXPECT_EQ(ui::timeLeftText(40), QString::fromUtf8("約剩 40 秒"));
    EXPECT_EQ(ui::timeLeftText(150), QString::fromUtf8("約剩 3 分鐘"));
    EXPECT_EQ(ui::timeLeftText(3900), QString::fromUtf8("約剩 1 小時 5 分鐘"));
}

TEST(Calendar, PicksDatesAcrossMonthAndYearEndsInBothYearForms) {
    struct Case {
        const char* format;  // string 1 position 31
        Date given;
        QStringList steps;   // buttons pressed before the day is tapped
        int shownY, shownM;  // the month then on show
        const char* yearText;
        int day;
        Date expected;
    };
    const Case cases[] = {
        {" ", ymd(2023, 12, 15), {"cmdnextmonth"}, 2024, 1, "113", 31, ymd(2024, 1, 31)},  // fresh install:
                                                                                           // ROC
        {"0", ymd(2023, 12, 15), {"cmdnextmonth"}, 2024, 1, "113", 1, ymd(2024, 1, 1)},
        {"0", ymd(2024, 1, 10), {"cmdprevmonth"}, 2023, 12, "112", 31, ymd(2023, 12, 31)},
        {"2", ymd(2024, 1, 10), {"cmdprevmonth", "cmdprevmonth"}, 2023, 11, "2023", 30, ymd(2023, 11, 30)},
        {"0", ymd(2024, 2, 29), {"cmdnextyear"}, 2025, 2, "114", 28, ymd(2025, 2, 28)},
        {"1", ymd(2100, 3, 1), {"cmdprevmonth"}, 2100, 2, "2100", 28, ymd(2100, 2, 28)},
        {"3", ymd(2024, 3, 1), {"cmdprevmonth"}, 2024, 2, "2024", 29, ymd(2024, 2, 29)},
        {"0", ymd(1912, 1, 5), {"cmdprevyear"}, 1911, 1, "0", 1, ymd(1911, 1, 1)},
        {"0", ymd(1911, 6, 5), {"cmdprevyear"}, 1910, 6, "-1", 30, ymd(1910, 6, 30)},
        {"0",
         ymd(2024, 12, 31),
         {"cmdnextyear", "cmdprevmonth", "cmdnextmonth"},
         2025,
         12,
         "114",
         25,
         ymd(2025, 12, 25)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toIso());
        Env env;
        env.dateFormat(c.format);
        Calendar w(c.given);
        w.show();
        pressAll(w, c.steps);
        EXPECT_EQ(w.shownYear(), c.shownY);
        EXPECT_EQ(w.shownMonth(), c.shownM);
        EXPECT_EQ(w.yearField()->text(), c.yearText);
        EXPECT_EQ(w.monthField()->text(), QString::number(c.shownM));
        const int n = cellOf(c.shownY, c.shownM, c.day);
        press(w, QString("Form1.container%1").arg(n));
        EXPECT_EQ(w.cell(n)->fill(), Calendar::kSelected);
        press(w, "Form1.cmdok");
        EXPECT_EQ(w.result(), c.expected);
    }
}

TEST(Calendar, MonthGridFillsOnlyTheDaysOfTheMonth) {
    struct Case {
        int y, m;
        int first, last;  // first and last cell with a day
    };
    const Case cases[] = {
        {2015, 2, 1, 28},  // 28 days from a Sunday: exactly four rows
        {2020, 8, 7, 37},  // 31 days from a Saturday: the sixth row
        {2024, 2, 5, 33},  // leap February
        {2100, 2, 2, 29},  // no leap day in 2100
    };
    Env env;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y * 100 + c.m);
        Calendar w(ymd(c.y, c.m, 1));
        for (int n = 1; n <= 42; ++n) {
            const QString want = n >= c.first && n <= c.last ? QString::number(n - c.first + 1) : QString();
            EXPECT_EQ(w.cell(n)->caption(), want) << "cell " << n;
        }
        // A blank cell cannot be picked.
        if (c.first > 1) {
            press(w, "Form1.container1");
            EXPECT_EQ(w.poldday, 1);
            EXPECT_EQ(w.cell(1)->fill(), QColor());
        }
    }
}

TEST(Calendar, SelectionTodayAndCancel) {
    Env env;
    const Date today = Date::today();
    {
        // Empty date: today's month, today selected; cancel hands the empty date back.
        Calendar w{Date()};
        w.show();
        const int t = cellOf(today.year(), today.month(), today.day());
        EXPECT_EQ(w.cell(t)->fill(), Calendar::kSelected);
        EXPECT_EQ(w.pobjname, QString("container%1").arg(t));
        // Another day: today falls back to the today look.
        const int other = today.day() == 1 ? t + 1 : t - 1;
        press(w, QString("Form1.container%1").arg(other));
        EXPECT_EQ(w.cell(t)->fill(), Calendar::kToday);
        EXPECT_EQ(w.cell(other)->fill(), Calendar::kSelected);
        press(w, "Form1.cmdcancel");
        EXPECT_TRUE(w.result().isEmpty());
    }
    {
        Calendar w{Date()};
        press(w, "Form1.cmdok");
        EXPECT_EQ(w.result(), today);
    }
    {
        // The selection stays with its month: picked in March, two months on, OK gives March's day.
        Calendar w(ymd(2022, 3, 9));
        press(w, QString("Form1.container%1").arg(cellOf(2022, 3, 20)));
        press(w, "Form1.cmdnextmonth");
        for (int n = 1; n <= 42; ++n) EXPECT_NE(w.cell(n)->fill(), Calendar::kSelected);
        press(w, "Form1.cmdnextmonth");
        press(w, "Form1.cmdprevmonth");
        press(w, "Form1.cmdprevmonth");
        EXPECT_EQ(w.cell(cellOf(2022, 3, 20))->fill(), Calendar::kSelected);
        EXPECT_EQ(w.cell(cellOf(2022, 3, 9))->fill(), QColor());
        press(w, "Form1.cmdnextmonth");
        press(w, "Form1.cmdnextmonth");
        press(w, "Form1.cmdok");
        EXPECT_EQ(w.result(), ymd(2022, 3, 20));
    }
    {
        // Cancel after picking gives the date passed in.
        Calendar w(ymd(2022, 3, 9));
        press(w, QString("Form1.container%1").arg(cellOf(2022, 3, 1)));
        press(w, "Form1.cmdcancel");
        EXPECT_EQ(w.result(), ymd(2022, 3, 9));
    }
}

TEST(Calendar, YearListJumpsAndLeavesNothingBehind) {
    Env env;
    env.dateFormat("0");
    db::DataSession caller(env.db());
    caller.use("WORDSET");  // the opener's current table
    Calendar w(ymd(2020, 3, 14), nullptr, &caller);
    w.show();
    const int last = Date::today().year() + 100;

    // Cancel: nothing moves.
    onModal<PickList>([&](PickList& l) {
        EXPECT_EQ(l.grid()->cellText(0, 0), "1900");
        EXPECT_EQ(l.grid()->cellText(l.grid()->rowCount() - 1, 0), QString::number(last));
        EXPECT_EQ(l.currentRow(), rowOf(l, "2020"));
        press(l, "Form1.cmdbottom");
        EXPECT_EQ(l.currentRow(), l.grid()->rowCount() - 1);
        press(l, "Form1.cmdtop");
        EXPECT_EQ(l.currentRow(), 0);
        press(l, "Form1.cmdcancel");
    });
    w.openYearList();
    EXPECT_EQ(w.lnYearno, 0);
    EXPECT_EQ(w.yearField()->text(), "109");
    EXPECT_FALSE(env.db().isWorkTable(core::globals()._xalias));
    EXPECT_EQ(caller.selected(), "wordset");

    // A tap on the year field opens the list; a tap on 2030 shows March 2030 as ROC 119, and the
    // selection stays 2020-03-14.
    onModal<PickList>([&](PickList& l) { l.grid()->cellClicked(rowOf(l, "2030"), 0); });
    tap(w.yearField());
    EXPECT_EQ(w.lnYearno, 2030);
    EXPECT_EQ(w.shownYear(), 2030);
    EXPECT_EQ(w.shownMonth(), 3);
    EXPECT_EQ(w.yearField()->text(), "119");
    EXPECT_FALSE(env.db().isWorkTable(core::globals()._xalias));
    EXPECT_EQ(caller.selected(), "wordset");
    press(w, "Form1.cmdok");
    EXPECT_EQ(w.result(), ymd(2020, 3, 14));
}

// ================================================================ on-screen keyboard

// Test words (their readings are made up): seven words on ㄅㄚˇ whose code page 950 order
// (八 A44B, 巴 A4DA, 吧 A761, 把 A7E2, 爸 AAA8, 靶 B976, 鈀 DC6A) differs from their Unicode order,
// one on ㄅㄚˊ, seventeen on ㄇ alone.
const char* const kTestWords =
    "# test words\n"
    "鈀\tㄅ\tㄚ\tˇ\t\n靶\tㄅ\tㄚ\tˇ\t\n爸\tㄅ\tㄚ\tˇ\t\n把\tㄅ\tㄚ\tˇ\t\n吧\tㄅ\tㄚ\tˇ\t\n"
    "巴\tㄅ\tㄚ\tˇ\t\n八\tㄅ\tㄚ\tˇ\t\n拔\tㄅ\tㄚ\tˊ\t\n"
    "媽\tㄇ\t\t\t\n麻\tㄇ\t\t\t\n馬\tㄇ\t\t\t\n罵\tㄇ\t\t\t\n嗎\tㄇ\t\t\t\n摩\tㄇ\t\t\t\n模\tㄇ\t\t\t\n"
    "魔\tㄇ\t\t\t\n抹\tㄇ\t\t\t\n末\tㄇ\t\t\t\n莫\tㄇ\t\t\t\n墨\tㄇ\t\t\t\n默\tㄇ\t\t\t\n沒\tㄇ\t\t\t\n"
    "每\tㄇ\t\t\t\n美\tㄇ\t\t\t\n妹\tㄇ\t\t\t\n";

QStringList candidates(ZdKeyboard& k) {
    QStringList out;
    for (int n = 1; n <= 5; ++n) out << k.candidate(n);
    return out;
}

TEST(Keyboard, TypedValueComesBackInTheTypeGiven) {
    struct Case {
        const char* format;
        db::Value given;
        const char* shown;  // the box at opening
        QStringList keys;
        db::Value expected;
    };
    const Case cases[] = {
        // The whole text is selected at opening, so the first key replaces it.
        {" ",
         db::Value(Decimal(0)),
         "",
         {"keyb1.k1", "keyb1.k2", "keyb1.kperiod", "keyb1.k5"},
         db::Value(*Decimal::parse("12.5"))},
        {" ",
         db::Value(*Decimal::parse("7.25")),
         "7.25",
         {"keyb1.kminus", "keyb1.k3", "keyb1.kperiod", "keyb1.k5", "keyb1.kk", "keyb1.kg"},
         db::Value(*Decimal::parse("-3.5"))},
        {" ", db::Value(Decimal(5)), "5", {"keyb1.ka", "keyb1.k1"}, db::Value(Decimal(0))},
        {" ", db::Value(int64_t(7)), "7", {"cmdright", "keyb1.k2"}, db::Value(int64_t(72))},
        {" ",
         db::Value("  abc  "),
         "abc",
         {"keyb1.kh", "keyb1.ki", "keyb1.kshift", "keyb0.ka", "cmdspace", "keyb0.kshift", "keyb1.kz"},
         db::Value("HIa Z")},
        {" ",
         db::Value("x"),
         "x",
         {"cmdright", "keyb1.tosymbol", "keyb2.kt", "keyb2.kshift", "keyb2.kfullstop", "keyb1.k1"},
         db::Value("x|.tw1")},
        {" ",
         db::Value("abcd"),
         "abcd",
         {"cmdleft", "cmdleft", "cmdright", "cmdback", "keyb1.kx", "cmdspace", "cmdspace"},
         db::Value("abX  d")},
        {"2",
         db::Value(ymd(2024, 5, 1)),
         "2024/05/01",
         {"cmdclear", "keyb1.k2", "keyb1.k0", "keyb1.k2", "keyb1.k4", "keyb1.kslash", "keyb1.k1", "keyb1.k2",
          "keyb1.kslash", "keyb1.k3", "keyb1.k1"},
         db::Value(ymd(2024, 12, 31))},
        {"2",
         db::Value(ymd(2024, 5, 1)),
         "2024/05/01",
         {"cmdright", "cmdback", "cmdback", "keyb1.k1", "keyb1.k0"},
         db::Value(ymd(2024, 5, 10))},
        {"0",
         db::Value(ymd(2024, 5, 1)),
         "113.05.01",
         {"cmdright", "cmdback", "cmdback", "keyb1.k3", "keyb1.k0"},
         db::Value(ymd(2024, 5, 30))},
        {"1",
         db::Value(ymd(2024, 5, 1)),
         "05/01/2024",
         {"keyb1.k1", "keyb1.k3", "keyb1.kslash", "keyb1.k1", "keyb1.kslash", "keyb1.k2"},
         db::Value(ymd(2024, 5, 1))},  // no such date: refused, the given value stays
        {"0", db::Value(Date()), ".  .", {"cmdclear"}, db::Value(Date())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.join(' ').toStdString());
        Env env;
        env.dateFormat(c.format);
        ZdKeyboard k(c.given);
        k.show();
        EXPECT_EQ(k.mainBox()->text(), QString::fromUtf8(c.shown));
        QStringList paths;
        for (const QString& key : c.keys) paths << "Form1." + key;
        pressAll(k, paths);
        press(k, "Form1.cmdok");
        EXPECT_TRUE(k.lcRetvalue == c.expected) << k.lcRetvalue.text();
        EXPECT_EQ(k.lcRetvalue.isDate(), c.expected.isDate());
        EXPECT_EQ(k.lcRetvalue.isInt(), c.expected.isInt());
        EXPECT_EQ(k.lcRetvalue.isNumber(), c.expected.isNumber());
    }
}

TEST(Keyboard, TextThatIsNoValueIsRefusedAndStays) {
    struct Case {
        const char* format;
        db::Value given;
        QStringList keys;
        std::string said;
    };
    QStringList nines;
    for (int i = 0; i < 40; ++i) nines << "keyb1.k9";
    const Case cases[] = {
        {"1",
         db::Value(ymd(2024, 5, 1)),
         {"keyb1.k1", "keyb1.k3", "keyb1.kslash", "keyb1.k1", "keyb1.kslash", "keyb1.k2"},
         "日期不存在:13/1/2(請依 月/日/年 輸入)"},
        {"0", db::Value(ymd(2024, 5, 1)),
         QStringList(nines.mid(0, 12)) << "keyb1.kperiod"
                                       << "keyb1.k1"
                                       << "keyb1.kperiod"
                                       << "keyb1.k1",
         "日期格式錯誤:999999999999.1.1(請依 民國年.月.日 輸入)"},
        {" ", db::Value(Decimal(5)), nines, "數值太大,無法輸入:" + std::string(40, '9')},
        {" ", db::Value(int64_t(7)), nines.mid(0, 20), "數值太大,無法輸入:" + std::string(20, '9')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        Env env;
        env.dateFormat(c.format);
        ZdKeyboard k(c.given);
        k.show();
        press(k, "Form1.cmdclear");
        QStringList paths;
        for (const QString& key : c.keys) paths << "Form1." + key;
        pressAll(k, paths);
        press(k, "Form1.cmdok");
        ASSERT_EQ(env.drawer.asked.size(), 1u);
        EXPECT_EQ(env.drawer.asked[0].kind, 'W');
        EXPECT_EQ(env.drawer.asked[0].text, c.said);
        EXPECT_TRUE(k.isVisible());  // the text stays to be put right
    }
}

TEST(Keyboard, ValueGivenComesBackWithoutEditOrOnClose) {
    struct Case {
        db::Value given;
        const char* shown;
        QStringList keys;  // then the key that closes
        const char* closeKey;
        db::Value expected;
    };
    const Case cases[] = {
        // A number shows with its decimals, so an edit starts from the value itself.
        {db::Value(*Decimal::parse("12.5")), "12.5", {}, "cmdok", db::Value(*Decimal::parse("12.5"))},
        {db::Value(*Decimal::parse("-12.5")), "-12.5", {}, "cmdok", db::Value(*Decimal::parse("-12.5"))},
        {db::Value(*Decimal::parse("12.5")),
         "12.5",
         {"cmdright", "cmdback", "keyb1.k4"},
         "cmdok",
         db::Value(*Decimal::parse("12.4"))},
        {db::Value(*Decimal::parse("0.125")),
         "0.125",
         {"cmdright", "keyb1.k0"},
         "cmdok",
         db::Value(*Decimal::parse("0.125"))},
        {db::Value(Decimal(0)), "", {}, "cmdok", db::Value(Decimal(0))},
        {db::Value(""), "", {}, "cmdok", db::Value("")},
        // The close key after edits hands back the value given.
        {db::Value(*Decimal::parse("12.5")),
         "12.5",
         {"keyb1.k9", "keyb1.k9"},
         "cmdclose",
         db::Value(*Decimal::parse("12.5"))},
        {db::Value("M0001"), "M0001", {"cmdclear", "keyb1.kx"}, "cmdclose", db::Value("M0001")},
        {db::Value(ymd(2024, 2, 29)), "113.02.29", {"cmdclear"}, "cmdclose", db::Value(ymd(2024, 2, 29))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.text());
        Env env;
        ZdKeyboard k(c.given);
        k.show();
        EXPECT_EQ(k.mainBox()->text(), QString::fromUtf8(c.shown));
        QStringList paths;
        for (const QString& key : c.keys) paths << "Form1." + key;
        pressAll(k, paths);
        press(k, QString("Form1.") + c.closeKey);
        EXPECT_TRUE(k.lcRetvalue == c.expected) << k.lcRetvalue.text();
        EXPECT_EQ(k.lcRetvalue.isNumber(), c.expected.isNumber());
        EXPECT_FALSE(k.isVisible());
    }
}

// The label a button draws: its text without access-key markers ("&&" draws one "&").
QString drawnLabel(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        else if (text[i] == '&')
            continue;
        out += text[i];
    }
    return out;
}

TEST(Keyboard, EveryCharacterKeyShowsWhatItTypes) {
    Env env;
    ZdKeyboard k(db::Value(""));
    k.show();
    int checked = 0;
    for (auto [pad, name] : {std::pair{ZdKeyboard::Pad::Upper, "keyb1"},
                             {ZdKeyboard::Pad::Lower, "keyb0"},
                             {ZdKeyboard::Pad::Symbol, "keyb2"},
                             {ZdKeyboard::Pad::Phonetic, "keyb3"}}) {
        k.showPad(pad);
        QWidget* padWidget = k.widgetAt(QString("Form1.") + name);
        ASSERT_NE(padWidget, nullptr) << name;
        for (QPushButton* b : padWidget->findChildren<QPushButton*>()) {
            if (!b->isVisibleTo(&k)) continue;
            k.clearBox();
            const QString before = k.mainBox()->text();
            b->click();
            const QString typed = k.mainBox()->text().mid(before.size());
            // A key that types into the box shows what it types; the others (switches, phonetic
            // symbols) still show a face.
            EXPECT_FALSE(drawnLabel(b->text()).isEmpty()) << name << "." << b->objectName().toStdString();
            if (typed.size() == 1) {
                EXPECT_EQ(drawnLabel(b->text()), typed) << name << "." << b->objectName().toStdString();
                ++checked;
            }
            k.showPad(pad);
        }
    }
    EXPECT_GT(checked, 100);
    k.showPad(ZdKeyboard::Pad::Symbol);
    auto* amp = qobject_cast<QPushButton*>(k.resolve("Form1.keyb2.k7"));
    ASSERT_NE(amp, nullptr);
    EXPECT_EQ(drawnLabel(amp->text()), "&");
}

TEST(Keyboard, MainBoxRefusesCharactersCp950CannotHold) {
    Env env;
    ZdKeyboard k(db::Value("AB"));
    k.show();
    k.mainBox()->setCursorPosition(2);
    QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, "😀");
    QApplication::sendEvent(k.mainBox(), &e);
    EXPECT_EQ(k.mainBox()->text(), "AB");
    ASSERT_EQ(env.drawer.asked.size(), 1u);
    EXPECT_EQ(env.drawer.asked[0].kind, 'W');
    press(k, "Form1.cmdok");
    EXPECT_TRUE(k.lcRetvalue == db::Value("AB"));
}

TEST(Keyboard, MaskedPasswordThroughTheOpenersProtocol) {
    Env env;
    db::DataSession caller(env.db());
    caller.use("WORDSET");
    onModal<ZdKeyboard>([](ZdKeyboard& k) {
        EXPECT_EQ(k.mainBox()->echoMode(), QLineEdit::Password);
        pressAll(k, {"Form1.keyb1.kshift", "Form1.keyb0.kp", "Form1.keyb0.kw", "Form1.keyb0.kshift",
                     "Form1.keyb1.k9"});
        EXPECT_EQ(k.mainBox()->text(), "pw9");
        EXPECT_EQ(k.mainBox()->displayText().size(), 3);
        EXPECT_FALSE(k.mainBox()->displayText().contains("pw"));
        // The keyboard's work cursor is open in the opener's session while it runs.
        EXPECT_NE(k.session().cursor("wordset8_tv"), nullptr);
        press(k, "Form1.cmdok");
    });
    const db::Value typed = ZdKeyboard::edit(db::Value("old"), nullptr, &caller, /*masked*/ true);
    EXPECT_EQ(typed.text(), "pw9");
    EXPECT_EQ(caller.selected(), "wordset");
    EXPECT_EQ(caller.cursor("wordset8_tv"), nullptr);

    // Closed without OK, the opener keeps its value.
    onModal<ZdKeyboard>([](ZdKeyboard& k) {
        press(k, "Form1.keyb1.k1");
        press(k, "Form1.cmdclose");
    });
    EXPECT_EQ(ZdKeyboard::edit(db::Value("secret"), nullptr, &caller, true).text(), "secret");
}

TEST(Keyboard, ZhuyinSlotsCandidatesInCodePageOrder) {
    Env env;
    ASSERT_EQ(loadWords(env.db(), QByteArray(kTestWords)), 25);
    ZdKeyboard k(db::Value("A"));
    k.show();
    press(k, "Form1.keyb1.tophonetic");
    EXPECT_EQ(k.pad(), ZdKeyboard::Pad::Phonetic);
    EXPECT_EQ(k.mainBox()->width(), 429);
    pressAll(k, {"Form1.keyb3.k1", "Form1.keyb3.k8"});
    EXPECT_EQ(candidates(k), (QStringList{"八", "巴", "吧", "把", "拔"}));  // ㄅㄚ: 拔 A9DE before 爸
    press(k, "Form1.keyb3.k3");
    EXPECT_EQ(k.composition()->text(), "ㄅㄚˇ");
    EXPECT_EQ(k.ps, (std::array<QString, 4>{"ㄅ", "ㄚ", "ˇ", ""}));
    EXPECT_EQ(candidates(k), (QStringList{"八", "巴", "吧", "把", "爸"}));
    press(k, "Form1.keyb3.k6");  // ˊ in the fourth slot: nothing has it there
    EXPECT_EQ(candidates(k), (QStringList{"", "", "", "", ""}));
    press(k, "Form1.keyb3.k1");  // a fifth symbol goes to the composition only
    EXPECT_EQ(k.composition()->text(), "ㄅㄚˇˊㄅ");
    EXPECT_EQ(k.ps, (std::array<QString, 4>{"ㄅ", "ㄚ", "ˇ", "ˊ"}));

    // The composition clear key keeps the main box; a candidate key types at the cursor and clears.
    press(k, "Form1.keyb3.kshift");
    EXPECT_EQ(k.composition()->text(), "");
    EXPECT_EQ(k.ps, (std::array<QString, 4>{}));
    EXPECT_EQ(k.mainBox()->text(), "A");
    pressAll(k, {"Form1.cmdright", "Form1.keyb3.k1", "Form1.keyb3.k8", "Form1.keyb3.k6"});
    EXPECT_EQ(candidates(k), (QStringList{"拔", "", "", "", ""}));
    press(k, "Form1.word1.cmdWord1");
    pressAll(k, {"Form1.keyb3.k1", "Form1.word4.cmdWord4"});
    EXPECT_EQ(k.mainBox()->text(), "A拔把");
    EXPECT_EQ(k.composition()->text(), "");
    EXPECT_EQ(candidates(k), (QStringList{"", "", "", "", ""}));
    press(k, "Form1.word2.cmdWord2");  // an empty candidate types nothing
    // Other keys of the pad type into the main box; leaving it widens the box again.
    pressAll(k, {"Form1.keyb3.k8", "Form1.keyb3.kshift", "Form1.keyb3.kequal", "Form1.keyb3.kfullstop",
                 "Form1.keyb3.toupper"});
    EXPECT_EQ(k.mainBox()->width(), 794);
    press(k, "Form1.cmdok");
    EXPECT_EQ(k.lcRetvalue.text(), "A拔把=。");
}

TEST(Keyboard, CandidateGridEightWordsToARow) {
    Env env;
    loadWords(env.db(), QByteArray(kTestWords));
    ZdKeyboard k(db::Value(""));
    k.show();
    press(k, "Form1.keyb1.tophonetic");
    press(k, "Form1.cmdgrid");  // empty slots: nothing
    EXPECT_FALSE(k.gridOpen());
    press(k, "Form1.keyb3.ka");  // ㄇ
    EXPECT_EQ(candidates(k).join(""), "末每沒妹抹");
    press(k, "Form1.cmdgrid");
    ASSERT_TRUE(k.gridOpen());
    EXPECT_TRUE(k.resolve("Form1.chardown") && k.widgetAt("Form1.chardown")->isVisibleTo(&k));
    ListGrid* g = k.wordGrid();
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(g->cellText(0, 0), "末");
    EXPECT_EQ(g->cellText(1, 7), "默");
    EXPECT_EQ(g->cellText(2, 0), "魔");
    EXPECT_EQ(g->cellText(2, 1), "");
    db::Cursor* work = k.session().cursor("wordset8_tv");
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->recCount(), 3);
    EXPECT_EQ(k.session().selected(), "wordset8_tv");
    // Closing and opening again fills it afresh, over the rows it held.
    press(k, "Form1.cmdgrid");
    EXPECT_FALSE(k.gridOpen());
    press(k, "Form1.cmdgrid");
    EXPECT_EQ(work->recCount(), 3);
    // A symbol typed while it is open changes the candidates, not the grid.
    press(k, "Form1.keyb3.k8");  // ㄚ: no ㄇㄚ word in the test list
    EXPECT_EQ(candidates(k).join(""), "");
    EXPECT_EQ(g->rowCount(), 3);
    // A tap on a word types it and closes the grid; an empty cell only clears and closes.
    k.pickGridCell(1, 7);
    EXPECT_FALSE(k.gridOpen());
    EXPECT_EQ(k.composition()->text(), "");
    press(k, "Form1.keyb3.ka");
    press(k, "Form1.cmdgrid");
    k.pickGridCell(2, 5);
    EXPECT_FALSE(k.gridOpen());
    EXPECT_EQ(k.mainBox()->text(), "默");
    press(k, "Form1.cmdok");
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM WORDSET8"), 0);  // never written
}

TEST(Keyboard, SystemKeyboardKeyIsACommandWhenOneIsSet) {
    Env env;
    {
        ZdKeyboard k(db::Value(""));
        k.show();
        EXPECT_FALSE(k.widgetAt("Form1.cmdtabtip")->isVisible());
    }
    ZdKeyboard::setSystemKeyboard({"/nonexistent/touch-keyboard", {"--show"}});
    {
        ZdKeyboard k(db::Value(""));
        k.show();
        press(k, "Form1.cmdtabtip");
        ASSERT_EQ(env.drawer.asked.size(), 1u);
        EXPECT_EQ(env.drawer.asked[0].kind, 'S');
        EXPECT_EQ(env.drawer.asked[0].text, "無法啟動系統鍵盤!");
        EXPECT_TRUE(k.isVisible());
    }
    ZdKeyboard::setSystemKeyboard({});
}

TEST(Keyboard, ShippedWordListLoadsIntoAnEmptyTableOnce) {
    Env env;
    QFile f(HD_WORDSET);  // the list as it ships, wherever the build runs
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray data = f.readAll();
    int lines = 0;
    for (const QByteArray& l : data.split('\n'))
        if (!l.isEmpty() && !l.startsWith('#')) ++lines;
    EXPECT_GT(lines, 10000);
    EXPECT_EQ(loadWords(env.db(), data), lines);
    EXPECT_EQ(loadWords(env.db(), data), 0);
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM WORDSET"), lines);
    // Every word is one character that code page 950 holds, with a first symbol.
    long long bad = 0;
    env.db().query("SELECT wdname, s1 FROM WORDSET", {}, [&](const db::RowReader& r) {
        const std::string w = r.text(0);
        if (cp950::toCp950(w).size() != 2 || cp950::toCp950(w).find('?') != std::string::npos ||
            r.text(1).empty())
            ++bad;
        return true;
    });
    EXPECT_EQ(bad, 0);

    ZdKeyboard k(db::Value(""));
    k.show();
    pressAll(k, {"Form1.keyb1.tophonetic", "Form1.keyb3.k1", "Form1.keyb3.k8", "Form1.keyb3.k3"});
    EXPECT_TRUE(candidates(k).contains("把")) << candidates(k).join(' ').toStdString();
    // In their code page order.
    QStringList shown = candidates(k);
    shown.removeAll("");
    for (int i = 1; i < shown.size(); ++i)
        EXPECT_LE(cp950::compare(shown[i - 1].toStdString(), shown[i].toStdString()), 0);
}

TEST(Keyboard, ScreenshotAndTouchSizes) {
    Env env;
    loadWords(env.db(), QByteArray(kTestWords));
    ZdKeyboard k(db::Value("會員"));
    k.show();
    expectTouchSized(k);
    screenshot(k, "dialogs-keyboard.png");
    pressAll(k, {"Form1.keyb1.tophonetic", "Form1.keyb3.k1", "Form1.keyb3.k8"});
    expectTouchSized(k);
    screenshot(k, "dialogs-keyboard-phonetic.png");
    press(k, "Form1.keyb3.kshift");
    press(k, "Form1.keyb3.ka");
    press(k, "Form1.cmdgrid");
    screenshot(k, "dialogs-keyboard-grid.png");
    press(k, "Form1.cmdgrid");
    k.showPad(ZdKeyboard::Pad::Symbol);
    screenshot(k, "dialogs-keyboard-symbols.png");

    Calendar c(ymd(2024, 5, 20));
    c.show();
    expectTouchSized(c);
    for (int n = 1; n <= 42; ++n) EXPECT_GE(c.cell(n)->height(), 56);
    screenshot(c, "dialogs-calendar.png");
    onModal<PickList>([](PickList& l) {
        expectTouchSized(l);
        screenshot(l, "dialogs-yearlist.png");
        press(l, "Form1.cmdcancel");
    });
    c.openYearList();
}

// ================================================================ help viewer

void writePdf(const QString& path, int pages) {
    QPdfWriter w(path);
    w.setPageSize(QPageSize(QPageSize::A6));
    QPainter p(&w);
    for (int i = 0; i < pages; ++i) {
        if (i) w.newPage();
        p.drawText(200, 400, QString("page %1").arg(i + 1));
    }
}

struct Docs : Env {
    QDir doc;
    Docs() : doc(QString::fromStdString((dir / "DOC").string())) {
        QDir().mkpath(doc.path());
        writePdf(doc.filePath("會員基本資料管理系統.pdf"), 2);
        writePdf(doc.filePath("b.pdf"), 1);
    }
};

TEST(Ebook, ShowsTheManualOfTheCaptionFromDoc) {
    Docs env;
    Ebook e("  會員基本資料管理系統 ");
    e.show();
    EXPECT_EQ(e.path(), env.doc.filePath("會員基本資料管理系統.pdf"));
    EXPECT_TRUE(e.showingManual());
    EXPECT_EQ(e.pageCount(), 2);
    EXPECT_TRUE(env.drawer.asked.empty());
    expectTouchSized(e);
    press(e, "Form1.ebook3");
    EXPECT_FALSE(e.isVisible());
}

TEST(Ebook, MissingManualIsSaidNotShownEmpty) {
    Docs env;
    Ebook e("庫存查詢");
    e.show();
    EXPECT_FALSE(e.showingManual());
    ASSERT_EQ(env.drawer.asked.size(), 1u);
    EXPECT_EQ(env.drawer.asked[0].kind, 'S');
    // What is wrong is the file: no advice to install a reader, which the built-in viewer needs not.
    EXPECT_EQ(env.drawer.asked[0].text, "找不到教學手冊: " + env.doc.filePath("庫存查詢.pdf").toStdString());
    auto* note = qobject_cast<QLabel*>(e.resolve("Form1.nomanual"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisibleTo(&e));
    EXPECT_TRUE(note->text().contains("庫存查詢.pdf"));

    // A damaged file is said as such.
    QFile bad(env.doc.filePath("壞檔.pdf"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a pdf");
    bad.close();
    env.drawer.asked.clear();
    Ebook d("壞檔");
    EXPECT_FALSE(d.showingManual());
    ASSERT_EQ(env.drawer.asked.size(), 1u);
    EXPECT_EQ(env.drawer.asked[0].text,
              "教學手冊無法讀取(檔案損壞?): " + env.doc.filePath("壞檔.pdf").toStdString());
    for (const auto& r : env.drawer.asked) EXPECT_EQ(r.text.find("Adobe"), std::string::npos);
}

TEST(Ebook, ManualListPicksAnotherPdf) {
    Docs env;
    const QString longName = QString(98, 'a') + ".pdf";  // 102 places: the list keeps 100
    writePdf(env.doc.filePath(longName), 1);
    QFile(env.doc.filePath("notes.txt")).open(QIODevice::WriteOnly);
    struct Case {
        const char* pick;   // row to tap; nullptr: cancel
        QString shownFile;  // file name in the path box afterwards
        bool showing;
        size_t messages;
    };
    const Case cases[] = {
        {"b.pdf", "b.pdf", true, 0},
        {nullptr, "會員基本資料管理系統.pdf", true, 0},
        {"long", QString(98, 'a') + ".p", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pick ? c.pick : "cancel");
        env.drawer.asked.clear();
        Ebook e("會員基本資料管理系統");
        e.show();
        onModal<PickList>([&](PickList& l) {
            QStringList names;
            for (int r = 0; r < l.grid()->rowCount(); ++r) names << l.grid()->cellText(r, 0);
            EXPECT_EQ(names, (QStringList{QString(98, 'a') + ".p", "b.pdf", "會員基本資料管理系統.pdf"}));
            EXPECT_EQ(l.currentRow(), 0);
            if (!c.pick) return press(l, "Form1.cmdcancel");
            l.grid()->cellClicked(std::string(c.pick) == "long" ? 0 : rowOf(l, c.pick), 0);
        });
        press(e, "Form1.ebook5");
        EXPECT_EQ(
            e.lcNowpdfname,
            c.pick ? (std::string(c.pick) == "long" ? QString(98, 'a') + ".p" : QString(c.pick)) : QString());
        EXPECT_EQ(QFileInfo(e.path()).fileName(), c.shownFile);
        EXPECT_EQ(e.showingManual(), c.showing);
        EXPECT_EQ(env.drawer.asked.size(), c.messages);
        EXPECT_FALSE(env.db().isWorkTable(core::globals()._xalias));
    }
}

TEST(Ebook, NarrowWidenAndNormalSizes) {
    Docs env;
    core::globals()._helpwidth = 1024;
    Ebook e("會員基本資料管理系統");
    e.show();
    press(e, "Form1.ebook1");
    EXPECT_DOUBLE_EQ(e.widthUnits(), 39.88);
    press(e, "Form1.ebook1");
    EXPECT_DOUBLE_EQ(e.widthUnits(), 39.88);
    press(e, "Form1.ebook4");
    EXPECT_DOUBLE_EQ(e.widthUnits(), 124);
    EXPECT_EQ(e.width(), 992);
    // Held down it stops at 40; the click that ends the press takes it to 39.88.
    for (int i = 0; i < 40; ++i) e.narrowTick();
    EXPECT_DOUBLE_EQ(e.widthUnits(), 40);
    e.narrowClick();
    EXPECT_DOUBLE_EQ(e.widthUnits(), 39.88);
    press(e, "Form1.ebook2");
    EXPECT_DOUBLE_EQ(e.widthUnits(), 40);
    EXPECT_EQ(e.width(), 320);
}

// ================================================================ notices

// The date picker and the upload result give their own start: no entry row, no site script; the
// troubleshooting notice and the year list run the framework's.
TEST(Notices, OwnStartsWriteNoEntryRow) {
    Env env;
    core::Globals& g = core::globals();
    g.free = db::Database::open((env.dir / "hdfree.db").string(), core::freeCatalogue());
    g.freeSession = std::make_unique<db::DataSession>(*g.free);
    core::Crtzdlog();
    g.flags.setNmark("", 104, 1, "1");
    QDir().mkpath(QString::fromStdString((env.dir / "prg").string()));
    // Each script says its name: only the notice that keeps the framework's start runs its script.
    for (const char* n : {"Scr_calendar", "Scr_hintform1", "Scr_errorhint"}) {
        QFile f((env.dir / "prg" / n).c_str());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((std::string("msgbox('S") + n + "');\n").c_str());
    }
    auto rows = [&](const char* caption) {
        long long n = 0;
        g.free->query("SELECT COUNT(*) FROM \"SYSZDLOG\" WHERE \"sysname\" = ?", {std::string(caption)},
                      [&](const db::RowReader& r) {
                          n = r.int64(0);
                          return false;
                      });
        return n;
    };
    {
        Calendar c(ymd(2024, 5, 1));
        c.show();
        QApplication::processEvents();
        HintForm1 h("x");
        h.show();
        QApplication::processEvents();
        ErrorHint e;
        e.show();
        QApplication::processEvents();
    }
    EXPECT_EQ(rows("萬年曆"), 0);
    EXPECT_EQ(rows("找零金額顯示"), 0);
    EXPECT_EQ(rows("錯誤提示視窗"), 1);
    std::vector<std::string> said;
    for (const auto& r : env.drawer.asked) said.push_back(r.text);
    EXPECT_EQ(said, std::vector<std::string>{"Scr_errorhint"});
    g.freeSession.reset();
    g.free.reset();
}

TEST(Notices, UploadResultErrorHintAndVersion) {
    Env env;
    const QString result =
        "AB12345678;A000000001;\r上傳成功:         1\r已上傳過:         0\r上傳失敗:         0\r共處理       "
        "  1\r";
    HintForm1 h(result);
    h.show();
    EXPECT_EQ(h.textBox()->document()->blockCount(), 6);  // five lines and the empty one after the last
    EXPECT_EQ(h.textBox()->document()->findBlockByNumber(1).text(), "上傳成功:         1");
    EXPECT_FALSE(h.textBox()->isReadOnly());
    press(h, "Form1.cmdok");
    EXPECT_FALSE(h.isVisible());

    ErrorHint e;
    e.show();
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(qobject_cast<QLabel*>(e.resolve(QString("Form1.step%1").arg(i)))->text(),
                  ErrorHint::steps()[i - 1]);
    expectTouchSized(e);
    press(e, "Form1.cmdok");
    EXPECT_FALSE(e.isVisible());

    core::globals()._xverno = "08.00.0154";
    {
        VersView v;
        EXPECT_EQ(v.versionText(), "Ver 08.00.0154");
        EXPECT_FALSE(v.developerButton()->isVisibleTo(&v));
    }
    QFile((env.dir / "sysinit.set").c_str()).open(QIODevice::WriteOnly);
    VersView v;
    v.show();
    press(v, "Form1.cmddev");
    ASSERT_EQ(env.drawer.asked.size(), 1u);
    EXPECT_EQ(env.drawer.asked[0].text,
              "欄位名稱調整檔(" + (env.dir / "prg" / "scr_versview").string() + "),不存在");
    QDir().mkpath(QString::fromStdString((env.dir / "prg").string()));
    QFile((env.dir / "prg" / "scr_versview").c_str()).open(QIODevice::WriteOnly);
    // The script is there: only a back-office user with the settings right may change it.
    press(v, "Form1.cmddev");
    ASSERT_EQ(env.drawer.asked.size(), 2u);
    EXPECT_EQ(env.drawer.asked[1].text, "目前帳號無使用此功能的權限,請洽系統管理員");
    core::globals()._xloginsmark = 1;
    QString edited;
    onModal<TextEditor>([&](TextEditor& t) {
        edited = t.path();
        t.editor()->setPlainText("ooKey.slabel1.caption = \"版本\";");
        press(t, "Form1.cmdsave");
    });
    press(v, "Form1.cmddev");
    ASSERT_EQ(env.drawer.asked.size(), 3u);
    EXPECT_EQ(env.drawer.asked[2].text, "請按確定鈕開始編譯程式!");
    EXPECT_TRUE(edited.endsWith("prg/scr_versview"));
    // The next opening runs the new text.
    VersView again;
    again.show();
    EXPECT_EQ(qobject_cast<QLabel*>(again.resolve("Form1.slabel1"))->text(), "版本");
    core::globals()._xloginsmark = 0;
}

}  // namespace

// A picture file is read by its content, whatever its name says (a camera's frame is a bitmap
// under a .JPG name); a file that holds no picture, or none at all, gives none.
TEST(Pictures, AreReadByTheirContentWhateverTheirNameSays) {
    hdtest::TempDir dir;
    struct Case {
        const char* name;
        const char* format;  // nullptr: a text file; "" no file
        bool picture;
    } cases[] = {{"a.JPG", "BMP", true},
                 {"b.jpg", "PNG", true},
                 {"c.bmp", "JPG", true},
                 {"d.JPG", nullptr, false},
                 {"e.JPG", "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = QString::fromStdString((dir.path() / c.name).string());
        if (!c.format) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("not a picture");
        } else if (*c.format) {
            QImage img(4, 3, QImage::Format_RGB32);
            img.fill(Qt::magenta);
            ASSERT_TRUE(img.save(file, c.format));
        }
        const QImage read = hd::ui::pictureFile(file);
        EXPECT_EQ(!read.isNull(), c.picture);
        if (c.picture) {
            EXPECT_EQ(read.size(), QSize(4, 3));
        }
    }
}
