/*
 * Reads a sale or a top-up back from the database and writes it as an issue (C0401) or cancel
 * (C0501) XML file. Both kinds are brought into one XmlSale, the top-up as a sale of a single
 * line, so the two builders need not know where the data came from. writeInvoiceXml runs the whole
 * path: it checks type and seller, reads, builds and saves, and tells in its result how that
 * ended. Setting the transfer marks is a separate step for the caller, through markTransferred.
 */
#include "invoices/einvoice_xml.h"

#include <QSaveFile>
#include <QXmlStreamWriter>
#include <filesystem>

#include "documents/sale_document.h"
#include "core/globals.h"
#include "core/named/advanced.h"
#include "platform/db/session.h"
#include "platform/files/folder_path.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"

namespace hd::invoices {

namespace {

// 2024-05-03 becomes 20240503; an empty date gives an empty text, and so an empty element.
QString ymd(const Date& d) {
    return d.isEmpty() ? QString() : QString::fromStdString(d.toIso()).remove('-');
}

QString withSeconds(std::string_view hhmm) {
    return qTrimmed(hhmm) + ":00";
}

// Rounded to the wanted decimals first, so the result does not depend on how the formatting treats
// surplus digits.
QString fixed(const Decimal& v, int decimals) {
    return QString::fromStdString(v.round(decimals).toString(decimals));
}

// The same eight zeros the proof's QR code uses for a buyer without a business number, so file and
// proof agree.
QString buyer(const SaleHeader& h) {
    return cp950::trim(h.idno).empty() ? QString("00000000") : qTrimmed(h.idno);
}

// One-line documents: the writer with no formatting, every element written even when empty.
struct Doc {
    // Must stay declared before `w`: members are built in declaration order, and the writer is
    // given this string's address.
    QString text;
    QXmlStreamWriter w{&text};
    // Leaves the root element open; what is written next goes inside it until finish() closes it.
    // The root's name and the message type are separate, as in "Invoice" and "C0401"; the
    // namespace and schema name follow the type.
    Doc(const QString& root, const QString& type) {
        w.writeStartDocument("1.0");
        w.writeStartElement(root);
        w.writeDefaultNamespace("urn:GEINV:eInvoiceMessage:" + type + ":3.1");
        // Declared before the attribute that uses it; otherwise the writer would make up a prefix
        // of its own.
        w.writeNamespace("http://www.w3.org/2001/XMLSchema-instance", "xsi");
        w.writeAttribute("http://www.w3.org/2001/XMLSchema-instance", "schemaLocation",
                         "urn:GEINV:eInvoiceMessage:" + type + ":3.1 " + type + ".xsd");
    }
    void el(const QString& name, const QString& value = {}) { writeElement(w, name, value); }
    std::string finish() {
        // Closes whatever is still open, the root included.
        w.writeEndDocument();
        // The writer's declaration names no encoding of a QString target: the file's is UTF-8.
        QString t = text.trimmed();  // the writer ends the document with a line break
        // Matches the declaration letter by letter, so a change to the writeStartDocument call
        // must be followed here, or the encoding is silently left out.
        t.replace(QStringLiteral("<?xml version=\"1.0\"?>"),
                  QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        return t.toStdString();
    }
};

// QSaveFile writes beside the target and renames on commit, so a program watching the folder finds
// the former file or the complete new one, and an early return leaves the target untouched. The
// writes are not checked one by one because commit() returns false after a failed write.
bool writeFile(const std::string& path, const std::string& doc) {
    QSaveFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::WriteOnly)) return false;
    // The buyer's identity and the amounts: the file is its user's alone once it takes the name.
    if (!f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        f.cancelWriting();
        return false;
    }
    // The UTF-8 byte order mark, ahead of the XML declaration.
    f.write("\xEF\xBB\xBF", 3);
    f.write(doc.data(), static_cast<qint64>(doc.size()));
    return f.commit();
}

}  // namespace

// nullopt when OUTP has no row of that number. The header and lines come through the same readers
// as for the printed proof; the marks and the voiding data are read beside them.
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
    // Without a customer row the name stays empty, and the buyer's Name element is written empty.
    db.query(
        R"(SELECT "ctmname" FROM "CTM" WHERE "_del" = 0 AND "ctmno" = ? ORDER BY "_recno" LIMIT 1)",
        {std::string(cp950::rtrim(x.h.ctmno))}, [&](const db::RowReader& r) {
            x.ctmname = r.text(0);
            return false;
        });
    // The order decides the SequenceNumber of each item, with `_recno` settling equal line
    // numbers, so writing the sale again numbers its lines alike.
    db::Cursor& lines = s.query(
        R"(SELECT * FROM "OPITEM" WHERE "_del" = 0 AND "tradeno" = ? ORDER BY "line_no", "_recno")",
        {std::string(cp950::rtrim(tradeno))}, "xmllines");
    x.lines = readLines(db, lines);
    return x;
}

// Just this one text, blanks around it aside, means a top-up; anything else, blank included, is
// taken as a sale.
InvoiceDocument documentOfType(std::string_view ttype) {
    return cp950::trim(ttype) == "預收" ? InvoiceDocument::TopUp : InvoiceDocument::Sale;
}

// Fills a sale header from a PREOUT row, with `cashino` standing in for the sale number, so that
// issueXml and cancelXml work on it unchanged. nullopt when there is no such row.
std::optional<XmlSale> readXmlTopUp(db::Database& db, const std::string& cashino) {
    db::DataSession s(db);
    db::Cursor& p = s.use("PREOUT");
    if (!p.locateEqual({{"cashino", db::Value(cashino)}})) return std::nullopt;
    XmlSale x;
    SaleHeader& h = x.h;
    h.tradeno = p.str("cashino");
    h.recpno = p.str("recpno");
    h.tradedate = p.date("datadate");
    h.tradetime = p.str("tradetime");
    h.idno = p.str("ctmidno");
    h.ctmno = p.str("ctmno");
    h.salesno = p.str("salesno");
    h.chkcode = p.str("chkcode");
    h.carryid = p.str("carryid");
    h.loveid = p.str("loveid");
    // Taken from the default in force, not from the PREOUT row.
    h.taxrate = cashier::defaultTaxRate();
    // The one stored total serves as invoice total, charged amount and cash paid. The amount
    // before tax is derived from it below: 1050 with a tax of 50 gives 1000.
    h.tamount = h.taxamount = h.cashpay = p.num("taxamount");
    h.tax = h.tax3 = p.num("tax3");
    h.amount = h.tamount - h.tax3;
    h.saleamo = p.num("saleamo");
    h.freeamo = p.num("freeamo");
    h.zeroamo = p.num("zeroamo");
    x.prtmark = static_cast<int>(p.integer("prtmark"));
    x.outmark = static_cast<int>(p.integer("outmark"));
    // Derived from the donation code, where a sale has a mark of its own to read.
    x.donamark = cp950::trim(h.loveid).empty() ? 0 : 1;
    x.brecpdate = p.date("brecpdate");
    x.btime = p.str("btime");
    x.badrem = p.str("badrem");
    // The top-up's only line: quantity 1 at the stored price, so the item's amount equals its unit
    // price.
    SaleLine line;
    line.line_no = Decimal(1);
    line.tradeqty = Decimal(1);
    line.saleprice = line.tax2price = p.num("tax2price");
    std::string item(cp950::trim(p.str("goodname2")));
    // A row without an item name takes the one from the settings, so that the Description can
    // still be filled.
    if (item.empty()) item = settings::prepayInvoiceItem();
    line.goodname2 = line.goodname = item;
    line.dtype = p.str("dtype");
    x.lines.push_back(std::move(line));
    db.query(
        R"(SELECT "ctmname" FROM "CTM" WHERE "_del" = 0 AND "ctmno" = ? ORDER BY "_recno" LIMIT 1)",
        {std::string(cp950::rtrim(h.ctmno))}, [&](const db::RowReader& r) {
            x.ctmname = r.text(0);
            return false;
        });
    return x;
}

// `number` is matched against `cashino` for a top-up and against `tradeno` for a sale, so it has
// meaning only together with `kind`.
std::optional<XmlSale> readXmlDocument(db::Database& db, InvoiceDocument kind, const std::string& number) {
    return kind == InvoiceDocument::TopUp ? readXmlTopUp(db, number) : readXmlSale(db, number);
}

// writeCharacters escapes characters such as & and <, so a customer or item name containing them
// cannot break the document.
void writeElement(QXmlStreamWriter& w, const QString& name, const QString& value) {
    w.writeStartElement(name);
    w.writeCharacters(value);
    w.writeEndElement();
}

XmlFolders XmlFolders::fromSettings() {
    return {settings::text(settings::named::einvoiceIssueFolder),
            settings::text(settings::named::einvoiceVoidFolder)};
}

// Elements are written in the sequence the message schema lays down, so a new one has to go in at
// its place there, not at the end.
std::string issueXml(const Seller& seller, const XmlSale& x, const Decimals& d) {
    const SaleHeader& h = x.h;
    // Paper takes precedence: once printed, the invoice is reported with PrintMark Y, DonateMark 0
    // and empty carrier fields, even if the row holds a carrier or a donation code.
    const bool printed = x.prtmark != 0;
    const bool carrier = !printed && !cp950::trim(h.carryid).empty();
    const bool donated = !printed && !cp950::trim(h.loveid).empty();
    Doc doc("Invoice", "C0401");
    QXmlStreamWriter& w = doc.w;
    w.writeStartElement("Main");
    doc.el("InvoiceNumber", qTrimmed(h.recpno));
    doc.el("InvoiceDate", ymd(h.tradedate));
    doc.el("InvoiceTime", withSeconds(h.tradetime));
    w.writeStartElement("Seller");
    doc.el("Identifier", qTrimmed(seller.idno));
    doc.el("Name", qTrimmed(seller.titlename));
    doc.el("Address", qTrimmed(seller.addresss));
    doc.el("PersonInCharge");
    doc.el("TelephoneNumber", qTrimmed(seller.tel1));
    for (const char* e : {"FacsimileNumber", "EmailAddress", "CustomerNumber", "RoleRemark"}) doc.el(e);
    w.writeEndElement();
    w.writeStartElement("Buyer");
    doc.el("Identifier", buyer(h));
    doc.el("Name", qTrimmed(x.ctmname));
    for (const char* e : {"Address", "PersonInCharge", "TelephoneNumber", "FacsimileNumber", "EmailAddress",
                          "CustomerNumber", "RoleRemark"})
        doc.el(e);
    w.writeEndElement();
    doc.el("InvoiceType", "07");
    doc.el("DonateMark", donated ? "1" : "0");
    doc.el("CarrierType", carrier ? "3J0002" : "");
    doc.el("CarrierId1", carrier ? qTrimmed(h.carryid) : QString());
    doc.el("CarrierId2", carrier ? qTrimmed(h.carryid) : QString());
    doc.el("PrintMark", printed ? "Y" : "N");
    // Left out altogether when nothing is donated, unlike the fields above that are written empty.
    if (donated) doc.el("NPOBAN", qTrimmed(h.loveid));
    doc.el("RandomNumber", qTrimmed(h.chkcode));
    w.writeEndElement();
    w.writeStartElement("Details");
    int n = 0;
    // Each line is written, those of quantity 0 included; the QR payload passes those over, so the
    // two item counts can differ.
    for (const SaleLine& l : x.lines) {
        ++n;
        w.writeStartElement("ProductItem");
        doc.el("Description", qTrimmed(l.goodname2));
        doc.el("Quantity", fixed(l.tradeqty, d.qty));
        doc.el("UnitPrice", fixed(l.tax2price, d.price));
        // Worked out from the stored price, not from the rounded text of UnitPrice, and rounded
        // once at the end: 3 at 33.33 is 99.99, written as 100 with no decimals.
        doc.el("Amount", fixed((l.tradeqty * l.tax2price).round(d.amount), d.amount));
        doc.el("SequenceNumber", QString::number(1000 + n).right(3));
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeStartElement("Amount");
    // These totals come from the header and are not added up from the lines, so rounding in the
    // items does not reach them.
    doc.el("SalesAmount", fixed(h.saleamo, d.amount));
    doc.el("FreeTaxSalesAmount", fixed(h.freeamo, d.amount));
    doc.el("ZeroTaxSalesAmount", fixed(h.zeroamo, d.amount));
    doc.el("TaxType", "9");
    // The stored rate is a percentage: 5 times 0.01 is written as 0.05. A rate of zero is written
    // as 0.05 too.
    doc.el("TaxRate",
           h.taxrate.isZero() ? QString("0.05") : fixed(h.taxrate * Decimal::fromDouble(0.01, 2), 2));
    doc.el("TaxAmount", fixed(h.tax3, d.amount));
    doc.el("TotalAmount", fixed(h.tamount, d.amount));
    w.writeEndElement();
    return doc.finish();
}

// A flat document with its elements directly under the root. InvoiceDate is the day of the sale;
// CancelDate and CancelTime come from the voiding (`brecpdate`, `btime`).
std::string cancelXml(const Seller& seller, const XmlSale& x) {
    Doc doc("CancelInvoice", "C0501");
    doc.el("CancelInvoiceNumber", qTrimmed(x.h.recpno));
    doc.el("InvoiceDate", ymd(x.h.tradedate));
    doc.el("BuyerId", buyer(x.h));
    doc.el("SellerId", qTrimmed(seller.idno));
    doc.el("CancelDate", ymd(x.brecpdate));
    doc.el("CancelTime", withSeconds(x.btime));
    doc.el("CancelReason", qTrimmed(x.badrem));
    doc.el("Remark");
    return doc.finish();
}

// `voided` picks the column: `btransmk` for the cancel message, `transmk` for the issue. Without
// `recpno` the document number alone finds the row. With it, the row must still carry that invoice
// number and the matching void state, so one voided or renumbered in the meantime is not marked.
int64_t markTransferred(db::Database& db, InvoiceDocument kind, const std::string& number, bool voided,
                        const std::string& recpno) {
    const std::string key(cp950::rtrim(number));
    const bool topUp = kind == InvoiceDocument::TopUp;
    if (recpno.empty()) {
        if (topUp)
            return voided ? db.execute(
                                R"(UPDATE "PREOUT" SET "btransmk" = 1 WHERE "_del" = 0 AND "cashino" = ?)",
                                {key})
                          : db.execute(
                                R"(UPDATE "PREOUT" SET "transmk" = 1 WHERE "_del" = 0 AND "cashino" = ?)",
                                {key});
        return voided
                   ? db.execute(R"(UPDATE "OUTP" SET "btransmk" = 1 WHERE "_del" = 0 AND "tradeno" = ?)",
                                {key})
                   : db.execute(R"(UPDATE "OUTP" SET "transmk" = 1 WHERE "_del" = 0 AND "tradeno" = ?)",
                                {key});
    }
    // Document number first, then invoice number, the order of the placeholders in all four
    // statements below. The invoice number is trimmed because the column is trimmed in the
    // comparison.
    const db::SqlParams p{key, std::string(cp950::trim(recpno))};
    if (topUp)
        return voided ? db.execute(
                            R"(UPDATE "PREOUT"
                               SET "btransmk" = 1
                               WHERE "_del" = 0 AND "cashino" = ? AND "outmark" = 1 AND TRIM("recpno") = ?)",
                            p)
                      : db.execute(
                            R"(UPDATE "PREOUT"
                               SET "transmk" = 1
                               WHERE "_del" = 0 AND "cashino" = ? AND "outmark" <> 1 AND TRIM("recpno") = ?)",
                            p);
    return voided ? db.execute(
                        R"(UPDATE "OUTP"
                           SET "btransmk" = 1
                           WHERE "_del" = 0 AND "tradeno" = ? AND "outmark" = 1 AND TRIM("recpno") = ?)",
                        p)
                  : db.execute(
                        R"(UPDATE "OUTP"
                           SET "transmk" = 1
                           WHERE "_del" = 0 AND "tradeno" = ? AND "outmark" <> 1 AND TRIM("recpno") = ?)",
                        p);
}

XmlWrite writeInvoiceXml(db::Database& db, InvoiceDocument kind, const std::string& number,
                         const std::string& type, const Decimals& d, const XmlFolders& folders,
                         const std::string& workDir) {
    XmlWrite out;
    // An unknown type leaves before anything is read, with the result as XmlWrite starts out and
    // no path.
    if (type != "C0401" && type != "C0501") return out;
    const Seller seller = firstSeller(db);
    // Both messages carry the seller's number, so without one no file is written.
    if (cp950::trim(seller.idno).empty()) {
        out.result = XmlWrite::Result::NoSellerId;
        return out;
    }
    const std::optional<XmlSale> doc = readXmlDocument(db, kind, std::string(cp950::trim(number)));
    if (!doc) {
        out.result = XmlWrite::Result::NoDocument;
        return out;
    }
    const bool issue = type == "C0401";
    const std::string folder = issue ? folders.issue : folders.cancel;
    // The type in front keeps the two messages of one invoice apart: C0401_v31_AB12345678.xml and
    // C0501_v31_AB12345678.xml. Writing the same message to the same folder again replaces the
    // file.
    const std::string name = type + "_v31_" + std::string(cp950::trim(doc->h.recpno)) + ".xml";
    out.path = files::fileInFolder(folder, name, workDir).string();
    // The empty path is tested first, so no write is tried without a place to write to. `out.path`
    // stays set when the write fails, so the caller can name the file.
    out.result = !out.path.empty() && writeFile(out.path, issue ? issueXml(seller, *doc, d) : cancelXml(seller, *doc))
                     ? XmlWrite::Result::Written
                     : XmlWrite::Result::CannotWrite;
    return out;
}

// For callers that need just done or not done: a missing seller number, a missing sale and a
// failed write all give "0".
std::string recptranxml(db::Database& db, const std::string& tradeno, const std::string& type,
                        const Decimals& d, const XmlFolders& folders, const std::string& workDir) {
    return writeInvoiceXml(db, InvoiceDocument::Sale, tradeno, type, d, folders, workDir).result ==
                   XmlWrite::Result::Written
               ? "1"
               : "0";
}

}  // namespace hd::invoices
