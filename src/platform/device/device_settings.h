#pragma once
// The station's device settings, read from the flag strings once (settings::stationDevices, by the
// named settings of core) and handed to the device code, which knows no flag strings.
#include <string>

namespace hd::device {

// The port a window uses: 0 stands for port 1.
inline int windowPort(int port) {
    return port == 0 ? 1 : port;
}

enum class PoleModel { None, WD304, WD2030 };

struct PoleSettings {
    bool connected = false;             // 4/67 '1'
    int port = 0;                       // 4/68
    PoleModel model = PoleModel::None;  // 4/70: '0' WD-304, '1' WD-2030
    std::string welcome;                // 4/71 (30 places), the WD-304's welcome text
};

// `pmachtype`: 1 RPU420, 2 WP520/560.
enum class InvoiceModel { RPU420 = 1, WP520 = 2 };

struct InvoicePrinterSettings {
    bool serial = false;                        // 4/1 '1': a serial invoice printer is connected
    int port = 0;                               // 4/2
    InvoiceModel model = InvoiceModel::RPU420;  // 4/4: '0' RPU420, '1' WP520/560
    int checkCode = 22;                         // 4/5, 22 when 0 or blank
    bool probeAtCheckout = false;               // 4/7 '1'
    bool storeBlock = false;  // 4/61 '1': print the store's name, tax ID, address, telephone
};

struct DrawerSettings {
    bool connected = false;             // 4/62 '1'
    int port = 0;                       // 4/63
    bool viaReceiptPrinter = false;     // 4/65 '1' (else its own serial port)
    bool afterEverySale = false;        // 4/66 '1'
    bool receiptPrinter1InUse = false;  // 4/101 '1'
    std::string receiptPrinter1;        // 4/102 (40)
    bool einvoices = false;             // 6/1 '1'
    bool viaEinvoicePrinter = false;    // 6/94 '1'
    bool einvoiceCustomPulse = false;   // 6/95 not '0' (else the standard pulse)
    std::string einvoicePrinter;        // 6/53 (40)
    // The payment window's older drawer key, in string 1.
    bool oldKeyOn = false;         // 1/297 '1'
    bool oldKeySerial = false;     // 1/397 '0': the serial port, else the printer below
    bool oldKeyPrinterOn = false;  // 1/303 '1'
    std::string oldKeyPrinter;     // 1/304 (40)
};

struct DeviceSettings {
    PoleSettings pole;
    InvoicePrinterSettings invoice;
    DrawerSettings drawer;
};

}  // namespace hd::device
