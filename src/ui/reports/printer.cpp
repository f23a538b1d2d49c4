#include "ui/reports/printer.h"

namespace hd::ui {

QPrinter& currentPrinter() {
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

}  // namespace hd::ui
