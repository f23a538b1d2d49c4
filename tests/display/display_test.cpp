// The customer display form in this process, reading through a connection of its own while the
// cashier's writers (core/handover) write through the program's, as the two programs do.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <fstream>
#include <map>

#include "../core/site.h"
#include "core/accounts.h"
#include "core/free_tables.h"
#include "core/handover.h"
#include "core/signin_guard.h"
#include "display/display_data.h"
#include "display/guestview_form.h"
#include "display/startup.h"

using namespace hd;
using namespace hd::core;
using namespace hd::display;

namespace {

// Gives a test two connections to one free-table file: free() is the program's own, on which the
// cashier's writers work, and display is the one the form reads through. The base starts the
// program first, so globals().workDir is set when the file is opened. The display's connection
// closes before the base's destructor runs Init0.
struct Site : hdtest::StartedSite {
    std::unique_ptr<db::Database> display;  // the display's own connection to the free-table file
    Site() {
        set5(178, "1");
        set5(179, "0");
        // A separate connection sees only what the other has committed, which the test with a
        // transaction held open depends on.
        display = db::Database::open((globals().workDir / "hdfree.db").string(), freeCatalogue());
        // As the display's start leaves them: the tables made and the flag at 1.
        EXPECT_TRUE(makeHandoverTables(free(), 1));
        free().execute("UPDATE SCR2_DATA SET autoexit = 1");
    }
    // The length handed to setNmark is that of v with its blanks, so "0.5  " covers five places
    // and "1" covers one. Pad a value that has to replace a wider one.
    static void set5(int pos, const char* v) {
        globals().flags.setNmark("5", pos, static_cast<int>(std::strlen(v)), v);
    }
    db::Database& free() { return *globals().free; }
    // Reads through the program's connection, so it shows what the display's deletes and updates
    // left in the shared file. A query without a row gives -1, the same number as a stored -1.
    long long count(const char* sql) { return hdtest::scalar(free(), sql); }
    // Puts rows straight into the table without syncLines, so no GOODS record is needed for the
    // name: addLines(3) writes pkno 1 to 3, named 品項1 to 品項3.
    void addLines(int n, int from = 1) {
        for (int i = from; i < from + n; ++i)
            free().execute(
                "INSERT INTO SCR2_DATAI (pkno, goodname2, tradeqty, saleprice) VALUES (?, ?, 1, 10)",
                {int64_t{i}, "品項" + std::to_string(i)});
    }
};

// The texts keep their padding and the list's order, so comparing the whole vector checks columns
// and order at once.
std::vector<std::string> shown(const Guestview& w) {
    std::vector<std::string> out;
    for (int i = 0; i < w.list()->count(); ++i) out.push_back(w.list()->item(i)->text().toStdString());
    return out;
}
// The name must be one of the form's labels, since the pointer is used unchecked.
std::string text(const Guestview& w, const char* name) {
    return w.label(name)->text().toStdString();
}
// Quantity and price come as text and must be valid decimals, because the parse results are
// dereferenced unchecked. No goods name is given: the names the tests expect are those of the
// GOODS rows with the same goodno.
HandoverLine line(int pkno, const char* goodno, const char* qty, const char* price) {
    return {pkno, goodno, "", *Decimal::parse(qty), *Decimal::parse(price), Decimal()};
}

// Checks the text functions by themselves, with no site and no form, so a wrong column here is a
// formatting matter and not one of reading the tables.
TEST(DisplayText, ListLinesAndAmountsAsATableOfCases) {
    struct Case {
        const char* name;
        const char* qty;
        const char* price;
        int qd;
        const char* want;
    };
    // A list line is 27 places wide: 14 for the name, 4 for the quantity, a blank and 8 for the
    // amount, a Chinese character taking two. With two decimals 123.456 would need six places and
    // with one it needs five, so the quantity falls back to 123. At 12345 no decimals are left to
    // drop and the column fills with stars, as does the ten-digit amount.
    for (const Case& c : std::vector<Case>{
             {"咖啡", "2", "150", 0, "咖啡             2      300"},
             {"贈品", "0", "150", 0, "贈品                       "},  // quantity 0: both columns blank
             {"招待", "1", "0", 0, "招待             1         "},    // amount 0: its column blank
             {"ABCDEFGHIJKLMNOPQRST", "1", "5", 0, "ABCDEFGHIJKLMN   1        5"},
             {"ABCDEFGHIJKLM咖啡", "1", "5", 0,
              "ABCDEFGHIJKLM    1        5"},  // a two-place character at 14/15
             {"  茶  ", "1.5", "3", 2, "茶            1.50     4.50"},
             {"大量", "123.456", "1", 2, "大量           123   123.46"},  // too wide: fewer decimals
             {"折扣", "1", "-50", 0, "折扣             1      -50"},
             {"整箱", "12345", "100000", 0, "整箱          **** ********"},
         }) {
        SCOPED_TRACE(c.name);
        // Only the unit price goes in; listLine works out the amount itself, as 1.5 at 3 gives
        // 4.50.
        std::string got = listLine({c.name, *Decimal::parse(c.qty), *Decimal::parse(c.price)}, c.qd);
        EXPECT_EQ(got, c.want);
    }
    // The amount is set to the right in 14 places. 1234.5 without decimals rounds up to 1235, and
    // 123456789012.5 would take 15 places with two decimals, so it keeps one.
    EXPECT_EQ(amountText(*Decimal::parse("1234.5"), 2), "       1234.50");
    EXPECT_EQ(amountText(*Decimal::parse("1234.5"), 0), "          1235");
    EXPECT_EQ(amountText(*Decimal::parse("123456789012.5"), 2), "123456789012.5");
    EXPECT_EQ(fitNumber(*Decimal::parse("99999"), 4, 0), "****");
    // Of a, b and c the last two stay, in their old order, so b comes first.
    EXPECT_EQ(lastLines({{"a", 1, 1}, {"b", 1, 1}, {"c", 1, 1}}, 2).front().goodname2, "b");
}

// One form lives through a whole sale, and each step builds on the row the step before left:
// lines, payment, ticket, cancelled line, reset. Moving a step changes what the later ones should
// find.
TEST(Display, RefreshShowsEachEventTheCashierWrites) {
    Site s;
    Globals& g = globals();
    g.flags.setNmark("", 250, 1, "0");
    g.flags.setNmark("", 251, 1, "0");
    g.flags.setNmark("", 252, 1, "2");
    Site::set5(238, "1");
    s.data().execute("INSERT INTO GOODS (goodno, goodname) VALUES ('G1', '入場券'), ('G2', '飲料')");
    s.data().execute(
        "INSERT INTO CTM (ctmno, ctmname, vipno, mobtel, attention, prepay, enddate) VALUES "
        "('M001', '王小明', 'V001', '0912345678', '王媽媽', 500, '2030-12-31')");
    Guestview w(*s.display);
    // Until the first refresh every field is empty.
    EXPECT_EQ(text(w, "tamount"), "");
    // isVisibleTo tells whether a widget would show if the form did, so it can be asked here
    // although the form is never opened.
    EXPECT_TRUE(w.memberPanel()->isVisibleTo(&w));
    EXPECT_FALSE(w.picture()->isVisibleTo(&w));

    LineSync sync;
    sync.lines = {line(1, "G1", "2", "150"), line(2, "G2", "1", "35")};
    // Counts from 0 into lines, so 1 picks G2 and the big line shows 飲料.
    sync.current = 1;
    sync.itemcount = 2;
    // The total is handed over, not added up on the way: 2 x 150 + 35 = 335 is worked out here and
    // has to fit the lines.
    sync.tamount = Decimal(335);
    sync.member = memberBlock("M001");
    ASSERT_TRUE(syncLines(sync));
    // Called by hand in place of waiting for the form's timer, so each check follows a known read
    // of the tables.
    w.refresh();
    EXPECT_EQ(text(w, "scr_line1"), "飲料");
    EXPECT_EQ(text(w, "scr_line2"), "1 X 35=35.00");
    EXPECT_EQ(text(w, "itemcount"), "2");
    EXPECT_EQ(text(w, "tamount"), "        335.00");
    EXPECT_EQ(text(w, "ctmname"), "王小明");
    // The expected text goes through showDate as well, so the check does not hang on one date
    // format.
    EXPECT_EQ(text(w, "enddate"), g.showDate(*Date::fromYmd(2030, 12, 31)));
    EXPECT_EQ(text(w, "prepay"), "500.00");
    EXPECT_EQ(shown(w),
              (std::vector<std::string>{"入場券           2      300", "飲料             1       35"}));
    // Whole amounts in the list (quantity decimals), two decimals in the amount due.
    EXPECT_FALSE(w.label("ticktime")->isVisibleTo(&w));

    // The change is handed over too: 500 - 335 = 165.
    ASSERT_TRUE(showPayment(Decimal(335), Decimal(500), Decimal(165)));
    w.refresh();
    EXPECT_EQ(text(w, "cashpay"), "        500.00");
    EXPECT_EQ(text(w, "retcash"), "        165.00");

    // A ticket check-in, then a member search that finds nobody: the ticket count stays.
    ASSERT_TRUE(showTicketCheckin(memberBlock("M001"), 3));
    // An empty block blanks the member's fields but leaves the ticket count alone; that goes only
    // with clearTicketCheckin below.
    ASSERT_TRUE(showMember(MemberBlock{}));
    w.refresh();
    EXPECT_EQ(text(w, "ctmname"), "");
    EXPECT_TRUE(w.label("ticktime")->isVisibleTo(&w));
    EXPECT_EQ(text(w, "ticktime"), "3");
    ASSERT_TRUE(clearTicketCheckin());
    w.refresh();
    EXPECT_FALSE(w.label("ticktime")->isVisibleTo(&w));

    // The cashier cancels a line: gone at the next refresh, and from the table for both programs.
    sync.lines = {line(2, "G2", "1", "35")};
    // The list now has a single line, so the old index 1 would point past its end.
    sync.current = 0;
    ASSERT_TRUE(syncLines(sync));
    w.refresh();
    EXPECT_EQ(shown(w), std::vector<std::string>{"飲料             1       35"});
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM SCR2_DATAI"), 1);

    ASSERT_TRUE(checkoutReset());
    w.refresh();
    EXPECT_TRUE(shown(w).empty());
    EXPECT_EQ(text(w, "scr_line1") + text(w, "ctmname"), "");
    // After a reset the amount reads as zero, whereas before the first refresh it was an empty
    // text.
    EXPECT_EQ(text(w, "tamount"), "          0.00");
    // A reset ends the sale and not the display, so the form must not take the blanked row for a
    // stop.
    EXPECT_EQ(w.exitReason(), Guestview::Exit::None);
}

TEST(Display, MostLinesBandsPeriodAndPictures) {
    // "00" and blanks set no limit, so all 8 lines show. "05" keeps the newest five, 4 to 8, which
    // puts 品項4 first. A negative number shows none.
    for (auto [setting, count, first] : std::vector<std::tuple<const char*, int, const char*>>{
             {"00", 8, "品項1"}, {"  ", 8, "品項1"}, {"05", 5, "品項4"}, {"-1", 0, ""}}) {
        SCOPED_TRACE(setting);
        Site s;
        Site::set5(236, setting);
        Site::set5(231, "0.5  ");
        ASSERT_TRUE(ensureHandover());
        s.addLines(8);
        // The timer's period is checked right after the form is built, so the settings must be
        // written before this line; "0.5  " is read as seconds and gives 500 ms.
        Guestview w(*s.display);
        EXPECT_EQ(w.timer()->interval(), 500);
        w.refresh();
        ASSERT_EQ(w.list()->count(), count);
        // An empty list has no item 0 or 1 for the checks below to look at.
        if (count == 0) continue;
        EXPECT_EQ(w.list()->item(0)->text().left(3).toStdString(), first);
        // Bands go by position in the shown list and not by pkno: the first line stays plain and
        // the second is grey, whichever lines were left out above them.
        EXPECT_EQ(w.list()->item(0)->background().style(), Qt::NoBrush);
        EXPECT_EQ(w.list()->item(1)->background().color(), QColor(245, 245, 245));
        EXPECT_EQ(s.count("SELECT COUNT(*) FROM SCR2_DATAI"), 8);  // the shared table is never trimmed
    }

    // The member's photo: a path naming no file shows the default picture; a fixed size stretches.
    Site s;
    Site::set5(238, "1");
    Site::set5(301, "1");
    Site::set5(302, "00120");
    Site::set5(307, "00160");
    // Saved in the site's own folder, since the member row below names the picture without a path.
    QImage(40, 30, QImage::Format_RGB32).save(QString::fromStdString((s.dir / "m.png").string()));
    ASSERT_TRUE(showMember(MemberBlock{"M1", "", "", Date(), "甲", "", Decimal(), "nofile.jpg"}));
    Guestview w(*s.display);
    // Taken before any member is read, this is the default picture's size, the measure for the
    // missing file below.
    const QSize logo = w.photo()->picture().size();
    w.refresh();
    EXPECT_FALSE(w.photo()->picture().isNull());
    EXPECT_EQ(w.photo()->picture().size(), logo);
    ASSERT_TRUE(showMember(MemberBlock{"M1", "", "", Date(), "甲", "", Decimal(), "m.png"}));
    w.refresh();
    // The picture keeps its own 40 x 30 while the widget takes the 120 x 160 of the settings, so
    // the stretching is left to the drawing.
    EXPECT_EQ(w.photo()->picture().size(), QSize(40, 30));
    EXPECT_EQ(w.photo()->size(), QSize(120, 160));
}

// Covers both ways out, the flag set by the cashier and the display's own button, and that either
// one leaves the line table empty and the flag at -1.
TEST(Display, StopsOnTheFlagOrTheEndButtonAndGoesOnAtZero) {
    {
        // The braces end this site, and with it the started program, before the second one starts.
        // Inside them the form is declared after the site and so goes first, while the connection
        // it reads through is still open.
        Site s;
        ASSERT_TRUE(ensureHandover());
        s.free().execute("UPDATE SCR2_DATA SET autoexit = 0");  // a blank row: the display goes on
        s.addLines(3);
        Guestview w(*s.display);
        w.refresh();
        EXPECT_EQ(w.exitReason(), Guestview::Exit::None);
        stopCustomerDisplay();
        s.addLines(2);  // written after the stop: emptied all the same
        // The stop is only noticed at a refresh, which empties the line table as part of ending;
        // that is how the late lines go too.
        w.refresh();
        EXPECT_EQ(w.exitReason(), Guestview::Exit::Flag);
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_EQ(s.count("SELECT COUNT(*) FROM SCR2_DATAI"), 0);
        EXPECT_EQ(s.count("SELECT autoexit FROM SCR2_DATA"), -1);
    }
    Site s;
    // Fills the member fields and the ticket count, and the update below adds amount and text, so
    // that the blanking at the end has something to clear.
    ASSERT_TRUE(showTicketCheckin(MemberBlock{"M1", "V1", "09", Date(), "甲", "乙", Decimal(9), "p"}, 2));
    s.free().execute("UPDATE SCR2_DATA SET autoexit = 1, tamount = 10, scr_line1 = 'x'");
    s.addLines(2);
    Guestview w(*s.display);
    w.refresh();
    // click() runs the handler before it returns, so the results can be checked at once, without
    // an event loop.
    w.endButton()->click();
    EXPECT_EQ(w.exitReason(), Guestview::Exit::EndButton);
    EXPECT_FALSE(w.timer()->isActive());
    EXPECT_EQ(s.count("SELECT autoexit FROM SCR2_DATA"), -1);
    // The row is blanked and not deleted: a count of 1 proves it is still there, so the -1 above
    // is the stored flag and not the answer for no row.
    EXPECT_EQ(
        s.count("SELECT COUNT(*) FROM SCR2_DATA WHERE scr_line1 = '' AND ctmname = '' AND vipno = '' AND "
                "tamount = 0 AND prepay = 0 AND isticket = 0 AND enddate = ''"),
        1);
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM SCR2_DATAI"), 0);
}

// A refresh both reads and cleans up. While another connection holds the file the cleaning fails,
// and the display must go on showing and try again at a later refresh.
TEST(Display, KeepsShowingWhileTheCashierHoldsTheFileAndPurgesLater) {
    Site s;
    ASSERT_TRUE(ensureHandover());
    s.addLines(3);
    s.free().execute("UPDATE SCR2_DATAI SET delmark = 1 WHERE pkno = 2");
    // Committed before the transaction starts, so the 2 can be told from the uncommitted 9.
    s.free().execute("UPDATE SCR2_DATA SET autoexit = 1, itemcount = 2");
    Guestview w(*s.display);
    ASSERT_TRUE(s.free().begin());  // the cashier in the middle of a long write
    s.free().execute("UPDATE SCR2_DATA SET itemcount = 9");
    w.refresh();
    EXPECT_EQ(text(w, "itemcount"), "2");  // what was committed
    EXPECT_EQ(w.list()->count(), 2);       // the marked line is not shown, though it could not be dropped
    s.free().commit();
    // All three rows are still there: the refresh under the lock filtered out the marked line on
    // reading but could not delete it.
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM SCR2_DATAI"), 3);
    w.refresh();
    EXPECT_EQ(text(w, "itemcount"), "9");
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM SCR2_DATAI"), 2);
    // The failed delete is passed over in silence; a message box would stand in front of the
    // customer.
    EXPECT_TRUE(s.drawer.asked.empty());
}

// The main window is the form's own size, so a display of 1024 x 768 fits a monitor of that size.
TEST(Display, MainWindowAndFormSizesFromTheSettings) {
    // The texts stand in the order width, height, top, left, while QRect takes left, top, width,
    // height.
    struct Case {
        const char *w, *h, *top, *left;
        QRect main;
        QSize form;
    };
    // Blank or zero sizes fall back to 1024 and 768, and blank positions to 0. Leading digits
    // count, so "1280x" gives 1280, while "abc  " has none and gives 0.
    for (const Case& c : std::vector<Case>{
             {"00800", "00600", "00000", "01366", QRect(1366, 0, 800, 600), QSize(800, 600)},
             {"01024", "00768", "00000", "01024", QRect(1024, 0, 1024, 768), QSize(1024, 768)},
             {"     ", "     ", "     ", "     ", QRect(0, 0, 1024, 768), QSize(1024, 768)},
             {"1280x", "00000", "00010", "abc  ", QRect(0, 10, 1280, 768), QSize(1280, 768)},
         }) {
        Site s;
        Site::set5(180, c.w);
        Site::set5(185, c.h);
        Site::set5(190, c.top);
        Site::set5(195, c.left);
        EXPECT_EQ(displayGeometry().main, c.main) << c.w;
        EXPECT_EQ(displayGeometry().form, c.form) << c.w;
        DisplayScreen screen;
        EXPECT_EQ(screen.geometry(), c.main);
    }
}

// Follows the way to the script editor in order: the button that appears with sysinit.set, the
// sign-in and its refusals, then the editing and the check of what was saved.
TEST(Display, AdjustAsksForABackOfficeAccountThenEditsTheSiteScript) {
    Site s;
    // Both accounts have the same password, so only smark can explain why CASH is turned away.
    for (auto [code, mark] : {std::pair{"BOSS", 1}, {"CASH", 0}})
        s.data().execute("INSERT INTO USERMARK (logno, logid, smark) VALUES (?, ?, ?)",
                         {std::string(code), hashPassword("pw1"), int64_t{mark}});
    {
        // Built while sysinit.set does not exist, so the button is hidden. The file made next is
        // empty: that it is there is enough.
        Guestview w(*s.display);
        EXPECT_FALSE(w.adjustButton()->isVisibleTo(&w));
    }
    std::ofstream(s.dir / "sysinit.set") << "";
    // An unknown account and a wrong password get the same words, so the answer does not tell
    // which accounts exist. BOSS comes last with the right password, which ends the run of wrong
    // tries before the guesses below.
    for (auto [account, pw, accepted, said] :
         std::vector<std::tuple<const char*, const char*, bool, const char*>>{
             {"NOBODY", "pw1", false, "帳號或密碼不符,請重新輸入"},
             {"BOSS", "wrong", false, "帳號或密碼不符,請重新輸入"},
             {"CASH", "pw1", false, "目前帳號無使用此功能的權限,請洽系統管理員"},
             {"", "", false, "帳號或密碼不符,請重新輸入"},
             {"BOSS", "pw1", true, ""},
         }) {
        SCOPED_TRACE(account);
        // Without this an accepted sign-in, which says nothing, would find the previous case's
        // message in lastText.
        s.drawer.asked.clear();
        AdjustLogin d;
        d.account->setText(account);
        d.password->setText(pw);
        EXPECT_EQ(d.okClick(), accepted);
        EXPECT_EQ(s.lastText(), said);
        EXPECT_TRUE(d.password->text().isEmpty());
    }
    // Guessing is slowed here as at every sign-in: the third wrong password in a row makes BOSS wait.
    hdtest::SignInClock clock;
    // Each try uses a new dialog, so the count of failures must live outside it, with the account.
    for (int i = 0; i < 3; ++i) {
        AdjustLogin d;
        d.account->setText("BOSS");
        d.password->setText("guess");
        EXPECT_FALSE(d.okClick());
    }
    {
        AdjustLogin d;
        d.account->setText("BOSS");
        d.password->setText("pw1");
        // Even the right password is refused during the wait. The test's clock stands still, so
        // the full second is still to go.
        EXPECT_FALSE(d.okClick());
        EXPECT_EQ(s.lastText(), "此帳號登入失敗次數過多,請於 1 秒後再試");
    }

    Guestview w(*s.display);
    EXPECT_TRUE(w.adjustButton()->isVisibleTo(&w));
    EXPECT_EQ(w.adjustButton()->toolTip(), "調整劃面");
    bool signedIn = false;
    QStringList edited;
    // Both callbacks are replaced, so no sign-in dialog or editor opens; edited records each path
    // the editor would have been given.
    w.askAccount = [&] { return signedIn; };
    w.editor = [&](const QString& p) {
        edited << p;
        return true;
    };
    w.adjustClick();  // nobody signed in: nothing opens
    EXPECT_TRUE(edited.isEmpty());
    signedIn = true;
    w.adjustClick();
    EXPECT_EQ(s.lastText(), "欄位名稱及程式調整檔(" + w.scriptPath().toStdString() + "),不存在");
    // The script host prepares what the editor saved: a syntax error is said with its line.
    std::ofstream(w.scriptPath().toStdString()) << "// relabels the display\nooKey.tamount.caption = ;\n";
    // The editor's true lets the form go on to compile. Exactly one path in edited also shows that
    // the click with no script file never reached the editor.
    w.adjustClick();
    EXPECT_EQ(edited, QStringList{w.scriptPath()});
    ASSERT_GE(s.drawer.asked.size(), 2u);
    EXPECT_EQ(s.drawer.asked[s.drawer.asked.size() - 2].text,
              "按確定編譯程式" + w.scriptPath().toStdString());
    // rfind from position 0 only matches at the start, so this is a test of how the message
    // begins.
    EXPECT_EQ(s.lastText().rfind("程式" + w.scriptPath().toStdString() + "編寫錯誤,請修正", 0), 0u)
        << s.lastText();
    EXPECT_NE(s.lastText().find("2"), std::string::npos);  // the line
}

TEST(Display, ScreenshotWithLinesAndTheMemberPanel) {
    Site s;
    Globals& g = globals();
    g.flags.setNmark("", 252, 1, "0");
    Site::set5(238, "1");
    s.data().execute(
        "INSERT INTO GOODS (goodno, goodname) VALUES ('T1', '平日計時兩小時'), ('D1', '冰美式咖啡'), "
        "('D2', '鮮奶茶(大杯)'), ('S1', '洋芋片')");
    s.data().execute(
        "INSERT INTO CTM (ctmno, ctmname, vipno, mobtel, attention, prepay, enddate) VALUES "
        "('M001', '王小明', '8860001234', '0912-345-678', '王媽媽', 1500, '2030-12-31')");
    // The lines add up to the amount due: 2 x 180 + 65 + 2 x 55 + 3 x 30 - 10 = 615.
    LineSync sync;
    sync.lines = {line(1, "T1", "2", "180"), line(2, "D1", "1", "65"), line(3, "D2", "2", "55"),
                  line(4, "S1", "3", "30"), line(5, "D1", "1", "-10")};
    sync.current = 4;
    sync.itemcount = 5;
    sync.tamount = Decimal(615);
    sync.member = memberBlock("M001");
    ASSERT_TRUE(syncLines(sync));
    ASSERT_TRUE(showTicketCheckin(memberBlock("M001"), 7));
    ASSERT_TRUE(showPayment(Decimal(615), Decimal(1000), Decimal(385)));
    g._xverno = "0.1.0";
    // Three colour parts packed in one number, the first in the lowest byte.
    g._xformrgb = Decimal(208 + 256 * 222 + 65536 * 253);
    // A short period, to have the form's timer refresh well ahead of the picture taken at 300 ms.
    Site::set5(231, "0.05 ");
    Guestview w(*s.display);
    w.resize(1024, 768);
    // Opened as the program opens it; taken after its first refresh.
    QImage shot;
    // Set up before run(), which does not return until done() is called from here. With the form
    // as context the call is dropped if the form goes first.
    QTimer::singleShot(300, &w, [&] {
        shot = w.grab().toImage();
        w.done(QDialog::Accepted);
    });
    w.run();
    EXPECT_EQ(shot.size(), QSize(1024, 768));
    // Nothing here calls refresh by hand, so the five lines prove that the running form read them
    // itself.
    EXPECT_EQ(w.list()->count(), 5);
    EXPECT_TRUE(shot.save(
        QString::fromStdString((hdtest::binDir().parent_path() / "display-guestview.png").string())));
}

// The weights belong to one press only: showWeighing puts them up and the next syncLines takes
// them away, so a weighing has to be written after its line.
TEST(Display, TheWeightsOfAWeighedPressUntilTheNextWriteOfTheLines) {
    Site s;
    Globals& g = globals();
    g.flags.setNmark("", 250, 1, "3");
    s.data().execute("INSERT INTO GOODS (goodno, goodname) VALUES ('W1', '土雞'), ('G1', '紅茶')");
    LineSync sync;
    sync.lines = {line(1, "W1", "2.5", "200")};
    sync.current = 0;
    sync.itemcount = 1;
    sync.tamount = Decimal(500);
    ASSERT_TRUE(syncLines(sync));
    // The three weights fit the line: 3 - 0.5 = 2.5, and 2.5 x 200 = 500.
    ASSERT_TRUE(showWeighing(scrLine2(*Decimal::parse("2.5"), Decimal(200), "2斤8兩"),
                             {Decimal(3), *Decimal::parse("0.5"), *Decimal::parse("2.5"), "斤"}));
    Guestview w(*s.display);
    w.resize(1024, 768);
    // isVisible, unlike isVisibleTo, is true only when the form itself is open.
    w.show();
    w.refresh();
    EXPECT_TRUE(w.weightBand()->isVisible());
    EXPECT_EQ(text(w, "wqty1"), "3斤");
    EXPECT_EQ(text(w, "wqty2"), "0.5斤");
    EXPECT_EQ(text(w, "wqty3"), "2.5斤");
    EXPECT_EQ(text(w, "scr_line2"), "2.500(2斤8兩) X 200=500");
    const QImage shot = w.grab().toImage();
    EXPECT_EQ(shot.size(), QSize(1024, 768));
    EXPECT_TRUE(shot.save(
        QString::fromStdString((hdtest::binDir().parent_path() / "display-guestview-weighed.png").string())));
    // The next line typed or pressed elsewhere: no weights.
    sync.lines.push_back(line(2, "G1", "1", "30"));
    sync.current = 1;
    ASSERT_TRUE(syncLines(sync));
    w.refresh();
    EXPECT_FALSE(w.weightBand()->isVisible());
}

// The mode given to the constructor outweighs the setting: the picture takes the member block's
// place, while lines, amount and stop flag work as on the cashier's display.
TEST(Display, TheRestaurantDisplayShowsTheOrderWithoutTheMemberBlock) {
    Site s;
    Site::set5(238, "1");  // the cashier's display would show the member block
    globals().flags.setNmark("", 252, 1, "0");
    s.data().execute("INSERT INTO GOODS (goodno, goodname) VALUES ('G1', '牛肉麵'), ('G2', '紅茶')");
    // As the table screen leaves the row before it starts the display, then the order's lines.
    ASSERT_TRUE(blankHandoverRow(s.free(), 1));
    LineSync sync;
    sync.lines = {line(1, "G1", "2", "150"), line(2, "G2", "1", "30")};
    sync.current = 1;
    sync.itemcount = 2;
    sync.tamount = Decimal(330);
    ASSERT_TRUE(syncLines(sync));
    Guestview w(*s.display, nullptr, DisplayMode::Restaurant);
    EXPECT_EQ(w.objectName(), "rnview2");
    w.resize(1024, 768);
    w.show();
    w.refresh();
    EXPECT_FALSE(w.memberPanel()->isVisible());
    EXPECT_TRUE(w.picture()->isVisible());
    EXPECT_EQ(w.list()->count(), 2);
    EXPECT_EQ(text(w, "tamount").find("330") != std::string::npos, true);
    const QImage shot = w.grab().toImage();
    EXPECT_TRUE(
        shot.save(QString::fromStdString((hdtest::binDir().parent_path() / "display-rnview2.png").string())));
    // It stops on the flag as the cashier's display does.
    s.free().execute("UPDATE SCR2_DATA SET autoexit = -1");
    // -1 is the value that stops the display; at 0 and at 1 it goes on.
    w.refresh();
    EXPECT_EQ(w.exitReason(), Guestview::Exit::Flag);
}

}  // namespace
