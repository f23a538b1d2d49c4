/*
 * Turns data into filled rectangles scaled to a unit box, so a caller can stretch them to any size
 * and take the true proportions from `aspect`. The QR path reads libqrencode's module grid and
 * joins dark neighbours in a row; the barcode path maps a layout name to a zint number, lets zint
 * build its vector drawing and rescales that. Either path reports failure through `error`, with
 * `bars` left empty.
 */
#include "platform/report/codes.h"

#include <qrencode.h>
#include <zint.h>

#include <memory>

namespace hd::report {

namespace {

struct Symbology {
    const char* name;
    int id;
};

// The symbologies a site is likely to need: goods, member cards, the e-invoice proof (code39).
const Symbology kSymbologies[] = {
    {"code128", BARCODE_CODE128},  {"code39", BARCODE_CODE39},   {"code93", BARCODE_CODE93},
    {"ean13", BARCODE_EANX},       {"ean8", BARCODE_EANX},       {"upca", BARCODE_UPCA},
    {"itf", BARCODE_C25INTER},     {"itf14", BARCODE_ITF14},     {"codabar", BARCODE_CODABAR},
    {"pdf417", BARCODE_PDF417},    {"datamatrix", BARCODE_DATAMATRIX},
};

}  // namespace

// Case is ignored, and a name may share its number with another: "EAN13" and "ean8" both give
// BARCODE_EANX, leaving zint to tell them apart by the digits.
std::optional<int> symbologyId(const QString& name) {
    for (const auto& s : kSymbologies)
        if (name.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0) return s.id;
    return std::nullopt;
}

QStringList symbologyNames() {
    QStringList out;
    for (const auto& s : kSymbologies) out << QString::fromLatin1(s.name);
    return out;
}

CodeBars qrCodeBars(const QByteArray& data, char level) {
    CodeBars out;
    if (data.isEmpty()) {
        out.error = "QR code: no data";
        return out;
    }
    // The encoder takes a C string and would stop at the first zero byte, silently dropping the
    // rest.
    if (data.contains('\0')) {
        out.error = "QR code: the data holds a zero byte";
        return out;
    }
    // Any level other than 'L', 'Q' or 'H' stays at M, including lower-case letters.
    QRecLevel lv = QR_ECLEVEL_M;
    switch (level) {
        case 'L': lv = QR_ECLEVEL_L; break;
        case 'Q': lv = QR_ECLEVEL_Q; break;
        case 'H': lv = QR_ECLEVEL_H; break;
        default: break;
    }
    // Version 0 lets the library pick the smallest symbol that holds the data; the deleter frees
    // it on every return.
    std::unique_ptr<QRcode, void (*)(QRcode*)> code(QRcode_encodeString8bit(data.constData(), 0, lv),
                                                    QRcode_free);
    if (!code) {
        out.error = QString("QR code: %1 bytes do not fit a QR code").arg(data.size());
        return out;
    }
    const int n = code->width;
    const double m = 1.0 / n;
    for (int r = 0; r < n; ++r) {
        int c = 0;
        while (c < n) {
            // Only the lowest bit of a module byte says dark or light; the other bits carry the
            // module's role.
            if (!(code->data[r * n + c] & 1)) {
                ++c;
                continue;
            }
            int e = c;
            while (e < n && (code->data[r * n + e] & 1)) ++e;
            // One rectangle per dark run: in a 21-module code, columns 0 to 6 of row 0 give c = 0
            // and e = 7, so a bar 7/21 wide and 1/21 high. Merging also avoids hairline gaps
            // between neighbours.
            out.bars.emplace_back(c * m, r * m, (e - c) * m, m);
            c = e;
        }
    }
    out.aspect = 1;
    return out;
}

CodeBars barcodeBars(const QString& symbology, const QString& text) {
    CodeBars out;
    auto id = symbologyId(symbology);
    if (!id) {
        out.error = QString("barcode: unknown type '%1'").arg(symbology);
        return out;
    }
    if (text.isEmpty()) {
        out.error = "barcode: no data";
        return out;
    }
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> sym(ZBarcode_Create(), ZBarcode_Delete);
    if (!sym) {
        out.error = "barcode: out of memory";
        return out;
    }
    sym->symbology = *id;
    sym->input_mode = UNICODE_MODE;
    sym->show_hrt = 0;  // the renderer prints the text itself, in the layout's font
    sym->whitespace_width = 0;
    sym->border_width = 0;
    const QByteArray utf8 = text.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(
        sym.get(), reinterpret_cast<const unsigned char*>(utf8.constData()), utf8.size(), 0);
    // Codes below ZINT_ERROR are warnings that still come with a usable symbol, so they are not
    // treated as failures.
    if (rc >= ZINT_ERROR || !sym->vector) {
        out.error = QString("barcode %1: %2").arg(symbology, QString::fromLatin1(sym->errtxt));
        return out;
    }
    const zint_vector* v = sym->vector;
    if (v->width <= 0 || v->height <= 0) {
        out.error = QString("barcode %1: empty symbol").arg(symbology);
        return out;
    }
    // The bars alone (no text was asked for): their extent is the symbol.
    double minY = v->height, maxY = 0;
    for (const zint_vector_rect* r = v->rectangles; r; r = r->next) {
        minY = std::min<double>(minY, r->y);
        maxY = std::max<double>(maxY, r->y + r->height);
    }
    // Without rectangles minY is still the full height and maxY still 0; falling back to the whole
    // drawing keeps h above zero for the divisions below.
    if (maxY <= minY) {
        minY = 0;
        maxY = v->height;
    }
    const double h = maxY - minY;
    for (const zint_vector_rect* r = v->rectangles; r; r = r->next) {
        if (r->colour > 0 && r->colour != 7) continue;  // only the foreground (and black) bars
        // Measured from the topmost bar: in a drawing 200 wide with bars from y 10 to 100, a bar
        // at x 20, 4 wide and 90 high, becomes (0.1, 0, 0.02, 1), and the aspect is 200 / 90.
        out.bars.emplace_back(r->x / v->width, (r->y - minY) / h, r->width / v->width, r->height / h);
    }
    out.aspect = v->width / h;
    return out;
}

}  // namespace hd::report
