// Checkout of the open sale through its seams, on a real data file: the refusals and what each leaves,
// the invoice paths, the drawer only after the commit (a file sink and a pseudo-terminal), a save that
// fails and is saved again, and the payment window's work on the sale without its window.
#include "cashier/checkout.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <algorithm>
#include <fstream>

#include "../platform/device/device_test_support.h"
#include "cashier/devices.h"
#include "cashier/payment.h"
#include "cashier/points.h"
#include "cashier/receipt.h"
#include "core/handover.h"
#include "core/named/basic.h"
#include "invoices/einvoice_proof.h"
#include "invoices/invoice_menu.h"
#include "invoices/invoice_print.h"
#include "platform/db/engine.h"
#include "platform/device/drawer.h"
#include "platform/libs/libs.h"
#include "settings/setting_place.h"
#include "shop.h"
#include "support/child_processes.h"
#include "support/pdf_read.h"
#include "support/said.h"
#include "ui/reports/report_dispatch.h"
#include "ui/reports/zdpreview.h"

using namespace hd;
using namespace hd::cashier;
using hdtest::dec;

namespace {

const std::string kPulse("\x1b\x70\x30\x20\x32\xfa", 6);

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Counter : hdtest::Shop {
    hdtest::TempDir printers;
    device::FileRawPrinter raw{printers.path()};
    int payments = 0, hints = 0, newSales = 0;
    std::vector<std::string> changes;
    // What the payment window does: its settings' prefill, then the payment, then confirm.
    std::function<void(PaymentDesk&)> payWith = [](PaymentDesk& p) { p.setAmount(PayBox::Cash, p.due()); };
    PaymentDesk::Choices choices;
    bool cancelPayment = false;
    std::string typedNumber;

    Counter() {
        setRawPrinter(&raw);
        // A drawer behind receipt printer 1, so its pulse lands in the file sink.
        flag("4", 62, "1");
        flag("4", 65, "1");
        flag("4", 102, "RP1", 40);
    }
    ~Counter() { setRawPrinter(nullptr); }
    std::string pulses() { return readFile(raw.fileFor("RP1")); }

    CheckoutSeams seams() {
        CheckoutSeams s;
        s.payment = [this]() -> std::optional<PaymentAnswer> {
            ++payments;
            PaymentDesk p(desk->outp(), desk->db(), desk->dec);
            p.open();
            PaymentAnswer a;
            if (cancelPayment) {
                p.cancel(a);
                return a;
            }
            payWith(p);
            PaymentDesk::Choices c = choices;
            EXPECT_FALSE(p.confirm(c, 1, a));
            return a;
        };
        s.askNumber = [this](const std::string&) { return typedNumber; };
        s.errorHint = [this] { ++hints; };
        s.newSale = [this] {
            ++newSales;
            desk->startSale();
        };
        s.changeDisplay = [this](const std::string& no) { changes.push_back(no); };
        return s;
    }
    CheckoutResult checkout() {
        Checkout c(*desk, seams(), [this] { return now; });
        return c.run();
    }
    std::string seqno() { return value("SELECT outseqno FROM SEQNO"); }
    // Tickets handed over by hand (5/3 on, 5/26 '0'), and these numbers in the sale's ticket list,
    // each on file for `goodno` unless that is null.
    void handOver(std::initializer_list<const char*> tickets, const char* goodno = nullptr) {
        flag("5", 3, "1");
        flag("5", 26, "0");
        db::Cursor& t = desk->session().at("opitemt_v");
        for (const char* no : tickets) {
            if (goodno) exec("INSERT INTO TICKET (ticketno, goodno) VALUES (?, ?)", {no, goodno});
            t.appendBlank();
            t.replace("ticketno", no);
        }
    }
    // The customer display as its program reads it: the total shown and the lines listed.
    std::string shown() {
        std::string total = "none";
        long long lines = 0;
        auto e = db::openSqlite(g().free->path());
        e->query("SELECT tamount FROM SCR2_DATA WHERE _del = 0 ORDER BY _recno LIMIT 1", {},
                 [&](const db::RowReader& r) {
                     total = Decimal::fromDouble(r.real(0), 0).toString();
                     return false;
                 });
        e->query("SELECT COUNT(*) FROM SCR2_DATAI WHERE _del = 0", {}, [&](const db::RowReader& r) {
            lines = r.int64(0);
            return false;
        });
        return total + " / " + std::to_string(lines);
    }
    // An allocation of the sale's period (ROC 114, March and April) in use for every station.
    void allocation(const std::string& counter = "00000100", const std::string& last = "00000199") {
        exec(
            "INSERT INTO RECPSEQ (tradeno, brecpmoth, erecpmoth, rphead3, init3, final3, nowcount3, rphead2, "
            "init2, final2, nowcount2) VALUES ('R1', '11403', '11404', 'AB', '00000100', ?, ?, 'AB', "
            "'00000100', ?, ?)",
            {last, counter, last, counter});
        flag("3", 111, "0");
        flag("2", 210, "R1", 10);
    }
};

TEST(Checkout, RefusalsAndWhatEachLeaves) {
    struct Case {
        const char* name;
        std::function<void(Counter&)> setUp;
        const char* message;  // "" for a cancel, which says nothing
        bool paymentOpened;
        bool resetSearch = false;
    };
    const std::vector<Case> cases = {
        {"an empty sale", [](Counter&) {}, "無消費明細,故不可結帳", false},
        {"a first line without goods",
         [](Counter& c) {
             c.unknownLine("", "1", "10");
             c.line("G1");
         },
         "無消費明細,故不可結帳", false},
        {"automatic tickets without serial numbers",
         [](Counter& c) {
             c.flag("5", 3, "1");
             c.flag("5", 26, "1");
             c.flag("5", 4, "1");
             c.line("G1");
         },
         "票券編碼需採用流水號!", false, true},
        {"ticket rows and units differ",
         [](Counter& c) {
             c.line("K1", "2");
             c.handOver({"P1"});
         },
         "票券明細數量(1)與銷售票券數(2),請檢查!", false, true},
        // Tickets match the ticket units goods by goods, whatever the counts say.
        {"a ticket of goods the sale does not sell",
         [](Counter& c) {
             c.goods("K2", "單次票", 100, {{"tickmark", int64_t{1}}});
             c.line("K2");
             c.handOver({"TK1"}, "K1");
         },
         "票券號碼:TK1為十次票(K1)之票券,本單未銷售此品項,請檢查!", false, true},
        {"tickets of one goods for the units of two",
         [](Counter& c) {
             c.goods("K2", "單次票", 100, {{"tickmark", int64_t{1}}});
             c.line("K1");
             c.line("K2");
             c.handOver({"TK1", "TK2"}, "K1");
         },
         "十次票(K1)之票券明細數量(2)與銷售票券數(1),請檢查!", false, true},
        {"both invoice printers",
         [](Counter& c) {
             c.flag("4", 1, "1");
             c.flag("4", 16, "1");
             c.line("G1");
         },
         "發票設定有誤:二聯式發票機與三聯式發票機不可同時使用\n請至 一般參數 → 周邊設定1 → "
         "[01]是否連接發票機「二聯發票機連接埠」 與 一般參數 → 周邊設定1 → [01]是否連接發票機「三聯發票機」 "
         "只勾選一項",
         false},
        {"e-invoice format without e-invoices",
         [](Counter& c) {
             c.flag("6", 2, "1");
             c.line("G1");
         },
         "發票設定有誤:電子發票格式列印需先啟用電子發票\n請至 進階參數 → 電子發票 → [01]電子發票精靈 "
         "選「啟動」,"
         "或至 進階參數 → 電子發票 → [02]發票列印採 改選「傳統列印」",
         false},
        {"a sale below zero",
         [](Counter& c) {
             c.line("G1");
             c.unknownLine("X1", "1", "-150");
         },
         "銷貨總計不可小於0,退貨請用退貨作業", false},
        {"the payment cancelled",
         [](Counter& c) {
             c.line("G1");
             c.cancelPayment = true;
         },
         "", true},
        {"entry confirmed with ticket goods",
         [](Counter& c) {
             c.line("K1");
             c.handOver({"P1"}, "K1");
             c.choices.enter = true;
         },
         "明細中有購買票券,無法直接入場!", true},
        {"a points shortage before the number",
         [](Counter& c) {
             c.flag("5", 108, "1");
             c.memberOnSale("M001");
             c.line("G1");
             c.desk->outp().replace("usepoint", dec("60"));
         },
         "剩餘點數:50.0,使用點數:60.0不足10.0無法存檔", true},
        {"no allocation for a printed e-invoice",
         [](Counter& c) {
             c.flag("5", 1, "1");
             c.flag("6", 1, "1");
             c.flag("6", 2, "1");
             c.flag("3", 111, "0");
             c.flag("2", 210, "R9", 10);
             c.line("G1");
         },
         "發票購買序號設定有誤,請檢查<R9>\n發票購買序號 R9 "
         "不存在。請按收銀畫面的「發票更換」:已購買的字軌按「更換發票」選用,新購的字軌按「購買設定」輸入,"
         "不必重新進入本系統。",
         true},
        {"a custom number already stored",
         [](Counter& c) {
             c.flag("2", 201, "1");
             c.setNumber("");  // a new sale of mode '1' shows no number
             c.exec("INSERT INTO OUTP (tradeno) VALUES ('X1')");
             c.line("G1");
             c.typedNumber = "X1";
         },
         "此銷售單號已存在,請重新輸入", true},
        {"no custom number given",
         [](Counter& c) {
             c.flag("2", 201, "1");
             c.setNumber("");
             c.line("G1");
         },
         "請輸入銷售單號", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Counter c;
        c.open();
        k.setUp(c);
        const size_t lines = c.lines().size();
        const CheckoutResult r = c.checkout();
        EXPECT_EQ(r.end, *k.message ? CheckoutResult::End::Refused : CheckoutResult::End::Cancelled);
        if (*k.message) {
            EXPECT_EQ(c.last(), k.message);
        }
        EXPECT_EQ(c.payments > 0, k.paymentOpened);
        EXPECT_EQ(r.resetSearch, k.resetSearch);
        // The sale stays open with its lines; no number was taken, nothing stored, no drawer.
        EXPECT_EQ(c.lines().size(), lines);
        EXPECT_EQ(c.seqno(), "");
        EXPECT_EQ(c.value("SELECT COUNT(*) FROM OPITEM"), "0");
        EXPECT_EQ(c.pulses(), "");
        EXPECT_FALSE(c.desk->savePending);
    }
}

TEST(Checkout, AFullCounterIsSaidOnceTheLockIsLetGo) {
    // The box of a full sale-number counter waits for the cashier: it is shown with no transaction
    // open, so other stations are not held up while it stands.
    struct LockWatch : hdtest::ScriptedDrawer {
        db::Database* data = nullptr;
        std::vector<int> depths;  // the transactions open at each box
        int ask(const core::MsgRequest& r) override {
            depths.push_back(data->depth());
            return ScriptedDrawer::ask(r);
        }
    };
    Counter c;
    c.open();
    c.exec("INSERT INTO SEQNO (outseqno) VALUES ('A99998')");
    c.exec("INSERT INTO OUTP (tradeno) VALUES ('A99999')");  // the raise would pass the five digits
    c.line("G1");
    LockWatch watch;
    watch.data = &c.data();
    const CheckoutResult r = c.checkout();
    EXPECT_EQ(r.end, CheckoutResult::End::Refused);
    ASSERT_FALSE(watch.asked.empty());
    EXPECT_NE(watch.asked.back().text.find("已達上限99999"), std::string::npos);
    EXPECT_EQ(watch.asked.back().kind, 'W');
    EXPECT_EQ(hdtest::said(r.said), "W " + watch.asked.back().text);  // the result says what was said
    EXPECT_EQ(watch.depths.back(), 0);
    // Nothing half done stays: the counter as it was, no sale stored.
    EXPECT_EQ(c.value("SELECT COUNT(*) FROM SEQNO WHERE outseqno = 'A99998'"), "1");
    EXPECT_EQ(c.value("SELECT COUNT(*) FROM OUTP"), "1");
    EXPECT_EQ(c.value("SELECT COUNT(*) FROM OPITEM"), "0");
    EXPECT_FALSE(c.desk->savePending);
}

TEST(Checkout, AnOvertimeSaleIsNotHeldToItsTicketCountButToItsTicketsGoods) {
    Counter c;
    c.open();
    c.line("K1", "2");
    c.desk->povermark = true;
    // A ticket of goods the sale does not sell is refused all the same.
    c.handOver({"TK9"}, "G1");
    db::Cursor& t = c.desk->session().at("opitemt_v");
    EXPECT_EQ(c.checkout().end, CheckoutResult::End::Refused);
    EXPECT_EQ(c.last(), "票券號碼:TK9為紅茶(G1)之票券,本單未銷售此品項,請檢查!");
    ASSERT_TRUE(t.goTop() && t.deleteRow());
    EXPECT_EQ(c.checkout().end, CheckoutResult::End::Saved) << c.last();
}

TEST(Checkout, PathASavesThenOpensTheDrawerAndStartsANewSale) {
    Counter c;
    SaleDesk& d = c.open();
    c.memberOnSale("M001");
    c.line("G1", "2");
    c.now = {hdtest::day("2025-03-08"), 11 * 3600 + 5 * 60};
    c.payWith = [](PaymentDesk& p) { p.setAmount(PayBox::Cash, 500); };
    const CheckoutResult r = c.checkout();
    ASSERT_EQ(r.end, CheckoutResult::End::Saved) << r.said.message;
    EXPECT_EQ(r.save.tradeno, "A00001");
    EXPECT_EQ(c.seqno(), "A00001");
    // Stamped at checkout; the change kept; muamt what was left to cash.
    EXPECT_EQ(c.rows("SELECT tradeno, tradedate, tradetime, cashpay, retcash, muamt, recpno FROM OUTP"),
              (std::vector<std::string>{"A00001 2025-03-08 11:05 500 300 200 "}));
    EXPECT_EQ(c.pulses(), kPulse);
    EXPECT_EQ(c.newSales, 1);
    EXPECT_EQ(c.changes, (std::vector<std::string>{"A00001"}));
    // The new sale is open and empty.
    EXPECT_TRUE(c.lines().empty());
    EXPECT_EQ(d.ptradeno, "A00001");
}

TEST(Checkout, APrintingWhoseLibraryCannotBeLoadedIsSaidAndTheCheckoutGoesOn) {
    Counter c;
    c.open();
    c.line("G1", "1");
    CheckoutSeams s = c.seams();
    int receipts = 0;
    s.receipt = [&receipts] {
        ++receipts;
        throw libs::Unavailable("libqrencode.so.4", "file too short");
    };
    Checkout checkout(*c.desk, s, [&c] { return c.now; });
    const CheckoutResult r = checkout.run();
    ASSERT_EQ(r.end, CheckoutResult::End::Saved) << r.said.message;
    EXPECT_EQ(receipts, 1);
    EXPECT_TRUE(c.said("收據列印未完成:無法載入程式庫 libqrencode.so.4(QR碼):file too short")) << c.last();
    // The steps after it ran: the sale is stored and a new one begun.
    EXPECT_EQ(c.rows("SELECT tradeno FROM OUTP"), std::vector<std::string>{r.save.tradeno});
    EXPECT_EQ(c.newSales, 1);
    EXPECT_EQ(c.changes, std::vector<std::string>{r.save.tradeno});
}

TEST(Checkout, AStationThatIssuesNoInvoiceSaysOnceWhichSettingWouldAtTheNumberItShows) {
    // A range is allocated, so the cashier shows the next number; no printer and no e-invoice proof
    // is set, so no invoice is issued: the first sale says which settings are missing, the next
    // says nothing, and neither takes the number.
    Counter c;
    SaleDesk& d = c.open();
    for (int sale = 0; sale < 2; ++sale) {
        d.boxes.invoiceNo = "AB12345000";
        c.line("G1", "1");
        const size_t before = c.drawer.asked.size();
        const CheckoutResult r = c.checkout();
        ASSERT_EQ(r.end, CheckoutResult::End::Saved) << r.said.message;
        const size_t said = c.drawer.asked.size() - before;
        if (sale == 0) {
            ASSERT_EQ(said, 1u);
            const std::string& text = c.drawer.asked[before].text;
            EXPECT_NE(text.find("AB12345000"), std::string::npos) << text;
            for (const std::string& place : {settings::settingPlace("4", 1), settings::settingPlace("4", 16),
                                             settings::settingPlace("6", 1)})
                EXPECT_NE(text.find(place), std::string::npos) << place;
        } else {
            EXPECT_EQ(said, 0u);
        }
    }
    EXPECT_EQ(c.rows("SELECT recpno FROM OUTP WHERE recpno <> ''"), std::vector<std::string>{});
}

TEST(Checkout, APaidSaleWhoseSaveFailsKeepsEverythingAndNoDrawerOpens) {
    Counter c;
    c.flag("5", 178, "1");  // the customer display
    c.flag("5", 179, "0");
    ASSERT_TRUE(core::ensureHandover());
    SaleDesk& d = c.open();
    c.memberOnSale("M001");
    d.touchTile("G1");  // on both displays
    // Once the sale has its number, another station stores a sale under it first.
    Checkout co(d, c.seams(), [&] { return c.now; });
    CheckoutSeams seams = c.seams();
    seams.probe = [&](std::string_view at) {
        if (at != "numbered") return;
        const auto out =
            hdtest::runAtOnce("sale_child", {{QString::fromStdString(c.dir.path().string()), "store",
                                              QString::fromStdString(d.outp().str("tradeno"))}});
        EXPECT_EQ(out, (std::vector<std::string>{"A00001"}));
    };
    const CheckoutResult r = Checkout(d, seams, [&] { return c.now; }).run();
    ASSERT_EQ(r.end, CheckoutResult::End::SaveFailed);
    EXPECT_EQ(c.last(), "存檔不成功!請重存!(00000000)");
    EXPECT_EQ(c.pulses(), "");  // no drawer for a sale not stored
    EXPECT_TRUE(d.savePending);
    EXPECT_EQ(c.lines().size(), 1u);
    EXPECT_EQ(c.num("cashpay"), dec("100"));
    EXPECT_EQ(c.newSales, 0);
    EXPECT_TRUE(c.changes.empty());
    EXPECT_EQ(c.value("SELECT COUNT(*) FROM OPITEM"), "0");
    EXPECT_EQ(c.value("SELECT pointqty FROM CTM WHERE ctmno = 'M001'"), "50.0");
    EXPECT_EQ(c.shown(), "100 / 1");  // the customer still sees the sale
    // 結帳 again goes to the save: no payment, a new number because the old one is taken.
    const CheckoutResult again = co.run();
    ASSERT_EQ(again.end, CheckoutResult::End::Saved) << again.said.message;
    EXPECT_EQ(c.payments, 1);
    EXPECT_EQ(again.save.tradeno, "A00002");
    EXPECT_EQ(c.pulses(), kPulse);
    EXPECT_FALSE(d.savePending);
    EXPECT_EQ(c.value("SELECT pointqty FROM CTM WHERE ctmno = 'M001'"), "51.0");
    EXPECT_EQ(c.shown(), "0 / 0");  // stored: the display is blanked for the next customer
}

TEST(Checkout, InvoicePathsNumberThroughTheInvoiceService) {
    {
        // D, not printed: saved at once without a number.
        Counter c;
        c.flag("6", 1, "1");
        c.flag("6", 2, "1");
        c.open();
        c.line("G1");
        c.choices.printInvoice = false;
        ASSERT_EQ(c.checkout().end, CheckoutResult::End::Saved);
        EXPECT_EQ(c.value("SELECT recpno FROM OUTP"), "");
    }
    {
        // D, printed: one number of track 2 (the proof is not printed for a sale kept on a carrier).
        Counter c;
        c.flag("6", 1, "1");
        c.flag("6", 2, "1");
        c.allocation();
        c.open();
        c.line("G1");
        c.desk->outp().replace("carryid", "/ABC1234");
        ASSERT_EQ(c.checkout().end, CheckoutResult::End::Saved);
        EXPECT_EQ(c.rows("SELECT recpno, rem FROM OUTP"),
                  (std::vector<std::string>{"AB00000101 /AB00000101"}));
    }
    {
        // D, printed, with the track used up: refused before the sale number is taken.
        Counter c;
        c.flag("6", 1, "1");
        c.flag("6", 2, "1");
        c.allocation("00000199");
        c.open();
        c.line("G1");
        EXPECT_EQ(c.checkout().end, CheckoutResult::End::Refused);
        EXPECT_EQ(c.last(), "發票號碼已用完,請輸入另一組新的號碼");
        EXPECT_EQ(c.seqno(), "");
    }
    {
        // B: the triplicate printer's print button takes one number per page of 4/59 lines.
        Counter c;
        c.flag("4", 16, "1");
        c.flag("4", 59, " 2", 2);
        c.flag("2", 205, "0");  // triplicate sale
        c.allocation();
        c.open();
        for (int i = 0; i < 3; ++i) c.line("G1");
        c.choices.printInvoice = false;
        ASSERT_EQ(c.checkout().end, CheckoutResult::End::Saved);
        EXPECT_EQ(c.rows("SELECT recpno, rem FROM OUTP"),
                  (std::vector<std::string>{"AB00000102 AB00000101/AB00000102/"}));
    }
}

struct SerialCounter : Counter {
    hdtest::PtyPair printer, drawerPort;
    SerialCounter() {
        g()._xcomports = "1=" + printer.nearPath() + ";2=" + drawerPort.nearPath();
        flag("4", 2, " 1");
        flag("4", 63, " 2");
        flag("4", 65, "0");  // the drawer on its own serial port
    }
};

TEST(Checkout, PathCNumbersEachFormAndTheDrawerPulsesOnItsPortAfterTheCommit) {
    SerialCounter c;
    c.flag("5", 1, "1");
    c.flag("4", 1, "1");
    c.allocation();
    c.open();
    for (int i = 0; i < 8; ++i) c.line("G1");  // two forms
    c.printer.nearOpened();
    c.drawerPort.nearOpened();
    const CheckoutResult r = c.checkout();
    ASSERT_EQ(r.end, CheckoutResult::End::Saved) << r.said.message;
    EXPECT_EQ(c.rows("SELECT recpno, rem FROM OUTP"),
              (std::vector<std::string>{"AB00000102 /AB00000101/AB00000102"}));
    EXPECT_EQ(hdtest::hex(c.drawerPort.readFar()), hdtest::hex(kPulse));
    // The invoice went out on the printer's port after the save.
    const std::string printed = c.printer.readFar();
    EXPECT_EQ(printed.substr(0, 2), "\x1b\x40");
    EXPECT_NE(printed.find(hd::cp950::toCp950("找零:")), std::string::npos);
}

TEST(Checkout, AnotherCheckoutKeepsOnlyItsOwnInvoiceNumbers) {
    SerialCounter c;
    c.flag("5", 1, "1");
    c.flag("4", 1, "1");
    c.allocation("00000100", "00000101");  // one number left for two forms
    c.open();
    for (int i = 0; i < 8; ++i) c.line("G1");
    c.printer.nearOpened();
    c.drawerPort.nearOpened();
    EXPECT_EQ(c.checkout().end, CheckoutResult::End::Refused);  // no invoice change at hand
    EXPECT_EQ(std::string(hd::cp950::rtrim(c.desk->outp().str("rem"))), "/AB00000101");
    // More numbers bought: the second checkout lists its own forms' numbers only.
    c.exec("UPDATE RECPSEQ SET final3 = '00000199', final2 = '00000199'");
    const CheckoutResult r = c.checkout();
    ASSERT_EQ(r.end, CheckoutResult::End::Saved) << r.said.message;
    EXPECT_EQ(c.rows("SELECT recpno, rem FROM OUTP"),
              (std::vector<std::string>{"AB00000103 /AB00000102/AB00000103"}));
}

TEST(Checkout, TheInvoicePrinterProbeRefusesBeforeTheNumber) {
    for (const char* reply : {"\x16", "\x12", ""}) {
        SCOPED_TRACE(hdtest::hex(reply));
        SerialCounter c;
        c.flag("5", 1, "1");
        c.flag("4", 1, "1");
        c.flag("4", 7, "1");  // probe at checkout, ready code 22
        c.allocation();
        c.open();
        c.line("G1");
        hdtest::PtyResponder peer(c.printer, "\x10\x04\x01", reply);
        const CheckoutResult r = c.checkout();
        const bool ready = std::string(reply) == "\x16";
        EXPECT_EQ(r.end, ready ? CheckoutResult::End::Saved : CheckoutResult::End::Refused);
        EXPECT_EQ(c.hints, ready ? 0 : 1);
        EXPECT_EQ(c.seqno(), ready ? "A00001" : "");
    }
}

TEST(PaymentDesk, PaymentsAgainstTheTotal) {
    hdtest::Shop s;
    SaleDesk& d = s.open();
    s.memberOnSale("M001");
    s.line("G1", "5");  // 500
    PaymentDesk p(d.outp(), d.db(), d.dec);
    PaymentAnswer a;
    PaymentDesk::Choices c;
    p.setAmount(PayBox::Cash, 499);
    EXPECT_EQ(p.confirm(c, 1, a), kPaidTooLittle);
    p.setAmount(PayBox::Discount, 1);  // the cash discount counts as paid
    EXPECT_FALSE(p.confirm(c, 3, a));
    EXPECT_EQ(s.num("retcash"), Decimal());
    EXPECT_EQ(s.num("cardtype"), Decimal(3));
    EXPECT_FALSE(a.lSermark);
    // Overpaid by card: the excess is change.
    p.setAmount(PayBox::Card, 100);
    EXPECT_EQ(s.num("retcash"), dec("100"));
    // Cancel keeps other 1, other 2 and the card number; Clear takes everything; Exact cash is the total.
    p.setAmount(PayBox::Other1, 7);
    p.setAmount(PayBox::Other2, 8);
    p.setCard("4000", 1);
    p.cancel(a);
    EXPECT_FALSE(a.lPaymark);
    EXPECT_EQ(s.num("cashpay"), Decimal());
    EXPECT_EQ(s.num("othpay1"), Decimal(7));
    EXPECT_EQ(s.num("othpay2"), Decimal(8));
    EXPECT_EQ(s.head("crdno"), "4000");
    p.clearAll();
    EXPECT_EQ(s.num("othpay2"), Decimal());
    EXPECT_EQ(s.head("crdno"), "");
    p.setAmount(PayBox::Other2, 30);
    p.exactCash();
    EXPECT_EQ(s.num("cashpay"), dec("500"));
    EXPECT_EQ(s.num("othpay2"), Decimal());
    // Each box takes nine places, but the change of several full boxes would not fit its field:
    // the amount that would push it past is refused, and nothing of it is written.
    const Decimal full = dec("999999999");
    EXPECT_FALSE(p.amountRefusal(PayBox::Cash, full));
    p.setAmount(PayBox::Cash, full);
    EXPECT_EQ(p.amountRefusal(PayBox::Card, full),
              core::Outcome::info("找零金額超出範圍,最大 999,999,999.9999,請重新輸入!"));
    p.setAmount(PayBox::Card, full);
    EXPECT_EQ(s.num("crdpay"), Decimal());
    EXPECT_EQ(s.num("retcash"), full - dec("500"));
}

// On a sale of 100: allowances and balances cover at most the total, and change comes only from the
// money paid beyond what they leave to pay. Other 2 and other 3 are a balance and an allowance only
// under their switches; every other kind brings money in.
TEST(PaymentDesk, ChangeComesOnlyFromMoneyBroughtIn) {
    struct Case {
        const char* what;
        std::vector<std::pair<PayBox, int>> paid;
        const char* change;   // the change box as entered
        const char* refusal;  // the confirm's, "" when it confirms
        bool prepayOn = true, pointsOn = true;
    } cases[] = {
        {"cash discount alone", {{PayBox::Discount, 300}}, "0", "現金折讓(300)超過應收總計(100)"},
        {"write-off alone", {{PayBox::Other2, 500}}, "0", "沖銷預收(500)超過應收總計(100)"},
        {"prepaid card alone", {{PayBox::Prepaid, 250}}, "0", "預付卡額(250)超過應收總計(100)"},
        {"points discount alone", {{PayBox::Other3, 200}}, "0", "點數折讓(200)超過應收總計(100)"},
        {"two together",
         {{PayBox::Discount, 60}, {PayBox::Other2, 60}, {PayBox::Cash, 500}},
         "500",
         "現金折讓、沖銷預收(120)超過應收總計(100)"},
        {"discount and cash", {{PayBox::Discount, 30}, {PayBox::Cash, 100}}, "30", ""},
        {"write-off and cash", {{PayBox::Other2, 80}, {PayBox::Cash, 50}}, "30", ""},
        {"discount equal to the total", {{PayBox::Discount, 100}}, "0", ""},
        {"card", {{PayBox::Card, 200}}, "100", ""},
        {"vouchers", {{PayBox::Voucher, 500}}, "400", ""},
        {"on account", {{PayBox::OnAccount, 120}}, "20", ""},
        {"other 2 without the prepayment switch", {{PayBox::Other2, 500}}, "400", "", false},
        {"other 3 without the points switch", {{PayBox::Other3, 200}}, "100", "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hdtest::Shop s;
        s.flag("5", 120, c.prepayOn ? "1" : "0");
        s.flag("5", 83, c.pointsOn ? "1" : "0");
        SaleDesk& d = s.open();
        s.memberOnSale("M001");
        s.line("G1");
        PaymentDesk p(d.outp(), d.db(), d.dec);
        for (const auto& [box, amount] : c.paid) p.setAmount(box, amount);
        EXPECT_EQ(s.num("retcash"), dec(c.change));
        PaymentAnswer a;
        PaymentDesk::Choices choices;
        const core::Outcome no = p.confirm(choices, 1, a);
        if (c.refusal[0])
            EXPECT_EQ(no.message.rfind(c.refusal, 0), 0u) << no.message;
        else
            EXPECT_FALSE(no) << no.message;
        EXPECT_EQ(a.lSermark, c.refusal[0] != 0);  // refused: the window stays open
    }
}

TEST(PaymentDesk, PrepaymentPrefillAndWriteOffKeptOffTheEinvoice) {
    struct Case {
        const char* prefill;
        double balance;
        const char* other2;
    };
    for (const Case& k : {Case{"1", -50, "0"}, Case{"1", 800, "500"}, Case{"1", 300, "300"},
                          Case{"2", 0, "500"}, Case{"0", 300, "0"}}) {
        SCOPED_TRACE(std::string(k.prefill) + " " + std::to_string(k.balance));
        hdtest::Shop s;
        s.flag("5", 122, k.prefill);
        s.exec("UPDATE CTM SET prepay = ? WHERE ctmno = 'M001'", {k.balance});
        SaleDesk& d = s.open();
        s.memberOnSale("M001");
        s.line("G1", "5");
        PaymentDesk p(d.outp(), d.db(), d.dec);
        p.open();
        EXPECT_EQ(s.num("othpay2"), dec(k.other2));
    }
    {
        // Without a member on file there is nothing to write off: no prefill, and confirm refuses one.
        for (const char* member : {"", "W999"}) {
            SCOPED_TRACE(member);
            hdtest::Shop s;
            s.flag("5", 122, "2");
            SaleDesk& d = s.open();
            s.memberOnSale(member);
            s.line("G1", "5");
            PaymentDesk p(d.outp(), d.db(), d.dec);
            p.open();
            EXPECT_EQ(s.num("othpay2"), dec("0"));
            p.setAmount(PayBox::Other2, 500);
            PaymentAnswer a;
            PaymentDesk::Choices c;
            EXPECT_EQ(p.confirm(c, 1, a), kWriteOffWithoutMember);
            s.memberOnSale("M002");  // on file, without a balance: its balance may go below zero
            EXPECT_FALSE(p.confirm(c, 1, a));
        }
    }
    hdtest::Shop s;
    for (int pos : {121}) s.flag("5", pos, "1");
    s.flag("6", 1, "1");
    s.flag("6", 2, "1");
    SaleDesk& d = s.open();
    s.memberOnSale("M001");
    s.line("G1", "5");
    PaymentDesk p(d.outp(), d.db(), d.dec);
    PaymentAnswer a;
    PaymentDesk::Choices c;
    p.setAmount(PayBox::Other2, 500);
    p.setAmount(PayBox::Discount, 1);
    EXPECT_EQ(p.confirm(c, 1, a), kPrepayAlone);
    p.setAmount(PayBox::Discount, 0);
    EXPECT_FALSE(p.confirm(c, 1, a));
    EXPECT_EQ(a.cPrtype, "不列印");  // paid wholly by the write-off: no invoice
}

TEST(PaymentDesk, PointsRecordedGoWithTheirDiscount) {
    hdtest::Shop s;
    SaleDesk& d = s.open();
    s.line("G1");
    PaymentDesk p(d.outp(), d.db(), d.dec);
    d.outp().replace("usepoint", dec("20"));
    p.setPointsDiscount(dec("20"));
    EXPECT_EQ(s.num("usepoint"), dec("20"));
    // Any other change of other 3 gives the points back.
    p.setAmount(PayBox::Other3, dec("10"));
    EXPECT_EQ(s.num("usepoint"), Decimal());
    d.outp().replace("usepoint", dec("20"));
    p.clearAll();
    EXPECT_EQ(s.num("usepoint"), Decimal());
}

TEST(Redemption, DefaultsAndTheirDiscount) {
    struct Case {
        int T, P, D, B;
        int points, discount;
    };
    for (const Case& k :
         {Case{1050, 1, 100, 50, 10, 1000}, Case{1050, 1, 100, 3, 3, 300}, Case{95, 10, 1, 2000, 950, 95},
          Case{100, 0, 5, 100, 0, 0}, Case{100, 10, 0, 100, 0, 0}, Case{100, 1, 1, -5, 0, 0}}) {
        PointSettings s;
        s.redeemPoints = k.P;
        s.redeemDollars = k.D;
        const Decimal n = defaultRedemption(k.T, k.B, s);
        EXPECT_EQ(n, Decimal(k.points)) << k.T << " " << k.P << " " << k.D << " " << k.B;
        EXPECT_EQ(redemptionDiscount(n, s), Decimal(k.discount));
    }
    PointSettings s;
    s.redeemPoints = 10;
    s.redeemDollars = 5;
    EXPECT_EQ(redemptionDiscount(15, s), Decimal(5));
}

}  // namespace

namespace {

TEST(Checkout, TheEntrySlipOfASavedSaleReadsTheCompanyData) {
    Counter c;
    struct Out : invoices::LayoutOutput {
        std::vector<std::string> printed;
        report::RenderResult print(const report::Layout& l, report::RowSource&,
                                   const report::RenderOptions& o, const std::string& printer) override {
            printed.push_back(printer + " " + QFileInfo(l.fileName).completeBaseName().toStdString() + " " +
                              o.values["_xtitle"].toString().trimmed().toStdString());
            return {};
        }
    } out;
    invoices::setInvoiceOutput(&out);
    ui::reportFolder();  // the shipped layouts
    c.g()._xtitle = "示範館";
    c.flag("4", 322, "1");
    c.flag("4", 323, "SLIP", 40);
    c.choices.enter = true;
    c.open();
    c.line("T1");
    const CheckoutResult r = c.checkout();
    ASSERT_EQ(r.end, CheckoutResult::End::Saved) << r.said.message;
    EXPECT_EQ(out.printed, (std::vector<std::string>{"SLIP rpoutfmti 示範館"}));
    EXPECT_FALSE(c.said("入場單列印失敗"));
    invoices::setInvoiceOutput(nullptr);
}

// A station without printers: none of its own, and no default.
struct NoPrinters : invoices::LayoutOutput {
    invoices::PrinterCheck printerFor(const std::string& printer) override {
        return invoices::checkPrinter(printer, {}, "");
    }
    report::RenderResult print(const report::Layout&, report::RowSource&, const report::RenderOptions&,
                               const std::string&) override {
        ADD_FAILURE() << "printed on a station without printers";
        return {};
    }
};

// Each preview the station opens saved as a PDF of its own, as its export button does.
struct SavedPreviews {
    std::filesystem::path folder;
    std::vector<QString> pdfs, titles;
    explicit SavedPreviews(const std::filesystem::path& f) : folder(f) {
        invoices::forgetPrinterNotices();
        ui::reportUi().askExportOptions = [this](ui::CusOptions& o, const QString&) {
            o.cOutputFile = pdfs.back();
        };
        ui::reportUi().showPreview = [this](ui::ZdPreview& w) {
            pdfs.push_back(QString::fromStdString(
                (folder / ("preview" + std::to_string(pdfs.size()) + ".pdf")).string()));
            titles.push_back(w.windowTitle());
            w.finishRendering();
            EXPECT_TRUE(w.exportAs("PDF"));
        };
    }
    ~SavedPreviews() { ui::reportUi() = {}; }
};

const char* kQrKey = "3A1F9C07B24D6E8815C0A9D3E7F26B41";

// A station printing e-invoice proofs, with its allocation and its store.
void einvoiceStation(Counter& c) {
    c.flag("6", 1, "1");
    c.flag("6", 2, "1");
    c.flag("6", 3, kQrKey, 50);
    c.allocation();
    c.exec("INSERT INTO COMPANY (titleno, titlename, idno) VALUES ('T1', '示範館', '87654321')");
}

TEST(Checkout, WithoutAPrinterAnEinvoiceSalesProofShowsInThePreviewAndSoDoesItsReprint) {
    Counter c;
    einvoiceStation(c);
    NoPrinters none;
    invoices::setInvoiceOutput(&none);
    SavedPreviews previews(c.dir.path());
    c.open();
    c.line("G1");
    const CheckoutResult r = c.checkout();
    ASSERT_EQ(r.end, CheckoutResult::End::Saved) << r.said.message;
    const std::string recpno = c.value("SELECT recpno FROM OUTP");
    EXPECT_EQ(recpno, "AB00000101");
    // 重印 of the same sale from 查單.
    reprintSale(*c.session, r.save.tradeno, c.desk->zdmscom, &ui::showOutcome);
    ASSERT_EQ(previews.pdfs.size(), 2u);
    EXPECT_EQ(previews.titles, (std::vector<QString>(2, "電子發票證明聯(本機沒有任何印表機)")));
    // The head of the left code as the sale stored it: number, date, random code, amounts, no
    // buyer, the seller, the encrypted field.
    const std::string chkcode = c.value("SELECT chkcode FROM OUTP");
    const std::string head = recpno + "1140307" + chkcode +
                             invoices::hexAmount(c.decimal("SELECT saleamo + zeroamo + freeamo FROM OUTP")) +
                             "00000064" + "00000000" + "87654321" +
                             *invoices::qrEncrypt(recpno, chkcode, kQrKey);
    for (const QString& pdf : previews.pdfs) {
        SCOPED_TRACE(pdf.toStdString());
        EXPECT_TRUE(hdtest::pdfLayoutText(pdf).contains("AB-00000101"));
        const QByteArray codes = hdtest::codesOnPdf(pdf);
        EXPECT_TRUE(codes.contains(invoices::big5(head + ":**********:1:1:0:紅茶:1:")))
            << codes.toStdString();
        EXPECT_TRUE(codes.contains("11404AB00000101" + QByteArray::fromStdString(chkcode)));
    }
    // Told once, before the first preview; not marked printed: nothing went to paper.
    EXPECT_EQ(
        std::count_if(c.drawer.asked.begin(), c.drawer.asked.end(),
                      [](const auto& a) { return a.text.rfind("電子發票證明聯改在預覽視窗顯示", 0) == 0; }),
        1);
    EXPECT_EQ(c.value("SELECT prtmark FROM OUTP"), "0");
    invoices::setInvoiceOutput(nullptr);
}

// A station's sales either side of its switch to e-invoices and back: 重印 prints what each sale
// carries, a paper invoice never and an e-invoice's proof whatever the station prints now, and a
// proof printed again says 補印 on the proof and its detail slip, as it did not the first time.
TEST(Checkout, AReprintFollowsTheInvoiceTheSaleCarriesAndMarksASecondPrint) {
    struct Proofs : invoices::LayoutOutput {
        std::vector<std::string> printed;  // layout|mark
        report::RenderResult print(const report::Layout& l, report::RowSource&, const report::RenderOptions& o,
                                   const std::string&) override {
            printed.push_back(QFileInfo(l.fileName).completeBaseName().toStdString() + "|" +
                              o.values["cReprint"].toString().toStdString());
            report::RenderResult r;
            r.ok = true;
            return r;
        }
    } proofs;
    invoices::setInvoiceOutput(&proofs);
    Counter c;
    c.flag("6", 3, kQrKey, 50);
    c.flag("6", 93, "1");  // the detail slip too
    c.exec("INSERT INTO COMPANY (titleno, titlename, idno) VALUES ('T1', '示範館', '87654321')");
    // P1 invoiced on paper before the switch (no random code), E1 as an e-invoice after it.
    c.exec(
        "INSERT INTO OUTP (tradeno, tradedate, tradetime, recpno, chkcode, tamount) VALUES "
        "('P1', '2025-03-06', '10:00', 'AB00000101', '', 100), ('E1', '2025-03-07', '11:00', 'AB00000102', "
        "'0417', 100)");
    c.exec(
        "INSERT INTO OPITEM (tradeno, line_no, goodno, goodname2, tradeqty, saleprice, tax2price) VALUES "
        "('P1', 1, 'G1', '紅茶', 1, 100, 100), ('E1', 1, 'G1', '紅茶', 1, 100, 100)");
    c.open();
    const auto reprint = [&](const char* tradeno) {
        c.drawer.asked.clear();
        reprintSale(*c.session, tradeno, c.desk->zdmscom, &ui::showOutcome);
    };
    using Printed = std::vector<std::string>;
    for (const char* format : {"1", "0"}) {  // the station on e-invoices, then back on paper
        SCOPED_TRACE(std::string("6/1 and 6/2 ") + format);
        c.flag("6", 1, format);
        c.flag("6", 2, format);
        c.flag("4", 16, format[0] == '1' ? "0" : "1");
        proofs.printed.clear();
        reprint("P1");
        EXPECT_EQ(proofs.printed, Printed{});
        EXPECT_TRUE(c.last().starts_with("發票AB00000101是紙本統一發票")) << c.last();
        EXPECT_EQ(c.value("SELECT prtmark FROM OUTP WHERE tradeno = 'P1'"), "0");
        c.exec("UPDATE OUTP SET prtmark = 0 WHERE tradeno = 'E1'");
        reprint("E1");
        reprint("E1");
        EXPECT_EQ(proofs.printed, (Printed{"rprecpe21|", "rprecpe22|", "rprecpe21|補印", "rprecpe22|補印"}));
        EXPECT_EQ(c.value("SELECT prtmark FROM OUTP WHERE tradeno = 'E1'"), "1");
    }
    invoices::setInvoiceOutput(nullptr);
}

// The mark as every shipped layout prints it: the proof of a buyer with a business number, that of
// one without, and its detail slip, each read back from the PDF the preview saves.
TEST(Checkout, EveryShippedProofLayoutPrintsTheReprintMark) {
    Counter c;
    c.flag("6", 1, "1");
    c.flag("6", 2, "1");
    c.flag("6", 3, kQrKey, 50);
    c.flag("6", 93, "1");
    c.exec("INSERT INTO COMPANY (titleno, titlename, idno) VALUES ('T1', '示範館', '87654321')");
    c.exec(
        "INSERT INTO OUTP (tradeno, tradedate, tradetime, recpno, chkcode, tamount, prtmark) VALUES "
        "('E1', '2025-03-07', '11:00', 'AB00000102', '0417', 100, 1)");
    c.exec("INSERT INTO OPITEM (tradeno, line_no, goodno, goodname2, tradeqty, tax2price) VALUES "
           "('E1', 1, 'G1', '紅茶', 1, 100)");
    NoPrinters none;
    invoices::setInvoiceOutput(&none);
    SavedPreviews previews(c.dir.path());
    c.open();
    reprintSale(*c.session, "E1", c.desk->zdmscom, &ui::showOutcome);
    c.exec("UPDATE OUTP SET idno = '12345678'");
    reprintSale(*c.session, "E1", c.desk->zdmscom, &ui::showOutcome);
    ASSERT_EQ(previews.pdfs.size(), 3u);  // rprecpe21 and rprecpe22, then rprecpe1
    for (const auto& [pdf, title] : {std::pair{previews.pdfs[0], "電子發票證明聯補印"},
                                      std::pair{previews.pdfs[1], "交易明細補印"},
                                      std::pair{previews.pdfs[2], "電子發票證明聯補印"}})
        EXPECT_TRUE(hdtest::pdfLayoutText(pdf).contains(QString::fromUtf8(title))) << pdf.toStdString();
    invoices::setInvoiceOutput(nullptr);
}

// Ten tickets of a sale on a station without their printer: told once, and one preview of the ten,
// each on its page, in number order.
TEST(Checkout, TicketsWithoutTheirPrinterShowInOnePreview) {
    Counter c;
    c.flag("5", 28, "TICKETS", 40);
    c.exec("INSERT INTO GOODS (goodno, goodname) VALUES ('TG', '十次票')");
    for (int i = 9; i >= 0; --i)
        c.exec("INSERT INTO TICKET (ticketno, goodno, tradeno) VALUES (?, 'TG', 'A1')", {"T0" + std::to_string(i)});
    NoPrinters none;
    invoices::setInvoiceOutput(&none);
    invoices::forgetPrinterNotices();
    std::vector<std::string> pages;
    ui::reportUi().showPreview = [&](ui::ZdPreview& w) {
        w.finishRendering();
        for (int n = 1; n <= w.pageCount(); ++n) {
            const std::optional<report::Page> page = w.document().page(n);
            for (const auto& it : page->items)
                if (it.text.startsWith("T0")) pages.push_back(std::to_string(n) + ":" + it.text.toStdString());
        }
    };
    c.open();
    EXPECT_FALSE(printSaleTickets(*c.session, "A1", &ui::showOutcome));
    EXPECT_EQ(pages, (std::vector<std::string>{"1:T00", "2:T01", "3:T02", "4:T03", "5:T04", "6:T05", "7:T06",
                                               "8:T07", "9:T08", "10:T09"}));
    EXPECT_EQ(std::count_if(c.drawer.asked.begin(), c.drawer.asked.end(),
                            [](const auto& a) { return a.text.rfind("票券改在預覽視窗顯示", 0) == 0; }),
              1);
    ui::reportUi() = {};
    invoices::setInvoiceOutput(nullptr);
}

// The first e-invoice sale of a new site, whose bought range is not yet the one in use: the refusal
// says what the station lacks and where it gets it; the switch made there is in force for the same
// open sale at once, without closing the program.
TEST(Checkout, TheFirstEinvoiceSaleSaysWhereItsAllocationComesFromAndTakesItAtOnce) {
    Counter c;
    einvoiceStation(c);
    c.flag("2", 210, "", 10);  // bought, none chosen yet
    NoPrinters none;
    invoices::setInvoiceOutput(&none);
    SavedPreviews previews(c.dir.path());
    c.open();
    c.line("G1");
    EXPECT_EQ(c.checkout().end, CheckoutResult::End::Refused);
    EXPECT_EQ(c.last(),
              "發票購買序號設定有誤,請檢查<>\n本收銀機尚未指定使用中的發票購買序號。請按收銀畫面的「發票更換」:"
              "已購買的字軌按「更換發票」選用,新購的字軌按「購買設定」輸入,不必重新進入本系統。\n(設定位置:" +
                  settings::settingPlace(settings::named::invoiceAllocation) + ")");
    const core::Reply switched = invoices::recpseqsetOk(c.data(), c.desk->outp().str("machno"), "R1", "");
    ASSERT_TRUE(switched);
    EXPECT_EQ(switched.said.message,
              "系統參數更新完成:本機即起使用發票購買序號 R1,不必重新進入本系統\n其他收銀機請關閉本系統,重新進入後使用");
    const CheckoutResult r = c.checkout();
    ASSERT_EQ(r.end, CheckoutResult::End::Saved) << r.said.message;
    EXPECT_EQ(c.value("SELECT recpno FROM OUTP"), "AB00000101");
    invoices::setInvoiceOutput(nullptr);
}

TEST(Checkout, AReprintThatPrintsNothingSaysWhy) {
    struct Case {
        const char* what;
        std::function<void(Counter&)> setUp;
        std::string said;
        const char* tradeno = "A1";
    };
    const std::string receipts =
        ";收據印表機都未啟用,沒有收據可重印\n請至 一般參數 → 周邊設定2 → [01]是否列印收據1「收據列表機1」 "
        "設定";
    const std::vector<Case> cases = {
        {"nothing picked", [](Counter&) {}, "請先點選要重印的銷貨單號", ""},
        {"no such sale", [](Counter&) {}, "查無銷貨單X9", "X9"},
        {"no invoice", [](Counter& c) { c.exec("UPDATE OUTP SET recpno = ''"); },
         "銷貨單A1沒有開立發票" + receipts},
        {"a void invoice", [](Counter& c) { c.exec("UPDATE OUTP SET outmark = 1"); },
         "發票AB00000101已作廢,不能重印" + receipts},
        {"a paper invoice (saved without e-invoices: no random code)",
         [](Counter& c) { c.exec("UPDATE OUTP SET chkcode = ''"); },
         "發票AB00000101是紙本統一發票,印在預印號碼的發票上,重印會用掉另一張發票,不能重印" + receipts},
        {"on a carrier", [](Counter& c) { c.exec("UPDATE OUTP SET carryid = '/ABC+123'"); },
         "發票AB00000101已存入載具,沒有證明聯" + receipts},
        {"donated", [](Counter& c) { c.exec("UPDATE OUTP SET loveid = '168'"); },
         "發票AB00000101已捐贈,沒有證明聯" + receipts},
        {"no QR key", [](Counter& c) { c.flag("6", 3, "", 50); },
         "電子發票證明聯列印失敗:QR碼加密金鑰須為電子發票平台金鑰工具產生的32位16進位數字\n"
         "請至 進階參數 → 電子發票 → [03]QR Code金鑰(AESKey) 設定"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Counter c;
        c.flag("6", 1, "1");
        c.flag("6", 2, "1");
        c.flag("6", 3, kQrKey, 50);
        c.exec(
            "INSERT INTO OUTP (tradeno, tradedate, recpno, chkcode) VALUES ('A1', '2025-03-07', "
            "'AB00000101', '0417')");
        c.open();
        k.setUp(c);
        c.drawer.asked.clear();
        reprintSale(*c.session, k.tradeno, c.desk->zdmscom, &ui::showOutcome);
        EXPECT_EQ(c.last(), k.said);
        EXPECT_EQ(c.drawer.asked.size(), 1u);
    }
}

}  // namespace
