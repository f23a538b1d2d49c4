#pragma once
// The searchable text of the PDFs Qt writes. Qt's PDF writer gives each glyph of an embedded font
// the lowest code point that the font maps to it (the font's text map, ToUnicode). Chinese fonts
// draw many common ideographs with the glyph of a look-alike radical, so 入 日 小 用 頁 至 … come
// out of the PDF as ⼊ ⽇ ⼩ ⽤ ⾴ ⾄ …, and a search for 小計 finds nothing.
//
// While a PDF is written, DrawnText notes the characters drawn in each font; afterwards the text
// maps of the file are mended so that such a glyph reads as the character that was drawn:
//
//   DrawnText drawn;
//   for (const Item& item : page.items) drawn.add(item.font, item.text);  // as each is drawn
//   pdf.end();                                                            // the file is closed
//   mendPdfTextMaps(path, drawn.corrections(), &error);
#include <QHash>
#include <QString>
#include <memory>
#include <vector>

#include "platform/report/layout.h"

namespace hd::report {

class DrawnText {
public:
    DrawnText();
    ~DrawnText();
    DrawnText(DrawnText&&) noexcept;
    DrawnText& operator=(DrawnText&&) noexcept;

    // A text drawn in the font (its family, or the report's, with the Chinese family behind it).
    void add(const FontSpec& font, const QString& text);
    bool empty() const { return fonts_.empty(); }

    // What Qt's text maps say in place of a character drawn -> that character (⼩ -> 小). Where a
    // glyph was drawn both as the radical and as the ideograph, the ideograph is taken.
    QHash<char16_t, char16_t> corrections() const;

private:
    struct Font;
    std::vector<std::unique_ptr<Font>> fonts_;
    Font* last_ = nullptr;
};

// Rewrites the text maps of a PDF that Qt wrote by `corrections`, as an incremental update at the
// file's end (the standard way to change objects of a PDF; nothing before it is rewritten). With
// nothing to correct the file is left alone. False with `error` set when the file cannot be read
// or written; it is then as it was.
bool mendPdfTextMaps(const QString& path, const QHash<char16_t, char16_t>& corrections,
                     QString* error = nullptr);

}  // namespace hd::report
