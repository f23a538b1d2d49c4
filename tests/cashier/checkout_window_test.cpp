// Checkout on the sales screen offscreen, pressed by its buttons: a whole sale from the tiles through
// 折扣, 結帳, the payment window and the change display to the next sale; the buttons whose windows
// come with checkout; 存檔 of a sale whose save failed; the invoice printer probe window on a
// pseudo-terminal. Screenshots of the sale, the payment and the change.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <fstream>

#include "../platform/device/device_test_support.h"
#include "../ui/window_env.h"
#include "cashier/change_display.h"
#include "cashier/checkrecp.h"
#include "cashier/devices.h"
#include "cashier/discount_pad.h"
#include "cashier/getwzpoint.h"
#include "cashier/id_pad.h"
#include "cashier/output4.h"
#include "cashier/payform.h"
#include "cashier/remark_pad.h"
#include "cashier/windows.h"
#include "invoices/invoice_print.h"
#include "platform/device/drawer.h"
#include "shop.h"
#include "ui/forms/cmdmenu.h"
#include "ui/forms/window_table.h"
#include "ui/grids/xbrowse.h"

using namespace hd;
using namespace hd::cashier;
using hdtest::dec;

namespace {

const std::string kPulse("\x1b\x70\x30\x20\x32\xfa", 6);

struct Counter : hdtest::Shop {
    hdtest::TempDir printers;
    device::FileRawPrinter raw{printers.path()};
    Counter() {
        g().workDir = dir.path();
        setRawPrinter(&raw);
        flag("4", 62, "1");
        flag("4", 65, "1");
        flag("4", 102, "RP1", 40);
        page("P1", "0001", "飲料", {"G1", "G2"});
        registerWindows();
    }
    ~Counter() { setRawPrinter(nullptr); }
    std::string pulses() {
        std::ifstream in(raw.fileFor("RP1"), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void run(const std::function<void(Output4&)>& act) {
        Output4 w(nullptr, 1024, 768, [this] { return now; });
        hdtest::onModal<Output4>([&](Output4& o) {
            act(o);
            if (o.isVisible()) o.area("exitbtn")->click();
        });
        w.run();
    }
    static QString text(Output4& w, const char* box) { return w.box(box)->text(); }
};

// A tile of 100 paid in cash and numbered A00009, whose save did not commit.
SaleDesk& paidSaleWhoseSaveFailed(Output4& w) {
    w.tile(1)->touchArea()->click();
    SaleDesk& d = w.desk();
    d.outp().replace("cashpay", dec("100"));
    d.outp().replace("tradeno", "A00009");
    d.prunrecp = "不列印";
    d.savePending = true;
    return d;
}

void press(ui::StdForms& w, const std::vector<QString>& keys) {
    for (const QString& k : keys)
        for (QPushButton* p : w.Form1()->findChildren<QPushButton*>())
            if (p->text() == k) {
                p->click();
                break;
            }
}

TEST(CheckoutWindow, AWholeSaleFromTheTilesToTheNextSale) {
    Counter s;
    setChangeDisplayMs(10000);
    bool paid = false, changed = false;
    QString numberShown;
    s.run([&](Output4& w) {
        w.tile(1)->touchArea()->click();
        w.tile(2)->touchArea()->click();
        w.tile(1)->touchArea()->click();
        // 折扣: 20 off the whole sale.
        hdtest::onModal<DiscountPad>([](DiscountPad& k) { press(k, {"2", "0", "全單折讓"}); });
        w.area("discount")->click();
        EXPECT_EQ(Counter::text(w, "amount"), "230");
        EXPECT_EQ(Counter::text(w, "linename"), "折扣");
        EXPECT_EQ(w.lineGrid()->model()->rowCount(), 4);
        // No number before the checkout takes one: a return takes A00001 meanwhile, and the header
        // shows A00002, the number the sale is stored under, once the checkout has taken it.
        EXPECT_EQ(Counter::text(w, "tradeno"), "");
        EXPECT_EQ(w.box("tradeno")->placeholderText(), "結帳時給號");
        s.exec("DELETE FROM SEQNO");
        s.exec("INSERT INTO SEQNO (outseqno) VALUES ('A00001')");
        setCheckoutProbe([&](std::string_view at) {
            if (at == "numbered") numberShown = Counter::text(w, "tradeno");
        });
        hdtest::screenshot(w, "cashier_sale_before_checkout.png");
        // 結帳: the payment window, paid exactly in cash; then the change of the saved sale.
        hdtest::onModal<PayForm>([&](PayForm& p) {
            EXPECT_EQ(p.shown("tamount")->text(), "230");
            QLineEdit* cash = p.box(PayBox::Cash);
            cash->setFocus();
            QApplication::processEvents();  // a box holding 0 is selected as it takes the focus
            QTest::keyClicks(cash, "300");
            p.box(PayBox::Discount)->setFocus();  // left: the change follows
            EXPECT_EQ(p.shown("retcash")->text(), "70");
            hdtest::screenshot(p, "cashier_payform_sale.png");
            hdtest::onModal<ChangeDisplay>([&](ChangeDisplay& c) {
                EXPECT_EQ(c.box()->text(), "70");
                // Behind the change the next sale is open, with no line of the saved one shown.
                EXPECT_EQ(Counter::text(w, "tradeno"), "");
                for (const auto& [box, shown] :
                     std::vector<std::pair<const char*, QString>>{{"linename", ""},
                                                                  {"lineno", "0"},
                                                                  {"lineqty", "0"},
                                                                  {"linecount", "0"},
                                                                  {"hours", ""}})
                    EXPECT_EQ(Counter::text(w, box), shown) << box;
                hdtest::screenshot(c, "cashier_dispret.png");
                changed = true;
                c.okImage()->click();
            });
            p.tile("oktile")->click();
            paid = true;
        });
        w.area("checkout")->click();
        setCheckoutProbe({});
        // The next sale is open, empty, without a number yet.
        EXPECT_EQ(Counter::text(w, "tradeno"), "");
        EXPECT_EQ(w.lineGrid()->model()->rowCount(), 0);
        EXPECT_EQ(Counter::text(w, "linecount"), "0");
        EXPECT_EQ(w.pcondflag, 1);
        hdtest::screenshot(w, "cashier_after_checkout.png");
    });
    EXPECT_TRUE(paid);
    EXPECT_TRUE(changed);
    EXPECT_EQ(numberShown.toStdString(), "A00002");
    EXPECT_EQ(s.rows("SELECT tradeno, amount, cashpay, retcash FROM OUTP"),
              (std::vector<std::string>{"A00002 230 300 70"}));
    EXPECT_EQ(s.rows("SELECT goodno, tradeqty, saleprice, disprice FROM OPITEM ORDER BY line_no"),
              (std::vector<std::string>{"G1 1 100 8", "G2 1 50 4", "G1 1 100 8", "DIS 1 -20 0"}));
    EXPECT_EQ(s.pulses(), kPulse);
}

TEST(CheckoutWindow, ASaleWhoseSaveFailedWaitsForSave) {
    Counter s;
    s.run([&](Output4& w) {
        // 存檔 of a sale not checked out is refused: its number is only shown, not taken.
        w.commandBar()->saveAction();
        EXPECT_EQ(s.last(), "請先按結帳完成付款後再存檔");
        SaleDesk& d = paidSaleWhoseSaveFailed(w);
        // The lines stay as they were paid for.
        w.tile(2)->touchArea()->click();
        EXPECT_EQ(w.lineGrid()->model()->rowCount(), 1);
        // Cancelling or leaving asks first; the default No keeps the paid sale.
        w.area("cancelsale")->click();
        EXPECT_EQ(s.last(), "此單已付款但存檔不成功,尚未存入,是否確定放棄?");
        w.area("exitbtn")->click();
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(d.savePending);
        EXPECT_EQ(d.outp().str("tradeno").substr(0, 6), "A00009");
        hdtest::onModal<ChangeDisplay>([](ChangeDisplay& c) { c.okImage()->click(); });
        QTest::keyClick(&w, Qt::Key_F3);  // 存檔
        EXPECT_FALSE(d.savePending);
        EXPECT_EQ(Counter::text(w, "tradeno"), "");  // the next sale, numbered at its checkout
    });
    EXPECT_EQ(s.value("SELECT tradeno FROM OUTP"), "A00009");
    EXPECT_EQ(s.pulses(), kPulse);
}

TEST(CheckoutWindow, NothingChangesAPaidSaleWaitingForItsSave) {
    Counter s;
    s.flag("5", 3, "1");  // tickets handed over: 票號明細 opens its list
    s.flag("5", 26, "0");
    s.flag("5", 84, "0");  // points typed: 點數調整 opens its window
    // The windows the commands would open: none may.
    QStringList opened;
    const QStringList windows = {"custin", "custout", "ticketlist", "getwzpoint", "priceadd2",
                                 "qtyadd", "disadd",  "outpremark", "idnoadd3"};
    for (const QString& name : windows)
        ui::registerWindow(name, "", [&opened, name](QWidget*, const QVariantList&) {
            opened << name;
            return QVariant();
        });
    s.run([&](Output4& w) {
        SaleDesk& d = paidSaleWhoseSaveFailed(w);
        const std::vector<std::pair<const char*, std::function<void()>>> commands = {
            {"a tile", [&] { w.tile(2)->touchArea()->click(); }},
            {"入場", [&] { w.area("custin")->click(); }},
            {"出場", [&] { w.area("custout")->click(); }},
            {"票號明細", [&] { w.area("ticketlist")->click(); }},
            {"點數調整", [&] { w.area("pointbtn")->click(); }},
            {"折扣", [&] { w.area("discount")->click(); }},
            {"調整價格", [&] { w.area("pricebtn")->click(); }},
            {"調整數量", [&] { w.area("qtybtn")->click(); }},
            {"單筆取消", [&] { w.area("cancelline")->click(); }},
            {"備註", [&] { w.area("remarkbtn")->click(); }},
            {"統編輸入", [&] { w.area("idnoinput")->click(); }},
            // A member typed into the main input box: the box keeps it, the next command says why.
            {"a member typed",
             [&] {
                 w.setSearchMode(SearchMode::Member);
                 w.inputBox()->setText("M001");
                 w.takeInput();
                 EXPECT_EQ(w.inputBox()->text(), "M001");
                 w.area("discount")->click();
                 w.inputBox()->clear();
             }},
        };
        const std::string member = d.outp().str("ctmno");
        for (const auto& [name, press] : commands) {
            SCOPED_TRACE(name);
            s.drawer.asked.clear();
            press();
            EXPECT_EQ(s.last(), SaleDesk::kSaleLocked.message);
            EXPECT_EQ(s.lines(&d), (std::vector<std::string>{"1 1 G1 1 100"}));
            EXPECT_EQ(d.outp().str("ctmno"), member);
        }
        EXPECT_TRUE(opened.isEmpty()) << opened.join(",").toStdString();
        // The desk's procedures, which the tiles and other screens call, refuse as the buttons do.
        s.drawer.asked.clear();
        EXPECT_FALSE(d.enterText("M001"));
        EXPECT_EQ(d.addTileLine("G2"), 0);
        EXPECT_EQ(s.drawer.asked.size(), 2u);
        EXPECT_EQ(s.lines(&d), (std::vector<std::string>{"1 1 G1 1 100"}));
        // A retry finds what was paid no longer covers the total: back to checkout, nothing stored.
        d.outp().replace("cashpay", dec("60"));
        QTest::keyClick(&w, Qt::Key_F3);  // 存檔
        EXPECT_EQ(s.last(), kPaidNoLonger.message);
        EXPECT_FALSE(d.savePending);
    });
    EXPECT_EQ(s.value("SELECT COUNT(*) FROM OUTP"), "0");
    for (const QString& name : windows) ui::unregisterWindow(name);
    registerWindows();
}

TEST(CheckoutWindow, RemarkBusinessNumberPointsDrawerInvoiceChangeAndTopUp) {
    Counter s;
    s.flag("5", 84, "0");
    s.flag("4", 101, "1");  // the drawer button needs receipt printer 1 in use
    s.run([&](Output4& w) {
        hdtest::onModal<RemarkPad>([](RemarkPad& r) {
            r.box()->setText("  外帶  ");
            r.key("okimg")->click();
        });
        w.area("remarkbtn")->click();
        EXPECT_EQ(Counter::text(w, "remark"), "外帶");
        hdtest::onModal<IdPad>([](IdPad& k) { press(k, {"1", "2", "3", "4", "5", "6", "7", "5", "確定"}); });
        w.area("idnoinput")->click();
        EXPECT_EQ(Counter::text(w, "idno"), "12345675");
        hdtest::onModal<GetWzPoint>([](GetWzPoint& p) {
            p.pointsBox()->setText("12");
            p.okButton()->click();
        });
        w.area("pointbtn")->click();
        EXPECT_EQ(w.desk().outp().num("addpoint"), dec("12"));
        s.flag("5", 84, "1");
        w.area("pointbtn")->click();
        EXPECT_EQ(s.last(), "加點不為自行輸入，故無法使用本功能");
        w.area("drawer")->click();
        EXPECT_EQ(s.pulses(), kPulse);
        w.area("invoicechange")->click();
        // Said with the switches that turn invoices on.
        EXPECT_EQ(s.last().rfind("「發票模組」未啟用:", 0), 0u) << s.last();
        EXPECT_NE(s.last().find("進階參數 → 電子發票 → [01]電子發票精靈"), std::string::npos) << s.last();
        // 預收作業 needs a member on the sale, then opens the top-up with the member and the station.
        QVariantList topUp;
        ui::registerWindow("getpremoney", "", [&](QWidget*, const QVariantList& args) {
            topUp = args;
            return QVariant(true);
        });
        w.desk().outp().replace("ctmno", "9999");
        w.area("prepaybtn")->click();
        EXPECT_EQ(s.last(), "請選擇客戶代號後方可新增預收!");
        EXPECT_TRUE(topUp.isEmpty());
        w.desk().outp().replace("ctmno", "M001");
        w.area("prepaybtn")->click();
        ui::unregisterWindow("getpremoney");
        EXPECT_EQ(topUp,
                  (QVariantList{"M001", QString("%1").arg(w.desk().outp().str("machno").c_str(), -10)}));
    });
}

TEST(Checkrecp, TheCodeThePrinterAnswers) {
    struct Case {
        std::string reply;
        const char* code;
    };
    for (const Case& c : {Case{"\x16", "22"}, Case{"\x12", "18"}, Case{"", "0"}}) {
        SCOPED_TRACE(c.code);
        Counter s;
        hdtest::PtyPair pty;
        s.g()._xcomports = "1=" + pty.nearPath();
        hdtest::PtyResponder peer(pty, "\x10\x04\x01", c.reply);
        Checkrecp w(1);
        EXPECT_EQ(w.windowTitle(), "發票機機碼偵測視窗");
        hdtest::onModal<Checkrecp>([](Checkrecp& k) { k.checkButton()->click(); });
        EXPECT_EQ(w.run().toString(), c.code);
        EXPECT_EQ(hdtest::hex(peer.received()), hdtest::hex(std::string("\x1b\x40\x10\x04\x01", 5)));
    }
    Counter s;
    {
        Checkrecp w(1);
        hdtest::screenshot(w, "cashier_checkrecp.png");
    }
    {
        Checkrecp w(0);  // no port: said, and the window stays
        hdtest::onModal<Checkrecp>([&](Checkrecp& k) {
            k.checkButton()->click();
            EXPECT_TRUE(k.isVisible());
            k.closeButton()->click();
        });
        EXPECT_EQ(w.run().toString(), "0");
        EXPECT_EQ(s.last(), "發票連接埠未設定");
        EXPECT_EQ(s.drawer.asked.back().kind, 'S');
    }
    {
        s.g()._xcomports = "3=/dev/hd-no-such-port";
        Checkrecp w(3);
        hdtest::onModal<Checkrecp>([&](Checkrecp& k) {
            k.checkButton()->click();
            EXPECT_TRUE(k.isVisible());
            k.closeButton()->click();
        });
        EXPECT_EQ(w.run().toString(), "0");
        EXPECT_EQ(s.last(), "機器偵測有錯誤,請檢查機器連接是否正常");
        EXPECT_EQ(s.drawer.asked.back().kind, 'S');
    }
}

}  // namespace

namespace {

TEST(CheckoutWindow, TheReceiptButtonAndTheSavedSalesReceiptAskTheirRight) {
    Counter s;
    setChangeDisplayMs(0);
    struct Out : invoices::LayoutOutput {
        std::vector<std::string> printed;
        report::RenderResult print(const report::Layout& l, report::RowSource&,
                                   const report::RenderOptions& o, const std::string& printer) override {
            printed.push_back(printer + " " + QFileInfo(l.fileName).completeBaseName().toStdString() + " " +
                              o.values["cTradeno"].toString().trimmed().toStdString() + " " +
                              o.values["cTradetime"].toString().toStdString());
            return {};
        }
    } out;
    invoices::setInvoiceOutput(&out);
    s.flag("4", 101, "1");
    s.flag("4", 144, " 1", 2);
    // 結帳, paid in cash.
    auto payInCash = [](Output4& w) {
        hdtest::onModal<PayForm>([](PayForm& p) {
            QLineEdit* cash = p.box(PayBox::Cash);
            cash->setFocus();
            QApplication::processEvents();
            QTest::keyClicks(cash, "100");
            p.box(PayBox::Discount)->setFocus();
            p.tile("oktile")->click();
            if (p.isVisible()) p.done(0);
        });
        w.area("checkout")->click();
    };
    s.run([&](Output4& w) {
        w.tile(1)->touchArea()->click();
        // The open sale, stamped with the time of printing; no number until its checkout takes one.
        w.area("receiptbtn")->click();
        EXPECT_EQ(out.printed, (std::vector<std::string>{"RP1 rpoutfmtg  10:00"}));
        // Paid and saved: the receipt of the stored sale.
        payInCash(w);
        EXPECT_EQ(out.printed.size(), 2u);
        EXPECT_EQ(out.printed.back(), "RP1 rpoutfmtg A00001 10:00");
        // Without 單據送單 neither prints, and the cashier is told after the save too.
        std::string rights(33, '0');
        rights[18] = '1';
        core::globals()._xfunchklist = rights;
        w.tile(1)->touchArea()->click();
        w.area("receiptbtn")->click();
        EXPECT_TRUE(s.said("目前帳號無使用此功能的權限"));
        payInCash(w);
        EXPECT_EQ(out.printed.size(), 2u);
        EXPECT_EQ(s.value("SELECT COUNT(*) FROM OUTP"), "2");
    });
    core::globals()._xfunchklist = std::string(33, '0');
    invoices::setInvoiceOutput(nullptr);
}

}  // namespace
