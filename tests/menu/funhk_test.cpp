// The main menu offscreen on a real data file: tiles and slots pressed by their press areas, the
// windows they open recorded by the window table.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QPainter>
#include <chrono>
#include <fstream>
#include <thread>

#include "../core/fake_display.h"
#include "support/test_access.h"
#include "../ui/window_env.h"
#include "core/accounts.h"
#include "core/handover.h"
#include "core/rights.h"
#include "menu/history.h"
#include "menu/quick_search.h"
#include "platform/db/text_match.h"
#include "menu/windows.h"
#include "menu_site.h"
#include "settings/setting_place.h"
#include "platform/text/cp950.h"
#include "settings/getpass.h"
#include "ui/controls/controls.h"
#include "ui/dialogs/ebook.h"
#include "ui/forms/keyboard_button.h"

using namespace hd;
using namespace hd::menu;
using hdtest::press;

namespace {

// A message-box text as the box shows it: without its kind letter.
std::string shown(const std::string& text) {
    // Position 1 is past the end of an empty string and would throw, so the text must hold at
    // least its kind letter. The trim then takes off the blanks around what is left.
    return std::string(cp950::trim(text.substr(1)));
}

// A test declares its Site before the menu it opens, so the menu is destroyed first, while the
// data file and the recorded calls it works with still exist.
struct Site : hdtest::MenuSite {
    std::unique_ptr<Funhk> open(int w = 1366, int h = 768) {
        auto f = std::make_unique<Funhk>(w, h);
        f->show();
        f->activateWindow();
        // Runs the events queued by showing and activating, so that a test can look at visibility
        // and focus as soon as it has the window.
        QApplication::processEvents();
        return f;
    }
    void search(Funhk& f, const QString& text) {
        // Replaces whatever the box held, so searches in a row don't add up. The Return key is
        // sent straight to the box and handled before sendEvent gives back control, so the card
        // can be checked on the next line.
        f.searchBox()->setText(text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(f.searchBox(), &enter);
    }
};

// ---------------------------------------------------------------- tiles and rights

TEST(MainMenu, EveryTileOpensItsWindowWithItsArguments) {
    Site s;
    auto f = s.open();
    const std::vector<std::pair<const char*, const char*>> tiles = {
        {"S13", "sales"},       {"S14", "goods"},     {"S15", "pmebcard"},  {"S21", "posgset"},
        {"S22", "pdayinout"},   {"S23", "ptotinout"}, {"S24", "plabelg2"},  {"S25", "plabelctm"},
        {"S26", "plabelc"},     {"S31", "chkgoods"},  {"S32", "chkrecp"},   {"S33", "badrecp"},
        {"S34", "pdateclass2"}, {"S35", "possch"},    {"S36", "pdaygoods"}, {"S41", "addredit"},
        {"S42", "usermark"},    {"S43", "phrase"},    {"S44", "setmark"},   {"S45", "advmark"}};
    for (auto [tile, window] : tiles) {
        // Emptied for each tile, so that the count of 1 below means this press opened one window,
        // and not that earlier presses left something behind.
        s.calls.clear();
        press(*f, QString("Form1.%1.Shape1").arg(tile));
        // An ASSERT and not an EXPECT, because the next lines read calls[0], which isn't there if
        // the tile opened nothing.
        ASSERT_EQ(s.calls.size(), 1u) << tile;
        EXPECT_EQ(s.calls[0].name.toStdString(), window) << tile;
        EXPECT_TRUE(s.calls[0].args.isEmpty()) << tile;
    }
    // The member tile opens the member master on the card's member, padded to ten places.
    s.calls.clear();
    press(*f, "Form1.S12.Shape1");
    ASSERT_EQ(s.calls.size(), 1u);
    EXPECT_EQ(s.calls[0].args, (QVariantList{1, 2, QString(10, ' ')}));  // no member chosen
    s.member("M01", "陳大文");
    s.search(*f, "M01");
    // The number goes out at the full width of ten: "M01" and seven blanks. Without a member the
    // same argument is ten blanks, not an empty string.
    press(*f, "Form1.S12.Shape1");
    EXPECT_EQ(s.calls.back().args, (QVariantList{1, 2, QString("M01       ")}));
    // The counter tile: the cashier with the screen's size; the key image: the company data.
    press(*f, "Form1.S11.Shape1");
    EXPECT_EQ(s.lastName(), "output4");
    EXPECT_EQ(s.calls.back().args, (QVariantList{1366, 768}));
    press(*f, "Form1.Image2");
    EXPECT_EQ(s.lastName(), "settitle");
    press(*f, "Form1.Container2.Image3");
    EXPECT_EQ(s.lastName(), "autondx");
    // The help image: the manual named after the menu's caption.
    QString manual;
    // Set before the press, because the manual opens as a modal window inside it. The hook notes
    // the path and closes the viewer; otherwise the press would not come back.
    hdtest::onModal<ui::Ebook>([&](ui::Ebook& e) {
        manual = e.path();
        e.closeViewer();
    });
    press(*f, "Form1.Container2.Image2");
    EXPECT_TRUE(manual.endsWith("客戶關係管理.pdf")) << manual.toStdString();
    EXPECT_TRUE(f->isVisible());
}

// In the rights string '1' refuses and '0' allows, and right n stands at index n - 1. Each checked
// tile is pressed three times: with its own right alone refused, with an empty string, and with
// its own right alone allowed.
TEST(MainMenu, TheTwelveCheckedTilesRefuseWithTheirRightAndWithAShortRightsString) {
    Site s;
    auto f = s.open();
    const std::vector<std::pair<const char*, core::FunRight>> checked = {
        {"S12", core::FunRight::Members},         {"S13", core::FunRight::Staff},
        {"S14", core::FunRight::Goods},           {"S15", core::FunRight::MemberPrint},
        {"S21", core::FunRight::Catalogue},       {"S31", core::FunRight::SalesDetail},
        {"S33", core::FunRight::InvoiceVoid},     {"S34", core::FunRight::DailySales},
        {"S36", core::FunRight::DailyGoods},      {"S42", core::FunRight::Accounts},
        {"S44", core::FunRight::GeneralSettings}, {"S45", core::FunRight::AdvancedSettings}};
    const std::string refused = "S 目前帳號無使用此功能的權限,請洽系統管理員";
    for (auto [tile, right] : checked) {
        std::string rights(33, '0');
        // The enum counts from 1 and the string from 0, so the right with value 1 is the first
        // character.
        rights[static_cast<size_t>(right) - 1] = '1';
        // The empty string has no character at the right's position. A checked tile takes that as
        // a refusal, not as permission.
        for (const std::string& list : {rights, std::string()}) {
            core::globals()._xfunchklist = list;
            s.calls.clear();
            // Cleared with the calls, so the message read below belongs to this press and not to
            // the round before.
            s.drawer.asked.clear();
            press(*f, QString("Form1.%1.Shape1").arg(tile));
            EXPECT_TRUE(s.calls.empty()) << tile << " with '" << list << "'";
            EXPECT_EQ(s.lastText(), shown(refused)) << tile;
        }
        // The same right at '0' with every other right refused: it opens.
        std::string others(33, '1');
        // All the other positions refuse, so a tile that looked at a neighbour's right instead of
        // its own would fail here.
        others[static_cast<size_t>(right) - 1] = '0';
        core::globals()._xfunchklist = others;
        s.calls.clear();
        press(*f, QString("Form1.%1.Shape1").arg(tile));
        EXPECT_EQ(s.calls.size(), 1u) << tile;
    }
    // A tile that checks nothing opens with a short rights string too.
    core::globals()._xfunchklist.clear();
    s.calls.clear();
    press(*f, "Form1.S22.Shape1");
    EXPECT_EQ(s.lastName(), "pdayinout");
}

TEST(MainMenu, AWindowNobodyRegisteredSaysItIsNotBuilt) {
    Site s;
    auto f = s.open();
    // Takes the window out of the table while the tile stays on the menu, so the press finds no
    // entry to open and a dialog comes instead, titled with the window's Chinese name.
    ui::unregisterWindow("pmebcard");
    QString title;
    hdtest::onModal<QDialog>([&](QDialog& d) {
        title = d.windowTitle();
        // Closes the dialog from inside the press; the test goes on only after that.
        d.accept();
    });
    press(*f, "Form1.S15.Shape1");
    EXPECT_EQ(title, "會員列印");
    EXPECT_TRUE(s.calls.empty());
}

TEST(MainMenu, TheBackupTileReturnsWithoutItsDriveAndEndsTheProgramAfterItsCopy) {
    Site s;
    int ended = 0;
    // Puts a counter in place of the real end, which would take the test run down with it. The
    // hook is static and holds a reference to the local ended, so it must be taken out again
    // before this test returns.
    Funhk::setProgramEnd([&] { ++ended; });
    auto f = s.open();
    core::Globals& g = core::globals();
    // A path that was never made plays the missing drive. The tile then says so and gives up: the
    // menu stays open and the end hook isn't called.
    g._xbkdisk = (s.dir.path() / "no-such-drive").string();
    press(*f, "Form1.S46.Shape1");
    EXPECT_TRUE(s.drawer.asked.size() >= 1);
    EXPECT_EQ(s.lastText(), "設定備份磁碟不存在,請檢查設定");
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(ended, 0);

    // A plain folder plays the drive. The backup folder named below isn't in it yet, so the tile
    // asks whether to make it, and the answer has to be ready before the press.
    std::filesystem::create_directories(s.dir.path() / "usb");
    g._xbkdisk = (s.dir.path() / "usb").string();
    g._xbkdir = "ZD_BACK";
    s.drawer.answers = {core::kYes};  // make the backup folder
    press(*f, "Form1.S46.Shape1");
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(f->isVisible());
    // An empty function removes the hook with its reference to the local counter.
    Funhk::setProgramEnd({});
}

// ---------------------------------------------------------------- the second screen

using hdtest::FakeDisplay;

// Each row sets up the switches, the handover tables and the display's lock, presses the counter
// tile once and compares launches, tables and flag. The cashier window must open in every row,
// whether a display is started or not.
TEST(MainMenu, TheCounterTileStartsTheDisplayOnlyWhenItIsNeeded) {
    struct Case {
        const char* what;
        // Values of settings 5/178 and 5/179. In these rows a display is considered only with '1'
        // and '0'; '1','1' and '0','0' start nothing and make no tables.
        char p178, p179;
        bool tables;
        int flag;  // the row's run flag when the tables are there
        bool rowless;
        bool alive;  // a live process holds the display's lock
        bool madeTables;
        int launches;
        // Looked at only where madeTables is true; in the last two rows the 0 is just a filler.
        int flagAfter;
    };
    // The third and fourth rows differ only in the lock: with the same run flag of 1, a held lock
    // gives no launch and a free one gives one. So the flag alone doesn't prove that a display is
    // running.
    const Case cases[] = {
        {"no tables yet", '1', '0', false, 0, false, false, true, 1, 1},
        {"flag below 0", '1', '0', true, -1, false, false, true, 1, 1},
        {"a display runs", '1', '0', true, 1, false, true, true, 0, 1},
        {"the flag says 1 but nothing holds the lock", '1', '0', true, 1, false, false, true, 1, 1},
        {"a row table without its row", '1', '0', true, 0, true, false, true, 1, 1},
        {"second screen not used", '1', '1', false, 0, false, false, false, 0, 0},
        {"module off", '0', '0', false, 0, false, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        // A new Site for each row, so that the calls counted at the end are those of this row's
        // single press.
        Site s;
        // Made after Site, since it is given the work folder from the globals, and before the
        // press that may start the display.
        FakeDisplay fake(core::globals().workDir);
        core::Globals& g = core::globals();
        g.flags.setNmark("5", 231, 5, "0.1");
        g.flags.setNmark("5", 178, 1, std::string(1, c.p178));
        g.flags.setNmark("5", 179, 1, std::string(1, c.p179));
        if (c.tables) {
            ASSERT_TRUE(core::ensureHandover());
            // Changes the row that ensureHandover made. In the rowless case that row is deleted
            // right after, so the flag written here plays no part there.
            g.free->execute("UPDATE SCR2_DATA SET autoexit = ?", {int64_t{c.flag}});
            if (c.rowless) g.free->execute("DELETE FROM SCR2_DATA");
        }
        // Constructing the lock object takes nothing; only tryLock does. In the rows without a
        // live display the lock therefore stays free.
        QLockFile held(QString::fromStdString(core::displayLockPath(g.workDir).string()));
        if (c.alive) {
            // The test process itself plays the live display. The 0 means not to wait, and the
            // lock is held until the object goes at the end of this round, so it covers the press.
            ASSERT_TRUE(held.tryLock(0));
        }
        auto f = s.open(1024, 768);
        press(*f, "Form1.S11.Shape1");
        EXPECT_EQ(g.free->hasTable("SCR2_DATA") && g.free->hasTable("SCR2_DATAI"),
                  c.madeTables)
            << c.what;
        EXPECT_EQ(fake.settled(c.launches), c.launches) << c.what;
        if (c.madeTables) {
            // No row expects -9, so a flag that can't be read fails the comparison instead of
            // passing for a real value.
            EXPECT_EQ(core::readDisplayFlag(*g.free).value_or(-9), c.flagAfter) << c.what;
        }
        ASSERT_EQ(s.calls.size(), 1u) << c.what;
        EXPECT_EQ(s.calls[0].name, "output4") << c.what;
        EXPECT_EQ(s.calls[0].args, (QVariantList{1024, 768})) << c.what;
    }
}

// A desktop of one screen that is two monitors side by side is said at the start, naming 一般參數
// [09], until [09] is set; the display's one-screen notice names [09] first on such a desktop.
TEST(SecondScreen, AWideDesktopIsSaidNamingTheScreenSizeUntilItIsSet) {
    // The notice functions take the desktop and the number of screens as arguments, so these
    // layouts are tried without a menu window and without the monitors they describe.
    struct Case {
        const char* what;
        QRect desktop;
        int screens;
        bool display;      // the customer display on, 800 x 600 at left 1024
        const char* size;  // 5/321
        bool said;
    };
    // The display covers 1024 to 1024 + 800 = 1824. A single screen 1366 wide ends before that and
    // isn't reported, while one exactly 1824 wide is. 2048 over two screens is in order, and so is
    // 2048 on one screen once 5/321 is "3".
    const Case cases[] = {
        {"one monitor", QRect(0, 0, 1366, 768), 1, true, "0", false},
        {"wider than any one monitor", QRect(0, 0, 2732, 768), 1, false, "0", true},
        {"the display beside the cashier's part", QRect(0, 0, 1824, 768), 1, true, "0", true},
        {"a screen for each monitor", QRect(0, 0, 2048, 768), 2, true, "0", false},
        {"the screen size set", QRect(0, 0, 2048, 768), 1, true, "3", false},
    };
    for (const Case& c : cases) {
        Site s;
        core::Globals& g = core::globals();
        g.flags.setNmark("5", 321, 1, c.size);
        g.flags.setNmark("5", 178, 1, c.display ? "1" : "0");
        g.flags.setNmark("5", 179, 1, "0");
        // The next three values are the display's width, height and left edge, as digits filled
        // with zeros to five places.
        g.flags.setNmark("5", 180, 5, "00800");
        g.flags.setNmark("5", 185, 5, "00600");
        g.flags.setNmark("5", 195, 5, "01024");
        const core::Outcome wide = menu::wideDesktopNotice(c.desktop, c.screens);
        // An Outcome counts as true when it has something to say; a desktop in order gives one
        // that is false.
        EXPECT_EQ(static_cast<bool>(wide), c.said) << c.what;
        if (c.said) {
            // The place is built by the same function that names settings elsewhere, so the test
            // doesn't depend on its exact wording.
            EXPECT_NE(wide.message.find(settings::settingPlace("5", 321)), std::string::npos) << wide.message;
            const core::Outcome display = menu::displayOnScreenNotice(c.desktop, true);
            EXPECT_NE(display.message.find("[09]"), std::string::npos) << display.message;
        }
    }
    // On one monitor the display's notice names only its own place.
    const core::Outcome one = menu::displayOnScreenNotice(QRect(0, 0, 1366, 768), false);
    EXPECT_EQ(one.message.find("[09]"), std::string::npos) << one.message;
}

// Walks through the start mark: the first press launches because nothing holds the lock, the
// second finds a fresh mark and doesn't, a press after the grace time launches again, and so does
// one right after an ordered stop.
TEST(MainMenu, AKilledDisplayIsStartedAgainOnceForTwoQuickPresses) {
    Site s;
    FakeDisplay fake(core::globals().workDir);
    core::Globals& g = core::globals();
    g.flags.setNmark("5", 178, 1, "1");
    g.flags.setNmark("5", 179, 1, "0");
    ASSERT_TRUE(core::ensureHandover());
    g.free->execute("UPDATE SCR2_DATA SET autoexit = 1");  // killed: it wrote no -1
    auto f = s.open();
    press(*f, "Form1.S11.Shape1");
    press(*f, "Form1.S11.Shape1");
    // The expected counts are running totals over the whole test: 1 after two presses, then 2,
    // then 3.
    EXPECT_EQ(fake.settled(1), 1);
    EXPECT_EQ(s.calls.size(), 2u);  // the cashier both times
    // The start that never took its lock is trusted only for a while.
    const auto mark = displayStartedPath(g.workDir);
    // Moves the file's time back instead of waiting. Some time has already passed since it was
    // written, so the mark is now at least as old as the grace allows.
    std::filesystem::last_write_time(mark, std::filesystem::last_write_time(mark) - kDisplayStartGrace);
    press(*f, "Form1.S11.Shape1");
    EXPECT_EQ(fake.settled(2), 2);
    // Told to stop by the login's exit, a display is started again at once.
    core::stopCustomerDisplay();
    press(*f, "Form1.S11.Shape1");
    EXPECT_EQ(fake.settled(3), 3);
}

// ---------------------------------------------------------------- the quit marker

TEST(MainMenu, TheCashierComingBackWithTheQuitMarkerClosesTheMenuAndTheLoginStaysReady) {
    // Runs the real chain: the login opens the menu, the menu opens a cashier played by an answer,
    // and the marker set there has to close the menu and lead back to the login.
    Site s;
    core::Globals& g = core::globals();
    // The login compares hashes, so the account is stored with the hashed password and not with
    // "pw" itself.
    g.data->execute("INSERT INTO USERMARK (logno, logid, smark) VALUES (?, ?, 1)",
                          {std::string("S01"), core::hashPassword("pw")});
    g.data->execute("INSERT INTO SALES (salesno, salesname) VALUES ('S01', '店長')");
    // The login's hook opens the menu by its name, so the real menu must be in the window table.
    // It is taken out again once the login part is done.
    menu::registerWindows();
    s.answer["output4"] = [](QWidget*, const QVariantList&) {
        core::globals().lcQuitmk = "1";  // the card kiosk's exit
        return QVariant();
    };
    settings::LoginHooks hooks;
    int menus = 0;
    hooks.funhk = [&](int w, int h) {
        ++menus;
        ui::openWindow("funhk", nullptr, {w, h});
    };
    settings::Getpass login(1024, 768, hooks);
    login.show();
    bool pressed = false;
    hdtest::onModal<Funhk>([&](Funhk& m) {
        // The marker is back at "0" when the menu comes up; a "1" left from an earlier round would
        // otherwise count for this one.
        EXPECT_EQ(core::globals().lcQuitmk, "0");
        pressed = true;
        press(m, "Form1.S11.Shape1");  // the cashier returns with '1': the menu closes
    });
    login.account()->setText("S01");
    login.password()->setText("pw");
    // The menu runs inside this click, and the hook above acts on it there. When the click
    // returns, the menu has come and gone, and the checks below see the login as the user would
    // find it.
    login.findChild<QPushButton*>("Shape2")->click();
    EXPECT_TRUE(pressed);
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(s.lastName(), "output4");
    EXPECT_TRUE(login.isVisible());
    EXPECT_TRUE(login.account()->text().isEmpty());
    EXPECT_TRUE(login.password()->text().isEmpty());
    // The rest of the test makes its menus directly through Site and needs no entry in the table.
    ui::unregisterWindow("funhk");

    // The quit image and the staff panel's log-out close it the same way.
    for (const char* path : {"Form1.Container2.Image4", "Form1.Container3.Shape2"}) {
        // A new menu for each path, since the press before has closed the last one.
        auto f = s.open();
        press(*f, path);
        EXPECT_FALSE(f->isVisible()) << path;
        EXPECT_EQ(f->result(), QDialog::Accepted) << path;
    }
}

// ---------------------------------------------------------------- quick search and panels

TEST(MemberSearch, FindsByNumberAndTelephonePrefixesAndByNameAndAddressAnywhere) {
    // The members are stored out of number order, so the lowest number must come from sorting and
    // not from the order of entry.
    Site s;
    s.member("M003", "王小明", {{"tel1", "0912345678"}, {"addressc", "台北市中山路1號"}});
    s.member("M001", "陳大文", {{"mobtel", "0912000111"}, {"addressc", "高雄市"}});
    s.member("M002", "Lee Amy", {{"fax2", "0912777"}});
    // The percent sign in the fax number is there for the wildcard searches: typed text has to be
    // matched as plain characters, not as a pattern.
    s.member("A100", "林一", {{"tel2", "02-0912"}, {"fax1", "x%y"}});
    s.member("A000", "已刪除", {{"tel1", "0912"}});
    // A000 is lower than every other number here and its telephone begins with 0912, so the first
    // search would return it if deleted members weren't left out.
    s.data().execute("UPDATE CTM SET _del = 1 WHERE ctmno = 'A000'");
    // For "0912", M003 matches by tel1, M001 by mobtel and M002 by fax2, and M001 is the lowest.
    // A100 holds "02-0912", where the digits stand in the middle, so it isn't a match.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"0912", "M001"},   // number, telephones, faxes and mobile begin with it: the lowest number
        {"02-09", "A100"},  // a telephone prefix finds
        {"345678", ""},     // the middle of a telephone does not
        {"中山", "M003"},   // the address anywhere
        {"小明", "M003"},   // the name anywhere
        {"Amy", "M002"},   {"amy", ""},  // letters in the case typed
        {"M00", "M001"},   {"A1", "A100"}, {"%", ""},
        {"x%", "A100"},                                     // '%' and '_' are characters like any other
        {"x_y", ""},       {"  ", ""},     {"已刪除", ""},  // a deleted member is not found
    };
    for (auto [text, want] : cases) {
        std::optional<MemberCard> m = findMember(s.data(), text);
        // No member is compared as an empty string, which is what the table gives for searches
        // that must find nothing.
        EXPECT_EQ(m ? m->ctmno : "", want) << text;
    }
    ASSERT_TRUE(readMember(s.data(), "M002      "));
    EXPECT_EQ(readMember(s.data(), "M002      ")->ctmname, "Lee Amy");
    // Reading a member takes the whole number, padded or not, and not a beginning: "M00" would fit
    // three members and gives none.
    EXPECT_FALSE(readMember(s.data(), "M00"));
}

// Numbers run against the counter i: i = 1 becomes C04999 and i = 5000 becomes C00000. The lowest
// number is thus stored last, and a search that stopped at the first stored match would give the
// wrong member.
TEST(MemberSearch, ManyMembersGiveByTheIndexesWhatReadingThemAllWould) {
    Site s;
    // 5000 members: names and addresses that many share and some few, telephones of every kind.
    s.data().execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) INSERT INTO CTM (ctmno, "
        "ctmname, tel1, mobtel, addressc) SELECT printf('C%05d', 5000 - i), '陳' || (i % 97) || '號', '02' || "
        "printf('%08d', (i * 7919) % 100000000), '09' || printf('%08d', i), '台北市路' || (i % 13) FROM n");
    // This is the member of i = 4900. Its own number is among the texts searched below, so the
    // indexed search has to pass over deleted members as the walk does.
    s.data().execute("UPDATE CTM SET _del = 1 WHERE ctmno = 'C00100'");
    // The answer as a walk of every member in number order gives it.
    auto walked = [&](const std::string& text) {
        // Stays empty until the first match in number order, so it is also the answer for a text
        // that nobody has.
        std::string found;
        s.data().query(db::Sql("SELECT ctmno, tel1, tel2, fax1, fax2, mobtel, ctmname, addressc FROM CTM WHERE _del = 0 "
                               "ORDER BY ctmno, _recno"),
                       {}, [&](const db::RowReader& r) {
                           // Columns 0 to 5, the number, telephones, faxes and mobile, must begin
                           // with the text; the name and address in columns 6 and 7 may hold it
                           // anywhere.
                           for (int i = 0; i < 6; ++i)
                               if (db::textBeginsWith(r.text(i), text)) found = r.text(0);
                           for (int i = 6; i < 8; ++i)
                               if (db::textContains(r.text(i), text)) found = r.text(0);
                           // Returning false ends the query, so the walk stops at the lowest
                           // matching number.
                           return found.empty();
                       });
        return found;
    };
    // Texts shared by many members, by a few and by none. "0900004", for example, fits the mobiles
    // of i = 4000 to 4999; the lowest number among them is 5000 - 4999, so C00001. "陳5號" fits i =
    // 5, 102 and so on up to 4952, which gives C00048.
    for (const char* text : {"陳", "陳5號", "號", "台北", "路12", "0200", "02000", "0900004", "C00100", "C0",
                             "C04999", "無此人", "96號"}) {
        const std::optional<MemberCard> m = findMember(s.data(), text);
        EXPECT_EQ(m ? m->ctmno : "", walked(text)) << text;
    }
}

TEST(MemberSearch, TheCardFollowsTheSearchAndTheStaffPanelComesBackWithoutAMember) {
    Site s;
    s.data().execute("INSERT INTO SALES (salesno, salesname) VALUES ('S01', '店長')");
    s.member("M001", "陳大文",
             {{"mobtel", "0912000111"}, {"tel1", "02-1234"}, {"sex", "2"}, {"birthdate", "1990-03-04"}});
    auto f = s.open();
    // The global holds the staff number padded to ten places, while the panel's field shows it
    // without the blanks.
    EXPECT_EQ(core::globals()._xnowuser, "S01       ");
    EXPECT_EQ(f->field("salesno"), "S01");
    EXPECT_EQ(f->field("salesname"), "店長");
    EXPECT_TRUE(f->field("schno").isEmpty());
    EXPECT_TRUE(f->staffPanel()->isVisible());
    EXPECT_FALSE(f->memberCard()->isVisible());

    s.search(*f, "0912");
    // The card keeps the number padded; the member is found through the mobile number, which
    // begins with the text typed.
    EXPECT_EQ(f->cardMember(), "M001      ");
    EXPECT_EQ(f->field("ctmname"), "陳大文");
    EXPECT_EQ(f->field("birthdate"),
              QString::fromStdString(core::globals().showDate(*Date::fromYmd(1990, 3, 4))));
    // Card and staff panel take turns: one is hidden whenever the other shows. The box is emptied
    // and keeps the focus, ready for the next search.
    EXPECT_TRUE(f->memberCard()->isVisible());
    EXPECT_FALSE(f->staffPanel()->isVisible());
    EXPECT_TRUE(f->searchBox()->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), f->searchBox());

    // Nothing found: no message, the card cleared, the staff panel back.
    s.drawer.asked.clear();
    s.search(*f, "zzz");
    EXPECT_TRUE(s.drawer.asked.empty());
    // An empty card is ten blanks and not an empty string, the same form that the member tile
    // hands on.
    EXPECT_EQ(f->cardMember(), std::string(10, ' '));
    EXPECT_TRUE(f->staffPanel()->isVisible());
    EXPECT_FALSE(f->memberCard()->isVisible());

    // An empty box reads the card's member again; deleted meanwhile by another station, it goes.
    s.search(*f, "M001");
    // A second connection to the same file plays the other station: its changes reach the table,
    // but the open menu isn't told of them.
    auto other = db::Database::open(s.data().path(), s.data().catalogue());
    other->execute("UPDATE CTM SET ctmname = '陳大文二' WHERE ctmno = 'M001'");
    f->searchBox()->setText("keep");
    f->searchBox()->setText("");
    // With the box empty, the search takes the number already on the card and reads that member
    // again, which is how the changed name gets there.
    f->quickSearch();
    EXPECT_EQ(f->field("ctmname"), "陳大文二");
    other->execute("UPDATE CTM SET _del = 1 WHERE ctmno = 'M001'");
    // The box is still empty, so this press reads the card's member again too. The row is now
    // marked as deleted, and the card is cleared as if nothing had been found.
    press(*f, "Form1.Container2.Image1");
    EXPECT_EQ(f->cardMember(), std::string(10, ' '));
    EXPECT_TRUE(f->staffPanel()->isVisible());

    // The clear image.
    other->execute("UPDATE CTM SET _del = 0 WHERE ctmno = 'M001'");
    s.search(*f, "M001");
    f->searchBox()->setText("typed");
    // Clears the typed text as well as the card, without searching for what was typed.
    press(*f, "Form1.Image7");
    EXPECT_EQ(f->cardMember(), std::string(10, ' '));
    EXPECT_TRUE(f->searchBox()->text().isEmpty());
    EXPECT_TRUE(f->staffPanel()->isVisible());
}

TEST(MemberSearch, TheKeyboardImageEditsTheBoxAndClosingItUnconfirmedEmptiesIt) {
    Site s;
    s.member("M001", "陳大文");
    auto f = s.open();
    f->searchBox()->setFocus();
    QApplication::processEvents();
    // The focus records which control the keyboard is to edit, so the box must have had it before
    // the keyboard image is pressed.
    EXPECT_EQ(f->pobjname, "Form1.Container2.Stextbox1");
    // Plays a keyboard closed with "大文" confirmed. The text is searched at once, without Return,
    // and finds the member by the end of the name.
    ui::setKeyboardRunner(
        [](const ui::KeyboardCall&) { return std::optional<db::Value>(db::Value("大文")); });
    press(*f, "Form1.Image5");
    EXPECT_EQ(f->cardMember(), "M001      ");
    f->searchBox()->setText("left over");
    // An optional without a value means closed without confirming, which differs from confirming
    // an empty text.
    ui::setKeyboardRunner([](const ui::KeyboardCall&) { return std::optional<db::Value>(); });
    press(*f, "Form1.Image5");
    EXPECT_TRUE(f->searchBox()->text().isEmpty());
    EXPECT_EQ(f->cardMember(), "M001      ");  // the search ran as for an empty box
    // The runner is set for the whole program, so it is put back for the tests that follow.
    ui::setKeyboardRunner({});
}

TEST(MemberSearch, Mode3WritesTheMemberOnTheMemberTileAndShowsNoPanel) {
    Site s;
    // Set before the menu is opened, because the layout checked at the end of the test is the one
    // made for this mode.
    core::globals()._checkmode = 3;
    s.member("M001", "陳大文", {{"tel1", " 02-1234"}, {"birthdate", "1990-03-04"}});
    auto f = s.open(1024, 768);
    EXPECT_FALSE(f->staffPanel()->isVisible());
    EXPECT_FALSE(f->memberCard()->isVisible());
    MenuTile* s12 = f->tile("S12");
    s.search(*f, "M001");
    EXPECT_FALSE(f->staffPanel()->isVisible());
    EXPECT_FALSE(f->memberCard()->isVisible());
    EXPECT_EQ(s12->summary[0]->text(), "M001");
    EXPECT_EQ(s12->summary[1]->text(), "陳大文");
    // The stored number begins with a blank; the tile shows it without.
    EXPECT_EQ(s12->summary[2]->text(), "02-1234");
    EXPECT_EQ(s12->summary[3]->text(),
              QString::fromStdString(core::globals().showDate(*Date::fromYmd(1990, 3, 4))));
    press(*f, "Form1.S12.Shape1");
    EXPECT_EQ(s.calls.back().args, (QVariantList{1, 2, QString("M001      ")}));
    press(*f, "Form1.Image7");
    // Without panels in this mode, clearing shows on the tile itself: its lines are emptied and
    // the staff panel doesn't come back.
    EXPECT_TRUE(s12->summary[0]->text().isEmpty());
    EXPECT_FALSE(f->staffPanel()->isVisible());
    // Tiles, pages and the search bar as the mode 3 layout places them.
    const MenuGeometry g = menuGeometry(3);
    EXPECT_EQ(f->tile("S11")->geometry(), g.tiles.at("S11"));
    EXPECT_EQ(f->page(1)->geometry(), g.page);
    EXPECT_EQ(f->searchBox()->geometry(), g.searchBox);
}

TEST(StaffPanel, TheShiftComesFromThePickerAndCancelChangesNothing) {
    Site s;
    core::globals()._xschno = "早班";
    auto f = s.open();
    // An empty string from the picker means cancelled: neither the global shift nor the panel's
    // field may change.
    s.answer["seekpossch"] = [](QWidget*, const QVariantList&) { return QVariant(QString()); };
    press(*f, "Form1.Container3.Shape1");
    // The picker is called with twenty blanks, although the global already holds a shift: the
    // argument follows the panel's field, which is still empty.
    EXPECT_EQ(s.calls.back().args, (QVariantList{QString(20, ' ')}));
    EXPECT_EQ(core::globals()._xschno, "早班");
    EXPECT_TRUE(f->field("schno").isEmpty());
    s.answer["seekpossch"] = [](QWidget*, const QVariantList&) {
        // Two characters and sixteen blanks. The field shows the shift trimmed, but the global
        // keeps the blanks as the picker gave them.
        return QVariant(QString("晚班").leftJustified(18));
    };
    press(*f, "Form1.Container3.Shape1");
    EXPECT_EQ(f->field("schno"), "晚班");
    EXPECT_EQ(core::globals()._xschno, QString("晚班").leftJustified(18).toStdString());
}

// ---------------------------------------------------------------- the member history

TEST(MemberHistory, VoidedSalesOutHeadersOnTheFirstLineAmountsRounded) {
    Site s;
    core::globals().flags.setNmark("", 252, 1, "1");
    s.member("M001", "陳大文");
    auto& e = hdtest::engine(s.data());
    // G1 has a newer name in the goods table than on its sale lines, and G9 isn't in that table at
    // all, so the rows show which name is taken.
    e.exec("INSERT INTO GOODS (goodno, goodname) VALUES ('G1', '新名稱')");
    // Writes the header of a sale; outmark 1 makes it voided. The total is given freely and need
    // not be the sum of the lines.
    auto sale = [&](const char* no, const char* date, int outmark, double total) {
        e.exec(
            "INSERT INTO OUTP (tradeno, tradedate, ctmno, outmark, tamount, schno, tradetime, recpno) "
            "VALUES (?, ?, 'M001', ?, ?, '早班', '10:00', ?)",
            {std::string(no), std::string(date), int64_t{outmark}, total, std::string("AB") + no});
    };
    auto line = [&](const char* no, const char* date, int pkno, const char* goodno, double qty,
                    double price) {
        e.exec(
            "INSERT INTO OPITEM (tradeno, tradedate, ctmno, pkno, goodno, goodname2, tradeqty, saleprice, "
            "tunitqty) VALUES (?, ?, 'M001', ?, ?, '舊名稱', ?, ?, 60)",
            {std::string(no), std::string(date), int64_t{pkno}, std::string(goodno), qty, price});
    };
    // The later sale is entered first, and its lines as 2, 1, 3, so the expected order by date and
    // then line number can't come from the order of entry.
    sale("T002", "2024-05-01", 0, 300);
    line("T002", "2024-05-01", 2, "G1", 2, 33.33);
    line("T002", "2024-05-01", 1, "G9", 1, 100);
    // 1 x 0.25 lies exactly between 0.2 and 0.3 and has to come out as 0.3; the line with 2 x
    // 33.33 = 66.66 becomes 66.7.
    line("T002", "2024-05-01", 3, "G1", 1, 0.25);
    sale("T001", "2024-04-30", 0, 50);
    line("T001", "2024-04-30", 1, "G1", 1, 50);
    sale("T003", "2024-04-29", 1, 70);  // voided
    line("T003", "2024-04-29", 1, "G1", 1, 70);
    // Carries the number of a sale of M001 but belongs to M002, so lines joined by sale number
    // alone would bring it in.
    e.exec("INSERT INTO OPITEM (tradeno, ctmno, goodno) VALUES ('T001', 'M002', 'G1')");  // another member

    auto f = s.open();
    std::vector<std::string> rows;
    std::string alias;
    // The rows are collected while the history window would be open, because its table is dropped
    // as soon as this answer returns.
    s.answer["ctmhis"] = [&](QWidget* parent, const QVariantList& args) {
        alias = args.value(0).toString().toStdString();
        auto* caller = ui::FrameworkControl::formSetOf(parent);
        // Both names are put in capitals, so only a different table fails the check and not a
        // different spelling of the same one.
        EXPECT_EQ(QString::fromStdString(caller->session().selected()).toUpper().toStdString(),
                  QString::fromStdString(alias).toUpper().toStdString());
        db::Cursor& c = caller->session().at(alias);
        EXPECT_TRUE(c.recCount() == 0 || c.recno() == 1);  // at its first row
        for (c.goTop(); !c.eof(); c.skip())
            rows.push_back(c.str("tradedate2") + "|" + c.str("tradeno") + "|" + c.num("tamount").toString() +
                           "|" + c.str("tamount2") + "|" + c.str("schno") + "|" + c.str("tradetime") + "|" +
                           c.str("recpno") + "|" + c.str("goodname2") + "|" + c.num("amount").toString() +
                           "|" + c.num("pointqty").toString());
        return QVariant();
    };
    press(*f, "Form1.Container1.Shape1");  // no member on the card: nothing
    EXPECT_TRUE(s.calls.empty());
    s.search(*f, "M001");
    press(*f, "Form1.Container1.Shape1");
    const std::string d1 = core::globals().showDate(*Date::fromYmd(2024, 4, 30));
    const std::string d2 = core::globals().showDate(*Date::fromYmd(2024, 5, 1));
    // On the first line of a sale stand its date, number, total and the other header fields; on
    // further lines they are empty and the total is 0. T002 shows 300, from its header, though its
    // lines come to 100 + 66.7 + 0.3 = 167.
    EXPECT_EQ(rows,
              (std::vector<std::string>{
                  d1 + "|T001|50|50.0|早班|10:00|ABT001|新名稱|50|60",
                  d2 + "|T002|300|300.0|早班|10:00|ABT002|舊名稱|100|60",  // G9 is gone: the line's own name
                  "||0||||"
                  "|新名稱|66.7|60",
                  "||0||||"
                  "|新名稱|0.3|60",
              }));
    // The history table is gone with the window.
    EXPECT_FALSE(f->session().used(alias));
    // Checked in the database as well as in the session: closing the cursor alone would leave the
    // work table behind.
    EXPECT_FALSE(s.data().isWorkTable(alias));

    // A member without sales: an empty table.
    s.member("M009", "新會員");
    s.search(*f, "M009");
    rows.clear();
    press(*f, "Form1.Container1.Shape1");
    EXPECT_EQ(s.lastName(), "ctmhis");
    EXPECT_TRUE(rows.empty());
}

// ---------------------------------------------------------------- module pages

TEST(ModulePages, APageOpensWithItsButtonsOnlyAndEachButtonShowsExactlyItsSlots) {
    Site s;
    core::Globals& g = core::globals();
    // Turns on every switch in these four strings, so a slot missing later is missing because of
    // the page or of the one setting changed below.
    for (const char* str : {"5", "6", "7", "8"}) g.flags.setText(str, std::string(500, '1'));
    auto f = s.open();
    // Asks for visibility relative to the page, so a slot counts as shown by its own state even
    // while the page itself is hidden.
    auto shownSlots = [&](int p) {
        std::vector<int> v;
        for (int slot : kSlots)
            if (f->pageTile(p, QString("S%1").arg(slot))->Shape1->isVisibleTo(f->page(p))) v.push_back(slot);
        return v;
    };
    EXPECT_FALSE(f->page(1)->isVisible());
    EXPECT_FALSE(f->page(2)->isVisible());
    press(*f, "Form1.Image6");
    EXPECT_TRUE(f->page(1)->isVisible());
    EXPECT_TRUE(shownSlots(1).empty());
    // Both pages share this one list of actions, so it must be empty whenever a page is opened and
    // no button has been touched.
    for (const SlotAction& a : f->pfun) EXPECT_TRUE(a.empty());
    EXPECT_EQ(f->pmainid, 0);

    press(*f, "Form1.Container10.S15.Shape1");  // purchasing
    EXPECT_EQ(f->pmainid, 5);
    EXPECT_EQ(shownSlots(1), (std::vector<int>{22, 23, 24, 25, 26, 32, 33, 34, 35}));
    EXPECT_EQ(f->pageTile(1, "S33")->caption(), "貨品庫存");
    press(*f, "Form1.Container10.S33.Shape1");
    EXPECT_EQ(s.lastName(), "pgqty");
    press(*f, "Form1.Container10.S15.Shape1");  // the same button again: the same slots
    EXPECT_EQ(shownSlots(1), (std::vector<int>{22, 23, 24, 25, 26, 32, 33, 34, 35}));
    // Member import off: S24 hidden between the shown ones.
    g.flags.setNmark("5", 173, 1, "0");
    press(*f, "Form1.Container10.S11.Shape1");
    EXPECT_EQ(shownSlots(1), (std::vector<int>{22, 23, 25}));

    // Page 2 after page 1 runs none of page 1's actions.
    press(*f, "Form1.Image3");
    EXPECT_FALSE(f->page(1)->isVisible());
    EXPECT_TRUE(f->page(2)->isVisible());
    for (const SlotAction& a : f->pfun) EXPECT_TRUE(a.empty());
    s.calls.clear();
    // The same slot on both pages, right after the change of page. Since the shared actions were
    // emptied, neither press may open anything, not even what page 1 had there before.
    press(*f, "Form1.Container4.S22.Shape1");
    press(*f, "Form1.Container10.S22.Shape1");
    EXPECT_TRUE(s.calls.empty());
    // Page 2's ninth place shows nothing.
    EXPECT_FALSE(f->pageTile(2, "S41")->Shape1->isVisibleTo(f->page(2)));
    EXPECT_TRUE(f->pageTile(2, "S41")->caption().isEmpty());

    // Main page and back: no slots until a button is touched.
    press(*f, "Form1.Container4.S31.Shape1");
    EXPECT_EQ(shownSlots(2), (std::vector<int>{22, 23}));
    press(*f, "Form1.Container4.S22.Shape1");
    EXPECT_EQ(s.lastName(), "updsys");
    EXPECT_EQ(s.calls.back().args, QVariantList{0});
    // Back to the main page and in again: the slots and captions of the last button must not still
    // be there.
    press(*f, "Form1.Image4");
    EXPECT_FALSE(f->page(2)->isVisible());
    press(*f, "Form1.Image3");
    EXPECT_TRUE(shownSlots(2).empty());
    EXPECT_TRUE(f->pageTile(2, "S22")->caption().isEmpty());
}

// Opening the e-invoice page says nothing of the upload module that is off: its notice comes with
// a press of its own slot, and the page's other slots open their windows without a word.
TEST(ModulePages, TheUploadNoticeComesOnlyWithItsOwnSlot) {
    Site s;
    core::Globals& g = core::globals();
    // The e-invoice module is on and its upload module off, so the page opens but one of its slots
    // has only a notice to give.
    g.flags.setNmark("6", 1, 1, "1");
    g.flags.setNmark("6", 97, 1, "0");
    auto f = s.open();
    press(*f, "Form1.Image3");
    // Cleared after page 2 is opened, so that the next check covers the module button's press
    // alone.
    s.drawer.asked.clear();
    press(*f, "Form1.Container4.S13.Shape1");
    EXPECT_TRUE(s.drawer.asked.empty());
    for (const char* slot : {"S22", "S23", "S24", "S25"})
        EXPECT_TRUE(f->pageTile(2, slot)->Shape1->isVisibleTo(f->page(2))) << slot;
    press(*f, "Form1.Container4.S23.Shape1");
    EXPECT_EQ(s.lastName(), "loveimport");
    EXPECT_TRUE(s.drawer.asked.empty());
    press(*f, "Form1.Container4.S22.Shape1");
    ASSERT_EQ(s.drawer.asked.size(), 1u);
    // The expected text comes from the same function as the notice, so a change of wording doesn't
    // break the test, but a different module or setting does.
    EXPECT_EQ(s.drawer.asked[0].text, moduleNotice("電子發票上傳模組", "6", 97).message);
}

TEST(ModulePages, OnlyTheActionDecidesWhatIsShown) {
    Site s;
    auto f = s.open();
    press(*f, "Form1.Image6");
    // Fills the slots of a module first; the actions replaced below then stand beside captions and
    // actions that the module gave.
    press(*f, "Form1.Container10.S11.Shape1");
    // Blanks only count as no action, whatever caption the slot carries; an action with no
    // caption or picture is shown.
    f->pfun[static_cast<size_t>(slotIndex(22))] = SlotAction::open("   ");
    f->pfun[static_cast<size_t>(slotIndex(23))] = SlotAction::say(core::Outcome::info(" "));
    f->pfun[static_cast<size_t>(slotIndex(46))] = SlotAction::say(core::Outcome::info("說明"));
    // Works out again which slots show from the actions changed by hand, without the module button
    // that would overwrite them.
    f->refreshPage(1);
    auto visible = [&](const char* slot) { return f->pageTile(1, slot)->Shape1->isVisibleTo(f->page(1)); };
    EXPECT_FALSE(visible("S22"));
    // Hiding goes by the action alone, and the caption isn't cleared with it.
    EXPECT_EQ(f->pageTile(1, "S22")->caption(), "銷貨調整");
    EXPECT_FALSE(visible("S23"));
    EXPECT_TRUE(visible("S25"));
    EXPECT_TRUE(visible("S46"));
    EXPECT_TRUE(f->pageTile(1, "S46")->caption().isEmpty());
    press(*f, "Form1.Container10.S46.Shape1");
    EXPECT_EQ(s.lastText(), "說明");
}

// ---------------------------------------------------------------- the adjust button

TEST(MainMenu, TheAdjustButtonShowsWithTheMarkerAndEditingNeedsTheSettingsRight) {
    Site s;
    {
        auto f = s.open();
        EXPECT_FALSE(f->adjustButton()->isVisible());
        // The content doesn't matter, only that the file is there. The window already open doesn't
        // take notice of it; the next one made does, and keeps its button even after the file is
        // removed.
        std::ofstream(core::globals().workDir / "sysinit.set") << "";
        QApplication::processEvents();
        EXPECT_FALSE(f->adjustButton()->isVisible());  // tested as the window was made
    }
    auto f = s.open();
    EXPECT_TRUE(f->adjustButton()->isVisible());
    std::filesystem::remove(core::globals().workDir / "sysinit.set");
    EXPECT_TRUE(f->adjustButton()->isVisible());
    // No script: said with its path.
    press(*f, "Form1.Scmdbtn1");
    EXPECT_NE(s.lastText().find("欄位名稱調整檔("), std::string::npos);
    EXPECT_NE(QString::fromStdString(s.lastText()).indexOf("scr_funhk", 0, Qt::CaseInsensitive), -1);
    // A script there, a user without the settings right: refused, nothing edited.
    hdtest::write(core::globals().workDir / "prg" / "scr_funhk", "ooKey.caption = '客戶關係管理';");
    core::globals()._xloginsmark = 1;
    // Index 31 is right 32, counted as in the tiles' test, and '1' refuses it. The string must
    // already be that long, since writing past its end is undefined.
    core::globals()._xfunchklist[31] = '1';
    s.drawer.asked.clear();
    press(*f, "Form1.Scmdbtn1");
    // Checked before the text is read, since a press that said nothing would leave no last
    // message.
    ASSERT_FALSE(s.drawer.asked.empty());
    EXPECT_EQ(s.lastText(), "目前帳號無使用此功能的權限,請洽系統管理員");
    // With pscrprg the button looks for that script.
    f->pscrprg = "scr_other";
    press(*f, "Form1.Scmdbtn1");
    EXPECT_NE(s.lastText().find("scr_other"), std::string::npos);
}

// ---------------------------------------------------------------- the anchors and screenshots

TEST(MainMenu, OpeningSetsTheAnchorsAndTheVersionLabel) {
    Site s;
    core::globals()._xverno = " 8.0.1 ";
    auto f = s.open();
    const core::Globals& g = core::globals();
    EXPECT_EQ(f->y(), 0);
    EXPECT_EQ(g._xtop4, Decimal(15));
    // Counted from the window's own left edge, so the check holds wherever the window is placed on
    // the screen.
    EXPECT_EQ(g._xleft4, Decimal(f->x() + 348));
    EXPECT_EQ(g._xtop2.toString(), "3.75");
    // The blanks around the stored version are gone before it is put behind "Ver".
    EXPECT_EQ(f->findChild<QLabel*>("Slabel10")->text(), "版本:Ver 8.0.1");
    EXPECT_EQ(f->windowTitle(), "客戶關係管理");
    EXPECT_EQ(f->pcondflag, 3);
    EXPECT_TRUE(f->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(f->size(), QSize(1366, 768));
}

// Saves a picture beside the folder of the test programs, replacing one of the same name. The
// pictures aren't compared with anything; a test fails here only if the saving does.
void shot(QWidget& w, const char* file) {
    QApplication::processEvents();
    EXPECT_TRUE(w.grab().save(QString::fromStdString((hdtest::binDir().parent_path() / file).string())));
}

TEST(MainMenu, Screenshots) {
    Site s;
    s.data().execute("INSERT INTO SALES (salesno, salesname) VALUES ('S01', '林店長')");
    s.member("M001", "陳大文",
             {{"mobtel", "0912000111"},
              {"tel1", "02-2345-6789"},
              {"sex", "1"},
              {"birthdate", "1990-03-04"},
              {"addressc", "台北市中山區南京東路二段100號5樓"}});
    core::globals()._xverno = "8.0";
    core::globals()._checkmode = 3;
    {
        // The block ends this window before the mode is changed below, so each window lives under
        // one mode from its making to its end.
        auto f = s.open(1024, 768);
        s.search(*f, "0912");  // the member on the member tile
        shot(*f, "menu-main-1024.png");
        core::globals().flags.setNmark("5", 68, 1, "1");
        press(*f, "Form1.Image6");
        press(*f, "Form1.Container10.S15.Shape1");
        shot(*f, "menu-page1-module5-1024.png");
        // With both settings on, the e-invoice page is pictured with its upload module available.
        core::globals().flags.setNmark("6", 1, 1, "1");
        core::globals().flags.setNmark("6", 97, 1, "1");
        press(*f, "Form1.Image3");
        press(*f, "Form1.Container4.S13.Shape1");
        shot(*f, "menu-page2-module3-1024.png");
    }
    core::globals()._checkmode = 1;
    auto f = s.open(1366, 768);
    shot(*f, "menu-staff-1366.png");
    s.search(*f, "0912");
    shot(*f, "menu-member-card-1366.png");
}

}  // namespace
