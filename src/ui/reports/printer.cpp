/*
 * Holds the one printer object that printing without a dialog uses, and tells whether a printer is
 * there to print to. checkPrinter is the bare rule over given names; stationPrinter feeds it the
 * test's printers or the system's, and printerInForce asks it about the current printer.
 * PrinterByName switches that same shared object for a while and puts it back in its destructor.
 */
#include "ui/reports/printer.h"

#include <QPrinterInfo>
#include <algorithm>

namespace hd::ui {

namespace {

PrinterChooser& chooser() {
    static PrinterChooser c;
    return c;
}

// What a printer's state reads as to the user.
QString stateText(QPrinter::PrinterState state) {
    switch (state) {
        case QPrinter::Idle:
            return "待機";
        case QPrinter::Active:
            return "列印中";
        case QPrinter::Aborted:
            return "已中止";
        case QPrinter::Error:
            return "錯誤";
    }
    return {};
}

}  // namespace

PrinterCheck checkPrinter(const std::string& name, const std::vector<std::string>& printers,
                          const std::string& defaultPrinter) {
    const QString wanted = QString::fromStdString(name).trimmed();
    if (!wanted.isEmpty()) {
        // The name is trimmed, then must match an installed one exactly, upper and lower case
        // included. The default printer plays no part once a name is given.
        if (std::find(printers.begin(), printers.end(), wanted.toStdString()) != printers.end()) return {};
        return {false, "印表機「" + wanted.toStdString() + "」未安裝"};
    }
    if (printers.empty()) return {false, "本機沒有任何印表機"};
    if (QString::fromStdString(defaultPrinter).trimmed().isEmpty()) return {false, "本機未設定預設印表機"};
    return {};
}

namespace {

std::optional<StationPrinters>& testPrinters() {
    static std::optional<StationPrinters> p;
    return p;
}

}  // namespace

void setStationPrinters(std::optional<StationPrinters> printers) {
    testPrinters() = std::move(printers);
}

PrinterCheck stationPrinter(const std::string& name) {
    if (const auto& t = testPrinters()) return checkPrinter(name, t->names, t->defaultName);
    std::vector<std::string> names;
    for (const QString& n : QPrinterInfo::availablePrinterNames()) names.push_back(n.toStdString());
    return checkPrinter(name, names, QPrinterInfo::defaultPrinterName().toStdString());
}

PrinterCheck printerInForce() {
    const QPrinter& p = currentPrinter();
    // Output to a PDF file needs no installed printer, so the rule is not asked.
    if (p.outputFormat() == QPrinter::PdfFormat && !p.outputFileName().isEmpty()) return {};
    return stationPrinter(p.printerName().toStdString());
}

QString printerTrouble(const QString& name) {
    QString text = QString("印表機「%1」無法列印").arg(name);
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (!info.isNull()) text += QString("(印表機狀態:%1)").arg(stateText(info.state()));
    return text;
}

QPrinter& currentPrinter() {
    // Made at the first call and kept until the program ends, so every caller changes the same
    // object.
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

void setPrinterChooser(PrinterChooser c) {
    chooser() = std::move(c);
}

PrinterByName::PrinterByName(const QString& name) {
    QPrinter& p = currentPrinter();
    // What is needed to go back is saved before anything changes; ok_ stays false until the switch
    // has worked.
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
    // Without a successful switch there is nothing to undo.
    if (!ok_) return;
    QPrinter& p = currentPrinter();
    if (format_ == QPrinter::NativeFormat) {
        p.setOutputFileName(QString());  // back to the system printer
        // An empty name is not set back, because QPrinter takes an empty name as a request for PDF
        // output.
        if (!name_.isEmpty()) p.setPrinterName(name_);
        return;
    }
    // The format goes back first, then the file it was writing to.
    p.setOutputFormat(format_);
    if (!file_.isEmpty()) p.setOutputFileName(file_);
}

}  // namespace hd::ui
