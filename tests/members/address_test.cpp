// The touch address entry and its level list, pressed by their touch areas.
#include "members/address.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "member_site.h"
#include "members/ctm.h"
#include "members/windows.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/forms/touchbar.h"
#include "ui/grids/showgrid.h"

using namespace hd;
using namespace hd::members;
using hdtest::MemberSite;
using hdtest::onModal;

namespace {

// Fills ADDR with three levels: fatherno holds the serno of the parent row, and a blank fatherno
// marks a city. 新北市 and 大安區 have no rows below them, which gives the cases their empty lists. Road
// 300002 goes in before 300001 although the lists are expected in serno order, so insertion order
// alone would put 八德路 first and fail.
void tree(MemberSite& s) {
    const char* rows[][6] = {
        {"100001", "", "台北市", "100", "0", ""},
        {"100002", "", "新北市", "220", "0", ""},
        {"200001", "100001", "中正區", "100", "0", ""},
        {"200002", "100001", "大安區", "106", "0", ""},
        {"300002", "200001", "八德路", "100", "1", "一段"},
        {"300001", "200001", "重慶南路", "10041", "1", "一段 1 號至 99 號"},
    };
    for (const auto& r : rows)
        s.exec("INSERT INTO ADDR (serno, fatherno, name, areano, type, scoop) VALUES (?, ?, ?, ?, ?, ?)",
               {r[0], r[1], r[2], r[3], r[4], r[5]});
}

// One press: a level button answered with a row's name ("" cancel, "NOSHOW" quit, "OK" on the
// empty list's blanks), a key by number, or typing.
struct Press {
    // Key reads only the key number and Type only arg, which replaces the whole text. For the
    // three level kinds arg is the answer the list will give.
    enum Kind { City, District, Road, Key, Type } kind;
    QString arg = {};
    // Formatted with two digits into the area's name, so 2 presses "key02".
    int key = 0;
};

// The expected text is checked twice, in the box before OK and in pkeyvalue after it. The lists
// are compared only where a case names them, while the messages are compared in each case, so
// leaving said out demands that no message appeared.
struct Case {
    const char* what;
    std::vector<Press> presses;
    QString text;
    std::vector<std::string> said = {};
    std::vector<QStringList> lists = {};  // what each list showed, by name
};

// Runs each case against its own site, caller and entry, so no chosen city or typed text carries
// over. The list window is replaced by pickFromList, which leaves the entry's own work under test:
// remembering the chosen level, appending names and placing the code.
TEST(Getaddr, PressesBuildTheAddress) {
    using P = Press;
    // A code fills five places in front of the text once a road is chosen: "10041" stands as it
    // is, "100" becomes "100  ", and a blank pick gives five blanks. Keys append at the end in
    // press order, so 17, 10, 32, 33, 13 add the five characters 一段12號. A blank district pick from
    // 新北市 leaves no district to search under, hence the message when the road is pressed.
    const std::vector<Case> cases = {
        {"city, district, road: code, city, district, road",
         {{P::City, "台北市"}, {P::District, "中正區"}, {P::Road, "重慶南路"}},
         "10041台北市中正區重慶南路",
         {},
         {{"台北市", "新北市"}, {"中正區", "大安區"}, {"重慶南路", "八德路"}}},
        {"a three-place code keeps two blanks",
         {{P::City, "台北市"}, {P::District, "中正區"}, {P::Road, "八德路"}},
         "100  台北市中正區八德路"},
        {"keys after the road follow it",
         {{P::City, "台北市"},
          {P::District, "中正區"},
          {P::Road, "重慶南路"},
          {P::Key, "", 17},
          {P::Key, "", 10},
          {P::Key, "", 32},
          {P::Key, "", 33},
          {P::Key, "", 13}},
         "10041台北市中正區重慶南路一段12號"},
        {"a road after keys puts its code in front of them",
         {{P::City, "台北市"},
          {P::District, "中正區"},
          {P::Key, "", 36},
          {P::Key, "", 13},
          {P::Road, "重慶南路"}},
         "10041台北市中正區5號重慶南路"},
        {"the district before any city", {{P::District, "中正區"}}, "", {"S 請先選擇縣市"}},
        {"the road before any district",
         {{P::City, "台北市"}, {P::Road, "重慶南路"}},
         "台北市",
         {"S 請先選擇鄉鎮市區"}},
        {"a cancelled city list forgets the city",
         {{P::City, "台北市"}, {P::City, ""}, {P::District, "中正區"}},
         "台北市",
         {"S 請先選擇縣市"}},
        {"the list's quit keeps it",
         {{P::City, "台北市"}, {P::City, "NOSHOW"}, {P::District, "中正區"}},
         "台北市中正區"},
        {"OK on a level without rows: blanks, and the road puts five blanks in front",
         {{P::City, "台北市"}, {P::District, "大安區"}, {P::Road, "OK"}},
         "     台北市大安區",
         {},
         {{"台北市", "新北市"}, {"中正區", "大安區"}, {}}},
        {"OK on an empty district list: the road asks again",
         {{P::City, "新北市"}, {P::District, "OK"}, {P::Road, "x"}},
         "新北市",
         {"S 請先選擇鄉鎮市區"}},
        {"a key drops the blanks typed around the text", {{P::Type, "  台北  "}, {P::Key, "", 2}}, "台北市"},
        {"a second city is appended, never replaced",
         {{P::City, "台北市"}, {P::City, "新北市"}},
         "台北市新北市"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        MemberSite s;
        tree(s);
        // The entry works in this form's session, and the lambda below reads the level's rows from
        // that session's current cursor.
        ui::StdForms caller("caller");
        Getaddr w(caller.session());
        w.show();
        std::vector<QStringList> lists;
        QString answer;
        // Called inside click(), before it returns. It captures answer by reference, so the loop
        // below only has to set answer before it presses an area.
        w.pickFromList = [&] {
            // The scratch list, selected in the caller's session, holds the level's rows by serno.
            db::Cursor& c = *caller.session().current();
            QStringList names;
            QString picked;
            // The pick is taken while the cursor stands on the matching row, because levelPick is
            // handed only the cursor. The walk goes on to the end so that names holds the full
            // list.
            for (c.goTop(); !c.eof(); c.skip()) {
                names << QString::fromStdString(c.str("name"));
                if (QString::fromStdString(c.str("name")) == answer) picked = levelPick(c);
            }
            lists.push_back(names);
            // Stands for a pick with blank name, serno and code, as wide as a real one.
            if (answer == "OK") return QString(27, ' ');
            // Cancel and quit go back unchanged; a row's name is exchanged for its 27-place pick.
            return answer.isEmpty() || answer == ui::kNoShow ? answer : picked;
        };
        for (const Press& p : k.presses) {
            answer = p.arg;
            switch (p.kind) {
                case Press::City:
                    w.area("city")->click();
                    break;
                case Press::District:
                    w.area("district")->click();
                    break;
                case Press::Road:
                    w.area("road")->click();
                    break;
                case Press::Key:
                    w.area(QString("key%1").arg(p.key, 2, 10, QChar('0')))->click();
                    break;
                case Press::Type:
                    w.textBox()->setText(p.arg);
                    break;
            }
        }
        EXPECT_EQ(w.textBox()->text(), k.text);
        EXPECT_EQ(s.said(), k.said);
        if (!k.lists.empty()) {
            EXPECT_EQ(lists, k.lists);
        }
        // OK hands over the text with its leading blanks, as in the case with five blanks before
        // 台北市大安區.
        w.findChild<QPushButton*>("okbtn")->click();
        EXPECT_EQ(w.pkeyvalue.toString(), k.text);
        EXPECT_EQ(s.count("SELECT count(*) FROM ADDR"), 6);  // only read
    }
}

// Covers both ends of the entry's answer: the registered window gives "" on cancel, and the member
// window appends what it is given. In the second half enterAddress stands in for the entry, so no
// modal window opens there.
TEST(Getaddr, CancelAnswersNothingAndTheCallerKeepsItsText) {
    MemberSite s;
    tree(s);
    registerWindows();
    ui::StdForms caller("caller");
    // The handler has to be set first, because openPickWindow returns only after the window
    // closes. Key 01 is pressed before the cancel so that there is typed text to discard.
    onModal<Getaddr>([](Getaddr& w) {
        w.area("key01")->click();
        w.findChild<QPushButton*>("cancelbtn")->click();
    });
    EXPECT_EQ(ui::openPickWindow("getaddr", {}, ui::PickCall{&caller, nullptr, {}, 0, 0, {}}), "");
    // The member window appends what the entry answers to its trimmed address.
    s.member({{"ctmno", "A1"}, {"addressc", "台北市  "}});
    Ctm ctm({1, 2});
    ctm.show();
    // Puts the member window into editing before the address is pressed.
    ctm.pics->touch("ieditbtn");
    ctm.enterAddress = [] { return QString("中正區"); };
    ctm.addressPick->click();
    EXPECT_EQ(ctm.addressc->text(), "台北市中正區");
    ctm.enterAddress = [] { return QString(); };  // cancelled: the text stays, trimmed
    ctm.addressPick->click();
    EXPECT_EQ(ctm.addressc->text(), "台北市中正區");
    // The registration outlives the windows, so the name is taken out again at the end.
    ui::unregisterPickWindow("getaddr");
}

// Here the entry opens the real list window, and its state carries from press to press: the city
// chosen first is the parent for both district lists, and the district taken with OK is the parent
// for the road list.
TEST(Seekcity1, ANameTapPicksTheCancelAnswersNothingTheQuitNoShow) {
    MemberSite s;
    tree(s);
    ui::StdForms caller("caller");
    Getaddr w(caller.session());
    w.pickFromList = [&] { return seekcity1(caller.session(), &w); };
    w.show();
    QStringList names, remarks;
    bool openAfterRemark = false;
    // The handler runs while click() waits on the list, so names and openAfterRemark are filled by
    // the time the checks below read them.
    onModal<ui::LookPicker>([&](ui::LookPicker& p) {
        EXPECT_EQ(p.windowTitle(), "縣市資料選擇視窗");
        names = hdtest::column(p.showGrid()->model(), 0);
        // Column 0 holds the name, column 1 the remark. The tap on the second row's remark must
        // leave the list open; the tap on the first row's name then picks 台北市.
        hdtest::tapAt(p.showGrid()->grid(), 1, 1);  // the remark: only the row becomes current
        openAfterRemark = p.isVisible();
        hdtest::tapAt(p.showGrid()->grid(), 0, 0);
    });
    w.area("city")->click();
    EXPECT_EQ(names, (QStringList{"台北市", "新北市"}));
    EXPECT_TRUE(openAfterRemark);
    EXPECT_EQ(w.entry().city, "100001");
    onModal<ui::LookPicker>([&](ui::LookPicker& p) { p.showGrid()->command2()->click(); });  // quit: NOSHOW
    w.area("district")->click();
    EXPECT_EQ(w.textBox()->text(), "台北市");
    EXPECT_EQ(w.entry().city, "100001");
    // No row is tapped: OK takes the current row, which is the first one, 中正區.
    onModal<ui::LookPicker>([&](ui::LookPicker& p) {
        remarks = hdtest::column(p.showGrid()->model(), 1);
        p.sideButton("okbtn")->click();
    });
    w.area("district")->click();
    EXPECT_EQ(w.textBox()->text(), "台北市中正區");
    onModal<ui::LookPicker>([&](ui::LookPicker& p) {
        remarks = hdtest::column(p.showGrid()->model(), 1);
        p.sideButton("quitbtn")->click();  // cancel: ""
    });
    w.area("road")->click();
    // Serno order again: the remark of 300001 comes before that of 300002.
    EXPECT_EQ(remarks, (QStringList{"一段 1 號至 99 號", "一段"}));
    EXPECT_EQ(w.textBox()->text(), "台北市中正區");
    // OK on an empty list answers 27 blanks.
    caller.session().query("SELECT * FROM ADDR WHERE serno = 'none'", {}, "empty");
    onModal<ui::LookPicker>([](ui::LookPicker& p) { p.sideButton("okbtn")->click(); });
    EXPECT_EQ(seekcity1(caller.session()), QString(27, ' '));
    hdtest::screenshot(w, "getaddr.png");
}

// Pins the layout of a pick: the name padded to 16 places, the serno in 6 and the code in 5. 重慶南路
// takes 8 places and 8 blanks, then come 300001 and 10041. Width is counted in CP950 bytes, two
// for each Chinese character; counted in characters the same string has only 23.
TEST(AddressEntry, ALevelPickIsTwentySevenPlaces) {
    MemberSite s;
    tree(s);
    db::DataSession session(s.db());
    // Asks for the rows whose parent is 200001, the two roads of 中正區; goTop then stands on 300001,
    // the lowest serno.
    db::Cursor& c = fillLevel(session, "scratch", "200001");
    c.goTop();
    const QString pick = levelPick(c);
    EXPECT_EQ(cp950::width(pick.toStdString()), 27);
    EXPECT_EQ(pick, "重慶南路        30000110041");
}

}  // namespace
