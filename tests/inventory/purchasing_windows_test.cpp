// The purchasing windows pressed by their buttons: the purchase entry with its panel, save and
// delete, the warehouse master, the stock rebuild, and the window table's purchasing page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/globals.h"
#include "inventory/chkqty.h"
#include "inventory/input.h"
#include "inventory/masters.h"
#include "inventory/pickers.h"
#include "inventory/purchase_print.h"
#include "inventory/purchase_reports.h"
#include "inventory/search_dialogs.h"
#include "inventory/stock_master.h"
#include "purchase_site.h"
#include "ui/controls/controls.h"
#include "ui/controls/keyfields.h"
#include "ui/forms/window_table.h"
#include "ui/grids/detail_bar.h"
#include "ui/grids/xbrowse.h"

using namespace hd;
using namespace hd::inventory;
using hdtest::PurchaseSite;

namespace {

struct EntrySite : PurchaseSite {
    EntrySite() {
        flag("5", 68, "1");
        flag("5", 77, "P");   // the head of serial numbers
        flag("2", 205, "0");  // 三聯
        exec(
            "INSERT INTO SUP (supno, supname, tel1, attention, mobtel, paytype, payday, debtday) VALUES "
            "('S1', '大德食品', '02-1234', '林經理', '0912', 2, 30, 25)");
        exec("INSERT INTO STOCK (stno, stname) VALUES ('W1', '總倉'), ('W2', '二倉')");
        stock("G1", 10, 5.00, "紅茶包");
        exec("UPDATE GOODS SET gbarcode = '4710001', unit = '盒' WHERE goodno = 'G1'");
        stock("G2", 0, 0, "綠茶包");
    }
};

// Types into a box of the window and leaves it, as a finger would.
void typeAndLeave(QWidget& w, ui::InputBox* box, const QString& text, QWidget* next) {
    hdtest::focusOn(w, box);
    box->typeText(text);
    hdtest::focusOn(w, next);
}

TEST(InputWindow, ANewPurchaseTypedThroughThePanelPostsStockAndCostWhenSaved) {
    EntrySite site;
    site.flag("5", 76, "0");
    core::globals().flags.setNmark("5", 73, 3, "   ");
    Input w;
    w.show();
    w.pickStock = [] { return QString("W1").leftJustified(10); };
    w.touch("inewbtn");
    ASSERT_EQ(w.pcondflag, 1);
    EXPECT_EQ(w.tradeno->text(), "P00001");  // the preview
    EXPECT_FALSE(w.tradeno->text1->accepts());
    EXPECT_EQ(w.header().integer("taxmark"), 1);
    EXPECT_EQ(w.header().str("curtype"), "NTD");
    EXPECT_EQ(w.header().num("taxrate"), Decimal(5));
    EXPECT_TRUE(w.header().str("stno").empty());  // no warehouse preset

    // The supplier fills its name, the terms and the accounting month.
    typeAndLeave(w, w.supno, "S1", w.remark->text1);
    EXPECT_EQ(w.supname->text(), "大德食品");
    EXPECT_EQ(w.tel1->text(), "02-1234");
    EXPECT_EQ(w.header().str("payment"), "月結 30 天內期票");
    EXPECT_FALSE(w.header().str("monthsec").empty());
    // Amounts are typed with or without their separators and shown with them.
    typeAndLeave(w, w.discount, "1,234", w.remark->text1);
    EXPECT_EQ(w.header().num("discount"), Decimal(1234));
    EXPECT_EQ(w.discount->text(), "1,234");
    typeAndLeave(w, w.discount, "0", w.remark->text1);
    EXPECT_EQ(w.header().num("discount"), Decimal(0));
    w.stockPic->click();
    EXPECT_EQ(w.header().str("stno"), "W1");
    EXPECT_EQ(w.stname->text(), "總倉");

    // Lines through the panel: a barcode resolves to its goods and the price defaults to the cost.
    site.flag("5", 72, "1");
    w.touch("ieditbtn");  // acts only while browsing: nothing happens
    w.fun->touch("linebtn");
    ASSERT_TRUE(w.panelOpen());
    EXPECT_TRUE(w.lineBar->isVisible());
    EXPECT_FALSE(w.pics->isVisible());
    w.bar->button("savebtn");  // still there behind the line bar
    typeAndLeave(w, w.panelGoods, "NOPE", w.panelQty);
    EXPECT_EQ(site.lastMessage(), "S 資料不存在,請重新輸入");
    w.panelGoods->setText("");
    w.panelConfirm();
    EXPECT_EQ(site.lastMessage(), "S 貨品代號不可為空白!");
    // The rules are read when the document is begun: 5/72 came too late for this one.
    typeAndLeave(w, w.panelGoods, "G1", w.panelQty);
    EXPECT_EQ(w.panelName->text(), "紅茶包");
    EXPECT_EQ(w.panelPrice->text(), "5.00");
    w.panelConfirm();
    EXPECT_EQ(site.lastMessage(), "S 數量不可為空白!");
    w.panelQty->setText("10");
    w.panelPrice->setText("7");
    w.panelConfirm();
    EXPECT_EQ(w.lines().recCount(), 1);
    EXPECT_EQ(w.header().integer("imaxno"), 1);
    EXPECT_EQ(w.header().num("amount"), Decimal(70));
    EXPECT_TRUE(w.panelGoods->text().isEmpty());  // cleared for the next line
    w.panelGoods->setText("G2");
    w.panelQty->setText("3");
    w.panelPrice->setText("2.5");
    w.panelConfirm();
    EXPECT_EQ(w.lines().recCount(), 2);
    EXPECT_EQ(w.header().num("amount"), *Decimal::parse("77.5"));
    // Tax kind 1 at 5 %: 3.875 in whole units.
    w.recomputeTax();
    EXPECT_EQ(w.header().num("tax"), Decimal(4));
    EXPECT_EQ(w.header().num("tamount"), *Decimal::parse("81.5"));
    // A line loaded back into the panel is replaced, not added.
    w.loadIntoPanel(0);
    EXPECT_EQ(w.panelKey(), 1);
    w.panelQty->setText("20");
    w.panelConfirm();
    EXPECT_EQ(w.lines().recCount(), 2);
    EXPECT_EQ(w.header().num("amount"), *Decimal::parse("147.5"));
    // Copy a line, then delete it again: the copy has a key of its own.
    w.copyLine();
    EXPECT_EQ(w.lines().recCount(), 3);
    EXPECT_EQ(w.header().integer("imaxno"), 3);
    w.deleteLine();
    EXPECT_EQ(w.lines().recCount(), 2);
    w.lineBar->findChild<QPushButton*>("closepanelbtn")->click();
    EXPECT_FALSE(w.panelOpen());
    EXPECT_TRUE(w.pics->isVisible());

    w.touch("isavebtn");
    EXPECT_EQ(w.pcondflag, 2);
    EXPECT_EQ(site.text("SELECT tradeno FROM INP"), "P00001");
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM IPITEM WHERE tradeno = 'P00001' AND supno = 'S1'"), 2);
    EXPECT_DOUBLE_EQ(site.qty("G1"), 30);
    EXPECT_DOUBLE_EQ(site.wh("W1", "G1"), 20);
    EXPECT_DOUBLE_EQ(site.cost("G1"), 6.33);  // (50 + 140) / 30
    EXPECT_DOUBLE_EQ(site.wh("W1", "G2"), 3);
    EXPECT_DOUBLE_EQ(site.num("SELECT tax FROM INP"), 7);  // 147.5 × 5 %, whole units

    // Delete asks first; No keeps everything, Yes backs the stock out.
    site.drawer.answers = {core::kNo};
    w.touch("idelbtn");
    EXPECT_DOUBLE_EQ(site.qty("G1"), 30);
    site.drawer.answers = {core::kYes};
    w.touch("idelbtn");
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM INP WHERE _del = 0"), 0);
    EXPECT_DOUBLE_EQ(site.qty("G1"), 10);
    EXPECT_DOUBLE_EQ(site.wh("W1", "G1"), 0);
    EXPECT_EQ(w.pcondflag, 2);
}

TEST(InputWindow, TheLineCommandsActOnlyWhileEditingAndEditNeedsADocument) {
    EntrySite site;
    {
        Input w;
        w.show();
        w.fun->touch("linebtn");
        EXPECT_EQ(site.lastMessage(), "W 本功能須於修改功能下才能執行!");
        EXPECT_FALSE(w.panelOpen());
        w.touch("ieditbtn");
        EXPECT_EQ(site.lastMessage(), "S 無資料可修改，請點選新增功能");
        EXPECT_EQ(w.pcondflag, 2);
    }
    // A typed number (mode 1) already on file is refused at the save and nothing is written.
    ASSERT_EQ(site.save({.tradeno = "X1", .lines = {{"G1", 1, 1}}}).outcome, PurchaseResult::Saved);
    Input w;
    w.show();
    w.touch("inewbtn");
    hdtest::focusOn(w, w.remark->text1);
    EXPECT_TRUE(w.tradeno->text1->accepts());
    w.tradeno->text1->typeText("X1");
    w.tradeno->text1->commitToData();
    w.header().replace("tradeno", db::Value("X1"));
    w.touch("isavebtn");
    EXPECT_EQ(w.pcondflag, 1);
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM INP WHERE _del = 0"), 1);
    EXPECT_EQ(site.lastMessage(), "S 此編號已存在檔內");
    EXPECT_TRUE(w.tradeno->text1->hasFocus());  // to type another
    w.touch("iabortbtn");
    EXPECT_EQ(w.pcondflag, 2);
    EXPECT_EQ(w.header().str("tradeno"), "X1");
}

TEST(InputWindow, DayNumbersFollowTheDateAndAnEmptyDateIsAskedAbout) {
    EntrySite site;
    site.flag("5", 76, "2");
    Input w;
    w.show();
    w.touch("inewbtn");
    EXPECT_EQ(w.header().date("tradedate"), core::globals()._xtoday);
    EXPECT_EQ(w.tradeno->text(), "0113050601");
    EXPECT_FALSE(w.tradeno->text1->accepts());
    w.datePicker = [](const Date&) { return *Date::fromIso("2024-06-15"); };
    w.datePic->click();
    EXPECT_EQ(w.tradeno->text(), "0113061501");
    // Emptied and left: asked; OK keeps the focus in the date, Cancel lets it go.
    site.drawer.answers = {core::kOk};
    typeAndLeave(w, w.tradedate, "", w.remark->text1);
    EXPECT_EQ(site.lastMessage(), "X 進貨日期未輸入");
    EXPECT_TRUE(w.tradedate->hasFocus());
    site.drawer.answers = {core::kCancel};
    hdtest::focusOn(w, w.remark->text1);
    EXPECT_FALSE(w.tradedate->hasFocus());
    // Without a date no period, so no number: the save says so and keeps the document.
    w.header().replace("tradedate", db::Value(Date()));
    w.touch("isavebtn");
    EXPECT_EQ(site.lastMessage(), "S 進貨日期未輸入,無法取得進貨單號");
    EXPECT_EQ(w.pcondflag, 1);
    // Saved, a new document asks whether to go on: Yes begins the next one at once.
    site.flag("", 113, "0");
    site.drawer.answers = {core::kYes};
    w.header().replace("tradedate", db::Value(*Date::fromIso("2024-06-15")));
    w.touch("isavebtn");
    EXPECT_EQ(site.lastMessage(), "Y 存檔完成,是否繼續");
    EXPECT_EQ(site.text("SELECT tradeno FROM INP"), "0113061501");
    EXPECT_EQ(w.pcondflag, 1);
    EXPECT_EQ(w.tradeno->text(), "0113050601");  // today's first
    w.touch("iabortbtn");
    EXPECT_EQ(w.pcondflag, 2);
}

TEST(InputWindow, TheGridShowsTheSettingsPlacesAndWritesOnlyWhatWasTyped) {
    EntrySite site;  // quantities at 0 places, unit prices at 2
    ASSERT_EQ(site.save({.tradeno = "P1", .lines = {{"G1", 1.5, 7.125}}}).outcome, PurchaseResult::Saved);
    Input w;
    w.show();
    w.touch("ieditbtn");
    QAbstractItemModel* m = w.grid->model();
    EXPECT_EQ(m->data(m->index(0, 3)).toString(), "2");
    EXPECT_EQ(m->data(m->index(0, 5)).toString(), "7.13");
    // Editing starts from what is stored (no zeros past the site's places): a cell left as it was
    // keeps it; a typed value is written.
    const QVariant plain = m->data(m->index(0, 5), Qt::EditRole);
    EXPECT_EQ(plain.toString(), "7.125");
    EXPECT_TRUE(m->setData(m->index(0, 5), plain));
    EXPECT_EQ(w.lines().num("saleprice"), *Decimal::parse("7.125"));
    EXPECT_TRUE(m->setData(m->index(0, 5), "8"));
    EXPECT_EQ(w.lines().num("saleprice"), Decimal(8));
    w.touch("iabortbtn");
}

// Quantities, prices and totals the purchase cannot hold are refused where they are typed or
// worked out, naming the box and its limit, and the document stays as it was: through the panel,
// the grid's cells, a copied line and the stock the save would post.
TEST(InputWindow, NumbersThePurchaseCannotHoldAreRefusedAndTheDocumentStaysAsItWas) {
    EntrySite site;  // quantities at 0 places, unit prices at 2, amounts at 0; tax kind 1 at 5 %
    Input w;
    w.show();
    w.touch("inewbtn");
    w.header().replace("tradeno", db::Value("X1"));
    w.fun->touch("linebtn");
    w.panelGoods->setText("G1");
    w.panelQty->setText("10");
    w.panelPrice->setText("7");
    w.panelConfirm();
    ASSERT_EQ(w.lines().recCount(), 1);
    const std::string amount = "進貨小計超出範圍,最大 999,999,999,請重新輸入!";  // whole amounts
    struct Case {
        const char* what;
        const char* qty;
        const char* price;
        std::string said;
    } cases[] = {
        {"100000 x 100000", "100000", "100000", amount},
        {"a barcode in the quantity", "4710001234567", "5", "數量超出範圍,最大 999,999,999,請重新輸入!"},
        {"twenty digits in the price", "1", "12345678901234567890",
         "單價超出範圍,最大 999,999,999.99,請重新輸入!"},  // prices of two decimals
        {"a subtotal that fits, its total with the tax not", "100000", "9999.99",
         "總計金額超出範圍,最大 999,999,999,請重新輸入!"},
    };
    for (const Case& c : cases) {
        w.panelGoods->setText("G2");
        w.panelQty->setText(c.qty);
        w.panelPrice->setText(c.price);
        w.panelConfirm();
        EXPECT_EQ(site.lastMessage(), "S " + c.said) << c.what;
        EXPECT_EQ(w.lines().recCount(), 1) << c.what;
        EXPECT_EQ(w.header().num("amount"), Decimal(70)) << c.what;
        EXPECT_EQ(w.header().num("tamount"), Decimal(74)) << c.what;  // 3.5 tax in whole units
    }
    // The quantity box refuses the barcode as it is left, and keeps the focus for it.
    typeAndLeave(w, w.panelQty, "4710001234567", w.panelPrice);
    EXPECT_EQ(site.lastMessage(), "S " + std::string(cases[1].said));
    EXPECT_TRUE(w.panelQty->hasFocus());
    w.panelQty->setText("");
    w.panelCancel->click();

    // The grid's cells: a quantity the line or the subtotal cannot hold stays out of the line.
    QAbstractItemModel* m = w.grid->model();
    EXPECT_FALSE(m->setData(m->index(0, 3), "4710001234567"));
    EXPECT_EQ(site.lastMessage(), "S 進貨數量超出範圍,最大 999,999,999,請重新輸入!");
    // A number too long to read is refused the same way, never dropped without a word.
    for (const char* unreadable : {"1234567890123456789012345678901", "1e308"}) {
        site.drawer.asked.clear();
        EXPECT_FALSE(m->setData(m->index(0, 3), unreadable)) << unreadable;
        EXPECT_EQ(site.lastMessage(), "S 進貨數量超出範圍,最大 999,999,999,請重新輸入!") << unreadable;
    }
    EXPECT_FALSE(m->setData(m->index(0, 3), "200000000"));  // x 7 = 1.4 billion
    EXPECT_EQ(site.lastMessage(), "S " + amount);
    EXPECT_EQ(w.lines().num("tradeqty"), Decimal(10));
    EXPECT_TRUE(m->setData(m->index(0, 3), "100000000"));  // x 7 = 700 million
    EXPECT_EQ(w.lines().num("tradeqty"), Decimal(100000000));
    // Its copy would take the subtotal past its field: no copy.
    w.copyLine();
    EXPECT_EQ(site.lastMessage(), "S " + amount);
    EXPECT_EQ(w.lines().recCount(), 1);
    w.lineBar->findChild<QPushButton*>("closepanelbtn")->click();
    w.touch("iabortbtn");

    // Stock: two purchases of 600 million fit their lines, but not GOODS.quantity, N(13,3) with nine
    // whole places, together. The second save is refused naming the stock, and nothing of it stays.
    ASSERT_EQ(site.save({.tradeno = "S1", .lines = {{"G2", 600000000, 1}}}).outcome, PurchaseResult::Saved);
    const PurchaseResult second = site.save({.tradeno = "S2", .lines = {{"G2", 600000000, 1}}});
    EXPECT_NE(second.outcome, PurchaseResult::Saved);
    EXPECT_NE(second.said.message.find("存檔不成功"), std::string::npos) << second.said.message;
    EXPECT_NE(second.said.message.find("貨品庫存數量 (GOODS.quantity)超出範圍,最大 999,999,999,"),
              std::string::npos)
        << second.said.message;
    EXPECT_DOUBLE_EQ(site.qty("G2"), 600000000);
    EXPECT_DOUBLE_EQ(site.wh("W1", "G2"), 600000000);
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM INP WHERE tradeno = 'S2'"), 0);
}

TEST(InputWindow, ALineTheSaveDropsCountsInNoneOfTheStoredTotals) {
    EntrySite site;
    Input w;
    w.show();
    w.touch("inewbtn");
    w.header().replace("tradeno", db::Value("X1"));
    w.fun->touch("linebtn");
    for (const char* g : {"G1", "G2"}) {
        w.panelGoods->setText(g);
        w.panelQty->setText("1");
        w.panelPrice->setText("70");
        w.panelConfirm();
    }
    ASSERT_EQ(w.header().num("amount"), Decimal(140));
    w.lineBar->findChild<QPushButton*>("closepanelbtn")->click();
    // G2's goods cell typed over with a number not on file: refused and emptied; the subtotal the
    // window shows still counts it.
    const QModelIndex cell = w.grid->model()->index(1, 1);
    w.grid->grid()->setCurrentIndex(cell);
    w.grid->grid()->edit(cell);
    auto* e = qobject_cast<QLineEdit*>(w.grid->grid()->cellEditor());
    ASSERT_TRUE(e);
    e->setText("NOPE");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);  // as the user leaves the cell
    QApplication::sendEvent(e, &enter);
    QApplication::processEvents();
    EXPECT_EQ(site.lastMessage(), "W 此資料不在檔內");
    EXPECT_EQ(w.header().num("amount"), Decimal(140));
    w.touch("isavebtn");
    ASSERT_EQ(w.pcondflag, 2) << site.lastMessage();
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM IPITEM WHERE tradeno = 'X1' AND _del = 0"), 1);
    EXPECT_DOUBLE_EQ(site.num("SELECT amount FROM INP WHERE tradeno = 'X1'"), 70);
    EXPECT_DOUBLE_EQ(site.num("SELECT tax FROM INP WHERE tradeno = 'X1'"), 4);  // 3.5 in whole units
    EXPECT_DOUBLE_EQ(site.num("SELECT tamount FROM INP WHERE tradeno = 'X1'"), 74);
    // The window shows what was stored.
    EXPECT_EQ(w.header().num("amount"), Decimal(70));
    EXPECT_EQ(w.tamount->text(), "74");
}

TEST(InputWindow, APurchaseHoldsNoLinePastItsLastLineNumber) {
    EntrySite site;
    site.exec("INSERT INTO INP (tradeno, stno, imaxno) VALUES ('X1', 'W1', 999)");
    site.exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 999) "
        "INSERT INTO IPITEM (tradeno, line_no, goodno, tradeqty, saleprice, pkno) "
        "SELECT 'X1', i, 'G1', 1, 1, i FROM n");
    Input w;
    w.show();
    w.touch("ieditbtn");
    ASSERT_EQ(w.pcondflag, 3);
    ASSERT_EQ(w.lines().recCount(), 999);
    w.fun->touch("linebtn");
    const std::string full = "S 本單明細已達 999 筆上限,無法再新增明細";
    // The panel's OK, the copy and the insert: each refused before the line is added.
    w.panelGoods->setText("G2");
    w.panelQty->setText("1");
    w.panelPrice->setText("5");
    w.panelConfirm();
    EXPECT_EQ(site.lastMessage(), full);
    EXPECT_EQ(w.panelGoods->text(), "G2");  // the panel keeps what was typed
    site.drawer.asked.clear();
    w.copyLine();
    EXPECT_EQ(site.lastMessage(), full);
    site.drawer.asked.clear();
    w.insertLine();
    EXPECT_EQ(site.lastMessage(), full);
    EXPECT_EQ(w.lines().recCount(), 999);
    EXPECT_EQ(w.header().integer("imaxno"), 999);  // no key handed out
    // A line taken away makes room again.
    w.deleteLine();
    w.panelGoods->setText("G2");
    w.panelQty->setText("1");
    w.panelPrice->setText("5");
    w.panelConfirm();
    EXPECT_EQ(w.lines().recCount(), 999);
    w.lineBar->findChild<QPushButton*>("closepanelbtn")->click();
    w.touch("isavebtn");
    EXPECT_EQ(w.pcondflag, 2) << site.lastMessage();
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM IPITEM WHERE tradeno = 'X1' AND _del = 0 AND goodno = 'G2'"),
              1);
    EXPECT_EQ(site.count("SELECT MAX(line_no) FROM IPITEM WHERE tradeno = 'X1' AND _del = 0"), 999);
}

TEST(InputWindow, SearchMovesToTheAnsweredPurchaseOrStaysWhenCancelled) {
    EntrySite site;
    for (const char* no : {"A1", "A2", "A3"})
        ASSERT_EQ(site.save({.tradeno = no, .lines = {{"G1", 1, 1}}}).outcome, PurchaseResult::Saved);
    Input w;
    w.show();
    w.touch("iendbtn");
    EXPECT_EQ(w.header().str("tradeno"), "A3");
    w.searchDialog = [](ui::CallerVar& v) { v.value = QString("NOSHOW    "); };
    w.touch("iseabtn");
    EXPECT_EQ(w.header().str("tradeno"), "A3");
    w.searchDialog = [](ui::CallerVar& v) { v.value = QString("A2        "); };
    w.touch("iseabtn");
    EXPECT_EQ(w.header().str("tradeno"), "A2");
    EXPECT_EQ(w.lines().recCount(), 1);
    w.searchDialog = [](ui::CallerVar& v) { v.value = QString(); };  // the list cancelled
    w.touch("iseabtn");
    EXPECT_EQ(w.header().str("tradeno"), "A1");
    QString printed;
    w.printWindow = [&](const QString& no) { printed = no; };
    w.touch("iprnbtn");
    EXPECT_EQ(printed, "A1");
}

// ---------------------------------------------------------------- the search and its pickers

TEST(PurchaseSearch, ANumberWinsElseTheDatesAndTheSupplierOverTheShorterLength) {
    EntrySite site;
    site.exec("INSERT INTO SUP (supno, supname) VALUES ('A1', '甲'), ('A10', '乙')");
    ASSERT_EQ(site.save({.tradeno = "N1", .supno = "A1", .lines = {{"G1", 1, 1}}}).outcome,
              PurchaseResult::Saved);
    ASSERT_EQ(site.save({.tradeno = "N2", .supno = "A10", .lines = {{"G1", 1, 1}}}).outcome,
              PurchaseResult::Saved);
    ASSERT_EQ(
        site.save({.tradeno = "N3", .supno = "S1", .date = "2024-05-07", .lines = {{"G1", 1, 1}}}).outcome,
        PurchaseResult::Saved);
    db::DataSession s(site.db());
    const Date day = *Date::fromIso("2024-05-06");
    EXPECT_EQ(hdtest::keys(s, selectPurchasesByDate(s, day, day, ""), "tradeno"),
              (std::vector<std::string>{"N1", "N2"}));
    EXPECT_EQ(hdtest::keys(s, selectPurchasesByDate(s, day, day, "A1"), "tradeno"),
              (std::vector<std::string>{"N1", "N2"}));
    EXPECT_EQ(hdtest::keys(s, selectPurchasesByDate(s, day, day, "A1        "), "tradeno"),
              (std::vector<std::string>{"N1"}));
    EXPECT_EQ(hdtest::keys(s, selectPurchasesByDate(s, *Date::fromIso("2024-05-08"), day, ""), "tradeno"),
              std::vector<std::string>{});

    struct Case {
        const char* number;
        std::function<void(ui::CallerVar&)> list;
        QString answer;
        bool listed;
    };
    const Case cases[] = {
        {"N3", nullptr, "N3        ", false},
        {"", [](ui::CallerVar& v) { v.value = QString("N2"); }, "N2", true},
        {"", [](ui::CallerVar& v) { v.value = QString(); }, "", true},  // the list's cancel picture
        {"", [](ui::CallerVar&) {}, QString(10, ' '), true},            // its quit button
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        ui::CallerVar v{"cTradeno", QString(10, ' ')};
        PurchaseSearch d(s, v);
        bool listed = false;
        d.showList = [&](ui::CallerVar& var) {
            listed = true;
            EXPECT_EQ(s.at(s.selected()).recCount(), 2);  // today's purchases, every supplier
            if (c.list) c.list(var);
        };
        d.key->text1->setText(c.number);
        d.search();
        EXPECT_EQ(v.value.toString(), c.answer);
        EXPECT_EQ(listed, c.listed);
    }
    ui::CallerVar v{"cTradeno", QString(10, ' ')};
    PurchaseSearch d(s, v);
    d.cancel();
    EXPECT_EQ(v.value.toString(), "NOSHOW    ");
    // The supplier's name shows as soon as its number is typed.
    d.supplier->text1->typeText("S1");
    EXPECT_EQ(d.supname->text(), "大德食品");
    d.supplier->text1->typeText("S9");
    EXPECT_EQ(d.supname->text(), "大德食品");
}

// ---------------------------------------------------------------- warehouses

TEST(StockMaster, WarehousesAreAddedOnceSearchedAndDeletedWhateverStillNamesThem) {
    EntrySite site;
    site.exec("DELETE FROM STOCK");
    StockMaster w;
    w.show();
    w.touch("ieditbtn");
    EXPECT_EQ(site.lastMessage(), "S 無資料可修改，請點選新增功能");
    w.touch("inewbtn");
    w.touch("isavebtn");
    EXPECT_EQ(site.lastMessage(), "S 庫別代號不可為空白");
    EXPECT_EQ(w.pcondflag, 1);
    w.stno->text1->typeText("W1");
    ASSERT_TRUE(w.stno->check());
    w.stno->text1->commitToData();
    w.stname->text1->typeText("總倉");
    w.stname->text1->commitToData();
    w.touch("isavebtn");
    EXPECT_EQ(w.pcondflag, 2);
    EXPECT_EQ(site.text("SELECT stname FROM STOCK WHERE stno = 'W1'"), "總倉");
    // The same number again: refused by the box, and by the picture's pick.
    w.touch("inewbtn");
    w.stno->text1->typeText("W1");
    EXPECT_FALSE(w.stno->check());
    w.pickStock = [] { return QString("W1").leftJustified(10); };
    w.codeClick();
    EXPECT_TRUE(w.warehouses().str("stno").empty());
    w.stno->text1->typeText("W2");
    ASSERT_TRUE(w.stno->check());
    w.stno->text1->commitToData();
    w.touch("isavebtn");
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM STOCK WHERE _del = 0"), 2);

    // The name search: one hit goes straight to it, a number wins over the name.
    db::DataSession s(site.db());
    EXPECT_EQ(hdtest::keys(s, selectWarehouses(s, "總"), "stno"), std::vector<std::string>{"W1"});
    EXPECT_EQ(hdtest::keys(s, selectWarehouses(s, ""), "stno"), (std::vector<std::string>{"W1", "W2"}));
    w.searchDialog = [](ui::CallerVar& v) { v.value = QString("W1"); };
    w.touch("iseabtn");
    EXPECT_EQ(w.warehouses().str("stno"), "W1");
    w.searchDialog = [](ui::CallerVar& v) { v.value = QString("W9"); };
    w.touch("iseabtn");
    EXPECT_EQ(w.warehouses().str("stno"), "W1");  // the first warehouse

    // The dialog itself: a number wins over the name; one hit answers; several open the list.
    {
        site.exec("INSERT INTO STOCK (stno, stname) VALUES ('W3', '總倉二')");
        struct Case {
            const char *number, *name;
            QString answer;
            bool listed;
        };
        for (const Case& c : {Case{"W2", "總", "W2", false}, Case{"", "二", "W3", false},
                              Case{"", "總", "W1", true}, Case{"", "無", "", false}}) {
            SCOPED_TRACE(c.name);
            ui::CallerVar v{"cStno", QString(10, ' ')};
            StockSearch d(s, v);
            bool listed = false;
            d.showHits = [&](ui::SearchDialog&, ui::CallerVar& var) {
                listed = true;
                var.value = QString("W1");
            };
            d.key->text1->setText(c.number);
            d.name->setText(c.name);
            d.ok();
            EXPECT_EQ(v.value.toString().trimmed(), c.answer);
            EXPECT_EQ(listed, c.listed);
        }
        site.exec("DELETE FROM STOCK WHERE stno = 'W3'");
    }

    // A purchase into W1 does not keep it from going; a deleted number can come back.
    ASSERT_EQ(site.save({.tradeno = "P1", .stno = "W1", .lines = {{"G1", 1, 1}}}).outcome,
              PurchaseResult::Saved);
    site.drawer.answers = {core::kYes};
    w.touch("idelbtn");
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM STOCK WHERE _del = 0 AND stno = 'W1'"), 0);
    EXPECT_EQ(w.warehouses().str("stno"), "W2");
    w.touch("inewbtn");
    w.stno->text1->typeText("W1");
    EXPECT_TRUE(w.stno->check());
    w.touch("iabortbtn");
}

TEST(StockPickers, TheWarehouseAndPurchasePickersListFromTheStartKey) {
    EntrySite site;
    site.exec("INSERT INTO STOCK (stno, stname) VALUES ('B1', '乙倉')");
    for (const char* no : {"A1", "B1", "C1"})
        ASSERT_EQ(site.save({.tradeno = no, .lines = {{"G1", 1, 1}}}).outcome, PurchaseResult::Saved);
    db::DataSession s(site.db());
    auto listed = [&](const char* picker, const char* view, const char* start, const char* key) {
        std::vector<std::string> rows;
        hdtest::onModal<ui::SeekPicker>([&](ui::SeekPicker& p) {
            db::Cursor& c = p.session().at(view);
            c.scan([&](db::Cursor& r) {
                rows.push_back(std::string(cp950::rtrim(r.str(key))));
                return true;
            });
            p.cancel();
        });
        const QString got = std::string(picker) == "seekstock" ? seekstock(s, start) : seekinp(s, start);
        EXPECT_EQ(got, "");
        return rows;
    };
    EXPECT_EQ(listed("seekstock", "STOCK_SV", "B", "stno"), (std::vector<std::string>{"B1", "W1", "W2"}));
    EXPECT_EQ(listed("seekinp", "INP_SV", "B", "tradeno"), (std::vector<std::string>{"B1", "C1"}));
    EXPECT_EQ(listed("seekinp", "INP_SV", "          ", "tradeno"),
              (std::vector<std::string>{"A1", "B1", "C1"}));
}

TEST(StockPickers, APurchaseIsPickedByItsNumberOrDateOnly) {
    EntrySite site;
    for (const char* no : {"A1", "B1"})
        ASSERT_EQ(site.save({.tradeno = no, .lines = {{"G1", 1, 1}}}).outcome, PurchaseResult::Saved);
    db::DataSession s(site.db());
    bool stayed = false;
    hdtest::onModal<ui::SeekPicker>([&](ui::SeekPicker& p) {
        ui::GridView* g = p.showGrid()->grid();
        QAbstractItemModel* m = g->model();
        for (int column : {2, 4, 5}) emit g->clicked(m->index(1, column));  // supplier, amount, invoice
        stayed = p.isVisible();
        emit g->clicked(m->index(1, 1));  // the date picks
    });
    EXPECT_EQ(seekinp(s, QString(10, ' ')).trimmed(), "B1");
    EXPECT_TRUE(stayed);
}

// ---------------------------------------------------------------- the rebuild window

TEST(Chkqty, TheButtonRebuildsAtOnceAndSaysSo) {
    EntrySite site;
    ASSERT_EQ(site.save({.tradeno = "P1", .stno = "W1", .lines = {{"G1", 4, 1}}}).outcome,
              PurchaseResult::Saved);
    site.exec("UPDATE GOODS SET quantity = 99");
    site.dgoods("W9", "G1", 5);
    db::DataSession s(site.db());
    Chkqty w(s);
    w.show();
    w.runBtn->click();
    EXPECT_EQ(site.lastMessage(), "S 更新完成");
    EXPECT_DOUBLE_EQ(site.qty("G1"), 4);
    EXPECT_DOUBLE_EQ(site.qty("G2"), 0);
    EXPECT_DOUBLE_EQ(site.wh("W1", "G1"), 4);
    EXPECT_DOUBLE_EQ(site.wh("W9", "G1"), -99999);  // counted in no line: gone
}

// ---------------------------------------------------------------- the window table

TEST(PurchasingWindows, ThePurchasingPageOpensEveryWindowByName) {
    EntrySite site;
    for (const char* name : {"stock", "input", "chkqty", "pgqty", "pdgqty", "pdayia", "pdaysis", "psupde3"})
        EXPECT_TRUE(ui::windowRegistered(name)) << name;
}

TEST(Screens, PurchasingWindows) {
    EntrySite site;
    ASSERT_EQ(
        site.save({.tradeno = "P00001", .supno = "S1", .lines = {{"G1", 10, 7}, {"G2", 3, 2.5}}}).outcome,
        PurchaseResult::Saved);
    {
        Input w;
        w.show();
        hdtest::screenshot(w, "inventory-input.png");
        w.touch("ieditbtn");
        w.fun->touch("linebtn");
        w.loadIntoPanel(0);
        hdtest::screenshot(w, "inventory-input-panel.png");
        w.lineBar->findChild<QPushButton*>("closepanelbtn")->click();
        w.touch("iabortbtn");
    }
    {
        StockMaster w;
        hdtest::screenshot(w, "inventory-stock.png");
    }
    db::DataSession s(site.db());
    {
        Chkqty w(s);
        hdtest::screenshot(w, "inventory-chkqty.png");
    }
    PInputFmt p(s, "P00001");
    hdtest::screenshot(p, "inventory-pinputfmt.png");
}

}  // namespace
