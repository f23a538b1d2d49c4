/*
 * Turns style sheets written with palette names into sheets Qt can read. `css()` copies a sheet
 * and asks `paletteColour()` for the colour at each `@`; the named styles pass fixed sheets
 * through it and join pixel sizes on outside. No state is kept, so a result depends on the
 * arguments and the palette alone.
 */
#include "ui/style.h"

#include <cctype>

namespace hd::ui {

QString paletteColour(std::string_view name) {
    for (const PaletteColour& c : kPalette)
        if (c.name == name) return QString::fromLatin1(c.value.data(), static_cast<qsizetype>(c.value.size()));
    return {};
}

QString css(std::string_view sheet) {
    QString out;
    size_t i = 0;
    // With "color:@heading;" `at` is 6 and `end` 14: "color:" and "#1f4f6b" are written, and the
    // ";" follows after the loop.
    while (i < sheet.size()) {
        const size_t at = sheet.find('@', i);
        if (at == std::string_view::npos) break;
        size_t end = at + 1;
        while (end < sheet.size() && (std::isalnum(static_cast<unsigned char>(sheet[end])) || sheet[end] == '_')) ++end;
        const QString colour = paletteColour(sheet.substr(at + 1, end - at - 1));
        out += QString::fromUtf8(sheet.data() + i, static_cast<qsizetype>(at - i));
        // A lone `@` gives an empty name, which no palette entry has, so it stays too.
        out += colour.isEmpty() ? QString::fromUtf8(sheet.data() + at, static_cast<qsizetype>(end - at)) : colour;
        i = end;
    }
    out += QString::fromUtf8(sheet.data() + i, static_cast<qsizetype>(sheet.size() - i));
    return out;
}

QString headingStyle(int px) {
    const QString size = px > 0 ? QString("font-size:%1px;").arg(px) : QString();
    return size + css("font-weight:bold;color:@heading;");
}

QString confirmButtonStyle() {
    return css("background:@confirm;color:white;");
}

QString cancelButtonStyle() {
    return css("background:@cancel;color:white;");
}

QString totalStyle(bool change) {
    return css(change ? "QLineEdit{background:@totalGround;color:@changeInk;border:2px solid @totalFrame;}"
                      : "QLineEdit{background:@totalGround;color:@totalInk;border:2px solid @totalFrame;}");
}

QString fieldStyle(int px, int padding) {
    const QString size = px > 0 ? QString("font-size:%1px;").arg(px) : QString();
    return size + css("background:@fieldGround;border:1px solid @fieldFrame;padding:") + QString("%1px;").arg(padding);
}

}  // namespace hd::ui
