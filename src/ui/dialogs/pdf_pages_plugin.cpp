// The plugin of pdf_pages.h: the pages of a PDF through Qt's PDF module.
#include <QPdfDocument>
#include <QPdfView>

#include "ui/dialogs/pdf_pages.h"

namespace {

// The object belongs to the caller (makePdfPages wraps it in a unique_ptr), while the view belongs
// to its Qt parent and the document to the view.
class QtPdfPages final : public hd::ui::PdfPages {
public:
    explicit QtPdfPages(QWidget* parent) : view_(new QPdfView(parent)), doc_(new QPdfDocument(view_)) {
        view_->setObjectName("pdfview");
        view_->setDocument(doc_);
        view_->setPageMode(QPdfView::PageMode::MultiPage);
        view_->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    }
    ~QtPdfPages() override {
        if (view_) view_->setDocument(nullptr);
    }
    QWidget* widget() override { return view_; }
    bool load(const QString& file) override {
        // A PDF that opens but holds no page counts as a failure too.
        return doc_->load(file) == QPdfDocument::Error::None && doc_->pageCount() > 0;
    }
    void close() override { doc_->close(); }
    int pageCount() const override { return doc_->pageCount(); }

private:
    QPdfView* view_;
    QPdfDocument* doc_;
};

}  // namespace

// C linkage keeps the name unmangled, so that QLibrary::resolve finds it as "hd_make_pdf_pages";
// default visibility exports it even when the library hides its other symbols.
extern "C" __attribute__((visibility("default"))) hd::ui::PdfPages* hd_make_pdf_pages(QWidget* parent) {
    return new QtPdfPages(parent);
}
