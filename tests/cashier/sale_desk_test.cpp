// The open sale without its window, on a real data file: the new sale, adding lines, the main input
// box, the line buttons, and the customer display's tables read back by a second connection.
#include "cashier/sale_desk.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/fatal.h"
#include "core/handover.h"
#include "fixture.h"
#include "platform/db/engine.h"

using namespace hd;
using namespace hd::cashier;
using hdtest::dec;

namespace {

struct Desk : hdtest::CashierSite {
    Desk() {
        goods("G1", "紅茶", 30);
        goods("G2", "綠茶", 40);
        goods("G3", "奶茶", 50);
    }
    // The customer display as the display program reads it: a connection of its own.
    struct Shown {
        std::map<std::string, std::string> row;
        std::vector<std::string> lines;  // "pkno qty delmark"
    };
    Shown display() {
        Shown s;
        auto e = db::openSqlite(g().free->path());
        e->query("SELECT * FROM SCR2_DATA WHERE _del = 0 ORDER BY _recno LIMIT 1", {},
                 [&](const db::RowReader& r) {
                     for (int i = 0; i < r.columnCount(); ++i) s.row[r.columnName(i)] = r.text(i);
                     return false;
                 });
        e->query("SELECT pkno, tradeqty, delmark FROM SCR2_DATAI WHERE _del = 0 ORDER BY pkno", {},
                 [&](const db::RowReader& r) {
                     s.lines.push_back(r.text(0) + " " + Decimal::fromDouble(r.real(1), 3).toString() + " " +
                                       r.text(2));
                     return true;
                 });
        return s;
    }
    void dualScreen() {
        flag("5", 178, "1");
        flag("5", 179, "0");
    }
    NumberKeypad answer(std::optional<Decimal> a) {
        return [a](const Decimal&) { return a; };
    }
};

// ---------------------------------------------------------------- the new sale

// A new sale holds no number in any numbering mode, and reads or advances no counter: the checkout
// takes its number, so a number taken meanwhile (a return, another station) is never shown for it.
TEST(NewSale, HoldsNoNumberUntilTheCheckoutTakesOne) {
    Desk s;
    s.exec("INSERT INTO SEQNO (outseqno) VALUES ('A00041')");
    s.open();
    for (const char* mode : {"0", "1", "2", "3", "4"}) {
        s.flag("2", 201, mode);
        s.cancelAndStartAgain();
        EXPECT_EQ(s.head("tradeno"), "") << mode;
    }
    EXPECT_EQ(hdtest::scalar(s.data(), "SELECT COUNT(*) FROM SEQNO WHERE outseqno = 'A00041'"), 1);
}

TEST(NewSale, BusinessDayCutoff) {
    Desk s;
    s.open();
    struct Case {
        const char* way;  // 5/167
        const char* cut;  // 5/168
        const char* on;   // 5/166
        int hh, mm;
        const char* date;
    } cases[] = {
        {"1", "06:00", "1", 5, 59, "2025-03-06"}, {"1", "06:00", "1", 6, 0, "2025-03-06"},
        {"1", "06:00", "1", 6, 1, "2025-03-07"},  {"0", "22:00", "1", 21, 59, "2025-03-07"},
        {"0", "22:00", "1", 22, 0, "2025-03-08"}, {"0", "22:00", "1", 23, 30, "2025-03-08"},
        {"1", "06:00", "0", 5, 0, "2025-03-07"},   // 5/166 '0': no cutoff
        {"1", "6:00 ", "1", 5, 0, "2025-03-07"},   // not five characters
        {" ", "06:00", "1", 5, 0, "2025-03-07"},   // neither way: no move
        {"0", "00000", "1", 23, 0, "2025-03-07"},  // a new site's fill is no cut-off
    };
    s.flag("5", 165, "1");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.way) + " " + c.cut + " " + std::to_string(c.hh) + ":" +
                     std::to_string(c.mm));
        s.flag("5", 167, c.way);
        s.flag("5", 168, c.cut);
        s.flag("5", 166, c.on);
        s.now = {hdtest::day("2025-03-07"), c.hh * 3600 + c.mm * 60 + 42};
        s.cancelAndStartAgain();
        EXPECT_EQ(s.desk->outp().date("tradedate").toIso(), c.date);
        char hhmm[8];
        std::snprintf(hhmm, sizeof hhmm, "%02d:%02d", c.hh, c.mm);
        EXPECT_EQ(s.head("tradetime"), hhmm);  // the time is never moved
    }
}

TEST(NewSale, HeaderDefaultsStationAndInvoiceAllocation) {
    Desk s;
    s.exec("INSERT INTO MACH (machno, stno, tno) VALUES ('M1', 'S1', 'R02')");
    s.exec(
        "INSERT INTO RECPSEQ (tradeno, rphead2, nowcount2, final2, rphead3, nowcount3, final3) VALUES "
        "('R01', 'AB', '00000005', '00000050', 'CD', '00000007', '00000050'), "
        "('R02', 'EF', '00000010', '00000050', 'GH', '00000001', '00000050')");
    s.flag("3", 93, "M001", 10);
    s.flag("2", 205, "1");
    s.flag("2", 210, "R01", 10);
    s.g()._xmachno = "M9";  // a station without its MACH row
    s.g()._xschno = "NOSHOW";
    SaleDesk& d = s.open();
    EXPECT_EQ(s.head("machno"), "M9");
    EXPECT_EQ(s.head("stno"), "");
    EXPECT_EQ(s.head("salesno"), "U01");
    EXPECT_EQ(s.head("schno"), "");  // a cancelled shift stores none
    EXPECT_EQ(s.head("ctmno"), "M001");
    EXPECT_EQ(s.head("tradetime"), "10:00");
    EXPECT_EQ(s.num("taxmark"), Decimal(2));
    EXPECT_EQ(d.boxes.taxKind, "二聯");
    EXPECT_EQ(s.num("taxrate"), Decimal(5));
    EXPECT_EQ(d.boxes.searchMode, "新增項目");
    EXPECT_EQ(d.precpseqno, "R01");
    EXPECT_EQ(d.boxes.invoiceNo, "AB00000006");
    // Numbers by station: the station has no row, so no allocation and no number.
    s.flag("3", 111, "1");
    s.cancelAndStartAgain();
    EXPECT_EQ(d.precpseqno, "");
    EXPECT_EQ(d.boxes.invoiceNo, "");
    EXPECT_EQ(d.boxes.standardInvoiceNo, "AB00000006");
    s.g()._xmachno = "M1";
    s.flag("2", 205, "0");
    s.cancelAndStartAgain();
    EXPECT_EQ(s.head("stno"), "S1");
    EXPECT_EQ(d.precpseqno, "R02");
    EXPECT_EQ(d.boxes.invoiceNo, "GH00000002");  // a triplicate sale takes track 3
    EXPECT_FALSE(d.povermark);
    EXPECT_EQ(d.prunrecp, "列印");
    EXPECT_TRUE(d.preceipt);
    // A blank tax kind is the first option, as the top-up and the exit take it, not the kind the
    // sale before had.
    s.flag("2", 205, "1");
    s.cancelAndStartAgain();
    s.flag("2", 205, " ");
    s.cancelAndStartAgain();
    EXPECT_EQ(d.boxes.taxKind, "三聯");
    EXPECT_EQ(s.num("taxmark"), Decimal(1));
}

// ---------------------------------------------------------------- adding a line

TEST(AddLine, PriceByTheSettingTheMemberAndTheGoods) {
    Goods g;
    g.listprice[0] = 250;
    g.listprice[2] = 200;
    g.listprice[4] = 0;
    g.discrate = 80;
    auto member = [](int level, const char* rate) {
        Member m;
        m.outside = level;
        m.discrate = dec(rate);
        return m;
    };
    const Member m2 = member(2, "90"), m4 = member(4, "0"), m7 = member(7, "90"), m2none = member(2, "0");
    struct Case {
        const char* mode;
        const Member* m;
        int price;
    } cases[] = {
        {"3", &m2, 180},     {"1", &m2, 200},     {"0", &m2, 250},
        {"2", &m2, 160},     {"1", &m4, 250},     {"3", &m7, 225},  // a level outside 0-5 prices as level 0
        {"3", &m2none, 200}, {"3", nullptr, 250}, {"9", &m2, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " level " + std::to_string(c.m ? c.m->outside : -1));
        EXPECT_EQ(priceFor(g, c.m, c.mode, 0), Decimal(c.price));
    }
    EXPECT_EQ(priceFor(g, &m2, "3", 2), Decimal(180));
    g.scost = 12;
    g.cost = 15;
    EXPECT_EQ(costFor(g, "1"), Decimal(12));
    EXPECT_EQ(costFor(g, "0"), Decimal(15));
}

TEST(AddLine, TilesKeysMinutesAndTax) {
    Desk s;
    s.goods("T1", "計時90分", 100, {{"tunitqty", int64_t{90}}, {"cost", 20.0}, {"scost", 25.0}});
    s.goods("S1", "停售品", 10, {{"stopmark", int64_t{1}}});
    s.member("M2", "王小明", {{"outside", int64_t{2}}, {"discrate", 90.0}});
    s.exec("UPDATE GOODS SET listprice2 = 200 WHERE goodno = 'G1'");
    s.flag("4", 385, "3");
    s.flag("2", 267, "1");
    SaleDesk& d = s.open();
    d.outp().replace("ctmno", std::string("M2"));
    d.touchTile("G1");
    d.touchTile("G1");  // two lines, never merged
    d.touchTile("T1");
    // T1 has no dealer price: 0 after the discount too, so its list price.
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 1 G1 1 180", "2 2 G1 1 180", "3 3 T1 1 100"}));
    EXPECT_EQ(d.items().num("cost"), Decimal(25));  // the standard cost
    EXPECT_EQ(d.boxes.lineName, "計時90分");
    EXPECT_EQ(d.boxes.lineNo, Decimal(3));
    EXPECT_EQ(d.boxes.minutes, Decimal(90));
    EXPECT_EQ(d.boxes.hours, "(1.50)");
    EXPECT_EQ(d.boxes.lineCount, 3);
    // Triplicate (2/205 '0'): tax on top.
    EXPECT_EQ(s.num("amount"), Decimal(460));
    EXPECT_EQ(s.num("tax"), Decimal(23));
    EXPECT_EQ(s.num("tamount"), Decimal(483));

    // A stopped item is refused at its tile; goods not on file say so and add nothing.
    d.touchTile("S1");
    EXPECT_EQ(s.last(), "此品項目前停用狀態,請選擇其它品項");
    d.touchTile("NOPE");
    EXPECT_EQ(s.last(), "無此貨品,請重新輸入");
    EXPECT_EQ(s.lines().size(), 3u);
    EXPECT_EQ(d.currentPkno(), 3);  // the last line is current again

    // A line cancelled: the others renumbered, the next key past every key given.
    d.goLine(2);
    d.cancelLine();
    d.touchTile("G2");
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 1 G1 1 180", "2 3 T1 1 100", "3 4 G2 1 40"}));
    EXPECT_EQ(d.outp().integer("imaxno"), 4);

    // A sale out of line keys takes no more lines and says so.
    d.outp().replace("imaxno", int64_t{99999});
    d.touchTile("G1");
    EXPECT_EQ(s.last(), "本單明細已達 99999 筆上限,無法再新增明細");
    EXPECT_EQ(s.lines().size(), 3u);

    // Duplicate: the total is the subtotal.
    s.flag("2", 205, "1");
    s.cancelAndStartAgain();
    d.touchTile("G3");
    EXPECT_EQ(s.num("tax"), Decimal());
    EXPECT_EQ(s.num("tamount"), s.num("amount"));
}

// ---------------------------------------------------------------- the main input box

TEST(InputBox, GoodsNumberThenBarcode) {
    Desk s;
    s.exec("UPDATE GOODS SET gbarcode = 'G1' WHERE goodno = 'G2'");  // G1 is also G2's barcode
    s.goods("B1", "條碼品甲", 11, {{"gbarcode", std::string("4710000000000000000001234")}});  // 25 places
    s.goods("B2", "條碼品乙", 12, {{"gbarcode", std::string("SHARED")}});
    s.goods("B0", "條碼品丙", 13, {{"gbarcode", std::string("SHARED")}});
    s.goods("S1", "停售品", 10, {{"stopmark", int64_t{1}}});
    SaleDesk& d = s.open();
    EXPECT_TRUE(d.enterText("  "));
    EXPECT_TRUE(s.lines().empty());
    EXPECT_TRUE(s.drawer.asked.empty());  // an empty box says nothing
    d.enterText(" G1 ");
    d.enterText("4710000000000000000001234");
    d.enterText("SHARED");
    d.enterText("S1");  // the box takes stopped goods
    EXPECT_EQ(s.lines(),
              (std::vector<std::string>{"1 1 G1 1 30", "2 2 B1 1 11", "3 3 B0 1 13", "4 4 S1 1 10"}));
    EXPECT_EQ(d.boxes.lineName, "停售品");
    const Decimal total = s.num("tamount");
    d.enterText("47100000000000000000012345");  // 26 places: no goods
    d.enterText("g1");                          // the case counts
    EXPECT_EQ(s.last(), "無此品項,請重新輸入");
    EXPECT_EQ(s.lines().size(), 4u);
    EXPECT_EQ(s.num("tamount"), total);
    EXPECT_EQ(d.currentPkno(), 4);  // the line added last is shown again
    // When that line is gone the displays show none.
    d.cancelLine();
    d.enterText("NOPE");
    EXPECT_FALSE(d.hasCurrentLine());
}

TEST(InputBox, MemberSearchesByMode) {
    Desk s;
    const std::string card40(40, '7');
    s.member("M003", "陳大文", {{"vipno", card40}, {"tel1", std::string("0222")}});
    s.member("M001", "林小華", {{"mobtel", std::string("0222")}, {"ctmidno", std::string("12345678")}});
    s.member("M010", "一二三四五六", {{"addressc", std::string("台北市中山路1號")}});
    s.member("M011", "張三", {{"addressc", std::string("台北市中山路2號")}});
    s.member("M012", "李四", {{"addressc", std::string("高雄市")}, {"vipno", std::string("C9")}});
    s.exec("UPDATE CTM SET _del = 1 WHERE ctmno = 'M012'");  // deleted members never match
    s.dualScreen();
    SaleDesk& d = s.open();
    struct Case {
        SearchMode mode;
        std::string text;
        const char* member;   // the sale's member afterwards
        const char* message;  // "" none
    } cases[] = {
        {SearchMode::Card, card40 + "99", "M003", ""},  // cut to 40
        {SearchMode::Card, "C9", "M003", "無止卡號,請重新輸入"},
        {SearchMode::Phone, "0222", "M001", ""},  // the lower number of two
        {SearchMode::TaxId, "12345678", "M001", ""},
        {SearchMode::Member, "M003", "M003", ""},
        {SearchMode::Member, "一二三四", "M003", "無此會員,請重新輸入"},  // names compare over 10 places
        {SearchMode::Member, "一二三四五六七", "M010", ""},               // the first 10 of each
        {SearchMode::Address, "高雄", "M010", "查無資料,請重新輸入"},
        {SearchMode::Address, "中山路2", "M011", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        s.drawer.asked.clear();
        d.boxes.searchMode = modeWord(c.mode);
        EXPECT_TRUE(d.enterText(c.text));
        EXPECT_EQ(s.head("ctmno"), c.member);
        EXPECT_EQ(s.last(), c.message);
    }
    EXPECT_EQ(s.display().row["ctmname"], "張三");
    // Several hits: the list over them in member order; a cancel says nothing and blanks the display's
    // member while the sale keeps its own.
    d.boxes.searchMode = modeWord(SearchMode::Address);
    std::vector<std::string> listed;
    s.drawer.asked.clear();
    d.enterText("中山路", [&](const std::string& alias) {
        db::Cursor& c = s.session->at(alias);
        for (bool more = c.goTop(); more && !c.eof(); more = c.skip()) listed.push_back(c.str("ctmno"));
        return std::string();
    });
    EXPECT_EQ(listed, (std::vector<std::string>{"M010", "M011"}));
    EXPECT_TRUE(s.drawer.asked.empty());
    EXPECT_EQ(s.head("ctmno"), "M011");
    EXPECT_EQ(s.display().row["ctmno"], "");
    d.enterText("中山路", [](const std::string&) { return std::string("M010"); });
    EXPECT_EQ(s.head("ctmno"), "M010");
}

TEST(InputBox, MemberValidityBySetting) {
    Desk s;
    s.member("MB", "無期限");
    s.member("MT", "今日到期", {{"enddate", std::string("2025-03-07")}});
    s.member("MY", "昨日到期", {{"enddate", std::string("2025-03-06")}});
    SaleDesk& d = s.open();
    d.boxes.searchMode = modeWord(SearchMode::Member);
    struct Case {
        const char* rule;
        const char* member;
        bool put;
        const char* message;
    } cases[] = {
        {"0", "MY", true, ""},
        {"1", "MY", true, "此會員已過有效日!"},
        {"2", "MY", false, "此會員已過有效日，請確認!"},
        {"2", "MT", true, ""},
        {"2", "MB", true, ""},
        {"1", "MT", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rule) + " " + c.member);
        d.outp().replace("ctmno", std::string("OLD"));
        s.drawer.asked.clear();
        s.flag("4", 368, c.rule);
        EXPECT_EQ(d.enterText(c.member), c.put);  // a refusal keeps the box's text
        EXPECT_EQ(s.head("ctmno"), c.put ? c.member : "OLD");
        EXPECT_EQ(s.last(), c.message);
    }
}

TEST(InputBox, AMemberFoundLaterPricesOnlyTheNextLines) {
    Desk s;
    s.member("M2", "會員", {{"outside", int64_t{2}}});
    s.exec("UPDATE GOODS SET listprice2 = 20 WHERE goodno = 'G1'");
    s.flag("4", 385, "1");
    SaleDesk& d = s.open();
    d.enterText("G1");
    d.boxes.searchMode = modeWord(SearchMode::Member);
    d.enterText("M2");
    d.boxes.searchMode = modeWord(SearchMode::Goods);
    d.enterText("G1");
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 1 G1 1 30", "2 2 G1 1 20"}));
}

// ---------------------------------------------------------------- the line buttons

TEST(LineButtons, PriceAndQuantityAnswers) {
    Desk s;
    SaleDesk& d = s.open();
    d.changePrice(s.answer(Decimal(99)));  // no line: nothing
    d.touchTile("G1");
    d.touchTile("G2");
    d.goLine(1);
    d.changePrice(s.answer(Decimal()));  // 確定 on an empty box
    d.changePrice(s.answer(std::nullopt));
    d.changeQuantity(s.answer(std::nullopt));  // a cancelled keypad is no 1
    d.changeQuantity(s.answer(Decimal(-2)));
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 1 G1 1 30", "2 2 G2 1 40"}));
    Decimal started;
    d.changeQuantity([&](const Decimal& start) {
        started = start;
        return std::optional<Decimal>(Decimal(3));
    });
    EXPECT_EQ(started, Decimal(1));
    d.changePrice(s.answer(Decimal(25)));
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 1 G1 3 25", "2 2 G2 1 40"}));
    EXPECT_EQ(d.items().num("saleprice2"), Decimal(25));
    EXPECT_EQ(d.currentPkno(), 1);  // the edited line stays current
    EXPECT_EQ(d.boxes.lineQty, Decimal(3));
    EXPECT_EQ(s.num("amount"), Decimal(115));
    EXPECT_EQ(d.boxes.lineCount, 2);
    // A quantity the fields cannot hold changes nothing and says so.
    d.changeQuantity(s.answer(dec("999999999")));
    EXPECT_EQ(s.lines().front(), "1 1 G1 3 25");
    EXPECT_TRUE(s.said("金額超出範圍"));
}

TEST(LineButtons, ADiscountLineRepricedStaysADiscount) {
    Desk s;
    s.goods("D1", "折扣", 0);
    SaleDesk& d = s.open();
    d.touchTile("G3");
    d.touchTile("D1");
    d.items().replace("saleprice", Decimal(-5));
    d.items().replace("okind", std::string("折"));
    d.changePrice(s.answer(Decimal(8)));
    EXPECT_EQ(d.items().num("saleprice"), Decimal(-8));
    EXPECT_EQ(s.num("amount"), Decimal(42));
}

TEST(LineButtons, CancelRenumbersAndTheDisplaysFollow) {
    Desk s;
    s.dualScreen();
    s.flag("2", 205, "0");
    SaleDesk& d = s.open();
    d.cancelLine();
    EXPECT_EQ(s.last(), "未輸入明細");
    for (const char* g : {"G1", "G2", "G3"}) d.touchTile(g);
    EXPECT_EQ(s.display().lines, (std::vector<std::string>{"1 1 0", "2 1 0", "3 1 0"}));
    EXPECT_EQ(s.display().row["itemcount"], "3");
    d.goLine(1);
    d.changeQuantity(s.answer(Decimal(2)));
    EXPECT_EQ(s.display().lines.front(), "1 2 0");

    // The first of three: the other two are 1 and 2, the new first is current.
    d.cancelLine();
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 2 G2 1 40", "2 3 G3 1 50"}));
    EXPECT_EQ(d.currentPkno(), 2);
    EXPECT_EQ(d.boxes.lineNo, Decimal(1));
    EXPECT_EQ(s.num("tamount"), Decimal(95));  // 90 and 5% tax, rounded
    Desk::Shown shown = s.display();
    EXPECT_EQ(shown.lines, (std::vector<std::string>{"1 2 1", "2 1 0", "3 1 0"}));
    EXPECT_EQ(shown.row["scr_line1"], "綠茶");
    // The third of three makes the second current.
    d.touchTile("G1");
    d.cancelLine();
    EXPECT_EQ(d.currentPkno(), 3);
    // The only line: every total 0, the tax kind back to the setting's, every display line marked.
    d.goLine(3);
    d.cancelLine();
    s.flag("2", 205, "1");
    d.cancelLine();
    EXPECT_TRUE(s.lines().empty());
    EXPECT_EQ(s.num("amount"), Decimal());
    EXPECT_EQ(s.num("tax"), Decimal());
    EXPECT_EQ(s.num("tamount"), Decimal());
    EXPECT_EQ(d.boxes.hours, "");
    EXPECT_EQ(d.boxes.lineCount, 0);
    EXPECT_EQ(d.boxes.taxKind, "二聯");
    EXPECT_EQ(d.boxes.lineName, "");
    shown = s.display();
    for (const std::string& l : shown.lines) EXPECT_EQ(l.back(), '1') << l;
    EXPECT_EQ(shown.row["itemcount"], "0");
    EXPECT_EQ(shown.row["scr_line1"], "");
    EXPECT_EQ(s.head("tradetime"), "10:00");  // the sale itself stays
}

TEST(LineButtons, OvertimeLinesUnderTheRule) {
    Desk s;
    SaleDesk& d = s.open();
    d.touchTile("G1");
    d.touchTile("G2");
    d.items().replace("rem", std::string("超時"));
    d.povermark = true;
    s.flag("3", 110, "1");
    d.cancelLine();
    EXPECT_EQ(s.last(), "此筆為出場超時單,無法刪除");
    EXPECT_EQ(s.lines().size(), 2u);
    d.goLine(1);
    d.cancelLine();  // the other lines of such a sale go
    EXPECT_EQ(s.lines().size(), 1u);
    s.flag("3", 110, "0");
    d.goLine(2);
    d.cancelLine();
    EXPECT_TRUE(s.lines().empty());
}

TEST(Handover, AFailedWriteNeverStopsTheSale) {
    Desk s;
    s.dualScreen();
    SaleDesk& d = s.open();
    // Another program holds the display tables' file: the hand-over waits one attempt, then the line
    // stays on the sale.
    auto other = db::openSqlite(s.g().free->path());
    other->beginWrite();
    s.g().free->setLockAttemptMs(50);
    d.touchTile("G1");
    d.touchTile("G2");
    other->rollback();
    EXPECT_EQ(s.lines().size(), 2u);
    d.touchTile("G3");
    EXPECT_EQ(s.display().lines.size(), 3u);
    // Said once in the error log, not at every line.
    std::ifstream log(hd::core::errorLogPath());
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    size_t n = 0;
    for (size_t at = text.find("客顯資料"); at != std::string::npos; at = text.find("客顯資料", at + 1)) ++n;
    EXPECT_EQ(n, 1u);
}

}  // namespace
