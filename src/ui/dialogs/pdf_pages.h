#pragma once
// The pages of a PDF on screen (the help manual's viewer). They are shown by Qt's PDF module, which
// the program does not load at start: a plugin of ours over it (hd_pdfpages, pdf_pages_plugin.cpp)
// is opened the first time a manual is shown.
#include <QString>
#include <memory>

class QWidget;

namespace hd::ui {

class PdfPages {
public:
    virtual ~PdfPages() = default;
    virtual QWidget* widget() = 0;  // the pages, one below the other, as wide as the widget
    // True when the file is a PDF with at least one page, now on show.
    virtual bool load(const QString& file) = 0;
    virtual void close() = 0;
    virtual int pageCount() const = 0;
};

// The viewer inside `parent`; nullptr (with the reason in `why`) when the plugin cannot be opened.
std::unique_ptr<PdfPages> makePdfPages(QWidget* parent, QString* why = nullptr);

}  // namespace hd::ui

// The plugin's one entry.
extern "C" hd::ui::PdfPages* hd_make_pdf_pages(QWidget* parent);
using HdMakePdfPages = hd::ui::PdfPages* (*)(QWidget* parent);
