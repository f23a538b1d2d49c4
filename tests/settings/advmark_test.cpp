// The advanced settings window, offscreen: its tab rows and pages, the save with the desk check,
// the widths typed against the widths stored, the numbering rows' counters with a second station,
// the masked keys, and the buttons that reach out of the window.
#include "settings/advmark.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QLayout>
#include <QPrinterInfo>
#include <QTabBar>
#include <filesystem>
#include <fstream>

#include "core/auditlog.h"
#include "core/globals.h"
#include "core/settings_file.h"
#include "platform/script/script_host.h"
#include "platform/text/cp950.h"
#include "settings/windows.h"
#include "settings_site.h"
#include "support/settings_access.h"
#include "ui/controls/tab_rows.h"
#include "ui/dialogs/text_editor.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/site_scripts.h"
#include "ui/forms/window_table.h"
#include "ui/reports/printer.h"
#include "ui/reports/report_dispatch.h"

using namespace hd;
using namespace hd::settings;
namespace fs = std::filesystem;
using Site = hdtest::SettingsSite;
using hdtest::option;
using hdtest::press;
using hdtest::runChild;
using hdtest::text;
using hdtest::type;

namespace {

// Typing into a box key by key over what it holds: held to its validator, as the keys are.
void typeIn(QLineEdit* box, const QString& t) {
    // Clears and fills the box through its edit operations, so the validator rules on each
    // character in turn: "12a" typed into a digits-only box leaves "12". setText would not be held
    // to the validator.
    box->selectAll();
    box->del();
    for (QChar c : t) box->insert(QString(c));
    // Marks the box as edited by hand, whatever state the insertions left the flag in.
    box->setModified(true);
}

// Reads the whole file at once. A file that cannot be opened reads as an empty string, without an
// error.
std::string fileText(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Goes from the outside in: the captions and their order, the link between tab and page in both
// directions, the setting table behind the pages, and last the real sizes with the window shown.
TEST(Advmark, TwentyNinePagesInTabRowsThatFitTheScreenLookedAt) {
    Site s;
    Advmark w;
    EXPECT_EQ(w.pcondflag, 3);
    EXPECT_EQ(w.windowTitle(), "進階系統參數設定");
    const QStringList tabs = {"發票精靈", "出勤精靈", "票券精靈", "收支精靈", "進貨精靈", "點數精靈",
                              "預收精靈", "借還精靈", "寄倉精靈", "場地租借", "報表精靈", "跨夜精靈",
                              "會員匯入", "提醒精靈", "雙 螢 幕", "照相精靈", "權限精靈", "電子發票",
                              "請假精靈", "入場精靈", "預約精靈", "價目精靈", "桌位精靈", "異動紀錄",
                              "上傳精靈", "下載精靈", "預留精靈", "商品按鈕", "製程點餐"};
    ui::TabRows* rows = w.tabRows();
    ASSERT_NE(rows, nullptr);
    // Asserted, not expected, because the loop below asks for one tab per caption.
    ASSERT_EQ(rows->count(), tabs.size());
    EXPECT_EQ(rows->rowCount(), 3);
    // The window is not shown yet, so isVisible would be false in any case; isVisibleTo tells
    // whether the bar would appear once the window does.
    EXPECT_FALSE(w.pages()->tabBar()->isVisibleTo(&w));
    // Tabs count from 1 and the list from 0: tabs[17], "電子發票", is tab 18, the number that page(18)
    // takes too.
    for (int i = 0; i < tabs.size(); ++i) EXPECT_EQ(rows->tab(i + 1)->text(), tabs[i]);
    // A tab shows its page; a page shown otherwise checks its tab.
    rows->tab(18)->click();
    EXPECT_EQ(w.pages()->currentWidget(), w.page(18));
    w.showPage(3);
    EXPECT_TRUE(rows->tab(3)->isChecked());
    EXPECT_FALSE(rows->tab(18)->isChecked());
    // Every page but the last opens with its module switch.
    for (int p = 1; p <= 26; ++p) {
        // Stays null when a page has no option in its first row, which the assertion after the
        // loop turns into a failure naming the page.
        const SettingDef* first = nullptr;
        for (const SettingDef& d : advmarkTable().defs)
            if (d.page == p && d.row == 1 && d.kind == Kind::Option) first = &d;
        ASSERT_NE(first, nullptr) << p;
        // rfind with start 0 can match only at the very beginning, so this is a test for the
        // prefix "[01]".
        EXPECT_EQ(std::string(first->caption).rfind("[01]", 0), 0u) << p;
        EXPECT_STREQ(first->options[1], "啟動") << p;
    }
    EXPECT_TRUE(w.page(27)->findChildren<QWidget*>().isEmpty());
    // Nothing on any page makes the window grow past the screen.
    for (int p = 1; p <= 29; ++p)
        if (w.page(p)->layout()) {
            // A page without a layout has no minimum to ask for, hence the condition around this.
            // The 980 leaves some room inside the 1010 allowed below for the whole window.
            EXPECT_LE(w.page(p)->layout()->minimumSize().width(), 980) << "page " << p;
        }
    w.show();
    for (int p = 1; p <= 29; ++p) {
        w.showPage(p);
        // Lets the pending layout and resize events run, so that the sizes read next are those
        // with this page up.
        QApplication::processEvents();
        EXPECT_LE(w.width(), 1010) << p;
        EXPECT_LE(w.height(), 750) << p;
    }
    w.showPage(1);
    hdtest::screenshot(w, "advmark_tabs.png");
    for (int page : {3, 6, 7, 15, 18, 25, 26, 28, 29}) {
        w.showPage(page);
        hdtest::screenshot(w, ("advmark_page" + std::to_string(page) + ".png").c_str());
    }
}

TEST(Advmark, AFreshFolderSavedUnchangedKeepsEveryCharacter) {
    Site s;
    // A copy taken before the window exists, so the comparisons after the save do not depend on
    // anything the window did to the live settings.
    const core::SettingsValues before = s.g();
    Advmark w;
    // Reading all controls back straight after opening must give what was loaded; a control that
    // altered its value on the way would count as an edit.
    EXPECT_EQ(w.values(), w.loaded());
    // A new site's fill shows as not set, and stays as it stands; a number shows its zeros.
    EXPECT_EQ(text(w, "text5_28")->text(), QString());
    EXPECT_EQ(text(w, "text7_182")->text(), QString());
    EXPECT_EQ(text(w, "text5_175")->text(), "000");
    press(w, "okbtn");
    EXPECT_EQ(s.said(), "進階參數更新完成,請關閉本系統,重新進入");
    EXPECT_EQ(w.result(), QDialog::Accepted);
    const core::SettingsValues file = s.onFile();
    // Nothing was changed, so nothing is written: the seat count keeps its "00" as stored.
    for (const char* str : {"4", "5", "6", "7", "8"}) {
        EXPECT_EQ(s.g().flags.text(str), before.flags.text(str)) << str;
        EXPECT_EQ(file.flags.text(str), before.flags.text(str)) << str;
    }
    EXPECT_EQ(s.g().flags.getNmark("5", 379, 2), "00");
    // The file holds the keys: readable by this user alone.
    EXPECT_EQ(fs::status(s.g().settingsPath()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

// Fills the places this window must leave alone with recognisable text, changes one option in each
// of strings 4 to 8, saves, and compares those places in memory and on file.
TEST(Advmark, TheSaveWritesNoAuditRowAndKeepsWhatOthersOwn) {
    Site s;
    // With the log off, the row count would stand still whatever the save did, and the comparison
    // of counts would prove nothing.
    s.g().flags.setNmark("", 104, 1, "1");  // the log on
    core::Crtzdlog();
    // Every kept place of strings 4 to 8 busy, so a save that touched one would show.
    auto& f = s.g().flags;
    f.setNmark("4", 1, 399, std::string(399, 'k'));
    f.setNmark("5", 321, 52, std::string(52, 'g'));
    f.setNmark("5", 381, 20, "SELLER0001POS0000001");
    f.setNmark("6", 229, 31, "1" + std::string(30, 'S'));
    f.setNmark("6", 261, 10, "AB12345678");
    f.setNmark("6", 331, 2, "QQ");
    f.setNmark("7", 228, 273, std::string(273, 'u'));
    f.setNmark("8", 227, 274, std::string(274, 'd'));
    // f is a reference to the live flags, which the save changes, so the comparison needs a real
    // copy, taken after the last fill.
    const core::Flags before = f;
    // Puts the filled strings on file before the window opens, so that memory and file start out
    // equal.
    ASSERT_TRUE(hdtest::saveSettings(s.g().settingsPath(), s.g()));
    Advmark w;
    // A control's name carries its string and place, and option n stores the digit n - 1: option 2
    // of opkey5_1 puts "1" at place 1 of string 5.
    option(w, "opkey5_1", 2);
    option(w, "opkey4_400", 2);
    option(w, "opkey6_1", 2);
    option(w, "opkey7_1", 2);
    option(w, "opkey8_1", 2);
    const long long logged = s.rows("SELECT COUNT(*) FROM SYSZDLOG");
    press(w, "okbtn");
    EXPECT_EQ(s.rows("SELECT COUNT(*) FROM SYSZDLOG"), logged);
    const core::SettingsValues file = s.onFile();
    // as_const gives both pointers the same type, since file is const already; the braced list
    // could not be deduced from two different types.
    for (const core::Flags* flags : {&std::as_const(s.g().flags), &file.flags}) {
        EXPECT_EQ(flags->getNmark("4", 1, 399), before.getNmark("4", 1, 399));
        EXPECT_EQ(flags->getNmark("5", 321, 52), before.getNmark("5", 321, 52));
        EXPECT_EQ(flags->getNmark("5", 381, 120), before.getNmark("5", 381, 120));
        EXPECT_EQ(flags->getNmark("6", 229, 31), before.getNmark("6", 229, 31));
        EXPECT_EQ(flags->getNmark("6", 261, 10), before.getNmark("6", 261, 10));
        // Compares to the end of the string, places 331 to 500, though only the first two were
        // filled above.
        EXPECT_EQ(flags->getNmark("6", 331, 170), before.getNmark("6", 331, 170));
        EXPECT_EQ(flags->getNmark("7", 228, 273), before.getNmark("7", 228, 273));
        EXPECT_EQ(flags->getNmark("8", 227, 274), before.getNmark("8", 227, 274));
        for (const char* str : {"", "2", "3", "9", "0"}) EXPECT_EQ(flags->text(str), before.text(str)) << str;
        // These five show that the save took place; without them, untouched neighbours could also
        // mean that nothing was written.
        EXPECT_EQ(flags->getNmark("5", 1, 1), "1");
        EXPECT_EQ(flags->getNmark("4", 400, 1), "1");
        EXPECT_EQ(flags->getNmark("6", 1, 1), "1");
        EXPECT_EQ(flags->getNmark("7", 1, 1), "1");
        EXPECT_EQ(flags->getNmark("8", 1, 1), "1");
    }
}

// The four rounds share one site, so each starts from what the round before stored. The seat count
// is two places wide: 1 is stored as " 1" and 10 as "10", while an unchanged zero keeps its "00".
TEST(Advmark, TheDeskCheckRefusesNoSeatsWhileDesksAreOn) {
    Site s;
    struct Case {
        bool desks;
        int seats;
        bool saved;
        const char* stored;
    };
    for (const Case& c : {Case{false, 0, true, "00"}, Case{true, 0, false, "00"}, Case{true, 1, true, " 1"},
                          Case{true, 10, true, "10"}}) {
        SCOPED_TRACE(std::to_string(c.desks) + "/" + std::to_string(c.seats));
        // The snapshots are taken anew in each round, because the accepted rounds change the
        // settings and the file.
        const core::Flags before = s.g().flags;
        const std::string fileBefore = fileText(s.g().settingsPath());
        const size_t asked = s.drawer.asked.size();
        Advmark w;
        w.show();
        option(w, "opkey5_378", c.desks ? 2 : 1);
        w.control<ui::Spin>("spin5_379")->setValue(c.seats);
        option(w, "opkey5_1", 2);
        // Put up before OK is pressed, so that the refused round can show that the message does
        // not move the window to another page.
        w.showPage(12);
        press(w, "okbtn");
        EXPECT_EQ(w.result() == QDialog::Accepted, c.saved);
        if (!c.saved) {
            // Exactly one message, and asserted because back() below needs an element.
            ASSERT_EQ(s.drawer.asked.size(), asked + 1);
            EXPECT_EQ(s.drawer.asked.back().kind, 'S');
            EXPECT_EQ(s.said(), "桌位精靈啟動時，人數最少需1人，請重新設定");
            EXPECT_EQ(s.g().flags, before);
            EXPECT_EQ(fileText(s.g().settingsPath()), fileBefore);
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(w.pages()->currentWidget(), w.page(12));  // the page stays
            EXPECT_EQ(w.control<ui::Spin>("spin5_379")->value(), 0);
            // A refused round stores nothing, so the checks of stored text below are skipped and
            // its `stored` entry is not used.
            continue;
        }
        EXPECT_EQ(s.g().flags.getNmark("5", 379, 2), c.stored);
        EXPECT_EQ(s.onFile().flags.getNmark("5", 379, 2), c.stored);
        EXPECT_EQ(s.g().flags.getNmark("5", 378, 1), c.desks ? "1" : "0");
    }
}

// The kind is one digit, '0' to '4', shown as options 1 to 5: '3' opens with option 4 chosen. Each
// kind must come back from a save unchanged when only another option was set.
TEST(Advmark, TheLinkedBackOfficeOpensAsStoredAndSurvivesASave) {
    Site s;
    for (char kind : std::string("01234")) {
        SCOPED_TRACE(std::string(1, kind));
        s.g().flags.setNmark("7", 223, 1, std::string(1, kind));
        s.g().flags.setNmark("8", 216, 1, std::string(1, kind));
        ASSERT_TRUE(hdtest::saveSettings(s.g().settingsPath(), s.g()));  // as the file holds them
        Advmark w;
        EXPECT_EQ(w.control<ui::OpKey>("opkey7_223")->value(), kind - '0' + 1);
        EXPECT_EQ(w.control<ui::OpKey>("opkey8_216")->value(), kind - '0' + 1);
        option(w, "opkey7_1", 2);  // another item of the page changed
        ASSERT_TRUE(w.okClick());
        EXPECT_EQ(s.g().flags.getNmark("7", 223, 1), std::string(1, kind));
        EXPECT_EQ(s.g().flags.getNmark("8", 216, 1), std::string(1, kind));
        EXPECT_EQ(s.onFile().flags.getNmark("7", 223, 1), std::string(1, kind));
    }
    // A kind picked is stored as picked.
    Advmark w;
    // Option 5 is stored as "4" and option 3 as "2", the reverse of the reading above.
    option(w, "opkey7_223", 5);
    option(w, "opkey8_216", 3);
    ASSERT_TRUE(w.okClick());
    EXPECT_EQ(s.g().flags.getNmark("7", 223, 1), "4");
    EXPECT_EQ(s.g().flags.getNmark("8", 216, 1), "2");
}

// Each case follows one text through two limits: what the box accepts while typing, then what its
// places can hold. Of 26 letters typed into text5_8 the box keeps 20, and the 10 places store
// "ABCDEFGHIJ". Blanks at the ends show in the box but are trimmed for storage, so " usd " becomes
// "usd"; a short text is filled up with blanks, so "50" in three places is "50 ".
TEST(Advmark, WhatIsTypedIsStoredToTheWidthOfItsPlaces) {
    Site s;
    struct Case {
        const char* box;
        QString typed;
        QString shown;  // what the box holds after typing
        const char* string;
        int pos, len;
        std::string stored;
    };
    const QString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const QString key71 = QString("k").repeated(71);
    for (const Case& c : {
             Case{"text5_8", letters, letters.left(20), "5", 8, 10, "ABCDEFGHIJ"},
             Case{"text5_73", " usd ", " usd ", "5", 73, 3, "usd"},
             Case{"text5_73", "ABCD", "ABCD", "5", 73, 3, "ABC"},
             Case{"text5_149", QString("1").repeated(30), QString("1").repeated(24), "5", 149, 5, "11111"},
             Case{"text5_231", "123456", "123456", "5", 231, 5, "12345"},
             Case{"text5_236", "100", "100", "5", 236, 2, "10"},
             Case{"text8_212", "1000", "1000", "8", 212, 3, "100"},
             Case{"text8_212", "50", "50", "8", 212, 3, "50 "},
             Case{"text7_2", key71, key71.left(70), "7", 2, 90, std::string(70, 'k') + std::string(20, ' ')},
             Case{"text8_92", " secret ", " secret ", "8", 92, 90, cp950::pad("secret", 90)},
             Case{"text5_87", "12a", "12", "5", 87, 5, "12   "},  // digits only: the letter refused
             Case{"text5_87", "250", "250", "5", 87, 5, "250  "},
             Case{"text5_175", "123456", "12345", "5", 175, 3, "123"},
             Case{"text5_168", "23:30", "23:30", "5", 168, 5, "23:30"},
         }) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed.toStdString());
        // A new window for each case, so that a box starts from the stored settings and not from
        // the text typed in the case before.
        Advmark w;
        typeIn(text(w, c.box), c.typed);
        EXPECT_EQ(text(w, c.box)->text(), c.shown);
        ASSERT_TRUE(w.okClick());
        EXPECT_EQ(s.g().flags.getNmark(c.string, c.pos, c.len), c.stored);
    }
    // A key that opens longer than may be typed is kept whole until an edit shortens it.
    s.g().flags.setNmark("7", 92, 90, std::string(90, 'z'));
    // The window reads the settings when it is built, so the 90 characters had to be set before
    // this.
    Advmark w;
    auto* key = text(w, "text7_92");
    EXPECT_EQ(key->text().size(), 90);
    // Selects all 90 characters, so the insertion replaces them with "new". Of the 80 letters that
    // follow, 67 fit before the box reaches 70 and the other 13 are refused.
    key->setSelection(0, 90);
    key->insert("new");
    key->end(false);
    for (int k = 0; k < 80; ++k) key->insert("n");
    EXPECT_EQ(key->text().size(), 70);

    // "是" first: the first option stores '0'.
    for (const char* name : {"opkey5_115", "opkey5_117", "opkey5_179", "opkey7_222"}) {
        SCOPED_TRACE(name);
        Advmark y;
        option(y, name, 1);
        ASSERT_TRUE(y.okClick());
        // Dropping the five letters of "opkey" leaves the string and the place: "opkey5_115" gives
        // "5" and 115.
        const QString n = QString(name).mid(5);  // "5_115"
        const std::string str = n.section('_', 0, 0).toStdString();
        const int pos = n.section('_', 1).toInt();
        EXPECT_EQ(s.g().flags.getNmark(str, pos, 1), "0");
        // A second window reads back what the first one stored. Going to "0" and then to "1" makes
        // the check independent of the value the setting had at the start.
        Advmark again;
        EXPECT_EQ(again.control<ui::OpKey>(name)->button(1)->text(), "是");
        option(again, name, 2);
        ASSERT_TRUE(again.okClick());
        EXPECT_EQ(s.g().flags.getNmark(str, pos, 1), "1");
    }
}

TEST(Advmark, TheProviderLinkSettingsSavedMeanwhileStayAndMoreFollowsTheChannel) {
    Site s;
    int opened = 0;
    std::string sellerId = "SELLER0001";
    // setunimark as its subsystem gives it: its places of strings 5 and 6, saved at once.
    ui::registerWindow("setunimark", "", [&](QWidget*, const QVariantList& a) {
        ++opened;
        EXPECT_TRUE(a.isEmpty());
        core::Globals& g = core::globals();
        core::SettingsValues edited = g;
        edited.flags.setNmark("5", 381, 20, sellerId + "POS0000001");
        edited.flags.setNmark("6", 229, 31, "1" + std::string(30, '7'));
        std::string error;
        // The ranges name first and last place, where setNmark takes a start and a length: 20
        // places from 381 end at 400, and 31 from 229 end at 259.
        EXPECT_TRUE(core::SettingsFile::update(g.settingsPath(), g, edited,
                                               {{{"5", 381, 400}, {"6", 229, 259}}, {}, {}}, &error))
            << error;
        return QVariant();
    });
    s.g().flags.setNmark("6", 98, 1, "2");
    {
        // The third argument is the page to open on.
        Advmark w(nullptr, nullptr, {0, 0, 18});  // opened on the e-invoice page
        EXPECT_EQ(w.pages()->currentWidget(), w.page(18));
        QPushButton* more = w.button("morebtn");
        // isHidden is used because this window is never shown: isVisible would be false for the
        // button in both states.
        EXPECT_FALSE(more->isHidden());
        option(w, "opkey6_98", 1);
        // The button follows the option as soon as it is chosen, before a save; of the three, only
        // the third shows it.
        EXPECT_TRUE(more->isHidden());
        option(w, "opkey6_98", 2);
        EXPECT_TRUE(more->isHidden());
        option(w, "opkey6_98", 3);
        EXPECT_FALSE(more->isHidden());
        press(w, "morebtn");
        EXPECT_EQ(opened, 1);
        press(w, "cancelbtn");
    }
    for (const core::Flags& f : {s.g().flags, s.onFile().flags}) {
        EXPECT_EQ(f.getNmark("5", 381, 20), "SELLER0001POS0000001");
        EXPECT_EQ(f.getNmark("6", 229, 31), "1" + std::string(30, '7'));
    }
    sellerId = "SELLER0002";
    s.g().flags.setNmark("6", 98, 1, "0");
    {
        Advmark w;
        EXPECT_TRUE(w.button("morebtn")->isHidden());
        option(w, "opkey6_98", 3);
        // From here the seller in memory and on file is newer than the one this window read at
        // opening, so the OK below has to save its own two changes around it.
        press(w, "morebtn");
        option(w, "opkey6_1", 2);
        press(w, "okbtn");
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    for (const core::Flags& f : {s.g().flags, s.onFile().flags}) {
        EXPECT_EQ(f.getNmark("5", 381, 20), "SELLER0002POS0000001");
        EXPECT_EQ(f.getNmark("6", 229, 31), "1" + std::string(30, '7'));
        EXPECT_EQ(f.getNmark("6", 98, 1), "2");
        EXPECT_EQ(f.getNmark("6", 1, 1), "1");
    }
    // The registered function refers to this test's local variables, so it must not outlive them.
    ui::unregisterWindow("setunimark");
}

// The current numbers live in the tables SEQNO and HKSEQNO and not in the flags, and they are
// written as each box is done with, not at OK.
TEST(Advmark, CurrentNumbersAreWrittenWhenLeftAndAskWhenTakenElsewhere) {
    Site s;
    s.setField("SEQNO", "inpseqno", "A00010");
    s.g().flags.setNmark("5", 76, 1, "0");
    {
        Advmark w;
        type(text(w, "tickseqno"), "T00005");
        type(text(w, "rsseqno1"), "R00009");
        type(text(w, "srestseqno"), "L00012");
        // Cancel does not take back the three numbers: they are expected in their tables below.
        press(w, "cancelbtn");
    }
    EXPECT_EQ(s.field("HKSEQNO", "tickseqno"), "T00005");
    EXPECT_EQ(s.field("HKSEQNO", "rsseqno1"), "R00009");
    EXPECT_EQ(s.field("SEQNO", "srestseqno"), "L00012");
    EXPECT_EQ(s.g().flags.getNmark("5", 1, 320), s.onFile().flags.getNmark("5", 1, 320));

    // Another station takes purchase numbers after the window opened: the write asks.
    Advmark w;
    auto* box = text(w, "inpseqno");
    EXPECT_EQ(box->text(), "A00010");
    // A separate process plays the second station and takes two numbers, moving the counter from
    // A00010 to A00012 while the box still shows A00010.
    runChild({"take", s.dir(), "2", "inpseqno"});
    s.drawer.answers = {core::kNo};
    type(box, "A00050");
    box->commitToData();
    EXPECT_EQ(s.drawer.asked.back().kind, 'Y');
    EXPECT_TRUE(s.saidPart("A00012")) << s.said();
    // With No the counter stays where the other station left it, and the typed A00050 is dropped.
    EXPECT_EQ(s.field("SEQNO", "inpseqno"), "A00012");
    s.drawer.answers = {core::kYes};
    // Moves the counter on once more, to A00013, before the second try; with Yes the typed number
    // is stored over it.
    runChild({"take", s.dir(), "1", "inpseqno"});
    type(box, "A00050");
    box->commitToData();
    EXPECT_EQ(s.field("SEQNO", "inpseqno"), "A00050");

    // The period modes leave the counter alone.
    for (int mode : {3, 4}) {
        Advmark m;
        option(m, "opkey5_76", mode);
        ASSERT_TRUE(m.okClick());
        // Options 3 and 4 are stored as "2" and "3", one less than their number.
        EXPECT_EQ(s.g().flags.getNmark("5", 76, 1), std::to_string(mode - 1));
        EXPECT_EQ(s.field("SEQNO", "inpseqno"), "A00050");
    }
}

// Enters three recognisable keys, one through the on-screen keyboard and two by typing, then
// searches for them in the error output, the messages and the log table.
TEST(Advmark, KeysAreMaskedAndSaidNowhere) {
    Site s;
    s.g().flags.setNmark("", 104, 1, "1");  // the log on
    core::Crtzdlog();
    const std::string qr = "QRKEY-5f3a9c", up = "UPKEY-7d21", enc = "ENCKEY-0b44";
    // Capturing starts before the window is built and ends after its block has closed, so output
    // from opening, saving and destroying it is included.
    testing::internal::CaptureStderr();
    {
        Advmark w;
        for (const char* box : {"text6_3", "text7_2", "text7_92", "text8_2", "text8_92"})
            EXPECT_EQ(text(w, box)->echoMode(), QLineEdit::Password) << box;
        EXPECT_EQ(text(w, "text6_53")->echoMode(), QLineEdit::Normal);

        // The QR key is the keyboard's target, masked; the cloud keys and the photo folder are not.
        std::vector<ui::KeyboardCall> calls;
        // Stands in for the on-screen keyboard: it records what it was asked for and answers with
        // the key, as if it had been typed there.
        ui::setKeyboardRunner([&](const ui::KeyboardCall& c) -> std::optional<db::Value> {
            calls.push_back(c);
            return db::Value(qr);
        });
        w.show();
        // Focus goes to a box only in an active window and on a page that is showing, which is why
        // the window is activated and the page changed before setFocus.
        w.activateWindow();
        w.showPage(18);
        text(w, "text6_3")->setFocus();
        QApplication::processEvents();
        EXPECT_TRUE(w.pobjname.endsWith("text6_3")) << w.pobjname.toStdString();
        press(w, "keyboardbtn");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_TRUE(calls[0].masked);
        EXPECT_TRUE(calls[0].value.isText());  // the box's own type
        EXPECT_EQ(text(w, "text6_3")->text().toStdString(), qr);
        for (const char* box : {"text7_2", "text8_92", "text5_240"}) {
            // The fifth character of the name is the string number, which decides the page to
            // show: text7_2 is on 25, text8_92 on 26 and text5_240 on 16.
            w.showPage(QString(box).mid(4, 1).toInt() == 7   ? 25
                       : QString(box).mid(4, 1).toInt() == 8 ? 26
                                                             : 16);
            text(w, box)->setFocus();
            QApplication::processEvents();
            // The target is still the QR key's box, so focusing these boxes did not make them the
            // keyboard's target.
            EXPECT_TRUE(w.pobjname.endsWith("text6_3")) << box;
        }
        w.showPage(25);
        text(w, "text7_182")->setFocus();
        QApplication::processEvents();
        // The counterpart on the same page 25: this box does become the target, so the unchanged
        // name above is not due to focus going unnoticed there.
        EXPECT_TRUE(w.pobjname.endsWith("text7_182"));
        // The runner refers to `calls`, which ends with this block.
        ui::setKeyboardRunner(nullptr);

        typeIn(text(w, "text7_2"), QString::fromStdString(up));
        typeIn(text(w, "text8_92"), QString::fromStdString(enc));
        w.showPage(18);
        hdtest::screenshot(w, "advmark_page18_key.png");
        press(w, "okbtn");
    }
    const std::string err = testing::internal::GetCapturedStderr();
    // Where their readers look, and in the file.
    EXPECT_EQ(s.g().flags.getNmark("6", 3, 50), cp950::pad(qr, 50));
    // Keys are stored filled up with blanks to the full 90 places, so the comparison pads in the
    // same way.
    EXPECT_EQ(s.onFile().flags.getNmark("7", 2, 90), cp950::pad(up, 90));
    EXPECT_EQ(s.onFile().flags.getNmark("8", 92, 90), cp950::pad(enc, 90));
    // Nowhere else.
    for (const std::string& key : {qr, up, enc}) {
        EXPECT_EQ(err.find(key), std::string::npos) << key;
        for (const auto& a : s.drawer.asked) EXPECT_EQ(a.text.find(key), std::string::npos) << a.text;
        int rows = 0;
        // Looks at every column of every row. A null column counts as not containing the key, and
        // returning true goes on to the next row.
        s.g().free->query(hdtest::sql("SELECT * FROM SYSZDLOG"), {}, [&](const db::RowReader& r) {
            ++rows;
            for (int i = 0; i < r.columnCount(); ++i)
                EXPECT_EQ(r.isNull(i) ? std::string::npos : r.text(i).find(key), std::string::npos) << key;
            return true;
        });
        // Guards against a search that passes because the log is empty.
        EXPECT_GE(rows, 1);  // the opening's entry row
    }
}

TEST(Advmark, ThePointsFormulaIsEditedAndPreparedAndMadeFromTheTemplate) {
    Site s;
    const fs::path prg = s.g().workDir / "prg";
    const QString made = QString::fromStdString((prg / "set_point.js").string());
    // Arranges for the next editor to be closed as soon as it opens. It has to be called before
    // the button is pressed, since the press does not return while the modal editor is up.
    auto closeEditor = [] { hdtest::onModal<ui::TextEditor>([](ui::TextEditor& e) { e.done(0); }); };
    Advmark w;

    // Missing, and No: nothing is made.
    s.drawer.answers = {core::kNo};
    press(w, "setpointbtn");
    EXPECT_EQ(s.drawer.asked.back().kind, 'Y');
    EXPECT_EQ(s.said(), "點數計算設定檔(" + made.toStdString() + "),不存在,自動產生設定檔!");
    EXPECT_FALSE(QFileInfo::exists(made));

    // Missing, and Yes: made from the template, edited and prepared.
    s.drawer.answers = {core::kYes};
    closeEditor();
    press(w, "setpointbtn");
    ASSERT_TRUE(QFileInfo::exists(made));
    EXPECT_EQ(s.said(), "請按確定鈕開始編譯程式!");
    // The template earns a point a hundred.
    script::ScriptContext ctx;
    ctx.values = {{"nOut_amt", 250}, {"nUse_point", 0}};
    // Runs the template text itself, not the file just made from it: an amount of 250 with no
    // points used gives 2, the 50 left over earning nothing.
    const script::ScriptResult r = script::ScriptHost::run(pointsFormulaTemplate(), "set_point", ctx);
    ASSERT_TRUE(r.ok) << r.describe().toStdString();
    EXPECT_EQ(r.value.toInt(), 2);

    // Present: edited and prepared; a syntax error is said with its line.
    hdtest::write(prg / "set_point.js", "var nNew_point = ;\n");
    closeEditor();
    press(w, "setpointbtn");
    EXPECT_EQ(s.drawer.asked.back().kind, 'W');
    EXPECT_TRUE(s.saidPart("編寫錯誤")) << s.said();
    hdtest::write(prg / "set_point.js", "var nNew_point = 1;\nnNew_point;\n");
    const size_t asked = s.drawer.asked.size();
    closeEditor();
    press(w, "setpointbtn");
    // Exactly one message more: with the file present there is no question about making it.
    ASSERT_EQ(s.drawer.asked.size(), asked + 1);
    EXPECT_EQ(s.said(), "請按確定鈕開始編譯程式!");

    // Only a back-office user with the settings right changes site programs.
    fs::remove(prg / "set_point.js");
    // The file was removed first, so that a refusal which still went on to make it would show in
    // the check below.
    s.g()._xloginsmark = 0;
    press(w, "setpointbtn");
    EXPECT_EQ(s.said(), "目前帳號無使用此功能的權限,請洽系統管理員");
    EXPECT_FALSE(QFileInfo::exists(made));
}

TEST(Advmark, PrinterChoicesKeepTheNameWhenCancelledAndTheProofsOpenInOrder) {
    Site s;
    // What the replaced printer dialog returns; an empty optional stands for Cancel. It is
    // captured by reference, so each assignment below changes the next answer.
    std::optional<QString> answer = "TicketPrinter";
    ui::reportUi().printerNameDialog = [&](const QString&) { return answer; };
    Advmark w;
    press(w, "prn5_28");
    EXPECT_EQ(text(w, "text5_28")->text(), "TicketPrinter");
    answer = std::nullopt;
    press(w, "prn5_28");
    EXPECT_EQ(text(w, "text5_28")->text(), "TicketPrinter");
    answer = QString("E-Invoice printer with a name longer than forty places");
    press(w, "prn6_53");
    answer = std::nullopt;
    press(w, "prn6_53");
    ASSERT_TRUE(w.okClick());
    EXPECT_EQ(s.g().flags.getNmark("5", 28, 40), cp950::pad("TicketPrinter", 40));
    // The 40 places cut the name in the middle of "than".
    EXPECT_EQ(s.g().flags.getNmark("6", 53, 40), "E-Invoice printer with a name longer tha");
    // The dialog function refers to the local `answer`, so it is taken out once it is no longer
    // needed.
    ui::reportUi().printerNameDialog = nullptr;

    // The proofs, one after another, with the printer of [04] current when this station has it.
    const char* layout = "[report]\ntitle = proof\npaper = 80x100\n\n[detail]\nheight = 6\n";
    for (const char* name : {"rprecpe1", "rprecpe21", "rprecpe22", "rpticktot"})
        hdtest::write(s.g().workDir / "rpt" / (std::string(name) + ".rpl"), layout);
    // The machine running the test may have no printer. Then the name put in the box matches none,
    // and the printer current before must stay current; otherwise the first one found must become
    // current.
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    const QString before = ui::currentPrinter().printerName();
    const QString chosen = printers.isEmpty() ? "No such printer" : printers.first();
    const QString current = printers.isEmpty() ? before : chosen;
    Advmark a;
    // Only put in the box and never saved, so the proofs are expected to go by what the window
    // shows, not by the name stored above.
    text(a, "text6_53")->setText(chosen);
    std::vector<std::pair<QString, QString>> opened;
    // A std::function, so that the handler can pass itself on. It arranges for the next editor
    // before closing the present one, because the next opens as soon as this one is done, and it
    // stops at the third so that no handler is left waiting.
    std::function<void(ui::TextEditor&)> close = [&](ui::TextEditor& e) {
        opened.push_back({QFileInfo(e.path()).baseName(), ui::currentPrinter().printerName()});
        if (opened.size() < 3) hdtest::onModal<ui::TextEditor>(close);
        e.done(0);
    };
    hdtest::onModal<ui::TextEditor>(close);
    press(a, "layout6_53");
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].first, "rprecpe1");
    EXPECT_EQ(opened[1].first, "rprecpe21");
    EXPECT_EQ(opened[2].first, "rprecpe22");
    for (const auto& o : opened) EXPECT_EQ(o.second, current);
    opened.clear();
    hdtest::onModal<ui::TextEditor>([&](ui::TextEditor& e) {
        opened.push_back({QFileInfo(e.path()).baseName(), {}});
        e.done(0);
    });
    press(a, "layout5_28");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, "rpticktot");
}

TEST(Advmark, OpensFromTheWindowTableAfterTheRightOnThePageAsked) {
    Site s;
    registerWindows();
    bool listed = false;
    for (const ui::WindowEntry& e : ui::registeredWindows())
        if (e.name == "advmark") listed = e.caption == "進階參數";
    EXPECT_TRUE(listed);
    // One character for each function, with '1' refusing it; index 32 is the last of the 33.
    s.g()._xfunchklist = std::string(33, '0');
    s.g()._xfunchklist[32] = '1';  // 進階參數 refused
    ui::openWindow("advmark", nullptr);
    EXPECT_EQ(s.said(), "目前帳號無使用此功能的權限,請洽系統管理員");
    s.g()._xfunchklist[32] = '0';

    struct Case {
        QVariantList args;
        int page;
    };
    // The page is the third argument and must be a number: 18 and 26.0 are taken, while the text
    // "18", the numbers 0 and 28, and a list that is too short all open page 1.
    for (const Case& c : {Case{{}, 1}, Case{{1, 2}, 1}, Case{{1, 2, 18}, 18}, Case{{1, 2, 26.0}, 26},
                          Case{{1, 2, QString("18")}, 1}, Case{{1, 2, 28}, 1}, Case{{1, 2, 0}, 1}}) {
        // Zero is no page number, so a window that never opened fails the comparison as well.
        int shown = 0;
        hdtest::onModal<Advmark>([&](Advmark& w) {
            for (int p = 1; p <= 27; ++p)
                if (w.pages()->currentWidget() == w.page(p)) shown = p;
            press(w, "cancelbtn");
        });
        ui::openWindow("advmark", nullptr, c.args);
        EXPECT_EQ(shown, c.page) << c.args.size();
    }

    // At anchor 4 on the designed layout, centred on the others.
    s.g()._xtop4 = 15;
    s.g()._xleft4 = 348;
    for (int mode : {1, 3}) {
        s.g()._checkmode = mode;
        QPoint at;
        hdtest::onModal<Advmark>([&](Advmark& w) {
            // Read while the window is still open, since the object is gone once openWindow
            // returns.
            at = w.pos();
            EXPECT_EQ(w.pxytype, mode == 1 ? 4 : 5);
            press(w, "cancelbtn");
        });
        ui::openWindow("advmark", nullptr);
        if (mode == 1) {
            // QPoint takes x first, so the left edge 348 comes before the top 15.
            EXPECT_EQ(at, QPoint(348, 15));
        }
    }
}

// The save must change memory only when the file could be written: after a failure the old flags,
// the open window and the choice made in it are all still there.
TEST(Advmark, ASettingsFileThatCannotBeWrittenKeepsMemoryAndTheWindow) {
    Site s;
    const core::Flags before = s.g().flags;
    Advmark w;
    w.show();
    option(w, "opkey5_1", 2);
    {
        // The settings cannot be written while this object lives; the end of the block makes them
        // writable again for the second try.
        hdtest::UnwritableSettings unwritable(s.g().workDir);
        press(w, "okbtn");
    }
    // Only the start of the message is compared; what follows the colon is left open.
    EXPECT_EQ(s.said().rfind("設定檔無法寫入:", 0), 0u) << s.said();
    EXPECT_EQ(s.g().flags, before);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.control<ui::OpKey>("opkey5_1")->value(), 2);
    // The same window saves the same choice, without its being entered again.
    press(w, "okbtn");  // written once the file can be
    EXPECT_EQ(s.g().flags.getNmark("5", 1, 1), "1");
    EXPECT_EQ(s.onFile().flags.getNmark("5", 1, 1), "1");
}

}  // namespace
