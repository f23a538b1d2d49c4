// The texts of the printed invoices: the serial invoice's rows and form ends, the triplicate form's
// lines and printed tax, and their sending through the serial printer's interface.
#include "invoices/serial_invoice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "core/msgbox.h"
#include "fixture.h"
#include "invoices/triplicate_invoice.h"
#include "platform/script/script_host.h"
#include "platform/text/cp950.h"
#include "support/pty_pair.h"

using namespace hd;
using namespace hd::invoices;

namespace {

using Kind = SerialRow::Kind;

// What the site program says goes to the message box, as the checkout's window shows it.
int sayInBox(const core::Outcome& o) {
    // The number msgbox gives back is passed on, so code that asks a question through this
    // function also gets its answer.
    return core::msgbox(o.boxText());
}

// Sets two texts at the ends of a 24-place row, counting a Chinese character as two places.
// "$65.5*2" takes 7 places and "131T" takes 4, so 13 blanks go between them. The two together must
// not exceed 24 places: a negative difference cast to size_t would ask for an enormous string and
// throw.
std::string spread(const std::string& left, const std::string& right) {
    return left + std::string(static_cast<size_t>(24 - cp950::width(left) - cp950::width(right)), ' ') +
           right;
}

// A sale whose amounts agree with each other: the total of 120 less 20 in crdpay leaves 100 to
// pay, and 200 in cash gives 100 back. The tests print these figures, so changing one here means
// changing the expected rows too. salesno has six characters on purpose, since the printed row has
// room for five.
SaleHeader sale() {
    SaleHeader h;
    h.tradeno = "A000000012";
    h.tradedate = *Date::fromYmd(2024, 5, 20);
    h.tradetime = "14:05";
    h.idno = "12345678";
    h.salesno = "S0001X";
    h.tamount = 120;
    h.muamt = 100;
    h.crdpay = 20;
    h.cashpay = 200;
    h.retcash = 100;
    return h;
}

// Sets no line amount, so the amount printed for such a line has to come from price times
// quantity, as 65.5 × 2 = 131. okind is the mark printed directly before the goods name.
SaleLine line(int no, const std::string& name, Decimal price, Decimal qty, const std::string& okind = "") {
    SaleLine l;
    l.line_no = no;
    l.goodname = name;
    l.saleprice = price;
    l.tradeqty = qty;
    l.okind = okind;
    return l;
}

// Compares a whole form, both text and kind, because the kind and not the text tells where a form
// ends.
TEST(SerialInvoice, OneFormRowByRow) {
    // The first name has 16 characters, which is 32 places, so only its first 12 characters fit
    // the row. The second line has a negative price and a mark, which covers the sign in
    // "$-11.0*1" and the "折" before the name.
    const std::vector<SaleLine> lines = {
        line(1, "美式咖啡大杯加濃縮一份再加鮮奶油", Decimal::parse("65.5").value(), 2),
        line(2, "全單折扣", -11, 1, "折")};
    // With these decimals the price -11 is printed as "-11.0", while the line amounts and totals
    // stay whole.
    const auto rows = serialInvoiceRows(sale(), lines, {0, 1, 2, 0}, false);
    std::vector<std::pair<std::string, Kind>> want = {
        {"20240520 14:05      ", Kind::Text},
        {"統編:12345678 人員:S0001", Kind::Text},
        {"序:A000000012 頁:1/1", Kind::Text},
        {"美式咖啡大杯加濃縮一份再", Kind::Text},  // 24 places of the name
        {spread("$65.5*2", "131T"), Kind::Text},   // 131: the line rounded to whole dollars
        {"折全單折扣", Kind::Text},
        {spread("$-11.0*1", "-11T"), Kind::Text},
        {spread("合計:", "$120"), Kind::Text},
        {spread("其它收款:", "$20"), Kind::Text},
        {spread("應收:", "$100"), Kind::Text},
        {spread("收現:", "$200"), Kind::Text},
        {spread("找零:", "$100"), Kind::InvoiceEnd},
    };
    // The form has room for seven goods lines and this sale has two. The 13 blank rows come after
    // the row marked InvoiceEnd and bring the expected total to 12 + 13 = 25.
    for (int i = 0; i < 3 + 2 * 5; ++i)
        want.push_back({"", Kind::Text});  // 3, and 2 for each of 5 missing lines
    // Must stop the test on a difference, since the loop below uses the index of one list to read
    // the other.
    ASSERT_EQ(rows.size(), want.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].text, want[i].first);
        EXPECT_EQ(rows[i].kind, want[i].second);
        EXPECT_LE(cp950::width(rows[i].text), 24);
    }
}

// Fifteen lines at seven to a form make three forms of 7, 7 and 1 lines. The first two must end
// with PageEnd and only the last with InvoiceEnd.
TEST(SerialInvoice, FormsEndAtTheLayoutsOwnRows) {
    std::vector<SaleLine> lines;
    // The third name contains "找零", the words that begin the closing row of an invoice. If the end
    // of a form were found by searching the text, the form would break here.
    for (int i = 1; i <= 15; ++i) lines.push_back(line(i, i == 3 ? "續杯找零" : "茶", 10, 1));
    const auto rows = serialInvoiceRows(sale(), lines, {}, false);
    std::vector<size_t> ends;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].endsForm()) ends.push_back(i);
    // Header 3 rows, 7 lines of 2 rows, the break; 7 blank rows and the next header; and so on.
    ASSERT_EQ(ends.size(), 3u);
    EXPECT_EQ(rows[ends[0]].text, std::string(16, ' ') + "*續下頁*");
    // Index 17 is the break row itself: the three header rows take 0 to 2 and the seven lines take
    // 3 to 16.
    EXPECT_EQ(ends[0], 3u + 14u);
    // The blank rows are 18 to 24 and the next header is 25 to 27, so its third row, the one with
    // the page number, is ten after the break at 17.
    EXPECT_EQ(rows[ends[0] + 10].text, "序:A000000012 頁:2/3");
    EXPECT_EQ(rows[ends[1]].kind, Kind::PageEnd);
    EXPECT_EQ(rows[ends[2]].kind, Kind::InvoiceEnd);
    // Three header rows and two rows for each of the first two lines put the third line's name at
    // index 3 + 4 = 7.
    EXPECT_EQ(rows[7].text, "續杯找零");  // a goods name: printed, ends nothing
    EXPECT_EQ(rows[7].kind, Kind::Text);
    // 15 lines: 6 missing to 21, two blank rows each after the three.
    EXPECT_EQ(rows.size() - ends[2] - 1, 3u + 12u);
}

// The same sale is printed with and without the switch, so that the two extra rows are the only
// difference looked for.
TEST(SerialInvoice, PrepaymentKeptOffTheInvoice) {
    SaleHeader h = sale();
    // The amount has a fraction, so the rows must show it: the invoice amount is the total 120
    // less 30.50, which is 89.50. The 20 in crdpay is not taken off as well.
    h.othpay2 = Decimal::parse("30.5").value();
    const std::vector<SaleLine> lines = {line(1, "茶", 120, 1)};
    auto texts = [&](bool off) {
        std::vector<std::string> t;
        for (const SerialRow& r : serialInvoiceRows(h, lines, {0, 0, 2, 0}, off)) t.push_back(r.text);
        return t;
    };
    const auto with = texts(true), without = texts(false);
    // The two rows are added to the form; the blank rows at its end are not reduced to make up for
    // them.
    EXPECT_EQ(with.size(), without.size() + 2);
    // One goods line takes rows 3 and 4, and the total and the other payment take 5 and 6, so the
    // amount to pay is row 7 either way. The extra rows push the cash from row 8 to row 10.
    EXPECT_EQ(with[7], spread("應收:", "$100"));
    EXPECT_EQ(with[8], spread("不計發票:", "$30.50"));
    EXPECT_EQ(with[9], spread("發票金額:", "$89.50"));
    EXPECT_EQ(with[10], spread("收現:", "$200"));
    EXPECT_EQ(without[8], spread("收現:", "$200"));
}

// Takes the place of a real printer and keeps what the last send was given. Each send overwrites
// the one before, so a test must look at the rows and the store block before it prints again.
struct RecordingPrinter : SerialInvoicePrinter {
    std::vector<SerialRow> rows;
    std::optional<StoreBlock> store;
    bool fail = false;
    bool send(const std::vector<SerialRow>& r, const std::optional<StoreBlock>& s,
              std::string& error) override {
        rows = r;
        store = s;
        // The rows are recorded even when the send fails, and the error text set here must turn up
        // inside the message to the user.
        if (fail) error = "port 3 cannot be opened";
        return !fail;
    }
};

// The store block has to follow the seller named in the allocation in use, and it is sent only
// when the 4/61 setting asks for it.
TEST(SerialInvoice, SentWithTheStoreBlockOfTheAllocationsSeller) {
    hdtest::InvoiceSite site;
    site.addAllocation("R1", "AB", "00000001", "00000050", "00000000");
    site.setField("R1", "titleno", db::Value("T2"));
    site.useAllocation("R1");
    {
        // The inner scope ends this session before anything is printed, so printSerialInvoice
        // works from site.db() alone.
        db::DataSession s(site.db());
        db::Cursor& c = s.use("COMPANY");
        // Both companies carry the same idno, and the wrong one is appended first. Only a search
        // by the allocation's titleno finds "分店"; taking the first row or matching the idno would
        // give "總店".
        for (auto [no, name] : {std::pair{"T1", "總店"}, std::pair{"T2", "分店"}}) {
            c.appendBlank();
            c.replace("titleno", db::Value(no));
            c.replace("titlename", db::Value(name));
            c.replace("idno", db::Value("87654321"));
        }
    }
    RecordingPrinter p;
    const std::vector<SaleLine> lines = {line(1, "茶", 120, 1)};
    EXPECT_TRUE(printSerialInvoice(site.db(), sale(), lines, p));
    EXPECT_FALSE(p.store.has_value());  // 4/61 '0'
    site.flags().setNmark("4", 61, 1, "1");
    EXPECT_TRUE(printSerialInvoice(site.db(), sale(), lines, p));
    ASSERT_TRUE(p.store.has_value());
    EXPECT_EQ(p.store->name, "分店");
    // Without a prepayment setting the rows are those of a direct call with the decimals in force
    // and the last argument false.
    EXPECT_EQ(p.rows.size(), serialInvoiceRows(sale(), lines, decimalsInForce(), false).size());
    p.fail = true;
    const core::Reply r = printSerialInvoice(site.db(), sale(), lines, p);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.said.boxText(),
              "W發票列印失敗,請檢查發票機是否開機、連接埠是否正確:port 3 cannot be opened\n"
              "發票機連接埠請至 一般參數 → 周邊設定1 → [01]是否連接發票機「COM」 設定");
}

// Goods G1 "拿鐵" and `count` lines of sale A1; line i of goods `goodno(i)`, i × 60 at 60 each.
db::Cursor& saleLines(db::DataSession& s, int count, const std::function<std::string(int)>& goodno) {
    // Only G1 gets a GOODS row, so any other number that goodno returns stands for goods without a
    // name.
    db::Cursor& g = s.use("GOODS");
    g.appendBlank();
    g.replace("goodno", db::Value("G1"));
    g.replace("goodname", db::Value("拿鐵"));
    db::Cursor& items = s.use("OPITEM");
    for (int i = 1; i <= count; ++i) {
        items.appendBlank();
        items.replace("pkno", db::Value(i));
        items.replace("tradeno", db::Value("A1"));
        items.replace("goodno", db::Value(goodno(i)));
        items.replace("line_no", db::Value(Decimal(i)));
        items.replace("tradeqty", db::Value(Decimal(i)));
        items.replace("saleprice", db::Value(Decimal(60)));
        items.replace("gamount", db::Value(Decimal(60 * i)));
    }
    // The cursor belongs to the session s, so the returned reference must not be used once that
    // session has ended.
    return items;
}

TEST(TriplicateInvoice, LinesFillTheLastFormAndTaxFollowsTheRate) {
    hdtest::InvoiceSite site;
    db::DataSession s(site.db());
    db::Cursor& items = saleLines(s, 5, [](int i) { return i == 1 ? "G1" : "G9"; });
    EXPECT_EQ(triplicateRowsPerPage(), 8);  // 2/217 unset
    // The returned alias is a work table in the same session. Five lines, the closing mark and two
    // blank rows fill the eight rows of the form.
    const std::string alias = triplicateLines(s, items, triplicateRowsPerPage());
    db::Cursor& t = s.at(alias);
    std::vector<std::string> names;
    for (t.goTop(); !t.eof(); t.skip()) names.push_back(t.str("goodname2"));
    EXPECT_EQ(names, (std::vector<std::string>{"拿鐵", "", "", "", "", "--- 以下空白 ---", "", ""}));
    // Five lines on a five-row form fill it exactly, so neither a closing mark nor another form is
    // added.
    const std::string full = triplicateLines(s, items, 5);
    EXPECT_EQ(s.at(full).recCount(), 5);

    SaleHeader h;
    // With taxmark 2 the stored tax is 0 and is printed as it stands, unless the second argument
    // asks for the tax contained in the amount: 1050 / 1.05 = 1000, leaving 50.
    h.taxmark = 2;
    h.amount = 1050;
    h.taxrate = 5;
    h.tax = 0;
    EXPECT_EQ(printedTax(h, false, 0).tax, Decimal(0));
    EXPECT_EQ(printedTax(h, true, 0).tax, Decimal(50));
    EXPECT_EQ(printedTax(h, true, 0).untaxed, Decimal(1000));
    h.taxrate = 10;  // the sale's own rate, not a fixed 5 %
    // 1050 / 1.10 is about 954.55, which leaves 95.45, printed as 95.
    EXPECT_EQ(printedTax(h, true, 0).tax, Decimal(95));
    h.taxmark = 1;
    h.tax = 53;
    // With taxmark 1 the stored 53 is printed although the second argument is still true; nothing
    // is worked out from the rate.
    EXPECT_EQ(printedTax(h, true, 0).tax, Decimal(53));
}

TEST(TriplicateInvoice, SerialPrinterRunsTheSiteProgramOnThePort) {
    hdtest::InvoiceSite site;
    site.flags().setNmark("4", 57, 1, "1");
    db::DataSession s(site.db());
    db::Cursor& items = saleLines(s, 2, [](int) { return "G1"; });
    db::Cursor& outp = s.use("OUTP");
    outp.appendBlank();
    for (auto [f, v] : {std::pair{"tradeno", "A1"}, {"recpno", "AB12345678"}, {"idno", "12345678"}})
        outp.replace(f, db::Value(std::string(v)));
    outp.replace("tradedate", db::Value(*Date::fromYmd(2024, 6, 3)));
    outp.replace("amount", db::Value(Decimal(171)));
    outp.replace("tax", db::Value(Decimal(9)));
    hdtest::PtyPair pty;
    device::PortMap map;
    // Port 3 leads to the near end of a pseudo-terminal, so the test can read at the far end
    // exactly what a printer would receive.
    map.set(3, {pty.nearPath(), {}});
    device::SerialPort port(map);

    // The program that ships, put in place for a site without one: the invoice as text on port 3.
    const core::Reply printed = printTriplicate(s, outp, items, port, 3, sayInBox);
    ASSERT_TRUE(printed) << printed.said.message;
    const std::filesystem::path prg = site.dir.path() / "prg";
    EXPECT_TRUE(std::filesystem::exists(prg / "udf_recppr3.js"));
    const std::string bytes = pty.readFar();
    // Three bytes are the least that can hold the opening ESC @ and the closing form feed checked
    // below.
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes.substr(0, 2), "\x1b@");
    EXPECT_EQ(bytes.back(), '\x0c');
    // The printer gets code page 950, so the bytes are converted back before they are compared
    // with the texts here.
    const std::string text = cp950::fromCp950(bytes);
    for (const char* want :
         {"發票號碼:AB12345678", "日期:20240603", "拿鐵", "120", "--- 以下空白 ---", "總計:"})
        EXPECT_NE(text.find(want), std::string::npos) << want << " in\n" << text;
    EXPECT_FALSE(port.isOpen());

    // A program that fails, or runs past its time, is a failed print that says so.
    std::string said;
    // The endless loop below would otherwise hold up the test for the normal time limit. The
    // setting is shared by the whole process and has to be put back after the loop.
    script::ScriptHost::setDefaultTimeoutMs(100);  // 1 s for a run on the port
    // Each program opens the port first and fails in its second line: an unknown function, a loop
    // without end, and a change of port number while the port is open.
    for (const char* program :
         {"oMscomm1.portOpen = true;\nnoSuchFunction();", "oMscomm1.portOpen = true;\nfor (;;) {}",
          "oMscomm1.portOpen = true;\noMscomm1.commPort = 4;"}) {
        // The unnamed stream closes at the end of this statement, so the program is completely
        // written before it is run.
        std::ofstream(prg / "udf_recppr3.js", std::ios::trunc) << program;
        const core::Reply failed = printTriplicate(s, outp, items, port, 3, sayInBox);
        said = failed.said.boxText();
        EXPECT_FALSE(failed) << program;
        EXPECT_EQ(said.rfind("W三聯發票列印程式", 0), 0u) << said;
        EXPECT_NE(said.find("發票未印出"), std::string::npos) << said;
    }
    script::ScriptHost::setDefaultTimeoutMs(3000);
    // said holds the message of the last program only, so the line number is checked for the
    // change of port.
    EXPECT_NE(said.find("第 2 行"), std::string::npos) << said;
    // No program where none can be put: said with its path.
    std::filesystem::remove_all(prg);
    // An ordinary file now has the folder's name, so the shipped program cannot be put in place
    // again.
    std::ofstream(prg) << "not a folder";
    const core::Reply missing = printTriplicate(s, outp, items, port, 3, sayInBox);
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.said.boxText(),
              "W程序檔:" + prg.string() +
                  "/udf_recppr3 未建立!\n三聯發票機連接方式為 COM 時由此程式列印,"
                  "以報表格式列印請至 一般參數 → 周邊設定1 → [01]是否連接發票機「連接方式」 選「LPT」");
    // Nothing has arrived since the first print was read: the failed programs and the missing one
    // sent no byte.
    EXPECT_TRUE(pty.readFar(std::chrono::milliseconds(200)).empty());
}

}  // namespace
