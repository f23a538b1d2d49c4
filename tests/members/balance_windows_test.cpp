// The member balance windows pressed offscreen over a real data file: the document windows move
// their balances in their saves and deletes, the front desk's top-up and quick leave save, the
// rebuild and the reports print; a screenshot of each window.
#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>
#include <QProcess>

#include "cashier/sale_desk.h"
#include "core/globals.h"
#include "invoices/invoice_void.h"
#include "member_site.h"
#include "members/balance_documents.h"
#include "members/getpremoney.h"
#include "members/member_range_window.h"
#include "members/prepaid.h"
#include "members/srest2.h"
#include "members/windows.h"
#include "support/fit_check.h"
#include "ui/controls/controls.h"
#include "ui/controls/keyfields.h"
#include "ui/controls/range_selectors.h"
#include "ui/forms/adjust.h"
#include "ui/forms/cmdmenu.h"
#include "ui/reports/printer.h"
#include "ui/reports/prtseter.h"
#include "ui/reports/report_dispatch.h"

using namespace hd;
using hdtest::MemberSite;

namespace {

// Adds to the member site what the balance windows need: members A1 and B2, numbering marks and a
// printer that writes to a file. Only A1 has a card, C1. The letters J, P and R set here head the
// numbers the tests expect, J00001, P00001 and R00001.
struct Site : MemberSite {
    QString printed;
    Site() {
        members::registerWindows();
        member({{"ctmno", "A1"},
                {"ctmname", "王一"},
                {"tel1", "0222"},
                {"vipno", "C1"},
                {"enddate", "2024-06-30"}});
        member({{"ctmno", "B2"}, {"ctmname", "陳二"}, {"enddate", "2024-12-31"}});
        core::Globals& g = core::globals();
        g.flags.setNmark("5", 118, 1, "0");
        g.flags.setNmark("5", 119, 1, "J");
        g.flags.setNmark("5", 154, 1, "0");
        g.flags.setNmark("5", 155, 1, "P");
        g.flags.setNmark("5", 318, 1, "0");
        g.flags.setNmark("5", 319, 1, "R");
        // The number of decimals for amounts; "0" shows 330, "2" shows 330.00.
        g.flags.setNmark("", 252, 1, "0");
        // The report settings are global, so they are cleared here and again in the destructor,
        // and nothing one test sets reaches the next.
        ui::reportUi() = {};
        printed = QString::fromStdString((g.workDir / "printed.pdf").string());
        // The current printer is shared too. Sending it to a PDF in the work directory lets a test
        // read back what a report printed.
        QPrinter& p = ui::currentPrinter();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(printed);
    }
    ~Site() { ui::reportUi() = {}; }
    // The column name f is joined into the SQL, since a column cannot be bound as a parameter; the
    // member number is bound. std::stod throws on empty text, so the field must hold a number.
    double number(const char* f, const char* ctmno) {
        return std::stod(
            text(std::string("SELECT ") + f + " FROM CTM WHERE ctmno = ?", {std::string(ctmno)}));
    }
    // Turns the printed file into one run of text to search. The KC normalization comes before the
    // removals because it turns full-width forms into plain ones, a wide colon into ":" and a wide
    // blank into an ordinary one that is then removed. Expected texts must therefore be written
    // without blanks, as in "目前預收餘額:830".
    QString pdfText() {
        QProcess p;
        p.start("pdftotext", {"-layout", printed, "-"});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput())
            .normalized(QString::NormalizationForm_KC)
            .remove(' ')
            .remove('\n');
    }
};

// Replaces the box's content by inserting over the selection, which QLineEdit validates as it does
// for typed text. Framework controls also need commitToData to bring the value to their data; a
// plain line edit skips that step.
void type(QLineEdit* box, const QString& t) {
    box->setFocus();
    box->selectAll();
    box->insert(t);
    if (auto* f = dynamic_cast<ui::FrameworkControl*>(box)) f->commitToData();
}

// A new receipt in the shown window, typed up to its save.
void newReceipt(members::Preout& w, const QString& member, const QString& paid) {
    w.show();
    w.touch("inewbtn");
    type(w.member->text1, member);
    type(w.cashpay->text1, paid);
    w.recompute();
}

// Follows pointqty through a document's life: 30 added less 5 used stores a change of 25 and
// credits A1. The edit must undo the old member's share before crediting the new one, and the
// delete takes the 25 from B2.
TEST(BalanceWindows, AdjustmentWindowNumbersSavesAndDeletesWithTheBalance) {
    Site s;
    members::Adpoint w;
    w.show();
    w.touch("inewbtn");
    EXPECT_EQ(w.number->text().trimmed(), "J00001");  // the preview
    // The number cannot be typed: either the box is disabled or its when() refuses entry.
    EXPECT_FALSE(w.number->text1->isEnabled() && w.number->text1->when());
    type(w.member->text1, "A1");
    type(w.addpoint->text1, "30");
    type(w.usepoint->text1, "5");
    w.recompute();
    hdtest::screenshot(w, "adpoint-new.png");
    w.touch("isavebtn");
    EXPECT_EQ(s.text("SELECT tradeno || '|' || pointchg FROM ADPOINT"), "J00001|25.0");
    EXPECT_DOUBLE_EQ(s.number("pointqty", "A1"), 25);
    // Edited to member B2: A1 gives the 25 back.
    w.touch("ieditbtn");
    type(w.member->text1, "B2");
    w.touch("isavebtn");
    EXPECT_DOUBLE_EQ(s.number("pointqty", "A1"), 0);
    EXPECT_DOUBLE_EQ(s.number("pointqty", "B2"), 25);
    // The delete asks first, so the yes has to be waiting before the button is touched.
    s.drawer.answers = {core::kYes};
    w.touch("idelbtn");
    // A deleted document is told by its _del mark, so the count looks only at rows where it is 0.
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM ADPOINT WHERE _del = 0"), 0);
    EXPECT_DOUBLE_EQ(s.number("pointqty", "B2"), 0);
}

// The bonus counts towards the credit but not the taxable amount: 300 paid plus 30 bonus gives
// preamt 330 and taxamount 300. The member starts with 500 so that the check shows an addition,
// 500 + 330 = 830, and not an overwrite.
TEST(BalanceWindows, ReceiptWindowCreditsTheMemberAndPrintsItsSlip) {
    Site s;
    s.exec("UPDATE CTM SET prepay = 500 WHERE ctmno = 'A1'");
    s.exec("INSERT INTO SALES (salesno, salesname) VALUES ('S01', '店長')");
    members::Preout w;
    w.show();
    w.touch("inewbtn");
    EXPECT_EQ(w.number->text().trimmed(), "P00001");
    type(w.member->text1, "A1");
    type(w.cashpay->text1, "300");
    type(w.subpay->text1, "30");
    w.recompute();
    hdtest::screenshot(w, "preout-new.png");
    // The amounts with the site's amount decimals (none here), the credited total as the others.
    EXPECT_EQ(w.cashpay->text(), "300");
    EXPECT_EQ(w.preamt->text(), "330");
    EXPECT_FALSE(w.preamt->text1->accepts());
    // The total refuses typing yet must look like its neighbours. Its colour is read from the
    // palette group it is drawn with, active or disabled, and compared with the cash box's active
    // text colour.
    EXPECT_EQ(w.preamt->text1->palette().color(w.preamt->text1->isEnabled() ? QPalette::Active : QPalette::Disabled,
                                               QPalette::Text),
              w.cashpay->text1->palette().color(QPalette::Active, QPalette::Text));
    // The decimals are read at each refresh, so changing the mark and refreshing is enough to turn
    // 330 into 330.00. The mark goes back to "0" before the save.
    core::globals().flags.setNmark("", 252, 1, "2");
    w.preamt->text1->refreshFromData();
    EXPECT_EQ(w.preamt->text(), "330.00");
    core::globals().flags.setNmark("", 252, 1, "0");
    w.touch("isavebtn");
    EXPECT_EQ(s.text("SELECT cashino || '|' || preamt || '|' || taxamount FROM PREOUT"),
              "P00001|330.0|300.0");
    EXPECT_DOUBLE_EQ(s.number("prepay", "A1"), 830);
    // The print picture's slip prints the receipt with today's balance.
    w.slip = [&](const std::string& no) {
        members::PrepaidSlip slip(w.session(), no, &w);
        slip.show();
        hdtest::screenshot(slip, "ppreout.png");
        slip.printBar->button("prtbtn")->click();
    };
    w.printClick();
    // An assertion that stops the test, since without the file there is no text to search.
    ASSERT_TRUE(QFile::exists(s.printed));
    const QString pdf = s.pdfText();
    EXPECT_TRUE(pdf.contains("收款單號:P00001")) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains("目前預收餘額:830")) << pdf.toStdString();
}

// A voided receipt no longer counts in the balance, so nothing done to it afterwards may move
// prepay: 300 after the save, 0 after the void, and still 0 after the edit and the delete.
TEST(BalanceWindows, AVoidedReceiptIsEditedAndDeletedWithoutMovingTheBalance) {
    Site s;
    core::globals().flags.setNmark("5", 120, 1, "1");
    s.exec("INSERT INTO SALES (salesno, salesname) VALUES ('S01', '店長')");
    members::Preout w;
    newReceipt(w, "A1", "300");
    w.touch("isavebtn");
    EXPECT_DOUBLE_EQ(s.number("prepay", "A1"), 300);
    // Its void takes the credit back; the window still lists, edits and deletes it.
    ASSERT_EQ(invoices::voidDocument(s.db(), invoices::VoidKind::TopUp, "P00001", {}, {true, false},
                                     Date::today(), "10:00")
                  .outcome,
              invoices::VoidOutcome::Voided);
    EXPECT_DOUBLE_EQ(s.number("prepay", "A1"), 0);
    w.touch("ieditbtn");
    type(w.cashpay->text1, "250");
    w.recompute();
    w.touch("isavebtn");
    // The edit stores the new amount, 250, and keeps the void mark at 1; without that mark the
    // receipt would count again.
    EXPECT_EQ(s.text("SELECT preamt || '|' || outmark FROM PREOUT"), "250.0|1");
    EXPECT_DOUBLE_EQ(s.number("prepay", "A1"), 0);
    s.drawer.answers = {core::kYes};
    w.touch("idelbtn");
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM PREOUT WHERE _del = 0"), 0);
    EXPECT_DOUBLE_EQ(s.number("prepay", "A1"), 0);
    // Rebuilds prepay from the documents for the member range "" to "Z", which takes in both A1
    // and B2. Getting 0 again shows that the steps above left the balance in agreement with the
    // documents.
    ASSERT_TRUE(members::recheckPrepay(s.db(), "", "Z"));
    EXPECT_DOUBLE_EQ(s.number("prepay", "A1"), 0);  // as the documents say
}

// Covers three refusals: a top-up with the numbers used up, a top-up without an invoice
// allocation, and a receipt with the numbers used up. A message box waits for the user, so one
// shown under the lock would hold that lock until it was answered; the messages must come after
// the release.
TEST(BalanceWindows, TopUpsAndReceiptsThatCannotBeNumberedSayWhyOnceTheLockIsLetGo) {
    Site s;
    s.exec("INSERT INTO SALES (salesno, salesname) VALUES ('S01', '店長')");
    // P99999 is the highest number five digits allow, so there is no next one to give.
    s.exec("INSERT INTO PREOUT (cashino) VALUES ('P99999')");
    // A top-up of 100 at the front desk, refused: the boxes it showed, none while the lock was held.
    auto refusedTopUp = [&] {
        db::DataSession cashier(s.db());
        members::GetPremoney w(cashier, "A1", "M1");
        w.show();
        type(w.cashpay, "100");
        w.paidLeft();
        // Starts just before the press, so it records the boxes of the save alone. Those shown
        // while the lock was held are listed apart in underLock, which must stay empty.
        hdtest::LockWatch watch(s.db());
        w.okPic->click();
        EXPECT_FALSE(w.saved());
        EXPECT_EQ(watch.underLock, std::vector<std::string>{});
        return watch.boxes;
    };
    EXPECT_EQ(refusedTopUp(),
              (std::vector<std::string>{"S 預收單號已用完,請檢查目前編號", "S 預收收款失敗"}));
    // With e-invoices on and no allocation for the station, before any number is taken.
    core::globals().flags.setNmark("6", 1, 1, "1");
    // The result is kept and the mark reset before the checks, because a failed ASSERT leaves the
    // test at once and would skip the reset.
    const std::vector<std::string> boxes = refusedTopUp();
    core::globals().flags.setNmark("6", 1, 1, "0");
    ASSERT_EQ(boxes.size(), 1u);
    // rfind with position 0 tests for a prefix; what follows "<" in the message is not compared.
    EXPECT_EQ(boxes[0].rfind("S 發票購買序號設定有誤,請檢查<", 0), 0u) << boxes[0];
    members::Preout w;
    newReceipt(w, "A1", "300");
    hdtest::LockWatch watch(s.db());
    w.touch("isavebtn");
    // The receipt window gives the reason alone, where the top-up adds a second box saying that it
    // failed.
    EXPECT_EQ(watch.boxes, (std::vector<std::string>{"S 預收單號已用完,請檢查目前編號"}));
    EXPECT_EQ(watch.underLock, std::vector<std::string>{});
    // The one row is the P99999 put in above, so the refused saves left nothing behind.
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM PREOUT"), 1);
    EXPECT_DOUBLE_EQ(s.number("prepay", "A1"), 0);
}

// The window is handed B2 when it is built and must reach a numbered new receipt with no button
// touched.
TEST(BalanceWindows, ReceiptWindowOpenedForAMemberStartsANewReceipt) {
    Site s;
    members::Preout w({1, 2, "B2"});
    w.show();
    // Lets events posted for after show() run before the fields are read.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_EQ(w.pcondflag, 1);
    EXPECT_EQ(w.member->text().trimmed(), "B2");
    EXPECT_EQ(w.number->text().trimmed(), "P00001");
}

// Both end days count, so 05-01 to 05-10 makes 10 days of leave. The save moves A1's end date from
// 06-30 to 07-10, and the delete moves it back by the same 10 days.
TEST(BalanceWindows, LeaveWindowPushesTheEndDate) {
    Site s;
    members::Srest w;
    w.show();
    w.touch("inewbtn");
    EXPECT_EQ(w.number->text().trimmed(), "R00001");
    type(w.member->text1, "A1");
    type(w.bdate->text1, "2024/05/01");
    type(w.edate->text1, "2024/05/10");
    w.recompute();
    EXPECT_EQ(w.srtday->text().trimmed().toDouble(), 10);
    hdtest::screenshot(w, "srest-new.png");
    w.touch("isavebtn");
    EXPECT_EQ(s.text("SELECT enddate FROM CTM WHERE ctmno = 'A1'"), "2024-07-10");
    s.drawer.answers = {core::kYes};
    w.touch("idelbtn");
    EXPECT_EQ(s.text("SELECT enddate FROM CTM WHERE ctmno = 'A1'"), "2024-06-30");
}

// Follows one top-up from the proposed bonus to the stored row. With the value 10 set, leaving the
// paid box with 1000 proposes a bonus of 100; typing 50 over it and leaving that box makes the
// total 1050. The taxable amount stays at the 1000 paid.
TEST(BalanceWindows, TopUpSavesWithTheBonusAndHandsOnToThePrinting) {
    Site s;
    core::Globals& g = core::globals();
    g.flags.setNmark("5", 148, 1, "1");
    g.flags.setNmark("5", 149, 5, "10   ");
    db::DataSession cashier(s.db());
    cashier.use("CTM", "ctm").setOrder("ctmn");
    members::GetPremoney w(cashier, "A1", "M1");
    std::string printedNo;
    // Both start as the opposite of what is expected, so the checks below pass only if afterSave
    // ran and set them.
    bool invoice = true, receipt = false;
    w.afterSave = [&](const std::string& no, bool inv, bool rec) {
        printedNo = no;
        invoice = inv;
        receipt = rec;
    };
    w.show();
    EXPECT_EQ(w.ctmnameText->text(), "王一");
    EXPECT_FALSE(w.invoiceToggle->isVisible());  // neither invoice wizard is on
    type(w.cashpay, "1000");
    w.paidLeft();
    EXPECT_EQ(w.subpay->text(), "100");
    type(w.subpay, "50");
    w.bonusLeft();
    EXPECT_EQ(w.preamt->text(), "1050");
    // The credited total is read, not typed, and drawn as the amounts beside it.
    EXPECT_TRUE(w.preamt->isEnabled());
    EXPECT_TRUE(w.preamt->isReadOnly());
    hdtest::screenshot(w, "getpremoney.png");
    // Each layout fault is added as a failure of its own, so one run reports them all.
    for (const std::string& f : hdtest::fitFaults(w)) ADD_FAILURE() << f;
    w.okPic->click();
    EXPECT_TRUE(w.saved());
    EXPECT_EQ(printedNo, "P00001");
    EXPECT_FALSE(invoice);
    EXPECT_TRUE(receipt);
    EXPECT_EQ(s.text("SELECT cashpay || '|' || subpay || '|' || preamt || '|' || taxamount FROM PREOUT"),
              "1000.0|50.0|1050.0|1000.0");
    EXPECT_DOUBLE_EQ(s.number("prepay", "A1"), 1050);
    // The window works in the cashier's session, so the cursor it opens there for the receipt must
    // be closed again after the save.
    EXPECT_FALSE(cashier.used("getpremoney_preout"));
}

// The member is found by card: C1 typed and the box left fills in A1 and 王一. Three days of leave,
// 05-01 to 05-03, then move the end date from 06-30 to 07-03.
TEST(BalanceWindows, QuickLeaveFromTheFrontDesk) {
    Site s;
    db::DataSession cashier(s.db());
    cashier.use("CTM", "ctm").setOrder("ctmn");
    cashier.use("SREST", "srest").setOrder("srestn");
    members::Srest2 w(cashier);
    w.show();
    EXPECT_EQ(w.number->text(), "R00001");
    type(w.vipno, "C1");
    w.cardLeft();
    EXPECT_EQ(w.ctmno->text(), "A1");  // chosen by card
    EXPECT_EQ(w.name->text(), "王一");
    // One date for each dateClick below: false sets the first day, true the last. The lambda
    // removes a date with each call, and front() on an empty vector is undefined, so another click
    // needs another date here.
    std::vector<Date> picks = {*Date::fromIso("2024-05-01"), *Date::fromIso("2024-05-03")};
    w.pickDate = [&](const Date&) {
        Date d = picks.front();
        picks.erase(picks.begin());
        return d;
    };
    w.dateClick(false);
    w.dateClick(true);
    EXPECT_EQ(w.days->text(), "3");
    type(w.summary, "出差");
    hdtest::screenshot(w, "srest2.png");
    w.okPic->click();
    EXPECT_EQ(s.text("SELECT srno || '|' || ctmno || '|' || srtday || '|' || rem FROM SREST"),
              "R00001|A1|3.0|出差");
    EXPECT_EQ(s.text("SELECT enddate FROM CTM WHERE ctmno = 'A1'"), "2024-07-03");
    EXPECT_EQ(s.said().back(), "S 請假處理成功");
}

// The documents are inserted directly, so no balance has moved until the rebuild runs. It takes
// what was paid in less what sales used: 300 - 100 = 200 for A1, and 80 for B2, which has no sale.
// The reports that follow read the rebuilt balances.
TEST(BalanceWindows, RecheckAndReportsOverTheMemberRange) {
    Site s;
    s.exec(
        "INSERT INTO PREOUT (cashino, ctmno, datadate, cashpay, preamt) VALUES "
        "('P1','A1','2024-05-01',300,300),"
        "('P2','B2','2024-05-02',80,80)");
    s.exec("INSERT INTO OUTP (tradeno, ctmno, othpay2) VALUES ('S1','A1',100)");
    {
        // The block closes the rebuild window before the balances are read.
        members::BalanceCheck w(members::BalanceCheck::Kind::Prepaid, *core::globals().session);
        w.show();
        EXPECT_EQ(w.range->xendno->text().trimmed(), "B2");  // the highest member
        hdtest::screenshot(w, "chkpreout.png");
        w.okPic->click();
        EXPECT_EQ(s.said().back(), "S 存檔完畢!");
    }
    EXPECT_DOUBLE_EQ(s.number("prepay", "A1"), 200);
    EXPECT_DOUBLE_EQ(s.number("prepay", "B2"), 80);
    members::BalanceReport r(members::BalanceReport::Kind::PrepaidBalance, *core::globals().session);
    r.show();
    hdtest::screenshot(r, "pctmprepay.png");
    r.printBar->button("prtbtn")->click();
    const QString pdf = s.pdfText();
    EXPECT_TRUE(pdf.contains("會員預收餘額表")) << pdf.toStdString();
    // Rows come in member order, A1's 王一 before B2's 陳二, and the closing line counts the members.
    EXPECT_TRUE(pdf.indexOf("王一") < pdf.indexOf("陳二")) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains("共2位")) << pdf.toStdString();
    // The movements of one member: blank member refused.
    members::BalanceReport io(members::BalanceReport::Kind::PrepaidMovements, *core::globals().session);
    io.show();
    hdtest::screenshot(io, "ppreoutio.png");
    io.printBar->button("prtbtn")->click();
    EXPECT_EQ(s.said().back(), "S 會員代號不可為空白!");
}

// The search answers through the caller's variable, and the number of hits decides how: one is
// taken directly, none gives a message and keeps the window open, several open a list to choose
// from.
TEST(BalanceWindows, AdjustmentSearchTakesOneHitAndStaysOpenWithoutAny) {
    Site s;
    s.exec(
        "INSERT INTO ADPOINT (tradeno, tradedate, ctmno, addpoint) VALUES ('J00001','2024-05-01','A1',5),"
        "('J00002','2024-05-02','B2',7),('J00003','2024-05-03','B2',9)");
    db::DataSession session(s.db());
    session.use("ADPOINT", "adpoint");
    session.use("CTM", "ctm");
    {
        // Starts as 15 blanks and is compared trimmed, so a variable that is still blank means
        // nothing was chosen.
        ui::CallerVar cTradeno{"cTradeno", QString(15, ' ')};
        members::AdpSearch d(session, cTradeno);
        d.show();
        hdtest::screenshot(d, "adpsfmt.png");
        d.member->setText("A1");
        d.ok();
        EXPECT_EQ(cTradeno.value.toString().trimmed(), "J00001");  // one hit: no list
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    {
        ui::CallerVar cTradeno{"cTradeno", QString(15, ' ')};
        members::AdpSearch d(session, cTradeno);
        d.show();
        d.member->setText("ZZ");
        d.ok();
        EXPECT_EQ(s.said().back(), "S 查無資料");
        EXPECT_TRUE(d.isVisible());  // stays open with its criteria
        EXPECT_TRUE(cTradeno.value.toString().trimmed().isEmpty());
        d.quit();
    }
    {
        // Two hits: the list, cancelled, leaves the variable blank.
        ui::CallerVar cTradeno{"cTradeno", QString(15, ' ')};
        members::AdpSearch d(session, cTradeno);
        d.show();
        d.member->setText("B2");
        core::globals().flags.setNmark("", 250, 1, "2");
        // Set before ok(), which waits while the list is open. The first row is J00002, whose 7
        // points show as 7.00 once the quantity decimals are 2.
        hdtest::onModal<ui::LookPicker>([](ui::LookPicker& p) {
            // The points with the quantity decimals.
            EXPECT_EQ(p.showGrid()->grid()->model()->index(0, 4).data().toString(), "7.00");
            hdtest::screenshot(p, "lookadp.png");
            p.cancel();
        });
        d.ok();
        EXPECT_TRUE(cTradeno.value.toString().trimmed().isEmpty());
    }
}

// Opens the windows the other tests don't picture, then checks an adjust window and the ranges the
// reports start with.
TEST(BalanceWindows, ReportAndRebuildWindowsOpen) {
    Site s;
    db::DataSession& session = *core::globals().session;
    {
        members::BalanceCheck w(members::BalanceCheck::Kind::Points, session);
        w.show();
        hdtest::screenshot(w, "chkctmpoint.png");
    }
    const std::pair<members::BalanceReport::Kind, const char*> kinds[] = {
        {members::BalanceReport::Kind::PointBalance, "pctmpoint.png"},
        {members::BalanceReport::Kind::PointMovements, "ppointio.png"},
        {members::BalanceReport::Kind::PrepaidPeriod, "pdpreout.png"},
        {members::BalanceReport::Kind::Leave, "psrest.png"}};
    for (const auto& [kind, file] : kinds) {
        members::BalanceReport w(kind, session);
        w.show();
        hdtest::screenshot(w, file);
    }
    // The reports' adjust windows offer their layouts.
    hdtest::onModal<ui::AdjustWindow>([](ui::AdjustWindow& a) {
        ASSERT_EQ(a.layouts().size(), 1u);
        EXPECT_EQ(a.layouts().front().name, "rpsrest");
        a.closeClick();
    });
    // True says that an adjust window was opened for this report; the handler above checks its
    // single layout and closes it.
    EXPECT_TRUE(ui::openAdjustWindow("scr_psrest", nullptr, "psrest"));
    // The leave report's range starts at the first member, the others' blank.
    members::BalanceReport leave(members::BalanceReport::Kind::Leave, session);
    leave.show();
    EXPECT_EQ(leave.range->xbeginno->text().trimmed(), "A1");
    members::BalanceReport period(members::BalanceReport::Kind::PrepaidPeriod, session);
    period.show();
    EXPECT_EQ(period.range->xbeginno->text().trimmed(), "");
    // No receipt exists on this site, so printing ends in a message instead of a report.
    period.printBar->button("prtbtn")->click();
    EXPECT_EQ(s.said().back(), "S 無資料");
}

// Gives A1 one document of each kind and prints five reports, looking in each for its title and
// for values that can come only from its own rows, such as P7, S7 or R7.
TEST(BalanceWindows, EachReportPrintsItsRows) {
    Site s;
    // Without a WHERE the balances go to both members, which is why the point balance report
    // counts 共2位.
    s.exec("UPDATE CTM SET pointqty = 42, prepay = 70");
    s.exec(
        "INSERT INTO PREOUT (cashino, ctmno, datadate, cashpay, subpay, preamt) VALUES "
        "('P7','A1','2024-05-01',60,10,70)");
    s.exec(
        "INSERT INTO OUTP (tradeno, ctmno, tradedate, addpoint, othpay2) VALUES "
        "('S7','A1','2024-05-02',42,0)");
    s.exec(
        "INSERT INTO SREST (srno, ctmno, datadate, bdate, edate, srtday, rem) VALUES "
        "('R7','A1','2024-05-03','2024-05-10','2024-05-11',2,'出國')");
    db::DataSession& session = *core::globals().session;
    // The middle value is the member typed into the range, used for the two movement reports; ""
    // leaves the range as the window opened it. The texts carry no blanks because pdfText removes
    // them.
    const std::tuple<members::BalanceReport::Kind, const char*, std::vector<const char*>> cases[] = {
        {members::BalanceReport::Kind::PointBalance, "", {"會員點數餘額明細", "王一", "共2位"}},
        {members::BalanceReport::Kind::PointMovements, "A1", {"會員點數異動明細", "S7", "銷貨單"}},
        {members::BalanceReport::Kind::PrepaidPeriod, "", {"期間預收明細表", "P7", "王一"}},
        {members::BalanceReport::Kind::PrepaidMovements, "A1", {"會員預收進出狀況", "P7", "預收單"}},
        {members::BalanceReport::Kind::Leave, "", {"請假紀錄表", "R7", "出國", "共1筆"}},
    };
    for (const auto& [kind, member, texts] : cases) {
        // Takes away the previous report's file, so finding one afterwards proves that this report
        // printed.
        QFile::remove(s.printed);
        members::BalanceReport w(kind, session);
        w.show();
        if (*member) w.range->xbeginno->typeText(member);
        w.printBar->button("prtbtn")->click();
        // On failure the messages shown so far are printed, which can tell why no file was
        // written.
        ASSERT_TRUE(QFile::exists(s.printed)) << ::testing::PrintToString(s.said());
        const QString pdf = s.pdfText();
        for (const char* t : texts)
            EXPECT_TRUE(pdf.contains(QString::fromUtf8(t))) << t << " in " << pdf.toStdString();
    }
}

// Both windows borrow the session of a working cashier and must give it back as it was, with the
// same table selected and the same buffering. Each window lives in its own block, so the checks
// after it run once it is gone.
TEST(BalanceWindows, QuickLeaveAndTopUpInTheCashiersOwnSession) {
    Site s;
    db::DataSession cashier(s.db());
    cashier::SaleDesk::openTables(cashier);
    // Remembered before either window opens, to be compared at the end after both have closed.
    const std::string selected = cashier.selected();
    {
        members::Srest2 w(cashier);
        w.show();
        type(w.ctmno, "B2");
        w.memberLeft();
        // The same date serves both clicks, which makes one day of leave: B2's end date goes from
        // 2024-12-31 over the year's end to 2025-01-01.
        w.pickDate = [](const Date&) { return *Date::fromIso("2024-05-01"); };
        w.dateClick(false);
        w.dateClick(true);
        w.okPic->click();
    }
    EXPECT_EQ(s.text("SELECT enddate FROM CTM WHERE ctmno = 'B2'"), "2025-01-01");
    EXPECT_EQ(cashier.at("srest").buffering(), db::Buffering::None);  // given back as the cashier had it
    {
        members::GetPremoney w(cashier, "B2", "M1");
        // With nothing set to take over the printing, the save must still go through.
        w.afterSave = {};
        w.show();
        type(w.cashpay, "200");
        w.paidLeft();
        w.okPic->click();
        EXPECT_TRUE(w.saved());
    }
    EXPECT_DOUBLE_EQ(s.number("prepay", "B2"), 200);
    EXPECT_EQ(cashier.selected(), selected);
}

}  // namespace
