// The invoice void, its remark window and the invoice list, offscreen on a real data file, pressed
// by their buttons; the list printed and read back from PDF.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>
#include <QRadioButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrlQuery>
#include <QXmlStreamReader>

#include "../platform/report/report_fixture.h"
#include "../ui/window_env.h"
#include "core/globals.h"
#include "core/settings_file.h"
#include "invoices/badrecp.h"
#include "invoices/erecpup.h"
#include "invoices/getrecpseq1.h"
#include "invoices/getrecpseq2.h"
#include "invoices/invoice_range_windows.h"
#include "invoices/pblankrecp.h"
#include "invoices/provider_component.h"
#include "invoices/provider_range.h"
#include "invoices/provider_upload.h"
#include "invoices/recpadd.h"
#include "invoices/setunimark.h"
#include "ui/controls/controls.h"
#include "ui/controls/range_selectors.h"
#include "ui/forms/tutorial.h"
#include "ui/forms/window_table.h"
#include "ui/grids/listgrid.h"
#include "ui/reports/printer.h"
#include "ui/web/web_page.h"
#include "window_site.h"

using namespace hd;
using namespace hd::invoices;
using hdtest::onModal;
using hdtest::WindowSite;

namespace {

// Drives the windows that void, list, import, fetch and upload invoices, on the documents Site
// inserts: sale T1, sale T2 without an invoice number and top-up P1. Questions that would wait for
// a person are answered by onModal handlers or by replaced hooks such as askRemark and
// showSummary. RangePage plays the provider and keeps what it was asked; a test puts its address
// into setting 6/99 before the window uses it. UploadSite adds the sales and identities for the
// upload messages. The URL opener, the page wait and the range fetcher are shared, so tests that
// replace them put them back.
struct Site : WindowSite {
    Site() {
        exec("INSERT INTO GOODS (goodno, quantity) VALUES ('G1', 10)");
        exec("INSERT INTO CTM (ctmno, prepay, pointqty) VALUES ('C1', 100, 50)");
        // The figures are chosen to show a reversal: voiding T1 brings 2 pieces back to the 10 of
        // G1 and 30 to the prepaid 100, and voiding P1 takes 220 away. T2 has neither an invoice
        // number nor a customer.
        exec(
            "INSERT INTO OUTP (tradeno, tradedate, stno, ctmno, recpno, taxamount, othpay2, schno) VALUES "
            "('T1', '2024-05-20', 'S1', 'C1', 'AB00000001', 1234.5, 30, 'A'), "
            "('T2', '2024-05-20', 'S1', '', '', 80, 0, 'B')");
        exec("INSERT INTO OPITEM (tradeno, pkno, goodno, tradeqty) VALUES ('T1', '1', 'G1', 2)");
        exec(
            "INSERT INTO PREOUT (cashino, ctmno, datadate, cashpay, taxamount, preamt, recpno, schno) VALUES "
            "('P1', 'C1', '2024-05-20', 200, 200, 220, 'AB00000002', 'A')");
        flags().setNmark("", 252, 1, "2");
        flags().setNmark("5", 120, 1, "1");
    }
    // Turns the current printer into one that writes a PDF into the test's folder, and answers the
    // file's path. It has to be called before the print picture is pressed.
    QString printTo(const char* name) {
        const QString pdf = QString::fromStdString((dir.path() / name).string());
        QPrinter& p = ui::currentPrinter();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        return pdf;
    }
};

// One text per row, the trimmed cells joined by a bar. An empty cell still leaves its bar, so T2
// without an invoice number reads T2||80.00.
std::vector<std::string> rows(ui::ListGrid* g) {
    std::vector<std::string> out;
    for (int r = 0; r < g->rowCount(); ++r) {
        std::string line;
        for (int c = 0; c < g->model()->columnCount(); ++c)
            line += (c ? "|" : "") + g->cellText(r, c).trimmed().toStdString();
        out.push_back(line);
    }
    return out;
}

TEST(Badrecp, ListsTheDayAndVoidsTheChosenDocument) {
    Site s;
    s.flags().setNmark("6", 1, 1, "1");  // e-invoicing: the remark window asks
    Badrecp w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "單據作廢處理");
    EXPECT_EQ(w.dateBox->text(), "2024/05/20");
    EXPECT_EQ(w.list->rowCount(), 0);
    w.picture("voidbtn")->click();
    EXPECT_EQ(s.said(), "S未選擇單據!");
    w.picture("querybtn")->click();
    // T2 is listed although it has no invoice number, and P1 shows its taxamount of 200, not the
    // preamt of 220.
    EXPECT_EQ(rows(w.list),
              (std::vector<std::string>{"T1|AB00000001|1,234.50", "T2||80.00", "P1|AB00000002|200.00"}));
    hdtest::tapAt(w.list, 0, 2);
    EXPECT_EQ(w.chosenBox->text(), "T1");
    hdtest::screenshot(w, "invoices-badrecp.png");
    int asked = 0;
    // Takes the place of the remark window, which would wait for a person, and counts how often
    // the void asks.
    w.askRemark = [&] {
        ++asked;
        return VoidRemark{*Date::fromYmd(2024, 5, 20), "14:05", "客戶取消"};
    };
    w.picture("voidbtn")->click();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(s.said(), "S作廢成功!");
    EXPECT_EQ(rows(w.list), (std::vector<std::string>{"T2||80.00", "P1|AB00000002|200.00"}));
    // The list read again: nothing chosen, so a second press voids nothing; T1 typed is refused.
    EXPECT_EQ(w.chosenBox->text(), "");
    EXPECT_EQ(w.list->currentRow(), -1);
    EXPECT_EQ(s.text("SELECT badrem FROM OUTP WHERE tradeno = 'T1'"), "客戶取消");
    // 10 in stock and the 2 of T1's line back make 12; '%g' prints the stored number without
    // trailing zeros.
    EXPECT_EQ(s.text("SELECT printf('%g', quantity) FROM GOODS"), "12");
    w.picture("voidbtn")->click();
    EXPECT_EQ(s.said(), "S未選擇單據!");
    // Typed and not tapped, since T1 is no longer in the list. The void looks the document up all
    // the same, finds it voided already and leaves the stock at 12.
    w.chosenBox->setText("T1");
    w.picture("voidbtn")->click();
    EXPECT_EQ(s.said(), "S單據單號 T1 已作廢!\n請輸入要作廢的銷貨單號或預收單號,或在清單中點選單據。");
    EXPECT_EQ(s.text("SELECT printf('%g', quantity) FROM GOODS"), "12");
    // T1's row is gone, so row 1 is now P1, which stood in row 2 before.
    hdtest::tapAt(w.list, 1, 0);
    w.picture("voidbtn")->click();
    EXPECT_EQ(s.text("SELECT printf('%g', prepay) FROM CTM"), "-90");  // 100 + 30 - 220
    EXPECT_EQ(rows(w.list), (std::vector<std::string>{"T2||80.00"}));
    w.picture("exitbtn")->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.listAlias.empty());
}

// The row drawn as chosen is the one voided, and a number typed into 單據單號 is found: among the
// day's documents, or on its own day, whose list is then shown. A paging picture only scrolls.
TEST(Badrecp, ATypedNumberIsFoundAndTheRowDrawnAsChosenIsTheOneVoided) {
    Site s;
    s.exec("INSERT INTO OUTP (tradeno, tradedate, taxamount) VALUES ('T9', '2024-05-18', 50)");
    Badrecp w;
    w.show();
    w.picture("querybtn")->click();
    for (const char* page : {"itop", "ipgdn", "iend"}) w.picture(page)->click();
    EXPECT_EQ(w.list->currentRow(), -1);
    EXPECT_EQ(w.chosenBox->text(), "");
    // Typed and left (Enter): the day's own row is chosen and drawn so.
    w.chosenBox->setFocus();
    w.chosenBox->setText("P1");
    // Setting the text does not search; the Return key does. The row found also sets chosenKind,
    // which tells a top-up from a sale.
    QTest::keyClick(w.chosenBox, Qt::Key_Return);
    EXPECT_EQ(w.list->currentRow(), 2);
    EXPECT_EQ(w.chosenKind, VoidKind::TopUp);
    // A number of another day: that day's list, its row chosen; the void takes it.
    w.chosenBox->setText("T9");
    // No Return this time: the void picture itself looks up the number left in the box, moves the
    // day to 2024/05/18, where T9 is, and then voids it.
    w.picture("voidbtn")->click();
    EXPECT_EQ(w.dateBox->text(), "2024/05/18");
    EXPECT_EQ(s.said(), "S作廢成功!");
    // group_concat would name each voided sale, so the bare T9 also proves that no other sale was
    // touched. The next line says the same of P1, which had been chosen before.
    EXPECT_EQ(s.text("SELECT group_concat(tradeno) FROM OUTP WHERE outmark = 1"), "T9");
    EXPECT_EQ(s.text("SELECT COUNT(*) FROM PREOUT WHERE outmark = 1"), "0");
    // No such document: said, nothing chosen.
    w.chosenBox->setText("X1");
    w.picture("voidbtn")->click();
    EXPECT_EQ(s.said(), "S查無單據單號 X1!\n請輸入要作廢的銷貨單號或預收單號,或在清單中點選單據。");
    // The unknown number is cleared from the box, so another press does not look for it again.
    EXPECT_EQ(w.chosenBox->text(), "");
}

// A void says what stopped with the sale: the ticket it sold no longer admits, and the guest it
// let in owes the time.
TEST(Badrecp, AVoidSaysWhatStoppedWithTheSale) {
    Site s;
    s.exec("INSERT INTO GOODS (goodno, ticktimes) VALUES ('K1', 10), ('R1', 0)");
    // T2 gets two lines, so that its void has two consequences: K1 was sold as ticket TK1, and R1
    // let in the guest kept in MINDATA under 20240520101500, which is the entry's date and time
    // run together.
    s.exec(
        "INSERT INTO OPITEM (tradeno, pkno, goodno, tradeqty) VALUES ('T2', '1', 'K1', 1), ('T2', '2', 'R1', "
        "1)");
    s.exec(
        "INSERT INTO TICKET (ticketno, goodno, tradeno, tradedate, remains) VALUES ('TK1', 'K1', 'T2', "
        "'2024-05-20', 10)");
    s.exec(
        "INSERT INTO MINDATA (midkey, indate, mtime, tradeno, goodno, muqty, tradeqty) VALUES "
        "('20240520101500', '2024-05-20', '10:15:00', 'T2', 'R1', 60, 1)");
    Badrecp w;
    w.show();
    w.picture("querybtn")->click();
    hdtest::tapAt(w.list, 1, 0);
    // Stops the test before anything is voided if the tap landed on another document.
    ASSERT_EQ(w.chosenBox->text(), "T2");
    w.picture("voidbtn")->click();
    EXPECT_EQ(s.said(), "S作廢成功!\n票券TK1停止入場\n入場中之批次20240520101500改為未付款,出場時計費");
    // The ticket keeps its row and is marked as stopped; the guest's row loses the number of its
    // sale, which is what makes the entry unpaid.
    EXPECT_EQ(s.text("SELECT stopmk FROM TICKET"), "1");
    EXPECT_EQ(s.text("SELECT tradeno FROM MINDATA"), "");
}

// A voided return says what came back with its sale: the ticket the return stopped admits again,
// and the guest it left unpaid is paid by the sale again.
TEST(Badrecp, AVoidedReturnSaysWhatCameBackWithItsSale) {
    Site s;
    s.exec("INSERT INTO GOODS (goodno, ticktimes) VALUES ('K1', 10), ('R1', 0)");
    // R2 gives T2 back whole: mtradeno names the sale it reverses, the amount is -80, and its two
    // lines carry -1 against the 1 of T2.
    s.exec(
        "INSERT INTO OUTP (tradeno, tradedate, mtradeno, taxamount) VALUES ('R2', '2024-05-20', 'T2', -80)");
    s.exec(
        "INSERT INTO OPITEM (tradeno, pkno, goodno, tradeqty) VALUES ('T2', '1', 'K1', 1), ('T2', '2', 'R1', "
        "1), ('R2', '1', 'K1', -1), ('R2', '2', 'R1', -1)");
    // The state as the return left it: the ticket is stopped, and the guest's row that follows
    // names no sale.
    s.exec(
        "INSERT INTO TICKET (ticketno, goodno, tradeno, tradedate, remains, stopmk) VALUES ('TK1', 'K1', "
        "'T2', "
        "'2024-05-20', 10, 1)");
    s.exec(
        "INSERT INTO MINDATA (midkey, indate, mtime, tradeno, goodno, muqty, tradeqty) VALUES "
        "('20240520101500', '2024-05-20', '10:15:00', '', 'R1', 60, 1)");
    // What the return withdrew, as its save kept it.
    s.exec("INSERT INTO WITHDRAWN (tradeno, mtradeno, goodno, ticketno) VALUES ('R2', 'T2', 'K1', 'TK1')");
    // Midkey and record number are selected from MINDATA and not written out, so the entry points
    // at the guest's row whatever _recno it was given.
    s.exec(
        "INSERT INTO WITHDRAWN (tradeno, mtradeno, goodno, midkey, mrecno, muqty, fullqty) "
        "SELECT 'R2', 'T2', 'R1', midkey, _recno, 60, 60 FROM MINDATA");
    Badrecp w;
    w.show();
    w.picture("querybtn")->click();
    // R2 follows T1 and T2 in the list; the top-up P1 stands after the sales.
    hdtest::tapAt(w.list, 2, 0);
    ASSERT_EQ(w.chosenBox->text(), "R2");
    w.picture("voidbtn")->click();
    EXPECT_EQ(s.said(), "S作廢成功!\n票券TK1恢復入場\n入場中之批次20240520101500恢復由銷售單T2付款");
    EXPECT_EQ(s.text("SELECT stopmk FROM TICKET"), "0");
    // The guest's row names the sale T2 again, not the voided return R2.
    EXPECT_EQ(s.text("SELECT tradeno FROM MINDATA"), "T2");
}

TEST(Badrecprem, ConfirmRefusesAnEmptyFieldAndHandsTheThreeBack) {
    Site s;
    Badrecprem w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "作廢發票說明視窗");
    // Hours and minutes without seconds, as in 09:30, are five characters.
    EXPECT_EQ(w.timeBox->text().size(), 5);
    EXPECT_EQ(w.reasonBox->maxLength(), 50);
    // Stands in for the calendar; the date it returns goes into the box in place of the one the
    // window opened with.
    w.pickDate = [](const Date&) { return *Date::fromYmd(2024, 5, 21); };
    w.calendarBtn->click();
    EXPECT_EQ(w.dateBox->text(), "2024/05/21");
    hdtest::screenshot(w, "invoices-badrecprem.png");
    w.okBtn->click();
    EXPECT_EQ(s.said(), "S部份欄位未輸入,請檢查!");
    // The reason is still empty, so the window stays open and the date already picked is not lost.
    EXPECT_TRUE(w.isVisible());
    w.reasonBox->setText("開立錯誤");
    w.timeBox->setText("09:30");
    w.okBtn->click();
    EXPECT_FALSE(w.isVisible());
    // The answer is read after the window has closed, which works because the window object
    // belongs to the test and not to the call.
    EXPECT_EQ(w.answer.date, *Date::fromYmd(2024, 5, 21));
    EXPECT_EQ(w.answer.time, "09:30");
    EXPECT_EQ(w.answer.reason, "開立錯誤");
}

TEST(Chkrecp, LoadsByStateAndShiftAndPrintsTheList) {
    Site s;
    // T2 is voided straight in the table, which leaves T1 and P1 for the list of invoices in
    // force.
    s.exec("UPDATE OUTP SET outmark = 1 WHERE tradeno = 'T2'");
    const QString pdf = s.printTo("chkrecp.pdf");
    Chkrecp w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "發票明細查詢系統");
    // An empty first date leaves the range open at its start; the last date is filled in on
    // opening.
    EXPECT_TRUE(w.dates->xbeginno->text().trimmed().isEmpty());
    EXPECT_EQ(w.dates->xendno->text(), "2024/05/20");
    w.picture("iprint")->click();
    EXPECT_EQ(s.said(), "S明細無資料");
    w.picture("iload")->click();
    EXPECT_EQ(rows(w.list), (std::vector<std::string>{"2024/05/20|A|T1|AB00000001|1,234.50",
                                                      "2024/05/20|A|P1|AB00000002|200.00"}));
    hdtest::screenshot(w, "invoices-chkrecp.png");
    w.picture("iprint")->click();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    // The wanted texts go through squeeze as well, so the comparison does not hang on the spacing
    // with which the PDF's text comes out. The total is 1,234.50 + 200.00 = 1,434.50.
    const QString text = hdtest::squeeze(hdtest::pdfText(pdf));
    for (const char* want :
         {"發票明細表", "交易發票", "2024/05/20 A T1 AB00000001 1,234.50", "共 2 筆 合計 1,434.50"})
        EXPECT_TRUE(text.contains(hdtest::squeeze(QString::fromUtf8(want)))) << want << "\n"
                                                                             << text.toStdString();
    w.voided->setChecked(true);
    // Shift B and the voided state together leave T2 alone, which is listed although it has no
    // invoice number.
    w.pickShift = [] { return QString("B"); };
    w.picture("shiftpic")->click();
    EXPECT_EQ(w.shiftBox->text(), "B");
    w.picture("iload")->click();
    EXPECT_EQ(rows(w.list), (std::vector<std::string>{"2024/05/20|B|T2||80.00"}));
    // An empty answer from the shift picker clears the box; it does not keep the B.
    w.pickShift = [] { return QString(); };
    w.picture("shiftpic")->click();
    EXPECT_TRUE(w.shiftBox->text().isEmpty());
    w.picture("iclear")->click();
    EXPECT_EQ(w.list->rowCount(), 0);
    w.picture("iprint")->click();
    EXPECT_EQ(s.said(), "S明細無資料");
}

TEST(Pblankrecp, WritesTheFileOfTheCompanysPeriod) {
    Site s;
    s.addAllocation("R1", "AB", "00000000", "00000049", "00000000");
    s.setField("R1", "titleno", db::Value("T1"));
    const std::string folder = s.dir.path().string() + "/";
    s.flags().setNmark("6", 271, 60, folder);
    Pblankrecp w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "空白發票轉檔處理");
    EXPECT_EQ(w.monthBox->text().size(), 5);
    w.picture("iconvert")->click();
    EXPECT_EQ(s.said(), "S公司代號未輸入,請檢查");
    // Setting the number is enough to have the company's name looked up and shown beside it.
    w.company->text1->setText("T1");
    EXPECT_EQ(w.companyName->text(), "本店");
    w.monthBox->setText("11306");
    hdtest::screenshot(w, "invoices-pblankrecp.png");
    w.picture("iconvert")->click();
    EXPECT_EQ(s.said(), "S轉檔完成!");
    // The file name carries the company and the month from the boxes, T1 and 11306.
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(folder + "E0402_T1_11306.csv")));
    w.picture("iexit")->click();
    EXPECT_FALSE(w.isVisible());
}

TEST(Getrecpseq2, ImportsTheSampleForThePickedCompany) {
    Site s;
    Getrecpseq2 w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "取號作業");
    // The sample is written to the temporary folder and then imported like a real file, so the
    // window's own example has to satisfy its own import.
    w.picture("isample")->click();
    const std::string sample = (core::globals().tempDir() / "taxrecp.csv").string();
    EXPECT_EQ(s.said(), "S範例檔存放路徑" + sample);
    w.path->setText(QString::fromStdString(sample));
    w.pickCompany = [] { return QString("T1"); };
    w.picture("companypic")->click();
    EXPECT_EQ(w.company->text(), "T1");
    EXPECT_EQ(w.companyName->text(), "本店");
    w.bmonth->setText("10101");
    w.emonth->setText("10102");
    hdtest::screenshot(w, "invoices-getrecpseq2.png");
    w.picture("iimport")->click();
    EXPECT_EQ(s.said(), "S匯入完成");
    // Read apart: company T1, letters SA, first number 21861400, last number 21867899.
    EXPECT_EQ(s.text("SELECT titleno || rphead3 || init3 || final3 FROM RECPSEQ"), "T1SA2186140021867899");
    // An empty answer from the picker keeps T1 in the number box and clears the name beside it.
    w.pickCompany = [] { return QString(); };
    w.picture("companypic")->click();
    EXPECT_EQ(w.company->text(), "T1");
    EXPECT_TRUE(w.companyName->text().isEmpty());
    w.picture("iexit")->click();
    EXPECT_FALSE(w.isVisible());
}

TEST(Erecpupt, TicksAndWritesTheIssueFiles) {
    Site s;
    s.exec("UPDATE COMPANY SET idno = '12345678'");
    const std::string folder = s.dir.path().string() + "/";
    s.flags().setNmark("6", 149, 40, folder);
    Erecpupt w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "電子發票傳輸系統");
    w.picture("readbtn")->click();
    // T2 has no invoice number and is left out here, though the void window lists it. The fourth
    // column tells a sale from a top-up.
    EXPECT_EQ(rows(w.list), (std::vector<std::string>{"2024/05/20|A|T1|銷貨|AB00000001|1,234.50||",
                                                      "2024/05/20|A|P1|預收|AB00000002|200.00||"}));
    hdtest::tapAt(w.list, 0, 7);
    EXPECT_EQ(w.list->cellText(0, 7), "✔");
    w.picture("selectall")->click();  // the first row ticked: every row unticked
    EXPECT_EQ(w.list->cellText(0, 7), "");
    // The first row is unticked now, so the same picture ticks the rows again.
    w.picture("selectall")->click();
    EXPECT_EQ(w.list->cellText(1, 7), "✔");
    hdtest::screenshot(w, "invoices-erecpupt.png");
    // The folder missing: nothing written, which is said with the folder, and the list stays.
    s.flags().setNmark("6", 149, 40, folder + "gone/");
    // The folder does not exist, so both files fail: 0 written, 2 not written. The rows keep their
    // ticks, and the next press sends them without a new choice.
    w.picture("trsbtn")->click();
    EXPECT_EQ(s.said(), "W轉檔失敗!沒有寫入任何檔案(寫入0筆,未寫入2筆)\n無法寫入資料夾:" + folder + "gone");
    EXPECT_EQ(w.list->rowCount(), 2);
    s.flags().setNmark("6", 149, 40, folder);
    w.picture("trsbtn")->click();
    EXPECT_EQ(s.said(), "S轉檔完成!寫入2筆,未寫入0筆");
    // A completed transfer empties the list, so a second press has nothing to send again.
    EXPECT_EQ(w.list->rowCount(), 0);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(folder + "C0401_v31_AB00000001.xml")));
    EXPECT_TRUE(
        QFileInfo::exists(QString::fromStdString(folder + "C0401_v31_AB00000002.xml")));  // the top-up
    // The mark goes into the table the document came from: OUTP for a sale, PREOUT for a top-up.
    EXPECT_EQ(s.text("SELECT CAST(transmk AS INTEGER) FROM OUTP WHERE tradeno = 'T1'"), "1");
    EXPECT_EQ(s.text("SELECT CAST(transmk AS INTEGER) FROM PREOUT WHERE cashino = 'P1'"), "1");
    // Sent invoices are not left out of a new load; the check in column 6 tells that they were
    // sent.
    w.picture("readbtn")->click();
    EXPECT_EQ(w.list->cellText(0, 6), "✔");
    EXPECT_EQ(w.list->cellText(1, 6), "✔");
    w.voided->setChecked(true);  // a list of issued invoices is never sent as voided
    EXPECT_EQ(w.list->rowCount(), 0);
    w.picture("closebtn")->click();
    EXPECT_FALSE(w.isVisible());
}

// The provider's service on 127.0.0.1: answers each whole request with `body`, keeping the paths
// asked and the request bodies.
struct RangePage {
    QTcpServer server;
    QByteArray body;
    std::function<QByteArray(const QByteArray& sent)> answer;  // the reply to each request, when set;
                                                               // "DROP" closes without one
    QStringList asked;
    QList<QByteArray> sent;
    QByteArray location;  // when set, every answer is a redirect there
    // No port is named, so the system gives a free one and base() reports it. The address is a
    // parameter because one test needs a server that listens beyond 127.0.0.1.
    explicit RangePage(const QHostAddress& on = QHostAddress(QHostAddress::LocalHost)) {
        EXPECT_TRUE(server.listen(on));
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            QTcpSocket* c = server.nextPendingConnection();
            // A request may arrive in several pieces, so each connection collects its bytes in a
            // buffer of its own, which is freed together with the socket.
            auto* got = new QByteArray;
            QObject::connect(c, &QObject::destroyed, [got] { delete got; });
            QObject::connect(c, &QTcpSocket::readyRead, c, [this, c, got] {
                *got += c->readAll();
                const int end = got->indexOf("\r\n\r\n");
                if (end < 0) return;
                // Header names are not case sensitive, so the head is lowered before
                // content-length is searched for; the bytes in got stay as they were sent.
                const QByteArray head = got->left(end).toLower();
                const int at = head.indexOf("content-length:");
                // The name with its colon is 15 characters, so the number starts at at + 15 and
                // runs to the line's end. A request without this header, such as a GET, counts as
                // having a body of 0 bytes.
                const int length =
                    at < 0 ? 0 : head.mid(at + 15, head.indexOf("\r\n", at) - at - 15).trimmed().toInt();
                // The 4 covers the line ends between head and body. Until the announced length is
                // in, the slot returns and waits for the next piece.
                if (got->size() < end + 4 + length) return;
                // The address is the second word of the request line. It is noted before the
                // answer is chosen, so a dropped or redirected request counts as asked too.
                asked << QString::fromLatin1(got->split(' ').value(1));
                sent << got->mid(end + 4, length);
                const QByteArray body = answer ? answer(sent.last()) : this->body;
                if (body == "DROP") {
                    // The socket is cut without a byte of answer, which the caller meets as a lost
                    // connection.
                    c->abort();
                    return;
                }
                const QByteArray status =
                    location.isEmpty() ? "200 OK" : "302 Found\r\nLocation: " + location;
                // Announces the exact size and closes afterwards, so the client can tell that the
                // answer is whole and does not keep the connection for another request.
                c->write("HTTP/1.1 " + status + "\r\nContent-Type: text/html\r\nContent-Length: " +
                         QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                c->disconnectFromHost();
            });
        });
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(server.serverPort()) + "/einv/"; }
};

TEST(ProviderComponent, RangesOfTheCurrentAndTheNextPeriod) {
    Site s;
    // replyElement looks below the document element: INVOICEHEADER is found inside X, but not when
    // it is the document element itself, and a text that is not XML gives nothing.
    for (auto [xml, want] :
         {std::pair{"<R><REPLY>1</REPLY><X><INVOICEHEADER>AB</INVOICEHEADER></X></R>", "AB"},
          {"<INVOICEHEADER>AB</INVOICEHEADER>", "<none>"},  // the document element itself
          {"not xml", "<none>"}})
        EXPECT_EQ(replyElement(xml, "INVOICEHEADER").value_or("<none>"), want) << xml;
    RangePage page;
    page.body =
        "<?xml version=\"1.0\"?><ROOT><REPLY>1</REPLY><INVOICEHEADER> XY </INVOICEHEADER>"
        "<INVOICESTART>00000100 </INVOICESTART><INVOICEEND>00000149</INVOICEEND></ROOT>";
    const ProviderIdentity id{"1", "SELLER01", "POS01", "SN-9"};
    // The third argument chooses the period: false asks GetRecpno, true asks GetRecpnoNext.
    auto got = componentRange(page.base(), id, false, 5000);
    ASSERT_TRUE(got.has_value());
    // The blanks the provider puts around its texts are gone: ' XY ' and '00000100 ' come back as
    // XY and 00000100.
    EXPECT_EQ(got->cRecphead + got->cBno + got->cEno, "XY0000010000000149");
    got = componentRange(page.base(), id, true, 5000);
    EXPECT_EQ(page.asked, (QStringList{"/einv/unirecp/GetRecpno", "/einv/unirecp/GetRecpnoNext"}));
    // The identities travel in the body, never in the address.
    EXPECT_EQ(page.sent.value(0), "mode=1&sellerid=SELLER01&posid=POS01&possn=SN-9");
    // Three ways to end without a range: the provider says 0, it says 1 but sends no range, or the
    // XML breaks off.
    for (const char* refusal : {"<ROOT><REPLY>0</REPLY></ROOT>", "<ROOT><REPLY>1</REPLY></ROOT>", "<ROOT"}) {
        page.body = refusal;
        EXPECT_FALSE(componentRange(page.base(), id, false, 5000).has_value()) << refusal;
    }
    // The fetch window on the component route: 預取 asks for the next period.
    page.body =
        "<ROOT><REPLY>1</REPLY><INVOICEHEADER>XY</INVOICEHEADER><INVOICESTART>00000100</INVOICESTART>"
        "<INVOICEEND>00000149</INVOICEEND></ROOT>";
    // 6/98 at '2' sends the fetch to the provider's component, and 6/99 holds the address it
    // starts from.
    s.flags().setNmark("6", 98, 1, "2");
    s.flags().setNmark("6", 99, 50, page.base());
    Getrecpseq1 w;
    w.show();
    w.bmonth->setText("11303");
    w.emonth->setText("11304");
    w.prefetch->setChecked(true);
    w.picture("fetchbtn")->click();
    EXPECT_EQ(page.asked.last(), "/einv/unirecp/GetRecpnoNext");
    // The counter is the start less one, 100 - 1 = 99, and is shown without leading zeros.
    EXPECT_EQ(w.rphead->text() + w.nowcount->text(), "XY99");
}

TEST(ProviderRange, TheWebPageAnswersThePeriodsRange) {
    Site s;
    // The range is read behind NO: as letters, first and last number, parted by dashes. A text
    // that ends after the first number still gives a result, with an empty last number; a text
    // without NO: gives none.
    for (auto [reply, want] : {std::pair{"xx NO:AB-00000100-00000149-OK", "AB|00000100|00000149"},
                               {"no range here", "<none>"},
                               {"NO:AB-0000", "AB|0000|"}}) {
        const auto r = rangeFromReply(reply);
        EXPECT_EQ(r ? r->cRecphead + "|" + r->cBno + "|" + r->cEno : "<none>", want) << reply;
    }
    RangePage page;
    page.body = "<html><body><p>發票 NO:CD-00000000-00000049-OK</p></body></html>";
    // 9 January 2024 lies in the period of January and February, and the year goes out as 2024 -
    // 1911 = 113.
    const InvoicePeriod period = invoicePeriodOf(*Date::fromYmd(2024, 1, 9));
    const auto got = fetchWebRange(page.base(), period, 5000);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->cRecphead + got->cBno + got->cEno, "CD0000000000000049");
    EXPECT_EQ(page.asked, QStringList{"/einv/getrecpseq.aspx?y=113&bm=01&em=02"});
    // A file address is refused: the range is fetched over the web or not at all.
    EXPECT_FALSE(fetchWebRange("file:///etc/", period, 1000).has_value());
    // As every network call: plain http to another machine is never asked, a redirect is not
    // followed, and a reply beyond 1 MB is no answer.
    {
        RangePage other(QHostAddress(QHostAddress::AnyIPv4));
        other.body = page.body;
        const std::string elsewhere =
            "http://127.0.0.2:" + std::to_string(other.server.serverPort()) + "/einv/";
        EXPECT_FALSE(fetchWebRange(elsewhere, period, 2000).has_value());
        EXPECT_TRUE(other.asked.isEmpty());
        other.location = QByteArray::fromStdString(elsewhere) + "getrecpseq.aspx";
        EXPECT_FALSE(fetchWebRange(other.base(), period, 2000).has_value());
        // The one request is the first. The redirect points back to this same server, so following
        // it would have been counted as a second.
        EXPECT_EQ(other.asked.size(), 1);
    }
    // 2 << 20 bytes of filler are twice the limit, and a valid range stands behind them, so it is
    // the size that fails the answer.
    page.body = QByteArray(2 << 20, 'x') + "NO:CD-00000000-00000049-OK";
    EXPECT_FALSE(fetchWebRange(page.base(), period, 5000).has_value());
    page.body = "<html><body><p>發票 NO:CD-00000000-00000049-OK</p></body></html>";
    // The keypad through the installed fetch: an empty page is the failure message.
    s.flags().setNmark("6", 1, 1, "1");
    s.flags().setNmark("6", 98, 1, "1");
    s.flags().setNmark("6", 99, 50, page.base());
    // The keypad has no month boxes; the period it asks for comes from the business date.
    core::globals()._xtoday = *Date::fromYmd(2024, 1, 9);
    Recpadd w;
    w.show();
    w.key("fetchbtn")->click();
    EXPECT_EQ(w.bno->text(), "00000000");
    page.body = "";
    w.key("fetchbtn")->click();
    EXPECT_EQ(s.said(), "S讀取號碼有誤請檢查網路是否正常或是號碼已取完!");
    // The failed fetch leaves the range of the one before it in the boxes.
    EXPECT_EQ(w.eno->text(), "00000049");
}

// The whole file as bytes, for comparing it before and after. A file that cannot be opened reads
// as empty.
std::string fileText(const std::filesystem::path& p) {
    QFile f(QString::fromStdString(p.string()));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

// A new site's fill shows as not set, and an OK writes only what was typed or chosen: the places
// left as they opened keep their bytes, on file and in memory.
TEST(Setunimark, ShowsTheFillAsNotSetAndSavesOnlyWhatWasChanged) {
    Site s;
    const std::filesystem::path file = core::globals().settingsPath();
    // Taken before the first window opens, so that a write while opening would be noticed as well.
    const std::string before = fileText(file);
    {
        Setunimark w;
        w.show();
        EXPECT_EQ(w.windowTitle(), "汎宇介接設定");
        for (const ui::STextBox* b : {w.sellerId, w.posId, w.posSn}) EXPECT_EQ(b->text(), "");
        EXPECT_TRUE(w.test->isChecked());
        w.picture("okbtn")->click();
        EXPECT_EQ(s.said(), "S參數更新完成");
    }
    EXPECT_EQ(fileText(file), before);
    // The settings in memory are checked apart from the file: the 20 zeros of the fill are still
    // there although the boxes showed them as empty.
    EXPECT_EQ(core::globals().getNmark("5", 381, 20), std::string(20, '0'));
    {
        Setunimark w;
        w.show();
        w.sellerId->setText("SELLER123456");
        w.picture("closebtn")->click();  // nothing kept
    }
    // The typed seller number was dropped with the window: closing leaves the file as it was.
    EXPECT_EQ(fileText(file), before);
    Setunimark w;
    w.show();
    w.sellerId->setText("SELLER123456");
    w.posSn->setText("SN-0001");
    w.production->setChecked(true);
    hdtest::screenshot(w, "invoices-setunimark.png");
    w.picture("okbtn")->click();
    EXPECT_EQ(s.said(), "S參數更新完成");
    EXPECT_FALSE(w.isVisible());
    core::SettingsValues v;
    ASSERT_TRUE(core::SettingsFile::load(file, v).fromFile);
    // The same two texts are expected from the file just read back and from the settings in
    // memory, so a save that reaches one of them alone fails.
    for (const core::Flags* f : {&v.flags, &core::globals().flags}) {
        // The seller number has 10 places, so SELLER123456 is cut to SELLER1234. The 10 zeros
        // after it are the POS id, still holding its fill.
        EXPECT_EQ(f->getNmark("5", 381, 20), "SELLER12340000000000");  // the POS id untouched
        // The first place is the '1' of production, then come the 7 characters of SN-0001 and the
        // 23 blanks that fill up its 30 places.
        EXPECT_EQ(f->getNmark("6", 229, 31), "1SN-0001" + std::string(23, ' '));
    }
    const auto perms = std::filesystem::status(file).permissions();
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
    // A new window shows what was stored: the shortened seller number, and the POS id as empty
    // because its places still hold the fill.
    Setunimark again;
    EXPECT_EQ(again.sellerId->text(), "SELLER1234");
    EXPECT_EQ(again.posId->text(), "");
    EXPECT_TRUE(again.production->isChecked());
}

TEST(Getrecpseq1, FetchesFromThePageAndSavesAPrefetchedAllocation) {
    Site s;
    RangePage page;
    page.body = "<html><body>NO:QR-00000000-00000049-OK</body></html>";
    s.flags().setNmark("6", 98, 1, "1");
    s.flags().setNmark("6", 99, 50, page.base());
    // Builds a filled-in window on the heap, because it has to outlive the lambda. The tick is the
    // prefetch box, which the save stores as premark.
    auto open = [&](bool tick) {
        auto w = std::make_unique<Getrecpseq1>();
        w->show();
        w->company->text1->setText("T1");
        w->bmonth->setText("11301");
        w->emonth->setText("11302");
        w->prefetch->setChecked(tick);
        return w;
    };
    auto w = open(true);
    EXPECT_FALSE(w->rphead->isEnabled());  // 6/260 '0': only a fetch fills them
    EXPECT_EQ(w->companyName->text(), "本店");
    w->picture("fetchbtn")->click();
    EXPECT_EQ(page.asked, QStringList{"/einv/getrecpseq.aspx?y=113&bm=01&em=02"});
    EXPECT_EQ(w->rphead->text() + w->init->text() + w->final->text(), "QR0000000000000049");
    // The counter stands one below the start of the range, and for a start of 0 that is -1.
    EXPECT_EQ(w->nowcount->text(), "-1");
    hdtest::screenshot(*w, "invoices-getrecpseq1.png");
    w->picture("savebtn")->click();
    EXPECT_EQ(s.said(), "S匯入完成");
    EXPECT_FALSE(w->isVisible());
    // Read apart: number R00001, premark 1 and counter -1.
    EXPECT_EQ(s.text("SELECT tradeno || premark || nowcount2 FROM RECPSEQ"), "R000011-1");
    // The number of the prefetched allocation is also kept in setting 6/261, padded to its 10
    // places.
    EXPECT_EQ(core::globals().getNmark("6", 261, 10), "R00001    ");
    // The same range again: refused, and the window closes all the same.
    s.messages();
    w = open(false);
    w->picture("fetchbtn")->click();
    w->picture("savebtn")->click();
    const auto said = s.messages();
    // Both messages have to be there before they are indexed. The duplicate is reported first, and
    // the closing message follows even though no row was added.
    ASSERT_EQ(said.size(), 2u);
    EXPECT_NE(said[0].find("重複不匯入"), std::string::npos);
    EXPECT_EQ(said[1], "S匯入完成");
    EXPECT_EQ(s.text("SELECT COUNT(*) FROM RECPSEQ"), "1");
    w = open(false);
    // January to March is longer than the two-month pair 11301 to 11302 that was accepted above,
    // so the save is refused and the window stays for correction.
    w->emonth->setText("11303");
    w->picture("savebtn")->click();
    EXPECT_EQ(s.said(), "S起迄月份輸入有誤,請檢查");
    EXPECT_TRUE(w->isVisible());
}

TEST(Getrecpseq1, RefusesACounterOutsideTheRangeAtTheSave) {
    Site s;
    s.flags().setNmark("6", 260, 1, "1");  // the track and range typed
    // Makes a new window for each case and hands it back, so that the caller can see whether the
    // save closed it. The company, months and letters are fixed, which leaves the range and the
    // counter to decide.
    auto save = [](const char* init, const char* final, const char* counter) {
        auto w = std::make_unique<Getrecpseq1>();
        w->show();
        w->company->text1->setText("T1");
        w->bmonth->setText("11305");
        w->emonth->setText("11306");
        w->rphead->setText("AB");
        w->init->setText(init);
        w->final->setText(final);
        w->nowcount->setText(counter);
        w->picture("savebtn")->click();
        return w;
    };
    struct Case {
        const char *init, *final, *counter, *said;
    };
    // The counter may lie from the start less one up to the end: for 101 to 150 that is 100 to
    // 150, so 0 and 151 are refused. A start of 0 makes -1 the lowest, so -2 is refused. An empty
    // counter has a message of its own, and in the last case the reversed range is told before the
    // counter is looked at.
    const Case cases[] = {
        {"00000101", "00000150", "00000000", "W目前號碼須介於起始號碼-1(00000100)與終止號碼(00000150)之間"},
        {"00000101", "00000150", "00000151", "W目前號碼須介於起始號碼-1(00000100)與終止號碼(00000150)之間"},
        {"00000000", "00000049", "-2", "W目前號碼須介於起始號碼-1(-1)與終止號碼(00000049)之間"},
        {"00000101", "00000150", "", "W目前號碼請填入起始號碼-1"},
        {"00000150", "00000101", "00000100", "W發票終止號碼不可小於啟始號碼"},
    };
    for (const Case& c : cases) {
        // Names the case in a failure's output, since the loop would otherwise report the same
        // line for each of them.
        SCOPED_TRACE(std::string(c.init) + "~" + c.final + " " + c.counter);
        const auto w = save(c.init, c.final, c.counter);
        EXPECT_EQ(s.said(), c.said);
        EXPECT_TRUE(w->isVisible());  // to be corrected, nothing stored
        EXPECT_EQ(s.text("SELECT COUNT(*) FROM RECPSEQ"), "0");
    }
    // Within the range it is stored as typed.
    const auto w = save("00000101", "00000150", "00000120");
    EXPECT_EQ(s.said(), "S匯入完成");
    // The one counter box fills both tracks: 00000120 lies within 100 to 150 and is stored for 3
    // and 2 alike.
    EXPECT_EQ(s.text("SELECT nowcount3 || '/' || nowcount2 FROM RECPSEQ"), "00000120/00000120");
}

// Whether the browser engine's library is mapped into this process.
bool engineMapped() {
    // Linux lists the files mapped into a process here, so searching for the library's name tells
    // whether the engine is loaded. If the list cannot be opened the answer is false.
    QFile maps("/proc/self/maps");
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

// The text the page shows once it holds `want` (waiting for the engine), else what it showed last.
QString pageTextWith(ui::WebPage& page, const QString& want) {
    // The page may hand over its text after the 5 seconds of one try, or even after this function
    // has returned, so the callback writes to shared objects and not to locals.
    auto last = std::make_shared<QString>();
    (void)QTest::qWaitFor(
        [&] {
            // A new flag for each try keeps a late callback of an earlier one from ending this
            // wait.
            auto done = std::make_shared<bool>(false);
            page.pageText([last, done](const QString& t) {
                *last = t;
                *done = true;
            });
            (void)QTest::qWaitFor([done] { return *done; }, 5000);
            return last->contains(want);
        },
        60000);
    return *last;
}

// Without the page module (not beside this test program): the desktop's browser, as before.
TEST(Erecpup, WithoutTheModuleOpensThePortalInTheBrowser) {
    Site s;
    // This test needs a process in which the page module has not been loaded yet, so it stands
    // before the one that loads it. The assertion tells when that order is broken.
    ASSERT_FALSE(ui::webPageModuleLoaded());
    ui::setWebPageFolder({});
    QStringList opened;
    // Takes the place of the desktop's browser: the address is noted, and true reports it as
    // opened.
    ui::setUrlOpener([&](const QString& a) {
        opened << a;
        return true;
    });
    s.flags().setNmark("6", 99, 50, "https://einv.example/pos/");
    onModal<Erecpup>([](Erecpup& w) {
        EXPECT_EQ(w.windowTitle(), "電子發票傳輸作業");
        EXPECT_EQ(w.page, nullptr);
        EXPECT_TRUE(w.status->text().startsWith("加值中心網頁已在瀏覽器開啟(網頁元件無法載入:"));
        EXPECT_TRUE(w.status->text().endsWith("libhdwebpage.so):"));
        w.picture("closebtn")->click();
    });
    ui::openWindow("erecpup", nullptr);
    // The portal's page name is put behind the base address of setting 6/99.
    EXPECT_EQ(opened, QStringList{"https://einv.example/pos/webrecphk.aspx"});
    // A blank address is the page alone, which names no web site: refused, and said.
    s.flags().setNmark("6", 99, 50, "");
    EXPECT_EQ(Erecpup::portalAddress(), "webrecphk.aspx");
    onModal<Erecpup>([](Erecpup& w) {
        EXPECT_TRUE(w.status->text().startsWith("無法開啟加值中心網頁,請檢查網站位址"));  // not "opened"
        w.picture("closebtn")->click();
    });
    ui::openWindow("erecpup", nullptr);
    EXPECT_EQ(s.said(), "S無法開啟網頁:webrecphk.aspx");
    // Still the one address of the first part: the blank base was refused before the opener was
    // called.
    EXPECT_EQ(opened.size(), 1);
    // The opener refers to opened, which ends with the test, so an empty one takes it out.
    ui::setUrlOpener({});
}

// The portal page inside the window: the engine loaded only now, the provider's page served on
// 127.0.0.1, and the system's own page for an address that cannot be reached.
TEST(Erecpup, ShowsThePortalPageInsideTheWindow) {
    Site s;
    // The page module is looked for beside the test programs, which is what lets this window show
    // the page itself and not fall back on the browser.
    ui::setWebPageFolder(QString::fromStdString(hdtest::binDir().string()));
    QStringList outside;
    ui::setUrlOpener([&](const QString& a) {
        outside << a;
        return true;
    });
    RangePage portal;
    portal.body =
        "<html><head><meta "
        "charset=\"utf-8\"></head><body><h1>加值中心</h1><p>發票傳輸作業頁</p></body></html>";
    s.flags().setNmark("6", 99, 50, portal.base());
    EXPECT_FALSE(ui::webPageModuleLoaded());
    EXPECT_FALSE(engineMapped());  // starting the windows did not pay for the engine
    onModal<Erecpup>([&](Erecpup& w) {
        ASSERT_NE(w.page, nullptr) << w.pageWhy.toStdString();
        EXPECT_TRUE(w.page->widget()->isVisible());
        EXPECT_FALSE(w.status->isVisible());
        // The text is there once the engine has loaded the page, so it is waited for and not read
        // at once.
        const QString t = pageTextWith(*w.page, "發票傳輸作業頁");
        EXPECT_TRUE(t.contains("加值中心")) << t.toStdString();
        hdtest::screenshot(w, "invoices-erecpup.png");
        w.picture("closebtn")->click();
    });
    ui::openWindow("erecpup", nullptr);
    EXPECT_TRUE(ui::webPageModuleLoaded());
    // Opening the window is what loaded the engine, and it is still mapped after the window has
    // closed.
    EXPECT_TRUE(engineMapped());
    EXPECT_EQ(portal.asked.value(0), "/einv/webrecphk.aspx");
    // Nothing listens there (a port just let go): the system's page names the address.
    quint16 closed = 0;
    {
        // The system gives out a free port, its number is kept, and the end of the block closes
        // the server, so a connection to that port is refused and does not hang.
        QTcpServer gone;
        ASSERT_TRUE(gone.listen(QHostAddress::LocalHost));
        closed = gone.serverPort();
    }
    const QString nowhere = QString("http://127.0.0.1:%1/einv/").arg(closed);
    s.flags().setNmark("6", 99, 50, nowhere.toStdString());
    onModal<Erecpup>([&](Erecpup& w) {
        ASSERT_NE(w.page, nullptr);
        const QString t = pageTextWith(*w.page, "無法連上加值中心網頁");
        EXPECT_TRUE(t.contains(nowhere + "webrecphk.aspx")) << t.toStdString();
        // The engine's own name for the error comes along in the system's page, beside the address
        // and the words for connecting again.
        EXPECT_TRUE(t.contains("ERR_CONNECTION_REFUSED")) << t.toStdString();
        EXPECT_TRUE(t.contains("重新連線"));
        hdtest::screenshot(w, "invoices-erecpup-unreachable.png");
        w.picture("closebtn")->click();
    });
    ui::openWindow("erecpup", nullptr);
    // A blank base address names no web site: the same page, and no request leaves.
    s.flags().setNmark("6", 99, 50, "");
    onModal<Erecpup>([&](Erecpup& w) {
        const QString t = pageTextWith(*w.page, "無法連上加值中心網頁");
        EXPECT_TRUE(t.contains("webrecphk.aspx")) << t.toStdString();
        // Unlike the unreachable address above, a blank one comes without the words for connecting
        // again.
        EXPECT_FALSE(t.contains("重新連線"));
        w.picture("closebtn")->click();
    });
    ui::openWindow("erecpup", nullptr);
    // The portal was asked in the first part; neither the unreachable nor the blank address led
    // back to it.
    EXPECT_EQ(portal.asked.filter("webrecphk").size(), 1);  // the engine may ask for the site's icon too
    EXPECT_TRUE(outside.isEmpty());                         // nothing went to an outside browser
    ui::setUrlOpener({});
}

// An address on 127.0.0.1 that takes the connection and never answers: the window shows that the
// page loads, from which address, with 取消; after the page's wait it names the address as not
// answering, and 取消 ends another such wait at once.
TEST(Erecpup, APageThatNeverAnswersIsSaidAfterTheWaitAndCanBeCancelled) {
    Site s;
    ui::setWebPageFolder(QString::fromStdString(hdtest::binDir().string()));
    // Shortened to 2 seconds so that the test does not sit through the ordinary wait; the message
    // checked below names the same 2 seconds.
    ui::setWebPageWaitMs(2000);
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    int taken = 0;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (silent.hasPendingConnections()) {
            // The connection is accepted and left silent, so the page has to run into its wait and
            // not into a refused connection.
            silent.nextPendingConnection();  // held open, read never, answered never
            ++taken;
        }
    });
    const QString address = QString("http://127.0.0.1:%1/einv/webrecphk.aspx").arg(silent.serverPort());
    s.flags().setNmark("6", 99, 50,
                       QString("http://127.0.0.1:%1/einv/").arg(silent.serverPort()).toStdString());
    onModal<Erecpup>([&](Erecpup& w) {
        ASSERT_NE(w.page, nullptr) << w.pageWhy.toStdString();
        // The waiting panel need not be up together with the window, so it is waited for, with up
        // to 30 seconds allowed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.waiting->isVisible(); }, 30000));
        EXPECT_EQ(w.waitAddress->text(), address);
        QPushButton* cancel = w.waiting->findChild<QPushButton*>("cancelload");
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), "取消");
        hdtest::screenshot(w, "invoices-erecpup-waiting.png");
        const QString t = pageTextWith(*w.page, "沒有回應");
        EXPECT_TRUE(t.contains("無法連上加值中心網頁")) << t.toStdString();
        EXPECT_TRUE(t.contains(address)) << t.toStdString();
        EXPECT_TRUE(t.contains("網址在 2 秒內沒有回應")) << t.toStdString();
        // The panel gives way once the wait has ended in the error page.
        EXPECT_FALSE(w.waiting->isVisible());
        EXPECT_GE(taken, 1);
        hdtest::screenshot(w, "invoices-erecpup-noanswer.png");
        // Again, and 取消 long before the wait is over.
        ui::setWebPageWaitMs(0);
        // The page holds a wait of its own in waitMs, so the value is handed to it before the
        // address is opened again. The 0 set just before puts the ordinary wait back, which the
        // elapsed time has to stay under.
        w.page->waitMs = ui::webPageWaitMs();
        w.page->open(address);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.waiting->isVisible(); }, 10000));
        // Started just before the click, so that it measures the cancel and not the time until the
        // panel came up.
        QElapsedTimer clock;
        clock.start();
        cancel->click();
        const QString c = pageTextWith(*w.page, "已取消開啟");
        EXPECT_TRUE(c.contains(address)) << c.toStdString();
        EXPECT_LT(clock.elapsed(), ui::webPageWaitMs());
        EXPECT_FALSE(w.waiting->isVisible());
        w.picture("closebtn")->click();
    });
    ui::openWindow("erecpup", nullptr);
    ui::setWebPageWaitMs(0);
}

// The leaf elements of a message in document order as "name=text", the declaration first.
std::vector<std::string> leaves(const std::string& xml) {
    // The reader does not deliver the declaration as an element, so it is cut from the text
    // itself, closing mark included.
    std::vector<std::string> out{xml.substr(0, xml.find("?>") + 2)};
    // A message has to be one line; a line break shows up as an extra entry and fails the
    // comparison.
    if (xml.find('\n') != std::string::npos) out.push_back("@many lines");
    QXmlStreamReader r(QByteArray::fromStdString(xml));
    QString name, text;
    bool leaf = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            name = r.name().toString();
            text.clear();
            leaf = true;
        } else if (r.isCharacters()) {
            // The reader may deliver one text in several pieces, so they are added up until the
            // element ends.
            text += r.text();
        } else if (r.isEndElement()) {
            // A start sets the flag and the next end clears it, so the ends of the enclosing
            // elements, which come after a child's end, add no entry.
            if (leaf) out.push_back((name + "=" + text).toStdString());
            leaf = false;
        }
    }
    // Broken XML is reported as an entry of its own, after the elements read up to there.
    if (r.hasError()) out.push_back("@error " + r.errorString().toStdString());
    return out;
}

// Adds to the documents of Site a sale to a business with two kinds of tax, two voided sales that
// differ in whether their issue went up, and the identities the messages carry.
struct UploadSite : Site {
    UploadSite() {
        // The blanks at both ends and the signs in the name are there to see it trimmed and
        // escaped in the message.
        exec("INSERT INTO GOODS (goodno, goodname) VALUES ('G2', ' 咖啡 & <茶> ')");
        // T3: a printed, donated invoice to a business, one zero-rated and one taxable line.
        exec(
            "INSERT INTO OUTP (tradeno, tradedate, tradetime, recpno, idno, ctmno, taxrate, chkcode, "
            "tamount, tax, "
            "amount, tax3, saleamo, freeamo, zeroamo, carryid, loveid, donamark, prtmark, schno) VALUES "
            "('T3', "
            "'2024-05-20', '09:05', 'AB00000003', '12345678', 'NONE', 0, '0042', 315.5, 15, 300.5, 15.025, "
            "200.5, "
            "0, 100, '/ABC+12', '8585', 1, 1, 'A')");
        // TZ makes the first line zero-rated; the second has an empty dtype and counts as taxable.
        // The first line's amount is 1.5 x 10.125 = 15.1875, which the message carries as 15.19.
        // GX has no row in GOODS, so its name stays empty.
        exec(
            "INSERT INTO OPITEM (tradeno, pkno, line_no, goodno, tradeqty, tax2price, dtype) VALUES "
            "('T3', '1', 1, 'G2', 1.5, 10.125, 'TZ'), ('T3', '2', 2, 'GX', 2, 5, '')");
        // Voids: T4 whose issue was uploaded, T5 whose issue never was.
        exec(
            "INSERT INTO OUTP (tradeno, tradedate, recpno, outmark, transmk, brecpdate, btime, badrem) "
            "VALUES "
            "('T4', '2024-05-20', 'AB00000004', 1, 1, '2024-05-21', '11:20', '開錯 <重開>'), "
            "('T5', '2024-05-20', 'AB00000005', 1, 0, '2024-05-21', '11:30', 'x')");
        flags().setNmark("", 250, 1, "2");
        flags().setNmark("", 251, 1, "3");
        // These are the places the settings window writes: 229 the production switch, 230 to 259
        // the serial number, 381 to 390 the seller and 391 to 400 the POS id.
        flags().setNmark("6", 229, 1, "1");
        flags().setNmark("5", 381, 10, "SELLER01");
        flags().setNmark("5", 391, 10, "POS01");
        flags().setNmark("6", 230, 30, "SN-9");
    }
};

// A fixed clock, so that the time stamps in D4 and SYSTIME can be written out in full.
const QDateTime kNow(QDate(2024, 5, 20), QTime(14, 3, 9));

TEST(ProviderUpload, TheIssueAndVoidMessages) {
    UploadSite s;
    const ProviderIdentity id = ProviderIdentity::fromSettings();
    const Decimals d = decimalsInForce();
    // A consumer sale of a member without a name, on a carrier.
    s.exec(
        "UPDATE OUTP SET tradetime = '10:15', carryid = '/ABC+12', chkcode = '1234', taxrate = 5, "
        "tamount = 1234.5, tax3 = 58.786 WHERE tradeno = 'T1'");
    // What the message makes of this row: no buyer number becomes ten zeros, 10:15 gets its
    // seconds, the tax rate 5 is written as 0.05 and the tax of 58.786 is rounded to 58.79.
    auto sale = readXmlSale(s.data(), "T1");
    ASSERT_TRUE(sale.has_value());
    EXPECT_EQ(leaves(providerIssueXml(*sale, id, d, kNow)),
              (std::vector<std::string>{"<?xml version='1.0' encoding='utf-8'?>",
                                        "A1=C0401",
                                        "A2=AB00000001",
                                        "A3=2024-05-20",
                                        "A4=10:15:00",
                                        "A5=0000000000",
                                        "A6=0000",
                                        "A22=07",
                                        "A24=0",
                                        "A25=3J0002",
                                        "A26=/ABC+12",
                                        "A27=/ABC+12",
                                        "A28=N",
                                        "A29=",
                                        "A30=1234",
                                        "B1=001",
                                        "B2=",
                                        "B3=2.00",
                                        "B5=0.000",
                                        "B6=0.00",
                                        "B7=001",
                                        "B13=1",
                                        "C1=0",
                                        "C2=0",
                                        "C3=0",
                                        "C4=1",
                                        "C5=0.05",
                                        "C6=58.79",
                                        "C7=1234.50",
                                        "D1=SELLER01",
                                        "D2=SN-9",
                                        "D3=POS01",
                                        "D4=2024-05-20 14:03:09"}));
    // Printed and donated, to a business, a zero-rated and a taxable line; text escaped.
    sale = readXmlSale(s.data(), "T3");
    // T3 is printed and donated: its carrier is left out of A25 to A27, while A29 keeps the
    // donation code. Its tax rate is stored as 0, yet C5 says 0.05.
    const std::string issue = providerIssueXml(*sale, id, d, kNow);
    EXPECT_NE(issue.find("咖啡 &amp; &lt;茶&gt;"), std::string::npos);
    const std::vector<std::string> got = leaves(issue);
    // Names repeat where an invoice has two lines, so each wanted entry is looked for anywhere in
    // the list, whatever its order. The sale of 200.5 goes out as 201 and the tax of 15.025 as
    // 15.03.
    for (const char* want :
         {"A5=12345678", "A6=0000",  "A24=0",          "A25=",    "A26=",      "A27=",     "A28=Y",
          "A29=8585",    "A30=0042", "B2=咖啡 & <茶>", "B3=1.50", "B5=10.125", "B6=15.19", "B13=2",
          "B1=002",      "B2=",      "B13=1",          "C1=201",  "C3=100",    "C4=1",     "C5=0.05",
          "C6=15.03"})
        EXPECT_NE(std::find(got.begin(), got.end(), want), got.end()) << want;
    // Every line zero-rated, every line tax-free.
    for (auto [dtype, kind] : {std::pair{"TZ", "C4=2"}, {"TN", "C4=3"}}) {
        // Both lines get the same dtype, which turns C4 from the 1 of the mixed invoice into 2 for
        // zero-rated or 3 for tax-free.
        s.exec("UPDATE OPITEM SET dtype = ? WHERE tradeno = 'T3'", {std::string(dtype)});
        const auto lines = leaves(providerIssueXml(*readXmlSale(s.data(), "T3"), id, d, kNow));
        EXPECT_NE(std::find(lines.begin(), lines.end(), kind), lines.end()) << dtype;
    }
    // The cancel date and time come from brecpdate and btime, 2024-05-21 11:20, while INVOICE_DATE
    // still names the day of the sale.
    EXPECT_EQ(leaves(providerVoidXml(*readXmlSale(s.data(), "T4"), id, kNow)),
              (std::vector<std::string>{"<?xml version='1.0' encoding='utf-8'?>", "INVOICE_CODE=C0501",
                                        "POSSN=SN-9", "POSID=POS01", "INVOICE_NUMBER=AB00000004",
                                        "INVOICE_DATE=2024-05-20", "BUYERID=0000000000", "SELLERID=SELLER01",
                                        "CANCEL_DATE=2024-05-21", "CANCEL_TIME=11:20:00",
                                        "CANCEL_REASON=開錯 <重開>", "SYSTIME=2024-05-20 14:03:09"}));
}

TEST(ProviderUpload, RepliesSorted) {
    using O = UploadOutcome;
    struct Case {
        std::optional<std::string> reply;
        bool voided;
        O want;
        std::string code, message;
    };
    // E02 means already uploaded for an issue, E07 for a void. E02 under a void is a failure, and
    // so is E02 with a reply of 0 in place of -1. An accepted reply drops the code that came
    // along, and a line break in the message becomes one blank.
    for (const Case& c : std::vector<Case>{
             {"<R><REPLY> 1 </REPLY><ERROR_CODE>X</ERROR_CODE></R>", false, O::Accepted, "", ""},
             {"<R><A><REPLY>-1</REPLY></A><ERROR_CODE>E02</ERROR_CODE><MESSAGE>重複\r\n上傳</MESSAGE></R>",
              false, O::AlreadyUploaded, "E02", "重複 上傳"},
             {"<R><REPLY>-1</REPLY><ERROR_CODE>E02</ERROR_CODE></R>", true, O::Failed, "E02", ""},
             {"<R><REPLY>-1</REPLY><ERROR_CODE>E07</ERROR_CODE></R>", true, O::AlreadyUploaded, "E07", ""},
             {"<R><REPLY>-1</REPLY><ERROR_CODE>E99</ERROR_CODE><MESSAGE>格式</MESSAGE></R>", false, O::Failed,
              "E99", "格式"},
             {"<R><REPLY>0</REPLY><ERROR_CODE>E02</ERROR_CODE></R>", false, O::Failed, "E02", ""},
             {"<REPLY>1</REPLY>", false, O::Failed, "", ""},  // the document element is not read
             {"not xml", false, O::Failed, "", ""},
             {std::nullopt, false, O::Failed, "", "未收到回覆"}}) {
        const UploadReply r = sortUploadReply(c.reply, c.voided);
        EXPECT_EQ(r.outcome, c.want) << c.reply.value_or("<none>");
        EXPECT_EQ(r.code + "|" + r.message, c.code + "|" + c.message) << c.reply.value_or("<none>");
    }
    // Plain http to another machine is never used: the identities would travel in the clear.
    EXPECT_FALSE(componentUpload("http://192.0.2.1/einv/", "1", "<Invoice/>", 1000).has_value());
    EXPECT_FALSE(componentUpload("file:///tmp/", "1", "<Invoice/>", 1000).has_value());
}

TEST(Erecpup1, UploadsTheTickedInvoicesAndMarksTheAccepted) {
    UploadSite s;
    RangePage provider;
    s.flags().setNmark("6", 99, 50, provider.base());
    // T1 and the top-up P1 accepted, T3 already there, anything else lost on the way.
    QStringList modes;
    std::string topUp;  // the message of the top-up's invoice
    // The top-up gets its time, check code and amounts here, as its message is compared in full
    // below.
    s.exec("UPDATE PREOUT SET tradetime = '12:00', chkcode = '0077', tax2price = 200, saleamo = 200");
    // This text becomes the name on the single line of the top-up's message, B2.
    s.flags().setNmark("5", 123, 24, "儲值金");
    provider.answer = [&](const QByteArray& sent) -> QByteArray {
        // The body is a web form with the fields mode and xml. The xml is percent-encoded and has
        // to be decoded in full before it can be parsed below.
        const QUrlQuery form(QString::fromLatin1(sent));
        modes << form.queryItemValue("mode");
        const QString xml = form.queryItemValue("xml", QUrl::FullyDecoded);
        if (xml.contains("AB00000002")) topUp = xml.toStdString();
        if (xml.contains("AB00000001") || xml.contains("AB00000002") || xml.contains("AB00000004"))
            return "<R><REPLY>1</REPLY></R>";
        if (xml.contains("AB00000003"))
            return "<R><REPLY>-1</REPLY><ERROR_CODE>E02</ERROR_CODE><MESSAGE>已存在</MESSAGE></R>";
        // T6 falls through to here: its number matches none of the answers above, so the
        // connection is cut and the upload gets no reply.
        return "DROP";
    };
    s.exec(
        "INSERT INTO OUTP (tradeno, tradedate, recpno, schno) VALUES ('T6', '2024-05-20', 'AB00000006', "
        "'B')");
    std::vector<QString> shown;
    Erecpup1 w;
    // Takes the place of the summary's own display and keeps the text for comparison.
    w.showSummary = [&](const QString& t) { shown.push_back(t); };
    w.show();
    EXPECT_EQ(w.windowTitle(), "發票上傳作業");
    EXPECT_EQ(w.dates->xbeginno->text(), "2024/05/20");
    w.picture("readbtn")->click();
    // T2 has no invoice number, and T4 and T5 are voided, so four rows are left. The boxes in the
    // first column start unticked.
    EXPECT_EQ(rows(w.list),
              (std::vector<std::string>{"☐|2024/05/20||A|T1|AB00000001|0.00|0.00|0.00|☐|☐",
                                        "☐|2024/05/20|12345678|A|T3|AB00000003|15.00|300.50|315.50|☐|☑",
                                        "☐|2024/05/20||B|T6|AB00000006|0.00|0.00|0.00|☐|☐",
                                        "☐|2024/05/20||A|P1|AB00000002|0.00|200.00|200.00|☐|☐"}));
    // Nothing ticked: the summary all the same, every count 0.
    w.picture("upload")->click();
    const QString zero = "上傳成功:         0\r已上傳過:         0\r上傳失敗:         0\r共處理         0";
    ASSERT_EQ(shown.size(), 1u);
    // The counts are right-aligned in 10 places, and an upload without ticks still reports.
    EXPECT_EQ(shown[0], zero);
    w.picture("allchoice")->click();
    hdtest::screenshot(w, "invoices-erecpup1.png");
    w.picture("upload")->click();
    ASSERT_EQ(shown.size(), 2u);
    // A line per invoice, then the counts: T1 and P1 accepted, T3 already there, T6 without an
    // answer, 2 + 1 + 1 = 4.
    EXPECT_EQ(shown[1],
              "AB00000001;T1;\rAB00000003;T3;E02已存在\rAB00000006;T6;未收到回覆\rAB00000002;P1;\r"
              "上傳成功:         2\r已上傳過:         1\r上傳失敗:         1\r共處理         4");
    // The top-up's invoice through the sale's message: the amount paid on one line.
    EXPECT_EQ(leaves(topUp), (std::vector<std::string>{"<?xml version='1.0' encoding='utf-8'?>",
                                                       "A1=C0401",
                                                       "A2=AB00000002",
                                                       "A3=2024-05-20",
                                                       "A4=12:00:00",
                                                       "A5=0000000000",
                                                       "A6=0000",
                                                       "A22=07",
                                                       "A24=0",
                                                       "A25=",
                                                       "A26=",
                                                       "A27=",
                                                       "A28=N",
                                                       "A29=",
                                                       "A30=0077",
                                                       "B1=001",
                                                       "B2=儲值金",
                                                       "B3=1.00",
                                                       "B5=200.000",
                                                       "B6=200.00",
                                                       "B7=001",
                                                       "B13=1",
                                                       "C1=200",
                                                       "C2=0",
                                                       "C3=0",
                                                       "C4=1",
                                                       "C5=0.05",
                                                       "C6=0.00",
                                                       "C7=200.00",
                                                       "D1=SELLER01",
                                                       "D2=SN-9",
                                                       "D3=POS01",
                                                       "D4=" + topUp.substr(topUp.find("<D4>") + 4, 19)}));
    EXPECT_EQ(s.text("SELECT CAST(transmk AS INTEGER) FROM PREOUT WHERE cashino = 'P1'"), "1");
    modes.removeDuplicates();  // the network layer may send again on a dropped connection
    EXPECT_EQ(modes, QStringList{"1"});
    // Each request carries the seller's number in its body; the addresses compared in the next
    // line are bare.
    for (const QByteArray& b : provider.sent) EXPECT_NE(b.indexOf("SELLER01"), -1);
    for (const QString& path : provider.asked) EXPECT_EQ(path, "/einv/unirecp/UpRecp_or_BadRecp");
    // Only the accepted one marked; the list keeps what it was loaded with.
    EXPECT_EQ(s.text("SELECT group_concat(tradeno || CAST(transmk AS INTEGER)) FROM (SELECT tradeno, transmk "
                     "FROM OUTP WHERE tradeno IN ('T1', 'T3', 'T6') ORDER BY tradeno)"),
              "T11,T30,T60");
    // T1 is marked in the table by now, but the list is not read again after an upload.
    EXPECT_EQ(w.list->cellText(0, 9), "☐");
    // The kind switched after the load: every row read again fails and nothing is sent.
    const int asked = provider.asked.size();
    w.voided->setChecked(true);
    w.picture("upload")->click();
    EXPECT_EQ(shown.back(), zero);
    EXPECT_EQ(provider.asked.size(), asked);
    // Voids: only those whose issue went up; a range with none leaves the list.
    w.picture("readbtn")->click();
    // T5 is missing: its issue was not uploaded, so the provider has nothing to void.
    EXPECT_EQ(rows(w.list), (std::vector<std::string>{"☐|2024/05/20|||T4|AB00000004|0.00|0.00|0.00|☐|☐"}));
    hdtest::tapAt(w.list, 0, 0);
    w.picture("upload")->click();
    EXPECT_EQ(shown.back().section('\r', 0, 0), "AB00000004;");
    // A void has a mark of its own, btransmk, beside the transmk of the issue.
    EXPECT_EQ(s.text("SELECT CAST(btransmk AS INTEGER) FROM OUTP WHERE tradeno = 'T4'"), "1");
    // Accepted while another station gave the sale another number: the number sent is not marked
    // on it; and an answer far too long is no answer.
    s.exec("UPDATE OUTP SET outmark = 0, transmk = 0 WHERE tradeno = 'T1'");
    // The number changes while the request is under way, between the reading of the sale and the
    // setting of its mark, which is when another station could get in.
    provider.answer = [&](const QByteArray&) -> QByteArray {
        s.exec("UPDATE OUTP SET recpno = 'AB00000009' WHERE tradeno = 'T1'");
        return "<R><REPLY>1</REPLY></R>";
    };
    w.inForce->setChecked(true);
    w.picture("readbtn")->click();
    hdtest::tapAt(w.list, 0, 0);
    w.picture("upload")->click();
    // The upload counts as a success although the mark could not be set, and the line says so:
    // AB00000001 is with the provider, while T1 now carries AB00000009.
    EXPECT_EQ(shown.back().section('\r', 0, 1), "AB00000001;T1;已上傳,未能寫入上傳記號\r上傳成功:         1");
    EXPECT_EQ(s.text("SELECT CAST(transmk AS INTEGER) FROM OUTP WHERE tradeno = 'T1'"), "0");
    // The answer is well-formed and says 1, but the 3 << 20 blanks make it 3 MB long, so its
    // length alone fails it.
    provider.answer = [](const QByteArray&) {
        return "<R><REPLY>1</REPLY>" + QByteArray(3 << 20, ' ') + "</R>";
    };
    // The row is still ticked, and the sale is read anew for the upload, so the line names the new
    // number AB00000009.
    w.picture("upload")->click();
    EXPECT_EQ(shown.back().section('\r', 0, 0), "AB00000009;T1;未收到回覆");
    w.voided->setChecked(true);
    w.picture("readbtn")->click();
    w.dates->xbeginno->setText("2024/06/01");
    w.dates->xendno->setText("2024/06/02");
    // No document falls in these June days: the message comes, and the one row of the load before
    // is kept.
    w.picture("readbtn")->click();
    EXPECT_EQ(s.said(), "S查無資料");
    EXPECT_EQ(w.list->rowCount(), 1);
    w.picture("allcancel")->click();
    EXPECT_EQ(w.list->cellText(0, 0), "☐");
    w.picture("clearbtn")->click();
    EXPECT_EQ(w.list->rowCount(), 0);
    w.picture("closebtn")->click();
    EXPECT_FALSE(w.isVisible());
}

// Presses the keypad character by character: '<' is the backspace, other characters the key named
// by their upper-case form. Whether A or a is written depends on keycaps, not on the case given
// here. A failed ASSERT leaves this helper but not the test that called it.
void keys(Recpadd& w, const QString& typed) {
    for (QChar c : typed) {
        QPushButton* k = w.key(c == '<' ? QString("keybs") : QString("key") + c.toUpper());
        ASSERT_TRUE(k && k->isVisible()) << c.toLatin1();
        k->click();
    }
}

TEST(Recpadd, KeysWriteIntoTheBoxLastTouched) {
    Site s;
    Recpadd w;
    w.show();
    EXPECT_FALSE(w.key("fetchbtn")->isVisible());  // no provider
    keys(w, "12");                                 // no box had the focus yet
    EXPECT_TRUE(w.bno->text().isEmpty());
    w.recphead->setFocus();
    // The keypad writes into the box that last got the focus, so the focus event has to be handled
    // before the first key is pressed.
    QApplication::processEvents();
    keys(w, "ab");
    EXPECT_EQ(w.recphead->text(), "AB");
    w.key("keybs")->click();
    // keycaps switches between capitals and small letters and stays switched: the keys wrote AB
    // before it and write c after it.
    w.key("keycaps")->click();
    keys(w, "c");
    EXPECT_EQ(w.recphead->text(), "Ac");
    keys(w, ".");
    EXPECT_EQ(w.recphead->text(), "Ac");  // two places
    w.key("keybs")->click();
    w.key("keybs")->click();
    keys(w, "(.");
    EXPECT_EQ(w.recphead->text(), "(.");
    w.key("keybs")->click();
    w.key("keybs")->click();
    w.key("keycaps")->click();
    // The second switch brought the capitals back, so this a is written as A; the c further down
    // comes after another switch and stays small.
    keys(w, "a");
    w.key("keycaps")->click();
    keys(w, "c");
    w.bno->setFocus();
    QApplication::processEvents();
    keys(w, "<<");  // on an empty box
    EXPECT_TRUE(w.bno->text().trimmed().isEmpty());
    keys(w, "00000001");
    w.eno->setFocus();
    QApplication::processEvents();
    keys(w, "00000050");
    hdtest::screenshot(w, "invoices-recpadd.png");
    w.key("okbtn")->click();
    // The letters are answered in the case they were typed in.
    EXPECT_EQ(w.answer.cRecphead, "Ac");
    EXPECT_EQ(w.answer.cBno, "00000001");
    EXPECT_EQ(w.answer.cEno, "00000050");
}

TEST(Recpadd, FetchesTheRangeOfThePeriodAndCancelDropsIt) {
    Site s;
    s.flags().setNmark("6", 1, 1, "1");
    s.flags().setNmark("6", 98, 1, "1");
    core::globals()._xtoday = *Date::fromYmd(2024, 4, 9);
    std::vector<std::string> asked;
    bool fail = false;
    // Stands in for the provider and notes what it was asked: route '1' and the months 11303 and
    // 11304 join to 111303-11304. With fail set it gives no range.
    setRangeFetcher([&](char route, const InvoicePeriod& p) -> std::optional<TrackEntry> {
        asked.push_back(std::string(1, route) + p.brecpmoth + "-" + p.erecpmoth);
        if (fail) return std::nullopt;
        // Blanks follow the letters and the last number on purpose; the boxes below show both
        // trimmed.
        return TrackEntry{"XY ", "00000100", "00000149 "};
    });
    {
        Recpadd w;
        w.show();
        EXPECT_TRUE(w.key("fetchbtn")->isVisible());
        w.key("fetchbtn")->click();
        EXPECT_EQ(asked, std::vector<std::string>{"111303-11304"});
        EXPECT_EQ(w.recphead->text(), "XY");
        EXPECT_EQ(w.eno->text(), "00000149");
        fail = true;
        w.key("fetchbtn")->click();
        EXPECT_EQ(s.said(), "S讀取號碼有誤請檢查網路是否正常或是號碼已取完!");
        EXPECT_EQ(w.bno->text(), "00000100");
        // Cancel answers empty texts although the boxes still hold the fetched range.
        w.key("cancelbtn")->click();
        EXPECT_EQ(w.answer.cRecphead, "");
        EXPECT_EQ(w.answer.cBno, "");
    }
    // The fetcher refers to asked and fail on this stack, so an empty one takes it out before the
    // test goes on.
    setRangeFetcher({});
    // Opened by name from the invoice menu, it answers the three texts.
    onModal<Recpadd>([](Recpadd& w) {
        w.recphead->setText("AB");
        w.key("okbtn")->click();
    });
    // Boxes left unfilled come back as empty texts, so the caller still gets three entries.
    EXPECT_EQ(ui::openWindow("recpadd", nullptr).toStringList(), (QStringList{"AB", "", ""}));
}

TEST(InvoiceBackOffice, TheMenuNamesOpenTheWindows) {
    Site s;
    // Asks the window table for the names and opens none of the windows.
    for (const char* name : {"badrecp", "chkrecp", "badrecprem", "pblankrecp", "getrecpseq2", "recpadd",
                             "erecpupt", "setunimark", "getrecpseq1", "erecpup", "erecpup1"})
        EXPECT_TRUE(ui::windowRegistered(name)) << name;
}

}  // namespace
