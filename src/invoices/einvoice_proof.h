#pragma once
// The e-invoice proof of a saved sale and its invoice QR payload, laid out as the tax authority's
// published e-invoice proof format fixes it: a one-dimensional barcode of 19 characters, and two QR
// codes, the left one with a head of 77 characters, the counters and the first item, the right one
// "**" and the next items. Texts are Big5 bytes in the codes; amounts are whole dollars in hex.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/outcome.h"
#include "invoices/invoice_print.h"
#include "invoices/sale_data.h"
#include "platform/db/session.h"
#include "platform/report/renderer.h"

namespace hd::invoices {

// The initialisation vector of the encrypted field, as the e-invoice platform publishes it.
inline constexpr std::string_view kQrIv = "Dt8lyToo17X/XkXaQvihuA==";

// The QR key (6/3) is the 32 hex digits the e-invoice platform's key tool gives (AES-128).
bool isQrKey(std::string_view key);
// The encrypted field: the invoice number and the random code, AES-128-CBC with PKCS#7 padding
// under the key, in Base64 (24 characters). nullopt when the key is not 32 hex digits.
std::optional<std::string> qrEncrypt(std::string_view recpno, std::string_view chkcode, std::string_view key);

// An amount as 8 upper-case hex digits of whole dollars (rounded half away from zero).
std::string hexAmount(const Decimal& amount);

struct ProofPeriod {
    std::string brecpmoth, erecpmoth;  // blank without an allocation in use
};

struct ProofPayload {
    std::string barcode;   // the code 39 text
    std::string qr1, qr2;  // UTF-8; the codes hold them in Big5 (big5())
    int written = 0;       // items in the two codes
    int items = 0;         // items of the invoice (lines with a quantity)
};

// The payload of the sale: pure function of the sale, its lines, the seller (the first COMPANY row),
// the period and the encrypted field. Lines of quantity 0 are passed over; the first item goes into
// QR 1, the next four into QR 2.
ProofPayload proofPayload(const SaleHeader& sale, const std::vector<SaleLine>& lines, const Seller& seller,
                          const ProofPeriod& period, std::string_view encrypted, const Decimals& decimals);

QByteArray big5(std::string_view utf8);

// A QR code of the bytes as a PNG file: 8-bit mode, level L, margin 0, 4 pixels a module, at least
// `minVersion` (0: the smallest that holds them). "" when written, else why not.
QString writeQrPicture(const QByteArray& data, int minVersion, const QString& path);

// The two codes' pictures of a proof, drawn in a temporary folder of this print's own under the
// temporary folder (the system's, shared by every program on the machine), removed with the object:
// another station printing the same number at once neither overwrites nor removes them.
struct ProofPictures {
    std::unique_ptr<QTemporaryDir> folder;
    QString left, right;  // the files the layouts are given
    QString error;        // "" when both are drawn, else why not
};
ProofPictures drawProofPictures(const ProofPayload& payload, const std::string& recpno);

// A sale kept on a carrier or donated prints no proof.
bool proofWanted(const SaleHeader& sale);

// The values the proof layouts read beside the lines; among them cReprint, "補印" when the sale's
// proof already went to paper (prtmark 1: this print is a second one), else blank.
report::Values proofValues(const SaleHeader& sale, const Seller& seller, const ProofPeriod& period,
                           const ProofPayload& payload, const QString& qrFile1, const QString& qrFile2,
                           const Decimals& decimals);

// The period a proof shows: that of the allocation in use when it serves the sale's month (as at the
// checkout), else the two-month period of the sale's date (a proof printed again after the period
// changed).
ProofPeriod proofPeriodOf(db::Database& db, const SaleHeader& sale);

// The proof's documents: rprecpe1 (a buyer with a business number) or rprecpe21 and, with 6/93 '1',
// its detail slip rprecpe22, each to the printer 6/53 when named (invoice_print.h).
std::vector<Document> proofDocuments(bool buyerIdno);

// Why no proof can be drawn without a QR key, with the key's place on its second line.
std::string qrKeyRefusal();

// The print step of a saved sale (the current rows of OUTP_V and its lines): the payload, the two
// pictures in the temporary folder, the proof's documents (printDocument: to their printer, or
// without one to the preview, `tell` told so once); then `prtmark` 1 when it went to paper. The
// pictures are erased afterwards. A failure leaves `prtmark` 0 and is a no with what to say (kind W,
// "電子發票證明聯列印失敗:" and why, the setting to mend on the second line).
core::Reply printProof(db::DataSession& s, db::Cursor& outp_v, db::Cursor& opitem_v, const core::Tell& tell);

}  // namespace hd::invoices
