#include "invoices/einvoice_xml.h"

#include <QSaveFile>
#include <QXmlStreamWriter>
#include <filesystem>

#include "core/globals.h"
#include "platform/db/session.h"
#include "platform/text/cp950.h"

namespace hd::invoices {

namespace {

QString q(std::string_view s) {
    return QString::fromStdString(std::string(cp950::trim(s)));
}

QString ymd(const Date& d) {
    return d.isEmpty() ? QString() : QString::fromStdString(d.toIso()).remove('-');
}

QString withSeconds(std::string_view hhmm) {
    return q(hhmm) + ":00";
}

QString fixed(const Decimal& v, int decimals) {
    return QString::fromStdString(v.round(decimals).toString(decimals));
}

QString buyer(const SaleHeader& h) {
    return cp950::trim(h.idno).empty() ? QString("00000000") : q(h.idno);
}

// One-line documents: the writer with no formatting, every element written even when empty.
struct Doc {
    QString text;
    QXmlStreamWriter w{&text};
    Doc(const QString& root, const QString& type) {
        w.writeStartDocument("1.0");
        w.writeStartElement(root);
        w.writeDefaultNamespace("urn:GEINV:eInvoiceMessage:" + type + ":3.1");
        w.writeNamespace("http://www.w3.org/2001/XMLSchema-instance", "xsi");
        w.writeAttribute("http://www.w3.org/2001/XMLSchema-instance", "schemaLocation",
                         "urn:GEINV:eInvoiceMessage:" + type + ":3.1 " + type + ".xsd");
    }
    void el(const QString& name, const QString& value = {}) { writeElement(w, name, value); }
    std::string finish() {
        w.writeEndDocument();
        // The writer's declaration names no encoding of a QString target: the file's is UTF-8.
        QString t = text.trimmed();  // the writer ends the document with a line break
        t.replace(QStringLiteral("<?xml version=\"1.0\"?>"),
                  QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        return t.toStdString();
    }
};

bool writeFile(const std::string& path, const std::string& doc) {
    QSaveFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write("\xEF\xBB\xBF", 3);
    f.write(doc.data(), static_cast<qint64>(doc.size()));
    return f.commit();
}

}  // namespace

std::optional<XmlSale> readXmlSale(db::Database& db, const std::string& tradeno) {
    db::DataSession s(db);
    db::Cursor& outp = s.use("OUTP");
    if (!outp.locateEqual({{"tradeno", db::Value(tradeno)}})) return std::nullopt;
    XmlSale x;
    x.h = readSale(outp);
    x.prtmark = static_cast<int>(outp.num("prtmark").toInt());
    x.outmark = static_cast<int>(outp.num("outmark").toInt());
    x.donamark = static_cast<int>(outp.num("donamark").toInt());
    x.brecpdate = outp.date("brecpdate");
    x.btime = outp.str("btime");
    x.badrem = outp.str("badrem");
    db.query(
        "SELECT \"ctmname\" FROM \"CTM\" WHERE \"_del\" = 0 AND \"ctmno\" = ? ORDER BY \"_recno\" LIMIT 1",
        {std::string(cp950::rtrim(x.h.ctmno))}, [&](const db::RowReader& r) {
            x.ctmname = r.text(0);
            return false;
        });
    db::Cursor& lines = s.query(
        "SELECT * FROM \"OPITEM\" WHERE \"_del\" = 0 AND \"tradeno\" = ? ORDER BY \"line_no\", \"_recno\"",
        {std::string(cp950::rtrim(tradeno))}, "xmllines");
    x.lines = readLines(db, lines);
    return x;
}

void writeElement(QXmlStreamWriter& w, const QString& name, const QString& value) {
    w.writeStartElement(name);
    w.writeCharacters(value);
    w.writeEndElement();
}

XmlFolders XmlFolders::fromSettings() {
    const core::Globals& g = core::globals();
    return {g.textmark("6", 149, 40),
            g.textmark("6", 189, 40)};
}

std::string issueXml(const Seller& seller, const XmlSale& x, const Decimals& d) {
    const SaleHeader& h = x.h;
    const bool printed = x.prtmark != 0;
    const bool carrier = !printed && !cp950::trim(h.carryid).empty();
    const bool donated = !printed && !cp950::trim(h.loveid).empty();
    Doc doc("Invoice", "C0401");
    QXmlStreamWriter& w = doc.w;
    w.writeStartElement("Main");
    doc.el("InvoiceNumber", q(h.recpno));
    doc.el("InvoiceDate", ymd(h.tradedate));
    doc.el("InvoiceTime", withSeconds(h.tradetime));
    w.writeStartElement("Seller");
    doc.el("Identifier", q(seller.idno));
    doc.el("Name", q(seller.titlename));
    doc.el("Address", q(seller.addresss));
    doc.el("PersonInCharge");
    doc.el("TelephoneNumber", q(seller.tel1));
    for (const char* e : {"FacsimileNumber", "EmailAddress", "CustomerNumber", "RoleRemark"}) doc.el(e);
    w.writeEndElement();
    w.writeStartElement("Buyer");
    doc.el("Identifier", buyer(h));
    doc.el("Name", q(x.ctmname));
    for (const char* e : {"Address", "PersonInCharge", "TelephoneNumber", "FacsimileNumber", "EmailAddress",
                          "CustomerNumber", "RoleRemark"})
        doc.el(e);
    w.writeEndElement();
    doc.el("InvoiceType", "07");
    doc.el("DonateMark", donated ? "1" : "0");
    doc.el("CarrierType", carrier ? "3J0002" : "");
    doc.el("CarrierId1", carrier ? q(h.carryid) : QString());
    doc.el("CarrierId2", carrier ? q(h.carryid) : QString());
    doc.el("PrintMark", printed ? "Y" : "N");
    if (donated) doc.el("NPOBAN", q(h.loveid));
    doc.el("RandomNumber", q(h.chkcode));
    w.writeEndElement();
    w.writeStartElement("Details");
    int n = 0;
    for (const SaleLine& l : x.lines) {
        ++n;
        w.writeStartElement("ProductItem");
        doc.el("Description", q(l.goodname2));
        doc.el("Quantity", fixed(l.tradeqty, d.qty));
        doc.el("UnitPrice", fixed(l.tax2price, d.price));
        doc.el("Amount", fixed((l.tradeqty * l.tax2price).round(d.amount), d.amount));
        doc.el("SequenceNumber", QString::number(1000 + n).right(3));
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeStartElement("Amount");
    doc.el("SalesAmount", fixed(h.saleamo, d.amount));
    doc.el("FreeTaxSalesAmount", fixed(h.freeamo, d.amount));
    doc.el("ZeroTaxSalesAmount", fixed(h.zeroamo, d.amount));
    doc.el("TaxType", "9");
    doc.el("TaxRate",
           h.taxrate.isZero() ? QString("0.05") : fixed(h.taxrate * Decimal::fromDouble(0.01, 2), 2));
    doc.el("TaxAmount", fixed(h.tax3, d.amount));
    doc.el("TotalAmount", fixed(h.tamount, d.amount));
    w.writeEndElement();
    return doc.finish();
}

std::string cancelXml(const Seller& seller, const XmlSale& x) {
    Doc doc("CancelInvoice", "C0501");
    doc.el("CancelInvoiceNumber", q(x.h.recpno));
    doc.el("InvoiceDate", ymd(x.h.tradedate));
    doc.el("BuyerId", buyer(x.h));
    doc.el("SellerId", q(seller.idno));
    doc.el("CancelDate", ymd(x.brecpdate));
    doc.el("CancelTime", withSeconds(x.btime));
    doc.el("CancelReason", q(x.badrem));
    doc.el("Remark");
    return doc.finish();
}

std::string recptranxml(db::Database& db, const std::string& tradeno, const std::string& type,
                        const Decimals& d, const XmlFolders& folders, const std::string& workDir) {
    if (type != "C0401" && type != "C0501") return "0";
    const Seller seller = firstSeller(db);
    if (cp950::trim(seller.idno).empty()) return "0";
    const std::optional<XmlSale> sale = readXmlSale(db, std::string(cp950::trim(tradeno)));
    if (!sale) return "0";
    const bool issue = type == "C0401";
    const std::string folder = issue ? folders.issue : folders.cancel;
    const std::string name = type + "_v31_" + std::string(cp950::trim(sale->h.recpno)) + ".xml";
    const std::string path = folder.empty() ? (std::filesystem::path(workDir) / name).string()
                                            : std::string(cp950::trim(folder)) + name;
    return writeFile(path, issue ? issueXml(seller, *sale, d) : cancelXml(seller, *sale)) ? "1" : "0";
}

}  // namespace hd::invoices
