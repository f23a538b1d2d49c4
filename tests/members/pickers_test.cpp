// The member pickers, the member search, the copy source and the class list, offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QVBoxLayout>

#include "core/globals.h"
#include "member_site.h"
#include "members/ctm_pickers.h"
#include "members/windows.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/grids/listgrid.h"
#include "ui/grids/showgrid.h"

using namespace hd;
using namespace hd::members;
using hdtest::MemberSite;
using hdtest::onModal;

namespace {

// A window with a member key field, as every window with one has it.
struct Host : ui::StdForms {
    ui::FGetKey* field;
    Host() : StdForms("host") {
        pcondflag = 3;
        auto* lay = new QVBoxLayout(Form1());
        field = new ui::FGetKey(Form1(), "fgetkey1", "會員代號");
        lay->addWidget(field);
        // The window is shown and its events handled first, because `doubleTap` works out its
        // point from the size the box has by then.
        show();
        QApplication::processEvents();
    }
};

// Four members stored out of order, so a sorted list can't come from the order of entry. By number
// they run 90, A1, A100, B2; by card B2 comes first with none, then A100, 90 and A1.
void members(MemberSite& s) {
    s.member({{"ctmno", "90"}, {"ctmname", "九十"}, {"vipno", "C002"}});
    s.member({{"ctmno", "B2"}, {"ctmname", "乙二"}, {"vipno", ""}});
    s.member({{"ctmno", "A100"}, {"ctmname", "甲百"}, {"vipno", "C001"}});
    s.member({{"ctmno", "A1"}, {"ctmname", "甲一"}, {"vipno", "C003"}});
}

// The picker starts at the text in the field: from "A1" it lists A1, A100 and B2, and 90 stays out
// because digits sort before letters.
TEST(Seekctm, AKeyFieldOpensItFromItsTextInCodePageOrder) {
    MemberSite s;
    members(s);
    // The key field finds its picker by a registered name, so this comes before the first double
    // tap. The name "seekctm" is taken out again at the end of the test.
    registerWindows();
    Host host;
    host.field->text1->setText("A1");
    QStringList listed;
    bool openAfterEnter = false;
    int afterTop = -1;
    // The handler is set before the double tap that opens the picker. It fills the variables
    // above, which are checked once the picker has closed.
    onModal<ui::SeekPicker>([&](ui::SeekPicker& p) {
        EXPECT_EQ(p.windowTitle(), "會員資料選擇視窗");
        listed = hdtest::column(p.showGrid()->model(), 0);
        p.sideButton("endbtn")->click();
        // Row 2 is B2, the last of the three rows listed.
        EXPECT_EQ(p.showGrid()->currentRow(), 2);
        p.sideButton("topbtn")->click();  // the first of the list, not of CTM
        afterTop = p.showGrid()->currentRow();
        EXPECT_EQ(p.view().str("ctmno"), "A1");
        // Enter does not pick in this list. The visibility is noted before the tap below, which
        // does close it, on row 1: A100.
        hdtest::keyTo(p.showGrid()->grid(), Qt::Key_Return);
        openAfterEnter = p.isVisible();
        hdtest::tapAt(p.showGrid()->grid(), 1, 1);  // a tap on a name picks its row
    });
    hdtest::doubleTap(host.field->text1);
    EXPECT_EQ(listed, (QStringList{"A1", "A100", "B2"}));
    EXPECT_EQ(afterTop, 0);
    EXPECT_TRUE(openAfterEnter);
    EXPECT_EQ(host.field->text(), "A100");
    // Cancelled from a key field: the field is emptied.
    onModal<ui::SeekPicker>([](ui::SeekPicker& p) { p.sideButton("quitbtn")->click(); });
    // The field still holds A100 from the first pick, so an empty text afterwards is the work of
    // the cancel.
    hdtest::doubleTap(host.field->text1);
    EXPECT_EQ(host.field->text(), "");
    // Cancelled from a search picture: the box keeps what it had.
    ui::CallerVar cCtmno{"cCtmno", QString()};
    Ctmsfmt d(host.session(), cCtmno);
    d.number->text1->setText("B2");
    onModal<ui::SeekPicker>([](ui::SeekPicker& p) { p.sideButton("quitbtn")->click(); });
    d.seekPic->click();
    EXPECT_EQ(d.number->text(), "B2");
    ui::unregisterPickWindow("seekctm");
}

TEST(Seekvipno, OnlyTheCardColumnPicks) {
    MemberSite s;
    members(s);
    Host host;
    QStringList cards;
    bool openAfterName = false;
    onModal<ui::SeekPicker>([&](ui::SeekPicker& p) {
        EXPECT_EQ(p.windowTitle(), "會員卡號選擇視窗");
        cards = hdtest::column(p.showGrid()->model(), 0);
        hdtest::tapAt(p.showGrid()->grid(), 2, 2);  // a name: nothing
        openAfterName = p.isVisible();
        // Row 2 in card order, after the empty card and C001, is C002.
        hdtest::tapAt(p.showGrid()->grid(), 2, 0);
    });
    const QString card = seekvipno(host.session(), "");
    EXPECT_EQ(cards, (QStringList{"", "C001", "C002", "C003"}));  // no card first
    EXPECT_TRUE(openAfterName);
    // A picked card number comes back padded to 40 characters, where a member number is padded to
    // 10.
    EXPECT_EQ(card, QString("C002").leftJustified(40));
    // A double tap on a member number closes the list with the start card number.
    onModal<ui::SeekPicker>([](ui::SeekPicker& p) { hdtest::doubleTapAt(p.showGrid()->grid(), 0, 1); });
    // Row 0 is C001 too, but a pick would have answered it padded to 40. The bare "C001" shows
    // that the start value came back.
    EXPECT_EQ(seekvipno(host.session(), "C001"), "C001");
}

// ---- the search

struct SearchCase {
    const char* what;
    // What is typed into the boxes; an empty string leaves that box without a criterion.
    QString number, tel, name, address, birth;
    QString var;               // cCtmno afterwards
    QStringList listed = {};   // the hits lookctm showed (it picks the first)
    std::string message = {};  // the one message shown
};

// Each case presses OK once and checks the caller's number, the list shown, the message, and
// whether the window closed.
TEST(Ctmsfmt, ANumberWinsElseTheCriteriaFindTheMembers) {
    // The caller's number before the search, ten blanks. The cases that are refused or find
    // nothing must leave it just so.
    const QString declared(10, ' ');
    // A member found by the criteria is answered at the full ten characters, while a typed number
    // is answered trimmed: " M2 " gives "M2".
    auto pad = [](const char* no) { return QString(no).leftJustified(10); };
    const std::vector<SearchCase> cases = {
        {"a number wins, whatever the name", " M2 ", "", "王小明", "", "", "M2"},
        {"a number no member has is refused", "ZZ", "", "", "", "", declared, {}, "W 此資料不在檔內"},
        {"% matches every member", "", "", "%", "", "", pad("M1"), {"M1", "M2", "M3", "M4"}},
        {"every box empty: every member", "", "", "", "", "", pad("M1"), {"M1", "M2", "M3", "M4"}},
        {"_ is one character", "", "", "王_明", "", "", pad("M1"), {"M1", "M2"}},
        {"_ one character, one hit", "", "", "Ab_", "", "", pad("M3")},
        {"the telephone, not the mobile", "", "0912", "", "", "", pad("M1")},
        {"letter case kept", "", "", "A", "", "", pad("M3")},
        {"the address contains", "", "", "", "中正", "", pad("M1")},
        {"the birth date equal", "", "", "", "", "1991/03/04", pad("M2")},
        {"* literal", "", "*", "", "", "", pad("M3")},
        {"[ literal", "", "[", "", "", "", pad("M3")},
        {"' literal", "", "'", "", "", "", pad("M3")},
        {"all criteria together", "", "02", "王", "台北", "1990/01/02", pad("M1")},
        {"no hit leaves the number", "", "", "無此人", "", "", declared},
        {"a birth date that is no date", "", "", "", "", "1991/13/40", declared, {}, "W"},
    };
    for (const SearchCase& k : cases) {
        SCOPED_TRACE(k.what);
        MemberSite s;
        // The digits 0912 are in this member's telephone but in the next one's mobile number, so a
        // search for them must find M1 alone.
        s.member({{"ctmno", "M1"},
                  {"ctmname", "王小明"},
                  {"tel1", "02-0912-000"},
                  {"addressc", "台北市中正區"},
                  {"birthdate", "1990-01-02"}});
        s.member({{"ctmno", "M2"},
                  {"ctmname", "王大明"},
                  {"tel1", "03-1"},
                  {"mobtel", "0912345678"},
                  {"addressc", "新北市"},
                  {"birthdate", "1991-03-04"}});
        // The telephone holds the characters *, [ and ', which must be matched as they are. The
        // name differs from M4's in the case of its first letter, so "A" finds M3 and not M4.
        s.member({{"ctmno", "M3"}, {"ctmname", "Abc"}, {"tel1", "04-*[x'"}});
        s.member({{"ctmno", "M4"}, {"ctmname", "abc"}});
        Host host;
        ui::CallerVar cCtmno{"cCtmno", declared};
        Ctmsfmt d(host.session(), cCtmno);
        d.show();
        d.number->text1->setText(k.number);
        d.tel->setText(k.tel);
        d.name->setText(k.name);
        d.address->setText(k.address);
        d.birthdate->setText(k.birth);
        QStringList listed;
        // The list opens for several hits; a single hit is answered without it. So a handler is
        // set just for the cases that expect a list.
        if (!k.listed.isEmpty())
            onModal<ui::LookPicker>([&](ui::LookPicker& list) {
                listed = hdtest::column(list.showGrid()->model(), 0);
                // The double tap on the first row picks M1, the number those cases expect.
                hdtest::doubleTapAt(list.showGrid()->grid(), 0, 0);
            });
        d.findChild<QPushButton*>("okbtn")->click();
        EXPECT_EQ(cCtmno.value.toString(), k.var);
        EXPECT_EQ(listed, k.listed);
        const auto said = s.said();
        if (k.message.empty()) {
            // A search without a hit also ends here: no message, and the window closes with the
            // number unchanged.
            EXPECT_TRUE(said.empty());
            EXPECT_FALSE(d.isVisible());
        } else {
            ASSERT_EQ(said.size(), 1u);
            // Compares the beginning, so the bad date's case, given as "W", checks the kind of
            // message and not its wording.
            EXPECT_EQ(said[0].rfind(k.message, 0), 0u) << said[0];
            EXPECT_TRUE(d.isVisible());  // the window stays for another entry
        }
        EXPECT_EQ(host.session().aliases().size(), 0u);  // the hits are closed again
    }
}

TEST(Ctmsfmt, ItsPicturesFillTheirBoxes) {
    MemberSite s;
    Host host;
    ui::CallerVar cCtmno{"cCtmno", QString()};
    Ctmsfmt d(host.session(), cCtmno);
    // The three hooks stand in for the windows the pictures would open, so each click returns at
    // once with a fixed answer.
    d.pickMember = [] { return QString("M7").leftJustified(10); };
    d.enterAddress = [] { return QString("中正區"); };
    d.pickDate = [](const Date&) { return *Date::fromYmd(1999, 9, 9); };
    // The address picture adds to what is in the box, with the outer blanks removed: "台北市" and
    // "中正區" join without a gap.
    d.address->setText("  台北市  ");
    d.seekPic->click();
    d.addressPic->click();
    d.calendarPic->click();
    EXPECT_EQ(d.number->text(), "M7");
    EXPECT_EQ(d.address->text(), "台北市中正區");
    EXPECT_EQ(d.birthdate->text(), "1999/09/09");
    // Quit leaves the caller's number as it was.
    cCtmno.value = "X";
    d.findChild<QPushButton*>("quitbtn")->click();
    EXPECT_EQ(cCtmno.value.toString(), "X");
}

TEST(Lookctm, ItsCancelEmptiesTheNumberItsQuitAnswersBlanks) {
    MemberSite s;
    members(s);
    Host host;
    // Opens the cursor `hits` that lookctm reads. In this order row 1 is A1 and row 2 is A100,
    // which the cases below rely on.
    auto hits = [&] { host.session().query("SELECT * FROM CTM WHERE _del = 0 ORDER BY ctmno", {}, "hits"); };
    struct Case {
        const char* what;
        std::function<void(ui::LookPicker&)> act;
        // `answer` is what lookctm returns and `var` what it leaves in cCtmno; the two differ for
        // the grid's quit.
        QString answer, var;
    };
    const Case cases[] = {
        {"a single tap only moves; a double tap on the address picks",
         [](ui::LookPicker& p) {
             hdtest::tapAt(p.showGrid()->grid(), 2, 0);
             EXPECT_TRUE(p.isVisible());
             hdtest::doubleTapAt(p.showGrid()->grid(), 2, 4);
         },
         "A100      ", "A100      "},
        {"Enter on the number picks",
         [](ui::LookPicker& p) {
             p.showGrid()->setCurrentRow(1);
             // Makes the number column the current cell, since the case is about Enter pressed
             // there.
             p.showGrid()->grid()->setCurrentIndex(p.showGrid()->model()->index(1, 0));
             hdtest::keyTo(p.showGrid()->grid(), Qt::Key_Return);
         },
         "A1        ", "A1        "},
        {"the cancel picture empties both", [](ui::LookPicker& p) { p.sideButton("quitbtn")->click(); }, "",
         ""},
        {"the grid's quit answers ten blanks and keeps the number",
         [](ui::LookPicker& p) { p.showGrid()->command2()->click(); }, QString(10, ' '), "X"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        hits();
        // "X" is no member's number, so a variable that was kept can be told from one emptied or
        // filled.
        ui::CallerVar cCtmno{"cCtmno", "X"};
        onModal<ui::LookPicker>([&](ui::LookPicker& p) {
            EXPECT_EQ(hdtest::column(p.showGrid()->model(), 0), (QStringList{"90", "A1", "A100", "B2"}));
            k.act(p);
        });
        EXPECT_EQ(lookctm(host.session(), cCtmno), k.answer);
        EXPECT_EQ(cCtmno.value.toString(), k.var);
        EXPECT_TRUE(host.session().used("hits"));  // the caller's cursor stays open
    }
}

// OK on an empty box answers ten blanks and cancel answers an empty text, so a caller can tell the
// two apart.
TEST(Ctmcopy, AnswersTheNumberPaddedOrNothing) {
    MemberSite s;
    members(s);
    Host host;
    struct Case {
        const char* what;
        QString typed;
        bool ok;
        QString answer;
        // A refused number shows one message and leaves the window open for another entry.
        bool refused = false;
    };
    const Case cases[] = {
        {"a member's number", "A1", true, "A1        "},
        {"an empty box: ten blanks", "", true, QString(10, ' ')},
        {"cancel", "A1", false, ""},
        {"a number no member has", "ZZ", true, "", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Ctmcopy w(host.session());
        w.show();
        EXPECT_EQ(w.windowTitle(), "會員資料拷貝視窗");
        EXPECT_TRUE(w.number->text1->accepts());
        w.number->text1->typeText(k.typed);
        w.findChild<QPushButton*>(k.ok ? "okbtn" : "cancelbtn")->click();
        EXPECT_EQ(w.isVisible(), k.refused);
        if (!k.refused) {
            EXPECT_EQ(w.pkeyvalue.toString(), k.answer);
        }
        // `said` also clears what it returns, so each case counts its own messages although all
        // share one site.
        EXPECT_EQ(s.said().size(), k.refused ? 1u : 0u);
    }
    // The search picture puts the number it found into the box.
    Ctmcopy w(host.session());
    w.search = [] { return QString("B2").leftJustified(10); };
    w.findChild<QPushButton*>("seekpic")->click();
    EXPECT_EQ(w.number->text(), "B2");
}

TEST(MemberLists, TheClassListIsOneColumnOfDistinctValues) {
    MemberSite s;
    Host host;
    EXPECT_EQ(prepareMemberList(MemberList::Class, host.session(), "classes"),
              core::Outcome::info("查無資料"));
    // The classes B, A, B and an empty one must give the two rows A and B: sorted, the repeat
    // once, the empty one left out.
    for (const char* k : {"B", "A", "B", ""}) s.member({{"ctmno", std::string("M") + k}, {"ctmkname", k}});
    // An outcome that tests false has nothing to report, so the list is ready.
    ASSERT_FALSE(prepareMemberList(MemberList::Class, host.session(), "classes"));
    QStringList rows;
    onModal<ui::PickList>([&](ui::PickList& p) {
        EXPECT_EQ(p.windowTitle(), "會員類別選擇視窗");
        for (int r = 0; r < p.grid()->rowCount(); ++r) rows << p.grid()->cellText(r, 0);
        // Rows count from 0, so this takes the second, B. The rows are read before it, while the
        // list is still open.
        p.choose(1);
    });
    EXPECT_EQ(lookMemberList(MemberList::Class, host.session()), "B");
    EXPECT_EQ(rows, (QStringList{"A", "B"}));
    onModal<ui::PickList>([&](ui::PickList& p) { p.cancel(); });
    EXPECT_EQ(lookMemberList(MemberList::Class, host.session()), "");
}

TEST(MemberPickers, Screenshots) {
    MemberSite s;
    const char* names[] = {"王小明", "陳美麗", "林志強", "張雅婷", "李建宏", "黃淑芬", "吳家豪", "劉怡君"};
    // The numbers run from M00001 to M00008, filled with zeros to five digits.
    for (int i = 0; i < 8; ++i)
        s.member(
            {{"ctmno", QString("M%1").arg(i + 1, 5, 10, QChar('0')).toStdString()}, {"ctmname", names[i]}});
    Host host;
    // The handler must close the picker after the picture is taken, because seekctm returns when
    // its window is gone.
    onModal<ui::SeekPicker>([](ui::SeekPicker& p) {
        hdtest::screenshot(p, "seekctm.png");
        p.sideButton("quitbtn")->click();
    });
    seekctm(host.session(), "");
    ui::CallerVar cCtmno{"cCtmno", QString()};
    Ctmsfmt d(host.session(), cCtmno);
    // The name just fills the box for the picture; OK is not pressed, so no search runs.
    d.name->setText("王");
    hdtest::screenshot(d, "ctmsfmt.png");
}

}  // namespace
