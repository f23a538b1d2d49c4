// The consignment windows pressed by their buttons: a document typed through the entry panel and
// saved, a consumption deleted, the search dialog's answers, the prints and the stored-goods report
// read back as PDF, and a screenshot of each window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "consign_site.h"
#include "consignment/consign_print.h"
#include "consignment/consign_search.h"
#include "consignment/consign_window.h"
#include "consignment/pcgoods.h"
#include "core/msgbox.h"
#include "ui/controls/controls.h"
#include "ui/controls/keyfields.h"
#include "ui/controls/range_selectors.h"
#include "ui/forms/window_table.h"
#include "ui/grids/detail_bar.h"
#include "ui/grids/xbrowse.h"
#include "ui/reports/prtseter.h"

using namespace hd;
using namespace hd::consignment;
using hdtest::ConsignSite;

namespace {

// Joins the consignment site to the PDF printer, so one object holds the data, the message drawer
// and the path a print is written to.
struct WindowSite : ConsignSite, hdtest::PdfPrinter {
    QString printOnce(ui::PrtSeter* bar) {
        // The old output goes first, so a file found after the click can only come from this
        // print. When nothing was printed the text comes back null, and isEmpty() in a caller then
        // tells a print that failed.
        QFile::remove(printed);
        bar->button("prtbtn")->click();
        return QFile::exists(printed) ? pdfText() : QString();
    }
};

// Types as a user does and then moves the focus on, because the lookups and range checks tested
// here run when the box is left. Tests that only need a value in a box call setText instead. A
// refused value keeps the focus in the box, so the caller cannot assume that `next` has it
// afterwards.
void typeAndLeave(QWidget& w, ui::InputBox* box, const QString& text, QWidget* next) {
    hdtest::focusOn(w, box);
    box->typeText(text);
    hdtest::focusOn(w, next);
}

TEST(ConsignWindows, TheMenuNamesOpenWindows) {
    // Never read again, but needed: its constructor registers the windows that the two loops look
    // up.
    ConsignSite site;
    for (const char* name : {"ctmsin", "ujmop", "pcgoods"}) EXPECT_TRUE(ui::windowRegistered(name)) << name;
    for (const char* name : {"seekctmsin", "seekujmop", "lookctmsin", "lookujmop"})
        EXPECT_TRUE(ui::pickWindow(name)) << name;
}

TEST(ConsignWindows, ADocumentTypedThroughThePanelStoresItsGoodsWhenSaved) {
    ConsignSite site;
    // Set before the window is built: with 79 at "0" numbers come from the counter, and 80 gives
    // their head, hence A00001 below.
    site.flag("5", 79, "0");
    site.flag("5", 80, "A");
    site.flag("5", 72, "1");  // barcodes in the panel
    DocWindow w(consignmentIn());
    w.show();
    EXPECT_EQ(w.header().recCount(), 0);
    // With no document on file there is nothing to edit, so the window stays out of edit mode and
    // the line button is refused as well.
    w.touch("ieditbtn");
    EXPECT_EQ(site.lastMessage(), "S 無資料可修改，請點選新增功能");
    w.fun->touch("linebtn");
    EXPECT_EQ(site.lastMessage(), "W 本功能須於修改功能下才能執行!");
    w.touch("inewbtn");
    // The state the later steps rely on: 1 after the new button, 3 after the edit button, 2 once a
    // save has gone through.
    ASSERT_EQ(w.pcondflag, 1);
    EXPECT_EQ(w.tradeno->text(), "A00001");
    // A number taken from the counter cannot be typed over; with flag 79 at "1" it would be typed.
    EXPECT_FALSE(w.tradeno->text1->accepts());
    typeAndLeave(w, w.ctmno, "M1", w.remark->text1);
    EXPECT_EQ(w.ctmname->text(), "王小明");
    EXPECT_EQ(w.mobtel->text(), "0911");
    w.fun->touch("linebtn");
    ASSERT_TRUE(w.panelOpen());
    EXPECT_FALSE(w.pics->isVisible());
    typeAndLeave(w, w.panelGoods, "NOPE", w.panelQty);
    EXPECT_EQ(site.lastMessage(), "S 資料不存在,請重新輸入");
    w.panelGoods->setText("");
    // OK checks the goods before the quantity: both boxes are empty here and the message names the
    // goods.
    w.panelConfirm();
    EXPECT_EQ(site.lastMessage(), "S 貨品代號不可為空白!");
    typeAndLeave(w, w.panelGoods, "4710001", w.panelQty);  // the barcode becomes the goods number
    EXPECT_EQ(w.panelGoods->text(), "A");
    EXPECT_EQ(w.panelName->text(), "紅酒");
    EXPECT_EQ(w.panelUnit->text(), "瓶");
    w.panelConfirm();
    EXPECT_EQ(site.lastMessage(), "S 數量不可為空白!");
    w.panelQty->setText("5");
    w.panelConfirm();
    w.panelGoods->setText("B");
    w.panelQty->setText("2");
    w.panelRem->setText("冰");
    w.panelConfirm();
    EXPECT_EQ(w.lines().recCount(), 2);
    // Rows count from 0, so row 1 is the second line, B, whose key is 2. The panel remembers that
    // key, and OK then changes the line's quantity from 2 to 3 without adding a third line.
    EXPECT_EQ(w.header().integer("imaxno"), 2);
    // A line loaded into the panel is rewritten, not added; a copy takes a key of its own.
    w.loadIntoPanel(1);
    EXPECT_EQ(w.panelKey(), 2);
    w.panelQty->setText("3");
    w.panelConfirm();
    EXPECT_EQ(w.lines().recCount(), 2);
    // The copy raises imaxno from 2 to 3, and the delete leaves a single B line. The balance of 3
    // after the save shows both steps worked: a surviving copy would make it 6, a lost rewrite 2.
    w.copyLine();
    EXPECT_EQ(w.header().integer("imaxno"), 3);
    w.deleteLine();
    EXPECT_EQ(w.panelKey(), 0);  // the next OK appends
    hdtest::screenshot(w, "consign-ctmsin.png");
    w.lineBar->findChild<QPushButton*>("closepanelbtn")->click();
    EXPECT_TRUE(w.pics->isVisible());

    // The answer has to be waiting before the save is pressed, since a new document's save ends by
    // asking whether to go on.
    site.drawer.answers = {core::kNo};  // no further document
    w.touch("isavebtn");
    EXPECT_EQ(w.pcondflag, 2);
    EXPECT_EQ(site.lastMessage(), "Y 存檔完成,是否繼續");
    EXPECT_EQ(site.bal("M1", "A"), 5);
    EXPECT_EQ(site.bal("M1", "B"), 3);
    EXPECT_EQ(site.text("SELECT rem FROM UJITEM WHERE goodno = 'B'"), "冰");
    EXPECT_EQ(w.tradeno->text(), "A00001");

    // Editing to another member moves the goods; an edit save asks nothing.
    const size_t asked = site.drawer.asked.size();
    // The stored lines are taken back from M1 (5 - 5 = 0) before the same lines are added to M2 (0
    // + 5).
    w.touch("ieditbtn");
    ASSERT_EQ(w.pcondflag, 3);
    typeAndLeave(w, w.ctmno, "M2", w.remark->text1);
    w.touch("isavebtn");
    EXPECT_EQ(site.drawer.asked.size(), asked);
    EXPECT_EQ(site.bal("M1", "A"), 0);
    EXPECT_EQ(site.bal("M2", "A"), 5);
}

// A quantity the line cannot hold (a barcode scanned into the quantity box) is refused where it is
// typed; one the line holds but the member's stored goods cannot refuses the save, naming them,
// and nothing is stored.
TEST(ConsignWindows, QuantitiesTheLineOrTheBalanceCannotHoldAreRefused) {
    ConsignSite site;
    DocWindow w(consignmentIn());
    w.show();
    w.touch("inewbtn");
    w.fun->touch("linebtn");
    typeAndLeave(w, w.panelGoods, "A", w.panelQty);
    // Leaving is refused, so the focus meant for the remark box stays on the quantity.
    typeAndLeave(w, w.panelQty, "47100012345678", w.panelRem);  // fourteen places, the box's most
    EXPECT_EQ(site.lastMessage(), "S 寄倉數量超出範圍,最大 9,999,999,999,請重新輸入!");
    EXPECT_TRUE(w.panelQty->hasFocus());
    // OK makes the same check itself, so a quantity refused on leaving cannot get into the lines
    // by way of the button.
    w.panelConfirm();
    EXPECT_EQ(site.lastMessage(), "S 寄倉數量超出範圍,最大 9,999,999,999,請重新輸入!");
    EXPECT_EQ(w.lines().recCount(), 0);
    // Emptied before the panel closes, so the refused number is no longer in the box when the
    // focus moves.
    w.panelQty->setText("");
    w.lineBar->findChild<QPushButton*>("closepanelbtn")->click();
    w.touch("iabortbtn");

    // Chosen to lie between the two limits: 5,000,000,000 fits a line (up to 9,999,999,999) but
    // not a balance (up to 999,999,999), so only the balance can stop this save.
    const DocResult r = site.save(consignmentIn(), {"I1", "M1", "2024-05-06", {{"A", 5000000000.0}}});
    EXPECT_NE(r.outcome, DocResult::Saved);
    EXPECT_NE(r.said.message.find("會員寄存數量 (CGOODS.quantity)超出範圍,最大 999,999,999,"),
              std::string::npos)
        << r.said.message;
    EXPECT_FALSE(site.bal("M1", "A"));
    // UJITEM is counted without the _del filter, so even a line written and then marked deleted
    // would fail the test.
    EXPECT_EQ(
        site.count("SELECT COUNT(*) FROM CTMSIN WHERE _del = 0") + site.count("SELECT COUNT(*) FROM UJITEM"),
        0);
}

TEST(ConsignWindows, ADocumentHoldsNoLinePastItsLastLineNumber) {
    ConsignSite site;
    // Written straight to the tables, with imaxno and the highest pkno both at 999, so the window
    // opens on a document that is already full.
    site.exec("INSERT INTO CTMSIN (tradeno, ctmno, imaxno) VALUES ('I1', 'M1', 999)");
    site.exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 999) "
        "INSERT INTO UJITEM (tradeno, ctmno, line_no, goodno, tradeqty, pkno) "
        "SELECT 'I1', 'M1', i, 'A', 1, i FROM n");
    DocWindow w(consignmentIn());
    w.show();
    w.touch("ieditbtn");
    ASSERT_EQ(w.lines().recCount(), 999);
    const std::string full = "S 本單明細已達 999 筆上限,無法再新增明細";
    // The grid's own row below the last one.
    w.grid->grid()->setFocus();
    w.grid->grid()->setCurrentListRow(998, 1);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(w.grid->grid(), &down);
    EXPECT_EQ(site.lastMessage(), full);
    EXPECT_EQ(w.lines().recCount(), 999);
    // The entry panel's OK.
    site.drawer.asked.clear();
    // The panel must give the same words as the grid did; the messages were cleared above so that
    // the earlier one cannot pass for this one.
    w.fun->touch("linebtn");
    w.panelGoods->setText("A");
    w.panelQty->setText("1");
    w.panelConfirm();
    EXPECT_EQ(site.lastMessage(), full);
    EXPECT_EQ(w.lines().recCount(), 999);
    w.lineBar->findChild<QPushButton*>("closepanelbtn")->click();
    // A full document can still be saved: the limit stops a further line, not the 999 already
    // there.
    w.touch("isavebtn");
    EXPECT_EQ(w.pcondflag, 2) << site.lastMessage();
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM UJITEM WHERE tradeno = 'I1' AND _del = 0"), 999);
}

TEST(ConsignWindows, AConsumptionDrawsAndItsDeletionGivesBack) {
    ConsignSite site;
    site.save(consignmentIn(), {"I1", "M1", "2024-05-06", {{"A", 5}}});
    site.save(consumption(), {"U1", "M1", "2024-05-06", {{"A", 2}}});
    site.save(consumption(), {"U2", "M1", "2024-05-06", {{"A", 1}}});
    EXPECT_EQ(site.bal("M1", "A"), 2);
    DocWindow w(consumption());
    w.show();
    EXPECT_EQ(w.tradeno->text(), "U1");  // the lowest number first
    EXPECT_EQ(w.lines().recCount(), 1);
    hdtest::screenshot(w, "consign-ujmop.png");
    // A phrase double-clicked into the quantity cell: a number becomes the quantity, a word does not.
    w.touch("ieditbtn");
    ASSERT_EQ(w.pcondflag, 3);
    // Stands in for the phrase list, so the double-click on row 0, column 3 gets its answer
    // without a dialog.
    w.pickPhrase = [] { return QString("4"); };
    w.cellDoubleClicked(0, 3);
    w.pickPhrase = [] { return QString("冰的"); };
    w.cellDoubleClicked(0, 3);
    EXPECT_EQ(w.lines().num("tradeqty"), Decimal(4));
    w.touch("isavebtn");
    EXPECT_EQ(w.pcondflag, 2);
    // U1 went from 2 to 4: its stored 2 is given back and 4 is drawn, so 2 + 2 - 4 = 0.
    EXPECT_EQ(site.bal("M1", "A"), 0);
    // Deleting the last document shows the new last one.
    w.header().goBottom();
    // Moving the cursor does not redraw the form, so this brings U2 on screen before it is
    // deleted. Its quantity of 1 then takes the balance from 0 to 1.
    w.refreshForm();
    site.drawer.answers = {core::kYes};
    w.touch("idelbtn");
    EXPECT_EQ(site.bal("M1", "A"), 1);
    EXPECT_EQ(w.tradeno->text(), "U1");
    site.drawer.answers = {core::kNo};
    w.touch("idelbtn");
    EXPECT_EQ(site.bal("M1", "A"), 1);  // only Yes deletes
}

TEST(ConsignWindows, TheSearchDialogAnswersTheNumberOrTheListsChoiceOrNoShow) {
    ConsignSite site;
    site.save(consignmentIn(), {"I1", "M1", "2024-05-01", {}});
    site.save(consignmentIn(), {"I2", "M2", "2024-05-06", {}});
    db::DataSession s(site.db());
    s.use("CTM", "ctm").setOrder("ctmn");
    {
        // The caller's variable is ten places wide, and a typed number comes back padded to that
        // width: "I2" and eight blanks.
        ui::CallerVar v{"cTradeno", QString(10, ' ')};
        DocSearch d(consignmentIn(), s, v);
        d.key->text1->setText("I2");
        hdtest::screenshot(d, "consign-ctmsinsfmt.png");
        d.search();
        EXPECT_EQ(v.value.toString(), "I2        ");
    }
    {
        ui::CallerVar v{"cTradeno", QString(10, ' ')};
        DocSearch d(consignmentIn(), s, v);
        std::vector<std::string> listed;
        // Replaces the result list and notes what it would have shown. The dialog leaves its hits
        // as the selected work area, which is where the list reads them.
        d.showList = [&](ui::CallerVar& var) {
            listed = hdtest::keys(s, s.selected(), "tradeno");
            var.value = QString("I1");
        };
        // A blank from date sets no lower bound, and "M" is a prefix that fits both M1 and M2, so
        // both documents are listed.
        d.dateFrom->setText("");
        d.member->text1->setText("M");
        d.search();
        EXPECT_EQ(listed, (std::vector<std::string>{"I1", "I2"}));
        EXPECT_EQ(v.value.toString(), "I1");
    }
    {
        ui::CallerVar v{"cTradeno", QString(10, ' ')};
        DocSearch d(consignmentIn(), s, v);
        // Cancelling answers NOSHOW, a word and not a blank, so the caller can tell it from an
        // empty number.
        d.cancel();
        EXPECT_EQ(v.value.toString(), "NOSHOW    ");
    }
    // The picker and the result list.
    hdtest::onModal<ui::SeekPicker>([](ui::SeekPicker& p) {
        hdtest::screenshot(p, "consign-seekctmsin.png");
        p.showGrid()->setCurrentRow(0);
        p.choose();
    });
    // The handler above is set first because this call does not return until the picker is closed.
    EXPECT_EQ(seekDocument(consignmentIn(), s, "I2").trimmed(), "I2");
    const std::string hits = selectDocuments(s, consumption(), Date(), *Date::fromIso("2024-12-31"), "");
    // lookDocument is not given the alias, so the hits must be the selected work area before it is
    // called. No consumption was saved, so the list is empty.
    s.select(hits);
    ui::CallerVar v{"cTradeno", QString(10, ' ')};
    hdtest::onModal<ui::LookPicker>([](ui::LookPicker& p) {
        hdtest::screenshot(p, "consign-lookujmop.png");
        p.cancel();
    });
    lookDocument(consumption(), s, &v);
    EXPECT_EQ(v.value.toString(), "");  // the cancel picture: the window shows its first document
}

TEST(ConsignWindows, ThePrintAndTheReportReadBackAsPdf) {
    WindowSite site;
    site.save(consignmentIn(), {"I1", "M1", "2024-05-06", {{"A", 5}, {"B", 2}}});
    site.save(consumption(), {"U1", "M2", "2024-05-06", {{"A", 7}}});
    DocWindow w(consignmentIn());
    w.show();
    EXPECT_EQ(w.tradeno->text(), "I1");
    DocPrint p(consignmentIn(), w.session(), w.tradeno->text());
    hdtest::screenshot(p, "consign-pctmsin.png");
    const QString text = site.printOnce(p.printBar);
    EXPECT_TRUE(text.contains("寄倉單")) << text.toStdString();
    EXPECT_TRUE(text.contains("I1"));
    EXPECT_TRUE(text.contains("王小明"));
    EXPECT_TRUE(text.contains("共2項"));
    // Printed again: a second work table, and none is left behind.
    EXPECT_FALSE(site.printOnce(p.printBar).isEmpty());
    EXPECT_EQ(w.session().aliases().size(), 5u);

    db::DataSession s(site.db());
    StoredGoodsReport r(s);
    hdtest::screenshot(r, "consign-pcgoods.png");
    EXPECT_TRUE(r.range->xbeginno->text().trimmed().isEmpty());
    EXPECT_EQ(r.range->xendno->text().trimmed(), "M2");  // the highest member on file
    const QString all = site.printOnce(r.printBar);
    // The columns run together in the text read back: member, name, goods, goods name, unit,
    // balance. M2 drew 7 without storing any, hence the -7.
    EXPECT_TRUE(all.contains("M1王小明A紅酒瓶5")) << all.toStdString();
    EXPECT_TRUE(all.contains("M2李大同A紅酒瓶-7"));
    r.goodsRange->xbeginno->setText("B");
    r.goodsRange->xendno->setText("B");
    const QString onlyB = site.printOnce(r.printBar);
    EXPECT_TRUE(onlyB.contains("B威士忌"));
    EXPECT_FALSE(onlyB.contains("紅酒"));
}

}  // namespace
