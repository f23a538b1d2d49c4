#pragma once
// The e-invoice XML files of the government's message format 3.1: the issue message C0401 and the
// cancel message C0501 of one sale or top-up, written as one line of UTF-8 with its mark. Only
// these two messages of format 3.1 are written; the platform's later formats are not.
#include <optional>
#include <string>
#include <string_view>

#include "invoices/sale_data.h"
#include "platform/db/database.h"

class QString;
class QXmlStreamWriter;

namespace hd::invoices {

// One element of a message; an empty value still gives a start and an end tag (never <a/>).
void writeElement(QXmlStreamWriter& w, const QString& name, const QString& value);

// The folders of the two files, each joined with the file name as a path (files::fileInFolder: ""
// is the working folder, a separator at the end or none alike): string 6 positions 149-188
// ("發票開立(C0401)") and 189-228 ("發票作廢(C0501)").
struct XmlFolders {
    std::string issue, cancel;
    static XmlFolders fromSettings();
};

// What the issue and cancel messages need of a sale beyond its header.
struct XmlSale {
    SaleHeader h;
    std::vector<SaleLine> lines;
    std::string ctmname;  // the member's name, "" without a member row
    int prtmark = 0, outmark = 0, donamark = 0;
    Date brecpdate;
    std::string btime, badrem;
};
// The two kinds of document that carry an e-invoice: a sale (OUTP, by tradeno) and a prepaid top-up
// (PREOUT, by cashino). Both routes of the transmission read either into an XmlSale and send it
// through the same messages; each kind keeps its own transferred marks (transmk, btransmk).
enum class InvoiceDocument { Sale, TopUp };
// The document type of a list row: "銷貨" a sale, "預收" a top-up.
InvoiceDocument documentOfType(std::string_view ttype);

// The live sale `tradeno` with its lines (in line order), its member's name; nullopt without one.
std::optional<XmlSale> readXmlSale(db::Database& db, const std::string& tradeno);
// The live top-up `cashino` as an invoice of one line: the amount paid (the bonus is never
// invoiced), the line the top-up stored (its text, else the item name of 5/123; quantity 1 at
// tax2price), the buyer ctmidno, the tax rate in force, donated when it has a donation code.
std::optional<XmlSale> readXmlTopUp(db::Database& db, const std::string& cashino);
std::optional<XmlSale> readXmlDocument(db::Database& db, InvoiceDocument kind, const std::string& number);
// The documents, as they are written (after the byte-order mark).
std::string issueXml(const Seller& seller, const XmlSale& sale, const Decimals& d);
std::string cancelXml(const Seller& seller, const XmlSale& sale);

// Sets the document's transferred mark: transmk for the issue, btransmk (`voided`) for the cancel.
// With `recpno`, only while the document is still of that state and holds that invoice number.
// Returns the rows marked.
int64_t markTransferred(db::Database& db, InvoiceDocument kind, const std::string& number, bool voided,
                        const std::string& recpno = {});

// What writing one file came to, and where it went (or would have gone).
struct XmlWrite {
    enum class Result { Written, NoSellerId, NoDocument, CannotWrite, OtherType };
    Result result = Result::OtherType;
    std::string path;  // the file: the folder (or the working folder) and its name
};
// Writes the file of `type` ("C0401" issue, "C0501" cancel) of the document: its seller the first
// COMPANY row, whose business number must not be blank. `decimals`: quantities, prices and amounts
// of the caller.
XmlWrite writeInvoiceXml(db::Database& db, InvoiceDocument kind, const std::string& number,
                         const std::string& type, const Decimals& d, const XmlFolders& folders,
                         const std::string& workDir);
// The same for sale `tradeno`: "1" when written, "0" when nothing was.
std::string recptranxml(db::Database& db, const std::string& tradeno, const std::string& type,
                        const Decimals& d, const XmlFolders& folders, const std::string& workDir);

}  // namespace hd::invoices
