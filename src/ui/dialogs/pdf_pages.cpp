#include "ui/dialogs/pdf_pages.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace hd::ui {

std::unique_ptr<PdfPages> makePdfPages(QWidget* parent, QString* why) {
    static HdMakePdfPages make = nullptr;
    static QString failure;
    if (!make && failure.isEmpty()) {
        // Beside the build's programs, or in lib/ beside the program's folder.
        QStringList places = {QStringLiteral(HD_PLUGIN_DIR "/libhd_pdfpages.so"),
                              QCoreApplication::applicationDirPath() + "/../lib/libhd_pdfpages.so"};
        for (const QString& p : places) {
            QLibrary lib(p);
            if (auto f = reinterpret_cast<HdMakePdfPages>(lib.resolve("hd_make_pdf_pages"))) {
                make = f;  // the library stays loaded for the program's life
                break;
            }
            failure = lib.errorString();
        }
        if (make) failure.clear();
    }
    if (!make) {
        if (why) *why = failure;
        return nullptr;
    }
    return std::unique_ptr<PdfPages>(make(parent));
}

}  // namespace hd::ui
