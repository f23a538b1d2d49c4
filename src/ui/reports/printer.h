#pragma once
// The current printer of the program: the one print jobs go to without a dialog.
#include <QPrinter>
#include <QString>
#include <functional>

namespace hd::ui {

QPrinter& currentPrinter();

// Direct printing to the system printer of that name for as long as the object lives (a slip on the
// printer named in a setting); the current printer as it was (name, output, file) afterwards. A
// name this station has no printer of leaves the current printer alone and `ok()` false: it would
// otherwise turn the printer into a PDF file.
class PrinterByName {
public:
    explicit PrinterByName(const QString& name);
    ~PrinterByName();
    PrinterByName(const PrinterByName&) = delete;
    PrinterByName& operator=(const PrinterByName&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
    QString name_, file_;
    QPrinter::OutputFormat format_;
};

// Tests give the station its printers here: the chooser sets up the printer for a name and answers
// whether the station has it. Empty: the system's printers.
using PrinterChooser = std::function<bool(QPrinter& printer, const QString& name)>;
void setPrinterChooser(PrinterChooser chooser);

}  // namespace hd::ui
