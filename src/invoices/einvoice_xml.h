#pragma once
// The e-invoice XML files of the government's message format 3.1: the issue message C0401 and the
// cancel message C0501 of one sale (recptranxml), written as one line of UTF-8 with its mark.
#include <optional>
#include <string>

#include "invoices/sale_data.h"
#include "platform/db/database.h"

class QString;
class QXmlStreamWriter;

namespace hd::invoices {

// One element of a message; an empty value still gives a start and an end tag (never <a/>).
void writeElement(QXmlStreamWriter& w, const QString& name, const QString& value);

// The folders of the two files, each put directly in front of the file name ("" is the working
// folder): string 6 positions 149-188 ("發票開立(C0401)") and 189-228 ("發票作廢(C0501)").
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
// The live sale `tradeno` with its lines (in line order), its member's name; nullopt without one.
std::optional<XmlSale> readXmlSale(db::Database& db, const std::string& tradeno);
// The documents, as they are written (after the byte-order mark).
std::string issueXml(const Seller& seller, const XmlSale& sale, const Decimals& d);
std::string cancelXml(const Seller& seller, const XmlSale& sale);

// Writes the file of `type` ("C0401" issue, "C0501" cancel) of sale `tradeno`: "1" when written,
// "0" when nothing was (no seller business number, no such sale, another type, a folder that
// cannot be written). `decimals`: quantities, prices and amounts of the caller.
std::string recptranxml(db::Database& db, const std::string& tradeno, const std::string& type,
                        const Decimals& d, const XmlFolders& folders, const std::string& workDir);

}  // namespace hd::invoices
