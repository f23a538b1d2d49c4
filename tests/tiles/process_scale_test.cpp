// The process-product, rental-order, weighing, scale-label and tare tiles over a real data file and
// the tiles' own data file: presses checked in the open sale's lines, the rental order, the screens'
// fields and the bytes on a pseudo-terminal scale and price display; the weight text as a table; the
// process form and the tare window pressed by their buttons.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <atomic>

#include "../cashier/fixture.h"
#include "../ui/window_env.h"
#include "cashier/reads.h"
#include "platform/text/trimmed.h"
#include "support/pty_pair.h"
#include "tiles/bom_tile.h"
#include "tiles/goods_press.h"
#include "tiles/host_tables.h"
#include "tiles/label_tile.h"
#include "tiles/process_window.h"
#include "tiles/rental_tile.h"
#include "tiles/scale_tile.h"
#include "tiles/tare_window.h"
#include "tiles/windows.h"
#include "ui/forms/window_table.h"

using namespace hd;
using namespace hd::tiles;
using hdtest::dec;

namespace {

// A scale on a pseudo-terminal behind port 1: each request answered with the next of `answers`
// (the last one again when they run out).
struct PtyScale {
    hdtest::PtyPair pty;
    device::SerialPort port;
    // Each answer is sent with a carriage return and line feed added, so entries hold the bare
    // text. The list must hold at least one entry, because the index is capped at size() - 1. This
    // default is a stable reading of 0.
    std::vector<std::string> answers{"ST,GS,+  0.000kg"};
    // Raised in the responder's callback and read by the tests after a press. answer() sets it
    // back to 0, so a count covers the requests since the last answer().
    std::atomic<int> asked = 0;
    // Declared last, so it is destroyed first, while the terminal, the answers and the counter its
    // callback uses still exist.
    std::unique_ptr<hdtest::PtyResponder> peer;
    PtyScale() {
        device::PortMap map;
        // The port is given a path for number 1 here but is not opened; the tests leave that to
        // the code behind the tiles.
        map.set(1, {pty.nearPath(), {}});
        port.setPortMap(map);
        peer = std::make_unique<hdtest::PtyResponder>(pty, "W\r", "", [this] {
            // The counter is taken before it is raised. With two answers, requests 1, 2 and 3 take
            // entries 0, 1 and 1.
            const size_t n = std::min<size_t>(static_cast<size_t>(asked++), answers.size() - 1);
            pty.writeFar(answers[n] + "\r\n");
        });
    }
    // Call it between presses: the callback reads this same list while it serves a request.
    void answer(std::vector<std::string> a) {
        answers = std::move(a);
        asked = 0;
    }
};

// The common ground of the tests below: the cashier site with its own data file, a second database
// for the tiles' tables in the same directory, and a scale. The constructor stores goods and
// settings but does not open a sale, so a test or derived site that needs one calls open().
struct TileSite : hdtest::CashierSite {
    std::unique_ptr<db::Database> tileDb;
    PtyScale scaleDev;
    TileSite() {
        tileDb = openTileData((dir.path() / kTileDataFile).string());
        // G1 is the ordinary goods of these tests, also found by its barcode 4710001. It has no
        // GOODSW row unless a test adds one.
        goods("G1", "紅茶", 30, {{"gbarcode", std::string("4710001")}, {"listprice2", 25.0}, {"cost", 12.0}});
        goods("P1", "客製蛋糕", 300, {{"spec", std::string("6吋")}});
        // W1 is the goods to weigh. Its gw of 0.5 is the tare that several tiles take off, so most
        // expected weights below are the reading less 0.5.
        goods("W1", "土雞", 200,
              {{"cost", 90.0},
               {"gw", 0.5},
               {"unit", std::string("隻")},
               {"effdays", 3},
               {"spec", std::string("去骨")}});
        flag("0", 174, "01");
        flag("0", 177, "03");
        flag("0", 172, "1");
        // With "0" the scale is in use; the goods-tile table at the end sets "1" for its case
        // without a scale. Under these starting settings a goods tile asks a scale that stays at 0
        // three times.
        flag("0", 173, "0");
    }
    // Adds a GOODSW row for the goods. Column names, marks and values grow in one loop and so stay
    // in step: {weightmk, wgw} gives "goodno, weightmk, wgw" with "?, ?, ?". Each call inserts a
    // new row, so tests that change an existing one use UPDATE.
    void extra(const std::string& goodno, const std::map<std::string, db::SqlValue>& more) {
        std::string cols = "goodno", marks = "?";
        db::SqlParams p{goodno};
        for (const auto& [f, v] : more) {
            cols += ", " + f;
            marks += ", ?";
            p.push_back(v);
        }
        tileDb->execute(
            hdtest::sql("INSERT INTO " + std::string("GOODSW") + " (" + cols + ") VALUES (" + marks + ")"),
            p);
    }
    // The marks are counted from the values, not from `cols`, so the caller must name as many
    // columns as it passes values.
    void tileRow(const char* table, const std::string& cols, db::SqlParams p) {
        std::string marks;
        for (size_t i = 0; i < p.size(); ++i) marks += i ? ", ?" : "?";
        tileDb->execute(
            hdtest::sql("INSERT INTO " + std::string(table) + " (" + cols + ") VALUES (" + marks + ")"), p);
    }
    // "line_no pkno goodno qty price okind bpkno goodname2 rem" of every line.
    std::vector<std::string> fullLines() {
        std::vector<std::string> out;
        // The scan moves the cursor of the open sale. The key of the current line is kept and gone
        // back to, so a test can still read fields of the pressed line after calling this.
        const long long current = desk->currentPkno();
        desk->items().scan([&](db::Cursor& l) {
            out.push_back(l.num("line_no").toString() + " " + std::to_string(l.integer("pkno")) + " " +
                          hd::trimmed(l.str("goodno")) + " " + l.num("tradeqty").toString() + " " +
                          l.num("saleprice").toString() + " " + hd::trimmed(l.str("okind")) + " " +
                          std::to_string(l.integer("bpkno")) + " " + hd::trimmed(l.str("goodname2")) + " " +
                          hd::trimmed(l.str("rem")));
            return true;
        });
        desk->goLine(current);
        return out;
    }
};

// ---------------------------------------------------------------- the process-product tile

struct ProcessSaleHost : QWidget, ProcessHost {
    // The host keeps a reference to the site, so it must not outlive it; the sites below hold it
    // as a member or create it after the site.
    TileSite& s;
    std::vector<std::string> formsOpened;
    // A copy made before `form` runs, so it shows what the tile handed over and not what the
    // cashier changed.
    ProcessForm seen;
    std::function<void(ProcessForm&)> form;  // what the cashier does in the form
    std::vector<std::string> kept;           // "pkno pklist1|pklist2|pklist3"
    int edits = 0;
    explicit ProcessSaleHost(TileSite& site) : s(site) {}
    cashier::SaleDesk& desk() override { return *s.desk; }
    db::Database& tileData() override { return *s.tileDb; }
    // Stands in for the modal form. The tile reads its answer from `f` after this returns, so
    // `form` changes it in place. With no `form` set, nothing is confirmed.
    void openProcessForm(const std::string& name, ProcessForm& f) override {
        formsOpened.push_back(name);
        seen = f;
        if (form) form(f);
    }
    void keepProcessLists(long long pk, const std::string& a, const std::string& b,
                          const std::string& c) override {
        kept.push_back(std::to_string(pk) + " " + a + "|" + b + "|" + c);
    }
    void editCurrentLine() override { ++edits; }
};

// Opens the sale and makes P1 a process product through prmark 1. G1 has no such mark and goes the
// ordinary way.
struct ProcessSite : TileSite {
    ProcessSaleHost host{*this};
    ProcessSite() {
        open();
        extra("P1", {{"prmark", 1}});
        // Five steps M1 to M5, of which MAKEI names only M3 and M5. The stored 舊規格 is there so the
        // test can see that the form starts with a blank text instead.
        for (int k = 1; k <= 5; ++k)
            tileRow("PRBITEM", "goodno, pkno, mkno, mkspec",
                    {std::string("P1"), k, "M" + std::to_string(k), std::string("舊規格")});
        tileRow("MAKEI", "mkno, mkname", {std::string("M3"), std::string("寫字")});
        tileRow("MAKEI", "mkno, mkname", {std::string("M5"), std::string("加水果")});
    }
};

TEST(ProcessTile, AProcessProductAddsItsLineAndTheChosenStepsUnderOnePressGroup) {
    ProcessSite s;
    // "0" leads to the form prbom1; the same press under "1" further down opens prbom1k.
    s.flag("7", 228, "0");
    // An ordinary line first, so the process product gets key 2 and press group 2 and the two
    // counters can be told apart.
    pressProcessTile(s.host, "G1");
    s.host.form = [](ProcessForm& f) {
        for (ProcessItem& it : f.items) {
            if (it.pkno == 3 || it.pkno == 5) it.chomk = 1;
            if (it.pkno == 3) it.mkspec = "  生日快樂  ";
        }
        // The quantity goes to the product's line and to each step line. The price 150 replaces
        // the goods' 300 on the product's line, while the steps are priced 0.
        f.lnPrtradeqty = Decimal(2);
        f.lnPramount = Decimal(150);
        f.lcPklist2 = "A,";
        // This is the confirmation. Ticks and figures without it add nothing, as the next test
        // shows.
        f.lnCancelmk = 1;
    };
    // The first line's number is out of step, so the renumbering shows.
    s.desk->goLine(1);
    s.desk->items().replace("line_no", Decimal(7));
    EXPECT_TRUE(pressProcessTile(s.host, "P1"));

    // What the form found: the product's items in order with their step names, blank 規格 texts.
    ASSERT_EQ(s.host.formsOpened, (std::vector<std::string>{"prbom1"}));
    ASSERT_EQ(s.host.seen.items.size(), 5u);
    EXPECT_EQ(s.host.seen.items[2].mkname, "寫字");
    EXPECT_EQ(s.host.seen.items[0].mkname, "");  // a step MAKEI lacks
    for (const ProcessItem& it : s.host.seen.items) EXPECT_EQ(it.mkspec, "");
    // The form starts from a quantity of 1 and unconfirmed.
    EXPECT_EQ(s.host.seen.lnTradeqty, Decimal(1));
    EXPECT_EQ(s.host.seen.lnCancelmk, 0);

    EXPECT_EQ(s.fullLines(),
              (std::vector<std::string>{"1 1 G1 1 30  1  ", "2 2 P1 2 150  2  ",
                                        "3 3  2 0 附 2 -寫字 生日快樂", "4 4  2 0 附 2 -加水果 "}));
    // The highest line key, 4, against two presses and so two groups.
    EXPECT_EQ(s.num("imaxno"), dec("4"));
    EXPECT_EQ(s.num("bmaxno"), dec("2"));
    // The item keys of the ticked steps, "3,5,", are kept for the product's line and both step
    // lines. The second list, "A,", is kept for the product's line alone.
    EXPECT_EQ(s.host.kept, (std::vector<std::string>{"2 3,5,|A,|", "3 3,5,||", "4 3,5,||"}));
    EXPECT_EQ(s.desk->currentPkno(), 2);  // the product's line is the press's line
    // 30 for G1 and 2 x 150 for the product; the step lines add 0.
    EXPECT_EQ(s.num("amount"), dec("330"));
    EXPECT_EQ(s.host.edits, 0);

    // Any other setting of 7/26 opens the touch form; with English texts the steps are "Attach".
    s.flag("7", 228, "1");
    s.flag("0", 97, "!");
    // `form` is still set, so this press confirms the same two steps. It takes keys 5 to 7 and
    // press group 3, and the last line is the step of item 5.
    pressProcessTile(s.host, "P1");
    EXPECT_EQ(s.host.formsOpened.back(), "prbom1k");
    EXPECT_EQ(s.fullLines().back(), "7 7  2 0 Attach 3 -加水果 ");
}

TEST(ProcessTile, ACancelledFormAddsNothingAndTakesNoKey) {
    ProcessSite s;
    // A step is ticked and a quantity given on purpose, so that the missing confirmation is the
    // one thing that stops the lines.
    s.host.form = [](ProcessForm& f) {
        f.items[0].chomk = 1;
        f.lnPrtradeqty = Decimal(1);
    };  // closed without confirming: lnCancelmk stays 0
    EXPECT_FALSE(pressProcessTile(s.host, "P1"));
    EXPECT_TRUE(s.fullLines().empty());
    // Neither counter has moved, so the next press would start at key 1 and group 1.
    EXPECT_EQ(s.num("imaxno"), dec("0"));
    EXPECT_EQ(s.num("bmaxno"), dec("0"));
    EXPECT_TRUE(s.host.kept.empty());
}

TEST(ProcessTile, LinesTheTotalsCannotHoldDoNotStay) {
    ProcessSite s;
    pressProcessTile(s.host, "G1");
    s.host.form = [](ProcessForm& f) {
        // One step is ticked, so there is a step line to withdraw together with the product's.
        f.items[2].chomk = 1;
        f.lnPrtradeqty = Decimal(2);
        // Twice 900000000 is 1800000000, more than the sale's totals take.
        f.lnPramount = Decimal(900000000);
        f.lnCancelmk = 1;
    };
    EXPECT_FALSE(pressProcessTile(s.host, "P1"));
    EXPECT_TRUE(s.said("金額超出範圍"));
    // The line from before the press is untouched, the amount is back at 30 and no lists are kept
    // for the lines withdrawn.
    EXPECT_EQ(s.fullLines(), (std::vector<std::string>{"1 1 G1 1 30  1  "}));
    EXPECT_EQ(s.num("amount"), dec("30"));
    EXPECT_TRUE(s.host.kept.empty());
}

TEST(ProcessTile, OrdinaryGoodsTakeAPressGroupAndAreRaisedBy6_333) {
    ProcessSite s;
    // With this setting both presses of G1 below end in editCurrentLine, hence the count of 2. In
    // the first test, which leaves it alone, the count stays 0.
    s.flag("6", 345, "1");
    pressProcessTile(s.host, "G1");
    // Without 6/333 the same goods takes a new line on each press, with its own key and group.
    pressProcessTile(s.host, "4710001");  // by barcode, a second line
    EXPECT_EQ(s.fullLines(), (std::vector<std::string>{"1 1 G1 1 30  1  ", "2 2 G1 1 30  2  "}));
    EXPECT_EQ(s.host.edits, 2);

    s.flag("6", 333, "1");
    pressProcessTile(s.host, "G1");  // raises the first line: no key, no press group
    // The quantity is added to the first line of the goods, not to the latest one.
    EXPECT_EQ(s.fullLines(), (std::vector<std::string>{"1 1 G1 2 30  1  ", "2 2 G1 1 30  2  "}));
    EXPECT_EQ(s.num("imaxno"), dec("2"));
    EXPECT_EQ(s.num("bmaxno"), dec("2"));
    EXPECT_TRUE(s.host.formsOpened.empty());

    // Emptied so that said() can find only what the next press says.
    s.drawer.asked.clear();
    EXPECT_FALSE(pressProcessTile(s.host, "NOPE"));
    EXPECT_TRUE(s.said("無此貨品"));
    EXPECT_EQ(s.fullLines().size(), 2u);
}

TEST(ProcessWindow, TicksTypesAndAnswersItsVariables) {
    ProcessSite s;
    // The windows are opened by name below, so their names have to be registered first.
    registerWindows();
    ProcessForm f;
    f.goodname = "客製蛋糕";
    for (int k = 1; k <= 3; ++k)
        f.items.push_back({k, "M", k == 2 ? "寫字" : "加水果", "", 0, {}, "", "", ""});
    // The handler is set before openWindow, because that call gives its answer only when the
    // window closes, and it is the handler's click that closes it.
    hdtest::onModal<ProcessWindow>([](ProcessWindow& w) {
        // Row 1 is the second item. Column 0 holds a check box as a cell widget, while column 2 is
        // a plain table item with the text, so the two are reached in different ways.
        static_cast<QCheckBox*>(w.items()->cellWidget(1, 0))->setChecked(true);
        w.items()->item(1, 2)->setText("生日快樂");
        w.quantityBox()->setText("2");
        w.amountBox()->setText("150");
        hdtest::screenshot(w, "tiles_prbom1.png");
        w.findChild<QPushButton*>("okbtn")->click();
    });
    // The whole round trip: the form becomes variables, the window answers with changed variables,
    // and these become a form again. `f` itself is not changed and can be used for the second
    // window.
    const ProcessForm back = fromVariables(ui::openWindow("prbom1", nullptr, {toVariables(f)}).toMap());
    EXPECT_EQ(back.lnCancelmk, 1);
    EXPECT_EQ(back.lnPrtradeqty, Decimal(2));
    EXPECT_EQ(back.lnPramount, Decimal(150));
    ASSERT_EQ(back.items.size(), 3u);
    EXPECT_EQ(back.items[1].chomk, 1);
    EXPECT_EQ(back.items[1].mkspec, "生日快樂");
    // A row left unticked comes back as 0 and still has its place, so the rows keep the order they
    // were given in.
    EXPECT_EQ(back.items[0].chomk, 0);

    // The same window class serves prbom1k, and closing it by its cancel button leaves lnCancelmk
    // at 0.
    hdtest::onModal<ProcessWindow>([](ProcessWindow& w) { w.findChild<QPushButton*>("cancelbtn")->click(); });
    EXPECT_EQ(fromVariables(ui::openWindow("prbom1k", nullptr, {toVariables(f)}).toMap()).lnCancelmk, 0);
}

TEST(ProcessTile, TheHostsFormAndTareWindowOpenThroughTheWindowTable) {
    ProcessSite s;
    registerWindows();
    // Overrides the sale and the data but not openProcessForm, so the press runs the host's own
    // version and opens the real window.
    struct Plain : QWidget, ProcessHost {
        TileSite& s;
        explicit Plain(TileSite& site) : s(site) {}
        cashier::SaleDesk& desk() override { return *s.desk; }
        db::Database& tileData() override { return *s.tileDb; }
    } host(s);
    hdtest::onModal<ProcessWindow>([](ProcessWindow& w) {
        // Row 4 is the fifth item, whose step M5 is named 加水果. It becomes the second line of press
        // group 1.
        static_cast<QCheckBox*>(w.items()->cellWidget(4, 0))->setChecked(true);
        w.quantityBox()->setText("1");
        w.amountBox()->setText("320");
        w.findChild<QPushButton*>("okbtn")->click();
    });
    EXPECT_TRUE(pressProcessTile(host, "P1"));
    EXPECT_EQ(s.fullLines(), (std::vector<std::string>{"1 1 P1 1 320  1  ", "2 2  1 0 附 1 -加水果 "}));

    // Leaves chooseTare to TareHost for the same reason: the tare then comes from the real window.
    struct Weighing : QWidget, TareHost {
        TileSite& s;
        explicit Weighing(TileSite& site) : s(site) {}
        cashier::SaleDesk& desk() override { return *s.desk; }
        db::Database& tileData() override { return *s.tileDb; }
        device::SerialPort& scale() override { return s.scaleDev.port; }
    } tare(s);
    hdtest::onModal<TareWindow>([](TareWindow& w) {
        w.box()->setText("0.25");
        w.findChild<QPushButton*>("okbtn")->click();
    });
    EXPECT_EQ(tare.chooseTare(), dec("0.25"));
    hdtest::onModal<TareWindow>([](TareWindow& w) { w.findChild<QPushButton*>("cancelbtn")->click(); });
    // A cancelled tare window counts as a tare of 0.
    EXPECT_EQ(tare.chooseTare(), dec("0"));
}

// ---------------------------------------------------------------- the rental-order tile

struct RentSite : TileSite, RentHost {
    // Built after the TileSite base, whose constructor has opened the tiles' data file that this
    // session works on.
    db::DataSession rentSession{*tileDb};
    RentBoxes b;
    std::string ctmno;
    int edits = 0;
    // Prepares what a rental press writes to: the two views opened under their names, and one
    // order row R1 that takes the key counter and the tax amount.
    RentSite() {
        rentSession.use("RENT_V");
        rentSession.use("RENTITEM_V");
        rent().appendBlank();
        rent().replace("rentno", std::string("R1"));
        extra("G1", {{"unitp", std::string("日")}});
        // Three prices for the dealer levels to choose from: 500 as the list price, 450 for level
        // 1 and a 0 for level 2.
        goods("G5", "帳篷", 500, {{"listprice1", 450.0}, {"listprice2", 0.0}});
    }
    db::Database& data() override { return *hd::core::globals().data; }
    db::Database& tileData() override { return *tileDb; }
    db::Cursor& rent() override { return rentSession.at("rent_v"); }
    db::Cursor& rentItems() override { return rentSession.at("rentitem_v"); }
    std::string memberNumber() override { return ctmno; }
    RentBoxes& boxes() override { return b; }
    void editCurrentLine() override { ++edits; }
    // Reads the order's lines as fullLines does the sale's, but does not go back to a line
    // afterwards. The tests read the current line's fields before they call it.
    std::vector<std::string> rentLines() {
        std::vector<std::string> out;
        rentItems().scan([&](db::Cursor& l) {
            out.push_back(l.num("line_no").toString() + " " + std::to_string(l.integer("pkno")) + " " +
                          hd::trimmed(l.str("goodno")) + " " + l.num("rentqty").toString() + " " +
                          l.num("saleprice").toString() + " " + hd::trimmed(l.str("unitp")));
            return true;
        });
        return out;
    }
};

TEST(RentTile, AddsRentalLinesPricedByTheDealerLevel) {
    RentSite s;
    s.member("M1", "甲", {{"outside", 1}});
    s.member("M2", "乙", {{"outside", 2}});
    s.member("M7", "丙", {{"outside", 7}});
    // Turns the dealer prices on. The test sets "0" later and shows that the level then has no
    // effect.
    s.flag("", 116, "1");
    struct Case {
        const char* member;
        const char* price;
    } cases[] = {{"", "500"}, {"M1", "450"}, {"M2", "0"}, {"M7", "500"}};  // level 2's price of 0 stays
    // Each press adds a line, so these four are still in the order when the totals are checked
    // below.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        s.ctmno = c.member;
        EXPECT_TRUE(pressRentTile(s, "G5"));
        // The press leaves the cursor on the line it added, so the price is read from there.
        EXPECT_EQ(s.rentItems().num("saleprice"), dec(c.price));
    }
    s.flag("", 116, "0");  // everybody pays the list price
    s.ctmno = "M1";
    pressRentTile(s, "4710001");
    EXPECT_EQ(s.rentLines().back(), "5 5 G1 1 30 日");
    EXPECT_EQ(s.rent().integer("imaxno"), 5);
    EXPECT_EQ(s.b.lineCount, 5);
    EXPECT_EQ(s.b.totalQty, dec("5"));
    // The five lines together: 500 + 450 + 0 + 500 + 30.
    EXPECT_EQ(s.b.amount, dec("1480"));
    EXPECT_EQ(s.rent().num("taxamount"), dec("1480"));
    EXPECT_EQ(s.b.lineName, "紅茶");
    EXPECT_EQ(s.b.lineNo, dec("5"));
}

TEST(RentTile, TaxForATriplicateInvoiceUnknownGoodsAndTheLineEdit) {
    RentSite s;
    // A tax typed on the screen beforehand. The first press adds it to the 500 as it stands, which
    // gives 509.
    s.b.tax = Decimal(9);
    pressRentTile(s, "G5");
    EXPECT_EQ(s.b.tax, dec("9"));  // another invoice kind keeps the screen's tax
    EXPECT_EQ(s.b.grandTotal, dec("509"));
    // From here the tax is worked out by the tile: 5% of 500 is 25, and the total 525.
    s.b.invoiceKind = "三聯";
    s.flag("6", 349, "1");
    s.drawer.asked.clear();
    EXPECT_FALSE(pressRentTile(s, "NOPE"));
    EXPECT_TRUE(s.said("無此貨品"));
    EXPECT_EQ(s.b.tax, dec("25"));  // the totals are written all the same
    EXPECT_EQ(s.b.grandTotal, dec("525"));
    EXPECT_EQ(s.rentLines().size(), 1u);
    // The edit is called even though the code was unknown. The first press, before 6/349 was set,
    // did not call it.
    EXPECT_EQ(s.edits, 1);
}

TEST(RentTile, ShowsTheLineOnThePoleOrThePriceDisplay) {
    RentSite s;
    hdtest::PtyPair pole, eight;
    device::SerialPort zdmscom, zdmscom2;
    // One map serves both ports. The pole display is number 3, as poleDisplayPort says, and the
    // price display is number 4, set and opened by the test.
    device::PortMap map;
    map.set(3, {pole.nearPath(), {}});
    map.set(4, {eight.nearPath(), {}});
    zdmscom.setPortMap(map);
    zdmscom2.setPortMap(map);
    zdmscom2.setCommPort(4);
    ASSERT_TRUE(zdmscom2.open());
    // Passes the data through to the site and adds the two displays, which a plain RentSite does
    // not offer. The member number is empty, so the list price applies.
    struct Devices : RentHost {
        RentSite& s;
        device::SerialPort &pole, &eight;
        Devices(RentSite& site, device::SerialPort& p, device::SerialPort& e) : s(site), pole(p), eight(e) {}
        db::Database& data() override { return s.data(); }
        db::Database& tileData() override { return s.tileData(); }
        db::Cursor& rent() override { return s.rent(); }
        db::Cursor& rentItems() override { return s.rentItems(); }
        std::string memberNumber() override { return ""; }
        RentBoxes& boxes() override { return s.b; }
        device::SerialPort* poleDisplay() override { return &pole; }
        int poleDisplayPort() const override { return 3; }
        device::SerialPort* priceDisplay() override { return &eight; }
    } host(s, zdmscom, zdmscom2);
    // 6/346 turns the showing on. 6/347 then picks the device: "1" the pole display, "2" the price
    // display.
    s.flag("6", 346, "1");
    s.flag("6", 347, "1");
    pressRentTile(host, "G5");
    EXPECT_EQ(pole.readFar(),
              "\x0c"
              "PRICE:           500"
              "TOTAL:           500");
    EXPECT_FALSE(zdmscom.isOpen());  // opened for the write only
    s.flag("6", 347, "2");
    s.flag("0", 171, "0");
    pressRentTile(host, "G1");
    // With 0/171 at "0" the price of the line is sent, 30, and the closing sequence ends in 1.
    // With "1" it is the order's total, 500 + 30 + 30 = 560, and the ending is 2.
    EXPECT_EQ(eight.readFar(), "\x1bQA30\r\x1bs1");
    s.flag("0", 171, "1");
    pressRentTile(host, "G1");
    EXPECT_EQ(eight.readFar(), "\x1bQA560\r\x1bs2");
    s.flag("6", 346, "0");
    pressRentTile(host, "G1");
    // Silence has to be waited for, so both reads get a short limit of 200 milliseconds and are
    // checked together.
    EXPECT_EQ(eight.readFar(std::chrono::milliseconds(200)) + pole.readFar(std::chrono::milliseconds(200)),
              "");
}

// ---------------------------------------------------------------- the weighing-screen tile

struct WeighSite : TileSite, WeighHost {
    WeighFields f;
    int focused = 0;
    // Unit and price by weight come from the tiles' own file, name and spec from the main one, so
    // a press needs both rows to fill the screen.
    WeighSite() { extra("W1", {{"wunit", std::string("斤")}, {"wgprice", 120.0}}); }
    db::Database& data() override { return *hd::core::globals().data; }
    db::Database& tileData() override { return *tileDb; }
    device::SerialPort& scale() override { return scaleDev.port; }
    WeighFields& fields() override { return f; }
    void focusInput() override { ++focused; }
};

TEST(WeighTile, FillsTheGoodsFieldsAndReadsTheScale) {
    WeighSite s;
    // Has the weight read from the scale. The last part of the test sets "0" and gets a weight of
    // 1.
    s.flag("2", 1, "1");
    s.flag("2", 2, "01");
    s.flag("0", 5, "02");
    s.f.input = "W1";
    // The first answer is marked US, an unstable reading, and is passed over. The weight comes
    // from the stable 1.250 that follows.
    s.scaleDev.answer({"US,GS,+  1.110kg", "ST,GS,+  1.250kg"});
    pressWeighTile(s, "W1");
    EXPECT_EQ(s.f.goodno, "W1");
    EXPECT_EQ(s.f.name, "土雞");
    EXPECT_EQ(s.f.spec, "去骨");
    EXPECT_EQ(s.f.unit, "隻");
    EXPECT_EQ(s.f.wunit, "斤");
    EXPECT_EQ(s.f.wgprice, dec("120"));
    EXPECT_EQ(s.f.count, dec("1"));
    EXPECT_EQ(s.f.weight, dec("1.25"));
    EXPECT_EQ(s.f.input, "");
    EXPECT_EQ(s.f.mode, "商品");
    EXPECT_EQ(s.focused, 1);

    // Every try reads 0: said, and the weight is 0.
    s.scaleDev.answer({"ST,GS,+  0.000kg"});
    pressWeighTile(s, "W1");
    EXPECT_TRUE(s.said("讀取重量為0"));
    EXPECT_EQ(s.f.weight, dec("0"));
    // Two requests for the one press, counted from 0 because answer() was called just before it.
    EXPECT_EQ(s.scaleDev.asked.load(), 2);

    // Without the scale the weight is 1; an unknown code changes no field, says nothing, and still
    // clears the input box and sets the mode.
    s.flag("2", 1, "0");
    // A known goods first, so that the unknown code afterwards has fields it could have changed.
    pressWeighTile(s, "G1");
    EXPECT_EQ(s.f.weight, dec("1"));
    s.drawer.asked.clear();
    s.f.input = "NOPE";
    s.f.mode = "其他";
    pressWeighTile(s, "NOPE");
    EXPECT_EQ(s.f.goodno, "G1");
    EXPECT_EQ(s.f.input, "");
    EXPECT_EQ(s.f.mode, "商品");
    EXPECT_TRUE(s.drawer.asked.empty());
}

// ---------------------------------------------------------------- the scale-label tile

struct LabelSite : TileSite, LabelHost {
    LabelFields f;
    std::vector<std::string> printed;
    int focused = 0;
    LabelSite() { extra("W1", {{"wunit", std::string("斤")}, {"wgprice", 100.0}}); }
    db::Database& data() override { return *hd::core::globals().data; }
    db::Database& tileData() override { return *tileDb; }
    device::SerialPort& scale() override { return scaleDev.port; }
    LabelFields& fields() override { return f; }
    // Notes the weight at the moment of printing, which shows that the fields are filled before
    // the label is printed.
    void printLabel(const std::string& how) override { printed.push_back(how + " " + f.weight.toString()); }
    void focusGoodsBox() override { ++focused; }
};

TEST(LabelTile, FillsTheLabelAndPrintsAtOnceWhenTheScreenSaysSo) {
    LabelSite s;
    s.f.baseDate = hdtest::day("2025-03-07");
    // A date far from the expected one, so it is plain whether the tile has written the expiry.
    s.f.expiry = hdtest::day("2025-12-31");
    s.flag("2", 339, "0");
    s.scaleDev.answer({"ST,GS,+  1.200kg"});
    pressLabelTile(s, "W1");
    EXPECT_EQ(s.f.goodno, "W1");
    EXPECT_EQ(s.f.name, "土雞");
    EXPECT_EQ(s.f.spec, "去骨");
    EXPECT_EQ(s.f.unit, "隻");
    EXPECT_EQ(s.f.wunit, "斤");
    EXPECT_EQ(s.f.gw, dec("0.5"));
    // W1 has 3 effdays, and 2025-03-07 plus 3 days is 2025-03-10.
    EXPECT_EQ(s.f.expiry, hdtest::day("2025-03-10"));  // the base date and the days of validity
    EXPECT_EQ(s.f.wgprice, dec("100"));
    // The reading stands as it is. The gw of 0.5 is shown in its own field and not taken off, so
    // the amount is 1.2 x 100 = 120.
    EXPECT_EQ(s.f.weight, dec("1.2"));
    EXPECT_EQ(s.f.amount, dec("120"));
    EXPECT_TRUE(s.printed.empty());  // '0': nothing printed by the tile
    s.f.baseDate = Date();
    pressLabelTile(s, "W1");
    EXPECT_TRUE(s.f.expiry.isEmpty());  // no base date, no expiry date
    EXPECT_TRUE(s.printed.empty());

    s.flag("2", 339, "1");
    s.f.expiry = hdtest::day("2025-12-31");
    pressLabelTile(s, "W1");
    // The first "1" is the argument handed to printLabel, the 1.2 the weight at that time.
    EXPECT_EQ(s.printed, (std::vector<std::string>{"1 1.2"}));
    EXPECT_EQ(s.f.expiry, hdtest::day("2025-12-31"));  // kept as the screen has it

    s.scaleDev.answer({"ST,GS,+  0.000kg"});
    pressLabelTile(s, "W1");
    EXPECT_TRUE(s.said("讀取重量為0"));
    EXPECT_EQ(s.f.weight, dec("0"));
    EXPECT_EQ(s.f.amount, dec("0"));
    EXPECT_EQ(s.printed.size(), 1u);  // a weight of 0 prints nothing

    // A barcode is no goods number here: nothing changes and nothing is said.
    s.drawer.asked.clear();
    s.f.name = "留著";
    pressLabelTile(s, "4710001");
    EXPECT_EQ(s.f.name, "留著");
    EXPECT_TRUE(s.drawer.asked.empty());
    // Five presses, five times back to the goods box, the press with the barcode included.
    EXPECT_EQ(s.focused, 5);
}

TEST(LabelTile, PriceTextAndItsBoxOnAnEmptySlot) {
    LabelSite s;
    // A unit of blanks counts as none, so the slash goes too. A price of 0 gives no text at all,
    // even with a unit.
    struct Case {
        const char* price;
        const char* unit;
        const char* shown;
    } cases[] = {{"35", "斤", "35/斤"}, {"35", "  ", "35"}, {"0", "斤", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(labelPriceText(dec(c.price), c.unit, 0), c.shown) << c.price << c.unit;
    LabelTile t(s, "thobjpl1");
    // Qt reports a child as visible only once its window is shown, so the checks below need this.
    t.show();
    t.pprice = Decimal(0);
    t.refresh();
    EXPECT_TRUE(t.stextbox1()->isVisible());  // the price box stays on a slot without a key
    EXPECT_FALSE(t.slabel1()->isVisible());
}

// ---------------------------------------------------------------- the tare tile

TEST(Weights, CattiesTaelsAndMace) {
    // One catty is 600 grams and 16 taels. 1000 grams are 1.6667 catties: the quantity is rounded
    // to 1.667, and the 0.6667 left is 10.67 taels, told as 10 taels and a mace digit cut to 6.
    // 18.75 grams are exactly 0.5 tael and give the digit 5, which fits a text worked from the
    // unrounded weight, as 0.031 catty would be 0.496 tael.
    struct Case {
        const char* reading;
        bool grams;
        const char* tare;
        bool showTare;
        const char* qty;
        const char* text;
    } cases[] = {
        {"1000", true, "0", false, "1.667", "1斤10兩6"},
        {"300", true, "0", false, "0.5", "8兩"},  // whole taels: no mace digit
        {"2.5", false, "0.5", false, "2", "2斤0兩"},
        {"2.5", false, "0.5", true, "2", "2斤0兩載具重:8兩"},
        {"0.55", false, "0", false, "0.55", "8兩8"},
        {"18.75", true, "0", false, "0.031", "0兩5"},
        {"0.5", false, "0.5", false, "0", ""},  // nothing left after the tare
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reading);
        // The tare is in catties even when the reading is in grams. A tare of 0.5 is told as 8
        // taels, and it changes the text only when asked for.
        const NetWeight w = cattyWeight(dec(c.reading), c.grams, dec(c.tare), c.showTare);
        EXPECT_EQ(w.quantity, dec(c.qty));
        EXPECT_EQ(w.text, c.text);
    }
    EXPECT_EQ(plainWeight(dec("1.5"), dec("0.2"), false).quantity, dec("1.3"));
    EXPECT_EQ(plainWeight(dec("1.5"), dec("0.2"), false).text, "   ");
    // Outside the catty mode the text is three blanks, with the tare added as a whole number: 1.4
    // is told as 1.
    EXPECT_EQ(plainWeight(dec("3"), dec("1.4"), true).text, "   載具重:1");

    // The display text keeps catties and taels with two blanks between them and drops the unit
    // signs and the mace digit. Taels of 0 are dropped as well, so "10斤0兩" shows "10".
    struct Shown {
        const char* text;
        const char* shown;
    } shown[] = {{"1斤10兩6", "1  10"}, {"10斤0兩", "10"}, {"8兩", "8"}, {"12兩5", "12"}, {"   ", ""}};
    for (const Shown& c : shown) EXPECT_EQ(displayedWeight(c.text), c.shown) << c.text;
}

struct TareSaleHost : QWidget, TareHost {
    TileSite& s;
    device::SerialPort* display = nullptr;
    std::vector<Decimal> tares;  // the tare window's answers, in turn
    int asked = 0;
    explicit TareSaleHost(TileSite& site) : s(site) {}
    cashier::SaleDesk& desk() override { return *s.desk; }
    db::Database& tileData() override { return *s.tileDb; }
    device::SerialPort& scale() override { return s.scaleDev.port; }
    device::SerialPort* priceDisplay() override { return display; }
    bool showPrices() const override { return true; }
    // at() throws when the list has run out, so a tare window the test did not expect ends the
    // test instead of giving a made-up tare.
    Decimal chooseTare() override { return tares.at(static_cast<size_t>(asked++)); }
};

struct TareSite : TileSite {
    TareSaleHost host{*this};
    TareSite() {
        open();
        // weightmk makes W1 a goods to be weighed. pgoodno and pqty reach the line too: the line
        // carries W0 and twice the weight.
        extra("W1", {{"weightmk", 1}, {"pgoodno", std::string("W0")}, {"pqty", 2.0}});
        flag("0", 184, "1");  // catty mode
    }
};

TEST(TareTile, AWeighedGoodsLessItsTareInCattiesAndTaels) {
    TareSite s;
    s.flag("0", 189, "2");  // the scale reports grams
    s.scaleDev.answer({"ST,GS,+  1000g"});
    // Clears the goods' tare, so the line shows the whole reading.
    s.exec("UPDATE GOODS SET gw = 0 WHERE goodno = 'W1'");
    EXPECT_TRUE(pressTareTile(s.host, "W1"));
    cashier::SaleDesk& d = *s.desk;
    EXPECT_EQ(s.fullLines(), (std::vector<std::string>{"1 1 W1 1.667 200  0  1斤10兩6"}));
    EXPECT_EQ(d.items().num("cost"), dec("90"));
    // The weighed 1.667 times the pqty of 2.
    EXPECT_EQ(d.items().num("wtradeqty"), dec("3.334"));
    EXPECT_EQ(hd::trimmed(d.items().str("goodno2")), "W0");
    // 1.667 x 200 is 333.4, and the sale's amount is a whole number.
    EXPECT_EQ(s.num("amount"), dec("333"));

    // The catty scale, the goods' own tare of 0.5 and the tare told in the text.
    s.flag("0", 189, "1");
    s.flag("0", 193, "1");
    s.exec("UPDATE GOODS SET gw = 0.5 WHERE goodno = 'W1'");
    s.scaleDev.answer({"ST,GS,+  2.500kg"});
    pressTareTile(s.host, "W1");
    // 2.5 less 0.5 is 2 catties. The press group is 0, since this tile takes none.
    EXPECT_EQ(s.fullLines().back(), "2 2 W1 2 200  0  2斤0兩載具重:8兩");

    // The tare window's tare when the goods allow it.
    s.flag("0", 192, "1");
    s.tileDb->execute(hdtest::sql("UPDATE GOODSW SET taremk = 1 WHERE goodno = 'W1'"), {});
    s.host.tares = {dec("1")};
    s.scaleDev.answer({"ST,GS,+  2.500kg"});
    pressTareTile(s.host, "W1");
    // The window's tare of 1 takes the place of the goods' 0.5 and is not added to it: 2.5 less 1
    // is 1.5, that is 1 catty 8 taels, and 1 catty of tare is told as 16 taels.
    EXPECT_EQ(s.fullLines().back(), "3 3 W1 1.5 200  0  1斤8兩載具重:16兩");
    // One question for three presses: the first two came before 0/192 and taremk were set.
    EXPECT_EQ(s.host.asked, 1);

    // Goods not weighed count 1 with a remark of blanks.
    pressTareTile(s.host, "G1");
    EXPECT_EQ(s.fullLines().back(), "4 4 G1 1 30  0  ");
}

TEST(TareTile, NoWeightUnknownGoodsAndThePromotionPrice) {
    TareSite s;
    s.scaleDev.answer({"ST,GS,+  0.500kg"});  // the reading equals the tare
    s.drawer.asked.clear();
    EXPECT_FALSE(pressTareTile(s.host, "W1"));
    EXPECT_TRUE(s.said("讀取重量為0"));
    s.scaleDev.answer({"ST,GS,+  0.000kg"});
    EXPECT_FALSE(pressTareTile(s.host, "W1"));
    s.scaleDev.answer({"ST,GS,+  0.300kg"});  // less than the tare: no line of a negative weight
    EXPECT_FALSE(pressTareTile(s.host, "W1"));
    EXPECT_TRUE(s.fullLines().empty());
    // Three refused presses have taken no line key.
    EXPECT_EQ(s.num("imaxno"), dec("0"));

    s.drawer.asked.clear();
    s.flag("0", 97, "!");
    EXPECT_FALSE(pressTareTile(s.host, "NOPE"));
    EXPECT_EQ(s.last(), "The absence of such goods, please re-enter");
    s.flag("0", 97, " ");

    // The promotion price inside its dates, both included, also when it is 0; either date blank
    // keeps the list price.
    s.flag("0", 172, "0");
    s.tileDb->execute(
        hdtest::sql("INSERT INTO GOODSW (goodno, probdate, proedate, proprice) VALUES (?, ?, ?, ?)"),
        {std::string("G1"), std::string("2025-03-01"), std::string("2025-03-07"), 0.0});
    struct Case {
        const char* from;
        const char* to;
        const char* price;
    } cases[] = {{"2025-03-01", "2025-03-07", "0"},
                 {"2025-03-07", "2025-03-09", "0"},
                 {"2025-03-08", "2025-03-09", "30"},
                 {"", "2025-03-09", "30"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        s.tileDb->execute(hdtest::sql("UPDATE GOODSW SET probdate = ?, proedate = ? WHERE goodno = 'G1'"),
                          {std::string(c.from), std::string(c.to)});
        // Must succeed, because the checks after it read the current line, which would otherwise
        // be the one of the case before.
        ASSERT_TRUE(pressTareTile(s.host, "G1"));
        EXPECT_EQ(s.desk->items().num("saleprice"), dec(c.price));
        EXPECT_EQ(s.desk->items().num("saleprice2"), dec(c.price));
    }
}

TEST(TareTile, TheEightDigitDisplayShowsPriceTotalOrWeight) {
    TareSite s;
    hdtest::PtyPair display;
    device::SerialPort port;
    device::PortMap map;
    map.set(2, {display.nearPath(), {}});
    port.setPortMap(map);
    port.setCommPort(2);
    ASSERT_TRUE(port.open());
    s.host.display = &port;
    s.flag("5", 1, "1");
    s.flag("5", 418, "1");
    s.flag("0", 189, "2");
    // `by` goes to 0/171 and `weightFromText` to 0/176. 4000 grams are 6.667 catties: from the
    // text that shows as "6  10", from the quantity as 7. With `by` at "0" the price of 200 is
    // sent and the scale has no part in it.
    struct Case {
        const char* by;
        const char* weightFromText;
        const char* grams;
        std::string bytes;
    } cases[] = {
        {"2", "1", "1000g", "\x1bQA1  10\r\x1bs2"},
        {"2", "1", "4000g", "\x1bQA6  10\r\x1bs2"},
        {"2", "0", "4000g", "\x1bQA7\r\x1bs2"},  // the quantity with no quantity decimals
        {"0", "0", "1000g", "\x1bQA200\r\x1bs1"},
    };
    s.exec("UPDATE GOODS SET gw = 0 WHERE goodno = 'W1'");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grams);
        s.flag("0", 171, c.by);
        s.flag("0", 176, c.weightFromText);
        s.scaleDev.answer({std::string("ST,GS,+  ") + c.grams});
        ASSERT_TRUE(pressTareTile(s.host, "W1"));
        EXPECT_EQ(display.readFar(), c.bytes);
    }
    s.flag("0", 171, "1");
    pressTareTile(s.host, "W1");
    // The total is read after the press, so it takes in the line just added as well as those of
    // the cases above.
    EXPECT_EQ(display.readFar(), "\x1bQA" + s.num("tamount").toString(0) + "\r\x1bs2");
    s.flag("5", 418, "0");
    pressTareTile(s.host, "W1");
    EXPECT_EQ(display.readFar(std::chrono::milliseconds(200)), "");
}

TEST(TareTile, RefreshAndAShotOfAHostWithTheseTiles) {
    TareSite s;
    QWidget screen;
    screen.setObjectName("weighhost");
    auto* grid = new QGridLayout(&screen);
    std::vector<TareTile*> tares;
    const char* names[] = {"土雞", "紅茶", "", "五花肉"};
    const double prices[] = {200, 30, 0, 0};
    for (int i = 0; i < 4; ++i) {
        // The tiles are children of `screen`, which deletes them; the list only keeps them at hand
        // for the checks.
        auto* t = new TareTile(s.host, QString("mnobjjv%1").arg(i + 1), &screen);
        t->setFixedSize(150, 130);
        // A slot is empty when it has no goods number. The fourth tile has a number but a price of
        // 0, which is the difference checked further down.
        t->pgoodno = *names[i] ? "W1" : "";
        t->pgoodname = names[i];
        t->pprice = Decimal::fromDouble(prices[i], 0);
        // The tile's fields are plain values, and refresh() brings them onto its labels and boxes.
        t->refresh();
        tares.push_back(t);
        grid->addWidget(t, 0, i);
    }
    // Differs from ProcessSaleHost in showPrices alone, so the process tiles are drawn with their
    // prices.
    struct PricedHost : ProcessSaleHost {
        using ProcessSaleHost::ProcessSaleHost;
        bool showPrices() const override { return true; }
    } sale(s);
    for (int i = 0; i < 4; ++i) {
        auto* t = new ProcessTile(sale, QString("thobjpr%1").arg(i + 1), &screen);
        t->setFixedSize(150, 130);
        t->pgoodno = i < 2 ? (i == 0 ? "P1" : "G1") : "";
        t->pgoodname = i == 0 ? "客製蛋糕" : i == 1 ? "紅茶" : "";
        t->pprice = Decimal(i == 0 ? 300 : i == 1 ? 30 : 0);
        t->refresh();
        grid->addWidget(t, 1, i);
    }
    struct LabelScreen : LabelHost {
        TileSite& s;
        LabelFields f;
        explicit LabelScreen(TileSite& site) : s(site) {}
        db::Database& data() override { return *hd::core::globals().data; }
        db::Database& tileData() override { return *s.tileDb; }
        device::SerialPort& scale() override { return s.scaleDev.port; }
        LabelFields& fields() override { return f; }
        void printLabel(const std::string&) override {}
    } labels(s);
    const char* units[] = {"斤", "", "斤", ""};
    for (int i = 0; i < 4; ++i) {
        auto* t = new LabelTile(labels, QString("thobjpl%1").arg(i + 1), &screen);
        t->setFixedSize(150, 100);
        t->pgoodno = i < 3 ? "W1" : "";
        t->pgoodname = i == 0 ? "土雞" : i == 1 ? "豬里肌" : i == 2 ? "鮭魚切片" : "";
        // Prices 35, 70 and 105 with and without a unit, then an empty slot, so the picture shows
        // the different label texts next to each other.
        t->pprice = Decimal(i == 3 ? 0 : 35 * (i + 1));
        t->pwunit = units[i];
        t->pshowcolor = i % 2 ? 0xE3ECF7 : 0xFFF3C4;
        t->pshowsize = i == 2 ? "16" : "";
        t->refresh();
        grid->addWidget(t, 2, i);
    }
    auto* total = new QLabel(&screen);
    grid->addWidget(total, 3, 0, 1, 4);
    screen.resize(700, 500);
    screen.show();
    EXPECT_TRUE(tares[0]->stextbox1()->isVisible());
    EXPECT_FALSE(tares[2]->slabel1()->isVisible());  // an empty slot hides its name and price
    EXPECT_FALSE(tares[2]->stextbox1()->isVisible());
    EXPECT_TRUE(tares[3]->stextbox1()->isVisible());  // a goods at 0 keeps its box with prices on

    s.scaleDev.answer({"ST,GS,+  1.250kg"});
    // Goes the way of a real press, from the button to the host. 1.25 less the tare of 0.5 is 0.75
    // catty, which is 12 taels.
    tares[0]->shape3()->click();
    EXPECT_EQ(s.fullLines(), (std::vector<std::string>{"1 1 W1 0.75 200  0  12兩"}));
    total->setText(
        QString::fromStdString("總計 " + s.num("tamount").toString(0) + "  " + s.desk->boxes.lineName));
    hdtest::screenshot(screen, "tiles_weighing.png");
}

TEST(TareWindow, TypesTheTareOnItsKeys) {
    TileSite s;
    registerWindows();
    hdtest::onModal<TareWindow>([](TareWindow& w) {
        // The keys are found by their text. After "1.255" the back key leaves "1.25", and the last
        // point comes when there is one already.
        for (const char* k : {"1", ".", "2", "5", "5", "←", "."})
            for (QPushButton* b : w.findChildren<QPushButton*>())
                if (b->text() == QString::fromUtf8(k)) b->click();
        EXPECT_EQ(w.box()->text(), "1.25");  // a second point is not typed
        hdtest::screenshot(w, "tiles_gettare.png");
        w.findChild<QPushButton*>("okbtn")->click();
    });
    EXPECT_EQ(ui::openWindow("gettare", nullptr).toMap().value("lnGw").toString(), "1.25");
    hdtest::onModal<TareWindow>([](TareWindow& w) { w.findChild<QPushButton*>("cancelbtn")->click(); });
    // Cancelling answers with "0" as the tare, whatever the window was opened for.
    EXPECT_EQ(ui::openWindow("gettare", nullptr).toMap().value("lnGw").toString(), "0");
}

}  // namespace

// ---------------------------------------------------------------- weighing by the goods tiles

struct WeighSaleHost : QWidget, TileHost {
    TileSite& s;
    explicit WeighSaleHost(TileSite& site) : s(site) {}
    cashier::SaleDesk& desk() override { return *s.desk; }
    device::SerialPort& scale() override { return s.scaleDev.port; }
    db::Database& tileData() override { return *s.tileDb; }
};

TEST(GoodsTileWeighing, ReadsTheScaleLessTheTareIntoTheLine) {
    struct Case {
        const char* what;
        // The three rule sets differ in what is taken off. With the same answer "1.25,1.4.0" the
        // goods tile at wgw 0 keeps 1.25, while the plain and people tiles take off 0.5 and get
        // 0.75.
        const TileRules* rules;  // the goods tile takes the tare `wgw`, the others the goods' `gw` 0.5
        // With "1" the scale's answer carries two forms of one weight, "1.25,1.4.0": the number
        // goes to the quantity and the second part to the remark as 1斤4兩0. The remark stays the
        // scale's own text when a tare is taken off the quantity.
        const char* textForm;    // 0/184
        const char* inUse;       // 0/173
        double wgw;
        std::vector<std::string> answers;  // the scale's answers in turn
        // Two presses of the same goods end in one line here, each weight less its own tare: 1.3 +
        // 1.3 = 2.6 for the goods tile and 1 + 1 = 2 for the plain tile.
        int presses;
        std::vector<std::string> lines;  // "line_no pkno goodno qty price okind bpkno goodname2 rem"
        // A reading of 0 is asked for again, up to three requests in the case where it stays 0. A
        // reading that the tare brings to 0 or below is refused after one request.
        int asked;                       // requests the scale saw
        bool noWeight;                   // "S 讀取重量為0,請重試!" said
    };
    const std::string kg = "ST,GS,+  1.500kg";
    // clang-format off
    const Case cases[] = {
        {"number, tare 0.2", &kGoodsTile, "0", "0", 0.2, {kg}, 1, {"1 1 W1 1.3 200  0  "}, 1, false},
        {"text form", &kGoodsTile, "1", "0", 0, {"1.25,1.4.0"}, 1, {"1 1 W1 1.25 200  0  1斤4兩0"}, 1, false},
        {"zero tries before a weight", &kGoodsTile, "1", "0", 0, {"0,0.0.0", "0.5,0.8.0"}, 1,
         {"1 1 W1 0.5 200  0  8兩0"}, 2, false},
        {"under the tare: no line of a negative weight", &kGoodsTile, "0", "0", 2, {kg}, 1, {}, 1, true},
        {"every try 0", &kGoodsTile, "0", "0", 0, {"ST,GS,+  0.000kg"}, 1, {}, 3, true},
        {"scale not in use", &kGoodsTile, "0", "1", 0, {kg}, 1, {"1 1 W1 1 200  0  "}, 0, false},
        {"merged into the line", &kGoodsTile, "0", "0", 0.2, {kg}, 2, {"1 1 W1 2.6 200  0  "}, 2, false},
        {"after a combined barcode's remark", &kGoodsTile, "1", "0", 0, {"1.25,1.4.0"}, 1,
         {"1 1 W1 1.25 200  0  XYZ 1斤4兩0"}, 1, false},
        {"plain tile, tare gw", &kPlainTile, "1", "0", 0, {"1.25,1.4.0"}, 1,
         {"1 1 W1 0.75 200  0  1斤4兩0"}, 1, false},
        {"plain tile, reading equals the tare", &kPlainTile, "1", "0", 0, {"0.5,0.8.0"}, 1, {}, 1, true},
        {"plain tile merged", &kPlainTile, "0", "0", 0, {kg}, 2, {"1 1 W1 2 200  0  "}, 2, false},
        {"too large for the totals", &kGoodsTile, "0", "0", 0, {"ST,GS,+999999999.000kg"}, 1, {}, 1, false},
        {"people tile: text form always", &kPeopleTile, "0", "0", 0, {"1.25,1.4.0"}, 1,
         {"1 1 W1 0.75 200  0  1斤4兩0"}, 1, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new site for each case, so lines, keys, messages and the scale's count start afresh.
        TileSite s;
        s.open();
        WeighSaleHost host(s);
        s.extra("W1", {{"weightmk", 1}, {"wgw", c.wgw}});
        s.flag("0", 184, c.textForm);
        s.flag("0", 173, c.inUse);
        s.flag("0", 183, "0");
        s.flag("9", 393, "1");
        s.flag("6", 338, "1");
        s.scaleDev.answer(c.answers);
        // The set-up hangs on the case's name: a case must have "combined" in it to get these
        // settings and the longer code. "too large" further down works the same way.
        const bool combined = std::string(c.what).find("combined") != std::string::npos;
        if (combined) {  // goods code in places 1-2, remark in 3-5
            s.flag("5", 401, "1");
            s.flag("5", 402, " 1");
            s.flag("5", 404, " 2");
            s.flag("5", 410, " 3");
            s.flag("5", 412, " 3");
        }
        for (int i = 0; i < c.presses; ++i) pressGoods(host, combined ? "W1XYZ" : "W1", *c.rules);
        EXPECT_EQ(s.fullLines(), c.lines);
        EXPECT_EQ(s.scaleDev.asked.load(), c.asked);
        EXPECT_EQ(s.said("讀取重量為0,請重試!"), c.noWeight);
        // Only the line the totals could not hold keeps its key taken.
        const bool tooLarge = std::string(c.what).find("too large") != std::string::npos;
        // A refused weight stops the press before a key is taken. The line that was too large had
        // its key already, and the counter is not set back when the line goes.
        EXPECT_EQ(s.num("imaxno"), dec(c.lines.empty() && !tooLarge ? "0" : "1"));
        if (tooLarge) {
            EXPECT_TRUE(s.said("金額超出範圍"));
        }
        if (!c.lines.empty()) {
            // Each case that leaves a line leaves just one, so the sale's amount is that line's
            // quantity times 200, rounded to a whole number: 1.3 gives 260.
            EXPECT_EQ(s.num("amount"), (s.desk->items().num("tradeqty") * dec("200")).round(0));
        }
    }
}
