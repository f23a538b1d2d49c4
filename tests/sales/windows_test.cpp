// The sales back-office windows pressed by their buttons: returns and the refund split, the sale
// adjustment, the detail query, the statistics and gross profit read back from PDF and XLSX, the
// dealer prices and the membership reminder, each looked at in a screenshot.
#include "sales/windows.h"

#include <QFileInfo>
#include <QPrinter>
#include <QToolButton>

#include "../platform/report/report_fixture.h"
#include "../ui/window_env.h"
#include "core/named/advanced.h"
#include "core/tables.h"
#include "core/task.h"
#include "sales/adjust_window.h"
#include "sales/hintform.h"
#include "sales/moreprice.h"
#include "sales/pprofit.h"
#include "sales/returns_window.h"
#include "sales/sales_report_window.h"
#include "sales_site.h"
#include "support/fit_check.h"
#include "ui/controls/controls.h"
#include "ui/controls/keyfields.h"
#include "ui/controls/range_selectors.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"
#include "ui/grids/listgrid.h"
#include "ui/reports/printer.h"
#include "ui/reports/prtseter.h"
#include "ui/reports/report_dispatch.h"
#include "ui/reports/zdpreview.h"

using namespace hd;
using namespace hd::sales;
using hdtest::day;

namespace {

// Points the shared printer at a PDF in the site's temporary directory and returns its path. It
// must run before the print button is pressed, and again before a second print that should land in
// a file of its own. Resetting the report hooks first drops whatever an earlier test installed.
QString printTo(hdtest::SalesSite& site, const char* name) {
    ui::reportUi() = {};
    const QString pdf = QString::fromStdString((site.dir.path() / name).string());
    QPrinter& p = ui::currentPrinter();
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(pdf);
    return pdf;
}

// Checks a printed PDF by its extracted text. Both the text and the wanted pieces go through the
// same squeeze, so they are compared in one form. The ASSERT ends this helper alone: when the file
// is missing, the calling test is marked failed but carries on.
void expectText(const QString& pdf, std::initializer_list<const char*> wants) {
    ASSERT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString();
    // A copy beside the screenshots, to be looked at.
    const QString copy = QString::fromStdString((hdtest::binDir().parent_path() / "sales-").string()) +
                         QFileInfo(pdf).fileName();
    // QFile::copy refuses to overwrite, so the copy left by an earlier run has to go first.
    QFile::remove(copy);
    QFile::copy(pdf, copy);
    const QString text = hdtest::squeeze(hdtest::pdfText(pdf));
    for (const char* want : wants)
        EXPECT_TRUE(text.contains(hdtest::squeeze(QString::fromUtf8(want)))) << want << "\n"
                                                                             << text.toStdString();
}

// Three sales that the returns tests tell apart: R00001 has two lines (3 x 50 + 1 x 80 = 230),
// R00003 carries an invoice number, and R00005 is four days older and paid partly by card (160, of
// which 60 by card). The work table made last is handed to the windows by name, and they must use
// this same session to find it.
struct ReturnsDesk : hdtest::SalesSite {
    std::string work;
    ReturnsDesk() {
        goods("G1", "咖啡", "飲料", "10");
        goods("G2", "蛋糕", "點心", "5");
        // The sales below are expected to leave this 4 as it is, so a return of 2 must bring the
        // stock to 6.
        stock("W1", "G1", "4");
        member("M001", "王小明");
        staff("S02", "店員");
        sale({.tradeno = "R00001", .date = day(5, 6), .lines = {{"G1", "3", "50"}, {"G2", "1", "80"}}});
        sale({.tradeno = "R00003", .date = day(5, 6), .lines = {{"G1", "1", "50"}}, .recpno = "AB12345678"});
        sale({.tradeno = "R00005", .date = day(5, 2), .lines = {{"G2", "2", "80"}}, .card = "60"});
        // The cashier's open sale: its date and warehouse are the returns'.
        session().query(hdtest::sql("SELECT '2024-05-07' AS tradedate, 'W1' AS stno"), {}, "outp_v",
                        {{"tradedate", db::D()}, {"stno", db::C(10)}});
        work = createReturnsWork(session(), &hd::ui::showOutcome);
    }
    // Finds the first row of a sale whose goods cell contains the given name. The sale number is
    // trimmed because the cells may be padded. It gives -1 when nothing matches, so a result used
    // as a row index needs a match.
    int rowOf(Backoutp& w, const char* tradeno, const char* goods) {
        for (int r = 0; r < w.grid->rowCount(); ++r)
            if (w.grid->cellText(r, 0).trimmed() == tradeno && w.grid->cellText(r, 3).contains(goods))
                return r;
        return -1;
    }
};

// Returns part of one line: the goods are picked, the line ticked, its quantity lowered from 3 to
// 2 on the keypad, and the single-line button saves it.
TEST(ReturnsWindow, ReturnsAChosenLineWithTheQuantityTyped) {
    ReturnsDesk t;
    QString lcBadtno;
    Backoutp w("S02", QString::fromStdString(t.work), lcBadtno, t.session());
    // The clock is set a day after the open sale's date, so the 2024-05-07 checked on the saved
    // return shows that the date came from outp_v and not from the clock.
    w.now = [] { return QDateTime(QDate(2024, 5, 8), QTime(9, 41)); };
    // Stands in for the keypad. It must open with the whole quantity of the line, 3, and its
    // answer becomes the quantity to return.
    w.quantityKeypad = [](const Decimal& start) {
        EXPECT_EQ(start, Decimal(3));
        return std::optional<Decimal>(Decimal(2));
    };
    w.show();
    EXPECT_EQ(w.staff->text(), "S02");
    EXPECT_EQ(w.findChild<QLabel*>("salesname")->text(), "店員");
    w.goods->setText("NONE");
    w.goodsEntered();
    EXPECT_EQ(t.lastText(), "此貨品目前無銷貨明細可退貨");
    w.pickGoods = [] { return QString("G1"); };
    w.findChild<QPushButton*>("goodseek")->click();
    // G1 was sold on R00001 and R00003, which makes two rows; R00005 holds G2 alone and stays out.
    ASSERT_EQ(w.grid->rowCount(), 2);
    const int row = t.rowOf(w, "R00001", "咖啡");
    ASSERT_GE(row, 0);
    EXPECT_EQ(w.grid->cellText(row, 2), "王小明");
    // The full line before any quantity is typed: 3 x 50.
    EXPECT_EQ(w.grid->cellText(row, 6), "150");
    w.cellTapped(row, 8);  // 選取
    w.cellTapped(row, 7);  // 退貨數 from the keypad
    EXPECT_EQ(w.grid->cellText(row, 7), "2");
    EXPECT_EQ(w.grid->cellText(row, 8), "✔");
    hdtest::screenshot(w, "sales-backoutp.png");
    for (const std::string& f : hdtest::fitFaults(w)) ADD_FAILURE() << f;  // every column on screen
    w.findChild<QPushButton*>("singlebtn")->click();
    EXPECT_EQ(t.lastText(), "存檔成功!");
    EXPECT_FALSE(w.isVisible());
    // A return by line leaves the caller's sale number empty; the reopen button is what fills it,
    // as the next test shows.
    EXPECT_TRUE(lcBadtno.isEmpty());
    // A return is a document of its own in OUTP that names the sale it came from in mtradeno, so
    // this filter skips the original sales. Its amount is negative: 2 x 50 gives -100.
    EXPECT_EQ(t.texts("SELECT mtradeno, tradedate, stno, salesno, tamount FROM OUTP WHERE mtradeno <> ''"),
              (std::vector<std::string>{"R00001|2024-05-07|W1|S02|-100.0"}));
    EXPECT_EQ(t.count("SELECT quantity FROM DGOODS WHERE goodno = 'G1'"), 6);
}

// Tries the two whole-sale buttons: without a chosen sale, on an invoiced sale, and on one that
// can be returned. Reopen also gives the sale number back to the caller through lcBadtno.
TEST(ReturnsWindow, WholeTicketAndReopenHandTheSaleBackAfterItsSave) {
    ReturnsDesk t;
    QString lcBadtno;
    Backoutp w("S02", QString::fromStdString(t.work), lcBadtno, t.session());
    w.show();
    w.findChild<QPushButton*>("reopenbtn")->click();
    EXPECT_EQ(t.lastText(), "單號未選擇,不可做全單退貨");
    // Four days back from 5/6 reaches 5/2, which brings in R00005. The four rows are two lines of
    // R00001 and one each of the other two sales.
    w.returnDate->setText("2024/05/06");
    w.days->setValue(4);
    w.findChild<QPushButton*>("querybtn")->click();
    ASSERT_EQ(w.grid->rowCount(), 4);
    // Tapping the sale number column makes that sale the current one, which the whole-sale buttons
    // act on.
    w.cellTapped(t.rowOf(w, "R00003", "咖啡"), 0);
    EXPECT_EQ(w.currentSale->text(), "R00003");
    // R00003 has an invoice number, so a return is refused and the window stays open for another
    // choice.
    w.findChild<QPushButton*>("wholebtn")->click();
    EXPECT_EQ(t.lastText(), "此張銷貨有開立發票,不可做退貨,請用作廢處理");
    EXPECT_TRUE(w.isVisible());

    w.cellTapped(t.rowOf(w, "R00005", "蛋糕"), 0);
    Refund seen;
    // Stands in for the refund split window. It keeps a copy of what was proposed before setting
    // its own amounts, so the checks below see the window's figures and not these. Returning true
    // confirms the split and lets the save go on.
    w.refundSplit = [&](Refund& r) {
        seen = r;
        r.cash = 100;
        r.card = 60;
        return true;
    };
    w.findChild<QPushButton*>("reopenbtn")->click();
    // The sale was 2 x 80 = 160 with 60 by card, which leaves 100 as cash.
    EXPECT_EQ(seen.total, Decimal(160));
    EXPECT_EQ(seen.cash, Decimal(100));  // the sale's own split
    EXPECT_EQ(seen.card, Decimal(60));
    EXPECT_EQ(t.lastText(), "存檔成功!");
    // The number comes back padded with spaces to ten characters, so a caller comparing it with a
    // trimmed number has to trim it first.
    EXPECT_EQ(lcBadtno, "R00005    ");
    EXPECT_EQ(t.texts("SELECT tamount, cashpay, crdpay FROM OUTP WHERE mtradeno = 'R00005'"),
              (std::vector<std::string>{"-160.0|-100.0|-60.0"}));
}

// The split window holds a reference to the caller's Refund, but edits its own boxes. Cancel must
// leave the caller's amounts alone and OK must copy the boxes into them, so the same Refund goes
// through both in turn.
TEST(ReturnsWindow, TheRefundSplitWritesBackOnlyWhenConfirmed) {
    ReturnsDesk t;
    // The first two values are the total and the cash: all 230 starts as cash.
    Refund r{230, 230, 0, 0, 0, 0, 0, 0};
    {
        Backpay w(r);
        w.show();
        EXPECT_EQ(w.total->text(), "230");
        EXPECT_FALSE(w.total->isEnabled());
        w.amounts[0]->setText("200");
        w.amounts[1]->setText("30");
        // Stands in for the card keypad, which answers with a card number and a card type; the
        // type must show up in the window's own box.
        w.cardKeypad = [] { return std::optional<std::pair<QString, int>>({"4311222233334444", 3}); };
        w.findChild<QPushButton*>("cardno")->click();
        EXPECT_EQ(w.cardType->value(), 3);
        hdtest::screenshot(w, "sales-backpay.png");
        w.findChild<QPushButton*>("cancelbtn")->click();
    }
    // The boxes said 200 and 30 when the window was cancelled, yet the cash is still 230.
    EXPECT_EQ(r.cash, Decimal(230));
    Backpay w(r);
    w.amounts[0]->setText("200");
    w.amounts[1]->setText("30");
    // 200 in cash and 30 by card add up to the unchanged total of 230.
    w.findChild<QPushButton*>("okbtn")->click();
    EXPECT_EQ(r.cash, Decimal(200));
    EXPECT_EQ(r.card, Decimal(30));
    EXPECT_EQ(r.total, Decimal(230));
}

// Follows one sale through the adjustment window: a failed search, a load, two refused sets of
// amounts, a save refused because the row changed in between, and a save that succeeds after
// reading again.
TEST(AdjustWindow, LoadsChecksAndWritesTheHeader) {
    hdtest::SalesSite t;
    // The sale comes to 2 x 50 = 100; with 40 by card and no debt, the cash part is 60.
    t.sale({.tradeno = "A001", .date = day(5, 6), .lines = {{"G1", "2", "50"}}, .card = "40", .debt = "0"});
    Outpadj w;
    // The 59 seconds are there to show that the saved time is cut to 14:05 and not rounded up.
    w.now = [] { return QDateTime(QDate(2024, 5, 9), QTime(14, 5, 59)); };
    w.show();
    w.tradeno->setText("NONE");
    w.findChild<QPushButton*>("searchpic")->click();
    EXPECT_EQ(t.lastText(), "無此銷貨單號,請確認");
    EXPECT_TRUE(w.tradeno->text().isEmpty());
    // The failed search emptied the number box and loaded nothing, so saving has to ask for a sale
    // first.
    w.findChild<QPushButton*>("okpic")->click();
    EXPECT_EQ(t.lastText(), "請先輸入銷貨單號並查詢");

    // The blanks around the number are deliberate: the search must find the sale in spite of them.
    w.tradeno->setText(" A001 ");
    w.findChild<QPushButton*>("searchpic")->click();
    EXPECT_EQ(w.tradedate->text(), "2024/05/06");
    EXPECT_EQ(w.tamount->text(), "100");
    EXPECT_EQ(w.cashpay->text(), "60");
    EXPECT_EQ(w.crdpay->text(), "40");
    EXPECT_EQ(w.moneypay->text(), "100");
    EXPECT_FALSE(w.tamount->isEnabled());
    EXPECT_EQ(w.findChild<ui::SLabel*>("lbl_othpay1")->caption(), "其 他 一");  // the setting is "0000…"
    hdtest::screenshot(w, "sales-outpadj.png");

    struct Case {
        const char *cash, *moneypay, *message;
    };
    // The card box still holds 40, so cash of 70 makes 110 paid. Against a settled amount of 100
    // the first check fails. With 110 settled the two agree, and the second check fails against
    // the sale total of 100.
    const Case cases[] = {
        {"70", "100", "付款金額與沖帳金額不符，請檢查"},
        {"70", "110", "付款金額與銷貨總額不符，請檢查"},
    };
    for (const Case& c : cases) {
        w.cashpay->setText(c.cash);
        w.moneypay->setText(c.moneypay);
        w.findChild<QPushButton*>("okpic")->click();
        EXPECT_EQ(t.lastText(), c.message);
        EXPECT_EQ(w.cashpay->text(), c.cash);  // the boxes keep what was typed
    }
    // Another station changes the sale meanwhile: nothing of it is overwritten.
    t.db().execute(
        hdtest::sql("UPDATE OUTP SET recpno = 'ZZ00000001', editdate = '2024-05-08' WHERE tradeno = 'A001'"));
    // 50 + 50 = 100 agrees with both the settled amount and the total, so the refusal can come
    // from the changed row alone.
    w.cashpay->setText("50");
    w.crdpay->setText("50");
    w.moneypay->setText("100");
    w.findChild<QPushButton*>("okpic")->click();
    EXPECT_EQ(t.lastText(), "此銷貨單已由其它機台修改或刪除,請重新查詢");
    // The other station's invoice number survives and the cash is still 60: the refused save wrote
    // neither.
    EXPECT_EQ(t.texts("SELECT recpno, cashpay FROM OUTP WHERE tradeno = 'A001'"),
              (std::vector<std::string>{"ZZ00000001|60.0"}));

    // A new search reads the row as it now stands, after which the same amounts can be saved.
    w.findChild<QPushButton*>("searchpic")->click();
    EXPECT_EQ(w.recpno->text(), "ZZ00000001");
    w.cashpay->setText("50");
    w.crdpay->setText("50");
    w.crdno->setText("4311222233334444");
    w.tradedate->setText("2024/05/07");
    w.outmark->setChecked(true);
    w.rem->setPlainText("/ZZ00000001/");
    w.findChild<QPushButton*>("okpic")->click();
    EXPECT_EQ(t.lastText(), "更新完成");
    EXPECT_TRUE(w.tradeno->text().isEmpty());  // cleared
    EXPECT_EQ(t.texts("SELECT tradedate, cashpay, crdpay, crdno, outmark, rem, editdate, edittime FROM OUTP"),
              (std::vector<std::string>{
                  "2024-05-07|50.0|50.0|4311222233334444|1.0|/ZZ00000001/|2024-05-09|14:05"}));
    // The lines keep their date and nothing else moved.
    EXPECT_EQ(t.texts("SELECT tradedate FROM OPITEM"), (std::vector<std::string>{"2024-05-06"}));
}

// Takes the detail query through its empty answers, a staff pick, a full read, the print and the
// clear button.
TEST(DetailWindow, ReadsClearsAndPrints) {
    hdtest::SalesDay t;
    const QString pdf = printTo(t, "detail.pdf");
    {
        Chkgoods w(t.session());
        w.show();
        EXPECT_TRUE(w.member->isHidden());  // as first created
    }
    // The setting is changed before the second window is made, because the box's visibility
    // follows the setting when a window opens.
    core::globals().flags.setNmark(settings::named::memberBoxShown.e.string,
                                   settings::named::memberBoxShown.e.pos, 1, "1");
    Chkgoods w(t.session());
    w.show();
    EXPECT_FALSE(w.member->isHidden());
    EXPECT_EQ(w.to->text(), "2024/05/06");
    // Printing works from the rows already read, so before any read it reports that there is no
    // detail.
    w.printBar->button("prtbtn")->click();
    EXPECT_EQ(t.lastText(), "明細無資料");
    // A start date after the end date of 5/6 gives an empty range, which gets a message of its
    // own.
    w.from->setText("2024/05/07");
    w.findChild<QPushButton*>("iread")->click();
    EXPECT_EQ(t.lastText(), "查無資料");
    w.from->setText("");
    w.pickStaff = [] { return QString("S02"); };
    w.findChild<QPushButton*>("seeksales")->click();
    EXPECT_EQ(w.staffName->text(), "店員");
    // The picked staff number is taken out again so that the read below covers the sales of all
    // staff.
    w.staff->text1->typeText("");
    w.findChild<QPushButton*>("iread")->click();
    ASSERT_EQ(w.grid->rowCount(), 6);
    EXPECT_EQ(w.grid->cellText(1, 1).trimmed(), "A001");
    EXPECT_EQ(w.grid->cellText(1, 2).trimmed(), "180");
    // The second line of A001 leaves the sale number blank: the number and the sale amount stand
    // on the first line of a sale.
    EXPECT_EQ(w.grid->cellText(2, 1).trimmed(), "");
    EXPECT_EQ(w.grid->cellText(2, 6).trimmed(), "蛋糕");
    hdtest::screenshot(w, "sales-chkgoods.png");
    w.printBar->button("prtbtn")->click();
    // The amounts tie together: lines of 100 and 80 make the 180 of A001, and the return A004
    // counts as -50. Five sales give six lines because A001 has two.
    expectText(pdf, {"交易明細表", "A001 180 早班 10:15 2 咖啡 60 100", "1 蛋糕 0 80", "A004 -50",
                     "合計 5 張 6 筆 單據金額 300", "收現 230 刷卡 60 其他 0 找零 0 明細小計 300"});
    w.findChild<QPushButton*>("iclear")->click();
    EXPECT_EQ(w.grid->rowCount(), 0);
}

// A cancelled read must not leave a half-filled grid. The first read gives a known list, the
// second is cancelled and must keep that list, and the third runs with the watch removed to show
// that the window still works.
TEST(DetailWindow, ACancelledReadShowsWhatWasShownBeforeAndSaysSo) {
    hdtest::SalesDay t;
    Chkgoods w(t.session());
    w.show();
    w.findChild<QPushButton*>("iread")->click();
    ASSERT_EQ(w.grid->rowCount(), 6);
    // The next read is cancelled as its rows come: nothing of it is shown.
    core::setTaskWatch([](core::TaskControl& c) { c.cancel(); });
    w.to->setText("2024/05/05");
    w.findChild<QPushButton*>("iread")->click();
    // The watch cancels whatever task reports to it, so it has to be removed before the last read.
    core::setTaskWatch({});
    EXPECT_EQ(t.lastText(), "查詢已取消,清單未變更");
    ASSERT_EQ(w.grid->rowCount(), 6);
    EXPECT_EQ(w.grid->cellText(1, 1).trimmed(), "A001");
    // And read again, it shows the day asked for.
    w.findChild<QPushButton*>("iread")->click();
    // The end date typed before the cancelled read is still in its box, so this read stops at 5/5,
    // which has one line.
    EXPECT_EQ(w.grid->rowCount(), 1);
}

// Prints the goods statistics in both layouts and then the day's totals, and checks the text of
// each PDF.
TEST(StatisticsWindows, PrintTheirLayouts) {
    hdtest::SalesDay t;
    {
        const QString pdf = printTo(t, "goods.pdf");
        Pdaygoods w(t.session());
        w.show();
        w.from->setText("2024/05/07");
        w.printBar->button("prtbtn")->click();
        EXPECT_EQ(t.lastText(), "查無資料");
        // With no rows the window stops at the message, before the printer creates the file.
        EXPECT_FALSE(QFileInfo::exists(pdf));
        w.from->setText("");
        // From here the goods report is limited to one shift. Coffee therefore counts 1 here, but
        // 2 in the report for the whole day further down.
        w.pickShift = [] { return QString("早班"); };
        w.findChild<QPushButton*>("seekschno")->click();
        EXPECT_EQ(w.shift->text(), "早班");
        hdtest::screenshot(w, "sales-pdaygoods.png");
        w.printBar->button("prtbtn")->click();
        expectText(pdf,
                   {"商品統計表", "班別 早班", "G9 1", "飲料 G1 咖啡 1 120", "點心 G2 蛋糕 1", "總計 3"});
        w.small->setChecked(true);
        // The small layout gets a new file name so that its text can't be confused with the first
        // print. The total must be 3 in both layouts.
        const QString small = printTo(t, "goods-small.pdf");
        w.printBar->button("prtbtn")->click();
        expectText(small, {"商品統計表", "咖啡 1", "總計 3"});
    }
    {
        const QString pdf = printTo(t, "day.pdf");
        Pdateclass2 w(t.session());
        w.show();
        EXPECT_EQ(w.date->text(), "2024/05/06");
        hdtest::screenshot(w, "sales-pdateclass2.png");
        w.printBar->button("prtbtn")->click();
        // The day's total of 270 is made up of 200 in cash, 60 by card and 10 of discount.
        expectText(pdf, {"日銷貨統計表", "飲料 2 110 180", "銷售張數 4", "銷售總額 270", "收現金額 200",
                         "折讓金額 10", "刷卡金額 60"});
    }
}

// The long reads count their bars: the detail in dates and then lines of the range, the statistics and the
// gross profit in the dates they total and then in the rows they make; each bar reaches its end, and none is
// a bar that only shows it is busy.
TEST(StatisticsWindows, LongReadsCountTheirBarsToTheirEnd) {
    hdtest::SalesDay t;
    // What the watch saw of one run: the total of each stage in order, the last count reported,
    // and whether a report came without a usable total.
    struct Seen {
        std::vector<long long> totals;  // one a stage
        long long done = 0;
        bool busy = false;
    };
    // Runs an action with a watch on the task's progress and returns what it saw. The record is
    // shared with the callback, which keeps it alive for as long as the watch holds it. The watch
    // is removed afterwards so that the next case starts with its own.
    auto watched = [](const std::function<void()>& run) {
        auto seen = std::make_shared<Seen>();
        core::setTaskWatch([seen](core::TaskControl& c) {
            const core::TaskControl::State st = c.state();
            if (st.total <= 0) seen->busy = true;
            // A new stage is recognised by a change of total, so two stages in a row with equal
            // totals would be recorded as one.
            if (seen->totals.empty() || seen->totals.back() != st.total) seen->totals.push_back(st.total);
            seen->done = st.done;
        });
        run();
        core::setTaskWatch({});
        return *seen;
    };
    struct Case {
        const char* what;
        std::function<void()> run;
        std::vector<long long> totals;
    };
    Chkgoods detail(t.session());
    Pdaygoods goods(t.session());
    Pprofit profit(t.session());
    for (QWidget* w : std::initializer_list<QWidget*>{&detail, &goods, &profit}) w->show();
    profit.range->xendno->typeText("");  // every goods number
    // Two of the three actions print, so the printer needs a file to write to before they run.
    printTo(t, "bars.pdf");
    const Case cases[] = {
        {"detail: two dates, then the lines of 5/5 and 5/6",
         [&] { detail.findChild<QPushButton*>("iread")->click(); },
         {2, 7}},
        {"goods statistics: two dates, three goods",
         [&] { goods.printBar->button("prtbtn")->click(); },
         {2, 3}},
        {"gross profit: two dates, three goods", [&] { profit.printBar->button("prtbtn")->click(); }, {2, 3}},
    };
    for (const Case& c : cases) {
        const Seen seen = watched(c.run);
        EXPECT_EQ(seen.totals, c.totals) << c.what;
        // The last count must equal the last stage's total. If no progress was reported at all, -1
        // is expected against a count of 0, so a missing bar fails here too.
        EXPECT_EQ(seen.done, seen.totals.empty() ? -1 : seen.totals.back()) << c.what;
        EXPECT_FALSE(seen.busy) << c.what;
    }
}

// Exports the gross profit through the report preview, with hooks in place of the user, and reads
// the spreadsheet back cell by cell.
TEST(ProfitWindow, ExportsItsRowsToASpreadsheet) {
    hdtest::SalesDay t;
    const QString xlsx = QString::fromStdString((t.dir.path() / "profit.xlsx").string());
    ui::ReportUi& rui = ui::reportUi();
    rui = {};
    // Plays the user in the preview. The rendering is finished before the export button is
    // pressed, and the export then asks for its options through the next hook, which names the
    // output file.
    rui.showPreview = [](ui::ZdPreview& p) {
        p.finishRendering();
        p.toolbar()->button("Command5")->click();
    };
    rui.askExportOptions = [&](ui::CusOptions& o, const QString&) { o.cOutputFile = xlsx; };
    Pprofit w(t.session());
    w.show();
    EXPECT_EQ(w.range->xendno->text().trimmed(), "G2");  // the highest goods number
    EXPECT_TRUE(w.range->xbeginno->text().trimmed().isEmpty());
    // The range opens with G2 as its upper end, which would shut out G9. Emptying the box lifts
    // that limit, and the G9 row checked below depends on it.
    w.range->xendno->typeText("");
    w.basis->setValue(2);
    hdtest::screenshot(w, "sales-pprofit.png");
    w.printBar->button("trsbtn")->click();
    const auto sheet = hdtest::readXlsx(xlsx);
    EXPECT_EQ(sheet.text("A1"), "貨品代號");
    EXPECT_EQ(sheet.text("A2"), "G1");
    EXPECT_DOUBLE_EQ(sheet.number("D2"), 2);    // quantity
    EXPECT_DOUBLE_EQ(sheet.number("E2"), 110);  // amount
    EXPECT_DOUBLE_EQ(sheet.number("F2"), 25);   // standard cost
    // Amount less quantity times standard cost: 110 - 2 x 25 = 60.
    EXPECT_DOUBLE_EQ(sheet.number("H2"), 60);   // gross profit
    EXPECT_EQ(sheet.text("A4"), "G9");
    // One heading row and three goods: G1, G2 and G9.
    EXPECT_EQ(sheet.rowCount(), 4);
}

// The dealer price window works on the goods form's current row and does not save it. With row
// buffering, what OK writes stays in that form's cursor until the form itself saves or reverts.
TEST(DealerPrices, EditTheGoodsFormsBufferedItem) {
    hdtest::SalesSite t;
    t.goods("G1", "咖啡", "飲料");
    t.db().execute(hdtest::sql("UPDATE GOODS SET listprice1 = 45, listprice3 = 40, discrate = 90"));
    db::DataSession s(t.db());
    db::Cursor& goods = s.use("GOODS", "goods");
    goods.setBuffering(db::Buffering::Row);
    goods.goTop();
    {
        // Mode 2 has its boxes disabled, and its clear button must leave the row's discount at 90.
        // Mode 3, used below, can edit.
        Moreprice w(2, s);  // browsing: shows, takes nothing
        w.show();
        EXPECT_EQ(w.prices[0]->text(), "45");
        EXPECT_EQ(w.levels[0]->text(), "00");
        EXPECT_FALSE(w.levels[0]->isEnabled());
        w.findChild<QPushButton*>("clearpic")->click();
        EXPECT_EQ(goods.num("discrate"), Decimal(90));
    }
    Moreprice w(3, s);
    w.show();
    EXPECT_EQ(w.discrate->text(), "90.0000");
    hdtest::screenshot(w, "sales-moreprice.png");
    // Clearing sets the prices to 0 but the discount to 100, not to 0.
    w.findChild<QPushButton*>("clearpic")->click();
    EXPECT_EQ(w.prices[0]->text(), "0");
    EXPECT_EQ(w.discrate->text(), "100.0000");
    w.prices[1]->typeText("38");
    w.findChild<QPushButton*>("okpic")->click();
    EXPECT_EQ(goods.num("listprice2"), Decimal(38));
    EXPECT_EQ(t.count("SELECT listprice1 FROM GOODS"), 45);  // only the goods form saves
    // Dropping the buffered edits brings back the 90 that clearing had turned into 100, which
    // shows that the window's change lived in the buffer.
    goods.revert(false);
    EXPECT_EQ(goods.num("discrate"), Decimal(90));
}

// The reminder takes in a member whose date is today and one five days ahead, and leaves out one
// whose date was yesterday.
TEST(Reminder, ListsTheMembersAboutToExpire) {
    hdtest::SalesSite t;
    // The member dates are counted from the real date, and the program's own idea of today is set
    // to match, so the result doesn't depend on the day of the run.
    const Date today = Date::today();
    core::globals()._xtoday = today;
    core::globals().flags.setNmark("5", 175, 3, "7  ");
    t.member("M1", "今天到期", today, today.addDays(-365));
    t.member("M2", "五天後", today.addDays(5));
    t.member("M3", "昨天", today.addDays(-1));
    Hintform w;
    w.show();
    ASSERT_EQ(w.grid->rowCount(), 2);
    EXPECT_EQ(w.grid->cellText(0, 3).trimmed(), "今天到期");
    // The third column counts the days left, and the member due first stands first.
    EXPECT_EQ(w.grid->cellText(1, 2).trimmed(), "5");
    hdtest::screenshot(w, "sales-hintform.png");
    w.findChild<QPushButton*>("iok")->click();
    EXPECT_FALSE(w.isVisible());
}

TEST(SalesWindows, JoinTheWindowTableUnderTheMenusNames) {
    hdtest::SalesSite t;
    // Registration has to come before the lookups by name and before openWindow at the end.
    registerWindows();
    for (const char* name :
         {"backoutp", "outpadj", "chkgoods", "pdaygoods", "pdateclass2", "pprofit", "moreprice", "hintform"})
        EXPECT_TRUE(ui::windowRegistered(name)) << name;
    // Opened by name without a work table, the returns window makes one of its own.
    hdtest::onModal<Backoutp>([](Backoutp& w) {
        EXPECT_EQ(w.staff->text(), "S01");
        w.findChild<QPushButton*>("exitbtn")->click();
    });
    // The call blocks while the window is open, so the handler that presses exit had to be set up
    // beforehand. The argument fills the staff box, and leaving by exit gives back an empty sale
    // number.
    EXPECT_EQ(ui::openWindow("backoutp", nullptr, {"S01"}).toString(), "");
}

}  // namespace
