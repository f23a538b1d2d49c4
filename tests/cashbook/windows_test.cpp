// The cash-book windows pressed by their pictures offscreen: the voucher window with its line
// panel, search and delete; the quick touch entry; the account window; the period account detail
// and the voucher print read back from PDF and XLSX; the pickers; one screenshot of each window.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QTest>

#include "../platform/report/report_fixture.h"
#include "../ui/window_env.h"
#include "cashbook/accounts.h"
#include "cashbook/cash.h"
#include "cashbook/cashquick.h"
#include "cashbook/costi.h"
#include "cashbook/grid_cells.h"
#include "cashbook/pcashd.h"
#include "cashbook/pcashfmt.h"
#include "cashbook/pickers.h"
#include "cashbook/vouchers.h"
#include "ui/dialogs/keypads.h"
#include "fixture.h"
#include "ui/controls/controls.h"
#include "ui/controls/keyfields.h"
#include "ui/controls/range_selectors.h"
#include "ui/forms/function_bar.h"
#include "ui/forms/touchbar.h"
#include "ui/forms/window_table.h"
#include "ui/grids/detail_bar.h"
#include "ui/grids/listgrid.h"
#include "ui/grids/xbrowse.h"
#include "ui/reports/printer.h"
#include "ui/reports/report_dispatch.h"
#include "ui/reports/zdpreview.h"

using namespace hd;
using namespace hd::cashbook;
using hdtest::CashSite;
using hdtest::shownLines;

namespace {

struct WindowSite : CashSite {
    WindowSite() {
        account("A", "雜支", "", 1);
        account("B", "租金收入", "M1", 2);
        account("C", "水電", "", 3);
        member("M1", "王小明");
        member("M2", "李大同");
        ui::reportUi() = {};
    }
    ~WindowSite() { ui::reportUi() = {}; }
    // Printing goes to this PDF file.
    QString printTo(const char* name) {
        const QString pdf = QString::fromStdString((dir.path() / name).string());
        QPrinter& p = ui::currentPrinter();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        return pdf;
    }
    // The quick keys laid out from COSTI, as the account window's save leaves them.
    void quickKeys() {
        db::DataSession s(db());
        openAccountTables(s);
        int64_t top = highestAccountKey(db());
        ASSERT_TRUE(saveAccounts(s, top).ok);
    }
};

void fill(Cash& w, const char* item, const char* income, const char* expense, const char* member = "") {
    w.panelItem->text1->setText(item);
    w.panelMember->text1->setText(member);
    w.panelIncome->setText(income);
    w.panelExpense->setText(expense);
    w.panelOk->click();
}

TEST(CashWindow, EntersAVoucherInThePanelAndSavesItUnderTheNumberTakenAtTheSave) {
    WindowSite site;
    Cash w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "收支檔資料管理系統");
    w.touch("ilinebtn");
    EXPECT_EQ(site.lastMessage(), "W 本功能須於修改功能下才能執行!");
    w.touch("iquickbtn");
    EXPECT_EQ(site.lastMessage(), "W 本功能須於修改功能下才能執行!");
    w.touch("ieditbtn");
    EXPECT_EQ(site.lastMessage(), "S 無資料可修改，請點選新增功能");
    EXPECT_EQ(w.pcondflag, 2);

    w.touch("inewbtn");
    ASSERT_EQ(w.pcondflag, 1);
    EXPECT_EQ(w.tradeno->text(), "C00001");  // a preview: nothing taken yet
    EXPECT_FALSE(w.tradeno->text1->accepts());
    EXPECT_EQ(w.datadate->text(), "2024/05/06");
    EXPECT_TRUE(w.pics->greyed("itopbtn"));
    EXPECT_EQ(site.counter(), "");

    w.touch("ilinebtn");
    ASSERT_TRUE(w.panelOpen());
    EXPECT_FALSE(w.toolbar->isVisible());
    EXPECT_TRUE(w.lineBar->isVisible());
    fill(w, "", "100", "0");
    EXPECT_EQ(site.lastMessage(), "S 科目代號不可為空白!");
    fill(w, "A", "0", "0");
    EXPECT_EQ(site.lastMessage(), "S 金額不可為空白!");
    fill(w, "NOPE", "5", "0");
    EXPECT_EQ(site.lastMessage(), "W 此資料不在檔內");
    EXPECT_EQ(w.lines().recCount(), 0);
    fill(w, "A", "100", "30");
    fill(w, "B", "0", "1,250.5", "M2");
    EXPECT_TRUE(w.panelItem->text().isEmpty());  // blanked for the next line
    EXPECT_EQ(shownLines(w.lines()), (std::vector<std::string>{"1:1:A:100:30", "2:2:B:0:1251"}));
    EXPECT_EQ(w.tpricea->text(), "100.00");
    EXPECT_EQ(w.tpriceb->text(), "1,280.50");
    // The grid shows amounts with the mask and is typed into without it.
    const QModelIndex expense = w.grid->model()->index(1, 5);
    EXPECT_EQ(w.grid->model()->data(expense, Qt::DisplayRole).toString(), "1,250.50");
    EXPECT_EQ(w.grid->model()->data(expense, Qt::EditRole).toString(), "1250.50");

    // A line loaded into the panel, changed and confirmed again.
    w.loadLine(0);
    EXPECT_EQ(w.panelItem->text(), "A");
    EXPECT_EQ(w.panelItemName->text(), "雜支");
    EXPECT_EQ(w.panelPkno, 1);
    EXPECT_EQ(w.panelLineNo, 1);
    w.panelIncome->setText("120");
    w.panelOk->click();
    EXPECT_EQ(w.lines().recCount(), 2);
    EXPECT_EQ(w.tpricea->text(), "120.00");
    // The member's search picture takes a non-blank answer.
    site.memberAnswer = "M1        ";
    w.pickAll = nullptr;
    w.memberPic->click();
    EXPECT_EQ(w.panelMember->text(), "M1");
    EXPECT_EQ(w.panelMemberName->text(), "王小明");
    EXPECT_EQ(site.picked.back(), QString("seekctm:") + QString(10, ' '));
    hdtest::screenshot(w, "cashbook-cash.png");

    // Another station saves C00001 between New and Save here.
    site.voucher("C00001", "2024-05-01");
    site.exec("UPDATE SEQNO SET casseqno = 'C00001'");
    w.findChild<QPushButton*>("closepanelbtn")->click();
    EXPECT_FALSE(w.panelOpen());
    EXPECT_TRUE(w.toolbar->isVisible());
    w.touch("isavebtn");
    ASSERT_EQ(w.pcondflag, 2);
    EXPECT_EQ(w.tradeno->text(), "C00002");
    EXPECT_EQ(site.counter(), "C00002");
    EXPECT_EQ(
        site.rows("SELECT tradeno, itemno, ctmno, tpricea, tpriceb, datadate, pkno FROM CASHI WHERE _del = 0 "
                  "ORDER BY pkno"),
        (std::vector<std::string>{"C00002|A||120.0|30.0|2024-05-06|1",
                                  "C00002|B|M2|0.0|1250.5|2024-05-06|2"}));
    EXPECT_EQ(site.rows("SELECT tpricea, tpriceb, imaxno FROM CASH WHERE tradeno = 'C00002'"),
              (std::vector<std::string>{"120.0|1280.5|2"}));

    // Undo of a new voucher leaves the counter as it was.
    w.touch("inewbtn");
    EXPECT_EQ(w.tradeno->text(), "C00003");
    w.touch("iabortbtn");
    EXPECT_EQ(site.counter(), "C00002");
    EXPECT_EQ(w.pcondflag, 2);
}

TEST(CashWindow, AFullCounterIsSaidBeforeTheRefusalOnceTheSaveLetsGoOfTheLock) {
    WindowSite site;
    site.exec("INSERT INTO SEQNO (casseqno) VALUES ('C99999')");
    Cash w;
    w.show();
    std::vector<std::string> boxes;
    int underLock = 0;
    site.drawer.onAsk = [&](const core::MsgRequest& r) {
        boxes.push_back(std::string(1, r.kind) + " " + r.text);
        if (site.data().depth() > 0) ++underLock;
    };
    const std::string full = "W 單據編號(casseqno)已達上限99999,無法再取號,請調整編號設定";
    w.touch("inewbtn");
    EXPECT_EQ(boxes, std::vector<std::string>{full});  // the preview
    w.touch("ilinebtn");
    fill(w, "A", "100", "0");
    w.findChild<QPushButton*>("closepanelbtn")->click();
    boxes.clear();
    w.touch("isavebtn");
    site.drawer.onAsk = {};
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], full);
    EXPECT_EQ(boxes[1], "W 收支單號無法取得,未存檔!");
    EXPECT_EQ(underLock, 0) << "no box stands while the save holds the write lock";
    EXPECT_EQ(w.pcondflag, 1);
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM CASH"), 0);
    EXPECT_EQ(site.counter(), "C99999");
}

TEST(CashWindow, GridLinesTheLineBarAndTheTypedAccount) {
    WindowSite site;
    site.voucher("C00001", "2024-05-01", 4);
    for (int i = 1; i <= 4; ++i) site.line("C00001", i, i % 2 ? "A" : "C", 10 * i, 0, "2024-05-01", i);
    Cash w;
    w.show();
    ASSERT_EQ(w.lines().recCount(), 4);
    w.touch("ieditbtn");
    ASSERT_EQ(w.pcondflag, 3);
    w.touch("ilinebtn");
    // Copy line 2 of 4: line 5 with a new key.
    w.grid->grid()->setCurrentIndex(w.grid->model()->index(1, 1));
    w.findChild<QPushButton*>("copylinebtn")->click();
    EXPECT_EQ(shownLines(w.lines()).back(), "5:5:C:20:0");
    EXPECT_EQ(w.panelPkno, 5);
    // Remove line 3: the rest 1 … 4, on line 2.
    w.grid->grid()->setCurrentIndex(w.grid->model()->index(2, 1));
    w.findChild<QPushButton*>("dellinebtn")->click();
    EXPECT_EQ(shownLines(w.lines()),
              (std::vector<std::string>{"1:1:A:10:0", "2:2:C:20:0", "3:4:C:40:0", "4:5:C:20:0"}));
    EXPECT_EQ(w.grid->grid()->currentIndex().row(), 1);
    EXPECT_EQ(w.tpricea->text(), "90.00");
    // Insert after line 1: a blank line 2 in the panel with its key, the focus on the account.
    w.grid->grid()->setCurrentIndex(w.grid->model()->index(0, 1));
    w.findChild<QPushButton*>("insertlinebtn")->click();
    EXPECT_EQ(w.panelPkno, 6);
    EXPECT_EQ(w.panelLineNo, 2);
    fill(w, "B", "7", "0");
    EXPECT_EQ(shownLines(w.lines())[1], "2:6:B:7:0");

    // An account typed into a grid cell must be on file; the touch layout clears it.
    w.findChild<QPushButton*>("closepanelbtn")->click();
    w.grid->grid()->setCurrentIndex(w.grid->model()->index(0, 1));
    w.grid->model()->setData(w.grid->model()->index(0, 1), "ZZ", Qt::EditRole);
    // (as the cell editor writes it: the test goes through the model the same way)
    w.grid->grid()->setCurrentIndex(w.grid->model()->index(0, 1));
    w.grid->grid()->edit(w.grid->model()->index(0, 1));
    if (auto* e = qobject_cast<QLineEdit*>(w.grid->grid()->cellEditor())) {
        e->setText("ZZ");
        w.grid->grid()->commitOpenEditor();
    }
    EXPECT_EQ(site.lastMessage(), "W 此資料不在檔內");
    w.lines().goTop();
    EXPECT_EQ(std::string(cp950::rtrim(w.lines().str("itemno"))), "");
    // F2 on the account cell opens the account picker with the cell's value.
    std::vector<QString> asked;
    ui::registerPickWindow("seekcosti", [&](const ui::PickCall& c) {
        asked.push_back(c.value);
        return QString("C         ");
    });
    w.cells->pick(0, 1);
    EXPECT_EQ(asked.size(), 1u);
    w.lines().goTop();
    EXPECT_EQ(std::string(cp950::rtrim(w.lines().str("itemno"))), "C");
    // A double click on a summary appends a phrase.
    site.phraseAnswer = "交通費";
    w.cells->pick(0, 3);
    w.lines().goTop();
    EXPECT_EQ(std::string(cp950::rtrim(w.lines().str("rem"))), "交通費");
    EXPECT_EQ(site.picked.back(), "seekphra:");
    registerPickers();

    w.touch("isavebtn");
    ASSERT_EQ(w.pcondflag, 2);
    EXPECT_EQ(site.rows("SELECT line_no, pkno, itemno, rem FROM CASHI WHERE _del = 0 ORDER BY line_no"),
              (std::vector<std::string>{"1.0|1|C|交通費", "2.0|6|B|", "3.0|2|C|", "4.0|4|C|", "5.0|5|C|"}));
    EXPECT_EQ(site.rows("SELECT tpricea, imaxno FROM CASH"), (std::vector<std::string>{"97.0|6"}));
}

TEST(CashWindow, SearchDeleteAndAnEditAnotherStationOvertook) {
    WindowSite site;
    for (const char* no : {"C00001", "C00002", "C00003"}) site.voucher(no, "2024-05-01", 1);
    site.line("C00002", 1, "A", 5, 0, "2024-05-01", 1);
    site.line("C00003", 1, "A", 9, 0, "2024-05-01", 1);
    Cash w;
    w.show();
    EXPECT_EQ(w.tradeno->text(), "C00001");
    QString answer;
    w.searchDialog = [&](ui::CallerVar& v) {
        EXPECT_EQ(v.value.toString(), "");
        v.value = answer;
    };
    answer = kSearchCancelled;
    w.touch("iendbtn");
    w.touch("iseabtn");
    EXPECT_EQ(w.tradeno->text(), "C00003");  // a cancelled search stays
    answer = "C00002    ";
    w.touch("iseabtn");
    EXPECT_EQ(w.tradeno->text(), "C00002");
    EXPECT_EQ(w.lines().recCount(), 1);
    answer = kNoChoice;
    w.touch("iseabtn");
    EXPECT_EQ(w.tradeno->text(), "C00001");  // no choice: the first voucher

    // Edit C00003 while another station adds a line to it: the save is refused, nothing written.
    answer = "C00003";
    w.touch("iseabtn");
    w.touch("ieditbtn");
    ASSERT_EQ(w.pcondflag, 3);
    site.line("C00003", 2, "B", 1, 0, "2024-05-01", 2);
    site.exec("UPDATE CASH SET imaxno = 2 WHERE tradeno = 'C00003'");
    w.touch("ilinebtn");
    fill(w, "C", "3", "0");
    w.findChild<QPushButton*>("closepanelbtn")->click();
    int depthAtBox = -1;  // the refusal is shown once the save's transaction is let go
    site.drawer.onAsk = [&](const core::MsgRequest&) { depthAtBox = site.data().depth(); };
    w.touch("isavebtn");
    site.drawer.onAsk = {};
    EXPECT_EQ(site.lastMessage(), "W " + kChangedElsewhere.message);
    EXPECT_EQ(depthAtBox, 0);
    EXPECT_EQ(w.pcondflag, 3);
    w.touch("iabortbtn");
    EXPECT_EQ(site.rows("SELECT itemno FROM CASHI WHERE tradeno = 'C00003' AND _del = 0 ORDER BY pkno"),
              (std::vector<std::string>{"A", "B"}));

    // Delete asks first; No keeps it, Yes takes the voucher with every line, those of others too.
    site.drawer.answers = {core::kNo};
    w.touch("idelbtn");
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM CASH WHERE _del = 0"), 3);
    site.line("C00003", 3, "C", 1, 0, "2024-05-01", 3);
    site.drawer.answers = {core::kYes};
    w.touch("idelbtn");
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM CASH WHERE _del = 0 AND tradeno = 'C00003'"), 0);
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM CASHI WHERE _del = 0 AND tradeno = 'C00003'"), 0);
    EXPECT_EQ(w.tradeno->text(), "C00002");  // the last voucher, the deleted one having been last

    // The print command hands the number to the print window.
    QString printed;
    w.printWindow = [&](const QString& no) { printed = no; };
    w.fun->touch("prnbtn");
    EXPECT_EQ(printed, "C00002");
}

TEST(CashWindow, TheQuickEntryAddsLinesFromTheAccountButtons) {
    WindowSite site;
    for (int i = 0; i < 20; ++i) site.account("K" + std::to_string(10 + i), "鍵" + std::to_string(i));
    site.quickKeys();
    Cash w;
    w.show();
    w.touch("inewbtn");
    w.quickWindow = [&] {
        CashQuick q(w.session(), &w);
        q.show();
        QApplication::processEvents();
        EXPECT_EQ(q.keyRowCount(), 8);  // 23 accounts, three to a row
        EXPECT_EQ(q.keyButton(1, 1)->text(), "雜支");
        EXPECT_EQ(q.kind->value(), 2);  // expense at opening
        q.keyPage("pgdn");
        EXPECT_EQ(q.firstKeyRow(), 2);  // the last page
        EXPECT_TRUE(q.keyButton(CashQuick::kKeyRows, 1)->isVisible());
        EXPECT_TRUE(q.keyButton(CashQuick::kKeyRows, 3)->text().isEmpty());  // past the last account
        q.keyPage("first");
        int price = 250;
        q.priceKeypad = [&] { return Decimal(price); };
        q.accountButton(0, 2);  // B: its preset member comes with it
        EXPECT_EQ(q.account->text(), "B");
        EXPECT_EQ(q.accountName->text(), "租金收入");
        EXPECT_EQ(q.member->text(), "M1");
        EXPECT_EQ(q.amount->text(), "250.00");
        q.kind->setValue(1);
        q.okPic->click();
        // The member and the choice stay; an account without a preset member keeps it.
        EXPECT_EQ(q.member->text(), "M1");
        EXPECT_TRUE(q.account->text().isEmpty());
        price = 0;  // 取消 on the keypad
        q.accountButton(0, 1);
        EXPECT_EQ(q.member->text(), "M1");
        q.okPic->click();
        EXPECT_EQ(site.lastMessage(), "S 金額不可為空白!");
        q.amount->clear();
        QTest::keyClicks(q.amount, "12.345");
        EXPECT_EQ(q.amount->text(), "12.34");  // two places at most
        q.okPic->click();
        EXPECT_EQ(shownLines(q.lines()), (std::vector<std::string>{"1:1:B:250:0", "2:2:A:12:0"}));
        EXPECT_EQ(q.tpricea->text(), "262.34");
        // A line with both amounts loads as expense; its income, which the entry does not show,
        // stays through a changed remark and a changed expense, and the totals count both sides.
        q.lines().goTop();
        q.lines().replace("tpriceb", db::Value(Decimal(5)));
        q.loadLine(0);
        EXPECT_EQ(q.kind->value(), 2);
        EXPECT_EQ(q.amount->text(), "5.00");
        q.remark->setText("押金");
        q.okPic->click();
        EXPECT_EQ(shownLines(q.lines()).front(), "1:1:B:250:5");
        EXPECT_EQ(q.tpricea->text(), "262.34");
        EXPECT_EQ(q.tpriceb->text(), "5.00");
        q.loadLine(0);
        EXPECT_EQ(q.remark->text(), "押金");
        q.amount->setText("7");
        q.okPic->click();
        EXPECT_EQ(shownLines(q.lines()).front(), "1:1:B:250:7");
        // Chosen as income, the shown side moves: the line becomes income only once it has one side.
        q.lines().goTop();
        q.lines().replace("tpricea", db::Value(Decimal(0)));
        q.loadLine(0);
        q.kind->setValue(1);
        q.okPic->click();
        EXPECT_EQ(shownLines(q.lines()).front(), "1:1:B:7:0");
        hdtest::screenshot(q, "cashbook-cashquick.png");
        // Delete the first line: the rest numbered again, the member blanked.
        q.list->grid()->setFocus();
        q.list->grid()->setCurrentIndex(q.list->model()->index(0, 3));
        q.deletePic->click();
        EXPECT_EQ(shownLines(q.lines()), (std::vector<std::string>{"1:2:A:12:0"}));
        EXPECT_TRUE(q.member->text().isEmpty());
        EXPECT_EQ(q.head().integer("imaxno"), 2);
        q.closePic->click();
    };
    w.touch("iquickbtn");
    EXPECT_FALSE(w.panelOpen());
    EXPECT_EQ(w.tpricea->text(), "12.34");
    w.touch("isavebtn");
    EXPECT_EQ(site.rows("SELECT tradeno, itemno, ctmno, tpricea FROM CASHI WHERE _del = 0"),
              (std::vector<std::string>{"C00001|A|M1|12.34"}));
}

TEST(CashWindow, AVoucherHoldsNoLinePastItsLastLineNumber) {
    WindowSite site;
    site.quickKeys();
    site.exec(
        "INSERT INTO CASH (tradeno, datadate, tpricea, imaxno) VALUES ('C00001', '2024-05-06', 999, 999)");
    site.exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 999) "
        "INSERT INTO CASHI (tradeno, datadate, line_no, itemno, tpricea, pkno) "
        "SELECT 'C00001', '2024-05-06', i, 'A', 1, i FROM n");
    Cash w;
    w.show();
    w.touch("ieditbtn");
    ASSERT_EQ(w.lines().recCount(), 999);
    const std::string full = "S 本單明細已達 999 筆上限,無法再新增明細";
    // The line panel's OK, its copy and its insert: refused, and nothing counted in the totals.
    w.touch("ilinebtn");
    fill(w, "A", "5", "0");
    EXPECT_EQ(site.lastMessage(), full);
    site.drawer.asked.clear();
    w.findChild<QPushButton*>("copylinebtn")->click();
    EXPECT_EQ(site.lastMessage(), full);
    site.drawer.asked.clear();
    w.findChild<QPushButton*>("insertlinebtn")->click();
    EXPECT_EQ(site.lastMessage(), full);
    EXPECT_EQ(w.lines().recCount(), 999);
    EXPECT_EQ(w.tpricea->text(), "999.00");
    w.findChild<QPushButton*>("closepanelbtn")->click();
    // The quick entry's OK.
    w.quickWindow = [&] {
        CashQuick q(w.session(), &w);
        q.show();
        q.priceKeypad = [] { return Decimal(5); };
        site.drawer.asked.clear();
        q.accountButton(0, 1);
        q.okPic->click();
        EXPECT_EQ(site.lastMessage(), full);
        EXPECT_EQ(q.lines().recCount(), 999);
        q.closePic->click();
    };
    w.touch("iquickbtn");
    w.touch("isavebtn");
    EXPECT_EQ(w.pcondflag, 2) << site.lastMessage();
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM CASHI WHERE tradeno = 'C00001' AND _del = 0"), 999);
    EXPECT_EQ(site.text("SELECT tpricea FROM CASH WHERE tradeno = 'C00001'"), "999.0");
}

TEST(CashWindow, WithoutQuickKeysTheBlankRowOpensTheKeypadAndOkRefuses) {
    WindowSite site;
    Cash w;
    w.show();
    w.touch("inewbtn");
    CashQuick q(w.session(), &w);
    q.show();
    EXPECT_EQ(q.keyRowCount(), 1);
    bool keypad = false;
    // The cashier's amount keypad, whole amounts only.
    ui::setKeypadRunner([&](QWidget*, const ui::KeypadCall& c) {
        keypad = c.name == "priceadd" && c.decimals == 0;
        return std::optional<Decimal>(Decimal(10));
    });
    q.accountButton(0, 3);
    ui::setKeypadRunner({});
    EXPECT_TRUE(keypad);
    EXPECT_EQ(q.amount->text(), "10.00");
    q.okPic->click();
    EXPECT_EQ(site.lastMessage(), "S 科目代號不可為空白!");
    EXPECT_EQ(q.lines().recCount(), 0);
}

TEST(CostiWindow, EditsAccountsInThePanelAndLaysOutTheQuickKeysAtTheSave) {
    WindowSite site;
    Costi w;
    w.show();
    EXPECT_EQ(w.pimaxno, 3);
    w.touch("ilinebtn");
    EXPECT_EQ(site.lastMessage(), "W 本功能須於修改功能下才能執行!");
    w.touch("ieditbtn");
    ASSERT_EQ(w.pcondflag, 3);
    w.touch("ilinebtn");
    ASSERT_TRUE(!w.panel->isHidden());
    w.panelOk->click();
    EXPECT_EQ(site.lastMessage(), "S 科目代號不可為空白!");
    w.panelCode->setText("AA");
    w.panelName->setText("新科目");
    w.panelMember->text1->setText("M2");
    EXPECT_EQ(w.panelMemberName->text(), "李大同");
    w.panelOk->click();
    EXPECT_EQ(w.pimaxno, 4);
    EXPECT_TRUE(w.panelCode->text().isEmpty());
    // A 序 that no row has writes nothing and still blanks the panel.
    w.panelPkno = 99;
    w.panelCode->setText("QQ");
    w.panelOk->click();
    EXPECT_TRUE(w.panelCode->text().isEmpty());
    EXPECT_EQ(w.accounts().recCount(), 4);
    // Copy the first row, delete the row of C.
    w.move("first");
    w.touch("icopybtn");
    EXPECT_EQ(w.panelPkno, 5);
    ASSERT_TRUE(w.accounts().locateEqual({{"itemno", db::Value("C")}}));
    w.grid->grid()->followCursor();
    w.touch("idelbtn");
    EXPECT_EQ(w.accounts().recCount(), 4);
    hdtest::screenshot(w, "cashbook-costi.png");
    w.touch("iclosebtn");
    w.touch("isavebtn");
    EXPECT_EQ(site.lastMessage(), "S 存檔完畢!");
    EXPECT_EQ(w.pcondflag, 2);
    EXPECT_EQ(site.rows("SELECT itemno1, itemno2, itemno3, pkno FROM COSTI3 WHERE _del = 0 ORDER BY pkno"),
              (std::vector<std::string>{"A|A|AA|1", "B|||2"}));
    EXPECT_EQ(site.rows("SELECT itemno, pkno FROM COSTI WHERE _del = 0 ORDER BY pkno"),
              (std::vector<std::string>{"A|1", "B|2", "AA|4", "A|5"}));
    // Undo after edits restores the rows and leaves the quick keys alone.
    w.touch("ieditbtn");
    w.accounts().goTop();
    w.accounts().replace("itemno", db::Value("ZZZ"));
    w.touch("iabortbtn");
    EXPECT_EQ(w.pcondflag, 2);
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM COSTI WHERE itemno = 'ZZZ'"), 0);
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM COSTI3 WHERE _del = 0"), 2);
}

TEST(Pickers, FromTheStartKeyOnAndTheSearchDialog) {
    WindowSite site;
    for (const char* no : {"C00001", "C00003", "C00005"}) site.voucher(no, "2024-05-02");
    site.line("C00003", 1, "A", 8, 0, "2024-05-02", 1, "郵資");
    db::DataSession s(site.db());
    hdtest::onModal<ui::SeekPicker>([](ui::SeekPicker& p) {
        EXPECT_EQ(p.windowTitle(), "科目資料選擇視窗");
        EXPECT_EQ(p.view().recCount(), 2);  // B and C, not A
        p.choose();
    });
    EXPECT_EQ(seekcosti(s, "B"), "B         ");
    hdtest::onModal<ui::SeekPicker>([](ui::SeekPicker& p) {
        EXPECT_EQ(p.view().recCount(), 2);  // from between two numbers: the next higher on
        hdtest::screenshot(p, "cashbook-seekcash.png");
        p.cancel();
    });
    EXPECT_EQ(seekcash(s, "C00002"), "");

    // The dialog: a number alone decides; a date range opens the list, one row per line.
    ui::CallerVar lc{"lcTradeno", QString()};
    CashSearch d(s, lc);
    d.number->text1->setText("C00005");
    d.okClick();
    EXPECT_EQ(lc.value.toString(), "C00005    ");
    CashSearch d2(s, lc);
    int listed = -1;
    d2.showList = [&](ui::CallerVar& v) {
        listed = static_cast<int>(s.current()->recCount());
        v.value = "C00003    ";
    };
    d2.fromDate->setText("2024/05/01");
    d2.okClick();
    EXPECT_EQ(listed, 3);
    EXPECT_EQ(lc.value.toString(), "C00003    ");
    CashSearch d3(s, lc);
    d3.fromDate->setText("2024/06/01");
    d3.toDate->setText("2024/06/30");
    listed = -1;
    d3.showList = [&](ui::CallerVar&) { listed = 0; };
    d3.okClick();
    EXPECT_EQ(listed, -1);  // nothing in the range: no list
    EXPECT_EQ(lc.value.toString(), kNoChoice);
    CashSearch d4(s, lc);
    d4.cancelClick();
    EXPECT_EQ(lc.value.toString(), kSearchCancelled);
    hdtest::screenshot(d4, "cashbook-cashsfmt.png");

    // The result list: OK answers the row's number, cancel ten blanks.
    ASSERT_EQ(voucherSearchRows(s, *Date::fromYmd(2024, 5, 1), *Date::fromYmd(2024, 5, 31), "hits"), 3);
    s.select("hits");
    hdtest::onModal<ui::LookPicker>([](ui::LookPicker& p) {
        EXPECT_EQ(p.windowTitle(), "收支資料選擇視窗");
        p.showGrid()->setCurrentRow(1);
        hdtest::screenshot(p, "cashbook-lookcash.png");
        p.choose();
    });
    lookcash(s, lc);
    EXPECT_EQ(lc.value.toString(), "C00003    ");
    s.select("hits");
    hdtest::onModal<ui::LookPicker>([](ui::LookPicker& p) { p.cancel(); });
    lookcash(s, lc);
    EXPECT_EQ(lc.value.toString(), kNoChoice);
}

TEST(Pcashd, LoadsClearsAndPrintsThePeriodDetail) {
    WindowSite site;
    site.voucher("C00001", "2024-05-02");
    site.line("C00001", 1, "A", 0, 1200, "2024-05-02", 1, "文具");
    site.line("C00001", 2, "B", 3500, 0, "2024-05-02", 2, "場租");
    site.exec(
        "INSERT INTO OUTP (tradeno, tradedate, cashpay, retcash, outmark) VALUES ('S1', '2024-05-03', 800, "
        "50, 0)");
    site.flag("5", 7, "1");
    site.flag("5", 18, "1");
    core::globals().flags.setNmark("5", 8, 10, "B");
    const QString pdf = site.printTo("pcashd.pdf");
    Pcashd w;
    w.show();
    EXPECT_EQ(w.accounts->xendno->text(), "C");  // the highest code
    EXPECT_TRUE(w.accounts->xbeginno->text().trimmed().isEmpty());
    w.picture("iprint")->click();
    EXPECT_EQ(site.lastMessage(), "S 明細無資料");
    w.picture("iload")->click();
    EXPECT_EQ(site.lastMessage(), "S 此期間無收支資料");
    w.pickDate = [](const Date&) { return *Date::fromYmd(2024, 5, 1); };
    w.picture("calfrom")->click();
    EXPECT_EQ(w.dates->xbeginno->text(), "2024/05/01");
    w.pickDate = [](const Date&) { return *Date::fromYmd(2024, 5, 31); };
    w.picture("calto")->click();
    w.picture("iload")->click();
    ASSERT_EQ(w.list->rowCount(), 3);
    EXPECT_EQ(w.list->cellText(2, 4).trimmed(), "前檯銷售收入");
    EXPECT_EQ(w.list->cellText(2, 5).trimmed(), "750.00");
    EXPECT_EQ(w.list->cellText(0, 6).trimmed(), "1,200.00");
    hdtest::screenshot(w, "cashbook-pcashd.png");

    w.picture("iprint")->click();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString text = hdtest::squeeze(hdtest::pdfText(pdf));
    for (const char* want : {"期間科目收支明細表", "2024/05/02 C00001 A 雜支 文具 0.00 1,200.00",
                             "2024/05/03 B 前檯銷售收入 750.00 0.00", "合計 4,250.00 1,200.00"})
        EXPECT_TRUE(text.contains(hdtest::squeeze(QString::fromUtf8(want)))) << want << "\n"
                                                                             << text.toStdString();

    // The file output through the preview window: a workbook of the list.
    const QString xlsx = QString::fromStdString((site.dir.path() / "pcashd.xlsx").string());
    ui::reportUi().askExportOptions = [&](ui::CusOptions& o, const QString&) { o.cOutputFile = xlsx; };
    ui::reportUi().showPreview = [](ui::ZdPreview& p) {
        p.finishRendering();
        EXPECT_TRUE(p.exportAs("XLS"));
    };
    w.picture("iconvert")->click();
    const hdtest::Xlsx book = hdtest::readXlsx(xlsx);
    EXPECT_EQ(book.cells.value("E1").value, "摘要");
    EXPECT_EQ(book.cells.value("E4").value, "前檯銷售收入");
    EXPECT_EQ(book.cells.value("B2").value, "C00001");

    w.member->text1->setText("M1");
    w.picture("iclear")->click();
    EXPECT_EQ(w.list->rowCount(), 0);
    EXPECT_TRUE(w.member->text().isEmpty());
    EXPECT_EQ(w.dates->xbeginno->text(), "2024/05/01");
}

TEST(Pcashfmt, PrintsTheVoucherInPagesOfTenOrThroughTheSiteLayout) {
    WindowSite site;
    site.voucher("C00001", "2024-05-02", 11);
    for (int i = 1; i <= 11; ++i)
        site.line("C00001", i, i == 3 ? "GONE" : "A", 10, 0, "2024-05-02", i,
                  "第" + std::to_string(i) + "筆");
    Cash w;
    w.show();
    Pcashfmt p(w.session(), w.tradeno->text(), &w);
    p.columnTable = site.dir.path() / "rpt" / "rptset.csv";
    p.show();
    EXPECT_EQ(p.number->text(), "C00001");
    EXPECT_FALSE(p.number->text1->accepts());
    hdtest::screenshot(p, "cashbook-pcashfmt.png");
    const QString pdf = site.printTo("voucher.pdf");
    p.picture("iprint")->click();
    EXPECT_EQ(p.lastLayout, "rpcashfmt");
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_EQ(hdtest::pdfPages(pdf), 2);
    const QString text = hdtest::squeeze(hdtest::pdfText(pdf));
    for (const char* want : {"收支單號：C00001", "第 1 頁 / 共 2 頁", "1 A 雜支 第1筆 10.00", "3 GONE 第3筆",
                             "***  以下空白  ***", "收支合計 110.00", "(續下頁)"})
        EXPECT_TRUE(text.contains(hdtest::squeeze(QString::fromUtf8(want)))) << want << "\n"
                                                                             << text.toStdString();

    // The site's column table switches to its own layout, one text a line.
    hdtest::write(p.columnTable,
                  "funno,pkno,fldname,fldcap,printmk,fldtype,fldlen\npcashfmt,1,line_no,項次,1,N,4\n"
                  "pcashfmt,2,rem,摘要,1,C,10\npcashfmt,3,tpricea,收入,1,N,10\n");
    const QString pdf2 = site.printTo("voucher2.pdf");
    p.picture("iprint")->click();
    EXPECT_EQ(p.lastLayout, "udf_rpcashfmt");
    const QString text2 = hdtest::squeeze(hdtest::pdfText(pdf2));
    for (const char* want : {"項次 摘要 收入", "1 第1筆 10.00", "11 第11筆 10.00", "*** 以下空白***"})
        EXPECT_TRUE(text2.contains(hdtest::squeeze(QString::fromUtf8(want)))) << want << "\n"
                                                                              << text2.toStdString();
    EXPECT_EQ(w.session().selected(), kVouchers);
}

TEST(CashbookWindows, RegisteredUnderTheMenusNames) {
    WindowSite site;
    for (const char* name : {"costi", "cash", "pcashd", "cashquick", "pcashfmt", "cashsfmt"})
        EXPECT_TRUE(ui::windowRegistered(name)) << name;
    EXPECT_TRUE(ui::pickWindow("seekcash"));
    EXPECT_TRUE(ui::pickWindow("seekcosti"));
    // Opened without the voucher window's session, the voucher's own windows do nothing.
    EXPECT_FALSE(ui::openWindow("cashquick", nullptr).isValid());
}

}  // namespace
