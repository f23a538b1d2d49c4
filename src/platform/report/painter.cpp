/*
 * Draws laid-out pages, measured in millimetres, on a QPainter by converting them to device
 * pixels. Fitting a page into a rectangle and making a picture of it both come down to the same
 * routine, which takes two resolutions and an origin. That routine gets its fonts and metrics from
 * a small cache owned by the painter object, so drawing several pages with one object saves
 * lookups. Items are drawn in list order, so a later one covers an earlier one.
 */
#include "platform/report/painter.h"

#include <QFontMetricsF>
#include <QPaintDevice>

#include <optional>

namespace hd::report {

QFont reportFont(const FontSpec& spec) {
    QFont f(spec.family.isEmpty() ? QString(kDefaultFontFamily) : spec.family);
    f.setPointSizeF(spec.size > 0 ? spec.size : 10);
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferNoShaping | QFont::PreferAntialias));
    // Fall back on the Chinese family for characters the chosen family lacks.
    f.setFamilies({f.family(), QString(kDefaultFontFamily)});
    return f;
}

// The last fonts used, with their metrics on the current device: text items repeat a few fonts.
struct PagePainter::Fonts {
    struct Entry {
        FontSpec spec;
        double scale = 0;
        const QPaintDevice* device = nullptr;
        QFont font;
        std::optional<QFontMetricsF> metrics;
    };
    // Oldest first: get() appends at the back and drops from the front; a hit does not move its
    // entry.
    std::vector<Entry> entries;

    // The reference points into the vector, so it holds only until the next call, which may erase
    // or append.
    Entry& get(const FontSpec& s, double scale, const QPaintDevice* dev) {
        for (auto& e : entries)
            if (e.device == dev && e.scale == scale && e.spec.size == s.size && e.spec.bold == s.bold &&
                e.spec.italic == s.italic && e.spec.underline == s.underline && e.spec.family == s.family)
                return e;
        if (entries.size() >= 16) entries.erase(entries.begin());
        Entry e;
        e.spec = s;
        e.scale = scale;
        e.device = dev;
        // Only this copy is scaled; the key keeps the size asked for. The default goes in before
        // the scaling: size 0 at scale 2 gives 20 points, while a 0 passed on would come back from
        // reportFont as an unscaled 10.
        FontSpec sized = s;
        sized.size = (s.size > 0 ? s.size : 10) * scale;
        e.font = reportFont(sized);
        e.metrics.emplace(e.font, const_cast<QPaintDevice*>(dev));
        entries.push_back(std::move(e));
        return entries.back();
    }
};

QImage pageImage(const Page& page, int dpi) {
    dpi = std::clamp(dpi, 10, 1200);
    // A4 at 150 dpi gives 1240 x 1754 pixels. The minimum of one pixel keeps an empty page size
    // from making a null image.
    QImage img(std::max(1, qRound(page.sizeMm.width() / 25.4 * dpi)), std::max(1, qRound(page.sizeMm.height() / 25.4 * dpi)),
               QImage::Format_RGB32);
    // paint() divides the dpi by the picture's own logical resolution, which Qt derives from these
    // values, so the font scale comes out as 1.
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    PagePainter pp;
    pp.paint(p, page, dpi, dpi);
    p.end();
    return img;
}

PagePainter::PagePainter() : fonts_(std::make_unique<Fonts>()) {}
PagePainter::~PagePainter() = default;

void PagePainter::paint(QPainter& p, const Page& page, const QRectF& target) {
    if (page.sizeMm.isEmpty()) return;
    // The axes are scaled separately, so a target of other proportions stretches the page. A 210
    // mm page in 420 pixels has 2 pixels per mm, passed on as 50.8 dpi.
    const double sx = target.width() / page.sizeMm.width();
    const double sy = target.height() / page.sizeMm.height();
    paint(p, page, sx * 25.4, sy * 25.4, target.topLeft());
}

void PagePainter::paint(QPainter& p, const Page& page, double dpiX, double dpiY, QPointF origin) {
    const double sx = dpiX / 25.4, sy = dpiY / 25.4;  // device pixels per mm
    auto map = [&](const QRectF& r) {
        return QRectF(origin.x() + r.left() * sx, origin.y() + r.top() * sy, r.width() * sx, r.height() * sy);
    };
    const QPaintDevice* dev = p.device();
    // Qt sizes point fonts by the device's own resolution; scale when drawing at another.
    const double devDpi = dev ? dev->logicalDpiY() : 96;
    // Drawing at 300 dpi on a device that reports 96 gives 3.125, so a 10 point font is set at
    // 31.25.
    const double fontScale = devDpi > 0 ? dpiY / devDpi : 1;

    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const PageItem& it : page.items) {
        const QRectF r = map(it.rect);
        // Thin pens keep at least half a pixel; 0.2 mm at 150 dpi is about 1.2 pixels.
        const double penPx = std::max(it.pen * sx, 0.5);
        switch (it.kind) {
            case PageItem::Kind::Text: {
                auto& f = fonts_->get(it.font, fontScale, dev);
                p.setFont(f.font);
                p.setPen(it.color);
                int flags = 0;
                flags |= it.align == HAlign::Left ? Qt::AlignLeft : it.align == HAlign::Center ? Qt::AlignHCenter : Qt::AlignRight;
                flags |= it.valign == VAlign::Top ? Qt::AlignTop : it.valign == VAlign::Middle ? Qt::AlignVCenter : Qt::AlignBottom;
                if (it.wrap) {
                    // The inner save and restore confine the clip to this text.
                    p.save();
                    p.setClipRect(r);
                    p.drawText(r, flags | Qt::TextWordWrap, it.text);
                    p.restore();
                } else {
                    QString s = it.text;
                    s.replace('\n', ' ');
                    // A text longer than its box is cut, so that columns never run into each other.
                    if (f.metrics->horizontalAdvance(s) > r.width() + 0.5) {
                        // Finds the longest prefix that fits. The middle is rounded up because lo
                        // = mid must move forward: with lo 3 and hi 4, rounding down would try 3
                        // for ever.
                        qsizetype lo = 0, hi = s.size();
                        while (lo < hi) {
                            const qsizetype mid = (lo + hi + 1) / 2;
                            if (f.metrics->horizontalAdvance(s.left(mid)) <= r.width() + 0.5)
                                lo = mid;
                            else
                                hi = mid - 1;
                        }
                        // The cut may fall inside a surrogate pair; the lone first half goes too.
                        if (lo > 0 && s[lo - 1].isHighSurrogate()) --lo;
                        s = s.left(lo);
                    }
                    p.drawText(r, flags | Qt::TextSingleLine | Qt::TextDontClip, s);
                }
                if (it.border) {
                    p.setPen(QPen(it.color, penPx));
                    p.setBrush(Qt::NoBrush);
                    p.drawRect(r);
                }
                break;
            }
            case PageItem::Kind::Line:
                p.setPen(QPen(it.color, penPx, Qt::SolidLine, Qt::FlatCap));
                p.drawLine(r.topLeft(), r.bottomRight());
                break;
            case PageItem::Kind::Box:
                if (it.fill.isValid()) p.fillRect(r, it.fill);
                // Tested on the item's own width, since penPx is never 0 and would outline a box
                // that wants no outline.
                if (it.pen > 0) {
                    p.setPen(QPen(it.color, penPx));
                    p.setBrush(Qt::NoBrush);
                    p.drawRect(r);
                }
                break;
            case PageItem::Kind::Image: {
                if (!it.image.isNull()) {
                    QRectF t = r;
                    if (it.keepAspect && it.image.width() > 0 && it.image.height() > 0) {
                        // A 200 x 100 picture in a 50 x 50 box becomes 50 x 25, placed 12.5 below
                        // the top.
                        QSizeF s = QSizeF(it.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                        t = QRectF(r.left() + (r.width() - s.width()) / 2, r.top() + (r.height() - s.height()) / 2,
                                   s.width(), s.height());
                    }
                    p.drawImage(t, it.image);
                }
                if (it.border) {
                    p.setPen(QPen(it.color, penPx));
                    p.setBrush(Qt::NoBrush);
                    p.drawRect(r);
                }
                break;
            }
            case PageItem::Kind::Bars: {
                p.setPen(Qt::NoPen);
                p.setBrush(it.color);
                // Smoothed edges would leave grey seams between touching bars; smoothing is
                // switched on again for the items that follow.
                p.setRenderHint(QPainter::Antialiasing, false);
                for (const QRectF& b : it.bars) p.drawRect(map(b));
                p.setRenderHint(QPainter::Antialiasing, true);
                break;
            }
        }
    }
    p.restore();
}

}  // namespace hd::report
