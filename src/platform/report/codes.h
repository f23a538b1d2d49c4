#pragma once
// QR codes (libqrencode) and barcodes (zint) as filled rectangles, so that every output draws
// them as vectors: sharp on paper and in PDF, exact in pictures.
#include <QByteArray>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace hd::report {

struct CodeBars {
    std::vector<QRectF> bars;  // in a unit box: x and y from 0 to 1
    double aspect = 1;         // natural width / height of the symbol
    QString error;             // set when the data cannot be encoded; `bars` is then empty
};

// QR code of the bytes, error correction 'L', 'M', 'Q' or 'H'; modules are merged into runs.
CodeBars qrCodeBars(const QByteArray& data, char level);
// A one-dimensional (or stacked) symbol by its name in layouts: code128, code39, ean13 …
CodeBars barcodeBars(const QString& symbology, const QString& text);

std::optional<int> symbologyId(const QString& name);  // the zint symbology number
QStringList symbologyNames();

}  // namespace hd::report
