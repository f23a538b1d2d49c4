#pragma once
// One laid-out page: what to draw, where, in millimetres from the paper's top-left corner. The
// renderer builds pages; printers, PDF, pictures, HTML, text and the report document draw them.
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

#include "platform/report/layout.h"

namespace hd::report {

struct PageItem {
    enum class Kind : quint8 { Text, Line, Box, Image, Bars };
    Kind kind = Kind::Text;
    QRectF rect;  // mm; a line runs from topLeft to bottomRight
    // Text (and the text under a barcode).
    QString text;
    FontSpec font;  // family and size always set
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Middle;
    bool wrap = false;
    bool border = false;
    QColor color = Qt::black;
    QColor fill;  // box
    double pen = 0.2;  // mm
    // Image.
    QImage image;
    bool keepAspect = true;
    // Bars of a QR code or barcode, in mm on the page.
    std::vector<QRectF> bars;
};

struct Page {
    int number = 0;  // 1-based, in the whole report
    QSizeF sizeMm;
    std::vector<PageItem> items;
};

}  // namespace hd::report
