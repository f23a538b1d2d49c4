// The member master window, offscreen on a real data file, pressed by its pictures and buttons.
#include "members/ctm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QRadioButton>
#include <functional>

#include "core/globals.h"
#include "core/msgbox.h"
#include "member_site.h"
#include "members/numbering.h"
#include "ui/controls/controls.h"
#include "ui/controls/keyfields.h"
#include "ui/controls/small_classes.h"
#include "ui/forms/cmdmenu.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/touchbar.h"
#include "ui/forms/window_table.h"

using namespace hd;
using namespace hd::members;
using hdtest::MemberSite;

namespace {

core::Globals& G() {
    return core::globals();
}

// The window as a caller opens it, shown and active.
struct Window {
    Ctm w;
    explicit Window(const QVariantList& args = {1, 2}) : w(args) {
        // The clock is fixed so that tests can expect exact text: 2024/05/06 as the date of a new
        // member and 09:08:07 in the log. It is replaced after the constructor has run, so it
        // governs what the window reads from then on.
        w.now = [] { return QDateTime(QDate(2024, 5, 6), QTime(9, 8, 7)); };
        w.show();
        w.activateWindow();
        QApplication::processEvents();
    }
    // Goes through the picture bar as a touch does, so the bar's own checks run too, such as the
    // one on a box that still has the focus.
    void touch(const char* picture) { w.pics->touch(picture); }
    // Trimmed, so tests that care about blanks in the number must read the box itself.
    QString no() const { return w.number->text().trimmed(); }
};

// "0" in setting 299 turns serial numbers on, and setting 300 holds the character put before the
// digits: serial('M') leads to numbers such as M00042.
void serial(char head) {
    G().flags.setNmark("", 299, 1, "0");
    G().flags.setNmark("", 300, 1, std::string(1, head));
}
// The mode can change under an open window: the capture test below switches from serial to typed
// numbers and the next New follows it.
void typed() {
    G().flags.setNmark("", 299, 1, "1");
}

TEST(Ctm, OpensOnTheMemberAskedForElseOnTheFirst) {
    MemberSite s;
    // B2 goes in before A1, so falling back to A1 shows that "first" means first by number, not by
    // order of entry.
    s.member({{"ctmno", "B2"}, {"ctmname", "乙"}});
    s.member({{"ctmno", "A1"}, {"ctmname", "甲"}});
    struct Case {
        const char* what;
        QVariantList args;
        QString no, name;
        int pxytype;
    };
    G()._checkmode = 1;
    // The arguments are menu column, menu row, member number and open type, the last two optional.
    // The number may come padded with blanks to the width of its field.
    const Case cases[] = {
        {"a member found", {1, 2, "B2        "}, "B2", "乙", 4},
        {"a number no member has: the first", {1, 2, "Z9"}, "A1", "甲", 4},
        {"a blank number: the first", {1, 2, QString(10, ' ')}, "A1", "甲", 4},
        {"no number: the first", {1, 2}, "A1", "甲", 4},
        {"an open type centres it", {1, 2, "B2", 1}, "B2", "乙", 5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Window win(k.args);
        EXPECT_EQ(win.no(), k.no);
        EXPECT_EQ(win.w.ctmname->text(), k.name);
        EXPECT_EQ(win.w.pxytype, k.pxytype);
        EXPECT_EQ(win.w.pmenucol, "01");
        EXPECT_EQ(win.w.pmenurow, "02");
        // The mode runs through all these tests: 1 is a new member being entered, 2 is browsing, 3
        // is editing.
        EXPECT_EQ(win.w.pcondflag, 2);
    }
    Window win;
    EXPECT_EQ(win.w.windowTitle(), "會員基本資料管理系統");
    // Falling back to the first member is silent. said() gives the messages since it was last
    // asked, so this covers every window opened above.
    EXPECT_TRUE(s.said().empty());
}

TEST(Ctm, SerialNumbersArePreviewedAtNewAndTakenAtSavePastNumbersHeld) {
    MemberSite s;
    serial('M');
    // The counter holds the last number taken, not the next free one: from M00041 the next is
    // M00042.
    s.exec("INSERT INTO SEQNO (ctmseqno) VALUES ('M00041')");
    Window win;
    Ctm& w = win.w;
    auto counter = [&] { return s.text("SELECT ctmseqno FROM SEQNO"); };

    win.touch("inewbtn");
    ASSERT_EQ(w.pcondflag, 1);
    EXPECT_EQ(win.no(), "M00042");
    EXPECT_FALSE(w.number->text1->accepts());  // the box takes no typing under serial numbers
    EXPECT_EQ(w.datadate->text(), "2024/05/06");
    EXPECT_EQ(counter(), "M00041");  // a preview only
    w.ctmname->typeText("新會員");
    // Another station saves a member first, with the number shown here.
    auto other = s.second();
    // The other station does what a save does: it moves the counter on and stores a member under
    // that number. The preview in this window is now out of date.
    other->execute("UPDATE SEQNO SET ctmseqno = 'M00042'");
    other->execute("INSERT INTO CTM (ctmno, ctmname) VALUES ('M00042', '別站')");
    // The save works the number out again from the counter, M00042 by now, and so takes M00043.
    // Storing under the previewed number would give two members the same one.
    win.touch("isavebtn");
    EXPECT_EQ(w.pcondflag, 2);
    EXPECT_EQ(win.no(), "M00043");
    EXPECT_EQ(s.text("SELECT ctmname FROM CTM WHERE ctmno = 'M00043'"), "新會員");
    EXPECT_EQ(counter(), "M00043");

    // Undo takes no number.
    win.touch("inewbtn");
    // The preview is one past the counter's M00043. The undo must leave the counter there, or each
    // abandoned entry would leave a gap.
    EXPECT_EQ(win.no(), "M00044");
    win.touch("iabortbtn");
    EXPECT_EQ(w.pcondflag, 2);
    EXPECT_EQ(counter(), "M00043");
    // Deleted rows stay in the table with _del set, so live members are counted by _del = 0. Here
    // they are M00042 and M00043.
    EXPECT_EQ(s.count("SELECT count(*) FROM CTM WHERE _del = 0"), 2);

    // A counter set back by hand onto numbers members hold: they are passed over.
    s.exec("UPDATE SEQNO SET ctmseqno = 'M00041'");
    win.touch("inewbtn");
    // Counting on from M00041 meets M00042 and M00043, both held, and stops at M00044. The preview
    // passes over them just as the save does.
    EXPECT_EQ(win.no(), "M00044");
    w.ctmname->typeText("第三位");
    win.touch("isavebtn");
    EXPECT_EQ(win.no(), "M00044");
    // The counter jumps to the number really used, so the next New need not step over the held
    // ones again.
    EXPECT_EQ(counter(), "M00044");
    EXPECT_EQ(s.text("SELECT ctmname FROM CTM WHERE ctmno = 'M00044'"), "第三位");
    EXPECT_TRUE(s.said().empty());
}

TEST(Ctm, ABlankHeadNumbersWithoutABlank) {
    MemberSite s;
    serial(' ');  // the head of a fresh site
    Window win;
    win.touch("inewbtn");
    // Compared without trimming on purpose: a blank head must add nothing, not a leading blank
    // that the counter staff would have to type.
    EXPECT_EQ(win.w.number->text(), "00001");  // typed back at the counter as it is shown
    win.w.ctmname->typeText("新會員");
    win.touch("isavebtn");
    EXPECT_EQ(s.text("SELECT ctmno FROM CTM"), "00001");
}

TEST(Ctm, ASaveThatFailsKeepsTheNumberItTookForTheNextTry) {
    MemberSite s;
    serial('M');
    s.exec("INSERT INTO SEQNO (ctmseqno) VALUES ('M00041')");
    // The write itself fails for one name (as a full disk would).
    s.exec(
        "CREATE TEMP TRIGGER refuse BEFORE INSERT ON CTM WHEN NEW.ctmname = '失敗' BEGIN "
        "SELECT RAISE(ABORT, 'refused'); END");
    // A TEMP trigger is seen only by the connection that made it, so this works because the window
    // saves over the same connection as s.exec.
    Window win;
    Ctm& w = win.w;
    win.touch("inewbtn");
    w.ctmname->typeText("失敗");
    // Level 9 is outside 0 to 5. The checks on the entries come before the counter is touched, so
    // a refusal here costs no number.
    w.outside->typeText("9");  // refused before any number is taken
    win.touch("isavebtn");
    EXPECT_EQ(s.text("SELECT ctmseqno FROM SEQNO"), "M00041");
    w.outside->typeText("0");
    win.touch("isavebtn");
    // The counter moved to M00042 before the insert failed, and it stays there. The window has to
    // remember that it owns this number, since nothing in CTM shows it.
    EXPECT_EQ(w.pcondflag, 1);  // entries and mode kept
    EXPECT_EQ(win.no(), "M00042");
    EXPECT_EQ(s.text("SELECT ctmseqno FROM SEQNO"), "M00042");
    // The trigger looks at the name alone, so another name lets the same entry through.
    w.ctmname->typeText("成功");
    win.touch("isavebtn");
    EXPECT_EQ(w.pcondflag, 2);
    EXPECT_EQ(win.no(), "M00042");  // the same number, not another one lost
    EXPECT_EQ(s.text("SELECT ctmseqno FROM SEQNO"), "M00042");
    EXPECT_EQ(s.text("SELECT ctmname FROM CTM WHERE ctmno = 'M00042'"), "成功");
    const auto said = s.said();
    // Asked once at the end, said() returns the messages of both failed saves in order.
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0], "S 盤商等級只能為0~5");
    // rfind with position 0 tests how the text begins. The message goes on with details of the
    // error that the test leaves open.
    EXPECT_EQ(said[1].rfind("S 存檔不成功!請檢查及重新輸入!(0", 0), 0u) << said[1];
}

TEST(Ctm, SearchMovesToTheMemberFoundElseToTheFirst) {
    MemberSite s;
    s.member({{"ctmno", "A1"}, {"ctmname", "甲"}});
    s.member({{"ctmno", "B2"}, {"ctmname", "乙"}});
    s.member({{"ctmno", "C3"}, {"ctmname", "丙"}});
    Window win;
    QString left;
    // Stands in for the search window, which answers by writing into the variable handed to it.
    // That variable arrives blank, so a search closed without a choice leaves it blank.
    win.w.searchMember = [&](ui::CallerVar& v) {
        EXPECT_EQ(v.name, "cCtmno");
        EXPECT_EQ(v.value.toString(), "");
        v.value = left;
    };
    // The moves build on each other in one window. After B2 a blank answer stays on B2, the
    // unknown ZZ goes to the first member A1, and C3 is found in spite of its padding.
    const std::pair<QString, QString> moves[] = {
        {"B2", "B2"}, {"", "B2"}, {"ZZ", "A1"}, {"C3        ", "C3"}};
    for (const auto& [found, shown] : moves) {
        left = found;
        win.touch("iseabtn");
        EXPECT_EQ(win.no(), shown) << found.toStdString();
        EXPECT_EQ(win.w.pcondflag, 2);
    }
}

TEST(Ctm, TypedNumbersLevelsAndBlanksAreRefusedWithTheEntriesKept) {
    MemberSite s;
    typed();
    s.member({{"ctmno", "A1"}, {"ctmname", "甲"}});
    Window win;
    Ctm& w = win.w;
    win.touch("inewbtn");
    ASSERT_EQ(w.pcondflag, 1);
    EXPECT_TRUE(w.number->text1->accepts());
    EXPECT_EQ(win.no(), "");
    // On leaving the box.
    w.number->text1->typeText("A1");
    // leave() returns false when the box keeps the focus. The duplicate is caught here as soon as
    // the number is typed, with a "W" message; the check at the save gives the same text with "S".
    EXPECT_FALSE(hdtest::leave(w.number->text1, w.ctmname));
    EXPECT_EQ(s.said(), std::vector<std::string>{"W 此編號已存在檔內"});
    w.number->text1->typeText("N1");
    // N1 is free at this moment, so the box lets go. That answer can go out of date before the
    // save, which is why the save checks again.
    EXPECT_TRUE(hdtest::leave(w.number->text1, w.ctmname));
    w.ctmname->typeText("新會員");
    w.tel1->typeText("02-1234");
    // At the save, after another station saved the same number meanwhile.
    s.second()->execute("INSERT INTO CTM (ctmno, ctmname) VALUES ('N1', '別站')");
    win.touch("isavebtn");
    EXPECT_EQ(s.said(), std::vector<std::string>{"S 此編號已存在檔內"});
    EXPECT_EQ(w.pcondflag, 1);
    EXPECT_EQ(w.ctmname->text(), "新會員");
    // The refusal must not reload the form, or everything typed for the new member would be lost.
    EXPECT_EQ(w.tel1->text(), "02-1234");

    struct Refusal {
        const char* what;
        QString number, level;
        std::string message;
    };
    // The levels on both sides of the allowed range are tried, and a number made of blanks counts
    // as no number.
    const Refusal refusals[] = {
        {"a blank number", "", "0", "S 客戶代號無法為空白"},
        {"blanks for a number", "   ", "0", "S 客戶代號無法為空白"},
        {"dealer level 6", "N2", "6", "S 盤商等級只能為0~5"},
        {"a negative level", "N2", "-1", "S 盤商等級只能為0~5"},
    };
    // The window stays in the same New through all the cases. Each sets both number and level, so
    // no case depends on what the one before left in the boxes.
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        w.number->text1->typeText(r.number);
        w.outside->typeText(r.level);
        win.touch("isavebtn");
        EXPECT_EQ(s.said(), std::vector<std::string>{r.message});
        EXPECT_EQ(w.pcondflag, 1);
        EXPECT_EQ(w.ctmname->text(), "新會員");
    }
    // The two are A1 and the N1 stored by the other station; none of the refused saves wrote a
    // row.
    EXPECT_EQ(s.count("SELECT count(*) FROM CTM WHERE _del = 0"), 2);
    w.number->text1->typeText("N2");
    // 5 is the highest level allowed, so the accepted save also pins the upper bound.
    w.outside->typeText("5");
    win.touch("isavebtn");
    EXPECT_EQ(w.pcondflag, 2);
    // The cast drops the decimals a numeric column would show, giving 5 and not 5.0.
    EXPECT_EQ(s.text("SELECT ctmname || '/' || CAST(outside AS INTEGER) FROM CTM WHERE ctmno = 'N2'"),
              "新會員/5");
}

TEST(Ctm, AStaffNumberNotOnFileIsRefusedAlsoWhenSaveIsTouchedFirst) {
    MemberSite s;
    typed();
    s.exec("INSERT INTO SALES (salesno, salesname) VALUES ('S01', '店長')");
    s.member({{"ctmno", "A1"}, {"ctmname", "甲"}, {"salesno", "S01"}});
    Window win;
    Ctm& w = win.w;
    EXPECT_EQ(w.salesname->text(), "店長");
    win.touch("ieditbtn");
    // The focus is put in the staff box and not moved out before the save is touched. The box's
    // check must therefore run as part of the touch, or S99 would be stored.
    w.salesno->text1->setFocus();
    w.salesno->text1->typeText("S99");
    win.touch("isavebtn");
    EXPECT_EQ(s.said(), std::vector<std::string>{"W 此資料不在檔內"});
    // Still editing: the refusal in the box stops the save before anything is written.
    EXPECT_EQ(w.pcondflag, 3);
    // The staff picker's answer goes into the box, with its name beside it.
    w.pickStaff = [] { return QString("S01").leftJustified(20); };
    w.staffPick->click();
    EXPECT_EQ(w.salesno->text(), "S01");
    EXPECT_EQ(w.salesname->text(), "店長");
    // Blank is a valid entry, meaning no staff member, so the check for being on file must pass
    // it.
    w.salesno->text1->typeText("");
    win.touch("isavebtn");
    EXPECT_EQ(w.pcondflag, 2);
    EXPECT_EQ(w.salesname->text(), "");  // a blank staff number shows no name
}

TEST(Ctm, CopyTakesTwelveFieldsFromAnotherMember) {
    MemberSite s;
    typed();
    const std::map<std::string, std::string> source = {{"ctmno", "S1"},
                                                       {"ctmname", "來源"},
                                                       {"addressc", "台北市"},
                                                       {"idno", "A123456789"},
                                                       {"attention", "聯絡人"},
                                                       {"tel1", "02-1"},
                                                       {"mobtel", "0912"},
                                                       {"fax1", "02-2"},
                                                       {"email", "s@x.tw"},
                                                       {"areano", "100"},
                                                       {"ctmkname", "VIP"},
                                                       {"salesno", "S01"},
                                                       {"rem", "來源備註"},
                                                       {"vipno", "CARD-S"},
                                                       {"stdate", "2024-01-01"},
                                                       {"enddate", "2024-12-31"},
                                                       {"discrate", "80"},
                                                       {"outside", "3"},
                                                       {"birthdate", "1990-01-01"},
                                                       {"sex", "2"},
                                                       {"blood", "4"},
                                                       {"marrymk", "1"},
                                                       {"eundem", "碩士"},
                                                       {"ctmnamer", "來源公司"},
                                                       {"ctmidno", "12345675"},
                                                       {"photo01", "jpg/S1.JPG"}};
    // Every field of the source has a value that differs from the new member's, so a field copied
    // by mistake shows up below.
    s.member(source);
    // S01 is copied into the staff box, and the save refuses a staff number that is not on file,
    // so the row has to exist.
    s.exec("INSERT INTO SALES (salesno, salesname) VALUES ('S01', '店長')");
    Window win;
    Ctm& w = win.w;
    win.touch("inewbtn");
    // Copy with a blank number is refused before the picker opens.
    int asked = 0;
    // Counts its calls, to show that the refusal comes before the picker is opened and not after a
    // choice was made.
    w.pickCopySource = [&] {
        ++asked;
        return QString("S1").leftJustified(10);
    };
    w.copyBtn->click();
    EXPECT_EQ(s.said(), std::vector<std::string>{"S 客戶代號無法為空白"});
    EXPECT_EQ(asked, 0);
    w.number->text1->typeText("T1");
    // What the new member has of its own.
    const std::map<std::string, ui::STextBox*> own = {
        {"vipno", w.vipno},       {"stdate", w.stdate},     {"enddate", w.enddate},
        {"discrate", w.discrate}, {"outside", w.outside},   {"birthdate", w.birthdate},
        {"eundem", w.eundem},     {"ctmnamer", w.ctmnamer}, {"ctmidno", w.ctmidno}};
    const std::map<std::string, QString> ownValues = {
        {"vipno", "CARD-T"}, {"stdate", "2024/02/01"}, {"enddate", "2025/01/31"},
        {"discrate", "90"},  {"outside", "1"},         {"birthdate", "2000/02/02"},
        {"eundem", "大學"},  {"ctmnamer", "自己"},     {"ctmidno", "87654321"}};
    // Filled in before the copy, so the test shows that the copy leaves these boxes alone and not
    // merely that they can be typed into.
    for (const auto& [f, box] : own) box->typeText(ownValues.at(f));
    w.sex->button(1)->click();
    w.blood->button(1)->click();
    // A number no member has changes nothing; a blank answer (cancel) neither.
    for (QString answer : {QString("ZZ"), QString(10, ' ')}) {
        w.pickCopySource = [answer] { return answer; };
        w.copyBtn->click();
        // The name is still empty at this point, so one copied field would be enough to show that
        // something was taken over.
        EXPECT_EQ(w.ctmname->text(), "");
    }
    w.pickCopySource = [] { return QString("S1").leftJustified(10); };
    w.copyBtn->click();
    win.touch("isavebtn");
    ASSERT_EQ(w.pcondflag, 2);
    auto stored = [&](const std::string& f) {
        return s.text("SELECT " + f + " FROM CTM WHERE ctmno = 'T1'");
    };
    for (const char* f : {"ctmname", "addressc", "idno", "attention", "tel1", "mobtel", "fax1", "email",
                          "areano", "ctmkname", "salesno", "rem"})
        EXPECT_EQ(stored(f), source.at(f)) << f << " is copied";
    // Dates typed with slashes are stored in the ISO form. The source's photo path must not come
    // along, as the new member would then share the other's picture file.
    const std::map<std::string, std::string> kept = {
        {"vipno", "CARD-T"},         {"stdate", "2024-02-01"}, {"enddate", "2025-01-31"}, {"eundem", "大學"},
        {"birthdate", "2000-02-02"}, {"ctmnamer", "自己"},     {"ctmidno", "87654321"},   {"photo01", ""}};
    for (const auto& [f, v] : kept) EXPECT_EQ(stored(f), v) << f << " is kept";
    // Three numbers in one: rate 90, level 1 and sex 1 give 90 * 100 + 1 * 10 + 1 = 9011. The
    // source's values would give 8032.
    EXPECT_EQ(s.count("SELECT CAST(discrate AS INTEGER) * 100 + CAST(outside AS INTEGER) * 10 + sex FROM CTM "
                      "WHERE ctmno = 'T1'"),
              9011);
    // Blood 1 and marriage mark 0 give 10; the source's 4 and 1 would give 41.
    EXPECT_EQ(s.count("SELECT blood * 10 + marrymk FROM CTM WHERE ctmno = 'T1'"), 10);
}

TEST(Ctm, ClassAndEducationListsHoldTheDistinctValues) {
    MemberSite s;
    typed();
    Window win;
    Ctm& w = win.w;
    std::vector<std::string> listed;
    w.pickFromList = [&](MemberList) {
        listed.clear();
        // The picker gets no rows of its own: it reads the table selected in the window's session.
        // The window must therefore build the list and select it before asking.
        db::Cursor* c = w.session().current();
        // The two lists are told apart by their field, so the test doesn't need the argument that
        // says which one was asked for.
        const char* field = c && c->fieldIndex("ctmkname") >= 0 ? "ctmkname" : "eundem";
        for (c->goTop(); !c->eof(); c->skip()) listed.push_back(c->str(field));
        // The last row is chosen because it differs from where the loop began; an empty list
        // answers blank, like a cancel.
        return listed.empty() ? QString() : QString::fromStdString(listed.back());
    };
    win.touch("ieditbtn");
    EXPECT_EQ(s.said(), std::vector<std::string>{"S 無資料可修改，請點選新增功能"});
    win.touch("inewbtn");
    w.classPick->click();  // no member at all
    EXPECT_EQ(s.said(), std::vector<std::string>{"S 查無資料"});
    // With nothing to show, the picker isn't opened at all; the window gives its message instead.
    EXPECT_TRUE(listed.empty());
    win.touch("iabortbtn");
    for (const char* k : {"B", "A", "B", ""})
        s.member({{"ctmno", std::string("M") + k}, {"ctmkname", k}, {"eundem", "大學"}});
    // These members were stored behind the window's back, so its table must be read again before
    // an edit finds one.
    w.ctm().requery();
    win.touch("ieditbtn");
    w.classPick->click();
    // The classes B, A, B and blank become A and B: sorted, each value once, the blank left out.
    EXPECT_EQ(listed, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(w.ctmkname->text(), "B");
    w.educationPick->click();
    EXPECT_EQ(listed, std::vector<std::string>{"大學"});
    EXPECT_EQ(w.eundem->text(), "大學");
    // The lists are gone again and the window's own table is selected.
    EXPECT_EQ(w.session().selected(), "ctm");
    // Each list is a table of its own in the session. Three aliases remaining after two lists
    // shows that both were closed, so repeated picks don't pile up.
    EXPECT_EQ(w.session().aliases().size(), 3u);
}

TEST(Ctm, BalancesChangedMeanwhileByAnotherStationSurviveAnEdit) {
    MemberSite s;
    s.member({{"ctmno", "A1"}, {"ctmname", "甲"}, {"pointqty", "10"}, {"prepay", "100"}});
    Window win;
    win.touch("ieditbtn");
    win.w.ctmname->typeText("甲乙");
    // Points and prepaid money move through other stations while this window still holds 10 and
    // 100 from when the edit began.
    s.second()->execute("UPDATE CTM SET pointqty = 25.5, prepay = 300 WHERE ctmno = 'A1'");
    win.touch("isavebtn");
    EXPECT_EQ(win.w.pcondflag, 2);
    // Writing the whole row back would restore the old balances. A change in these two fields must
    // not block the save either, unlike another station's change of the name, which the log test
    // below shows being refused.
    EXPECT_EQ(s.text("SELECT ctmname || '/' || pointqty || '/' || prepay FROM CTM"), "甲乙/25.5/300.0");
}

// ---- the change log

struct LogCase {
    const char* what;
    // Does the whole action on a fresh site and window; the rows below are what the log must hold
    // afterwards.
    std::function<void(MemberSite&, Window&)> act;
    std::vector<std::string> rows;  // datadate|ttime|psalesno|ctmno|ctmname|chgtype|chgmemo
    // Gets the texts of the member before and after the action. Left empty, the check is skipped.
    std::function<void(const std::string& before, const std::string& after)> texts = {};
};

TEST(MemberLog, EverySaveAndDeleteLeavesItsRowFromItsOwnOutcome) {
    const std::string day = "2024-05-06|";
    // Builds the steps of an edit that differ in the name alone. The name is captured by value,
    // because the lambda runs long after edit() has returned.
    auto edit = [](const char* name) {
        return [name](MemberSite&, Window& win) {
            win.touch("ieditbtn");
            win.w.ctmname->typeText(name);
            win.touch("isavebtn");
        };
    };
    auto del = [](int answer) {
        return [answer](MemberSite& s, Window& win) {
            // The answer has to be waiting before the touch, since the question comes up and is
            // answered while the touch is still running.
            s.drawer.answers = {answer};
            win.touch("idelbtn");
        };
    };
    const std::vector<LogCase> cases = {
        {"new",
         [](MemberSite&, Window& win) {
             win.touch("inewbtn");
             win.w.number->text1->typeText("N1");
             win.w.ctmname->typeText("新會員");
             win.touch("isavebtn");
         },
         {day + "09:08:07|S01|N1|新會員|新增|存檔成功"},
         [](const std::string& b, const std::string& a) {
             EXPECT_EQ(b, "");
             // A text is one "label:value" per field, each closed by a carriage return, beginning
             // with the member number.
             EXPECT_EQ(a.rfind("會員代號:N1\r建檔日期:2024/05/06\r會員名稱:新會員\r", 0), 0u);
         }},
        {"edit",
         edit("甲乙"),
         {day + "09:08:07|S01|A1|甲乙|修改|存檔成功"},
         [](const std::string& b, const std::string& a) {
             // The carriage returns on both sides matter: without the closing one, the search for
             // 甲 would also match 甲乙.
             EXPECT_NE(b.find("\r會員名稱:甲\r"), std::string::npos);
             EXPECT_NE(a.find("\r會員名稱:甲乙\r"), std::string::npos);
         }},
        {"an edit that changed nothing",
         edit("甲"),
         {day + "09:08:07|S01|A1|甲|修改|存檔成功"},
         [](const std::string& b, const std::string& a) {
             // A save that changes nothing is still logged, with the full text on both sides.
             EXPECT_EQ(b, a);
             EXPECT_FALSE(b.empty());
         }},
        {"an edit refused by another station's change",
         [](MemberSite& s, Window& win) {
             win.touch("ieditbtn");
             win.w.ctmname->typeText("甲乙");
             // The other station changes the same field that is being edited here, which makes the
             // save a conflict.
             s.second()->execute("UPDATE CTM SET ctmname = '別站' WHERE ctmno = 'A1'");
             win.touch("isavebtn");
             EXPECT_EQ(win.w.pcondflag, 3);  // still editing, the entry kept
             EXPECT_EQ(win.w.ctmname->text(), "甲乙");
         },
         {day + "09:08|S01|A1|甲乙|修改|存檔失敗!"},
         [](const std::string& b, const std::string& a) {
             // Nothing was stored, so the failed save's row has neither text. Its time is also
             // written without seconds, 09:08 against 09:08:07 for a save that worked.
             EXPECT_EQ(b, "");
             EXPECT_EQ(a, "");
         }},
        {"delete answered Yes",
         del(core::kYes),
         {day + "09:08:07|S01|A1|甲|刪除|刪除成功"},
         [](const std::string& b, const std::string& a) {
             // A delete is the reverse of a new member: the text before is the only record of what
             // was there.
             EXPECT_EQ(b.rfind("會員代號:A1\r", 0), 0u);
             EXPECT_EQ(a, "");
         }},
        {"delete answered No", del(core::kNo), {day + "09:08:07|S01|A1|甲|刪除|放棄刪除/刪除失敗"}},
        {"A1 deleted beside A12",
         [del](MemberSite& s, Window& win) {
             // A12 begins with A1, so finding the member by the start of its number could hit the
             // wrong one.
             s.member({{"ctmno", "A12"}, {"ctmname", "丙"}});
             win.w.ctm().requery();
             del(core::kYes)(s, win);
         },
         {day + "09:08:07|S01|A1|甲|刪除|刪除成功"}},
        {"an edit undone, then New: no before text",
         [](MemberSite&, Window& win) {
             // Starting the edit collects the text of A1. The undo must drop it, or the row for
             // the new member N2 would carry A1's data as its own past.
             win.touch("ieditbtn");
             win.touch("iabortbtn");
             win.touch("inewbtn");
             win.w.number->text1->typeText("N2");
             win.touch("isavebtn");
         },
         {day + "09:08:07|S01|N2||新增|存檔成功"},
         [](const std::string& b, const std::string&) { EXPECT_EQ(b, ""); }},
    };
    for (const LogCase& k : cases) {
        SCOPED_TRACE(k.what);
        // A site for each case, so the log holds only that case's rows and the queries on it need
        // no filter.
        MemberSite s;
        typed();
        // "1" in setting 4/400 turns the change log on.
        G().flags.setNmark("4", 400, 1, "1");
        s.member({{"ctmno", "A1"}, {"ctmname", "甲"}, {"password", "secret"}});
        Window win;
        k.act(s, win);
        // The pass word is in no text of the log.
        EXPECT_EQ(
            s.count(
                "SELECT count(*) FROM MSEARCHLOG WHERE bchgmemo LIKE '%secret%' OR echgmemo LIKE '%secret%'"),
            0);
        EXPECT_EQ(
            s.texts(
                "SELECT datadate || '|' || ttime || '|' || psalesno || '|' || ctmno || '|' || ctmname || '|' "
                "|| chgtype || '|' || chgmemo FROM MSEARCHLOG ORDER BY _recno"),
            k.rows);
        if (k.texts)
            k.texts(s.text("SELECT bchgmemo FROM MSEARCHLOG"), s.text("SELECT echgmemo FROM MSEARCHLOG"));
    }
}

TEST(MemberLog, OffWritesNothing) {
    MemberSite s;
    typed();
    G().flags.setNmark("4", 400, 1, "0");
    s.member({{"ctmno", "A1"}, {"ctmname", "甲"}});
    Window win;
    win.touch("ieditbtn");
    win.w.ctmname->typeText("甲乙");
    win.touch("isavebtn");
    // Answered Yes, so that the delete really happens and the empty log can't be put down to a
    // delete that was given up.
    s.drawer.answers = {core::kYes};
    win.touch("idelbtn");
    EXPECT_EQ(s.count("SELECT count(*) FROM CTM WHERE _del = 0"), 0);
    EXPECT_EQ(s.count("SELECT count(*) FROM MSEARCHLOG"), 0);
    // With the log off the text before an edit isn't collected either, so none is left over for
    // the log to write later.
    EXPECT_TRUE(win.w.pendingBefore().empty());
}

// ---- the photo

void picture(const std::filesystem::path& p, const char* format) {
    // The folders are made here because QImage::save doesn't create them.
    std::filesystem::create_directories(p.parent_path());
    QImage img(60, 80, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    // The format is passed in, as Qt would otherwise go by the file's suffix, and the capture test
    // needs a bitmap under a .JPG name.
    ASSERT_TRUE(img.save(QString::fromStdString(p.string()), format));
}

TEST(MemberPhoto, APickedPictureIsKeptFromTheWorkingFolderAndMustFit) {
    MemberSite s;
    s.member({{"ctmno", "A1"}, {"ctmname", "甲"}, {"photo01", "jpg/none.jpg"}});
    Window win;
    Ctm& w = win.w;
    EXPECT_FALSE(w.photo->hasPicture());  // a missing file: the no-photo picture
    // Even without a photo the control shows an image, so hasPicture() and not the pixmap tells
    // whether the member has one.
    EXPECT_FALSE(w.photo->Image1->pixmap().isNull());
    const auto inside = G().workDir / "jpg" / "member-a1.jpg";
    picture(inside, "JPG");
    // Outside the working folder a picture can't be stored by a short relative path, and the 60
    // characters in this one make the full path too long for the field.
    const auto deep = s.dir.path() / "outside" / std::string(60, 'x') / "a.jpg";
    picture(deep, "JPG");
    QString chosen;
    // The chooser reads the variable when it is called, so setting chosen picks the next answer.
    // It refers to a local, so it has to be taken out again before the test ends.
    ui::setFileChooser([&](QWidget*, const QString&, const QString&) { return chosen; });
    win.touch("ieditbtn");
    chosen = QString::fromStdString(deep.string());
    w.photo->Scmdbtn1->click();
    EXPECT_EQ(s.said().size(), 1u);  // does not fit: refused, never cut
    chosen = QString::fromStdString(inside.string());
    w.photo->Scmdbtn1->click();
    EXPECT_TRUE(w.photo->hasPicture());
    win.touch("isavebtn");
    // Stored relative to the working folder and with forward slashes, so the path doesn't depend
    // on where that folder lies.
    EXPECT_EQ(s.text("SELECT photo01 FROM CTM"), "jpg/member-a1.jpg");
    ui::setFileChooser({});
}

TEST(MemberPhoto, ACaptureTakesTheNumberTheMemberIsSavedUnder) {
    MemberSite s;
    serial('M');
    // 5/239 shows the camera button and 5/377 chooses the window it opens: "0" is getcam, which
    // the test registers itself below.
    G().flags.setNmark("5", 239, 1, "1");
    G().flags.setNmark("5", 377, 1, "0");
    s.exec("INSERT INTO SEQNO (ctmseqno) VALUES ('M00041')");
    const auto folder = G().workDir / "jpg";
    std::vector<QString> given;
    // The camera saves a bitmap named .JPG after the name it is given, as the capture window does.
    ui::registerWindow("getcam", "", [&](QWidget*, const QVariantList& args) {
        // The first argument is the name the picture is to be saved under. Each one is kept,
        // because the test can't know in advance what name the member window makes up.
        given.push_back(args.value(0).toString());
        const auto file = folder / (args.value(0).toString().toStdString() + ".JPG");
        picture(file, "BMP");
        return QVariant(QString::fromStdString(file.string()));
    });
    Window win;
    Ctm& w = win.w;
    EXPECT_TRUE(w.cameraBtn->isVisible());
    win.touch("inewbtn");
    EXPECT_EQ(win.no(), "M00042");
    w.cameraBtn->click();
    ASSERT_EQ(given.size(), 1u);
    // The previewed number may go to another station before the save, and a file of that name
    // would then overwrite their member's photo.
    EXPECT_NE(given[0].toStdString(), "M00042");  // never the previewed number
    EXPECT_TRUE(w.photo->hasPicture());           // a bitmap by its content
    s.second()->execute("UPDATE SEQNO SET ctmseqno = 'M00042'");
    s.second()->execute(
        "INSERT INTO CTM (ctmno, ctmname, photo01) VALUES ('M00042', '別站', 'jpg/M00042.JPG')");
    // The other member now owns both the previewed number and the photo file named after it. This
    // is a real JPG, put there after the capture.
    picture(folder / "M00042.JPG", "JPG");
    // Noted before the save, so that any write to the other member's file would show as a later
    // time.
    const auto theirs = std::filesystem::last_write_time(folder / "M00042.JPG");
    win.touch("isavebtn");
    EXPECT_EQ(win.no(), "M00043");
    // The save settles the number first, M00043, and only then gives the picture its final name;
    // the path is stored with the member in the same save.
    EXPECT_EQ(s.text("SELECT photo01 FROM CTM WHERE ctmno = 'M00043'"), "jpg/M00043.JPG");
    EXPECT_TRUE(std::filesystem::exists(folder / "M00043.JPG"));
    // The file is moved and not copied, so nothing is left under the name used for the capture.
    EXPECT_FALSE(std::filesystem::exists(folder / (given[0].toStdString() + ".JPG")));
    EXPECT_EQ(std::filesystem::last_write_time(folder / "M00042.JPG"),
              theirs);  // the other member's photo untouched
    EXPECT_TRUE(w.photo->hasPicture());

    // A number that would make a path keeps the capture's own name; an undone capture leaves no file.
    typed();
    win.touch("inewbtn");
    // As a file name this would lead out of the photo folder. The number itself is still accepted
    // and stored as typed.
    w.number->text1->typeText("../X");
    w.cameraBtn->click();
    win.touch("isavebtn");
    ASSERT_EQ(w.pcondflag, 2);
    // given[1] is the second capture's name: the picture stays where the camera put it.
    EXPECT_EQ(s.text("SELECT photo01 FROM CTM WHERE ctmno = '../X'"),
              "jpg/" + given[1].toStdString() + ".JPG");
    win.touch("inewbtn");
    w.number->text1->typeText("N3");
    w.cameraBtn->click();
    win.touch("iabortbtn");
    // The third capture was never saved with a member, so the undo removes its file.
    EXPECT_FALSE(std::filesystem::exists(folder / (given[2].toStdString() + ".JPG")));
    // The registration outlives this test and its function refers to locals here, so it must be
    // taken back.
    ui::unregisterWindow("getcam");
}

TEST(Ctm, PrintOpensTheMemberListAndTheKeyboardMasksThePassWord) {
    MemberSite s;
    s.member({{"ctmno", "A1"}, {"ctmname", "甲"}, {"password", "old"}});
    int printed = 0;
    ui::registerWindow("pctm", "", [&](QWidget*, const QVariantList& args) {
        ++printed;
        // The member list opens without arguments: the member being shown isn't passed on.
        EXPECT_TRUE(args.isEmpty());
        return QVariant();
    });
    Window win;
    win.touch("iprnbtn");
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(win.w.pcondflag, 2);
    ui::unregisterWindow("pctm");
    // The keyboard works on the last input that took the focus; a pass word stays masked there.
    bool masked = false;
    // Stands in for the on-screen keyboard. The value it returns goes into the input the keyboard
    // was opened for.
    ui::setKeyboardRunner([&](const ui::KeyboardCall& c) {
        masked = c.masked;
        return std::optional<db::Value>(db::Value("new"));
    });
    win.w.keyboardBtn->click();  // browsing: nothing
    // In browsing mode the boxes take no entries, so the flag stays as it was set at the start.
    EXPECT_FALSE(masked);
    win.touch("ieditbtn");
    win.w.password->setFocus();
    // The window learns of the change of focus through events, so they have to run before the
    // button is clicked.
    QApplication::processEvents();
    win.w.keyboardBtn->click();
    EXPECT_TRUE(masked);
    win.touch("isavebtn");
    // The new value came only from the keyboard, so finding it stored shows that it went through
    // the box into the save.
    EXPECT_EQ(s.text("SELECT password FROM CTM"), "new");
    ui::setKeyboardRunner({});
}

TEST(Ctm, ScreenshotsBrowsingAndEditing) {
    MemberSite s;
    s.exec("INSERT INTO SALES (salesno, salesname) VALUES ('S01', '店長')");
    s.member({{"ctmno", "M00001"},
              {"ctmname", "王小明"},
              {"tel1", "02-2345-6789"},
              {"mobtel", "0912-345-678"},
              {"addressc", "台北市中正區重慶南路一段122號"},
              {"ctmkname", "VIP"},
              {"salesno", "S01"},
              {"birthdate", "1990-01-02"},
              {"sex", "1"},
              {"blood", "3"},
              {"datadate", "2024-05-06"},
              {"stdate", "2024-01-01"},
              {"enddate", "2024-12-31"},
              {"discrate", "90"},
              {"outside", "2"},
              {"vipno", "CARD0001"},
              {"password", "secret"},
              {"rem", "喜歡靠窗的位子"},
              {"email", "ming@example.tw"}});
    Window win;
    // Nearly every box is filled so that the picture shows how the texts fit, and staff S01 is on
    // file so that the name beside the number appears too.
    hdtest::screenshot(win.w, "ctm-browse.png");
    win.touch("ieditbtn");
    win.w.ctmname->setFocus();
    hdtest::screenshot(win.w, "ctm-edit.png");
    // Checked by code as well as by picture: editing must not turn the pass word into readable
    // text.
    EXPECT_EQ(win.w.password->echoMode(), QLineEdit::Password);
}

}  // namespace
