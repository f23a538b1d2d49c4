#pragma once
// The current printer of the program: the one print jobs go to without a dialog.
#include <QPrinter>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hd::ui {

QPrinter& currentPrinter();

// Whether a printer is there to print to, and when none is, why not.
struct PrinterCheck {
    bool ok = true;
    std::string why;  // "印表機「…」未安裝", "本機沒有任何印表機", "本機未設定預設印表機"
};
// The rule: a named printer must be one of the station's printers; without a name, the station's
// default printer.
PrinterCheck checkPrinter(const std::string& name, const std::vector<std::string>& printers,
                          const std::string& defaultPrinter);
// The rule over this station's printers: `name`, or without one the station's default printer.
PrinterCheck stationPrinter(const std::string& name);
// The printer a report prints to without a dialog (currentPrinter(): the one chosen in 印表機設定,
// else the default) by that rule; one set to write a file is there.
PrinterCheck printerInForce();
// Tests give the station its printers here (their names and the default one); nullopt: the
// system's.
struct StationPrinters {
    std::vector<std::string> names;
    std::string defaultName;
};
void setStationPrinters(std::optional<StationPrinters> printers);
// What a printer that printed nothing reads as to the user: "印表機「…」無法列印(印表機狀態:錯誤)".
QString printerTrouble(const QString& name);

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
