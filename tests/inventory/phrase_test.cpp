// The phrase window's line numbers, panel and save, and the two phrase lists of the framework's
// phrase pick.
#include "inventory/phrase.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "core/globals.h"
#include "fixture.h"
#include "inventory/pickers.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/keyfields.h"
#include "ui/grids/xbrowse.h"

using namespace hd;
using namespace hd::inventory;
using hdtest::InventorySite;

namespace {

struct PhraseSite : InventorySite {
    void title(const std::string& t, int imaxno) {
        exec("INSERT INTO PHMST (phmstno, imaxno) VALUES (?, ?)", {t, static_cast<int64_t>(imaxno)});
    }
    void phrase(const std::string& t, const std::string& text, int pkno) {
        exec("INSERT INTO PHRASE (phmstno, phrasename, pkno) VALUES (?, ?, ?)",
             {t, text, static_cast<int64_t>(pkno)});
    }
    // The lines of a title as "number:text", in number order.
    std::vector<std::string> lines(const std::string& t) {
        std::vector<std::string> out;
        db().query("SELECT pkno, phrasename FROM PHRASE WHERE _del = 0 AND phmstno = ? ORDER BY pkno", {t},
                   [&](const db::RowReader& r) {
                       out.push_back(std::to_string(r.int64(0)) + ":" + r.text(1));
                       return true;
                   });
        return out;
    }
};

// Appends a line in the grid with the text, as moving down past the last line does.
void addLine(Phrase& w, const char* text) {
    db::Cursor& l = w.lines();
    l.appendBlank();
    w.grid->model()->reload();
    w.grid->grid()->setCurrentIndex(w.grid->model()->index(w.grid->model()->rowCount() - 1, 0));
    // Typed into the cell's editor, as a finger does.
    auto* editor = qobject_cast<QLineEdit*>(w.grid->grid()->cellEditor());
    ASSERT_NE(editor, nullptr);
    editor->setText(QString::fromUtf8(text));
    w.grid->grid()->commitOpenEditor();
}

// The grid's current line becomes `row`, with no editor left open on it.
void goRow(Phrase& w, int row) {
    w.grid->model()->reload();
    w.grid->grid()->setCurrentIndex(w.grid->model()->index(row, 0));
    w.grid->grid()->discardOpenEditor();
}

// The row of the grid that holds line number `pkno`; -1 when none does.
int rowOf(Phrase& w, int64_t pkno) {
    db::Cursor& l = w.lines();
    int row = 0;
    for (l.goTop(); !l.eof(); l.skip(), ++row)
        if (l.integer("pkno") == pkno) return row;
    return -1;
}

std::vector<std::string> shownLines(Phrase& w) {
    std::vector<std::string> now;
    db::Cursor& l = w.lines();
    for (l.goTop(); !l.eof(); l.skip())
        now.push_back(std::to_string(l.integer("pkno")) + ":" +
                      std::string(cp950::rtrim(l.str("phrasename"))));
    std::sort(now.begin(), now.end());
    return now;
}

TEST(Phrase, LinesTakeTheTitlesNextNumberNeverTwiceAndBlankOnesGoAtTheSave) {
    PhraseSite site;
    Phrase w;
    w.show();
    w.touch("inewbtn");
    ASSERT_EQ(w.pcondflag, 1);
    EXPECT_EQ(w.titles().date("datadate"), core::globals()._xtoday);
    w.phmstno->text1->typeText("會員名稱");
    w.commitPendingInput();
    for (const char* t : {"一", "二", "三"}) addLine(w, t);
    w.touch("isavebtn");
    ASSERT_EQ(w.pcondflag, 2);
    EXPECT_EQ(site.lines("會員名稱"), (std::vector<std::string>{"1:一", "2:二", "3:三"}));

    // Delete line 2 of 1 to 3 and add a line: it gets 4; the grid's copy takes 5; a blank line
    // takes 6 and is gone at the save.
    w.touch("ieditbtn");
    goRow(w, rowOf(w, 2));
    w.grid->deleteLine();
    addLine(w, "四");
    goRow(w, rowOf(w, 1));
    w.grid->button(3)->click();  // the grid's own copy
    addLine(w, "   ");
    w.touch("isavebtn");
    EXPECT_EQ(site.lines("會員名稱"), (std::vector<std::string>{"1:一", "3:三", "4:四", "5:一"}));
    EXPECT_EQ(site.count("SELECT imaxno FROM PHMST WHERE phmstno = '會員名稱'"), 6);

    // A title saved without lines keeps its row.
    w.touch("inewbtn");
    w.phmstno->text1->typeText("空標題");
    w.touch("isavebtn");
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM PHMST WHERE phmstno = '空標題'"), 1);
    // Undo drops the lines and the counter with them.
    w.touch("iendbtn");
    ASSERT_EQ(w.titles().str("phmstno"), "會員名稱");
    w.touch("ieditbtn");
    addLine(w, "暫時");
    w.touch("iabortbtn");
    EXPECT_EQ(site.count("SELECT imaxno FROM PHMST WHERE phmstno = '會員名稱'"), 6);
    EXPECT_EQ(site.lines("會員名稱").size(), 4u);
}

TEST(Phrase, ThePanelWritesNewOrNumberedLinesOnlyWhileEditing) {
    PhraseSite site;
    site.title("地　　址", 3);
    site.phrase("地　　址", "台北市", 1);
    site.phrase("地　　址", "高雄市", 3);
    Phrase w;
    w.show();
    w.fun->sync();
    EXPECT_TRUE(w.fun->picture("adjbtn")->isHidden());  // no adjust here, whatever the bar syncs
    w.fun->touch("linebtn");
    EXPECT_EQ(site.lastMessage(), "W 本功能須於修改功能下才能執行!");
    EXPECT_FALSE(w.panelOpen());
    w.touch("ieditbtn");
    w.fun->touch("linebtn");
    ASSERT_TRUE(w.panelOpen());
    EXPECT_FALSE(w.pics->isVisible());
    EXPECT_TRUE(w.detailBar->isVisible());
    const std::vector<std::string> start = {"1:台北市", "3:高雄市"};

    w.panelOk->click();  // a blank text
    EXPECT_EQ(site.lastMessage(), "S 片語內容不可為空白");
    EXPECT_EQ(shownLines(w), start);
    // Number 0: a new line with the next number.
    w.panelText->setText("新竹市");
    w.panelOk->click();
    EXPECT_EQ(shownLines(w), (std::vector<std::string>{"1:台北市", "3:高雄市", "4:新竹市"}));
    EXPECT_EQ(w.panelNumber(), 0);
    EXPECT_EQ(w.panelText->text(), "");
    // A line loaded into the panel takes the text.
    w.loadIntoPanel(rowOf(w, 1));
    EXPECT_EQ(w.panelNumber(), 1);
    EXPECT_EQ(w.panelText->text(), "台北市");
    w.panelText->setText("台北市中山區");
    w.panelOk->click();
    EXPECT_EQ(shownLines(w), (std::vector<std::string>{"1:台北市中山區", "3:高雄市", "4:新竹市"}));
    // A number no line bears any more writes nothing.
    w.loadIntoPanel(rowOf(w, 3));
    goRow(w, rowOf(w, 3));
    w.grid->deleteLine();
    w.panelText->setText("無此行");
    w.panelOk->click();
    EXPECT_EQ(shownLines(w), (std::vector<std::string>{"1:台北市中山區", "4:新竹市"}));
    // The detail bar's insert numbers the new line and loads it.
    goRow(w, 0);
    w.insertLine();
    EXPECT_EQ(w.panelNumber(), 5);
    w.panelText->setText("桃園市");
    w.panelOk->click();
    w.closePanel();
    EXPECT_TRUE(w.pics->isVisible());
    w.touch("isavebtn");
    EXPECT_EQ(site.lines("地　　址"), (std::vector<std::string>{"1:台北市中山區", "4:新竹市", "5:桃園市"}));
    EXPECT_EQ(site.count("SELECT imaxno FROM PHMST"), 5);
}

TEST(Phrase, ATitleOnFileIsRefusedWhileAddingAndASecondBlankOneAtTheSave) {
    PhraseSite site;
    site.title("共用片語", 0);
    Phrase w;
    w.show();
    w.touch("inewbtn");
    w.phmstno->text1->typeText("共用片語");
    EXPECT_FALSE(w.phmstno->check());
    EXPECT_EQ(site.drawer.asked.back().text, "此編號已存在檔內");
    w.touch("isavebtn");  // an empty title is accepted once
    EXPECT_EQ(w.pcondflag, 2);
    w.touch("inewbtn");
    w.touch("isavebtn");
    EXPECT_EQ(w.pcondflag, 1);
    EXPECT_NE(site.lastMessage().find("存檔不成功"), std::string::npos);
    w.touch("iabortbtn");
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM PHMST"), 2);
}

// ---------------------------------------------------------------- the phrase lists

TEST(PhraseLists, LookphraseAnswersATapTrimmedOkAsStoredAndCancelNoshow) {
    PhraseSite site;
    site.phrase("共用片語", "CD", 1);
    db::DataSession s(site.db());
    s.query("SELECT phraseno, phrasename, phmstno FROM PHRASE WHERE \"_del\" = 0", {}, "_phr");
    struct Case {
        const char* how;
        QString answer;
    };
    const Case cases[] = {{"tap", "CD"}, {"ok", QString("CD").leftJustified(60)}, {"cancel", "NOSHOW"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        s.select("_phr");
        hdtest::onModal<ui::PickerForm>([how = QString(c.how)](ui::PickerForm& p) {
            EXPECT_EQ(p.windowTitle(), "片語瀏覽視窗");
            p.showGrid()->setCurrentRow(0);
            if (how == "tap")
                p.showGrid()->column1DblClick();
            else if (how == "ok")
                p.sideButton("okbtn")->click();
            else
                p.sideButton("quitbtn")->click();
        });
        EXPECT_EQ(lookphrase(s), c.answer);
    }
}

// A window with one labelled field whose double click picks a phrase.
class FieldWindow : public ui::StdForms {
public:
    ui::GetKey* box;
    explicit FieldWindow(const QString& caption) : StdForms("phrasetest") {
        pcondflag = 3;
        box = new ui::GetKey(Form1(), "getkey1", caption);
        box->penablephrase = true;
    }
};

TEST(PhraseLists, ThePickAppendsTheTappedPhraseAndOffersTitlesThatBeginWithTheGroup) {
    PhraseSite site;
    site.phrase("備註說明", "CD", 1);  // begins with the group 備註
    site.phrase("其他", "XY", 1);
    site.phrase("COMMDATA", "共同", 1);
    site.flag("", 106, "1");  // the phrase list, not the chooser
    FieldWindow w("備註");
    w.box->text1->setText("AB   ");
    hdtest::onModal<ui::PickerForm>([](ui::PickerForm& p) {
        EXPECT_EQ(p.showGrid()->model()->rowCount(), 2);  // CD and 共同, not XY
        int row = 0;
        for (; row < 2; ++row)
            if (p.showGrid()->cellValue(row, 0).trimmed() == "CD") break;
        p.showGrid()->setCurrentRow(row);
        p.showGrid()->column1DblClick();
    });
    w.box->phrasePick();
    EXPECT_EQ(w.box->text(), "ABCD");
    // The chooser (1/106 '0') lists from the field's text on and answers the phrase as stored.
    site.flag("", 106, "0");
    w.box->text1->setText("");
    hdtest::onModal<ui::SeekPicker>([](ui::SeekPicker& p) {
        EXPECT_EQ(p.windowTitle(), "片語選擇視窗");
        EXPECT_EQ(p.showGrid()->model()->rowCount(), 3);
        p.cancel();
    });
    w.box->phrasePick();
    EXPECT_EQ(w.box->text(), "");
}

TEST(Screens, Phrase) {
    PhraseSite site;
    site.title("會員名稱", 3);
    for (auto [t, n] : {std::pair{"王先生", 1}, std::pair{"陳小姐", 2}, std::pair{"林老師", 3}})
        site.phrase("會員名稱", t, n);
    Phrase w;
    hdtest::screenshot(w, "inventory-phrase.png");
}

}  // namespace
