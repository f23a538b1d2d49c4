#include "ui/reports/printer.h"

#include <QPrinterInfo>

namespace hd::ui {

namespace {

PrinterChooser& chooser() {
    static PrinterChooser c;
    return c;
}

}  // namespace

QPrinter& currentPrinter() {
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

void setPrinterChooser(PrinterChooser c) {
    chooser() = std::move(c);
}

PrinterByName::PrinterByName(const QString& name) {
    QPrinter& p = currentPrinter();
    name_ = p.printerName();
    file_ = p.outputFileName();
    format_ = p.outputFormat();
    const QString wanted = name.trimmed();
    if (wanted.isEmpty()) return;
    if (chooser()) {
        ok_ = chooser()(p, wanted);
        return;
    }
    if (!QPrinterInfo::availablePrinterNames().contains(wanted)) return;
    p.setPrinterName(wanted);
    ok_ = true;
}

PrinterByName::~PrinterByName() {
    if (!ok_) return;
    QPrinter& p = currentPrinter();
    if (format_ == QPrinter::NativeFormat) {
        p.setOutputFileName(QString());  // back to the system printer
        if (!name_.isEmpty()) p.setPrinterName(name_);
        return;
    }
    p.setOutputFormat(format_);
    if (!file_.isEmpty()) p.setOutputFileName(file_);
}

}  // namespace hd::ui
