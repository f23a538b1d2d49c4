// The receipts of a sale and its reprint: each print a PDF of the shipped layout, read back; the
// serial printers' script on a pseudo-terminal.
#include "cashier/receipt.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <fstream>

#include "../ui/window_env.h"
#include "cashier/lookups.h"
#include "invoices/invoice_print.h"
#include "platform/report/outputs.h"
#include "platform/text/cp950.h"
#include "shop.h"
#include "support/pty_pair.h"

using namespace hd;
using namespace hd::cashier;

namespace {

// The PDF's text without blanks or line ends (pdftotext spaces Chinese text at will).
std::string pdfText(const QString& pdf) {
    QProcess p;
    p.start("pdftotext", {pdf, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput())
        .normalized(QString::NormalizationForm_KC)
        .remove(' ')
        .remove('\n')
        .toStdString();
}

// Each print as a PDF in the folder, with what it was asked and the rows it got.
struct PdfOutput : invoices::LayoutOutput {
    std::filesystem::path folder;
    struct Print {
        std::string layout, printer, text;
        std::vector<std::string> goods;  // goodno of each row
        report::Values values;
    };
    std::vector<Print> prints;
    report::RenderResult print(const report::Layout& layout, report::RowSource& rows,
                               const report::RenderOptions& options, const std::string& printer) override {
        Print p;
        p.layout = QFileInfo(layout.fileName).completeBaseName().toStdString();
        p.printer = printer;
        p.values = options.values;
        int goodno = -1;
        const auto cols = rows.columns();
        for (size_t i = 0; i < cols.size(); ++i)
            if (cols[i].name == "goodno") goodno = static_cast<int>(i);
        while (rows.next()) p.goods.push_back(rows.value(goodno).toString().trimmed().toStdString());
        rows.rewind();
        const QString pdf = QString::fromStdString(
            (folder / (std::to_string(prints.size()) + "-" + p.layout + ".pdf")).string());
        report::RenderResult r = report::writePdf(layout, rows, pdf, options);
        p.text = pdfText(pdf);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        prints.push_back(p);
        return r;
    }
    std::vector<std::string> printers() const {
        std::vector<std::string> out;
        for (const Print& p : prints) out.push_back(p.printer + ":" + p.layout);
        return out;
    }
};

struct Receipts : hdtest::Shop {
    PdfOutput out;
    Receipts() {
        out.folder = dir.path();
        invoices::setInvoiceOutput(&out);
        exec("UPDATE GOODS SET kindno = 'A1' WHERE goodno = 'G1'");
        exec("UPDATE GOODS SET kindno = 'B2', labelmk = 1 WHERE goodno = 'G2'");
        goods("G9", "檸檬水", 40, {{"kindno", std::string("2")}});
        goods("T2", "桌遊", 200, {{"kindno", std::string("Z")}, {"tunitqty", int64_t{30}}});
        exec("INSERT INTO COMPANY (titleno, titlename, tel1) VALUES ('T1', '示範館', '02-1234')");
        // Four named printers in use, one copy each, every group blank.
        for (int n = 1; n <= 4; ++n) printer(n, "1", "P" + std::to_string(n), "1", "");
        flag("4", 281, "0");
        flag("", 250, "1");  // quantities with one decimal
        g()._xprtno = 0;
    }
    ~Receipts() { invoices::setInvoiceOutput(nullptr); }
    void printer(int n, const std::string& inUse, const std::string& name, const std::string& copies,
                 const std::string& group, const std::string& port = " 0") {
        const int b = 101 + 45 * (n - 1);
        flag("4", b, inUse);
        flag("4", b + 1, name, 40);
        flag("4", b + 41, port, 2);
        flag("4", b + 43, copies, 2);
        flag("3", 112 + 60 * (n - 1), group, 60);
    }
    // G1 twice at the same price, G1 with a remark, G2, G9 and T2 (2 × 30 minutes).
    void sale() {
        open();
        memberOnSale("M001");
        line("G1");
        line("G1");
        line("G1");
        desk->items().replace("rem", db::Value("加糖"));
        line("G9");
        line("G2");
        line("T2", "2");
    }
    void print() {
        printSaleReceipt(*session, desk->outp(), desk->items(), "二聯", "14:35:10", desk->zdmscom,
                         &ui::showOutcome);
    }
};

TEST(Receipt, MergesByGoodsRemarkAndPriceAndRoutesEachPrinterItsGroup) {
    Receipts r;
    r.printer(2, "1", "P2", "1", "A1,B2");
    r.printer(3, "1", "P3", "1", "X9");  // no line of its kinds: an empty receipt all the same
    r.printer(4, "1", "P4", "0", "");    // no copies
    r.sale();
    r.print();
    EXPECT_EQ(r.out.printers(), (std::vector<std::string>{"P1:rpoutfmtg", "P2:rpoutfmtg2", "P3:rpoutfmtg3"}));
    const auto& all = r.out.prints[0];
    // One row per goods, remark and price, in goods order; the two plain G1 lines summed.
    EXPECT_EQ(all.goods, (std::vector<std::string>{"G1", "G1", "G2", "G9", "T2"}));
    EXPECT_NE(all.text.find("紅茶"), std::string::npos);
    EXPECT_NE(all.text.find("加糖"), std::string::npos);
    EXPECT_NE(all.text.find("14:35"), std::string::npos) << all.text;
    EXPECT_NE(all.text.find("王小明"), std::string::npos);
    EXPECT_NE(all.text.find("品項5筆"), std::string::npos) << all.text;
    EXPECT_NE(all.text.find("時數(分)60"), std::string::npos) << all.text;
    // A1 and B2, and the kind "2" found inside the group's text.
    EXPECT_EQ(r.out.prints[1].goods, (std::vector<std::string>{"G1", "G1", "G2", "G9"}));
    EXPECT_TRUE(r.out.prints[2].goods.empty());
    EXPECT_EQ(r.desk->outp().str("tradetime"), "14:35");
    EXPECT_EQ(r.out.prints[0].values["cTaxtype"].toString(), "二聯");
    // A copy beside the screenshots, to look at.
    std::filesystem::copy_file(r.dir / "0-rpoutfmtg.pdf",
                               hdtest::binDir().parent_path() / "cashier_receipt.pdf",
                               std::filesystem::copy_options::overwrite_existing);
}

TEST(Receipt, TheUsersPrinterAloneAndTheSettingsFillIsNoBlankGroup) {
    struct Case {
        int prtno;
        bool printer2InUse;
        std::vector<std::string> expected;
    };
    for (const Case& c :
         std::vector<Case>{{2, true, {"P2:rpoutfmtg2"}},
                           {2, false, {}},
                           {0, true, {"P1:rpoutfmtg", "P2:rpoutfmtg2", "P3:rpoutfmtg3", "P4:rpoutfmtg4"}}}) {
        Receipts r;
        r.printer(2, c.printer2InUse ? "1" : "0", "P2", "1", "");
        r.g()._xprtno = c.prtno;
        r.sale();
        r.print();
        EXPECT_EQ(r.out.printers(), c.expected) << c.prtno;
    }
    // A group no editor wrote holds the string's '0' fill: only kinds found in it print there.
    Receipts r;
    r.g().flags.setNmark("3", 112, 60, std::string(60, '0'));
    r.exec("UPDATE GOODS SET kindno = '00' WHERE goodno = 'G9'");
    r.sale();
    r.print();
    EXPECT_EQ(r.out.prints[0].goods, (std::vector<std::string>{"G9"}));
}

TEST(Receipt, LabelsOnePerUnitLeavingOutMarkedGoodsOnTheSaleOnly) {
    Receipts r;
    r.flag("4", 281, "1");
    r.flag("4", 282, "LB", 40);
    for (int n = 2; n <= 4; ++n) r.printer(n, "0", "", "1", "");
    r.open();
    r.line("G1", "2.5");
    r.line("G2");
    r.line("G9", "0");
    r.print();
    ASSERT_EQ(r.out.printers(), (std::vector<std::string>{"P1:rpoutfmtg", "LB:rpoutfmtlb"}));
    EXPECT_EQ(r.out.prints[1].goods, (std::vector<std::string>{"G1", "G1", "G1"}));
    EXPECT_NE(r.out.prints[1].text.find("1/3.0"), std::string::npos) << r.out.prints[1].text;
    EXPECT_NE(r.out.prints[1].text.find("3/3.0"), std::string::npos);

    // Saved, the reprint gives the marked goods their label too.
    r.pay("cashpay", "290");
    r.setNumber("A000000009");
    ASSERT_TRUE(r.save().saved());
    r.out.prints.clear();
    reprintSale(*r.session, "A000000009", r.desk->zdmscom, &ui::showOutcome);
    ASSERT_EQ(r.out.printers().size(), 2u);
    EXPECT_EQ(r.out.prints[1].goods, (std::vector<std::string>{"G1", "G1", "G1", "G2"}));
}

TEST(Receipt, ReprintTakesTheStoredSaleWithoutGroupsAndTodaysBalances) {
    Receipts r;
    r.printer(2, "1", "P2", "1", "ZZ");
    r.flag("4", 281, "1");
    r.flag("4", 282, "LB", 40);
    r.exec(
        "INSERT INTO OUTP (tradeno, tradedate, tradetime, ctmno, tamount) VALUES ('R1', '2025-01-02', "
        "'09:15', "
        "'M001', -200)");
    r.exec(
        "INSERT INTO OPITEM (tradeno, line_no, pkno, goodno, tradeqty, saleprice) VALUES ('R1', 1, 1, 'G1', "
        "-1, 100), "
        "('R1', 2, 2, 'G1', -1, 100)");
    r.exec("UPDATE CTM SET pointqty = 77 WHERE ctmno = 'M001'");
    r.open();
    reprintSale(*r.session, "", r.desk->zdmscom, &ui::showOutcome);
    EXPECT_TRUE(r.out.prints.empty());  // nothing picked
    reprintSale(*r.session, "R1", r.desk->zdmscom, &ui::showOutcome);
    // Every printer gets every line; a returned sale gets no labels.
    EXPECT_EQ(r.out.printers(),
              (std::vector<std::string>{"P1:rpoutfmtg", "P2:rpoutfmtg2", "P3:rpoutfmtg3", "P4:rpoutfmtg4"}));
    EXPECT_EQ(r.out.prints[1].goods, (std::vector<std::string>{"G1"}));
    const std::string& t = r.out.prints[0].text;
    EXPECT_NE(t.find("09:15"), std::string::npos) << t;
    EXPECT_NE(t.find("2025/01/02"), std::string::npos) << t;
    EXPECT_NE(t.find("點數77"), std::string::npos) << t;
    EXPECT_EQ(r.out.prints[0].values["nFcount"].toInt(), 1);
    EXPECT_EQ(r.out.prints[0].values["cTaxtype"].toString(), "");
    // The sale's time is as stored.
    EXPECT_EQ(r.value("SELECT tradetime FROM OUTP WHERE tradeno = 'R1'"), "09:15");
}

TEST(Receipt, SerialPrintersRunTheirScriptPerCopyAndAPortThatWillNotOpenIsSkipped) {
    Receipts r;
    hdtest::PtyPair port;
    r.g()._xcomports = "1=" + port.nearPath() + ";3=" + (r.dir / "no-such-port").string();
    r.printer(1, "1", "", "2", "", " 1");
    r.printer(2, "0", "", "1", "");
    r.printer(3, "1", "", "1", "", " 3");
    r.printer(4, "0", "", "1", "");
    std::filesystem::create_directories(r.dir / "prg");
    std::ofstream(r.dir / "prg" / "rptset1.js") << "oMscomm1.portOpen = true;\n"
                                                   "var n = 0; rows.each(function (row) { n++; });\n"
                                                   "oMscomm1.output(values.cCtmno + '|' + nCount + '/' + "
                                                   "nCopynum + '|' + n + '|' + nPortno + '|紅茶\\n');\n"
                                                   "oMscomm1.portOpen = false;\n";
    r.sale();
    r.print();
    EXPECT_TRUE(r.out.prints.empty());
    EXPECT_EQ(port.readFar(), cp950::toCp950("M001|1/2|5|1|紅茶\nM001|2/2|5|1|紅茶\n"));
    // Printer 3's port does not open: no word of it, only the wait texts of printer 1.
    for (const auto& a : r.drawer.asked) EXPECT_EQ(a.text.rfind("C列印結帳單1中", 0), 0u) << a.text;
}

}  // namespace
