#pragma once
// Draws laid-out pages with QPainter: on printers, PDF writers, pictures and preview widgets.
#include <QHash>
#include <QPainter>
#include <QRectF>
#include <memory>

#include "platform/report/page.h"

namespace hd::report {

class PagePainter {
public:
    PagePainter();
    ~PagePainter();

    // Draws the page with its top-left paper corner at `origin` (device pixels) on a device of
    // `dpiX` x `dpiY` pixels per inch.
    void paint(QPainter& p, const Page& page, double dpiX, double dpiY, QPointF origin = QPointF());
    // Draws the page scaled into `target` (device pixels), for previews and thumbnails.
    void paint(QPainter& p, const Page& page, const QRectF& target);

private:
    struct Fonts;
    std::unique_ptr<Fonts> fonts_;
};

// The page drawn on a white picture of `dpi` pixels per inch.
QImage pageImage(const Page& page, int dpi);

// The font of a text item as Qt takes it; no shaping (the text of PDFs stays searchable, and
// the scripts a report prints need none).
QFont reportFont(const FontSpec& spec);

}  // namespace hd::report
