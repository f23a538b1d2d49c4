// Sale numbers by each numbering mode, and stations as processes of their own on one folder: two
// numbering or saving at once, and one killed in the middle of its save, which leaves the sale whole
// or not there at all, stock and balances with it.
#include <gtest/gtest.h>

#include <QProcess>
#include <chrono>
#include <functional>
#include <set>
#include <thread>

#include "../platform/device/device_test_support.h"
#include "cashier/checkout.h"
#include "cashier/payment.h"
#include "cashier/sale_number.h"
#include "core/data_errors.h"
#include "shop.h"
#include "support/child_processes.h"
#include "support/pg_cluster.h"
#include "support/pty_pair.h"
#include "support/said.h"
#include "ui/forms/show_outcome.h"
#include "visits/exit_form.h"

using namespace hd;
using namespace hd::cashier;

namespace {

using Shop = hdtest::Shop;

// A shop on the e-invoice path: the allocation R1 of the sales' period, numbers 101 to 999 free.
struct InvoiceShop : Shop {
    explicit InvoiceShop(const std::string& server = {}) : Shop(server) {
        exec(
            "INSERT INTO RECPSEQ (tradeno, brecpmoth, erecpmoth, rphead3, init3, final3, nowcount3, rphead2, "
            "init2, final2, nowcount2) VALUES ('R1', '11403', '11404', 'AB', '00000100', '00000999', "
            "'00000100', 'AB', '00000100', '00000999', '00000100')");
    }
    QString folder() const { return QString::fromStdString(dir.path().string()); }
};

// The stations' suites run on the data file and on a database of the test program's private
// PostgreSQL cluster: each station a process of its own on one folder, as a venue's are.
class Stations : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam() && !hdtest::PgCluster::get()) {
            if (std::getenv("HD_SKIP_POSTGRES")) GTEST_SKIP() << hdtest::PgCluster::why();
            FAIL() << hdtest::PgCluster::why();
        }
    }
    // Where a new shop's data is: "" for a data file, else a new database of the cluster.
    std::string server() { return GetParam() ? hdtest::PgCluster::get()->createDatabase() : std::string(); }
};

struct Numbers : Shop {
    std::string take(const char* date = "2024-05-20") {
        return takeSaleNumber(data(), *Date::fromIso(date)).number;
    }
    void stored(const std::string& tradeno) { exec("INSERT INTO OUTP (tradeno) VALUES (?)", {tradeno}); }
};

TEST(SaleNumber, EachModeTakesAndRaises) {
    struct Case {
        const char* name;
        std::function<void(Numbers&)> setUp;
        std::vector<std::string> taken;  // numbers taken in turn
        const char* counter;             // SEQNO.outseqno or the period's OSEQNO row afterwards
        const char* counterValue;
    };
    const std::vector<Case> cases = {
        {"serial raised past the stored ones",
         [](Numbers& n) {
             n.exec("INSERT INTO SEQNO (outseqno) VALUES ('A00100')");
             for (const char* t : {"A00120", "A0012", "A001300", "AB0150", "B00900"}) n.stored(t);
         },
         {"A00121", "A00122"},
         "SELECT outseqno FROM SEQNO",
         "A00122"},
        {"serial without a stored sale of the head",
         [](Numbers& n) { n.stored("B00900"); },
         {"A00001", "A00002"},
         "SELECT outseqno FROM SEQNO",
         "A00002"},
        {"by date, ROC year",
         [](Numbers& n) {
             n.flag("2", 201, "2");
             n.flag("", 31, "0");
             n.stored("0113052007");
         },
         {"0113052008", "0113052009"},
         "SELECT seqno FROM OSEQNO",
         "0113052009"},
        {"by date, common year",
         [](Numbers& n) {
             n.flag("2", 201, "2");
             n.flag("", 31, "1");
         },
         {"2024052001", "2024052002"},
         "SELECT seqno FROM OSEQNO",
         "2024052002"},
        {"by month",
         [](Numbers& n) {
             n.flag("2", 201, "3");
             n.flag("", 31, "0");
             n.exec("INSERT INTO OSEQNO (seqno) VALUES ('13040007')");
             n.stored("A13050003");
         },
         {"A13050004", "A13050005"},
         "SELECT seqno FROM OSEQNO WHERE seqno LIKE '1305%'",
         "13050005"},
        {"short code past the stored ones",
         [](Numbers& n) {
             n.flag("2", 201, "4");
             n.flag("6", 331, "QS");
             n.exec("INSERT INTO SEQNO (outseqno) VALUES ('QS0000004')");
             n.stored("QS0000005");
             n.stored("QS0000006");
         },
         {"QS0000008"},
         "SELECT outseqno FROM SEQNO",
         "QS0000008"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Numbers n;
        c.setUp(n);
        std::vector<std::string> got;
        for (size_t i = 0; i < c.taken.size(); ++i) got.push_back(n.take());
        EXPECT_EQ(got, c.taken);
        EXPECT_EQ(n.value(c.counter), c.counterValue);
    }
    // A new month starts its serial again; mode '1' takes none.
    Numbers n;
    n.flag("2", 201, "3");
    n.flag("", 31, "0");
    EXPECT_EQ(n.take("2024-05-31"), "A13050001");
    EXPECT_EQ(n.take("2024-06-01"), "A13060001");
    n.flag("2", 201, "1");
    EXPECT_EQ(n.take(), "");
    n.stored("X1");
    EXPECT_EQ(hdtest::said(customNumberRefusal(n.data(), "X1")), "S 此銷售單號已存在,請重新輸入");
    EXPECT_EQ(hdtest::said(customNumberRefusal(n.data(), "  ")), "S 請輸入銷售單號");
    EXPECT_EQ(hdtest::said(customNumberRefusal(n.data(), "X2")), "");
}

TEST(SaleNumber, AFullCounterTakesNothingAndSaysWhyOnceTheLockIsGone) {
    struct Case {
        const char* name;
        const char* counter;   // SEQNO.outseqno
        const char* storedNo;  // a sale on file, "" for none
    };
    for (const Case& c : {Case{"the raise would pass the five digits", "A99998", "A99999"},
                          Case{"the counter itself is at its end", "A99999", ""}}) {
        SCOPED_TRACE(c.name);
        Numbers n;
        n.exec("INSERT INTO SEQNO (outseqno) VALUES (?)", {std::string(c.counter)});
        if (*c.storedNo) n.stored(c.storedNo);
        const SaleNumber full = takeSaleNumber(n.data(), *Date::fromIso("2024-05-20"));
        EXPECT_EQ(full.number, "");
        EXPECT_EQ(full.said, core::Outcome::warning("單據編號(outseqno)已達上限99999,無法再取號,請調整編號設定"));
        EXPECT_TRUE(n.drawer.asked.empty()) << "said by the caller, not under the numbering's lock";
        EXPECT_EQ(n.data().depth(), 0);
        EXPECT_EQ(n.value("SELECT outseqno FROM SEQNO"), c.counter);  // nothing half done stays
    }
}

TEST_P(Stations, TwoNumberingAtOnceNeverShareANumber) {
    for (const char* mode : {"0", "2", "3", "4"}) {
        SCOPED_TRACE(mode);
        Shop s(server());
        const QString dir = QString::fromStdString(s.dir.path().string());
        const auto lines =
            hdtest::runAtOnce("sale_child", {{dir, "number", mode, "15"}, {dir, "number", mode, "15"}});
        const std::set<std::string> distinct(lines.begin(), lines.end());
        EXPECT_EQ(lines.size(), 30u);
        EXPECT_EQ(distinct.size(), 30u);
    }
}

TEST_P(Stations, TwoSavingAtOnceLoseNoStockAndNoPoints) {
    Shop s(server());
    const QString dir = QString::fromStdString(s.dir.path().string());
    const auto lines = hdtest::runAtOnce("sale_child", {{dir, "save", "10"}, {dir, "save", "10"}});
    const std::set<std::string> distinct(lines.begin(), lines.end());
    EXPECT_EQ(distinct.size(), 20u);
    EXPECT_EQ(s.value("SELECT COUNT(*) FROM OUTP"), "20");
    EXPECT_EQ(s.value("SELECT COUNT(*) FROM OPITEM"), "40");
    EXPECT_EQ(s.rows("SELECT goodno, quantity FROM GOODS WHERE goodno IN ('G1', 'G2') ORDER BY goodno"),
              (std::vector<std::string>{"G1 -10", "G2 -15"}));
    // The warehouse row of G2 was missing: added once, by whichever station came first.
    EXPECT_EQ(s.rows("SELECT stno, goodno, quantity FROM DGOODS ORDER BY goodno"),
              (std::vector<std::string>{"S1 G1 -16", "S1 G2 -20"}));
    EXPECT_EQ(s.value("SELECT pointqty FROM CTM WHERE ctmno = 'M001'"), "70.0");
}

TEST_P(Stations, AStationKilledInTheMiddleOfItsSaveLeavesTheSaleWholeOrAbsent) {
    for (const char* point : {"written", "stock", "visits", "tickets", "members", "committed"}) {
        SCOPED_TRACE(point);
        Shop s(server());
        QProcess p;
        p.start(QString::fromStdString((hdtest::binDir() / "sale_child").string()),
                {QString::fromStdString(s.dir.path().string()), "kill", point});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
        const bool whole = std::string(point) == "committed";
        EXPECT_EQ(s.value("SELECT COUNT(*) FROM OUTP"), whole ? "1" : "0");
        EXPECT_EQ(s.value("SELECT COUNT(*) FROM OPITEM"), whole ? "3" : "0");
        EXPECT_EQ(s.value("SELECT COUNT(*) FROM OPITEMT"), whole ? "1" : "0");
        EXPECT_EQ(s.value("SELECT quantity FROM GOODS WHERE goodno = 'G1'"), whole ? "8.0" : "10.0");
        EXPECT_EQ(s.value("SELECT quantity FROM DGOODS WHERE goodno = 'G1'"), whole ? "2.0" : "4.0");
        EXPECT_EQ(s.value("SELECT COUNT(*) FROM MINDATA"), whole ? "1" : "0");
        EXPECT_EQ(s.value("SELECT COUNT(*) FROM TICKET"), whole ? "1" : "0");
        EXPECT_EQ(s.value("SELECT pointqty FROM CTM WHERE ctmno = 'M001'"), whole ? "65.0" : "50.0");
    }
}

TEST_P(Stations, TwoCheckingOutAtOnceShareNoSaleAndNoInvoiceNumber) {
    InvoiceShop s(server());
    const auto lines = hdtest::runAtOnce(
        "sale_child", {{s.folder(), "checkout", "200", "-", "-"}, {s.folder(), "checkout", "200", "-", "-"}});
    EXPECT_EQ(lines.size(), 400u);
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(), 400u);
    EXPECT_EQ(s.value("SELECT COUNT(DISTINCT tradeno) FROM OUTP"), "400");
    // Every sale has its own invoice number, and together they are 101 to 500 without a gap.
    EXPECT_EQ(s.value("SELECT COUNT(DISTINCT recpno) FROM OUTP WHERE recpno LIKE 'AB%'"), "400");
    EXPECT_EQ(s.value("SELECT MIN(recpno) || ' ' || MAX(recpno) FROM OUTP"), "AB00000101 AB00000500");
    EXPECT_EQ(s.value("SELECT nowcount2 FROM RECPSEQ"), "00000500");
    EXPECT_EQ(s.value("SELECT COUNT(*) FROM OPITEM"), "400");
    EXPECT_EQ(s.value("SELECT quantity FROM GOODS WHERE goodno = 'G1'"), "-390.0");
    EXPECT_EQ(s.value("SELECT quantity FROM DGOODS WHERE goodno = 'G1'"), "-396.0");
    EXPECT_EQ(s.value("SELECT pointqty FROM CTM WHERE ctmno = 'M001'"), "450.0");  // a point a sale
}

TEST_P(Stations, ACheckoutKilledAnywhereLeavesTheSaleWholeOrAbsentAndTheDrawerShutWithoutIt) {
    const std::string pulse("\x1b\x70\x30\x20\x32\xfa", 6);
    for (const char* point : {"numbered", "written", "members", "committed", "printing"}) {
        SCOPED_TRACE(point);
        InvoiceShop s(server());
        hdtest::PtyPair drawer;
        QProcess p;
        p.start(QString::fromStdString((hdtest::binDir() / "sale_child").string()),
                {s.folder(), "checkout", "1", point, QString::fromStdString(drawer.nearPath())});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
        const bool whole = std::string(point) == "committed" || std::string(point) == "printing";
        EXPECT_EQ(s.rows("SELECT tradeno, recpno FROM OUTP"),
                  whole ? std::vector<std::string>{"A00001 AB00000101"} : std::vector<std::string>{});
        EXPECT_EQ(s.value("SELECT COUNT(*) FROM OPITEM"), whole ? "1" : "0");
        EXPECT_EQ(s.value("SELECT quantity FROM GOODS WHERE goodno = 'G1'"), whole ? "9.0" : "10.0");
        EXPECT_EQ(s.value("SELECT pointqty FROM CTM WHERE ctmno = 'M001'"), whole ? "51.0" : "50.0");
        // The drawer opens after the commit, before the printing, and never for a sale not stored.
        EXPECT_EQ(hdtest::hex(drawer.readFar(std::chrono::milliseconds(200))),
                  hdtest::hex(std::string(point) == "printing" ? pulse : ""));
        // The invoice number is taken inside the save: a sale that was not stored spent none.
        EXPECT_EQ(s.value("SELECT nowcount2 FROM RECPSEQ"), whole ? "00000101" : "00000100");
        // Started again, the station's next sale takes the next numbers: none is given twice. (The
        // sale number is taken before the save, so a killed sale leaves a gap in those.)
        EXPECT_EQ(hdtest::runAtOnce("sale_child", {{s.folder(), "checkout", "1", "-", "-"}}),
                  (std::vector<std::string>{"A00002"}));
        EXPECT_EQ(s.value("SELECT COUNT(DISTINCT recpno) FROM OUTP"), whole ? "2" : "1");
        EXPECT_EQ(s.value("SELECT recpno FROM OUTP WHERE tradeno = 'A00002'"),
                  whole ? "AB00000102" : "AB00000101");
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, Stations, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "Server" : "DataFile";
                         });

// ---- the database server stopped and started again

// A cluster of the test's own, which it may stop and start while other tests use the program's.
std::unique_ptr<hdtest::PgCluster> ownCluster() {
    std::string why;
    auto c = hdtest::PgCluster::startOwn(why);
    if (!c && !std::getenv("HD_SKIP_POSTGRES")) ADD_FAILURE() << why;
    return c;
}

// A checkout of this station, as sale_child's: the cash paid in full, kept on a carrier.
struct Counter {
    InvoiceShop& shop;
    std::function<void(std::string_view)> probe;
    int payments = 0;  // how often the payment window was asked
    CheckoutResult press(bool retry = false) {
        SaleDesk& d = *shop.desk;
        CheckoutSeams seams;
        seams.payment = [this, &d]() -> std::optional<PaymentAnswer> {
            ++payments;
            PaymentDesk p(d.outp(), d.db(), d.dec);
            p.open();
            p.setAmount(PayBox::Cash, p.due());
            PaymentDesk::Choices c;
            c.receipt = false;
            PaymentAnswer a;
            if (p.confirm(c, 1, a)) return std::nullopt;
            return a;
        };
        seams.probe = probe;
        Checkout c(d, seams, [this] { return shop.now; });
        return retry ? c.retrySave() : c.run();
    }
    void ringUp() {
        shop.desk->outp().replace("ctmno", "M001");
        shop.desk->outp().replace("carryid", "/ABC1234");
        shop.line("G1", "1");
    }
};

void eInvoices(InvoiceShop& s) {
    s.flag("6", 1, "1");
    s.flag("6", 2, "1");
    s.flag("3", 111, "0");
    s.flag("2", 210, "R1", 10);
}

// The server stopped before a checkout, inside one, right after its commit, and restarted between
// two: a press that meets it out of reach says so (the checkout's failed save with the reason) and
// keeps the sale as it was rung up and paid; the press once the server is back stores it, once, with
// its stock, points and e-invoice number, without asking for the payment again; a server back
// before the press costs nothing.
TEST(ServerRestart, ACheckoutMeetsTheServerStoppedAndTheNextPressStoresTheSaleOnce) {
    auto cluster = ownCluster();
    if (!cluster) GTEST_SKIP() << "no PostgreSQL server programs";
    InvoiceShop s(cluster->createDatabase());
    eInvoices(s);
    s.open();
    Counter counter{s, {}};
    auto stored = [&] { return s.value("SELECT COUNT(*) FROM OUTP"); };

    // Stopped before the checkout: paid, no number taken, the sale stays; the next press stores it
    // without the payment window.
    counter.ringUp();
    ASSERT_TRUE(cluster->stopServer());
    s.drawer.asked.clear();
    CheckoutResult r = counter.press();
    EXPECT_EQ(r.end, CheckoutResult::End::SaveFailed);
    ASSERT_EQ(s.drawer.asked.size(), 1u);
    const std::string said = s.drawer.asked.back().text;
    EXPECT_EQ(said, "存檔不成功!請重存!\n無法連上資料庫伺服器 " + hd::core::dataServerName() +
                        ":伺服器沒有回應,請確認伺服器已開啟、網路正常");
    EXPECT_EQ(hdtest::said(r.said), "S " + said);  // the result says what the box said
    EXPECT_EQ(s.lines().size(), 1u);  // the sale as it was rung up
    EXPECT_EQ(s.data().depth(), 0);
    EXPECT_TRUE(s.desk->savePending);
    ASSERT_TRUE(cluster->startServer());
    r = counter.press();
    ASSERT_EQ(r.end, CheckoutResult::End::Saved) << r.said.message;
    EXPECT_EQ(r.save.tradeno, "A00001");
    EXPECT_EQ(stored(), "1");
    EXPECT_EQ(counter.payments, 1);

    // A sale rung up and checked out, the server stopped when the save comes to `point`.
    auto pressStoppedAt = [&](std::string_view point) {
        counter.ringUp();
        bool stopped = false;
        counter.probe = [&](std::string_view at) {
            if (at == point && !stopped) stopped = cluster->stopServer();
        };
        s.drawer.asked.clear();
        CheckoutResult got = counter.press();
        EXPECT_TRUE(stopped) << point;
        counter.probe = {};
        return got;
    };

    // Stopped inside the save, after its stock was written: nothing of it stays; the sale, its
    // payment and its number wait for 存檔, which stores them once the server is back.
    r = pressStoppedAt("stock");
    EXPECT_EQ(r.end, CheckoutResult::End::SaveFailed);
    ASSERT_FALSE(s.drawer.asked.empty());
    EXPECT_NE(s.drawer.asked.back().text.find("無法連上資料庫伺服器"), std::string::npos)
        << s.drawer.asked.back().text;
    EXPECT_TRUE(s.desk->savePending);
    EXPECT_EQ(s.head("tradeno"), "A00002");
    EXPECT_EQ(s.lines().size(), 1u);
    // Still out of reach: 存檔 says so again and keeps everything.
    r = counter.press(true);
    EXPECT_EQ(r.end, CheckoutResult::End::SaveFailed);
    EXPECT_TRUE(s.desk->savePending);
    ASSERT_TRUE(cluster->startServer());
    r = counter.press(true);
    ASSERT_EQ(r.end, CheckoutResult::End::Saved) << r.said.message;
    EXPECT_EQ(r.save.tradeno, "A00002");
    EXPECT_EQ(stored(), "2");

    // Restarted between two checkouts: the next press finds the server again by itself.
    counter.probe = {};
    ASSERT_TRUE(cluster->stopServer());
    ASSERT_TRUE(cluster->startServer());
    counter.ringUp();
    s.drawer.asked.clear();
    r = counter.press();
    ASSERT_EQ(r.end, CheckoutResult::End::Saved) << r.said.message;
    EXPECT_EQ(r.save.tradeno, "A00003");

    // Stopped right after the commit: the sale is stored, and the cashier is told that its
    // printing and the new sale were not done; the press once the server is back begins the new
    // sale and takes nothing more.
    r = pressStoppedAt("committed");
    EXPECT_EQ(r.end, CheckoutResult::End::Saved);
    ASSERT_FALSE(s.drawer.asked.empty());
    const std::string cut = s.drawer.asked.back().text;
    EXPECT_EQ(s.drawer.asked.back().kind, 'S');
    const std::string told =
        "此單 A00004 已存檔,但列印及開新單未完成,請於伺服器恢復後按「新增」\n無法連上資料庫伺服器";
    EXPECT_EQ(cut.substr(0, told.size()), told);
    EXPECT_TRUE(s.desk->newSalePending);
    ASSERT_TRUE(cluster->startServer());
    r = counter.press();
    EXPECT_EQ(r.end, CheckoutResult::End::Refused);  // the new sale has nothing rung up yet
    EXPECT_FALSE(s.desk->newSalePending);

    // Each sale once, with its own e-invoice number, none spent by the failed saves; stock and
    // points exact.
    EXPECT_EQ(s.rows("SELECT tradeno, recpno FROM OUTP ORDER BY tradeno"),
              (std::vector<std::string>{"A00001 AB00000101", "A00002 AB00000102", "A00003 AB00000103",
                                        "A00004 AB00000104"}));
    EXPECT_EQ(s.value("SELECT COUNT(*) FROM OPITEM"), "4");
    EXPECT_EQ(s.value("SELECT quantity FROM GOODS WHERE goodno = 'G1'"), "6.0");
    EXPECT_EQ(s.value("SELECT quantity FROM DGOODS WHERE goodno = 'G1'"), "0.0");
    EXPECT_EQ(s.value("SELECT pointqty FROM CTM WHERE ctmno = 'M001'"), "54.0");
    EXPECT_EQ(s.value("SELECT nowcount2 FROM RECPSEQ"), "00000104");
}

// Stations checking out while the server is stopped for a while and started again: none ends,
// each sale is stored once when the server is back, no sale or invoice number is given twice.
TEST(ServerRestart, StationsCheckingOutThroughARestartLoseNothingAndEndNot) {
    auto cluster = ownCluster();
    if (!cluster) GTEST_SKIP() << "no PostgreSQL server programs";
    InvoiceShop s(cluster->createDatabase());
    std::vector<QProcess*> stations;
    for (int i = 0; i < 2; ++i) {
        auto* p = new QProcess;
        p->start(QString::fromStdString((hdtest::binDir() / "sale_child").string()),
                 {s.folder(), "checkout-through", "40", "-", "-"});
        stations.push_back(p);
    }
    // Once both have stored some, the server goes for two seconds.
    for (int waited = 0; waited < 600 && std::stoi(s.value("SELECT COUNT(*) FROM OUTP")) < 10; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(cluster->stopServer());
    std::this_thread::sleep_for(std::chrono::seconds(2));
    ASSERT_TRUE(cluster->startServer());
    std::set<std::string> numbers;
    for (QProcess* p : stations) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        for (const QByteArray& line : p->readAllStandardOutput().split('\n'))
            if (!line.trimmed().isEmpty()) numbers.insert(line.trimmed().toStdString());
        delete p;
    }
    EXPECT_EQ(numbers.size(), 80u);
    EXPECT_EQ(s.value("SELECT COUNT(DISTINCT tradeno) FROM OUTP"), "80");
    EXPECT_EQ(s.value("SELECT COUNT(*) FROM OUTP"), "80");
    EXPECT_EQ(s.value("SELECT COUNT(DISTINCT recpno) FROM OUTP WHERE recpno LIKE 'AB%'"), "80");
    EXPECT_EQ(s.value("SELECT MIN(recpno) || ' ' || MAX(recpno) FROM OUTP"), "AB00000101 AB00000180");
    EXPECT_EQ(s.value("SELECT COUNT(*) FROM OPITEM"), "80");
    EXPECT_EQ(s.value("SELECT quantity FROM GOODS WHERE goodno = 'G1'"), "-70.0");
    EXPECT_EQ(s.value("SELECT pointqty FROM CTM WHERE ctmno = 'M001'"), "130.0");
}

}  // namespace

namespace {

TEST(Stations, APrePrintedTicketListedOnTwoOpenSalesIsSoldOnce) {
    Shop s;
    s.exec("INSERT INTO TICKET (ticketno, goodno) VALUES ('TK0001', 'K1')");
    hdtest::ChildStation a("sale_child", s.dir.path(), {"ticket", "A00001", "TK0001"});
    hdtest::ChildStation b("sale_child", s.dir.path(), {"ticket", "A00002", "TK0001"});
    ASSERT_TRUE(a.waitFor("ready"));
    ASSERT_TRUE(b.waitFor("ready"));
    a.go();
    b.go();
    const std::set<std::string> results = {a.result(), b.result()};
    EXPECT_EQ(results, (std::set<std::string>{"saved", "refused S票券號碼:TK0001,此票券已銷售!"}));
    // The ticket names the sale that stored it, and only that sale is stored.
    const std::string sold = s.value("SELECT tradeno FROM TICKET WHERE ticketno = 'TK0001'");
    EXPECT_EQ(s.rows("SELECT tradeno FROM OUTP"), (std::vector<std::string>{sold}));
    EXPECT_EQ(s.rows("SELECT tradeno, ticketno FROM OPITEMT"), (std::vector<std::string>{sold + " TK0001"}));
}

// An unpaid visit of T1 (60 minutes for 300) entered 08:30: at the children's 10:00 it owes its unit
// and 30 minutes over.
struct VisitShop : Shop {
    explicit VisitShop(const std::string& server = {}) : Shop(server), server_(server) {
        exec(
            "INSERT INTO MINDATA (midkey, ctmno, indate, mtime, goodno, tradeqty) VALUES "
            "('K1', 'M001', '2025-03-07', '08:30:00', 'T1', 1)");
    }
    QString folder() const { return QString::fromStdString(dir.path().string()); }
    std::string exitRow() {
        return value("SELECT outdate || ' ' || mltime || ' ' || CAST(useqty AS INTEGER) FROM MINDATA");
    }
    // Another working folder on the same data: on the data file its data folder is this one's, on a
    // server its connection setting names the same database.
    std::filesystem::path otherFolder() {
        others_.push_back(std::make_unique<hdtest::TempDir>());
        const std::filesystem::path f = others_.back()->path();
        if (server_.empty())
            std::filesystem::create_directory_symlink(dir.path() / "data", f / "data");
        else
            hdtest::writeServerSetting(f, server_);
        return f;
    }
    // This station checks the batch out into its open sale, as 出場 does: the lines it billed.
    std::vector<std::string> exitHere(SaleDesk& d) {
        visits::DeskVars v = d.visitVars();
        visits::exitBatch(d.session(), visits::batchKeyOf("K1"), v, &ui::showOutcome);
        d.afterCheckOut(v);
        return lines();
    }

private:
    std::string server_;
    std::vector<std::unique_ptr<hdtest::TempDir>> others_;
};

// The exit of a station that ends before its sale's save is billed again, here or at any station: a
// server may end a killed station's session a moment after its process, so this one looks again a
// while.
std::vector<std::string> billedAgain(VisitShop& s, SaleDesk& d) {
    for (int tries = 0; tries < 50 && !visits::batchInside(d.db(), visits::batchKeyOf("K1")); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return s.exitHere(d);
}

TEST_P(Stations, AnExitBilledByACashierKilledBeforeItsSaveIsBilledAgainByAnyStation) {
    VisitShop s(server());
    // The cashier is killed on another machine (a host name of its own where this machine allows),
    // in a working folder of its own.
    const bool elsewhere = hdtest::ChildStation::hostsCanBeNamed();
    hdtest::ChildStation child =
        elsewhere ? hdtest::ChildStation("sale_child", s.otherFolder(), {"bill", "K1", "kill"},
                                         "counter-station-09")
                  : hdtest::ChildStation("sale_child", s.otherFolder(), {"bill", "K1", "kill"});
    ASSERT_EQ(child.next("billed"), "2") << child.out.join("\n").toStdString();
    ASSERT_TRUE(child.p->waitForFinished(60000));
    EXPECT_EQ(child.p->exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(s.exitRow(), "2025-03-07 10:00:00 90");  // closed, waiting for a sale that never came
    EXPECT_EQ(s.value("SELECT COUNT(*) FROM OPITEM"), "0");

    // This station checks the batch out again: the same lines, from the exit the dead one made.
    s.now = {hdtest::day("2025-03-07"), 10 * 3600 + 5 * 60};
    SaleDesk& d = s.open();
    EXPECT_EQ(billedAgain(s, d), (std::vector<std::string>{"1 1 T1 1 300", "2 2 T1 1 150"}));
    EXPECT_EQ(s.exitRow(), "2025-03-07 10:00:00 90");
    s.pay("cashpay", "450");
    s.setNumber("A00001");
    ASSERT_TRUE(s.save().saved());
    // Stored with the sale, the exit is final: no third billing.
    EXPECT_EQ(s.value("SELECT billkey FROM MINDATA"), "");
    EXPECT_FALSE(visits::batchInside(d.db(), visits::batchKeyOf("K1")));
    d.startSale();
    EXPECT_TRUE(s.exitHere(d).empty());
    EXPECT_EQ(s.last(), "此批次序號已出場!");
}

// A cashier whose open sale holds the exit is alive wherever it runs: in this working folder, in
// another folder on the same data, or on another machine whose host name begins as this one's. Its
// exit is billed nowhere else, and its own save stores it.
TEST_P(Stations, AnExitWaitingInALiveCashiersSaleIsBilledNowhereElse) {
    struct Case {
        const char* where;
        bool ownFolder;
        const char* host;  // the holder's and the other station's machines; nullptr: this one
        const char* otherHost;
    } cases[] = {
        {"this folder", true, nullptr, nullptr},
        {"another folder", false, nullptr, nullptr},
        {"machines named alike to the sixteenth place", false, "counter-station-000001",
         "counter-station-000002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        if (c.host && !hdtest::ChildStation::hostsCanBeNamed()) {
            std::printf("(stations cannot be given host names of their own here: %s passed over)\n", c.where);
            continue;
        }
        VisitShop s(server());
        const std::filesystem::path at = c.ownFolder ? s.dir.path() : s.otherFolder();
        hdtest::ChildStation holder =
            c.host ? hdtest::ChildStation("sale_child", at, {"bill", "K1", "hold"}, c.host)
                   : hdtest::ChildStation("sale_child", at, {"bill", "K1", "hold"});
        ASSERT_TRUE(holder.waitFor("ready")) << holder.out.join("\n").toStdString();
        if (c.otherHost) {
            // The other station on its own machine, in its own folder.
            hdtest::ChildStation other("sale_child", s.otherFolder(), {"exit", "K1"}, c.otherHost);
            EXPECT_EQ(other.next("said"), "此批次序號已出場!");
            EXPECT_EQ(other.next("billed"), "0");
        } else {
            SaleDesk& d = s.open();
            EXPECT_FALSE(visits::batchInside(d.db(), visits::batchKeyOf("K1")));
            EXPECT_TRUE(s.exitHere(d).empty());
            EXPECT_EQ(s.last(), "此批次序號已出場!");
        }
        holder.go();
        EXPECT_EQ(holder.result(), "saved A00001");
        EXPECT_EQ(s.rows("SELECT tradeno, amount FROM OUTP"), (std::vector<std::string>{"A00001 450"}));
        EXPECT_EQ(s.value("SELECT billkey FROM MINDATA"), "");
    }
}

TEST_P(Stations, AnExitDroppedWithItsSaleStaysClosed) {
    VisitShop s(server());
    SaleDesk& d = s.open();
    EXPECT_EQ(s.exitHere(d).size(), 2u);
    EXPECT_NE(s.value("SELECT billkey FROM MINDATA"), "");
    d.startSale();  // the sale dropped for a new one: its billed lines go, the visit stays closed
    EXPECT_EQ(s.value("SELECT billkey FROM MINDATA"), "");
    EXPECT_EQ(s.exitRow(), "2025-03-07 10:00:00 90");
    EXPECT_FALSE(visits::batchInside(d.db(), visits::batchKeyOf("K1")));
}

}  // namespace
