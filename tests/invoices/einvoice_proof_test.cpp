// The e-invoice proof: its payload worked by hand, the encrypted field against the openssl command,
// the two QR codes read back from their pictures, and the proof printed from a saved sale.
#include "invoices/einvoice_proof.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "fixture.h"
#include "invoices/invoice_print.h"
#include "platform/report/default_layouts.h"
#include "platform/report/outputs.h"
#include "support/pdf_read.h"
#include "ui/reports/printer.h"
#include "ui/reports/report_dispatch.h"
#include "ui/reports/zdpreview.h"

using namespace hd;
using namespace hd::invoices;

namespace {

const std::string kEnc(24, 'E');  // stands for the encrypted field where the cipher is not the subject
// Thirty-two hexadecimal digits make the 16 bytes of an AES-128 key.
const char* kKey = "3AF1F62931D71CFBA25A20083ACE8EE1";

// The amounts are chosen to be easy to follow in hexadecimal: 95 untaxed is 5F and 100 in all is
// 64.
SaleHeader sale() {
    SaleHeader h;
    h.recpno = "AB12345678";
    h.chkcode = "0417";
    h.tradedate = *Date::fromYmd(2024, 5, 20);  // ROC 113
    h.tradetime = "14:05";
    h.saleamo = 95;
    h.tamount = 100;
    return h;
}

// Fills only the fields the proof's item list needs: the name, the quantity and the tax-inclusive
// unit price.
SaleLine item(const std::string& name, Decimal qty, Decimal price) {
    SaleLine l;
    l.goodname2 = name;
    l.tradeqty = qty;
    l.tax2price = price;
    return l;
}

Seller seller() {
    Seller s;
    s.idno = "87654321";
    s.titlename = "示範遊樂館";
    return s;
}

// First and last month of the period as ROC year and month; the barcode begins with the last one.
const ProofPeriod kPeriod{"11305", "11306"};
// The fixed part of the left code: number 10, date 7, random code 4, then untaxed amount, total,
// buyer and seller at 8 each, which makes 53 characters, and the encrypted field of 24 brings it
// to 77. A sale without a buyer has eight zeros in the buyer's place.
const std::string kHead = "AB12345678113052004170000005F000000640000000087654321" + kEnc;

// After the fixed part come the number of lines written and the number of lines in the sale. The
// left code takes the first line and the right code the next four, so seven lines read 5:7 and the
// last two appear in neither.
TEST(ProofPayload, WorkedByHand) {
    struct Case {
        const char* what;
        std::vector<SaleLine> lines;
        Decimals decimals;
        std::string qr1tail, qr2;
        int written, items;
    };
    std::vector<SaleLine> seven;
    for (int i = 1; i <= 7; ++i) seven.push_back(item("品" + std::to_string(i), 1, 10));
    // A line of quantity 0 counts in neither number, and blanks around a name are dropped. With
    // two decimals, 1.5 becomes 1.50 and 33.333 becomes 33.33. The right code is "**" alone when
    // there is nothing left for it.
    const Case cases[] = {
        {"one line", {item("拿鐵", 1, 100)}, {}, ":**********:1:1:0:拿鐵:1:100", "**", 1, 1},
        {"seven lines",
         seven,
         {},
         ":**********:5:7:0:品1:1:10",
         "**:品2:1:10:品3:1:10:品4:1:10:品5:1:10",
         5,
         7},
        {"quantity 0 passed over",
         {item("贈品", 0, 0), item(" 熱茶 ", 2, 50)},
         {},
         ":**********:1:1:0:熱茶:2:50",
         "**",
         1,
         1},
        {"decimals",
         {item("茶", Decimal::parse("1.5").value(), Decimal::parse("33.333").value())},
         {2, 0, 0, 2},
         ":**********:1:1:0:茶:1.50:33.33",
         "**",
         1,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProofPayload p = proofPayload(sale(), c.lines, seller(), kPeriod, kEnc, c.decimals);
        EXPECT_EQ(p.barcode, "11306AB123456780417");
        EXPECT_EQ(p.qr1, kHead + c.qr1tail);
        EXPECT_EQ(p.qr1.substr(0, 77), kHead);
        EXPECT_EQ(p.qr2, c.qr2);
        EXPECT_EQ(p.written, c.written);
        EXPECT_EQ(p.items, c.items);
    }
    // A buyer's business number, the total in whole dollars, no allocation in use.
    SaleHeader h = sale();
    h.idno = "12345678";
    h.tamount = Decimal::parse("255.5").value();
    h.zeroamo = 5;
    const ProofPayload p = proofPayload(h, {item("茶", 1, 1)}, seller(), {}, kEnc, {});
    // Offset 21 skips the number, date and random code; the 32 characters from there are the two
    // amounts, the buyer and the seller.
    EXPECT_EQ(p.qr1.substr(21, 32), "00000064000001001234567887654321");
    EXPECT_EQ(p.barcode, "113AB123456780417");  // without the period's month
    EXPECT_EQ(hexAmount(100), "00000064");
    // Below half a dollar the amount rounds to zero; 4294967295 is the largest that fits in eight
    // hexadecimal digits.
    EXPECT_EQ(hexAmount(Decimal::parse("0.49").value()), "00000000");
    EXPECT_EQ(hexAmount(4294967295LL), "FFFFFFFF");
    EXPECT_EQ(big5("拿鐵"), QByteArray("\xAE\xB3\xC5\x4B"));
}

// Feeds the input to the openssl command and returns what it prints, without the line end. A
// failed run is recorded with openssl's own error text.
QString runOpenssl(const QStringList& args, const QByteArray& input) {
    QProcess p;
    p.start("openssl", args);
    p.write(input);
    // openssl reads until the end of its input, so without closing the channel it would wait until
    // the time runs out.
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
}

TEST(ProofPayload, EncryptedFieldAgreesWithOpenssl) {
    // The constant is kept in base64, while openssl takes the vector in hexadecimal.
    const QString iv = QByteArray::fromBase64(QByteArray(kQrIv.data(), kQrIv.size())).toHex();
    // Keys in upper and in lower case are both accepted.
    for (const char* key : {kKey, "00000000000000000000000000000000", "ffeeddccbbaa99887766554433221100"}) {
        SCOPED_TRACE(key);
        const auto mine = qrEncrypt("AB12345678", "0417", key);
        ASSERT_TRUE(mine.has_value());
        // The number and random code are 14 characters, padded to one 16-byte block, and 16 bytes
        // are 24 characters in base64.
        EXPECT_EQ(mine->size(), 24u);
        const QStringList enc{"enc", "-aes-128-cbc", "-K", key, "-iv", iv, "-base64", "-A"};
        EXPECT_EQ(runOpenssl(enc, "AB123456780417").toStdString(), *mine);
        QStringList dec = enc;
        // The same arguments with -d behind the subcommand decrypt, so the field is checked in
        // both directions.
        dec.insert(1, "-d");
        EXPECT_EQ(runOpenssl(dec, QByteArray::fromStdString(*mine) + "\n"), "AB123456780417");
    }
    // An empty key, one of 31 digits, one with a G in it and a plain password: each gives no value
    // at all, never a field made with a patched-up key.
    for (const char* bad :
         {"", "3AF1F62931D71CFBA25A20083ACE8EE", "3A7M9I01Y36S9B6404L7S9N8K5C29Q4M", "my e-invoice password"})
        EXPECT_FALSE(qrEncrypt("AB12345678", "0417", bad).has_value()) << bad;
}

// What zbarimg reads from a picture, as raw bytes; the picture is given the white border paper gives.
QByteArray readCodes(const QString& png, const QString& framed) {
    QImage img(png);
    // A border of 40 pixels on each side: the pictures are written without a margin, and a reader
    // needs the quiet zone to find the code.
    QImage page(img.width() + 80, img.height() + 80, QImage::Format_Grayscale8);
    page.fill(255);
    QPainter(&page).drawImage(40, 40, img);
    EXPECT_TRUE(page.save(framed));
    QProcess p;
    // Raw output leaves out the symbol type, and the binary setting keeps the reader from
    // converting the text, so the bytes can be compared with Big5.
    p.start("zbarimg", {"--raw", "-q", "--nodbus", "-Sbinary", framed});
    EXPECT_TRUE(p.waitForFinished(30000));
    QByteArray out = p.readAllStandardOutput();
    if (out.endsWith('\n')) out.chop(1);
    return out;
}

TEST(ProofPayload, QrCodesReadBackAsTheirBytes) {
    hdtest::TempDir dir;
    std::vector<SaleLine> lines;
    // Names outside ASCII, so that the read-back would show bytes changed on the way into the
    // picture.
    for (const char* n : {"美式咖啡", "鮮奶茶", "可頌", "檸檬塔", "氣泡水", "門票"})
        lines.push_back(item(n, 1, 80));
    const auto enc = qrEncrypt("AB12345678", "0417", kKey);
    const ProofPayload p = proofPayload(sale(), lines, seller(), kPeriod, *enc, {});
    const QString left = QString::fromStdString((dir / "AB123456781.png").string());
    const QString right = QString::fromStdString((dir / "AB123456782.png").string());
    // An empty text means the picture was written. The second argument is the lowest version
    // allowed: 6 for the left code, no minimum for the right.
    ASSERT_EQ(writeQrPicture(big5(p.qr1), 6, left), "");
    ASSERT_EQ(writeQrPicture(big5(p.qr2), 0, right), "");
    const QImage l(left);
    // A version 6 code has 17 + 4 × 6 = 41 modules a side, so at 4 pixels each the picture is at
    // least 164 pixels wide.
    EXPECT_GE(l.width(), (17 + 4 * 6) * 4);  // version 6 at least, 4 pixels a module, no margin
    EXPECT_EQ(l.width() % 4, 0);
    EXPECT_EQ(QColor(l.pixel(0, 0)), QColor(Qt::black));  // the finder pattern starts at the edge
    EXPECT_EQ(readCodes(left, QString::fromStdString((dir / "l.png").string())), big5(p.qr1));
    EXPECT_EQ(readCodes(right, QString::fromStdString((dir / "r.png").string())), big5(p.qr2));
}

// Writes each printed layout as pictures into a folder, and keeps what it was asked.
struct PictureOutput : LayoutOutput {
    std::filesystem::path folder;
    std::vector<std::string> layouts, printers;
    report::Values values;
    report::RenderResult print(const report::Layout& layout, report::RowSource& rows,
                               const report::RenderOptions& options, const std::string& printer) override {
        const QString name = QFileInfo(layout.fileName).completeBaseName();
        layouts.push_back(name.toStdString());
        printers.push_back(printer);
        // Kept for the test to look at afterwards, since the code pictures these values point to
        // are deleted once the print is over.
        values = options.values;
        // Each page as the printer would get it, and the files the layout drew must exist now.
        EXPECT_TRUE(QFile::exists(options.values["cQrcodefile1"].toString()));
        report::ImageOptions img;
        img.dpi = 400;
        return report::writeImages(layout, rows,
                                   QString::fromStdString((folder / (name.toStdString() + ".png")).string()),
                                   img, options);
    }
};

// The paper is 57 mm wide with margins of 3, which leaves the 51 mm that the items share. The
// title carries the proof itself, and the detail band repeats for each line of the sale.
const char* kProofLayout = R"(# e-invoice proof on 57 mm paper
[report]
paper = 57x150
margins = 3
size = 9

[title]
height = 84
text x=0 y=0 w=51 h=7 size=12 bold align=center "{cNowtitlename}"
text x=0 y=7 w=51 h=7 size=13 bold align=center "電子發票證明聯"
text x=0 y=14 w=51 h=7 size=13 bold align=center "{cBrecpmoth}-{cErecpmoth}"
field x=0 y=21 w=51 h=7 size=13 bold align=center value=cRecpno
field x=0 y=29 w=30 h=5 value=dTradedate format=yyyy-MM-dd
field x=30 y=29 w=21 h=5 value=cTradetime align=right
text x=0 y=34 w=25 h=5 "隨機碼 {cChkcode}"
text x=25 y=34 w=26 h=5 align=right "總計 {nTamount}"
text x=0 y=39 w=25 h=5 "賣方 {cNowidno}"
barcode x=2 y=45 w=47 h=9 value=cBarcode type=code39
image x=1 y=56 w=24 h=24 value=cQrcodefile1 fit=keep
image x=26 y=56 w=24 h=24 value=cQrcodefile2 fit=keep

[detail]
height = 5
field x=0 y=0 w=30 h=5 value=goodname2
field x=30 y=0 w=8 h=5 value=tradeqty align=right format=0
field x=38 y=0 w=13 h=5 value=tax2price align=right format=0
)";

// A saved sale of three lines with its company, key, printer and layouts, ready to print. The
// prices add up to 120 + 100 + 120 = 340, which is also 324 untaxed and 16 of tax.
struct ProofSite : hdtest::InvoiceSite {
    db::DataSession s{db()};
    PictureOutput out;
    ProofSite() {
        out.folder = dir.path();
        // The output is shared by the whole program and points into this object, so the destructor
        // has to take it back.
        setInvoiceOutput(&out);
        addAllocation("R1", "AB", "00000001", "00000050", "00000000");
        useAllocation("R1");
        flags().setNmark("6", 3, 50, kKey);
        flags().setNmark("6", 53, 40, "EPSON TM-T82");
        std::filesystem::create_directories(dir / "rpt");
        // The same layout stands in for all three proofs: the one with a buyer, and the two parts
        // of the one without.
        for (const char* name : {"rprecpe1", "rprecpe21", "rprecpe22"})
            std::ofstream(dir / "rpt" / (std::string(name) + ".rpl")) << kProofLayout;
        {
            db::Cursor& c = s.use("COMPANY");
            c.appendBlank();
            c.replace("titleno", db::Value("T1"));
            c.replace("titlename", db::Value("示範遊樂館"));
            c.replace("idno", db::Value("87654321"));
        }
        db::Cursor& o = s.use("OUTP");
        o.appendBlank();
        for (auto [f, v] : {std::pair{"tradeno", "A000000001"},
                            {"recpno", "AB00000001"},
                            {"chkcode", "0417"},
                            {"tradetime", "14:05"}})
            o.replace(f, db::Value(v));
        o.replace("tradedate", db::Value(*Date::fromYmd(2024, 5, 20)));
        o.replace("tamount", db::Value(Decimal(340)));
        o.replace("saleamo", db::Value(Decimal(324)));
        o.replace("tax3", db::Value(Decimal(16)));
        db::Cursor& l = s.use("OPITEM");
        int n = 0;
        for (auto [name, price] : {std::pair{"美式咖啡", 120}, {"鮮奶茶", 100}, {"可頌", 120}}) {
            l.appendBlank();
            l.replace("pkno", db::Value(++n));
            l.replace("tradeno", db::Value("A000000001"));
            l.replace("line_no", db::Value(Decimal(n)));
            l.replace("goodname2", db::Value(name));
            l.replace("tradeqty", db::Value(Decimal(1)));
            l.replace("tax2price", db::Value(Decimal(price)));
        }
    }
    ~ProofSite() { setInvoiceOutput(nullptr); }
    // Opens a session of its own, so it sees the mark as it was saved and not as the printing
    // session's cursor holds it.
    std::string prtmark() {
        db::DataSession t(db());
        return t.use("OUTP").str("prtmark");
    }
    // The print; what it said stays in `reply`.
    bool print() {
        // Works on the sale and lines already open in the site's session, so values a test puts
        // into those cursors beforehand are the ones printed.
        reply = printProof(s, s.at("OUTP"), s.at("OPITEM"), &ui::showOutcome);
        return reply.ok;
    }
    core::Reply reply;
    // The code pictures the layouts were given, gone after the print.
    bool picturesLeft() {
        return QFile::exists(out.values["cQrcodefile1"].toString()) ||
               QFile::exists(out.values["cQrcodefile2"].toString());
    }
};

TEST(Proof, PrintedFromTheSavedSaleAndMarked) {
    {
        ProofSite site;
        site.flags().setNmark("6", 93, 1, "1");
        ASSERT_TRUE(site.print()) << site.reply.said.message;
        // Without a buyer the proof and its details are two layouts, printed in this order and on
        // the same printer.
        EXPECT_EQ(site.out.layouts, (std::vector<std::string>{"rprecpe21", "rprecpe22"}));
        EXPECT_EQ(site.out.printers, (std::vector<std::string>{"EPSON TM-T82", "EPSON TM-T82"}));
        EXPECT_EQ(site.prtmark(), "1");
        EXPECT_FALSE(site.picturesLeft());
        const report::Values& v = site.out.values;
        // The period's last month, the invoice number and the random code, joined without
        // separators.
        EXPECT_EQ(v["cBarcode"].toString(), "11306AB000000010417");
        // The sale holds hours and minutes only; the layouts get the time with seconds.
        EXPECT_EQ(v["cTradetime"].toString(), "14:05:00");
        EXPECT_EQ(v["cQrcode2"].toString(), "**:鮮奶茶:1:100:可頌:1:120");
        EXPECT_EQ(*report::toDecimal(v["nAmount"]), Decimal(324));
        // Every value handed to a layout is searched, because a layout can print any of them by
        // name.
        for (const auto& [name, value] : v.toStdMap())
            EXPECT_FALSE(value.toString().contains(kKey)) << name.toStdString();  // the key is a secret
        // The page, looked at: the codes, the barcode and the lines.
        const QImage page(QString::fromStdString((site.dir / "rprecpe211.png").string()));
        ASSERT_FALSE(page.isNull());
        // Copied out of the site's temporary folder so that it can be opened after the test.
        EXPECT_TRUE(page.save(
            QString::fromStdString((hdtest::binDir().parent_path() / "einvoice-proof.png").string())));
    }
    // A buyer with a business number gets the proof with its details in one.
    ProofSite buyer;
    {
        db::Cursor& o = buyer.s.at("OUTP");
        o.replace("idno", db::Value("12345678"));
    }
    ASSERT_TRUE(buyer.print());
    EXPECT_EQ(buyer.out.layouts, (std::vector<std::string>{"rprecpe1"}));
}

// Each printed layout as a PDF of its own, as a printer driver printing to a file makes it.
struct PdfOutput : LayoutOutput {
    // Has to be set by the test; each layout is saved here under its own base name.
    std::filesystem::path folder;
    std::vector<QString> files;
    report::Values values;
    // The printer's name is ignored, as the page goes to a file whichever printer is set.
    report::RenderResult print(const report::Layout& layout, report::RowSource& rows,
                               const report::RenderOptions& options, const std::string&) override {
        values = options.values;
        files.push_back(QString::fromStdString(
            (folder / (QFileInfo(layout.fileName).completeBaseName().toStdString() + ".pdf")).string()));
        return report::writePdf(layout, rows, files.back(), options);
    }
};

using hdtest::codesOnPdf;

TEST(Proof, TheShippedLayoutsPrintAProofWhoseCodesReadBackFromItsPdf) {
    for (const bool buyer : {false, true}) {
        SCOPED_TRACE(buyer);
        ProofSite site;
        // The layouts the program ships, as a fresh site gets them.
        std::filesystem::remove_all(site.dir / "rpt");
        // Equal counts show that every layout in the shipped list was written into the empty
        // folder.
        ASSERT_EQ(report::installDefaultLayouts(QString::fromStdString((site.dir / "rpt").string())).size(),
                  report::defaultLayoutNames().size());
        PdfOutput pdf;
        pdf.folder = site.dir.path();
        setInvoiceOutput(&pdf);
        site.flags().setNmark("6", 93, 1, "1");
        if (buyer) site.s.at("OUTP").replace("idno", db::Value("12345678"));
        ASSERT_TRUE(site.print()) << site.reply.said.message;
        ASSERT_EQ(pdf.files.size(), buyer ? 1u : 2u);
        // Reading the codes also leaves a picture of the page beside the PDF, which is copied
        // below.
        const QByteArray codes = codesOnPdf(pdf.files.front());
        // The page, looked at.
        const QString look =
            QString::fromStdString((hdtest::binDir().parent_path() /
                                    (buyer ? "einvoice-proof-buyer.png" : "einvoice-proof-shipped.png"))
                                       .string());
        // QFile::copy does not overwrite, so the picture of an earlier run must go first.
        QFile::remove(look);
        EXPECT_TRUE(QFile::copy(pdf.files.front() + ".png", look));
        for (const char* name : {"cQrcode1", "cQrcode2"}) {
            // The codes are drawn from Big5 bytes, so the expected text is converted before it is
            // looked for.
            const QByteArray code = big5(pdf.values[name].toString().toStdString());
            EXPECT_TRUE(codes.contains(code)) << name << ": " << codes.toStdString();
        }
        EXPECT_TRUE(codes.contains(pdf.values["cBarcode"].toString().toLatin1())) << codes.toStdString();
        QProcess text;
        text.start("pdftotext", {"-layout", pdf.files.front(), "-"});
        ASSERT_TRUE(text.waitForFinished(30000));
        const QString shown = QString::fromUtf8(text.readAllStandardOutput());
        for (const char* part :
             {"電子發票證明聯", "113年05-06月", "AB-00000001", "隨機碼 0417", "總計 340", "賣方 87654321"})
            EXPECT_TRUE(shown.contains(QString::fromUtf8(part))) << part << " in " << shown.toStdString();
        // The buyer's line appears only when there is a buyer.
        EXPECT_EQ(shown.contains("買方 12345678"), buyer);
        EXPECT_EQ(shown.contains(QString::fromUtf8("鮮奶茶")), buyer);  // the lines, with the buyer's proof
        // Without a buyer the lines are missing from the first PDF and must be in the last one,
        // the layout of the details.
        if (!buyer) {
            QProcess lines;
            lines.start("pdftotext", {"-layout", pdf.files.back(), "-"});
            ASSERT_TRUE(lines.waitForFinished(30000));
            EXPECT_TRUE(
                QString::fromUtf8(lines.readAllStandardOutput()).contains(QString::fromUtf8("鮮奶茶")));
        }
        // The PDF output is a local that is destroyed before the site, so the shared pointer is
        // set back while both still exist.
        setInvoiceOutput(&site.out);
    }
}

// Passing over such a sale is a success, not a failure: print answers true, no layout reaches the
// output and the sale stays unmarked.
TEST(Proof, NoProofForACarrierOrADonation) {
    for (const char* field : {"carryid", "loveid"}) {
        ProofSite site;
        // The first letter of the field name picks the value: a carrier for carryid, a donation
        // code for loveid.
        site.s.at("OUTP").replace(field, db::Value(field[0] == 'c' ? "/ABC+123" : "168"));
        EXPECT_TRUE(site.print());
        EXPECT_TRUE(site.out.layouts.empty());
        EXPECT_EQ(site.prtmark(), "0");
    }
}

// A printer that answers as a stopped one does.
struct FailingPrinter : PictureOutput {
    report::RenderResult print(const report::Layout& layout, report::RowSource& rows,
                               const report::RenderOptions& options, const std::string& printer) override {
        // The pages are drawn first and the failure is reported only afterwards, so the print gets
        // as far as it can before it fails.
        PictureOutput::print(layout, rows, options, printer);
        report::RenderResult r;
        r.ok = false;
        r.error = QString::fromStdString("印表機「" + printer + "」無法列印(印表機狀態:錯誤)");
        return r;
    }
};

TEST(Proof, AFailedStepSaysWhyAndTheSettingToMendAndLeavesTheMark) {
    struct Case {
        const char* what;
        // Runs on a finished site just before the print, and spoils one thing: the key, the output
        // or a layout file.
        std::function<void(ProofSite&)> setUp;
        std::string said;  // the whole text, or its beginning when it ends with "…"
    };
    // Declared outside the loop, because the cases hold a reference to it and the shared output
    // may point to it during a print.
    FailingPrinter failing;
    // Of the two damaged layouts, the first has an unclosed quote and fails when it is read. The
    // second can be read, but its expression cannot be worked out, so it fails only when a page is
    // made. Both must be reported as a fault in the layout file.
    const std::vector<Case> cases = {
        {"a key that is not the key tool's",
         [](ProofSite& s) { s.flags().setNmark("6", 3, 50, "my password"); },
         "W電子發票證明聯列印失敗:QR碼加密金鑰須為電子發票平台金鑰工具產生的32位16進位數字\n"
         "請至 進階參數 → 電子發票 → [03]QR Code金鑰(AESKey) 設定"},
        {"the printer fails",
         [&](ProofSite& s) {
             failing.folder = s.dir.path();
             setInvoiceOutput(&failing);
         },
         "W電子發票證明聯列印失敗:印表機「EPSON TM-T82」無法列印(印表機狀態:錯誤)\n"
         "請檢查印表機,或至 進階參數 → 電子發票 → [04]電子發票輸出列表機 改設印表機"},
        {"a layout that does not read",
         [](ProofSite& s) {
             std::ofstream(s.dir / "rpt" / "rprecpe21.rpl") << "[detail]\ntext x=1 \"open\n";
         },
         "W電子發票證明聯列印失敗:報表格式檔 …"},
        {"a layout whose value cannot be worked out",
         [](ProofSite& s) {
             std::ofstream(s.dir / "rpt" / "rprecpe21.rpl")
                 << "[detail]\nheight = 5\ntext x=0 y=0 w=20 h=5 \"{noSuchValue.call()}\"\n";
         },
         "W電子發票證明聯列印失敗:報表格式檔 …"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProofSite site;
        c.setUp(site);
        EXPECT_FALSE(site.print());
        const std::string said = site.reply.said.boxText();
        if (c.said.ends_with("…")) {
            // The mark at the end is several bytes long in UTF-8, so its own size is taken off,
            // not one character.
            const std::string head = c.said.substr(0, c.said.size() - std::string("…").size());
            // The text between the beginning and the file name is not compared, only that the
            // message starts as expected and names the faulty layout.
            EXPECT_EQ(said.rfind(head, 0), 0u) << said;
            EXPECT_NE(said.find("rprecpe21.rpl 有誤,請修正:"), std::string::npos) << said;
        } else {
            EXPECT_EQ(said, c.said);
        }
        EXPECT_EQ(said.find("password"), std::string::npos);  // never the key itself
        EXPECT_EQ(site.prtmark(), "0");
        EXPECT_FALSE(site.picturesLeft());
        // The site's own output is put back after a case that may have replaced it.
        setInvoiceOutput(&site.out);
    }
}

// A station without printers: none of its own, and no default.
struct NoPrinters : LayoutOutput {
    // Uses the real check with an empty list and no default, so the answer does not depend on the
    // printers of the computer running the test.
    PrinterCheck printerFor(const std::string& printer) override { return checkPrinter(printer, {}, ""); }
    report::RenderResult print(const report::Layout&, report::RowSource&, const report::RenderOptions&,
                               const std::string&) override {
        // Reaching the print would mean that the preview was not chosen, so it fails the test at
        // once.
        ADD_FAILURE() << "printed on a station without printers";
        return {};
    }
};

TEST(Proof, WithoutAPrinterTheProofShowsInThePreviewAndSavesAsAPdfThatReadsBack) {
    ProofSite site;
    std::filesystem::remove_all(site.dir / "rpt");  // the layouts that ship
    NoPrinters none;
    setInvoiceOutput(&none);
    // Notices already shown are remembered beyond one print; without this, an earlier one could
    // suppress the notice expected here.
    forgetPrinterNotices();
    std::vector<QString> titles;
    int previews = 0;
    const QString pdf = QString::fromStdString((site.dir / "proof.pdf").string());
    const QString paper = QString::fromStdString((site.dir / "paper.pdf").string());
    // These hooks answer in place of the dialogs: the export goes to a file in the site's folder
    // and the page range is everything.
    ui::reportUi().askExportOptions = [&](ui::CusOptions& o, const QString&) { o.cOutputFile = pdf; };
    ui::reportUi().askPageScope = [](QWidget*, const QString&) { return QString("ALL"); };
    bool printHere = false;
    // Takes the place of showing the window: it does what a user would do in it, then returns to
    // the print.
    ui::reportUi().showPreview = [&](ui::ZdPreview& w) {
        ++previews;
        titles.push_back(w.windowTitle());
        // The pages must all be there before they are counted or exported.
        w.finishRendering();
        EXPECT_EQ(w.pageCount(), 1);
        EXPECT_TRUE(w.exportAs("PDF"));
        // Off in the first round, so the preview is only looked at and exported; the second round
        // turns it on and prints as well.
        if (printHere) {
            // The printer is switched to writing a PDF, so printing from the preview works without
            // a device.
            QPrinter& p = ui::currentPrinter();
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(paper);
            w.printWithRange();
        }
    };
    ASSERT_TRUE(site.print()) << site.reply.said.message;
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(titles.front(), "電子發票證明聯(印表機「EPSON TM-T82」未安裝)");
    // Said once before the preview, with where the printer is named.
    const std::string notice =
        "S電子發票證明聯改在預覽視窗顯示:印表機「EPSON TM-T82」未安裝。\n可在預覽視窗列印或存成PDF;"
        "要直接印出,請在本機安裝印表機,並至 進階參數 → 電子發票 → [04]電子發票輸出列表機 指定";
    // Counts the exact notice among everything shown so far, its kind letter in front, so the
    // total covers both prints.
    auto notices = [&] {
        return std::count_if(site.drawer.asked.begin(), site.drawer.asked.end(),
                             [&](const auto& a) { return std::string(1, a.kind) + a.text == notice; });
    };
    EXPECT_EQ(notices(), 1);
    EXPECT_EQ(site.prtmark(), "0");  // looked at and saved, not printed
    EXPECT_FALSE(site.picturesLeft());
    // The PDF: the invoice number as the proof prints it, and both codes' payloads.
    EXPECT_TRUE(hdtest::pdfLayoutText(pdf).contains("AB-00000001"));
    const QByteArray codes = codesOnPdf(pdf);
    // The number, the date, the random code, 324 untaxed and 340 in all, no buyer, the seller.
    const std::string head = std::string("AB00000001") + "1130520" + "0417" + "00000144" + "00000154" +
                             "00000000" + "87654321" + *qrEncrypt("AB00000001", "0417", kKey);
    // Three lines written of three: the first is in the left code, the other two are in the right
    // one.
    EXPECT_TRUE(codes.contains(big5(head + ":**********:3:3:0:美式咖啡:1:120"))) << codes.toStdString();
    EXPECT_TRUE(codes.contains(big5("**:鮮奶茶:1:100:可頌:1:120"))) << codes.toStdString();
    EXPECT_TRUE(codes.contains("11306AB000000010417"));
    // Again: the preview again, the notice not again; printed from the preview, it is marked.
    printHere = true;
    ASSERT_TRUE(site.print());
    EXPECT_EQ(previews, 2);
    EXPECT_EQ(notices(), 1);
    EXPECT_TRUE(QFile::exists(paper));
    EXPECT_EQ(site.prtmark(), "1");
    // The hooks refer to local variables of this test, so they are cleared before those go out of
    // scope.
    ui::reportUi() = {};
}

// Trailing blanks in the name are ignored. An empty name stands for the station's default, so it
// fails when there is no printer at all or none is set as default. A named printer that is not
// installed is refused even though a default exists.
TEST(Proof, APrinterIsThereWhenNamedAndKnownOrTheStationsDefault) {
    struct Case {
        const char* name;
        std::vector<std::string> printers;
        const char* defaultPrinter;
        const char* why;  // "" when it is there
    };
    const Case cases[] = {
        {"EPSON", {"EPSON", "HP"}, "HP", ""},
        {"EPSON ", {"EPSON"}, "", ""},
        {"EPSON", {"HP"}, "HP", "印表機「EPSON」未安裝"},
        {"", {"HP"}, "HP", ""},
        {"", {}, "", "本機沒有任何印表機"},
        {"", {"HP"}, "", "本機未設定預設印表機"},
    };
    for (const Case& c : cases) {
        const PrinterCheck r = checkPrinter(c.name, c.printers, c.defaultPrinter);
        // The check succeeds exactly when there is no reason to give.
        EXPECT_EQ(r.ok, std::string(c.why).empty()) << c.name;
        EXPECT_EQ(r.why, c.why) << c.name;
    }
}

}  // namespace
