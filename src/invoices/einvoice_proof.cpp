/*
 * Turns a saved sale into its printed e-invoice proof. printProof drives the work: it reads the
 * sale, its lines and the seller, encrypts the number and random code, builds the payload texts,
 * draws the two QR pictures, copies the lines for the layouts and prints each document with one
 * shared set of values. The payload stays UTF-8 until a picture is drawn; Big5 is made at that
 * point. prtmark is written last, so an earlier return leaves it as it was. The picture folder and
 * the line copy belong to local objects and go with them on each return path.
 */
#include "invoices/einvoice_proof.h"

#include <openssl/evp.h>
#include <qrencode.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "core/globals.h"
#include "core/named/advanced.h"
#include "core/tables.h"
#include "invoices/invoice_menu.h"
#include "invoices/invoice_print.h"
#include "invoices/recpseq.h"
#include "platform/report/row_source.h"
#include "platform/text/cp950.h"
#include "platform/text/trimmed.h"

namespace hd::invoices {

namespace {

std::string twoDigits(int n) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", n);
    return b;
}

// Each field brings its own colon in front, so items can be joined with no separator between them.
// With no decimals in force, "茶", quantity 2 and price 30 give ":茶:2:30".
std::string item(const SaleLine& l, const Decimals& d) {
    return ":" + trimmed(l.goodname2) + ":" + l.tradeqty.toString(d.qty) + ":" +
           l.tax2price.toString(d.unitPrice);
}

QVariant text(const std::string& s) {
    return layoutText(s);
}
QVariant money(const Decimal& d) {
    return layoutMoney(d);
}

// The pictures and the line copy go however the print ends.
struct ProofFiles {
    db::DataSession& s;
    // Empty until copyLines has run, so a return before that has nothing to erase. The pictures
    // are not handled here: their folder goes with the ProofPictures object.
    std::string lines;
    ~ProofFiles() {
        if (!lines.empty()) core::erasetemp(s, lines);
    }
};

// Puts the common prefix before refusals raised in this unit; a refusal from printDocument is
// passed on by printProof as it came.
core::Reply fail(const std::string& why) {
    return core::Reply::no(core::Outcome::warning("電子發票證明聯列印失敗:" + why));
}

}  // namespace

// An error returns at once with `error` set. `left` and `right` are just paths into the folder, so
// the caller has to keep the returned object alive until the last document is printed.
ProofPictures drawProofPictures(const ProofPayload& payload, const std::string& recpno) {
    ProofPictures p;
    const std::filesystem::path tmp = core::globals().tempDir();
    std::error_code ec;
    // With `ec` given, a failure does not throw here; it shows as an invalid temporary folder just
    // below.
    std::filesystem::create_directories(tmp, ec);
    p.folder = std::make_unique<QTemporaryDir>(QString::fromStdString((tmp / "hdproof-XXXXXX").string()));
    if (!p.folder->isValid()) {
        p.error = QString::fromStdString("暫存資料夾無法建立:" + tmp.string());
        return p;
    }
    // The number is the stem of both names: AB12345678 gives AB123456781.png and AB123456782.png.
    const QString stem = QString::fromStdString(trimmed(recpno));
    p.left = p.folder->filePath(stem + "1.png");
    p.right = p.folder->filePath(stem + "2.png");
    // The left code is at least version 6, as the tax authority's proof format asks.
    for (auto [bytes, version, file] :
         {std::tuple{big5(payload.qr1), 6, p.left}, std::tuple{big5(payload.qr2), 0, p.right}})
        if (QString err = writeQrPicture(bytes, version, file); !err.isEmpty()) {
            p.error = err;
            return p;
        }
    return p;
}

bool isQrKey(std::string_view key) {
    // Trimmed in the same way as in qrEncrypt, so the check and the cipher see the same 32
    // characters. isxdigit is undefined for negative values, hence the cast.
    const std::string_view k = cp950::trim(key);
    return k.size() == 32 && std::all_of(k.begin(), k.end(),
                                         [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

std::optional<std::string> qrEncrypt(std::string_view recpno, std::string_view chkcode,
                                     std::string_view key) {
    // Has to come first: the next statement takes 32 bytes from the trimmed key without looking at
    // its length.
    if (!isQrKey(key)) return std::nullopt;
    const QByteArray k = QByteArray::fromHex(QByteArray(cp950::trim(key).data(), 32));
    const QByteArray iv = QByteArray::fromBase64(QByteArray(kQrIv.data(), static_cast<int>(kQrIv.size())));
    // A number of 10 characters and a code of 4 make 14 bytes, padded to one 16-byte block, which
    // is 24 characters in Base64.
    const std::string plain = trimmed(recpno) + trimmed(chkcode);
    std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx || k.size() != 16 || iv.size() != 16) return std::nullopt;
    // PKCS#7 padding adds 1 to 16 bytes, so 16 beyond the plain text is enough for any length.
    std::string out(plain.size() + 16, '\0');
    int n = 0, tail = 0;
    const auto* kb = reinterpret_cast<const unsigned char*>(k.constData());
    const auto* ivb = reinterpret_cast<const unsigned char*>(iv.constData());
    auto* ob = reinterpret_cast<unsigned char*>(out.data());
    // Update writes complete blocks only and reports their size in `n`, 0 for 14 bytes; Final puts
    // the padded block behind them. That is why it writes at ob + n and the result is n + tail
    // long.
    if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, kb, ivb) != 1 ||
        EVP_EncryptUpdate(ctx.get(), ob, &n, reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), ob + n, &tail) != 1)
        return std::nullopt;
    out.resize(static_cast<size_t>(n + tail));
    return QByteArray(out.data(), static_cast<int>(out.size())).toBase64().toStdString();
}

std::string hexAmount(const Decimal& amount) {
    // The clamp keeps the field at eight digits, so what follows it in QR 1 does not shift: a
    // negative amount becomes 00000000, and 1050 becomes 0000041A.
    const long long whole = std::clamp(amount.round(0).toInt(), 0LL, 0xFFFFFFFFLL);
    char b[16];
    std::snprintf(b, sizeof b, "%08llX", whole);
    return b;
}

ProofPayload proofPayload(const SaleHeader& sale, const std::vector<SaleLine>& lines, const Seller& seller,
                          const ProofPeriod& period, std::string_view encrypted, const Decimals& d) {
    ProofPayload p;
    const Date& day = sale.tradedate;
    const std::string year = day.isEmpty() ? std::string() : std::to_string(day.rocYear());
    const std::string recpno = cp950::pad(cp950::trim(sale.recpno), 10);
    const std::string chkcode = cp950::pad(cp950::trim(sale.chkcode), 4);
    // The year is the sale's, the month the last two characters of the period's closing month. A
    // sale of May 113 in a period closing in "06" starts with 11306; with number and code that is
    // 3 + 2 + 10 + 4 = 19 characters.
    p.barcode = year + cp950::right(cp950::trim(period.erecpmoth), 2) + recpno + chkcode;

    // A buyer without a business number still fills the eight places, as the fields of QR 1 are
    // found by position.
    const std::string buyer =
        cp950::trim(sale.idno).empty() ? "00000000" : cp950::pad(cp950::trim(sale.idno), 8);
    // Seven characters for a three-digit year: 3 May 113 is 1130503, and a missing date is seven
    // zeros.
    const std::string date =
        day.isEmpty() ? std::string(7, '0') : year + twoDigits(day.month()) + twoDigits(day.day());
    std::string first, rest;
    for (const SaleLine& l : lines) {
        // Skipped before the count, so such a line takes no place in the codes. Of seven counted
        // lines, the first goes to QR 1, the second to fifth to QR 2, and the last two are just
        // counted: `written` is 5 and `items` 7.
        if (l.tradeqty.isZero()) continue;
        ++p.items;
        if (p.items == 1)
            first = item(l, d);
        else if (p.items <= 5)
            rest += item(l, d);
    }
    p.written = std::min(p.items, 5);
    // The order is the format. The head is 10 (number) + 7 (date) + 4 (code) + 8 + 8 (amounts
    // before tax and in total) + 8 (buyer) + 8 (seller) + 24 (encrypted) = 77 characters. `first`
    // begins with its own colon and so follows directly.
    p.qr1 = recpno + date + chkcode + hexAmount(sale.saleamo + sale.zeroamo + sale.freeamo) +
            hexAmount(sale.tamount) + buyer + cp950::pad(cp950::left(seller.idno, 8), 8) +
            std::string(encrypted) + ":**********:" + std::to_string(p.written) + ":" +
            std::to_string(p.items) + ":0" + first;
    // With a single item this code holds just the two asterisks.
    p.qr2 = "**" + rest;
    return p;
}

QByteArray big5(std::string_view utf8) {
    const std::string b = cp950::toCp950(utf8);
    return QByteArray(b.data(), static_cast<int>(b.size()));
}

QString writeQrPicture(const QByteArray& data, int minVersion, const QString& path) {
    std::unique_ptr<QRcode, void (*)(QRcode*)> code(
        QRcode_encodeData(static_cast<int>(data.size()),
                          reinterpret_cast<const unsigned char*>(data.constData()), minVersion, QR_ECLEVEL_L),
        QRcode_free);
    if (!code) return QString("QR碼資料過長(%1 bytes)").arg(data.size());
    // A module becomes a block of 4 by 4 pixels: a version 6 code has 41 modules a side and gives
    // a picture of 164 pixels.
    constexpr int kModule = 4;
    const int n = code->width;
    QImage img(n * kModule, n * kModule, QImage::Format_Grayscale8);
    img.fill(255);
    // Just the lowest bit of a module byte means black; the others describe the module's role, so
    // the byte must be masked. White is already there from the fill.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (code->data[y * n + x] & 1)
                for (int dy = 0; dy < kModule; ++dy)
                    std::fill_n(img.scanLine(y * kModule + dy) + x * kModule, kModule, uchar(0));
    if (!img.save(path, "PNG")) return QString("QR碼圖檔無法寫入:%1").arg(path);
    return {};
}

bool proofWanted(const SaleHeader& sale) {
    return cp950::trim(sale.loveid).empty() && cp950::trim(sale.carryid).empty();
}

// The keys are the names the layouts read, so odd spellings such as cNowaddresss have to change on
// both sides together.
report::Values proofValues(const SaleHeader& h, const Seller& seller, const ProofPeriod& period,
                           const ProofPayload& payload, const QString& qrFile1, const QString& qrFile2,
                           const Decimals& d) {
    report::Values v;
    v["cQrcodefile1"] = qrFile1;
    v["cQrcodefile2"] = qrFile2;
    v["cQrcode1"] = text(payload.qr1);  // for layouts that draw the codes themselves (codepage=big5)
    v["cQrcode2"] = text(payload.qr2);
    v["cBarcode"] = text(payload.barcode);
    v["cRecpno"] = text(h.recpno);
    v["cChkcode"] = text(h.chkcode);
    // A proof printed again says so, as the e-invoice rules ask of a second print.
    v["cReprint"] = text(h.prtmark != 0 ? "補印" : "");
    v["dTradedate"] = layoutDate(h.tradedate);
    v["cTradetime"] = text(trimmed(h.tradetime) + ":00");
    v["nTamount"] = money(h.tamount);
    v["nTax"] = money(h.tax3);
    v["nAmount"] = money(h.tamount - h.tax3);
    v["nSaleamo"] = money(h.saleamo);
    v["nZeroamo"] = money(h.zeroamo);
    v["nFreeamo"] = money(h.freeamo);
    v["cIdno"] = text(h.idno);
    v["cNowidno"] = text(seller.idno);
    v["cNowtitlename"] = text(seller.titlename);
    v["cNowtel1"] = text(seller.tel1);
    v["cNowaddresss"] = text(seller.addresss);
    v["cBrecpmoth"] = text(period.brecpmoth);
    v["cErecpmoth"] = text(period.erecpmoth);
    // Blank when crdpay is zero, even if crdno holds something.
    v["cLastcno"] = text(h.crdpay.isZero() ? std::string() : cp950::right(cp950::trim(h.crdno), 4));
    // For taxmark 2, what was charged above the invoice total is brought back to its amount before
    // tax: a difference of 105 at a rate of 5 gives 105 / 1.05 = 100. Other sales show 0.
    const Decimal tax2pay =
        h.taxmark == 2 ? ((h.taxamount - h.tamount) / (Decimal(1) + h.taxrate / 100)).round(d.unitPrice)
                       : Decimal(0);
    v["lnTax2pay"] = money(tax2pay);
    v["lcTradeno"] = text(h.tradeno);
    v["lcCtmno"] = text(h.ctmno);
    v["lcDeptno"] = text(h.deptno);
    v["lcSalesno"] = text(h.salesno);
    addPaymentValues(v, h);
    v["nChkrpno"] = money(seller.chkrpno);
    v["nRecpform"] = money(seller.recpform);
    v["lnTaxrate"] = money(h.taxrate);
    v["lcAddresss"] = text(h.addresss);
    v["lnTaxamount"] = money(h.taxamount);
    v["lnTax"] = money(h.tax);
    v["lnAmount"] = money(h.amount);
    v["lnTaxmark"] = money(Decimal(h.taxmark));
    return v;
}

// An allocation serves the sale when the sale's month is its first or its last one. A sale with an
// empty month takes the allocation's period unchecked, as there is nothing to compare.
ProofPeriod proofPeriodOf(db::Database& db, const SaleHeader& sale) {
    const std::string month = rocMonth(sale.tradedate);
    if (const auto a = readAllocation(db, allocationInUse(db, sale.machno)))
        if (month.empty() || trimmed(a->brecpmoth) == month || trimmed(a->erecpmoth) == month)
            return {a->brecpmoth, a->erecpmoth};
    // No allocation and no date: nothing to derive a period from, so both months stay blank.
    if (sale.tradedate.isEmpty()) return {};
    const InvoicePeriod p = invoicePeriodOf(sale.tradedate);
    return {p.brecpmoth, p.erecpmoth};
}

core::Reply printProof(db::DataSession& s, db::Cursor& outp_v, db::Cursor& opitem_v, const core::Tell& tell) {
    db::Database& db = s.db();
    const SaleHeader h = readSale(outp_v);
    if (!proofWanted(h)) return core::Reply::yes();
    const std::vector<SaleLine> lines = readLines(db, opitem_v);
    const Seller seller = firstSeller(db);
    const ProofPeriod period = proofPeriodOf(db, h);
    // The key is a secret: it goes into the cipher and nowhere else.
    const auto encrypted = qrEncrypt(h.recpno, h.chkcode, settings::einvoiceQrKey());
    if (!encrypted) return fail(qrKeyRefusal());
    const Decimals d = decimalsInForce();
    const ProofPayload payload = proofPayload(h, lines, seller, period, *encrypted, d);

    ProofFiles files{s, {}};
    // Held until the function returns, because the documents read the pictures through their
    // paths.
    const ProofPictures pictures = drawProofPictures(payload, h.recpno);
    if (!pictures.error.isEmpty()) return fail(pictures.error.toStdString());
    const QString &f1 = pictures.left, &f2 = pictures.right;

    files.lines = copyLines(s, opitem_v);
    const report::Values values = proofValues(h, seller, period, payload, f1, f2, d);
    bool printed = false;
    // A failed document ends the print with its own refusal before the mark is reached, also when
    // an earlier one came out.
    for (const Document& doc : proofDocuments(!cp950::trim(h.idno).empty())) {
        const DocumentPrint r = printDocument(s, files.lines, doc, values, tell);
        if (r.failed()) return core::Reply::no(r.said);
        printed = printed || r.printed;
    }
    // Marked printed only when it went to paper: a proof only looked at, or saved as a PDF, is not.
    if (!printed) return core::Reply::yes();
    // The paper is already out here, so a refused lock cannot take the print back; the message
    // therefore says that the mark alone is missing.
    core::HeldLock lock(db);
    if (!lock.begin()) return fail("證明聯已印出,列印註記無法存檔");
    db.execute(R"(UPDATE "OUTP" SET "prtmark" = 1 WHERE "_del" = 0 AND "tradeno" = ?)",
               {std::string(cp950::rtrim(h.tradeno))});
    lock.unlockdb();
    return core::Reply::yes();
}

std::string qrKeyRefusal() {
    return "QR碼加密金鑰須為電子發票平台金鑰工具產生的32位16進位數字\n" +
           settingLine(settings::named::einvoiceQrKey.e);
}

// The slip is the first document with caption and layout exchanged, so both go to the same
// printer. With a business number there is one document, whatever the setting for the lines says.
std::vector<Document> proofDocuments(bool buyerIdno) {
    Document doc{.caption = "電子發票證明聯",
                 .layout = buyerIdno ? "rprecpe1" : "rprecpe21",
                 .printer = settings::einvoicePrinter(),
                 .printerSetting = settings::named::einvoicePrinter.e};
    std::vector<Document> out{doc};
    if (!buyerIdno && settings::einvoiceLines()) {
        doc.caption = "電子發票明細";
        doc.layout = "rprecpe22";
        out.push_back(doc);
    }
    return out;
}

}  // namespace hd::invoices
