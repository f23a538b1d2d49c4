// The e-invoice XML files written and read back: the issue message's carrier, donation and print
// marks, numbers with the caller's decimals, the line sequence, the cancel message, and the refusals.
#include "invoices/einvoice_xml.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QXmlStreamReader>
#include <map>

#include "../support/test_access.h"
#include "fixture.h"
#include "invoices/invoice_list.h"
#include "ui/forms/show_outcome.h"

using namespace hd;
using namespace hd::invoices;

namespace {

struct XmlSite : hdtest::InvoiceSite {
    XmlSite() {
        exec(
            "INSERT INTO COMPANY (titleno, titlename, idno, addresss, tel1) VALUES ('T1', '本店 & <分>', "
            "'12345678', "
            "'台北', '02-1234')");
        exec("INSERT INTO CTM (ctmno, ctmname) VALUES ('C1', '王小明')");
        exec(
            "INSERT INTO OUTP (tradeno, recpno, tradedate, tradetime, idno, ctmno, taxrate, chkcode, "
            "tamount, tax3, "
            "saleamo, freeamo, zeroamo, carryid, loveid, prtmark, brecpdate, btime, badrem) VALUES ('S1', "
            "'AB00000001', '2024-06-03', '10:15', '', 'C1', 5, '1234', 105.5, 5, 100.5, 0, 0, '/ABC+123', "
            "'', 0, "
            "'2024-06-04', '11:20', '開錯')");
        for (int i = 1; i <= 3; ++i)
            exec(
                "INSERT INTO OPITEM (tradeno, pkno, line_no, goodname2, tradeqty, tax2price) VALUES ('S1', "
                "?, ?, ?, "
                "1.5, 10.125)",
                {std::to_string(i), static_cast<int64_t>(4 - i), "品項" + std::to_string(4 - i)});
    }
    void exec(const std::string& sql, const db::SqlParams& p = {}) { db().execute(hdtest::sql(sql), p); }
    std::string text(const std::string& sql) {
        std::string v;
        db().query(hdtest::sql(sql), {}, [&](const db::RowReader& r) {
            v = r.text(0);
            return false;
        });
        return v;
    }
    std::string out() { return (dir.path() / "xml").string() + "/"; }
    std::string write(const char* type, Decimals d = {0, 2, 2, 0}) {
        std::filesystem::create_directories(dir.path() / "xml");
        return recptranxml(db(), "S1", type, d, {out(), out()}, dir.path().string());
    }
    // The file's elements by path ("Main/Buyer/Identifier"), the repeated ones with their count
    // ("Details/ProductItem#3/SequenceNumber"); "@bom" when the file begins with the mark.
    std::map<std::string, std::string> read(const std::string& file) {
        QFile f(QString::fromStdString(out() + file));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file;
        const QByteArray bytes = f.readAll();
        std::map<std::string, std::string> got;
        if (bytes.startsWith("\xEF\xBB\xBF")) got["@bom"] = "1";
        if (bytes.contains('\n')) got["@lines"] = "many";
        QXmlStreamReader r(bytes);
        std::vector<std::string> path;
        std::map<std::string, int> seen;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartDocument()) got["@encoding"] = r.documentEncoding().toString().toStdString();
            if (r.isStartElement()) {
                std::string name = r.name().toString().toStdString();
                if (path.empty()) {
                    got["@ns"] = r.namespaceUri().toString().toStdString();
                    got["@schema"] = r.attributes()
                                         .value("http://www.w3.org/2001/XMLSchema-instance", "schemaLocation")
                                         .toString()
                                         .toStdString();
                } else {
                    std::string at;
                    for (size_t i = 1; i < path.size(); ++i) at += path[i] + "/";
                    if (name == "ProductItem") name += "#" + std::to_string(++seen[at + name]);
                    got[at + name] = "";
                }
                path.push_back(name);
            } else if (r.isCharacters() && path.size() > 1) {
                std::string at;
                for (size_t i = 1; i < path.size(); ++i) at += (i > 1 ? "/" : "") + path[i];
                got[at] += r.text().toString().toStdString();
            } else if (r.isEndElement()) {
                path.pop_back();
            }
        }
        EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
        return got;
    }
};

TEST(EinvoiceXml, TheIssueMessage) {
    XmlSite s;
    EXPECT_EQ(s.write("C0401"), "1");
    auto x = s.read("C0401_v31_AB00000001.xml");
    const std::map<std::string, std::string> want = {
        {"@bom", "1"},
        {"@encoding", "UTF-8"},
        {"@ns", "urn:GEINV:eInvoiceMessage:C0401:3.1"},
        {"@schema", "urn:GEINV:eInvoiceMessage:C0401:3.1 C0401.xsd"},
        {"Main/InvoiceNumber", "AB00000001"},
        {"Main/InvoiceDate", "20240603"},
        {"Main/InvoiceTime", "10:15:00"},
        {"Main/Seller/Identifier", "12345678"},
        {"Main/Seller/Name", "本店 & <分>"},
        {"Main/Seller/PersonInCharge", ""},
        {"Main/Seller/TelephoneNumber", "02-1234"},
        {"Main/Buyer/Identifier", "00000000"},
        {"Main/Buyer/Name", "王小明"},
        {"Main/InvoiceType", "07"},
        {"Main/DonateMark", "0"},
        {"Main/CarrierType", "3J0002"},
        {"Main/CarrierId1", "/ABC+123"},
        {"Main/CarrierId2", "/ABC+123"},
        {"Main/PrintMark", "N"},
        {"Main/RandomNumber", "1234"},
        {"Details/ProductItem#1/Description", "品項1"},
        {"Details/ProductItem#1/Quantity", "2"},  // 1.5 with no quantity decimals
        {"Details/ProductItem#1/UnitPrice", "10.13"},
        {"Details/ProductItem#1/Amount", "15.19"},
        {"Details/ProductItem#3/SequenceNumber", "003"},
        {"Details/ProductItem#3/Description", "品項3"},
        {"Amount/SalesAmount", "100.50"},
        {"Amount/TaxType", "9"},
        {"Amount/TaxRate", "0.05"},
        {"Amount/TaxAmount", "5.00"},
        {"Amount/TotalAmount", "105.50"},
    };
    for (const auto& [k, v] : want) EXPECT_EQ(x[k], v) << k;
    EXPECT_EQ(x.count("@lines"), 0u);
    EXPECT_EQ(x.count("Main/NPOBAN"), 0u);
    EXPECT_EQ(x.count("Main/Buyer/RoleRemark"), 1u);

    // Printed and donated: no carrier, no donation; unprinted and donated: the code.
    s.exec("UPDATE OUTP SET prtmark = 1, loveid = '9527', idno = '87654321', taxrate = 0");
    EXPECT_EQ(s.write("C0401", {0, 2, 0, 0}), "1");
    x = s.read("C0401_v31_AB00000001.xml");
    for (const auto& [k, v] : std::map<std::string, std::string>{{"Main/PrintMark", "Y"},
                                                                 {"Main/CarrierType", ""},
                                                                 {"Main/CarrierId1", ""},
                                                                 {"Main/DonateMark", "0"},
                                                                 {"Main/Buyer/Identifier", "87654321"},
                                                                 {"Amount/TaxRate", "0.05"},
                                                                 {"Amount/TotalAmount", "106"}})
        EXPECT_EQ(x[k], v) << k;
    EXPECT_EQ(x.count("Main/NPOBAN"), 0u);
    s.exec("UPDATE OUTP SET prtmark = 0, carryid = ''");
    EXPECT_EQ(s.write("C0401"), "1");
    x = s.read("C0401_v31_AB00000001.xml");
    EXPECT_EQ(x["Main/DonateMark"], "1");
    EXPECT_EQ(x["Main/NPOBAN"], "9527");
}

TEST(EinvoiceXml, TheCancelMessageAndTheRefusals) {
    XmlSite s;
    EXPECT_EQ(s.write("C0501"), "1");
    auto x = s.read("C0501_v31_AB00000001.xml");
    for (const auto& [k, v] :
         std::map<std::string, std::string>{{"@ns", "urn:GEINV:eInvoiceMessage:C0501:3.1"},
                                            {"@schema", "urn:GEINV:eInvoiceMessage:C0501:3.1 C0501.xsd"},
                                            {"CancelInvoiceNumber", "AB00000001"},
                                            {"InvoiceDate", "20240603"},
                                            {"BuyerId", "00000000"},
                                            {"SellerId", "12345678"},
                                            {"CancelDate", "20240604"},
                                            {"CancelTime", "11:20:00"},
                                            {"CancelReason", "開錯"},
                                            {"Remark", ""}})
        EXPECT_EQ(x[k], v) << k;
    EXPECT_EQ(recptranxml(s.db(), "NONE", "C0401", {}, {s.out(), s.out()}, ""), "0");
    EXPECT_EQ(recptranxml(s.db(), "S1", "C0402", {}, {s.out(), s.out()}, ""), "0");
    EXPECT_EQ(recptranxml(s.db(), "S1", "C0401", {}, {s.out() + "missing/", s.out()}, ""), "0");
    // A blank folder is the working folder.
    EXPECT_EQ(recptranxml(s.db(), "S1", "C0401", {}, {"", ""}, s.dir.path().string()), "1");
    EXPECT_TRUE(std::filesystem::exists(s.dir.path() / "C0401_v31_AB00000001.xml"));
    s.exec("UPDATE COMPANY SET idno = ''");
    EXPECT_EQ(s.write("C0501"), "0");
}

// A folder is joined with the file's name as a path: typed with its separator at the end, without
// it, with a Windows site's '\\', with blanks around it, relative to the working folder or whole,
// the file goes into that folder and nowhere beside it; the export run marks only what it wrote
// there. A number that would lead out of the folder writes nothing.
TEST(EinvoiceXml, TheFileGoesIntoItsFolderHoweverTheFolderEnds) {
    XmlSite s;
    const std::string whole = (s.dir.path() / "xml").string();
    std::filesystem::create_directories(whole);
    for (const std::string& folder : {std::string("xml"), std::string("xml/"), std::string("xml\\"),
                                      std::string("  xml  "), whole, whole + "/"}) {
        SCOPED_TRACE(folder);
        for (const char* type : {"C0401", "C0501"}) {
            const std::string name = std::string(type) + "_v31_AB00000001.xml";
            std::filesystem::remove(s.dir.path() / "xml" / name);
            EXPECT_EQ(recptranxml(s.db(), "S1", type, {0, 2, 2, 0}, {folder, folder}, s.dir.path().string()), "1");
            EXPECT_EQ(s.read(name)["@bom"], "1");  // read back from the folder
            EXPECT_FALSE(std::filesystem::exists(s.dir.path() / ("xml" + name)));
        }
    }
    // The export run with the folder typed without its separator: the file and the mark.
    db::DataSession ses(s.db());
    const std::string alias = createExportList(ses, &hd::ui::showOutcome);
    loadExportList(ses, alias, {std::nullopt, *Date::fromYmd(2024, 6, 30), "", false, false});
    s.exec("UPDATE " + ses.ident(alias).text() + " SET selmk = 1");
    std::filesystem::remove(s.dir.path() / "xml" / "C0401_v31_AB00000001.xml");
    s.exec("UPDATE OUTP SET transmk = 0");
    EXPECT_EQ(transferInvoices(ses, alias, false, {0, 2, 2, 0}, {whole, whole}, "").written, 1);
    EXPECT_TRUE(std::filesystem::exists(s.dir.path() / "xml" / "C0401_v31_AB00000001.xml"));
    EXPECT_EQ(s.text("SELECT CAST(transmk AS INTEGER) FROM OUTP WHERE tradeno = 'S1'"), "1");
    s.exec("UPDATE OUTP SET recpno = '../AB0001'");
    EXPECT_EQ(recptranxml(s.db(), "S1", "C0401", {}, {whole, whole}, ""), "0");
    EXPECT_FALSE(std::filesystem::exists(s.dir.path() / "AB0001.xml"));
}

TEST(EinvoiceXml, ATopUpIsAnInvoiceOfOneLine) {
    XmlSite s;
    s.flags().setNmark("5", 123, 24, "儲值金");
    s.exec(
        "INSERT INTO PREOUT (cashino, ctmno, datadate, tradetime, cashpay, subpay, preamt, taxamount, "
        "recpno, "
        "ctmidno, chkcode, tax2price, tax3, saleamo, loveid, goodname2, outmark, brecpdate, btime, badrem) "
        "VALUES "
        "('P1', 'C1', '2024-06-05', '09:30', 1050, 100, 1150, 1050, 'AB00000007', '87654321', '4321', 1000, "
        "50, "
        "1000, '', '', 1, '2024-06-06', '08:00', '重複收款')");
    std::filesystem::create_directories(s.dir.path() / "xml");
    const Decimals d{0, 2, 2, 0};
    ASSERT_EQ(
        writeInvoiceXml(s.db(), InvoiceDocument::TopUp, "P1", "C0401", d, {s.out(), s.out()}, "").result,
        XmlWrite::Result::Written);
    auto x = s.read("C0401_v31_AB00000007.xml");
    for (const auto& [k, v] :
         std::map<std::string, std::string>{{"Main/InvoiceNumber", "AB00000007"},
                                            {"Main/InvoiceDate", "20240605"},
                                            {"Main/InvoiceTime", "09:30:00"},
                                            {"Main/Seller/Identifier", "12345678"},
                                            {"Main/Buyer/Identifier", "87654321"},
                                            {"Main/Buyer/Name", "王小明"},
                                            {"Main/DonateMark", "0"},
                                            {"Main/PrintMark", "N"},
                                            {"Main/RandomNumber", "4321"},
                                            {"Details/ProductItem#1/Description", "儲值金"},
                                            {"Details/ProductItem#1/Quantity", "1"},
                                            {"Details/ProductItem#1/UnitPrice", "1000.00"},
                                            {"Details/ProductItem#1/Amount", "1000.00"},
                                            {"Details/ProductItem#1/SequenceNumber", "001"},
                                            {"Amount/SalesAmount", "1000.00"},
                                            {"Amount/TaxRate", "0.05"},
                                            {"Amount/TaxAmount", "50.00"},
                                            {"Amount/TotalAmount", "1050.00"}})
        EXPECT_EQ(x[k], v) << k;
    EXPECT_EQ(x.count("Details/ProductItem#2/Description"), 0u);  // the bonus is never invoiced
    ASSERT_EQ(
        writeInvoiceXml(s.db(), InvoiceDocument::TopUp, "P1", "C0501", d, {s.out(), s.out()}, "").result,
        XmlWrite::Result::Written);
    x = s.read("C0501_v31_AB00000007.xml");
    for (const auto& [k, v] : std::map<std::string, std::string>{{"CancelInvoiceNumber", "AB00000007"},
                                                                 {"BuyerId", "87654321"},
                                                                 {"CancelDate", "20240606"},
                                                                 {"CancelTime", "08:00:00"},
                                                                 {"CancelReason", "重複收款"}})
        EXPECT_EQ(x[k], v) << k;
    EXPECT_EQ(
        writeInvoiceXml(s.db(), InvoiceDocument::TopUp, "P9", "C0401", d, {s.out(), s.out()}, "").result,
        XmlWrite::Result::NoDocument);
}

TEST(EinvoiceExport, ListsInvoicedDocumentsAndMarksWhatWasWritten) {
    XmlSite s;
    s.exec("UPDATE OUTP SET schno = 'AB', transmk = 1");
    s.exec(
        "INSERT INTO OUTP (tradeno, recpno, tradedate, schno, outmark) VALUES ('S2', 'AB00000002', "
        "'2024-06-01', "
        "'A', 0), ('S3', '', '2024-06-01', 'A', 0), ('S4', 'AB00000004', '2024-06-02', 'B', 1)");
    s.exec(
        "INSERT INTO PREOUT (cashino, recpno, datadate, schno, taxamount) VALUES ('S2', 'AB00000005', "
        "'2024-06-02', 'A', 80)");
    db::DataSession ses(s.db());
    const std::string alias = createExportList(ses, &hd::ui::showOutcome);
    ASSERT_FALSE(alias.empty());
    auto listed = [&] {
        std::string got;
        ses.at(alias).scan([&](db::Cursor& r) {
            got += (got.empty() ? "" : " ") + std::string(cp950::rtrim(r.str("tradeno"))) + "/" +
                   std::string(cp950::rtrim(r.str("ttype"))) + "/" + r.num("transmk").toString();
            return true;
        });
        return got;
    };
    const Date to = *Date::fromYmd(2024, 6, 30);
    struct Case {
        std::string shift;
        bool voided, prepay;
        std::string want;
    };
    for (const Case& c :
         {Case{"", false, true, "S2/銷貨/0 S1/銷貨/1 S2/預收/0"},
          Case{"", false, false, "S2/銷貨/0 S1/銷貨/1"}, Case{"ABC", false, false, "S2/銷貨/0 S1/銷貨/1"},
          Case{"B", true, true, "S4/銷貨/0"}}) {
        loadExportList(ses, alias, {std::nullopt, to, c.shift, c.voided, c.prepay});
        EXPECT_EQ(listed(), c.want) << c.shift;
    }
    std::filesystem::create_directories(s.dir.path() / "xml");
    loadExportList(ses, alias, {std::nullopt, to, "", false, true});
    s.exec("UPDATE " + ses.ident(alias).text() + " SET selmk = 1 WHERE ttype = '預收' OR tradeno = 'S1'");
    std::vector<std::string> notes;
    // A folder that cannot be written: nothing written, nothing marked, and the folder named.
    const std::string missing = s.out() + "missing/";
    ExportResult r = transferInvoices(ses, alias, false, {0, 2, 2, 0}, {missing, missing}, "");
    EXPECT_EQ(r.written, 0);
    EXPECT_EQ(r.skipped, 2);
    EXPECT_EQ(r.folders, std::vector<std::string>{s.out() + "missing"});
    EXPECT_EQ(exportMessage(r),
              core::Outcome::warning(
                  "轉檔失敗!沒有寫入任何檔案(寫入0筆,未寫入2筆)\n無法寫入資料夾:" + s.out() + "missing"));
    EXPECT_EQ(s.text("SELECT CAST(transmk AS INTEGER) FROM OUTP WHERE tradeno = 'S1'"), "1");  // as before
    EXPECT_EQ(s.text("SELECT CAST(transmk AS INTEGER) FROM PREOUT WHERE cashino = 'S2'"), "0");
    // The sale and the top-up, each its own file and its own mark: never the sale of the same number.
    r = transferInvoices(ses, alias, false, {0, 2, 2, 0}, {s.out(), s.out()}, "",
                         [&](const std::string& n) { notes.push_back(n); });
    EXPECT_EQ(r.written, 2);
    EXPECT_EQ(r.skipped, 0);
    EXPECT_EQ(exportMessage(r), core::Outcome::info("轉檔完成!寫入2筆,未寫入0筆"));
    EXPECT_EQ(notes, (std::vector<std::string>{"交易發票(AB00000001)轉檔C0401中....",
                                               "交易發票(AB00000005)轉檔C0401中...."}));
    EXPECT_TRUE(std::filesystem::exists(s.out() + "C0401_v31_AB00000001.xml"));
    // The buyer and the amounts are in it: its user's alone, whatever the umask.
    EXPECT_EQ(std::filesystem::status(s.out() + "C0401_v31_AB00000001.xml").permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_TRUE(std::filesystem::exists(s.out() + "C0401_v31_AB00000005.xml"));
    EXPECT_FALSE(std::filesystem::exists(s.out() + "C0401_v31_AB00000002.xml"));
    EXPECT_EQ(s.text("SELECT CAST(transmk AS INTEGER) FROM OUTP WHERE tradeno = 'S2'"), "0");
    EXPECT_EQ(s.text("SELECT CAST(transmk AS INTEGER) FROM PREOUT WHERE cashino = 'S2'"), "1");
    loadExportList(ses, alias, {std::nullopt, to, "", false, true});
    EXPECT_EQ(listed(), "S2/銷貨/0 S1/銷貨/1 S2/預收/1");  // the top-up's own mark
    s.exec("UPDATE " + ses.ident(alias).text() + " SET selmk = 0");
    EXPECT_EQ(exportMessage(transferInvoices(ses, alias, false, {}, {s.out(), s.out()}, "")),
              core::Outcome::info("未選擇任何發票,沒有轉檔"));
    loadExportList(ses, alias, {std::nullopt, to, "", true, false});
    s.exec("UPDATE " + ses.ident(alias).text() + " SET selmk = 1");
    EXPECT_EQ(transferInvoices(ses, alias, true, {}, {s.out(), s.out()}, "").written, 1);
    EXPECT_EQ(
        s.text("SELECT CAST(btransmk AS INTEGER) || CAST(transmk AS INTEGER) FROM OUTP WHERE tradeno = 'S4'"),
        "10");
}

}  // namespace
