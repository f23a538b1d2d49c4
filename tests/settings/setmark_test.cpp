// The general settings window, offscreen: its pages pressed by their buttons, its save, the bound
// boxes, and a second station at work meanwhile.
#include "settings/setmark.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QRadioButton>
#include <QValidator>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/globals.h"
#include "core/settings_file.h"
#include "platform/device/invoice_printer.h"
#include "platform/text/cp950.h"
#include "settings/advmark.h"
#include "settings/settitle.h"
#include "settings/windows.h"
#include "settings_site.h"
#include "support/fit_check.h"
#include "support/pty_pair.h"
#include "support/settings_access.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/site_scripts.h"
#include "ui/forms/window_table.h"
#include "ui/reports/report_dispatch.h"

using namespace hd;
using namespace hd::settings;
namespace fs = std::filesystem;

namespace {

using Site = hdtest::SettingsSite;
using hdtest::option;
using hdtest::press;
using hdtest::text;
using hdtest::type;

// Tab captions are checked by position, so an added, dropped or moved page fails here. The count
// is asserted first because the loop indexes the captions by the expected list.
TEST(Setmark, EightPagesInTheirTabOrderWithThePicturesOnEachLookedAt) {
    Site s;
    Setmark w;
    EXPECT_EQ(w.pcondflag, 3);
    EXPECT_EQ(w.windowTitle(), "系統參數設定處理");
    const QStringList tabs = {"系統設定",  "單號設定",  "列印設定",  "前檯設定",
                              "前檯設定2", "周邊設定1", "周邊設定2", "結帳設定"};
    ASSERT_EQ(w.pages()->count(), tabs.size());
    for (int i = 0; i < tabs.size(); ++i) EXPECT_EQ(w.pages()->tabText(i), tabs[i]);
    for (const char* b : {"helpbtn", "keyboardbtn", "okbtn", "cancelbtn"})
        EXPECT_NE(w.button(b), nullptr) << b;
    // Hidden controls are made, and stay hidden.
    EXPECT_TRUE(w.control("chkbox4_8")->isHidden());
    EXPECT_TRUE(w.control("text4_13")->isHidden());
    ui::installTouchTargets();  // as the program does
    // Page numbers are not tab positions: 8 is visited between 4 and 5. Each page gets its own
    // picture, and fit faults are added as failures rather than asserted, so one run reports them
    // for all eight pages.
    for (int page : {1, 2, 3, 4, 8, 5, 6, 7}) {
        w.showPage(page);
        hdtest::screenshot(w, ("setmark_page" + std::to_string(page) + ".png").c_str());
        for (const std::string& f : hdtest::fitFaults(w)) ADD_FAILURE() << "page " << page << ": " << f;
    }
}

TEST(Setmark, AnUntouchedWindowHoldsWhatItOpenedOn) {
    Site s;
    // Every kind with values that are not the defaults.
    auto& f = s.g().flags;
    // Arguments are string suffix, first position counted from 1, length and text; the first
    // string has the empty suffix. Control names carry the same place: opkey1_31 is string 1,
    // position 31. An option control counts from 1 while the stored digit counts from 0, so the
    // "2" here shows as value 3.
    f.setNmark("", 31, 1, "2");
    // One write fills three one-place spinners: 250 gets 3, 251 gets 0 and 252 gets 4.
    f.setNmark("", 250, 3, "304");
    f.setNmark("2", 201, 1, "4");
    f.setNmark("2", 206, 4, " 5.5");  // under the mask "99.9", opened as it stands
    f.setNmark("3", 28, 1, "7");
    // Two controls share these three characters: position 1 is the tick box's "1", and positions 2
    // and 3 are the "12" that combo4_2 shows.
    f.setNmark("4", 1, 3, "112");
    f.setNmark("4", 59, 2, "10");
    f.setNmark("4", 63, 2, "3 ");
    f.setNmark("4", 71, 30, "  歡迎光臨");
    f.setNmark("4", 384, 1, "1");
    f.setNmark("4", 381, 1, "9");  // a digit beyond the six options
    const core::Flags inMemory = f;
    // The values above were set in memory alone, so memory and file may differ from the start.
    // Each is therefore compared with its own earlier copy, not with the other.
    const core::Flags onFile = s.onFile().flags;
    Setmark w;
    EXPECT_EQ(w.values(), w.loaded());
    EXPECT_EQ(w.control<ui::OpKey>("opkey1_31")->value(), 3);
    EXPECT_EQ(w.control<ui::Spin>("spin1_251")->value(), 0);
    EXPECT_EQ(w.control<ui::Combo>("combo4_2")->currentText(), "12");
    EXPECT_EQ(w.control<ui::Combo>("combo4_63")->currentText(), "3");
    EXPECT_EQ(text(w, "text2_206")->text(), " 5.5");
    EXPECT_EQ(w.control<ui::OpKey>("opkey4_381")->value(), 0);  // none shown
    ASSERT_TRUE(w.okClick());
    // Nothing was changed, so nothing is written: every stored character stays as it was, the
    // digit beyond the options, the port "3 ", the leading blanks of a text and of " 5.5" too.
    EXPECT_EQ(f, inMemory);
    // Lengths count bytes of code page 950: two blanks, four characters of two bytes each and
    // twenty blanks of padding make the 30 places.
    EXPECT_EQ(f.getNmark("4", 71, 30), cp950::toCp950(cp950::pad("  歡迎光臨", 30)));
    EXPECT_EQ(s.onFile().flags, onFile);
}

// Values beyond a spinner's range, as an older version or the console stored them: shown and kept
// as stored by a save that leaves them alone; one changed is held to the range.
TEST(Setmark, SpinnersKeepWhatTheyHoldUntilChanged) {
    // The changed column holds the top of the spinner's range, which is what a value beyond it
    // falls to on the first step.
    struct Case {
        bool advanced;
        const char *box, *string;
        int pos;
        const char *stored, *changed;
    };
    const Case cases[] = {{false, "spin1_250", "", 250, "7", "4"},
                          {false, "spin1_252", "", 252, "9", "4"},
                          {true, "spin6_96", "6", 96, "8", "4"},
                          {true, "spin5_379", "5", 379, "25", "10"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        const int len = static_cast<int>(std::strlen(c.stored));
        // Each case runs twice, on a fresh site each time: once saved untouched, once after a
        // step.
        for (bool change : {false, true}) {
            Site s;
            s.g().flags.setNmark(c.string, c.pos, len, c.stored);
            // The child puts the same value into the settings file, so file and memory agree
            // before the window opens. Without it, the untouched run would compare the file with a
            // value it had not been given.
            hdtest::runChild({"flag", s.dir(), c.string, QString::number(c.pos), c.stored});
            // Declared after the site, so the window is destroyed before the site it works on.
            std::unique_ptr<SettingsForm> w;
            if (c.advanced)
                w = std::make_unique<Advmark>();
            else
                w = std::make_unique<Setmark>();
            auto* spin = w->control<ui::Spin>(c.box);
            ASSERT_TRUE(spin);
            EXPECT_EQ(spin->value(), std::atoi(c.stored));  // shown as stored
            // A stored 7 does not go to 6: the step brings it into the range, to 4. In the same
            // way 25 becomes 10.
            if (change) spin->stepBy(-1);                   // one down: held to the range
            ASSERT_TRUE(w->okClick());
            const std::string want = change ? cp950::padLeft(c.changed, len) : std::string(c.stored);
            EXPECT_EQ(s.g().flags.getNmark(c.string, c.pos, len), want);
            EXPECT_EQ(s.onFile().flags.getNmark(c.string, c.pos, len), want);
        }
    }
}

// Settings texts are printed on receipts and the pole display: what code page 950 cannot hold is
// refused where it is typed, by hand or through the keyboard picture.
TEST(Setmark, TextBoxesRefuseWhatCodePage950CannotHold) {
    Site s;
    Setmark w;
    // The box can take the keyboard focus only in a shown and active window, and the focus is also
    // what tells the keyboard button where to write.
    w.show();
    w.activateWindow();
    w.showPage(5);
    auto* box = text(w, "text4_71");
    box->clear();
    box->setFocus();
    QApplication::processEvents();
    for (const QString& key : {QString("歡"), QString("😀"), QString("迎")}) {
        // The character travels as the event's text, with no key code. Events are processed after
        // each key so that a refusal is finished before the next one arrives.
        QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, key);
        QApplication::sendEvent(box, &e);
        QApplication::processEvents();
    }
    EXPECT_EQ(box->text(), "歡迎");
    EXPECT_TRUE(s.saidPart("😀"));
    // Stands in for the keyboard picture. Its answer replaces the whole text of the box, and only
    // the character without a code is dropped: "光😀臨" leaves "光臨" where "歡迎" stood.
    ui::setKeyboardRunner(
        [](const ui::KeyboardCall&) -> std::optional<db::Value> { return db::Value("光😀臨"); });
    press(w, "keyboardbtn");
    // The runner is set for the whole program, not for this window, so it is taken out again
    // before other tests run.
    ui::setKeyboardRunner(nullptr);
    EXPECT_EQ(box->text(), "光臨");
    ASSERT_TRUE(w.okClick());
    EXPECT_EQ(s.onFile().flags.getNmark("4", 71, 30), cp950::toCp950(cp950::pad("光臨", 30)));
}

TEST(Setmark, MaskedBoxesTakeOnlyWhatTheirMaskTakes) {
    Site s;
    Setmark w;
    struct Case {
        const char* box;
        QString typed;
        bool taken;
    };
    // The mask of text2_206 allows two digits, a point and one decimal, so 12.5 passes and 12.55
    // does not. The box text3_105 takes five digits without a point: 99999 passes, 100000 does
    // not.
    for (const Case& c :
         {Case{"text2_206", "5.5", true}, Case{"text2_206", "12.5", true}, Case{"text2_206", "5a", false},
          Case{"text2_206", "12.55", false}, Case{"text3_105", "99999", true},
          Case{"text3_105", "100000", false}, Case{"text3_105", "1.5", false}}) {
        QString t = c.typed;
        int pos = 0;
        // Anything but Acceptable counts as refused, Intermediate included. The validator takes
        // its text and position by non-const reference, hence the local copies.
        EXPECT_EQ(text(w, c.box)->validator()->validate(t, pos) == QValidator::Acceptable, c.taken)
            << c.box << " " << c.typed.toStdString();
    }
}

// The row before the save follows the log switch as it stood, and the row after it follows the new
// value. Switching from 0 to 1 thus gives an END row without a START, and 1 to 0 the reverse.
TEST(Setmark, TheSaveWritesAuditRowsBeforeAndAfterAsTheLogIsOn) {
    Site s;
    struct Case {
        const char *before, *after;
        int start, end;
    };
    for (const Case& c :
         {Case{"0", "1", 0, 1}, Case{"1", "0", 1, 0}, Case{"1", "1", 1, 1}, Case{"0", "0", 0, 0}}) {
        SCOPED_TRACE(std::string(c.before) + "->" + c.after);
        s.g().flags.setNmark("", 104, 1, c.before);
        ASSERT_TRUE(hdtest::saveSettings(s.g().settingsPath(), s.g()));  // as the file holds it
        auto count = [&](const char* cmd) {
            // Until the log table exists there are no rows to count, and querying it would fail.
            // The zero is a long long because both returns of the lambda must have the same type.
            if (!s.g().free->hasTable("SYSZDLOG")) return 0LL;
            return s.rows(
                (std::string("SELECT COUNT(*) FROM SYSZDLOG WHERE cmdname = '") + cmd + "'").c_str());
        };
        // The four cases share one site and its log, so rows pile up; only the growth during this
        // save is compared.
        const long long start = count("s參數設定-START"), end = count("s參數設定-END");
        Setmark w;
        // Options count from 1: stored "1" is option 2 and stored "0" is option 1.
        option(w, "opkey1_104", c.after[0] == '1' ? 2 : 1);
        ASSERT_TRUE(w.okClick());
        EXPECT_EQ(count("s參數設定-START") - start, c.start);
        EXPECT_EQ(count("s參數設定-END") - end, c.end);
        EXPECT_EQ(s.said(), "系統參數更新完成,請關閉本系統,重新進入");
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_EQ(s.onFile().flags.getmark(104, 1), c.after);
    }
}

// The temporary folder is trimmed and given a closing slash unless it has one; the backup folder
// is trimmed but gets no slash. Both memory and file must hold the full folder, here 42 characters
// with its slash.
TEST(Setmark, TheTemporaryFolderEndsWithASlashAndKeepsItsWholeLength) {
    Site s;
    const std::string longer = "/srv/hourdesk/temporary/files/of/station1";  // over 30
    struct Case {
        std::string typed, stored;
    };
    for (const Case& c :
         {Case{" /data/tmp ", "/data/tmp/"}, Case{"/data/tmp/", "/data/tmp/"}, Case{longer, longer + "/"}}) {
        Setmark w;
        type(text(w, "xtemppath"), QString::fromStdString(c.typed));
        type(text(w, "xbkdir"), " HD_BACK ");
        ASSERT_TRUE(w.okClick());
        EXPECT_EQ(s.g()._xtemppath, c.stored);
        EXPECT_EQ(s.g()._xbkdir, "HD_BACK");
        EXPECT_EQ(s.onFile()._xtemppath, c.stored);
        // A newly opened window proves that the box does not shorten the value on the way back
        // either.
        Setmark again;  // shows the whole value
        EXPECT_EQ(text(again, "xtemppath")->text().toStdString(), c.stored);
    }
}

// A failed save must leave no half-done state: memory keeps the old flags, the window stays open
// for another try, and the file still holds the old digit.
TEST(Setmark, ASettingsFileThatCannotBeWrittenKeepsMemoryAndTheWindow) {
    Site s;
    const core::Flags before = s.g().flags;
    Setmark w;
    w.show();
    option(w, "opkey1_31", 3);
    {
        // The obstacle lasts for this block only, so the file is read back below after it has
        // gone.
        hdtest::UnwritableSettings unwritable(s.g().workDir);
        EXPECT_FALSE(w.okClick());
    }
    // Checks the beginning of the message alone, as what follows the colon depends on the failure.
    EXPECT_EQ(s.said().rfind("設定檔無法寫入:", 0), 0u) << s.said();
    EXPECT_EQ(s.g().flags, before);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(s.onFile().flags.getmark(31, 1), before.getmark(31, 1));
}

// Two kinds of values live in this window. Boxes bound to the tables SEQNO and COMPANY write when
// they are left, even if the window is then cancelled; flags such as opkey1_31 reach memory and
// file only through the save.
TEST(Setmark, BoundBoxesWriteWhenLeftSavedOrNot) {
    Site s;
    EXPECT_EQ(s.field("COMPANY", "titleno"), "<none>");
    const core::Flags before = s.g().flags;
    std::string fileBefore;
    {
        std::ifstream in(s.g().settingsPath());
        // The raw bytes are kept, so even a rewrite of the file that changed nothing but its form
        // would be noticed.
        fileBefore.assign(std::istreambuf_iterator<char>(in), {});
    }
    {
        Setmark w;
        EXPECT_EQ(s.field("COMPANY", "titleno"), "");  // the blank row, made at opening
        type(text(w, "ctmseqno"), "M00007");
        type(w.control<ui::GetKey>("titleno")->text1, "S01");
        type(w.control<ui::GetKey>("titlename")->text1, "示範遊樂館");
        option(w, "opkey1_31", 3);
        press(w, "cancelbtn");
        EXPECT_EQ(w.result(), QDialog::Rejected);
    }
    EXPECT_EQ(s.field("SEQNO", "ctmseqno"), "M00007");
    EXPECT_EQ(s.field("COMPANY", "titleno"), "S01");
    EXPECT_EQ(s.field("COMPANY", "titlename"), "示範遊樂館");
    EXPECT_EQ(s.g().flags, before);
    std::ifstream in(s.g().settingsPath());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), fileBefore);
    EXPECT_EQ(hdtest::scalar(s.data(), "SELECT COUNT(*) FROM COMPANY"), 1);  // one blank row, not one a time
    // Opening a second window must find the company row and reuse it, not append another.
    Setmark again;
    EXPECT_EQ(hdtest::scalar(s.data(), "SELECT COUNT(*) FROM COMPANY"), 1);
    EXPECT_EQ(again.control<ui::GetKey>("titleno")->text(), "S01");
}

using hdtest::runChild;

TEST(Setmark, ACounterTakenElsewhereMeanwhileIsAskedAbout) {
    Site s;
    {
        // The session is confined to this block, so it is closed before the window opens the same
        // table.
        db::DataSession ss(s.data());
        db::Cursor& c = ss.use("SEQNO");
        c.appendBlank();
        c.replace("outseqno", db::Value("A00010"));
    }
    const QString dir = QString::fromStdString(s.g().workDir.string());
    Setmark w;
    auto* box = text(w, "outseqno");
    EXPECT_EQ(box->text(), "A00010");
    // The window opened on A00010 and knows nothing of these three numbers. On the commit, the
    // table's A00013 no longer matches what the box last saw, and that difference brings up the
    // question.
    runChild({"take", dir, "3"});  // another station takes A00011 … A00013

    s.drawer.answers = {core::kNo};
    type(box, "A00050");
    box->commitToData();
    EXPECT_TRUE(s.saidPart("A00013")) << s.said();
    EXPECT_EQ(s.drawer.asked.back().kind, 'Y');
    EXPECT_EQ(s.field("SEQNO", "outseqno"), "A00013");  // "No" keeps the number taken
    EXPECT_EQ(box->text(), "A00013");

    const size_t asked = s.drawer.asked.size();
    // The refusal above also refreshed what the box compares with. The table still holds A00013,
    // so this write passes silently.
    type(box, "A00060");  // nothing moved since: written without a question
    box->commitToData();
    EXPECT_EQ(s.drawer.asked.size(), asked);
    EXPECT_EQ(s.field("SEQNO", "outseqno"), "A00060");

    // Takes A00061, after the A00060 just written, so the box is out of date once more.
    runChild({"take", dir, "1"});
    s.drawer.answers = {core::kYes};
    type(box, "A00099");
    // Cancel drops the flags but still commits a bound box, so the question is asked here too;
    // with "Yes", A00099 goes over A00061.
    press(w, "cancelbtn");  // written on the way out
    EXPECT_EQ(s.drawer.asked.size(), asked + 1);
    EXPECT_EQ(s.field("SEQNO", "outseqno"), "A00099");
}

// Both saves touch string 5, but at different places: the other station from position 1, this
// window at 321. The save must merge its changed places into the file as it is now; writing the
// whole string back would wipe out "FROM-B".
TEST(Setmark, AStringAnotherStationSavedMeanwhileStays) {
    Site s;
    Setmark w;
    runChild({"save5", QString::fromStdString(s.g().workDir.string()), "FROM-B"});
    option(w, "opkey5_321", 4);
    ASSERT_TRUE(w.okClick());
    const core::SettingsValues file = s.onFile();
    EXPECT_EQ(file.flags.getNmark("5", 1, 6), "FROM-B");
    EXPECT_EQ(file.flags.getNmark("5", 321, 1), "3");
    // Merging goes into the file only: the other station's places are not copied into this
    // program's memory.
    EXPECT_NE(s.g().flags.getNmark("5", 1, 6), "FROM-B");  // this program sees it at its next start
}

// The window is opened before the other station saves, so its own copy of the settings is already
// old when it writes the title.
TEST(Setmark, TheCompanyDataWindowSavesOverTheFileAsItIsNow) {
    Site s;
    Settitle t;
    runChild({"save5", QString::fromStdString(s.g().workDir.string()), "FROM-B"});
    t.fields[0]->setText("示範遊樂館");
    t.okClick();
    EXPECT_EQ(s.said(), "更新完成");
    const core::SettingsValues file = s.onFile();
    EXPECT_EQ(std::string(cp950::rtrim(file._xtitle)), "示範遊樂館");
    EXPECT_EQ(file.flags.getNmark("5", 1, 6), "FROM-B");
    EXPECT_EQ(std::string(cp950::rtrim(s.g()._xtitle)), "示範遊樂館");
}

TEST(Setmark, AFreshFolderSavedWithoutAChangeKeepsEveryCharacter) {
    Site s;
    const core::SettingsValues before = s.g();
    Setmark w;
    ASSERT_TRUE(w.okClick());
    // Comparing string by string lets a failure name the string that changed, in memory or on
    // file.
    for (int i = 0; i < core::Flags::kCount; ++i) {
        const std::string_view sfx = core::Flags::suffixOf(i);
        EXPECT_EQ(s.g().flags.text(sfx), before.flags.text(sfx)) << "string " << i + 1;
        EXPECT_EQ(s.onFile().flags.text(sfx), before.flags.text(sfx)) << "string " << i + 1;
    }
    // A typed folder gets a closing slash, but an untouched one must come through exactly as it
    // was.
    EXPECT_EQ(s.g()._xtemppath, before._xtemppath);
}

TEST(Setmark, InvoicePrintersOneAtATimeAndTheWelcomeTextByModel) {
    Site s;
    s.g().flags.setNmark("4", 1, 1, "1");
    s.g().flags.setNmark("4", 16, 1, "1");
    // Lines per page must be a number while an invoice printer is ticked. A fresh folder holds
    // "00", with which the save below would be refused.
    s.g().flags.setNmark("4", 59, 2, "10");
    // Stored "1" is option 2, the very model that disables the welcome text further down. At
    // opening it has no such effect yet.
    s.g().flags.setNmark("4", 70, 1, "1");
    Setmark w;
    auto* two = w.control<ui::ChkBox>("chkbox4_1");
    auto* three = w.control<ui::ChkBox>("chkbox4_16");
    EXPECT_TRUE(two->isChecked() && three->isChecked());  // both as stored, until one is ticked
    auto* welcome = text(w, "text4_71");
    EXPECT_TRUE(welcome->isEnabled());  // enabled at opening whatever the model
    three->click();                     // unticked: nothing else
    EXPECT_TRUE(two->isChecked());
    // Ticking one box unticks the other, while unticking leaves the other alone. The clicks
    // therefore end with chkbox4_1 on and chkbox4_16 off, as saved below.
    three->click();
    EXPECT_FALSE(two->isChecked());
    two->click();
    EXPECT_FALSE(three->isChecked());

    type(welcome, "歡迎光臨");
    option(w, "opkey4_70", 2);
    EXPECT_FALSE(welcome->isEnabled());
    option(w, "opkey4_70", 1);
    EXPECT_TRUE(welcome->isEnabled());
    option(w, "opkey4_70", 2);
    ASSERT_TRUE(w.okClick());
    // A disabled box is still saved with its text; four characters take eight places.
    EXPECT_EQ(s.g().flags.getNmark("4", 71, 8), cp950::toCp950("歡迎光臨"));
    EXPECT_EQ(s.g().flags.getNmark("4", 1, 1), "1");
    EXPECT_EQ(s.g().flags.getNmark("4", 16, 1), "0");
}

TEST(Setmark, TheProbeFillsTheCheckCodeFromThePrinter) {
    Site s;
    hdtest::PtyPair pty;
    s.g()._xcomports = "1=" + pty.nearPath();
    // The probe window as the cashier's subsystem will give it, over the device layer.
    ui::registerWindow("checkrecp", "", [](QWidget*, const QVariantList& a) {
        device::SerialPort port(device::PortMap::parse(core::globals()._xcomports));
        return QVariant(QString::fromStdString(device::checkrecp(port, a.value(0).toInt()).code));
    });
    const std::string exchange("\x1b\x40\x10\x04\x01", 5);
    struct Case {
        std::string answer;
        QString box;
        bool notFound;
        std::string saved;
    };
    // The box shows the answer's byte as a decimal number: hex 16 gives 22, and "{" gives 123. Two
    // places are stored, so "123" is saved as "12" and "0" as "0 ". No answer gives 0 and a
    // message.
    for (const Case& c :
         {Case{"\x16", "22", false, "22"}, Case{"", "0", true, "0 "}, Case{"{", "123", false, "12"}}) {
        SCOPED_TRACE(c.box.toStdString());
        Setmark w;
        w.control<ui::Combo>("combo4_2")->setCurrentIndex(1);
        const size_t asked = s.drawer.asked.size();
        {
            hdtest::PtyResponder printer(pty, exchange, c.answer);
            press(w, "probebtn");
        }
        EXPECT_EQ(text(w, "text4_5")->text(), c.box);
        EXPECT_EQ(s.drawer.asked.size() > asked, c.notFound);
        if (c.notFound) {
            EXPECT_EQ(s.said(), "偵測不到發票機,請檢查是否有開機或錢櫃未關上");
        }
        ASSERT_TRUE(w.okClick());
        EXPECT_EQ(s.g().flags.getNmark("4", 5, 2), c.saved);
    }
    // Without a probe window, it says so and the box stays.
    ui::unregisterWindow("checkrecp");
    Setmark w;
    text(w, "text4_5")->setText("18");
    // The answer to the dialog is arranged first, as the press does not return while a modal
    // dialog is open.
    hdtest::onModal<QDialog>([](QDialog& d) { d.accept(); });
    press(w, "probebtn");
    EXPECT_EQ(text(w, "text4_5")->text(), "18");
}

TEST(Setmark, PrinterChoiceFillsTheNameAndACancelChangesNothing) {
    Site s;
    std::optional<QString> answer = "Kitchen";
    QString preset;
    // The hook reads the answer by reference at each call, so assigning to it below changes what
    // the next press returns; no value means cancelled. It refers to locals of this test and is
    // cleared at the end for that reason.
    ui::reportUi().printerNameDialog = [&](const QString& p) {
        preset = p;
        return answer;
    };
    Setmark w;
    auto* name = text(w, "text4_102");
    auto* port = w.control<ui::Combo>("combo4_142");
    name->setText("Front");
    port->setCurrentIndex(3);
    press(w, "prn4_102");
    EXPECT_EQ(preset, "Front");
    EXPECT_EQ(name->text(), "Kitchen");
    EXPECT_EQ(port->currentIndex(), 0);  // a receipt printer chosen by name has no port
    port->setCurrentIndex(2);
    answer = std::nullopt;
    // The port was set to 2 again beforehand, so a cancel that still cleared it would show.
    press(w, "prn4_102");
    EXPECT_EQ(name->text(), "Kitchen");
    EXPECT_EQ(port->currentIndex(), 2);
    // The triplicate printer has no port of its own: the invoice port stays.
    answer = "Triple";
    w.control<ui::Combo>("combo4_2")->setCurrentIndex(4);
    press(w, "prn4_17");
    EXPECT_EQ(text(w, "text4_17")->text(), "Triple");
    EXPECT_EQ(w.control<ui::Combo>("combo4_2")->currentIndex(), 4);
    ASSERT_TRUE(w.okClick());
    EXPECT_EQ(s.g().flags.getNmark("4", 102, 7), "Kitchen");
    // The port is right-aligned in its two places: index 2 is stored as " 2".
    EXPECT_EQ(s.g().flags.getNmark("4", 142, 2), " 2");
    ui::reportUi().printerNameDialog = nullptr;
}

TEST(Setmark, LayoutAndScriptButtons) {
    Site s;
    // The triplicate layout follows the connection stored, not the one shown.
    s.g().flags.setNmark("4", 57, 1, "0");
    {
        Setmark w;
        // Shows option 2 while "0" stays stored, since nothing is saved. The button must still go
        // by the stored connection.
        option(w, "opkey4_57", 2);
        press(w, "layout4_16");
        EXPECT_TRUE(s.saidPart("報表格式檔(")) << s.said();
        EXPECT_TRUE(s.saidPart("rprecps")) << s.said();
    }
    s.g().flags.setNmark("4", 57, 1, "1");
    {
        Setmark w;
        // The serial printer's program ships: it opens in the editor.
        QString edited;
        // The handler is set up before the press, which blocks while the editor is open. It notes
        // the title, which ends in the file's name, and closes the editor.
        hdtest::onModal<ui::StdForms>([&](ui::StdForms& editor) {
            edited = editor.windowTitle();
            editor.done(0);
        });
        press(w, "layout4_16");
        EXPECT_TRUE(edited.endsWith("udf_recppr3.js")) << edited.toStdString();
        // A receipt layout by the small-layout box as shown; the receipts ship: it opens in the editor.
        w.control<ui::ChkBox>("chkbox4_364")->click();
        hdtest::onModal<ui::StdForms>([&](ui::StdForms& editor) {
            edited = editor.windowTitle();
            editor.done(0);
        });
        press(w, "layout4_146");
        EXPECT_TRUE(edited.endsWith("rpoutfmtg2s.rpl")) << edited.toStdString();
        // The entry slip's layout ships too.
        hdtest::onModal<ui::StdForms>([&](ui::StdForms& editor) {
            edited = editor.windowTitle();
            editor.done(0);
        });
        press(w, "layout4_322");
        EXPECT_TRUE(edited.endsWith("rpoutfmti.rpl")) << edited.toStdString();
        // The site scripts of the receipt printers.
        press(w, "script4_146");
        // Each button has its own script: script4_146 looks for rptset2 and finds none, while
        // script4_101 opens the rptset1 written next.
        EXPECT_EQ(s.said(), "欄位名稱調整檔(" + ui::siteScriptPath("rptset2").toStdString() + "),不存在");
        hdtest::write(s.g().workDir / "prg" / "rptset1.js", "var lines = 1;\n");
        hdtest::onModal<ui::StdForms>([](ui::StdForms& editor) { editor.done(0); });
        press(w, "script4_101");
        EXPECT_EQ(s.said(), "請按確定鈕開始編譯程式!");
    }
}

// The group editor saves while this window is open and holding older settings. Saving the window
// afterwards must write its own change without putting the old group back.
TEST(Setmark, APrintGroupSavedMeanwhileSurvivesTheSave) {
    Site s;
    int opened = 0;
    // The print-group editor as its subsystem gives it: string 3 of its printer, saved at once.
    ui::registerWindow("printgroup", "", [&](QWidget*, const QVariantList& a) {
        opened = a.value(0).toInt();
        core::Globals& g = core::globals();
        core::SettingsValues edited = g;
        edited.flags.setNmark("3", 232, 60, "01,02");
        std::string error;
        // The span names string, first and last position, both included: 60 places from 232 end at
        // 291. The update gets the settings before and after the edit, and the span says which
        // places to write.
        EXPECT_TRUE(core::SettingsFile::update(g.settingsPath(), g, edited, {{{"3", 232, 291}}, {}, {}}, &error))
            << error;
        return QVariant();
    });
    Setmark w;
    press(w, "group4_191");
    EXPECT_EQ(opened, 3);
    option(w, "opkey1_31", 2);
    ASSERT_TRUE(w.okClick());
    EXPECT_EQ(s.onFile().flags.getNmark("3", 232, 5), "01,02");
    EXPECT_EQ(s.g().flags.getNmark("3", 232, 5), "01,02");
    ui::unregisterWindow("printgroup");
}

// The same "00" is accepted while no invoice printer is on and refused once one is ticked. Zero,
// blanks and text with a letter are all refused.
TEST(Setmark, LinesPerPageMustBeANumberWhileAnInvoicePrinterIsOn) {
    Site s;
    Setmark w;
    EXPECT_EQ(text(w, "text4_59")->text(), "00");  // a fresh folder
    ASSERT_TRUE(w.values() == w.loaded());
    w.control<ui::ChkBox>("chkbox4_1")->click();
    for (const char* bad : {"00", "  ", "x1"}) {
        type(text(w, "text4_59"), bad);
        EXPECT_FALSE(w.okClick()) << bad;
        EXPECT_NE(s.said().find("每頁筆數"), std::string::npos) << s.said();
        // The refusal comes before anything is stored, so the ticked printer has not reached
        // memory.
        EXPECT_EQ(s.g().flags.getNmark("4", 1, 1), "0");
    }
    type(text(w, "text4_59"), "12");
    EXPECT_TRUE(w.okClick());
    EXPECT_EQ(s.g().flags.getNmark("4", 59, 2), "12");
}

// The buttons beside the spinner run in a circle from 0 to 4: up from 4 gives 0, and down from 0
// gives 4.
TEST(Setmark, DecimalsWrapAndTheKeyboardWritesIntoTheLastBox) {
    Site s;
    s.g().flags.setNmark("", 250, 1, "4");
    Setmark w;
    auto* spin = w.control<ui::Spin>("spin1_250");
    EXPECT_EQ(spin->value(), 4);
    press(w, "inc1_250");
    EXPECT_EQ(spin->value(), 0);
    press(w, "dec1_250");
    EXPECT_EQ(spin->value(), 4);
    press(w, "dec1_250");
    EXPECT_EQ(spin->value(), 3);

    std::vector<ui::KeyboardCall> calls;
    ui::setKeyboardRunner([&](const ui::KeyboardCall& c) -> std::optional<db::Value> {
        calls.push_back(c);
        return db::Value("歡迎");
    });
    // The button writes into the box that last had the focus. With none so far, it must not even
    // open the keyboard.
    press(w, "keyboardbtn");  // no box had the focus yet
    EXPECT_TRUE(calls.empty());
    w.show();
    w.activateWindow();
    w.showPage(5);
    text(w, "text4_71")->setFocus();
    QApplication::processEvents();
    // The window remembers the box by name as it gets the focus, so the target is still known when
    // the button is pressed.
    EXPECT_TRUE(w.pobjname.endsWith("text4_71")) << w.pobjname.toStdString();
    press(w, "keyboardbtn");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].masked);
    EXPECT_EQ(text(w, "text4_71")->text(), "歡迎");
    ui::setKeyboardRunner(nullptr);
}

// The button trims what the box holds and appends the address chosen: "  門市: " becomes "門市:" with
// the address directly after it. An empty answer leaves just the trimmed text.
TEST(Setmark, TheStoreAddressTakesTheAddressEntry) {
    Site s;
    QVariant answer = QString("台北市信義路一段1號");
    ui::registerWindow("getaddr", "", [&](QWidget*, const QVariantList&) { return answer; });
    Setmark w;
    auto* address = w.control<ui::GetKey>("addresss");
    type(address->text1, "  門市: ");
    press(w, "addrpic");
    EXPECT_EQ(address->text(), "門市:台北市信義路一段1號");
    answer = QString();  // cancelled: the address trimmed
    type(address->text1, " 原地址 ");
    press(w, "addrpic");
    EXPECT_EQ(address->text(), "原地址");
    // This box is bound to the COMPANY table, so its text is written even though the window is
    // cancelled.
    press(w, "cancelbtn");
    EXPECT_EQ(s.field("COMPANY", "addresss"), "原地址");
    ui::unregisterWindow("getaddr");
}

TEST(Setmark, OpensFromTheWindowTableAfterTheRight) {
    Site s;
    registerWindows();
    ASSERT_TRUE(ui::windowRegistered("setmark"));
    for (const ui::WindowEntry& e : ui::registeredWindows()) {
        if (e.name == "setmark") {
            EXPECT_EQ(e.caption, "一般參數");
        }
    }
    s.g()._xfunchklist = std::string(33, '0');
    // Rights are one character per function, and a "1" refuses it. Index 31 is the 32nd character,
    // so the string must be at least that long.
    s.g()._xfunchklist[31] = '1';  // 一般參數 refused
    ui::openWindow("setmark", nullptr);
    EXPECT_EQ(s.said(), "目前帳號無使用此功能的權限,請洽系統管理員");
    s.g()._xfunchklist[31] = '0';
    bool shown = false;
    hdtest::onModal<Setmark>([&](Setmark& w) {
        shown = true;
        // The window is modal, so it has to be closed from within the handler for openWindow to
        // return.
        w.cancelClick();
    });
    ui::openWindow("setmark", nullptr);
    EXPECT_TRUE(shown);
}

}  // namespace
